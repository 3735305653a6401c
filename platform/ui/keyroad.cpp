#include "platform/ui/keyroad.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <algorithm>

namespace kelb::ui {

namespace {

const char* const kButtonsName = "kelbRoadButtons";
const char* const kKeyFilterName = "kelbRoadKeyFilter";

// The window's main and Esc buttons, kept as a child of the window.
class RoadButtons : public QObject {
public:
    explicit RoadButtons(QWidget* form) : QObject(form) { setObjectName(kButtonsName); }
    QList<QPointer<QAbstractButton>> main;
    QList<QPointer<QAbstractButton>> escape;
};

RoadButtons* buttonsOf(QWidget* form, bool create) {
    auto* b = static_cast<RoadButtons*>(form->findChild<QObject*>(kButtonsName, Qt::FindDirectChildrenOnly));
    if (!b && create) b = new RoadButtons(form);
    return b;
}

bool inside(QWidget* w, QWidget* form) {
    return w && (w == form || form->isAncestorOf(w));
}

bool hasButtons(QWidget* w) {
    RoadButtons* b = buttonsOf(w, false);
    return b && (!b->main.isEmpty() || !b->escape.isEmpty());
}

// A box, read-only ones included (a read-only box beside a chooser is where Ctrl+Enter opens it).
bool isInputBox(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
           qobject_cast<QRadioButton*>(w);
}

// A stop of the road, as Qt's own Tab walk sees one: it takes the focus by Tab and hands it to no proxy.
bool isStop(QWidget* w, QWidget* form) {
    if (w == form || w->window() != form->window()) return false;
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) return false;
    if (!w->isEnabled() || !w->isVisibleTo(form)) return false;
    if (qobject_cast<QTabBar*>(w)) return false; // pages change by Ctrl+Tab, not by the road
    // The parts of a grid (its viewport and scroll bars) and of a spin box belong to their owner.
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return false;
    return true;
}

struct Placed {
    QWidget* widget;
    QRect rect;
};

// Reading order: widgets whose middle lies within the height of a line's first widget stand on that line;
// lines top to bottom, on a line left to right.
void sortForReading(std::vector<Placed>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    std::vector<Placed> sorted;
    sorted.reserve(items.size());
    for (size_t i = 0; i < items.size();) {
        const QRect first = items[i].rect;
        size_t end = i + 1;
        while (end < items.size() && items[end].rect.center().y() <= first.bottom())
            ++end;
        std::stable_sort(items.begin() + i, items.begin() + end, [](const Placed& a, const Placed& b) {
            return a.rect.left() != b.rect.left() ? a.rect.left() < b.rect.left()
                                                  : a.rect.top() < b.rect.top();
        });
        sorted.insert(sorted.end(), items.begin() + i, items.begin() + end);
        i = end;
    }
    items = std::move(sorted);
}

// The line edit inside an editable combo box is the combo box's stop.
QWidget* stopOf(QWidget* w, QWidget* form) {
    for (QWidget* p = w; p && p != form; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return p;
    return w;
}

// Tab and Esc inside the form, installed on the application so that it sees the key before the control with
// the focus (which would take Tab for its own walk). Popups and dialogs opened over the form are windows of
// their own and keep their keys.
class RoadKeyFilter : public QObject {
public:
    enum Key { Tab = 1, Escape = 2 };
    explicit RoadKeyFilter(QWidget* form) : QObject(form), m_form(form) {
        setObjectName(kKeyFilterName);
        qApp->installEventFilter(this);
    }
    void take(Key key) { m_keys |= key; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (!inside(w, m_form)) return false;
        if ((m_keys & Escape) && key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeypadModifier)) {
            if (QAbstractButton* b = escapeButton(roadOwner(m_form, w))) b->click();
            return true;
        }
        const bool backtab = key->key() == Qt::Key_Backtab ||
                             (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (!(m_keys & Tab) || (!backtab && key->key() != Qt::Key_Tab)) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        QWidget* next = nextOnRoad(roadOwner(m_form, w), w, !backtab);
        if (!next) return false;
        next->setFocus(backtab ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }

private:
    QWidget* m_form;
    int m_keys = 0;
};

RoadKeyFilter* keyFilterOf(QWidget* form) {
    auto* f =
        static_cast<RoadKeyFilter*>(form->findChild<QObject*>(kKeyFilterName, Qt::FindDirectChildrenOnly));
    return f ? f : new RoadKeyFilter(form);
}

} // namespace

QWidget* roadOwner(QWidget* form, QWidget* w) {
    for (QWidget* p = w; p && p != form; p = p->parentWidget())
        if (p->isVisible() && hasButtons(p)) return p;
    return form;
}

QList<QWidget*> focusRoad(QWidget* form) {
    if (!form) return {};
    if (QLayout* l = form->layout()) l->activate();
    QAbstractButton* main = mainButton(form);
    std::vector<Placed> inputs, others;
    bool mainOnRoad = false;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!isStop(w, form)) continue;
        if (w == main) {
            mainOnRoad = true;
            continue;
        }
        Placed p{w, QRect(w->mapTo(form, QPoint(0, 0)), w->size())};
        (isInputBox(stopOf(w, form)) ? inputs : others).push_back(p);
    }
    sortForReading(inputs);
    sortForReading(others);
    QList<QWidget*> road;
    for (const Placed& p : inputs)
        road << p.widget;
    if (mainOnRoad) road << main;
    for (const Placed& p : others)
        road << p.widget;
    return road;
}

QWidget* nextOnRoad(QWidget* form, QWidget* from, bool forward) {
    const QList<QWidget*> road = focusRoad(form);
    if (road.isEmpty()) return nullptr;
    int at = -1;
    for (QWidget* w = from; w && w != form && at < 0; w = w->parentWidget())
        at = road.indexOf(w);
    if (at < 0) return forward ? road.first() : road.last();
    const int n = road.size();
    return road[(at + (forward ? 1 : n - 1)) % n];
}

void TabFollowsRoad(QWidget* form) {
    keyFilterOf(form)->take(RoadKeyFilter::Tab);
}

namespace {
QAbstractButton* firstShown(const QList<QPointer<QAbstractButton>>& buttons) {
    for (QAbstractButton* button : buttons)
        if (button && button->isVisible() && button->isEnabled()) return button;
    return nullptr;
}
} // namespace

void SetMainButton(QWidget* form, QAbstractButton* button) {
    buttonsOf(form, true)->main << button;
}

QAbstractButton* mainButton(QWidget* form) {
    RoadButtons* b = buttonsOf(form, false);
    return b ? firstShown(b->main) : nullptr;
}

void EscapePresses(QWidget* form, QAbstractButton* button) {
    buttonsOf(form, true)->escape << button;
    keyFilterOf(form)->take(RoadKeyFilter::Escape);
}

QAbstractButton* escapeButton(QWidget* form) {
    RoadButtons* b = buttonsOf(form, false);
    return b ? firstShown(b->escape) : nullptr;
}

} // namespace kelb::ui
