#pragma once
// The keyboard road of a window: the order in which Enter and Tab visit its controls (the order the eye
// reads them), the button the road reaches after the last input box, and the button Esc presses.
#include <QList>
#include <QWidget>

class QAbstractButton;

namespace kelb::ui {

// The controls Tab may stop at, in reading order: the input boxes top to bottom and, on one line, left to
// right; then the window's main button; then every other control (buttons, grids) in reading order. Read-only
// boxes count as boxes. Only shown, enabled controls of the window that take the focus by Tab count; a box
// made of parts counts once (its part that takes the focus), a grid once.
QList<QWidget*> focusRoad(QWidget* form);

// The next (or previous) stop of the road after the control that has the focus, wrapping round at the
// ends; null when the road is empty.
QWidget* nextOnRoad(QWidget* form, QWidget* from, bool forward = true);

// The panel whose road the control is on: the innermost shown panel of the form, holding the control, that
// has a main or an Esc button of its own (a chooser dropped over a dialog); else the form. Tab, Enter and
// Esc in such a panel stay on its road and press its buttons.
QWidget* roadOwner(QWidget* form, QWidget* w);

// Tab and Shift+Tab inside the form follow focusRoad (FocusNextOnEnter sets this up as well).
void TabFollowsRoad(QWidget* form);

// The button the road reaches after the last input box (the form's 确定 or 保存). Called again it adds a
// button (the 查询 of a query tab): the first of them that is shown and enabled is the main button.
void SetMainButton(QWidget* form, QAbstractButton* button);
QAbstractButton* mainButton(QWidget* form);

// Esc anywhere in the window presses the button (its 取消 or 退出), with whatever question that button
// asks. Called again it adds a button (a 退出 on each tab page): Esc presses the first of them that is shown
// and enabled, and does nothing while none is. A window without one keeps Qt's Esc.
void EscapePresses(QWidget* form, QAbstractButton* button);
// The button Esc presses now; null when none.
QAbstractButton* escapeButton(QWidget* form);

} // namespace kelb::ui
