#pragma once
// Work-table line helpers of the document forms and their line dialogs (临时单据, 临时新增单据: 序号,
// 商品名称, 单位, 规格型号, 单价, 数量, 总金额, 产品批号, 有效期至, 商品编号, written by position, read by
// name).
#include "documents/documents.h"
#include "platform/core/decimal.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kelb::ui {
class CurrencyEdit;
}

namespace kelb::documents {

// Asks "是否要删除该商品信息？", deletes the current line and numbers the rest 1..n in one transaction. With
// a due box the line's 总金额 is taken off it, and the paid box (when given) is set to the new due value.
// Nothing happens on a closed or empty work table, or when the operator cancels. Work tables without
// amounts (the stock documents') are called without boxes.
void DeleteLineAndRenumber(db::Dataset& lines, ui::CurrencyEdit* due = nullptr,
                           ui::CurrencyEdit* paid = nullptr);

struct BatchStock {
    Decimal stock;
    QString expiry;
};

// Stock and expiry of a batch in a warehouse; 0 and empty when the batch or warehouse is empty or not found.
BatchStock LookupBatchStock(db::Connection& conn, const QString& goodsCode, const QString& warehouse,
                            const QString& batch);

// Empties a work table ("delete from [临时单据]" / "[临时新增单据]") and reopens its dataset.
void EmptyWorkTable(db::Dataset& lines);

// Every row of a work table (or of a lines dataset of 单据明细) as document lines, in table order; the cursor
// is left where it was. Rows hidden by a filter are not read.
std::vector<DocumentLine> ReadWorkLines(const db::Dataset& lines);

// Appends every row of `staged` to `lines` with 序号 = its own 序号 + the number of rows `lines` had, the
// other nine columns copied by position, in one transaction; returns the sum of the staged 总金额.
Decimal AppendStagedLines(db::Dataset& staged, db::Dataset& lines);

// Appends one line to a work table with 序号 = row count + 1, or rewrites the current row's 单价, 数量,
// 总金额, 产品批号 and 有效期至 (rewrite = true).
void WriteWorkLine(db::Dataset& lines, const DocumentLine& line, bool rewrite);

// The default batch and expiry of a purchase line: batch empty and the month two years ahead of today,
// replaced by the newest purchase line of the goods (pending orders count) when there is one.
struct PurchaseLineDefaults {
    QString batch;
    QString year;  // "%0.4d"
    QString month; // "%0.2d"
};
PurchaseLineDefaults purchaseLineDefaults(db::Connection& conn, const QString& goodsCode, const QDate& today);

// Year and month boxes when the focus leaves them: empty → "0"; a year of 0 becomes 2010; written "%0.4d". A
// month is limited to 1..12 and written "%0.2d".
QString normaliseYearText(const QString& text);
QString normaliseMonthText(const QString& text);

// The places a quantity box takes; its range check uses the exact-REAL bound of that many places.
constexpr int kQuantityDecimals = 4;

} // namespace kelb::documents
