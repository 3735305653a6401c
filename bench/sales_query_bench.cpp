// The sales query at the documents scale: each view (the sale list, the summary per goods item, the line
// list with each line's profit) opened for the last 30 days and for the last year (< 100 ms and < 300 ms),
// beside the same SQL stepped raw; and the whole 查询.
#include "bench/documentroads.h"
#include "sales/xsdjcx.h"

#include <benchmark/benchmark.h>

using namespace kelb;

namespace {

// The newest day of the generated documents. The generator writes sales and purchases day by day alike;
// the purchases' newest day is taken, because other benchmarks save sales of their own on later days.
const QString kNewestDay =
    QStringLiteral("select max([开单日期]) from [单据汇总] where [业务类型]='采购进货'");

using bench::QueryView;

void BM_SalesView(benchmark::State& state, QueryView view, int days) {
    bench::queryViewRoad<TxsdjcxForm>(state, kNewestDay, view, days);
}

void BM_SalesQueryButton(benchmark::State& state, int days, bool everyPage) {
    bench::queryButtonRoad<TxsdjcxForm>(state, kNewestDay, days, everyPage);
}

BENCHMARK_CAPTURE(BM_SalesView, documents_30_days, QueryView::Documents, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesView, summary_30_days, QueryView::Summary, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesView, profit_lines_30_days, QueryView::Lines, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesView, documents_1_year, QueryView::Documents, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesView, summary_1_year, QueryView::Summary, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesView, profit_lines_1_year, QueryView::Lines, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
// Seven years: the first view of a query over most of the file (a wait cursor, the window painted).
BENCHMARK_CAPTURE(BM_SalesView, summary_7_years, QueryView::Summary, 7 * 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SalesView, profit_lines_7_years, QueryView::Lines, 7 * 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_SalesQueryButton, query_30_days, 30, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesQueryButton, query_1_year, 365, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// 查询, then the summary and line list pages shown: every list of the year read once.
BENCHMARK_CAPTURE(BM_SalesQueryButton, query_1_year_every_page, 365, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
