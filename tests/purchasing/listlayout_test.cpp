// The printed purchase lists on their own: design fields, heads and sums, a caller's own field names, the
// header lines with and without a range, and a closed list.
#include "platform/core/clock.h"
#include "platform/db/dataset.h"
#include "purchasing/cgjhhzreport.h"
#include "purchasing/cgjhmxreport.h"
#include "purchasing/wlzwghsreport.h"
#include "tests/documents/storeddocs.h"
#include "tests/support/reports.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Lays out three purchase list forms over two stored documents and compares the items on the
// resulting pages by name: their texts, alignment and position. The fixture fixes the clock and
// stores the documents before each test. A test then opens a dataset, hands it to a form's layout
// and reads the returned report, so the dataset has to be open first unless the empty list is what
// is being tested. PrintTo sits in the global namespace beside QString, where googletest finds it
// by argument lookup and shows quoted text in failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace kelb;
using namespace kelb::test;

namespace {

class ListLayouts : public ShellTest {
protected:
    void SetUp() override {
        // The print-time label is compared to the second, so the clock must stand still.
        // Single-digit hour, minute and second also show the zero padding: 09:05:07.
        clock::setFixedNow(QDateTime(QDate(2026, 12, 26), QTime(9, 5, 7)));
        store(db, {.number = "CJ2612010001",
                   .date = "2026-12-01",
                   .partner = "华东医药",
                   .state = "待审核",
                   .due = 30.3,
                   .paid = 20.1,
                   .debt = 10.2});
        // The other supplier's name is a prefix of this one, so an equality filter that matched
        // prefixes would let both rows through.
        store(db, {.number = "CJ2612020001",
                   .date = "2026-12-02",
                   .partner = "华东医药二厂",
                   .state = "待审核",
                   .due = 0.1,
                   .paid = 0,
                   .discount = 0.1});
    }
};

TEST_F(ListLayouts, DocumentListPrintsItsDesignFieldsWithoutARangeAndSumsTheAmounts) {
    db::Dataset& pending = db.dm().ADODS_dshjhd; // names the supplier 供货商, as the design field does
    pending.open();
    TwlzwghsreportForm r;
    const report::LaidOutReport laidOut = r.layout(pending);
    EXPECT_EQ(allTexts(laidOut, "QRLabel1"), QStringList{"（供货商）往来帐务"});
    EXPECT_EQ(laidOut.documentName, "（供货商）往来帐务");
    // Without a range the label is still on the page with empty text: a list of one empty string,
    // not an empty list.
    EXPECT_EQ(allTexts(laidOut, "QRLabel2"), QStringList{""});
    EXPECT_EQ(allTexts(laidOut, "QRLabel3"), QStringList{"打印时间：2026-12-26 09:05:07    "});
    EXPECT_EQ(allTexts(laidOut, "QRLabel14"), QStringList{"记录数：2"});
    EXPECT_EQ(allTexts(laidOut, "QRDBText2"), QStringList({"华东医药二厂", "华东医药"}));
    // Rows print in the dataset's order, here the later document first although it was stored
    // second.
    EXPECT_EQ(allTexts(laidOut, "QRDBText3"), QStringList({"CJ2612020001", "CJ2612010001"}));
    EXPECT_EQ(allTexts(laidOut, "Head_供货商"), QStringList{"供货商名称"});
    // Sums are exact: 30.3 + 0.1 is 30.4, not the doubles' 30.400000000000002.
    EXPECT_EQ(allTexts(laidOut, "Sum_应付金额"), QStringList{"30.4"});
    EXPECT_EQ(allTexts(laidOut, "Sum_实付金额"), QStringList{"20.1"});
    EXPECT_EQ(allTexts(laidOut, "Sum_欠款金额"), QStringList{"10.2"});
    EXPECT_EQ(allTexts(laidOut, "Sum_优惠金额"), QStringList{"0.1"});

    // A filtered list prints and counts its visible rows only.
    pending.setFilter(db::Filter::equals("供货商", "华东医药"));
    // The same form is laid out a second time, so totals must start afresh: carried over, they
    // would give 3 records and 60.7 instead of 1 and 30.3.
    const report::LaidOutReport filtered = r.layout(pending);
    EXPECT_EQ(allTexts(filtered, "QRLabel14"), QStringList{"记录数：1"});
    EXPECT_EQ(allTexts(filtered, "Sum_应付金额"), QStringList{"30.3"});
}

// Figures (the unit price too, which is not summed) are right-aligned and end clear of the text that
// starts the next column, as the detail rows have no column rules between them.
TEST_F(ListLayouts, FiguresAreRightAlignedAndKeepClearOfTheNextColumn) {
    db::Dataset& pending = db.dm().ADODS_dshjhd;
    pending.open();
    TwlzwghsreportForm list;
    // The page is copied because layout returns a temporary report; a reference into it would
    // dangle after this statement, and so would the items looked up below.
    const report::Page documents = list.layout(pending).pages.front();
    const report::PageItem* discount = documents.find("QRDBText8"); // 优惠金额
    const report::PageItem* handler = documents.find("QRDBText9");  // 经办人
    ASSERT_TRUE(discount && handler);
    EXPECT_EQ(discount->align, report::Align::Right);
    EXPECT_EQ(handler->align, report::Align::Left);
    // Right-aligned figures end at their right edge and left-aligned text starts at its left edge,
    // so this gap is all that separates the two.
    EXPECT_GE(handler->rect.left() - discount->rect.right(), 1.5);
    const report::PageItem* sum = documents.find("Sum_优惠金额");
    ASSERT_NE(sum, nullptr);
    EXPECT_LE(sum->rect.right(), discount->rect.right());

    db::Dataset rows(db.conn(), "rows", "select [开单日期],[单据号] from [单据汇总] order by [单据号]");
    rows.open();
    TcgjhmxreportForm detail;
    const report::Page lines = detail.layout(rows).pages.front();
    const struct {
        const char* name;
        report::Align align;
    } cases[] = {{"QRDBText3", report::Align::Left},
                 {"QRDBText7", report::Align::Left},
                 {"QRDBText8", report::Align::Right},
                 {"QRDBText9", report::Align::Right},
                 {"QRDBText10", report::Align::Right}};
    for (const auto& c : cases) {
        const report::PageItem* item = lines.find(c.name);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->align, c.align) << c.name;
    }
}

TEST_F(ListLayouts, CallersPointFieldsAndHeadsAtTheirOwnNamesAndAClosedListPrintsEmpty) {
    db::Dataset rows(db.conn(), "rows", "select [开单日期],[单据号] from [单据汇总] order by [单据号]");
    rows.open();
    TcgjhmxreportForm r;
    // Naming one field repoints the first column only; the later columns keep their design names,
    // which is why the third one finds no data below.
    r.setFields({"开单日期"});
    // The heading is changed on the form's design, so it has to be set before layout builds the
    // page.
    r.QuickRep1.element("QRLabel5").text = "进货单号";
    const reference::ReportRange range{"2026-11-26", "2026-12-26"};
    const report::LaidOutReport laidOut = r.layout(rows, &range);
    EXPECT_EQ(allTexts(laidOut, "QRLabel1"), QStringList{"商品采购进货明细表"});
    EXPECT_EQ(allTexts(laidOut, "QRLabel2"), QStringList{"查询日期：2026-11-26至2026-12-26"});
    EXPECT_EQ(allTexts(laidOut, "QRLabel5"), QStringList{"进货单号"});
    EXPECT_EQ(allTexts(laidOut, "QRDBText1"), QStringList({"2026-12-01", "2026-12-02"}));
    // A field missing from the rows prints one blank per row; it neither fails nor drops the item.
    EXPECT_EQ(allTexts(laidOut, "QRDBText3"), QStringList({"", ""})); // 商品名称 is not in these rows
    EXPECT_EQ(allTexts(laidOut, "QRLabel13"), QStringList{"记录数：2"});
    EXPECT_THROW(r.fieldElement(11), std::out_of_range);

    rows.close();
    TcgjhhzreportForm summary;
    // A closed dataset counts as no rows: one page still comes out with its title, a count of 0
    // and sums of "0", but with no detail items at all, not even blank ones.
    const report::LaidOutReport empty = summary.layout(rows);
    EXPECT_EQ(empty.pageCount(), 1);
    EXPECT_EQ(allTexts(empty, "QRLabel1"), QStringList{"商品采购进货汇总表"});
    EXPECT_EQ(allTexts(empty, "QRLabel12"), QStringList{"记录数：0"});
    EXPECT_EQ(allTexts(empty, "Sum_库存数量"), QStringList{"0"});
    EXPECT_TRUE(allTexts(empty, "QRDBText1").isEmpty());
}

// Every cell of the lists is outlined, the detail's as the heads', and the summary is one row of cells: the
// count over the first two columns, the dashes, the sums under their columns.
TEST_F(ListLayouts, DetailAndSummaryCellsAreOutlinedUnderTheirColumns) {
    // A summary cell and the heads it must line up with. firstHead and lastHead differ when the
    // cell spans several columns and are equal when it covers one.
    struct Cell {
        const char* name;
        const char* firstHead;
        const char* lastHead;
        const char* text; // null: not checked
    };
    // The function wrapper lets one loop drive three form types, each call on a fresh form and
    // without a range.
    struct Case {
        const char* what;
        std::function<report::LaidOutReport(const db::Dataset&)> layout;
        std::vector<Cell> summary;
    };
    const QString dashes31(31, '-');
    const Case cases[] = {
        {"document list",
         [](const db::Dataset& rows) { return TwlzwghsreportForm().layout(rows); },
         {{"QRLabel14", "Head_开单日期", "Head_供货商", "记录数：2"},
          {"QRLabelDashes1", "Head_单据号", "Head_单据类型", "--------------"},
          {"Sum_应付金额", "Head_应付金额", "Head_应付金额", "30.4"},
          {"Sum_优惠金额", "Head_优惠金额", "Head_优惠金额", "0.1"},
          {"QRLabelDashes2", "Head_经办人", "Head_操作员", "----------"}}},
        {"summary",
         [](const db::Dataset& rows) { return TcgjhhzreportForm().layout(rows); },
         {{"QRLabel12", "Head_商品编号", "Head_商品名称", "记录数：2"},
          {"QRLabelDashes1", "Head_规格型号", "Head_规格型号", "--------"},
          {"QRLabelDashes2", "Head_单位", "Head_单位", "----"},
          {"Sum_数量", "Head_数量", "Head_数量", nullptr},
          {"Sum_库存数量", "Head_库存数量", "Head_库存数量", nullptr}}},
        {"detail",
         [](const db::Dataset& rows) { return TcgjhmxreportForm().layout(rows); },
         {{"QRLabel13", "Head_进货日期", "QRLabel5", "记录数：2"},
          {"QRLabelDashes1", "Head_商品名称", "Head_单价", nullptr},
          {"Sum_数量", "Head_数量", "Head_数量", nullptr},
          {"Sum_总金额", "Head_总金额", "Head_总金额", nullptr}}},
    };
    // One dataset feeds all three forms, so each must report its two rows as 记录数：2.
    db::Dataset& pending = db.dm().ADODS_dshjhd;
    pending.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const report::LaidOutReport laidOut = c.layout(pending);
        // Only the first page is examined below, so a summary pushed to a second page has to stop
        // the test here.
        ASSERT_EQ(laidOut.pageCount(), 1);
        const report::Page& page = laidOut.pages.front();
        EXPECT_TRUE(detailCellsOutlined(page));
        for (const Cell& cell : c.summary) {
            EXPECT_TRUE(inCellUnder(page, cell.name, cell.firstHead, cell.lastHead));
            if (cell.text) {
                // Comparing with a one-entry list also proves that the item occurs exactly once on
                // the page.
                EXPECT_EQ(page.texts(QString::fromUtf8(cell.name)), QStringList{cell.text});
            }
        }
    }
    // The table leaves this label's text null, so its exact run of 31 dashes is checked here, on a
    // separate layout.
    EXPECT_EQ(TcgjhmxreportForm().layout(pending).pages.front().texts("QRLabelDashes1"),
              QStringList{dashes31});
}

} // namespace
