/*
 * Keeps one process-wide map from window name to callback, so callers can open a window without
 * knowing its form class.
 */
#include "app/shell/openers.h"

#include <QHash>

namespace kelb::openers {

namespace {
QHash<QString, Opener>& registry() {
    static QHash<QString, Opener> r;
    return r;
}
} // namespace

// Registering a name again replaces its earlier opener.
void set(const QString& name, Opener opener) { registry().insert(name, std::move(opener)); }

Opener find(const QString& name) { return registry().value(name); }

bool has(const QString& name) { return registry().contains(name); }

void clear() { registry().clear(); }

} // namespace kelb::openers
