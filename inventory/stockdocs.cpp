#include "inventory/stockdocs.h"

#include "purchasing/stockmodel.h"

namespace kelb::inventory {

namespace {

QString dateText(const QDate& date) {
    return date.toString(Qt::ISODate);
}

} // namespace

// --- Transfers ---

const NumberSeries& transferSeries() {
    static const NumberSeries series{"DB", "调拨单", "调拨单号", "调拨日期"};
    return series;
}

QString transferRemark(const QString& outWarehouse, const QString& inWarehouse, const QString& remark) {
    return QStringLiteral("(\"%1\"调入\"%2\") %3").arg(outWarehouse, inWarehouse, remark.trimmed());
}

QString SaveTransfer(db::Connection& conn, const TransferHeader& header) {
    QString number;
    conn.transaction([&] {
        number = IssueDayNumber(conn, transferSeries(), header.date);
        const QString day = dateText(header.date);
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
        db::Statement lines(conn,
                            "select [商品名称],[单位],[规格型号],[数量],[产品批号],[有效期至],[商品编号] "
                            "from [临时借货单] order by rowid");
        db::Statement insert(conn,
                             "insert into [调拨单明细] ([调拨日期],[调拨单号],[商品编号],[商品名称],[数量],"
                             "[单位],[规格型号],[产品批号],[有效期至]) "
                             "values(:dbrq,:dbdh,:spbh,:spmc,:sl,:dw,:ggxh,:cpph,:yxqz)");
        while (lines.next()) {
            purchasing::StockLine s;
            s.goodsName = lines.value(0).toString();
            s.quantity = Decimal::fromVariant(lines.value(3));
            s.batch = lines.value(4).toString();
            s.expiry = lines.value(5).toString();
            s.goodsCode = lines.value(6).toString();
            s.warehouse = header.outWarehouse;
            s.warehouseEntered = header.inWarehouse;
            s.date = header.date;
            insert.reset();
            insert.bind({{"dbrq", day},
                         {"dbdh", number},
                         {"spbh", s.goodsCode},
                         {"spmc", s.goodsName},
                         {"sl", s.quantity.toVariant()},
                         {"dw", lines.value(1)},
                         {"ggxh", lines.value(2)},
                         {"cpph", s.batch},
                         {"yxqz", s.expiry}});
            insert.exec();
            purchasing::PostStockLine(conn, purchasing::StockKind::Transfer, s);
        }
        conn.exec("delete from [临时借货单]");
    });
    return number;
}

// --- Loss and surplus ---

const LossKindInfo& lossKindInfo(LossKind kind) {
    static const LossKindInfo loss{"BS", "报损单", "报损单明细", "报损单号", "报损日期", "商品报损"};
    static const LossKindInfo surplus{"BY", "报溢单", "报溢单明细", "报溢单号", "报溢日期", "商品报溢"};
    return kind == LossKind::Loss ? loss : surplus;
}

NumberSeries lossSeries(LossKind kind) {
    const LossKindInfo& k = lossKindInfo(kind);
    return {k.prefix, k.headerTable, k.numberColumn, k.dateColumn};
}

QString SaveLossDocument(db::Connection& conn, LossKind kind, const LossHeader& header) {
    const LossKindInfo& k = lossKindInfo(kind);
    QString number;
    conn.transaction([&] {
        number = IssueDayNumber(conn, lossSeries(kind), header.date);
        const QString day = dateText(header.date);
        conn.exec(QStringLiteral("insert into [%1] ([%2],[%3],[仓库名称],[经办人],[操作员],[备注]) "
                                 "values(:dh,:rq,:ckmc,:jbr,:czy,:bz)")
                      .arg(k.headerTable, k.numberColumn, k.dateColumn),
                  {{"dh", number},
                   {"rq", day},
                   {"ckmc", header.warehouse},
                   {"jbr", header.handler},
                   {"czy", header.operatorName},
                   {"bz", header.remark}});
        db::Statement lines(
            conn, "select [商品名称],[单位],[规格型号],[数量],[产品批号],[有效期至],[备注],[商品编号] "
                  "from [临时报损单] order by rowid");
        db::Statement cost(conn, "select [成本价] from [商品信息] where [商品编号]=:spbh");
        db::Statement insert(
            conn, QStringLiteral("insert into [%1] ([%2],[%3],[商品编号],[商品名称],[单价],[数量],"
                                 "[总金额],[单位],[规格型号],[产品批号],[有效期至],[备注]) "
                                 "values(:rq,:dh,:spbh,:spmc,:dj,:sl,:zje,:dw,:ggxh,:cpph,:yxqz,:bz)")
                      .arg(k.linesTable, k.dateColumn, k.numberColumn));
        while (lines.next()) {
            purchasing::StockLine s;
            s.goodsName = lines.value(0).toString();
            s.quantity = Decimal::fromVariant(lines.value(3));
            s.batch = lines.value(4).toString();
            s.expiry = lines.value(5).toString();
            s.goodsCode = lines.value(7).toString();
            s.warehouse = header.warehouse;
            s.date = header.date;
            cost.reset();
            cost.bind({{"spbh", s.goodsCode}});
            s.price = cost.next() ? Decimal::fromVariant(cost.value(0)) : Decimal();
            s.amount = lineAmount(s.price, s.quantity);
            insert.reset();
            insert.bind({{"rq", day},
                         {"dh", number},
                         {"spbh", s.goodsCode},
                         {"spmc", s.goodsName},
                         {"dj", s.price.toVariant()},
                         {"sl", s.quantity.toVariant()},
                         {"zje", s.amount.toVariant()},
                         {"dw", lines.value(1)},
                         {"ggxh", lines.value(2)},
                         {"cpph", s.batch},
                         {"yxqz", s.expiry},
                         {"bz", lines.value(6)}});
            insert.exec();
            purchasing::PostStockLine(
                conn, kind == LossKind::Loss ? purchasing::StockKind::Loss : purchasing::StockKind::Surplus,
                s);
        }
        conn.exec("delete from [临时报损单]");
    });
    return number;
}

// --- Line dialogs ---

Decimal stagedFromBatch(const db::Dataset& rows, const QString& goodsCode, const QString& batch,
                        int exceptRow) {
    Decimal sum;
    if (!rows.isOpen()) return sum;
    const int code = rows.fieldIndex(QStringLiteral("商品编号"));
    const int lot = rows.fieldIndex(QStringLiteral("产品批号"));
    const int qty = rows.fieldIndex(QStringLiteral("数量"));
    const QString wanted = batch.trimmed();
    for (int r = 0; r < rows.recordCount(); ++r) {
        if (r == exceptRow) continue;
        if (rows.value(r, code).toString() != goodsCode || rows.value(r, lot).toString().trimmed() != wanted)
            continue;
        sum += Decimal::fromVariant(rows.value(r, qty));
    }
    return sum;
}

} // namespace kelb::inventory
