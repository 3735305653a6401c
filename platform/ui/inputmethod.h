#pragma once
// Input-method names: the one setting of the installation names the input method that the name, note and
// search boxes should use.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace kelb::ui {

// The name each box carries as its dynamic property "imeName".
inline const char* const kImeNameProperty = "imeName";

// Records the input-method name on each given box (an empty name means none of its own). Qt offers no way
// to select a named input method on this platform, so the platform's own input behaviour stays; the
// recorded name is what a platform that can switch would act on when the box receives the focus.
void ApplyImeName(const QString& name, const QList<QWidget*>& boxes);

// The input methods the platform offers, as far as they can be discovered (on X11/Wayland desktops from
// QT_IM_MODULE, GTK_IM_MODULE and XMODIFIERS), without repeats. May be empty.
QStringList installedInputMethods();

} // namespace kelb::ui
