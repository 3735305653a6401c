/*
 * Exercises the keyboard rules that a form or a number box can be given: Enter, Tab and Esc over a
 * window's controls, filtering of entered text, and filling an empty box with 0. The tests build
 * real Qt widgets, install the rules, send synthetic events and then read the focus, the text or
 * the signal counts. Tests that follow the focus lay out their controls, show the window and wait
 * until it is active before setting the focus, because Qt reports no focus widget for an inactive
 * window. The number filter tests send events straight to boxes that are not shown. The form tests
 * share a fixture holding a dialog with a vertical layout, and identify controls by object name.
 */
#include "platform/ui/keys.h"

#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using kelb::ui::EmptyEditToZero;
using kelb::ui::FilterNumericKey;
using kelb::ui::FocusNextOnEnter;
using kelb::ui::NumericKeys;

namespace {

// The cast is unchecked, so the dialog must already have a QVBoxLayout. Widgets are appended, so
// the order of calls is the order from top to bottom, and the name set here is what focusName()
// returns. The dialog is the parent and deletes the widget.
template <class W> W* addTo(QDialog& dlg, const char* name) {
    auto* w = new W(&dlg);
    w->setObjectName(name);
    static_cast<QVBoxLayout*>(dlg.layout())->addWidget(w);
    return w;
}

// Has to return void, because ASSERT_TRUE leaves the enclosing function with a bare return.
// Callers set the focus after this call, once the window can hold it.
void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Key_Enter is sent with KeypadModifier because Qt reports the keypad's key that way; Key_Return
// is the main key and carries no modifier.
void pressEnter(QWidget* w, Qt::Key key = Qt::Key_Return) {
    QTest::keyClick(w, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
}

// With no focus widget the result is an empty string, so a comparison with an expected name fails
// instead of following a null pointer.
QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Types each character as a key press carrying that text, as a keyboard (or an input method's direct
// key) would deliver it.
void typeChars(QWidget* w, const QString& chars) {
    for (QChar c : chars) {
        // Qt's key codes for ASCII letters are the upper-case characters, so 'a' (0x61) becomes
        // 0x41, which is Qt::Key_A. Other characters have no such code here and go as Key_unknown,
        // leaving the event's text as the one thing that identifies them. The text keeps its
        // original case.
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, w, key, QString(c), Qt::NoModifier);
    }
}

// Google Test builds a new fixture for each test, so no rule or widget carries over. The layout
// installs itself on the dialog through its parent argument, which addTo() relies on.
struct EnterForm : ::testing::Test {
    QDialog dlg;
    EnterForm() { new QVBoxLayout(&dlg); }
};

} // namespace

TEST_F(EnterForm, EnterIsSwallowedAndMovesInTheOrderTheEyeReads) {
    auto* e1 = addTo<QLineEdit>(dlg, "e1");
    auto* e2 = addTo<QLineEdit>(dlg, "e2");
    auto* off = addTo<QLineEdit>(dlg, "off");
    auto* ok = addTo<QPushButton>(dlg, "ok");
    off->setEnabled(false);
    // QDialog clicks its default button on an unhandled Return, so the click count of 0 further
    // down shows that the key was consumed before the dialog could act on it.
    ok->setDefault(true);
    FocusNextOnEnter(&dlg);
    auto* late = addTo<QLineEdit>(dlg, "late"); // added after the rule was installed, below the button
    // A Qt tab order that differs from what the eye reads: it is not the road.
    QWidget::setTabOrder(e2, late);
    // These calls make Qt's own chain e2, late, e1, ok. Following it from e1 would lead to ok,
    // whereas the expected road leads to e2.
    QWidget::setTabOrder(late, e1);
    QWidget::setTabOrder(e1, ok);

    // A line edit emits returnPressed when it handles Return itself, so these spies tell a
    // swallowed key from one that reached the box and moved the focus as well.
    QSignalSpy ret1(e1, &QLineEdit::returnPressed), retLate(late, &QLineEdit::returnPressed),
        ret2(e2, &QLineEdit::returnPressed), clicked(ok, &QPushButton::clicked);
    showActive(dlg);
    e1->setFocus();
    ASSERT_EQ(focusName(), "e1");

    // The boxes top to bottom (the disabled one skipped), then the button, wrapping round.
    pressEnter(e1);
    EXPECT_EQ(focusName(), "e2");
    pressEnter(e2, Qt::Key_Enter); // the keypad key too
    EXPECT_EQ(focusName(), "late");
    pressEnter(late);
    EXPECT_EQ(focusName(), "ok");
    pressEnter(ok); // even the default button does not see it: the focus wraps round
    EXPECT_EQ(focusName(), "e1");

    EXPECT_EQ(ret1.count() + retLate.count() + ret2.count(), 0) << "no box saw a Return";
    EXPECT_EQ(clicked.count(), 0) << "nor did the default button";

    // Tab and Shift+Tab walk the same road.
    QStringList tabs{focusName()};
    // Four steps from e1 make one full circuit of the four enabled controls, so the list has five
    // names and ends where it began.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tabs << focusName();
    }
    EXPECT_EQ(tabs, QStringList({"e1", "e2", "late", "ok", "e1"}));
    // Shift+Tab reaches Qt as Key_Backtab. Going back from e1, the first stop, has to wrap to ok,
    // the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), "ok");
}

// Reading order over a grid of boxes laid out column by column: row by row, left to right; the main button
// comes right after the last box, the other buttons after it.
TEST(KeyRoad, BoxesInReadingOrderThenTheMainButtonThenTheRest) {
    QDialog dlg;
    auto* grid = new QGridLayout(&dlg);
    // The boxes are created in the order b, a, d, c, so a road that followed creation order would
    // give a different list from one that follows the cells.
    const auto box = [&](const char* name, int row, int column) {
        auto* e = new QLineEdit(&dlg);
        e->setObjectName(name);
        grid->addWidget(e, row, column);
        return e;
    };
    // This button is created first and sits in the top row, ahead of the second row of boxes, yet
    // it must come after all the boxes and after the main button.
    auto* more = new QPushButton("更多", &dlg);
    more->setObjectName("more");
    grid->addWidget(more, 0, 2);
    box("b", 1, 0);
    box("a", 0, 0);
    box("d", 1, 1);
    box("c", 0, 1);
    auto* ok = new QPushButton("确定", &dlg);
    ok->setObjectName("ok");
    auto* cancel = new QPushButton("取消", &dlg);
    cancel->setObjectName("cancel");
    // Cancel is placed to the left of ok, so ok can precede it just because SetMainButton named
    // it, not because of its position.
    grid->addWidget(cancel, 2, 0);
    grid->addWidget(ok, 2, 1);
    kelb::ui::SetMainButton(&dlg, ok);
    // Showing the dialog runs its layout, which gives the controls the positions that reading
    // order is about.
    showActive(dlg);
    QStringList names;
    for (QWidget* w : kelb::ui::focusRoad(&dlg))
        names << w->objectName();
    // Row 0 gives a, c and row 1 gives b, d. Then comes ok as the main button, and the remaining
    // buttons again in reading order: more from row 0, cancel from row 2.
    EXPECT_EQ(names, QStringList({"a", "c", "b", "d", "ok", "more", "cancel"}));
    EXPECT_EQ(kelb::ui::firstInput(&dlg)->objectName(), "a");
}

// Esc presses the window's own way out (so its question is asked), the one shown of several; nothing while
// none is shown; a panel with a way out of its own takes Esc, Enter and Tab while the focus is in it.
TEST(KeyRoad, EscPressesTheWayOutOfTheWindowOrOfThePanelWithTheFocus) {
    QDialog dlg;
    auto* layout = new QVBoxLayout(&dlg);
    auto* box = new QLineEdit(&dlg);
    auto* quitA = new QPushButton("退出", &dlg);
    auto* quitB = new QPushButton("退出", &dlg);
    auto* panel = new QFrame(&dlg);
    auto* inPanel = new QLineEdit(panel);
    auto* take = new QPushButton("确定", panel);
    auto* drop = new QPushButton("取消", panel);
    auto* panelLayout = new QVBoxLayout(panel);
    for (QWidget* w :
         {static_cast<QWidget*>(inPanel), static_cast<QWidget*>(take), static_cast<QWidget*>(drop)})
        panelLayout->addWidget(w);
    for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(quitA), static_cast<QWidget*>(quitB),
                       static_cast<QWidget*>(panel)})
        layout->addWidget(w);
    kelb::ui::FocusNextOnEnter(&dlg);
    // Both buttons are registered for the same window. The second call must add to the first, not
    // replace it, since Esc is expected to press quitA now and quitB after quitA is hidden.
    kelb::ui::EscapePresses(&dlg, quitA);
    kelb::ui::EscapePresses(&dlg, quitB);
    kelb::ui::EscapePresses(panel, drop);
    kelb::ui::SetMainButton(panel, take);
    QSignalSpy a(quitA, &QPushButton::clicked), b(quitB, &QPushButton::clicked),
        taken(take, &QPushButton::clicked), dropped(drop, &QPushButton::clicked);
    QObject::connect(quitA, &QPushButton::clicked, &dlg, [&] { box->setText("asked"); }); // keeps the dialog
    showActive(dlg);

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(a.count(), 1);
    EXPECT_TRUE(dlg.isVisible()) << "Esc did what the button does, not Qt's own reject";
    quitA->hide();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(b.count(), 1) << "the way out that is shown";
    // Now quitA is hidden and quitB is shown but disabled, so neither can be pressed. The dialog
    // must still be visible, because Qt's default handling of Esc would reject and hide it.
    quitB->setEnabled(false);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible()) << "no way out shown: Esc does nothing";

    inPanel->setFocus();
    QTest::keyClick(inPanel, Qt::Key_Escape);
    EXPECT_EQ(dropped.count(), 1);
    // Enter presses the panel's button and leaves the focus in inPanel, which is why the Tab that
    // follows is sent there and has to arrive at take.
    QTest::keyClick(inPanel, Qt::Key_Return);
    EXPECT_EQ(taken.count(), 1) << "Enter in the panel is its main button";
    QTest::keyClick(inPanel, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), take) << "Tab stays on the panel's road";
    // The panel's road is inPanel, take, drop. One Tab goes from take to drop and the next wraps
    // to inPanel without visiting box or the window's buttons.
    QTest::keyClick(take, Qt::Key_Tab);
    QTest::keyClick(drop, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), inPanel);
    // The two clicks are the earlier ones, one for quitA and one for quitB. Esc in the panel must
    // not have added a third.
    EXPECT_EQ(a.count() + b.count(), 2);
}

TEST_F(EnterForm, OnlyTheFormWithTheRuleIsAffected) {
    auto* mine = addTo<QLineEdit>(dlg, "mine");
    addTo<QLineEdit>(dlg, "next");
    FocusNextOnEnter(&dlg);

    // This dialog is given no rule, although the rule is already installed on dlg when it gets its
    // Enter. A filter that acted on the whole application would fail here.
    QDialog other;
    new QVBoxLayout(&other);
    auto* plain = addTo<QLineEdit>(other, "plain");
    auto* ok = addTo<QPushButton>(other, "otherOk");
    ok->setDefault(true);
    QSignalSpy ret(plain, &QLineEdit::returnPressed), clicked(ok, &QPushButton::clicked);
    showActive(other);
    plain->setFocus();
    pressEnter(plain);
    EXPECT_EQ(ret.count(), 1);
    EXPECT_EQ(clicked.count(), 1) << "the other dialog's default button still answers Enter";

    // The same key on the form that has the rule gives the opposite result: no returnPressed, and
    // the focus on the next box.
    QSignalSpy mineRet(mine, &QLineEdit::returnPressed);
    showActive(dlg);
    mine->setFocus();
    pressEnter(mine);
    EXPECT_EQ(mineRet.count(), 0);
    EXPECT_EQ(focusName(), "next");
}

// Runs both kinds of multi-line editor with and without the keep flag, each in a new form so that
// an earlier mode cannot affect the next case.
TEST_F(EnterForm, MemoKeepsEnterOnlyInKeepMode) {
    struct Case {
        const char* memoKind;
        bool keep;
    };
    const Case cases[] = {{"plain", false}, {"plain", true}, {"rich", false}, {"rich", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.memoKind) + (c.keep ? " keep" : " plain rule"));
        QDialog form;
        new QVBoxLayout(&form);
        auto* name = addTo<QLineEdit>(form, "name");
        QWidget* memo = std::string(c.memoKind) == "plain"
                            ? static_cast<QWidget*>(addTo<QPlainTextEdit>(form, "memo"))
                            : addTo<QTextEdit>(form, "memo");
        addTo<QLineEdit>(form, "after");
        FocusNextOnEnter(&form, c.keep);
        // QPlainTextEdit and QTextEdit each declare their own toPlainText() and share no base
        // class that has it, so the memo is cast back to its real type.
        auto memoText = [memo] {
            if (auto* p = qobject_cast<QPlainTextEdit*>(memo)) return p->toPlainText();
            return static_cast<QTextEdit*>(memo)->toPlainText();
        };
        showActive(form);

        name->setFocus();
        pressEnter(name);
        EXPECT_EQ(focusName(), "memo") << "a line box moves on in both modes";

        QTest::keyClicks(memo, "ab");
        pressEnter(memo);
        // The letter goes to whatever holds the focus after Enter. In keep mode that is the memo,
        // giving "ab", a line break and "c"; otherwise it lands in the box named after and the
        // memo stays "ab".
        QTest::keyClicks(QApplication::focusWidget(), "c");
        if (c.keep) {
            EXPECT_EQ(focusName(), "memo");
            EXPECT_EQ(memoText(), "ab\nc");
        } else {
            EXPECT_EQ(focusName(), "after");
            EXPECT_EQ(memoText(), "ab");
        }
    }
}

TEST_F(EnterForm, CallingAgainSwitchesTheMemoMode) {
    addTo<QLineEdit>(dlg, "name");
    auto* memo = addTo<QPlainTextEdit>(dlg, "memo");
    FocusNextOnEnter(&dlg);
    // The later call has to win completely. If the first rule were still active beside it, Enter
    // would move the focus on and the memo would stay empty instead of holding a single line
    // break.
    FocusNextOnEnter(&dlg, true);
    showActive(dlg);
    memo->setFocus();
    pressEnter(memo);
    EXPECT_EQ(memo->toPlainText(), "\n");
    EXPECT_EQ(focusName(), "memo");
}

TEST(NumericKeys, TypedCharactersPerMode) {
    struct Case {
        NumericKeys mode;
        QString typed;
        QString expected;
    };
    // Each character is judged against the text already in the box, and a refused one is dropped
    // while later ones still count. For "1.2.3" the box holds "1.2" when the second point comes;
    // the point is refused, the 3 is accepted, and the result is "1.23". In "--3" the second minus
    // is refused in the same way.
    const Case cases[] = {
        {NumericKeys::DigitsAndPoint, "12.50", "12.50"},
        {NumericKeys::DigitsAndPoint, "1a2 b+3,4", "1234"},
        {NumericKeys::DigitsAndPoint, "-7", "7"},
        {NumericKeys::DigitsAndPoint, ".5", ".5"},
        {NumericKeys::DigitsAndPoint, "1.2.3", "1.23"},              // a second point would make it no number
        {NumericKeys::DigitsAndPoint, QStringLiteral("３元5"), "5"}, // full-width digits and Chinese dropped
        {NumericKeys::Digits, "30.5", "305"},
        {NumericKeys::Digits, "-15e2", "152"},
        {NumericKeys::SignedDecimal, "-1.5", "-1.5"},
        {NumericKeys::SignedDecimal, "1-2", "12"}, // a minus only in front
        {NumericKeys::SignedDecimal, "--3", "-3"},
        {NumericKeys::SignedDecimal, "+4e1", "41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " mode " + std::to_string(int(c.mode)));
        QLineEdit box;
        FilterNumericKey(&box, c.mode);
        typeChars(&box, c.typed);
        EXPECT_EQ(box.text(), c.expected);
    }
}

TEST(NumericKeys, EditingKeysStillWork) {
    QLineEdit box;
    FilterNumericKey(&box, NumericKeys::DigitsAndPoint);
    QTest::keyClicks(&box, "12.5");
    // Removing the 5 leaves "12.", which ends in a point. The filter has to tolerate such an
    // unfinished number, or editing would be blocked halfway.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "12.");
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "2.");
    QTest::keyClick(&box, Qt::Key_End);
    // The caret now stands between 2 and the point, so the 0 goes in there and gives "20.".
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClicks(&box, "0");
    EXPECT_EQ(box.text(), "20.");
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, "x"); // a refused key leaves the selected text alone
    EXPECT_EQ(box.text(), "20.");
    QTest::keyClicks(&box, "7");
    EXPECT_EQ(box.text(), "7");
    // Typing 7 over the selection replaced "20." as one edit, and a single undo must bring it
    // back.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "20.");

    box.setText("99.99"); // the program's own text is not filtered
    EXPECT_EQ(box.text(), "99.99");
}

// Text that arrives in one piece is taken whole or not at all, unlike typed characters, which are
// dropped singly: "12元" leaves the box empty, not "12". What counts is the text that would result,
// so ".5" is accepted after "3" but refused after "3.1", where it would give "3.1.5".
TEST(NumericKeys, PasteAndInputMethodTextThatIsNoNumberIsRefused) {
    struct Case {
        NumericKeys mode;
        QString before;
        QString pasted;
        QString expected;
    };
    const Case cases[] = {
        {NumericKeys::DigitsAndPoint, "", "12.50", "12.50"},
        {NumericKeys::DigitsAndPoint, "3", ".5", "3.5"},
        {NumericKeys::DigitsAndPoint, "", QStringLiteral("12元"), ""},
        {NumericKeys::DigitsAndPoint, "3.1", ".5", "3.1"},
        {NumericKeys::DigitsAndPoint, "", " 8", ""},
        {NumericKeys::Digits, "5", "1.5", "5"},
        {NumericKeys::Digits, "", "2024", "2024"},
        {NumericKeys::SignedDecimal, "", "-2.5", "-2.5"},
        {NumericKeys::SignedDecimal, "4", "-1", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.before + " + " + c.pasted).toStdString());
        for (const bool byInputMethod : {false, true}) {
            QLineEdit box;
            FilterNumericKey(&box, c.mode);
            box.setText(c.before);
            // Puts the caret behind the existing text with nothing selected, so the new text is
            // joined to it and does not replace it.
            box.end(false);
            if (byInputMethod) {
                // A commit string is how an input method delivers finished text; it arrives
                // without key presses, so a filter on keys alone would not see it.
                QInputMethodEvent commit;
                commit.setCommitString(c.pasted);
                QApplication::sendEvent(&box, &commit);
            } else {
                QGuiApplication::clipboard()->setText(c.pasted);
                QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(box.text(), c.expected) << (byInputMethod ? "input method" : "paste");
        }
    }
}

TEST(NumericKeys, ChangingTheModeReplacesTheRule) {
    QLineEdit box;
    FilterNumericKey(&box, NumericKeys::Digits);
    // If the rules added up, Digits would still drop the minus and the point and the box would
    // read "15".
    FilterNumericKey(&box, NumericKeys::SignedDecimal);
    QTest::keyClicks(&box, "-1.5");
    EXPECT_EQ(box.text(), "-1.5");
}

TEST_F(EnterForm, EmptyNumberBoxBecomesZeroWhenLeft) {
    auto* qty = addTo<QLineEdit>(dlg, "qty");
    auto* price = addTo<QLineEdit>(dlg, "price");
    auto* note = addTo<QLineEdit>(dlg, "note"); // no rule
    addTo<QLineEdit>(dlg, "last");
    for (QLineEdit* box : {qty, price}) {
        FilterNumericKey(box);
        EmptyEditToZero(box);
        EmptyEditToZero(box); // twice is the same as once
    }
    // A box that has the rule and already holds text; leaving it must not change that text.
    price->setText("12.5");
    FocusNextOnEnter(&dlg);
    QSignalSpy changes(qty, &QLineEdit::textChanged);
    showActive(dlg);

    qty->setFocus();
    // Enter moves the focus away, and losing the focus is what fills in the 0, so this checks the
    // two rules together. The text changes just once even though the zero rule was installed
    // twice.
    pressEnter(qty);
    EXPECT_EQ(qty->text(), "0");
    EXPECT_EQ(changes.count(), 1) << "the form hears of the new text";
    EXPECT_EQ(focusName(), "price");
    QTest::keyClick(price, Qt::Key_Tab);
    EXPECT_EQ(price->text(), "12.5");
    QTest::keyClick(note, Qt::Key_Tab);
    EXPECT_EQ(note->text(), "");
}

TEST(EmptyToZero, OnlyLeavingForAnotherControlCounts) {
    struct Case {
        Qt::FocusReason reason;
        const char* expected;
    };
    // A popup, such as a context menu, or a switch to another window takes the focus for a while
    // and the user comes back to the same box, so it must stay empty. The other four reasons mean
    // that the user has moved to another control.
    const Case cases[] = {{Qt::TabFocusReason, "0"},   {Qt::BacktabFocusReason, "0"},
                          {Qt::MouseFocusReason, "0"}, {Qt::OtherFocusReason, "0"},
                          {Qt::PopupFocusReason, ""},  {Qt::ActiveWindowFocusReason, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reason));
        QLineEdit box;
        EmptyEditToZero(&box);
        // The event is sent directly to a box that is not shown, so the reason is the one thing
        // that differs between the cases.
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(&box, &out);
        EXPECT_EQ(box.text(), c.expected);
    }
}
