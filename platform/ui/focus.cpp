#include "platform/ui/focus.h"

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
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        // The line edit inside an editable combo box or a spin box is reached through its box.
        if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(w->parentWidget()) ||
                                            qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        if (!form->isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(form)) continue;
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        if (takesTyping(w)) return w;
    }
    return nullptr;
}

void FocusFirstInputOnShow(QWidget* form) {
    if (form->findChild<QObject*>(kFocusFilterName, Qt::FindDirectChildrenOnly)) return;
    new FirstInputFilter(form);
}

} // namespace kelb::ui
