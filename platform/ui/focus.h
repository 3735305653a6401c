#pragma once
// Where the focus stands when a form opens: in its first input box, so that the first typing is not lost.
#include <QWidget>

namespace kelb::ui {

// The first box on the form's keyboard road (focusRoad: the order the eye reads) that takes typing: an
// enabled, shown, editable line edit, memo, combo box or spin box that Tab reaches. Null when the form has
// none.
QWidget* firstInput(QWidget* form);

// Each time the form is shown (also when it is shown again), the focus moves to firstInput(form). A form
// without an input box keeps Qt's choice.
void FocusFirstInputOnShow(QWidget* form);

} // namespace kelb::ui
