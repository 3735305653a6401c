// The builds behind the stock windows: the movement ledger, the goods-change statistics and the candidates
// of the reference-list pickers, on documents stored as the saves store them.
#include "inventory/stockqueries.h"
#include "tests/documents/storeddocs.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;

namespace {

// The amount is worked out as price times quantity, so a return, which is stored with a negative
// quantity, also gets a negative amount: 10 times -5 gives -50.
StoredLine line(const QString& code, double price, double quantity) {
    return {code, "药品" + code, price, quantity, price * quantity};
}

// The fields are filled by position from the select in ledgerRows, so their order must match its
// columns.
struct LedgerRow {
    QString date, number, description, partner;
    double in, out;
    QString warehouse;
};

// Reads back the table that the build leaves in the database. Sorting by document number makes the
// order independent of how the build inserts: the prefixes sort as BS, BY, CJ, CT, DB, XS, XT.
std::vector<LedgerRow> ledgerRows(TestDatabase& db) {
    std::vector<LedgerRow> rows;
    db::Statement s(db.conn(), "select [日期],[单据号],[说明],[供货商/客户],[入库数],[出库数],[仓库] "
                               "from [库存变动明细] order by [单据号]");
    while (s.next())
        rows.push_back({s.value(0).toString(), s.value(1).toString(), s.value(2).toString(),
                        s.value(3).toString(), s.value(4).toDouble(), s.value(5).toDouble(),
                        s.value(6).toString()});
    return rows;
}

// Stores one countable document of each kind for G1 in December 2026, next to documents the ledger
// has to pass over: two still pending and one dated the day before the range. The tests call the
// build for a goods code and date range, then read the result table.
class LedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.addGoods("G1", "药品G1");
        // The second line belongs to other goods. It must stay out of the ledger of G1, and it is
        // the only row that a ledger of G2 finds.
        store(db, {"CJ2612010001",
                   "2026-12-01",
                   "华北供货",
                   "采购进货",
                   "已审核",
                   100,
                   100,
                   0,
                   0,
                   "药库",
                   "王经办",
                   "李操作",
                   {},
                   {line("G1", 10, 10), line("G2", 1, 1)}});
        // Still pending (待审核), so its 7 must not appear although goods and date fit.
        store(db, {"CJ2612020001",
                   "2026-12-02",
                   "华北供货",
                   "采购进货",
                   "待审核",
                   0,
                   0,
                   0,
                   0,
                   "药库",
                   "王经办",
                   "李操作",
                   {},
                   {line("G1", 10, 7)}});
        // Returns are stored with negative quantities; the ledger turns this -5 into 5 going out.
        store(db, {"CT2612030001",
                   "2026-12-03",
                   "华北供货",
                   "采购退货",
                   "已审核",
                   -50,
                   -50,
                   0,
                   0,
                   "药库",
                   "王经办",
                   "李操作",
                   {},
                   {line("G1", 10, -5)}});
        store(db, {"XS2612040001",
                   "2026-12-04",
                   "张三",
                   "商品销售",
                   "已审核",
                   36,
                   36,
                   0,
                   0,
                   "门诊",
                   "王经办",
                   "李操作",
                   {},
                   {line("G1", 12, 3)}});
        // A pending sale on the same day as the audited one, so only its status can keep it out.
        store(db, {"XS2612040002",
                   "2026-12-04",
                   "张三",
                   "商品销售",
                   "待审核",
                   0,
                   0,
                   0,
                   0,
                   "门诊",
                   "王经办",
                   "李操作",
                   {},
                   {line("G1", 12, 9)}});
        // A customer's return is also stored negative, but it comes back into stock: -2 here is 2
        // coming in.
        store(db, {"XT2612050001",
                   "2026-12-05",
                   "张三",
                   "销售退货",
                   "已审核",
                   -24,
                   -24,
                   0,
                   0,
                   "门诊",
                   "王经办",
                   "李操作",
                   {},
                   {line("G1", 12, -2)}});
        // Audited, but one day before the range the tests ask for, which guards the lower date
        // limit.
        store(db, {"CJ2611300001",
                   "2026-11-30",
                   "华北供货",
                   "采购进货",
                   "已审核",
                   10,
                   10,
                   0,
                   0,
                   "药库",
                   "王经办",
                   "李操作",
                   {},
                   {line("G1", 10, 1)}});
        // Transfers have their own header and line tables. The warehouses stand only in the
        // header, so the ledger needs both rows to describe the movement.
        db.insert("调拨单", {{"调拨单号", "DB2612060001"},
                             {"调出仓库", "药库"},
                             {"调入仓库", "门诊"},
                             {"调拨日期", "2026-12-06"},
                             {"经办人", "王经办"},
                             {"操作员", "李操作"}});
        db.insert("调拨单明细", {{"调拨日期", "2026-12-06"},
                                 {"调拨单号", "DB2612060001"},
                                 {"商品编号", "G1"},
                                 {"商品名称", "药品G1"},
                                 {"数量", 3}});
        lossOrSurplus("报损", "BS2612070001", "药库", "2026-12-07", 1);
        lossOrSurplus("报溢", "BY2612080001", "门诊", "2026-12-08", 2);
    }
    // A stored loss ("报损") or surplus ("报溢") of one line of G1.
    void lossOrSurplus(const QString& kind, const QString& number, const QString& warehouse,
                       const QString& date, double quantity) {
        // Table and column names are put together from the kind: 报损 gives the table 报损单 with 报损单号
        // and 报损日期, and 报溢 gives its counterpart in the same way.
        db.insert(kind + "单", {{kind + "单号", number},
                                {"仓库名称", warehouse},
                                {kind + "日期", date},
                                {"经办人", "王经办"},
                                {"操作员", "李操作"}});
        db.insert(kind + "单明细", {{kind + "日期", date},
                                    {kind + "单号", number},
                                    {"商品编号", "G1"},
                                    {"商品名称", "药品G1"},
                                    {"数量", quantity}});
    }
    // GoogleTest creates a new fixture object for each test, so each one begins with its own
    // database object and a fresh run of SetUp.
    TestDatabase db;
};

TEST_F(LedgerTest, OneRowPerLineOfEveryKindWithReturnsPositive) {
    const inventory::LedgerBuild built =
        inventory::BuildStockMovementLedger(db.conn(), "G1", "2026-12-01", "2026-12-31", true);
    // Four audited goods documents (CJ, CT, XS, XT) and three stock documents (DB, BS, BY) fall
    // into December, each with one line of G1.
    EXPECT_EQ(built.rows, 7);
    EXPECT_TRUE(built.leftOut.isEmpty());
    const std::vector<LedgerRow> rows = ledgerRows(db);
    // Has to be an assertion, because the loop below uses the row index on the expected array as
    // well.
    ASSERT_EQ(rows.size(), 7u);
    struct Expected {
        const char* number;
        const char* description;
        const char* partner;
        double in, out;
        const char* warehouse;
    };
    // Listed in document number order to match ledgerRows. A transfer is a single row with its
    // quantity both in and out, shown under the out warehouse, so it does not change the overall
    // balance.
    const Expected expected[] = {
        {"BS2612070001", "报损：盘点报损商品", "", 0, 1, "药库"},
        {"BY2612080001", "报溢：盘点报溢商品", "", 2, 0, "门诊"},
        {"CJ2612010001", "进货入库", "华北供货", 10, 0, "药库"},
        {"CT2612030001", "退货出库", "华北供货", 0, 5, "药库"},
        {"DB2612060001", "从(药库)调拨到(门诊)", "", 3, 3, "药库"},
        {"XS2612040001", "销售出库", "张三", 0, 3, "门诊"},
        {"XT2612050001", "销售退货", "张三", 2, 0, "门诊"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // Names the document in the failure message, since the comparisons alone would not tell
        // which row differs.
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(rows[i].number, expected[i].number);
        EXPECT_EQ(rows[i].description, expected[i].description);
        EXPECT_EQ(rows[i].partner, expected[i].partner);
        EXPECT_EQ(rows[i].in, expected[i].in);
        EXPECT_EQ(rows[i].out, expected[i].out);
        EXPECT_EQ(rows[i].warehouse, expected[i].warehouse);
    }
}

TEST_F(LedgerTest, WithoutStockDocumentsOnlyTheGoodsDocuments) {
    inventory::BuildStockMovementLedger(db.conn(), "G1", "2026-12-01", "2026-12-31", false);
    QStringList numbers;
    for (const LedgerRow& r : ledgerRows(db))
        numbers << r.number;
    // With the last argument false, the transfer, the loss and the surplus are gone and the four
    // goods documents remain.
    EXPECT_EQ(numbers, QStringList({"CJ2612010001", "CT2612030001", "XS2612040001", "XT2612050001"}));
}

TEST_F(LedgerTest, RangeEndsIncludedAndReversedRangeEmpty) {
    inventory::BuildStockMovementLedger(db.conn(), "G1", "2026-12-03", "2026-12-04", true);
    // The return of 3 December and the sale of 4 December lie exactly on the two limits. The
    // pending sale of 4 December does not count.
    EXPECT_EQ(ledgerRows(db).size(), 2u);
    inventory::BuildStockMovementLedger(db.conn(), "G1", "2026-12-31", "2026-12-01", true);
    // The rows of the build before must be gone too: a range without matches leaves an empty
    // table, not the old result.
    EXPECT_EQ(db.count("库存变动明细"), 0);
}

TEST_F(LedgerTest, StockDocumentWithoutHeaderIsNamedAndTheRestListed) {
    // Only the line is stored, with no header for its number, so the warehouses it moved between
    // are unknown.
    db.insert("调拨单明细", {{"调拨日期", "2026-12-09"},
                             {"调拨单号", "DB2612090001"},
                             {"商品编号", "G1"},
                             {"商品名称", "药品G1"},
                             {"数量", 4}});
    const inventory::LedgerBuild built =
        inventory::BuildStockMovementLedger(db.conn(), "G1", "2026-12-01", "2026-12-31", true);
    // The number is reported to the caller instead of being dropped silently, and the count stays
    // at the seven complete documents.
    EXPECT_EQ(built.leftOut, QStringList{"DB2612090001"});
    EXPECT_EQ(built.rows, 7);
    EXPECT_EQ(db.count("库存变动明细"), 7);
}

TEST_F(LedgerTest, ARebuildReplacesTheLastOne) {
    inventory::BuildStockMovementLedger(db.conn(), "G1", "2026-12-01", "2026-12-31", true);
    // G2 has one line with quantity 1. If the build added to the table instead of replacing it,
    // eight rows would be found.
    inventory::BuildStockMovementLedger(db.conn(), "G2", "2026-12-01", "2026-12-31", true);
    const std::vector<LedgerRow> rows = ledgerRows(db);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, "CJ2612010001");
    EXPECT_EQ(rows[0].in, 1);
}

// --- Goods-change statistics ---

struct StatsRow {
    // Filled by position from the select in statsOf. Each net figure stands after its two parts:
    // netBought is bought minus returned, and netSold is sold minus taken.
    QString name;
    double stock, bought, returned, netBought, boughtAmount, sold, taken, netSold, soldAmount;
};

// An empty result means that the goods have no row at all, which is different from a row whose
// figures are all 0.
std::optional<StatsRow> statsOf(TestDatabase& db, const QString& code) {
    db::Statement s(db.conn(),
                    "select [商品名称],[库存数量],[进货数量],[退货数量],[进货合计],[进货金额],[销售数量],"
                    "[销售退货],[销售合计],[销售金额] from [商品变动统计] where [商品编号]=:c");
    s.bind({{"c", code}});
    if (!s.next()) return std::nullopt;
    return StatsRow{s.value(0).toString(), s.value(1).toDouble(), s.value(2).toDouble(),
                    s.value(3).toDouble(), s.value(4).toDouble(), s.value(5).toDouble(),
                    s.value(6).toDouble(), s.value(7).toDouble(), s.value(8).toDouble(),
                    s.value(9).toDouble()};
}

// All header amounts are 0, so the statistics can only get their figures from the document lines.
// The lines give their amounts outright, which keeps the expected sums easy to follow.
class GoodsChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stock is set directly and does not follow from the documents below; the statistics
        // must report this 42 as it stands.
        db.addGoods("A1", "阿莫西林", {{"库存数量", 42}});
        db.addGoods("B2", "布洛芬", {{"库存数量", 5}});
        store(db, {"CJ2612010001",
                   "2026-12-01",
                   "华北供货",
                   "采购进货",
                   "已审核",
                   0,
                   0,
                   0,
                   0,
                   "药库",
                   "王经办",
                   "李操作",
                   {},
                   {{"A1", "阿莫西林", 1.1, 6, 6.6}, {"B2", "布洛芬", 2, 1, 2}}});
        store(db, {"CJ2612020001",
                   "2026-12-02",
                   "华北供货",
                   "采购进货",
                   "已审核",
                   0,
                   0,
                   0,
                   0,
                   "药库",
                   "王经办",
                   "李操作",
                   {},
                   {{"A1", "阿莫西林", 1.2, 4, 4.8}}});
        // Returned goods have negative quantity and amount: the 3 show as a positive return, while
        // 3.3 comes off the purchase amount.
        store(db, {"CT2612030001",
                   "2026-12-03",
                   "华北供货",
                   "采购退货",
                   "已审核",
                   0,
                   0,
                   0,
                   0,
                   "药库",
                   "王经办",
                   "李操作",
                   {},
                   {{"A1", "阿莫西林", 1.1, -3, -3.3}}});
        store(db, {"XS2612040001",
                   "2026-12-04",
                   "张三",
                   "商品销售",
                   "已审核",
                   0,
                   0,
                   0,
                   0,
                   "门诊",
                   "王经办",
                   "李操作",
                   {},
                   {{"A1", "阿莫西林", 2, 5, 10}}});
        store(db, {"XT2612050001",
                   "2026-12-05",
                   "张三",
                   "销售退货",
                   "已审核",
                   0,
                   0,
                   0,
                   0,
                   "门诊",
                   "王经办",
                   "李操作",
                   {},
                   {{"A1", "阿莫西林", 2, -1, -2}}});
        // Pending, with a quantity large enough to stand out at once if it were counted. A later
        // test audits it.
        store(db, {"CJ2612060001",
                   "2026-12-06",
                   "华北供货",
                   "采购进货",
                   "待审核",
                   0,
                   0,
                   0,
                   0,
                   "药库",
                   "王经办",
                   "李操作",
                   {},
                   {{"A1", "阿莫西林", 1, 100, 100}}});
        // GONE has no goods master entry, as after a deletion, so only the document line knows its
        // name.
        store(db, {"XS2612070001",
                   "2026-12-07",
                   "张三",
                   "商品销售",
                   "已审核",
                   0,
                   0,
                   0,
                   0,
                   "门诊",
                   "王经办",
                   "李操作",
                   {},
                   {{"GONE", "已删商品", 3, 2, 6}}});
    }
    TestDatabase db;
};

TEST_F(GoodsChangeTest, NetOfReturnsPerGoodsItem) {
    // The empty search text sets no limit, and the result is the number of goods rows written: A1,
    // B2 and GONE.
    EXPECT_EQ(inventory::BuildGoodsChangeStats(db.conn(), "2026-12-01", "2026-12-31", ""), 3);
    const std::optional<StatsRow> a = statsOf(db, "A1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "阿莫西林");
    EXPECT_EQ(a->stock, 42);
    // A1 was bought as 6 + 4 = 10, and the return of 3 is shown separately, leaving 7.
    EXPECT_EQ(a->bought, 10);
    EXPECT_EQ(a->returned, 3);
    EXPECT_EQ(a->netBought, 7);
    // Amounts are net as well: 6.6 + 4.8 - 3.3 = 8.1. The parts are not exact in binary, so the
    // comparison allows for rounding, unlike the whole numbers around it.
    EXPECT_DOUBLE_EQ(a->boughtAmount, 8.1);
    EXPECT_EQ(a->sold, 5);
    EXPECT_EQ(a->taken, 1);
    EXPECT_EQ(a->netSold, 4);
    // The sale of 10 less the return of 2.
    EXPECT_EQ(a->soldAmount, 8);
    const std::optional<StatsRow> b = statsOf(db, "B2");
    ASSERT_TRUE(b);
    // Goods that were only bought still get a row, with 0 on the sales side.
    EXPECT_EQ(b->sold, 0);
    EXPECT_EQ(b->netBought, 1);
}

TEST_F(GoodsChangeTest, DeletedGoodsKeepTheLineNameAndZeroStock) {
    inventory::BuildGoodsChangeStats(db.conn(), "2026-12-01", "2026-12-31", "");
    const std::optional<StatsRow> gone = statsOf(db, "GONE");
    ASSERT_TRUE(gone);
    // The name falls back to the one stored in the line, because there is no master entry to take
    // it from.
    EXPECT_EQ(gone->name, "已删商品");
    EXPECT_EQ(gone->stock, 0);
    EXPECT_EQ(gone->bought, 0);
    EXPECT_EQ(gone->netSold, 2);
}

TEST_F(GoodsChangeTest, SearchTextCountsOnlyMatchingLines) {
    struct Case {
        const char* text;
        QStringList codes;
    };
    // 洛 is found inside 布洛芬, a1 matches the code regardless of case, and the blanks around 阿莫 are
    // ignored. The percent sign must count as an ordinary character, since as a wildcard it would
    // match everything, and the quote must not break the query.
    const Case cases[] = {
        {"洛", {"B2"}}, {"a1", {"A1"}}, {" 阿莫 ", {"A1"}}, {"%", {}}, {"'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each round builds into the same table, so the cases expecting nothing also show that the
        // rows of the round before are removed.
        inventory::BuildGoodsChangeStats(db.conn(), "2026-12-01", "2026-12-31", c.text);
        QStringList codes;
        db::Statement s(db.conn(), "select [商品编号] from [商品变动统计] order by [商品编号]");
        while (s.next())
            codes << s.value(0).toString();
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(GoodsChangeTest, PendingOrderCountsOnceAudited) {
    // Only the status in the header changes; the lines were stored with the document. The purchase
    // then counts in full: 10 + 100 = 110.
    db.conn().exec("update [单据汇总] set [状态]='已审核' where [单据号]='CJ2612060001'");
    inventory::BuildGoodsChangeStats(db.conn(), "2026-12-01", "2026-12-31", "");
    EXPECT_EQ(statsOf(db, "A1")->bought, 110);
}

// --- Reference-list candidates ---

class CandidatesTest : public ::testing::Test {
protected:
    // Reaches the wanted net sales through a sale of 5 too many and a return of 5. For net sales
    // of 1 it stores 6 sold and 5 returned, so a build that ignored returns would see 6 and choose
    // other candidates.
    void goods(const QString& code, double stock, double netSold, qint32 category = 0) {
        db.addGoods(code, "药品" + code, {{"库存数量", stock}, {"类别编号", category}});
        // With net sales of 0 no document is stored, which covers goods that were not sold at all.
        if (netSold != 0) {
            store(db, {"XS" + code,
                       "2026-12-10",
                       "张三",
                       "商品销售",
                       "已审核",
                       0,
                       0,
                       0,
                       0,
                       "门诊",
                       "王经办",
                       "李操作",
                       {},
                       {line(code, 1, netSold + 5)}});
            store(db, {"XT" + code,
                       "2026-12-11",
                       "张三",
                       "销售退货",
                       "已审核",
                       0,
                       0,
                       0,
                       0,
                       "门诊",
                       "王经办",
                       "李操作",
                       {},
                       {line(code, 1, -5)}});
        }
    }
    QStringList candidates() {
        QStringList codes;
        // The rowid order is the order in which the build wrote the rows, so the expected lists
        // check the sequence as well as the choice.
        db::Statement s(db.conn(), "select [商品编号] from [进退货商品] order by rowid");
        while (s.next())
            codes << s.value(0).toString();
        return codes;
    }
    TestDatabase db;
};

TEST_F(CandidatesTest, ThresholdsAreStrictForBothPickers) {
    goods("P1", 0, 1);   // sold 1, stock 0: below Y
    goods("P2", 1, 1);   // sold 1, stock 1: neither
    goods("P3", 9, 1.5); // sold more than X
    goods("R1", 5, 0);   // sold less than X, stock above Y
    goods("R2", 1, 0);   // stock exactly Y
    // After the category come X, the limit for net sales, and Y, the limit for stock, both 1 here
    // so that P2 lies exactly on each.
    const inventory::CandidateTest test{0, Decimal(1), Decimal(1)};
    inventory::BuildReferenceCandidates(db.conn(), inventory::ReferenceList::Purchase, "2026-12-01",
                                        "2026-12-31", test);
    // One condition is enough for a purchase: P1 has too little stock (0 is below 1), and P3 sold
    // more than X (1.5 is above 1) despite its stock of 9. R1 and R2 meet neither.
    EXPECT_EQ(candidates(), QStringList({"P1", "P3"}));
    inventory::BuildReferenceCandidates(db.conn(), inventory::ReferenceList::Return, "2026-12-01",
                                        "2026-12-31", test);
    // A return needs both conditions, sales below X and stock above Y. R2 sold nothing, but its
    // stock of 1 is not above 1, so only R1 remains.
    EXPECT_EQ(candidates(), QStringList({"R1"}));
}

TEST_F(CandidatesTest, NetSalesLeaveOutPendingSalesPurchasesAndOtherDates) {
    goods("N1", 3, 0);
    // This sale of 5 and the return after it are the only documents that count, and they cancel
    // out. The others each carry 7, so any of them slipping in would move the result away from 0.
    store(db, {"XS0",
               "2026-12-10",
               "张三",
               "商品销售",
               "已审核",
               0,
               0,
               0,
               0,
               "门诊",
               "王经办",
               "李操作",
               {},
               {line("N1", 1, 5)}});
    store(db, {"XT0",
               "2026-12-10",
               "张三",
               "销售退货",
               "已审核",
               0,
               0,
               0,
               0,
               "门诊",
               "王经办",
               "李操作",
               {},
               {line("N1", 1, -5)}});
    // Fits in date, goods and kind, and is kept out by its pending status alone.
    store(db, {"XS1",
               "2026-12-10",
               "张三",
               "商品销售",
               "待审核",
               0,
               0,
               0,
               0,
               "门诊",
               "王经办",
               "李操作",
               {},
               {line("N1", 1, 7)}});
    // Audited, but dated in October, outside the range asked for.
    store(db, {"XS2",
               "2026-10-10",
               "张三",
               "商品销售",
               "已审核",
               0,
               0,
               0,
               0,
               "门诊",
               "王经办",
               "李操作",
               {},
               {line("N1", 1, 7)}});
    // An audited purchase within the range: it moves the same goods but is no sale, so it must not
    // raise the sales figure.
    store(db, {"CJ1",
               "2026-12-10",
               "华北供货",
               "采购进货",
               "已审核",
               0,
               0,
               0,
               0,
               "药库",
               "王经办",
               "李操作",
               {},
               {line("N1", 1, 7)}});
    // Without a threshold test the goods are listed whatever they sold, so the net figure itself
    // can be read from the result.
    inventory::BuildReferenceCandidates(db.conn(), inventory::ReferenceList::Purchase, "2026-12-01",
                                        "2026-12-31", std::nullopt);
    EXPECT_EQ(db.scalar("select [销售数量] from [进退货商品] where [商品编号]='N1'").toDouble(), 0);
}

TEST_F(CandidatesTest, AllGoodsAndCategoryLimit) {
    // Only category 7 gets a name; category 8, used by C2, has no entry.
    db.insert("商品类型", {{"编号", 7}, {"商品类型", "抗生素"}, {"父结点", 0}});
    goods("C1", 0, 0, 7);
    goods("C2", 0, 0, 8);
    // C2 is also disabled, and the full list below must still contain it.
    db.conn().exec("update [商品信息] set [禁用]='是' where [商品编号]='C2'");
    inventory::BuildReferenceCandidates(db.conn(), inventory::ReferenceList::Return, "2026-12-01",
                                        "2026-12-31", std::nullopt);
    // Without a test all goods are candidates, even for a return, although neither item has any
    // stock.
    EXPECT_EQ(candidates(), QStringList({"C1", "C2"}));
    EXPECT_EQ(db.scalar("select [所属类别] from [进退货商品] where [商品编号]='C1'").toString(), "抗生素");
    // A category without an entry gives an empty name and does not drop the goods from the list.
    EXPECT_EQ(db.scalar("select [所属类别] from [进退货商品] where [商品编号]='C2'").toString(), "");
    // Both items would pass the thresholds, since their stock of 0 is below 1 while sales of 0 are
    // not above 0. Only the category limit of 7 therefore removes C2.
    inventory::BuildReferenceCandidates(db.conn(), inventory::ReferenceList::Purchase, "2026-12-01",
                                        "2026-12-31", inventory::CandidateTest{7, Decimal(0), Decimal(1)});
    EXPECT_EQ(candidates(), QStringList({"C1"}));
}

} // namespace
