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
    return box.currentIndex() <= 0 ? QString() : box.currentText().trimmed();
}

void FillReceiptList(QListWidget& list, const db::Dataset& charges) {
    list.clear();
    const int number = charges.fieldIndex(QStringLiteral("流水号")),
              name = charges.fieldIndex(QStringLiteral("姓名"));
    for (int r = 0; r < charges.recordCount(); ++r) {
        const QString receipt = charges.value(r, number).toString();
        auto* item =
            new QListWidgetItem(receipt + QStringLiteral("  ") + charges.value(r, name).toString(), &list);
        item->setData(Qt::UserRole, receipt);
    }
}

QString ChosenReceipt(const QListWidget& list) {
    const QListWidgetItem* item = list.currentItem();
    if (!item || !item->isSelected()) return {};
    return item->data(Qt::UserRole).toString();
}

void RemoveChosenReceipt(QListWidget& list) {
    delete list.takeItem(list.currentRow());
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
