#pragma once
// What the one thread does while a long statement runs on it. The program is single-threaded (the UI and
// the connection share the thread), so a statement that takes seconds would leave the windows unpainted;
// a watcher, set once by the UI, is told when a dataset's statement has run for half a second and then
// every few tens of milliseconds until it ends, from inside the engine's steps.
#include "platform/db/connection.h"

#include <chrono>

namespace kelb::db {

class LongRunWatcher {
public:
    virtual ~LongRunWatcher() = default;
    // Called from inside the engine: nothing here may run a statement on the connection.
    virtual void longRunStarted() = 0;
    virtual void stillRunning() = 0;
    // After the statement has ended (or failed), outside the engine.
    virtual void longRunEnded() = 0;
};

// The watcher of every long dataset open; nullptr for none (the default).
void setLongRunWatcher(LongRunWatcher* watcher);
LongRunWatcher* longRunWatcher();

// Watches the statements that run on `conn` for its lifetime (one at a time: an inner scope while one is
// active watches nothing of its own).
class LongRunScope {
public:
    static constexpr std::chrono::milliseconds kLongAfter{500};
    static constexpr std::chrono::milliseconds kEvery{40};

    explicit LongRunScope(Connection& conn);
    ~LongRunScope();
    LongRunScope(const LongRunScope&) = delete;
    LongRunScope& operator=(const LongRunScope&) = delete;

private:
    static int onProgress(void* self);
    void tick();

    sqlite3* m_db = nullptr;
    LongRunWatcher* m_watcher = nullptr;
    std::chrono::steady_clock::time_point m_start, m_last;
    bool m_long = false;
};

} // namespace kelb::db
