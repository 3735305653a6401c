/*
 * Puts the keyboard focus in a form's first typing box whenever the form is shown. An event filter
 * owned by the form waits for its Show event and asks firstInput, which walks focusRoad afresh
 * each time, so boxes disabled or hidden since the last showing are passed over.
 */
#include "platform/ui/focus.h"

#include "platform/ui/keyroad.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kelb::ui {

namespace {

const char* const kFocusFilterName = "kelbFirstInputFilter";

bool takesTyping(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<QTextEdit*>(w)) return !e->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return !s->isReadOnly();
    return qobject_cast<QComboBox*>(w) != nullptr;
}

class FirstInputFilter : public QObject {
public:
    explicit FirstInputFilter(QWidget* form) : QObject(form), m_form(form) {
        setObjectName(kFocusFilterName);
        form->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_form && event->type() == QEvent::Show)
            if (QWidget* box = firstInput(m_form)) box->setFocus(Qt::TabFocusReason);
        return false;
    }

private:
    QWidget* m_form;
};

} // namespace

QWidget* firstInput(QWidget* form) {
    if (!form) return nullptr;
    for (QWidget* w : focusRoad(form)) {
        // The line edit inside an editable combo box or a spin box is reached through its box.
        QWidget* box = w;
        // The owning box decides whether typing is taken, but the line edit itself is returned,
        // because that is the stop on the road.
        if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                            qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            box = w->parentWidget();
        if (takesTyping(box)) return w;
    }
    return nullptr;
}

void FocusFirstInputOnShow(QWidget* form) {
    // The filter's object name marks a form already set up, so a repeated call adds no second
    // filter.
    if (form->findChild<QObject*>(kFocusFilterName, Qt::FindDirectChildrenOnly)) return;
    new FirstInputFilter(form);
}

} // namespace kelb::ui
