// The outpatient statistics at the outpatient scale (ten years of a busy clinic): each mode of 工作量统计
// and each medical-fee statistic, "统计" pressed over the last year and over all ten years, beside the same
// statements stepped raw: the work table emptied and refilled and its totals read in one transaction, the
// rows shown read, and the detail of the first row opened.
#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "outpatient/gzltj.h"
#include "outpatient/xmtj.h"
#include "outpatient/ystj.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

using namespace kelb;

namespace {

// The end of the range comes from the data, not from today's date, so a run measures the same days
// whenever it is made. The text maximum is also the latest day, because yyyy-MM-dd sorts in date
// order. With no charges in the table the result is an invalid QDate.
QDate newestDay(TkelbDMForm& dm) {
    return QDate::fromString(dm.mainADOC.scalar("select max([收费日期]) from [门诊收费]").toString(),
                             "yyyy-MM-dd");
}

// The statements a run comes down to, as the window left them: the run's own, then the rows shown and the
// detail dataset with the parameters it was opened with.
struct RawRoad {
    // Built from the form's controls before the press, whereas the other members are copied from
    // the datasets after it.
    outpatient::StatsRun run;
    QString rowsSql;
    QString detailSql;
    db::Params detailParams;
};

// Sums the times of the single statements, so work between them is not counted. The delete has to
// come before the fill, or each replay would add its rows to those of the last one. The totals and
// the rows are stepped without parameters, so their SQL must name none: stepRaw throws for a
// parameter that has no value.
double stepRoad(db::Connection& conn, const RawRoad& r) {
    double ms = 0;
    ms += bench::stepRaw(conn, "begin").ms;
    ms += bench::stepRaw(conn, "delete from [收费统计]").ms;
    ms += bench::stepRaw(conn, r.run.fill, r.run.params).ms;
    ms += bench::stepRaw(conn, r.run.totals).ms;
    // An empty totalCount means this run has no such statement.
    if (!r.run.totalCount.isEmpty()) ms += bench::stepRaw(conn, r.run.totalCount, r.run.params).ms;
    ms += bench::stepRaw(conn, "commit").ms;
    ms += bench::stepRaw(conn, r.rowsSql).ms;
    ms += bench::stepRaw(conn, r.detailSql, r.detailParams).ms;
    return ms;
}

// A window prepared once, its range set to the last `days` of the file, "统计" pressed each iteration.
template <class Form>
void statsRoad(benchmark::State& state, int days, const std::function<void(Form&)>& chooseMode,
               const std::function<outpatient::StatsRun(Form&)>& runOf) {
    TkelbDMForm& dm = bench::openScale("outpatient");
    Form form;
    form.prepare();
    // The mode and both dates must be set before runOf is called, since it reads them back from
    // the controls.
    chooseMode(form);
    const QDate to = newestDay(dm);
    // Counts both end days: 365 days up to 2023-12-31 start 364 days earlier, on 2023-01-01.
    form.DateEdit1->setDate(to.addDays(1 - days));
    form.DateEdit2->setDate(to);
    RawRoad raw{runOf(form), {}, {}, {}};
    // An untimed first press, which leaves the datasets holding the SQL and parameters of exactly
    // this mode and range, to be copied below.
    form.BitBtn1->click();
    raw.rowsSql = dm.ADODS_sftj.sql();
    const db::Dataset* detail = form.DBGrid2->dataset();
    raw.detailSql = detail->sql();
    raw.detailParams = detail->params();
    // No before or after step is given: the raw side empties the work table itself, so it does not
    // depend on what the previous press or replay left there.
    bench::measurePair(state,
                       {[&] { form.BitBtn1->click(); }, [&] { return stepRoad(dm.mainADOC, raw); }, {}, {}});
    state.counters["rows"] = dm.ADODS_sftj.recordCount();
    state.counters["detail_rows"] = detail->recordCount();
    outpatient::clearChargeStats(dm.mainADOC);
}

// The mode is used twice, to pick the button and to build the raw run. The two must agree, or the
// ratio would compare different statements.
void BM_Workload(benchmark::State& state, outpatient::WorkloadMode mode, int days) {
    statsRoad<TgzltjForm>(
        state, days,
        [mode](TgzltjForm& f) {
            QRadioButton* b = mode == outpatient::WorkloadMode::Desk       ? f.RadioButton1
                              : mode == outpatient::WorkloadMode::Itemised ? f.RadioButton2
                                                                           : f.RadioButton3;
            // click() emits clicked as a user's press would; setChecked() would emit only toggled.
            b->click();
        },
        [mode](TgzltjForm& f) {
            return outpatient::workloadRun(mode, {f.DateEdit1->text(), f.DateEdit2->text()},
                                           outpatient::Narrowing::None, {});
        });
}

// Same as the desk mode of BM_Workload, but narrowed to one department, with the form and the raw
// run both taking it from ComboBox1.
void BM_WorkloadOneDepartment(benchmark::State& state, int days) {
    statsRoad<TgzltjForm>(
        state, days,
        [](TgzltjForm& f) {
            f.RadioButton1->click();
            f.RadioButton5->click();
            // The department is chosen by position, the second entry of the list, and the raw run
            // reads its name back through currentText().
            f.ComboBox1->setCurrentIndex(1);
        },
        [](TgzltjForm& f) {
            return outpatient::workloadRun(outpatient::WorkloadMode::Desk,
                                           {f.DateEdit1->text(), f.DateEdit2->text()},
                                           outpatient::Narrowing::Department, f.ComboBox1->currentText());
        });
}

// The mode step is empty, so the form is measured with the choices prepare() leaves, and the raw
// run gets three empty arguments to match.
void BM_DoctorFees(benchmark::State& state, int days) {
    statsRoad<TystjForm>(
        state, days, [](TystjForm&) {},
        [](TystjForm& f) {
            return outpatient::doctorFeeRun({f.DateEdit1->text(), f.DateEdit2->text()}, {}, {}, {});
        });
}

// Desk presses the first button and any other mode the second; the raw run receives the same mode
// value.
void BM_ItemFees(benchmark::State& state, outpatient::ItemFeeMode mode, int days) {
    statsRoad<TxmtjForm>(
        state, days,
        [mode](TxmtjForm& f) {
            (mode == outpatient::ItemFeeMode::Desk ? f.RadioButton1 : f.RadioButton2)->click();
        },
        [mode](TxmtjForm& f) {
            return outpatient::itemFeeRun(mode, {f.DateEdit1->text(), f.DateEdit2->text()}, {});
        });
}

using outpatient::ItemFeeMode;
using outpatient::WorkloadMode;

// The iteration counts are even because measurePair swaps the order of the two sides each time: of
// six iterations, three run the program first and three the raw statements.
BENCHMARK_CAPTURE(BM_Workload, desk_1_year, WorkloadMode::Desk, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK_CAPTURE(BM_Workload, itemised_1_year, WorkloadMode::Itemised, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK_CAPTURE(BM_Workload, registrations_1_year, WorkloadMode::Registration, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK_CAPTURE(BM_WorkloadOneDepartment, desk_1_year, 365)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(BM_DoctorFees, per_doctor_1_year, 365)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(BM_ItemFees, per_item_1_year, ItemFeeMode::Desk, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK_CAPTURE(BM_ItemFees, per_type_1_year, ItemFeeMode::Registration, 365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

// With two iterations each order occurs once, and the median is the mean of the two times. 3650
// days is 3650 rows of the calendar, a few days short of ten calendar years because leap days are
// not added.
BENCHMARK_CAPTURE(BM_Workload, desk_10_years, WorkloadMode::Desk, 3650)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Workload, itemised_10_years, WorkloadMode::Itemised, 3650)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Workload, registrations_10_years, WorkloadMode::Registration, 3650)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_DoctorFees, per_doctor_10_years, 3650)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ItemFees, per_item_10_years, ItemFeeMode::Desk, 3650)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_ItemFees, per_type_10_years, ItemFeeMode::Registration, 3650)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

// The roads construct widget forms, and Qt allows a QWidget only once a QApplication exists, so
// the widget kind of application is requested.
int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
