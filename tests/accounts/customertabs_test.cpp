// The customer account window's analysis tabs as a person uses them: the consumption page with the lines
// behind its summary (by mouse and keyboard), the returns page, the statement, the advanced query, the
// pickers, every print on its laid-out pages and the document behind a line.
#include "accounts/customertabs.h"
#include "reference/xzkh.h"
#include "tests/accounts/tabfixture.h"
#include "tests/support/typing.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;
using documents::DocumentKind;

namespace {

// One set of documents serves all three pages, mixed so that their counting rules give different
// results: a pending sale, a pending return, a sale from before the month and amounts of 0.1 and
// 0.2. The aliases below give each page its own suite name over this one fixture.
class CustomerTabs : public AccountTabTest {
protected:
    void SetUp() override {
        AccountTabTest::SetUp();
        // 仁和诊所 bought 5 板蓝根 and returned 2; it has a pending order of 99 and an older sale. 老王药店
        // bought 阿莫西林 at 0.1 and 0.2.
        saleNo = save(DocumentKind::Sale, "2026-12-05", "仁和诊所", {goodsLine("Y001", "板蓝根", "10", "5")});
        returnNo = save(DocumentKind::CustomerReturn, "2026-12-10", "仁和诊所",
                        {goodsLine("Y001", "板蓝根", "10", "2")});
        save(DocumentKind::Sale, "2026-12-12", "仁和诊所", {goodsLine("Y002", "阿莫西林", "0.1", "1")});
        // Pending, and with 99 pieces large enough to stand out in any total that took it in by
        // mistake.
        save(DocumentKind::PendingSale, "2026-12-15", "仁和诊所", {goodsLine("Y001", "板蓝根", "1", "99")});
        // One day before the default range, which runs from 2026-12-01 to 2026-12-26.
        save(DocumentKind::Sale, "2026-11-30", "仁和诊所", {goodsLine("Y001", "板蓝根", "1", "7")});
        save(DocumentKind::Sale, "2026-12-20", "老王药店", {goodsLine("Y002", "阿莫西林", "0.1", "1")});
        // 0.1 + 0.2 is not exactly 0.3 in binary floating point, so this pair shows whether sums
        // are brought back to cents.
        save(DocumentKind::Sale, "2026-12-21", "老王药店", {goodsLine("Y002", "阿莫西林", "0.2", "1")});
        // A return still pending: the returns page and the statement count it all the same.
        store(db, {.number = "XT2612240001",
                   .date = "2026-12-24",
                   .partner = "老王药店",
                   .kind = "销售退货",
                   .state = "待审核",
                   .due = -0.3,
                   .paid = -0.3,
                   .lines = {{"Y002", "阿莫西林", 0.1, -3, -0.3}}});
    }

    QString saleNo, returnNo;
};

using ConsumptionPage = CustomerTabs;

TEST_F(ConsumptionPage, OpensOnTheMonthWithEmptyListsOnTheSummary) {
    EmbeddedTab<CustomerConsumptionTab> w;
    CustomerConsumptionTab& t = *w.tab;
    EXPECT_EQ(t.objectName(), "TabSheet2");
    EXPECT_EQ(t.windowTitle(), "客户消费情况表");
    EXPECT_EQ(t.DateEdit3->text(), "2026-12-01");
    EXPECT_EQ(t.DateEdit4->text(), "2026-12-26");
    EXPECT_EQ(t.Edit2->text(), "");
    EXPECT_TRUE(t.RadioButton1->isChecked());
    EXPECT_EQ(t.PageControl3->currentWidget(), t.TabSheet4);
    EXPECT_EQ(t.Label10->text(), "");
    // Open but empty: the lists already have their fields, so the columns are in place before the
    // first query.
    for (db::Dataset* ds : {&t.ADOQ_khxfhz, &t.ADOQ_khxfhzmx, &t.ADOQ_khxfmx}) {
        EXPECT_TRUE(ds->isOpen()) << ds->name().toStdString();
        EXPECT_EQ(ds->recordCount(), 0) << ds->name().toStdString();
        EXPECT_EQ(&ds->connection(), &db.conn());
    }
    EXPECT_EQ(t.ADOQ_khxfhz.fields(), QStringList({"商品编号", "商品名称", "单位", "销售数量", "销售总金额",
                                                   "库存数量", "规格型号", "客户名称", "备注"}));
    EXPECT_EQ(t.DBGrid3->columnWidth(8), ui::designColumnWidth(160));
    EXPECT_EQ(t.DBGrid4->columnWidth(0), ui::designColumnWidth(120));
    EXPECT_EQ(t.DBGrid5->columnWidth(15), ui::designColumnWidth(150));
    for (const char* name : {"SpeedButton10", "SpeedButton11", "SpeedButton13", "SpeedButton14", "BitBtn2"})
        EXPECT_TRUE(t.findChild<QWidget*>(name)) << name;

    click(t.RadioButton2);
    EXPECT_EQ(t.PageControl3->currentWidget(), t.TabSheet6);

    // The tab asks to be closed through a signal: the spy counts exactly one, and the dialog
    // around the tab is gone afterwards.
    QSignalSpy exit(&t, &CustomerConsumptionTab::exitRequested);
    click(t.SpeedButton13);
    EXPECT_EQ(exit.count(), 1);
    EXPECT_FALSE(w.dialog.isVisible());
}

TEST_F(ConsumptionPage, NetsReturnsAgainstSalesAndShowsTheLinesOfTheCurrentRow) {
    EmbeddedTab<CustomerConsumptionTab> w;
    CustomerConsumptionTab& t = *w.tab;
    click(t.BitBtn2);
    // Pending orders and sales outside the range are counted nowhere; amounts read as the cents they are.
    EXPECT_EQ(column(t.ADOQ_khxfhz, "商品编号"), QStringList({"Y001", "Y002", "Y002"}));
    // There is one row per goods item and customer, so Y002 appears twice, once for each buyer.
    EXPECT_EQ(column(t.ADOQ_khxfhz, "客户名称"), QStringList({"仁和诊所", "仁和诊所", "老王药店"}));
    // 仁和诊所 bought 5 of Y001 and returned 2, leaving 3. 老王药店 has 1 + 1 = 2 of Y002, because its
    // pending return of 3 is left out on this page.
    EXPECT_EQ(column(t.ADOQ_khxfhz, "销售数量"), QStringList({"3", "1", "2"}));
    // For Y001 the amount is 5 x 10 - 2 x 10 = 30, and 0.1 + 0.2 reads as 0.3 with no binary
    // remainder.
    EXPECT_EQ(column(t.ADOQ_khxfhz, "销售总金额"), QStringList({"30", "0.1", "0.3"}));
    EXPECT_EQ(column(t.ADOQ_khxfhz, "备注"), QStringList({"常备", "", ""}));
    EXPECT_EQ(t.Label10->text(), "板蓝根");
    // Newest first, so the return of the 10th comes before the sale of the 5th. Returned
    // quantities carry a minus on this page.
    EXPECT_EQ(column(t.ADOQ_khxfhzmx, "单据号"), QStringList({returnNo, saleNo}));
    EXPECT_EQ(column(t.ADOQ_khxfhzmx, "数量"), QStringList({"-2", "5"}));

    // The flow: every audited sale and return line of the range, newest first, with its profit at the
    // goods item's present cost price.
    EXPECT_EQ(column(t.ADOQ_khxfmx, "客户名称"),
              QStringList({"老王药店", "老王药店", "仁和诊所", "仁和诊所", "仁和诊所"}));
    EXPECT_EQ(column(t.ADOQ_khxfmx, "数量"), QStringList({"1", "1", "1", "-2", "5"}));
    // Profit is quantity times the difference of price and cost. At a cost of 2 the sale gives 5 x
    // (10 - 2) = 40 and the return -2 x 8 = -16. 阿莫西林 sells below its cost of 1.5, hence 0.1 - 1.5
    // = -1.4.
    EXPECT_EQ(column(t.ADOQ_khxfmx, "利润"), QStringList({"-1.3", "-1.4", "-1.4", "-16", "40"}));
    // Raising the cost to 3 changes the profit of lines already saved, once the query runs again:
    // -2 x 7 = -14 and 5 x 7 = 35. These are the last two of the five flow lines.
    db.conn().exec("update [商品信息] set [成本价]=3 where [商品编号]='Y001'");
    click(t.BitBtn2);
    EXPECT_EQ(column(t.ADOQ_khxfmx, "利润").mid(3), QStringList({"-14", "35"}));

    // A click on another row, then the keyboard: the goods label and the lines follow the row.
    clickCell(t.DBGrid3, 2);
    EXPECT_EQ(t.Label10->text(), "阿莫西林");
    // The lines are matched on goods and customer together; the goods code alone would also bring
    // in the Y002 sale to 仁和诊所.
    EXPECT_EQ(column(t.ADOQ_khxfhzmx, "客户名称"), QStringList({"老王药店", "老王药店"}));
    t.DBGrid3->setFocus();
    // The arrow keys have to reload the lines just as a click does. Row 1 has the same goods as
    // row 2, so the label would not change and the customer is what tells the two apart.
    QTest::keyClick(t.DBGrid3, Qt::Key_Up);
    EXPECT_EQ(t.ADOQ_khxfhz.currentRow(), 1);
    EXPECT_EQ(column(t.ADOQ_khxfhzmx, "客户名称"), QStringList({"仁和诊所"}));
    EXPECT_EQ(column(t.ADOQ_khxfhzmx, "总金额"), QStringList({"0.1"}));
    QTest::keyClick(t.DBGrid3, Qt::Key_Up);
    EXPECT_EQ(t.Label10->text(), "板蓝根");
    EXPECT_EQ(column(t.ADOQ_khxfhzmx, "数量"), QStringList({"-2", "5"}));

    // The lines keep the range the summary was loaded for, whatever the boxes say meanwhile.
    setRange(t.DateEdit3, t.DateEdit4, "2026-12-06", "2026-12-26");
    // Moving to row 1 and back makes the lines load again. A range read from the boxes would start
    // on the 6th and lose the sale of the 5th.
    clickCell(t.DBGrid3, 1);
    clickCell(t.DBGrid3, 0);
    EXPECT_EQ(column(t.ADOQ_khxfhzmx, "数量"), QStringList({"-2", "5"}));
}

TEST_F(ConsumptionPage, TheCustomerBoxKeepsTheRowsOfNamesContainingItsText) {
    EmbeddedTab<CustomerConsumptionTab> w;
    CustomerConsumptionTab& t = *w.tab;
    // summary holds the customer of each expected summary row and flow the number of flow rows.
    // Spaces around the text are ignored, a lone quote is plain text, and an empty box keeps every
    // row.
    const struct {
        QString box;
        QStringList summary;
        int flow;
    } cases[] = {
        {" 老王 ", {"老王药店"}, 2},
        {"诊所", {"仁和诊所", "仁和诊所"}, 3},
        {"全部客户", {}, 0}, // not special here: no customer's name contains it
        {"'", {}, 0},
        {"", {"仁和诊所", "仁和诊所", "老王药店"}, 5},
    };
    for (const auto& c : cases) {
        t.Edit2->setText(c.box);
        click(t.BitBtn2);
        EXPECT_EQ(column(t.ADOQ_khxfhz, "客户名称"), c.summary) << c.box.toStdString();
        EXPECT_EQ(t.ADOQ_khxfmx.recordCount(), c.flow) << c.box.toStdString();
        // With no row left there is no current one either, so the goods label and the lines must
        // be emptied and not keep those of the case before.
        if (c.summary.isEmpty()) {
            EXPECT_EQ(t.Label10->text(), "") << c.box.toStdString();
            EXPECT_EQ(t.ADOQ_khxfhzmx.recordCount(), 0) << c.box.toStdString();
        }
    }
    // With part of a name in the box, the clicked row's own customer gives its lines.
    t.Edit2->setText("王");
    click(t.BitBtn2);
    clickCell(t.DBGrid3, 0);
    EXPECT_EQ(column(t.ADOQ_khxfhzmx, "单价"), QStringList({"0.2", "0.1"}));
}

TEST_F(ConsumptionPage, LeavingRemovesTheFiltersAndClosesTheLists) {
    EmbeddedTab<CustomerConsumptionTab> w;
    CustomerConsumptionTab& t = *w.tab;
    t.Edit2->setText("老王");
    click(t.BitBtn2);
    // Makes sure there is a filter to remove; without one the checks after leave would prove
    // nothing.
    ASSERT_TRUE(t.ADOQ_khxfhz.filter().has_value());
    t.leave();
    for (db::Dataset* ds : {&t.ADOQ_khxfhz, &t.ADOQ_khxfhzmx, &t.ADOQ_khxfmx}) {
        EXPECT_FALSE(ds->isOpen()) << ds->name().toStdString();
        EXPECT_FALSE(ds->filter().has_value()) << ds->name().toStdString();
    }
    // The next opening starts afresh.
    t.prepare();
    EXPECT_EQ(t.Edit2->text(), "");
    EXPECT_EQ(t.ADOQ_khxfhz.recordCount(), 0);
}

TEST_F(ConsumptionPage, TheAdvancedQueryNarrowsTheLoadedRowsByCustomerAndGoods) {
    // The quote and the asterisk can have a meaning of their own in a filter expression, so this
    // name shows whether the text is matched literally.
    db.insert("客户", {{"客户名称", "O'Neil*诊所"}});
    save(DocumentKind::Sale, "2026-12-22", "O'Neil*诊所", {goodsLine("Y001", "板蓝根", "1", "1")});
    EmbeddedTab<CustomerConsumptionTab> w;
    CustomerConsumptionTab& t = *w.tab;
    // Keyboard focus needs an active window, and the test checks below that the customer box has
    // it.
    activate(&w.dialog);

    // Without a customer the dialog does not open.
    click(t.SpeedButton10);
    EXPECT_EQ(prompts.last(), "请选择客户名称！");
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
    EXPECT_EQ(modals.shownCount(), 0);
    EXPECT_TRUE(t.Edit2->hasFocus());

    click(t.BitBtn2); // every customer loaded
    t.Edit2->setText(" 诊所 ");
    // The dialog receives the trimmed name and the range of the tab as labels and adds a goods
    // filter of its own. Both conditions must hold: 诊所 fits two customers, and 阿莫 then leaves the
    // one row of 仁和诊所.
    modals.then<TwlzwkhgjcxForm>([&](TwlzwkhgjcxForm& d) {
        EXPECT_EQ(d.windowTitle(), "消费情况高级查询");
        EXPECT_EQ(d.OpenMode, 1);
        EXPECT_EQ(d.Label6->text(), "2026-12-01 至 2026-12-26");
        EXPECT_EQ(d.Label7->text(), "诊所");
        EXPECT_EQ(d.Edit1->text(), "");
        typeInto(d.Edit1, "阿莫");
        click(d.BitBtn1);
    });
    click(t.SpeedButton10);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(column(t.ADOQ_khxfhz, "客户名称"), QStringList({"仁和诊所"}));
    EXPECT_EQ(column(t.ADOQ_khxfhz, "商品名称"), QStringList({"阿莫西林"}));
    EXPECT_EQ(column(t.ADOQ_khxfmx, "商品编号"), QStringList({"Y002"}));
    EXPECT_EQ(t.Label10->text(), "阿莫西林"); // the lines follow the row the filter leaves current
    EXPECT_EQ(column(t.ADOQ_khxfhzmx, "单价"), QStringList({"0.1"}));

    // An empty goods box: the customer alone; a quote and a wildcard in the name match themselves. The
    // dates shown do not matter: the loaded rows are filtered.
    t.Edit2->setText("'Neil*");
    setRange(t.DateEdit3, t.DateEdit4, "2020-01-01", "2020-01-02");
    modals.then<TwlzwkhgjcxForm>([&](TwlzwkhgjcxForm& d) {
        EXPECT_EQ(d.Edit1->text(), ""); // emptied for each opening
        EXPECT_EQ(d.Label6->text(), "2020-01-01 至 2020-01-02");
        click(d.BitBtn1);
    });
    click(t.SpeedButton10);
    // The previous query had hidden this customer's row, so the new filter replaces the old one
    // and does not search within its result.
    EXPECT_EQ(column(t.ADOQ_khxfhz, "客户名称"), QStringList({"O'Neil*诊所"}));
    EXPECT_EQ(t.ADOQ_khxfmx.recordCount(), 1);

    // 取消 changes nothing.
    t.Edit2->setText("老王");
    modals.then<TwlzwkhgjcxForm>([&](TwlzwkhgjcxForm& d) {
        typeInto(d.Edit1, "板");
        click(d.BitBtn2);
    });
    click(t.SpeedButton10);
    // The rows are still those of the second query, although the box and the dialog had both been
    // given other text.
    EXPECT_EQ(column(t.ADOQ_khxfhz, "客户名称"), QStringList({"O'Neil*诊所"}));
}

TEST_F(ConsumptionPage, PrintsTheSummaryOrTheFlowWithTheirSumsAndCount) {
    EmbeddedTab<CustomerConsumptionTab> w;
    CustomerConsumptionTab& t = *w.tab;
    click(t.BitBtn2);
    ASSERT_TRUE(previewAfter([&] { click(t.SpeedButton11); }));
    const report::LaidOutReport summary = takePreview();
    EXPECT_EQ(allTexts(summary, "QRLabel1"), QStringList{"客户消费汇总表"});
    EXPECT_EQ(allTexts(summary, "QRLabel2"), QStringList{"查询日期：2026-12-01至2026-12-26"});
    EXPECT_EQ(allTexts(summary, "QRLabel3"), QStringList{"打印时间：2026-12-26 10:00:00    "});
    EXPECT_EQ(allTexts(summary, "QRLabel14"), QStringList{"记录数：3"});
    EXPECT_EQ(allTexts(summary, "QRDBText1"), QStringList({"Y001", "Y002", "Y002"}));
    EXPECT_EQ(allTexts(summary, "QRDBText8"), QStringList({"仁和诊所", "仁和诊所", "老王药店"}));
    // The pieces add up as 3 + 1 + 2 = 6, and the amounts below as 30 + 0.1 + 0.3 = 30.4.
    EXPECT_EQ(allTexts(summary, "Sum_销售数量"), QStringList{"6"});
    EXPECT_EQ(allTexts(summary, "Sum_销售总金额"), QStringList{"30.4"});
    EXPECT_EQ(allTexts(summary, "QRLabelDashes1"), QStringList{"-------------"});
    EXPECT_EQ(allTexts(summary, "QRLabelDashes2"), QStringList{"--------"});
    EXPECT_EQ(summary.pages.front().texts(report::BandKind::ColumnHeader),
              QStringList({"商品编号", "商品名称", "单位", "规格型号", "销售数量", "销售金额", "库存数量",
                           "客户名称"}));

    // The same print button follows the page shown: after the switch it prints the flow, limited
    // to the rows the customer box leaves.
    click(t.RadioButton2);
    t.Edit2->setText("仁和");
    click(t.BitBtn2);
    ASSERT_TRUE(previewAfter([&] { click(t.SpeedButton11); }));
    const report::LaidOutReport flow = takePreview();
    EXPECT_EQ(allTexts(flow, "QRLabel1"), QStringList{"客户消费明细表"});
    EXPECT_EQ(allTexts(flow, "QRLabel13"), QStringList{"记录数：3"});
    EXPECT_EQ(allTexts(flow, "QRDBText1"), QStringList({"XS2612120001", returnNo, saleNo}));
    EXPECT_EQ(allTexts(flow, "QRDBText2"), QStringList({"2026-12-12", "2026-12-10", "2026-12-05"}));
    // 1 - 2 + 5 = 4 pieces. The amounts give 0.1 - 20 + 50 = 30.1 and the profits -1.4 - 16 + 40 =
    // 22.6.
    EXPECT_EQ(allTexts(flow, "Sum_数量"), QStringList{"4"});
    EXPECT_EQ(allTexts(flow, "Sum_总金额"), QStringList{"30.1"});
    EXPECT_EQ(allTexts(flow, "Sum_利润"), QStringList{"22.6"});
    EXPECT_EQ(allTexts(flow, "QRLabelDashes3"), QStringList{"----"});
    EXPECT_EQ(flow.pages.front().texts(report::BandKind::ColumnHeader),
              QStringList({"单据号", "销售日期", "商品编号", "商品名称", "单价", "数量", "总金额", "利润",
                           "客户名称"}));
}

TEST_F(ConsumptionPage, ADoubleClickOnALinePrintsItsStoredDocument) {
    EmbeddedTab<CustomerConsumptionTab> w;
    CustomerConsumptionTab& t = *w.tab;
    // Empty grids: nothing.
    EXPECT_EQ(previewAfter([&] { doubleClickCell(t.DBGrid4, 0); }), nullptr);
    EXPECT_TRUE(visiblePreviews().empty());

    click(t.BitBtn2);
    // After the query the first summary row is current, and row 0 of its lines is the return, the
    // newer of its two documents.
    ASSERT_TRUE(previewAfter([&] { doubleClickCell(t.DBGrid4, 0); }));
    const report::LaidOutReport returned = takePreview();
    EXPECT_EQ(allTexts(returned, "QRLabel1"), QStringList{"顾客退货单"});
    EXPECT_EQ(allTexts(returned, "QRLabel23"), QStringList{returnNo});
    EXPECT_EQ(allTexts(returned, "QRDBText7"), QStringList{"2"}); // the return's quantity shown positive

    click(t.RadioButton2);
    // Row 4 is the last of the five flow lines and so the oldest, the sale of the 5th.
    ASSERT_TRUE(previewAfter([&] { doubleClickCell(t.DBGrid5, 4); }));
    const report::LaidOutReport sale = takePreview();
    EXPECT_EQ(allTexts(sale, "QRLabel1"), QStringList{"商品销售单"});
    EXPECT_EQ(allTexts(sale, "QRLabel23"), QStringList{saleNo});
    EXPECT_EQ(allTexts(sale, "QRLabel27"), QStringList{"仁和诊所"});
}

TEST_F(ConsumptionPage, ThePickerWritesTheChosenCustomerIntoTheBox) {
    EmbeddedTab<CustomerConsumptionTab> w;
    modals.then<TxzkhForm>([&](TxzkhForm& p) {
        // Tells the shared picker which box receives the choice: 6 stands for the box of this
        // page, 7 for that of the statement page.
        EXPECT_EQ(p.PickTarget, 6);
        // The picker's button takes the current record of the data module's customer list, so the
        // test moves to the wanted record before pressing it.
        ASSERT_TRUE(db.dm().ADODS_xzkh.locate("客户名称", "老王药店"));
        click(p.BitBtn3);
    });
    click(w.tab->SpeedButton14);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(w.tab->Edit2->text(), "老王药店");
}

using ReturnsPage = CustomerTabs;

TEST_F(ReturnsPage, ListsReturnsOfEveryStateShownPositive) {
    EmbeddedTab<CustomerReturnsTab> w;
    CustomerReturnsTab& t = *w.tab;
    EXPECT_EQ(t.objectName(), "TabSheet5");
    EXPECT_EQ(t.DateEdit7->text(), "2026-12-01");
    EXPECT_EQ(t.DateEdit8->text(), "2026-12-26");
    EXPECT_TRUE(t.RadioButton5->isChecked());
    EXPECT_EQ(t.PageControl2->currentWidget(), t.TabSheet7);
    EXPECT_EQ(t.ADOQ_khthhz.recordCount(), 0);
    EXPECT_EQ(t.DBGrid8->columnWidth(14), ui::designColumnWidth(150));

    click(t.BitBtn4);
    EXPECT_EQ(column(t.ADOQ_khthhz, "客户名称"), QStringList({"仁和诊所", "老王药店"}));
    // The pending return was stored as -3 pieces and -0.3, yet it lists as 3 and 0.3. It counts
    // here although the consumption page leaves it out.
    EXPECT_EQ(column(t.ADOQ_khthhz, "退货数量"), QStringList({"2", "3"}));
    EXPECT_EQ(column(t.ADOQ_khthhz, "退货总金额"), QStringList({"20", "0.3"}));
    EXPECT_EQ(column(t.ADOQ_khthmx, "单据号"), QStringList({"XT2612240001", returnNo}));
    EXPECT_EQ(t.ADOQ_khthmx.fields(), QStringList({"单据号", "退货日期", "商品编号", "商品名称", "退货单价",
                                                   "退货数量", "总金额", "单位", "规格型号", "产品批号",
                                                   "有效期至", "仓库", "经办人", "客户名称", "备注"}));
    EXPECT_EQ(column(t.ADOQ_khthmx, "总金额"), QStringList({"0.3", "20"}));

    t.Edit4->setText("仁和");
    click(t.BitBtn4);
    EXPECT_EQ(column(t.ADOQ_khthmx, "客户名称"), QStringList({"仁和诊所"}));

    click(t.RadioButton6);
    EXPECT_EQ(t.PageControl2->currentWidget(), t.TabSheet8);
    ASSERT_TRUE(previewAfter([&] { doubleClickCell(t.DBGrid8, 0); }));
    EXPECT_EQ(allTexts(takePreview(), "QRLabel23"), QStringList{returnNo});

    t.leave();
    EXPECT_FALSE(t.ADOQ_khthmx.isOpen());
    EXPECT_FALSE(t.ADOQ_khthmx.filter().has_value());
}

TEST_F(ReturnsPage, TheAdvancedQueryNarrowsTheReturnsAndThePrintsNameTheCustomerColumn) {
    EmbeddedTab<CustomerReturnsTab> w;
    CustomerReturnsTab& t = *w.tab;
    click(t.BitBtn4);
    t.Edit4->setText("老王药店");
    modals.then<TwlzwkhgjcxForm>([&](TwlzwkhgjcxForm& d) {
        EXPECT_EQ(d.windowTitle(), "退货情况高级查询");
        // The consumption page opens this same dialog in mode 1; the mode goes with the title
        // shown and with the lists that the query narrows.
        EXPECT_EQ(d.OpenMode, 2);
        click(d.BitBtn1);
    });
    click(t.SpeedButton19);
    EXPECT_EQ(column(t.ADOQ_khthhz, "客户名称"), QStringList({"老王药店"}));
    EXPECT_EQ(column(t.ADOQ_khthmx, "客户名称"), QStringList({"老王药店"}));

    ASSERT_TRUE(previewAfter([&] { click(t.SpeedButton20); }));
    const report::LaidOutReport summary = takePreview();
    EXPECT_EQ(allTexts(summary, "QRLabel1"), QStringList{"客户退货汇总表"});
    EXPECT_EQ(allTexts(summary, "QRLabel12"), QStringList{"记录数：1"});
    EXPECT_EQ(allTexts(summary, "QRDBText5"), QStringList{"盒"});
    EXPECT_EQ(allTexts(summary, "QRDBText6"), QStringList{"3"});
    EXPECT_EQ(allTexts(summary, "Sum_退货总金额"), QStringList{"0.3"});
    EXPECT_EQ(allTexts(summary, "QRLabelDashes2"), QStringList{"----"});

    click(t.RadioButton6);
    ASSERT_TRUE(previewAfter([&] { click(t.SpeedButton20); }));
    const report::LaidOutReport detail = takePreview();
    EXPECT_EQ(allTexts(detail, "QRLabel1"), QStringList{"客户退货明细表"});
    // Label names do not carry over between the two reports: QRLabel12 is the record count in the
    // summary but a column heading here, where the count is in QRLabel13.
    EXPECT_EQ(allTexts(detail, "QRLabel12"), QStringList{"客户名称"});
    EXPECT_EQ(allTexts(detail, "QRDBText9"), QStringList{"老王药店"});
    EXPECT_EQ(allTexts(detail, "QRDBText2"), QStringList{"2026-12-24"});
    EXPECT_EQ(allTexts(detail, "QRLabel13"), QStringList{"记录数：1"});
    EXPECT_EQ(allTexts(detail, "Sum_退货数量"), QStringList{"3"});
    EXPECT_EQ(allTexts(detail, "QRLabelDashes5"), QStringList{"----------"});
}

using StatementPage = CustomerTabs;

TEST_F(StatementPage, OpensEmptyAndEmptiesTheStatementTable) {
    // Stands for a row left by an earlier statement. The table lives in the database and outlasts
    // the tab, so opening the tab has to clear it.
    db.insert("客户帐务", {{"客户名称", "旧的"}});
    EmbeddedTab<CustomerStatementTab> w;
    CustomerStatementTab& t = *w.tab;
    EXPECT_EQ(t.objectName(), "TabSheet3");
    EXPECT_EQ(t.Edit3->text(), "全部客户");
    EXPECT_EQ(t.DateEdit5->text(), "2026-12-01");
    EXPECT_EQ(t.DateEdit6->text(), "2026-12-26");
    EXPECT_EQ(db.count("客户帐务"), 0);
    EXPECT_TRUE(t.ADODS_khzw.isOpen());
    EXPECT_EQ(t.DBGrid6->columnWidth(0), ui::designColumnWidth(170));
    EXPECT_EQ(t.DBGrid6->columnWidth(6), ui::designColumnWidth(110));
}

TEST_F(StatementPage, OneRowPerCustomerOfTheRangeInTableOrder) {
    // 张三 starts with a debt of 200, buys for 100 without paying and then pays 150, so the row
    // should show 300 due, 150 received and 150 open.
    openingBalance(reference::PartyKind::Customer, "张三", "200");
    save(DocumentKind::Sale, "2026-12-20", "张三", {goodsLine("Y001", "板蓝根", "20", "5")}, "0");
    payment(reference::PartyKind::Customer, "KF2612220001", "2026-12-22", "张三", 150);
    EmbeddedTab<CustomerStatementTab> w;
    CustomerStatementTab& t = *w.tab;
    click(t.BitBtn3);
    // 普通客户 gets a row of zeros although it has no documents in the range, and the customers are
    // not sorted by name or amount.
    EXPECT_EQ(column(t.ADODS_khzw, "客户名称"), QStringList({"普通客户", "仁和诊所", "老王药店", "张三"}));
    // 仁和诊所: sales 50 + 0.1 (the pending order and the November sale left out), the return 20; the
    // documents due and paid alike. 老王药店: 0.3 bought, 0.3 returned (pending, counted all the same).
    EXPECT_EQ(column(t.ADODS_khzw, "商品销售额"), QStringList({"0", "50.1", "0.3", "100"}));
    EXPECT_EQ(column(t.ADODS_khzw, "商品退货额"), QStringList({"0", "20", "0.3", "0"}));
    EXPECT_EQ(column(t.ADODS_khzw, "合计金额"), QStringList({"0", "30.1", "0", "100"}));
    // The pending return lowers the goods total of 老王药店 to 0 but not its amount due, which stays
    // at 0.3. The audited return of 仁和诊所 does count: 50.1 - 20 = 30.1.
    EXPECT_EQ(column(t.ADODS_khzw, "我方应收金额"), QStringList({"0", "30.1", "0.3", "300"}));
    EXPECT_EQ(column(t.ADODS_khzw, "我方实收金额"), QStringList({"0", "30.1", "0.3", "150"}));
    EXPECT_EQ(column(t.ADODS_khzw, "未收金额"), QStringList({"0", "0", "0", "150"}));

    const struct {
        QString box;
        QStringList names;
    } cases[] = {{" 张三 ", {"张三"}}, {"张", {}}, {"", {"普通客户", "仁和诊所", "老王药店", "张三"}}};
    // This page compares the whole name: 张 finds nobody, whereas the other two pages match part of
    // a name. Surrounding spaces are ignored, and an empty box means every customer.
    for (const auto& c : cases) {
        t.Edit3->setText(c.box);
        click(t.BitBtn3);
        EXPECT_EQ(column(t.ADODS_khzw, "客户名称"), c.names) << c.box.toStdString();
        // The table holds the last statement alone, so a query has to replace its rows and not add
        // to them.
        EXPECT_EQ(db.count("客户帐务"), c.names.size());
    }

    // The print: what the last query built, under its range.
    t.Edit3->setText("全部客户");
    click(t.BitBtn3);
    // Changed without running the query again: the print has to name the December range its rows
    // were built for, not the January now in the boxes.
    setRange(t.DateEdit5, t.DateEdit6, "2026-01-01", "2026-01-31");
    ASSERT_TRUE(previewAfter([&] { click(t.SpeedButton15); }));
    const report::LaidOutReport r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel1"), QStringList{"客户财务表"});
    EXPECT_EQ(allTexts(r, "QRLabel2"), QStringList{"查询日期：2026-12-01至2026-12-26"});
    EXPECT_EQ(allTexts(r, "QRLabel13"), QStringList{"记录数：4"});
    // 相差金额 heads two columns, first sales less returns and then the amount still open, so the
    // order of this list matters.
    EXPECT_EQ(r.pages.front().texts(report::BandKind::ColumnHeader),
              QStringList({"客户名称", "商品销售额", "商品退货额", "相差金额", "我方应收金额", "我方实收金额",
                           "相差金额", "客户消费商品情况", "客户财务情况"}));
    EXPECT_EQ(allTexts(r, "QRDBText1"), QStringList({"普通客户", "仁和诊所", "老王药店", "张三"}));
    // 50.1 + 0.3 + 100 = 150.4. The next sum is 30.1 + 0.3 + 300 = 330.4, and the open 150 belongs
    // to 张三 alone.
    EXPECT_EQ(allTexts(r, "Sum_商品销售额"), QStringList{"150.4"});
    EXPECT_EQ(allTexts(r, "Sum_我方应收金额"), QStringList{"330.4"});
    EXPECT_EQ(allTexts(r, "Sum_未收金额"), QStringList{"150"});

    t.leave();
    EXPECT_FALSE(t.ADODS_khzw.isOpen());
    EXPECT_EQ(db.count("客户帐务"), 4); // the rows stay until the next opening
}

TEST_F(StatementPage, ThePickerFillsTheBoxForAnExactStatement) {
    EmbeddedTab<CustomerStatementTab> w;
    modals.then<TxzkhForm>([&](TxzkhForm& p) {
        EXPECT_EQ(p.PickTarget, 7);
        ASSERT_TRUE(db.dm().ADODS_xzkh.locate("客户名称", "仁和诊所"));
        click(p.BitBtn3);
    });
    click(w.tab->SpeedButton18);
    click(w.tab->BitBtn3);
    EXPECT_EQ(column(w.tab->ADODS_khzw, "商品销售额"), QStringList{"50.1"});
}

} // namespace
