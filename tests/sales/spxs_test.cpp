// The sale form as a person uses it: sales of several goods entered through the add-goods and line dialogs
// and saved audited or pending, the customer's receivable and the goods' sales totals, the pending sales
// changed, deleted, printed and audited, each refusal of the save in its order, and a save that fails before
// its commit.
#include "app/shell/openers.h"
#include "documents/worklines.h"
#include "platform/db/connection.h"
#include "sales/registersales.h"
#include "sales/spxs.h"
#include "sales/spxsdjsh.h"
#include "tests/sales/salefixture.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// Drives the real form through queued answers. A press runs the whole chain of dialogs before it
// returns, so a test queues the dialog handlers and prompt answers first, presses, then checks
// that the modal queue is used up. The widget values, the shared work table and the database rows
// are then compared with each other.
class SaleForm : public SaleFormTest {
protected:
    // The base set-up comes first because it inserts the customer, the sale prices and the stocked
    // batches that the tests then sell through the prepared form.
    void SetUp() override {
        SaleFormTest::SetUp();
        form = std::make_unique<TspxsForm>();
        form->prepare();
        form->show();
        activate(form.get());
    }

    // Customer, warehouse and handler chosen, then the goods entered through the dialogs.
    void enter(const std::vector<SaleEntry>& entries, const QString& customer = "仁和诊所",
               const QString& warehouse = "药库") {
        type(form->Edit1, customer);
        form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(warehouse));
        form->ComboBox2->setCurrentIndex(form->ComboBox2->findText("张三"));
        // Must be queued before the press below, which opens the add-goods dialog and comes back
        // once it has closed. An ASSERT that fails in this helper leaves the helper alone, not the
        // calling test.
        queueSaleGoods(entries);
        press(form->BitBtn1);
        ASSERT_TRUE(modals.done());
    }
    // A difference of 0 means that no difference dialog is expected, which suits received equal to
    // due at cents; 1 takes the rest as debt, 2 as discount. The texts of that dialog are written
    // to seen during the press, so the list must outlive the call. The Ok answers the confirmation
    // that an audited save asks for.
    void saveAudited(int difference = 0, QStringList* seen = nullptr) {
        queueStatus(1);
        if (difference) queueDifference(difference, seen);
        prompts.answer(ui::Answer::Ok);
        press(form->BitBtn3);
        ASSERT_TRUE(modals.done());
    }
    // Queues neither a difference choice nor a prompt answer: a pending save asks for no
    // confirmation, and the received amount is expected to equal the due. A test with a part
    // payment queues its own dialogs instead.
    void savePending() {
        queueStatus(2);
        press(form->BitBtn3);
        ASSERT_TRUE(modals.done());
    }
    // Counts pending and audited headers alike, so a test that stocks up more goods has to allow
    // for its own purchases. The name does not hide the namespace of the same name in the tests,
    // because lookup before :: skips functions.
    int documents() { return db.count("单据汇总") - 2; } // the two purchases of the fixture

    // Built in SetUp, once the goods are stocked. As a member of the derived class it is destroyed
    // before whatever the base fixtures hold.
    std::unique_ptr<TspxsForm> form;
};

// A001 ×4 from the proposed batch A-04 at its preset price, B002 ×2, C003 ×1 at a typed price.
const std::vector<SaleEntry> kThreeGoods = {{"A001", "4"}, {"B002", "2"}, {"C003", "1", {}, "12.25"}};

TEST_F(SaleForm, SeveralGoodsSavedAuditedWithTheUnpaidPartAsDebt) {
    EXPECT_EQ(form->windowTitle(), QString("商品销售"));
    EXPECT_EQ(form->Edit1->text(), QString("普通客户"));
    EXPECT_EQ(form->Label2->text(), QString("单号：XS2503150001"));
    EXPECT_FALSE(form->BitBtn2->isVisible());
    enter(kThreeGoods);
    EXPECT_EQ(workLines(), 3);
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("38.25")); // 14 + 12 + 12.25
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("38.25"));
    // The warehouse is locked while the sale has lines, since their batches were picked from it.
    // The save empties the lines and unlocks it again, which the end of this test checks.
    EXPECT_FALSE(form->ComboBox1->isEnabled());

    // Set after the goods are entered, because entering them makes the received amount follow the
    // due. The gap is 38.25 - 30 = 8.25.
    form->CurrencyEdit2->setValue(dec("30"));
    type(form->Edit2, "KH-12");
    type(form->Edit3, "月中配货");
    QStringList difference;
    saveAudited(1, &difference);
    EXPECT_EQ(difference, (QStringList{"商品销售的实收金额小于应收金额，", "该单据客户欠款8.2500元",
                                       "该单据对客户优惠8.2500元"}));
    EXPECT_EQ(
        prompts.texts(),
        (QStringList{"单据保存后不能再修改，是否确认保存！\r\r管理员可以在往来帐目中整单删除错误的单据！",
                     "数据保存成功！"}));
    const QString no = "XS2503150001";
    const std::pair<const char*, QString> texts[] = {
        {"状态", "已审核"},       {"客户名称", "仁和诊所"}, {"仓库名称", "药库"},
        {"经办人", "张三"},       {"原始单号", "KH-12"},    {"备注", "月中配货"},
        {"业务类型", "商品销售"}, {"单据说明", "销售付款"}, {"销售类型", "商品销售付款"},
        {"单据类型", "销售单"},   {"客户对象", "2"},        {"开单日期", "2025-03-15"}};
    // Only as many leading characters as the expected text has are compared, so the opening date
    // matches by its day even when the stored value goes on with a time.
    for (const auto& [column, value] : texts)
        EXPECT_EQ(header(column, no).toString().left(value.size()), value) << column;
    EXPECT_EQ(headerAmount("应付金额", no), dec("38.25"));
    EXPECT_EQ(headerAmount("实付金额", no), dec("30"));
    EXPECT_EQ(headerAmount("欠款金额", no), dec("8.25"));
    EXPECT_TRUE(headerAmount("优惠金额", no).isZero());
    EXPECT_FALSE(header("退货", no).toBool());
    EXPECT_EQ(
        db.scalar("select count(*) from [单据明细] where [单据号]=:n and [数量]>0", {{"n", no}}).toInt(), 3);
    // No batch was typed for A001, so this shows that the proposed batch and its expiry month both
    // reach the stored line.
    EXPECT_EQ(
        db.scalar(
              "select [产品批号]||'/'||[有效期至] from [单据明细] where [单据号]=:n and [商品编号]='A001'",
              {{"n", no}})
            .toString(),
        QString("A-04/2025-04"));

    // The receivable takes only the unpaid 8.25, while the sales totals below take the full line
    // amounts whatever was paid.
    EXPECT_EQ(receivable(), dec("8.25"));
    EXPECT_EQ(sold("A001", "销售总数"), dec("4"));
    EXPECT_EQ(sold("A001", "销售总额"), dec("14"));
    EXPECT_EQ(sold("C003", "销售总额"), dec("12.25"));
    // Stock over both warehouses: 20 + 5 + 7 = 32 before the sale, 28 after. The 药库 row checked
    // further down leaves out the 7 of the other warehouse: 25 - 4 = 21.
    EXPECT_EQ(goodsStock("A001"), dec("28"));
    EXPECT_EQ(batchStock("A001", "A-04", "药库"), dec("1"));
    EXPECT_EQ(batchStock("A001", "A-06", "药库"), dec("20"));
    EXPECT_EQ(batchStock("B002", "B-12", "药库"), dec("28"));
    EXPECT_EQ(num("select [数量] from [商品库存] where [商品编号]='A001' and [收货仓库]='药库'"), dec("21"));
    EXPECT_EQ(db.count("销售单号"), 1);

    // Ready for the next sale: next number, empty lines and amounts, the party boxes kept.
    EXPECT_EQ(form->Label2->text(), QString("单号：XS2503150002"));
    EXPECT_EQ(workLines(), 0);
    EXPECT_TRUE(form->CurrencyEdit1->value().isZero());
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_TRUE(form->Edit3->text().isEmpty());
    EXPECT_EQ(form->Edit1->text(), QString("仁和诊所"));
    EXPECT_EQ(form->ComboBox2->currentText(), QString("张三"));
    EXPECT_TRUE(form->ComboBox1->isEnabled());
}

// The difference between received and due: what the dialog says and what the save and the receivable take.
TEST_F(SaleForm, PaymentDifferenceAsDebtOrDiscount) {
    // One payment of a sale worth 14.00. The amount text is due minus received, so it is negative
    // when more comes in than is owed; it stays null where no dialog may appear.
    struct Case {
        const char* paid;
        int choice; // 0: no dialog expected
        const char* amountText;
        const char* debt;
        const char* discount;
    };
    const Case cases[] = {
        {"14", 0, nullptr, "0", "0"},        {"10", 1, "4.0000", "4", "0"}, {"10", 2, "4.0000", "0", "4"},
        {"16.5", 1, "-2.5000", "-2.5", "0"}, // more received: balance lowered
        {"14.001", 0, nullptr, "0", "0"},    // equal at cents
    };
    // The cases run on one form and one customer, so the receivable builds up from case to case:
    // 0, 4, 4, 1.5, 1.5. The discount of the third case leaves it alone, and the overpayment of
    // the fourth lowers it by 2.5.
    Decimal expected;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        // The batch is named on purpose. Five sales of 4 use up exactly the 20 in A-06, so the
        // negative-stock question does not come up; the proposed A-04 holds only 5 and would fall
        // short at the second sale.
        enter({{"A001", "4", "A-06"}});
        form->CurrencyEdit2->setValue(dec(c.paid));
        QStringList seen;
        saveAudited(c.choice, &seen);
        if (c.choice) {
            // value(1) gives an empty string when the list is too short, so a dialog that was not
            // read fails the comparison instead of indexing out of range.
            EXPECT_EQ(seen.value(1), "该单据客户欠款" + QString(c.amountText) + "元");
        }
        // The counter is padded to four digits, giving XS2503150001 for the first case. It rises
        // once per case because each case posts one sale.
        const QString no = QString("XS250315%1").arg(++n, 4, 10, QChar('0'));
        EXPECT_EQ(headerAmount("欠款金额", no), dec(c.debt));
        EXPECT_EQ(headerAmount("优惠金额", no), dec(c.discount));
        expected += dec(c.debt);
        EXPECT_EQ(receivable(), expected);
    }
}

// Due starts at 14 + 12 = 26 with 20 received. Each later line change moves due and received by
// the same amount, so the debt of 6 lasts until the audit: 33/27 after the larger A001 line, 21/15
// without B002, 46/40 with C003.
TEST_F(SaleForm, PendingSaleChangedThenAudited) {
    enter({{"A001", "4"}, {"B002", "2"}});
    form->CurrencyEdit2->setValue(dec("20"));
    queueStatus(2);
    queueDifference(1);
    press(form->BitBtn3);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(prompts.texts(), QStringList{"数据保存成功！"}); // no confirmation for a pending sale
    const QString no = "XS2503150001";
    EXPECT_EQ(header("状态", no).toString(), QString("待审核"));
    EXPECT_EQ(headerAmount("欠款金额", no), dec("6")) << "the chosen debt is kept until the audit";
    // Saving as pending writes the order only: receivable, stock and sales totals wait for the
    // audit.
    EXPECT_TRUE(receivable().isZero());
    EXPECT_EQ(goodsStock("A001"), dec("32"));
    EXPECT_TRUE(sold("A001", "销售总数").isZero());
    EXPECT_EQ(form->Label21->text(), QString("仁和诊所"));
    // A reference to the shared dataset of order lines, not a copy. The buttons below act on its
    // current row, so each change is preceded by a locate.
    db::Dataset& lines = db.dm().ADOQ_djmxdjh;
    ASSERT_EQ(lines.recordCount(), 2);

    form->PageControl1->setCurrentIndex(1);
    // A001: 14.00 becomes 21.00 (6 from the same batch, with the stock question: A-04 holds 5).
    ASSERT_TRUE(lines.locate("商品编号", "A001"));
    modals.then<TspxsxgspForm>([](TspxsxgspForm& d) {
        EXPECT_EQ(d.EditMode, 3);
        EXPECT_EQ(d.WarehouseName, QString("药库"));
        EXPECT_EQ(d.OldLineTotal, dec("14"));
        EXPECT_EQ(d.Edit1->text(), QString("4"));
        EXPECT_EQ(d.Edit2->text(), QString("A-04"));
        // The batch still shows its full 5 although this order already holds 4 of it, since a
        // pending sale takes nothing from stock.
        EXPECT_EQ(d.BatchStock, dec("5"));
        type(d.Edit1, "6");
        press(d.BitBtn1);
    });
    // Answers the negative-stock question, asked while the line dialog is being confirmed because
    // 6 is more than the 5 in the batch. It has to be queued before the press that opens the
    // dialog.
    prompts.answer(ui::Answer::Ok);
    press(form->SpeedButton12);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(headerAmount("应付金额", no), dec("33"));
    EXPECT_EQ(headerAmount("实付金额", no), dec("27"));
    // B002 deleted.
    ASSERT_TRUE(lines.locate("商品编号", "B002"));
    prompts.answer(ui::Answer::Ok);
    press(form->SpeedButton13);
    EXPECT_EQ(prompts.last(), QString("是否要删除该商品信息？"));
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(headerAmount("应付金额", no), dec("21"));
    EXPECT_EQ(headerAmount("实付金额", no), dec("15"));
    // C003 added to the order from the order's warehouse.
    modals.then<TspxszjspForm>([this](TspxszjspForm& d) {
        EXPECT_EQ(d.CallerMode, 2);
        EXPECT_EQ(d.WarehouseName, QString("药库"));
        // Queued from inside the add-goods handler because the line dialog opens on top of it: the
        // first press below brings it up for the located goods, the second hands the staged line
        // to the order.
        queueSaleLine({"C003", "2"});
        ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "C003"));
        press(d.BitBtn1);
        press(d.BitBtn4);
    });
    press(form->SpeedButton11);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(headerAmount("应付金额", no), dec("46"));
    EXPECT_EQ(headerAmount("实付金额", no), dec("40"));

    // The audit with 40 received: the rest is decided again, here as debt.
    QStringList seen;
    modals.then<TspxsdjshForm>([this, &seen, no](TspxsdjshForm& d) {
        EXPECT_EQ(d.windowTitle(), QString("单据审核确认"));
        EXPECT_EQ(d.Label11->text(), no);
        EXPECT_EQ(d.Label12->text(), QString("仁和诊所"));
        EXPECT_EQ(d.Label13->text(), QString("2025-03-15"));
        EXPECT_EQ(d.Label14->text(), QString("药库"));
        EXPECT_EQ(d.Label15->text(), QString("张三"));
        EXPECT_EQ(d.Label19->text(), QString("46元"));
        EXPECT_EQ(d.CurrencyEdit1->value(), dec("40"));
        queueDifference(1, &seen);
        press(d.BitBtn1);
    });
    press(form->SpeedButton4);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(seen, (QStringList{"商品销售的实收金额小于应收金额，", "该单据客户欠款6.0000元",
                                 "该单据对客户优惠6.0000元"}));
    EXPECT_EQ(prompts.last(), QString("单据审核完成！"));
    EXPECT_EQ(header("状态", no).toString(), QString("已审核"));
    EXPECT_EQ(headerAmount("欠款金额", no), dec("6"));
    EXPECT_EQ(receivable(), dec("6"));
    // The audit posts the quantity accepted earlier even though it overdraws the batch: 5 - 6 =
    // -1.
    EXPECT_EQ(batchStock("A001", "A-04", "药库"), dec("-1"));
    EXPECT_EQ(batchStock("C003", "C-08", "药库"), dec("8"));
    EXPECT_EQ(sold("A001", "销售总数"), dec("6"));
    EXPECT_EQ(sold("C003", "销售总额"), dec("25"));
    EXPECT_TRUE(db.dm().ADODS_dshxsd.isEmpty());
    EXPECT_TRUE(form->Label21->text().isEmpty());
    EXPECT_EQ(db.count("销售单号"), 1) << "the audit takes no number";
}

TEST_F(SaleForm, AuditLeftWithoutChoosingChangesNothing) {
    enter({{"A001", "2"}});
    savePending();
    modals.then<TspxsdjshForm>([this](TspxsdjshForm& d) {
        d.CurrencyEdit1->setValue(dec("1"));
        // Received 1 against a due of 7 brings up the difference dialog; 0 leaves it without a
        // choice. The audit dialog must then stay open, so the handler closes it itself with the
        // second button.
        queueDifference(0);
        press(d.BitBtn1);
        EXPECT_TRUE(d.isVisible());
        press(d.BitBtn2);
    });
    press(form->SpeedButton4);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(header("状态", "XS2503150001").toString(), QString("待审核"));
    EXPECT_EQ(goodsStock("A001"), dec("32"));
}

// A deleted pending sale keeps its number issued; the next sale takes the following one.
TEST_F(SaleForm, DeletingAPendingSaleKeepsItsNumberIssued) {
    enter({{"A001", "2"}});
    savePending();
    prompts.clear();
    prompts.answer(ui::Answer::Ok);
    press(form->SpeedButton3);
    EXPECT_EQ(
        prompts.last(),
        QString("说明：\r此处删除单据后并不会使库存及帐务发生变化。\r单据只有在“往来帐务”中进行删除操作，\r"
                "才会使商品库存和相应帐务发生变化！\r\r确定要删除该“待审核”的单据吗？"));
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(db.count("销售单号"), 1);
    EXPECT_TRUE(form->Label21->text().isEmpty());
    // The issued number outlives its order: the header is gone, but its row in the number table
    // stays, so the form offers 0002 and not 0001 again.
    EXPECT_EQ(form->Label2->text(), QString("单号：XS2503150002"));
    enter({{"B002", "1"}});
    saveAudited();
    EXPECT_EQ(header("状态", "XS2503150002").toString(), QString("已审核"));
}

TEST_F(SaleForm, PendingListSearchAndPrint) {
    enter({{"A001", "2"}});
    savePending();
    // The customer must exist before the sale is saved, because the save refuses a name it does
    // not find.
    db.insert("客户", {{"客户名称", "百草堂"}, {"我方应收金额", 0}});
    enter({{"B002", "1"}}, "百草堂");
    savePending();
    db::Dataset& orders = db.dm().ADODS_dshxsd;
    // The search covers customer, handler and number. A percent sign or a quote finds nothing, so
    // both count as plain text and not as a wildcard or the end of a string; an empty box brings
    // all the orders back.
    for (const auto& [text, rows] : std::vector<std::pair<QString, int>>{
             {"百草", 1}, {"%", 0}, {"'", 0}, {"张三", 2}, {"0001", 1}, {"", 2}}) {
        form->Edit4->setText(text);
        press(form->BitBtn5);
        EXPECT_EQ(orders.recordCount(), rows) << text.toStdString();
    }
    form->Edit4->setText("仁和");
    press(form->BitBtn5);
    EXPECT_EQ(form->Label21->text(), QString("仁和诊所"));
    press(form->SpeedButton6);
    auto printed = takePreviews();
    ASSERT_EQ(printed.size(), 1u);
    const QStringList texts = printed[0].pages.at(0).texts();
    EXPECT_TRUE(texts.contains("待审核销售单据清单"));
    EXPECT_TRUE(texts.contains("XS2503150001"));
    EXPECT_FALSE(texts.contains("XS2503150002")) << "only what the search lets through";
    EXPECT_TRUE(texts.contains("记录数：1"));
    EXPECT_TRUE(texts.contains("待审核"));
    // The sums too cover only the rows printed (the other pending sale is 6.00).
    EXPECT_EQ(printed[0].pages.at(0).texts("Sum_应收金额"), QStringList{"7"});
    EXPECT_EQ(printed[0].pages.at(0).texts("Sum_实收金额"), QStringList{"7"});
    // Outlined cells, and the summary's dashes under the number and kind, the handler and operator.
    const report::Page& page = printed[0].pages.at(0);
    EXPECT_TRUE(detailCellsOutlined(page));
    EXPECT_EQ(page.texts("QRLabelDashes1"), QStringList{"--------------"});
    EXPECT_EQ(page.texts("QRLabelDashes2"), QStringList{"----------"});
    EXPECT_TRUE(inCellUnder(page, "QRLabel14", "Head_开单日期", "Head_客户名称"));
    EXPECT_TRUE(inCellUnder(page, "QRLabelDashes1", "Head_单据号", "Head_单据类型"));
    EXPECT_TRUE(inCellUnder(page, "Sum_应收金额", "Head_应收金额", "Head_应收金额"));
    EXPECT_TRUE(inCellUnder(page, "QRLabelDashes2", "Head_经办人", "Head_操作员"));
}

// Each refusal of the save in its order, with the focus where it says; nothing is written and the lines stay.
TEST_F(SaleForm, SaveRefusalsInOrder) {
    press(form->BitBtn3);
    EXPECT_EQ(prompts.last(), QString("单据中没有业务发生不能保存！"));
    enter({{"A001", "2"}});
    // Puts back valid choices between the cases, so that each refusal comes from the one field its
    // case spoils. Each row below gives the change, the expected message and the box that gets the
    // focus.
    const auto restore = [this] {
        form->Edit1->setText("仁和诊所");
        form->ComboBox1->setCurrentIndex(0);
        form->ComboBox2->setCurrentIndex(0);
    };
    expectSaveRefusals(
        form->BitBtn3, restore,
        {
            {[this] { form->Edit1->setText("  "); }, "客户名称不能为空！", form->Edit1},
            {[this] { form->ComboBox1->setCurrentIndex(-1); }, "出货仓库不能为空！", form->ComboBox1},
            {[this] { form->ComboBox2->setCurrentIndex(-1); }, "经办人不能为空！", form->ComboBox2},
            {[this] { form->Edit1->setText("无此客户"); }, "客户名称不正确，请重新输入！", form->Edit1},
        },
        ui::Icon::Error);
    // Left at the state question, the difference question or the confirmation: nothing written.
    restore();
    // The sale is worth 7, so receiving 5 makes the save ask the difference question as well; with
    // full payment that exit could not be tried.
    form->CurrencyEdit2->setValue(dec("5"));
    leaveSaveAtEachQuestion(form->BitBtn3);
    EXPECT_EQ(documents(), 0);
    // The number shown on the form is only a preview: a save left at a question issues none.
    EXPECT_EQ(db.count("销售单号"), 0);
    EXPECT_EQ(workLines(), 1);
    EXPECT_TRUE(receivable().isZero());

    // "添加商品" without a warehouse.
    documents::EmptyWorkTable(db.dm().ADODS_tmpdj);
    form->ComboBox1->setCurrentIndex(-1);
    prompts.clear();
    press(form->BitBtn1);
    EXPECT_EQ(prompts.texts(), QStringList{"出货仓库不能为空！"});
    EXPECT_TRUE(form->ComboBox1->hasFocus());
}

// A failure inside the save leaves the database, the work table and the form as they were; saving again
// posts once.
TEST_F(SaleForm, FailedSaveLeavesNothingHalfWritten) {
    enter(kThreeGoods);
    form->CurrencyEdit2->setValue(dec("30"));
    // The hook throws just before the commit, when the writes of the save have been made, so the
    // checks below prove that they are rolled back together, the issued number included.
    documents::setBeforeCommitHook([] { throw db::DbError("disk I/O error"); });
    saveAudited(1);
    EXPECT_TRUE(prompts.last().contains("disk I/O error"));
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(db.scalar("select count(*) from [单据明细] where [单据号] like 'XS%'").toInt(), 0);
    EXPECT_EQ(db.count("销售单号"), 0);
    EXPECT_TRUE(receivable().isZero());
    EXPECT_EQ(goodsStock("A001"), dec("32"));
    EXPECT_EQ(batchStock("A001", "A-04", "药库"), dec("5"));
    EXPECT_TRUE(sold("A001", "销售总数").isZero());
    EXPECT_EQ(workLines(), 3);
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("30"));

    // The hook stays set until it is replaced, so it must be emptied before the second attempt.
    // That attempt asks its questions again, and the stock of 28 instead of 24 shows that the
    // goods left once.
    documents::setBeforeCommitHook({});
    saveAudited(1);
    EXPECT_EQ(prompts.last(), QString("数据保存成功！"));
    EXPECT_EQ(documents(), 1);
    EXPECT_EQ(goodsStock("A001"), dec("28"));
    EXPECT_EQ(receivable(), dec("8.25"));
}

// Goods leave from their own batch whatever it holds: a batch the warehouse lacks gets a negative row with
// the sale's date, and a warehouse without the goods a negative stock row.
TEST_F(SaleForm, OverdrawnAndMissingBatchesGoNegative) {
    db.addBatch("B002", "B-00", "门诊药房", "2026-01", 0);
    // Queued ahead of the entry, because the question comes up while the line is being entered and
    // not at the save: the batch holds 0 and 3 are sold.
    prompts.answer(ui::Answer::Ok);
    enter({{"B002", "3", "B-00"}}, "仁和诊所", "门诊药房");
    EXPECT_EQ(prompts.last(), QString("库存数量小于销售数量，将产生负库存，确定执行吗？"));
    form->DateEdit1->setDate(QDate(2025, 3, 10));
    EXPECT_EQ(form->Label2->text(), QString("单号：XS2503100001")) << "the preview follows the date";
    saveAudited();
    EXPECT_EQ(batchStock("B002", "B-00", "门诊药房"), dec("-3"));
    EXPECT_EQ(num("select [数量] from [商品库存] where [商品编号]='B002' and [收货仓库]='门诊药房'"),
              dec("-3"));
    EXPECT_EQ(goodsStock("B002"), dec("27"));
    EXPECT_EQ(header("开单日期", "XS2503100001").toString().left(10), QString("2025-03-10"));
}

TEST_F(SaleForm, LineChangeOnTheOpenSaleMovesTheAmounts) {
    enter({{"A001", "2", "A-06"}, {"B002", "1"}}); // 7 + 6
    // Set apart from the due on purpose, to show what a line change does to the received amount.
    form->CurrencyEdit2->setValue(dec("1"));
    ASSERT_TRUE(db.dm().ADODS_tmpdj.locate("商品编号", "A001"));
    modals.then<TspxsxgspForm>([](TspxsxgspForm& d) {
        EXPECT_EQ(d.EditMode, 2);
        EXPECT_EQ(d.OldLineTotal, dec("7"));
        EXPECT_EQ(d.ExpiryText, QString("2025-06"));
        // The panel shows the stock of the chosen batch, 20, while the label checked next shows
        // the goods' stock over both warehouses, 32.
        EXPECT_EQ(d.Panel1->text(), QString("  当前库存：20    有效期至：2025-06"));
        EXPECT_EQ(d.Label17->text(), QString("32"));
        type(d.Edit1, "5");
        press(d.BitBtn1);
    });
    press(form->SpeedButton8);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("23.5"));
    // On the open sale the received amount is set to the new due, 17.5 + 6, and the 1 entered
    // before is lost. A pending order moves it by the change instead, which would have given 11.5.
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("23.5"));
    prompts.answer(ui::Answer::Ok);
    press(form->SpeedButton9);
    EXPECT_EQ(workLines(), 1);
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("6"));
    // B002 was the second line; once A001 is deleted the remaining line is numbered from 1 again.
    EXPECT_EQ(db.scalar("select [序号] from [临时单据]").toInt(), 1);
}

TEST_F(SaleForm, PrintsTheOpenSaleAndAPendingSale) {
    type(form->Edit1, "");
    press(form->SpeedButton10);
    EXPECT_EQ(prompts.last(), QString("客户名称不能为空！"));
    EXPECT_TRUE(takePreviews().empty());

    enter({{"A001", "4"}, {"B002", "2"}});
    type(form->Edit3, "送货上门");
    press(form->SpeedButton10);
    auto printed = takePreviews();
    ASSERT_EQ(printed.size(), 1u);
    const report::Page& open = printed[0].pages.at(0);
    EXPECT_EQ(open.texts("QRLabel1"), QStringList{"商品销售单"});
    EXPECT_EQ(open.texts("QRLabel23"), QStringList{"XS2503150001"});
    EXPECT_EQ(open.texts("QRLabel24"), QStringList{"药库"});
    EXPECT_EQ(open.texts("QRLabel25"), QStringList{"张三"});
    EXPECT_EQ(open.texts("QRLabel6"), QStringList{"购货"});
    EXPECT_EQ(open.texts("QRLabel27"), QStringList{"仁和诊所"}) << "the customer buys";
    EXPECT_EQ(open.texts("QRLabel28"), QStringList{"0571-3000"});
    EXPECT_EQ(open.texts("QRLabel29"), QStringList{"西湖路2号"});
    // The debt note stays blank because the received amount still equals the due. The pending
    // print below has 26 due and 20 received, and so shows 6.0000.
    EXPECT_EQ(open.texts("QRLabel30"), QStringList{""});
    EXPECT_EQ(open.texts("QRLabel20"), QStringList{"应收金额："});
    EXPECT_EQ(open.texts("QRLabel31"), QStringList{"贰拾陆元整"});
    EXPECT_EQ(open.texts("QRLabel40"), QStringList{"送货上门"});
    EXPECT_EQ(open.texts("QRDBText2"), (QStringList{"阿莫西林", "维生素C"}));
    EXPECT_EQ(open.texts("QRDBText5"), (QStringList{"A-04", "B-12"}));

    form->CurrencyEdit2->setValue(dec("20"));
    queueStatus(2);
    queueDifference(1);
    press(form->BitBtn3);
    form->PageControl1->setCurrentIndex(1);
    press(form->SpeedButton2);
    // Holds one preview again, so the earlier call has already handed over the print of the open
    // sale.
    printed = takePreviews();
    ASSERT_EQ(printed.size(), 1u);
    const report::Page& pending = printed[0].pages.at(0);
    EXPECT_EQ(pending.texts("QRLabel23"), QStringList{"XS2503150001"});
    EXPECT_EQ(pending.texts("QRLabel30"), QStringList{"此单欠款金额：6.0000元"});
    EXPECT_EQ(pending.texts("QRLabel32"), QStringList{"贰拾元整"});
    EXPECT_EQ(pending.texts("QRDBText2"), (QStringList{"阿莫西林", "维生素C"}));
}

TEST_F(SaleForm, LeavingWithLines) {
    enter({{"A001", "2"}});
    queueExitChoice(3); // 取消: stays
    press(form->BitBtn4);
    EXPECT_TRUE(form->isVisible());
    queueExitChoice(2); // 否: closes without saving
    press(form->BitBtn4);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(documents(), 0);
    form->prepare();
    // Closing without saving does not clear the work table; prepare does, so a form shown again
    // without it could still hold the old lines.
    EXPECT_EQ(workLines(), 0) << "the next opening empties the lines";

    form->show();
    enter({{"A001", "2"}});
    queueExitChoice(1);
    queueStatus(1);
    // Saving on the way out asks the same questions as the save button, state first and then the
    // confirmation, but closes without the success message.
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn4);
    ASSERT_TRUE(modals.done());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(documents(), 1);
    EXPECT_FALSE(prompts.texts().contains("数据保存成功！"));
    EXPECT_EQ(goodsStock("A001"), dec("30"));

    // "退出" of the second tab closes without a question, lines or not.
    form->prepare();
    form->show();
    enter({{"A001", "1"}});
    prompts.clear();
    form->PageControl1->setCurrentIndex(1);
    press(form->SpeedButton7);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(db.dm().ADODS_dshxsd.isOpen()) << "the form's lists are closed with it";
}

// The line dialog's second tab lists the goods item's sales, pending ones included, newest first.
TEST_F(SaleForm, SalesRecordOfTheGoodsItem) {
    enter({{"A001", "2"}});
    saveAudited();
    enter({{"A001", "3", {}, "4"}, {"B002", "1"}});
    savePending();
    ASSERT_TRUE(db.dm().ADODS_tmpdj.isEmpty());
    modals.then<TspxszjspForm>([this](TspxszjspForm& d) {
        // The handler for the inner dialog is queued before the press that opens it from the
        // add-goods dialog. It only reads the history and leaves with the second button, so no
        // line is staged.
        modals.then<TspxsxgspForm>([](TspxsxgspForm& l) {
            const db::Dataset* history = l.DBGrid2->dataset();
            ASSERT_TRUE(history && history->isOpen());
            EXPECT_EQ(history->fields(), (QStringList{"消费日期", "单据号", "销售单价", "数量", "总金额"}));
            // One row for each of the two A001 sales; the B002 line saved in the same pending
            // order is left out. The newer row shows the typed price: 3 at 4 makes 12.
            ASSERT_EQ(history->recordCount(), 2);
            EXPECT_EQ(history->value(0, 1).toString(), QString("XS2503150002"));
            EXPECT_EQ(Decimal::fromVariant(history->value(0, 2)), dec("4"));
            EXPECT_EQ(Decimal::fromVariant(history->value(0, 4)), dec("12"));
            EXPECT_EQ(history->value(1, 1).toString(), QString("XS2503150001"));
            EXPECT_EQ(history->value(1, 0).toString().left(10), QString("2025-03-15"));
            press(l.BitBtn2);
        });
        ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "A001"));
        press(d.BitBtn1);
        press(d.BitBtn5);
    });
    press(form->BitBtn1);
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(db.dm().ADOQ_xsspjl.isOpen()) << "closed with the line dialog";
}

TEST_F(SaleForm, EntryRegisteredUnderTheMainWindowName) {
    // The list of openers is shared beyond this test, so it is emptied first, to be sure the entry
    // comes from the registration below, and again at the end to leave nothing behind.
    openers::clear();
    registerSalesOpeners();
    EXPECT_TRUE(openers::has("药品批发零售"));
    openers::clear();
}

} // namespace
