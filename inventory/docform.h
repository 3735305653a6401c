#pragma once
// What the stock document forms share: their choice lists and the question before leaving with unsaved
// lines.
#include <QString>

class QComboBox;

namespace kelb {
class TbcxwForm;
}
namespace kelb::db {
class Dataset;
}

namespace kelb::inventory {

// The places a stock quantity box keeps, as the goods' lower stock limit does; its range check follows.
constexpr int kQuantityDecimals = 4;

// Refills the box with every 仓库名称 of 仓库 (or 员工姓名 of 员工信息) in table order, after the given first
// entry when there is one; selects nothing, or the first entry when given.
void fillWarehouses(QComboBox& box, const QString& firstEntry = {});
void fillEmployees(QComboBox& box, const QString& firstEntry = {});

// The box's text, trimmed.
QString chosen(const QComboBox& box);

// Asks "是否要删除该商品信息？", deletes the current line of a work table and numbers the rest 1..n, in one
// transaction; nothing on a closed or empty table or when the operator cancels. For work tables without
// amounts (the document model's own version reads 总金额).
void deleteLineAndRenumber(db::Dataset& lines);

// Asks the yes/no/cancel question and returns Choice: 1 save, 2 discard, 3 or 0 stay.
int askChoice(TbcxwForm& dialog, const QString& question);

} // namespace kelb::inventory
