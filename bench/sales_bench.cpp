// Sale entry at the documents scale: saving an audited sale, auditing a pending sale order and saving a
// customer return, each at 5, 50 and 500 lines beside its statements replayed raw (50 lines < 50 ms); the
// batch proposed for one sale line (< 5 ms), opening the sale add-goods dialog over 50,000 goods (< 150 ms)
// and one change of its search text (< 30 ms). The reading roads are timed beside their SQL stepped raw on
// the same file.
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

const bench::BenchSide kSide{kWarehouse, QDate(2030, 6, 2), QStringLiteral("客户1"), true};
const QStringList kSaleRegisters{"销售单号"};

// Saving an audited sale: register row, lines, header, receivable and three stock steps a line.
void BM_SaveSale(benchmark::State& state) {
    bench::saveDocumentRoad(state, kSide, DocumentKind::Sale, true, kSaleRegisters);
}

// Auditing a pending sale order.
void BM_AuditPendingSale(benchmark::State& state) {
    bench::auditOrderRoad(state, kSide, DocumentKind::PendingSale, true, kSaleRegisters);
}

// Taking goods back from a customer into the batches they left.
void BM_SaveCustomerReturn(benchmark::State& state) {
    bench::saveDocumentRoad(state, kSide, DocumentKind::CustomerReturn, true, {"销售退货单号"});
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
BENCHMARK(BM_SaveSale)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(50)->Arg(500)->Iterations(12);
BENCHMARK(BM_AuditPendingSale)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(50)->Arg(500)->Iterations(12);
BENCHMARK(BM_SaveCustomerReturn)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(50)->Arg(500)->Iterations(12);
BENCHMARK(BM_BatchProposal)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SaleLineDialogOfAPick)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenSaleAddGoods)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaleAddGoodsSearchChange)->Unit(benchmark::kMillisecond)->Iterations(12);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
