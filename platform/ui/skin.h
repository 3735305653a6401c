#pragma once
// The program's one look: the Fusion style, a font that renders Chinese and one style sheet for every
// window. Password boxes echo "*".
#include <QString>

class QApplication;
class QFont;

namespace kelb::ui {

inline const QString kSkinFontFamily = QStringLiteral("Noto Sans CJK SC");
// The grid widths of the forms are made for a 9-point CJK UI font: at that size their headings and typical
// values fit.
constexpr int kSkinFontPointSize = 9;

QFont skinFont();
QString skinStyleSheet();
void applySkin(QApplication& app);

} // namespace kelb::ui
