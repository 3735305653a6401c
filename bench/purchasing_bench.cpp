// Purchase entry at the documents scale: saving an audited purchase, auditing a pending order, adding lines
// to one and saving a purchase return, each at 5, 50 and 500 lines beside its statements replayed raw
// (a 50-line save or audit < 50 ms); opening the purchase add-goods dialog over 50,000 goods (< 150 ms) and
// one change of its search text (< 30 ms). The dialog roads are timed beside their SQL stepped raw on the
// same file.
#include "bench/documentroads.h"
#include "documents/documents.h"
#include "platform/core/clock.h"
#include "purchasing/cgjh.h"
#include "purchasing/zjspcgjh.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace kelb;
using namespace kelb::documents;

namespace {

const QString kWarehouse = QStringLiteral("仓库1");
const bench::BenchSide kSide{kWarehouse, QDate(2030, 6, 1), QStringLiteral("供货商1"), false};
const QStringList kPurchaseRegisters{"进货单号"};

// Saving an audited purchase: register row, lines, header, balance and three stock steps a line.
void BM_SavePurchase(benchmark::State& state) {
    bench::saveDocumentRoad(state, kSide, DocumentKind::Purchase, false, kPurchaseRegisters);
}

// Auditing a pending order: balance, header and its lines posted.
void BM_AuditPendingPurchase(benchmark::State& state) {
    bench::auditOrderRoad(state, kSide, DocumentKind::PendingPurchase, false, kPurchaseRegisters);
}

// Adding lines to a pending order of one line: the lines, the order's amounts recomputed.
void BM_AddPendingPurchaseLines(benchmark::State& state) {
    bench::documentRoad(
        state, kSide, false, kPurchaseRegisters,
        [](db::Connection& conn, const auto& lines, const auto& header, QString& number) {
            number = SaveDocument(conn, DocumentKind::PendingPurchase, header, {lines.front()});
        },
        [](db::Connection& conn, const auto& lines, const auto&, QString& number) {
            AddPendingOrderLines(conn, number, lines);
        });
}

// Returning goods to the supplier from batches that hold them: the batch checks, then as a purchase.
void BM_SavePurchaseReturn(benchmark::State& state) {
    bench::saveDocumentRoad(state, kSide, DocumentKind::PurchaseReturn, true, {"退货单号"});
}

const bench::ListedPrice kPrice{QStringLiteral("[最近进价]"), QStringLiteral("[参考进价]")};

void BM_OpenPurchaseAddGoods(benchmark::State& state) {
    bench::addGoodsOpenRoad<TcgjhzjspForm>(state, kPrice, kWarehouse);
}

void BM_AddGoodsSearchChange(benchmark::State& state) {
    bench::addGoodsSearchRoad<TcgjhzjspForm>(state, kPrice, kWarehouse);
}

// The purchase form from the main window to its entry tab painted (< 150 ms), and its pending tab first
// shown.
void BM_OpenPurchaseForm(benchmark::State& state) {
    bench::formOpenRoad<TcgjhForm>(state, QStringLiteral("进货单号"));
}

void BM_PendingPurchasesTab(benchmark::State& state) {
    bench::pendingTabRoad<TcgjhForm>(state);
}

} // namespace

BENCHMARK(BM_OpenPurchaseForm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PendingPurchasesTab)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SavePurchase)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(50)->Arg(500)->Iterations(12);
BENCHMARK(BM_AuditPendingPurchase)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(50)->Arg(500)->Iterations(12);
BENCHMARK(BM_AddPendingPurchaseLines)
    ->Unit(benchmark::kMillisecond)
    ->Arg(5)
    ->Arg(50)
    ->Arg(500)
    ->Iterations(12);
BENCHMARK(BM_SavePurchaseReturn)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(50)->Arg(500)->Iterations(12);
BENCHMARK(BM_OpenPurchaseAddGoods)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddGoodsSearchChange)->Unit(benchmark::kMillisecond)->Iterations(12);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
