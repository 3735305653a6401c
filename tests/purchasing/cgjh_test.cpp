// The purchase form as a person uses it: receipts entered through the add-goods and line dialogs and saved
// audited or pending, the pending orders changed, deleted and audited, each refusal of the save in its order.
#include "app/shell/openers.h"
#include "documents/documents.h"
#include "platform/db/connection.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjhdjsh.h"
#include "purchasing/registerpurchasing.h"
#include "reference/spxxszs.h"
#include "tests/purchasing/formfixture.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// Runs the purchase form against a test database, pressing its buttons and checking both what the
// screen shows and what the tables hold. Answers to dialogs and prompts are queued before the
// press that opens them, because the press does not return until they have closed. A typical path
// enters goods into the work table, saves them as audited or pending, then reads the document,
// stock and supplier balance. Pending orders go on through change, delete or audit, and stock
// moves only at the audit. The datasets of the data module are shared with the form, so moving a
// row in a test moves it for the form too.
class PurchaseForm : public DocumentFormTest {
protected:
    // The form is made after the base set-up and prepared before it is shown, so a test starts on
    // the entry tab with no lines and a previewed number.
    void SetUp() override {
        DocumentFormTest::SetUp();
        form = std::make_unique<TcgjhForm>();
        form->prepare();
        form->show();
        activate(form.get());
    }
    // The hook is set through a free function and so outlives the form. Clearing it here keeps a
    // test that stops halfway from leaving its throwing hook to the next test's save.
    void TearDown() override { documents::setBeforeCommitHook({}); }

    // Supplier, warehouse and handler chosen, then the goods entered through the dialogs.
    void enter(const std::vector<Entry>& entries, const QString& supplier = "华康医药") {
        type(form->Edit1, supplier);
        // findText gives -1 for a name that is not in the list, which would leave the box without
        // a choice and make the form refuse to add goods.
        form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("药库"));
        form->ComboBox2->setCurrentIndex(form->ComboBox2->findText("张三"));
        // The entries have to be queued first: pressing BitBtn1 opens the dialogs and returns once
        // they are finished.
        queuePurchaseGoods(entries);
        press(form->BitBtn1);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_TRUE(modals.done());
    }
    // A column name cannot be a bound parameter, so it is joined into the text and must be a fixed
    // name from the test. The document number is bound.
    QVariant header(const QString& column, const QString& number) {
        return db.scalar("select [" + column + "] from [单据汇总] where [单据号]=:n", {{"n", number}});
    }
    int documents() { return db.count("单据汇总"); }

    std::unique_ptr<TcgjhForm> form;
};

// Fields in order: goods code, price, quantity, batch, expiry year, expiry month. The amounts are
// 2.5 x 10 = 25, 4 x 3 = 12 and 8.125 x 2 = 16.25.
const std::vector<Entry> kThreeGoods = {{"A001", "2.5", "10", "P1", "2027", "5"},
                                        {"B002", "4", "3", "V1", "2026", "12"},
                                        {"C003", "8.125", "2", "K9", "2026", "8"}};

TEST_F(PurchaseForm, SeveralGoodsSavedAuditedWithTheUnpaidPartAsDebt) {
    // The number is a preview made of CJ, the date as yymmdd and a four-digit counter. It is not
    // recorded as issued until a save succeeds.
    EXPECT_EQ(form->Label2->text(), QString("单号：CJ2503150001"));
    enter(kThreeGoods);
    EXPECT_EQ(workLines(), 3);
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("53.25")); // 25 + 12 + 16.25
    // The paid amount follows the due amount as lines are added, so a test that wants a different
    // payment must set it after enter().
    EXPECT_EQ(form->CurrencyEdit2->value(), form->CurrencyEdit1->value());
    EXPECT_FALSE(form->ComboBox1->isEnabled());

    form->CurrencyEdit2->setValue(dec("50"));
    type(form->Edit2, "GY-778");
    type(form->Edit3, "月初进货");
    QStringList difference;
    // Status 1 saves the document as audited and 2 as pending. The answers below follow the path
    // of an audited save with a difference: status, debt or discount, then the confirmation.
    queueStatus(1);
    queueDifference(1, &difference);
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);

    EXPECT_TRUE(modals.done());
    // The dialog words the same difference both ways, 53.25 - 50 = 3.25, and the choice decides
    // which one is stored: 1 for debt, 2 for discount.
    EXPECT_EQ(difference, (QStringList{"采购进货的实付金额小于应付金额，", "该单据我方欠款3.2500元",
                                       "该单据对我方优惠3.2500元"}));
    EXPECT_EQ(
        prompts.texts(),
        (QStringList{"单据保存后不能再修改，是否确认保存！\r\r管理员可以在往来帐目中整单删除错误的单据！",
                     "数据保存成功！"}));
    const QString no = "CJ2503150001";
    EXPECT_EQ(header("状态", no).toString(), QString("已审核"));
    EXPECT_EQ(header("客户名称", no).toString(), QString("华康医药"));
    EXPECT_EQ(header("仓库名称", no).toString(), QString("药库"));
    EXPECT_EQ(header("经办人", no).toString(), QString("张三"));
    EXPECT_EQ(header("原始单号", no).toString(), QString("GY-778"));
    EXPECT_EQ(header("备注", no).toString(), QString("月初进货"));
    // The four amounts must add up: due 53.25 = paid 50 + debt 3.25 + discount 0.
    EXPECT_EQ(Decimal::fromVariant(header("应付金额", no)), dec("53.25"));
    EXPECT_EQ(Decimal::fromVariant(header("实付金额", no)), dec("50"));
    EXPECT_EQ(Decimal::fromVariant(header("欠款金额", no)), dec("3.25"));
    EXPECT_EQ(Decimal::fromVariant(header("优惠金额", no)), dec("0"));
    EXPECT_EQ(db.scalar("select count(*) from [单据明细] where [单据号]=:n", {{"n", no}}).toInt(), 3);
    // The year and month typed apart are stored as one text with the month padded to two digits,
    // 2027 and 5 giving 2027-05.
    EXPECT_EQ(db.scalar("select [有效期至] from [单据明细] where [商品编号]='A001'").toString(),
              QString("2027-05"));
    // The supplier's balance takes the debt alone, not the whole 53.25.
    EXPECT_EQ(payable(), dec("3.25"));
    EXPECT_EQ(goodsStock("A001"), dec("10"));
    EXPECT_EQ(batchStock("B002", "V1", "药库"), dec("3"));
    // Issued numbers have their own table, with one row for this document however many lines it
    // has.
    EXPECT_EQ(db.count("进货单号"), 1);

    // Ready for the next receipt: next number, empty lines and amounts, the party boxes kept.
    EXPECT_EQ(form->Label2->text(), QString("单号：CJ2503150002"));
    EXPECT_EQ(workLines(), 0);
    EXPECT_TRUE(form->CurrencyEdit1->value().isZero());
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_EQ(form->Edit1->text(), QString("华康医药"));
    EXPECT_EQ(form->ComboBox2->currentText(), QString("张三"));
    EXPECT_TRUE(form->ComboBox1->isEnabled());
}

// The difference between paid and due: what the dialog says and what the save and the supplier's balance
// take.
TEST_F(PurchaseForm, PaymentDifferenceAsDebtOrDiscount) {
    // One payment against a receipt of 25. amountText is due minus paid, so it turns negative when
    // more was paid, and the chosen column takes that value with its sign.
    struct Case {
        const char* paid;
        int choice; // 0 no dialog expected
        const char* amountText;
        const char* debt;
        const char* discount;
    };
    const Case cases[] = {
        {"25", 0, nullptr, "0", "0"},        // equal: no question
        {"20", 1, "5.0000", "5", "0"},       // less paid, debt
        {"20", 2, "5.0000", "0", "5"},       // less paid, discount
        {"27.5", 1, "-2.5000", "-2.5", "0"}, // more paid: a negative debt lowers the payable
    };
    // The cases share one database, so the balance builds up over the loop: 0, then 5, still 5
    // after the discount, then 2.5 after the negative debt.
    Decimal expectedPayable;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        enter({{"A001", "2.5", "10", "P1", "2027", "5"}});
        form->CurrencyEdit2->setValue(dec(c.paid));
        QStringList seen;
        queueStatus(1);
        // The difference dialog is queued only where it should appear. With equal amounts the save
        // has to get through without it.
        if (c.choice) queueDifference(c.choice, &seen);
        prompts.answer(ui::Answer::Ok);
        press(form->BitBtn3);
        ASSERT_TRUE(modals.done());
        if (c.choice) {
            EXPECT_EQ(seen.value(0), QString("采购进货的实付金额小于应付金额，")); // also when more was paid
            EXPECT_EQ(seen.value(1), "该单据我方欠款" + QString(c.amountText) + "元");
        }
        // The counter is padded to four digits, so the first case reads CJ2503150001 and the
        // fourth CJ2503150004. This relies on each earlier case having saved one document.
        const QString no = QString("CJ250315%1").arg(++n, 4, 10, QChar('0'));
        EXPECT_EQ(Decimal::fromVariant(header("欠款金额", no)), dec(c.debt));
        EXPECT_EQ(Decimal::fromVariant(header("优惠金额", no)), dec(c.discount));
        expectedPayable += dec(c.debt);
        EXPECT_EQ(payable(), expectedPayable);
    }
}

TEST_F(PurchaseForm, PendingOrderChangedThenAudited) {
    // The order starts at 25 + 12 = 37. The steps below take it to 62, 50 and 58, and each total
    // is read from the stored header, since changes to a pending order are written at once.
    enter({{"A001", "2.5", "10", "P1", "2027", "5"}, {"B002", "4", "3", "V1", "2026", "12"}});
    queueStatus(2);
    press(form->BitBtn3);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(prompts.texts(), QStringList{"数据保存成功！"}); // no confirmation for a pending order
    const QString no = "CJ2503150001";
    EXPECT_EQ(header("状态", no).toString(), QString("待审核"));
    // A pending order has its header and lines stored but has not touched stock.
    EXPECT_TRUE(goodsStock("A001").isZero());
    EXPECT_EQ(form->Label21->text(), QString("华康医药"));
    // This is the form's own dataset of order lines, so the locate calls below choose the line
    // that the change and delete buttons act on.
    db::Dataset& lines = db.dm().ADOQ_djmxdjh;
    ASSERT_EQ(lines.recordCount(), 2);

    form->PageControl1->setCurrentIndex(1);
    // A001 to 20 units.
    ASSERT_TRUE(lines.locate("商品编号", "A001"));
    // The handler runs while the line dialog is open, so it must be registered before the press.
    // It first checks that the dialog was filled with the stored quantity.
    modals.then<TcgjhxgspForm>([](TcgjhxgspForm& d) {
        EXPECT_EQ(d.Edit1->text(), QString("10"));
        type(d.Edit1, "20");
        press(d.BitBtn1);
    });
    press(form->SpeedButton12);
    // 2.5 x 20 + 4 x 3 = 62.
    EXPECT_EQ(Decimal::fromVariant(header("应付金额", no)), dec("62"));
    // B002 deleted.
    ASSERT_TRUE(lines.locate("商品编号", "B002"));
    prompts.answer(ui::Answer::Ok);
    press(form->SpeedButton13);
    EXPECT_EQ(prompts.last(), QString("是否要删除该商品信息？"));
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(Decimal::fromVariant(header("应付金额", no)), dec("50"));
    // The paid amount is brought along with the due amount when a line is deleted, so no
    // difference is left over from the old total.
    EXPECT_EQ(Decimal::fromVariant(header("实付金额", no)), dec("50"));
    // C003 added to the order.
    queuePurchaseGoods({{"C003", "8", "1", "K9", "2026", "8"}});
    // The entry dialogs are the same as for a new receipt, but here the line goes to the stored
    // order: 50 + 8 x 1 = 58.
    press(form->SpeedButton11);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(Decimal::fromVariant(header("应付金额", no)), dec("58"));

    // The audit with 55 paid, the rest a discount.
    QStringList seen;
    // seen is captured by reference and filled during the press below, so it has to stay alive
    // until then.
    modals.then<TcgjhdjshForm>([this, &seen, no](TcgjhdjshForm& d) {
        EXPECT_EQ(d.Label11->text(), no);
        EXPECT_EQ(d.Label12->text(), QString("华康医药"));
        EXPECT_EQ(d.Label13->text(), QString("2025-03-15"));
        EXPECT_EQ(d.Label14->text(), QString("药库"));
        EXPECT_EQ(d.Label19->text(), QString("58元"));
        // The audit dialog offers the full due amount as paid. Lowering it to 55 is what brings up
        // the difference question.
        EXPECT_EQ(d.CurrencyEdit1->value(), dec("58"));
        d.CurrencyEdit1->setValue(dec("55"));
        // Queued from inside the handler because the difference dialog opens on top of the audit
        // dialog, when its BitBtn1 is pressed.
        queueDifference(2, &seen);
        press(d.BitBtn1);
    });
    press(form->SpeedButton4);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(seen.value(2), QString("该单据对我方优惠3.0000元"));
    EXPECT_EQ(prompts.last(), QString("单据审核完成！"));
    EXPECT_EQ(header("状态", no).toString(), QString("已审核"));
    EXPECT_EQ(Decimal::fromVariant(header("实付金额", no)), dec("55"));
    EXPECT_EQ(Decimal::fromVariant(header("优惠金额", no)), dec("3"));
    // The missing 3 went to discount, so nothing is owed to the supplier.
    EXPECT_TRUE(payable().isZero());
    EXPECT_EQ(goodsStock("A001"), dec("20"));
    EXPECT_EQ(batchStock("C003", "K9", "药库"), dec("1"));
    // The only pending order has been audited, so the list, the supplier label and the lines all
    // become empty together.
    EXPECT_TRUE(db.dm().ADODS_dshjhd.isEmpty());
    EXPECT_TRUE(form->Label21->text().isEmpty());
    EXPECT_EQ(lines.recordCount(), 0);
}

TEST_F(PurchaseForm, AuditLeftWithoutChoosingChangesNothing) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    queueStatus(2);
    press(form->BitBtn3);
    modals.then<TcgjhdjshForm>([this](TcgjhdjshForm& d) {
        d.CurrencyEdit1->setValue(dec("1"));
        // Due is 2.5 x 4 = 10 against 1 paid, so the question comes up. Choice 0 leaves it without
        // deciding, which must stop the audit without closing its dialog.
        queueDifference(0);
        press(d.BitBtn1);
        EXPECT_TRUE(d.isVisible()); // the dialog stays open
        press(d.BitBtn2);
    });
    press(form->SpeedButton4);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(header("状态", "CJ2503150001").toString(), QString("待审核"));
    EXPECT_TRUE(goodsStock("A001").isZero());
}

TEST_F(PurchaseForm, DeletingAPendingOrderKeepsItsNumberIssued) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    queueStatus(2);
    press(form->BitBtn3);
    // Drops the texts recorded by the save, so the check on the last prompt can only see the
    // delete question.
    prompts.clear();
    prompts.answer(ui::Answer::Ok);
    press(form->SpeedButton3);
    EXPECT_TRUE(prompts.last().endsWith("确定要删除该“待审核”的单据吗？"));
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(db.count("单据明细"), 0);
    // The header and lines are gone but the number's row stays. That is why the preview below
    // moves on to 0002 and 0001 is not given out again.
    EXPECT_EQ(db.count("进货单号"), 1);
    EXPECT_EQ(form->Label2->text(), QString("单号：CJ2503150002"));
    EXPECT_TRUE(form->Label21->text().isEmpty());
}

TEST_F(PurchaseForm, PendingOrdersAreReadWhenTheirTabIsFirstShown) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    queueStatus(2);
    press(form->BitBtn3);
    ASSERT_TRUE(modals.done());
    db::Dataset& orders = db.dm().ADODS_dshjhd;
    // The next opening shows the entry tab and has not read the pending orders.
    form->prepare();
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_FALSE(orders.isOpen());
    EXPECT_TRUE(form->Label21->text().isEmpty());
    form->PageControl1->setCurrentIndex(1);
    // Stops the test here if the tab did not open the dataset, as the row checks below need it
    // open.
    ASSERT_TRUE(orders.isOpen());
    EXPECT_EQ(orders.recordCount(), 1);
    EXPECT_EQ(form->Label21->text(), QString("华康医药"));
    ASSERT_EQ(db.dm().ADOQ_djmxdjh.recordCount(), 1);
    EXPECT_EQ(db.dm().ADOQ_djmxdjh.text("商品编号"), QString("A001"));
    // A search narrows what was read; going back and forth between the tabs keeps it.
    form->Edit4->setText("没有");
    press(form->BitBtn5);
    form->PageControl1->setCurrentIndex(0);
    form->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(orders.recordCount(), 0);
}

TEST_F(PurchaseForm, PendingListSearchIsLiteral) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    queueStatus(2);
    press(form->BitBtn3);
    db::Dataset& orders = db.dm().ADODS_dshjhd;
    // A wildcard taken as such would match the one order, and a bare quote could break a filter
    // built from text, so those three must find 0 rows. Supplier, handler and part of the number
    // each find it, and an empty text shows the list unfiltered.
    for (const auto& [text, rows] : std::vector<std::pair<QString, int>>{
             {"华康", 1}, {"%", 0}, {"*", 0}, {"'", 0}, {"张三", 1}, {"0001", 1}, {"", 1}}) {
        form->Edit4->setText(text);
        press(form->BitBtn5);
        EXPECT_EQ(orders.recordCount(), rows) << text.toStdString();
        // The label follows the current order and has to be emptied when the search leaves none.
        EXPECT_EQ(form->Label21->text(), rows ? QString("华康医药") : QString()) << text.toStdString();
    }
}

// Each refusal of the save in its order; nothing is written and the lines stay.
TEST_F(PurchaseForm, SaveRefusalsInOrder) {
    // Having no lines is refused first, before the party boxes are looked at.
    press(form->BitBtn3);
    EXPECT_EQ(prompts.last(), QString("单据中没有业务发生不能保存！"));

    // The same batch with another expiry, in a different warehouse from the one receiving. The
    // conflict exists during every case below, so the earlier refusals also prove that they come
    // before the batch check.
    db.addBatch("A001", "P1", "门诊药房", "2026-01", 5);
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    // Puts valid choices back so that one case's damage does not cause the refusal expected of the
    // next.
    const auto restore = [this] {
        form->Edit1->setText("华康医药");
        form->ComboBox1->setCurrentIndex(0);
        form->ComboBox2->setCurrentIndex(0);
    };
    // Each case holds the change that spoils the form, the expected message and the box that
    // belongs to it. The last changes nothing: with valid boxes the save reaches the batch check,
    // 2026-01 against 2027-05, which has no box to point to.
    expectSaveRefusals(
        form->BitBtn3, restore,
        {
            {[this] { form->Edit1->setText("  "); }, "供货商名称不能为空！", form->Edit1},
            {[this] { form->ComboBox1->setCurrentIndex(-1); }, "收货仓库不能为空！", form->ComboBox1},
            {[this] { form->ComboBox2->setCurrentIndex(-1); }, "经办人不能为空！", form->ComboBox2},
            {[this] { form->Edit1->setText("无此供货商"); }, "供货商名称不正确，请重新输入！", form->Edit1},
            {[] {},
             "该批号商品的有效期不同于以往批次，请检查！\r商品编号：A001\r商品名称：阿莫西林\r原有效期：2026-"
             "01\r"
             "现有效期：2027-05\r",
             nullptr},
        });
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(workLines(), 1);
}

// A prompt left without a choice ends the save silently.
TEST_F(PurchaseForm, SaveLeftAtEachQuestionWritesNothing) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    // Paying 5 of 10 adds the difference question to the ones the save asks, so leaving at that
    // one is covered too.
    form->CurrencyEdit2->setValue(dec("5"));
    leaveSaveAtEachQuestion(form->BitBtn3);
    EXPECT_EQ(documents(), 0);
    // An abandoned save must not use up a number.
    EXPECT_EQ(db.count("进货单号"), 0);
    EXPECT_EQ(workLines(), 1);
    EXPECT_TRUE(payable().isZero());
}

// A failure inside the save leaves the database, the work table and the form as they were; saving again posts
// once.
TEST_F(PurchaseForm, FailedSaveLeavesEverythingAndPostsOnceOnRetry) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    form->CurrencyEdit2->setValue(dec("6"));
    // The hook throws just before the commit, when the questions have been answered and the writes
    // made, so the checks below show whether they are all rolled back.
    documents::setBeforeCommitHook([] { throw db::DbError("disk I/O error"); });
    queueStatus(1);
    queueDifference(1);
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    EXPECT_TRUE(prompts.last().contains("disk I/O error"));
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(db.count("进货单号"), 0);
    EXPECT_TRUE(goodsStock("A001").isZero());
    EXPECT_EQ(workLines(), 1);
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("6"));

    // The hook stays set until it is cleared, and the retry would fail the same way. The questions
    // are asked afresh, so their answers are queued again.
    documents::setBeforeCommitHook({});
    queueStatus(1);
    queueDifference(1);
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    EXPECT_EQ(prompts.last(), QString("数据保存成功！"));
    EXPECT_EQ(documents(), 1);
    // Stock 4 and debt 10 - 6 = 4 show a single posting. Had the failed attempt left its part
    // behind, both would be 8.
    EXPECT_EQ(goodsStock("A001"), dec("4"));
    EXPECT_EQ(payable(), dec("4"));
}

// Emptying the work table is the save's last step: when it fails nothing is stored, and 保存 again finds the
// lines and saves them once.
TEST_F(PurchaseForm, WorkTableThatCannotBeEmptiedLeavesNoDocument) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    // The trigger aborts the delete of any row in the work table, which makes the save fail at its
    // very end. It is created after the lines are entered, so only the save meets it.
    db.conn().exec(
        "create trigger keep before delete on [临时单据] begin select raise(abort,'disk I/O error'); end");
    // No difference answer is queued: the paid amount was left equal to the due amount.
    queueStatus(1);
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    EXPECT_TRUE(prompts.last().contains("disk I/O error")) << prompts.last().toStdString();
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(db.count("进货单号"), 0);
    EXPECT_TRUE(goodsStock("A001").isZero());
    EXPECT_EQ(workLines(), 1);
    // The number was given back with the rest, so the retry saves under the same one.
    EXPECT_EQ(form->Label2->text(), QString("单号：CJ2503150001"));

    db.conn().exec("drop trigger keep");
    queueStatus(1);
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    EXPECT_EQ(prompts.last(), QString("数据保存成功！"));
    EXPECT_EQ(documents(), 1);
    EXPECT_EQ(goodsStock("A001"), dec("4"));
    EXPECT_EQ(workLines(), 0);
    // The form's dataset is checked as well as the table, since it could still hold the old rows
    // after the table was emptied.
    EXPECT_EQ(kelbDM().ADODS_tmpdj.recordCount(), 0);
}

// The day's 9999th number is the last: the preview then shows none and a save is refused before anything is
// written, whatever the status chosen.
TEST_F(PurchaseForm, TheDaysLastNumberAndNoneAfterIt) {
    // Seeds the day with 9998 as issued, leaving exactly one number to give out.
    db.insert("进货单号", {{"开单日期", "2025-03-15"}, {"单据号", "CJ2503159998"}});
    // The row was inserted behind the form's back. Moving the date away and back makes the form
    // work out the preview again; setting the same date would be no change.
    form->DateEdit1->setDate(QDate(2025, 3, 16));
    form->DateEdit1->setDate(QDate(2025, 3, 15));
    EXPECT_EQ(form->Label2->text(), QString("单号：CJ2503159999"));
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    queueStatus(1);
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    EXPECT_EQ(prompts.last(), QString("数据保存成功！"));
    EXPECT_EQ(header("状态", "CJ2503159999").toString(), QString("已审核"));
    EXPECT_EQ(form->Label2->text(), QString("单号："));

    // Both statuses have to be tried, because a pending order takes a number just as an audited
    // one does.
    for (int status : {1, 2}) {
        enter({{"A001", "2.5", "1", "P1", "2027", "5"}});
        queueStatus(status);
        if (status == 1) prompts.answer(ui::Answer::Ok);
        prompts.clear();
        press(form->BitBtn3);
        EXPECT_EQ(prompts.last(), QString("2025-03-15的“CJ”单号已经用完（每天最多9999张），不能再保存！"));
        EXPECT_EQ(documents(), 1);
        // The two rows are the seeded 9998 and the saved 9999, and stock stays at the 4 from that
        // save.
        EXPECT_EQ(db.count("进货单号"), 2);
        EXPECT_EQ(goodsStock("A001"), dec("4"));
        EXPECT_EQ(form->Label2->text(), QString("单号："));
        // A refused save keeps its line, which would be added to the next round's receipt. The
        // table is emptied directly, then the dataset is reopened so that it drops the old row.
        db.conn().exec("delete from [临时单据]");
        kelbDM().ADODS_tmpdj.close();
        kelbDM().ADODS_tmpdj.open();
    }
    // Another day has numbers again.
    form->DateEdit1->setDate(QDate(2025, 3, 16));
    EXPECT_EQ(form->Label2->text(), QString("单号：CJ2503160001"));
}

TEST_F(PurchaseForm, WarehouseFixedWhileLinesExist) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    // Deleting a line asks first. With the last line gone, the total returns to zero and the
    // warehouse can be chosen again.
    prompts.answer(ui::Answer::Ok);
    press(form->SpeedButton9);
    EXPECT_EQ(workLines(), 0);
    EXPECT_TRUE(form->CurrencyEdit1->value().isZero());
    EXPECT_TRUE(form->ComboBox1->isEnabled());
}

TEST_F(PurchaseForm, AddGoodsRefusedWithoutWarehouse) {
    // The refusal comes before any dialog opens, so none is queued, and the focus goes to the box
    // that has to be filled.
    form->ComboBox1->setCurrentIndex(-1);
    press(form->BitBtn1);
    EXPECT_EQ(prompts.texts(), QStringList{"收货仓库不能为空！"});
    EXPECT_TRUE(form->ComboBox1->hasFocus());
}

TEST_F(PurchaseForm, LeavingWithLinesAsksToSave) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    queueExitChoice(3); // 取消: stays
    press(form->BitBtn4);
    EXPECT_TRUE(form->isVisible());
    queueExitChoice(2); // 否: closes without saving
    press(form->BitBtn4);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(workLines(), 1); // until the next opening empties it
    // Opening again is what empties the work table, so lines abandoned with 否 do not turn up in
    // the next receipt.
    form->prepare();
    EXPECT_EQ(workLines(), 0);
}

TEST_F(PurchaseForm, LeavingWithSaveWritesWithoutTheSuccessMessage) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    form->show();
    // Choice 1 saves on the way out. The save still asks for the status and the confirmation, and
    // the form closes only after it.
    queueExitChoice(1);
    queueStatus(1);
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn4);
    ASSERT_TRUE(modals.done());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(documents(), 1);
    EXPECT_FALSE(prompts.texts().contains("数据保存成功！"));
}

TEST_F(PurchaseForm, EntriesRegisteredUnderTheMainWindowNames) {
    // The registry is shared by the whole program. Clearing it first makes sure the names come
    // from this registration, and clearing it at the end leaves nothing for other tests.
    openers::clear();
    registerPurchasingOpeners();
    for (const char* name : {"药品进货入库", "药品进货退货", "采购单据查询"})
        EXPECT_TRUE(openers::has(name)) << name;
    openers::clear();
}

TEST_F(PurchaseForm, PrintsTheOpenReceiptAndAPendingOrder) {
    // Printing checks the supplier just as saving does, and a refusal must produce no preview.
    type(form->Edit1, "");
    press(form->SpeedButton10);
    EXPECT_EQ(prompts.last(), QString("供货商名称不能为空！"));
    EXPECT_TRUE(takePreviews().empty());

    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    // The receipt is not saved yet, so it prints under its previewed number, the one it then gets
    // when saved below.
    press(form->SpeedButton10);
    auto printed = takePreviews();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].pages.at(0).texts("QRLabel23"), QStringList{"CJ2503150001"});
    EXPECT_TRUE(printed[0].pages.at(0).texts().contains("阿莫西林"));

    queueStatus(2);
    press(form->BitBtn3);
    form->PageControl1->setCurrentIndex(1);
    press(form->SpeedButton2);
    // Previews are taken after each print, so a size of 1 counts just that press.
    printed = takePreviews();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].pages.at(0).texts("QRLabel23"), QStringList{"CJ2503150001"});

    // This prints the list of pending orders, not the current order, so the check looks for the
    // list's title as well as the number.
    press(form->SpeedButton6);
    printed = takePreviews();
    ASSERT_EQ(printed.size(), 1u);
    const QStringList texts = printed[0].pages.at(0).texts();
    EXPECT_TRUE(texts.contains("待审核进货单据清单"));
    EXPECT_TRUE(texts.contains("CJ2503150001"));
}

// "新商品添加": the goods dialog saves the new item and hands it to the purchase line dialog.
TEST_F(PurchaseForm, NewGoodsItemBecomesALine) {
    // The unit must be there before the goods dialog opens, or findText would give -1 and the item
    // would have no unit.
    db.insert("单位", {{"单位", "支"}});
    form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("药库"));
    QString code;
    modals.then<TspxxszsForm>([&](TspxxszsForm& d) {
        EXPECT_EQ(d.CallerMode, 3);
        EXPECT_EQ(d.IsNewRecord, 1);
        if (d.Edit2->text().isEmpty()) type(d.Edit2, "9001"); // no numeric code to follow
        code = d.Edit2->text();
        d.CategoryId = 1;
        d.Edit1->setText("西药");
        type(d.Edit3, "新药");
        d.ComboBox3->setCurrentIndex(d.ComboBox3->findText("支"));
        d.CurrencyEdit1->setValue(dec("6.5"));
        // Queued here because the line needs the code settled just above, and before the press
        // because saving the item leads to the line dialog.
        queuePurchaseLine({code, "6.5", "2", "N1", "2027", "1"});
        press(d.BitBtn1);
    });
    press(form->BitBtn2);
    ASSERT_TRUE(modals.done()) << prompts.texts().join("|").toStdString();
    ASSERT_EQ(workLines(), 1);
    EXPECT_EQ(db.scalar("select [商品编号] from [临时单据]").toString(), code);
    // 6.5 x 2 = 13, and the paid amount follows as it does for goods picked from the list.
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("13"));
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("13"));
}

// A pending order keeps the discount it was saved with until its audit, which decides again from the amount
// paid.
TEST_F(PurchaseForm, PendingDiscountDecidedAgainAtTheAudit) {
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}});
    form->CurrencyEdit2->setValue(dec("8"));
    queueStatus(2);
    // A pending save also asks about the difference: 10 due, 8 paid, and choice 2 stores the
    // remaining 2 as discount.
    queueDifference(2);
    press(form->BitBtn3);
    const QString no = "CJ2503150001";
    EXPECT_EQ(Decimal::fromVariant(header("优惠金额", no)), dec("2"));
    modals.then<TcgjhdjshForm>([](TcgjhdjshForm& d) {
        d.CurrencyEdit1->setValue(dec("10")); // paid in full: no difference question
        press(d.BitBtn1);
    });
    press(form->SpeedButton4);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(header("状态", no).toString(), QString("已审核"));
    // The audit has to write the zero over the stored discount of 2. Otherwise paid 10 and
    // discount 2 would exceed the 10 due.
    EXPECT_TRUE(Decimal::fromVariant(header("优惠金额", no)).isZero());
    EXPECT_TRUE(Decimal::fromVariant(header("欠款金额", no)).isZero());
    EXPECT_TRUE(payable().isZero());
}

TEST_F(PurchaseForm, SameGoodsTwiceGivesTwoLinesAndTwoPostings) {
    // Two batches of one item at different prices, 2.5 x 4 = 10 and 3 x 6 = 18. They must not be
    // merged, as each batch has its own stock and expiry.
    enter({{"A001", "2.5", "4", "P1", "2027", "5"}, {"A001", "3", "6", "P2", "2027", "6"}});
    EXPECT_EQ(workLines(), 2);
    EXPECT_EQ(db.scalar("select [序号] from [临时单据] where [产品批号]='P2'").toInt(), 2);
    queueStatus(1);
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    // The item's stock is the sum of both postings, 4 + 6, while each batch keeps its own part.
    EXPECT_EQ(goodsStock("A001"), dec("10"));
    EXPECT_EQ(batchStock("A001", "P1", "药库"), dec("4"));
    EXPECT_EQ(batchStock("A001", "P2", "药库"), dec("6"));
    EXPECT_EQ(num("select [成本价] from [商品信息] where [商品编号]='A001'"), dec("2.8")); // (10 + 18) / 10
}

} // namespace
