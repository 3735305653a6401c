// The outpatient desk and dispensary at the documents scale: saving a desk charge of 10 items (< 30 ms) and
// an itemised charge of 10 drugs with its sale document and stock postings (< 50 ms), each beside the same
// statements run raw through the engine (prepared once, one transaction); and the charge query of one month
// (< 100 ms) beside its SQL stepped raw. Every save is undone untimed; a month the query fills itself is
// removed again, so the generated file stays as it was.
#include "app/shell/session.h"
#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "documents/stockmodel.h"
#include "outpatient/charges.h"
#include "outpatient/chargesets.h"
#include "outpatient/mxcx.h"
#include "outpatient/sfcx.h"
#include "platform/core/clock.h"
#include "platform/ui/dateedit.h"

#include <QListWidget>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// Times two kinds of outpatient charge and the monthly charge query, each against raw SQL on the
// same connection. The charges are built in memory once and handed to both sides, so nothing is
// staged between runs. Desk charges are undone by receipt number; itemised ones by writing back
// stock values read before the first save and deleting the bench day's sale document. The query
// needs a month of charges, which a scoped object finds or fills before the form is opened and
// removes after it is gone.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using namespace kelb;
using namespace kelb::outpatient;

namespace {

using bench::Raw;

// The undo of an itemised charge deletes all sale documents of this date, so the day has to stay
// free of others.
const QDate kDay(2031, 2, 1); // no generated charge or document falls on it
// Spells the bench day as yyMMdd, 310201, followed by the counter 0001. Both kinds of charge use
// it without clashing because they are stored in different tables.
const QString kReceipt = QStringLiteral("3102010001");
const QString kWarehouse = QStringLiteral("仓库1");
// The goods query for the itemised charge has its own literal limit of 10, which must be raised
// together with this.
constexpr int kLines = 10;

// Gives UTF-8, whatever the local code page, so Chinese text reaches SQLite in the encoding its
// text functions expect.
std::string s(const QString& t) {
    return t.toStdString();
}

DeskCharge deskCharge() {
    // The time of 9:30 is repeated as a literal in rawDesk; the two must agree for both sides to
    // store the same charge.
    DeskCharge c{kReceipt, "张三", "内科", "王医生", kSuperUser, QDateTime(kDay, QTime(9, 30)), {}};
    for (int i = 0; i < kLines; ++i)
        c.lines.push_back({QStringLiteral("检查项目%1").arg(i + 1), Decimal::fromDouble(5 + i * 2.5)});
    return c;
}

// Deletes by receipt number alone, so it may run when nothing was saved and may be repeated.
void undoDesk(db::Connection& conn) {
    conn.transaction([&] {
        conn.exec("delete from [门诊收费明细] where [流水号]=:l", {{"l", kReceipt}});
        conn.exec("delete from [门诊收费] where [流水号]=:l", {{"l", kReceipt}});
    });
}

double rawDesk(sqlite3* db, const DeskCharge& c) {
    // Started before the statements are prepared, so their preparation counts towards the raw
    // time.
    const auto start = bench::Clock::now();
    Raw raw(db);
    raw.exec("begin immediate");
    // Looks up whether the number is taken, for the cost of the lookup; undoDesk has removed the
    // receipt before each run, so no row is expected.
    sqlite3_stmt* taken = raw.prepare("select 1 from [门诊收费] where [流水号]=?1");
    Raw::text(taken, 1, s(c.number));
    sqlite3_step(taken);
    sqlite3_stmt* header =
        raw.prepare("insert into [门诊收费] ([流水号],[姓名],[诊疗科室],[接诊医师],[收费日期],"
                    "[收费时间],[收费员]) values(?1,?2,?3,?4,?5,?6,?7)");
    // The order follows ?1 to ?7 of the header insert, since the loop below binds by position.
    const std::string values[7] = {
        s(c.number), s(c.patient), s(c.department), s(c.doctor), s(kDay.toString(Qt::ISODate)),
        "09:30:00",  s(c.cashier)};
    for (int i = 0; i < 7; ++i)
        Raw::text(header, i + 1, values[i]);
    sqlite3_step(header);
    sqlite3_stmt* line =
        raw.prepare("insert into [门诊收费明细] ([流水号],[收费项目],[收费金额]) values(?1,?2,?3)");
    for (const DeskChargeLine& l : c.lines) {
        Raw::text(line, 1, s(c.number));
        Raw::text(line, 2, s(l.item));
        sqlite3_bind_double(line, 3, l.amount.toDouble());
        sqlite3_step(line);
        // A statement has to be reset before it can be bound and stepped again for the next item.
        sqlite3_reset(line);
    }
    raw.exec("delete from [临时门诊收费明细]");
    raw.exec("commit");
    // Taken after the commit, so writing to disk is included, but before raw is destroyed, so its
    // clean-up is not.
    return bench::msSince(start);
}

void BM_SaveDeskCharge10Items(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale("documents");
    session().OperatorName = kSuperUser;
    db::Connection& conn = dm.mainADOC;
    const DeskCharge c = deskCharge();
    undoDesk(conn); // a run stopped part-way leaves nothing behind
    // The empty third entry is the staging step: the lines are already in c, so there is nothing
    // to prepare between runs.
    bench::measurePair(state, {[&] { SaveDeskCharge(conn, c); },
                               [&] { return rawDesk(conn.handle(), c); },
                               {},
                               [&] { undoDesk(conn); }});
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_SaveDeskCharge10Items)->Unit(benchmark::kMillisecond)->Iterations(30);

// --- the itemised charge ------------------------------------------------------------------------------

// What the lines touch, as stored before the runs: written back after each run.
struct Touched {
    QString code, batch;
    // Kept as QVariant rather than as numbers so that a stored NULL can be written back as NULL
    // and not as 0.
    QVariant goodsStock, sold, soldAmount, warehouseStock, batchStock;
};

// Builds the charge and records the stock of its goods in the same pass, so it must run before the
// first save. Afterwards touched holds one entry per line, in the same order.
ItemisedCharge itemisedCharge(db::Connection& conn, std::vector<Touched>& touched) {
    ItemisedCharge c;
    c.number = kReceipt;
    c.patient = "李四";
    c.department = "内科";
    c.doctor = "王医生";
    c.warehouse = kWarehouse;
    c.cashier = kSuperUser;
    c.at = QDateTime(kDay, QTime(10, 0));
    // Requires a batch with at least one unit in this warehouse, so each line can be supplied.
    // Ordering by code gives the same goods from one start to the next.
    db::Statement st(conn,
                     "select g.[商品编号],g.[商品名称],g.[规格型号],g.[单位] from [商品信息] g where exists "
                     "(select 1 from [批号库存] b where b.[商品编号]=g.[商品编号] and b.[仓库名称]=:w and "
                     "b.[库存数量]>=1) order by g.[商品编号] limit 10");
    st.bind({{"w", kWarehouse}});
    int i = 0;
    while (st.next()) {
        documents::DocumentLine l;
        l.goodsCode = st.value(0).toString();
        l.goodsName = st.value(1).toString();
        l.spec = st.value(2).toString();
        l.unit = st.value(3).toString();
        // The batch comes from the program's own choice for outgoing goods, not from the row that
        // satisfied the query above.
        const documents::BatchChoice b = documents::defaultOutgoingBatch(conn, l.goodsCode, kWarehouse);
        l.batch = b.batch;
        l.expiry = b.expiry;
        // Prices run 3.5, 4.5, 5.5, 6.5, 7.5 and then start again. With a quantity of 1 the amount
        // equals the price, and ten lines total 55.
        l.price = Decimal::fromDouble(3.5 + i % 5);
        l.quantity = Decimal(1);
        l.amount = l.price;
        c.total += l.amount;
        c.lines.push_back(l);
        // Filled by position: code and batch first, then the five stored values, which stay empty
        // until the reads below.
        Touched t{l.goodsCode, l.batch, {}, {}, {}, {}, {}};
        db::Statement g(conn, "select [库存数量],[销售总数],[销售总额] from [商品信息] where [商品编号]=:c");
        g.bind({{"c", l.goodsCode}});
        if (g.next()) {
            t.goodsStock = g.value(0);
            t.sold = g.value(1);
            t.soldAmount = g.value(2);
        }
        t.warehouseStock = conn.scalar("select [数量] from [商品库存] where [商品编号]=:c and [收货仓库]=:w",
                                       {{"c", l.goodsCode}, {"w", kWarehouse}});
        t.batchStock =
            conn.scalar("select [库存数量] from [批号库存] where [商品编号]=:c and [产品批号]=:b and "
                        "[仓库名称]=:w",
                        {{"c", l.goodsCode}, {"b", l.batch}, {"w", kWarehouse}});
        touched.push_back(t);
        ++i;
    }
    return c;
}

// Writes the recorded values back as they were instead of adding quantities, so it gives the same
// result however often it runs, even before any save.
void undoItemised(db::Connection& conn, const std::vector<Touched>& touched) {
    conn.transaction([&] {
        for (const Touched& t : touched) {
            conn.exec("update [商品信息] set [库存数量]=:k,[销售总数]=:s,[销售总额]=:a where [商品编号]=:c",
                      {{"k", t.goodsStock}, {"s", t.sold}, {"a", t.soldAmount}, {"c", t.code}});
            conn.exec("update [商品库存] set [数量]=:k where [商品编号]=:c and [收货仓库]=:w",
                      {{"k", t.warehouseStock}, {"c", t.code}, {"w", kWarehouse}});
            conn.exec(
                "update [批号库存] set [库存数量]=:k where [商品编号]=:c and [产品批号]=:b and [仓库名称]=:w",
                {{"k", t.batchStock}, {"c", t.code}, {"b", t.batch}, {"w", kWarehouse}});
        }
        const db::Params day{{"d", kDay.toString(Qt::ISODate)}};
        // Detail rows hold no date and are found through the day's numbers in [销售单号], so they must
        // go before that table is cleared.
        conn.exec(
            "delete from [单据明细] where [单据号] in (select [单据号] from [销售单号] where [开单日期]=:d)",
            day);
        conn.exec("delete from [单据汇总] where [开单日期]=:d", day);
        conn.exec("delete from [销售单号] where [开单日期]=:d", day);
        // The charge itself is found by receipt number, not by date.
        conn.exec("delete from [划价收费明细] where [流水号]=:l", {{"l", kReceipt}});
        conn.exec("delete from [划价收费] where [流水号]=:l", {{"l", kReceipt}});
    });
}

// The read-then-write of one row, raw: bind the key (from ?2 on for the write), read, write the new value.
double readDouble(sqlite3_stmt* read, const std::vector<std::string>& key, int column = 0) {
    // Leaves the statement standing on its row so that the caller can read further columns; the
    // caller therefore has to reset it. A missing row gives 0.
    for (size_t i = 0; i < key.size(); ++i)
        Raw::text(read, int(i + 1), key[i]);
    const double v = sqlite3_step(read) == SQLITE_ROW ? sqlite3_column_double(read, column) : 0;
    return v;
}

// Writes the sale document first, then lowers stock at three levels, then writes the charge with
// its lines, all in one transaction. The stock steps update existing rows and insert none.
double rawItemised(sqlite3* db, const ItemisedCharge& c) {
    const auto start = bench::Clock::now();
    Raw raw(db);
    const std::string day = s(kDay.toString(Qt::ISODate)), wh = s(c.warehouse);
    raw.exec("begin immediate");
    sqlite3_stmt* taken = raw.prepare("select 1 from [划价收费] where [流水号]=?1");
    Raw::text(taken, 1, s(c.number));
    sqlite3_step(taken);
    sqlite3_stmt* max = raw.prepare("select max([单据号]) from [销售单号] where [开单日期]=?1");
    Raw::text(max, 1, day);
    sqlite3_step(max);
    // Gives XS3102010001, which is free because undoItemised has cleared the day.
    const std::string number = "XS" + s(kDay.toString("yyMMdd")) + "0001";
    sqlite3_stmt* reg = raw.prepare("insert into [销售单号] ([开单日期],[单据号]) values(?1,?2)");
    Raw::text(reg, 1, day);
    Raw::text(reg, 2, number);
    sqlite3_step(reg);
    sqlite3_stmt* docLine =
        raw.prepare("insert into [单据明细] ([单据号],[商品编号],[商品名称],[规格型号],[单位],"
                    "[单价],[数量],[总金额],[产品批号],[有效期至]) "
                    "values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)");
    for (const documents::DocumentLine& l : c.lines) {
        // Covers the five text columns that come first in the insert; the numbers and the batch
        // fields after them are bound separately.
        const std::string t[] = {number, s(l.goodsCode), s(l.goodsName), s(l.spec), s(l.unit)};
        for (int i = 0; i < 5; ++i)
            Raw::text(docLine, i + 1, t[i]);
        sqlite3_bind_double(docLine, 6, l.price.toDouble());
        sqlite3_bind_double(docLine, 7, l.quantity.toDouble());
        sqlite3_bind_double(docLine, 8, l.amount.toDouble());
        Raw::text(docLine, 9, s(l.batch));
        Raw::text(docLine, 10, s(l.expiry));
        sqlite3_step(docLine);
        sqlite3_reset(docLine);
    }
    // The total is bound once as ?5 and used for both the payable and the paid amount, with the
    // debt fixed at 0: the charge counts as paid in full.
    sqlite3_stmt* header = raw.prepare(
        "insert into [单据汇总] "
        "([单据号],[开单日期],[状态],[客户名称],[仓库名称],[应付金额],[实付金额],[欠款金额],"
        "[优惠金额],[经办人],[操作员],[原始单号],[备注],[退货],[业务类型],[单据说明],[销售类型],[单据类型],"
        "[客户对象]) "
        "values(?1,?2,'已审核',?3,?4,?5,?5,0,0,?6,?7,'','',0,'商品销售','销售付款','商品销售付款',"
        "'销售单',2)");
    Raw::text(header, 1, number);
    Raw::text(header, 2, day);
    Raw::text(header, 3, s(c.patient));
    Raw::text(header, 4, wh);
    sqlite3_bind_double(header, 5, c.total.toDouble());
    Raw::text(header, 6, s(c.doctor));
    Raw::text(header, 7, s(c.cashier));
    sqlite3_step(header);

    sqlite3_stmt* gRead =
        raw.prepare("select [库存数量],[成本价],[销售总数],[销售总额] from [商品信息] where [商品编号]=?1");
    sqlite3_stmt* gWrite =
        raw.prepare("update [商品信息] set [库存数量]=?1,[销售总数]=?2,[销售总额]=?3 where [商品编号]=?4");
    sqlite3_stmt* wRead = raw.prepare("select [数量] from [商品库存] where [商品编号]=?1 and [收货仓库]=?2");
    sqlite3_stmt* wWrite =
        raw.prepare("update [商品库存] set [数量]=?1 where [商品编号]=?2 and [收货仓库]=?3");
    sqlite3_stmt* bRead = raw.prepare(
        "select [库存数量] from [批号库存] where [商品编号]=?1 and [产品批号]=?2 and [仓库名称]=?3");
    sqlite3_stmt* bWrite = raw.prepare(
        "update [批号库存] set [库存数量]=?1 where [商品编号]=?2 and [产品批号]=?3 and [仓库名称]=?4");
    for (const documents::DocumentLine& l : c.lines) {
        const std::string code = s(l.goodsCode), batch = s(l.batch);
        const double q = l.quantity.toDouble();
        const double stock = readDouble(gRead, {code});
        // These columns belong to the row readDouble has just stepped to, so they must be read
        // before the reset on the next line.
        const double sold = sqlite3_column_double(gRead, 2), soldAmount = sqlite3_column_double(gRead, 3);
        sqlite3_reset(gRead);
        // Stock goes down while the sales figures go up. With 20 in stock, 100 sold for 350 and
        // one unit at 3.5, the row becomes 19, 101 and 353.5.
        sqlite3_bind_double(gWrite, 1, stock - q);
        sqlite3_bind_double(gWrite, 2, sold + q);
        sqlite3_bind_double(gWrite, 3, soldAmount + l.amount.toDouble());
        Raw::text(gWrite, 4, code);
        sqlite3_step(gWrite);
        sqlite3_reset(gWrite);
        const double w = readDouble(wRead, {code, wh});
        sqlite3_reset(wRead);
        sqlite3_bind_double(wWrite, 1, w - q);
        Raw::text(wWrite, 2, code);
        Raw::text(wWrite, 3, wh);
        sqlite3_step(wWrite);
        sqlite3_reset(wWrite);
        // The batch row needs all three key parts, as one batch of an item can lie in several
        // warehouses.
        const double b = readDouble(bRead, {code, batch, wh});
        sqlite3_reset(bRead);
        sqlite3_bind_double(bWrite, 1, b - q);
        Raw::text(bWrite, 2, code);
        Raw::text(bWrite, 3, batch);
        Raw::text(bWrite, 4, wh);
        sqlite3_step(bWrite);
        sqlite3_reset(bWrite);
    }

    // The time is the literal 10:00:00, matching the time set in itemisedCharge.
    sqlite3_stmt* charge =
        raw.prepare("insert into [划价收费] ([流水号],[科室],[日期],[姓名],[医师],[时间],[收费员]) "
                    "values(?1,?2,?3,?4,?5,'10:00:00',?6)");
    // Follows this table's column order, in which department and date come before the patient; the
    // desk charge header is ordered differently.
    const std::string ct[] = {s(c.number), s(c.department), day, s(c.patient), s(c.doctor), s(c.cashier)};
    for (int i = 0; i < 6; ++i)
        Raw::text(charge, i + 1, ct[i]);
    sqlite3_step(charge);
    sqlite3_stmt* line =
        raw.prepare("insert into [划价收费明细] ([流水号],[药品编码],[药品名称],[型号规格],[数量],"
                    "[单位],[单价],[收费金额]) values(?1,?2,?3,?4,?5,?6,?7,?8)");
    // A second pass over the same lines: here they become charge details under the receipt number,
    // where the first pass stored them under the sale document number.
    for (const documents::DocumentLine& l : c.lines) {
        Raw::text(line, 1, s(c.number));
        Raw::text(line, 2, s(l.goodsCode));
        Raw::text(line, 3, s(l.goodsName));
        Raw::text(line, 4, s(l.spec));
        sqlite3_bind_double(line, 5, l.quantity.toDouble());
        Raw::text(line, 6, s(l.unit));
        sqlite3_bind_double(line, 7, l.price.toDouble());
        sqlite3_bind_double(line, 8, l.amount.toDouble());
        sqlite3_step(line);
        sqlite3_reset(line);
    }
    raw.exec("delete from [临时单据]");
    raw.exec("commit");
    return bench::msSince(start);
}

void BM_SaveItemisedCharge10Drugs(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale("documents");
    session().OperatorName = kSuperUser;
    db::Connection& conn = dm.mainADOC;
    std::vector<Touched> touched;
    // Reads the stock that later undos restore, so no save of this charge may come before it.
    const ItemisedCharge c = itemisedCharge(conn, touched);
    if (int(c.lines.size()) < kLines) {
        state.SkipWithError("the warehouse holds fewer than 10 goods with stock");
        return;
    }
    // Stock is rewritten with the values just read, so this changes nothing there and clears
    // leftover documents of the bench day.
    undoItemised(conn, touched);
    bench::measurePair(state, {[&] { SaveItemisedCharge(conn, c); },
                               [&] { return rawItemised(conn.handle(), c); },
                               {},
                               [&] { undoItemised(conn, touched); }});
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_SaveItemisedCharge10Drugs)->Unit(benchmark::kMillisecond)->Iterations(30);

// --- the charge query of one month ---------------------------------------------------------------------

const QDate kFilledMonth(2031, 3, 1); // the month filled when the file holds no charges

// The month the query covers: the newest month of the generated desk charges, or kFilledMonth filled with a
// busy clinic's month (8,300 charges of 3 lines, 8,300 registrations), removed again when the set-up goes.
class ChargeMonth {
public:
    // Either adopts a month already in the file or fills one; m_filled records which, and the
    // destructor acts on it.
    explicit ChargeMonth(db::Connection& conn) : m_conn(conn) {
        const QVariant newest = conn.scalar("select max([收费日期]) from [门诊收费]");
        // A file with fewer than 1000 charges in all is too thin to measure, so it gets the filled
        // month too.
        if (newest.isValid() && conn.scalar("select count(*) from [门诊收费]").toInt() >= 1000) {
            // The first ten characters are the yyyy-MM-dd part, which drops a time that may follow
            // the date.
            const QDate last = QDate::fromString(newest.toString().left(10), Qt::ISODate);
            m_first = QDate(last.year(), last.month(), 1);
            return;
        }
        m_first = kFilledMonth;
        m_filled = true;
        conn.transaction([&] {
            // No columns are named, here and in the next insert, so the values must follow the
            // tables' own column order.
            db::Statement h(conn, "insert into [门诊收费] values(:l,:x,:k,:y,:d,'10:00:00',:c)");
            db::Statement l(conn, "insert into [门诊收费明细] values(:l,:i,:a)");
            db::Statement r(conn,
                            "insert into [门诊挂号] ([挂号日期],[挂号时间],[挂号科室],[挂号名称],[操作者]) "
                            "values(:d,'09:00:00',:k,'普通号',:c)");
            const char* departments[] = {"内科", "外科", "儿科", "妇科", "中医科"};
            for (int i = 0; i < 8300; ++i) {
                const QDate day = m_first.addDays(i % 31);
                // The day comes from i % 31 and the counter within it from i / 31 + 1, so no
                // number repeats. For i = 32 that is the second day and the second charge,
                // 3103020002.
                const QString number =
                    day.toString("yyMMdd") + QStringLiteral("%1").arg(i / 31 + 1, 4, 10, QChar('0'));
                const QString dept = QString::fromUtf8(departments[i % 5]);
                const QString cashier = QStringLiteral("收费员%1").arg(i % 4);
                h.reset();
                h.bind({{"l", number},
                        {"x", QStringLiteral("患者%1").arg(i)},
                        {"k", dept},
                        {"y", "王医生"},
                        {"d", day},
                        {"c", cashier}});
                h.exec();
                for (int j = 0; j < 3; ++j) {
                    l.reset();
                    // The three amounts are 5.5, 11 and 16.5, so each charge comes to 33.
                    l.bind({{"l", number}, {"i", QStringLiteral("项目%1").arg(j)}, {"a", 5.5 * (j + 1)}});
                    l.exec();
                }
                r.reset();
                r.bind({{"d", day}, {"k", dept}, {"c", cashier}});
                r.exec();
            }
        });
    }
    ~ChargeMonth() {
        // A month that was already in the file is left alone.
        if (!m_filled) return;
        m_conn.transaction([&] {
            const db::Params range{{"a", m_first}, {"b", last()}};
            // The lines carry no date and are reached through their headers, so they are deleted
            // before them.
            m_conn.exec("delete from [门诊收费明细] where [流水号] in (select [流水号] from [门诊收费] where "
                        "[收费日期] between :a and :b)",
                        range);
            m_conn.exec("delete from [门诊收费] where [收费日期] between :a and :b", range);
            m_conn.exec("delete from [门诊挂号] where [挂号日期] between :a and :b", range);
        });
    }
    QDate first() const { return m_first; }
    // One month on and a day back gives the last day whatever the month's length: 2031-03-01 goes
    // to 04-01 and then to 03-31.
    QDate last() const { return m_first.addMonths(1).addDays(-1); }

private:
    // Held by reference for use in the destructor, so the connection has to outlive this object.
    db::Connection& m_conn;
    QDate m_first;
    bool m_filled = false;
};

// "查询" of the charge query for one month, everyone chosen: the charges and their list, the first charge
// shown with its lines, and the month's registrations. Raw: the same four selects stepped.
void BM_ChargeQueryOneMonth(benchmark::State& state) {
    TkelbDMForm& dm = bench::openScale("documents");
    session().OperatorName = kSuperUser;
    db::Connection& conn = dm.mainADOC;
    // Declared before the form, so it is destroyed after it, and the filled rows stay in place as
    // long as the form exists.
    ChargeMonth month(conn);
    TsfcxForm form;
    form.prepare();
    form.DateEdit1->setDate(month.first());
    form.DateEdit2->setDate(month.last());
    const db::Params range{{"begintime", month.first().toString(Qt::ISODate)},
                           {"endtime", month.last().toString(Qt::ISODate)}};
    // The earliest charge of the month stands for the first one shown; the two single-charge
    // selects below take its number.
    const db::Params receipt{
        {"lsh", conn.scalar("select [流水号] from [门诊收费] where [收费日期]>=:begintime "
                            "and [收费日期]<=:endtime order by [收费日期] limit 1",
                            range)}};
    qint64 rows = 0;
    // The query needs no staging or undoing, so just the two sides are given. The raw time is the
    // sum of the four selects, leaving out the work between them.
    bench::measurePair(state, {[&] { form.query(); },
                               [&] {
                                   const bench::RawRun charges = bench::stepRaw(conn, kDeskChargesSql, range);
                                   const bench::RawRun one = bench::stepRaw(conn, kDeskChargeSql, receipt);
                                   const bench::RawRun lines =
                                       bench::stepRaw(conn, kDeskChargeLinesSql, receipt);
                                   const bench::RawRun regs = bench::stepRaw(conn, kRegistrationsSql, range);
                                   rows = charges.rows;
                                   return charges.ms + one.ms + lines.ms + regs.ms;
                               }});
    // The number of raw rows beside the number of list entries in the form lets a reader see how
    // much each side handled.
    state.counters["charges"] = double(rows);
    state.counters["listed"] = form.ListBox1->count();
}
BENCHMARK(BM_ChargeQueryOneMonth)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

// Uses the widgets application because the charge query creates a real form, and Qt needs a
// QApplication before any widget is built.
int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::App::Widgets);
}
