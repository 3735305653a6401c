// The customer-return form as a person uses it: returns entered line by line through the add-goods and line
// dialogs, whole returns of a sale in both modes, the customer's balance in each case, each refusal in its
// order, the return list, and the road between the form and the sales query.
#include "documents/documents.h"
#include "platform/ui/prompt.h"
#include "sales/gkth.h"
#include "sales/gkthgjcx.h"
#include "sales/gkthxgsp.h"
#include "sales/gkthzjsp.h"
#include "sales/xsdjcx.h"
#include "tests/purchasing/formfixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

const QString kSaveQuestion =
    "单据保存后不能再修改，是否确认保存！\r\r管理员可以在往来帐目中整单删除错误的单据！";

class CustomerReturn : public DocumentFormTest {
protected:
    void SetUp() override {
        DocumentFormTest::SetUp();
        db.insert("客户", {{"客户名称", "老王"}, {"联系电话", "123"}, {"我方应收金额", 50}});
        db.conn().exec("update [商品信息] set [预设售价]=:p where [商品编号]='A001'", {{"p", 3.5}});
        db.conn().exec("update [商品信息] set [预设售价]=:p where [商品编号]='B002'", {{"p", 6}});
        // Stock in 药库: A001 in P1 (8, expiring 2027-05) and P0 (5, expiring 2026-11), B002 in V1; C003
        // only in 门诊药房.
        purchase("药库",
                 {{"A001", "阿莫西林", "0.25g*24", "盒", dec("2.5"), dec("8"), dec("20"), "P1", "2027-05"},
                  {"A001", "阿莫西林", "0.25g*24", "盒", dec("2.5"), dec("5"), dec("12.5"), "P0", "2026-11"},
                  {"B002", "维生素C", "100片", "瓶", dec("4"), dec("10"), dec("40"), "V1", "2026-12"}});
        purchase("门诊药房",
                 {{"C003", "板蓝根", "10g*20", "袋", dec("8"), dec("3"), dec("24"), "K1", "2027-01"}});
        form = std::make_unique<TgkthForm>();
        form->prepare();
        form->show();
        activate(form.get());
    }
    void TearDown() override { documents::setBeforeCommitHook({}); }

    void purchase(const QString& warehouse, const std::vector<documents::DocumentLine>& lines) {
        documents::DocumentHeader h;
        h.date = QDate(2025, 3, 1);
        h.partner = "华康医药";
        h.warehouse = warehouse;
        h.handler = "张三";
        h.operatorName = "超级用户";
        for (const auto& l : lines)
            h.due += l.amount;
        h.paid = h.due;
        documents::SaveDocument(db.conn(), documents::DocumentKind::Purchase, h, lines);
    }

    // A sale from 药库 to 老王: A001 4 × 20 from P1, B002 2 × 10 from V1 (due 100).
    QString sale(const Decimal& paid, const Decimal& debt = {}, const Decimal& discount = {},
                 documents::DocumentKind kind = documents::DocumentKind::Sale) {
        documents::DocumentHeader h;
        h.date = QDate(2025, 3, 10);
        h.partner = "老王";
        h.warehouse = "药库";
        h.handler = "李四";
        h.operatorName = "超级用户";
        h.remark = "批发";
        h.due = dec("100");
        h.paid = paid;
        h.debt = debt;
        h.discount = discount;
        return documents::SaveDocument(
            db.conn(), kind, h,
            {{"A001", "阿莫西林", "0.25g*24", "盒", dec("20"), dec("4"), dec("80"), "P1", "2027-05"},
             {"B002", "维生素C", "100片", "瓶", dec("10"), dec("2"), dec("20"), "V1", "2026-12"}});
    }

    Decimal receivable(const QString& customer = "老王") {
        return num("select [我方应收金额] from [客户] where [客户名称]=:m", {{"m", customer}});
    }
    Decimal goodsValue(const QString& column, const QString& code) {
        return num("select [" + column + "] from [商品信息] where [商品编号]=:c", {{"c", code}});
    }
    QVariant header(const QString& column, const QString& number) {
        return db.scalar("select [" + column + "] from [单据汇总] where [单据号]=:n", {{"n", number}});
    }
    bool returned(const QString& number) { return header("退货", number).toInt() == 1; }
    void choose(const QString& customer = "老王") {
        type(form->Edit1, customer);
        form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("药库"));
        form->ComboBox2->setCurrentIndex(form->ComboBox2->findText("张三"));
    }
    void startWholeReturn(const QString& number, WholeReturnMode mode) {
        ui::runGuarded([&] { sales::StartWholeReturn(number, mode); });
    }

    // The return line dialog: price when given, quantity, batch when given, then 确定.
    void queueLine(const Entry& e, std::function<void(TgkthxgspForm&)> check = {}) {
        modals.then<TgkthxgspForm>([e, check](TgkthxgspForm& d) {
            if (check) check(d);
            enterOutgoingLine(d, e);
        });
    }
    void queueGoods(const std::vector<Entry>& entries) {
        queueAddGoods<TgkthzjspForm>(entries, [this](const Entry& e) { queueLine(e); });
    }
    // Adds one line of A001 (10 × 10.00, batch P1) through the dialogs.
    void addHundred() {
        queueGoods({{"A001", "10", "10", "P1"}});
        press(form->BitBtn1);
        ASSERT_TRUE(modals.done());
    }
    void save() {
        prompts.answer(ui::Answer::Ok);
        press(form->BitBtn3);
    }

    std::unique_ptr<TgkthForm> form;
};

TEST_F(CustomerReturn, LineByLineReturnTakesGoodsBackAndStoresLinesNegated) {
    EXPECT_EQ(form->Label2->text(), QString("单号：XT2503150001"));
    EXPECT_EQ(form->Edit1->text(), QString("普通客户"));
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form->ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form->DateEdit2->text(), QString("2025-02-13"));
    EXPECT_EQ(form->DateEdit3->text(), QString("2025-03-15"));
    EXPECT_TRUE(db.dm().ADOQ_xsthd.isOpen());
    choose();
    const Decimal soldBefore = goodsValue("销售总数", "A001");
    modals.then<TgkthzjspForm>([this](TgkthzjspForm& d) {
        EXPECT_EQ(d.windowTitle(), QString("增加商品（销售退货）"));
        EXPECT_EQ(d.WarehouseName, QString("药库"));
        // Only the goods with a stock row in the warehouse are offered.
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 2);
        EXPECT_FALSE(d.DBGrid1->dataset()->locate("商品编号", "C003"));
        modals.then<TgkthxgspForm>([](TgkthxgspForm& l) {
            // The earliest expiry in the warehouse is proposed, the preset sale price is the return price.
            EXPECT_EQ(l.Edit2->text(), QString("P0"));
            EXPECT_EQ(l.BatchStock, dec("5"));
            EXPECT_EQ(l.ExpiryText, QString("2026-11"));
            EXPECT_EQ(l.Panel1->text(), QString("  当前库存：5    有效期至：2026-11"));
            EXPECT_EQ(l.CurrencyEdit1->value(), dec("3.5"));
            EXPECT_EQ(l.Edit1->text(), QString("1"));
            EXPECT_EQ(l.Label17->text(), QString("13"));
            EXPECT_EQ(l.PageControl1->currentIndex(), 0);
            EXPECT_EQ(l.DBGrid2->dataset(), &kelbDM().ADOQ_xsspjl);
            // No limit on the quantity: more than the batch holds is taken back without a question.
            type(l.Edit1, "20");
            press(l.BitBtn1);
        });
        ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "A001"));
        press(d.BitBtn1);
        queueLine({"B002", "0.125", "1", {}});
        ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "B002"));
        press(d.BitBtn1);
        press(d.BitBtn4);
    });
    press(form->BitBtn1);
    ASSERT_TRUE(modals.done());
    ASSERT_EQ(workLines(), 2);
    // 3.5 × 20 = 70.00 and 0.125 × 1 = 0.12 (halves to even).
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("70.12"));
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("70.12"));
    type(form->Edit2, "退回");
    save();
    EXPECT_EQ(prompts.texts(), (QStringList{kSaveQuestion, "数据保存成功！"}));

    const QString no = "XT2503150001";
    EXPECT_EQ(header("业务类型", no).toString(), QString("销售退货"));
    EXPECT_EQ(header("单据说明", no).toString(), QString("退货支出"));
    EXPECT_EQ(header("销售类型", no).toString(), QString("销售退货支出"));
    EXPECT_EQ(header("单据类型", no).toString(), QString("退货单"));
    EXPECT_EQ(header("状态", no).toString(), QString("已审核"));
    EXPECT_EQ(header("客户对象", no).toInt(), 2);
    EXPECT_EQ(header("仓库名称", no).toString(), QString("药库"));
    EXPECT_EQ(Decimal::fromVariant(header("应付金额", no)), dec("-70.12"));
    EXPECT_EQ(Decimal::fromVariant(header("实付金额", no)), dec("-70.12"));
    EXPECT_EQ(Decimal::fromVariant(header("欠款金额", no)), dec("0"));
    EXPECT_EQ(header("备注", no).toString(), QString("退回"));
    EXPECT_EQ(db.scalar("select count(*) from [销售退货单号] where [单据号]=:n", {{"n", no}}).toInt(), 1);
    EXPECT_EQ(num("select [数量] from [单据明细] where [单据号]=:n and [商品编号]='A001'", {{"n", no}}),
              dec("-20"));
    // Paid out in full: the receivable is untouched; the goods are back in the batch, their sales lowered.
    EXPECT_EQ(receivable(), dec("50"));
    EXPECT_EQ(batchStock("A001", "P0", "药库"), dec("25"));
    EXPECT_EQ(goodsStock("A001"), dec("33"));
    EXPECT_EQ(goodsValue("销售总数", "A001"), soldBefore - dec("20"));
    EXPECT_EQ(goodsValue("销售总额", "A001"), dec("-70"));

    EXPECT_EQ(form->Label2->text(), QString("单号：XT2503150002"));
    EXPECT_EQ(workLines(), 0);
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("0"));
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_EQ(form->Edit1->text(), QString("老王"));
    EXPECT_EQ(form->ComboBox2->currentText(), QString("张三"));

    // The list shows the return positive; its search takes the text literally.
    form->PageControl1->setCurrentIndex(1);
    press(form->BitBtn5);
    db::Dataset& list = db.dm().ADOQ_xsthd;
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(Decimal::fromVariant(list.value("应付金额")), dec("70.12"));
    EXPECT_EQ(list.text("单据类型"), QString("销售退货"));
    EXPECT_EQ(form->Label18->text(), no + "    老王");
    EXPECT_EQ(Decimal::fromVariant(db.dm().ADOQ_djmxdjh3.value("数量")), dec("20"));
    for (const auto& [text, rows] :
         std::vector<std::pair<QString, int>>{{"老", 1}, {"XT25", 1}, {"'", 0}, {"%", 0}, {"*", 0}}) {
        form->Edit3->setText(text);
        press(form->BitBtn5);
        EXPECT_EQ(list.recordCount(), rows) << text.toStdString();
    }
}

// What is not paid out is set against the receivable; more than due raises it.
TEST_F(CustomerReturn, TheUnpaidPartOfAReturnMovesTheReceivable) {
    struct Case {
        const char* paid;
        const char* debt;
        const char* balance;
    };
    for (const Case& c : {Case{"100", "0", "50"}, Case{"0", "-100", "-50"}, Case{"120", "20", "70"}}) {
        db.conn().exec("update [客户] set [我方应收金额]=50 where [客户名称]='老王'");
        choose();
        addHundred();
        form->CurrencyEdit2->setValue(dec(c.paid));
        const QString no = form->previewedNumber();
        save();
        EXPECT_EQ(prompts.last(), QString("数据保存成功！")) << c.paid;
        EXPECT_EQ(Decimal::fromVariant(header("欠款金额", no)), dec(c.debt)) << c.paid;
        EXPECT_EQ(receivable(), dec(c.balance)) << c.paid;
    }
    // The list and the stored document's print show the unpaid part positive.
    form->PageControl1->setCurrentIndex(1);
    press(form->BitBtn5);
    db::Dataset& list = db.dm().ADOQ_xsthd;
    ASSERT_TRUE(list.locate("单据号", "XT2503150002"));
    EXPECT_EQ(Decimal::fromVariant(list.value("欠款金额")), dec("100"));
    const report::LaidOutReport printed =
        LayoutDocumentReport(PrintedDocument::CustomerReturn, "XT2503150002");
    EXPECT_EQ(printed.pages.front().texts("QRLabel30"), QStringList{"此单欠款金额：100.0000元"});
    EXPECT_EQ(printed.pages.front().texts("QRLabel1"), QStringList{"顾客退货单"});
    // 查看单据 prints the chosen return of the list.
    ASSERT_TRUE(list.locate("单据号", "XT2503150003"));
    press(form->SpeedButton3);
    const std::vector<report::LaidOutReport> shown = takePreviews();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().pages.front().texts("QRLabel23"), QStringList{"XT2503150003"});
    EXPECT_EQ(shown.front().pages.front().texts("QRLabel30"), QStringList{"此单欠款金额：-20.0000元"});
}

TEST_F(CustomerReturn, ASaveKilledBeforeItsCommitLeavesNothingHalfWritten) {
    const QString source = sale(dec("100"));
    form->fillFromSource(source, false);
    form->CurrencyEdit2->setValue(dec("40"));
    const Decimal balance = receivable();
    documents::setBeforeCommitHook([] { throw db::DbError("disk I/O error"); });
    queueDifference(1);
    save();
    EXPECT_TRUE(prompts.last().contains("disk I/O error"));
    EXPECT_EQ(db.count("销售退货单号"), 0);
    EXPECT_EQ(db.scalar("select count(*) from [单据汇总] where [业务类型]='销售退货'").toInt(), 0);
    EXPECT_EQ(receivable(), balance);
    EXPECT_EQ(batchStock("A001", "P1", "药库"), dec("4"));
    EXPECT_FALSE(returned(source));
    EXPECT_EQ(workLines(), 2);
    EXPECT_EQ(form->SourceSaleNo, source);

    documents::setBeforeCommitHook({});
    queueDifference(1);
    save();
    EXPECT_EQ(prompts.last(), QString("数据保存成功！"));
    EXPECT_EQ(receivable(), balance - dec("60"));
    EXPECT_EQ(batchStock("A001", "P1", "药库"), dec("8"));
    EXPECT_TRUE(returned(source));
}

TEST_F(CustomerReturn, EachRefusalInItsOrderWritesNothing) {
    const auto refusal = [&](const QString& text) {
        prompts.clear();
        press(form->BitBtn3);
        EXPECT_EQ(prompts.texts(), QStringList{text});
        EXPECT_EQ(db.count("销售退货单号"), 0);
    };
    refusal("单据中没有业务发生不能保存！");
    choose();
    addHundred();
    // The warehouse box stays fixed while lines are entered for it.
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    // Each box emptied in turn refuses before the ones after it.
    type(form->Edit1, "  ");
    form->ComboBox1->setCurrentIndex(-1); // a whole return of a warehouse no longer listed
    form->ComboBox2->setCurrentIndex(-1);
    refusal("客户名称不能为空！");
    EXPECT_TRUE(form->Edit1->hasFocus());
    type(form->Edit1, "不认识");
    refusal("收货仓库不能为空！");
    EXPECT_TRUE(form->ComboBox1->hasFocus());
    form->ComboBox1->setCurrentIndex(0);
    refusal("经办人不能为空！");
    EXPECT_TRUE(form->ComboBox2->hasFocus());
    form->ComboBox2->setCurrentIndex(0);
    refusal("客户名称不正确，请重新输入！");
    EXPECT_TRUE(form->Edit1->hasFocus());
    type(form->Edit1, "老王");
    prompts.clear();
    prompts.answer(ui::Answer::Cancel);
    press(form->BitBtn3);
    EXPECT_EQ(prompts.texts(), QStringList{kSaveQuestion});
    EXPECT_EQ(db.count("销售退货单号"), 0);
    EXPECT_EQ(workLines(), 1);
}

TEST_F(CustomerReturn, PrintsTheOpenReturnAndRefusesAnEmptyCustomer) {
    type(form->Edit1, "");
    press(form->SpeedButton10);
    EXPECT_EQ(prompts.texts(), QStringList{"客户名称不能为空！"});
    EXPECT_TRUE(takePreviews().empty());
    choose();
    addHundred();
    type(form->Edit2, "破损");
    press(form->SpeedButton10);
    const std::vector<report::LaidOutReport> shown = takePreviews();
    ASSERT_EQ(shown.size(), 1u);
    const report::Page& page = shown.front().pages.front();
    EXPECT_EQ(page.texts("QRLabel1"), QStringList{"顾客退货单"});
    EXPECT_EQ(page.texts("QRLabel6"), QStringList{"退货"});
    EXPECT_EQ(page.texts("QRLabel36"), QStringList{"销货"});
    EXPECT_EQ(page.texts("QRLabel23"), QStringList{"XT2503150001"});
    EXPECT_EQ(page.texts("QRLabel27"), QStringList{"老王"});
    EXPECT_EQ(page.texts("QRLabel40"), QStringList{"破损"});
    EXPECT_EQ(page.texts("QRDBText1"), QStringList{"A001"});
}

TEST_F(CustomerReturn, AddingGoodsNeedsAWarehouse) {
    form->ComboBox1->clear();
    press(form->BitBtn1);
    EXPECT_EQ(prompts.texts(), QStringList{"收货仓库不能为空！"});
    EXPECT_EQ(modals.shownCount(), 0);
}

// 修改商品 asks for no warehouse: a whole return of a sale from a warehouse no longer listed leaves the box
// empty, and its lines can still be changed, keeping their batch and expiry.
TEST_F(CustomerReturn, ChangingALineWithAnEmptyWarehouseBox) {
    const QString source = sale(dec("100"));
    db.conn().exec("delete from [仓库] where [仓库名称]='药库'");
    ui::runGuarded([&] { sales::StartWholeReturn(source, WholeReturnMode::Fill); });
    ASSERT_EQ(workLines(), 2);
    ASSERT_TRUE(form->ComboBox1->currentText().isEmpty());
    modals.then<TgkthxgspForm>([](TgkthxgspForm& d) {
        EXPECT_TRUE(d.WarehouseName.isEmpty());
        EXPECT_EQ(d.ExpiryText, QString("2027-05"));
        EXPECT_TRUE(d.BatchStock.isZero());
        type(d.Edit1, "3");
        press(d.BitBtn1);
    });
    press(form->SpeedButton8);
    ASSERT_TRUE(modals.done());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(num("select [数量] from [临时单据] where [商品编号]='A001'"), dec("3"));
    EXPECT_EQ(
        db.scalar("select [产品批号]||'/'||[有效期至] from [临时单据] where [商品编号]='A001'").toString(),
        QString("P1/2027-05"));
    // The save still wants the warehouse.
    type(form->Edit1, "老王");
    form->ComboBox2->setCurrentIndex(form->ComboBox2->findText("张三"));
    press(form->BitBtn3);
    EXPECT_EQ(prompts.last(), QString("收货仓库不能为空！"));
}

// Open mode (the sales query of the main window, the customer account window): a new form is prepared and
// shown for the sale; a discount taken back as discount leaves the balance where it was before the sale.
TEST_F(CustomerReturn, WholeReturnOfADiscountedSaleTakenAsDiscountLeavesTheBalance) {
    const Decimal before = receivable();
    const QString source = sale(dec("90"), {}, dec("10"));
    ASSERT_EQ(receivable(), before);
    form->hide();
    QStringList question;
    modals.then<TgkthForm>([&](TgkthForm& f) {
        EXPECT_EQ(f.SourceSaleNo, source);
        EXPECT_EQ(f.Edit1->text(), QString("老王"));
        EXPECT_EQ(f.ComboBox1->currentText(), QString("药库"));
        EXPECT_EQ(f.ComboBox2->currentText(), QString("李四"));
        EXPECT_EQ(f.Edit2->text(), QString("批发"));
        EXPECT_EQ(f.CurrencyEdit1->value(), dec("100"));
        EXPECT_EQ(f.CurrencyEdit2->value(), dec("90"));
        EXPECT_EQ(f.Label2->text(), QString("单号：XT2503150001"));
        EXPECT_EQ(workLines(), 2);
        EXPECT_EQ(db.scalar("select [序号] from [临时单据] where [商品编号]='B002'").toInt(), 2);
        EXPECT_EQ(kelbDM().ADOQ_xsthd.recordCount(), 0); // lists nothing until 查询
        queueDifference(2, &question);
        prompts.answer(ui::Answer::Ok);
        press(f.BitBtn3);
        EXPECT_EQ(prompts.last(), QString("数据保存成功！"));
        EXPECT_TRUE(f.SourceSaleNo.isEmpty());
        f.reject();
    });
    startWholeReturn(source, WholeReturnMode::Open);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(question.value(2), QString("该单据未退部分作为原单优惠10.0000元"));
    EXPECT_TRUE(returned(source));
    EXPECT_EQ(receivable(), before);
    const QString no = "XT2503150001";
    EXPECT_EQ(Decimal::fromVariant(header("欠款金额", no)), dec("0"));
    EXPECT_EQ(Decimal::fromVariant(header("优惠金额", no)), dec("-10"));
    EXPECT_EQ(batchStock("A001", "P1", "药库"), dec("8"));
    EXPECT_EQ(goodsValue("销售总数", "A001"), dec("0"));

    // A second whole return of it is refused.
    prompts.clear();
    const int shown = modals.shownCount();
    startWholeReturn(source, WholeReturnMode::Open);
    EXPECT_EQ(prompts.texts(), QStringList{"该单据已经进行过整单退货，不能重复退货！"});
    EXPECT_EQ(modals.shownCount(), shown);
}

// Another program on the same file returns the same sale whole while this form's save question is on
// screen: the save finds the sale marked and writes nothing.
TEST_F(CustomerReturn, WholeReturnSavedMeanwhileElsewhereIsRefused) {
    const QString source = sale(dec("100"));
    ui::runGuarded([&] { sales::StartWholeReturn(source, WholeReturnMode::Fill); });
    ASSERT_EQ(workLines(), 2);
    choose();
    const Decimal stock = batchStock("A001", "P1", "药库");
    prompts.answer(ui::Answer::Ok, [&] {
        documents::DocumentHeader h;
        h.date = QDate(2025, 3, 15);
        h.partner = "老王";
        h.warehouse = "药库";
        h.handler = "李四";
        h.due = h.paid = dec("80");
        h.sourceNumber = source;
        documents::SaveDocument(
            *db.openAnother(), documents::DocumentKind::CustomerReturn, h,
            {{"A001", "阿莫西林", "0.25g*24", "盒", dec("20"), dec("4"), dec("80"), "P1", "2027-05"}});
    });
    press(form->BitBtn3);
    EXPECT_EQ(prompts.texts(), (QStringList{kSaveQuestion, "该单据已经进行过整单退货，不能重复退货！"}));
    EXPECT_EQ(db.count("销售退货单号"), 1) << "only the other program's return";
    EXPECT_EQ(batchStock("A001", "P1", "药库"), stock + dec("4")) << "taken back once";
    EXPECT_EQ(workLines(), 2);
}

TEST_F(CustomerReturn, WholeReturnOfASaleOnCreditTakenAsDebtClearsTheDebt) {
    const Decimal before = receivable();
    const QString source = sale(dec("90"), dec("10"));
    ASSERT_EQ(receivable(), before + dec("10"));
    // The fill of the form's own 整单退货 (driven whole in the road test).
    form->fillFromSource(source, false);
    queueDifference(1);
    save();
    EXPECT_EQ(receivable(), before);
    EXPECT_TRUE(returned(source));
}

TEST_F(CustomerReturn, WholeReturnFromOutsideNeedsTheRightToCustomerReturns) {
    const QString source = sale(dec("100"));
    db.addOperator("小李", "pw", {"药品顾客退货"});
    db.signIn("小李");
    form->hide();
    startWholeReturn(source, WholeReturnMode::Open);
    EXPECT_EQ(prompts.texts(), QStringList{"对不起，您无权进行药品顾客退货！"});
    EXPECT_EQ(modals.shownCount(), 0);
    EXPECT_FALSE(returned(source));
}

TEST_F(CustomerReturn, WholeReturnRefusesAPendingSaleAndEndsSilentlyOnOtherDocuments) {
    const QString pending = sale(dec("100"), {}, {}, documents::DocumentKind::PendingSale);
    startWholeReturn(pending, WholeReturnMode::Fill);
    EXPECT_EQ(prompts.texts(), QStringList{"该单据尚未审核，不能退货！"});
    prompts.clear();
    startWholeReturn("XS0000000000", WholeReturnMode::Fill);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(workLines(), 0);
    EXPECT_TRUE(form->SourceSaleNo.isEmpty());
}

// The form and the sales query open each other; neither is ever shown again from inside itself.
TEST_F(CustomerReturn, FormAndQueryNeverShowThemselvesFromInside) {
    const QString source = sale(dec("100"));
    // From the form: 整单退货 opens the query (fill mode), whose 整单退货 fills this form and closes.
    modals.then<TxsdjcxForm>([&](TxsdjcxForm& q) {
        EXPECT_EQ(q.OpenMode, 1);
        press(q.BitBtn2);
        ASSERT_EQ(q.ADOQ_yshxsd.recordCount(), 1);
        // The query's own way to the form is the fill: it does not open the query again.
        press(q.SpeedButton4);
    });
    press(form->BitBtn2);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(modals.shownCount(), 1);
    EXPECT_EQ(form->SourceSaleNo, source);
    EXPECT_EQ(workLines(), 2);
    EXPECT_FALSE(IsSalesQueryShown());
    // With lines in the form, 整单退货 asks for the save first.
    prompts.clear();
    press(form->BitBtn2);
    EXPECT_EQ(prompts.texts(), QStringList{"请先保存本次的退货单据！"});

    // From the main window's query: its 整单退货 shows a new form over it; that form's 整单退货 does not show
    // the query again.
    form->hide();
    form.reset();
    prompts.clear();
    const QString other = sale(dec("100"));
    modals.then<TxsdjcxForm>([&](TxsdjcxForm& q) {
        EXPECT_EQ(q.OpenMode, 2);
        press(q.BitBtn2);
        ASSERT_TRUE(q.ADOQ_yshxsd.locate("单据号", other));
        modals.then<TgkthForm>([&](TgkthForm& f) {
            EXPECT_EQ(f.SourceSaleNo, other);
            // The lines deleted, as a person would, so that only the query on screen stands in the way.
            prompts.answer(ui::Answer::Ok).answer(ui::Answer::Ok);
            press(f.SpeedButton9);
            press(f.SpeedButton9);
            ASSERT_EQ(kelbDM().ADODS_tmpdj.recordCount(), 0);
            press(f.BitBtn2);
            EXPECT_EQ(prompts.last(),
                      QString("销售单据查询已经打开，请退出本窗口后在其中选择要整单退货的单据！"));
            f.reject();
        });
        press(q.SpeedButton4);
        EXPECT_TRUE(q.isVisible()); // the query stays as it was
        OpenSalesQuery(2);          // never a second query over itself
        q.reject();
    });
    OpenSalesQuery(2);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(modals.shownCount(), 3);
}

TEST_F(CustomerReturn, ExitWithLinesAsksAndSavesOnChoiceOne) {
    const QString source = sale(dec("100"));
    form->fillFromSource(source, false);
    queueExitChoice(1);
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn4);
    EXPECT_TRUE(returned(source));
    EXPECT_EQ(db.count("销售退货单号"), 1);
    EXPECT_FALSE(form->isVisible());
}

// The line dialog's checks, and the amounts after a change of a line.
TEST_F(CustomerReturn, LineDialogChecksTheBatchAndChangesTheAmounts) {
    choose();
    addHundred();
    form->CurrencyEdit2->setValue(dec("1"));
    modals.then<TgkthxgspForm>([](TgkthxgspForm& d) {
        QStringList captions;
        for (const QLabel* l : d.GroupBox1->findChildren<QLabel*>())
            captions << l->text();
        EXPECT_TRUE(captions.contains("退货单价：")) << captions.join('|').toStdString();
        EXPECT_TRUE(captions.contains("数    量：")) << captions.join('|').toStdString();
        EXPECT_FALSE(captions.contains("数量："));
        EXPECT_EQ(d.EditMode, 2);
        EXPECT_EQ(d.OldLineTotal, dec("100"));
        EXPECT_EQ(d.Edit2->text(), QString("P1"));
        EXPECT_EQ(d.BatchStock, dec("8"));
        EXPECT_EQ(d.Label17->text(), QString("13")); // all warehouses
        type(d.Edit2, "");
        press(d.BitBtn1);
        type(d.Edit2, "没有");
        d.lookupBatch();
        press(d.BitBtn1);
        type(d.Edit2, "P1");
        d.lookupBatch();
        type(d.Edit1, "6");
        press(d.BitBtn1);
    });
    press(form->SpeedButton8);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(prompts.texts(),
              (QStringList{"产品批号不能为空！", "该批次商品在库存中不存在，请确认该批号是否正确！"}));
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("60"));
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("60"));
    EXPECT_EQ(num("select [数量] from [临时单据]"), dec("6"));
}

// Staged goods continue the numbering of the return's lines; "取消" with Choice 2 hands nothing over.
TEST_F(CustomerReturn, StagedGoodsFollowTheReturnsLines) {
    choose();
    queueGoods({{"A001", "1", "1", "P1"}, {"B002", "2", "1", {}}});
    press(form->BitBtn1);
    ASSERT_TRUE(modals.done());
    modals.then<TgkthzjspForm>([this](TgkthzjspForm& d) {
        for (const char* code : {"A001", "B002", "A001"}) {
            queueLine({code, "1", "2", {}});
            ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", code));
            press(d.BitBtn1);
        }
        press(d.BitBtn4);
    });
    press(form->BitBtn1);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(workLines(), 5);
    EXPECT_EQ(db.scalar("select group_concat([序号]) from [临时单据]").toString(), QString("1,2,3,4,5"));
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("9"));
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("9"));

    modals.then<TgkthzjspForm>([this](TgkthzjspForm& d) {
        queueLine({"A001", "1", "1", {}});
        ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "A001"));
        press(d.BitBtn1);
        queueExitChoice(2);
        press(d.BitBtn5);
    });
    press(form->BitBtn1);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(workLines(), 5);
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("9"));
}

// The search box filters both warehouse lists at once; "修改" changes the staged row in place.
TEST_F(CustomerReturn, AddGoodsSearchesBothListsAndChangesAStagedRow) {
    choose();
    modals.then<TgkthzjspForm>([this](TgkthzjspForm& d) {
        type(d.Edit1, "维生");
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 1);
        EXPECT_EQ(d.DBGrid2->dataset()->recordCount(), 1);
        type(d.Edit1, "'");
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 0);
        d.Edit1->clear();
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 2);
        queueLine({"A001", "2", "3", {}});
        ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "A001"));
        press(d.BitBtn1);
        modals.then<TgkthxgspForm>([](TgkthxgspForm& l) {
            EXPECT_EQ(l.EditMode, 1);
            EXPECT_FALSE(l.IsNewLine);
            EXPECT_EQ(l.Edit1->text(), QString("3"));
            EXPECT_EQ(l.Edit2->text(), QString("P0"));
            EXPECT_EQ(l.Label17->text(), QString("13")); // all warehouses
            type(l.Edit1, "4");
            press(l.BitBtn1);
        });
        press(d.BitBtn2);
        EXPECT_EQ(kelbDM().ADODS_tmpxzdj.recordCount(), 1);
        EXPECT_EQ(Decimal::fromVariant(kelbDM().ADODS_tmpxzdj.value("总金额")), dec("8"));
        press(d.BitBtn4);
    });
    press(form->BitBtn1);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(workLines(), 1);
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("8"));
}

TEST_F(CustomerReturn, AdvancedSearchFiltersTheReturnList) {
    for (const char* paid : {"100", "0"}) {
        choose();
        addHundred();
        form->CurrencyEdit2->setValue(dec(paid));
        save();
    }
    db.conn().exec("update [单据汇总] set [经办人]='李四' where [单据号]='XT2503150002'");
    form->PageControl1->setCurrentIndex(1);
    modals.then<TgkthgjcxForm>([](TgkthgjcxForm& d) {
        EXPECT_EQ(d.SearchTarget, 1);
        EXPECT_EQ(d.ComboBox1->itemText(0), QString("所有仓库"));
        EXPECT_EQ(d.ComboBox2->itemText(0), QString("所有经办人"));
        type(d.Edit1, "王");
        d.ComboBox2->setCurrentIndex(d.ComboBox2->findText("李四"));
        press(d.BitBtn1);
    });
    press(form->SpeedButton2);
    ASSERT_TRUE(modals.done());
    db::Dataset& list = db.dm().ADOQ_xsthd;
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.text("单据号"), QString("XT2503150002"));
    EXPECT_EQ(form->Label18->text(), QString("XT2503150002    老王"));
    EXPECT_EQ(db.dm().ADOQ_djmxdjh3.recordCount(), 1);
}

} // namespace
