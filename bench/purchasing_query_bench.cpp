// The purchase query at the documents scale: each view opened for the last 30 days and for the last year
// (< 100 ms and < 300 ms), beside the same SQL stepped raw; the whole 查询; and a stored 50-line purchase
// laid out for print (< 100 ms).
#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "platform/db/dataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "purchasing/cgdjcx.h"
#include "purchasing/cgjhreport.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <memory>

using namespace kelb;

namespace {

// The newest document date of the generated file, so that the ranges hold the same rows on every run.
QDate lastDay(TkelbDMForm& dm) {
    return QDate::fromString(dm.mainADOC.scalar("select max([开单日期]) from [单据汇总]").toString(),
                             "yyyy-MM-dd");
}

enum class View { Documents, Summary, Lines };

// One view reopened for the range, its grid attached, as 查询 reopens it.
void BM_QueryView(benchmark::State& state, View view, int days) {
    TkelbDMForm& dm = bench::openScale("documents");
    TcgdjcxForm form;
    form.prepare(2);
    const QDate to = lastDay(dm);
    const db::Params range{{"time1", to.addDays(-days).toString("yyyy-MM-dd")},
                           {"time2", to.toString("yyyy-MM-dd")}};
    db::Dataset& ds = view == View::Documents ? form.ADOQ_yshjhd
                      : view == View::Summary ? form.ADOQ_jhdhz
                                              : form.ADOQ_jhdmx;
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
void BM_QueryButton(benchmark::State& state, int days) {
    TkelbDMForm& dm = bench::openScale("documents");
    TcgdjcxForm form;
    form.prepare(2);
    const QDate to = lastDay(dm);
    form.DateEdit1->setDate(to.addDays(-days));
    form.DateEdit2->setDate(to);
    const db::Params range{{"time1", to.addDays(-days).toString("yyyy-MM-dd")},
                           {"time2", to.toString("yyyy-MM-dd")}};
    bench::measureRatio(state, dm.mainADOC, {form.ADOQ_jhdmx.sql(), range, [&] { form.query(); }});
}

// A stored purchase of 50 lines, laid out from its header and lines read by number.
void BM_LayoutStored50Lines(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale("documents");
    const QString number = QStringLiteral("CJ0001010001");
    if (dm.mainADOC.scalar("select count(*) from [单据汇总] where [单据号]=:n", {{"n", number}}).toInt() ==
        0) {
        dm.mainADOC.transaction([&] {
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
}

BENCHMARK_CAPTURE(BM_QueryView, documents_30_days, View::Documents, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryView, summary_30_days, View::Summary, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryView, lines_30_days, View::Lines, 30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryView, documents_1_year, View::Documents, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryView, summary_1_year, View::Summary, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryView, lines_1_year, View::Lines, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryButton, query_30_days, 30)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_QueryButton, query_1_year, 365)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LayoutStored50Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
