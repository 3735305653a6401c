// Purchase entry at the documents scale: saving an audited 50-line purchase (< 50 ms), auditing a 50-line
// pending order (< 50 ms), opening the purchase add-goods dialog over 50,000 goods (< 150 ms) and one change
// of its search text (< 30 ms). The dialog roads are timed beside their SQL stepped raw on the same file.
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

// 50 lines over the first goods items, half of them into batches the warehouse already holds.
std::vector<DocumentLine> fiftyLines(db::Connection& conn, const QString& warehouse) {
    std::vector<DocumentLine> lines;
    db::Statement st(conn,
                     "select g.[商品编号],g.[商品名称],g.[规格型号],g.[单位],b.[产品批号],b.[有效期至] from "
                     "[商品信息] g left join [批号库存] b on b.[商品编号]=g.[商品编号] and b.[仓库名称]=:w "
                     "group by g.[商品编号] order by g.[商品编号] limit 50");
    st.bind({{"w", warehouse}});
    int i = 0;
    while (st.next()) {
        DocumentLine l;
        l.goodsCode = st.value(0).toString();
        l.goodsName = st.value(1).toString();
        l.spec = st.value(2).toString();
        l.unit = st.value(3).toString();
        l.price = Decimal::fromDouble(1.25 + i % 7);
        l.quantity = Decimal(1 + i % 5);
        l.amount = lineAmount(l.price, l.quantity);
        const bool known = i % 2 == 0 && !st.value(4).isNull();
        l.batch = known ? st.value(4).toString() : QStringLiteral("BENCH%1").arg(i);
        l.expiry = known ? st.value(5).toString() : QStringLiteral("2030-01");
        lines.push_back(l);
        ++i;
    }
    return lines;
}

DocumentHeader headerFor(const std::vector<DocumentLine>& lines, const QString& warehouse) {
    return bench::owingTenHeader(lines, QDate(2030, 6, 1), QStringLiteral("供货商1"), warehouse);
}

const QString kWarehouse = QStringLiteral("仓库1");

void BM_SaveAuditedPurchase50(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScratchScale(bench::documentsScale());
    const auto lines = fiftyLines(dm.mainADOC, kWarehouse);
    const DocumentHeader h = headerFor(lines, kWarehouse);
    for (auto _ : state)
        SaveDocument(dm.mainADOC, DocumentKind::Purchase, h, lines);
    state.counters["lines"] = double(lines.size());
}

void BM_AuditPendingOrder50(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScratchScale(bench::documentsScale());
    const auto lines = fiftyLines(dm.mainADOC, kWarehouse);
    const DocumentHeader h = headerFor(lines, kWarehouse);
    for (auto _ : state) {
        state.PauseTiming();
        const QString number = SaveDocument(dm.mainADOC, DocumentKind::PendingPurchase, h, lines);
        state.ResumeTiming();
        AuditPendingOrder(dm.mainADOC, number, h.paid, h.debt, Decimal());
    }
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
BENCHMARK(BM_SaveAuditedPurchase50)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AuditPendingOrder50)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenPurchaseAddGoods)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddGoodsSearchChange)->Unit(benchmark::kMillisecond)->Iterations(12);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
