// Whole goods documents through the one save: purchases, pending orders and their audit and line changes,
// returns, the batch and expiry checks, and a save or audit (purchases and sales) killed before its commit.
#include "documents/documents.h"
#include "documents/stockmodel.h"
#include "platform/core/clock.h"
#include "reference/docnumber.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace kelb;
using namespace kelb::documents;
using namespace kelb::test;

namespace {

// Checks how whole goods documents are saved, audited, changed and refused, on a SQLite test
// database that is seeded again for each test. A test builds a header and lines with the fixture's
// helpers, hands them to SaveDocument or to the pending-order functions, and reads stock, supplier
// balance, header fields and numbers back through SQL. Where a refusal must leave no trace, a text
// dump of the tables is compared before and after. Some tests set a second connection against the
// first, and one starts this program again as a child that is killed just before its commit.
Decimal d(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

const QString kStore = QStringLiteral("主仓库");
const QString kSupplier = QStringLiteral("华康药业");
const QString kCustomer = QStringLiteral("仁和诊所");
// The document date and the clock's date differ on purpose: a stored 2025-03-10 comes from the
// header, a stored 2025-04-01 from the fixed clock.
const QDate kDocDate{2025, 3, 10};
const QDate kToday{2025, 4, 1};

// Every test starts from the same state: G1 with 10 units at cost 1 in batch B1, G2 with no batch,
// and a supplier owed 100. The expected figures below are all worked from these. There is no
// customer row, so tests that sell add their own.
class Documents : public ShellTest {
protected:
    void SetUp() override {
        clock::setFixedNow(QDateTime(kToday, QTime(9, 0)));
        // 10 units at cost 1, all in batch B1 of the main store.
        db.addGoods("G1", "阿莫西林", {{"库存数量", 10}, {"成本价", 1}, {"进货日期", QDate(2024, 1, 1)}});
        // The stock of G1 is held in three places, the goods row, the warehouse row and the batch
        // row. All three are seeded with 10 so that they agree before the first posting.
        db.insert("商品库存",
                  {{"商品编号", "G1"}, {"收货仓库", kStore}, {"期初库存", 0}, {"数量", 10}, {"单价", 1}});
        db.addBatch("G1", "B1", kStore, "2027-05", 10, {{"进货日期", QDate(2024, 1, 1)}});
        db.addGoods("G2", "维生素C");
        // The opening payable is 100 rather than 0, so that a posting that lowers it and one that
        // leaves it alone give different results.
        db.insert("供货商", {{"供货商名称", kSupplier}, {"我方应付金额", 100}});
    }
    // The fixed time and the commit hook are set through free functions and not held by the
    // fixture, so they would carry over into the next test if they were not cleared here.
    void TearDown() override {
        clock::setFixedNow(std::nullopt);
        setBeforeCommitHook({});
    }

    // Builds a line whose amount is worked out from price and quantity, so a test that needs
    // another amount overwrites it afterwards. Any code other than G1 gets the name of G2.
    static DocumentLine line(const char* code, const char* price, const char* qty, const char* batch,
                             const char* expiry = "2027-05") {
        return {code,
                code == QStringLiteral("G1") ? "阿莫西林" : "维生素C",
                "10粒",
                "盒",
                d(price),
                d(qty),
                lineAmount(d(price), d(qty)),
                batch,
                expiry};
    }
    // The amounts are taken as given and are not checked against any lines, so the caller keeps
    // due equal to the sum of its lines and splits it into paid, debt and discount. For example,
    // 10 due can be 8 paid and 2 discount.
    static DocumentHeader header(const char* due, const char* paid, const char* debt = "0",
                                 const char* discount = "0") {
        DocumentHeader h;
        h.date = kDocDate;
        h.partner = kSupplier;
        h.warehouse = kStore;
        h.handler = "李四";
        h.operatorName = "超级用户";
        // The partner's own number is set for every document, which lets the return tests show
        // that a return does not store it.
        h.originalNumber = "HK-778";
        h.due = d(due);
        h.paid = d(paid);
        h.debt = d(debt);
        h.discount = d(discount);
        return h;
    }
    Decimal num(const QString& sql, const db::Params& p = {}) {
        return Decimal::fromVariant(db.scalar(sql, p));
    }
    Decimal payable() { return num("select [我方应付金额] from [供货商] where [供货商名称]='华康药业'"); }
    // The column name is put into the SQL text because a bound parameter can stand only for a
    // value, not for a column. Pass literals only.
    Decimal goods(const char* column, const char* code = "G1") {
        return num(QStringLiteral("select [%1] from [商品信息] where [商品编号]=:c").arg(column),
                   {{"c", code}});
    }
    // Looks in the main store only; the same batch in another warehouse is not counted.
    Decimal batchStock(const char* code, const char* batch) {
        return num(
            "select [库存数量] from [批号库存] where [商品编号]=:c and [产品批号]=:b and [仓库名称]=:w",
            {{"c", code}, {"b", batch}, {"w", kStore}});
    }
    // Gives an invalid QVariant when no header has this number, which is how a deleted order is
    // recognised.
    QVariant headerValue(const QString& number, const char* column) {
        return db.scalar(QStringLiteral("select [%1] from [单据汇总] where [单据号]=:n").arg(column),
                         {{"n", number}});
    }
    // The lowest id is the first line still stored, so after a delete the same call gives the next
    // line. With no lines left the minimum is NULL and the result is 0, so take the id before
    // deleting an order if it is needed later.
    qint64 firstLineId(const QString& number) {
        return db.scalar("select min([编号]) from [单据明细] where [单据号]=:n", {{"n", number}})
            .toLongLong();
    }
    // Everything a save can touch, for before/after comparisons.
    QString snapshot() {
        QStringList parts;
        for (const char* table : {"单据汇总", "单据明细", "进货单号", "退货单号", "销售单号", "商品信息",
                                  "商品库存", "批号库存", "供货商", "客户"}) {
            // Ordering by rowid fixes the row order, so two dumps differ only when the data does.
            db::Statement st(db.conn(), QStringLiteral("select * from [%1] order by rowid").arg(table));
            while (st.next()) {
                QStringList row;
                for (int i = 0; i < st.columnCount(); ++i)
                    row << st.value(i).toString();
                // The table name leads each row, so a row that disappears from one table cannot be
                // made up for by an equal one in another.
                parts << QString::fromUtf8(table) + ":" + row.join('|');
            }
        }
        return parts.join('\n');
    }
};

// 10 in stock at 1, a purchase of 3 units for 4.
TEST_F(Documents, CostPriceOfTheDirectSaveAndOfTheAudit) {
    DocumentLine l = line("G1", "1.3333", "3", "B1");
    // 1.3333 × 3 is 3.9999, so the amount is set to the 4 that was really paid. The new cost is
    // then (10 × 1 + 4) / 13 = 1.0769230769, and working from the rounded price would give a
    // slightly different figure.
    l.amount = d("4");
    const QString direct = SaveDocument(db.conn(), DocumentKind::Purchase, header("4", "4"), {l});
    EXPECT_EQ(goods("成本价"), d("1.0769230769")) << "unrounded";
    EXPECT_EQ(db.scalar("select [进货日期] from [商品信息] where [商品编号]='G1'").toString(), "2025-03-10");
    EXPECT_EQ(direct, "CJ2503100001");

    // The same order saved pending and audited from the same starting point.
    db.conn().exec("update [商品信息] set [库存数量]=10,[成本价]=1 where [商品编号]='G1'");
    const QString pending = SaveDocument(db.conn(), DocumentKind::PendingPurchase, header("4", "4"), {l});
    EXPECT_EQ(pending, "CJ2503100002");
    AuditPendingOrder(db.conn(), pending, d("4"), d("0"), d("0"));
    // The same 14 / 13, but the audit keeps three decimals where the direct save keeps ten. The
    // two paths are pinned separately, so do not merge the expected values.
    EXPECT_EQ(goods("成本价"), d("1.077"));
    EXPECT_EQ(db.scalar("select [进货日期] from [商品信息] where [商品编号]='G1'").toString(), "2025-04-01")
        << "the audit stamps today";
    EXPECT_EQ(headerValue(pending, "状态").toString(), "已审核");
    // 13 and not 16, because the stock was set back to 10 before the order was saved; only the
    // audit adds the 3 units.
    EXPECT_EQ(goods("库存数量"), d("13"));
}

TEST_F(Documents, BatchRowsOfAPurchase) {
    // One line tops up an existing batch, 10 + 3 = 13, and the other creates a new one with 3.
    // Both rows must end with the date of this purchase, so the 2024-01-01 of B1 is overwritten.
    SaveDocument(db.conn(), DocumentKind::Purchase, header("12", "12"),
                 {line("G1", "2", "3", "B1", "2027-05"), line("G1", "2", "3", "N7", "2028-02")});
    struct Row {
        const char* batch;
        const char* stock;
        const char* expiry;
        const char* date;
    };
    for (const Row& r : {Row{"B1", "13", "2027-05", "2025-03-10"}, Row{"N7", "3", "2028-02", "2025-03-10"}}) {
        // Names the batch in a failure message, since the checks in the loop share their source
        // lines.
        SCOPED_TRACE(r.batch);
        EXPECT_EQ(batchStock("G1", r.batch), d(r.stock));
        const db::Params key{{"b", r.batch}};
        EXPECT_EQ(db.scalar("select [有效期至] from [批号库存] where [商品编号]='G1' and [产品批号]=:b", key)
                      .toString(),
                  r.expiry);
        EXPECT_EQ(db.scalar("select [进货日期] from [批号库存] where [商品编号]='G1' and [产品批号]=:b", key)
                      .toString(),
                  r.date);
    }
}

// A number is the kind's prefix, the date as yyMMdd and a four-digit count. Direct and pending
// purchases share the CJ series, returns count on their own under CT, and a new date starts again
// at 0001. The last case goes back to the first date and must continue at 0002, so the count
// follows the document date and not the order of saving.
TEST_F(Documents, NumbersPerKindAndDay) {
    struct Case {
        DocumentKind kind;
        QDate date;
        const char* number;
    };
    const Case cases[] = {
        {DocumentKind::Purchase, kDocDate, "CJ2503100001"},
        {DocumentKind::PendingPurchase, kDocDate, "CJ2503100002"},
        {DocumentKind::PurchaseReturn, kDocDate, "CT2503100001"},
        {DocumentKind::Purchase, kDocDate.addDays(1), "CJ2503110001"},
        {DocumentKind::PurchaseReturn, kDocDate, "CT2503100002"},
    };
    for (const Case& c : cases) {
        DocumentHeader h = header("2", "2");
        h.date = c.date;
        EXPECT_EQ(SaveDocument(db.conn(), c.kind, h, {line("G1", "2", "1", "B1")}), c.number);
    }
    // Three purchases, pending one included, and two returns: each saved document leaves one row
    // in the register of its series.
    EXPECT_EQ(db.count("进货单号"), 3);
    EXPECT_EQ(db.count("退货单号"), 2);
}

TEST_F(Documents, ExpiryConflictIsFoundAndWordedForTheOperator) {
    // The stored batch lies in another warehouse and has no stock left, yet its expiry still
    // counts, so the check looks at goods code and batch and not at the place or the quantity.
    db.addBatch("G2", "X1", "分仓库", "2026-01", 0);
    const std::vector<DocumentLine> lines = {line("G1", "1", "1", "B1", "2027-05"),
                                             line("G2", "1", "1", "", "2030-01"),
                                             line("G2", "1", "1", "X1", "2026-02")};
    const auto conflict = FindExpiryConflict(db.conn(), lines);
    // The lines below dereference the result, so the test must stop here if nothing was found.
    ASSERT_TRUE(conflict);
    // Lines are counted from 0, so 2 is the third line.
    EXPECT_EQ(conflict->line, 2) << "the same expiry passes, an empty batch is never checked";
    // The parts are separated by a bare carriage return, not a newline, and the comparison is
    // exact.
    EXPECT_EQ(expiryConflictText(*conflict),
              "该批号商品的有效期不同于以往批次，请检查！\r商品编号：G2\r商品名称：维生素C\r"
              "原有效期：2026-01\r现有效期：2026-02\r");
    EXPECT_FALSE(FindExpiryConflict(db.conn(), {line("G2", "1", "1", "X9", "2026-02")}))
        << "a new batch passes";
}

TEST_F(Documents, ReturnIsStoredNegatedWithoutAPartnerNumber) {
    const QString number =
        SaveDocument(db.conn(), DocumentKind::PurchaseReturn, header("6", "6"), {line("G1", "2", "3", "B1")});
    // The caller passes positive quantities and amounts, and the save turns the sign for storage.
    // Stock still falls by the plain quantity, 10 − 3 = 7.
    EXPECT_EQ(num("select [数量] from [单据明细] where [单据号]=:n", {{"n", number}}), d("-3"));
    EXPECT_EQ(num("select [总金额] from [单据明细] where [单据号]=:n", {{"n", number}}), d("-6"));
    // The header carried HK-778, and a return stores an empty text in its place.
    EXPECT_EQ(headerValue(number, "原始单号").toString(), "");
    EXPECT_EQ(headerValue(number, "业务类型").toString(), "采购退货");
    EXPECT_EQ(Decimal::fromVariant(headerValue(number, "应付金额")), d("-6"));
    EXPECT_EQ(batchStock("G1", "B1"), d("7"));
    // All 6 were refunded, so nothing is left to set against the payable.
    EXPECT_EQ(payable(), d("100"));
}

// The unrefunded part of a return: none chosen (all of it lowers the payable), a debt, a discount.
TEST_F(Documents, ReturnDifferenceAsDebtOrDiscount) {
    struct Case {
        const char* what;
        const char* paid;
        const char* debt;
        const char* discount;
        const char* storedDebt;
        const char* storedDiscount;
        const char* payable;
    };
    // The return is worth 6 each time, and what is not refunded goes one of two ways. As debt it
    // lowers the payable: 2 refunded leaves 4, so 100 − 4 = 96. As discount it leaves the payable
    // at 100. With neither given, the whole rest is treated as debt, which gives 94.
    const Case cases[] = {
        {"nothing refunded, no choice", "0", "0", "0", "-6", "0", "94"},
        {"debt", "2", "4", "0", "-4", "0", "96"},
        {"discount", "2", "0", "4", "0", "-4", "100"},
        {"refunded in full", "6", "0", "0", "0", "0", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The balance is set back so that each case starts from 100. The batch needs it too: four
        // returns of 3 take 12 units and B1 holds 10, so the last would be refused.
        db.conn().exec("update [供货商] set [我方应付金额]=100");
        db.conn().exec("update [批号库存] set [库存数量]=10");
        const QString n = SaveDocument(db.conn(), DocumentKind::PurchaseReturn,
                                       header("6", c.paid, c.debt, c.discount), {line("G1", "2", "3", "B1")});
        EXPECT_EQ(Decimal::fromVariant(headerValue(n, "欠款金额")), d(c.storedDebt));
        EXPECT_EQ(Decimal::fromVariant(headerValue(n, "优惠金额")), d(c.storedDiscount));
        EXPECT_EQ(payable(), d(c.payable));
    }
}

TEST_F(Documents, WholeReturnOfADiscountedPurchaseTakenAsDiscountLeavesTheBalance) {
    // 9 paid and 1 discount cover the 10 due, so the purchase adds nothing to the payable.
    const QString purchase = SaveDocument(db.conn(), DocumentKind::Purchase, header("10", "9", "0", "1"),
                                          {line("G2", "2", "5", "V1")});
    EXPECT_EQ(payable(), d("100"));
    DocumentHeader h =
        header("10", "9", "0", "1"); // 应退/实退 copied from the purchase, the rest as discount
    // Naming the source document makes this a whole return. The save then marks the source as
    // returned, while the return's own mark stays 0.
    h.sourceNumber = purchase;
    const QString ret =
        SaveDocument(db.conn(), DocumentKind::PurchaseReturn, h, {line("G2", "2", "5", "V1")});
    EXPECT_EQ(payable(), d("100"));
    EXPECT_EQ(headerValue(purchase, "退货").toInt(), 1);
    EXPECT_EQ(headerValue(ret, "退货").toInt(), 0);
    EXPECT_EQ(headerValue(ret, "原始单号").toString(), "");
    // Marking the purchase must not touch the partner number it stored earlier.
    EXPECT_EQ(headerValue(purchase, "原始单号").toString(), "HK-778");
    EXPECT_EQ(goods("库存数量", "G2"), d("0"));
}

TEST_F(Documents, ReturnLinesOfOneBatchTogetherCannotExceedItsStock) {
    const QString before = snapshot();
    try {
        // Each G1 line fits on its own, but 6 + 5 = 11 is more than the 10 in stock, so lines of
        // the same batch have to be added up. The line between them names an unknown batch with
        // quantity 0 and must not be what is refused.
        SaveDocument(db.conn(), DocumentKind::PurchaseReturn, header("22", "22"),
                     {line("G1", "2", "6", "B1"), line("G2", "1", "0", "Z"), line("G1", "2", "5", "B1")});
        FAIL() << "not refused";
    } catch (const DocumentRefused& e) {
        // The refusal points to the third line, where the total for the batch goes over the stock,
        // so that the operator can be taken to it.
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.text(),
                  "库存数量小于采购退货数量，不允许退货！\r商品编号：G1\r商品名称：阿莫西林\r产品批号：B1\r"
                  "批次库存：10\r退货数量：11");
    }
    EXPECT_EQ(snapshot(), before);
    const auto shortage =
        CheckBatchStock(db.conn(), kStore, {line("G1", "2", "6", "B1"), line("G1", "2", "4", "B1")});
    EXPECT_FALSE(shortage) << "exactly the stock passes";
    EXPECT_EQ(QuantityOfBatch(
                  {line("G1", "2", "6", "B1"), line("G1", "2", "4", " B1 "), line("G2", "2", "4", "B1")},
                  "G1", "B1", 0),
              d("4"));
}

// A pending order of 2 × 5 (10.00) saved with 8 paid and the 2 as discount; its lines change and it is
// audited.
TEST_F(Documents, PendingOrderLineChangesKeepItsAmountsConsistent) {
    const QString n = SaveDocument(db.conn(), DocumentKind::PendingPurchase, header("10", "8", "0", "2"),
                                   {line("G1", "2", "5", "B1")});
    // The new line is worth 1.5 × 2 = 3. Due and paid both rise by it, 10 to 13 and 8 to 11, while
    // the discount stays at the 2 agreed at the save.
    OrderAmounts a = AddPendingOrderLines(db.conn(), n, {line("G2", "1.5", "2", "V1", "2026-09")});
    EXPECT_EQ(a.due, d("13"));
    EXPECT_EQ(a.paid, d("11"));
    EXPECT_EQ(a.discount, d("2"));
    EXPECT_EQ(a.debt, d("0"));

    DocumentLine changed = line("G1", "5", "5", "B1");
    // The line grows by 15, and again the difference goes to the paid part: 13 + 15 = 28 due and
    // 11 + 15 = 26 paid.
    a = ChangePendingOrderLine(db.conn(), firstLineId(n), changed); // 10.00 → 25.00
    EXPECT_EQ(a.due, d("28"));
    EXPECT_EQ(a.paid, d("26"));
    EXPECT_EQ(Decimal::fromVariant(headerValue(n, "应付金额")), d("28"));
    EXPECT_EQ(Decimal::fromVariant(headerValue(n, "实付金额")), d("26"));

    // Removing the 25.00 line leaves 28 − 25 = 3 due and 26 − 25 = 1 paid, with the discount still
    // whole.
    a = DeletePendingOrderLine(db.conn(), firstLineId(n));
    EXPECT_EQ(a.due, d("3"));
    EXPECT_EQ(a.paid, d("1"));
    EXPECT_EQ(Decimal::fromVariant(headerValue(n, "优惠金额")), d("2"));
    EXPECT_EQ(db.scalar("select count(*) from [单据明细] where [单据号]=:n", {{"n", n}}).toInt(), 1);

    // Deleting the rest cannot leave a negative amount paid: the paid part stops at 0.
    a = DeletePendingOrderLine(db.conn(), firstLineId(n));
    EXPECT_EQ(a.due, d("0"));
    EXPECT_EQ(a.paid, d("0"));
    EXPECT_EQ(a.discount, d("0"));
    EXPECT_EQ(payable(), d("100"));
    EXPECT_EQ(goods("库存数量"), d("10")) << "a pending order posts nothing";
}

TEST_F(Documents, AuditPostsTheStoredLinesAndTheChosenDebt) {
    const QString n = SaveDocument(db.conn(), DocumentKind::PendingPurchase, header("10", "10"),
                                   {line("G1", "2", "3", "B1"), line("G2", "1", "4", "V1", "2026-09")});
    // The split given at the audit replaces the one saved with the order: 10 paid becomes 7 paid
    // and 3 debt. Due stays 10 and only the debt reaches the payable, 100 + 3.
    AuditPendingOrder(db.conn(), n, d("7"), d("3"), d("0"));
    EXPECT_EQ(payable(), d("103"));
    EXPECT_EQ(Decimal::fromVariant(headerValue(n, "实付金额")), d("7"));
    EXPECT_EQ(Decimal::fromVariant(headerValue(n, "欠款金额")), d("3"));
    EXPECT_EQ(Decimal::fromVariant(headerValue(n, "应付金额")), d("10"));
    EXPECT_EQ(batchStock("G1", "B1"), d("13"));
    EXPECT_EQ(batchStock("G2", "V1"), d("4"));
    EXPECT_EQ(db.scalar("select [进货日期] from [批号库存] where [产品批号]='V1'").toString(), "2025-03-10")
        << "batch rows take the order's date";

    // A final document is not audited, changed or deleted a second time.
    const QString before = snapshot();
    EXPECT_THROW(AuditPendingOrder(db.conn(), n, d("7"), d("3"), d("0")), DocumentRefused);
    EXPECT_THROW(DeletePendingOrderLine(db.conn(), firstLineId(n)), DocumentRefused);
    EXPECT_THROW(DeletePendingOrder(db.conn(), n), DocumentRefused);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Documents, ExpiryRuleAppliesToPendingOrdersAndTheirAudit) {
    // A pending order creates no batch row, so K1 is still free when the next purchase stores it
    // with its own expiry. That is why the expiry must be checked again at the audit and not only
    // when the order is saved.
    const QString n = SaveDocument(db.conn(), DocumentKind::PendingPurchase, header("2", "2"),
                                   {line("G2", "2", "1", "K1", "2026-01")});
    // Another purchase stores batch K1 with another expiry before the order is audited.
    SaveDocument(db.conn(), DocumentKind::Purchase, header("2", "2"),
                 {line("G2", "2", "1", "K1", "2026-03")});
    const QString before = snapshot();
    EXPECT_THROW(AuditPendingOrder(db.conn(), n, d("2"), d("0"), d("0")), DocumentRefused);
    EXPECT_THROW(AddPendingOrderLines(db.conn(), n, {line("G2", "2", "1", "K1", "2026-04")}),
                 DocumentRefused);
    EXPECT_THROW(ChangePendingOrderLine(db.conn(), firstLineId(n), line("G2", "2", "1", "K1", "2026-04")),
                 DocumentRefused);
    EXPECT_EQ(snapshot(), before);
    // Giving the line the stored expiry removes the conflict. The audit then adds 1 unit to the 1
    // from the purchase.
    ChangePendingOrderLine(db.conn(), firstLineId(n), line("G2", "2", "1", "K1", "2026-03"));
    AuditPendingOrder(db.conn(), n, d("2"), d("0"), d("0"));
    EXPECT_EQ(batchStock("G2", "K1"), d("2"));
}

TEST_F(Documents, DeletingAPendingOrderKeepsItsNumberRegistered) {
    const QString n = SaveDocument(db.conn(), DocumentKind::PendingPurchase, header("2", "2"),
                                   {line("G1", "2", "1", "B1")});
    DeletePendingOrder(db.conn(), n);
    EXPECT_FALSE(headerValue(n, "状态").isValid());
    EXPECT_EQ(db.scalar("select count(*) from [单据明细] where [单据号]=:n", {{"n", n}}).toInt(), 0);
    // The register row outlives the order, so 0001 is not issued again and the next purchase gets
    // 0002.
    EXPECT_EQ(db.count("进货单号"), 1);
    EXPECT_EQ(SaveDocument(db.conn(), DocumentKind::Purchase, header("2", "2"), {line("G1", "2", "1", "B1")}),
              "CJ2503100002");
}

// --- a save killed just before its commit ----------------------------------------------------------

// Run only as the child of the test below: saves the document named by KELB_DOC_CHILD on the installation of
// KELB_HOME and is killed inside the transaction, after every statement.
TEST(DocumentsChild, KilledBeforeCommit) {
    const QByteArray what = qgetenv("KELB_DOC_CHILD");
    // A normal run of all tests comes through here as well, and without this check the hook below
    // would kill it.
    if (what.isEmpty()) GTEST_SKIP() << "runs only as a child process";
    TkelbDMForm dm;
    dm.openDatabase();
    setKelbDM(&dm);
    // SIGKILL cannot be caught, so no destructor or rollback runs in this process. Whatever
    // protects the data must already be in the database files.
    setBeforeCommitHook([] { ::kill(::getpid(), SIGKILL); });
    DocumentHeader h;
    h.date = kDocDate;
    h.partner = kSupplier;
    h.warehouse = kStore;
    h.handler = "李四";
    h.due = d("10");
    h.paid = d("4");
    h.debt = d("6");
    const DocumentLine l{"G1", "阿莫西林", "", "盒", d("2"), d("5"), d("10"), "B1", "2027-05"};
    if (what == "purchase") {
        SaveDocument(dm.mainADOC, DocumentKind::Purchase, h, {l, l});
    } else if (what == "sale") {
        h.partner = kCustomer;
        SaveDocument(dm.mainADOC, DocumentKind::Sale, h, {l});
    } else if (what == "return") {
        SaveDocument(dm.mainADOC, DocumentKind::PurchaseReturn, h, {l});
    } else {
        // Any other value is taken as the number of a pending order, which lets one branch serve
        // both purchase and sale orders.
        AuditPendingOrder(dm.mainADOC, QString::fromLatin1(what), d("4"), d("6"), d("0"));
    }
    // Reached only if the hook did not fire. The child then ends normally, and the parent's check
    // for a crash exit fails.
    ADD_FAILURE() << "not killed";
}

TEST_F(Documents, KilledSaveOrAuditLeavesNothingHalfWritten) {
    db.insert("客户", {{"客户名称", kCustomer}, {"我方应收金额", 50}});
    const QString pending = SaveDocument(db.conn(), DocumentKind::PendingPurchase, header("10", "4"),
                                         {line("G1", "2", "5", "B1")});
    DocumentHeader sale = header("10", "4");
    sale.partner = kCustomer;
    // The audit of a sale order needs its own pending document, because it posts to the customer
    // and sale side.
    const QString pendingSale =
        SaveDocument(db.conn(), DocumentKind::PendingSale, sale, {line("G1", "2", "5", "B1")});
    const QString before = snapshot();
    for (const QString& what : {QStringLiteral("purchase"), QStringLiteral("return"), QStringLiteral("sale"),
                                pending, pendingSale}) {
        SCOPED_TRACE(what.toStdString());
        // The child opens the same files, so this process closes its connection first and opens it
        // again only after the child is dead.
        db.dm().closeDatabase();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELB_HOME", db.folder());
        env.insert("KELB_DOC_CHILD", what);
        // Lets the child run on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=DocumentsChild.KilledBeforeCommit"});
        // Waits at most 60 seconds, so a child that hangs fails the test and does not block the
        // run.
        ASSERT_TRUE(child.waitForFinished(60000));
        // Qt reports a process ended by a signal as a crash. This also catches a child that was
        // skipped or failed early, which would otherwise pass, since it changes nothing either.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
        db.dm().openDatabase();
        // Checks the file structure after the kill; the dump on the next line checks the contents.
        EXPECT_EQ(db.scalar("pragma quick_check").toString(), "ok");
        EXPECT_EQ(snapshot(), before);
    }
    // The next save posts once, with the next free number.
    EXPECT_EQ(SaveDocument(db.conn(), DocumentKind::Purchase, header("2", "2"), {line("G1", "2", "1", "B1")}),
              "CJ2503100002");
    EXPECT_EQ(goods("库存数量"), d("11"));
    EXPECT_EQ(SaveDocument(db.conn(), DocumentKind::Sale, sale, {line("G1", "2", "1", "B1")}),
              "XS2503100002");
}

} // namespace

// --- the rules a save relies on, on what the database holds at the save ----------------------------

TEST_F(Documents, SecondWholeReturnOfOneDocumentIsRefused) {
    db.insert("客户", {{"客户名称", kCustomer}, {"我方应收金额", 0}});
    struct Side {
        const char* what;
        DocumentKind source, returned;
        const char* partner;
        const char* registerTable;
    };
    for (const Side& s :
         {Side{"purchase", DocumentKind::Purchase, DocumentKind::PurchaseReturn, "华康药业", "退货单号"},
          Side{"sale", DocumentKind::Sale, DocumentKind::CustomerReturn, "仁和诊所", "销售退货单号"}}) {
        SCOPED_TRACE(s.what);
        DocumentHeader h = header("4", "4");
        h.partner = QString::fromUtf8(s.partner);
        const QString source = SaveDocument(db.conn(), s.source, h, {line("G1", "2", "2", "B1")});
        h.sourceNumber = source;
        const Decimal stockBefore = batchStock("G1", "B1");
        // The competing return is made on a second connection, the one under test on the fixture's
        // own. The second must notice what the first has committed, so the mark on the source has
        // to be read as part of the save.
        RaceAgainst(
            db,
            [&](db::Connection& other) { SaveDocument(other, s.returned, h, {line("G1", "2", "2", "B1")}); },
            [&] {
                try {
                    SaveDocument(db.conn(), s.returned, h, {line("G1", "2", "2", "B1")});
                    ADD_FAILURE() << "a second whole return was saved";
                } catch (const DocumentRefused& e) {
                    EXPECT_EQ(e.text(), "该单据已经进行过整单退货，不能重复退货！");
                }
            });
        EXPECT_EQ(db.count(s.registerTable), 1);
        // Measured from the stock after the source document, so the two sides do not disturb each
        // other. Returning a purchase takes 2 units out, and a customer's return puts 2 back.
        EXPECT_EQ(batchStock("G1", "B1") - stockBefore, s.source == DocumentKind::Purchase ? d("-2") : d("2"))
            << "the stock is taken back once";
    }
}

TEST_F(Documents, SecondAuditOfOneOrderIsRefused) {
    const QString n = SaveDocument(db.conn(), DocumentKind::PendingPurchase, header("6", "2"),
                                   {line("G1", "2", "3", "B1")});
    RaceAgainst(
        db, [&](db::Connection& other) { AuditPendingOrder(other, n, d("2"), d("4"), d("0")); },
        [&] {
            try {
                AuditPendingOrder(db.conn(), n, d("2"), d("4"), d("0"));
                ADD_FAILURE() << "audited twice";
            } catch (const DocumentRefused& e) {
                EXPECT_EQ(e.text(), "该单据不是待审核的订单！");
            }
        });
    // 10 + 3 units and 100 + 4 debt. A second posting would give 16 and 108.
    EXPECT_EQ(batchStock("G1", "B1"), d("13")) << "posted once";
    EXPECT_EQ(payable(), d("104"));
    EXPECT_EQ(headerValue(n, "状态").toString(), "已审核");

    // An order deleted by the other program is not audited either, nor are its lines changed.
    const QString deleted = SaveDocument(db.conn(), DocumentKind::PendingPurchase, header("2", "2"),
                                         {line("G1", "2", "1", "B1")});
    // The id is read while the order still exists, because afterwards there is no line to look up.
    // This is the position of a window that still shows the deleted order.
    const qint64 lineId = firstLineId(deleted);
    RaceAgainst(
        db, [&](db::Connection& other) { DeletePendingOrder(other, deleted); },
        [&] {
            EXPECT_THROW(AuditPendingOrder(db.conn(), deleted, d("2"), d("0"), d("0")), DocumentRefused);
        });
    const QString afterDelete = snapshot();
    EXPECT_THROW(ChangePendingOrderLine(db.conn(), lineId, line("G1", "2", "5", "B1")), DocumentRefused);
    EXPECT_THROW(AddPendingOrderLines(db.conn(), deleted, {line("G1", "2", "5", "B1")}), DocumentRefused);
    EXPECT_EQ(snapshot(), afterDelete);
}

TEST_F(Documents, SecondReturnBeyondTheBatchIsRefused) {
    // B1 holds 10: each return of 6 passes on its own, the second not after the first.
    RaceAgainst(
        db,
        [&](db::Connection& other) {
            SaveDocument(other, DocumentKind::PurchaseReturn, header("12", "12"),
                         {line("G1", "2", "6", "B1")});
        },
        [&] {
            try {
                SaveDocument(db.conn(), DocumentKind::PurchaseReturn, header("12", "12"),
                             {line("G1", "2", "6", "B1")});
                ADD_FAILURE() << "returned beyond the batch";
            } catch (const DocumentRefused& e) {
                // The text names a stock of 4, so the refused save counted the batch after the
                // first return was stored and not from an earlier reading.
                EXPECT_EQ(e.text(),
                          "库存数量小于采购退货数量，不允许退货！\r商品编号：G1\r商品名称：阿莫西林\r"
                          "产品批号：B1\r批次库存：4\r退货数量：6");
                EXPECT_EQ(e.line(), 0);
            }
        });
    EXPECT_EQ(batchStock("G1", "B1"), d("4"));
    EXPECT_EQ(db.count("退货单号"), 1);
}

TEST_F(Documents, EmptyingTheWorkTableIsPartOfTheSave) {
    // Clears the table first, so that it holds exactly one row after each call whatever the step
    // before left there.
    const auto stage = [&] {
        db.conn().exec("delete from [临时单据]");
        db.conn().exec("insert into [临时单据] values(1,'阿莫西林','盒','10粒',2,3,6,'B1','2027-05','G1')");
    };
    stage();
    // The trigger makes every delete of a staged line fail, so it is created after staging. It
    // stands in for a disk error at the moment the save empties the table.
    db.conn().exec(
        "create trigger keep before delete on [临时单据] begin select raise(abort,'disk I/O error'); end");
    const QString before = snapshot();
    // The final argument asks the save to empty the work table. Since that is done in the same
    // transaction, its failure must take the document and its number back with it.
    EXPECT_THROW(
        SaveDocument(db.conn(), DocumentKind::Purchase, header("6", "6"), {line("G1", "2", "3", "B1")}, true),
        db::DbError);
    EXPECT_EQ(snapshot(), before) << "no document stored, no number registered";
    // The dump does not include the work table, so it is counted separately.
    EXPECT_EQ(db.count("临时单据"), 1) << "the lines stay staged for the next 保存";

    db.conn().exec("drop trigger keep");
    EXPECT_EQ(
        SaveDocument(db.conn(), DocumentKind::Purchase, header("6", "6"), {line("G1", "2", "3", "B1")}, true),
        "CJ2503100001");
    EXPECT_EQ(db.count("临时单据"), 0);
    stage();
    SaveDocument(db.conn(), DocumentKind::PendingPurchase, header("6", "6"), {line("G1", "2", "3", "B1")},
                 true);
    EXPECT_EQ(db.count("临时单据"), 0) << "a pending order empties it too";
    stage();
    SaveDocument(db.conn(), DocumentKind::Purchase, header("6", "6"), {line("G1", "2", "3", "B1")});
    EXPECT_EQ(db.count("临时单据"), 1) << "the save on exit leaves it";
}

TEST_F(Documents, TheDaysLastNumberOfEachKindAndNoneAfterIt) {
    db.insert("客户", {{"客户名称", kCustomer}, {"我方应收金额", 0}});
    struct Kind {
        DocumentKind kind;
        const char* prefix;
        const char* registerTable;
        const char* partner;
    };
    for (const Kind& k : {Kind{DocumentKind::Purchase, "CJ", "进货单号", "华康药业"},
                          Kind{DocumentKind::PendingPurchase, "CJ", "进货单号", "华康药业"},
                          Kind{DocumentKind::PurchaseReturn, "CT", "退货单号", "华康药业"},
                          Kind{DocumentKind::Sale, "XS", "销售单号", "仁和诊所"},
                          Kind{DocumentKind::PendingSale, "XS", "销售单号", "仁和诊所"},
                          Kind{DocumentKind::CustomerReturn, "XT", "销售退货单号", "仁和诊所"}}) {
        const QString prefix = QString::fromLatin1(k.prefix);
        SCOPED_TRACE(prefix.toStdString());
        const QString table = QString::fromUtf8(k.registerTable);
        // Kinds with the same prefix share a series, so the rows of the previous turn must go.
        // Otherwise the pending purchase would meet the 9999 already issued to the direct one. The
        // headers go too, because a number held by a stored header is refused.
        db.conn().exec(QStringLiteral("delete from [%1]").arg(table));
        db.conn().exec("delete from [单据汇总] where substr([单据号],1,2)=:p", {{"p", prefix}});
        // Seeding 9998 leaves exactly one number for the day, without saving thousands of
        // documents.
        db.insert(table, {{"开单日期", kDocDate}, {"单据号", prefix + "2503109998"}});
        DocumentHeader h = header("2", "2");
        h.partner = QString::fromUtf8(k.partner);
        EXPECT_EQ(SaveDocument(db.conn(), k.kind, h, {line("G1", "2", "1", "B1")}), prefix + "2503109999");
        // The number search itself reports that none is left, and the save below turns that into a
        // refusal with its own text.
        EXPECT_FALSE(reference::NextDocumentNumber(db.conn(), {prefix, table}, kDocDate));
        const QString before = snapshot();
        try {
            SaveDocument(db.conn(), k.kind, h, {line("G1", "2", "1", "B1")});
            ADD_FAILURE() << "the ten-thousandth number was issued";
        } catch (const DocumentRefused& e) {
            EXPECT_EQ(e.text(), "2025-03-10的“" + prefix + "”单号已经用完（每天最多9999张），不能再保存！");
        }
        EXPECT_EQ(snapshot(), before);
        // The next day starts again.
        h.date = kDocDate.addDays(1);
        EXPECT_EQ(SaveDocument(db.conn(), k.kind, h, {line("G1", "2", "1", "B1")}), prefix + "2503110001");
    }
}

TEST_F(Documents, ANumberAStoredHeaderHoldsIsRefused) {
    // A register behind the documents: CJ…0001 is stored, its register row missing.
    db.insert(
        "单据汇总",
        {{"单据号", "CJ2503100001"}, {"开单日期", kDocDate}, {"状态", "已审核"}, {"业务类型", "采购进货"}});
    const QString before = snapshot();
    try {
        // The empty register offers 0001, which a header already holds. Without the refusal, two
        // documents would share one number and the new lines would be stored under the old header.
        SaveDocument(db.conn(), DocumentKind::Purchase, header("2", "2"), {line("G1", "2", "1", "B1")});
        ADD_FAILURE() << "a number already held was issued again";
    } catch (const DocumentRefused& e) {
        EXPECT_TRUE(e.text().startsWith("单号CJ2503100001已被一张已保存的单据占用"))
            << e.text().toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    // Lines carry the document number, so a line stored here would belong to the existing
    // document.
    EXPECT_EQ(db.scalar("select count(*) from [单据明细] where [单据号]='CJ2503100001'").toInt(), 0);
}

// A purchase order's lines post as stored, a sale order's by goods code: the rows the postings create show
// the order.
TEST_F(Documents, AuditPostsAPurchaseOrderAsStoredAndASaleOrderByGoodsCode) {
    db.insert("客户", {{"客户名称", kCustomer}, {"我方应收金额", 0}});
    // Rows come back in the order in which they were created, so the codes show the order in which
    // the audit posted the lines.
    const auto createdIn = [&](const QString& warehouse) {
        QStringList codes;
        db::Statement st(db.conn(), "select [商品编号] from [批号库存] where [仓库名称]=:w order by rowid");
        st.bind({{"w", warehouse}});
        while (st.next())
            codes << st.value(0).toString();
        return codes;
    };
    DocumentHeader h = header("6", "6");
    // No batch row exists in this warehouse yet, so each line has to create one. In the main store
    // G1 would only update the row of B1 and leave no sign of the order.
    h.warehouse = "药房";
    const QString purchase =
        SaveDocument(db.conn(), DocumentKind::PendingPurchase, h,
                     {line("G2", "2", "1", "V1", "2026-09"), line("G1", "2", "2", "B1")});
    AuditPendingOrder(db.conn(), purchase, d("6"), d("0"), d("0"));
    EXPECT_EQ(createdIn("药房"), QStringList({"G2", "G1"}));

    h.warehouse = "门诊";
    h.partner = kCustomer;
    // Both orders list G2 before G1, so a difference in the results can come only from the audit.
    // This V1 line carries 2027-05 while the batch was stored with 2026-09, and it is expected to
    // pass: the expiry conflict does not stop a sale order.
    const QString sale = SaveDocument(db.conn(), DocumentKind::PendingSale, h,
                                      {line("G2", "2", "1", "V1"), line("G1", "2", "2", "B1")});
    AuditPendingOrder(db.conn(), sale, d("6"), d("0"), d("0"));
    EXPECT_EQ(createdIn("门诊"), QStringList({"G1", "G2"}));
}
