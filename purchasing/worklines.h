#pragma once
// Work-table line helpers of the document forms and their line dialogs.
#include "platform/core/decimal.h"
#include "platform/db/dataset.h"

#include <QString>

namespace kelb::ui {
class CurrencyEdit;
}

namespace kelb::purchasing {

// Asks "是否要删除该商品信息？", deletes the current line and numbers the rest 1..n in one transaction. With a
// due box the line's 总金额 is taken off it, and the paid box (when given) is set to the new due value.
// Nothing happens on a closed or empty work table, or when the operator cancels.
void DeleteLineAndRenumber(db::Dataset& lines, ui::CurrencyEdit* due = nullptr, ui::CurrencyEdit* paid = nullptr);

struct BatchStock {
    Decimal stock;
    QString expiry;
};

// Stock and expiry of a batch in a warehouse; 0 and empty when the batch or warehouse is empty or not found.
BatchStock LookupBatchStock(db::Connection& conn, const QString& goodsCode, const QString& warehouse,
                            const QString& batch);

} // namespace kelb::purchasing
