#pragma once
// Measuring a road through the program beside the same SQL stepped raw through the engine.
//
// A road that is SQL at heart (opening a dataset, a window that lists a table, a filter that an index
// would answer) is timed in the same run as its SQL prepared, stepped to the last row with every column
// read, and finalised through the SQLCipher C API on the same connection handle: same file, key, page
// size and page cache. Each iteration runs both, and which runs first alternates, so that neither profits
// from pages the other brought in or pays for a cold cache alone. The ratio is what a road is held to.
//
//     static void BM_OpenGoods(benchmark::State& state) {
//         TkelbDMForm& dm = bench::openScale("large");
//         db::Dataset ds(dm.mainADOC, "goods", "select * from [商品信息]");
//         bench::measureRatio(state, dm.mainADOC, {"select * from [商品信息]", {}, [&] { ds.open(); }});
//     }
//     BENCHMARK(BM_OpenGoods)->Unit(benchmark::kMillisecond)->Iterations(10);
//
// Reported per benchmark: the counters program_ms and raw_ms (medians over the iterations), ratio
// (program_ms / raw_ms) and raw_rows, and a label "program 12.3 ms, raw 4.51 ms, 2.73x". The benchmark's
// own time column covers the program's road only.
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelb::bench {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start);
// The middle value (the mean of the two middle ones for an even count); 0 for none.
double median(std::vector<double> v);

struct Road {
    // The SQL the road comes down to, with its named parameters (written without ':', as db::Params).
    QString sql;
    db::Params params;
    // The road through the program; timed.
    std::function<void()> program;
    // Run after each program run, untimed: what undoes the road (closing a window, clearing a filter).
    std::function<void()> after = {};
};

struct RawRun {
    double ms = 0;
    qint64 rows = 0;
};

// Prepares `sql` on the open handle, binds `params` (NULL, integers, reals, texts, dates as yyyy-MM-dd),
// steps every row reading every column by its type, and finalises. Throws db::DbError on an engine error.
RawRun stepRaw(db::Connection& conn, const QString& sql, const db::Params& params = {});

// The benchmark loop itself: call it in place of `for (auto _ : state)`.
void measureRatio(benchmark::State& state, db::Connection& conn, const Road& road);

// A road whose raw side is more than one statement: each side is timed by its own code, with the same
// alternation and report as measureRatio (without raw_rows).
struct Pair {
    std::function<void()> program; // timed
    std::function<double()> raw;   // times itself, in ms
    // Untimed, before and after each run of either side: staging its input, undoing what it wrote.
    std::function<void()> before = {};
    std::function<void()> after = {};
};
void measurePair(benchmark::State& state, const Pair& pair);

// The statements a road ran through the program, each with the values bound to it, in order.
struct Recording {
    std::vector<std::pair<QString, db::Params>> statements;
    // How many of them are not the program's transaction statements (what a replay runs).
    int replayed() const;
};
// Runs fn with the connection recording what it runs.
Recording record(db::Connection& conn, const std::function<void()>& fn);

// The raw side of a save: the statements a recorded run of it ran, replayed through the engine on the
// connection's handle with the same values, each text prepared once, every use bound and stepped to its
// end reading every column, all inside one transaction (the program's own begin, savepoint, release and
// commit statements are left out). Values are turned into the engine's types before the clock starts.
class Replay {
public:
    explicit Replay(const Recording& recording);
    // Runs the statements; returns the milliseconds taken.
    double run(sqlite3* db) const;
    int statements() const { return int(m_uses.size()); }

private:
    struct Value {
        enum { Null, Integer, Real, Text } type = Null;
        qint64 integer = 0;
        double real = 0;
        QByteArray text;
    };
    struct Use {
        int text;                                         // index into m_texts
        std::vector<std::pair<QByteArray, Value>> values; // by parameter name, with its ':'
    };
    std::vector<QByteArray> m_texts;
    std::vector<Use> m_uses;
};

// A save road timed beside its replayed statements: one untimed run of `save` is recorded and undone
// first; then every run of either side has `stage` (untimed) before it, and `undo` (untimed) after it.
void measureSave(benchmark::State& state, db::Connection& conn, const std::function<void()>& save,
                 const std::function<void()>& stage, const std::function<void()>& undo);

// The raw side of a build into a work table: `statements` stepped raw in one transaction after emptying
// `table`, then the list `list` stepped; returns the milliseconds of it all.
double rawBuild(db::Connection& conn, const QString& table, const QStringList& statements,
                const db::Params& params, const QString& list);

// Statements prepared on a raw handle, finalised together; for the raw side of a Pair.
class Raw {
public:
    explicit Raw(sqlite3* db) : m_db(db) {}
    ~Raw();
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    // Throws db::DbError when the statement does not prepare.
    sqlite3_stmt* prepare(const char* sql);
    void exec(const char* sql);
    static void text(sqlite3_stmt* st, int i, const std::string& t);
    static std::string col(sqlite3_stmt* st, int i);

private:
    sqlite3* m_db;
    std::vector<sqlite3_stmt*> m_all;
};

} // namespace kelb::bench
