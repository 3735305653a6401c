/*
 * Drives a Dataset against a real database file and checks two sides of it: the rows the client
 * holds, read through the Dataset, and the rows stored, read through the Connection beneath it.
 * The usual path is to bind parameters, open, move the cursor with locate or first, set values and
 * post. A post writes through at once unless batch mode is on, when updateBatch writes the held
 * changes and cancelBatch drops them. Filters narrow which client rows are counted and numbered.
 */
#include "platform/db/dataset.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kelb::db::Connection;
using kelb::db::Dataset;
using kelb::db::DbError;
using kelb::db::Filter;

namespace {
// GoogleTest builds a new fixture for each test, so edits in one cannot reach another. The order
// of the members matters: conn is destroyed before dir, so the connection is gone by the time the
// folder is removed.
struct DatasetFixture : ::testing::Test {
    QTemporaryDir dir;
    Connection conn;
    void SetUp() override {
        conn.create(dir.filePath("d.vqd"), "k");
        // The inserts leave id to the engine, so the seed rows get 1 to 4 and ordering by id gives
        // insertion order. The nocase collation makes SQL comparisons on code ignore ASCII case,
        // independently of how the Dataset compares.
        conn.exec("create table goods (id integer primary key, code text collate nocase, name text, price real,"
                  " note text)");
        conn.exec("create table rights (who text, fn text, allowed integer)"); // no key
        // Later expectations depend on these values: codes in mixed case, Chinese text, and quote,
        // percent, star and bracket characters that a pattern search could misread. The nullptr
        // stands for a NULL note.
        const char* rows[][4] = {{"A001", "阿莫西林", "12.5", "caps"},
                                 {"a002", "Aspirin", "3.2", nullptr},
                                 {"B003", "维生素C", "0.45", "it's 100%"},
                                 {"C004", "[bracket] *star*", "7", "x"}};
        // The price is converted to a double before binding, and a missing note becomes an invalid
        // QVariant, which is stored as NULL rather than as empty text.
        for (auto& r : rows)
            conn.exec("insert into goods (code, name, price, note) values (:c,:n,:p,:o)",
                      {{"c", r[0]}, {"n", QString::fromUtf8(r[1])}, {"p", QString(r[2]).toDouble()},
                       {"o", r[3] ? QVariant(QString::fromUtf8(r[3])) : QVariant()}});
        for (const char* fn : {"f1", "f2", "f3"})
            conn.exec("insert into rights values ('op', :f, 0)", {{"f", fn}});
    }
    // Reads by row number up to recordCount, not through the cursor, so under a filter the list
    // holds just the rows that pass, in their order.
    QStringList codes(Dataset& ds) {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.value(r, ds.fieldIndex("code")).toString();
        return out;
    }
};
} // namespace

TEST_F(DatasetFixture, OpensWithNamedParametersAndWalksTheCursor) {
    // Of the prices 12.5, 3.2, 0.45 and 7, the bound 1.0 excludes just B003, which leaves three
    // rows.
    Dataset ds(conn, "q", "select code, name as 名称 from goods where price > :p order by id");
    // The name is given with its colon here and without it in the other tests; both forms must
    // reach the same placeholder.
    ds.setParam(":p", 1.0);
    ds.open();
    EXPECT_EQ(ds.fields(), QStringList({"code", QStringLiteral("名称")}));
    EXPECT_EQ(ds.recordCount(), 3);
    QStringList seen;
    for (ds.first(); !ds.eof(); ds.next()) seen << ds.text("code");
    EXPECT_EQ(seen, QStringList({"A001", "a002", "C004"}));
    EXPECT_TRUE(ds.locate("code", "A002")) << "locate folds ASCII case";
    EXPECT_EQ(ds.text(QStringLiteral("名称")), "Aspirin");
    EXPECT_FALSE(ds.locate("code", "Z"));
    ds.close();
    EXPECT_FALSE(ds.isOpen());
    EXPECT_EQ(ds.recordCount(), 0);
    // A closed set rejects the field name with invalid_argument, while the open but empty set in
    // the next test throws out_of_range, so callers can tell the two states apart.
    EXPECT_THROW(ds.value("code"), std::invalid_argument);
}

TEST_F(DatasetFixture, EmptyResultHasFieldsAndNoCurrentRow) {
    Dataset ds(conn, "q", "select * from goods where code = :c");
    ds.setParam("c", "XXXYYYZZZ");
    ds.open();
    // The five names must come from the statement itself, since there is no row to derive them
    // from.
    EXPECT_EQ(ds.fields().size(), 5);
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof());
    EXPECT_THROW(ds.value("code"), std::out_of_range);
}

TEST_F(DatasetFixture, EditsPostAppendAndDeleteByKey) {
    Dataset ds(conn, "g", "select * from goods order by id");
    ds.open();
    ASSERT_TRUE(ds.locate("code", "B003"));
    ds.edit();
    ds.setValue("price", 0.5);
    ds.post();
    EXPECT_DOUBLE_EQ(conn.scalar("select price from goods where code='B003'").toDouble(), 0.5);
    // No seed price is 0.5, so a count of one shows that the update reached a single row; an
    // update without its key condition would give 4.
    EXPECT_EQ(conn.scalar("select count(*) from goods where price = 0.5").toInt(), 1);

    ds.append();
    ds.setValue("code", "D005");
    ds.setValue("name", "new");
    ds.post();
    EXPECT_EQ(ds.recordCount(), 5);
    // After the post the cursor stands on the new row, which is why remove below needs a locate
    // first.
    EXPECT_EQ(ds.text("code"), "D005");
    EXPECT_EQ(conn.scalar("select name from goods where code='D005'").toString(), "new");

    ASSERT_TRUE(ds.locate("code", "a002"));
    ds.remove();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(conn.scalar("select count(*) from goods where code='a002'").toInt(), 0);
    // Four seed rows plus one appended minus one removed; a delete that matched too widely would
    // leave fewer.
    EXPECT_EQ(conn.scalar("select count(*) from goods").toInt(), 4);
}

TEST_F(DatasetFixture, AppendedRowKnowsItsAutonumberAndCanBeChangedAtOnce) {
    Dataset ds(conn, "g", "select * from goods order by id");
    ds.open();
    ds.append();
    ds.setValue("code", "N1");
    ds.post();
    // The test never sets id, so a value here must have come back from the engine with the insert.
    // Without it the second post and the remove would have no key to find the row by.
    const QVariant id = ds.value("id");
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(conn.scalar("select code from goods where id = :i", {{"i", id}}).toString(), "N1");
    // No edit() call comes first: setValue on the current row is enough to start a change.
    ds.setValue("name", "renamed");
    ds.post();
    EXPECT_EQ(conn.scalar("select name from goods where id = :i", {{"i", id}}).toString(), "renamed");
    ds.remove();
    EXPECT_EQ(conn.scalar("select count(*) from goods where code = 'N1'").toInt(), 0);
}

TEST_F(DatasetFixture, KeylessTableRowsAreFoundByTheirOldValues) {
    conn.exec("insert into rights values ('other', 'f1', 0)");
    // With no key to use, the row has to be matched by what was read: who 'op', fn 'f2' and
    // allowed 0. The last must be the old value, as the new 1 is not stored yet.
    Dataset ds(conn, "r", "select who, fn, allowed from rights where who = :w");
    ds.setParam("w", "op");
    ds.open();
    ASSERT_TRUE(ds.locate("fn", "f2"));
    ds.setValue("allowed", 1);
    ds.post();
    // Looks at the whole table, so a match on who alone would show up as three names instead of
    // one.
    EXPECT_EQ(conn.scalar("select group_concat(fn) from rights where allowed = 1").toString(), "f2");
}

TEST_F(DatasetFixture, BatchModeHoldsChangesUntilUpdate) {
    Dataset ds(conn, "r", "select who, fn, allowed from rights where who = :w");
    ds.setBatchMode(true);
    ds.setParam("w", "op");
    ds.open();
    for (const char* fn : {"f1", "f3"}) {
        ASSERT_TRUE(ds.locate("fn", fn));
        ds.edit();
        // Turns the stored 0 into 1 for f1 and f3; f1 is set back to 0 below, so f3 is the one net
        // change.
        ds.setValue("allowed", 1 - ds.value("allowed").toInt());
        ds.post();
    }
    // toggled twice: back to its old value, and written only once
    ASSERT_TRUE(ds.locate("fn", "f1"));
    ds.setValue("allowed", 0);
    ds.post();
    EXPECT_TRUE(ds.hasPendingChanges());
    EXPECT_EQ(conn.scalar("select sum(allowed) from rights").toInt(), 0) << "nothing written before the update";
    ds.updateBatch();
    EXPECT_FALSE(ds.hasPendingChanges());
    EXPECT_EQ(conn.scalar("select group_concat(fn) from rights where allowed = 1").toString(), "f3");
    // cancelBatch restores the client copy
    ASSERT_TRUE(ds.locate("fn", "f2"));
    ds.setValue("allowed", 1);
    ds.post();
    ds.cancelBatch();
    // Locates f2 again instead of relying on where cancelBatch leaves the cursor.
    ASSERT_TRUE(ds.locate("fn", "f2"));
    EXPECT_EQ(ds.value("allowed").toInt(), 0);
    EXPECT_EQ(conn.scalar("select allowed from rights where fn = 'f2'").toInt(), 0);
}

TEST_F(DatasetFixture, FailedWriteLeavesTheDatabaseUnchanged) {
    conn.exec("create table uniq (code text primary key, n integer)");
    conn.exec("insert into uniq values ('a', 1), ('b', 2)");
    Dataset ds(conn, "u", "select * from uniq order by code");
    ds.setBatchMode(true);
    ds.open();
    ds.locate("code", "a");
    ds.setValue("n", 10);
    ds.post();
    ds.locate("code", "b");
    ds.setValue("code", "a"); // collides with the first row's key
    ds.post();
    // In batch mode the colliding post is accepted on the client, so the key conflict first
    // appears here, after the valid change to row a has joined the same batch.
    EXPECT_THROW(ds.updateBatch(), DbError);
    // The batch is all or nothing: had the first row's change been kept, this would read "a10,b2".
    EXPECT_EQ(conn.scalar("select group_concat(code || n) from (select * from uniq order by code)").toString(),
              "a1,b2");
}

TEST_F(DatasetFixture, SignalsTellViewsWhatChanged) {
    Dataset ds(conn, "g", "select * from goods order by id");
    // The spies must be connected before open, or the reset it emits would be missed.
    QSignalSpy reset(&ds, &Dataset::reset), changed(&ds, &Dataset::rowChanged);
    ds.open();
    EXPECT_GE(reset.count(), 1);
    // All four codes contain "0", so the filter hides nothing and A001 stays row 0 for the check
    // below.
    ds.setFilter(Filter::contains("code", "0"));
    const int afterFilter = reset.count();
    EXPECT_GT(afterFilter, 1);
    ds.first();
    ds.setValue("note", "n");
    ds.post();
    // The spy has counted since before open, so one means that open and the filter emitted none,
    // and that setValue and post together announce a single change.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 0);
}

TEST_F(DatasetFixture, FiltersMatchOperatorTextLiterally) {
    Dataset ds(conn, "g", "select code, name as 名称, price, note from goods order by id");
    ds.open();
    struct Case {
        const char* label;
        Filter filter;
        QStringList expected;
    };
    // Where the result hangs on the kind of comparison, the data tells them apart: less than "10"
    // must find 7, though as text "7" sorts after "10". Searching for an empty string matches
    // every note but the NULL one. In the nested case both codes pass the inner choice, but "caps"
    // has no "1" and "it's 100%" does.
    const std::vector<Case> cases = {
        {"contains folds ASCII case", Filter::contains("code", "a00"), {"A001", "a002"}},
        {"contains Chinese", Filter::contains(QStringLiteral("名称"), QStringLiteral("维生素")), {"B003"}},
        {"alias column", Filter::contains(QStringLiteral("名称"), "aspirin"), {"a002"}},
        {"quote is literal", Filter::contains("note", "it's"), {"B003"}},
        {"percent is literal", Filter::contains("note", "%"), {"B003"}},
        {"star is literal", Filter::contains(QStringLiteral("名称"), "*star*"), {"C004"}},
        {"bracket is literal", Filter::contains(QStringLiteral("名称"), "[b"), {"C004"}},
        {"star matches no wildcard", Filter::contains("code", "*"), {}},
        {"NULL matches nothing", Filter::contains("note", ""), {"A001", "B003", "C004"}},
        {"NULL fails not-equals too", Filter::notEquals("note", "x"), {"A001", "B003"}},
        {"equals text folds case", Filter::equals("code", "c004"), {"C004"}},
        {"equals number", Filter::equals("price", 7), {"C004"}},
        {"number compares numerically", Filter::less("price", "10"), {"a002", "B003", "C004"}},
        {"greater or equal", Filter::greaterOrEqual("price", 3.2), {"A001", "a002", "C004"}},
        {"starts with", Filter::startsWith("code", "a"), {"A001", "a002"}},
        {"or", Filter::any({Filter::contains("code", "B"), Filter::contains("note", "caps")}), {"A001", "B003"}},
        {"and", Filter::all({Filter::contains("code", "0"), Filter::greater("price", 5)}), {"A001", "C004"}},
        {"nested", Filter::all({Filter::any({Filter::equals("code", "A001"), Filter::equals("code", "B003")}),
                                Filter::contains("note", "1")}),
         {"B003"}},
    };
    for (const Case& c : cases) {
        // Each call replaces the previous filter; if they stacked up, later cases would find no
        // rows.
        ds.setFilter(c.filter);
        EXPECT_EQ(codes(ds), c.expected) << c.label;
        EXPECT_EQ(ds.recordCount(), c.expected.size()) << c.label;
    }
    ds.setFilter(std::nullopt);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_THROW(ds.setFilter(Filter::contains("nosuch", "x")), std::invalid_argument);
    EXPECT_EQ(ds.recordCount(), 4) << "a refused filter leaves the rows as they were";
}

TEST_F(DatasetFixture, FilterSurvivesRequeryAndEditsHiddenByIt) {
    Dataset ds(conn, "g", "select * from goods order by id");
    ds.open();
    ds.setFilter(Filter::contains("code", "0"));
    // Inserted behind the Dataset's back, so the row can appear only through the requery, with the
    // filter still applied: 4 + 1 = 5.
    conn.exec("insert into goods (code, name) values ('E010', 'e')");
    ds.requery();
    EXPECT_EQ(ds.recordCount(), 5);
    ds.setFilter(Filter::equals("code", "B003"));
    ASSERT_EQ(ds.recordCount(), 1);
    // Removes the one visible row, B003, so the view becomes empty while the other four come back
    // once the filter is lifted.
    ds.remove();
    EXPECT_EQ(ds.recordCount(), 0);
    ds.setFilter(std::nullopt);
    EXPECT_EQ(ds.recordCount(), 4);
}
