/*
 * Keeps windows drawing while a long query blocks the program, by running part of the event loop
 * each time the query reports progress. From longRunStarted to longRunEnded an application-wide
 * filter holds back close, focus and activation events, so that their handlers do not run in the
 * middle of the query. They are delivered in their order of arrival once it has ended.
 */
#include "platform/ui/busywindows.h"

#include "platform/db/longrun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace kelb::ui {

namespace {

class PaintingWatcher : public QObject, public db::LongRunWatcher {
public:
    using QObject::QObject;

    void longRunStarted() override {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        qApp->installEventFilter(this);
        m_holding = true;
        // Paints once right away, without waiting for the first progress report.
        stillRunning();
    }

    void stillRunning() override {
        // No user input, timers or sockets: what runs is the windows' own drawing and geometry.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    }

    void longRunEnded() override {
        qApp->removeEventFilter(this);
        m_holding = false;
        QApplication::restoreOverrideCursor();
        // The list is taken out before delivery, because a handler may start another long run that
        // fills m_held anew.
        std::vector<Held> held;
        held.swap(m_held);
        for (const Held& h : held) {
            // The receiver may have been destroyed since its event was held; the QPointer is null
            // then.
            if (!h.receiver) continue;
            if (h.type == QEvent::Close) {
                // Calls close() rather than sending the event, so that the window goes through the
                // whole closing procedure, including hiding.
                if (auto* w = qobject_cast<QWidget*>(h.receiver.data())) w->close();
            } else if (h.type == QEvent::FocusIn || h.type == QEvent::FocusOut) {
                QFocusEvent e(h.type, h.reason);
                QCoreApplication::sendEvent(h.receiver, &e);
            } else {
                QEvent e(h.type);
                QCoreApplication::sendEvent(h.receiver, &e);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_holding) return false;
        switch (event->type()) {
        case QEvent::Close:
            if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
            // An ignored close event tells the caller that the window stayed open.
            event->ignore();
            m_held.push_back({watched, QEvent::Close});
            return true;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // The event itself does not outlive this call, so its type and reason are kept to
            // build a new one later.
            m_held.push_back({watched, event->type(), static_cast<QFocusEvent*>(event)->reason()});
            return true;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            m_held.push_back({watched, event->type()});
            return true;
        default:
            return false;
        }
    }

private:
    struct Held {
        QPointer<QObject> receiver;
        QEvent::Type type;
        Qt::FocusReason reason = Qt::OtherFocusReason;
    };
    bool m_holding = false;
    std::vector<Held> m_held;
};

} // namespace

void KeepWindowsPaintedDuringLongQueries() {
    // Needs the application object to exist. A second call changes nothing, because a watcher is
    // already set.
    if (db::longRunWatcher() || !qApp) return;
    auto* watcher = new PaintingWatcher(qApp);
    db::setLongRunWatcher(watcher);
    // The application owns the watcher. It emits destroyed before deleting its children, so the
    // pointer is cleared while the watcher still exists.
    QObject::connect(qApp, &QObject::destroyed, [] { db::setLongRunWatcher(nullptr); });
}

} // namespace kelb::ui
