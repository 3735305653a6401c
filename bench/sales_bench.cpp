// Sale entry at the documents scale: saving an audited 50-line sale (< 50 ms), the batch proposed for one
// sale line (< 5 ms), opening the sale add-goods dialog over 50,000 goods (< 150 ms) and one change of its
// search text (< 30 ms). The reading roads are timed beside their SQL stepped raw on the same file.
#include "bench/documentroads.h"
#include "documents/documents.h"
#include "documents/stockmodel.h"
#include "sales/spxs.h"
#include "sales/spxsxgsp.h"
#include "sales/spxszjsp.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace kelb;
using namespace kelb::documents;

namespace {

const QString kWarehouse = QStringLiteral("仓库1");

// 50 lines over goods items that the warehouse holds, each from its batch that expires first.
std::vector<DocumentLine> fiftyLines(db::Connection& conn) {
    std::vector<DocumentLine> lines;
    db::Statement st(
        conn, "select g.[商品编号],g.[商品名称],g.[规格型号],g.[单位],min(b.[有效期至]) from [商品信息] g "
              "join [批号库存] b on b.[商品编号]=g.[商品编号] and b.[仓库名称]=:w and b.[库存数量]<>0 "
              "group by g.[商品编号] order by g.[商品编号] limit 50");
    st.bind({{"w", kWarehouse}});
    int i = 0;
    while (st.next()) {
        DocumentLine l;
        l.goodsCode = st.value(0).toString();
        l.goodsName = st.value(1).toString();
        l.spec = st.value(2).toString();
        l.unit = st.value(3).toString();
        const BatchChoice batch = defaultOutgoingBatch(conn, l.goodsCode, kWarehouse);
        l.batch = batch.batch;
        l.expiry = batch.expiry;
        l.price = Decimal::fromDouble(2.5 + i % 9);
        l.quantity = Decimal(1 + i % 3);
        l.amount = lineAmount(l.price, l.quantity);
        lines.push_back(l);
        ++i;
    }
    return lines;
}

void BM_SaveAuditedSale50(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScratchScale(bench::documentsScale());
    const auto lines = fiftyLines(dm.mainADOC);
    const DocumentHeader h =
        bench::owingTenHeader(lines, QDate(2030, 6, 2), QStringLiteral("客户1"), kWarehouse);
    for (auto _ : state)
        SaveDocument(dm.mainADOC, DocumentKind::Sale, h, lines);
    state.counters["lines"] = double(lines.size());
}

// The batch a new sale line is offered: the warehouse's batch of the goods item that expires first among
// those holding a quantity.
void BM_BatchProposal(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale(bench::documentsScale());
    const QString code =
        dm.mainADOC
            .scalar(
                "select [商品编号] from [批号库存] where [仓库名称]=:w and [库存数量]<>0 group by [商品编号] "
                "order by count(*) desc limit 1",
                {{"w", kWarehouse}})
            .toString();
    BatchChoice choice;
    bench::measureRatio(state, dm.mainADOC,
                        {"select [产品批号],[有效期至],[库存数量] from [批号库存] where [商品编号]=:spbh and "
                         "+[仓库名称]=:ckmc and [库存数量]<>0 order by [有效期至]",
                         {{"spbh", code}, {"ckmc", kWarehouse}},
                         [&] { choice = defaultOutgoingBatch(dm.mainADOC, code, kWarehouse); }});
    state.counters["batches"] =
        dm.mainADOC
            .scalar("select count(*) from [批号库存] where [商品编号]=:c and [仓库名称]=:w",
                    {{"c", code}, {"w", kWarehouse}})
            .toDouble();
}

// The whole line dialog of a pick: the goods labels, the proposed batch, the warehouse's batches and the
// goods item's past sales opened in their grids. Raw: the batches and the past sales stepped.
void BM_SaleLineDialogOfAPick(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale(bench::documentsScale());
    const QString code =
        dm.mainADOC
            .scalar("select m.[商品编号] from [单据明细] m join [单据汇总] h on h.[单据号]=m.[单据号] "
                    "where h.[业务类型]='商品销售' group by m.[商品编号] order by count(*) desc limit 1")
            .toString();
    std::vector<double> program, raw;
    int sales = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto dialog = std::make_unique<TspxsxgspForm>();
        dialog->fillGoodsLabels(code, "0");
        dialog->WarehouseName = kWarehouse;
        dialog->proposeBatch(code);
        dialog->openGrids(code);
        program.push_back(t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        sales = dm.ADOQ_xsspjl.recordCount();
        dialog->reject();
        dialog.reset();
        raw.push_back(
            bench::stepRaw(dm.mainADOC, dm.ADOQ_phkcbhck.sql(), {{"spbh", code}, {"ckmc", kWarehouse}}).ms +
            bench::stepRaw(dm.mainADOC, dm.ADOQ_xsspjl.sql(), {{"spbh", code}}).ms);
        state.ResumeTiming();
    }
    state.counters["program_ms"] = bench::median(program);
    state.counters["raw_ms"] = bench::median(raw);
    state.counters["sales"] = sales;
}

const bench::ListedPrice kPrice{QStringLiteral("[预设售价]")};

void BM_OpenSaleAddGoods(benchmark::State& state) {
    bench::addGoodsOpenRoad<TspxszjspForm>(state, kPrice, kWarehouse);
}

void BM_SaleAddGoodsSearchChange(benchmark::State& state) {
    bench::addGoodsSearchRoad<TspxszjspForm>(state, kPrice, kWarehouse);
}

// The sale form from the main window to its entry tab painted (< 150 ms), and its pending tab first shown.
void BM_OpenSaleForm(benchmark::State& state) {
    bench::formOpenRoad<TspxsForm>(state, QStringLiteral("销售单号"));
}

void BM_PendingSalesTab(benchmark::State& state) {
    bench::pendingTabRoad<TspxsForm>(state);
}

} // namespace

BENCHMARK(BM_OpenSaleForm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PendingSalesTab)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SaveAuditedSale50)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BatchProposal)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SaleLineDialogOfAPick)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenSaleAddGoods)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaleAddGoodsSearchChange)->Unit(benchmark::kMillisecond)->Iterations(12);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
