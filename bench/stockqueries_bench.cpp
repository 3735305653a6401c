// The stock questions at the documents scale, each beside the same SQL stepped raw: the current stock of
// 50,000 goods over all warehouses (< 150 ms) and in the central store (< 100 ms), the ledger of the busiest
// goods item over ten years (< 100 ms), the stock alerts (< 100 ms), the expiry window's rebuild (< 300 ms),
// and the goods-change statistics of one year (< 300 ms) and of ten years (< 1.5 s).
#include "app/shell/expirylist.h"
#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "inventory/dqkccx.h"
#include "inventory/gqcx.h"
#include "inventory/kcbdmx.h"
#include "inventory/kcbj.h"
#include "inventory/stockqueries.h"
#include "platform/core/clock.h"
#include "tools/gendata_inventory.h"

#include <QComboBox>
#include <QDate>
#include <benchmark/benchmark.h>

using namespace kelb;

namespace {

// The dates are compared as text, which gives the latest day because they are written year first;
// an empty table gives NULL and so an empty string.
QString newestDay(db::Connection& conn) {
    return conn.scalar("select max([开单日期]) from [单据汇总]").toString();
}

// First day of a span of whole years that ends on `day`, both ends counted: 2030-06-02 and 1 give
// 2029-06-03, as 2029-06-02 would make the span a day too long.
QString yearsBefore(const QString& day, int years) {
    return QDate::fromString(day, Qt::ISODate).addYears(-years).addDays(1).toString(Qt::ISODate);
}

void BM_CurrentStockAllWarehouses(benchmark::State& state) {
    bench::openScale("documents");
    TdqkccxForm form;
    form.prepare();
    // The raw side takes its SQL from the form's own dataset, so a change to the form's query
    // reaches both sides. Closing before opening makes each run read the list anew.
    db::Dataset& list = form.ADODS_kcbdtj;
    bench::measureRatio(state, kelbDM().mainADOC, {list.sql(), {}, [&] {
                                                       list.close();
                                                       list.open();
                                                   }});
}
BENCHMARK(BM_CurrentStockAllWarehouses)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CurrentStockOneWarehouse(benchmark::State& state) {
    bench::openScale("documents");
    TdqkccxForm form;
    form.prepare();
    // Chosen before the measuring starts, so the timed road is requery() alone; the raw side binds
    // the same warehouse name to :ckmc.
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(gen::kCentralStore));
    bench::measureRatio(state, kelbDM().mainADOC,
                        {form.ADOQ_kcbdtjX.sql(), {{"ckmc", gen::kCentralStore}}, [&] { form.requery(); }});
    state.counters["rows"] = form.stockList().recordCount();
}
BENCHMARK(BM_CurrentStockOneWarehouse)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LedgerTenYears(benchmark::State& state) {
    db::Connection& conn = bench::openScale("documents").mainADOC;
    // Static, so a repeated run of the benchmark doesn't search the lines for the busiest item
    // again.
    static const QString code =
        conn.scalar("select [商品编号] from [单据明细] group by [商品编号] order by count(*) desc limit 1")
            .toString();
    // `to` has to be declared first, as `from` is worked out from it.
    const QString to = newestDay(conn), from = yearsBefore(to, 10);
    db::Dataset ledger(conn, "ADODS_kcbdmx", kStockMovementListSql);
    const db::Params params{{"spbh", code}, {"time1", from}, {"time2", to}};
    // The same `true` goes to BuildStockMovementLedger below; keep the two equal, for the raw side
    // is to run the program's statements.
    const inventory::LedgerStatements sql = inventory::ledgerStatements(true);
    // The program's time covers both the rebuild of the work table and the reading of the list,
    // and so does the raw side's: inserts, orphans, then the ledger's SQL. The ledger is opened
    // after the build, or it would show the rows of the run before.
    bench::measurePair(state, {[&] {
                                   ledger.close();
                                   inventory::BuildStockMovementLedger(conn, code, from, to, true);
                                   ledger.open();
                               },
                               [&] {
                                   return bench::rawBuild(conn, "库存变动明细", sql.inserts + sql.orphans,
                                                          params, ledger.sql());
                               }});
    // Only the program side opens the dataset, so this counts the rows of its last run.
    state.counters["rows"] = ledger.recordCount();
}
BENCHMARK(BM_LedgerTenYears)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StockAlerts(benchmark::State& state) {
    bench::openScale("documents");
    TkcbjForm form;
    form.prepare();
    bench::measureRatio(state, kelbDM().mainADOC, {form.ADODS_kcbj.sql(), {}, [&] {
                                                       form.ADODS_kcbj.close();
                                                       form.ADODS_kcbj.open();
                                                   }});
}
BENCHMARK(BM_StockAlerts)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ExpiryRebuild(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale("documents");
    TgqcxForm form;
    form.prepare();
    // The limit is a month, not a day: with today at 2030-06-02, 30 days on is 2030-07-02 and
    // `due` is "2030-07". It has to be the limit form.query() works with, or the two sides would
    // list different batches.
    const QString due = clock::today().addDays(30).toString("yyyy-MM");
    bench::measurePair(state, {[&] { form.query(); },
                               [&] {
                                   return bench::rawBuild(dm.mainADOC, "药品过期查询",
                                                          {expiryListStatement()}, {{"due", due}},
                                                          dm.ADODS_ypgqcx.sql());
                               }});
    state.counters["rows"] = dm.ADODS_ypgqcx.recordCount();
}
BENCHMARK(BM_ExpiryRebuild)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GoodsChangeStats(benchmark::State& state, int years) {
    db::Connection& conn = bench::openScale("documents").mainADOC;
    const QString to = newestDay(conn), from = yearsBefore(to, years);
    db::Dataset stats(conn, "ADODS_spbdtj", "select * from [商品变动统计] order by [商品编号]");
    bench::measurePair(state, {[&] {
                                   stats.close();
                                   // The empty last argument here and the null QString bound to
                                   // `t` on the raw side belong together; change both or neither.
                                   inventory::BuildGoodsChangeStats(conn, from, to, {});
                                   stats.open();
                               },
                               [&] {
                                   return bench::rawBuild(
                                       conn, "商品变动统计", {inventory::goodsChangeStatsStatement()},
                                       {{"time1", from}, {"time2", to}, {"t", QString()}}, stats.sql());
                               }});
    state.counters["rows"] = stats.recordCount();
}
BENCHMARK_CAPTURE(BM_GoodsChangeStats, OneYear, 1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_GoodsChangeStats, TenYears, 10)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// The forms are widgets, which Qt allows only with a QApplication, hence App::Widgets.
int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
