/*
 * Gives the application its style, font, style sheet and icon theme, and converts drawn widths to
 * the skin font. The conversion is a chain: the mean letter advance, its ratio to the design
 * average, then the rounded pixel width. The mean is measured once and kept, so the application
 * object must exist before the first width is asked for, and a later change of font or screen does
 * not alter the scale.
 */
#include "platform/ui/skin.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QStandardPaths>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>

namespace kelb::ui {

// The outlookHeader and outlookOpen selectors match properties that OutlookBar sets on its
// buttons; a name changed on one side only loses the styling without an error. Where two rules are
// equally specific the later one wins, so a box both read-only and disabled gets the disabled
// colours.
QString skinStyleSheet() {
    // Calm blue-grey; item views are left to their delegates (the grid paints its own cells).
    return QStringLiteral(R"(
QMainWindow, QDialog { background: #eef2f6; }
QGroupBox { border: 1px solid #b8c4d0; border-radius: 4px; margin-top: 10px; padding-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #2f4a66; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QAbstractSpinBox {
    background: #ffffff; border: 1px solid #a9b6c4; border-radius: 3px; padding: 2px 4px;
    selection-background-color: #4a78a8; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QAbstractSpinBox:focus {
    border: 1px solid #4a78a8; }
QLineEdit:read-only { background: #f3f5f7; }
QLineEdit { lineedit-password-character: 42; }
QLineEdit:disabled, QComboBox:disabled { background: #e6e9ec; color: #8a949e; }
QPushButton { background: #f8fafc; border: 1px solid #9fb0c2; border-radius: 4px; padding: 4px 14px;
    min-height: 18px; }
QPushButton:hover { background: #e3edf7; }
QPushButton:pressed { background: #cddcec; }
QPushButton:default { border: 1px solid #4a78a8; }
QPushButton:disabled { color: #9aa3ad; }
QPushButton[outlookHeader="true"] { background: #d5e0eb; border: 1px solid #aebdcc; border-radius: 0;
    padding: 6px; font-weight: bold; color: #2f4a66; }
QPushButton[outlookHeader="true"][outlookOpen="true"] { background: #4a78a8; color: #ffffff; }
QListWidget { background: #e9eff5; }
QToolBar { background: #e4eaf1; border-bottom: 1px solid #c3cdd8; spacing: 2px; }
QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; }
QToolButton:hover { background: #d8e4f0; border: 1px solid #a9bdd2; }
QMenuBar { background: #e4eaf1; }
QMenuBar::item:selected, QMenu::item:selected { background: #4a78a8; color: #ffffff; }
QStatusBar { background: #e4eaf1; color: #2f4a66; }
QHeaderView::section { background: #dde5ee; border: 1px solid #b8c4d0; border-left: none; padding: 2px 0px; }
QTabBar::tab { background: #dde5ee; border: 1px solid #b8c4d0; padding: 4px 12px; }
QTabBar::tab:selected { background: #ffffff; }
)");
}

QFont skinFont() {
    QFont font;
    // Families are tried in this order; the style hint below guides the choice when none of them
    // is installed.
    font.setFamilies({kSkinFontFamily, QStringLiteral("Source Han Sans SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei")});
    font.setPointSize(kSkinFontPointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

double skinAverageCharWidth() {
    static const double width = [] {
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The whole string is measured at once and divided by its 52 letters: an advance of 364 px
        // gives 7.0.
        return QFontMetricsF(skinFont()).horizontalAdvance(letters) / letters.size();
    }();
    return width;
}

double designScale() {
    // An average of 7.0 gives 7.0 / 6.0, about 1.167; an average of 5.4 would give 0.9 and is
    // raised to 1.0.
    return std::max(1.0, skinAverageCharWidth() / kDesignAverageCharWidth);
}

int designWidth(int pixels) {
    // Rounded to the nearest pixel rather than cut: at a scale of 7/6, 90 becomes 105 and 70
    // (81.67) becomes 82.
    return int(std::lround(pixels * designScale()));
}

QSize designSize(int width, int height) {
    return {designWidth(width), height};
}

void applySkin(QApplication& app) {
    // create() returns null for a style it cannot supply, and the application then keeps its
    // current one; setStyle() takes ownership.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    app.setFont(skinFont());
    app.setStyleSheet(skinStyleSheet());
    // Pictures of tool buttons come from the desktop's icon theme; without a desktop that names one (or
    // where it lacks a picture), from Adwaita.
    QStringList paths = QIcon::themeSearchPaths();
    // Existing search paths keep their places in front, and a directory already listed is not
    // added twice.
    for (const QString& dir : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(dir)) paths << dir;
    QIcon::setThemeSearchPaths(paths);
    const QString adwaita = QStringLiteral("Adwaita");
    // hicolor is the common fallback of the icon theme standard rather than a desktop's own
    // choice, so it is treated like an empty name.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(adwaita);
    QIcon::setFallbackThemeName(adwaita);
}

} // namespace kelb::ui
