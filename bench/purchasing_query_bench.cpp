// The purchase query at the documents scale: each view opened for the last 30 days and for the last year
// (< 100 ms and < 300 ms), beside the same SQL stepped raw; the whole 查询; and a stored 50-line purchase
// laid out for print (< 100 ms).
#include "bench/benchdb.h"
#include "bench/documentroads.h"
#include "bench/ratio.h"
#include "documents/cgjhreport.h"
#include "purchasing/cgdjcx.h"

#include <benchmark/benchmark.h>

using namespace kelb;

namespace {

// The newest document date of the generated file.
const QString kNewestDay = QStringLiteral("select max([开单日期]) from [单据汇总]");

using bench::QueryView;

void BM_QueryView(benchmark::State& state, QueryView view, int days) {
    bench::queryViewRoad<TcgdjcxForm>(state, kNewestDay, view, days);
}

void BM_QueryButton(benchmark::State& state, int days, bool everyPage) {
    bench::queryButtonRoad<TcgdjcxForm>(state, kNewestDay, days, everyPage);
}

// A stored purchase of 50 lines, laid out from its header and lines read by number.
void BM_LayoutStored50Lines(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale(bench::documentsScale());
    const QString number = QStringLiteral("CJ0001010001");
    const auto remove = [&] {
        dm.mainADOC.exec("delete from [单据明细] where [单据号]=:n", {{"n", number}});
        dm.mainADOC.exec("delete from [单据汇总] where [单据号]=:n", {{"n", number}});
    };
    {
        dm.mainADOC.transaction([&] {
            remove(); // what an interrupted run left
            dm.mainADOC.exec(
                "insert into [单据汇总]([单据号],[开单日期],[状态],[客户名称],[仓库名称],[应付金额],"
                "[实付金额],[欠款金额],[优惠金额],[经办人],[操作员],[原始单号],[备注],[退货],[业务类型],"
                "[单据类型],[客户对象]) values (:n,'2000-01-01','已审核','供货商1','仓库1',1275,1200,75,0,"
                "'张三','超级用户','','',0,'采购进货','进货单',1)",
                {{"n", number}});
            for (int i = 1; i <= 50; ++i)
                dm.mainADOC.exec(
                    "insert into [单据明细]([单据号],[商品编号],[商品名称],[规格型号],[单位],[单价],"
                    "[数量],[总金额],[产品批号],[有效期至]) values (:n,:c,:name,'10mg','盒',1,:q,:q,"
                    "'P1','2030-01')",
                    {{"n", number},
                     {"c", QStringLiteral("SP%1").arg(i, 6, 10, QChar('0'))},
                     {"name", QStringLiteral("商品%1").arg(i)},
                     {"q", i}});
        });
    }
    report::LaidOutReport laidOut;
    bench::measureRatio(state, dm.mainADOC,
                        {"select * from [单据明细] where [单据号]=:djh order by [编号]",
                         {{"djh", number}},
                         [&] { laidOut = LayoutDocumentReport(PrintedDocument::PurchaseReceipt, number); }});
    state.counters["pages"] = laidOut.pageCount();
    // The database as it was found.
    dm.mainADOC.transaction(remove);
}

BENCHMARK_CAPTURE(BM_QueryView, documents_30_days, QueryView::Documents, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryView, summary_30_days, QueryView::Summary, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryView, lines_30_days, QueryView::Lines, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryView, documents_1_year, QueryView::Documents, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryView, summary_1_year, QueryView::Summary, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryView, lines_1_year, QueryView::Lines, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
// Seven years: the first view of a query over most of the file (a wait cursor, the window painted).
BENCHMARK_CAPTURE(BM_QueryView, summary_7_years, QueryView::Summary, 7 * 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_QueryView, lines_7_years, QueryView::Lines, 7 * 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_QueryButton, query_30_days, 30, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryButton, query_1_year, 365, false)->Unit(benchmark::kMillisecond)->Iterations(5);
// 查询, then the summary and line list pages shown: every list of the year read once.
BENCHMARK_CAPTURE(BM_QueryButton, query_1_year_every_page, 365, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_LayoutStored50Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
