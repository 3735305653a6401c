// The purchase-return form as a person uses it: returns entered line by line, whole returns from the purchase
// query in both modes and from outside, each refusal in its order, and the return list.
#include "documents/documents.h"
#include "platform/ui/prompt.h"
#include "purchasing/cgdjcx.h"
#include "purchasing/cgth.h"
#include "purchasing/cgthgjcx.h"
#include "tests/purchasing/formfixture.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

class ReturnForm : public DocumentFormTest {
protected:
    void SetUp() override {
        DocumentFormTest::SetUp();
        form = std::make_unique<TcgthForm>();
        form->prepare();
        form->show();
        activate(form.get());
    }

    // A stored purchase into 药库: A001 10 × 2.5 in batch P1, B002 3 × 4 in V1 (due 37).
    QString purchase(const Decimal& paid, const Decimal& debt = {}, const Decimal& discount = {},
                     documents::DocumentKind kind = documents::DocumentKind::Purchase) {
        documents::DocumentHeader h;
        h.date = QDate(2025, 3, 15);
        h.partner = "华康医药";
        h.warehouse = "药库";
        h.handler = "张三";
        h.operatorName = "超级用户";
        h.originalNumber = "GY-1";
        h.remark = "三月";
        h.due = dec("37");
        h.paid = paid;
        h.debt = debt;
        h.discount = discount;
        const std::vector<documents::DocumentLine> lines = {
            {"A001", "阿莫西林", "0.25g*24", "盒", dec("2.5"), dec("10"), dec("25"), "P1", "2027-05"},
            {"B002", "维生素C", "100片", "瓶", dec("4"), dec("3"), dec("12"), "V1", "2026-12"}};
        return documents::SaveDocument(db.conn(), kind, h, lines);
    }
    void choose(const QString& supplier = "华康医药") {
        type(form->Edit1, supplier);
        form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("药库"));
        form->ComboBox2->setCurrentIndex(form->ComboBox2->findText("张三"));
    }
    QVariant header(const QString& column, const QString& number) {
        return db.scalar("select [" + column + "] from [单据汇总] where [单据号]=:n", {{"n", number}});
    }
    bool returned(const QString& number) { return header("退货", number).toInt() == 1; }
    // Runs a whole return as an outside caller does (the supplier account window, the query's open mode).
    void startWholeReturn(const QString& number, WholeReturnMode mode) {
        ui::runGuarded([&] { StartWholeReturn(number, mode); });
    }

    std::unique_ptr<TcgthForm> form;
};

const QString kSaveQuestion =
    "单据保存后不能再修改，是否确认保存！\r\r管理员可以在往来帐目中整单删除错误的单据！";

TEST_F(ReturnForm, LineByLineReturnTakesGoodsOutAndStoresLinesNegated) {
    const QString source = purchase(dec("37"));
    EXPECT_EQ(form->Label2->text(), QString("单号：CT2503150001"));
    choose();
    queueReturnGoods({{"A001", "3", "4", {}}});
    press(form->BitBtn1);
    ASSERT_TRUE(modals.done());
    ASSERT_EQ(workLines(), 1);
    EXPECT_EQ(db.scalar("select [产品批号] from [临时单据]").toString(),
              QString("P1")); // earliest expiry proposed
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("12"));
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("12"));
    form->CurrencyEdit2->setValue(dec("0")); // nothing refunded yet: the payable drops by the whole return
    type(form->Edit2, "破损");
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    EXPECT_EQ(prompts.texts(), (QStringList{kSaveQuestion, "数据保存成功！"}));

    const QString no = "CT2503150001";
    EXPECT_EQ(header("业务类型", no).toString(), QString("采购退货"));
    EXPECT_EQ(Decimal::fromVariant(header("应付金额", no)), dec("-12"));
    EXPECT_EQ(Decimal::fromVariant(header("实付金额", no)), dec("0"));
    EXPECT_EQ(Decimal::fromVariant(header("欠款金额", no)), dec("-12"));
    EXPECT_TRUE(header("原始单号", no).toString().isEmpty());
    EXPECT_EQ(header("备注", no).toString(), QString("破损"));
    EXPECT_EQ(Decimal::fromVariant(db.scalar("select [数量] from [单据明细] where [单据号]=:n", {{"n", no}})),
              dec("-4"));
    EXPECT_EQ(
        Decimal::fromVariant(db.scalar("select [总金额] from [单据明细] where [单据号]=:n", {{"n", no}})),
        dec("-12"));
    EXPECT_EQ(payable(), dec("-12"));
    EXPECT_EQ(goodsStock("A001"), dec("6"));
    EXPECT_EQ(batchStock("A001", "P1", "药库"), dec("6"));
    EXPECT_FALSE(returned(source)); // an ordinary return marks nothing

    EXPECT_EQ(form->Label2->text(), QString("单号：CT2503150002"));
    EXPECT_EQ(workLines(), 0);
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_EQ(form->Edit1->text(), QString("华康医药"));

    // The list tab shows the return positive.
    form->PageControl1->setCurrentIndex(1);
    form->DateEdit2->setDate(QDate(2025, 3, 1));
    press(form->BitBtn5);
    db::Dataset& list = db.dm().ADOQ_thd;
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(Decimal::fromVariant(list.value("应收金额")), dec("12"));
    EXPECT_EQ(form->Label18->text(), no + "    华康医药");
    EXPECT_EQ(Decimal::fromVariant(db.dm().ADOQ_djmxdjh3.value("数量")), dec("4"));
    for (const auto& [text, rows] :
         std::vector<std::pair<QString, int>>{{"华康", 1}, {"CT25", 1}, {"'", 0}, {"%", 0}, {"[", 0}}) {
        form->Edit3->setText(text);
        press(form->BitBtn5);
        EXPECT_EQ(list.recordCount(), rows) << text.toStdString();
    }
}

// Open mode: the form is prepared and shown for the purchase; its save marks the purchase, and a second whole
// return of it is refused.
TEST_F(ReturnForm, WholeReturnOpenedFromOutsideMarksThePurchaseOnce) {
    const QString source = purchase(dec("37"));
    form->hide();
    modals.then<TcgthForm>([&](TcgthForm& f) {
        EXPECT_EQ(f.SourcePurchaseNo, source);
        EXPECT_EQ(f.Edit1->text(), QString("华康医药"));
        EXPECT_EQ(f.ComboBox1->currentText(), QString("药库"));
        EXPECT_EQ(f.ComboBox2->currentText(), QString("张三"));
        EXPECT_EQ(f.Edit2->text(), QString("三月"));
        EXPECT_EQ(f.CurrencyEdit1->value(), dec("37"));
        EXPECT_EQ(f.CurrencyEdit2->value(), dec("37"));
        EXPECT_EQ(f.Label2->text(), QString("单号：CT2503150001"));
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        EXPECT_EQ(workLines(), 2);
        prompts.answer(ui::Answer::Ok);
        press(f.BitBtn3);
        EXPECT_TRUE(f.SourcePurchaseNo.isEmpty());
        press(f.BitBtn4);
    });
    startWholeReturn(source, WholeReturnMode::Open);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(prompts.last(), QString("数据保存成功！"));
    EXPECT_TRUE(returned(source));
    EXPECT_TRUE(goodsStock("A001").isZero());
    EXPECT_TRUE(batchStock("B002", "V1", "药库").isZero());
    EXPECT_TRUE(header("原始单号", "CT2503150001").toString().isEmpty());
    EXPECT_TRUE(payable().isZero());

    prompts.clear();
    startWholeReturn(source, WholeReturnMode::Open);
    EXPECT_EQ(prompts.texts(), QStringList{"该单据已经进行过整单退货，不能重复退货！"});
    EXPECT_EQ(modals.shownCount(), 1);
}

// Fill mode: the form's 整单退货 opens the purchase query, whose 整单退货 fills this form and closes the
// query.
TEST_F(ReturnForm, WholeReturnPickedInTheQueryFillsTheOpenForm) {
    const QString source = purchase(dec("37"));
    choose("普通供货商");
    form->DateEdit1->setDate(QDate(2025, 3, 14));
    modals.then<TcgdjcxForm>([&](TcgdjcxForm& q) {
        EXPECT_EQ(q.OpenMode, 1);
        press(q.BitBtn2);
        ASSERT_TRUE(q.ADOQ_yshjhd.locate("单据号", source));
        press(q.SpeedButton4);
        EXPECT_FALSE(q.isVisible());
    });
    press(form->BitBtn2);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(form->SourcePurchaseNo, source);
    EXPECT_EQ(form->Edit1->text(), QString("华康医药"));
    EXPECT_EQ(workLines(), 2);
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("37"));
    // The date and its number stay as the operator left them.
    EXPECT_EQ(form->DateEdit1->text(), QString("2025-03-14"));
    EXPECT_EQ(form->Label2->text(), QString("单号：CT2503140001"));

    // Lines present: a second whole return is refused before the query opens.
    press(form->BitBtn2);
    EXPECT_EQ(prompts.last(), QString("请先保存本次的退货单据！"));
    EXPECT_EQ(modals.shownCount(), 1);

    // Deleting a line does not forget the source: the save still marks it.
    db.dm().ADODS_tmpdj.first();
    prompts.answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    press(form->SpeedButton9);
    EXPECT_EQ(workLines(), 1);
    press(form->BitBtn3);
    EXPECT_EQ(prompts.last(), QString("数据保存成功！"));
    EXPECT_TRUE(returned(source));
}

// The query ↔ return-form road: the return form opened from a query does not show the query again.
TEST_F(ReturnForm, QueryIsNotShownAgainFromTheReturnFormItOpened) {
    const QString source = purchase(dec("37"));
    form->hide();
    modals.then<TcgdjcxForm>([&](TcgdjcxForm& q) {
        press(q.BitBtn2);
        ASSERT_TRUE(q.ADOQ_yshjhd.locate("单据号", source));
        modals.then<TcgthForm>([&](TcgthForm& f) {
            EXPECT_EQ(f.SourcePurchaseNo, source);
            prompts.answer(ui::Answer::Ok);
            press(f.BitBtn3); // saved: the work table is empty again
            press(f.BitBtn2);
            EXPECT_TRUE(prompts.last().startsWith("采购单据查询已经打开"));
            f.reject();
        });
        press(q.SpeedButton4);
        q.reject();
    });
    OpenPurchaseQuery(2);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(modals.shownCount(), 2);
    EXPECT_TRUE(returned(source));
}

TEST_F(ReturnForm, WholeReturnOfAPendingOrderIsRefused) {
    const QString pending = purchase(dec("37"), {}, {}, documents::DocumentKind::PendingPurchase);
    form->hide();
    startWholeReturn(pending, WholeReturnMode::Open);
    EXPECT_EQ(prompts.texts(), QStringList{"该单据尚未审核，不能退货！"});
    EXPECT_EQ(modals.shownCount(), 0);
    startWholeReturn("CJ2501010009", WholeReturnMode::Open); // no such purchase: silent
    EXPECT_EQ(prompts.texts().size(), 1);
}

// A purchase given a discount, returned whole: the unrefunded part taken as that discount leaves the supplier
// where it stood before the purchase; taken as debt it lowers the payable.
TEST_F(ReturnForm, UnrefundedPartOfAWholeReturnAsDiscountOrDebt) {
    struct Case {
        int choice;
        const char* payableAfter;
        const char* debt;
        const char* discount;
    };
    for (const Case& c : {Case{2, "0", "0", "-5"}, Case{1, "-5", "-5", "0"}}) {
        SCOPED_TRACE(c.choice);
        db.conn().exec("update [供货商] set [我方应付金额]=0");
        const QString source = purchase(dec("32"), {}, dec("5"));
        ASSERT_TRUE(payable().isZero());
        ui::runGuarded([&] { StartWholeReturn(source, WholeReturnMode::Fill); });
        ASSERT_EQ(form->CurrencyEdit2->value(), dec("32"));
        QStringList seen;
        queueDifference(c.choice, &seen);
        prompts.answer(ui::Answer::Ok);
        press(form->BitBtn3);
        ASSERT_TRUE(modals.done());
        EXPECT_EQ(seen.value(1), QString("该单据未退部分作为供货商欠款5.0000元"));
        EXPECT_EQ(payable(), dec(c.payableAfter));
        const QString no = db.scalar("select max([单据号]) from [退货单号]").toString();
        EXPECT_EQ(Decimal::fromVariant(header("欠款金额", no)), dec(c.debt));
        EXPECT_EQ(Decimal::fromVariant(header("优惠金额", no)), dec(c.discount));
        EXPECT_TRUE(returned(source));
    }
}

// A whole return is checked against batch stock at its save: goods sold since cannot be sent back. The
// refusal comes before the save question.
TEST_F(ReturnForm, WholeReturnBeyondBatchStockIsRefusedAtTheSave) {
    const QString source = purchase(dec("37"));
    db.conn().exec("update [批号库存] set [库存数量]=2 where [商品编号]='A001'");
    ui::runGuarded([&] { StartWholeReturn(source, WholeReturnMode::Fill); });
    ASSERT_EQ(workLines(), 2);
    prompts.clear();
    press(form->BitBtn3);
    ASSERT_EQ(prompts.shown().size(), 1u) << "no question before the refusal";
    EXPECT_EQ(prompts.shown().front().icon, ui::Icon::Exclamation);
    const QString refusal = prompts.last();
    EXPECT_TRUE(refusal.startsWith("库存数量小于采购退货数量，不允许退货！")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("阿莫西林")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("P1")) << refusal.toStdString();
    EXPECT_EQ(db.count("退货单号"), 0);
    EXPECT_FALSE(returned(source));
    EXPECT_EQ(workLines(), 2);
    EXPECT_EQ(batchStock("A001", "P1", "药库"), dec("2"));
}

// Another program on the same file saves a whole return of the same purchase, or takes from the batch,
// while this form's save question is on screen: the save finds it and writes nothing.
TEST_F(ReturnForm, WholeReturnSavedMeanwhileElsewhereIsRefused) {
    const QString source = purchase(dec("37"));
    ui::runGuarded([&] { StartWholeReturn(source, WholeReturnMode::Fill); });
    ASSERT_EQ(workLines(), 2);
    choose();
    prompts.answer(ui::Answer::Ok, [&] {
        documents::DocumentHeader h;
        h.date = QDate(2025, 3, 15);
        h.partner = "华康医药";
        h.warehouse = "药库";
        h.handler = "李四";
        h.due = h.paid = dec("12");
        h.sourceNumber = source;
        documents::SaveDocument(
            *db.openAnother(), documents::DocumentKind::PurchaseReturn, h,
            {{"B002", "维生素C", "100片", "瓶", dec("4"), dec("3"), dec("12"), "V1", "2026-12"}});
    });
    press(form->BitBtn3);
    EXPECT_EQ(prompts.texts(), (QStringList{kSaveQuestion, "该单据已经进行过整单退货，不能重复退货！"}));
    EXPECT_EQ(db.count("退货单号"), 1) << "only the other program's return";
    EXPECT_EQ(goodsStock("A001"), dec("10"));
    EXPECT_EQ(workLines(), 2);
    EXPECT_EQ(form->SourcePurchaseNo, source);
}

TEST_F(ReturnForm, BatchTakenMeanwhileElsewhereIsRefused) {
    purchase(dec("37"));
    choose();
    queueReturnGoods({{"A001", nullptr, "8", {}}});
    press(form->BitBtn1);
    ASSERT_EQ(workLines(), 1);
    prompts.answer(ui::Answer::Ok, [&] {
        db.openAnother()->exec(
            "update [批号库存] set [库存数量]=5 where [商品编号]='A001' and [产品批号]='P1'");
    });
    press(form->BitBtn3);
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.texts().front(), kSaveQuestion);
    EXPECT_EQ(prompts.last(),
              "库存数量小于采购退货数量，不允许退货！\r商品编号：A001\r商品名称：阿莫西林\r产品批号：P1\r"
              "批次库存：5\r退货数量：8");
    EXPECT_EQ(db.count("退货单号"), 0);
    EXPECT_EQ(batchStock("A001", "P1", "药库"), dec("5"));
    EXPECT_EQ(workLines(), 1);
}

TEST_F(ReturnForm, SaveRefusalsInOrder) {
    purchase(dec("37"));
    press(form->BitBtn3);
    EXPECT_EQ(prompts.last(), QString("单据中没有业务发生不能保存！"));
    choose();
    queueReturnGoods({{"A001", nullptr, "1", {}}});
    press(form->BitBtn1);
    expectSaveRefusals(
        form->BitBtn3, [this] { choose(); },
        {
            {[this] { form->Edit1->clear(); }, "供货商名称不能为空！", form->Edit1},
            {[this] { form->ComboBox1->setCurrentIndex(-1); }, "出货仓库不能为空！", form->ComboBox1},
            {[this] { form->ComboBox2->setCurrentIndex(-1); }, "经办人不能为空！", form->ComboBox2},
            {[this] { form->Edit1->setText("无此供货商"); }, "供货商名称不正确，请重新输入！", form->Edit1},
        });
    choose();
    prompts.clear();
    prompts.answer(ui::Answer::Cancel);
    press(form->BitBtn3);
    EXPECT_EQ(prompts.texts(), QStringList{kSaveQuestion});
    EXPECT_EQ(db.count("退货单号"), 0);
    EXPECT_EQ(workLines(), 1);

    // 添加退货商品 and 修改商品 need the warehouse too.
    form->ComboBox1->setCurrentIndex(-1);
    for (QPushButton* b : {form->BitBtn1, form->SpeedButton8}) {
        prompts.clear();
        press(b);
        EXPECT_EQ(prompts.texts(), QStringList{"出货仓库不能为空！"});
    }
}

TEST_F(ReturnForm, ExitChoicesAndTheNextOpening) {
    const QString source = purchase(dec("37"));
    ui::runGuarded([&] { StartWholeReturn(source, WholeReturnMode::Fill); });
    queueExitChoice(2);
    press(form->BitBtn4);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(workLines(), 2); // kept until the next opening
    form->prepare();
    EXPECT_EQ(workLines(), 0);
    EXPECT_TRUE(form->SourcePurchaseNo.isEmpty());
    EXPECT_EQ(form->Edit1->text(), QString("普通供货商"));
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("0"));
}

TEST_F(ReturnForm, WholeReturnFromOutsideNeedsTheRight) {
    const QString source = purchase(dec("37"));
    form->hide();
    db.addOperator("王五", "pw-1", {"药品进货退货"});
    db.signIn("王五");
    startWholeReturn(source, WholeReturnMode::Open);
    EXPECT_EQ(prompts.texts(), QStringList{"对不起，您无权进行药品进货退货！"});
    EXPECT_EQ(modals.shownCount(), 0);
    EXPECT_FALSE(returned(source));
}

TEST_F(ReturnForm, PrintsTheOpenReturnAndAStoredOne) {
    const QString source = purchase(dec("37"));
    ui::runGuarded([&] { StartWholeReturn(source, WholeReturnMode::Fill); });
    press(form->SpeedButton10);
    auto printed = takePreviews();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].pages.at(0).texts("QRLabel1"), QStringList{"采购退货单"});
    EXPECT_EQ(printed[0].pages.at(0).texts("QRLabel23"), QStringList{"CT2503150001"});

    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    form->PageControl1->setCurrentIndex(1);
    press(form->BitBtn5);
    ASSERT_EQ(db.dm().ADOQ_thd.recordCount(), 1);
    press(form->SpeedButton3);
    printed = takePreviews();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].pages.at(0).texts("QRLabel23"), QStringList{"CT2503150001"});
    EXPECT_TRUE(printed[0].pages.at(0).texts().contains("阿莫西林"));
}

TEST_F(ReturnForm, AdvancedSearchServesTheReturnList) {
    modals.then<TcgthgjcxForm>([](TcgthgjcxForm& d) {
        EXPECT_EQ(d.SearchTarget, 1);
        d.reject();
    });
    form->PageControl1->setCurrentIndex(1);
    press(form->SpeedButton2);
    EXPECT_TRUE(modals.done());
}

// A whole return of a purchase whose warehouse is no longer listed leaves the box on no entry, open for a
// choice; the lines are then checked against the warehouse chosen.
TEST_F(ReturnForm, WholeReturnFromAnUnlistedWarehouse) {
    const QString source = purchase(dec("37"));
    db.conn().exec("update [单据汇总] set [仓库名称]='旧仓库' where [单据号]=:n", {{"n", source}});
    ui::runGuarded([&] { StartWholeReturn(source, WholeReturnMode::Fill); });
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    press(form->BitBtn3);
    EXPECT_EQ(prompts.last(), QString("出货仓库不能为空！"));
    form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("门诊药房"));
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    EXPECT_TRUE(prompts.last().contains("阿莫西林"))
        << prompts.last().toStdString(); // nothing of it in 门诊药房
    EXPECT_EQ(db.count("退货单号"), 0);
    EXPECT_EQ(workLines(), 2);
}

} // namespace
