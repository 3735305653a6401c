#include "platform/ui/keys.h"

#include "platform/ui/keyroad.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextEdit>

namespace kelb::ui {

namespace {

const char* const kEnterFilterName = "kelbEnterFilter";
const char* const kZeroFilterName = "kelbZeroFilter";
const char* const kNumberValidatorName = "kelbNumberValidator";

bool isMemo(QWidget* w, QWidget* form) {
    // Keys reach the edit itself or, in some set-ups, its viewport: look up to the form.
    for (; w && w != form; w = w->parentWidget())
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return true;
    return false;
}

// Installed on the application, so that it sees a key before the control of the form that has the focus,
// including controls added to the form later. Popups (combo lists, calendars) are windows of their own and
// keep their Enter.
class EnterFilter : public QObject {
public:
    EnterFilter(QWidget* form, bool keepEnterInMemo)
        : QObject(form), m_form(form), m_keepEnterInMemo(keepEnterInMemo) {
        setObjectName(kEnterFilterName);
        qApp->installEventFilter(this);
    }
    void setKeepEnterInMemo(bool keep) { m_keepEnterInMemo = keep; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // Ctrl+Enter is not Enter: it presses the chooser button beside a box.
        if (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || (w != m_form && !m_form->isAncestorOf(w))) return false;
        if (m_keepEnterInMemo && isMemo(w, m_form)) return false;
        // A panel of the form with a main button of its own (a chooser) takes Enter as that button.
        QWidget* owner = roadOwner(m_form, w);
        if (owner != m_form)
            if (QAbstractButton* main = mainButton(owner)) {
                if (main->isVisible() && main->isEnabled()) main->click();
                return true;
            }
        // The same road as Tab (the order the eye reads), wrapping at the end.
        if (QWidget* next = nextOnRoad(owner, w)) next->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QWidget* m_form;
    bool m_keepEnterInMemo;
};

class ZeroFilter : public QObject {
public:
    explicit ZeroFilter(QLineEdit* box) : QObject(box), m_box(box) {
        setObjectName(kZeroFilterName);
        box->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_box && event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                m_box->text().isEmpty())
                m_box->setText(QStringLiteral("0"));
        }
        return false;
    }

private:
    QLineEdit* m_box;
};

QRegularExpression numberPattern(NumericKeys mode) {
    switch (mode) {
    case NumericKeys::Digits:
        return QRegularExpression(QStringLiteral("[0-9]*"));
    case NumericKeys::SignedDecimal:
        return QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*"));
    case NumericKeys::DigitsAndPoint:
        break;
    }
    return QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*"));
}

} // namespace

void FocusNextOnEnter(QWidget* form, bool keepEnterInMemo) {
    if (auto* existing = dynamic_cast<EnterFilter*>(
            form->findChild<QObject*>(kEnterFilterName, Qt::FindDirectChildrenOnly))) {
        existing->setKeepEnterInMemo(keepEnterInMemo);
        return;
    }
    new EnterFilter(form, keepEnterInMemo);
    TabFollowsRoad(form);
}

void FilterNumericKey(QLineEdit* box, NumericKeys mode) {
    // The validator is the one door every change passes (keys, paste, drop, input-method commits); a
    // change that would leave the box holding something other than a number of the mode is undone.
    // Every prefix of a valid number matches, so no state is "intermediate".
    QObject* previous = box->findChild<QObject*>(kNumberValidatorName, Qt::FindDirectChildrenOnly);
    auto* validator = new QRegularExpressionValidator(numberPattern(mode), box);
    validator->setObjectName(kNumberValidatorName);
    box->setValidator(validator);
    delete previous;
}

void EmptyEditToZero(QLineEdit* box) {
    if (box->findChild<QObject*>(kZeroFilterName, Qt::FindDirectChildrenOnly)) return;
    new ZeroFilter(box);
}

} // namespace kelb::ui
