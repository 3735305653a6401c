// Payments and the deletion of a partner's document with the reversal of its stock and balance, on
// documents saved through the one document save.
#include "accounts/accountrules.h"
#include "documents/documents.h"
#include "platform/core/clock.h"
#include "reference/parties.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kelb;
using namespace kelb::accounts;
using namespace kelb::documents;
using namespace kelb::test;

namespace kelb {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Decimal. With it a failed comparison shows the number instead of the raw bytes of the object.
inline void PrintTo(const Decimal& v, std::ostream* os) {
    *os << v.toString().toStdString();
}
} // namespace kelb

namespace {

// The day goes into the document numbers the tests expect: 2026-12-20 appears as 261220 in
// GF2612200002.
const QDate kDay{2026, 12, 20};
const QString kStore = QStringLiteral("药库");
const QString kCustomer = QStringLiteral("城东诊所");
const QString kSupplier = QStringLiteral("华北制药");

// Dereferences the parse result unchecked, so the text must be a valid number.
Decimal d(const char* s) {
    return *Decimal::parse(s);
}

// The stock of G1 is kept in three places: the goods row, the warehouse row and the batch row. All
// start at 20, and goods(), warehouse() and batch() read one each, so a test can show that a
// deletion corrects them together.
class AccountRules : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed before anything is saved, because a deletion may stamp a new batch row with
        // today's date, which a test compares with kDay.
        clock::setFixedNow(QDateTime(kDay, QTime(10, 0)));
        db.addWarehouse(kStore);
        db.addGoods("G1", "阿莫西林", {{"库存数量", 20}, {"成本价", 2}});
        db.insert("商品库存",
                  {{"商品编号", "G1"}, {"收货仓库", kStore}, {"期初库存", 0}, {"数量", 20}, {"单价", 2}});
        db.addBatch("G1", "B1", kStore, "2027-05", 20, {{"进货日期", "2026-01-02"}});
        db.insert("客户", {{"客户名称", kCustomer}, {"我方应收金额", 0}});
        db.insert("供货商", {{"供货商名称", kSupplier}, {"我方应付金额", 0}});
    }
    // The hook and the fixed clock are set through free functions and outlive the fixture, so they
    // are cleared here or they would reach the next test.
    void TearDown() override {
        accounts::setBeforeCommitHook({});
        clock::setFixedNow(std::nullopt);
    }
    // The three amounts are taken as given and not checked against each other. It is the debt that
    // moves the partner's balance: due 50, paid 30, debt 20 raises the payable by 20.
    DocumentHeader header(const QString& partner, const char* due, const char* paid, const char* debt) {
        DocumentHeader h;
        h.date = kDay;
        h.partner = partner;
        h.warehouse = kStore;
        h.handler = "李四";
        h.operatorName = "超级用户";
        h.due = d(due);
        h.paid = d(paid);
        h.debt = d(debt);
        return h;
    }
    // The unit price is 5 throughout, so line("10") amounts to 50 and line("3") to 15, which the
    // amounts passed to header() have to match by hand.
    static DocumentLine line(const char* qty, const char* batch = "B1") {
        return {"G1", "阿莫西林", "10粒", "盒", d("5"), d(qty), lineAmount(d("5"), d(qty)), batch, "2027-05"};
    }
    // Reads through Decimal and not double, so the expected amounts can be compared exactly.
    Decimal value(const QString& sql, const db::Params& p = {}) {
        return Decimal::fromVariant(db.scalar(sql, p));
    }
    // The column is put into the text because a bound parameter can stand for a value but not for
    // a column name.
    Decimal goods(const char* column) {
        return value(QStringLiteral("select [%1] from [商品信息] where [商品编号]='G1'").arg(column));
    }
    // Needs no condition on the warehouse, since the tests keep G1 in kStore alone.
    Decimal warehouse() { return value("select [数量] from [商品库存] where [商品编号]='G1'"); }
    Decimal batch(const char* b) {
        return value("select [库存数量] from [批号库存] where [商品编号]='G1' and [产品批号]=:b", {{"b", b}});
    }
    Decimal receivable() { return partnerBalance(db.conn(), PartnerSide::Customer, kCustomer); }
    Decimal payable() { return partnerBalance(db.conn(), PartnerSide::Supplier, kSupplier); }
    bool exists(const QString& number) {
        return db.scalar("select count(*) from [单据汇总] where [单据号]=:n", {{"n", number}}).toInt() > 0;
    }
    int lines(const QString& number) {
        return db.scalar("select count(*) from [单据明细] where [单据号]=:n", {{"n", number}}).toInt();
    }
    TestDatabase db;
};

// The opening balance of 500 is itself a document and takes the first number of the day, so the
// payment gets 0002. Paying 300 then leaves 500 - 300 = 200.
TEST_F(AccountRules, PaymentsShareTheDayWithOpeningBalancesAndLowerTheBalance) {
    reference::insertParty(db.conn(), reference::PartyKind::Supplier, {"新药商", "", "", "", ""}, d("500"),
                           "超级用户", kDay);
    // The preview reserves nothing: the save that follows receives the same number.
    EXPECT_EQ(previewPaymentNumber(db.conn(), PartnerSide::Supplier, kDay), "GF2612200002");
    // The handler and the note are given with blanks around them to show that they are stored
    // trimmed.
    const QString number = SavePayment(db.conn(), PartnerSide::Supplier,
                                       {kDay, "新药商", d("300"), "现金", " 王五 ", "超级用户", " 月结 "});
    EXPECT_EQ(number, "GF2612200002");
    db::Statement h(db.conn(),
                    "select [应付金额],[实付金额],[欠款金额],[优惠金额],[经办人],[备注],[业务类型],"
                    "[单据说明],[销售类型],[单据类型],[客户对象],[状态],[退货] from [单据汇总] "
                    "where [单据号]=:n");
    h.bind({{"n", number}});
    ASSERT_TRUE(h.next());
    // A payment is stored as a document with nothing due: due 0, paid 300, debt 0 - 300 = -300.
    // The negative debt is what lowers the balance.
    EXPECT_EQ(h.value(0).toDouble(), 0);
    EXPECT_EQ(h.value(1).toDouble(), 300);
    EXPECT_EQ(h.value(2).toDouble(), -300);
    EXPECT_EQ(h.value(3).toDouble(), 0);
    EXPECT_EQ(h.value(4).toString(), "王五");
    EXPECT_EQ(h.value(5).toString(), "月结");
    // The payment method fills four columns: business type, description, sales type and document
    // type.
    EXPECT_EQ(h.value(6).toString(), "现金");
    EXPECT_EQ(h.value(7).toString(), "现金");
    EXPECT_EQ(h.value(8).toString(), "现金");
    EXPECT_EQ(h.value(9).toString(), "现金");
    EXPECT_EQ(h.value(10).toInt(), 1);
    EXPECT_EQ(h.value(11).toString(), "已审核");
    EXPECT_EQ(h.value(12).toInt(), 0);
    EXPECT_EQ(partnerBalance(db.conn(), PartnerSide::Supplier, "新药商"), d("200"));
    // One number for the opening balance and one for the payment.
    EXPECT_EQ(db.count("供货商付款单号"), 2);
}

// Zero, overpaying and negative amounts are accepted without correction. From a balance of 100
// they give 100 - 0 = 100, 100 - 150.25 = -50.25 and 100 + 20 = 120.
TEST_F(AccountRules, PaymentAmountsAsTyped) {
    struct Case {
        const char* amount;
        const char* balance;
    };
    const Case cases[] = {{"0", "100"}, {"150.25", "-50.25"}, {"-20", "120"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // Set back to 100 in each round, so that the cases do not build on one another.
        db.conn().exec("update [客户] set [我方应收金额]=100 where [客户名称]=:n", {{"n", kCustomer}});
        SavePayment(db.conn(), PartnerSide::Customer,
                    {kDay, kCustomer, d(c.amount), "", "李四", "超级用户", ""});
        EXPECT_EQ(receivable(), d(c.balance));
    }
    // Three payments, three numbers: the payment of zero uses one up as well.
    EXPECT_EQ(db.scalar("select max([单据号]) from [客户付款单号]").toString(), "KF2612200003");
    // A partner without a row still gets its document.
    SavePayment(db.conn(), PartnerSide::Customer, {kDay, "无名客户", d("5"), "", "李四", "超级用户", ""});
    EXPECT_TRUE(exists("KF2612200004"));
}

// The sale of 10 takes the stock from 20 to 10 and raises the receivable to 50. Its deletion has
// to restore all three stock figures, the sales totals and the balance, and remove header and
// lines.
TEST_F(AccountRules, DeletingASaleOrACustomerReturnUndoesStockSalesAndBalance) {
    const QString sale =
        SaveDocument(db.conn(), DocumentKind::Sale, header(kCustomer, "50", "0", "50"), {line("10")});
    EXPECT_EQ(goods("库存数量"), d("10"));
    EXPECT_EQ(receivable(), d("50"));
    EXPECT_EQ(accountDocumentKind(db.conn(), PartnerSide::Customer, sale), AccountDocument::Goods);
    DeleteAccountDocument(db.conn(), PartnerSide::Customer, sale, AccountDocument::Goods);
    EXPECT_EQ(goods("库存数量"), d("20"));
    EXPECT_EQ(goods("销售总数"), d("0"));
    EXPECT_EQ(goods("销售总额"), d("0"));
    EXPECT_EQ(warehouse(), d("20"));
    EXPECT_EQ(batch("B1"), d("20"));
    EXPECT_EQ(receivable(), d("0"));
    EXPECT_FALSE(exists(sale));
    EXPECT_EQ(lines(sale), 0);

    // A return works the other way: 2 pieces come in, 22 in stock, and deleting it takes them out
    // again. It is paid in full, so no debt is involved.
    const QString ret = SaveDocument(db.conn(), DocumentKind::CustomerReturn,
                                     header(kCustomer, "10", "10", "0"), {line("2")});
    EXPECT_EQ(goods("库存数量"), d("22"));
    DeleteAccountDocument(db.conn(), PartnerSide::Customer, ret, AccountDocument::Return);
    EXPECT_EQ(goods("库存数量"), d("20"));
    EXPECT_EQ(batch("B1"), d("20"));
    EXPECT_FALSE(exists(ret));
}

// Shows what a deletion does when the batch row it should correct is gone, and when the correction
// takes the row below zero.
TEST_F(AccountRules, AMissingBatchRowIsInsertedWithTodayAndASignedQuantity) {
    const QString sale =
        SaveDocument(db.conn(), DocumentKind::Sale, header(kCustomer, "50", "50", "0"), {line("10", "B9")});
    // Removes the row by hand after the sale, so the deletion finds none and must insert one
    // holding the 10 pieces that come back.
    db.conn().exec("delete from [批号库存] where [产品批号]='B9'");
    DeleteAccountDocument(db.conn(), PartnerSide::Customer, sale, AccountDocument::Goods);
    EXPECT_EQ(batch("B9"), d("10"));
    EXPECT_EQ(db.scalar("select [进货日期] from [批号库存] where [产品批号]='B9'").toString(), "2026-12-20");

    // The batch is cut to 4 after 10 were bought, as if 6 had left it. Taking back the purchase
    // gives 4 - 10 = -6; the quantity is not held at zero.
    const QString purchase = SaveDocument(db.conn(), DocumentKind::Purchase,
                                          header(kSupplier, "50", "50", "0"), {line("10", "P1")});
    db.conn().exec("update [批号库存] set [库存数量]=4 where [产品批号]='P1'");
    DeleteAccountDocument(db.conn(), PartnerSide::Supplier, purchase, AccountDocument::Goods);
    EXPECT_EQ(batch("P1"), d("-6"));
}

// Follows the payable through each step: the purchase leaves 20 unpaid, the payment of 300 brings
// it to -280, deleting the payment restores 20, and deleting the purchase ends at 0.
TEST_F(AccountRules, DeletingPurchasesReturnsPaymentsAndOpeningBalancesMovesThePayable) {
    const QString purchase =
        SaveDocument(db.conn(), DocumentKind::Purchase, header(kSupplier, "50", "30", "20"), {line("10")});
    // Read after the purchase and not before it: the later check shows that deleting the purchase
    // leaves the cost price as the purchase left it.
    const Decimal cost = goods("成本价");
    EXPECT_EQ(payable(), d("20"));
    const QString payment = SavePayment(db.conn(), PartnerSide::Supplier,
                                        {kDay, kSupplier, d("300"), "现金", "李四", "超级用户", ""});
    EXPECT_EQ(payable(), d("-280"));
    DeleteAccountDocument(db.conn(), PartnerSide::Supplier, payment, AccountDocument::Money);
    EXPECT_EQ(payable(), d("20"));
    DeleteAccountDocument(db.conn(), PartnerSide::Supplier, purchase, AccountDocument::Goods);
    EXPECT_EQ(payable(), d("0"));
    EXPECT_EQ(goods("库存数量"), d("20"));
    EXPECT_EQ(goods("成本价"), cost) << "the cost price stays";

    // Returning 3 to the supplier lowers the stock to 17; deleting that return brings it back to
    // 20 in the goods row and the warehouse.
    const QString ret = SaveDocument(db.conn(), DocumentKind::PurchaseReturn,
                                     header(kSupplier, "15", "15", "0"), {line("3")});
    EXPECT_EQ(goods("库存数量"), d("17"));
    DeleteAccountDocument(db.conn(), PartnerSide::Supplier, ret, AccountDocument::Return);
    EXPECT_EQ(goods("库存数量"), d("20"));
    EXPECT_EQ(warehouse(), d("20"));

    // An opening balance counts as a money document and can be deleted like a payment. The
    // partner's row stays and its balance drops from 200 to 0.
    const QString opening = reference::insertParty(db.conn(), reference::PartyKind::Customer,
                                                   {"新客户", "", "", "", ""}, d("200"), "超级用户", kDay);
    EXPECT_EQ(accountDocumentKind(db.conn(), PartnerSide::Customer, opening), AccountDocument::Money);
    DeleteAccountDocument(db.conn(), PartnerSide::Customer, opening, AccountDocument::Money);
    EXPECT_EQ(partnerBalance(db.conn(), PartnerSide::Customer, "新客户"), d("0"));
}

// A pending order has moved neither stock nor balance, so its deletion must not reverse anything.
// A reversal by mistake would show 30 in stock and -50 receivable.
TEST_F(AccountRules, APendingOrderLosesLinesAndHeaderOnly) {
    const QString order =
        SaveDocument(db.conn(), DocumentKind::PendingSale, header(kCustomer, "50", "0", "50"), {line("10")});
    EXPECT_EQ(accountDocumentKind(db.conn(), PartnerSide::Customer, order), AccountDocument::PendingOrder);
    DeleteAccountDocument(db.conn(), PartnerSide::Customer, order, AccountDocument::PendingOrder);
    EXPECT_FALSE(exists(order));
    EXPECT_EQ(lines(order), 0);
    EXPECT_EQ(goods("库存数量"), d("20"));
    EXPECT_EQ(receivable(), d("0"));
}

TEST_F(AccountRules, RefusalsInsideTheTransactionWriteNothing) {
    const QString sale =
        SaveDocument(db.conn(), DocumentKind::Sale, header(kCustomer, "50", "0", "50"), {line("10")});
    const QString order =
        SaveDocument(db.conn(), DocumentKind::PendingSale, header(kCustomer, "5", "0", "5"), {line("1")});
    struct Case {
        PartnerSide side;
        QString number;
        AccountDocument expected;
        const char* text;
    };
    // The cases are a number that does not exist, a customer's sale looked up on the supplier
    // side, and a pending order the caller took for a completed sale. The second gets the same
    // answer as a missing document.
    const Case cases[] = {
        {PartnerSide::Customer, "XS0000000000", AccountDocument::Goods, "该单据已经不存在，请重新查询！"},
        {PartnerSide::Supplier, sale, AccountDocument::Goods, "该单据已经不存在，请重新查询！"},
        {PartnerSide::Customer, order, AccountDocument::Goods, "该单据的状态已经改变，请重新查询！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        try {
            DeleteAccountDocument(db.conn(), c.side, c.number, c.expected);
            // Reached when no exception came, which would mean the document was deleted.
            ADD_FAILURE() << "not refused";
        } catch (const AccountRefused& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
    // These are the effects of the sale alone, 20 - 10 and 0 + 50, so none of the refused calls
    // changed anything.
    EXPECT_EQ(goods("库存数量"), d("10"));
    EXPECT_EQ(receivable(), d("50"));
}

// The return must go first. While it exists, deleting the sale would put the same 10 pieces into
// stock a second time.
TEST_F(AccountRules, AReturnedSaleCannotBeDeletedUntilItsWholeReturnIs) {
    const QString sale = SaveDocument(db.conn(), DocumentKind::Sale, header(kCustomer, "50", "0", "50"),
                                      {line("6"), line("4")});
    DocumentHeader r = header(kCustomer, "50", "0", "0");
    // The source number makes this a return of the whole sale. Its lines stand in another order
    // than those of the sale, 4 and 6 against 6 and 4.
    r.sourceNumber = sale;
    const QString ret = SaveDocument(db.conn(), DocumentKind::CustomerReturn, r, {line("4"), line("6")});
    try {
        DeleteAccountDocument(db.conn(), PartnerSide::Customer, sale, AccountDocument::Goods);
        ADD_FAILURE() << "not refused";
    } catch (const AccountRefused& e) {
        EXPECT_EQ(e.text(), "该单据已经进行过整单退货，不能删除！请先删除它的退货单。");
    }
    EXPECT_TRUE(exists(sale));
    // Deleting the return also clears the returned mark on the sale, which makes the sale
    // deletable again.
    DeleteAccountDocument(db.conn(), PartnerSide::Customer, ret, AccountDocument::Return);
    EXPECT_EQ(db.scalar("select [退货] from [单据汇总] where [单据号]=:n", {{"n", sale}}).toInt(), 0)
        << "the sale may be returned again";
    DeleteAccountDocument(db.conn(), PartnerSide::Customer, sale, AccountDocument::Goods);
    // The path is 20 - 10 + 10 = 20, then 10 once the return is deleted, then 20 once the sale is
    // deleted too.
    EXPECT_EQ(goods("库存数量"), d("20"));
}

// The second return names no source document, so deleting it must leave the mark that the whole
// return set on the sale; the mark is still 1 at the end.
TEST_F(AccountRules, AnOrdinaryReturnReleasesNoReturnedDocument) {
    const QString sale =
        SaveDocument(db.conn(), DocumentKind::Sale, header(kCustomer, "50", "50", "0"), {line("10")});
    DocumentHeader whole = header(kCustomer, "50", "50", "0");
    whole.sourceNumber = sale;
    SaveDocument(db.conn(), DocumentKind::CustomerReturn, whole, {line("10")});
    const QString partial =
        SaveDocument(db.conn(), DocumentKind::CustomerReturn, header(kCustomer, "5", "5", "0"), {line("1")});
    DeleteAccountDocument(db.conn(), PartnerSide::Customer, partial, AccountDocument::Return);
    EXPECT_EQ(db.scalar("select [退货] from [单据汇总] where [单据号]=:n", {{"n", sale}}).toInt(), 1);
}

// Run only as the child of the test below: deletes the document named by KELB_ACCOUNT_CHILD and is killed
// inside the transaction, after every statement.
TEST(AccountRulesChild, KilledBeforeCommit) {
    // In an ordinary run of the test program the variable is unset and the test skips itself, so
    // it cannot kill the whole run.
    const QByteArray what = qgetenv("KELB_ACCOUNT_CHILD");
    if (what.isEmpty()) GTEST_SKIP() << "runs only as a child process";
    TkelbDMForm dm;
    dm.openDatabase();
    setKelbDM(&dm);
    // SIGKILL cannot be caught, so no destructor and no rollback code runs. The transaction is
    // left open in the file, as after a power cut of the program.
    accounts::setBeforeCommitHook([] { ::kill(::getpid(), SIGKILL); });
    const QString number = QString::fromLatin1(what);
    // The kind is read from the document itself, so the same child serves both the sale and the
    // receipt.
    DeleteAccountDocument(dm.mainADOC, PartnerSide::Customer, number,
                          accountDocumentKind(dm.mainADOC, PartnerSide::Customer, number));
    ADD_FAILURE() << "not killed";
}

// The sale of 50 and the receipt of 30 leave 20 receivable and 10 in stock. Both rounds expect
// exactly this state, since neither deletion may take effect.
TEST_F(AccountRules, ADeletionKilledBeforeItsCommitLeavesStockAndBalance) {
    const QString sale =
        SaveDocument(db.conn(), DocumentKind::Sale, header(kCustomer, "50", "0", "50"), {line("10")});
    const QString receipt = SavePayment(db.conn(), PartnerSide::Customer,
                                        {kDay, kCustomer, d("30"), "现金", "李四", "超级用户", ""});
    for (const QString& number : {sale, receipt}) {
        SCOPED_TRACE(number.toStdString());
        // Closed so that the child has the database to itself; the reopening below reads what the
        // killed process left in the file.
        db.dm().closeDatabase();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the child to this test's database folder; the next variable names the document to
        // delete.
        env.insert("KELB_HOME", db.folder());
        env.insert("KELB_ACCOUNT_CHILD", number);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        // Starts this same test program again, with a filter that runs the child test alone.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=AccountRulesChild.KilledBeforeCommit"});
        ASSERT_TRUE(child.waitForFinished(60000));
        // Qt reports an end by signal as CrashExit. A child that skipped, was refused or got past
        // the hook would exit normally and fail here, so the checks below cannot pass just because
        // nothing was tried.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
        db.dm().openDatabase();
        EXPECT_TRUE(exists(number));
        EXPECT_EQ(goods("库存数量"), d("10"));
        EXPECT_EQ(receivable(), d("20"));
    }
}

} // namespace
