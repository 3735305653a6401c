// Saving stock documents at the documents scale: a transfer out of the central store, a loss and a surplus
// there, each at 5, 50 and 500 lines through the program's save (one transaction with its postings) beside
// the same statements run raw through the engine on the same connection (written out for the transfer and
// the loss, replayed from a recorded run for the surplus). Every run is undone untimed.
#include "app/shell/session.h"
#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "inventory/stockdocs.h"
#include "tools/gendata_inventory.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

// Builds a document in a temporary table, saves it through the program or through hand-written
// SQL, and reverses it before the next run. The goods are picked once per benchmark; staging,
// saving and undoing then follow one another in that order, since a save empties the temporary
// table and an undo assumes one finished save. Documents are found again by the bench date, and
// incoming transfer stock by the bench warehouse. The surplus takes another way: the rows it
// changes are kept beforehand and restored.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using namespace kelb;

namespace {

using bench::Raw;

// Undoing deletes all stock rows under this name, so it must not match a warehouse of the
// generated data.
const QString kBenchInWarehouse = QStringLiteral("基准调入库"); // holds nothing outside a run
// Undoing deletes the documents of this date, so no generated one may fall on it. The raw saves
// also spell it as 300115 inside their document numbers; changing the date means changing those
// literals too.
const QDate kDay(2030, 1, 15);

// Has no quantity, because staging writes 1 for each line and undoing adds 1 back.
struct Line {
    QString code, name, batch, expiry;
};

// n batches of different goods in the central store holding at least one.
std::vector<Line> pickLines(db::Connection& conn, int n) {
    std::vector<Line> lines;
    // Grouping by goods code gives one row per item, and SQLite takes the ungrouped name, batch
    // and expiry from a single row of the group. That row has passed the where clause, so the
    // batch can give up the one unit. Fewer than n rows come back when too few goods qualify.
    db::Statement st(
        conn, "select [商品编号],[商品名称],[产品批号],[有效期至] from [批号库存] where [仓库名称]=:w and "
              "[库存数量]>=1 group by [商品编号] limit :n");
    st.bind({{"w", gen::kCentralStore}, {"n", n}});
    while (st.next())
        lines.push_back(
            {st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString()});
    return lines;
}

// With loss set the lines go to the table that the surplus benchmark fills as well; otherwise to
// the transfer's table.
void stage(db::Connection& conn, const std::vector<Line>& lines, bool loss) {
    conn.transaction([&] {
        // Lines left by an interrupted run would otherwise be saved along with the new ones.
        conn.exec(loss ? "delete from [临时报损单]" : "delete from [临时借货单]");
        int n = 0;
        for (const Line& l : lines) {
            db::Params p{
                {"xh", ++n}, {"spmc", l.name}, {"cpph", l.batch}, {"yxqz", l.expiry}, {"spbh", l.code}};
            // The quantity is the literal 1. It is tied to the [库存数量]>=1 condition in pickLines
            // and to the +1 in undo, so a different quantity needs all three changed.
            conn.exec(loss ? "insert into [临时报损单] "
                             "([序号],[商品名称],[单位],[规格型号],[数量],[产品批号],[有效期至],"
                             "[备注],[商品编号]) values(:xh,:spmc,'盒','',1,:cpph,:yxqz,'',:spbh)"
                           : "insert into [临时借货单] "
                             "([序号],[商品名称],[单位],[规格型号],[数量],[产品批号],[有效期至],"
                             "[商品编号]) values(:xh,:spmc,'盒','',1,:cpph,:yxqz,:spbh)",
                      p);
        }
    });
}

// Puts every line's one unit back and removes the documents of the bench day.
void undo(db::Connection& conn, const std::vector<Line>& lines, bool loss) {
    // With an empty list the loop does nothing and just the deletes run, which is how leftovers
    // are cleared before the first run.
    conn.transaction([&] {
        for (const Line& l : lines) {
            const db::Params p{{"spbh", l.code}, {"cpph", l.batch}, {"w", gen::kCentralStore}};
            // A relative change, so it must follow exactly one save of these lines: a batch of 8
            // goes to 7 and back to 8, but a second undo would make it 9.
            conn.exec("update [批号库存] set [库存数量]=[库存数量]+1 where [商品编号]=:spbh and "
                      "[产品批号]=:cpph and "
                      "[仓库名称]=:w",
                      p);
            conn.exec("update [商品库存] set [数量]=[数量]+1 where [商品编号]=:spbh and [收货仓库]=:w", p);
            // A transfer moves stock between warehouses and leaves the total on the goods record
            // alone, so this row needs putting back after a loss only.
            if (loss) conn.exec("update [商品信息] set [库存数量]=[库存数量]+1 where [商品编号]=:spbh", p);
        }
        // The receiving side is deleted rather than reduced, so the next transfer again finds no
        // rows there and takes the insert path.
        conn.exec("delete from [批号库存] where [仓库名称]=:w", {{"w", kBenchInWarehouse}});
        conn.exec("delete from [商品库存] where [收货仓库]=:w", {{"w", kBenchInWarehouse}});
        const db::Params day{{"d", kDay.toString(Qt::ISODate)}};
        // The detail rows carry the date themselves, so they can be found without their header.
        conn.exec(loss ? "delete from [报损单明细] where [报损日期]=:d"
                       : "delete from [调拨单明细] where [调拨日期]=:d",
                  day);
        conn.exec(loss ? "delete from [报损单] where [报损日期]=:d"
                       : "delete from [调拨单] where [调拨日期]=:d",
                  day);
    });
}

// The read-then-write of each stock row a line moves, raw: the warehouse row and the batch row, each updated
// when it exists and inserted otherwise.
struct StockRows {
    // In the update and insert statements ?1 is the new quantity and the key starts at ?2, in the
    // same order as in the matching read. post relies on this to bind either one with the same
    // code.
    StockRows(Raw& raw, const std::string& day)
        : whRead(raw.prepare("select [数量] from [商品库存] where [商品编号]=?1 and [收货仓库]=?2")),
          whUpdate(raw.prepare("update [商品库存] set [数量]=?1 where [商品编号]=?2 and [收货仓库]=?3")),
          whInsert(raw.prepare("insert into [商品库存] ([商品编号],[收货仓库],[期初库存],[数量],[单价]) "
                               "values(?2,?3,0,?1,0)")),
          bRead(raw.prepare("select [库存数量] from [批号库存] where [商品编号]=?1 and [产品批号]=?2 and "
                            "[仓库名称]=?3")),
          bUpdate(raw.prepare("update [批号库存] set [库存数量]=?1 where [商品编号]=?2 and [产品批号]=?3 and "
                              "[仓库名称]=?4")),
          bInsert(
              raw.prepare("insert into [批号库存] ([商品编号],[商品名称],[仓库名称],[产品批号],[有效期至],"
                          "[进货日期],[库存数量]) values(?2,'',?4,?3,'',?5,?1)")) {
        // Bound once for all inserts: post sets parameters 1 to 4, and sqlite3_reset keeps
        // bindings, so the date stays in place.
        Raw::text(bInsert, 5, day);
    }
    // Reads a row's value, then updates it or inserts the row.
    static void post(sqlite3_stmt* read, sqlite3_stmt* update, sqlite3_stmt* insert,
                     const std::vector<std::string>& key, double change) {
        for (size_t i = 0; i < key.size(); ++i)
            Raw::text(read, int(i + 1), key[i]);
        const bool found = sqlite3_step(read) == SQLITE_ROW;
        // Must be read before the reset below, after which the row's columns are gone. A missing
        // row counts as 0.
        const double old = found ? sqlite3_column_double(read, 0) : 0;
        sqlite3_reset(read);
        sqlite3_stmt* st = found ? update : insert;
        // The new value is computed here and written as an absolute number: 8 with a change of -1
        // writes 7, while a missing row with a change of 1 is inserted with 1.
        sqlite3_bind_double(st, 1, old + change);
        for (size_t i = 0; i < key.size(); ++i)
            Raw::text(st, int(i + 2), key[i]);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    // Posts the same change to the warehouse row and the batch row so that the two stay in step.
    // The order of the key values must match the parameter order of the statements.
    void move(const std::string& code, const std::string& batch, const std::string& warehouse,
              double change) {
        post(whRead, whUpdate, whInsert, {code, warehouse}, change);
        post(bRead, bUpdate, bInsert, {code, batch, warehouse}, change);
    }

    sqlite3_stmt *whRead, *whUpdate, *whInsert, *bRead, *bUpdate, *bInsert;
};

// Reads its lines from the staged table, so stage must have run first. Header, detail rows, stock
// and the emptying of the table share one transaction.
void rawTransfer(sqlite3* db) {
    Raw raw(db);
    const std::string day = kDay.toString(Qt::ISODate).toStdString();
    const std::string out = gen::kCentralStore.toStdString(), in = kBenchInWarehouse.toStdString();
    // Takes the write lock at the start, so no other connection can write between the reads below
    // and the updates built on them.
    raw.exec("begin immediate");
    // An aggregate without group by returns one row even when nothing matches, so an empty day
    // shows up as NULL rather than as no row.
    sqlite3_stmt* max = raw.prepare("select max([调拨单号]) from [调拨单] where [调拨日期]=?1");
    Raw::text(max, 1, day);
    sqlite3_step(max);
    // Adding 10000 and dropping the first digit pads the counter to four places. With no document
    // yet, 10001 becomes 0001 and the number is DB3001150001; after DB3001150007, substr(8) gives
    // 0007, and 10008 becomes 0008. The padding holds up to 9999 documents a day.
    const std::string number =
        "DB300115" + std::to_string(10000 + (sqlite3_column_type(max, 0) == SQLITE_NULL
                                                 ? 1
                                                 : std::stoi(Raw::col(max, 0).substr(8)) + 1))
                         .substr(1);
    sqlite3_stmt* header =
        raw.prepare("insert into [调拨单] ([调拨单号],[调出仓库],[调入仓库],[调拨日期],[经办人],[操作员],"
                    "[备注]) values(?1,?2,?3,?4,'张三','超级用户','')");
    Raw::text(header, 1, number);
    Raw::text(header, 2, out);
    Raw::text(header, 3, in);
    Raw::text(header, 4, day);
    sqlite3_step(header);
    // Column numbers in the loop below follow this select list from 0, so goods code is 6 and
    // batch is 4.
    sqlite3_stmt* lines =
        raw.prepare("select [商品名称],[单位],[规格型号],[数量],[产品批号],[有效期至],[商品编号] "
                    "from [临时借货单] order by rowid");
    sqlite3_stmt* insert =
        raw.prepare("insert into [调拨单明细] ([调拨日期],[调拨单号],[商品编号],[商品名称],[数量],"
                    "[单位],[规格型号],[产品批号],[有效期至]) values(?1,?2,?3,?4,?5,?6,?7,?8,?9)");
    StockRows stock(raw, day);
    while (sqlite3_step(lines) == SQLITE_ROW) {
        const std::string code = Raw::col(lines, 6), batch = Raw::col(lines, 4);
        const double q = sqlite3_column_double(lines, 3);
        Raw::text(insert, 1, day);
        Raw::text(insert, 2, number);
        Raw::text(insert, 3, code);
        Raw::text(insert, 4, Raw::col(lines, 0));
        sqlite3_bind_double(insert, 5, q);
        Raw::text(insert, 6, Raw::col(lines, 1));
        Raw::text(insert, 7, Raw::col(lines, 2));
        Raw::text(insert, 8, batch);
        Raw::text(insert, 9, Raw::col(lines, 5));
        sqlite3_step(insert);
        sqlite3_reset(insert);
        // The two moves cancel out, leaving the quantity over both warehouses unchanged.
        stock.move(code, batch, out, -q);
        stock.move(code, batch, in, q);
    }
    raw.exec("delete from [临时借货单]");
    raw.exec("commit");
}

void rawLoss(sqlite3* db) {
    Raw raw(db);
    const std::string day = kDay.toString(Qt::ISODate).toStdString();
    const std::string wh = gen::kCentralStore.toStdString();
    raw.exec("begin immediate");
    sqlite3_stmt* max = raw.prepare("select max([报损单号]) from [报损单] where [报损日期]=?1");
    Raw::text(max, 1, day);
    sqlite3_step(max);
    // Can be fixed because undo has emptied the day before each save.
    const std::string number = "BS3001150001";
    sqlite3_stmt* header =
        raw.prepare("insert into [报损单] ([报损单号],[报损日期],[仓库名称],[经办人],[操作员],[备注]) "
                    "values(?1,?2,?3,'张三','超级用户','')");
    Raw::text(header, 1, number);
    Raw::text(header, 2, day);
    Raw::text(header, 3, wh);
    sqlite3_step(header);
    sqlite3_stmt* lines =
        raw.prepare("select [商品名称],[单位],[规格型号],[数量],[产品批号],[有效期至],[备注],[商品编号] "
                    "from [临时报损单] order by rowid");
    sqlite3_stmt* cost = raw.prepare("select [成本价] from [商品信息] where [商品编号]=?1");
    sqlite3_stmt* insert =
        raw.prepare("insert into [报损单明细] ([报损日期],[报损单号],[商品编号],[商品名称],[单价],[数量],"
                    "[总金额],[单位],[规格型号],[产品批号],[有效期至],[备注]) "
                    "values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12)");
    // The total on the goods record is a third stock level, which a loss lowers besides the
    // warehouse and batch rows.
    sqlite3_stmt* gRead = raw.prepare("select [库存数量] from [商品信息] where [商品编号]=?1");
    sqlite3_stmt* gUpdate = raw.prepare("update [商品信息] set [库存数量]=?1 where [商品编号]=?2");
    StockRows stock(raw, day);
    while (sqlite3_step(lines) == SQLITE_ROW) {
        const std::string code = Raw::col(lines, 7), batch = Raw::col(lines, 4);
        const double q = sqlite3_column_double(lines, 3);
        Raw::text(cost, 1, code);
        // A goods item without a record is priced at 0, which also makes the line's total 0.
        const double price = sqlite3_step(cost) == SQLITE_ROW ? sqlite3_column_double(cost, 0) : 0;
        sqlite3_reset(cost);
        Raw::text(insert, 1, day);
        Raw::text(insert, 2, number);
        Raw::text(insert, 3, code);
        Raw::text(insert, 4, Raw::col(lines, 0));
        sqlite3_bind_double(insert, 5, price);
        sqlite3_bind_double(insert, 6, q);
        sqlite3_bind_double(insert, 7, price * q);
        Raw::text(insert, 8, Raw::col(lines, 1));
        Raw::text(insert, 9, Raw::col(lines, 2));
        Raw::text(insert, 10, batch);
        Raw::text(insert, 11, Raw::col(lines, 5));
        Raw::text(insert, 12, Raw::col(lines, 6));
        sqlite3_step(insert);
        sqlite3_reset(insert);
        // The update stands in for the insert as well, so a missing goods record is not created;
        // the statement then changes no row.
        StockRows::post(gRead, gUpdate, gUpdate, {code}, -q);
        stock.move(code, batch, wh, -q);
    }
    raw.exec("delete from [临时报损单]");
    raw.exec("commit");
}

// Shared by transfer and loss. Both take stock out of the central store, which is what lets one
// undo serve them.
template <class Save, class RawSave>
void measureSave(benchmark::State& state, bool loss, Save save, RawSave rawSave) {
    TkelbDMForm& dm = bench::openScale(bench::documentsScale());
    session().OperatorName = kSuperUser;
    db::Connection& conn = dm.mainADOC;
    const int n = int(state.range(0));
    const std::vector<Line> lines = pickLines(conn, n);
    // A shorter document would otherwise be reported under the larger line count.
    if (int(lines.size()) < n) {
        state.SkipWithError("the central store holds too few goods with stock");
        return;
    }
    // The list is empty because no save has taken stock yet; passing the picked lines would add a
    // unit to each of them.
    undo(conn, {}, loss); // a run stopped part-way leaves nothing behind
    // The raw side times itself around the whole of rawSave, so preparing its statements is part
    // of its figure. Staging and undoing are handed over separately, outside both saves.
    bench::measurePair(state, {[&] { save(conn); },
                               [&] {
                                   const auto start = bench::Clock::now();
                                   rawSave(conn.handle());
                                   return bench::msSince(start);
                               },
                               [&] { stage(conn, lines, loss); }, [&] { undo(conn, lines, loss); }});
    state.counters["lines"] = n;
}

void BM_SaveTransfer(benchmark::State& state) {
    measureSave(
        state, false,
        [](db::Connection& conn) {
            inventory::SaveTransfer(conn,
                                    {kDay, gen::kCentralStore, kBenchInWarehouse, "张三", kSuperUser,
                                     inventory::transferRemark(gen::kCentralStore, kBenchInWarehouse, {})});
        },
        rawTransfer);
}
BENCHMARK(BM_SaveTransfer)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(50)->Arg(500)->Iterations(12);

void BM_SaveLoss(benchmark::State& state) {
    measureSave(
        state, true,
        [](db::Connection& conn) {
            inventory::SaveLossDocument(conn, inventory::LossKind::Loss,
                                        {kDay, gen::kCentralStore, "张三", kSuperUser, {}});
        },
        rawLoss);
}
BENCHMARK(BM_SaveLoss)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(50)->Arg(500)->Iterations(12);

// A surplus of one unit a line: its statements recorded from one run and replayed raw; what it writes (the
// day's documents, the goods items' stock rows) put back after each run.
void BM_SaveSurplus(benchmark::State& state) {
    // undo cannot serve here: it adds a unit back, whereas a surplus has raised the stock.
    TkelbDMForm& dm = bench::openScale("documents");
    session().OperatorName = kSuperUser;
    db::Connection& conn = dm.mainADOC;
    const std::vector<Line> lines = pickLines(conn, int(state.range(0)));
    QStringList goods;
    for (const Line& l : lines)
        goods << l.code;
    // Narrows the kept rows of the three stock tables to the listed goods instead of keeping the
    // tables whole.
    const QString ofGoods = QStringLiteral("[商品编号] in (select [商品编号] from temp.[kept_goods])");
    bench::KeptRows kept(conn, goods,
                         {{"报溢单明细", "[报溢日期]=:day"},
                          {"报溢单", "[报溢日期]=:day"},
                          {"商品信息", ofGoods},
                          {"商品库存", ofGoods},
                          {"批号库存", ofGoods}},
                         {{"day", kDay.toString(Qt::ISODate)}});
    // This is the function in bench, not the template above; it gets no raw save, as the
    // statements are recorded.
    bench::measureSave(
        state, conn,
        [&] {
            inventory::SaveLossDocument(conn, inventory::LossKind::Surplus,
                                        {kDay, gen::kCentralStore, "张三", kSuperUser, {}});
        },
        [&] {
            // Rows must be kept before the save changes them, or restoring would bring back the
            // changed values.
            kept.keep();
            stage(conn, lines, true);
        },
        [&] { kept.restore(); });
    // Reports the lines really picked, which may be fewer than asked for, as there is no check for
    // that here.
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_SaveSurplus)->Unit(benchmark::kMillisecond)->Arg(5)->Arg(50)->Arg(500)->Iterations(12);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Console);
}
