// Purchase entry at the documents scale: saving an audited purchase, auditing a pending order, adding lines
// to one and saving a purchase return, each at 5, 50 and 500 lines beside its statements replayed raw
// (a 50-line save or audit < 50 ms); opening the purchase add-goods dialog over 50,000 goods (< 150 ms) and
// one change of its search text (< 30 ms). The dialog roads are timed beside their SQL stepped raw on the
// same file.
#include "bench/documentroads.h"
#include "documents/documents.h"
#include "platform/core/clock.h"
#include "purchasing/zjspcgjh.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace kelb;
using namespace kelb::documents;

namespace {

const QString kWarehouse = QStringLiteral("仓库1");
const QStringList kPurchaseRegisters{"进货单号"};

DocumentHeader headerFor(const std::vector<DocumentLine>& lines) {
    return bench::owingTenHeader(lines, QDate(2030, 6, 1), QStringLiteral("供货商1"), kWarehouse);
}

// Saving an audited purchase: register row, lines, header, balance and three stock steps a line.
void BM_SavePurchase(benchmark::State& state) {
    db::Connection& conn = bench::openScale("documents").mainADOC;
    const auto lines = bench::benchLines(conn, kWarehouse, int(state.range(0)), false);
    const DocumentHeader h = headerFor(lines);
    bench::documentSaveRoad(state, conn, lines, h, kPurchaseRegisters, false, {},
                            [&] { SaveDocument(conn, DocumentKind::Purchase, h, lines); });
}

// Auditing a pending order (saved untimed before each run): balance, header and its lines posted.
void BM_AuditPendingPurchase(benchmark::State& state) {
    db::Connection& conn = bench::openScale("documents").mainADOC;
    const auto lines = bench::benchLines(conn, kWarehouse, int(state.range(0)), false);
    const DocumentHeader h = headerFor(lines);
    QString number;
    bench::documentSaveRoad(
        state, conn, lines, h, kPurchaseRegisters, false,
        [&] { number = SaveDocument(conn, DocumentKind::PendingPurchase, h, lines); },
        [&] { AuditPendingOrder(conn, number, h.paid, h.debt, Decimal()); });
}

// Adding lines to a pending order of one line: the lines, the order's amounts recomputed.
void BM_AddPendingPurchaseLines(benchmark::State& state) {
    db::Connection& conn = bench::openScale("documents").mainADOC;
    const auto lines = bench::benchLines(conn, kWarehouse, int(state.range(0)), false);
    const DocumentHeader h = headerFor(lines);
    QString number;
    bench::documentSaveRoad(
        state, conn, lines, h, kPurchaseRegisters, false,
        [&] { number = SaveDocument(conn, DocumentKind::PendingPurchase, h, {lines.front()}); },
        [&] { AddPendingOrderLines(conn, number, lines); });
}

// Returning goods to the supplier from batches that hold them: the batch checks, then as a purchase.
void BM_SavePurchaseReturn(benchmark::State& state) {
    db::Connection& conn = bench::openScale("documents").mainADOC;
    const auto lines = bench::benchLines(conn, kWarehouse, int(state.range(0)), true);
    const DocumentHeader h = headerFor(lines);
    bench::documentSaveRoad(state, conn, lines, h, {"退货单号"}, false, {},
                            [&] { SaveDocument(conn, DocumentKind::PurchaseReturn, h, lines); });
}

const bench::ListedPrice kPrice{QStringLiteral("[最近进价]"), QStringLiteral("[参考进价]")};

void BM_OpenPurchaseAddGoods(benchmark::State& state) {
    bench::addGoodsOpenRoad<TcgjhzjspForm>(state, kPrice, kWarehouse);
}

void BM_AddGoodsSearchChange(benchmark::State& state) {
    bench::addGoodsSearchRoad<TcgjhzjspForm>(state, kPrice, kWarehouse);
}

} // namespace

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
