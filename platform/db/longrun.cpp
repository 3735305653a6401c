#include "platform/db/longrun.h"

#include <sqlite3.h>

namespace kelb::db {

namespace {
LongRunWatcher* g_watcher = nullptr;
bool g_active = false;
// Engine instructions between two looks at the clock: a few microseconds of work.
constexpr int kInstructions = 2000;
} // namespace

void setLongRunWatcher(LongRunWatcher* watcher) {
    g_watcher = watcher;
}
LongRunWatcher* longRunWatcher() {
    return g_watcher;
}

LongRunScope::LongRunScope(Connection& conn) {
    if (!g_watcher || g_active || !conn.handle()) return;
    g_active = true;
    m_db = conn.handle();
    m_watcher = g_watcher;
    m_start = m_last = std::chrono::steady_clock::now();
    sqlite3_progress_handler(m_db, kInstructions, &LongRunScope::onProgress, this);
}

LongRunScope::~LongRunScope() {
    if (!m_db) return;
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    g_active = false;
    if (!m_long) return;
    try {
        m_watcher->longRunEnded();
    } catch (...) {
    }
}

int LongRunScope::onProgress(void* self) {
    // Nothing may unwind through the engine; the statement goes on whatever the watcher does.
    try {
        static_cast<LongRunScope*>(self)->tick();
    } catch (...) {
    }
    return 0;
}

void LongRunScope::tick() {
    const auto now = std::chrono::steady_clock::now();
    if (!m_long) {
        if (now - m_start < kLongAfter) return;
        m_long = true;
        m_last = now;
        m_watcher->longRunStarted();
        return;
    }
    if (now - m_last < kEvery) return;
    m_last = now;
    m_watcher->stillRunning();
}

} // namespace kelb::db
