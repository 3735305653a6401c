#include "inventory/docform.h"

#include "app/shell/bcxw.h"
#include "app/shell/kelbdm.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QLabel>

namespace kelb::inventory {

namespace {

void fill(QComboBox& box, const QString& sql, const QString& firstEntry) {
    QStringList names;
    db::Statement st(kelbDM().mainADOC, sql);
    while (st.next())
        names << st.value(0).toString();
    box.clear();
    if (!firstEntry.isEmpty()) box.addItem(firstEntry);
    box.addItems(names);
    box.setCurrentIndex(firstEntry.isEmpty() ? -1 : 0);
}

} // namespace

void fillWarehouses(QComboBox& box, const QString& firstEntry) {
    fill(box, QStringLiteral("select [仓库名称] from [仓库] order by rowid"), firstEntry);
}

void fillEmployees(QComboBox& box, const QString& firstEntry) {
    fill(box, QStringLiteral("select [员工姓名] from [员工信息] order by rowid"), firstEntry);
}

QString chosen(const QComboBox& box) {
    return box.currentText().trimmed();
}

void deleteLineAndRenumber(db::Dataset& lines) {
    if (!lines.isOpen() || lines.isEmpty()) return;
    if (!ui::confirm(QStringLiteral("是否要删除该商品信息？"))) return;
    try {
        lines.connection().transaction([&] {
            lines.remove();
            int number = 1;
            for (lines.first(); !lines.eof(); lines.next()) {
                lines.edit();
                lines.setValue(QStringLiteral("序号"), number++);
                lines.post();
            }
        });
    } catch (...) {
        // The rows the dataset holds no longer match the rolled-back table.
        lines.requery();
        throw;
    }
}

int askChoice(TbcxwForm& dialog, const QString& question) {
    dialog.Label1->setText(question);
    dialog.Choice = 0;
    ui::showModal(dialog);
    return dialog.Choice;
}

} // namespace kelb::inventory
