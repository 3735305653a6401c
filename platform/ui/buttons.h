#pragma once
// The push buttons of the forms and the row that holds a dialog's buttons.
#include <QString>
#include <QStyle>
#include <initializer_list>

class QHBoxLayout;
class QIcon;
class QPushButton;
class QToolButton;
class QWidget;

namespace kelb::ui {

// A button with its object name. It is no auto-default button: Enter in the forms moves between the boxes
// and never clicks a button that does not have the focus.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);

// The small button beside a box that opens a chooser or a list editor for it: a picture of three dots and
// the hint followed by "（Ctrl+Enter）" as its tooltip, no caption. It stands outside the Tab and Enter
// order, so that Enter passes from box to box; the mouse reaches it, and so does Ctrl+Enter while the box (or
// a part of it) has the focus.
QPushButton* chooserButton(QWidget* parent, const char* name, const QString& hint, QWidget* box);
QIcon chooserIcon();

// A button of a form's tool bar: its caption under a standard icon, 56 pixels square.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption,
                        QStyle::StandardPixmap icon);

enum class Align { Right, Centre };
// The buttons side by side in the order given, pushed to the right or centred.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons, Align align = Align::Right);

} // namespace kelb::ui
