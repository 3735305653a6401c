// The account windows as a person uses them: a customer's and a supplier's documents listed, narrowed and
// followed by their lines, payments taken through the payment form, documents viewed, deleted with their
// reversal and returned whole, and the list printed.
#include "accounts/accountrules.h"
#include "accounts/registeraccounts.h"
#include "accounts/wffk.h"
#include "accounts/wlzwghs.h"
#include "accounts/wlzwkh.h"
#include "app/shell/openers.h"
#include "app/shell/session.h"
#include "documents/documents.h"
#include "platform/core/clock.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "purchasing/cgth.h"
#include "reference/gyssz.h"
#include "reference/parties.h"
#include "reference/partyforms.h"
#include "sales/gkth.h"
#include "tests/reference/fixture.h"
#include "tests/support/reports.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;
using documents::DocumentHeader;
using documents::DocumentKind;
using documents::DocumentLine;
using documents::SaveDocument;

namespace {

const QDate kDay{2026, 12, 20};
const QString kStore = QStringLiteral("药库");

// The parse result is dereferenced unchecked, so this takes only literals that are valid decimals.
Decimal d(const char* s) {
    return *Decimal::parse(s);
}
QString dec(const QVariant& v) {
    return Decimal::fromVariant(v).toString();
}

// Opens each test on the same six documents: three sales, a return, a receipt and an opening
// balance. 城东诊所 then owes 200 + 50 - 150 = 100, and the stock of G1 stands at 20 - 5 - 10 + 2 - 1
// = 6. The figures expected below start from these two numbers, so changing a document here shifts
// them.
class AccountWindows : public ShellTest {
protected:
    void SetUp() override {
        // Fixed before anything is saved, so document numbers and printed dates are known
        // beforehand.
        clock::setFixedNow(QDateTime(kDay, QTime(10, 0)));
        session().OperatorName = kSuperUser;
        session().OrgName = "城南诊所";
        db.conn().exec(
            "update [用户信息] set [用户名称]='城南诊所',[联系电话]='010-1',[联系地址]='城南路1号'");
        db.addWarehouse(kStore);
        db.insert("员工信息", {{"员工姓名", "李四"}});
        db.insert("付款方式", {{"付款方式", "现金"}});
        // The goods record, the stock row and the batch all start at the same 20, so the tables
        // agree before the first sale.
        db.addGoods("G1", "阿莫西林", {{"库存数量", 20}, {"成本价", 2}});
        db.insert("商品库存",
                  {{"商品编号", "G1"}, {"收货仓库", kStore}, {"期初库存", 0}, {"数量", 20}, {"单价", 2}});
        db.addBatch("G1", "B1", kStore, "2027-05", 20);
        opening =
            reference::insertParty(db.conn(), reference::PartyKind::Customer,
                                   {"城东诊所", "", "010-2", "东路2号", ""}, d("200"), kSuperUser, kDay);
        saleCash = save(DocumentKind::Sale, "城东诊所", "25", "25", "0", "5");
        // Wholly on credit: 10 pieces at 5 add 50 to the debt, so deleting this sale shows in both
        // stock and balance.
        saleCredit = save(DocumentKind::Sale, "城东诊所", "50", "0", "50", "10");
        ret = save(DocumentKind::CustomerReturn, "城东诊所", "10", "10", "0", "2");
        receipt = accounts::SavePayment(db.conn(), documents::PartnerSide::Customer,
                                        {kDay, "城东诊所", d("150"), "现金", "李四", kSuperUser, "月结"});
        // A second partner, without whom a name filter that let everything through would go
        // unnoticed.
        other = save(DocumentKind::Sale, "西门药店", "5", "5", "0", "1");
    }
    // Takes the previews a test left behind and resets the fixed clock and the openers, so that
    // none of them carries over into the next test.
    void TearDown() override {
        takePreviews();
        clock::setFixedNow(std::nullopt);
        openers::clear();
    }
    // Saves a one-line document for G1 from batch B1 at a price of 5. The line amount is worked
    // out from qty, but due, paid and debt are taken as given, so callers keep due = 5 x qty and
    // due = paid + debt: 50, 0 and 50 for a qty of 10.
    QString save(DocumentKind kind, const QString& partner, const char* due, const char* paid,
                 const char* debt, const char* qty) {
        DocumentHeader h;
        h.date = kDay;
        h.partner = partner;
        h.warehouse = kStore;
        h.handler = "李四";
        h.operatorName = kSuperUser;
        h.due = d(due);
        h.paid = d(paid);
        h.debt = d(debt);
        return SaveDocument(
            db.conn(), kind, h,
            {{"G1", "阿莫西林", "10粒", "盒", d("5"), d(qty), lineAmount(d("5"), d(qty)), "B1", "2027-05"}});
    }
    // Builds the window directly, without an opener, so these tests need no registration. prepare
    // runs before show, and the caller owns the window.
    std::unique_ptr<TwlzwkhForm> openCustomers() {
        auto f = std::make_unique<TwlzwkhForm>();
        f->prepare();
        f->show();
        return f;
    }
    // Sets both dates to the one day that holds the documents, then queries through the button. An
    // empty name lists everyone, just as 全部客户 does.
    void query(accounts::AccountWindow& w, const QString& name) {
        w.DateEdit1->setDate(kDay);
        w.DateEdit2->setDate(kDay);
        type(w.Edit1, name);
        click(w.BitBtn1);
    }
    // Finds the row by the document number in column 2 and clicks it, so the window's own handling
    // loads the lines. A missing number fails the test without stopping it, and the selection
    // stays where it was.
    void select(accounts::AccountWindow& w, const QString& number) {
        for (int r = 0; r < w.list.recordCount(); ++r)
            if (w.list.value(r, 2).toString() == number) {
                clickCell(w.DBGrid1, r, 2);
                return;
            }
        ADD_FAILURE() << "no row " << number.toStdString();
    }
    Decimal receivable() {
        return accounts::partnerBalance(db.conn(), documents::PartnerSide::Customer, "城东诊所");
    }
    QString opening, saleCash, saleCredit, ret, receipt, other;
};

TEST_F(AccountWindows, TheListStartsEmptyAndQueriesByPartnerAndKind) {
    auto f = openCustomers();
    EXPECT_EQ(f->windowTitle(), "往来帐务（客户）");
    EXPECT_EQ(f->Edit1->text(), "全部客户");
    EXPECT_EQ(f->list.recordCount(), 0);
    EXPECT_TRUE(f->RadioButton3->isChecked());
    EXPECT_TRUE(f->DBGrid1->isColumnHidden(11));
    query(*f, "全部客户");
    EXPECT_EQ(f->list.recordCount(), 6);
    // The text matches anywhere in a name: 东诊 lies inside 城东诊所 and leaves out the one sale to
    // 西门药店, 6 - 1 = 5.
    query(*f, "东诊");
    EXPECT_EQ(f->list.recordCount(), 5);
    EXPECT_EQ(f->Label5->text(), f->list.text("单号") + "  城东诊所");
    // item counts menu positions from 1, so item 4 is action 3, the 收款单 checked below; its two
    // rows are the receipt and the opening balance.
    struct Case {
        int item;
        int rows;
    };
    // The menu replaces the name filter: 西门药店's sale is back under 销售单.
    const Case cases[] = {{2, 3}, {3, 1}, {4, 2}, {5, 3}, {6, 0}, {1, 6}};
    // The last case goes from the empty result of item 6 back to all six rows, so a choice
    // replaces the one before it and does not narrow it further.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        f->PopupMenu1->actions().at(c.item - 1)->trigger();
        EXPECT_EQ(f->list.recordCount(), c.rows);
    }
    EXPECT_EQ(f->PopupMenu1->actions().at(3)->text(), "收款单");
}

TEST_F(AccountWindows, TheLinesFollowTheListByMouseAndKeyboard) {
    auto f = openCustomers();
    query(*f, "");
    select(*f, saleCredit);
    EXPECT_EQ(f->ADOQ_djmxdjh.recordCount(), 1);
    EXPECT_EQ(dec(f->ADOQ_djmxdjh.value("数量")), "10");
    f->DBGrid1->setFocus();
    const QString before = f->Label5->text();
    // The place of saleCredit in the list is not assumed: the key goes down if a row lies below
    // and up if it is the last, so the current row changes either way.
    QTest::keyClick(f->DBGrid1, f->list.currentRow() + 1 < f->list.recordCount() ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_NE(f->Label5->text(), before);
    EXPECT_TRUE(f->Label5->text().startsWith(f->list.text("单号")));
    select(*f, receipt);
    EXPECT_EQ(f->ADOQ_djmxdjh.recordCount(), 0);
}

TEST_F(AccountWindows, DeletingTakesBackStockAndBalanceAfterItsQuestion) {
    auto f = openCustomers();
    query(*f, "");
    EXPECT_EQ(receivable(), d("100"));
    select(*f, saleCredit);
    // The answer is queued before the click because the question appears during it.
    prompts.answer(ui::Answer::Cancel);
    click(f->SpeedButton3);
    EXPECT_EQ(prompts.last(), "说明：删除该单后库存将增加，原销售业务将撤销！\n\n确定删除吗？");
    EXPECT_EQ(f->list.recordCount(), 6);
    prompts.answer(ui::Answer::Ok);
    click(f->SpeedButton3);
    EXPECT_EQ(f->list.recordCount(), 5);
    // The 50 of credit leaves the balance of 100, and the 10 pieces go back into stock, 6 + 10 =
    // 16.
    EXPECT_EQ(receivable(), d("50"));
    EXPECT_EQ(dec(db.scalar("select [库存数量] from [商品信息] where [商品编号]='G1'")), "16");
    EXPECT_EQ(f->Label5->text(), f->list.text("单号") + "  " + f->list.text("客户名称"));

    select(*f, receipt);
    prompts.answer(ui::Answer::Ok);
    click(f->SpeedButton3);
    EXPECT_EQ(prompts.last(), "说明：删除该单后与该客户的往来帐务将发生变化！\n\n确定删除吗？");
    // Without the receipt its 150 is owed again: 50 + 150 = 200, the opening balance alone.
    EXPECT_EQ(receivable(), d("200"));
    select(*f, ret);
    prompts.answer(ui::Answer::Ok);
    click(f->SpeedButton3);
    EXPECT_EQ(prompts.last(), "说明：删除该单后库存将减少，原退货业务将撤销！\n\n确定删除吗？");
    EXPECT_EQ(dec(db.scalar("select [库存数量] from [商品信息] where [商品编号]='G1'")), "14");
}

TEST_F(AccountWindows, APendingOrderHasItsOwnQuestionAndMovesNothing) {
    const QString pending = save(DocumentKind::PendingSale, "城东诊所", "30", "0", "30", "3");
    auto f = openCustomers();
    query(*f, "");
    select(*f, pending);
    prompts.answer(ui::Answer::Ok);
    click(f->SpeedButton3);
    EXPECT_EQ(prompts.last(), "确定要删除该“待审核”的单据吗？");
    EXPECT_EQ(db.scalar("select count(*) from [单据汇总] where [单据号]=:n", {{"n", pending}}).toInt(), 0);
    // Reversing the order like a posted sale would lower the balance to 70 and lift the stock to
    // 9; they must stay at 100 and 6.
    EXPECT_EQ(receivable(), d("100"));
    EXPECT_EQ(dec(db.scalar("select [库存数量] from [商品信息] where [商品编号]='G1'")), "6");
}

TEST_F(AccountWindows, WholeReturnOnlyOfASaleAndOnlyOnce) {
    auto f = openCustomers();
    query(*f, "");
    select(*f, receipt);
    click(f->SpeedButton4);
    EXPECT_EQ(prompts.last(), "该单据不能退货，只有以“XS”开头的单据才能退货！");
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
    select(*f, saleCash);
    // Queued first because the form is modal: the click below does not return until the handler
    // has closed the form, here by rejecting it.
    modals.then<TgkthForm>([this](TgkthForm& g) {
        EXPECT_EQ(g.SourceSaleNo, saleCash);
        g.reject();
    });
    click(f->SpeedButton4);
    // Proves that the form opened; otherwise the expectation inside the handler would be skipped
    // unnoticed.
    EXPECT_TRUE(modals.done());
}

TEST_F(AccountWindows, ViewingAReceiptAndAnOpeningBalancePrintsThePaymentDocument) {
    auto f = openCustomers();
    query(*f, "");
    select(*f, receipt);
    click(f->SpeedButton2);
    report::LaidOutReport r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel2"), QStringList{"开票日期：2026年12月20日"});
    EXPECT_EQ(allTexts(r, "QRLabel3"), QStringList{"单号：" + receipt + "    "});
    EXPECT_EQ(allTexts(r, "QRLabel25"), QStringList{"城东诊所"});
    EXPECT_EQ(allTexts(r, "QRLabel26"), QStringList{"010-2"});
    EXPECT_EQ(allTexts(r, "QRLabel28"), QStringList{"城南诊所"});
    EXPECT_EQ(allTexts(r, "QRLabel32"), QStringList{"150.00"});
    EXPECT_EQ(allTexts(r, "QRLabel31"), QStringList{"壹佰伍拾元整"});
    EXPECT_EQ(allTexts(r, "QRLabel33"), QStringList{"现金"});
    select(*f, opening);
    click(f->SpeedButton2);
    r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel32"), QStringList{"200.00"});
    EXPECT_EQ(allTexts(r, "QRLabel33"), QStringList{""});
    select(*f, saleCredit);
    click(f->SpeedButton2);
    r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel1"), QStringList{"商品销售单"});
}

TEST_F(AccountWindows, AReceiptThroughThePaymentForm) {
    auto f = openCustomers();
    query(*f, "城东");
    modals.then<TwffkForm>([this](TwffkForm& p) {
        EXPECT_EQ(p.windowTitle(), "付款单（客户）");
        EXPECT_EQ(p.Label9->text(), "城东诊所");
        EXPECT_EQ(p.Label10->text(), "100.00元");
        // KF, the day 261220 and a running number; the opening balance and the receipt from SetUp
        // took the first two.
        EXPECT_EQ(p.Label11->text(), "KF2612200003");
        EXPECT_EQ(p.CurrencyEdit1->value(), d("100"));
        // Saving without a handler is refused and the form stays open, so the same form can then
        // be completed and saved.
        click(p.BitBtn2);
        EXPECT_EQ(prompts.last(), "经办人不能为空！");
        p.ComboBox2->setCurrentIndex(0);
        type(p.CurrencyEdit1, "40");
        prompts.answer(ui::Answer::Ok);
        click(p.BitBtn2);
        EXPECT_EQ(prompts.last(),
                  "单据保存后不能再修改，是否确认保存！\n\n管理员可以在往来帐目中整单删除错误的单据！");
    });
    click(f->SpeedButton1);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(receivable(), d("60"));
    EXPECT_EQ(db.scalar("select [实付金额] from [单据汇总] where [单据号]='KF2612200003'").toDouble(), 40);
}

TEST_F(AccountWindows, ThePrintedListCountsTheRowsShown) {
    auto f = openCustomers();
    query(*f, "城东");
    click(f->SpeedButton7);
    const report::LaidOutReport r = takePreview();
    // The title carries the text typed in the box, not the partner's full name.
    EXPECT_EQ(allTexts(r, "QRLabel1"), QStringList{"（城东）往来帐务"});
    EXPECT_EQ(allTexts(r, "QRLabel2"), QStringList{"统计日期：2026-12-20 至 2026-12-20"});
    EXPECT_EQ(allTexts(r, "QRLabel14"), QStringList{"记录数：5"});
}

TEST_F(AccountWindows, TheSupplierWindowFromItsListButton) {
    // The supplier list's button reaches the account window through these openers; TearDown clears
    // them again.
    registerAccountsOpeners();
    DocumentHeader h;
    h.date = kDay;
    h.partner = "华北制药";
    h.warehouse = kStore;
    h.handler = "李四";
    h.operatorName = kSuperUser;
    h.due = d("1000");
    h.paid = d("600");
    h.debt = d("400");
    db.insert("供货商", {{"供货商名称", "华北制药"}, {"我方应付金额", 0}});
    const QString purchase =
        SaveDocument(db.conn(), DocumentKind::Purchase, h,
                     {{"G1", "阿莫西林", "", "盒", d("10"), d("100"), d("1000"), "P1", "2028-01"}});
    const QString payment =
        accounts::SavePayment(db.conn(), documents::PartnerSide::Supplier,
                              {kDay, "华北制药", d("300"), "现金", "李四", kSuperUser, ""});
    // Three modal forms nest here: the list, the account window and the return form. Each handler
    // is queued before the click that opens its form and ends by rejecting that form, innermost
    // first, so the blocking calls return one after another and OpenSupplierList comes back.
    modals.then<TghsszForm>([&](TghsszForm& list) {
        ASSERT_TRUE(list.SpeedButton8->isEnabled());
        modals.then<TwlzwghsForm>([&](TwlzwghsForm& w) {
            EXPECT_EQ(w.windowTitle(), "往来帐务（供货商）");
            EXPECT_EQ(w.Edit1->text(), "全部供货商");
            EXPECT_TRUE(w.RadioButton5->isChecked());
            query(w, "");
            ASSERT_EQ(w.list.recordCount(), 2);
            select(w, payment);
            EXPECT_EQ(w.list.text("类型"), "现金");
            click(w.SpeedButton4);
            EXPECT_EQ(prompts.last(), "该单据不能退货，只有以“CJ”开头的单据才能退货！");
            click(w.SpeedButton2);
            const report::LaidOutReport r = takePreview();
            // QRLabel25 is the payer and QRLabel28 the payee, so the two sides swap places
            // compared with a customer's receipt.
            EXPECT_EQ(allTexts(r, "QRLabel25"), QStringList{"城南诊所"}) << "the organisation pays";
            EXPECT_EQ(allTexts(r, "QRLabel28"), QStringList{"华北制药"});
            select(w, purchase);
            modals.then<TcgthForm>([&](TcgthForm& c) {
                EXPECT_EQ(c.SourcePurchaseNo, purchase);
                c.reject();
            });
            click(w.SpeedButton4);
            w.reject();
        });
        click(list.SpeedButton8);
        list.reject();
    });
    OpenSupplierList();
    EXPECT_TRUE(modals.done());
}

} // namespace
