#pragma once
// The hourglass while a long step runs; the normal cursor returns when the object goes, also on an error.
#include <QGuiApplication>

namespace kelb::inventory {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace kelb::inventory
