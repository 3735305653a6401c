/*
 * Checks reports from stored rows to finished output: rows go into a temporary database, a dataset
 * reads them, a report describes bands of elements over it, layoutReport turns that into pages of
 * placed items, and the renderers draw those to an image, a printer or a PDF file. Most tests stop
 * at the laid-out pages and read them as data by element name; a few look at pixels or file bytes.
 * The report holds a plain pointer to its dataset, so the dataset is opened first and kept until
 * the layout is done.
 */
#include "platform/core/clock.h"
#include "platform/db/dataset.h"
#include "platform/report/layout.h"
#include "platform/report/render.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelb::report;
using kelb::db::Connection;
using kelb::db::Dataset;

namespace {

// Amounts are whole cents so the expected sums are exact integers; stored as REAL they carry the usual
// binary noise (0.1 + 0.2), which only exact decimals sum away.
qint64 centsOf(int i) {
    // Gives values from 1 to 1000. 37 and 1000 share no factor, so the first 1000 rows take each
    // value once and add up to 500500 cents, printed as 5005.00. Widening before the
    // multiplication keeps large indexes from overflowing int.
    return (qint64(i) * 37) % 1000 + 1;
}
QString centsText(qint64 cents) {
    // The cents are padded to two digits, so 105 becomes 1.05 and not 1.5.
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// The order of the members matters: they are destroyed in reverse, so the dataset goes before the
// connection it reads from, and the connection before the folder that holds its file.
struct ReportFixture : ::testing::Test {
    QTemporaryDir dir;
    Connection conn;
    std::unique_ptr<Dataset> ds;

    // Band heights of the list report below; the expected page fill is derived from them.
    static constexpr double kPageHeader = 10, kTitle = 20, kColumnHeader = 7, kDetail = 5, kSummary = 15,
                            kPageFooter = 10;

    void SetUp() override {
        conn.create(dir.filePath("r.vqd"), "k");
        conn.exec("create table lines (id integer primary key, code text, name text, grp text, qty real,"
                  " amount real, day text)");
    }
    // The fixed time is set outside the fixture's own state, so it is cleared here or it would
    // carry over into the next test.
    void TearDown() override { kelb::clock::setFixedNow(std::nullopt); }

    void fill(int rows) {
        conn.transaction([&] {
            // Row 4, for example, gets code SP0004, group G1, quantity 0.2, amount 1.49 and day
            // 2024-03-05. Groups are three rows long and quantities cycle through 0.1, 0.2 and
            // 0.3, which binary doubles cannot hold exactly.
            for (int i = 0; i < rows; ++i)
                conn.exec("insert into lines (code, name, grp, qty, amount, day) values (:c,:n,:g,:q,:a,:d)",
                          {{"c", QStringLiteral("SP%1").arg(i, 4, 10, QLatin1Char('0'))},
                           {"n", QStringLiteral("药品%1").arg(i)},
                           {"g", QStringLiteral("G%1").arg(i / 3)},
                           {"q", (i % 3 + 1) / 10.0},
                           {"a", double(centsOf(i)) / 100.0},
                           {"d", QStringLiteral("2024-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))}});
        });
        // Replaces the dataset of an earlier call, so a report built before this one points at a
        // freed dataset and has to be built again. Ordering by id keeps the rows in the order they
        // were inserted.
        ds = std::make_unique<Dataset>(conn, "lines", "select * from lines order by id");
        ds->open();
    }

    // Element rectangles are in mm relative to their band, and the widest runs to 190, the width
    // of an A4 page between 10 mm margins. Each call builds a new report on the dataset open at
    // that moment, so fill comes first.
    Report listReport() {
        Report r;
        r.dataset = ds.get();
        r.pageHeader.height = kPageHeader;
        r.pageHeader.add(Element::pageNumber("pageNo", {0, 0, 40, 5}, QStringLiteral("第%1页")));
        r.pageHeader.add(Element::pageCount("pages", {40, 0, 40, 5}, QStringLiteral("共%1页")));
        r.title.height = kTitle;
        r.title.add(Element::label("QRLabel1", {0, 0, 190, 10}, QStringLiteral("商品清单"))
                        .aligned(Align::Center)
                        .withFont({QString(), 16, true}));
        r.title.add(Element::printTime("printTime", {100, 12, 90, 6}));
        r.columnHeader.height = kColumnHeader;
        r.columnHeader.add(Element::label("h1", {0, 0, 30, 7}, QStringLiteral("商品编号")).framed());
        r.detail.height = kDetail;
        r.detail.add(Element::field("QRDBText1", {0, 0, 30, 5}, "code").framed());
        r.detail.add(Element::field("QRDBText2", {30, 0, 60, 5}, QStringLiteral("name")));
        r.detail.add(Element::field("qty", {90, 0, 20, 5}, "qty", Format::fixed(2)).aligned(Align::Right));
        r.detail.add(Element::field("amount", {110, 0, 30, 5}, "amount", Format::fixed(2)));
        // What a count covers depends on its band: here it runs on from row to row, in the summary
        // it gives the total, and in the page footer it gives the rows of that page.
        r.detail.add(Element::count("rowNo", {140, 0, 20, 5}));
        r.summary.height = kSummary;
        r.summary.add(Element::count("QRLabel14", {0, 0, 60, 6}).withText(QStringLiteral("记录数：%1")));
        r.summary.add(Element::sum("sumAmount", {110, 0, 30, 6}, "amount", Format::fixed(2)));
        // No format is given, so noise left over from binary addition would show in the printed
        // digits.
        r.summary.add(Element::sum("sumQty", {90, 0, 20, 6}, "qty"));
        r.pageFooter.height = kPageFooter;
        r.pageFooter.add(Element::pageNumber("footNo", {0, 0, 40, 5}));
        r.pageFooter.add(Element::count("pageRows", {40, 0, 40, 5}));
        return r;
    }

    static int detailRows(const Page& p) { return int(p.texts("QRDBText1").size()); }
    // Rows that fit on the first and on later pages of an A4 page with 10 mm margins.
    static int firstPageRows() {
        // 277 is 297 less the two margins. (277 - 10 - 20 - 7 - 10) / 5 gives exactly 46 rows,
        // with no space left over.
        return int((277 - kPageHeader - kTitle - kColumnHeader - kPageFooter) / kDetail);
    }
    // Later pages have no title, which leaves 250 mm or 50 rows.
    static int laterPageRows() { return int((277 - kPageHeader - kColumnHeader - kPageFooter) / kDetail); }
};

TEST_F(ReportFixture, ThousandRowsPaginateOnA4WithTotalsOnTheLastPage) {
    fill(1000);
    kelb::clock::setFixedNow(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    const LaidOutReport out = layoutReport(listReport());

    const int first = firstPageRows(), later = laterPageRows();
    // Adding later - 1 rounds the division up. After 46 rows 954 remain, and (954 + 49) / 50 is
    // 20, so 21 pages are expected. The last holds 4 rows, which leaves ample room for the
    // summary.
    const int expectedPages = 1 + (1000 - first + later - 1) / later;
    ASSERT_EQ(out.pageCount(), expectedPages);
    int printed = 0;
    for (const Page& p : out.pages) {
        SCOPED_TRACE(p.number);
        const int expectedRows = p.number == 1 ? first : std::min(later, 1000 - printed);
        EXPECT_EQ(detailRows(p), expectedRows);
        EXPECT_EQ(p.texts("pageNo"), QStringList{QStringLiteral("第%1页").arg(p.number)});
        EXPECT_EQ(p.texts("pages"), QStringList{QStringLiteral("共%1页").arg(expectedPages)});
        EXPECT_EQ(p.texts("h1"), QStringList{QStringLiteral("商品编号")}) << "column header on every page";
        EXPECT_EQ(p.texts("footNo"), QStringList{QString::number(p.number)});
        EXPECT_EQ(p.texts("pageRows"), QStringList{QString::number(expectedRows)}) << "page-scoped count";
        // Comparing two truth values checks both directions: the title must be on page 1 and must
        // be missing on the others.
        EXPECT_EQ(p.texts(BandKind::Title).isEmpty(), p.number != 1) << "title on page 1 only";
        EXPECT_EQ(p.texts(BandKind::Summary).isEmpty(), p.number != expectedPages);
        // Rows run on in order, with no row lost or repeated at a page break.
        const QStringList codes = p.texts("QRDBText1");
        if (!codes.isEmpty()) {
            EXPECT_EQ(codes.first(), QStringLiteral("SP%1").arg(printed, 4, 10, QLatin1Char('0')));
        }
        printed += expectedRows;
    }
    EXPECT_EQ(printed, 1000);

    // Adds up in whole cents, so the expected total has no rounding of its own to hide an error in
    // the report's sum.
    qint64 cents = 0;
    for (int i = 0; i < 1000; ++i)
        cents += centsOf(i);
    const Page& last = out.pages.back();
    EXPECT_EQ(last.texts("QRLabel14"), QStringList{QStringLiteral("记录数：1000")});
    EXPECT_EQ(last.texts("sumAmount"), QStringList{centsText(cents)});
    // qty cycles 0.1, 0.2, 0.3: 333 full cycles and one 0.1, summed exactly (a double sum gives
    // 199.8999999999988).
    EXPECT_EQ(last.texts("sumQty"), QStringList{QStringLiteral("199.9")});
    EXPECT_EQ(last.texts("rowNo").last(), QStringLiteral("1000")) << "running count in the detail band";
    EXPECT_EQ(out.pages[0].texts("printTime"), QStringList{QStringLiteral("2024-01-02 03:04:05")});

    // Geometry: the page footer sits at the bottom margin, details stay above it.
    const PageItem* foot = last.find("footNo");
    ASSERT_NE(foot, nullptr);
    EXPECT_DOUBLE_EQ(foot->rect.top(), 297 - 10 - kPageFooter);
    // Page 2 is a full page, the tightest case: 10 + 10 + 7 + 50 * 5 is 277, so its last row ends
    // exactly where the footer begins. The small allowance is for rounding in the added heights.
    for (const PageItem& i : out.pages[1].items) {
        if (i.band != BandKind::Detail) continue;
        EXPECT_LE(i.rect.top() + kDetail, foot->rect.top() + 1e-9);
    }
}

TEST_F(ReportFixture, SummaryMovesToANewPageOnlyWhenItDoesNotFit) {
    const int first = firstPageRows(), later = laterPageRows();
    // The summary takes the room of 3 rows. With 46 + 50 - 3 = 93 rows, page 2 holds 47 of them:
    // 235 mm and 15 for the summary fill its 250 mm exactly. With 94 rows it would need 255 mm, so
    // the summary moves on.
    const int roomForSummary = int(kSummary / kDetail);
    struct Case {
        int rows;
        int summaryPage;
        int pages;
    } cases[] = {
        {first + later - roomForSummary, 2, 2},     // exactly fills the page with the summary
        {first + later - roomForSummary + 1, 3, 3}, // one row more: the summary alone on page 3
        {first + later, 3, 3},                      // page 2 full of rows
        {1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        conn.exec("delete from lines");
        fill(c.rows);
        const LaidOutReport out = layoutReport(listReport());
        ASSERT_EQ(out.pageCount(), c.pages);
        const Page& page = out.pages[c.summaryPage - 1];
        EXPECT_EQ(page.texts("QRLabel14"), QStringList{QStringLiteral("记录数：%1").arg(c.rows)});
        EXPECT_FALSE(page.texts("h1").isEmpty()) << "the summary's page has the headers too";
        EXPECT_FALSE(page.texts("footNo").isEmpty());
        if (c.summaryPage == 3) {
            EXPECT_EQ(detailRows(page), 0);
            EXPECT_EQ(page.texts("pageRows"), QStringList{"0"});
        }
        const PageItem* sum = page.find("sumAmount");
        ASSERT_NE(sum, nullptr);
        // The element stands at the top of its band, so its top plus the band's height is the
        // band's lower edge.
        EXPECT_LE(sum->rect.top() + kSummary, page.find("footNo")->rect.top() + 1e-9);
    }
}

TEST_F(ReportFixture, EmptyDatasetPrintsHeadersAndZeroTotals) {
    fill(0);
    // An open dataset without rows and no dataset at all must print alike: one page with headers,
    // and totals of zero instead of blanks. The casts give both list entries the same pointer
    // type.
    for (const Dataset* data :
         {static_cast<const Dataset*>(ds.get()), static_cast<const Dataset*>(nullptr)}) {
        Report r = listReport();
        r.dataset = data;
        const LaidOutReport out = layoutReport(r);
        ASSERT_EQ(out.pageCount(), 1);
        const Page& p = out.pages[0];
        EXPECT_EQ(detailRows(p), 0);
        EXPECT_EQ(p.texts("QRLabel1"), QStringList{QStringLiteral("商品清单")});
        EXPECT_EQ(p.texts("QRLabel14"), QStringList{QStringLiteral("记录数：0")});
        EXPECT_EQ(p.texts("sumAmount"), QStringList{"0.00"});
        EXPECT_EQ(p.texts("pages"), QStringList{QStringLiteral("共1页")});
    }
}

TEST_F(ReportFixture, GroupFootersCarryTheirGroupsSums) {
    conn.exec("create table sales (id integer primary key, kind text, amount real)");
    // A comes back at the end, after C, so grouping by runs of equal values can be told from
    // gathering all rows of a kind, which would give three groups and a sum of 7.3 for A.
    const std::pair<const char*, double> rows[] = {{"A", 0.1}, {"A", 0.2},   {"B", 1.005}, {"B", 2},
                                                   {"B", 3.5}, {"C", -0.25}, {"A", 7}};
    for (auto& [k, a] : rows)
        conn.exec("insert into sales (kind, amount) values (:k, :a)", {{"k", k}, {"a", a}});
    Dataset sales(conn, "sales", "select * from sales order by id");
    sales.open();

    Report r;
    r.dataset = &sales;
    r.detail.height = 5;
    r.detail.add(Element::field("amount", {0, 0, 30, 5}, "amount"));
    Group g;
    g.column = "kind";
    g.header.height = 6;
    g.header.add(Element::field("groupName", {0, 0, 30, 6}, "kind", Format::plain()).withText("类别：%1"));
    g.footer.height = 6;
    g.footer.add(Element::sum("groupSum", {30, 0, 30, 6}, "amount", Format::fixed(3)));
    g.footer.add(Element::count("groupCount", {0, 0, 30, 6}));
    // The end of a group shows only when a row with another value is reached. A footer filled from
    // that row would print B under the first group, so this field must still give the value of the
    // group that ends.
    g.footer.add(Element::field("groupLast", {60, 0, 30, 6}, "kind"));
    r.groups.push_back(g);
    r.summary.height = 6;
    r.summary.add(Element::sum("total", {30, 0, 30, 6}, "amount"));

    const LaidOutReport out = layoutReport(r);
    ASSERT_EQ(out.pageCount(), 1);
    const Page& p = out.pages[0];
    // A value that returns after another group starts a group of its own.
    EXPECT_EQ(p.texts("groupName"), (QStringList{"类别：A", "类别：B", "类别：C", "类别：A"}));
    EXPECT_EQ(p.texts("groupSum"), (QStringList{"0.300", "6.505", "-0.250", "7.000"}));
    EXPECT_EQ(p.texts("groupCount"), (QStringList{"2", "3", "1", "1"}));
    EXPECT_EQ(p.texts("groupLast"), (QStringList{"A", "B", "C", "A"}));
    EXPECT_EQ(p.texts("total"), QStringList{"13.555"});

    // Band order: header, its rows, footer, next header.
    QStringList order;
    for (const PageItem& i : p.items)
        if (i.name == "groupName" || i.name == "amount" || i.name == "groupSum") order << i.name;
    // The first five entries span group A, with its two rows, and the header of B.
    EXPECT_EQ(order.mid(0, 5), (QStringList{"groupName", "amount", "amount", "groupSum", "groupName"}));
    // Items follow each other down the page without overlap.
    double y = 0;
    for (const PageItem& i : p.items) {
        // Elements of one band share the same top here, so equal positions are allowed and only a
        // step back up the page fails.
        EXPECT_GE(i.rect.top() + 1e-9, y);
        y = i.rect.top();
    }
}

TEST(ReportFormat, WritesValuesAsTheirFormatSays) {
    // Halves go to the even digit: 0.145 gives 0.14, 0.155 gives 0.16, and the text 12.345 gives
    // 12.34. Text that reads as a number or a date is formatted as one, other text comes back
    // unchanged, and a null value gives an empty string whatever the format.
    struct Case {
        QVariant value;
        Format format;
        QString expected;
    } cases[] = {
        {12.5, Format::fixed(2), "12.50"},
        {0.145, Format::fixed(2), "0.14"}, // the stored double is read as 0.145, halves to even
        {0.155, Format::fixed(2), "0.16"},
        {qlonglong(7), Format::fixed(4), "7.0000"},
        {-12.5, Format::fixed(4), "-12.5000"},
        {3.0, Format::plain(), "3"},
        {0.1 + 0.2, Format::plain(), "0.3"}, // shown without the noise of binary arithmetic
        {111.64399999999999, Format::plain(), "111.644"},
        {124.44900000000001, Format::fixed(4), "124.4490"},
        {QString("12.345"), Format::fixed(2), "12.34"},
        {QString("abc"), Format::fixed(2), "abc"},
        {QVariant(), Format::fixed(2), ""},
        {QVariant(), Format::plain(), ""},
        {QString("2024-03-05"), Format::date(QStringLiteral("yyyy年MM月dd日")),
         QStringLiteral("2024年03月05日")},
        {QString("2024-03-05 08:09:10"), Format::date(), "2024-03-05"},
        {QString("2024-03-05 08:09:10"), Format::date("hh:mm"), "08:09"},
        {QDate(2024, 12, 31), Format::plain(), "2024-12-31"},
        {QString("not a date"), Format::date(), "not a date"},
        {QStringLiteral("阿莫西林"), Format::plain(), QStringLiteral("阿莫西林")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, c.format), c.expected) << c.value.toString().toStdString();
}

TEST_F(ReportFixture, EachLayoutStartsFresh) {
    fill(1000);
    Report r = listReport();
    const LaidOutReport firstRun = layoutReport(r);

    // The lookup gives access to the element inside the report, so these assignments change the
    // same report that was laid out above.
    r.element("QRLabel1").text = QStringLiteral("第二次");
    r.element("QRDBText2").column = "nosuch"; // a column the dataset lacks prints empty
    // Groups are the row index divided by 3, so G1 keeps rows 3, 4 and 5. Their amounts are 112,
    // 149 and 186 cents, and a sum carried over from the first run would show against the expected
    // 4.47.
    ds->setFilter(kelb::db::Filter::equals("grp", "G1"));
    const LaidOutReport second = layoutReport(r);

    ASSERT_EQ(second.pageCount(), 1);
    const Page& p = second.pages[0];
    EXPECT_EQ(p.texts("QRLabel1"), QStringList{QStringLiteral("第二次")});
    EXPECT_EQ(p.texts("QRDBText1"), (QStringList{"SP0003", "SP0004", "SP0005"}));
    EXPECT_EQ(p.texts("QRDBText2"), (QStringList{"", "", ""}));
    EXPECT_EQ(p.texts("QRLabel14"), QStringList{QStringLiteral("记录数：3")});
    EXPECT_EQ(p.texts("sumAmount"), QStringList{centsText(centsOf(3) + centsOf(4) + centsOf(5))});
    EXPECT_EQ(p.texts("pages"), QStringList{QStringLiteral("共1页")});
    for (const QString& t : p.texts())
        EXPECT_FALSE(t.contains(QStringLiteral("商品清单")));
    // The earlier result is a value of its own and unchanged.
    EXPECT_EQ(firstRun.pages[0].texts("QRLabel1"), QStringList{QStringLiteral("商品清单")});
    EXPECT_EQ(firstRun.pages.back().texts("QRLabel14"), QStringList{QStringLiteral("记录数：1000")});

    EXPECT_THROW(r.element("missing"), std::out_of_range);
}

TEST_F(ReportFixture, PageSizesAndOversizedBands) {
    fill(25);
    // A receipt page whose height holds exactly seven rows given in pixels; summed one by one their heights
    // overshoot the page by a rounding error, which must not push the last row to the next page.
    constexpr int kRows = 7;
    Report receipt;
    receipt.dataset = ds.get();
    receipt.detail.height = fromPixels(25);
    receipt.detail.add(Element::field("code", {0, 0, 30, fromPixels(25)}, "code"));
    // The 14 mm are the two margins of 7. With seven rows to a page, 25 rows make three full pages
    // and one of 4.
    receipt.page = PageSetup::custom(110, 14 + kRows * fromPixels(25), 7);
    LaidOutReport out = layoutReport(receipt);
    ASSERT_EQ(out.pageCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out.pages[i].texts("code").size(), kRows);
    EXPECT_EQ(out.pages[3].texts("code").size(), 25 - 3 * kRows);
    EXPECT_EQ(out.page.size, QSizeF(110, 14 + kRows * fromPixels(25)));
    EXPECT_DOUBLE_EQ(out.pages[0].find("code")->rect.left(), 7);

    // Landscape A4 is wider than high; a band taller than the page still prints, one per page, and ends.
    receipt.page = PageSetup::a4Landscape();
    // No page can hold a band of 500 mm. A layout that went on opening pages until the band fitted
    // would never end, so the band has to be placed on a fresh page even though it is too tall.
    receipt.detail.height = 500;
    out = layoutReport(receipt);
    EXPECT_EQ(out.page.size, QSizeF(297, 210));
    EXPECT_EQ(out.pageCount(), 25);
}

TEST_F(ReportFixture, LaysOutAThousandRowsQuickly) {
    fill(1000);
    const Report r = listReport();
    layoutReport(r); // warm-up: fonts, caches
    // Only the second run is timed, so loading fonts does not count against the limit of 300 ms.
    QElapsedTimer t;
    t.start();
    const LaidOutReport out = layoutReport(r);
    EXPECT_LT(t.elapsed(), 300);
    EXPECT_GT(out.pageCount(), 1);
}

// ---- rendering ----

int darkPixels(const QImage& image, const QRectF& mmRect, double dpm) {
    // Turns the mm rectangle into pixels and clips it to the image, so a rectangle wholly outside
    // counts 0. The limit of 160 lets the red picture count as dark as well as black ink: qGray of
    // (255, 0, 0) is 87.
    const QRect r = QRectF(mmRect.topLeft() * dpm, mmRect.size() * dpm).toRect().intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160) ++n;
    return n;
}

TEST(ReportRender, DrawsEveryKindWhereItIsLaidOut) {
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    Report r;
    r.page = PageSetup::custom(110, 92, 7);
    r.title.height = 60;
    r.title.add(
        Element::label("text", {0, 0, 60, 8}, QStringLiteral("门诊收费单")).withFont({QString(), 14, true}));
    r.title.add(Element::line({0, 12, 60, 0}, 0.5));
    r.title.add(Element::shape({0, 16, 30, 10}));
    r.title.add(Element::image("pic", {40, 16, 10, 10}, red));
    r.title.add(Element::label("cell", {0, 30, 40, 8}, QString()).framed());
    const LaidOutReport out = layoutReport(r);
    const double dpm = 6;
    const QImage img = renderPageImage(out, 0, dpm);
    ASSERT_EQ(img.size(), QSize(660, 552));

    for (const char* name : {"text", "pic", "cell"}) {
        const PageItem* item = out.pages[0].find(name);
        ASSERT_NE(item, nullptr);
        // The cell has no text, so the dark pixels found in it come from its frame.
        EXPECT_GT(darkPixels(img, item->rect, dpm), 20) << name;
    }
    const QPointF origin(7, 7);
    // Elements are placed from the margins, hence the origin. The strip is 1 mm high and centred
    // on the line at 12 mm; at 6 pixels per mm a line of 60 mm is 360 pixels long, well over the
    // 100 asked for.
    EXPECT_GT(darkPixels(img, QRectF(origin + QPointF(0, 11.5), QSizeF(60, 1)), dpm), 100) << "line";
    EXPECT_GT(darkPixels(img, QRectF(origin + QPointF(0, 15.5), QSizeF(30, 1)), dpm), 100) << "shape's top";
    EXPECT_EQ(darkPixels(img, QRectF(origin + QPointF(5, 18), QSizeF(20, 6)), dpm), 0)
        << "shape is not filled";
    EXPECT_EQ(darkPixels(img, QRectF(origin + QPointF(1, 31), QSizeF(38, 6)), dpm), 0) << "empty cell inside";
    EXPECT_EQ(darkPixels(img, QRectF(70, 40, 30, 40), dpm), 0) << "nothing where nothing is laid out";
    // The middle of the picture: 40 + 5 across and 16 + 5 down from the margins, which is pixel
    // (312, 168).
    const QRgb picture = img.pixel(QPointF((origin.x() + 45) * dpm, (origin.y() + 21) * dpm).toPoint());
    EXPECT_EQ(picture, qRgb(255, 0, 0));
}

TEST(ReportRender, FontsRenderChinese) {
    for (const QString& family : {QStringLiteral("宋体"), QStringLiteral("华文中宋"), QString()}) {
        // 9 points are 9 * 25.4 / 72 = 3.175 mm, at 4 pixels per mm 12.7 pixels, and the font
        // takes the whole size 13. The glyph must be there for an empty family name too.
        const QFont f = deviceFont({family, 9}, 4);
        EXPECT_TRUE(QFontMetrics(f).inFont(QChar(0x5546))) << family.toStdString(); // 商
        EXPECT_EQ(f.pixelSize(), 13);
    }
}

TEST_F(ReportFixture, WritesEveryPageToPdf) {
    // 120 rows fill pages of 46 and 50 and leave 24 for a third, so the file has to hold more than
    // the first page.
    fill(120);
    const LaidOutReport out = layoutReport(listReport());
    ASSERT_GT(out.pageCount(), 1);
    const QString path = dir.filePath("list.pdf");
    ASSERT_TRUE(writePdf(path, out));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after the name leaves out the "/Type /Pages" node of the page tree.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              out.pageCount());

    EXPECT_FALSE(writePdf(dir.filePath("no/such/folder/x.pdf"), out));
}

// A figure never ends in "…": a sum wider than its cell is laid out whole in a smaller font, which draws
// within the cell at the printer's and the screen's resolutions; other text keeps its font (and is elided
// when drawn).
TEST_F(ReportFixture, AFigureWiderThanItsCellIsLaidOutWholeInASmallerFont) {
    conn.exec("create table big (name text, amount real)");
    for (double amount : {1840000.11, 701.12})
        conn.exec("insert into big values (:n, :a)",
                  {{"n", QStringLiteral("阿莫西林胶囊（0.25g×24粒）")}, {"a", amount}});
    Dataset big(conn, "big", "select * from big");
    big.open();
    Report r;
    r.dataset = &big;
    r.detail.height = 5;
    r.detail.add(Element::field("name", {0, 0, 20, 5}, "name"));
    r.detail.add(Element::field("amount", {20, 0, 25, 5}, "amount", Format::fixed(2)).framed());
    r.summary.height = 6;
    r.summary.add(Element::sum("sum", {20, 0, 14, 6}, "amount", Format::fixed(2)).framed());
    r.summary.add(Element::count("count", {34, 0, 14, 6}));
    const LaidOutReport out = layoutReport(r);
    ASSERT_EQ(out.pageCount(), 1);
    const Page& page = out.pages[0];

    const PageItem* sum = page.find("sum");
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->text, "1840701.23");
    EXPECT_TRUE(sum->figure);
    EXPECT_LT(sum->font.pointSize, r.font.pointSize);
    EXPECT_GT(sum->font.pointSize, r.font.pointSize / 2);
    // Pixels per mm for 600 and 300 dpi, 2.8, and a 96 dpi screen. Device fonts have whole pixel
    // sizes, so a size that fits in mm may be rounded up and overflow at a coarse resolution; each
    // is therefore measured by itself.
    for (double dpm : {600 / 25.4, 300 / 25.4, 2.8, 96 / 25.4}) {
        const double room = sum->textRoomMm() * dpm;
        EXPECT_LE(QFontMetricsF(fittedFont(sum->font, sum->text, room, dpm)).horizontalAdvance(sum->text),
                  room)
            << dpm;
    }
    // What fits keeps the report's font; a name is text, not a figure, and keeps it too.
    for (const char* name : {"amount", "count", "name"}) {
        const PageItem* item = page.find(name);
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->font.pointSize, r.font.pointSize) << name;
        // The QByteArray makes this a comparison of the characters; two char pointers would be
        // compared by address.
        EXPECT_EQ(item->figure, QByteArray(name) != "name") << name;
    }
    EXPECT_EQ(page.texts("amount"), QStringList({"1840000.11", "701.12"}));
}

TEST_F(ReportFixture, PrintJobsAndPdfFilesAreNamedByTheReportsTitle) {
    fill(3);
    // The heading of the title band, its largest label.
    const LaidOutReport list = layoutReport(listReport());
    EXPECT_EQ(list.documentName, QStringLiteral("商品清单"));
    Report named = listReport();
    named.documentName = QStringLiteral("采购进货单");
    const LaidOutReport out = layoutReport(named);
    EXPECT_EQ(out.documentName, QStringLiteral("采购进货单"));

    QByteArray utf16; // PDF text strings are UTF-16, big-endian
    // The first character, U+91C7, becomes the bytes 91 C7. The search is on raw bytes, and a PDF
    // string may escape 28, 29 and 5C (the parentheses and the backslash), so a different title
    // here needs characters without those bytes.
    for (QChar c : out.documentName)
        utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xff);
    auto pdfHoldsTitle = [&](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(utf16);
    };
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    // A name that differs from the report's shows that printReport sets its own and does not keep
    // the one it finds.
    printer.setDocName(QStringLiteral("ot_PDF-job_1"));
    ASSERT_TRUE(printReport(printer, out));
    EXPECT_EQ(printer.docName(), QStringLiteral("采购进货单"));
    EXPECT_TRUE(pdfHoldsTitle(dir.filePath("printed.pdf")));
    ASSERT_TRUE(writePdf(dir.filePath("written.pdf"), out));
    EXPECT_TRUE(pdfHoldsTitle(dir.filePath("written.pdf")));
}

} // namespace
