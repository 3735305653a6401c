// The typed storage of dataset rows and the filters that test it: values come back as the engine gave
// them, and every filter answers on the typed cells exactly as it answers on the cells' values.
#include "platform/db/dataset.h"
#include "platform/db/datasetcolumns.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kelb::db::ColumnStore;
using kelb::db::Connection;
using kelb::db::Dataset;
using kelb::db::Filter;
using kelb::db::Statement;

namespace {

// Loads one table into a bare ColumnStore, without a Dataset, so storage and filters can be tested
// on their own. The tests name rows by zero-based position, which is id minus one.
struct StorageFixture : ::testing::Test {
    QTemporaryDir dir;
    Connection conn;
    ColumnStore store;
    // Column names in select order, which Filter::bind uses to turn a name into a position: id 0,
    // n 1, r 2, s 3, loose 4.
    QStringList fields;

    void SetUp() override {
        conn.create(dir.filePath("s.vqd"), "k");
        // One column of each kind, and a loose one whose cells take every type the engine has.
        conn.exec("create table t (id integer primary key, n integer, r real, s text, loose)");
        // The values sit on edges: 9007199254740993 is 2^53 + 1, which a double cannot hold; 0.1 +
        // 0.2 and 0.3 are different doubles; QString("") is an empty text while QVariant() is
        // NULL. The blob needs its explicit length 3, or it would end at the zero byte. As loose
        // declares no type, "12" and "012" stay texts there.
        const QVariant rows[][4] = {
            {3LL, 12.5, QStringLiteral("Abc"), 7LL},
            {-4LL, 0.145, QStringLiteral("阿莫西林AB12"), 0.1 + 0.2},
            {0LL, 3.0, QString(""), QStringLiteral("12")},
            {12LL, 1e20, QStringLiteral("abc"), QByteArray("\x01\x00z", 3)},
            {QVariant(), 1e-9, QVariant(), QStringLiteral("012")},
            {9007199254740993LL, -0.5, QStringLiteral("ZZ%_*[x]"), QVariant()},
            {120LL, 0.30000000000000004, QStringLiteral("12"), QStringLiteral("维生素c")},
            {7LL, 0.3, QStringLiteral("true"), 3LL},
        };
        for (const auto& r : rows)
            conn.exec("insert into t (n, r, s, loose) values (:n, :r, :s, :l)",
                      {{"n", r[0]}, {"r", r[1]}, {"s", r[2]}, {"l", r[3]}});
        // Ordered by id, like engineRows and the Dataset tests, so that a row number means the
        // same row in each of them.
        Statement st(conn, "select * from t order by id");
        for (int i = 0; i < st.columnCount(); ++i) fields << st.columnName(i);
        // The column count has to be set before rows are appended; each append then takes its
        // cells from the row the statement stands on.
        store.reset(st.columnCount());
        while (st.next()) store.appendRow(st.handle());
    }

    // Runs the same query again and reads it through Statement::value, giving a reference that
    // does not pass through ColumnStore.
    std::vector<QVector<QVariant>> engineRows() {
        std::vector<QVector<QVariant>> out;
        Statement st(conn, "select * from t order by id");
        while (st.next()) {
            QVector<QVariant> row;
            for (int i = 0; i < st.columnCount(); ++i) row << st.value(i);
            out.push_back(row);
        }
        return out;
    }
};

// Same type and same content, NULL as an invalid value.
void expectSameValue(const QVariant& got, const QVariant& want, const std::string& where) {
    EXPECT_EQ(got.isValid(), want.isValid()) << where;
    // Equality alone is too weak, as QVariant can call an integer and a double equal when their
    // numbers agree.
    EXPECT_EQ(got.typeId(), want.typeId()) << where;
    EXPECT_EQ(got, want) << where;
}

} // namespace

TEST_F(StorageFixture, CellsComeBackAsTheEngineReturnsThem) {
    const auto rows = engineRows();
    // Has to stop the test on failure, because the loop indexes rows by the store's own count.
    ASSERT_EQ(store.rowCount(), int(rows.size()));
    for (int r = 0; r < store.rowCount(); ++r)
        for (int c = 0; c < store.columnCount(); ++c)
            expectSameValue(store.value(r, c), rows[r][c],
                            "row " + std::to_string(r) + " column " + fields[c].toStdString());
    // Row 3 holds the blob in loose, and row 4 has the NULL in n.
    EXPECT_EQ(store.type(3, 4), ColumnStore::Blob);
    EXPECT_EQ(store.value(3, 4).toByteArray(), QByteArray("\x01\x00z", 3));
    EXPECT_EQ(store.type(4, 1), ColumnStore::Null);
}

TEST_F(StorageFixture, RowsSetByTheProgramKeepTheirTypes) {
    // QDate and bool are types a program can set though the engine returns neither, and the values
    // ignore the columns' declared types: the date goes into the integer column n.
    const QVector<QVariant> values = {5LL, QDate(2024, 2, 29), true, QStringLiteral("新"), QVariant()};
    // Overwrites cells that held other kinds, such as -4 in n, while the append below adds a row
    // at index 8; both routes must keep the same types.
    store.setRow(1, values);
    store.appendRow(values);
    for (int r : {1, store.rowCount() - 1})
        for (int c = 0; c < values.size(); ++c)
            expectSameValue(store.value(r, c), values[c], "row " + std::to_string(r) + " column " + std::to_string(c));
    // A reset keeps nothing of the rows before it.
    store.reset(2);
    EXPECT_EQ(store.rowCount(), 0);
    EXPECT_EQ(store.columnCount(), 2);
}

// Every filter, with needles of each kind, on every column: the typed road and the road through the
// cells' values agree on every row.
TEST_F(StorageFixture, TypedFiltersAgreeWithTheValuesOfTheCells) {
    using Make = Filter (*)(const QString&, const QVariant&);
    // The two text searches take a string, so lambdas convert the needle first; having no
    // captures, they fit the plain function pointer. A NULL needle thus becomes an empty search
    // text.
    const std::pair<const char*, Make> ops[] = {
        {"equals", &Filter::equals},       {"notEquals", &Filter::notEquals},
        {"less", &Filter::less},           {"lessOrEqual", &Filter::lessOrEqual},
        {"greater", &Filter::greater},     {"greaterOrEqual", &Filter::greaterOrEqual},
        {"contains", [](const QString& c, const QVariant& v) { return Filter::contains(c, v.toString()); }},
        {"startsWith", [](const QString& c, const QVariant& v) { return Filter::startsWith(c, v.toString()); }},
    };
    // Numbers, numeric texts in several spellings, and types that match no column are mixed on
    // purpose. 9007199254740992.0 lies next to the stored 9007199254740993, and the two would look
    // equal if the integer were turned into a double.
    const QVariant needles[] = {3,
                                12LL,
                                -4.0,
                                12.5,
                                0.145,
                                0.3,
                                0.1 + 0.2,
                                1e20,
                                1e-9,
                                9007199254740992.0,
                                QStringLiteral("12"),
                                QStringLiteral("12.50"),
                                QStringLiteral("012"),
                                QStringLiteral("ABC"),
                                QStringLiteral("阿莫"),
                                QStringLiteral("b1"),
                                QStringLiteral("%_*[x]"),
                                QString(""),
                                QStringLiteral("维生素C"),
                                true,
                                QDate(2024, 1, 1),
                                QVariant()};
    // Guards against empty agreement: if both roads answered false everywhere, the comparisons
    // would still pass. With 8 operators, 22 needles, 5 columns and 8 rows there are 7040 of them.
    int matched = 0;
    for (const auto& [opName, make] : ops)
        for (const QVariant& needle : needles)
            for (const QString& column : fields) {
                // Binding resolves the names once, and the bound filter then serves all the rows,
                // both as typed cells and as a list of values.
                const Filter::Bound bound = make(column, needle).bind(fields);
                for (int r = 0; r < store.rowCount(); ++r) {
                    const bool typed = bound.matches(store, r);
                    EXPECT_EQ(typed, bound.matches(store.row(r)))
                        << opName << " " << column.toStdString() << " " << needle.toString().toStdString()
                        << " row " << r;
                    matched += typed;
                }
            }
    EXPECT_GT(matched, 0);
}

TEST_F(StorageFixture, FiltersAnswerOnTypedCells) {
    // Returns the zero-based positions of the matching rows, so the lists expected below can be
    // read against the fixture's table.
    auto rowsWhere = [&](const Filter& f) {
        const Filter::Bound b = f.bind(fields);
        QList<int> out;
        for (int r = 0; r < store.rowCount(); ++r)
            if (b.matches(store, r)) out << r;
        return out;
    };
    // Integers against integers, decimals and numeric text; NULL matches nothing, not even notEquals.
    EXPECT_EQ(rowsWhere(Filter::equals("n", 12)), QList<int>({3}));
    // The needle is text but is compared as a number, so "12.0" finds the integer 12.
    EXPECT_EQ(rowsWhere(Filter::equals("n", QStringLiteral("12.0"))), QList<int>({3}));
    // Empty because the needle must not be cut down to 12 to fit the integer column.
    EXPECT_EQ(rowsWhere(Filter::equals("n", 12.5)), QList<int>());
    EXPECT_EQ(rowsWhere(Filter::less("n", 0)), QList<int>({1}));
    // Eight rows less the one equal to 12 and the one that is NULL leaves six.
    EXPECT_EQ(rowsWhere(Filter::notEquals("n", 12)).size(), 6);
    // As a double, 2^53 + 1 would round to 2^53 and no longer be greater, so this needs an integer
    // comparison.
    EXPECT_EQ(rowsWhere(Filter::greater("n", 9007199254740992LL)), QList<int>({5})) << "beyond a double's integers";
    // Reals compare as their shortest decimals: 0.1 + 0.2 is not 0.3, and 0.145 is exactly 0.145.
    EXPECT_EQ(rowsWhere(Filter::equals("r", 0.3)), QList<int>({7}));
    EXPECT_EQ(rowsWhere(Filter::equals("r", QStringLiteral("0.145"))), QList<int>({1}));
    EXPECT_EQ(rowsWhere(Filter::greaterOrEqual("r", 12.5)), QList<int>({0, 3}));
    // Finds 1e-9 and -0.5; a value whose text form uses an exponent must still be ordered by its
    // size.
    EXPECT_EQ(rowsWhere(Filter::less("r", 0.000001)), QList<int>({4, 5}));
    // Texts fold ASCII letters only, and search literally.
    EXPECT_EQ(rowsWhere(Filter::equals("s", QStringLiteral("ABC"))), QList<int>({0, 3}));
    EXPECT_EQ(rowsWhere(Filter::contains("s", QStringLiteral("ab1"))), QList<int>({1}));
    EXPECT_EQ(rowsWhere(Filter::contains("s", QStringLiteral("%_*["))), QList<int>({5}));
    EXPECT_EQ(rowsWhere(Filter::startsWith("s", QStringLiteral("阿莫"))), QList<int>({1}));
    EXPECT_EQ(rowsWhere(Filter::contains("loose", QStringLiteral("维生素C"))), QList<int>({6}));
    // Numbers searched as the text the operator sees.
    EXPECT_EQ(rowsWhere(Filter::contains("n", QStringLiteral("12"))), QList<int>({3, 6}));
    // Finds 0.30000000000000004 as well as 0.3, since the search looks for a piece of the number's
    // text, unlike equals above.
    EXPECT_EQ(rowsWhere(Filter::contains("r", QStringLiteral("0.3"))), QList<int>({6, 7}));
    EXPECT_EQ(rowsWhere(Filter::any({Filter::equals("n", 3), Filter::contains("s", QStringLiteral("zz"))})),
              QList<int>({0, 5}));
    // n above 0 gives rows 0, 3, 5, 6 and 7; of these, r is 12.5 in row 0 and 1e20 in row 3, so
    // both drop out.
    EXPECT_EQ(rowsWhere(Filter::all({Filter::greater("n", 0), Filter::less("r", 5)})), QList<int>({5, 6, 7}));
}

TEST_F(StorageFixture, LocateComparesAsBefore) {
    Dataset ds(conn, "t", "select * from t order by id");
    ds.open();
    // Locate is stricter than a filter for text against a number: "012" does not find the integer
    // 12 in n, yet finds the text "012" in loose. In the other direction the number 12 finds the
    // text "12" in s. A NULL needle finds nothing, although s is NULL in row 4.
    struct Case {
        const char* field;
        QVariant value;
        int row; // -1: not found
    } cases[] = {
        {"n", 12, 3},
        {"n", 12.0, 3},
        {"n", QStringLiteral("12"), 3},
        {"n", QStringLiteral("012"), -1}, // a text needle compares as text with a number
        {"r", 0.145, 1},
        {"r", 0.30000000000000004, 6},
        {"s", QStringLiteral("ABC"), 0},
        {"s", 12, 6},
        {"loose", 7, 0},
        {"loose", QStringLiteral("012"), 4},
        {"s", QVariant(), -1},
        {"s", QStringLiteral("nothing"), -1},
    };
    for (const Case& c : cases) {
        // Starts from the middle to show that the search does not run on from the cursor: "ABC"
        // must give row 0, although "abc" in row 3 would come first going forward from row 2.
        ds.setCurrentRow(2);
        EXPECT_EQ(ds.locate(c.field, c.value), c.row >= 0) << c.field << " " << c.value.toString().toStdString();
        if (c.row >= 0) {
            EXPECT_EQ(ds.currentRow(), c.row) << c.field << " " << c.value.toString().toStdString();
        }
    }
}

TEST_F(StorageFixture, ReopeningReplacesTheRowsAndEditsKeepTheirValues) {
    Dataset ds(conn, "t", "select * from t order by id");
    ds.open();
    ds.setCurrentRow(0);
    ds.edit();
    ds.setValue("s", QStringLiteral("改过"));
    // Chosen because its type changes on the way: a QDate until the requery, and text once the row
    // has been read from the table again.
    ds.setValue("loose", QDate(2025, 3, 1));
    ds.post();
    EXPECT_EQ(ds.value("loose").typeId(), QMetaType::QDate) << "the client copy holds the value as set";
    EXPECT_EQ(ds.rowValues(0).at(3).toString(), QStringLiteral("改过"));
    // Goes around the Dataset, which still holds eight rows until the requery cuts them to ids 1
    // and 2.
    conn.exec("delete from t where id > 2");
    ds.requery();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.value(0, 3).toString(), QStringLiteral("改过"));
    EXPECT_EQ(ds.value(0, 4).toString(), "2025-03-01") << "read back as the engine stores it";
    EXPECT_EQ(ds.value(1, 3).toString(), QStringLiteral("阿莫西林AB12"));
    // With five columns and two rows, column 5 and row 2 are the first positions past the end.
    EXPECT_THROW(ds.value(0, 5), std::out_of_range);
    EXPECT_THROW(ds.value(2, 0), std::out_of_range);
}

// Rows beyond one block and texts beyond one chunk of storage, including one longer than a whole chunk,
// come back intact, also after the storage was reused for a smaller result.
TEST_F(StorageFixture, ManyRowsAndLongTextsComeBackIntact) {
    conn.exec("create table big (id integer primary key, t text)");
    // Derives each text from its id, so the expected value can be rebuilt rather than kept.
    // Lengths vary through 1 to 40 repeats: id 41 gives "行41行41". Id 7000 instead gets 1536 * 1024
    // = 1572864 characters, the one text longer than a chunk.
    auto textOf = [](int i) {
        return i == 7000 ? QString(1536 * 1024, QChar(u'药')) : QStringLiteral("行%1").arg(i).repeated(1 + i % 40);
    };
    // One transaction around the inserts avoids a separate commit for each of the 10000 rows.
    conn.transaction([&] {
        for (int i = 0; i < 10000; ++i)
            conn.exec("insert into big (id, t) values (:i, :t)", {{"i", i}, {"t", textOf(i)}});
    });
    Dataset ds(conn, "big", "select id, t from big order by id");
    // The second pass opens 20 rows over storage that just held 10000, and its range keeps ids
    // 6999 and 7000 so that the same filter checks apply.
    for (const char* where : {"", " where id >= 6990 and id < 7010"}) {
        ds.setSql(QStringLiteral("select id, t from big%1 order by id").arg(where));
        ds.open();
        for (int r = 0; r < ds.recordCount(); ++r) {
            // The id is read from the row because it equals the row number just in the first pass;
            // in the second, row 0 is id 6990.
            const int id = ds.value(r, 0).toInt();
            ASSERT_EQ(ds.value(r, 1).toString(), textOf(id)) << "id " << id;
        }
        // No other text contains this character, so the filter must find the oversized one and
        // nothing else.
        ds.setFilter(Filter::contains("t", QStringLiteral("药药药")));
        ASSERT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(ds.value(0, 0).toInt(), 7000);
        ds.setFilter(Filter::startsWith("t", QStringLiteral("行6999")));
        EXPECT_EQ(ds.recordCount(), 1);
        // Clears the filter so that the next pass compares its full result.
        ds.setFilter(std::nullopt);
    }
    // Grows again from 20 rows to 10000, the opposite of the change inside the loop.
    ds.setSql("select id, t from big order by id");
    ds.open();
    EXPECT_EQ(ds.recordCount(), 10000);
    ds.open(); // again over the storage of the first
    EXPECT_EQ(ds.value(9999, 1).toString(), textOf(9999));
    EXPECT_EQ(ds.value(4096, 1).toString(), textOf(4096));
}
