// Backup, compaction and clearing at the documents scale (400,000 headers, 2,000,000 lines), each on a
// copy of the generated database so that the shared one stays as generated.
#include "app/shell/maintenance.h"
#include "bench/benchdb.h"
#include "platform/core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace kelb;

namespace {

// The program folder of the generated database (made on first use), with its connection closed.
QString generatedFolder() {
    static const QString folder = [] {
        bench::openScale(bench::documentsScale()).closeDatabase();
        return paths::programFolder();
    }();
    return folder;
}

// A program folder holding a copy of the generated database and its installation settings, open.
struct ScratchInstallation {
    QTemporaryDir dir;
    std::unique_ptr<TkelbDMForm> dm;

    ScratchInstallation() {
        const QString source = generatedFolder();
        const QString settings = QFileInfo(paths::installationFile()).fileName();
        QDir().mkpath(dir.filePath("data"));
        QFile::copy(source + "/data/kelb.vqd", dir.filePath("data/kelb.vqd"));
        QFile::copy(source + "/" + settings, dir.filePath(settings));
        qputenv("KELB_HOME", dir.path().toLocal8Bit());
        dm = std::make_unique<TkelbDMForm>();
        dm->openDatabase();
        setKelbDM(dm.get());
    }
    ~ScratchInstallation() {
        dm->closeDatabase();
        setKelbDM(nullptr);
    }
};

double fileMiB(const QString& file) {
    return double(QFileInfo(file).size()) / (1024.0 * 1024.0);
}

} // namespace

static void BM_Backup(benchmark::State& state) {
    ScratchInstallation inst;
    QTemporaryDir folder;
    for (auto _ : state)
        maintenance::backup(*inst.dm, folder.path());
    state.counters["file_MiB"] = fileMiB(maintenance::backupFile(folder.path()));
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_Compact(benchmark::State& state) {
    ScratchInstallation inst;
    const double before = fileMiB(paths::databaseFile());
    for (auto _ : state)
        maintenance::compact(*inst.dm);
    state.counters["before_MiB"] = before;
    state.counters["after_MiB"] = fileMiB(paths::databaseFile());
}
BENCHMARK(BM_Compact)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_ClearDocuments(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto inst = std::make_unique<ScratchInstallation>();
        const qint64 lines = inst->dm->mainADOC.scalar("select count(*) from [单据明细]").toLongLong();
        state.counters["lines"] = double(lines);
        state.ResumeTiming();
        maintenance::clearDocuments(inst->dm->mainADOC);
        state.PauseTiming();
        inst.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClearDocuments)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Console);
}
