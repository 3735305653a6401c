// The sales query as a person uses it: its three views over a small set of documents with the sums and each
// line's profit at the current cost price, the search box on customers, the search dialog, the prints of each
// view and of one sale, and the gate.
#include "app/shell/openers.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/skin.h"
#include "reference/xzkh.h"
#include "sales/gkth.h"
#include "sales/gkthgjcx.h"
#include "sales/registersales.h"
#include "sales/xsdjcx.h"
#include "tests/purchasing/queryfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// Stores a fixed set of documents, opens the sales query form on them and drives it by clicks,
// then compares datasets, labels, prompts and printed reports with figures worked out by hand.
// Each test starts from the same SetUp data, so a changed price, quantity or date there moves the
// expected sums in several tests at once. The lists stay empty until a query is run by the query
// button, the search helper or the search dialog. Dialog scripts are queued in modals before the
// click that opens the dialog, and the refusals are read back from prompts.
class SalesQuery : public DocumentQueryTest<TxsdjcxForm> {
protected:
    void SetUp() override {
        // These cost prices feed each expected profit, as (price - cost) * quantity: the first
        // sale's Y001 line gives (5 - 3.2) * 10 = 18 and its Y002 line (2.5 - 1.5) * 4 = 4.
        addCommonData({{"成本价", 3.2}}, {{"成本价", 1.5}});
        // Goods Y009 was deleted from 商品信息 after it was sold.
        store(db, {.number = "XS2612010001",
                   .date = "2026-12-01",
                   .partner = "老王",
                   .kind = "商品销售",
                   .due = 60,
                   .paid = 60,
                   .lines = {{"Y001", "板蓝根", 5, 10, 50}, {"Y002", "阿莫西林", 2.5, 4, 10}}});
        // This customer's name begins with the whole name of the first one, which separates a
        // search by part of a name from an exact one. The debt is 20.2 - 10 = 10.2, and the
        // warehouse and handler are set for the search dialog test.
        store(db, {.number = "XS2612100001",
                   .date = "2026-12-10",
                   .partner = "老王二",
                   .kind = "商品销售",
                   .due = 20.2,
                   .paid = 10,
                   .debt = 10.2,
                   .warehouse = "药房",
                   .handler = "赵经办",
                   .lines = {{"Y001", "板蓝根", 4.04, 5, 20.2}}});
        // The apostrophe would end an unescaped SQL string and the percent sign is a LIKE
        // wildcard, so this name shows whether search text reaches the queries intact. The lines
        // add up to 8 + 1 = 9, settled as 8 paid and 1 discount.
        store(db, {.number = "XS2612200001",
                   .date = "2026-12-20",
                   .partner = "A'B%*[客]",
                   .kind = "商品销售",
                   .due = 9,
                   .paid = 8,
                   .discount = 1,
                   .lines = {{"Y001", "板蓝根", 8, 1, 8}, {"Y009", "已删商品", 1, 1, 1}}});
        // Never listed: a pending sale, a customer return, a purchase, a sale outside the range.
        store(db, {.number = "XS2612210001",
                   .date = "2026-12-21",
                   .partner = "老王",
                   .kind = "商品销售",
                   .state = "待审核",
                   .due = 99,
                   .lines = {{"Y001", "板蓝根", 1, 99, 99}}});
        // Same customer and same goods as the first sale, so a leak shows up both in the list and
        // in the sums: counted in, this return would cut the Y001 quantity from 16 to 6.
        store(db, {.number = "XT2612220001",
                   .date = "2026-12-22",
                   .partner = "老王",
                   .kind = "销售退货",
                   .due = -10,
                   .paid = -10,
                   .lines = {{"Y001", "板蓝根", 1, -10, -10}}});
        store(db, {.number = "CJ2612220001",
                   .date = "2026-12-22",
                   .partner = "老王",
                   .due = 7,
                   .paid = 7,
                   .lines = {{"Y001", "板蓝根", 1, 7, 7}}});
        // Audited and of the right kind, so the date alone keeps it out: the range starts on
        // 2026-11-26.
        store(db, {.number = "XS2611010001",
                   .date = "2026-11-01",
                   .partner = "老王",
                   .kind = "商品销售",
                   .due = 7,
                   .paid = 7,
                   .lines = {{"Y001", "板蓝根", 1, 7, 7}}});
        openForm();
    }
};

TEST_F(SalesQuery, OpensOnTheLastThirtyDaysWithEmptyLists) {
    EXPECT_EQ(form->windowTitle(), "销售单据查询");
    EXPECT_EQ(form->OpenMode, 2);
    EXPECT_EQ(form->DateEdit1->text(), "2026-11-26");
    EXPECT_TRUE(form->RadioButton1->isChecked());
    // The datasets are open though they hold no rows, so the grids have their columns before the
    // first query.
    for (db::Dataset* ds : {&form->ADOQ_yshxsd, &form->ADOQ_djmxdjh, &form->ADOQ_xsdhz, &form->ADOQ_xsdhzmx,
                            &form->ADOQ_xsdmx}) {
        EXPECT_TRUE(ds->isOpen()) << ds->name().toStdString();
        EXPECT_EQ(ds->recordCount(), 0) << ds->name().toStdString();
    }
    // With the search box empty the summary comes from ADOQ_xsdhz; a search text switches it to
    // ADOQ_xsdhzX, as the search test checks.
    EXPECT_EQ(form->summarySource(), &form->ADOQ_xsdhz);
    EXPECT_EQ(form->DBGrid4->columnWidth(0), ui::designColumnWidth(125));
    EXPECT_EQ(form->DBGrid5->columnWidth(15), ui::designColumnWidth(100));
}

TEST_F(SalesQuery, EveryViewListsTheAuditedSalesWithSumsAndProfits) {
    click(form->BitBtn2);
    lookAtEveryPage();
    // Newest first. The pending sale, the return, the purchase and the November sale are all
    // absent.
    EXPECT_EQ(column(form->ADOQ_yshxsd, "单据号"),
              QStringList({"XS2612200001", "XS2612100001", "XS2612010001"}));
    EXPECT_EQ(form->ADOQ_yshxsd.fields(),
              QStringList({"单据号", "开单日期", "客户名称", "仓库名称", "应收金额", "实收金额", "欠款金额",
                           "优惠金额", "单据类型", "原始单号", "经办人", "操作员", "备注"}));
    // The label joins number and customer of the current row, which is the first row after a
    // query.
    EXPECT_EQ(form->Label4->text(), "XS2612200001    A'B%*[客]");
    // The lines of a sale keep the line of the deleted goods item.
    EXPECT_EQ(column(form->ADOQ_djmxdjh, "商品编号"), QStringList({"Y001", "Y009"}));

    EXPECT_EQ(column(form->ADOQ_xsdhz, "商品编号"), QStringList({"Y001", "Y002"}));
    // Y001 sums over the three sales, 1 + 5 + 10 = 16, with the amounts 8 + 20.2 + 50 = 78.2. Y009
    // has no summary row because its goods record is gone.
    EXPECT_EQ(column(form->ADOQ_xsdhz, "销售数量"), QStringList({"16", "4"}));
    EXPECT_EQ(column(form->ADOQ_xsdhz, "销售总金额"), QStringList({"78.2", "10"}));
    // Stock is a present figure from the common data, not something derived from the sales listed.
    EXPECT_EQ(column(form->ADOQ_xsdhz, "库存数量"), QStringList({"70", "5"}));
    EXPECT_EQ(form->Label6->text(), "板蓝根");
    EXPECT_EQ(form->ADOQ_xsdhzmx.fields(),
              QStringList({"客户名称", "单据号", "开单日期", "单位", "单价", "数量", "总金额", "规格型号",
                           "产品批号", "有效期至"}));
    EXPECT_EQ(column(form->ADOQ_xsdhzmx, "单据号"),
              QStringList({"XS2612200001", "XS2612100001", "XS2612010001"}));

    // The line list: each line's profit at today's cost price; the deleted goods item's line drops out.
    EXPECT_EQ(
        form->ADOQ_xsdmx.fields(),
        QStringList({"销售日期", "单据号", "原始单号", "商品编号", "商品名称", "单价", "数量", "总金额",
                     "利润", "单位", "规格型号", "产品批号", "有效期至", "仓库", "经办人", "客户名称"}));
    EXPECT_EQ(column(form->ADOQ_xsdmx, "商品编号"), QStringList({"Y001", "Y001", "Y001", "Y002"}));
    // In row order: (8 - 3.2) * 1 = 4.8, (4.04 - 3.2) * 5 = 4.2, (5 - 3.2) * 10 = 18 and (2.5 -
    // 1.5) * 4 = 4.
    EXPECT_EQ(column(form->ADOQ_xsdmx, "利润"), QStringList({"4.8", "4.2", "18", "4"}));

    // A later purchase changes the cost price: the same lines show another profit.
    db.conn().exec("update [商品信息] set [成本价]=4.1 where [商品编号]='Y001'");
    click(form->BitBtn2);
    lookAtEveryPage();
    // At a cost of 4.1 the middle sale turns into a loss, (4.04 - 4.1) * 5 = -0.3, so negative
    // profits must come through unclipped. Y002 keeps its 4 because its cost did not change.
    EXPECT_EQ(column(form->ADOQ_xsdmx, "利润"), QStringList({"3.9", "-0.3", "9", "4"}));
}

TEST_F(SalesQuery, PartOfANumberListsThatSaleButACustomerNameIsExactForTheSummary) {
    // The text occurs inside XS2612100001 but not in XS2612010001, whose tail has one zero fewer
    // after the last-but-one 1.
    search("100001");
    lookAtEveryPage();
    EXPECT_EQ(column(form->ADOQ_yshxsd, "单据号"), QStringList{"XS2612100001"});
    EXPECT_EQ(column(form->ADOQ_xsdmx, "单据号"), QStringList{"XS2612100001"});
    EXPECT_EQ(form->summarySource(), &form->ADOQ_xsdhzX);
    // The summary compares the text with whole customer names, and no customer is called 100001.
    EXPECT_EQ(form->ADOQ_xsdhzX.recordCount(), 0);

    search("老王");
    lookAtEveryPage();
    EXPECT_EQ(column(form->ADOQ_yshxsd, "单据号"), QStringList({"XS2612100001", "XS2612010001"}));
    // The list above takes both customers whose names contain the text, while the summary takes
    // the exact name and so counts the first sale alone: 10 of Y001 and 4 of Y002, without the 5
    // of the second sale.
    EXPECT_EQ(column(form->ADOQ_xsdhzX, "销售数量"), QStringList({"10", "4"}));
    EXPECT_EQ(column(form->ADOQ_xsdhzmx, "单据号"), QStringList{"XS2612010001"});
    // The search box emptied without 查询: the sales under a clicked summary row go empty.
    form->Edit1->clear();
    // Clicking a summary row reads its sales again with the text now in the box, while the rows on
    // show still belong to the previous search.
    clickCell(form->DBGrid3, 0);
    EXPECT_EQ(form->ADOQ_xsdhzmx.recordCount(), 0);

    search("A'B%*[客]");
    lookAtEveryPage();
    EXPECT_EQ(column(form->ADOQ_yshxsd, "单据号"), QStringList{"XS2612200001"});
    EXPECT_EQ(column(form->ADOQ_xsdhzX, "商品编号"), QStringList{"Y001"});
}

TEST_F(SalesQuery, EachViewPrintsItsLayoutWithRangeCountAndSums) {
    search("老王");
    const report::TDorpPreview* list = previewAfter([&] { click(form->SpeedButton3); });
    ASSERT_TRUE(list);
    const report::LaidOutReport& r = list->report();
    EXPECT_EQ(allTexts(r, "QRLabel1"), QStringList{"商品销售单据表"});
    EXPECT_EQ(allTexts(r, "QRLabel2"), QStringList{"查询日期：2026-11-26至2026-12-26"});
    EXPECT_EQ(allTexts(r, "QRLabel14"), QStringList{"记录数：2"});
    EXPECT_EQ(allTexts(r, "QRDBText1"), QStringList({"2026-12-10", "2026-12-01"}));
    EXPECT_EQ(allTexts(r, "QRDBText2"), QStringList({"老王二", "老王"}));
    EXPECT_EQ(allTexts(r, "QRDBText4"), QStringList({"商品销售", "商品销售"}));
    // 60 + 20.2 = 80.2 over the two sales found; the debt of 10.2 comes from the second one alone.
    EXPECT_EQ(allTexts(r, "Sum_应收金额"), QStringList{"80.2"});
    EXPECT_EQ(allTexts(r, "Sum_欠款金额"), QStringList{"10.2"});

    // Clearing the search brings all three sales back, so the sums below cover more than the list
    // printed above.
    search("");
    // The chosen radio button decides which of the three layouts the same print button produces.
    click(form->RadioButton2);
    const report::TDorpPreview* summary = previewAfter([&] { click(form->SpeedButton3); });
    ASSERT_TRUE(summary);
    EXPECT_EQ(allTexts(summary->report(), "QRLabel1"), QStringList{"商品销售汇总表"});
    EXPECT_EQ(allTexts(summary->report(), "QRLabel12"), QStringList{"记录数：2"});
    EXPECT_EQ(allTexts(summary->report(), "QRDBText4"), QStringList({"甲厂", "乙厂"}));
    // Totals of the summary rows: 16 + 4 = 20 sold, 78.2 + 10 = 88.2 in money and 70 + 5 = 75 in
    // stock.
    EXPECT_EQ(allTexts(summary->report(), "Sum_销售数量"), QStringList{"20"});
    EXPECT_EQ(allTexts(summary->report(), "Sum_销售总金额"), QStringList{"88.2"});
    EXPECT_EQ(allTexts(summary->report(), "Sum_库存数量"), QStringList{"75"});
    EXPECT_EQ(allTexts(summary->report(), "QRLabelDashes3"), QStringList{"--------"});
    const report::Page& summaryPage = summary->report().pages.front();
    EXPECT_TRUE(detailCellsOutlined(summaryPage));
    // The last two arguments name the first and last column heading the cell must span, so the
    // record count stretches over two columns and each dash label fills one.
    EXPECT_TRUE(inCellUnder(summaryPage, "QRLabel12", "Head_商品编号", "Head_商品名称"));
    EXPECT_TRUE(inCellUnder(summaryPage, "QRLabelDashes1", "Head_规格型号", "Head_规格型号"));
    EXPECT_TRUE(inCellUnder(summaryPage, "QRLabelDashes2", "Head_单位", "Head_单位"));
    EXPECT_TRUE(inCellUnder(summaryPage, "QRLabelDashes3", "Head_生产厂商", "Head_生产厂商"));

    click(form->RadioButton3);
    const report::TDorpPreview* lines = previewAfter([&] { click(form->SpeedButton3); });
    ASSERT_TRUE(lines);
    EXPECT_EQ(allTexts(lines->report(), "QRLabel1"), QStringList{"商品销售明细表"});
    EXPECT_EQ(allTexts(lines->report(), "QRLabel13"), QStringList{"记录数：4"});
    EXPECT_EQ(allTexts(lines->report(), "QRDBText10"), QStringList({"4.8", "4.2", "18", "4"}));
    EXPECT_EQ(allTexts(lines->report(), "Sum_数量"), QStringList{"20"});
    EXPECT_EQ(allTexts(lines->report(), "Sum_总金额"), QStringList{"88.2"});
    // 4.8 + 4.2 + 18 + 4 = 31. The 31 hyphens checked next are a label's text and have nothing to
    // do with this sum.
    EXPECT_EQ(allTexts(lines->report(), "Sum_利润"), QStringList{"31"});
    EXPECT_EQ(allTexts(lines->report(), "QRLabelDashes1"), QStringList{QString(31, '-')});
    const report::Page& linesPage = lines->report().pages.front();
    EXPECT_TRUE(detailCellsOutlined(linesPage));
    EXPECT_TRUE(inCellUnder(linesPage, "QRLabelDashes1", "Head_商品编号", "Head_单价"));
    EXPECT_TRUE(inCellUnder(linesPage, "Sum_利润", "Head_利润", "Head_利润"));
}

TEST_F(SalesQuery, ViewPrintsTheChosenSaleAndAReturnedSaleIsRefusedItsWholeReturn) {
    db.conn().exec("update [单据汇总] set [退货]=1 where [单据号]='XS2612100001'");
    click(form->BitBtn2);
    // Rows count from 0 and run newest first, so row 1 is XS2612100001, the sale just marked as
    // returned.
    clickCell(form->DBGrid1, 1);
    const report::TDorpPreview* p = previewAfter([&] { click(form->SpeedButton2); });
    ASSERT_TRUE(p);
    EXPECT_EQ(allTexts(p->report(), "QRLabel23"), QStringList{"XS2612100001"});
    EXPECT_EQ(allTexts(p->report(), "QRLabel1"), QStringList{"商品销售单"});
    click(form->SpeedButton4);
    EXPECT_EQ(prompts.last(), "该单据已经进行过整单退货，不能重复退货！");
    // The refusal comes before a return form opens, while printing the same sale was still
    // allowed.
    EXPECT_EQ(modals.shownCount(), 0);
}

TEST_F(SalesQuery, SearchDialogFiltersTheSaleListByCustomerWarehouseAndHandler) {
    // The picker lists records of the customer table, whereas a sale carries the name as text, so
    // the customer has to be added here to be found.
    db.insert("客户", {{"客户名称", "老王二"}, {"我方应收金额", 0}});
    // Queued before the click, because a modal dialog holds that click until it closes; the picker
    // inside is queued the same way.
    modals.then<TgkthgjcxForm>([&](TgkthgjcxForm& d) {
        // The customer return form opens this dialog too; opened from the sales query it must
        // carry 2.
        EXPECT_EQ(d.SearchTarget, 2);
        EXPECT_EQ(d.windowTitle(), "查找");
        EXPECT_EQ(d.DateEdit1->text(), "2026-11-26");
        modals.then<TxzkhForm>([&](TxzkhForm& picker) {
            EXPECT_EQ(picker.PickTarget, 4);
            ASSERT_TRUE(picker.DBGrid1->dataset()->locate("客户名称", "老王二"));
            doubleClickCell(picker.DBGrid1, picker.DBGrid1->dataset()->currentRow());
        });
        click(d.SpeedButton1);
        EXPECT_EQ(d.Edit1->text(), "老王二");
        // The picked name is replaced by its shorter part, which matches two customers, so the
        // warehouse has to narrow the result to one sale.
        d.Edit1->setText("老王");
        d.ComboBox1->setCurrentIndex(d.ComboBox1->findText("药房"));
        click(d.BitBtn1);
    });
    click(form->SpeedButton1);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(column(form->ADOQ_yshxsd, "单据号"), QStringList{"XS2612100001"});
    EXPECT_EQ(form->Label4->text(), "XS2612100001    老王二");
}

TEST_F(SalesQuery, TheGateGuardsBothWaysIn) {
    // The refusals below show that the list names the functions this operator is barred from.
    db.addOperator("小李", "pw", {"销售单据查询"});
    db.signIn("小李");
    form->hide();
    ui::runGuarded([] { OpenSalesQuery(2); });
    EXPECT_EQ(prompts.texts(), QStringList{"对不起，您无权进行销售单据查询！"});
    // The second way in is the query button of the customer return form, which must be refused
    // with the same words.
    TgkthForm returns;
    returns.prepare();
    // Without this the first refusal would still be in the list and the comparison would see two
    // texts.
    prompts.clear();
    click(returns.BitBtn2);
    EXPECT_EQ(prompts.texts(), QStringList{"对不起，您无权进行销售单据查询！"});
    EXPECT_EQ(modals.shownCount(), 0);
}

TEST_F(SalesQuery, MainWindowEntriesAreRegistered) {
    registerSalesOpeners();
    EXPECT_TRUE(openers::has("销售单据查询"));
    EXPECT_TRUE(openers::has("药品顾客退货"));
}

} // namespace
