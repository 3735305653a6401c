#pragma once
// Posting of document lines to the goods total, warehouse stock and batch stock, the partner balances, and
// the rules every document line follows.
#include "platform/core/decimal.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kelb::documents {

enum class StockKind {
    Purchase,      // direct save and save on exit: cost price kept unrounded
    PurchaseAudit, // audit of a pending order: cost price to three decimals, goods 进货日期 = today
    PurchaseReturn,
    Sale,
    ItemisedCharge,
    CustomerReturn,
    Transfer,
    Loss,
    Surplus,
    SalesReversal,    // deleting a sale or customer return; quantity and amount are the stored signed values
    PurchaseReversal, // deleting a purchase receipt or purchase return
};

struct StockLine {
    QString goodsCode;
    QString goodsName;
    QString warehouse;        // the warehouse the goods leave for a transfer
    QString warehouseEntered; // transfers only
    QString batch;
    QString expiry;
    Decimal quantity;
    Decimal price;
    Decimal amount;
    QDate date; // 进货日期 of the batch row (and of the goods item for a direct purchase)
};

// Applies one line; each step reads its row and writes the computed value. Missing warehouse and batch rows
// are inserted (negative when goods go out); a missing goods row is left alone. Database errors propagate.
void PostStockLine(db::Connection& conn, StockKind kind, const StockLine& line);

enum class PartnerSide { Supplier, Customer };

// Adds change to the supplier's 我方应付金额 or the customer's 我方应收金额; an unknown name changes nothing.
void PostPartnerBalance(db::Connection& conn, PartnerSide side, const QString& name, const Decimal& change);

// "YYYY-MM".
QString expiryText(int year, int month);

struct BatchChoice {
    QString batch;
    QString expiry;
    Decimal stock;
};

// The batch with the earliest expiry among those with non-zero stock in the warehouse; empty and 0 when none.
BatchChoice defaultOutgoingBatch(db::Connection& conn, const QString& goodsCode, const QString& warehouse);

} // namespace kelb::documents
