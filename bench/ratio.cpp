/*
 * Times a program action beside the bare SQLite statements it comes down to, and reports both
 * medians and their ratio as benchmark counters. measurePair does the timing for the other
 * measuring functions: measureRatio hands it one statement stepped by stepRaw, while measureSave
 * hands it a save that was recorded once and is then replayed. A recording passes from the
 * connection's statement recorder into Replay, which prepares texts and values ahead of the timed
 * part. The raw statements run on the program's own connection handle, so both sides see the same
 * database and page cache.
 */
#include "bench/ratio.h"

#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace kelb::bench {

namespace {

// Reads the connection's latest error text, so it must be called before any other SQLite call on
// that connection replaces the message.
void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK) throw db::DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// Goes by the parameters the statement declares, so extra entries in params are ignored while a
// declared one without a value throws. rawBuild relies on this when it passes one set of
// parameters to several statements.
void bindRaw(sqlite3* db, sqlite3_stmt* st, const db::Params& params) {
    for (int i = 1, n = sqlite3_bind_parameter_count(st); i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(st, i);
        // SQLite includes the prefix character in the name, so ":djh" is looked up as "djh". A
        // plain "?" has no name and ends in the exception below.
        const auto it = name ? params.constFind(QString::fromUtf8(name + 1)) : params.constEnd();
        if (it == params.constEnd()) throw db::DbError(QStringLiteral("参数 %1 没有值").arg(name));
        const QVariant& v = *it;
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(st, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(st, i, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(st, i, v.toDouble());
                break;
            default: {
                // Dates are bound as yyyy-MM-dd text, the same form Replay gives them.
                const QByteArray t = v.typeId() == QMetaType::QDate
                                         ? v.toDate().toString("yyyy-MM-dd").toUtf8()
                                         : v.toString().toUtf8();
                // The byte array dies at the end of this case, before the statement is stepped, so
                // SQLite has to take its own copy.
                rc = sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
        }
        check(db, rc);
    }
}

void report(benchmark::State& state, const std::vector<double>& program, const std::vector<double>& raw) {
    const double p = median(program), r = median(raw);
    state.counters["program_ms"] = p;
    state.counters["raw_ms"] = r;
    // A raw median of zero gives a ratio of 0 instead of a division by zero.
    state.counters["ratio"] = r > 0 ? p / r : 0;
    char label[96];
    std::snprintf(label, sizeof label, "program %.3g ms, raw %.3g ms, %.2fx", p, r, r > 0 ? p / r : 0);
    state.SetLabel(label);
}

} // namespace

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its argument by value because it sorts it. An even count averages the middle two: 4, 1, 3,
// 2 sorts to 1, 2, 3, 4 and gives 2.5. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Unlike stepRoad in the outpatient benchmark, this takes the wall time of the whole sequence,
// including the small costs between statements. The list is read after the commit, outside the
// transaction.
double rawBuild(db::Connection& conn, const QString& table, const QStringList& statements,
                const db::Params& params, const QString& list) {
    const auto start = Clock::now();
    stepRaw(conn, "begin");
    stepRaw(conn, "delete from [" + table + "]");
    for (const QString& sql : statements)
        stepRaw(conn, sql, params);
    stepRaw(conn, "commit");
    stepRaw(conn, list);
    return msSince(start);
}

RawRun stepRaw(db::Connection& conn, const QString& sql, const db::Params& params) {
    sqlite3* db = conn.handle();
    if (!db) throw db::DbError(QStringLiteral("数据库连接未打开"));
    const QByteArray text = sql.toUtf8();
    // The clock starts after the text is converted to UTF-8 and stops after finalize, so the time
    // covers preparing, binding, stepping and releasing the statement.
    const auto start = Clock::now();
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr));
    RawRun run;
    // Every column is read as the engine holds it, so the engine decodes all of each row.
    quint64 sink = 0;
    try {
        bindRaw(db, st, params);
        const int n = sqlite3_column_count(st);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++run.rows;
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    sink += quint64(sqlite3_column_int64(st, i));
                    break;
                case SQLITE_FLOAT:
                    sink += quint64(sqlite3_column_double(st, i) != 0);
                    break;
                case SQLITE_TEXT:
                    sink += quint64(sqlite3_column_bytes(st, i)) + *sqlite3_column_text(st, i);
                    break;
                case SQLITE_BLOB:
                    sink += quint64(sqlite3_column_bytes(st, i));
                    break;
                default:
                    break;
                }
            }
        }
        // The loop ends on any code other than a row. Whatever is not SQLITE_DONE is an error, and
        // its message is read before the statement is finalized.
        if (rc != SQLITE_DONE) check(db, rc);
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    sqlite3_finalize(st);
    // Makes the sum count as used, so the compiler cannot drop the column reads that feed it.
    benchmark::DoNotOptimize(sink);
    run.ms = msSince(start);
    return run;
}

// The row count is that of the last raw run. There is no before step, and road.after runs after
// each side.
void measureRatio(benchmark::State& state, db::Connection& conn, const Road& road) {
    qint64 rows = 0;
    measurePair(state, {road.program,
                        [&] {
                            const RawRun r = stepRaw(conn, road.sql, road.params);
                            rows = r.rows;
                            return r.ms;
                        },
                        {},
                        road.after});
    state.counters["raw_rows"] = double(rows);
}

// Runs both sides once per iteration and swaps which goes first, so that neither always profits
// from a cache the other has warmed: program then raw, next raw then program. The benchmark's own
// clock is paused for the raw side and the steps around both, so its reported time is the
// program's alone.
void measurePair(benchmark::State& state, const Pair& pair) {
    std::vector<double> program, raw;
    const auto untimed = [&](const std::function<void()>& step) {
        if (!step) return;
        state.PauseTiming();
        step();
        state.ResumeTiming();
    };
    bool rawFirst = false;
    for (auto _ : state) {
        // The raw side gets the same before and after steps as the program, so each starts from
        // the same state. The time stored is the one pair.raw() returns, which leaves those steps
        // out.
        auto runRaw = [&] {
            state.PauseTiming();
            if (pair.before) pair.before();
            raw.push_back(pair.raw());
            if (pair.after) pair.after();
            state.ResumeTiming();
        };
        if (rawFirst) runRaw();
        untimed(pair.before);
        const auto start = Clock::now();
        pair.program();
        program.push_back(msSince(start));
        untimed(pair.after);
        if (!rawFirst) runRaw();
        rawFirst = !rawFirst;
    }
    report(state, program, raw);
}

namespace {
// The program's own transaction statements, which a replay's single transaction stands in for.
bool transactionStatement(const QString& sql) {
    const QString s = sql.trimmed().toLower();
    return s.startsWith("begin") || s.startsWith("commit") || s.startsWith("rollback") ||
           s.startsWith("savepoint") || s.startsWith("release") || s.startsWith("end");
}
} // namespace

// Uses the same test as Replay's constructor, so it equals the number of statements a replay
// executes.
int Recording::replayed() const {
    return int(std::count_if(statements.begin(), statements.end(),
                             [](const auto& s) { return !transactionStatement(s.first); }));
}

// The recorder holds a reference to the local recording, so it must be removed on both ways out;
// left in place, the next statement on the connection would write to a dead object.
Recording record(db::Connection& conn, const std::function<void()>& fn) {
    Recording r;
    conn.setStatementRecorder(
        [&r](const QString& sql, const db::Params& params) { r.statements.emplace_back(sql, params); });
    try {
        fn();
    } catch (...) {
        conn.setStatementRecorder({});
        throw;
    }
    conn.setStatementRecorder({});
    return r;
}

// Stores each distinct SQL text once and each execution as an index with its values. Statements A,
// B, A give two texts and the uses 0, 1, 0, so fifty inserts of one text need a single prepare in
// run(). Converting the values here keeps that cost out of the timed run.
Replay::Replay(const Recording& recording) {
    std::map<QString, int> texts;
    for (const auto& [sql, params] : recording.statements) {
        if (transactionStatement(sql)) continue;
        auto it = texts.find(sql);
        if (it == texts.end()) {
            it = texts.emplace(sql, int(m_texts.size())).first;
            m_texts.push_back(sql.toUtf8());
        }
        Use use{it->second, {}};
        for (auto p = params.constBegin(); p != params.constEnd(); ++p) {
            Value v;
            const QVariant& q = p.value();
            if (q.isNull() || !q.isValid()) {
                v.type = Value::Null;
            } else if (q.typeId() == QMetaType::Double || q.typeId() == QMetaType::Float) {
                v.type = Value::Real;
                v.real = q.toDouble();
            } else if (q.typeId() == QMetaType::Bool || q.typeId() == QMetaType::Int ||
                       q.typeId() == QMetaType::UInt || q.typeId() == QMetaType::LongLong ||
                       q.typeId() == QMetaType::ULongLong) {
                v.type = Value::Integer;
                v.integer = q.toLongLong();
            } else {
                v.type = Value::Text;
                v.text = q.typeId() == QMetaType::QDate ? q.toDate().toString("yyyy-MM-dd").toUtf8()
                                                        : q.toString().toUtf8();
            }
            // The colon is added because sqlite3_bind_parameter_index matches the full name,
            // prefix included.
            use.values.emplace_back(":" + p.key().toUtf8(), std::move(v));
        }
        m_uses.push_back(std::move(use));
    }
}

// The time covers the transaction, the preparing and the finalizing as well as the steps.
double Replay::run(sqlite3* db) const {
    const auto start = Clock::now();
    std::vector<sqlite3_stmt*> prepared(m_texts.size(), nullptr);
    quint64 sink = 0;
    const auto finish = [&] {
        for (sqlite3_stmt* st : prepared)
            sqlite3_finalize(st);
    };
    try {
        // Takes the write lock at once, and one transaction encloses all the uses, however many
        // the recorded code had.
        check(db, sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr));
        for (const Use& use : m_uses) {
            sqlite3_stmt*& st = prepared[size_t(use.text)];
            const QByteArray& text = m_texts[size_t(use.text)];
            // Prepared at first use, so a text may refer to a table that an earlier statement of
            // the replay creates.
            if (!st) check(db, sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr));
            // sqlite3_reset keeps old bindings, so without this a use with fewer values would
            // inherit some from the use before it.
            sqlite3_clear_bindings(st);
            for (const auto& [name, v] : use.values) {
                const int i = sqlite3_bind_parameter_index(st, name.constData());
                if (i == 0) continue; // a value the statement does not take
                switch (v.type) {
                case Value::Null:
                    sqlite3_bind_null(st, i);
                    break;
                case Value::Integer:
                    sqlite3_bind_int64(st, i, v.integer);
                    break;
                case Value::Real:
                    sqlite3_bind_double(st, i, v.real);
                    break;
                case Value::Text:
                    // No copy is needed: the bytes belong to m_uses, which does not change during
                    // the run.
                    sqlite3_bind_text(st, i, v.text.constData(), int(v.text.size()), SQLITE_STATIC);
                    break;
                }
            }
            int rc;
            const int n = sqlite3_column_count(st);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                for (int c = 0; c < n; ++c)
                    sink += quint64(sqlite3_column_type(st, c) == SQLITE_TEXT ? sqlite3_column_bytes(st, c)
                                                                              : sqlite3_column_int64(st, c));
            if (rc != SQLITE_DONE) check(db, rc);
            // A statement must be reset before its next use can bind new values to it.
            sqlite3_reset(st);
        }
        check(db, sqlite3_exec(db, "commit", nullptr, nullptr, nullptr));
    } catch (...) {
        // Undoes the partial replay. The exception already carries its own copy of the error text,
        // so this call cannot overwrite it.
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        finish();
        throw;
    }
    finish();
    benchmark::DoNotOptimize(sink);
    return msSince(start);
}

// Runs the save once untimed to record its statements, then undoes it so that measuring begins
// from the original state. Every replay writes the same recorded values, so undo must remove what
// a save wrote or a repeat could collide with it. stage may be empty, but undo is called without a
// test and must be given.
void measureSave(benchmark::State& state, db::Connection& conn, const std::function<void()>& save,
                 const std::function<void()>& stage, const std::function<void()>& undo) {
    if (stage) stage();
    const Recording recording = record(conn, save);
    undo();
    const Replay replay(recording);
    measurePair(state, {save, [&] { return replay.run(conn.handle()); }, stage, undo});
    state.counters["statements"] = replay.statements();
}

// Owns every statement prepare() returned: callers must not finalize them, nor use them once this
// object is gone.
Raw::~Raw() {
    for (sqlite3_stmt* st : m_all)
        sqlite3_finalize(st);
}

sqlite3_stmt* Raw::prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    m_all.push_back(st);
    return st;
}

void Raw::exec(const char* sql) {
    sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

void Raw::text(sqlite3_stmt* st, int i, const std::string& t) {
    // Copies the bytes, so the string may be a temporary. Parameter indexes start at 1, whereas
    // the column indexes of col() start at 0.
    sqlite3_bind_text(st, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
}

std::string Raw::col(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    // SQLite returns a null pointer for a NULL column, which becomes an empty string here, so
    // callers cannot tell NULL from empty text.
    return p ? std::string(p) : std::string();
}

} // namespace kelb::bench
