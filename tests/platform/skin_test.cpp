// The program's look as the start-up applies it: the font the grid widths were made for, "*" in password
// boxes and the icon theme the tool buttons draw from. A program of its own, so the skin stays here.
#include "platform/report/dorppreview.h"
#include "platform/ui/skin.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Skin : ::testing::Test {
    static void SetUpTestSuite() { kelb::ui::applySkin(*qApp); }
};

TEST_F(Skin, ANinePointChineseFontInWhichTheGivenWidthsHoldHeadingsAndValues) {
    const QFont font = QApplication::font();
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_EQ(font.families().value(0), kelb::ui::kSkinFontFamily);
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x89c4))) << "规 renders";

    // The goods list's headings at the widths its layout gives them, and values that fit (longer ones are
    // elided).
    struct Case {
        const char* heading;
        int width;
        const char* value;
    } cases[] = {
        {"商品编号", 80, "00012345"}, {"商品名称", 120, "阿莫西林胶囊"},
        {"禁用", 70, "否"},           {"单位", 50, "盒"},
        {"规格型号", 50, "10ml"},     {"批准文号", 70, "H1234567"},
        {"最低库存", 70, "1000"},     {"预设进价", 70, "98.45"},
        {"预设售价", 80, "124.449"},  {"库存数量", 120, "12345.5"},
        {"操作权限", 80, ""},         {"系统功能名称", 150, "药品库存报警"},
    };
    // A heading is shown whole when its ink at the given width is as wide as at a generous one.
    QStandardItemModel model(1, 1);
    QTableView grid;
    grid.setModel(&model);
    grid.resize(400, 100);
    QHeaderView* header = grid.horizontalHeader();
    auto inkWidth = [&](int sectionWidth) {
        header->resizeSection(0, sectionWidth);
        const QImage image = header->grab(QRect(0, 0, sectionWidth, header->height())).toImage();
        int left = image.width(), right = -1;
        // Dark pixels off the section's edges (its borders) are the text.
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 1; x < image.width() - 1; ++x)
                if (qGray(image.pixel(x, y)) < 110) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right < 0 ? 0 : right - left + 1;
    };
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QFontMetrics cell(grid.font());
    constexpr int kCellRoom = 2 * 4; // the cell's text margins
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        model.setHorizontalHeaderItem(0, new QStandardItem(QString::fromUtf8(c.heading)));
        const int whole = inkWidth(300);
        EXPECT_GT(whole, 0);
        EXPECT_EQ(inkWidth(c.width), whole);
        EXPECT_LE(cell.horizontalAdvance(QString::fromUtf8(c.value)) + kCellRoom, c.width);
    }
}

TEST_F(Skin, PasswordBoxesEchoStars) {
    QLineEdit box;
    box.setEchoMode(QLineEdit::Password);
    box.setText("secret");
    box.ensurePolished();
    EXPECT_EQ(box.displayText(), "******");
    QLineEdit plain;
    plain.setText("abc");
    EXPECT_EQ(plain.displayText(), "abc");
}

TEST_F(Skin, ThePreviewKeepsItsGreenGround) {
    kelb::report::LaidOutReport pages;
    pages.pages.push_back(kelb::report::Page{1, {}});
    QPointer<kelb::report::TDorpPreview> preview = kelb::report::ShowReportPreview(pages);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    auto* area = preview->findChild<QScrollArea*>("previewArea");
    ASSERT_NE(area, nullptr);
    const QImage shot = area->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 3, shot.height() - 3)), QColor(0, 128, 0));
    preview->close();
}

TEST_F(Skin, ToolIconsComeFromTheThemeWhereTheDesktopHasNone) {
    EXPECT_EQ(QIcon::fallbackThemeName(), "Adwaita");
    if (!QDir("/usr/share/icons/Adwaita").exists()) GTEST_SKIP() << "no Adwaita icons on this machine";
    for (const char* name : {"document-print", "window-close", "go-next", "zoom-fit-best"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QIcon::fromTheme(QString::fromLatin1(name)).isNull());
    }
}

} // namespace
