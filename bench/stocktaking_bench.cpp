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
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using namespace kelb;

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

TkelbDMForm& documents() {
    TkelbDMForm& dm = bench::openScale("documents");
    session().OperatorName = kSuperUser;
    const int inStock = dm.mainADOC
                            .scalar("select count(*) from [批号库存] where [仓库名称]=:w and [库存数量]<>0",
                                    {{"w", gen::kCentralStore}})
                            .toInt();
    if (inStock < gen::kCentralStoreBatches) {
        std::fprintf(stderr, "the documents database predates the central store: remove %s and run again\n",
                     qPrintable(qEnvironmentVariable("KELB_BENCH_DIR", "/tmp/kelb-bench") + "/documents"));
        std::exit(1);
    }
    return dm;
}

// A stocktaking of the central store counting every batch (every `step`-th goods item with step 2),
// saved once per run; counts are the stock or a little more, so every batch keeps holding stock.
QString centralCount(db::Connection& conn, int step) {
    std::vector<inventory::CountedBatch> lines;
    db::Statement st(conn, "select [商品编号],[商品名称],[产品批号],[有效期至],[库存数量] from [批号库存] "
                           "where [仓库名称]=:w and [库存数量]<>0 order by [商品编号],[产品批号]");
    st.bind({{"w", gen::kCentralStore}});
    int i = 0;
    while (st.next()) {
        if (i++ % step) continue;
        const Decimal stock = Decimal::fromVariant(st.value(4));
        lines.push_back({st.value(0).toString(), st.value(1).toString(), "盒", "10mg", st.value(2).toString(),
                         st.value(3).toString(), stock, stock + Decimal(i % 3)});
    }
    return inventory::SaveNewStocktaking(
        conn, {QDate::currentDate(), gen::kCentralStore, kSuperUser, "bench"}, lines);
}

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
                             form.ComboBox1->setCurrentIndex(-1);
                             form.data().ADOQ_pdsysp.close();
                         }});
    form.ComboBox1->setCurrentIndex(central);
    state.counters["batches"] = form.data().ADOQ_pdsysp.recordCount();
}
BENCHMARK(BM_ListBatchesForCounting)->Unit(benchmark::kMillisecond)->Iterations(10);

// The correction's statements, prepared once and stepped through the engine in one transaction.
void rawCorrection(db::Connection& conn, const QString& number, const QString& warehouse) {
    sqlite3* db = conn.handle();
    auto prepare = [db](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) throw db::DbError(sqlite3_errmsg(db));
        return st;
    };
    const QByteArray no = number.toUtf8(), wh = warehouse.toUtf8();
    auto text = [](sqlite3_stmt* st, int i, const QByteArray& t) {
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_STATIC);
    };
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    sqlite3_stmt* lines =
        prepare("select [商品编号],[商品名称],[产品批号],[盘点数量] from [盘点商品] where [盘点单号]=?1 "
                "order by [商品编号],[产品批号]");
    sqlite3_stmt* set = prepare(
        "update [批号库存] set [库存数量]=?1 where [商品编号]=?2 and [产品批号]=?3 and [仓库名称]=?4");
    text(lines, 1, no);
    text(set, 4, wh);
    std::vector<std::string> goods;
    std::unordered_set<std::string> seen;
    while (sqlite3_step(lines) == SQLITE_ROW) {
        sqlite3_bind_double(set, 1, sqlite3_column_double(lines, 3));
        sqlite3_bind_text(set, 2, (const char*)sqlite3_column_text(lines, 0), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(set, 3, (const char*)sqlite3_column_text(lines, 2), -1, SQLITE_TRANSIENT);
        sqlite3_step(set);
        sqlite3_reset(set);
        std::string code = (const char*)sqlite3_column_text(lines, 0);
        if (seen.insert(code).second) goods.push_back(code);
    }
    sqlite3_stmt* batches = prepare("select [商品编号],[库存数量] from [批号库存] where [仓库名称]=?1");
    text(batches, 1, wh);
    std::unordered_map<std::string, double> sums;
    while (sqlite3_step(batches) == SQLITE_ROW) {
        std::string code = (const char*)sqlite3_column_text(batches, 0);
        if (seen.count(code)) sums[code] += sqlite3_column_double(batches, 1);
    }
    sqlite3_stmt* setStock = prepare("update [商品库存] set [数量]=?1 where [商品编号]=?2 and [收货仓库]=?3");
    sqlite3_stmt* addStock = prepare(
        "insert into [商品库存] ([商品编号],[收货仓库],[期初库存],[数量],[单价]) values (?2,?3,0,?1,0)");
    sqlite3_stmt* stocks = prepare("select [数量] from [商品库存] where [商品编号]=?1");
    sqlite3_stmt* setTotal = prepare("update [商品信息] set [库存数量]=?1 where [商品编号]=?2");
    text(setStock, 3, wh);
    text(addStock, 3, wh);
    for (const std::string& code : goods) {
        sqlite3_bind_double(setStock, 1, sums[code]);
        sqlite3_bind_text(setStock, 2, code.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(setStock);
        sqlite3_reset(setStock);
        if (sqlite3_changes(db) == 0) {
            sqlite3_bind_double(addStock, 1, sums[code]);
            sqlite3_bind_text(addStock, 2, code.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(addStock);
            sqlite3_reset(addStock);
        }
        double total = 0;
        sqlite3_bind_text(stocks, 1, code.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(stocks) == SQLITE_ROW)
            total += sqlite3_column_double(stocks, 0);
        sqlite3_reset(stocks);
        sqlite3_bind_double(setTotal, 1, total);
        sqlite3_bind_text(setTotal, 2, code.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(setTotal);
        sqlite3_reset(setTotal);
    }
    for (sqlite3_stmt* st : {lines, set, batches, setStock, addStock, stocks, setTotal})
        sqlite3_finalize(st);
    conn.exec("update [盘点单] set [盘点状态]='已应用' where [盘点单号]=:n", {{"n", number}});
    conn.exec("update [盘点商品] set [盘点]=1 where [盘点单号]=:n", {{"n", number}});
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

void BM_CorrectStocktaking(benchmark::State& state) {
    TkelbDMForm& dm = documents();
    db::Connection& conn = dm.mainADOC;
    const QString number = centralCount(conn, 1);
    std::vector<double> program, raw;
    int lines = 0;
    bool rawFirst = false;
    for (auto _ : state) {
        auto runRaw = [&] {
            state.PauseTiming();
            const auto start = Clock::now();
            rawCorrection(conn, number, gen::kCentralStore);
            raw.push_back(msSince(start));
            setPending(conn, number);
            state.ResumeTiming();
        };
        if (rawFirst) runRaw();
        const auto start = Clock::now();
        lines = inventory::CorrectStock(conn, number).applied;
        program.push_back(msSince(start));
        state.PauseTiming();
        setPending(conn, number);
        state.ResumeTiming();
        if (!rawFirst) runRaw();
        rawFirst = !rawFirst;
    }
    inventory::DeleteStocktaking(conn, number);
    const double p = median(program), r = median(raw);
    state.counters["program_ms"] = p;
    state.counters["raw_ms"] = r;
    state.counters["ratio"] = r > 0 ? p / r : 0;
    state.counters["batches"] = lines;
    state.SetLabel(QStringLiteral("program %1 ms, raw %2 ms, %3x")
                       .arg(p, 0, 'f', 1)
                       .arg(r, 0, 'f', 1)
                       .arg(r > 0 ? p / r : 0, 0, 'f', 2)
                       .toStdString());
}
BENCHMARK(BM_CorrectStocktaking)->Unit(benchmark::kMillisecond)->Iterations(6);

// The uncounted list: the build into 未盘商品 and the window's list over it, beside the same statements raw.
void BM_UncountedGoods(benchmark::State& state) {
    TkelbDMForm& dm = documents();
    db::Connection& conn = dm.mainADOC;
    const QString number = centralCount(conn, 2);
    inventory::StocktakingData data(conn);
    TpypkForm window(data);
    const db::Params params{{"pddh", number}, {"ckmc", gen::kCentralStore}};
    const QString notCounted = "not exists (select 1 from [盘点商品] p where p.[盘点单号]=:pddh and "
                               "p.[商品编号]=b.[商品编号] and p.[产品批号]=b.[产品批号])";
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
    std::vector<double> program, raw;
    int listed = 0;
    bool rawFirst = false;
    for (auto _ : state) {
        auto runRaw = [&] {
            state.PauseTiming();
            double ms = 0;
            for (const QString& sql : rawSteps) {
                db::Params used;
                for (const QString& p : {QStringLiteral("pddh"), QStringLiteral("ckmc")})
                    if (sql.contains(":" + p)) used.insert(p, params.value(p));
                ms += bench::stepRaw(conn, sql, used).ms;
            }
            raw.push_back(ms);
            state.ResumeTiming();
        };
        if (rawFirst) runRaw();
        const auto start = Clock::now();
        listed = inventory::BuildUncountedGoods(conn, number, gen::kCentralStore).listed;
        window.openList();
        program.push_back(msSince(start));
        state.PauseTiming();
        data.ADODS_wpsp.close();
        state.ResumeTiming();
        if (!rawFirst) runRaw();
        rawFirst = !rawFirst;
    }
    inventory::DeleteStocktaking(conn, number);
    const double p = median(program), r = median(raw);
    state.counters["program_ms"] = p;
    state.counters["raw_ms"] = r;
    state.counters["ratio"] = r > 0 ? p / r : 0;
    state.counters["listed"] = listed;
    state.SetLabel(QStringLiteral("program %1 ms, raw %2 ms, %3x")
                       .arg(p, 0, 'f', 1)
                       .arg(r, 0, 'f', 1)
                       .arg(r > 0 ? p / r : 0, 0, 'f', 2)
                       .toStdString());
}
BENCHMARK(BM_UncountedGoods)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
