// The supplier account window's analysis tabs as a person uses them: supply netted against returns, the
// returns of every state, the statement of the supplier example, the advanced query and the prints.
#include "accounts/customertabs.h"
#include "accounts/suppliertabs.h"
#include "reference/xzghs.h"
#include "tests/accounts/tabfixture.h"
#include "tests/support/typing.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;
using documents::DocumentKind;

namespace {

// Drives the supplier tabs through their buttons against one set of December documents and reads
// the outcome from the datasets, the grids and the laid-out prints. A test embeds a tab, which
// prepares it, sets the name box, presses the query button and then prints or opens a picker.
// Modal dialogs block the click that opens them, so their handlers are queued on modals before
// that click. The summary and detail radio buttons decide which of the two lists a print shows.
class SupplierTabs : public AccountTabTest {
protected:
    // The base set-up must run first: it fixes the day and adds the warehouse, goods and suppliers
    // that the documents name. Documents saved without a paid amount are paid in full, so 华康医药
    // owes and is owed nothing.
    void SetUp() override {
        AccountTabTest::SetUp();
        // 华康医药 delivered 10 板蓝根 and took 3 back; a pending order of 50 is counted nowhere.
        purchaseNo =
            save(DocumentKind::Purchase, "2026-12-03", "华康医药", {goodsLine("Y001", "板蓝根", "10", "10")});
        returnNo = save(DocumentKind::PurchaseReturn, "2026-12-08", "华康医药",
                        {goodsLine("Y001", "板蓝根", "10", "3")});
        save(DocumentKind::PendingPurchase, "2026-12-09", "华康医药",
             {goodsLine("Y002", "阿莫西林", "1", "50")});
        // Dated before the range the tabs open with, so it is missing from the supply lists, yet
        // its 4 pieces still count in the stock.
        save(DocumentKind::Purchase, "2026-11-28", "华康医药", {goodsLine("Y002", "阿莫西林", "1", "4")});
        // 新药商: an opening balance of 500, a purchase of 1000 paid 600 and a payment of 300.
        openingBalance(reference::PartyKind::Supplier, "新药商", "500");
        // Paid 600 of 1000, so 400 stays open on the document itself; the opening balance and the
        // later payment change the total to 600.
        save(DocumentKind::Purchase, "2026-12-15", "新药商",
             {goodsLine("Y002", "阿莫西林", "100", "10", "B2")}, "600");
        payment(reference::PartyKind::Supplier, "GF2612200001", "2026-12-20", "新药商", 300);
    }

    // Numbers are assigned on saving, so they are kept here for the tests to compare with.
    QString purchaseNo, returnNo;
};

TEST_F(SupplierTabs, SupplyNetsReturnsAgainstPurchases) {
    EmbeddedTab<SupplierSupplyTab> w;
    SupplierSupplyTab& t = *w.tab;
    EXPECT_EQ(t.objectName(), "TabSheet2");
    EXPECT_EQ(t.windowTitle(), "供货商供货情况表");
    EXPECT_EQ(t.DateEdit3->text(), "2026-12-01");
    EXPECT_EQ(t.Edit2->text(), "");
    EXPECT_TRUE(t.RadioButton1->isChecked());
    // Preparing the tab sets the dates but lists nothing; rows appear after the query button.
    EXPECT_EQ(t.ADOQ_ghsghhz.recordCount(), 0);
    EXPECT_EQ(t.DBGrid4->columnWidth(13), ui::designColumnWidth(120));

    click(t.BitBtn2);
    EXPECT_EQ(t.ADOQ_ghsghhz.fields(), QStringList({"商品编号", "商品名称", "单位", "数量", "总金额",
                                                    "库存数量", "规格型号", "供货商", "备注"}));
    EXPECT_EQ(column(t.ADOQ_ghsghhz, "供货商"), QStringList({"华康医药", "新药商"}));
    // 华康医药 nets 10 - 3 = 7 pieces and 100 - 30 = 70 in money; 新药商 has no returns, so its 10 and
    // 1000 stand.
    EXPECT_EQ(column(t.ADOQ_ghsghhz, "数量"), QStringList({"7", "10"}));
    EXPECT_EQ(column(t.ADOQ_ghsghhz, "总金额"), QStringList({"70", "1000"}));
    // Stock ignores both range and supplier: 板蓝根 has 10 - 3 = 7, and 阿莫西林 has 4 + 10 = 14 with the
    // November purchase included and the pending 50 left out.
    EXPECT_EQ(column(t.ADOQ_ghsghhz, "库存数量"), QStringList({"7", "14"})); // the goods item's stock now
    // The newest document comes first, and the return keeps a negative quantity here, so the
    // detail rows add up to the summary.
    EXPECT_EQ(column(t.ADOQ_ghsghmx, "单据号"), QStringList({"CJ2612150001", returnNo, purchaseNo}));
    EXPECT_EQ(column(t.ADOQ_ghsghmx, "数量"), QStringList({"10", "-3", "10"}));

    t.Edit2->setText("华康");
    // Part of a name is enough for this box, unlike the statement's build, which wants the whole
    // name.
    click(t.BitBtn2);
    EXPECT_EQ(column(t.ADOQ_ghsghhz, "供货商"), QStringList({"华康医药"}));
    EXPECT_EQ(column(t.ADOQ_ghsghmx, "供货商名称"), QStringList({"华康医药", "华康医药"}));

    click(t.RadioButton2);
    EXPECT_EQ(t.PageControl3->currentWidget(), t.TabSheet6);
    // Rows count from 0, so row 1 is the older of the two documents left, the purchase; its stored
    // form opens as a preview.
    ASSERT_TRUE(previewAfter([&] { doubleClickCell(t.DBGrid4, 1); }));
    const report::LaidOutReport stored = takePreview();
    EXPECT_EQ(allTexts(stored, "QRLabel1"), QStringList{"采购进货单"});
    EXPECT_EQ(allTexts(stored, "QRLabel23"), QStringList{purchaseNo});

    // Leaving the tab closes the summary and drops the detail's filter, so neither carries over.
    t.leave();
    EXPECT_FALSE(t.ADOQ_ghsghhz.isOpen());
    EXPECT_FALSE(t.ADOQ_ghsghmx.filter().has_value());
}

TEST_F(SupplierTabs, TheSupplyPrintsUseThePurchaseLayouts) {
    EmbeddedTab<SupplierSupplyTab> w;
    SupplierSupplyTab& t = *w.tab;
    click(t.BitBtn2);
    ASSERT_TRUE(previewAfter([&] { click(t.SpeedButton11); }));
    const report::LaidOutReport summary = takePreview();
    EXPECT_EQ(allTexts(summary, "QRLabel1"), QStringList{"供货商供货汇总表"});
    EXPECT_EQ(allTexts(summary, "QRLabel2"), QStringList{"查询日期：2026-12-01至2026-12-26"});
    EXPECT_EQ(allTexts(summary, "QRLabel12"), QStringList{"记录数：2"});
    // The totals add the netted rows: 7 + 10 = 17 and 70 + 1000 = 1070.
    EXPECT_EQ(allTexts(summary, "Sum_数量"), QStringList{"17"});
    EXPECT_EQ(allTexts(summary, "Sum_总金额"), QStringList{"1070"});

    click(t.RadioButton2);
    // The same button now prints the detail, because the radio button was switched just before;
    // the rows keep the order of the screen.
    ASSERT_TRUE(previewAfter([&] { click(t.SpeedButton11); }));
    const report::LaidOutReport detail = takePreview();
    EXPECT_EQ(allTexts(detail, "QRLabel1"), QStringList{"供货商供货明细表"});
    EXPECT_EQ(allTexts(detail, "QRLabel5"), QStringList{" 单据号"});
    EXPECT_EQ(allTexts(detail, "QRDBText1"), QStringList({"2026-12-15", "2026-12-08", "2026-12-03"}));
    EXPECT_EQ(allTexts(detail, "QRDBText2"), QStringList({"CJ2612150001", returnNo, purchaseNo}));
    EXPECT_EQ(allTexts(detail, "QRLabel13"), QStringList{"记录数：3"});
}

TEST_F(SupplierTabs, TheAdvancedQueryNeedsASupplierAndNarrowsByGoods) {
    EmbeddedTab<SupplierSupplyTab> w;
    SupplierSupplyTab& t = *w.tab;
    // Qt reports focus only for a widget in the active window, so the dialog is activated before
    // hasFocus is checked.
    activate(&w.dialog);
    click(t.SpeedButton10);
    EXPECT_EQ(prompts.last(), "请选择供货商名称！");
    EXPECT_EQ(modals.shownCount(), 0);
    EXPECT_TRUE(t.Edit2->hasFocus());

    click(t.BitBtn2);
    // Both 华康医药 and 新药商 contain this character, so it is the goods name typed in the dialog that
    // cuts the list to one supplier.
    t.Edit2->setText("药");
    modals.then<TwlzwghsgjcxForm>([&](TwlzwghsgjcxForm& d) {
        EXPECT_EQ(d.windowTitle(), "供货情况高级查询");
        EXPECT_EQ(d.OpenMode, 1);
        EXPECT_EQ(d.Label7->text(), "药");
        typeInto(d.Edit1, "板蓝");
        click(d.BitBtn1);
    });
    click(t.SpeedButton10);
    EXPECT_EQ(column(t.ADOQ_ghsghhz, "供货商"), QStringList({"华康医药"}));
    EXPECT_EQ(column(t.ADOQ_ghsghmx, "单据号"), QStringList({returnNo, purchaseNo}));
}

TEST_F(SupplierTabs, ReturnsOfEveryStateShowPositiveAndPrintUnderTheSupplierColumn) {
    // Stored with negative quantity and amounts and still waiting for approval: the returns tab
    // must list it all the same and turn the signs.
    store(db, {.number = "CT2612220001",
               .date = "2026-12-22",
               .partner = "百草堂",
               .kind = "采购退货",
               .state = "待审核",
               .due = -2,
               .paid = -2,
               .lines = {{"Y002", "阿莫西林", 1, -2, -2}}});
    EmbeddedTab<SupplierReturnsTab> w;
    SupplierReturnsTab& t = *w.tab;
    EXPECT_EQ(t.objectName(), "TabSheet5");
    EXPECT_EQ(t.DateEdit5->text(), "2026-12-01");
    EXPECT_EQ(t.DateEdit6->text(), "2026-12-26");
    EXPECT_TRUE(t.RadioButton3->isChecked());
    EXPECT_EQ(t.DBGrid5->columnWidth(7), ui::designColumnWidth(110));

    click(t.BitBtn3);
    EXPECT_EQ(column(t.ADOQ_ghsthhz, "供货商"), QStringList({"华康医药", "百草堂"}));
    EXPECT_EQ(column(t.ADOQ_ghsthhz, "退货数量"), QStringList({"3", "2"}));
    EXPECT_EQ(column(t.ADOQ_ghsthmx, "单据号"), QStringList({"CT2612220001", returnNo}));
    // Only quantity and amount change sign; the price stays as it was, so 1 x 2 = 2 and 10 x 3 =
    // 30.
    EXPECT_EQ(column(t.ADOQ_ghsthmx, "退货单价"), QStringList({"1", "10"}));
    EXPECT_EQ(column(t.ADOQ_ghsthmx, "总金额"), QStringList({"2", "30"}));

    t.Edit3->setText("百草堂");
    modals.then<TwlzwghsgjcxForm>([&](TwlzwghsgjcxForm& d) {
        EXPECT_EQ(d.windowTitle(), "退货情况高级查询");
        EXPECT_EQ(d.OpenMode, 2);
        // Confirmed without a goods name, so the supplier in the box is the sole condition.
        click(d.BitBtn1);
    });
    click(t.SpeedButton15);
    EXPECT_EQ(column(t.ADOQ_ghsthmx, "供货商名称"), QStringList({"百草堂"}));

    // The customer window's returns print first: each window sets the partner column for itself.
    EmbeddedTab<CustomerReturnsTab> customers;
    // No query is run in the customer tab, since just the column heading of its print matters
    // here.
    click(customers.tab->RadioButton6);
    ASSERT_TRUE(previewAfter([&] { click(customers.tab->SpeedButton20); }));
    EXPECT_EQ(allTexts(takePreview(), "QRLabel12"), QStringList{"客户名称"});

    click(t.RadioButton4);
    ASSERT_TRUE(previewAfter([&] { click(t.SpeedButton16); }));
    const report::LaidOutReport detail = takePreview();
    EXPECT_EQ(allTexts(detail, "QRLabel1"), QStringList{"供货商退货明细表"});
    EXPECT_EQ(allTexts(detail, "QRLabel12"), QStringList{"供货商名称"});
    EXPECT_EQ(allTexts(detail, "QRDBText9"), QStringList{"百草堂"});
    EXPECT_EQ(allTexts(detail, "QRDBText8"), QStringList{"王经办"});
    EXPECT_EQ(detail.pages.front().texts(report::BandKind::ColumnHeader),
              QStringList({"单据号", "退货日期", "商品编号", "商品名称", "退货单价", "退货数量", "总金额",
                           "经办人", "供货商名称"}));

    // The advanced query still applies, so the summary print has the single row of 百草堂 with its 2
    // pieces.
    click(t.RadioButton3);
    ASSERT_TRUE(previewAfter([&] { click(t.SpeedButton16); }));
    const report::LaidOutReport summary = takePreview();
    EXPECT_EQ(allTexts(summary, "QRLabel1"), QStringList{"供货商退货汇总表"});
    EXPECT_EQ(allTexts(summary, "QRLabel12"), QStringList{"记录数：1"});
    EXPECT_EQ(allTexts(summary, "Sum_退货数量"), QStringList{"2"});
}

TEST_F(SupplierTabs, TheStatementHasEverySupplierWithThePartsExampleFigures) {
    EmbeddedTab<SupplierStatementTab> w;
    SupplierStatementTab& t = *w.tab;
    EXPECT_EQ(t.objectName(), "TabSheet3");
    // This text in the name box stands for no restriction; a supplier's name in its place limits
    // the statement to that one.
    EXPECT_EQ(t.Edit4->text(), "全部供货商");
    EXPECT_EQ(t.DateEdit7->text(), "2026-12-01");
    EXPECT_EQ(t.DateEdit8->text(), "2026-12-26");
    EXPECT_EQ(t.DBGrid7->columnWidth(0), ui::designColumnWidth(130));

    click(t.BitBtn4);
    // Suppliers without documents in the range are listed too, with zeros throughout.
    EXPECT_EQ(column(t.ADODS_ghszw, "供货商名称"),
              QStringList({"普通供货商", "华康医药", "百草堂", "新药商"}));
    EXPECT_EQ(column(t.ADODS_ghszw, "商品进货额"), QStringList({"0", "100", "0", "1000"}));
    EXPECT_EQ(column(t.ADODS_ghszw, "商品退货额"), QStringList({"0", "30", "0", "0"}));
    EXPECT_EQ(column(t.ADODS_ghszw, "合计金额"), QStringList({"0", "70", "0", "1000"}));
    // 华康医药 has 100 - 30 = 70 due and 70 paid. 新药商 has 500 + 1000 = 1500 due and 600 + 300 = 900
    // paid, so 600 is open.
    EXPECT_EQ(column(t.ADODS_ghszw, "我方应付金额"), QStringList({"0", "70", "0", "1500"}));
    EXPECT_EQ(column(t.ADODS_ghszw, "我方实付金额"), QStringList({"0", "70", "0", "900"}));
    EXPECT_EQ(column(t.ADODS_ghszw, "未付金额"), QStringList({"0", "0", "0", "600"}));

    t.Edit4->setText("新药商");
    click(t.BitBtn4);
    ASSERT_EQ(t.ADODS_ghszw.recordCount(), 1);
    ASSERT_TRUE(previewAfter([&] { click(t.SpeedButton20); }));
    const report::LaidOutReport r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel1"), QStringList{"供货商财务表"});
    EXPECT_EQ(allTexts(r, "QRLabel13"), QStringList{"记录数：1"});
    EXPECT_EQ(allTexts(r, "QRLabelGoodsGroup"), QStringList{"供货商商品销售情况"});
    EXPECT_EQ(allTexts(r, "QRLabelFinanceGroup"), QStringList{"供货商财务情况"});
    for (const char* name :
         {"QRDBText1", "QRDBText2", "QRDBText3", "QRDBText4", "QRDBText5", "QRDBText6", "QRDBText7"})
        EXPECT_EQ(allTexts(r, name).size(), 1) << name;
    EXPECT_EQ(allTexts(r, "QRDBText7"), QStringList{"600"});
    EXPECT_EQ(allTexts(r, "Sum_我方实付金额"), QStringList{"900"});

    modals.then<TxzghsForm>([&](TxzghsForm& p) {
        // The three supplier tabs share one picker form, and this number tells it which tab's box
        // gets the name: 5 for supply, 6 for returns, 7 for the statement.
        EXPECT_EQ(p.PickTarget, 7);
        ASSERT_TRUE(db.dm().ADODS_xzghs.locate("供货商名称", "百草堂"));
        click(p.BitBtn3);
    });
    click(t.SpeedButton24);
    EXPECT_EQ(t.Edit4->text(), "百草堂");

    // The spy has to be connected before the click, as it records just the signals sent after
    // that.
    QSignalSpy exit(&t, &SupplierStatementTab::exitRequested);
    click(t.SpeedButton22);
    EXPECT_EQ(exit.count(), 1);
}

// Both tabs are open at once and pick different suppliers, so a name written into the wrong box
// would show. The handlers run in the order they were queued, so the clicks must keep the order
// supply, then returns.
TEST_F(SupplierTabs, ThePickersOfTheGoodsPagesFillTheirOwnBoxes) {
    EmbeddedTab<SupplierSupplyTab> supply;
    EmbeddedTab<SupplierReturnsTab> returns;
    modals
        .then<TxzghsForm>([&](TxzghsForm& p) {
            EXPECT_EQ(p.PickTarget, 5);
            ASSERT_TRUE(db.dm().ADODS_xzghs.locate("供货商名称", "华康医药"));
            click(p.BitBtn3);
        })
        .then<TxzghsForm>([&](TxzghsForm& p) {
            EXPECT_EQ(p.PickTarget, 6);
            ASSERT_TRUE(db.dm().ADODS_xzghs.locate("供货商名称", "新药商"));
            click(p.BitBtn3);
        });
    click(supply.tab->SpeedButton14);
    click(returns.tab->SpeedButton19);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(supply.tab->Edit2->text(), "华康医药");
    EXPECT_EQ(returns.tab->Edit3->text(), "新药商");
}

} // namespace
