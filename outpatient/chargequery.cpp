/*
 * Fills the filter boxes and the receipt list of a charge query and turns the user's choice back
 * into query values. A receipt number travels as item data: FillReceiptList stores it,
 * ChosenReceipt reads it back and OpenLines binds it as lsh. Entry 0 of each filter box is the
 * unfiltered one, which ChosenCondition turns into an empty string.
 */
#include "outpatient/chargequery.h"

#include "documents/documentform.h"
#include "outpatient/chargesets.h"
#include "platform/db/dataset.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace kelb::outpatient {

void FillQueryLists(QComboBox& departments, QComboBox& cashiers) {
    documents::FillListBox(departments, "select [科室名称] from [科室] order by rowid");
    departments.insertItem(0, QStringLiteral("全部科室"));
    departments.setCurrentIndex(0);
    documents::FillListBox(cashiers, "select [操作人员] from [操作人员] order by rowid");
    cashiers.insertItem(0, QStringLiteral("全部人员"));
    cashiers.setCurrentIndex(0);
}

QString ChosenCondition(const QComboBox& box) {
    // The index decides, not the text; -1, with nothing chosen, gives no condition either.
    return box.currentIndex() <= 0 ? QString() : box.currentText().trimmed();
}

void FillReceiptList(QListWidget& list, const db::Dataset& charges) {
    list.clear();
    list.setUniformItemSizes(true);
    const int number = charges.fieldIndex(QStringLiteral("流水号")),
              name = charges.fieldIndex(QStringLiteral("姓名"));
    const int rows = charges.recordCount();
    QStringList texts, receipts;
    texts.reserve(rows);
    receipts.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        receipts << charges.value(r, number).toString();
        texts << receipts.back() + QStringLiteral("  ") + charges.value(r, name).toString();
    }
    // One insertion of all the items, then their numbers.
    list.addItems(texts);
    // The list was cleared above, so item r is row r of the charges.
    for (int r = 0; r < rows; ++r)
        list.item(r)->setData(Qt::UserRole, receipts[r]);
}

QString ChosenReceipt(const QListWidget& list) {
    const QListWidgetItem* item = list.currentItem();
    if (!item || !item->isSelected()) return {};
    return item->data(Qt::UserRole).toString();
}

void RemoveChosenReceipt(QListWidget& list) {
    // takeItem hands over ownership, so the item must be deleted here; with no current row it
    // returns null and nothing happens.
    delete list.takeItem(list.currentRow());
    // Taking an item out can make its neighbour current, which would then pass for the user's
    // choice.
    list.setCurrentRow(-1);
    list.clearSelection();
}

QLineEdit* ShownBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    return box;
}

void OpenLines(db::Dataset& lines, const QString& number) {
    lines.close();
    lines.setParam(QStringLiteral("lsh"), number.isEmpty() ? kNoReceipt : number);
    lines.open();
}

} // namespace kelb::outpatient
