// Datasets and a new database at the large scale (50,000 goods).
#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "schema/newdb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelb;

// Times datasets held in memory against the same questions put to the engine as SQL, and times the
// making of a new installation. The three dataset benchmarks share the database kept for the main
// scale and only read from it. Each hands measureRatio the SQL, its parameters and the program's
// own step, and the two filter benchmarks add a step that clears the filter.
static void BM_OpenGoodsList(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale(bench::mainScale());
    const QString sql = "select * from [商品信息] order by [商品编号]";
    db::Dataset ds(dm.mainADOC, "goods", sql);
    // Resetting while the dataset is still closed makes the next reading the memory in use without
    // its rows, the base for held_MiB.
    bench::resetPeakMemory();
    const double before = bench::peakMemoryMiB();
    bench::measureRatio(state, dm.mainADOC, {sql, {}, [&] {
                                                 ds.open();
                                                 benchmark::DoNotOptimize(ds.recordCount());
                                             }});
    state.counters["rows"] = ds.recordCount();
    state.counters["peak_MiB"] = bench::peakMemoryMiB();
    // Growth of the high-water mark over that base, so buffers freed again during the runs count
    // too.
    state.counters["held_MiB"] = bench::peakMemoryMiB() - before;
}
BENCHMARK(BM_OpenGoodsList)->Unit(benchmark::kMillisecond)->Iterations(10);

// The goods search: three contains-tests over the loaded rows, beside the engine answering the same
// question with LIKE over the table.
static void BM_FilterGoodsThreeContains(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale(bench::mainScale());
    db::Dataset ds(dm.mainADOC, "goods", "select * from [商品信息] order by [商品编号]");
    // Opened ahead of the measurement, so the timed step filters rows already loaded.
    ds.open();
    const QStringList texts = {"阿莫", "py12", "0099", "维生素", "zz"};
    const QString t = texts[state.range(0)];
    bench::measureRatio(state, dm.mainADOC,
                        {"select * from [商品信息] where [商品编号] like :p or [商品名称] like :p or [简拼] like :p "
                         "order by [商品编号]",
                         {{"p", "%" + t + "%"}},
                         [&] {
                             // Any one match keeps the row, as the or in the SQL does: argument 2
                             // looks for "0099" here and binds "%0099%" there.
                             ds.setFilter(db::Filter::any({db::Filter::contains("商品编号", t),
                                                           db::Filter::contains("商品名称", t),
                                                           db::Filter::contains("简拼", t)}));
                             benchmark::DoNotOptimize(ds.recordCount());
                         },
                         [&] { ds.setFilter(std::nullopt); }});
    state.counters["rows"] = ds.recordCount();
}
// The arguments 0 to 4 index texts, so the range must change together with that list.
BENCHMARK(BM_FilterGoodsThreeContains)->Unit(benchmark::kMillisecond)->DenseRange(0, 4)->Iterations(20);

// A category click: equality on the integer 类别编号 over the loaded rows, beside the indexed select.
static void BM_FilterCategoryEquals(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale(bench::mainScale());
    db::Dataset ds(dm.mainADOC, "goods", "select * from [商品信息] order by [商品编号]");
    ds.open();
    // Taken from an existing goods row, so the filter and the select ask for a category that has
    // goods.
    const qlonglong category = dm.mainADOC.scalar("select [类别编号] from [商品信息] where [编号] = 1000").toLongLong();
    bench::measureRatio(state, dm.mainADOC,
                        {"select * from [商品信息] where [类别编号] = :c order by [商品编号]",
                         {{"c", category}},
                         [&] {
                             ds.setFilter(db::Filter::equals("类别编号", category));
                             benchmark::DoNotOptimize(ds.recordCount());
                         },
                         [&] { ds.setFilter(std::nullopt); }});
    state.counters["rows"] = ds.recordCount();
}
BENCHMARK(BM_FilterCategoryEquals)->Unit(benchmark::kMillisecond)->Iterations(50);

static void BM_NewDatabase(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh folder for each iteration; its destructor deletes it inside the loop, so the
        // removal is timed along with the creation.
        QTemporaryDir dir;
        schema::createInstallation(dir.path(), QStringLiteral("pw"));
    }
}
BENCHMARK(BM_NewDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Console);
}
