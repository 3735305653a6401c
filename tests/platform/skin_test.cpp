// The program's look as the start-up applies it: the font the grid widths were made for, "*" in password
// boxes and the icon theme the tool buttons draw from. A program of its own, so the skin stays here.
#include "platform/ui/skin.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QTableView>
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

    QTableView grid;
    QHeaderView* header = grid.horizontalHeader();
    // Pixels around the text: the style sheet's section padding and border, and the cell's margins.
    constexpr int kHeadRoom = 2 * 4 + 2, kCellRoom = 2 * 4;
    const QFontMetrics head(header->font()), cell(grid.font());
    struct Case {
        const char* heading;
        const char* value;
        int width;
    } cases[] = {
        {"规格型号", "0.25g*24粒", 70}, {"单位", "盒", 50},
        {"库存数量", "12345.5", 70},    {"预设售价", "124.449", 70},
        {"商品编号", "00012345", 80},   {"商品名称", "阿莫西林胶囊", 120},
        {"操作权限", "", 80},           {"系统功能名称", "药品库存报警", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_LE(head.horizontalAdvance(QString::fromUtf8(c.heading)) + kHeadRoom, c.width);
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

TEST_F(Skin, ToolIconsComeFromTheThemeWhereTheDesktopHasNone) {
    EXPECT_EQ(QIcon::fallbackThemeName(), "Adwaita");
    if (!QDir("/usr/share/icons/Adwaita").exists()) GTEST_SKIP() << "no Adwaita icons on this machine";
    for (const char* name : {"document-print", "window-close", "go-next", "zoom-fit-best"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QIcon::fromTheme(QString::fromLatin1(name)).isNull());
    }
}

} // namespace
