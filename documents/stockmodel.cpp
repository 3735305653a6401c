/*
 * Turns a document line into changes of three stored records: the goods item's totals and cost
 * price, the warehouse row and the batch row. PostStockLine opens the transaction and
 * postStockLine runs the steps inside it, with stockChange turning the kind into a signed
 * quantity. Each step reads the present value, computes the new one in Decimal and writes it back,
 * so later lines build on what earlier ones stored. PostPartnerBalance follows the same read and
 * write pattern for money owed, and the last two functions supply expiry text and a default batch
 * for line entry.
 */
#include "documents/stockmodel.h"

#include "platform/core/clock.h"

#include <optional>

namespace kelb::documents {

namespace {

// Digits kept for the unrounded moving average; the column stores it as computed to this precision.
constexpr int kUnroundedCostDecimals = 10;

// The first row's values, or nothing when the query finds no row.
std::optional<QVariantList> readRow(db::Connection& conn, const QString& sql, const db::Params& params) {
    // The statement is local and the values are copied out, so it is gone before the caller writes
    // to the row it has just read.
    db::Statement st(conn, sql);
    st.bind(params);
    // No row is kept apart from a row that holds NULL: the warehouse and batch steps insert in the
    // first case and update in the second.
    if (!st.next()) return std::nullopt;
    QVariantList values;
    for (int i = 0; i < st.columnCount(); ++i)
        values.append(st.value(i));
    return values;
}

// Purchase returns and purchase reversals fall outside, so they change neither the last purchase
// price nor the purchase date of an existing row.
bool isPurchase(StockKind k) {
    return k == StockKind::Purchase || k == StockKind::PurchaseAudit;
}

// These are the kinds that move the sales totals of the goods item; both directions belong here,
// and postGoods picks the sign.
bool isSalesKind(StockKind k) {
    return k == StockKind::Sale || k == StockKind::ItemisedCharge || k == StockKind::CustomerReturn ||
           k == StockKind::SalesReversal;
}

// Quantity added to stock by the line: goods coming in are positive.
Decimal stockChange(StockKind kind, const Decimal& q) {
    // The kind's sign works on top of the quantity's own: a sales reversal with quantity 5 puts 5
    // back, one with −5 takes 5 out. A new StockKind without a case of its own would count as
    // outgoing.
    switch (kind) {
    case StockKind::Purchase:
    case StockKind::PurchaseAudit:
    case StockKind::CustomerReturn:
    case StockKind::Surplus:
    case StockKind::SalesReversal:
        return q;
    default:
        return -q;
    }
}

// (old quantity × old cost ± amount) ÷ new quantity.
Decimal movingAverage(const Decimal& oldQty, const Decimal& oldCost, const Decimal& value,
                      const Decimal& newQty, int decimals) {
    // An empty or overdrawn stock has no meaningful average, and a price above the average can push it below
    // zero: in both cases the old cost stays.
    if (newQty.isZero() || newQty.isNegative()) return oldCost;
    // The caller passes the amount with its sign. For 10 in stock at 2 and 5 bought for 20 this is
    // (20 + 20) ÷ 15, which is 2.667 to three decimals. For 10 at 2 and 5 returned for 30 it is
    // −10 ÷ 5, so the old cost of 2 is kept.
    const Decimal cost = (oldQty * oldCost + value).divided(newQty, decimals, Rounding::HalfEven);
    return cost.isNegative() ? oldCost : cost;
}

// Reads the four figures once, works out the new quantity and then runs the one update that fits
// the kind, so columns a kind does not move are never rewritten. Without a goods row the figures
// start at zero and the update matches nothing.
void postGoods(db::Connection& conn, StockKind kind, const StockLine& line) {
    auto row = readRow(
        conn, "select [库存数量],[成本价],[销售总数],[销售总额] from [商品信息] where [商品编号]=:spbh",
        {{"spbh", line.goodsCode}});
    Decimal qty, cost, soldQty, soldAmount;
    if (row) {
        qty = Decimal::fromVariant((*row)[0]);
        cost = Decimal::fromVariant((*row)[1]);
        soldQty = Decimal::fromVariant((*row)[2]);
        soldAmount = Decimal::fromVariant((*row)[3]);
    }
    const Decimal& q = line.quantity;
    const Decimal newQty = qty + stockChange(kind, q);
    // These two parameters serve all the updates below; each branch adds just the names its own
    // statement uses.
    db::Params p{{"spbh", line.goodsCode}, {"kcsl", newQty.toVariant()}};

    if (isPurchase(kind)) {
        const bool audit = kind == StockKind::PurchaseAudit;
        p["zjjj"] = line.price.toVariant();
        // The stock before the line weighs the old cost and the stock after it is the divisor, so
        // both quantities are passed.
        p["cbj"] =
            movingAverage(qty, cost, line.amount, newQty, audit ? 3 : kUnroundedCostDecimals).toVariant();
        p["jhrq"] = audit ? clock::today() : line.date;
        conn.exec("update [商品信息] set [库存数量]=:kcsl,[最近进价]=:zjjj,[成本价]=:cbj,[进货日期]=:jhrq "
                  "where [商品编号]=:spbh",
                  p);
    } else if (kind == StockKind::PurchaseReturn) {
        // Returned goods leave at the amount on the line and not at the average, so the cost of
        // what remains shifts: 10 at 2 with 4 returned for 12 leaves (20 − 12) ÷ 6 = 1.333.
        p["cbj"] = movingAverage(qty, cost, -line.amount, newQty, 3).toVariant();
        conn.exec("update [商品信息] set [库存数量]=:kcsl,[成本价]=:cbj where [商品编号]=:spbh", p);
    } else if (isSalesKind(kind)) {
        // Sales count up; returns and reversals count down by their (possibly negative) quantity and amount.
        const bool outgoing = kind == StockKind::Sale || kind == StockKind::ItemisedCharge;
        // With 20 sold so far, reversing a quantity of 3 gives 17, and reversing a stored −3 gives
        // 23.
        p["xszs"] = (outgoing ? soldQty + q : soldQty - q).toVariant();
        p["xsze"] = (outgoing ? soldAmount + line.amount : soldAmount - line.amount).toVariant();
        conn.exec(
            "update [商品信息] set [库存数量]=:kcsl,[销售总数]=:xszs,[销售总额]=:xsze where [商品编号]=:spbh",
            p);
    } else {
        // Loss, surplus and purchase reversal end here: the quantity moves while cost price and
        // sales totals stay as they are.
        conn.exec("update [商品信息] set [库存数量]=:kcsl where [商品编号]=:spbh", p);
    }
}

// Adds a signed change to one warehouse's stock of the item. newRowPrice is used only when the row
// has to be created; an existing row keeps its price.
void postWarehouse(db::Connection& conn, const QString& code, const QString& warehouse, const Decimal& change,
                   const Decimal& newRowPrice) {
    const db::Params key{{"spbh", code}, {"shck", warehouse}};
    auto row =
        readRow(conn, "select [数量] from [商品库存] where [商品编号]=:spbh and [收货仓库]=:shck", key);
    if (row) {
        const Decimal old = Decimal::fromVariant((*row)[0]);
        db::Params p = key;
        p["sl"] = (old + change).toVariant();
        conn.exec("update [商品库存] set [数量]=:sl where [商品编号]=:spbh and [收货仓库]=:shck", p);
        return;
    }
    db::Params p = key;
    // The row begins with this movement, so its opening stock is 0 and the whole change is its
    // quantity.
    p["qckc"] = 0;
    p["sl"] = change.toVariant();
    p["dj"] = newRowPrice.toVariant();
    conn.exec("insert into [商品库存] ([商品编号],[收货仓库],[期初库存],[数量],[单价]) "
              "values(:spbh,:shck,:qckc,:sl,:dj)",
              p);
}

// The warehouse is a separate argument because a transfer posts the same line to two warehouses.
// Goods name and expiry are written only on insert, so a later line with another expiry leaves the
// stored one alone.
void postBatch(db::Connection& conn, bool stampDate, const StockLine& line, const QString& warehouse,
               const Decimal& change, const QDate& date) {
    const db::Params key{{"spbh", line.goodsCode}, {"cpph", line.batch}, {"ckmc", warehouse}};
    auto row = readRow(
        conn,
        "select [库存数量] from [批号库存] where [商品编号]=:spbh and [产品批号]=:cpph and [仓库名称]=:ckmc",
        key);
    db::Params p = key;
    if (row) {
        const Decimal old = Decimal::fromVariant((*row)[0]);
        p["kcsl"] = (old + change).toVariant();
        // An existing row takes a new date only from a purchase; a new row gets the date whatever
        // the kind.
        if (stampDate) {
            p["jhrq"] = date;
            conn.exec("update [批号库存] set [库存数量]=:kcsl,[进货日期]=:jhrq "
                      "where [商品编号]=:spbh and [产品批号]=:cpph and [仓库名称]=:ckmc",
                      p);
        } else {
            conn.exec("update [批号库存] set [库存数量]=:kcsl "
                      "where [商品编号]=:spbh and [产品批号]=:cpph and [仓库名称]=:ckmc",
                      p);
        }
        return;
    }
    p["spmc"] = line.goodsName;
    p["yxqz"] = line.expiry;
    p["jhrq"] = date;
    p["kcsl"] = change.toVariant();
    conn.exec("insert into [批号库存] "
              "([商品编号],[商品名称],[仓库名称],[产品批号],[有效期至],[进货日期],[库存数量]) "
              "values(:spbh,:spmc,:ckmc,:cpph,:yxqz,:jhrq,:kcsl)",
              p);
}

void postStockLine(db::Connection& conn, StockKind kind, const StockLine& line) {
    const Decimal& q = line.quantity;
    // A transfer leaves the goods total as it is, so postGoods is skipped. Moving 4 from A to B
    // gives −4 on A and +4 on B in both tables. Each call reads its row afresh, so the two changes
    // cancel if both warehouses are the same.
    if (kind == StockKind::Transfer) {
        postWarehouse(conn, line.goodsCode, line.warehouse, -q, Decimal());
        postWarehouse(conn, line.goodsCode, line.warehouseEntered, q, Decimal());
        postBatch(conn, false, line, line.warehouse, -q, line.date);
        postBatch(conn, false, line, line.warehouseEntered, q, line.date);
        return;
    }
    const bool reversal = kind == StockKind::SalesReversal || kind == StockKind::PurchaseReversal;
    const Decimal change = stockChange(kind, q);
    postGoods(conn, kind, line);
    postWarehouse(conn, line.goodsCode, line.warehouse, change, line.price);
    // A deleted document is undone today, whatever date the caller carried.
    postBatch(conn, isPurchase(kind), line, line.warehouse, change, reversal ? clock::today() : line.date);
}

} // namespace

// The three steps of a line are one unit: part of the caller's transaction (whose failure undoes the
// whole document), or a transaction alone.
void PostStockLine(db::Connection& conn, StockKind kind, const StockLine& line) {
    conn.transaction([&] { postStockLine(conn, kind, line); });
}

// change is signed: a balance of 100 with a change of −30 becomes 70. The read and the write are
// two statements and no transaction is opened here, unlike in PostStockLine.
void PostPartnerBalance(db::Connection& conn, PartnerSide side, const QString& name, const Decimal& change) {
    const bool supplier = side == PartnerSide::Supplier;
    const db::Params key{{"mc", name}};
    auto row = readRow(conn,
                       supplier ? "select [我方应付金额] from [供货商] where [供货商名称]=:mc"
                                : "select [我方应收金额] from [客户] where [客户名称]=:mc",
                       key);
    Decimal old;
    if (row) old = Decimal::fromVariant((*row)[0]);
    db::Params p = key;
    p["je"] = (old + change).toVariant();
    conn.exec(supplier ? "update [供货商] set [我方应付金额]=:je where [供货商名称]=:mc"
                       : "update [客户] set [我方应收金额]=:je where [客户名称]=:mc",
              p);
}

// Zero padding makes text order equal date order, which the sort in defaultOutgoingBatch relies
// on: "2027-3" would sort after "2027-12", "2027-03" sorts before it. purchaseLineDefaults also
// cuts year and month out by position.
QString expiryText(int year, int month) {
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

// The query sorts expiry as text and only its first row is read, so a batch with an empty expiry
// comes before dated ones. The test is for non-zero stock, so an overdrawn batch can be chosen
// too.
BatchChoice defaultOutgoingBatch(db::Connection& conn, const QString& goodsCode, const QString& warehouse) {
    // "+" keeps the engine off the warehouse index (tens of thousands of rows per warehouse): the goods code
    // leads the batch key and finds the item's few rows.
    auto row = readRow(conn,
                       "select [产品批号],[有效期至],[库存数量] from [批号库存] where [商品编号]=:spbh and "
                       "+[仓库名称]=:ckmc and [库存数量]<>0 order by [有效期至]",
                       {{"spbh", goodsCode}, {"ckmc", warehouse}});
    BatchChoice choice;
    if (row) {
        choice.batch = (*row)[0].toString();
        choice.expiry = (*row)[1].toString();
        choice.stock = Decimal::fromVariant((*row)[2]);
    }
    return choice;
}

} // namespace kelb::documents
