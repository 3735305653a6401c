// Posting document lines to the three stock levels, partner balances and the line rules.
#include "documents/documents.h"
#include "documents/stockmodel.h"
#include "platform/core/clock.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::documents;
using namespace kelb::test;

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid decimal. Expected values
// go through Decimal to be compared exactly, without the binary error of a double.
Decimal d(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

const QString kStore = QStringLiteral("主仓库");
const QString kOther = QStringLiteral("分仓库");
// The document date and the fixed current date differ so that a test can tell which one a posting
// wrote: an audited purchase puts 2025-04-01 on the goods item but 2025-03-10 on the batch.
const QDate kDocDate{2025, 3, 10};
const QDate kToday{2025, 4, 1};

class StockModel : public ShellTest {
protected:
    // The fixed time outlives the fixture object, so TearDown has to release it or later tests
    // would still run on 2025-04-01.
    void SetUp() override { clock::setFixedNow(QDateTime(kToday, QTime(9, 0))); }
    void TearDown() override { clock::setFixedNow(std::nullopt); }

    // Goods G1 with 10 in stock at cost 1, all of it in batch B1 of the main store.
    void stockedGoods() {
        // The starting figures differ from what the test lines carry, such as last price 0.5
        // against 1.33 and dates in 2024, so a column that a posting leaves alone is recognisable.
        db.addGoods("G1", "阿莫西林",
                    {{"库存数量", 10},
                     {"成本价", 1},
                     {"最近进价", 0.5},
                     {"销售总数", 5},
                     {"销售总额", 50},
                     {"进货日期", QDate(2024, 1, 1)}});
        db.insert("商品库存",
                  {{"商品编号", "G1"}, {"收货仓库", kStore}, {"期初库存", 0}, {"数量", 10}, {"单价", 1}});
        db.addBatch("G1", "B1", kStore, "2027-05", 10, {{"进货日期", QDate(2024, 1, 1)}});
    }

    // By default the line names the stocked batch B1 with its expiry; another batch name makes
    // posting meet a batch that has no row yet. The amount is passed separately and need not equal
    // price times quantity.
    StockLine line(const char* q, const char* price, const char* amount, const QString& batch = "B1") const {
        StockLine l;
        l.goodsCode = "G1";
        l.goodsName = "阿莫西林";
        l.warehouse = kStore;
        l.batch = batch;
        l.expiry = "2027-05";
        l.quantity = d(q);
        l.price = d(price);
        l.amount = d(amount);
        l.date = kDocDate;
        return l;
    }

    // A column name cannot be bound as an SQL parameter, so arg() puts it into the text and it
    // must be a literal from the tests. The readers below bind their warehouse and batch values.
    Decimal goods(const char* column) {
        return Decimal::fromVariant(
            db.scalar(QStringLiteral("select [%1] from [商品信息] where [商品编号]='G1'").arg(column)));
    }
    QVariant warehouseValue(const QString& store, const char* column) {
        return db.scalar(
            QStringLiteral("select [%1] from [商品库存] where [商品编号]='G1' and [收货仓库]=:w").arg(column),
            {{"w", store}});
    }
    QVariant batchValue(const QString& batch, const QString& store, const char* column) {
        return db.scalar(
            QStringLiteral("select [%1] from [批号库存] where [商品编号]='G1' and [产品批号]=:b and "
                           "[仓库名称]=:w")
                .arg(column),
            {{"b", batch}, {"w", store}});
    }
};

// One line of 3 (price 1.33, amount 4) on the stocked goods item, for every kind but the transfer.
TEST_F(StockModel, EachKindChangesItsOwnColumns) {
    struct KindCase {
        const char* what;
        StockKind kind;
        const char* q;
        const char* amount;
        const char* stock;
        const char* cost;
        const char* lastPrice;
        const char* soldQty;
        const char* soldAmount;
        QDate goodsDate;
        QDate batchDate;
    };
    const QDate old(2024, 1, 1);
    // A purchase makes the cost (10 x 1 + 4) / 13 = 1.0769230769, which the audit rounds to 1.077;
    // a purchase return gives (10 - 4) / 7 = 0.857. The line amount 4 counts, not 3 x 1.33 = 3.99.
    // A sale raises the sold totals to 8 and 54, a customer return lowers them to 2 and 46.
    // Reversals work on the stored sign, so reversing a customer return stored as -3 takes stock
    // from 10 to 7. A reversed purchase leaves cost and last price alone.
    const KindCase cases[] = {
        {"purchase", StockKind::Purchase, "3", "4", "13", "1.0769230769", "1.33", "5", "50", kDocDate,
         kDocDate},
        {"purchase audit", StockKind::PurchaseAudit, "3", "4", "13", "1.077", "1.33", "5", "50", kToday,
         kDocDate},
        {"purchase return", StockKind::PurchaseReturn, "3", "4", "7", "0.857", "0.5", "5", "50", old, old},
        {"sale", StockKind::Sale, "3", "4", "7", "1", "0.5", "8", "54", old, old},
        {"itemised charge", StockKind::ItemisedCharge, "3", "4", "7", "1", "0.5", "8", "54", old, old},
        {"customer return", StockKind::CustomerReturn, "3", "4", "13", "1", "0.5", "2", "46", old, old},
        {"loss", StockKind::Loss, "3", "4", "7", "1", "0.5", "5", "50", old, old},
        {"surplus", StockKind::Surplus, "3", "4", "13", "1", "0.5", "5", "50", old, old},
        {"reversal of a sale", StockKind::SalesReversal, "3", "4", "13", "1", "0.5", "2", "46", old, old},
        {"reversal of a customer return", StockKind::SalesReversal, "-3", "-4", "7", "1", "0.5", "8", "54",
         old, old},
        {"reversal of a purchase", StockKind::PurchaseReversal, "3", "4", "7", "1", "0.5", "5", "50", old,
         old},
        {"reversal of a purchase return", StockKind::PurchaseReversal, "-3", "-4", "13", "1", "0.5", "5",
         "50", old, old},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs the same start of 10 at cost 1; rows left by the case before would shift
        // the sums and the row counts checked at the end.
        db.conn().exec("delete from [商品信息]");
        db.conn().exec("delete from [商品库存]");
        db.conn().exec("delete from [批号库存]");
        stockedGoods();

        PostStockLine(db.conn(), c.kind, line(c.q, "1.33", c.amount));

        EXPECT_EQ(goods("库存数量"), d(c.stock));
        EXPECT_EQ(goods("成本价"), d(c.cost));
        EXPECT_EQ(goods("最近进价"), d(c.lastPrice));
        EXPECT_EQ(goods("销售总数"), d(c.soldQty));
        EXPECT_EQ(goods("销售总额"), d(c.soldAmount));
        EXPECT_EQ(db.scalar("select [进货日期] from [商品信息] where [商品编号]='G1'").toDate(), c.goodsDate);
        EXPECT_EQ(Decimal::fromVariant(warehouseValue(kStore, "数量")), d(c.stock));
        EXPECT_EQ(Decimal::fromVariant(batchValue("B1", kStore, "库存数量")), d(c.stock));
        EXPECT_EQ(batchValue("B1", kStore, "进货日期").toDate(), c.batchDate);
        EXPECT_EQ(batchValue("B1", kStore, "有效期至").toString(), "2027-05");
        EXPECT_EQ(db.count("商品库存"), 1);
        EXPECT_EQ(db.count("批号库存"), 1);
    }
}

// Rows a line needs but does not find: inserted with the signed quantity, the kind's price and date.
TEST_F(StockModel, MissingWarehouseAndBatchRowsAreInserted) {
    struct MissingCase {
        const char* what;
        StockKind kind;
        const char* q;
        const char* stock;
        QDate batchDate;
    };
    // No warehouse or batch row exists yet, and stock may go below zero: a sale of 3 inserts both
    // rows with -3. The new batch takes the document date, except for the reversal, which uses the
    // current date.
    const MissingCase cases[] = {
        {"purchase", StockKind::Purchase, "3", "3", kDocDate},
        {"sale goes negative", StockKind::Sale, "3", "-3", kDocDate},
        {"loss goes negative", StockKind::Loss, "2.5", "-2.5", kDocDate},
        {"customer return", StockKind::CustomerReturn, "3", "3", kDocDate},
        {"reversal dated today", StockKind::PurchaseReversal, "3", "-3", kToday},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.conn().exec("delete from [商品信息]");
        db.conn().exec("delete from [商品库存]");
        db.conn().exec("delete from [批号库存]");
        db.addGoods("G1", "阿莫西林");

        PostStockLine(db.conn(), c.kind, line(c.q, "2.4", "7.2", "NEW"));

        EXPECT_EQ(Decimal::fromVariant(warehouseValue(kStore, "数量")), d(c.stock));
        EXPECT_EQ(Decimal::fromVariant(warehouseValue(kStore, "期初库存")), Decimal());
        EXPECT_EQ(Decimal::fromVariant(warehouseValue(kStore, "单价")), d("2.4"));
        EXPECT_EQ(Decimal::fromVariant(batchValue("NEW", kStore, "库存数量")), d(c.stock));
        EXPECT_EQ(batchValue("NEW", kStore, "有效期至").toString(), "2027-05");
        EXPECT_EQ(batchValue("NEW", kStore, "商品名称").toString(), "阿莫西林");
        EXPECT_EQ(batchValue("NEW", kStore, "进货日期").toDate(), c.batchDate);
        EXPECT_EQ(goods("库存数量"), d(c.stock));
    }
}

// Two transfers of 4 take the main store from 10 to 2 and the other warehouse from nothing to 8,
// in warehouse and batch rows alike, while the goods total stays 10. The warehouse row created on
// the receiving side gets price 0, not the line's 9, and the new batch row is dated with the
// document.
TEST_F(StockModel, TransferMovesBetweenWarehousesAndLeavesGoodsAlone) {
    stockedGoods();
    StockLine l = line("4", "9", "36");
    l.warehouseEntered = kOther;
    PostStockLine(db.conn(), StockKind::Transfer, l);
    PostStockLine(db.conn(), StockKind::Transfer, l); // the second read sees the first write

    EXPECT_EQ(goods("库存数量"), d("10"));
    EXPECT_EQ(Decimal::fromVariant(warehouseValue(kStore, "数量")), d("2"));
    EXPECT_EQ(Decimal::fromVariant(warehouseValue(kOther, "数量")), d("8"));
    EXPECT_EQ(Decimal::fromVariant(warehouseValue(kOther, "单价")), Decimal());
    EXPECT_EQ(Decimal::fromVariant(batchValue("B1", kStore, "库存数量")), d("2"));
    EXPECT_EQ(Decimal::fromVariant(batchValue("B1", kOther, "库存数量")), d("8"));
    EXPECT_EQ(batchValue("B1", kOther, "进货日期").toDate(), kDocDate);
    EXPECT_EQ(batchValue("B1", kStore, "进货日期").toDate(), QDate(2024, 1, 1));
}

// Posting does not create a goods item. With none there it carries on without failing, and the
// warehouse and batch rows are still inserted at -3.
TEST_F(StockModel, GoodsWithoutRowStillPostsStock) {
    PostStockLine(db.conn(), StockKind::Sale, line("3", "2", "6"));
    EXPECT_EQ(db.count("商品信息"), 0);
    EXPECT_EQ(Decimal::fromVariant(warehouseValue(kStore, "数量")), d("-3"));
    EXPECT_EQ(Decimal::fromVariant(batchValue("B1", kStore, "库存数量")), d("-3"));
}

// Moving average with empty, emptied and negative stock; an emptied stock keeps its cost instead of dividing
// by 0.
TEST_F(StockModel, MovingAverageCost) {
    struct CostCase {
        const char* what;
        StockKind kind;
        int oldQty;
        const char* oldCost;
        const char* q;
        const char* amount;
        const char* cost;
    };
    // The new cost is the remaining value over the remaining quantity: -2 at 2 plus 4 for 10 gives
    // (-4 + 10) / 2 = 3. The old cost stays when the new quantity is zero or negative, or when the
    // value would be negative: returning 2 for 10 out of 4 at 1 leaves -6. The audit rounds to
    // three decimals, half to even, so 0.001 / 2 = 0.0005 becomes 0 and 0.003 / 2 = 0.0015 becomes
    // 0.002.
    const CostCase cases[] = {
        {"first purchase: amount over quantity", StockKind::Purchase, 0, "5", "4", "10", "2.5"},
        {"first purchase audited: three decimals", StockKind::PurchaseAudit, 0, "0", "3", "1", "0.333"},
        {"audit rounds a half to even (down)", StockKind::PurchaseAudit, 0, "0", "2", "0.001", "0"},
        {"audit rounds a half to even (up)", StockKind::PurchaseAudit, 0, "0", "2", "0.003", "0.002"},
        {"purchase bringing stock to zero keeps cost", StockKind::Purchase, -3, "2", "3", "9", "2"},
        {"audit bringing stock to zero keeps cost", StockKind::PurchaseAudit, -3, "2", "3", "9", "2"},
        {"return emptying stock keeps cost", StockKind::PurchaseReturn, 3, "2", "3", "6", "2"},
        {"purchase leaving the stock negative keeps cost", StockKind::Purchase, -5, "2", "3", "9", "2"},
        {"audit leaving the stock negative keeps cost", StockKind::PurchaseAudit, -5, "2", "3", "9", "2"},
        {"return into negative stock keeps cost", StockKind::PurchaseReturn, 2, "3", "4", "2", "3"},
        {"purchase out of negative stock averages the rest", StockKind::Purchase, -2, "2", "4", "10", "3"},
        {"return above the average keeps cost", StockKind::PurchaseReturn, 4, "1", "2", "10", "1"},
        {"return below the average raises it", StockKind::PurchaseReturn, 4, "1", "3", "1", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting the goods row is enough. Warehouse and batch quantities pile up over the cases
        // without disturbing the result, because the average uses the quantity on the goods item.
        db.conn().exec("delete from [商品信息]");
        db.addGoods("G1", "阿莫西林", {{"库存数量", c.oldQty}, {"成本价", d(c.oldCost).toVariant()}});
        PostStockLine(db.conn(), c.kind, line(c.q, "1", c.amount));
        EXPECT_EQ(goods("成本价"), d(c.cost));
    }
}

// The second posting has to start from what the first one wrote: 10 - 3 - 1.5 = 5.5 in stock and
// 50 + 6 + 3 = 59 in sales.
TEST_F(StockModel, TwoLinesOfTheSameBatchAddUp) {
    stockedGoods();
    PostStockLine(db.conn(), StockKind::Sale, line("3", "2", "6"));
    PostStockLine(db.conn(), StockKind::Sale, line("1.5", "2", "3"));
    EXPECT_EQ(goods("库存数量"), d("5.5"));
    EXPECT_EQ(goods("销售总额"), d("59"));
    EXPECT_EQ(Decimal::fromVariant(batchValue("B1", kStore, "库存数量")), d("5.5"));
}

// The amount is signed and added to the balance, which may drop below zero: 20.1 - 30.2 = -10.1.
// The side picks the table and column, payable for suppliers and receivable for customers.
TEST_F(StockModel, PartnerBalance) {
    db.insert("供货商", {{"供货商名称", "华康药业"}, {"我方应付金额", 100}});
    db.insert("客户", {{"客户名称", "张三"}, {"我方应收金额", 20.1}});
    const int suppliers = db.count("供货商");

    PostPartnerBalance(db.conn(), PartnerSide::Supplier, "华康药业", d("25.55"));
    PostPartnerBalance(db.conn(), PartnerSide::Customer, "张三", d("-30.2"));
    PostPartnerBalance(db.conn(), PartnerSide::Supplier, "无此供货商", d("5"));

    EXPECT_EQ(
        Decimal::fromVariant(db.scalar("select [我方应付金额] from [供货商] where [供货商名称]='华康药业'")),
        d("125.55"));
    EXPECT_EQ(Decimal::fromVariant(db.scalar("select [我方应收金额] from [客户] where [客户名称]='张三'")),
              d("-10.1"));
    EXPECT_EQ(db.count("供货商"), suppliers); // an unknown name inserts no row
}

TEST(LineRules, AmountIsPriceTimesQuantityToCentsHalfEven) {
    struct AmountCase {
        const char* price;
        const char* qty;
        const char* amount;
    };
    // An exact half goes to the even cent: 0.125 to 0.12, 0.375 to 0.38 and 1.005 to 1.00, where
    // rounding halves up would give 1.01. Other values go to the nearest cent, so 0.333 x 3 =
    // 0.999 becomes 1.
    const AmountCase cases[] = {
        {"0.125", "1", "0.12"}, {"0.375", "1", "0.38"}, {"1.005", "1", "1"},
        {"0.333", "3", "1"},    {"2.5", "3", "7.5"},    {"12.34", "0.5", "6.17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(lineAmount(d(c.price), d(c.qty)), d(c.amount));
    }
}

// Padding the month to two digits keeps text order equal to date order: "2027-05" sorts before
// "2027-12", while "2027-5" would sort after it.
TEST(LineRules, ExpiryText) {
    EXPECT_EQ(expiryText(2027, 5), "2027-05");
    EXPECT_EQ(expiryText(2030, 12), "2030-12");
}

// The choice is limited to one warehouse and skips a batch at exactly zero. B0 expires first but
// lies elsewhere, B1 has 0, and B2 wins over B3 because 2027-08 is earlier than 2028-01; its -2
// counts as stock. Where nothing qualifies, the choice comes back empty rather than as an error.
TEST_F(StockModel, DefaultOutgoingBatchIsEarliestExpiryWithStock) {
    db.addGoods("G1", "阿莫西林");
    EXPECT_EQ(defaultOutgoingBatch(db.conn(), "G1", kStore).batch, "");

    db.addBatch("G1", "B0", kOther, "2026-01", 9);
    db.addBatch("G1", "B1", kStore, "2027-05", 0);
    db.addBatch("G1", "B3", kStore, "2028-01", 5);
    const BatchChoice none = defaultOutgoingBatch(db.conn(), "G1", kStore + "x");
    EXPECT_TRUE(none.batch.isEmpty());
    EXPECT_TRUE(none.expiry.isEmpty());
    EXPECT_TRUE(none.stock.isZero());

    db.addBatch("G1", "B2", kStore, "2027-08", -2);
    const BatchChoice c = defaultOutgoingBatch(db.conn(), "G1", kStore);
    EXPECT_EQ(c.batch, "B2");
    EXPECT_EQ(c.expiry, "2027-08");
    EXPECT_EQ(c.stock, d("-2"));
}

// --- whole documents ---

class DocumentSave : public StockModel {
protected:
    // The balance of 100 and the stock of 10 are the starting points for the sums in the tests
    // below.
    void SetUp() override {
        StockModel::SetUp();
        stockedGoods();
        db.insert("供货商", {{"供货商名称", "华康药业"}, {"我方应付金额", 100}});
    }
    DocumentHeader header(const char* due, const char* paid, const char* debt) const {
        DocumentHeader h;
        h.date = kDocDate;
        h.partner = "华康药业";
        h.originalNumber = "HK-778";
        h.warehouse = kStore;
        h.handler = "李四";
        h.operatorName = "超级用户";
        h.due = d(due);
        h.paid = d(paid);
        h.debt = d(debt);
        return h;
    }
    // Price 2 with quantities 3 and 1, so the document comes to 8 in money and 4 in goods. B1
    // already has a stock row and B9 has none, so one save both updates and inserts.
    std::vector<DocumentLine> twoLines() const {
        return {{"G1", "阿莫西林", "10粒", "盒", d("2"), d("3"), d("6"), "B1", "2027-05"},
                {"G1", "阿莫西林", "10粒", "盒", d("2"), d("1"), d("2"), "B9", "2028-01"}};
    }
    Decimal payable() {
        return Decimal::fromVariant(
            db.scalar("select [我方应付金额] from [供货商] where [供货商名称]='华康药业'"));
    }
};

// The number is the prefix CJ, the document date as 250310 and a four-digit counter; the current
// date plays no part. The unpaid 3 raises the payable from 100 to 103, and the lines raise stock
// from 10 to 14.
TEST_F(DocumentSave, PurchaseWritesEverythingOnce) {
    const QString number = SaveDocument(db.conn(), DocumentKind::Purchase, header("8", "5", "3"), twoLines());
    EXPECT_EQ(number, "CJ2503100001");
    EXPECT_EQ(db.scalar("select count(*) from [进货单号] where [单据号]=:n", {{"n", number}}).toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from [单据明细] where [单据号]=:n", {{"n", number}}).toInt(), 2);
    EXPECT_EQ(db.scalar("select [状态] from [单据汇总] where [单据号]=:n", {{"n", number}}).toString(),
              "已审核");
    EXPECT_EQ(db.scalar("select [业务类型] from [单据汇总] where [单据号]=:n", {{"n", number}}).toString(),
              "采购进货");
    EXPECT_EQ(payable(), d("103"));
    EXPECT_EQ(goods("库存数量"), d("14"));
    EXPECT_EQ(Decimal::fromVariant(batchValue("B9", kStore, "库存数量")), d("1"));
}

// Header and lines are stored in the pending state, but the debt of 3 and the quantity of 4 are
// not posted.
TEST_F(DocumentSave, PendingPurchaseTouchesNeitherStockNorBalance) {
    const QString number =
        SaveDocument(db.conn(), DocumentKind::PendingPurchase, header("8", "5", "3"), twoLines());
    EXPECT_EQ(db.scalar("select [状态] from [单据汇总] where [单据号]=:n", {{"n", number}}).toString(),
              "待审核");
    EXPECT_EQ(db.scalar("select count(*) from [单据明细] where [单据号]=:n", {{"n", number}}).toInt(), 2);
    EXPECT_EQ(payable(), d("100"));
    EXPECT_EQ(goods("库存数量"), d("10"));
}

TEST_F(DocumentSave, WholeReturnMarksItsSourceAndStoresNegatedAmounts) {
    // The source is paid in full and leaves the balance at 100, so the later change comes from the
    // return alone.
    const QString source = SaveDocument(db.conn(), DocumentKind::Purchase, header("8", "8", "0"), twoLines());
    // Due is 8 and 6 is paid, while the debt passed in is 0. The stored debt is still -2 and the
    // payable falls to 98, so the save does not take the debt from the header.
    DocumentHeader h = header("8", "6", "0");
    h.sourceNumber = source;
    const QString number = SaveDocument(db.conn(), DocumentKind::PurchaseReturn, h, twoLines());
    EXPECT_EQ(number, "CT2503100001");
    EXPECT_EQ(db.scalar("select [退货] from [单据汇总] where [单据号]=:n", {{"n", source}}).toInt(), 1);
    EXPECT_EQ(db.scalar("select [退货] from [单据汇总] where [单据号]=:n", {{"n", number}}).toInt(), 0);
    EXPECT_EQ(Decimal::fromVariant(
                  db.scalar("select [应付金额] from [单据汇总] where [单据号]=:n", {{"n", number}})),
              d("-8"));
    EXPECT_EQ(Decimal::fromVariant(
                  db.scalar("select [欠款金额] from [单据汇总] where [单据号]=:n", {{"n", number}})),
              d("-2"));
    EXPECT_EQ(payable(), d("98"));
    EXPECT_EQ(goods("库存数量"), d("10"));
    // The lines are stored negated; 原始单号 holds no number of ours.
    EXPECT_EQ(Decimal::fromVariant(
                  db.scalar("select sum([数量]) from [单据明细] where [单据号]=:n", {{"n", number}})),
              d("-4"));
    EXPECT_EQ(Decimal::fromVariant(
                  db.scalar("select sum([总金额]) from [单据明细] where [单据号]=:n", {{"n", number}})),
              d("-8"));
    EXPECT_EQ(db.scalar("select [原始单号] from [单据汇总] where [单据号]=:n", {{"n", number}}).toString(),
              "");
    EXPECT_EQ(db.scalar("select [原始单号] from [单据汇总] where [单据号]=:n", {{"n", source}}).toString(),
              "HK-778");
}

TEST_F(DocumentSave, FailingStatementLeavesNothingSoRetryPostsOnce) {
    // Renaming the batch table makes the save fail at a statement that needs it. The name has to
    // be put back before the retry.
    db.conn().exec("alter table [批号库存] rename to [批号库存_off]");
    EXPECT_THROW(SaveDocument(db.conn(), DocumentKind::Purchase, header("8", "5", "3"), twoLines()),
                 db::DbError);
    db.conn().exec("alter table [批号库存_off] rename to [批号库存]");

    // Number, header, lines, balance and stock are undone together. A number left behind would
    // make the retry CJ2503100002, and a balance left behind would count the debt of 3 twice.
    EXPECT_EQ(db.count("进货单号"), 0);
    EXPECT_EQ(db.count("单据明细"), 0);
    EXPECT_EQ(db.scalar("select count(*) from [单据汇总] where [单据号] like 'CJ%'").toInt(), 0);
    EXPECT_EQ(payable(), d("100"));
    EXPECT_EQ(goods("库存数量"), d("10"));
    EXPECT_EQ(Decimal::fromVariant(warehouseValue(kStore, "数量")), d("10"));

    const QString number = SaveDocument(db.conn(), DocumentKind::Purchase, header("8", "5", "3"), twoLines());
    EXPECT_EQ(number, "CJ2503100001");
    EXPECT_EQ(payable(), d("103"));
    EXPECT_EQ(goods("库存数量"), d("14"));
    EXPECT_EQ(Decimal::fromVariant(warehouseValue(kStore, "数量")), d("14"));
}

} // namespace
