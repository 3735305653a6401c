// Stocktaking at the documents scale: listing the 25,000 batches with stock of the central store for
// counting, correcting a stocktaking of all of them, and the uncounted-goods list of a count of half of
// them. Each is timed beside the same SQL run raw through the engine on the same connection.
#include "app/shell/session.h"
#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "inventory/pypk.h"
#include "inventory/sppd.h"
#include "inventory/stocktaking.h"
#include "inventory/stocktakingdata.h"
#include "tools/gendata_inventory.h"

#include <QComboBox>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

// Has to stand before the include: SQLCipher's sqlite3.h declares its key functions, such as
// sqlite3_key, only where this macro is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using namespace kelb;

namespace {

using bench::Raw;

// On a copy: the counts and corrections change the central store's stock.
TkelbDMForm& documents() {
    TkelbDMForm& dm = bench::openScratchScale(bench::documentsScale());
    session().OperatorName = kSuperUser;
    const int inStock = dm.mainADOC
                            .scalar("select count(*) from [批号库存] where [仓库名称]=:w and [库存数量]<>0",
                                    {{"w", gen::kCentralStore}})
                            .toInt();
    const int goods = dm.mainADOC.scalar("select count(*) from [商品信息]").toInt();
    // The smaller number counts, so a file with fewer goods than kCentralStoreBatches passes once
    // it has as many batches in stock as goods. Falling short ends the whole process, not just one
    // benchmark.
    if (inStock < std::min(gen::kCentralStoreBatches, goods)) {
        std::fprintf(stderr, "the documents database predates the central store: remove %s and run again\n",
                     qPrintable(qEnvironmentVariable("KELB_BENCH_DIR", "/tmp/kelb-bench") + "/documents"));
        std::exit(1);
    }
    return dm;
}

// A stocktaking of the central store counting every batch (every `step`-th goods item with step 2; the
// first `limit` batches only when it is given), saved once per run; counts are the stock or a little more,
// so every batch keeps holding stock.
QString centralCount(db::Connection& conn, int step, int limit = -1) {
    std::vector<inventory::CountedBatch> lines;
    db::Statement st(conn, "select [商品编号],[商品名称],[产品批号],[有效期至],[库存数量] from [批号库存] "
                           "where [仓库名称]=:w and [库存数量]<>0 order by [商品编号],[产品批号]");
    st.bind({{"w", gen::kCentralStore}});
    int i = 0;
    while (st.next() && (limit < 0 || int(lines.size()) < limit)) {
        // i counts the batches read and `limit` the batches taken: with step 2, rows 0, 2, 4 and
        // so on are kept, and a limit of 5 ends with row 8.
        if (i++ % step) continue;
        const Decimal stock = Decimal::fromVariant(st.value(4));
        // i is already one past the row, so with step 1 the counts are stock + 1, + 2, + 0 and
        // round again; with step 2 they are + 1, + 0, + 2. Unit and specification are fixed texts,
        // as the query doesn't read them.
        lines.push_back({st.value(0).toString(), st.value(1).toString(), "盒", "10mg", st.value(2).toString(),
                         st.value(3).toString(), stock, stock + Decimal(i % 3)});
    }
    return inventory::SaveNewStocktaking(
        conn, {QDate::currentDate(), gen::kCentralStore, kSuperUser, "bench"}, lines);
}

// Takes back the two marks a correction leaves, the state of the stocktaking and the flag on its
// lines, so that the same number can be corrected again. The stock itself stays as corrected.
void setPending(db::Connection& conn, const QString& number) {
    conn.exec("update [盘点单] set [盘点状态]='待应用' where [盘点单号]=:n", {{"n", number}});
    conn.exec("update [盘点商品] set [盘点]=0 where [盘点单号]=:n", {{"n", number}});
}

void BM_ListBatchesForCounting(benchmark::State& state) {
    TkelbDMForm& dm = documents();
    TsppdForm form;
    form.prepare();
    const int central = form.ComboBox1->findText(gen::kCentralStore);
    bench::measureRatio(state, dm.mainADOC,
                        {form.data().ADOQ_pdsysp.sql(),
                         {{"ckmc", gen::kCentralStore}},
                         [&] { form.ComboBox1->setCurrentIndex(central); },
                         [&] {
                             // Qt reports an index change only when the index differs, so without
                             // this step the next run's setCurrentIndex(central) would set nothing
                             // going. Closing the dataset makes that run open it afresh.
                             form.ComboBox1->setCurrentIndex(-1);
                             form.data().ADOQ_pdsysp.close();
                         }});
    // The step after the last run left the dataset closed; the warehouse is chosen once more to
    // have rows to count.
    form.ComboBox1->setCurrentIndex(central);
    state.counters["batches"] = form.data().ADOQ_pdsysp.recordCount();
}
BENCHMARK(BM_ListBatchesForCounting)->Unit(benchmark::kMillisecond)->Iterations(10);

// The correction's statements, prepared once and stepped through the engine in one transaction.
void rawCorrection(db::Connection& conn, const QString& number, const QString& warehouse) {
    sqlite3* db = conn.handle();
    Raw raw(db);
    const std::string no = number.toStdString(), wh = warehouse.toStdString();
    // Takes the write lock at once and puts all updates under one commit. The handle is conn's
    // own, so the two conn.exec calls near the end fall in the same transaction.
    raw.exec("begin immediate");
    sqlite3_stmt* lines =
        raw.prepare("select [商品编号],[商品名称],[产品批号],[盘点数量] from [盘点商品] where [盘点单号]=?1 "
                    "order by [商品编号],[产品批号]");
    sqlite3_stmt* set = raw.prepare(
        "update [批号库存] set [库存数量]=?1 where [商品编号]=?2 and [产品批号]=?3 and [仓库名称]=?4");
    Raw::text(lines, 1, no);
    // The warehouse is bound once, outside the loop: sqlite3_reset, needed before the other
    // parameters can be bound again, keeps the bindings.
    Raw::text(set, 4, wh);
    std::vector<std::string> goods;
    std::unordered_set<std::string> seen;
    while (sqlite3_step(lines) == SQLITE_ROW) {
        sqlite3_bind_double(set, 1, sqlite3_column_double(lines, 3));
        // The texts belong to `lines` and are lost when it steps on, while the bindings of `set`
        // last beyond its reset; SQLITE_TRANSIENT makes the engine copy them.
        sqlite3_bind_text(set, 2, (const char*)sqlite3_column_text(lines, 0), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(set, 3, (const char*)sqlite3_column_text(lines, 2), -1, SQLITE_TRANSIENT);
        sqlite3_step(set);
        sqlite3_reset(set);
        std::string code = (const char*)sqlite3_column_text(lines, 0);
        // insert().second is true the first time only, so lines for A, A, B give goods A, B.
        if (seen.insert(code).second) goods.push_back(code);
    }
    // Read after the updates and inside their transaction, so the new quantities are seen. The
    // batches of the warehouse are read in one pass, counted or not: for one item, a counted batch
    // of 12 and an uncounted one of 5 give 17.
    sqlite3_stmt* batches = raw.prepare("select [商品编号],[库存数量] from [批号库存] where [仓库名称]=?1");
    Raw::text(batches, 1, wh);
    std::unordered_map<std::string, double> sums;
    while (sqlite3_step(batches) == SQLITE_ROW) {
        std::string code = (const char*)sqlite3_column_text(batches, 0);
        if (seen.count(code)) sums[code] += sqlite3_column_double(batches, 1);
    }
    sqlite3_stmt* setStock =
        raw.prepare("update [商品库存] set [数量]=?1 where [商品编号]=?2 and [收货仓库]=?3");
    sqlite3_stmt* addStock = raw.prepare(
        "insert into [商品库存] ([商品编号],[收货仓库],[期初库存],[数量],[单价]) values (?2,?3,0,?1,0)");
    sqlite3_stmt* stocks = raw.prepare("select [数量] from [商品库存] where [商品编号]=?1");
    sqlite3_stmt* setTotal = raw.prepare("update [商品信息] set [库存数量]=?1 where [商品编号]=?2");
    Raw::text(setStock, 3, wh);
    Raw::text(addStock, 3, wh);
    for (const std::string& code : goods) {
        // operator[] gives 0 for an item with no batch in the warehouse. SQLITE_STATIC is enough
        // for the codes below, because `goods` isn't changed during the loop and its strings stay
        // put.
        sqlite3_bind_double(setStock, 1, sums[code]);
        sqlite3_bind_text(setStock, 2, code.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(setStock);
        sqlite3_reset(setStock);
        // No row changed means the item has no stock row for this warehouse yet, so one is added.
        // sqlite3_changes still tells of the update, as a reset doesn't touch it.
        if (sqlite3_changes(db) == 0) {
            sqlite3_bind_double(addStock, 1, sums[code]);
            sqlite3_bind_text(addStock, 2, code.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(addStock);
            sqlite3_reset(addStock);
        }
        double total = 0;
        // No warehouse condition here: the total runs over all warehouses and includes the row
        // just written, so 17 here and 8 elsewhere give 25.
        sqlite3_bind_text(stocks, 1, code.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(stocks) == SQLITE_ROW)
            total += sqlite3_column_double(stocks, 0);
        sqlite3_reset(stocks);
        sqlite3_bind_double(setTotal, 1, total);
        sqlite3_bind_text(setTotal, 2, code.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(setTotal);
        sqlite3_reset(setTotal);
    }
    // Set before the commit, so the stock and the marks take effect together.
    conn.exec("update [盘点单] set [盘点状态]='已应用' where [盘点单号]=:n", {{"n", number}});
    conn.exec("update [盘点商品] set [盘点]=1 where [盘点单号]=:n", {{"n", number}});
    raw.exec("commit");
}

void BM_CorrectStocktaking(benchmark::State& state) {
    TkelbDMForm& dm = documents();
    db::Connection& conn = dm.mainADOC;
    // Saved once and corrected again in each run. The stock isn't put back in between: the raw
    // side sets each batch to its counted quantity instead of adding a difference, so repeating it
    // ends at the same stock.
    const QString number = centralCount(conn, 1);
    int lines = 0;
    bench::measurePair(state, {[&] { lines = inventory::CorrectStock(conn, number).applied; },
                               [&] {
                                   const auto start = bench::Clock::now();
                                   rawCorrection(conn, number, gen::kCentralStore);
                                   return bench::msSince(start);
                               },
                               {},
                               [&] { setPending(conn, number); }});
    inventory::DeleteStocktaking(conn, number);
    state.counters["batches"] = lines;
}
BENCHMARK(BM_CorrectStocktaking)->Unit(benchmark::kMillisecond)->Iterations(6);

// Correcting a count of the first 5, 50 or 500 batches of the central store, beside its statements
// recorded from one run and replayed raw; the stock rows of the counted goods are put back after each run.
void BM_CorrectSmallCount(benchmark::State& state) {
    db::Connection& conn = documents().mainADOC;
    const QString number = centralCount(conn, 1, int(state.range(0)));
    QStringList goods;
    db::Statement st(conn, "select distinct [商品编号] from [盘点商品] where [盘点单号]=:n");
    st.bind({{"n", number}});
    while (st.next())
        goods << st.value(0).toString();
    const QString ofGoods = QStringLiteral("[商品编号] in (select [商品编号] from temp.[kept_goods])");
    {
        bench::KeptRows kept(conn, goods,
                             {{"商品信息", ofGoods}, {"商品库存", ofGoods}, {"批号库存", ofGoods}});
        int lines = 0;
        bench::measureSave(
            state, conn, [&] { lines = inventory::CorrectStock(conn, number).applied; }, [&] { kept.keep(); },
            [&] {
                // The goods and stock rows come back from what keep() stored; the stocktaking's
                // own marks are in other tables and need setPending.
                kept.restore();
                setPending(conn, number);
            });
        state.counters["batches"] = lines;
    }
    inventory::DeleteStocktaking(conn, number);
}
BENCHMARK(BM_CorrectSmallCount)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(50)->Arg(500)->Iterations(12);

// The uncounted list: the build into 未盘商品 and the window's list over it, beside the same statements raw.
void BM_UncountedGoods(benchmark::State& state) {
    TkelbDMForm& dm = documents();
    db::Connection& conn = dm.mainADOC;
    const QString number = centralCount(conn, 2);
    inventory::StocktakingData data(conn);
    TpypkForm window(data);
    const db::Params params{{"pddh", number}, {"ckmc", gen::kCentralStore}};
    // Matches item and batch together, so an item with batch X counted and batch Y not is still
    // listed, for Y.
    const QString notCounted = "not exists (select 1 from [盘点商品] p where p.[盘点单号]=:pddh and "
                               "p.[商品编号]=b.[商品编号] and p.[产品批号]=b.[产品批号])";
    // The insert joins the goods table, which drops batches whose item isn't there; the select
    // after it steps through just those. The last statement reads the list after the commit.
    const QStringList rawSteps = {
        "begin immediate",
        "delete from [未盘商品]",
        "insert into [未盘商品] "
        "([商品编号],[商品名称],[单位],[规格型号],[产品批号],[有效期至],[库存数量],[仓库名称]) "
        "select b.[商品编号],b.[商品名称],g.[单位],g.[规格型号],b.[产品批号],b.[有效期至],b.[库存数量],:ckmc "
        "from [批号库存] b join [商品信息] g on g.[商品编号]=b.[商品编号] where b.[仓库名称]=:ckmc and "
        "b.[库存数量]<>0 and " +
            notCounted + " order by b.rowid",
        "select b.[商品编号],b.[产品批号] from [批号库存] b where b.[仓库名称]=:ckmc and b.[库存数量]<>0 and "
        "not "
        "exists (select 1 from [商品信息] g where g.[商品编号]=b.[商品编号]) and " +
            notCounted + " order by b.rowid",
        "commit",
        "select * from [未盘商品] order by [商品编号],[产品批号]",
    };
    int listed = 0;
    bench::measurePair(state,
                       {[&] {
                            listed = inventory::BuildUncountedGoods(conn, number, gen::kCentralStore).listed;
                            window.openList();
                        },
                        [&] {
                            double ms = 0;
                            for (const QString& sql : rawSteps) {
                                db::Params used;
                                // A statement gets only the parameters it names, so "begin
                                // immediate" gets none; SQLite has no index to bind for a name
                                // that isn't in the text.
                                for (const QString& p : {QStringLiteral("pddh"), QStringLiteral("ckmc")})
                                    if (sql.contains(":" + p)) used.insert(p, params.value(p));
                                ms += bench::stepRaw(conn, sql, used).ms;
                            }
                            return ms;
                        },
                        {},
                        [&] { data.ADODS_wpsp.close(); }});
    inventory::DeleteStocktaking(conn, number);
    state.counters["listed"] = listed;
}
BENCHMARK(BM_UncountedGoods)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
