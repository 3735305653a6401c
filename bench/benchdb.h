#pragma once
// A generated database for benchmarks, made once and kept in $KELB_BENCH_DIR (default /tmp/kelb-bench),
// one folder per scale, and opened as the program's folder (KELB_HOME) with the data module; and the
// main() of the benchmark programs.
#include "app/shell/kelbdm.h"
#include "tools/gendata.h"

#include <QString>

namespace kelb::bench {

// Opens (making it first when missing) the database of the named scale, "tenth", "large", "documents" or
// "outpatient", and makes it the data module.
TkelbDMForm& openScale(const QString& name);
// The scale of the benchmarks that run at the large scale: $KELB_BENCH_SCALE when set ("tenth" to see
// how a road grows), else "large".
QString mainScale();

// Peak resident memory of the process so far, in MiB (VmHWM), and the resident memory now (VmRSS).
double peakMemoryMiB();
double currentMemoryMiB();
// Resets the peak so the next reading covers only what follows (Linux clear_refs), false when unsupported.
bool resetPeakMemory();

enum class App { Console, Widgets };
// The whole main() of a benchmark program: the application object (Widgets: on the offscreen platform
// unless QT_QPA_PLATFORM names one), then the benchmarks the command line selects.
int runBenchmarks(int argc, char** argv, App app);

} // namespace kelb::bench
