// Stored numbers are shown as their shortest decimal text, the same in the grid and on paper.
#include "platform/core/numbertext.h"
#include "platform/db/dataset.h"
#include "platform/report/layout.h"
#include "platform/ui/datasetmodel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using kelb::numberText;

namespace {

// One row of the table that drives both tests: the stored double and the exact text expected for
// it, in plain ASCII and without an exponent.
struct Awkward {
    double value;
    const char* shown;
};
// Values as binary arithmetic leaves them in REAL columns, and the text a person expects.
const Awkward kAwkward[] = {
    {124.449, "124.449"},
    {124.44900000000001, "124.449"},
    {111.644, "111.644"},
    {111.64399999999999, "111.644"},
    {0.1 + 0.2, "0.3"},
    {1e-7, "0.0000001"},
    {123456789.12, "123456789.12"},
    {-12.34, "-12.34"},
    {3 * 1.1, "3.3"},
    {100, "100"},
    {0, "0"},
    {-0.0, "0"},
    {2.5e15, "2500000000000000"},
    {0.000123456789012345, "0.000123456789012345"},
};

// Checks the overload for double and the one for QVariant against the same table, since both must
// give the same text.
TEST(NumberText, ShortestDecimalWithoutBinaryNoise) {
    for (const Awkward& c : kAwkward) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(numberText(c.value), QString::fromLatin1(c.shown));
        EXPECT_EQ(numberText(QVariant(c.value)), QString::fromLatin1(c.shown));
    }
    // A QVariant need not hold a double: an integer keeps all its digits, a null value gives an
    // empty string and text is returned unchanged.
    EXPECT_EQ(numberText(QVariant(qlonglong(1234567890123))), "1234567890123");
    EXPECT_EQ(numberText(QVariant()), "");
    EXPECT_EQ(numberText(QVariant(QStringLiteral("盒"))), "盒");
}

// The grid and the printed list read the same stored values and show the same text.
TEST(NumberText, GridAndReportShowTheSameText) {
    QTemporaryDir dir;
    kelb::db::Connection conn;
    conn.create(dir.filePath("n.vqd"), "k");
    conn.exec("create table t (id integer primary key, v real)");
    for (const Awkward& c : kAwkward)
        conn.exec("insert into t (v) values (:v)", {{"v", c.value}});
    // Ordering by id returns the rows as they were inserted, so row r can be compared with
    // kAwkward[r] below.
    kelb::db::Dataset ds(conn, "t", "select v from t order by id");
    ds.open();

    kelb::ui::DatasetModel model;
    model.setDataset(&ds);
    kelb::report::Report report;
    report.detail.height = 5;
    // The first argument names the element, and page.texts("v") collects by that name; the last
    // one is the dataset column.
    report.detail.add(kelb::report::Element::field("v", {0, 0, 30, 5}, "v"));
    report.summary.height = 5;
    report.summary.add(kelb::report::Element::sum("total", {0, 0, 30, 5}, "v"));
    report.dataset = &ds;
    const kelb::report::LaidOutReport pages = kelb::report::layoutReport(report);
    QStringList printed;
    for (const auto& page : pages.pages)
        printed << page.texts("v");

    // The sizes are asserted first because the loop indexes both lists with the same row number.
    ASSERT_EQ(model.rowCount(), int(std::size(kAwkward)));
    ASSERT_EQ(printed.size(), int(std::size(kAwkward)));
    for (int r = 0; r < model.rowCount(); ++r) {
        SCOPED_TRACE(kAwkward[r].shown);
        EXPECT_EQ(model.index(r, 0).data().toString(), QString::fromLatin1(kAwkward[r].shown));
        EXPECT_EQ(printed[r], QString::fromLatin1(kAwkward[r].shown));
    }
    // The total adds the figures as printed.
    ds.setFilter(kelb::db::Filter::less("v", 1000));
    // The filter drops 123456789.12 and 2500000000000000. The rest adds up to 248.898 + 223.288 +
    // 0.3 - 12.34 + 3.3 + 100 = 563.446, plus about 0.0001, and two decimals make that 563.45.
    report.summary.elements.front().format = kelb::report::Format::fixed(2);
    const auto filtered = kelb::report::layoutReport(report);
    const QStringList total = filtered.pages.back().texts("total");
    ASSERT_EQ(total.size(), 1);
    // 124.449 * 2 + 111.644 * 2 + 0.3 + 0.0000001 - 12.34 + 3.3 + 100 + 0.000123...
    EXPECT_EQ(total.front(), "563.45");
}

} // namespace
