// The purchase query as a person uses it: its three views and their sums over a small set of documents,
// the search box and the search dialog (texts taken literally), the prints of each view and of one
// purchase, the gate, and the way out.
#include "app/shell/openers.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/skin.h"
#include "purchasing/cgdjcx.h"
#include "purchasing/cgth.h"
#include "purchasing/cgthgjcx.h"
#include "purchasing/registerpurchasing.h"
#include "reference/xzghs.h"
#include "tests/purchasing/queryfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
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

// Fills a small database with three audited purchases inside the query range and three documents
// that must stay out of it, then opens the query form on them. Most tests press 查询 or search,
// visit the pages and compare dataset columns, captions and printed reports with sums that can be
// worked out from this data. A page is read when it is first shown after a query, so tests that
// check several views call lookAtEveryPage() first. Handlers for modal forms are queued before the
// click that opens them.
class PurchaseQuery : public DocumentQueryTest<TcgdjcxForm> {
protected:
    // The documents go in before openForm(). Each line gives goods number, name, price, quantity
    // and amount, for example 1.03 times 10 makes 10.3. Many expected numbers below depend on
    // these records, so a change here moves sums, row numbers and print totals.
    void SetUp() override {
        addCommonData();
        // Goods Y009 was deleted from 商品信息 after it was bought.
        store(db, {.number = "CJ2612010001",
                   .date = "2026-12-01",
                   .partner = "华东医药",
                   .due = 30.3,
                   .paid = 30.3,
                   .lines = {{"Y002", "阿莫西林", 4, 5, 20}, {"Y001", "板蓝根", 1.03, 10, 10.3}}});
        // This partner's name contains 华东医药, the partner of the first purchase, which tells
        // matching by part of a name from matching the whole. It is also the only purchase with a
        // debt, 20.2 less 10, and with its own warehouse and handler.
        store(db, {.number = "CJ2612100001",
                   .date = "2026-12-10",
                   .partner = "华东医药二厂",
                   .due = 20.2,
                   .paid = 10,
                   .debt = 10.2,
                   .warehouse = "药房",
                   .handler = "赵经办",
                   .lines = {{"Y001", "板蓝根", 1.01, 20, 20.2}}});
        // The partner's name carries a quote, wildcards and brackets, so a search that failed to
        // treat them as plain text would break or find too much. Its second line is for goods
        // without a goods row: the summary leaves it out, the line list keeps it.
        store(db, {.number = "CJ2612200001",
                   .date = "2026-12-20",
                   .partner = "A'B%*[药]",
                   .due = 8.1,
                   .paid = 8.1,
                   .lines = {{"Y001", "板蓝根", 0.81, 10, 8.1}, {"Y009", "已删商品", 1, 1, 1}}});
        // Never listed: a pending order, a return, a purchase outside the range.
        store(db, {.number = "CJ2612210001",
                   .date = "2026-12-21",
                   .partner = "华东医药",
                   .state = "待审核",
                   .due = 99,
                   .lines = {{"Y001", "板蓝根", 1, 99, 99}}});
        // Returns are stored with negative quantities and amounts. The test of the return list
        // relies on this to show that they are displayed as positive.
        store(db, {.number = "CT2612220001",
                   .date = "2026-12-22",
                   .partner = "华东医药",
                   .kind = "采购退货",
                   .due = -10,
                   .paid = -10,
                   .lines = {{"Y001", "板蓝根", 1, -10, -10}}});
        // Outside the opening range, which starts on 2026-11-26, but within reach once a test
        // moves the first date back.
        store(db, {.number = "CJ2611010001",
                   .date = "2026-11-01",
                   .partner = "华东医药",
                   .due = 7,
                   .paid = 7,
                   .lines = {{"Y001", "板蓝根", 1, 7, 7}}});
        openForm();
    }
};

TEST_F(PurchaseQuery, OpensOnTheLastThirtyDaysWithEmptyListsOnTheDocumentPage) {
    EXPECT_EQ(form->windowTitle(), "采购单据查询");
    EXPECT_EQ(form->OpenMode, 2);
    // Thirty days before 2026-12-26, the day these tests take as today.
    EXPECT_EQ(form->DateEdit1->text(), "2026-11-26");
    EXPECT_EQ(form->DateEdit2->text(), "2026-12-26");
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(form->Label4->text().isEmpty());
    // Empty but open: the grids have their columns from the start, although no purchase has been
    // read.
    for (db::Dataset* ds : {&form->ADOQ_yshjhd, &form->ADOQ_djmxdjh, &form->ADOQ_jhdhz, &form->ADOQ_jhdhzmx,
                            &form->ADOQ_jhdmx}) {
        EXPECT_TRUE(ds->isOpen()) << ds->name().toStdString();
        EXPECT_EQ(ds->recordCount(), 0) << ds->name().toStdString();
    }
    EXPECT_EQ(form->summarySource(), &form->ADOQ_jhdhz);
    EXPECT_TRUE(form->DBGrid2->isColumnHidden(0));
    EXPECT_TRUE(form->DBGrid2->isColumnHidden(1));
    EXPECT_EQ(form->DBGrid1->columnWidth(12), ui::designColumnWidth(150));
}

// The lists are not emptied by a special case: they open on a single early day on which the sample
// data has nothing. A purchase dated 2010-01-01 therefore appears at once.
TEST_F(PurchaseQuery, PurchasesOfTheOpeningDayShowBeforeAnyQuery) {
    store(db, {.number = "CJ1001010001",
               .date = "2010-01-01",
               .partner = "华东医药",
               .due = 1,
               .paid = 1,
               .lines = {{"Y001", "板蓝根", 1, 1, 1}}});
    // The fixture has already opened the form, so it is prepared again to read the purchase just
    // added.
    form->prepare(2);
    EXPECT_EQ(column(form->ADOQ_yshjhd, "单据号"), QStringList{"CJ1001010001"});
    EXPECT_EQ(column(form->ADOQ_jhdhz, "商品编号"), QStringList{"Y001"});
    EXPECT_EQ(column(form->ADOQ_jhdmx, "单据号"), QStringList{"CJ1001010001"});
}

TEST_F(PurchaseQuery, QueryListsAuditedPurchasesOfTheRangeInEveryViewWithTheirSums) {
    click(form->BitBtn2);
    // 查询 reads only the page on show. Without this step the summary and the line list would still
    // be empty.
    lookAtEveryPage();

    EXPECT_EQ(column(form->ADOQ_yshjhd, "单据号"),
              QStringList({"CJ2612200001", "CJ2612100001", "CJ2612010001"}));
    // The order of the fields matters as well as their names, since column widths and hidden
    // columns are given by position.
    EXPECT_EQ(form->ADOQ_yshjhd.fields(),
              QStringList({"单据号", "开单日期", "供货商名称", "仓库名称", "应付金额", "实付金额", "欠款金额",
                           "优惠金额", "单据类型", "原始单号", "经办人", "操作员", "备注"}));
    // The caption is the number, four spaces and the partner of the current row, which after a
    // query is the newest purchase.
    EXPECT_EQ(form->Label4->text(), "CJ2612200001    A'B%*[药]");
    EXPECT_EQ(column(form->ADOQ_djmxdjh, "商品编号"), QStringList({"Y001", "Y009"}));

    // Summary: one row per goods item with a goods row; the current total stock beside the sums.
    EXPECT_EQ(column(form->ADOQ_jhdhz, "商品编号"), QStringList({"Y001", "Y002"}));
    EXPECT_EQ(column(form->ADOQ_jhdhz, "数量"), QStringList({"40", "5"}));
    EXPECT_EQ(column(form->ADOQ_jhdhz, "总金额"), QStringList({"38.6", "20"}));
    // The stock is today's total from the common data and has nothing to do with the dates or with
    // the quantities bought.
    EXPECT_EQ(column(form->ADOQ_jhdhz, "库存数量"), QStringList({"70", "5"}));
    EXPECT_EQ(column(form->ADOQ_jhdhz, "生产厂商"), QStringList({"甲厂", "乙厂"}));
    EXPECT_EQ(form->Label6->text(), "板蓝根");
    EXPECT_EQ(column(form->ADOQ_jhdhzmx, "单据号"),
              QStringList({"CJ2612200001", "CJ2612100001", "CJ2612010001"}));
    // Shows that the purchases of one goods item are gathered across warehouses, each row naming
    // its own.
    EXPECT_EQ(column(form->ADOQ_jhdhzmx, "仓库"), QStringList({"药库", "药房", "药库"}));

    // Line list: every line, also of the deleted goods item.
    EXPECT_EQ(column(form->ADOQ_jhdmx, "单据号"),
              QStringList({"CJ2612200001", "CJ2612200001", "CJ2612100001", "CJ2612010001", "CJ2612010001"}));
    EXPECT_EQ(column(form->ADOQ_jhdmx, "商品编号"), QStringList({"Y001", "Y009", "Y001", "Y002", "Y001"}));
    EXPECT_EQ(form->DBGrid5->columnWidth(13), ui::designColumnWidth(100));
}

TEST_F(PurchaseQuery, APageShowsTheLastQueryWhenItIsFirstShown) {
    click(form->BitBtn2);
    // Only the page shown is read at 查询; the others still hold the opening's empty lists.
    EXPECT_EQ(form->ADOQ_yshjhd.recordCount(), 3);
    EXPECT_EQ(form->ADOQ_jhdhz.recordCount(), 0);
    EXPECT_EQ(form->ADOQ_jhdmx.recordCount(), 0);

    // Dates changed after 查询 do not count until the next 查询.
    form->DateEdit1->setDate(QDate(2026, 12, 15));
    click(form->RadioButton2);
    // With the new first date of 15 December only one purchase would count: Y001 would fall to 10
    // and Y002 would vanish. 40 and 5 prove that the dates of the last 查询 were used.
    EXPECT_EQ(column(form->ADOQ_jhdhz, "数量"), QStringList({"40", "5"}));
    EXPECT_EQ(form->Label6->text(), "板蓝根");
    EXPECT_EQ(form->ADOQ_jhdhzmx.recordCount(), 3);
    click(form->RadioButton3);
    EXPECT_EQ(form->ADOQ_jhdmx.recordCount(), 5);

    // A page seen once is not read again: the chosen row stays.
    clickCell(form->DBGrid5, 3);
    click(form->RadioButton1);
    click(form->RadioButton3);
    // Reading the page again would put the current row back to the first one.
    EXPECT_EQ(form->ADOQ_jhdmx.currentRow(), 3);

    // 查询 on another page reads that page first, with the boxes as they are now.
    click(form->BitBtn2);
    EXPECT_EQ(column(form->ADOQ_jhdmx, "单据号"), QStringList({"CJ2612200001", "CJ2612200001"}));
    click(form->RadioButton1);
    // The document page had been read before, yet it follows the new range: a new 查询 makes the
    // earlier reading of the other pages out of date.
    EXPECT_EQ(column(form->ADOQ_yshjhd, "单据号"), QStringList{"CJ2612200001"});
}

TEST_F(PurchaseQuery, ListsComeNewestFirstByDateThenNumber) {
    // Entered on the 25th for goods received on the 5th: listed by the day of the purchase.
    store(db, {.number = "CJ2612250001",
               .date = "2026-12-05",
               .partner = "华东医药",
               .due = 2,
               .paid = 2,
               .lines = {{"Y002", "阿莫西林", 1, 1, 1}, {"Y001", "板蓝根", 1, 1, 1}}});
    click(form->BitBtn2);
    lookAtEveryPage();
    // CJ2612250001 has the highest number but is dated 5 December, so it stands between the
    // purchases of the 10th and the 1st. Sorting by number alone would put it first.
    const QStringList documents{"CJ2612200001", "CJ2612100001", "CJ2612250001", "CJ2612010001"};
    EXPECT_EQ(column(form->ADOQ_yshjhd, "单据号"), documents);
    EXPECT_EQ(column(form->ADOQ_jhdmx, "单据号"),
              QStringList({"CJ2612200001", "CJ2612200001", "CJ2612100001", "CJ2612250001", "CJ2612250001",
                           "CJ2612010001", "CJ2612010001"}));
    // The lines of one document in the order they were entered.
    EXPECT_EQ(column(form->ADOQ_jhdmx, "商品编号"),
              QStringList({"Y001", "Y009", "Y001", "Y002", "Y001", "Y002", "Y001"}));
    EXPECT_EQ(column(form->ADOQ_jhdhzmx, "单据号"),
              QStringList({"CJ2612200001", "CJ2612100001", "CJ2612250001", "CJ2612010001"}));
}

TEST_F(PurchaseQuery, RadioButtonsChooseThePage) {
    click(form->RadioButton2);
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    click(form->RadioButton3);
    EXPECT_EQ(form->PageControl1->currentIndex(), 2);
    click(form->RadioButton1);
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
}

TEST_F(PurchaseQuery, PartOfANumberListsThatPurchaseButLeavesTheSummaryEmpty) {
    // The digits occur in CJ2612100001 only; the other two numbers in the range end in 010001 and
    // 200001.
    search("100001");
    lookAtEveryPage();
    EXPECT_EQ(column(form->ADOQ_yshjhd, "单据号"), QStringList{"CJ2612100001"});
    EXPECT_EQ(column(form->ADOQ_jhdmx, "单据号"), QStringList{"CJ2612100001"});
    // With text in the search box the summary comes from a second dataset, which compares the text
    // with the whole supplier name. A piece of a number equals no supplier, hence the empty
    // summary.
    EXPECT_EQ(form->summarySource(), &form->ADOQ_jhdhzX);
    EXPECT_EQ(form->DBGrid3->dataset(), &form->ADOQ_jhdhzX);
    EXPECT_EQ(form->ADOQ_jhdhzX.recordCount(), 0);
    EXPECT_TRUE(form->Label6->text().isEmpty());
    EXPECT_EQ(form->ADOQ_jhdhzmx.recordCount(), 0);
}

TEST_F(PurchaseQuery, ASupplierNameNarrowsTheSummaryExactlyAndTheListsByContaining) {
    // The blanks around the name are there to be trimmed; the exact comparison in the summary
    // would fail with them.
    search(" 华东医药 ");
    lookAtEveryPage();
    // Matching by containing also brings in 华东医药二厂, so the purchase of the 10th is listed here.
    EXPECT_EQ(column(form->ADOQ_yshjhd, "单据号"), QStringList({"CJ2612100001", "CJ2612010001"}));
    EXPECT_EQ(column(form->ADOQ_jhdmx, "单据号"),
              QStringList({"CJ2612100001", "CJ2612010001", "CJ2612010001"}));
    EXPECT_EQ(column(form->ADOQ_jhdhzX, "商品编号"), QStringList({"Y001", "Y002"}));
    // Only CJ2612010001 belongs to exactly this supplier, so Y001 counts 10. The 20 from 华东医药二厂
    // stay out.
    EXPECT_EQ(column(form->ADOQ_jhdhzX, "数量"), QStringList({"10", "5"}));
    EXPECT_EQ(column(form->ADOQ_jhdhzmx, "单据号"), QStringList{"CJ2612010001"});

    // Another summary row, then the search box emptied without 查询: the purchase list goes empty.
    clickCell(form->DBGrid3, 1);
    EXPECT_EQ(form->Label6->text(), "阿莫西林");
    EXPECT_EQ(column(form->ADOQ_jhdhzmx, "单据号"), QStringList{"CJ2612010001"});
    // The purchase list under the summary reads the box whenever the summary row changes, not the
    // text of the last query. So it reacts to this change while the summary above keeps its rows.
    form->Edit1->clear();
    clickCell(form->DBGrid3, 0);
    EXPECT_EQ(form->Label6->text(), "板蓝根");
    EXPECT_EQ(form->ADOQ_jhdhzmx.recordCount(), 0);

    // 查询 with the empty box goes back to the whole summary.
    click(form->BitBtn2);
    lookAtEveryPage();
    EXPECT_EQ(form->summarySource(), &form->ADOQ_jhdhz);
    EXPECT_EQ(form->ADOQ_jhdhzmx.recordCount(), 3);
}

TEST_F(PurchaseQuery, SearchTextIsTakenLiterally) {
    struct Case {
        const char* text;
        QStringList numbers;
    };
    // Taken as wildcards, %, *, _ and ? would match far more than one name. As plain characters
    // the first two occur only in the third supplier's name, and the last two occur nowhere.
    for (const Case& c : {Case{"'", {"CJ2612200001"}}, Case{"%", {"CJ2612200001"}},
                          Case{"*", {"CJ2612200001"}}, Case{"[药]", {"CJ2612200001"}},
                          Case{"A'B%*[药]", {"CJ2612200001"}}, Case{"_", {}}, Case{"?", {}}}) {
        search(c.text);
        EXPECT_EQ(column(form->ADOQ_yshjhd, "单据号"), c.numbers) << c.text;
    }
    // The exact name with its quote, wildcard and bracket is one supplier for the summary.
    search("A'B%*[药]");
    lookAtEveryPage();
    // The same purchase also has a line for Y009, which has no goods row and so does not reach the
    // summary.
    EXPECT_EQ(column(form->ADOQ_jhdhzX, "商品编号"), QStringList{"Y001"});
    EXPECT_EQ(column(form->ADOQ_jhdhzmx, "单据号"), QStringList{"CJ2612200001"});
}

TEST_F(PurchaseQuery, TheLinesBelowFollowTheDocumentListByMouseAndKeyboard) {
    click(form->BitBtn2);
    // Rows count from 0, newest first, so row 2 is the oldest purchase.
    clickCell(form->DBGrid1, 2);
    EXPECT_EQ(form->Label4->text(), "CJ2612010001    华东医药");
    // Here Y001 stands before Y002 although Y002 was entered first: unlike the line list, this
    // grid does not keep the order of entry.
    EXPECT_EQ(column(form->ADOQ_djmxdjh, "商品编号"), QStringList({"Y001", "Y002"}));
    // The keys go to the grid itself, which needs the focus to move its current row.
    form->DBGrid1->setFocus();
    QTest::keyClick(form->DBGrid1, Qt::Key_Up);
    EXPECT_EQ(form->ADOQ_yshjhd.currentRow(), 1);
    EXPECT_EQ(form->Label4->text(), "CJ2612100001    华东医药二厂");
    EXPECT_EQ(column(form->ADOQ_djmxdjh, "商品编号"), QStringList({"Y001"}));
    QTest::keyClick(form->DBGrid1, Qt::Key_Down);
    EXPECT_EQ(form->Label4->text(), "CJ2612010001    华东医药");
    EXPECT_EQ(column(form->ADOQ_djmxdjh, "商品编号"), QStringList({"Y001", "Y002"}));
}

TEST_F(PurchaseQuery, EachViewPrintsItsListWithRangeCountAndSums) {
    // Two suppliers contain this text, so the printed list must follow the search and not the
    // whole range.
    search("华东");
    const report::TDorpPreview* list = previewAfter([&] { click(form->SpeedButton3); });
    ASSERT_TRUE(list);
    const report::LaidOutReport& r = list->report();
    EXPECT_EQ(allTexts(r, "QRLabel1"), QStringList{"采购进货单据表"});
    EXPECT_EQ(allTexts(r, "QRLabel2"), QStringList{"查询日期：2026-11-26至2026-12-26"});
    EXPECT_EQ(allTexts(r, "QRLabel3"), QStringList{"打印时间：2026-12-26 10:00:00    "});
    EXPECT_EQ(allTexts(r, "QRLabel14"), QStringList{"记录数：2"});
    EXPECT_EQ(allTexts(r, "QRDBText1"), QStringList({"2026-12-10", "2026-12-01"}));
    EXPECT_EQ(allTexts(r, "QRDBText2"), QStringList({"华东医药二厂", "华东医药"}));
    EXPECT_EQ(allTexts(r, "QRDBText4"), QStringList({"采购进货", "采购进货"}));
    // 20.2 + 30.3 = 50.5 over the two rows printed. The debt below comes from the first of them
    // alone, the other having been paid in full.
    EXPECT_EQ(allTexts(r, "Sum_应付金额"), QStringList{"50.5"});
    EXPECT_EQ(allTexts(r, "Sum_欠款金额"), QStringList{"10.2"});

    // The search is lifted, because with this text the summary would look for a supplier named
    // exactly so and find none.
    search("");
    click(form->RadioButton2);
    const report::TDorpPreview* summary = previewAfter([&] { click(form->SpeedButton3); });
    ASSERT_TRUE(summary);
    EXPECT_EQ(allTexts(summary->report(), "QRLabel1"), QStringList{"采购进货汇总表"});
    EXPECT_EQ(allTexts(summary->report(), "QRLabel12"), QStringList{"记录数：2"});
    // The sums run over both goods rows: 40 + 5 = 45, 38.6 + 20 = 58.6, and for the stock 70 + 5 =
    // 75.
    EXPECT_EQ(allTexts(summary->report(), "Sum_数量"), QStringList{"45"});
    EXPECT_EQ(allTexts(summary->report(), "Sum_总金额"), QStringList{"58.6"});
    EXPECT_EQ(allTexts(summary->report(), "Sum_库存数量"), QStringList{"75"});

    click(form->RadioButton3);
    const report::TDorpPreview* lines = previewAfter([&] { click(form->SpeedButton3); });
    ASSERT_TRUE(lines);
    EXPECT_EQ(allTexts(lines->report(), "QRLabel1"), QStringList{"采购进货明细表"});
    EXPECT_EQ(allTexts(lines->report(), "QRLabel5"), QStringList{"进货单号"});
    EXPECT_EQ(allTexts(lines->report(), "QRDBText1").size(), 5);
    EXPECT_EQ(allTexts(lines->report(), "QRDBText1").front(), "2026-12-20");
    EXPECT_EQ(allTexts(lines->report(), "QRLabel13"), QStringList{"记录数：5"});
    EXPECT_EQ(allTexts(lines->report(), "Sum_数量"), QStringList{"46"});
    EXPECT_EQ(allTexts(lines->report(), "Sum_总金额"), QStringList{"59.6"});
}

TEST_F(PurchaseQuery, ViewAndDoubleClicksPrintTheChosenStoredPurchase) {
    click(form->BitBtn2);
    // Returns the purchase number printed by the action. Without a preview it gives a marker text,
    // so a missing print fails the comparison with a readable message, and the last step can
    // expect it.
    const auto printedNumber = [&](const std::function<void()>& action) {
        const report::TDorpPreview* p = previewAfter(action);
        return p ? allTexts(p->report(), "QRLabel23").value(0) : QStringLiteral("<no preview>");
    };
    clickCell(form->DBGrid1, 1);
    EXPECT_EQ(printedNumber([&] { click(form->SpeedButton2); }), "CJ2612100001");
    click(form->RadioButton3);
    // Row 3 of the line list is the first line of the oldest purchase, after two lines of the
    // newest and one of the middle one.
    clickCell(form->DBGrid5, 3);
    EXPECT_EQ(printedNumber([&] { click(form->SpeedButton2); }), "CJ2612010001");
    click(form->RadioButton2);
    // The lower grid lists the purchases of the current summary row, Y001, newest first. On this
    // page the button takes its purchase from there.
    clickCell(form->DBGrid4, 0);
    EXPECT_EQ(printedNumber([&] { click(form->SpeedButton2); }), "CJ2612200001");
    // A double-click takes its own grid's row, whatever radio button is checked.
    click(form->RadioButton1);
    EXPECT_EQ(printedNumber([&] { doubleClickCell(form->DBGrid1, 2); }), "CJ2612010001");

    // Nothing without rows.
    search("没有这个供货商");
    EXPECT_EQ(printedNumber([&] { click(form->SpeedButton2); }), "<no preview>");
    // With nothing to print the button stays silent; no message is expected either.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PurchaseQuery, WholeReturnWithoutAChosenPurchaseDoesNothing) {
    // A text that matches no supplier leaves every list without a current row, which is the case
    // the button has to withstand.
    search("没有这个供货商");
    click(form->SpeedButton4);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(modals.shownCount(), 0);
}

TEST_F(PurchaseQuery, LeavingClosesTheListsAndDropsTheirFilters) {
    // The search comes first so that filters are in force when the form is left; otherwise the
    // check that they are gone would prove nothing.
    search("华东");
    click(form->SpeedButton6);
    EXPECT_FALSE(form->isVisible());
    for (db::Dataset* ds : {&form->ADOQ_yshjhd, &form->ADOQ_djmxdjh, &form->ADOQ_jhdhz, &form->ADOQ_jhdhzX,
                            &form->ADOQ_jhdhzmx, &form->ADOQ_jhdmx}) {
        EXPECT_FALSE(ds->isOpen()) << ds->name().toStdString();
        // A filter left behind could narrow the list the next time it is opened.
        EXPECT_FALSE(ds->filter().has_value()) << ds->name().toStdString();
    }
}

// --- The search dialog ---

TEST_F(PurchaseQuery, SearchDialogFiltersTheDocumentListOverItsOwnRange) {
    click(form->BitBtn2);
    modals.then<TcgthgjcxForm>([&](TcgthgjcxForm& d) {
        EXPECT_EQ(d.windowTitle(), "查找");
        EXPECT_EQ(d.SearchTarget, 2);
        EXPECT_TRUE(d.Edit1->text().isEmpty());
        EXPECT_EQ(d.DateEdit1->text(), "2026-11-26");
        EXPECT_EQ(d.DateEdit2->text(), "2026-12-26");
        // One entry for all warehouses and then the two real ones, so index 0 means no test on the
        // warehouse.
        ASSERT_EQ(d.ComboBox1->count(), 3);
        EXPECT_EQ(d.ComboBox1->itemText(0), "所有仓库");
        EXPECT_EQ(d.ComboBox1->itemText(1), "药库");
        EXPECT_EQ(d.ComboBox1->currentIndex(), 0);
        ASSERT_EQ(d.ComboBox2->count(), 3);
        EXPECT_EQ(d.ComboBox2->itemText(0), "所有经办人");
        EXPECT_EQ(d.ComboBox2->itemText(2), "赵经办");
        typeInto(d.Edit1, "华东");
        d.ComboBox1->setCurrentIndex(2); // 药房
        // The wider range also takes in the November purchase, whose supplier matches as well. The
        // warehouse test is what keeps it out, leaving CJ2612100001 alone.
        d.DateEdit1->setDate(QDate(2026, 11, 1));
        click(d.BitBtn1);
    });
    click(form->SpeedButton1);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(column(form->ADOQ_yshjhd, "单据号"), QStringList{"CJ2612100001"});
    EXPECT_EQ(form->Label4->text(), "CJ2612100001    华东医药二厂");
    EXPECT_EQ(column(form->ADOQ_djmxdjh, "商品编号"), QStringList{"Y001"});
    // The query's own boxes and other views stay as they were.
    EXPECT_EQ(form->DateEdit1->text(), "2026-11-26");
    click(form->RadioButton3);
    // This page is read only now, after the dialog has closed, and still shows all five lines of
    // the query's range. The dialog's dates and tests reach the document list only.
    EXPECT_EQ(form->ADOQ_jhdmx.recordCount(), 5);
    click(form->RadioButton1);

    // Printing now shows the filtered list under the query's own range.
    const report::TDorpPreview* p = previewAfter([&] { click(form->SpeedButton3); });
    ASSERT_TRUE(p);
    // The heading gives the dates in the form's own boxes, not the earlier date chosen in the
    // dialog.
    EXPECT_EQ(allTexts(p->report(), "QRLabel2"), QStringList{"查询日期：2026-11-26至2026-12-26"});
    EXPECT_EQ(allTexts(p->report(), "QRLabel14"), QStringList{"记录数：1"});
}

TEST_F(PurchaseQuery, SearchDialogWithoutTestsListsTheWholeRangeAndTakesTextsLiterally) {
    struct Case {
        std::function<void(TcgthgjcxForm&)> choose;
        QStringList numbers;
    };
    const std::vector<Case> cases = {
        {[](TcgthgjcxForm& d) { d.DateEdit1->setDate(QDate(2026, 10, 1)); },
         {"CJ2612200001", "CJ2612100001", "CJ2612010001", "CJ2611010001"}},
        {[](TcgthgjcxForm& d) { d.Edit1->setText("'B%*["); }, {"CJ2612200001"}},
        {[](TcgthgjcxForm& d) { d.Edit1->setText("%"); }, {"CJ2612200001"}},
        {[](TcgthgjcxForm& d) { d.ComboBox2->setCurrentIndex(1); }, {"CJ2612200001", "CJ2612010001"}},
        {[](TcgthgjcxForm& d) {
             // Both tests must hold together. The only purchase of the second handler lies in the
             // other warehouse, so nothing remains.
             d.ComboBox1->setCurrentIndex(1);
             d.ComboBox2->setCurrentIndex(2);
         },
         {}},
    };
    // The dialog starts afresh each time: the October date of the first case is not carried over,
    // or the fourth would list the November purchase too. The case without a result must stay
    // last, because the checks after the loop look at its empty list.
    for (const Case& c : cases) {
        modals.then<TcgthgjcxForm>([&](TcgthgjcxForm& d) {
            c.choose(d);
            click(d.BitBtn1);
        });
        click(form->SpeedButton1);
        EXPECT_EQ(column(form->ADOQ_yshjhd, "单据号"), c.numbers);
    }
    // No rows: the caption empties and the lines read nothing.
    EXPECT_TRUE(form->Label4->text().isEmpty());
    // The lines of the previously chosen purchase must not remain under an empty list.
    EXPECT_EQ(form->ADOQ_djmxdjh.recordCount(), 0);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PurchaseQuery, SearchDialogCancelAndTargetZeroChangeNothing) {
    click(form->BitBtn2);
    modals.then<TcgthgjcxForm>([&](TcgthgjcxForm& d) {
        d.Edit1->setText("二厂");
        click(d.BitBtn2);
    });
    click(form->SpeedButton1);
    EXPECT_EQ(form->ADOQ_yshjhd.recordCount(), 3);

    // The second half uses a dialog set up by hand. It has a list to work on and a text to look
    // for, so only the target number 0 can be what keeps it from searching.
    TcgthgjcxForm d;
    d.prepare();
    EXPECT_EQ(d.SearchTarget, 0);
    d.Target = form->documentView();
    d.Edit1->setText("二厂");
    d.show();
    click(d.BitBtn1);
    // OK still closes the dialog, even though it did nothing to the list.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(form->ADOQ_yshjhd.recordCount(), 3);
}

TEST_F(PurchaseQuery, SearchDialogRequeriesAReturnListWithItsOwnLayout) {
    // These datasets belong to the data module and not to the query form, which shows that the
    // dialog works on whatever list it is handed.
    db::Dataset& returns = db.dm().ADOQ_thd;
    db::Dataset& lines = db.dm().ADOQ_djmxdjh3;
    ui::DataGrid listGrid, linesGrid;
    listGrid.setDataset(&returns);
    linesGrid.setDataset(&lines);
    QLabel caption;
    // The pairs are column positions and design widths: 80 and 150 for the list, 115 for the
    // lines. The checks at the end show that these widths are in force after the search has read
    // the data again.
    const DocumentListView view{&returns, &listGrid, {{0, 80}, {11, 150}}, &caption, &lines, &linesGrid,
                                {},       {{1, 115}}};
    modals.then<TcgthgjcxForm>([&](TcgthgjcxForm& d) {
        EXPECT_EQ(d.SearchTarget, 1);
        d.Edit1->setText("华东");
        click(d.BitBtn1);
    });
    // Called with 1 where the query form passes 2; the handler above sees this number as
    // SearchTarget.
    OpenDocumentSearch(1, view, nullptr);
    EXPECT_EQ(column(returns, "单据号"), QStringList{"CT2612220001"});
    EXPECT_EQ(caption.text(), "CT2612220001    华东医药");
    // The return's lines read positive.
    EXPECT_EQ(column(lines, "数量"), QStringList{"10"});
    EXPECT_EQ(listGrid.columnWidth(11), ui::designColumnWidth(150));
    EXPECT_EQ(linesGrid.columnWidth(1), ui::designColumnWidth(115));
}

TEST_F(PurchaseQuery, SearchDialogsSupplierButtonPicksIntoItsBox) {
    // The sample purchases carry only the supplier's name as text. The picker lists the supplier
    // table, so the supplier needs a row there.
    db.insert("供货商", {{"供货商名称", "华东医药"}, {"我方应付金额", 0}});
    modals.then<TcgthgjcxForm>([&](TcgthgjcxForm& d) {
        // Old text shows two things: the picker does not take it over as its own search text, and
        // the choice replaces it instead of being added to it.
        d.Edit1->setText("旧文字");
        // Queued from within the first handler, because the picker opens while the search dialog
        // is still on screen.
        modals.then<TxzghsForm>([&](TxzghsForm& picker) {
            EXPECT_EQ(picker.PickTarget, 3);
            EXPECT_TRUE(picker.Edit1->text().isEmpty());
            EXPECT_TRUE(picker.DBGrid1->isColumnHidden(0));
            // Moves to the supplier by name, so the double-click hits the right row whatever the
            // order of the picker.
            ASSERT_TRUE(picker.DBGrid1->dataset()->locate("供货商名称", "华东医药"));
            doubleClickCell(picker.DBGrid1, picker.DBGrid1->dataset()->currentRow());
        });
        click(d.SpeedButton1);
        EXPECT_EQ(d.Edit1->text(), "华东医药");
        click(d.BitBtn1);
    });
    click(form->SpeedButton1);
    EXPECT_TRUE(modals.done());
    // The picked name is still matched by containing, so 华东医药二厂 is found as well.
    EXPECT_EQ(column(form->ADOQ_yshjhd, "单据号"), QStringList({"CJ2612100001", "CJ2612010001"}));
}

TEST_F(PurchaseQuery, WholeReturnOpensTheReturnFormOverTheQueryAndRefusesAReturnedPurchase) {
    // Marks the purchase as wholly returned directly in the table, without going through the
    // return form.
    db.conn().exec("update [单据汇总] set [退货]=1 where [单据号]='CJ2612100001'");
    click(form->BitBtn2);
    clickCell(form->DBGrid1, 1);
    click(form->SpeedButton4);
    EXPECT_EQ(prompts.last(), "该单据已经进行过整单退货，不能重复退货！");
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
    // The refusal comes before the return form is built, so no form was shown.
    EXPECT_EQ(modals.shownCount(), 0);

    // From the line list: the return form is shown for that purchase; the query stays as it was.
    click(form->RadioButton3);
    clickCell(form->DBGrid5, 3);
    modals.then<TcgthForm>([&](TcgthForm& f) {
        EXPECT_EQ(f.SourcePurchaseNo, "CJ2612010001");
        // Leaves the return form without saving, which lets the next lines check that the query
        // behind it is untouched.
        f.reject();
    });
    click(form->SpeedButton4);
    EXPECT_TRUE(modals.done());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ADOQ_yshjhd.recordCount(), 3);
}

TEST_F(PurchaseQuery, SearchDialogTestsTheListsOwnPartnerColumn) {
    store(db, {.number = "XS2612230001",
               .date = "2026-12-23",
               .partner = "张先生",
               .kind = "商品销售",
               .due = 5,
               .paid = 5,
               .lines = {{"Y001", "板蓝根", 1, 5, 5}}});
    store(db, {.number = "XS2612230002",
               .date = "2026-12-23",
               .partner = "李女士",
               .kind = "商品销售",
               .due = 3,
               .paid = 3,
               .lines = {{"Y002", "阿莫西林", 1, 3, 3}}});
    // A list of sales has a customer column instead of a supplier column. It takes the range
    // through time1 and time2, and the lines take the document number through djh.
    db::Dataset sales(
        db.conn(), "sales",
        "select [单据号],[客户名称],[仓库名称],[经办人] from [单据汇总] where [开单日期]>=:time1 and "
        "[开单日期]<=:time2 and [业务类型]='商品销售' order by [单据号] desc");
    db::Dataset lines(db.conn(), "lines", "select * from [单据明细] where [单据号]=:djh");
    QLabel caption;
    // Neither grid is given: a search must also work for a view made of datasets and a caption
    // only.
    DocumentListView view{&sales, nullptr, {}, &caption, &lines, nullptr, {}, {}};
    // Names the column that the text is tested against. The caption takes the partner from it too,
    // as the check below shows.
    view.partnerColumn = "客户名称";
    modals.then<TcgthgjcxForm>([&](TcgthgjcxForm& d) {
        d.Edit1->setText("张");
        click(d.BitBtn1);
    });
    OpenDocumentSearch(1, view, nullptr);
    EXPECT_EQ(column(sales, "单据号"), QStringList{"XS2612230001"});
    EXPECT_EQ(caption.text(), "XS2612230001    张先生");
    EXPECT_EQ(column(lines, "商品编号"), QStringList{"Y001"});
}

// --- Opening ---

class PurchaseQueryOpening : public ShellTest {};

// At its fixed size, in the program's own font and style, every box and button of the search dialog lies
// wholly inside its panel (the second date's calendar button included).
TEST_F(PurchaseQueryOpening, SearchDialogShowsEveryControlWhole) {
    // The style sheet and font belong to the one application object that the tests in this process
    // share, so they are kept and put back at the end.
    const QString oldSheet = qApp->styleSheet();
    const QFont oldFont = QApplication::font();
    ui::applySkin(*qApp);
    {
        TcgthgjcxForm d;
        d.show();
        // The positions are meaningful only once the layout has run.
        QApplication::processEvents();
        auto* panel = d.findChild<QFrame*>("Panel1");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(d.rect().contains(panel->geometry()));
        const QList<QWidget*> controls = {
            d.Edit1,     d.SpeedButton1, d.DateEdit1, d.DateEdit2, d.DateEdit2->calendarButton(),
            d.ComboBox1, d.ComboBox2};
        for (QWidget* w : controls) {
            // The control may sit inside another widget, as the calendar button does in its date
            // box, so its corner is translated to the panel's coordinates before comparing.
            const QRect r(w->mapTo(panel, QPoint(0, 0)), w->size());
            EXPECT_TRUE(panel->contentsRect().contains(r)) << w->objectName().toStdString();
        }
        // Lying inside the panel is not enough: the box must also be wide enough to show a full
        // date in the font in use.
        EXPECT_GE(d.DateEdit2->lineEdit()->width(),
                  d.DateEdit2->lineEdit()->fontMetrics().horizontalAdvance("2026-12-26"));
    }
    qApp->setStyleSheet(oldSheet);
    QApplication::setFont(oldFont);
}

TEST_F(PurchaseQueryOpening, TheEntryIsGatedAndNeverShowsTheQueryFromInsideItself) {
    // The entry is reached through the table of openers, the way the shell finds it by name, and
    // so must be registered first.
    registerPurchasingOpeners();
    ASSERT_TRUE(openers::has("采购单据查询"));
    int nested = 0;
    modals.then<TcgdjcxForm>([&](TcgdjcxForm& f) {
        EXPECT_EQ(f.OpenMode, 2);
        EXPECT_TRUE(IsPurchaseQueryShown());
        // The return form's 整单退货 would open the query again from here.
        OpenPurchaseQuery(1);
        // Counted while the first query is still open. It stays at 1 because the call just made
        // found the query on show and did not open a second one.
        nested = modals.shownCount();
        f.reject();
    });
    openers::find("采购单据查询")();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(nested, 1);
    // Closing the form must reset this mark, or the query could not be opened again.
    EXPECT_FALSE(IsPurchaseQueryShown());

    // The list given here names what this operator may not do, as the refusal below confirms.
    db.addOperator("小王", "pw", {"采购单据查询"});
    db.signIn("小王");
    ui::runGuarded([] { OpenPurchaseQuery(1); });
    EXPECT_EQ(prompts.last(), "对不起，您无权进行采购单据查询！");
    // Still the one showing from before, so the refused call built no form.
    EXPECT_EQ(modals.shownCount(), 1);
    // The table of openers is shared by the whole process; emptied here, it does not affect later
    // tests.
    openers::clear();
}

} // namespace
