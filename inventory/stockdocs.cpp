/*
 * Stores transfers and loss or surplus documents from their work tables and sums what a work table
 * already takes from one batch. Both saves pass saveEntered a check, a header writer and a line
 * writer. It runs them in one transaction, in the order read, check, number, header, lines,
 * emptying, so an exception at any step leaves work table and stock as they were. The line writers
 * complete each line with its warehouse, and for losses and surpluses its price, before storing
 * and posting it.
 */
#include "inventory/stockdocs.h"

#include "documents/documents.h"
#include "documents/stockmodel.h"

#include <vector>

namespace kelb::inventory {

namespace {

// A line of a document's work table as its save reads it: the stock line with goods, quantity, batch, expiry
// and date set, and the columns the stored line copies.
struct EnteredLine {
    documents::StockLine stock;
    QVariant unit, spec, remark;
};

// The lines of a work table in table order.
std::vector<EnteredLine> readEntered(db::Connection& conn, const QString& workTable, bool withRemark,
                                     const QDate& date) {
    // The optional remark comes last, so the column indexes 0 to 6 hold with or without it.
    db::Statement lines(conn,
                        QStringLiteral("select [商品名称],[单位],[规格型号],[数量],[产品批号],[有效期至],"
                                       "[商品编号]%1 from [%2] order by rowid")
                            .arg(withRemark ? QStringLiteral(",[备注]") : QString(), workTable));
    std::vector<EnteredLine> entered;
    while (lines.next()) {
        EnteredLine line;
        documents::StockLine& s = line.stock;
        s.goodsName = lines.value(0).toString();
        line.unit = lines.value(1);
        line.spec = lines.value(2);
        s.quantity = Decimal::fromVariant(lines.value(3));
        s.batch = lines.value(4).toString();
        s.expiry = lines.value(5).toString();
        s.goodsCode = lines.value(6).toString();
        if (withRemark) line.remark = lines.value(7);
        s.date = date;
        entered.push_back(std::move(line));
    }
    return entered;
}

// What both saves do, in one transaction: the work table's lines read and checked (checkLines throws to
// refuse them, before anything is written), the day's number issued, the header written, each line handed
// over in table order, and the work table emptied. Returns the number.
template <class Check, class Header, class Line>
QString saveEntered(db::Connection& conn, const reference::NumberSeries& series, const QDate& date,
                    const QString& workTable, bool withRemark, Check checkLines, Header writeHeader,
                    Line writeLine) {
    QString number;
    conn.transaction([&] {
        // The lines are copied out before the first write, so the check judges them as a whole. An
        // empty work table still gets a number and a header unless checkLines throws.
        std::vector<EnteredLine> entered = readEntered(conn, workTable, withRemark, date);
        checkLines(entered);
        // Issued only after the check, so refused lines never get as far as taking a number.
        number = reference::IssueDocumentNumber(conn, series, date);
        const QString day = date.toString(Qt::ISODate);
        writeHeader(number, day);
        for (EnteredLine& line : entered)
            writeLine(line, number, day);
        // Part of the same transaction: if a line fails to post, the entered lines are still there
        // to be saved again.
        conn.exec(QStringLiteral("delete from [%1]").arg(workTable));
    });
    return number;
}

// The transfer line dialog's batch rule, on the stock the out warehouse holds at the save: the lines of one
// goods item and batch together take no more than the batch holds there.
void refuseTransferShortage(db::Connection& conn, const QString& outWarehouse,
                            const std::vector<EnteredLine>& entered) {
    std::vector<documents::DocumentLine> lines;
    lines.reserve(entered.size());
    for (const EnteredLine& e : entered) {
        documents::DocumentLine l;
        l.goodsCode = e.stock.goodsCode;
        l.goodsName = e.stock.goodsName;
        l.batch = e.stock.batch;
        l.quantity = e.stock.quantity;
        lines.push_back(std::move(l));
    }
    // With 10 in the batch, two lines of 6 and 5 each fit alone but together ask for 11, so the
    // save is refused. The throw leaves saveEntered before a number is issued.
    if (auto shortage = documents::CheckBatchStock(conn, outWarehouse, lines))
        throw documents::DocumentRefused(
            documents::batchShortageText(*shortage, QStringLiteral("库存数量小于库存调拨数量，不允许调拨！"),
                                         QStringLiteral("调拨数量：")),
            shortage->line);
}

} // namespace

// --- Transfers ---

const reference::NumberSeries& transferSeries() {
    static const reference::NumberSeries series{"DB", "调拨单", "调拨单号", "调拨日期"};
    return series;
}

QString transferRemark(const QString& outWarehouse, const QString& inWarehouse, const QString& remark) {
    // One arg call fills in all three values, so a %1 inside a warehouse name is not replaced
    // again. An empty remark leaves the blank after the bracket.
    return QStringLiteral("(\"%1\"调入\"%2\") %3").arg(outWarehouse, inWarehouse, remark.trimmed());
}

QString SaveTransfer(db::Connection& conn, const TransferHeader& header) {
    db::Statement insert(conn, "insert into [调拨单明细] ([调拨日期],[调拨单号],[商品编号],[商品名称],[数量],"
                               "[单位],[规格型号],[产品批号],[有效期至]) "
                               "values(:dbrq,:dbdh,:spbh,:spmc,:sl,:dw,:ggxh,:cpph,:yxqz)");
    return saveEntered(
        conn, transferSeries(), header.date, QStringLiteral("临时借货单"), false,
        [&](const std::vector<EnteredLine>& entered) {
            refuseTransferShortage(conn, header.outWarehouse, entered);
        },
        [&](const QString& number, const QString& day) {
            conn.exec(
                "insert into [调拨单] ([调拨单号],[调出仓库],[调入仓库],[调拨日期],[经办人],[操作员],[备注]) "
                "values(:dbdh,:dcck,:drck,:dbrq,:jbr,:czy,:bz)",
                {{"dbdh", number},
                 {"dcck", header.outWarehouse},
                 {"drck", header.inWarehouse},
                 {"dbrq", day},
                 {"jbr", header.handler},
                 {"czy", header.operatorName},
                 {"bz", header.remark}});
        },
        [&](EnteredLine& line, const QString& number, const QString& day) {
            documents::StockLine& s = line.stock;
            // The posting needs both ends, the warehouse the stock leaves and the one it enters.
            // Neither is read from the work table; both come from the header.
            s.warehouse = header.outWarehouse;
            s.warehouseEntered = header.inWarehouse;
            // From the second line on the statement has already run, so it is reset before it
            // takes new values.
            insert.reset();
            insert.bind({{"dbrq", day},
                         {"dbdh", number},
                         {"spbh", s.goodsCode},
                         {"spmc", s.goodsName},
                         {"sl", s.quantity.toVariant()},
                         {"dw", line.unit},
                         {"ggxh", line.spec},
                         {"cpph", s.batch},
                         {"yxqz", s.expiry}});
            insert.exec();
            documents::PostStockLine(conn, documents::StockKind::Transfer, s);
        });
}

// --- Loss and surplus ---

const LossKindInfo& lossKindInfo(LossKind kind) {
    static const LossKindInfo loss{"BS", "报损单", "报损单明细", "报损单号", "报损日期", "商品报损"};
    static const LossKindInfo surplus{"BY", "报溢单", "报溢单明细", "报溢单号", "报溢日期", "商品报溢"};
    // Any kind other than Loss gets the surplus names. Both records are static, so the returned
    // reference stays valid.
    return kind == LossKind::Loss ? loss : surplus;
}

reference::NumberSeries lossSeries(LossKind kind) {
    const LossKindInfo& k = lossKindInfo(kind);
    return {k.prefix, k.headerTable, k.numberColumn, k.dateColumn};
}

QString SaveLossDocument(db::Connection& conn, LossKind kind, const LossHeader& header) {
    const LossKindInfo& k = lossKindInfo(kind);
    db::Statement cost(conn, "select [成本价] from [商品信息] where [商品编号]=:spbh");
    // The date column comes first and the number column second, matching :rq,:dh; the header
    // insert below has them the other way round. Names come from LossKindInfo, entered values are
    // bound.
    db::Statement insert(conn,
                         QStringLiteral("insert into [%1] ([%2],[%3],[商品编号],[商品名称],[单价],[数量],"
                                        "[总金额],[单位],[规格型号],[产品批号],[有效期至],[备注]) "
                                        "values(:rq,:dh,:spbh,:spmc,:dj,:sl,:zje,:dw,:ggxh,:cpph,:yxqz,:bz)")
                             .arg(k.linesTable, k.dateColumn, k.numberColumn));
    return saveEntered(
        conn, lossSeries(kind), header.date, QStringLiteral("临时报损单"), true,
        // A loss or surplus has no stock limit: a loss may take a batch below zero.
        [](const std::vector<EnteredLine>&) {},
        [&](const QString& number, const QString& day) {
            conn.exec(QStringLiteral("insert into [%1] ([%2],[%3],[仓库名称],[经办人],[操作员],[备注]) "
                                     "values(:dh,:rq,:ckmc,:jbr,:czy,:bz)")
                          .arg(k.headerTable, k.numberColumn, k.dateColumn),
                      {{"dh", number},
                       {"rq", day},
                       {"ckmc", header.warehouse},
                       {"jbr", header.handler},
                       {"czy", header.operatorName},
                       {"bz", header.remark}});
        },
        [&](EnteredLine& line, const QString& number, const QString& day) {
            documents::StockLine& s = line.stock;
            s.warehouse = header.warehouse;
            cost.reset();
            cost.bind({{"spbh", s.goodsCode}});
            // A code not in 商品信息 gives price 0, and so amount 0, instead of refusing the line. The
            // price is copied into the stored line, so a later change of the cost price does not
            // reach it.
            s.price = cost.next() ? Decimal::fromVariant(cost.value(0)) : Decimal();
            // Rounded to cents with halves to even: 0.05 times 2.5 is 0.125 and is stored as 0.12.
            s.amount = lineAmount(s.price, s.quantity);
            insert.reset();
            insert.bind({{"rq", day},
                         {"dh", number},
                         {"spbh", s.goodsCode},
                         {"spmc", s.goodsName},
                         {"dj", s.price.toVariant()},
                         {"sl", s.quantity.toVariant()},
                         {"zje", s.amount.toVariant()},
                         {"dw", line.unit},
                         {"ggxh", line.spec},
                         {"cpph", s.batch},
                         {"yxqz", s.expiry},
                         {"bz", line.remark}});
            insert.exec();
            // The quantity goes in with the same sign for both kinds; the StockKind alone tells a
            // loss from a surplus.
            documents::PostStockLine(
                conn, kind == LossKind::Loss ? documents::StockKind::Loss : documents::StockKind::Surplus, s);
        });
}

// --- Line dialogs ---

Decimal stagedFromBatch(const db::Dataset& rows, const QString& goodsCode, const QString& batch,
                        int exceptRow) {
    Decimal sum;
    // A dataset that is not open counts as having no rows, so the sum is 0.
    if (!rows.isOpen()) return sum;
    const int code = rows.fieldIndex(QStringLiteral("商品编号"));
    const int lot = rows.fieldIndex(QStringLiteral("产品批号"));
    const int qty = rows.fieldIndex(QStringLiteral("数量"));
    // Batches are compared without outer blanks on both sides, goods codes exactly as given.
    const QString wanted = batch.trimmed();
    for (int r = 0; r < rows.recordCount(); ++r) {
        // Lets a caller that changes a row leave out its old quantity. With rows of 3 and 4 for
        // the batch the sum is 7; with exceptRow 1, the second row, it is 3. Rows count from 0, so
        // -1 matches none.
        if (r == exceptRow) continue;
        if (rows.value(r, code).toString() != goodsCode || rows.value(r, lot).toString().trimmed() != wanted)
            continue;
        sum += Decimal::fromVariant(rows.value(r, qty));
    }
    return sum;
}

} // namespace kelb::inventory
