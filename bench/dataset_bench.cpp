// Datasets and a new database at the large scale (50,000 goods).
#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "schema/newdb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelb;

static void BM_OpenGoodsList(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale("large");
    const QString sql = "select * from [商品信息] order by [商品编号]";
    db::Dataset ds(dm.mainADOC, "goods", sql);
    bench::resetPeakMemory();
    const double before = bench::peakMemoryMiB();
    bench::measureRatio(state, dm.mainADOC, {sql, {}, [&] {
                                                 ds.open();
                                                 benchmark::DoNotOptimize(ds.recordCount());
                                             }});
    state.counters["rows"] = ds.recordCount();
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
    state.counters["held_MiB"] = bench::peakMemoryMiB() - before;
}
BENCHMARK(BM_OpenGoodsList)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_FilterGoodsThreeContains(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale("large");
    db::Dataset ds(dm.mainADOC, "goods", "select * from [商品信息] order by [商品编号]");
    ds.open();
    const QStringList texts = {"阿莫", "py12", "0099", "维生素", "zz"};
    int i = 0;
    for (auto _ : state) {
        const QString t = texts[i++ % texts.size()];
        ds.setFilter(db::Filter::any({db::Filter::contains("商品编号", t), db::Filter::contains("商品名称", t),
                                      db::Filter::contains("简拼", t)}));
        benchmark::DoNotOptimize(ds.recordCount());
    }
}
BENCHMARK(BM_FilterGoodsThreeContains)->Unit(benchmark::kMillisecond);

static void BM_NewDatabase(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir dir;
        schema::createInstallation(dir.path(), QStringLiteral("pw"));
    }
}
BENCHMARK(BM_NewDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Console);
}
