#pragma once
// The stock documents of the inventory: transfers between warehouses and loss or surplus write-offs. Their
// numbering, their save (header, lines, stock postings and the emptied work table in one transaction) and
// the batch-stock arithmetic of their line dialogs, without windows.
#include "platform/core/decimal.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "reference/docnumber.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kelb::inventory {

// --- Transfers ---

// The "DB" numbers of 调拨单 by 调拨日期.
const reference::NumberSeries& transferSeries();

// The stored remark: ("out"调入"in") followed by one blank and the operator's remark. The warehouse names
// are taken as given.
QString transferRemark(const QString& outWarehouse, const QString& inWarehouse, const QString& remark);

struct TransferHeader {
    QDate date;
    QString outWarehouse; // trimmed by the caller
    QString inWarehouse;
    QString handler;
    QString operatorName;
    QString remark; // the composed remark
};

// Reads the lines of 临时借货单 in table order, stores the transfer with its lines, moves every line's stock
// from the out warehouse to the in warehouse (warehouse and batch rows; the goods total stays) and empties
// the work table, all in one transaction. Returns the number. On any error nothing is written; a full day
// throws reference::NumberRefused.
QString SaveTransfer(db::Connection& conn, const TransferHeader& header);

// --- Loss and surplus ---

enum class LossKind { Loss, Surplus };

struct LossKindInfo {
    QString prefix;       // "BS" / "BY"
    QString headerTable;  // 报损单 / 报溢单
    QString linesTable;   // 报损单明细 / 报溢单明细
    QString numberColumn; // 报损单号 / 报溢单号
    QString dateColumn;   // 报损日期 / 报溢日期
    QString title;        // 商品报损 / 商品报溢
};

const LossKindInfo& lossKindInfo(LossKind kind);

// The "BS" or "BY" numbers of the kind's header table by its date.
reference::NumberSeries lossSeries(LossKind kind);

struct LossHeader {
    QDate date;
    QString warehouse; // trimmed
    QString handler;   // trimmed
    QString operatorName;
    QString remark; // trimmed
};

// Reads the lines of 临时报损单 in table order and stores the document of the kind: each line priced at the
// goods' cost price (0 for an unknown code) with its amount to cents, halves to even; the goods total, the
// warehouse row and the batch row lowered (loss) or raised (surplus) by the quantity, missing rows inserted;
// then the work table emptied. One transaction; returns the number.
QString SaveLossDocument(db::Connection& conn, LossKind kind, const LossHeader& header);

// --- Line dialogs ---

// What the rows of a work table already take from a batch: the sum of 数量 over its visible rows with that
// goods code and batch (trimmed), leaving out the visible row `exceptRow` (-1 leaves none out).
Decimal stagedFromBatch(const db::Dataset& rows, const QString& goodsCode, const QString& batch,
                        int exceptRow = -1);

} // namespace kelb::inventory
