// The analysis pages of the account windows at the documents scale, each beside the same SQL stepped raw:
// the customer statement of one customer and of all 200 customers over ten years (< 100 ms for one), the
// supplier statement of all suppliers over ten years, and the customer consumption page over one year
// (< 300 ms): its summary per goods item and customer, the lines of the first row and the flow with profits.
#include "accounts/accountrules.h"
#include "accounts/customertabs.h"
#include "accounts/statements.h"
#include "accounts/suppliertabs.h"
#include "bench/benchdb.h"
#include "bench/documentroads.h"
#include "bench/ratio.h"
#include "platform/ui/dateedit.h"

#include <QDate>
#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace kelb;

namespace {

// The generated documents' newest day: other benchmarks save sales of their own on later days.
QDate newestDay(db::Connection& conn) {
    return QDate::fromString(
        conn.scalar("select max([开单日期]) from [单据汇总] where [业务类型]='采购进货'").toString(),
        Qt::ISODate);
}

// The statement page's "查询" for the range and the box, beside the statement's delete and insertion in one
// transaction and the list stepped raw. The table is left empty, as the generated file has it.
template <class Tab>
void statementRoad(benchmark::State& state, const QString& box, int years, documents::PartnerSide side,
                   const QString& table) {
    db::Connection& conn = bench::openScale("documents").mainADOC;
    Tab tab;
    tab.prepare();
    const QDate to = newestDay(conn);
    const QDate from = to.addYears(-years).addDays(1);
    ui::DateEdit* fromBox = tab.template findChild<ui::DateEdit*>(tab.pageKind().names.from);
    ui::DateEdit* toBox = tab.template findChild<ui::DateEdit*>(tab.pageKind().names.to);
    fromBox->setDate(from);
    toBox->setDate(to);
    tab.template findChild<QLineEdit*>(tab.pageKind().names.box)->setText(box);
    const bool one = box != tab.pageKind().allPartners;
    db::Params params{{"time1", from.toString(Qt::ISODate)}, {"time2", to.toString(Qt::ISODate)}};
    if (one) params.insert("name", box);
    bench::measurePair(state, {[&] { tab.query(); },
                               [&] {
                                   return bench::rawBuild(conn, table,
                                                          {accounts::accountStatementSql(side, one)}, params,
                                                          tab.statement().sql());
                               }});
    state.counters["rows"] = tab.statement().recordCount();
    tab.leave();
    accounts::ClearAccountStatement(conn, side);
}

void BM_CustomerStatement(benchmark::State& state, const char* box) {
    statementRoad<CustomerStatementTab>(state, QString::fromUtf8(box), 10, documents::PartnerSide::Customer,
                                        "客户帐务");
}

void BM_SupplierStatement(benchmark::State& state, const char* box) {
    statementRoad<SupplierStatementTab>(state, QString::fromUtf8(box), 10, documents::PartnerSide::Supplier,
                                        "供货商帐务");
}

// The consumption page's "查询" over the last year, beside its three lists stepped raw: the summary, the
// lines of its first row and the flow.
void BM_ConsumptionPage(benchmark::State& state) {
    db::Connection& conn = bench::openScale("documents").mainADOC;
    CustomerConsumptionTab tab;
    tab.prepare();
    const QDate to = newestDay(conn);
    const QDate from = to.addYears(-1).addDays(1);
    tab.DateEdit3->setDate(from);
    tab.DateEdit4->setDate(to);
    const db::Params range{{"time1", from.toString(Qt::ISODate)}, {"time2", to.toString(Qt::ISODate)}};
    tab.query();
    const db::Params first{{"time1", range["time1"]},
                           {"time2", range["time2"]},
                           {"spbh", tab.ADOQ_khxfhz.value(0, 0)},
                           {"khmc", tab.ADOQ_khxfhz.text("客户名称")}};
    bench::measurePair(state, {[&] { tab.query(); },
                               [&] {
                                   const auto start = bench::Clock::now();
                                   bench::stepRaw(conn, tab.ADOQ_khxfhz.sql(), range);
                                   bench::stepRaw(conn, tab.ADOQ_khxfhzmx.sql(), first);
                                   bench::stepRaw(conn, tab.ADOQ_khxfmx.sql(), range);
                                   return bench::msSince(start);
                               }});
    state.counters["summary_rows"] = tab.ADOQ_khxfhz.recordCount();
    state.counters["flow_rows"] = tab.ADOQ_khxfmx.recordCount();
    tab.leave();
}

// Deleting a sale of state.range(0) lines in the customer account window's road: its lines reversed line
// by line, the customer's balance and the header, one transaction; the sale is saved untimed before each run.
void BM_DeleteSale(benchmark::State& state) {
    const bench::BenchSide side{QStringLiteral("仓库1"), QDate(2030, 6, 2), QStringLiteral("客户1"), true};
    bench::documentRoad(
        state, side, true, {"销售单号"},
        [](db::Connection& conn, const auto& lines, const auto& header, QString& number) {
            number = documents::SaveDocument(conn, documents::DocumentKind::Sale, header, lines);
        },
        [](db::Connection& conn, const auto&, const auto&, QString& number) {
            accounts::DeleteAccountDocument(conn, documents::PartnerSide::Customer, number,
                                            accounts::AccountDocument::Goods);
        });
}
BENCHMARK(BM_DeleteSale)->Unit(benchmark::kMillisecond)->Arg(50)->Iterations(12);

BENCHMARK_CAPTURE(BM_CustomerStatement, one_customer_10_years, "客户17")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_CustomerStatement, all_customers_10_years, "全部客户")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SupplierStatement, one_supplier_10_years, "供货商17")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SupplierStatement, all_suppliers_10_years, "全部供货商")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_ConsumptionPage)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
