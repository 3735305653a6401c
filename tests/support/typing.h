#pragma once
// Driving widgets as a person would: bringing a window to the front and typing into a box.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kelb::test {

// Brings a window to the front so that it takes the focus, as it would on a desktop.
inline void activate(QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Replaces the box's text: ASCII is typed key by key; Chinese arrives as the input method's commit of
// each character.
inline void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(box, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(box, &commit);
        }
    }
}

// The named control that holds the window's focus: the inner line edit of a date or combo box is named by
// its box.
inline QString focusName(QWidget& window) {
    for (QWidget* w = window.focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty()) return w->objectName();
    return QStringLiteral("(none)");
}

// The keyboard road: where the focus stands, then after each of `presses` presses of `key` (Enter, Tab).
inline QStringList keyRoad(QWidget& window, Qt::Key key, int presses) {
    QStringList seen{focusName(window)};
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(window.focusWidget(), key);
        seen << focusName(window);
    }
    return seen;
}

} // namespace kelb::test
