#pragma once
// The program's one look: the Fusion style, a font that renders Chinese and one style sheet for every
// window.
#include <QString>

class QApplication;

namespace kelb::ui {

inline const QString kSkinFontFamily = QStringLiteral("Noto Sans CJK SC");

QString skinStyleSheet();
void applySkin(QApplication& app);

} // namespace kelb::ui
