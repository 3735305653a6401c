#pragma once
// What the two charge-query windows share: the filter lists, the receipt list (each item's data is its
// receipt number, so a number of any length is found whole), the read-only boxes of the charge shown, and
// the opening of a lines dataset.
#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace kelb::db {
class Dataset;
}

namespace kelb::outpatient {

// "全部科室" then every 科室名称; "全部人员" then every 操作人员; both in table order, the first entry
// chosen.
void FillQueryLists(QComboBox& departments, QComboBox& cashiers);
// The box's condition: empty while its first entry ("全部…") is chosen.
QString ChosenCondition(const QComboBox& box);

// One item per row of the charges: 流水号, two spaces, 姓名; the number kept as the item's data.
void FillReceiptList(QListWidget& list, const db::Dataset& charges);
// The number of the chosen item; empty when nothing is chosen.
QString ChosenReceipt(const QListWidget& list);
// Removes the chosen item and leaves nothing chosen.
void RemoveChosenReceipt(QListWidget& list);

// A read-only box of the charge shown, in red.
QLineEdit* ShownBox(QWidget* parent, const char* name);

// Opens the lines dataset for a receipt number (kNoReceipt when empty).
void OpenLines(db::Dataset& lines, const QString& number);

} // namespace kelb::outpatient
