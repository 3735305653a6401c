/*
 * Gives the benchmarks their databases, memory figures and a way to undo their writes. openScale
 * opens a kept database that is generated once and reused by later runs; openScratchScale opens a
 * copy private to this process. Both go through openFolder, which holds a single data module, so
 * opening another folder invalidates the reference returned before. KeptRows saves chosen rows
 * with keep and puts them back with restore, so that repeated runs start from the same data.
 */
#include "bench/benchdb.h"

#include "platform/core/paths.h"
#include "platform/ui/busywindows.h"
#include "schema/newdb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kelb::bench {

namespace {

QString benchRoot() {
    const QString root = qEnvironmentVariable("KELB_BENCH_DIR");
    return root.isEmpty() ? QStringLiteral("/tmp/kelb-bench") : root;
}

gen::Scale scaleNamed(const QString& name) {
    if (name == "documents") return gen::Scale::largeWithDocuments();
    if (name == "documents-tenth") return gen::Scale::documentsTenth();
    if (name == "tenth") return gen::Scale::tenth();
    if (name == "outpatient") return gen::Scale::outpatient();
    // The large scale is also the answer for a name that matches none of the above.
    return gen::Scale::large();
}

// The kept database of the scale, made when missing; its folder.
QString keptFolder(const QString& name) {
    const QString folder = benchRoot() + "/" + name;
    // The ready file is made last, so an interrupted generation leaves none, and the next call
    // wipes the folder and starts again.
    if (QFile::exists(folder + "/data/kelb.vqd.ready")) return folder;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    schema::createInstallation(folder, QStringLiteral("bench"));
    std::fprintf(stderr, "generating the %s database in %s ...\n", qPrintable(name), qPrintable(folder));
    {
        // The variable must name the folder before the data module opens its database. The block
        // ends the module's life before the database is marked as ready.
        qputenv("KELB_HOME", folder.toLocal8Bit());
        TkelbDMForm maker;
        maker.openDatabase();
        gen::fill(maker.mainADOC, scaleNamed(name));
    }
    QFile ready(folder + "/data/kelb.vqd.ready");
    // Opening for writing creates the file, and only its existence is tested.
    ready.open(QIODevice::WriteOnly);
    return folder;
}

// A copy of the kept folder for this process, removed when it ends.
QString scratchFolder(const QString& name) {
    static QHash<QString, QString> made;
    // A second request for the same scale gets the same copy, including the changes made to it so
    // far.
    if (made.contains(name)) return made.value(name);
    const QString kept = keptFolder(name);
    const QString folder =
        benchRoot() + QStringLiteral("/%1-scratch-%2").arg(name).arg(QCoreApplication::applicationPid());
    // A folder left by an earlier process with the same id must go first, because QFile::copy does
    // not overwrite an existing file.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + "/data");
    if (!QFile::copy(kept + "/kelb-install.conf", folder + "/kelb-install.conf") ||
        !QFile::copy(kept + "/data/kelb.vqd", folder + "/data/kelb.vqd"))
        throw std::runtime_error("cannot copy the benchmark database to " + folder.toStdString());
    // Deletes the folder when destroyed; copying is forbidden because a copy's destructor would
    // delete it too early.
    struct Remove {
        explicit Remove(QString f) : folder(std::move(f)) {}
        Remove(const Remove&) = delete;
        Remove& operator=(const Remove&) = delete;
        ~Remove() { QDir(folder).removeRecursively(); }
        QString folder;
    };
    // Static, so the folders are removed at a normal process exit; a crash leaves them behind.
    static std::vector<std::unique_ptr<Remove>> removals;
    removals.push_back(std::make_unique<Remove>(folder));
    made.insert(name, folder);
    return folder;
}

TkelbDMForm& openFolder(const QString& folder) {
    static std::unique_ptr<TkelbDMForm> dm;
    static QString openFolderName;
    if (dm && openFolderName == folder) {
        // A program made and destroyed since (the start-up benchmarks) took the data module's place.
        setKelbDM(dm.get());
        return *dm;
    }
    qputenv("KELB_HOME", folder.toLocal8Bit());
    // The old module is destroyed before the next is built, so the two never exist together.
    dm.reset();
    dm = std::make_unique<TkelbDMForm>();
    dm->openDatabase();
    setKelbDM(dm.get());
    openFolderName = folder;
    return *dm;
}

} // namespace

TkelbDMForm& openScale(const QString& name) {
    return openFolder(keptFolder(name));
}

TkelbDMForm& openScratchScale(const QString& name) {
    return openFolder(scratchFolder(name));
}

QString documentsScale() {
    // Only the value tenth selects the smaller scale here; other values, or none, give the full
    // documents scale.
    return qEnvironmentVariable("KELB_BENCH_SCALE") == QLatin1String("tenth")
               ? QStringLiteral("documents-tenth")
               : QStringLiteral("documents");
}

namespace {
double statusMiB(const QByteArray& key) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // For a line "VmRSS:   204800 kB" the key is cut off, the rest trimmed and its first word
    // divided by 1024, giving 200. The result is 0 when the file cannot be opened or has no such
    // line.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}
} // namespace

QString mainScale() {
    const QString name = qEnvironmentVariable("KELB_BENCH_SCALE");
    return name.isEmpty() ? QStringLiteral("large") : name;
}

double peakMemoryMiB() {
    return statusMiB("VmHWM:");
}
double currentMemoryMiB() {
    return statusMiB("VmRSS:");
}

bool resetPeakMemory() {
    QFile f("/proc/self/clear_refs");
    if (!f.open(QIODevice::WriteOnly)) return false;
    // On Linux this sets the peak resident size back to the current one, so peakMemoryMiB then
    // covers only what follows.
    return f.write("5") == 1;
}

int runBenchmarks(int argc, char** argv, App app) {
    std::unique_ptr<QCoreApplication> application;
    if (app == App::Widgets) {
        // Qt reads the variable while the application object is constructed, so it is set before;
        // a platform chosen by the caller is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        // As in the program: a long list keeps the windows painted, at the cost measured with it.
        ui::KeepWindowsPaintedDuringLongQueries();
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

namespace {
QString quoted(const QString& name) {
    return "[" + name + "]";
}
} // namespace

// Builds temporary tables once for all runs: kept_goods with the goods codes, for the scopes'
// conditions to refer to, and one numbered table per scope. The connection must stay open until
// the destructor has dropped them.
KeptRows::KeptRows(db::Connection& conn, const QStringList& goodsCodes, std::vector<Scope> scopes,
                   db::Params params)
    : m_conn(conn), m_scopes(std::move(scopes)), m_params(std::move(params)) {
    // SQLite keeps its AUTOINCREMENT counters in this table. Restoring all of it lets each run
    // hand out the same numbers again.
    m_scopes.push_back({QStringLiteral("sqlite_sequence"), QStringLiteral("1")});
    conn.exec("drop table if exists temp.[kept_goods]");
    conn.exec("create temp table [kept_goods] ([商品编号] text primary key)");
    conn.transaction([&] {
        // A code listed twice is taken once, thanks to "insert or ignore".
        for (const QString& code : goodsCodes)
            conn.exec("insert or ignore into temp.[kept_goods] values (:c)", {{"c", code}});
    });
    for (const Scope& scope : m_scopes) {
        // Tables whose key is the row id name it among their columns; the others get it put back apart.
        QStringList columns;
        bool rowidColumn = false;
        db::Statement info(conn, "pragma main.table_info(" + quoted(scope.table) + ")");
        while (info.next()) {
            columns << quoted(info.value(1).toString());
            // In table_info, value 5 is the column's place in the primary key, counted from 1 with
            // 0 for none, and value 2 is its declared type.
            if (info.value(5).toInt() == 1 &&
                info.value(2).toString().compare("integer", Qt::CaseInsensitive) == 0)
                rowidColumn = true;
        }
        // Without this, restored rows would get new row ids. A table with the text columns a and b
        // is saved as rowid,[a],[b].
        if (!rowidColumn) columns.prepend("rowid");
        m_columns.push_back(columns.join(','));
    }
    // Made once: a table made or dropped between runs would make the engine prepare every cached
    // statement of the program again at its next use, which no save of the program meets.
    for (size_t i = 0; i < m_scopes.size(); ++i) {
        conn.exec(QStringLiteral("drop table if exists temp.[kept_%1]").arg(i));
        // The condition 0 matches no row, so only the columns are created. For the third scope, i
        // is 2 and the table is kept_2.
        conn.exec(QStringLiteral("create temp table [kept_%1] as select %2 from main.%3 where 0")
                      .arg(i)
                      .arg(m_columns[i], quoted(m_scopes[i].table)));
    }
}

KeptRows::~KeptRows() {
    // The table names come from positions in m_scopes, so that list must not change after
    // construction.
    for (size_t i = 0; i < m_scopes.size(); ++i)
        m_conn.exec(QStringLiteral("drop table if exists temp.[kept_%1]").arg(i));
    m_conn.exec("drop table if exists temp.[kept_goods]");
}

// Replaces any earlier copy, so it can be called again. One transaction makes the copies of all
// scopes belong to the same state.
void KeptRows::keep() {
    m_conn.transaction([&] {
        for (size_t i = 0; i < m_scopes.size(); ++i) {
            m_conn.exec(QStringLiteral("delete from temp.[kept_%1]").arg(i));
            m_conn.exec(QStringLiteral("insert into temp.[kept_%1] select %2 from main.%3 where %4")
                            .arg(i)
                            .arg(m_columns[i], quoted(m_scopes[i].table), m_scopes[i].where),
                        m_params);
        }
    });
}

// Deletes what now matches each scope, including rows added since keep, and inserts the saved
// rows. A scope's condition must still match a row after a run has changed it; otherwise the row
// is not deleted and its saved copy can collide with it.
void KeptRows::restore() {
    m_conn.transaction([&] {
        for (size_t i = 0; i < m_scopes.size(); ++i) {
            const QString table = "main." + quoted(m_scopes[i].table);
            m_conn.exec(QStringLiteral("delete from %1 where %2").arg(table, m_scopes[i].where), m_params);
            // "select *" fits because the temporary table was created from the same column list in
            // the same order.
            m_conn.exec(QStringLiteral("insert into %1 (%2) select * from temp.[kept_%3]")
                            .arg(table, m_columns[i])
                            .arg(i));
        }
    });
}

} // namespace kelb::bench
