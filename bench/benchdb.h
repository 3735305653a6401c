#pragma once
// A generated database for benchmarks, made once and kept in $KELB_BENCH_DIR (default /tmp/kelb-bench),
// one folder per scale, and opened as the program's folder (KELB_HOME) with the data module; and the
// main() of the benchmark programs.
#include "app/shell/kelbdm.h"
#include "tools/gendata.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kelb::bench {

// Opens (making it first when missing) the database of the named scale, "tenth", "large", "documents" or
// "documents-tenth" (a tenth of the documents scale, for the growth table) or "outpatient", and makes it
// the data module.
TkelbDMForm& openScale(const QString& name);
// The same on a copy of the kept database, made at the program's first call and removed at its end: for
// the benchmarks that write (saves, audits), so that the kept database stays as the other benchmarks
// found it.
TkelbDMForm& openScratchScale(const QString& name);
// The documents scale the benchmarks run at: "documents-tenth" when $KELB_BENCH_SCALE is "tenth", else
// "documents".
QString documentsScale();
// The scale of the benchmarks that run at the large scale: $KELB_BENCH_SCALE when set ("tenth" to see
// how a road grows), else "large".
QString mainScale();

// Peak resident memory of the process so far, in MiB (VmHWM), and the resident memory now (VmRSS).
double peakMemoryMiB();
double currentMemoryMiB();
// Resets the peak so the next reading covers only what follows (Linux clear_refs), false when unsupported.
bool resetPeakMemory();

// What a save benchmark writes, put back after each run so that the generated database is left as it was
// found. keep() copies aside the rows each scope's condition selects, with their row ids; restore() deletes
// what the conditions select then (so also the rows a run added) and puts the copies back, in the scopes'
// order, in one transaction. The goods codes given are in temp.[kept_goods]([商品编号]) for the conditions
// to name; sqlite_sequence is always kept.
class KeptRows {
public:
    struct Scope {
        QString table;
        QString where; // SQL over the table's columns and the parameters
    };
    KeptRows(db::Connection& conn, const QStringList& goodsCodes, std::vector<Scope> scopes,
             db::Params params = {});
    ~KeptRows();
    KeptRows(const KeptRows&) = delete;
    KeptRows& operator=(const KeptRows&) = delete;
    void keep();
    void restore();

private:
    db::Connection& m_conn;
    std::vector<Scope> m_scopes;
    db::Params m_params;
    std::vector<QString> m_columns; // per scope: the columns to put back, row id first
};

enum class App { Console, Widgets };
// The whole main() of a benchmark program: the application object (Widgets: on the offscreen platform
// unless QT_QPA_PLATFORM names one), then the benchmarks the command line selects.
int runBenchmarks(int argc, char** argv, App app);

} // namespace kelb::bench
