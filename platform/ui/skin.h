#pragma once
// The program's one look: the Fusion style, a font that renders Chinese and one style sheet for every
// window. Password boxes echo "*".
#include <QSize>
#include <QString>

class QApplication;
class QFont;

namespace kelb::ui {

inline const QString kSkinFontFamily = QStringLiteral("Noto Sans CJK SC");
constexpr int kSkinFontPointSize = 9;

QFont skinFont();

// The pixel widths the forms are drawn with (grid columns, dialogs, buttons) were made for 宋体 at 9 points,
// whose average character width is 6 px (half-width letters and figures; ideographs are 12 px). Our font's
// figures and letters are wider, so every such width is scaled by the ratio of the two averages: what fit
// there fits here. Never below 1: a narrower font keeps the widths as given.
constexpr double kDesignAverageCharWidth = 6.0;
// Our font's average character width in pixels, measured as Windows measures its figure: the mean advance
// of the 52 Latin letters. (QFontMetrics::averageCharWidth of a CJK font reports the font's own average,
// weighted by its full-width ideographs, about 12 px for ours, which is not the figure above.)
double skinAverageCharWidth();
double designScale();
// A width (or x extent) as drawn for the original's font, in pixels at ours.
int designWidth(int pixels);
// A size as drawn for the original's font: the width scaled, the height as given.
QSize designSize(int width, int height);
QString skinStyleSheet();
void applySkin(QApplication& app);

} // namespace kelb::ui
