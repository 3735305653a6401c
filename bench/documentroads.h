#pragma once
// The roads that the purchase and the sale benchmarks time alike, at the documents scale: the saves of
// goods documents beside their statements replayed raw, the header of a saved document, the views of a
// document query opened for the last days of the generated file and its whole 查询, and the opening and the
// search of an add-goods dialog. Each is given the form or dialog of its kind and what differs in its SQL.
#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "documents/documentquery.h"
#include "documents/documents.h"
#include "platform/db/dataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"

#include <QTabWidget>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace kelb::bench {

// The header of a document saved audited by 张三 as 超级用户: the lines' amounts due, 10 of them left owing.
inline documents::DocumentHeader owingTenHeader(const std::vector<documents::DocumentLine>& lines,
                                                const QDate& date, const QString& partner,
                                                const QString& warehouse) {
    documents::DocumentHeader h;
    h.date = date;
    h.partner = partner;
    h.warehouse = warehouse;
    h.handler = QStringLiteral("张三");
    h.operatorName = QStringLiteral("超级用户");
    for (const documents::DocumentLine& l : lines)
        h.due += l.amount;
    h.paid = h.due - Decimal(10);
    h.debt = Decimal(10);
    return h;
}

// n lines of different goods items, priced and counted by their place. Incoming: half of them into batches
// the warehouse already holds, half into new ones. Outgoing: each from a batch of the warehouse that holds
// at least 3, the most any line takes.
inline std::vector<documents::DocumentLine> benchLines(db::Connection& conn, const QString& warehouse, int n,
                                                       bool outgoing) {
    std::vector<documents::DocumentLine> lines;
    db::Statement st(conn, outgoing ? "select g.[商品编号],g.[商品名称],g.[规格型号],g.[单位],b.[产品批号],"
                                      "min(b.[有效期至]) from [商品信息] g join [批号库存] b on "
                                      "b.[商品编号]=g.[商品编号] and b.[仓库名称]=:w and b.[库存数量]>=3 "
                                      "group by g.[商品编号] order by g.[商品编号] limit :n"
                                    : "select g.[商品编号],g.[商品名称],g.[规格型号],g.[单位],b.[产品批号],"
                                      "b.[有效期至] from [商品信息] g left join [批号库存] b on "
                                      "b.[商品编号]=g.[商品编号] and b.[仓库名称]=:w group by g.[商品编号] "
                                      "order by g.[商品编号] limit :n");
    st.bind({{"w", warehouse}, {"n", n}});
    int i = 0;
    while (st.next()) {
        documents::DocumentLine l;
        l.goodsCode = st.value(0).toString();
        l.goodsName = st.value(1).toString();
        l.spec = st.value(2).toString();
        l.unit = st.value(3).toString();
        l.price = Decimal::fromDouble(outgoing ? 2.5 + i % 9 : 1.25 + i % 7);
        l.quantity = Decimal(1 + i % (outgoing ? 3 : 5));
        l.amount = lineAmount(l.price, l.quantity);
        const bool known = outgoing || (i % 2 == 0 && !st.value(4).isNull());
        l.batch = known ? st.value(4).toString() : QStringLiteral("BENCH%1").arg(i);
        l.expiry = known ? st.value(5).toString() : QStringLiteral("2030-01");
        lines.push_back(l);
        ++i;
    }
    return lines;
}

inline QStringList goodsOf(const std::vector<documents::DocumentLine>& lines) {
    QStringList codes;
    for (const documents::DocumentLine& l : lines)
        codes << l.goodsCode;
    return codes;
}

// What a goods document's save writes: the documents of :day (their lines first, then the registers'
// rows and the headers), the header :source (a returned document), the stock rows of the lines' goods and
// the partner's balance row (`partnerTable` keyed by `partnerColumn` = :partner).
inline std::vector<KeptRows::Scope> documentScopes(const QStringList& registers, const QString& partnerTable,
                                                   const QString& partnerColumn) {
    const QString ofGoods = QStringLiteral("[商品编号] in (select [商品编号] from temp.[kept_goods])");
    std::vector<KeptRows::Scope> scopes{
        {"单据明细", "[单据号] in (select [单据号] from main.[单据汇总] where [开单日期]=:day)"}};
    for (const QString& r : registers)
        scopes.push_back({r, "[开单日期]=:day"});
    scopes.push_back({"单据汇总", "[开单日期]=:day or [单据号]=:source"});
    for (const char* t : {"商品信息", "商品库存", "批号库存"})
        scopes.push_back({QString::fromUtf8(t), ofGoods});
    scopes.push_back({partnerTable, "[" + partnerColumn + "]=:partner"});
    return scopes;
}

// Where one side's save benchmarks write: a warehouse, a day that holds no generated document, a partner.
struct BenchSide {
    QString warehouse;
    QDate day;
    QString partner;
    bool customerSide;
};

// A road over the documents of a side: state.range(0) lines (outgoing: from batches that hold them) under
// the header owingTenHeader gives. `stage` (untimed, may be empty) runs before each run and may give a
// document number (a pending order to act on); `act` is the road, timed beside its statements replayed
// raw. Everything either writes is put back after each run.
using DocumentStep = std::function<void(db::Connection&, const std::vector<documents::DocumentLine>&,
                                        const documents::DocumentHeader&, QString& number)>;
inline void documentRoad(benchmark::State& state, const BenchSide& side, bool outgoing,
                         const QStringList& registers, const DocumentStep& stage, const DocumentStep& act) {
    db::Connection& conn = openScale(bench::documentsScale()).mainADOC;
    const auto lines = benchLines(conn, side.warehouse, int(state.range(0)), outgoing);
    const documents::DocumentHeader header = owingTenHeader(lines, side.day, side.partner, side.warehouse);
    KeptRows kept(conn, goodsOf(lines),
                  documentScopes(registers, side.customerSide ? "客户" : "供货商",
                                 side.customerSide ? "客户名称" : "供货商名称"),
                  {{"day", header.date.toString(Qt::ISODate)},
                   {"source", header.sourceNumber},
                   {"partner", header.partner}});
    QString number;
    measureSave(
        state, conn, [&] { act(conn, lines, header, number); },
        [&] {
            kept.keep();
            if (stage) stage(conn, lines, header, number);
        },
        [&] { kept.restore(); });
    state.counters["lines"] = double(lines.size());
}

// Saving a document of `kind`.
inline void saveDocumentRoad(benchmark::State& state, const BenchSide& side, documents::DocumentKind kind,
                             bool outgoing, const QStringList& registers) {
    documentRoad(state, side, outgoing, registers, {},
                 [kind](db::Connection& conn, const auto& lines, const auto& header, QString&) {
                     documents::SaveDocument(conn, kind, header, lines);
                 });
}

// Auditing a pending order of `pendingKind`, saved untimed before each run.
inline void auditOrderRoad(benchmark::State& state, const BenchSide& side,
                           documents::DocumentKind pendingKind, bool outgoing, const QStringList& registers) {
    documentRoad(
        state, side, outgoing, registers,
        [pendingKind](db::Connection& conn, const auto& lines, const auto& header, QString& number) {
            number = documents::SaveDocument(conn, pendingKind, header, lines);
        },
        [](db::Connection& conn, const auto&, const auto& header, QString& number) {
            documents::AuditPendingOrder(conn, number, header.paid, header.debt, Decimal());
        });
}

enum class QueryView { Documents, Summary, Lines };

// The day `sql` (a max over [开单日期]) gives, so that the ranges hold the same rows on every run.
inline QDate newestDay(TkelbDMForm& dm, const QString& sql) {
    return QDate::fromString(dm.mainADOC.scalar(sql).toString(), "yyyy-MM-dd");
}

// The query's parameters for the `days` before `to` up to `to`.
inline db::Params lastDays(const QDate& to, int days) {
    return {{"time1", to.addDays(-days).toString("yyyy-MM-dd")}, {"time2", to.toString("yyyy-MM-dd")}};
}

// One view of a query form (opened with prepare(2)) reopened for the range, its grid attached, as 查询
// reopens it. Reports the view's rows.
template <class Form>
void queryViewRoad(benchmark::State& state, const QString& newestDaySql, QueryView view, int days) {
    TkelbDMForm& dm = openScale(bench::documentsScale());
    Form form;
    form.prepare(2);
    const db::Params range = lastDays(newestDay(dm, newestDaySql), days);
    const documents::DocumentQueryKind& kind = form.queryKind();
    db::Dataset& ds = view == QueryView::Documents ? *kind.documents
                      : view == QueryView::Summary ? *kind.summary
                                                   : *kind.lineList;
    ui::DataGrid* grid = view == QueryView::Documents ? form.DBGrid1
                         : view == QueryView::Summary ? form.DBGrid3
                                                      : form.DBGrid5;
    int rows = 0;
    measureRatio(state, dm.mainADOC,
                 {ds.sql(), range,
                  [&] {
                      ds.close();
                      ds.setParams(range);
                      ds.open();
                      ui::SetupGridColumns(*grid, {}, {});
                      rows = ds.recordCount();
                  },
                  [&] { ds.close(); }});
    state.counters["rows"] = rows;
}

// The whole 查询 of a query form on its document page: the document list and the first document's lines
// (raw: the document list's SQL). With `everyPage`, the summary and line list pages are then shown too, each
// reading its lists when first shown (raw: the three lists' SQL).
template <class Form>
void queryButtonRoad(benchmark::State& state, const QString& newestDaySql, int days, bool everyPage = false) {
    TkelbDMForm& dm = openScale(bench::documentsScale());
    Form form;
    form.prepare(2);
    const QDate to = newestDay(dm, newestDaySql);
    form.DateEdit1->setDate(to.addDays(-days));
    form.DateEdit2->setDate(to);
    const db::Params range = lastDays(to, days);
    const documents::DocumentQueryKind& kind = form.queryKind();
    measurePair(state, {[&] {
                            form.query();
                            if (!everyPage) return;
                            form.showPage(1);
                            form.showPage(2);
                        },
                        [&] {
                            double ms = stepRaw(dm.mainADOC, kind.documents->sql(), range).ms;
                            if (everyPage)
                                ms += stepRaw(dm.mainADOC, kind.summary->sql(), range).ms +
                                      stepRaw(dm.mainADOC, kind.lineList->sql(), range).ms;
                            return ms;
                        },
                        {},
                        [&] { form.showPage(0); }});
}

// What a document form's entry tab reads when it opens: the warehouses and employees of its boxes, the
// day's highest number of its register and the emptied work table, each stepped raw (the emptying as its
// delete). `numberRegister` as "进货单号".
inline double rawEntryOpenMs(db::Connection& conn, const QString& numberRegister) {
    double ms = 0;
    ms += stepRaw(conn, QStringLiteral("select [仓库名称] from [仓库]")).ms;
    ms += stepRaw(conn, QStringLiteral("select [员工姓名] from [员工信息]")).ms;
    ms += stepRaw(conn,
                  QStringLiteral("select max([单据号]) from [%1] where [开单日期]=:d").arg(numberRegister),
                  {{"d", QDate::currentDate().toString(Qt::ISODate)}})
              .ms;
    ms += stepRaw(conn, QStringLiteral("delete from [临时单据]")).ms;
    ms += stepRaw(conn, QStringLiteral("select * from [临时单据]")).ms;
    return ms;
}

// A document form (purchase, sale) opened as the main window opens it: built, prepared, shown and painted
// on its entry tab; beside what it reads, stepped raw.
template <class Form> void formOpenRoad(benchmark::State& state, const QString& numberRegister) {
    TkelbDMForm& dm = openScale(bench::documentsScale());
    std::unique_ptr<Form> form;
    measurePair(state, {[&] {
                            form = std::make_unique<Form>();
                            form->prepare();
                            form->show();
                            QApplication::processEvents();
                        },
                        [&] { return rawEntryOpenMs(dm.mainADOC, numberRegister); },
                        {},
                        [&] {
                            if (!form) return;
                            form->reject();
                            form.reset();
                            QApplication::processEvents();
                        }});
}

// The pending tab of an opened document form shown for the first time and painted: the pending orders
// read, the first one's lines below; beside the same two selections stepped raw.
template <class Form> void pendingTabRoad(benchmark::State& state) {
    TkelbDMForm& dm = openScale(bench::documentsScale());
    std::unique_ptr<Form> form;
    db::Dataset* orders = nullptr;
    measurePair(state, {[&] {
                            form->PageControl1->setCurrentIndex(1);
                            QApplication::processEvents();
                        },
                        [&] {
                            const QString sql = orders->sql();
                            const RawRun list = stepRaw(dm.mainADOC, sql);
                            const QString first = dm.mainADOC.scalar(sql).toString();
                            return list.ms + stepRaw(dm.mainADOC, dm.ADOQ_djmxdjh.sql(), {{"djh", first}}).ms;
                        },
                        [&] {
                            form = std::make_unique<Form>();
                            form->prepare();
                            form->show();
                            QApplication::processEvents();
                            orders = form->DBGrid2->dataset();
                        },
                        [&] {
                            if (!form) return;
                            form->reject();
                            form.reset();
                            QApplication::processEvents();
                        }});
    state.counters["orders"] = orders ? orders->recordCount() : 0;
}

// The price an add-goods dialog lists: its column, and the heading it is listed under when it has one of
// its own ("[最近进价]" as "[参考进价]").
struct ListedPrice {
    QString column;
    QString heading = {};
    QString listed() const { return heading.isEmpty() ? column : column + " as " + heading; }
};

// What an add-goods dialog's opener reads: the two goods lists and the purchased goods, each stepped raw.
inline double rawAddGoodsOpenMs(db::Connection& conn, const ListedPrice& price) {
    double ms = 0;
    for (const QString& sql :
         {QStringLiteral("select [商品编号],[商品名称],[简拼],[单位],[规格型号] as [规格],%1,"
                         "[库存数量] as [库存数] from [商品信息] order by [商品编号]")
              .arg(price.listed()),
          QStringLiteral("select [商品编号],[商品名称],[简拼],[单位],%1,[规格型号] as [规格],"
                         "[库存数量] as [库存数],[类别编号] from [商品信息] order by [商品编号]")
              .arg(price.listed()),
          kelbDM().ADODS_zjjh.sql(), QStringLiteral("select * from [商品类型]")})
        ms += stepRaw(conn, sql).ms;
    return ms;
}

// The add-goods dialog opened over all goods (prepare(1, warehouse)) and closed, beside what it reads.
template <class Dialog>
void addGoodsOpenRoad(benchmark::State& state, const ListedPrice& price, const QString& warehouse) {
    TkelbDMForm& dm = openScale(bench::documentsScale());
    std::vector<double> program, raw;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto dialog = std::make_unique<Dialog>();
        dialog->prepare(1, warehouse);
        program.push_back(t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        dialog->reject();
        dialog.reset();
        raw.push_back(rawAddGoodsOpenMs(dm.mainADOC, price));
        state.ResumeTiming();
    }
    state.counters["program_ms"] = median(program);
    state.counters["raw_ms"] = median(raw);
    state.counters["ratio"] = median(program) / median(raw);
    state.counters["goods"] = dm.mainADOC.scalar("select count(*) from [商品信息]").toDouble();
}

// One change of an add-goods dialog's search text over both goods lists; raw: the same test as SQL over
// both lists.
template <class Dialog>
void addGoodsSearchRoad(benchmark::State& state, const ListedPrice& price, const QString& warehouse) {
    TkelbDMForm& dm = openScale(bench::documentsScale());
    Dialog dialog;
    dialog.prepare(1, warehouse);
    const QStringList texts = {"阿", "12", "AM", "9", "维生", ""};
    const QString sql = QStringLiteral("select [商品编号],[商品名称],[简拼],[单位],[规格型号],%1,[库存数量] "
                                       "from [商品信息] where [商品编号] like :t or [商品名称] like :t or "
                                       "[简拼] like :t order by [商品编号]")
                            .arg(price.column);
    std::vector<double> program, raw;
    int i = 0;
    for (auto _ : state) {
        const QString text = texts[i++ % texts.size()];
        QElapsedTimer t;
        t.start();
        dialog.Edit1->setText(text);
        program.push_back(t.nsecsElapsed() / 1e6);
        state.PauseTiming();
        raw.push_back(stepRaw(dm.mainADOC, sql, {{"t", "%" + text + "%"}}).ms * 2);
        state.ResumeTiming();
    }
    dialog.reject();
    state.counters["program_ms"] = median(program);
    state.counters["raw_ms"] = median(raw);
    state.counters["ratio"] = median(program) / median(raw);
}

} // namespace kelb::bench
