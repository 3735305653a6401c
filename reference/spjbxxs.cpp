#include "reference/spjbxxs.h"

#include "platform/db/dataset.h"
#include "platform/ui/keys.h"
#include "platform/ui/prompt.h"
#include "reference/spjbxx.h"

#include <QLineEdit>

namespace kelb {

// The opener sets the label for the list.
TspjbxxsForm::TspjbxxsForm(QWidget* parent) : ValueForm("基本信息", {}, 180, parent) {
    ui::FocusNextOnEnter(this);
}

void TspjbxxsForm::save() {
    const QString value = Edit1->text().trimmed();
    if (value.isEmpty()) {
        Edit1->setFocus();
        ui::refuse("项目名称不能为空！");
    }
    db::Dataset& list = reference::pickListDataset(ListKind);
    list.append();
    list.setValue(reference::pickListColumn(ListKind), value);
    try {
        list.post();
    } catch (...) {
        list.cancel();
        throw;
    }
    // Read the row back with the key the database gave it, so that "删除" can find it.
    list.requery();
    list.last();
    accept();
}

} // namespace kelb
