// The sales query at the documents scale: each view (the sale list, the summary per goods item, the line
// list with each line's profit) opened for the last 30 days and for the last year (< 100 ms and < 300 ms),
// beside the same SQL stepped raw; and the whole 查询.
#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "platform/db/dataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "sales/xsdjcx.h"

#include <QDate>
#include <benchmark/benchmark.h>

using namespace kelb;

namespace {

// The newest day of the generated documents, so that the ranges hold the same rows on every run. The
// generator writes sales and purchases day by day alike; the purchases' newest day is taken, because other
// benchmarks save sales of their own on later days.
QDate lastDay(TkelbDMForm& dm) {
    return QDate::fromString(
        dm.mainADOC.scalar("select max([开单日期]) from [单据汇总] where [业务类型]='采购进货'").toString(),
        "yyyy-MM-dd");
}

enum class View { Documents, Summary, Lines };

// One view reopened for the range, its grid attached, as 查询 reopens it.
void BM_SalesView(benchmark::State& state, View view, int days) {
    TkelbDMForm& dm = bench::openScale("documents");
    TxsdjcxForm form;
    form.prepare(2);
    const QDate to = lastDay(dm);
    const db::Params range{{"time1", to.addDays(-days).toString("yyyy-MM-dd")},
                           {"time2", to.toString("yyyy-MM-dd")}};
    db::Dataset& ds = view == View::Documents ? form.ADOQ_yshxsd
                      : view == View::Summary ? form.ADOQ_xsdhz
                                              : form.ADOQ_xsdmx;
    ui::DataGrid* grid = view == View::Documents ? form.DBGrid1
                         : view == View::Summary ? form.DBGrid3
                                                 : form.DBGrid5;
    int rows = 0;
    bench::measureRatio(state, dm.mainADOC,
                        {ds.sql(), range,
                         [&] {
                             ds.close();
                             ds.setParams(range);
                             ds.open();
                             ui::SetupGridColumns(*grid, {}, {});
                             rows = ds.recordCount();
                         },
                         [&] { ds.close(); }});
    state.counters["rows"] = rows;
}

// The whole 查询: the three views and the two lists under them. Raw: the largest of its SQL, the line list.
void BM_SalesQueryButton(benchmark::State& state, int days) {
    TkelbDMForm& dm = bench::openScale("documents");
    TxsdjcxForm form;
    form.prepare(2);
    const QDate to = lastDay(dm);
    form.DateEdit1->setDate(to.addDays(-days));
    form.DateEdit2->setDate(to);
    const db::Params range{{"time1", to.addDays(-days).toString("yyyy-MM-dd")},
                           {"time2", to.toString("yyyy-MM-dd")}};
    bench::measureRatio(state, dm.mainADOC, {form.ADOQ_xsdmx.sql(), range, [&] { form.query(); }});
}

BENCHMARK_CAPTURE(BM_SalesView, documents_30_days, View::Documents, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesView, summary_30_days, View::Summary, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesView, profit_lines_30_days, View::Lines, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesView, documents_1_year, View::Documents, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesView, summary_1_year, View::Summary, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesView, profit_lines_1_year, View::Lines, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesQueryButton, query_30_days, 30)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SalesQueryButton, query_1_year, 365)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
