#pragma once
// Key rules of the data-entry forms: Enter moves on like Tab, number boxes take only number keys, and an
// empty number box reads "0" once the focus leaves it.
#include <QLineEdit>
#include <QWidget>

namespace kelb::ui {

// Enter/Return pressed in any control of the form is swallowed and the focus moves to the next control on
// the form's keyboard road (focusRoad), where Tab moves it too (Ctrl+Enter is left alone). With
// keepEnterInMemo a focused QPlainTextEdit/QTextEdit keeps Enter, so that it starts a new line. Calling it
// again on the same form changes only the memo mode.
void FocusNextOnEnter(QWidget* form, bool keepEnterInMemo = false);

enum class NumericKeys {
    DigitsAndPoint, // 0-9 and "."
    Digits,         // 0-9 only
    SignedDecimal,  // 0-9, "." and a leading "-"
};

// The box accepts only what keeps its text a number of the mode (ASCII digits, at most one ".", a "-" only
// in front); any other character, whether typed, pasted, dropped or committed by an input method, is
// refused and the text stays as it was. Backspace, navigation and editing shortcuts work as usual.
// setText() is not filtered.
void FilterNumericKey(QLineEdit* box, NumericKeys mode = NumericKeys::DigitsAndPoint);

// When the focus leaves the box for another control while its text is empty, the text becomes "0".
// Opening a popup or switching to another window is not leaving the box.
void EmptyEditToZero(QLineEdit* box);

} // namespace kelb::ui
