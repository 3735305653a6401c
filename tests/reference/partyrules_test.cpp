// The rules under the customer and supplier windows, without windows: document numbers, the opening-balance
// document written with the party in one transaction, changing a party, and the list filters.
#include "platform/core/clock.h"
#include "platform/db/dataset.h"
#include "reference/docnumber.h"
#include "reference/listrecords.h"
#include "reference/listshape.h"
#include "reference/parties.h"
#include "tests/reference/fixture.h"

#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;
using reference::PartyKind;

namespace {

// Fills in the name alone, for tests in which contact, telephone, address and remark do not
// matter.
reference::PartyFields named(const QString& name) {
    reference::PartyFields p;
    p.name = name;
    return p;
}

class PartyRules : public ShellTest {
protected:
    // A fixed day keeps the expected numbers constant: 2025-03-15 appears in them as 250315.
    const QDate day{2025, 3, 15};
};

// --- NextDocumentNumber ---

TEST_F(PartyRules, NextDocumentNumberCountsPerKindAndDay) {
    struct Row {
        const char* table;
        const char* number;
        const char* date;
    };
    // One call of NextDocumentNumber with the rows that stand beforehand. An expected value of
    // "none" means that the function returned no number.
    struct NumberCase {
        const char* what;
        std::vector<Row> rows;
        const char* prefix;
        const char* table;
        const char* numberColumn;
        const char* dateColumn;
        const char* expected;
    };
    // A number is the prefix, the day as yymmdd and a counter of at least four digits, and the
    // next is the highest of that day plus one. Gaps are not filled: with 0009 and 0010 present
    // the answer is 0011, though 0001 to 0008 are free. After 9999 there is none, even if lower
    // numbers are unused. A short counter such as 010 is read as 10, and its successor is padded
    // again to 0011.
    const NumberCase cases[] = {
        {"first of the day", {}, "KF", "客户付款单号", "单据号", "开单日期", "KF2503150001"},
        {"continuing",
         {{"客户付款单号", "KF2503150001", "2025-03-15"}, {"客户付款单号", "KF2503150002", "2025-03-15"}},
         "KF",
         "客户付款单号",
         "单据号",
         "开单日期",
         "KF2503150003"},
        {"the highest counts, not the last written",
         {{"客户付款单号", "KF2503150010", "2025-03-15"}, {"客户付款单号", "KF2503150009", "2025-03-15"}},
         "KF",
         "客户付款单号",
         "单据号",
         "开单日期",
         "KF2503150011"},
        {"other dates do not count",
         {{"客户付款单号", "KF2503140007", "2025-03-14"}, {"客户付款单号", "KF2503160003", "2025-03-16"}},
         "KF",
         "客户付款单号",
         "单据号",
         "开单日期",
         "KF2503150001"},
        {"another register does not count",
         {{"供货商付款单号", "GF2503150004", "2025-03-15"}},
         "KF",
         "客户付款单号",
         "单据号",
         "开单日期",
         "KF2503150001"},
        {"suppliers on their register",
         {{"供货商付款单号", "GF2503150004", "2025-03-15"}, {"客户付款单号", "KF2503150008", "2025-03-15"}},
         "GF",
         "供货商付款单号",
         "单据号",
         "开单日期",
         "GF2503150005"},
        {"purchases",
         {{"进货单号", "CJ2503150099", "2025-03-15"}},
         "CJ",
         "进货单号",
         "单据号",
         "开单日期",
         "CJ2503150100"},
        {"a header table with its own columns",
         {{"调拨单", "DB2503150002", "2025-03-15"}},
         "DB",
         "调拨单",
         "调拨单号",
         "调拨日期",
         "DB2503150003"},
        {"the last number a day can hold",
         {{"销售单号", "XS2503159998", "2025-03-15"}},
         "XS",
         "销售单号",
         "单据号",
         "开单日期",
         "XS2503159999"},
        {"a full day gives none",
         {{"销售单号", "XS2503159999", "2025-03-15"}, {"销售单号", "XS2503150002", "2025-03-15"}},
         "XS",
         "销售单号",
         "单据号",
         "开单日期",
         "none"},
        {"the highest found as a number: an overlong number is no lower than 9999",
         {{"进货单号", "CJ2503159999", "2025-03-15"}, {"进货单号", "CJ25031510000", "2025-03-15"}},
         "CJ",
         "进货单号",
         "单据号",
         "开单日期",
         "none"},
        {"the highest found as a number: 10 above 9",
         {{"进货单号", "CJ2503150009", "2025-03-15"}, {"进货单号", "CJ250315010", "2025-03-15"}},
         "CJ",
         "进货单号",
         "单据号",
         "开单日期",
         "CJ2503150011"},
    };
    for (const NumberCase& c : cases) {
        // The cases share one database, so all five tables are emptied first. Otherwise the 0010
        // of one case would turn the 0001 expected by a later one into 0011.
        for (const char* t : {"客户付款单号", "供货商付款单号", "进货单号", "销售单号", "调拨单"})
            db.conn().exec(QStringLiteral("delete from [%1]").arg(t));
        for (const Row& r : c.rows) {
            // The transfer table names its number and date columns differently, which is why the
            // column names are passed to the function as well.
            if (QString(r.table) == "调拨单")
                db.insert(r.table, {{"调拨单号", r.number}, {"调拨日期", r.date}});
            else
                db.insert(r.table, {{"单据号", r.number}, {"开单日期", r.date}});
        }
        // The missing result is turned into the text "none", so that one comparison serves both
        // outcomes.
        EXPECT_EQ(
            reference::NextDocumentNumber(db.conn(), {c.prefix, c.table, c.numberColumn, c.dateColumn}, day)
                .value_or("none"),
            c.expected)
            << c.what;
    }
}

// Registering stores the number it hands out, so the second call on the same day finds 0001 and
// gives 0002. The following day starts again at 0001, although the register already has two rows.
TEST_F(PartyRules, RegisteringANumberWritesItsRowAndTheNextOneFollows) {
    EXPECT_EQ(reference::RegisterDocumentNumber(db.conn(), "KF", day, "客户付款单号"), "KF2503150001");
    EXPECT_EQ(reference::RegisterDocumentNumber(db.conn(), "KF", day, "客户付款单号"), "KF2503150002");
    EXPECT_EQ(reference::RegisterDocumentNumber(db.conn(), "KF", day.addDays(1), "客户付款单号"),
              "KF2503160001");
    EXPECT_EQ(db.count("客户付款单号"), 3);
    EXPECT_EQ(db.scalar("select [开单日期] from [客户付款单号] where [单据号]='KF2503160001'").toString(),
              "2025-03-16");
}

// --- Adding parties ---

TEST_F(PartyRules, AZeroOpeningBalanceWritesNoDocument) {
    // With nothing owed there is nothing to document: the party is saved, the returned number is
    // empty and no number of the day is used up.
    const QString number =
        reference::insertParty(db.conn(), PartyKind::Customer,
                               {"张三药店", "张三", "010-1", "北京", "老客户"}, Decimal(0), "超级用户", day);
    EXPECT_TRUE(number.isEmpty());
    EXPECT_EQ(db.count("客户付款单号"), 0);
    EXPECT_EQ(db.count("单据汇总"), 0);
    // Read back column by column, because the five values were given by position and a swapped
    // pair would otherwise go unnoticed.
    db::Dataset row(db.conn(), {}, "select * from [客户] where [客户名称]='张三药店'");
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("联系人"), "张三");
    EXPECT_EQ(row.text("联系电话"), "010-1");
    EXPECT_EQ(row.text("联系地址"), "北京");
    EXPECT_EQ(row.text("备注"), "老客户");
    EXPECT_EQ(Decimal::fromVariant(row.value("我方应收金额")), Decimal(0));
}

TEST_F(PartyRules, AnOpeningBalanceWritesItsDocumentOnBothSides) {
    // What differs between the two kinds: the table and balance column, the number's prefix, the
    // document's wording and the side stored in 客户对象, 2 for a customer and 1 for a supplier.
    struct OpeningCase {
        PartyKind kind;
        const char* name;
        const char* balance;
        const char* table;
        const char* balanceColumn;
        const char* number;
        const char* text;
        int side;
    };
    // The customer's -50 shows that the test is for a balance other than zero, not above zero: a
    // negative balance gets its document too, with the sign kept.
    const OpeningCase cases[] = {
        {PartyKind::Customer, "欠款客户", "-50", "客户", "我方应收金额", "KF2503150001", "期初应收", 2},
        {PartyKind::Supplier, "医药公司", "1234.56", "供货商", "我方应付金额", "GF2503150001", "期初应付", 1},
    };
    db.signIn("王会计");
    for (const OpeningCase& c : cases) {
        const Decimal balance = *Decimal::parse(c.balance);
        EXPECT_EQ(reference::insertParty(db.conn(), c.kind, named(c.name), balance, "王会计", day), c.number);
        const QString nameColumn = reference::partyTraits(c.kind).nameColumn;
        // The balance must also stand on the party's own row, equal to the amount in the document,
        // since the two are written together.
        EXPECT_EQ(Decimal::fromVariant(db.scalar(QStringLiteral("select [%1] from [%2] where [%3]=:n")
                                                     .arg(c.balanceColumn, c.table, nameColumn),
                                                 {{"n", c.name}})),
                  balance);
        db::Dataset doc(db.conn(), {}, "select * from [单据汇总] where [单据号]=:djh");
        doc.setParam("djh", c.number);
        doc.open();
        ASSERT_EQ(doc.recordCount(), 1) << c.name;
        // The supplier's name also goes into 客户名称. The document has no separate column for it
        // here, so 客户对象 tells the sides apart.
        const QVariantMap expected{
            {"开单日期", "2025-03-15"}, {"状态", "已审核"}, {"客户名称", c.name},
            {"仓库名称", ""},           {"经办人", ""},     {"操作员", "王会计"},
            {"原始单号", ""},           {"备注", ""},       {"业务类型", "现金"},
            {"单据说明", c.text},       {"销售类型", ""},   {"单据类型", "现金"},
        };
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_EQ(doc.text(it.key()), it.value().toString()) << c.name << " " << it.key().toStdString();
        // The whole balance is still owed and nothing has been paid or discounted. For the
        // supplier that is 1234.56 payable, 1234.56 outstanding, 0 paid and 0 discount.
        EXPECT_EQ(Decimal::fromVariant(doc.value("应付金额")), balance);
        EXPECT_EQ(Decimal::fromVariant(doc.value("欠款金额")), balance);
        EXPECT_TRUE(Decimal::fromVariant(doc.value("实付金额")).isZero());
        EXPECT_TRUE(Decimal::fromVariant(doc.value("优惠金额")).isZero());
        EXPECT_EQ(doc.value("退货").toInt(), 0);
        EXPECT_EQ(doc.value("客户对象").toInt(), c.side);
        // The number must be in the register of its own kind exactly once, or the next document of
        // the day would be given the same one.
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from [%1] where [单据号]=:n")
                                .arg(reference::partyTraits(c.kind).numberRegister),
                            {{"n", c.number}})
                      .toInt(),
                  1);
    }
    // No lines, no stock.
    EXPECT_EQ(db.count("单据明细"), 0);
    EXPECT_EQ(db.count("商品库存"), 0);
}

// Opening balances and payments draw on one counter for each kind of party. 甲 takes 0001 and 乙
// 0002, the payment occupies 0003, so 丙 gets 0004, while the supplier 丁 starts at 0001 in the
// other register.
TEST_F(PartyRules, OpeningBalancesAndPaymentsShareTheRegisterInSavingOrder) {
    reference::insertParty(db.conn(), PartyKind::Customer, named("甲"), Decimal(10), "超级用户", day);
    reference::insertParty(db.conn(), PartyKind::Customer, named("乙"), Decimal(20), "超级用户", day);
    // A payment registered its number in between.
    db.insert("客户付款单号", {{"开单日期", "2025-03-15"}, {"单据号", "KF2503150003"}});
    EXPECT_EQ(
        reference::insertParty(db.conn(), PartyKind::Customer, named("丙"), Decimal(30), "超级用户", day),
        "KF2503150004");
    EXPECT_EQ(
        reference::insertParty(db.conn(), PartyKind::Supplier, named("丁"), Decimal(5), "超级用户", day),
        "GF2503150001");
    // The number returned for 乙 was not looked at above, so it is checked through the document it
    // was written to.
    EXPECT_EQ(db.scalar("select [单据号] from [单据汇总] where [客户名称]='乙'").toString(), "KF2503150002");
}

// The trigger makes the insert into 单据汇总 fail, which stands for a fault partway through the save.
// Party, number and document share one transaction, so none of them may remain.
TEST_F(PartyRules, AFailedSaveLeavesNeitherPartyNorNumber) {
    db.conn().exec(
        "create trigger refuse_doc before insert on [单据汇总] begin select raise(abort, '磁盘已满'); end");
    EXPECT_THROW(reference::insertParty(db.conn(), PartyKind::Supplier, named("新供货商"), Decimal(100),
                                        "超级用户", day),
                 db::DbError);
    EXPECT_EQ(db.scalar("select count(*) from [供货商] where [供货商名称]='新供货商'").toInt(), 0);
    EXPECT_EQ(db.count("供货商付款单号"), 0);
    // A transaction left open after the exception would get in the way of the next save on this
    // connection.
    EXPECT_FALSE(db.conn().inTransaction());
    // Saving again once the fault is gone takes the first number of the day.
    db.conn().exec("drop trigger refuse_doc");
    // The rollback also freed the number, so the second attempt gets 0001 and the day's sequence
    // has no gap.
    EXPECT_EQ(reference::insertParty(db.conn(), PartyKind::Supplier, named("新供货商"), Decimal(100),
                                     "超级用户", day),
              "GF2503150001");
}

// updateParty is given a new name on purpose and must ignore it. The opening document carries the
// party's name, so a rename here would part the two.
TEST_F(PartyRules, ChangingAPartyKeepsItsNameAndBalance) {
    reference::insertParty(db.conn(), PartyKind::Customer, {"张三药店", "张三", "1", "北京", "旧"},
                           Decimal(80), "超级用户", day);
    const qint64 id = db.scalar("select [编号] from [客户] where [客户名称]='张三药店'").toLongLong();
    reference::updateParty(db.conn(), PartyKind::Customer, id, {"改了名字", "李四", "2", "上海", "新"});
    db::Dataset row(db.conn(), {}, "select * from [客户] where [编号]=:bh");
    row.setParam("bh", id);
    row.open();
    EXPECT_EQ(row.text("客户名称"), "张三药店");
    EXPECT_EQ(row.text("联系人"), "李四");
    EXPECT_EQ(row.text("联系电话"), "2");
    EXPECT_EQ(row.text("联系地址"), "上海");
    EXPECT_EQ(row.text("备注"), "新");
    // The update takes no balance at all, so the 80 entered when the party was added has to
    // survive it.
    EXPECT_EQ(Decimal::fromVariant(row.value("我方应收金额")), Decimal(80));
    EXPECT_EQ(db.scalar("select count(*) from [客户] where [客户名称]='普通客户'").toInt(), 1);
}

// --- Filters ---

TEST_F(PartyRules, FiltersTakeTheOperatorsTextLiterally) {
    db::Dataset list(db.conn(), {}, "select * from [客户]");
    // The six rows share the contact 联系人 and the telephone 1, so tests on those columns select all
    // of them or none, and the names alone tell them apart.
    for (const char* name : {"O'Brien", "50%折扣店", "星*号", "[特]药房", "a_b", "ABC"})
        db.insert("客户", {{"客户名称", name}, {"联系人", "联系人"}, {"联系电话", "1"}});
    list.open();
    const QStringList columns{"客户名称", "联系人", "联系电话", "联系地址"};
    struct FilterCase {
        QStringList texts;
        QStringList names;
    };
    // Each text is tested against the column at the same position, and a shorter list leaves the
    // remaining columns untested. Signs that act as wildcards in patterns must match only
    // themselves: a* finds nothing although a_b and ABC begin with that letter, and _ finds a_b
    // alone. Case is ignored, so abc finds ABC.
    const FilterCase cases[] = {
        {{"'"}, {"O'Brien"}},
        {{"%"}, {"50%折扣店"}},
        {{"*"}, {"星*号"}},
        {{"[特]"}, {"[特]药房"}},
        {{"_"}, {"a_b"}},
        {{"abc"}, {"ABC"}},
        {{"a*"}, {}},
        {{"  '  ", "", "  "}, {"O'Brien"}}, // trimmed; empty boxes add no test
        {{"", "联系", "2"}, {}},            // both tests must hold
        {{"", "联系", "1"}, {"O'Brien", "50%折扣店", "星*号", "[特]药房", "a_b", "ABC"}},
    };
    for (const FilterCase& c : cases) {
        list.setFilter(reference::allContaining(columns, c.texts));
        EXPECT_EQ(column(list, "客户名称"), c.names) << c.texts.join('|').toStdString();
    }
    // When every box is blank no filter is returned at all, which shows the whole list. The same
    // holds for the single search text below.
    EXPECT_FALSE(reference::allContaining(columns, {"", " ", "", ""}).has_value());
    EXPECT_FALSE(reference::anyContaining(columns, "  ").has_value());
    // The picker's search: any column.
    list.setFilter(reference::anyContaining(columns, "B"));
    // The capital B also matches the small b in a_b, so this search ignores case as well.
    EXPECT_EQ(column(list, "客户名称"), QStringList({"O'Brien", "a_b", "ABC"}));
    // 联系 is in none of the names. The six hits come from the contact column, which shows that the
    // search looks beyond the first one.
    list.setFilter(reference::anyContaining(columns, "联系"));
    EXPECT_EQ(list.recordCount(), 6);
}

// --- PrintListReport ---

TEST_F(PartyRules, TheListReportLinesAreFilledWhereTheReportHasThem) {
    // The print time is taken from this clock. It is shared by the whole program, so the test sets
    // it free again at its end, or later tests would run at this moment too.
    clock::setFixedNow(QDateTime(QDate(2025, 3, 15), QTime(23, 59, 58)));
    using report::Element;
    report::Report withRange;
    withRange.title.height = 20;
    // The labels start with an old text, so that a line which was not filled would show up in the
    // comparison.
    withRange.title.add(Element::label("QRLabelTime", {0, 0, 100, 6}, "旧的"));
    withRange.title.add(Element::label("QRLabelRange", {0, 8, 100, 6}, "旧的"));
    withRange.summary.height = 8;
    withRange.summary.add(Element::label("QRLabelCount", {0, 0, 60, 6}, "旧的"));
    db::Dataset rows(db.conn(), {}, "select * from [客户]");
    rows.open();
    // The third value is the text placed between the two dates, blanks included.
    const reference::ReportRange range{"2025-03-01", "2025-03-15", " 至 "};
    report::LaidOutReport laidOut = reference::LayoutListReport(withRange, rows, &range);
    const report::Page& page = laidOut.pages.at(0);
    // The four blanks after the time belong to the line and are compared too.
    EXPECT_EQ(page.texts("QRLabelTime"), QStringList({"打印时间：2025-03-15 23:59:58    "}));
    EXPECT_EQ(page.texts("QRLabelRange"), QStringList({"查询日期：2025-03-01 至 2025-03-15"}));
    // The test inserts no customer, so the one record counted is the row the database starts with.
    EXPECT_EQ(page.texts("QRLabelCount"), QStringList({"记录数：1"}));
    // A filter that hides every row counts none; a report without those labels is laid out all the same.
    rows.setFilter(db::Filter::equals("客户名称", "没有"));
    // The range is left out here, which the function allows. The count follows the filtered rows,
    // not the table.
    laidOut = reference::LayoutListReport(withRange, rows);
    EXPECT_EQ(laidOut.pages.at(0).texts("QRLabelCount"), QStringList({"记录数：0"}));
    report::Report bare;
    // Even a report with no bands filled gives one page, and the absent labels are passed over
    // without an error.
    EXPECT_EQ(reference::LayoutListReport(bare, rows).pageCount(), 1);
    clock::setFixedNow(std::nullopt);
}

TEST_F(PartyRules, AListOfManyPagesNumbersEveryPageAndRightAlignsItsAmounts) {
    // The recursive query makes 120 rows without touching a table: 客户1 with 1.1 up to 客户120 with
    // 132.
    db::Dataset rows(db.conn(), {},
                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < 120)"
                     " select '客户' || i as [客户名称], i * 1.1 as [我方应收金额] from n");
    rows.open();
    ASSERT_EQ(rows.recordCount(), 120);
    // The fourth value of the amount column asks for right alignment. The name column omits it and
    // stays on the left.
    reference::ListReport list("客户信息",
                               {{"客户名称", "客户名称", 60}, {"应收金额", "我方应收金额", 24, true}}, true);
    const report::LaidOutReport laidOut = reference::LayoutListReport(list.QuickRep1, rows);
    // More than two pages are needed so that there is a page which is neither the first nor the
    // last.
    ASSERT_GT(laidOut.pageCount(), 2);
    // The total is known only when all pages have been laid out, yet it must appear on the first
    // page as well as on the last.
    const QString count = QStringLiteral("，共 %1 页").arg(laidOut.pageCount());
    for (const report::Page& page : laidOut.pages) {
        SCOPED_TRACE(page.number);
        EXPECT_EQ(page.texts("QRPageNumber"), QStringList{QStringLiteral("第 %1 页").arg(page.number)});
        EXPECT_EQ(page.texts("QRPageCount"), QStringList{count});
        // The footer sits below every row of its page.
        const report::PageItem* footer = page.find("QRPageNumber");
        ASSERT_TRUE(footer);
        for (const report::PageItem& item : page.items) {
            // Titles and the footer itself are skipped, as the check concerns the data rows only.
            if (item.band != report::BandKind::Detail) continue;
            // Positions grow downwards, so a row may at most touch the footer's top edge. A
            // greater bottom would mean that the two overlap.
            EXPECT_LE(item.rect.bottom(), footer->rect.top());
        }
    }
    const report::Page& first = laidOut.pages.front();
    // Stops the test if the cell is missing, since the next lines use the found item without
    // checking it.
    ASSERT_TRUE(first.find("Field_我方应收金额"));
    EXPECT_EQ(first.find("Field_我方应收金额")->align, report::Align::Right);
    EXPECT_EQ(first.find("Field_客户名称")->align, report::Align::Left);
    // In binary floating point 3 * 1.1 comes to slightly more than 3.3, so the third text also
    // shows that the report prints the amount without that remainder.
    EXPECT_EQ(first.texts("Field_我方应收金额").mid(0, 3), QStringList({"1.1", "2.2", "3.3"}));
}

} // namespace
