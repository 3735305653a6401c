#include "app/shell/databackup.h"

#include "app/shell/kelbdm.h"
#include "app/shell/maintenance.h"
#include "app/shell/selectdirecory.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QLineEdit>

namespace kelb {

TbackupForm::TbackupForm(QWidget* parent)
    : PathForm({.name = "TbackupForm",
                .title = "数据备份",
                .pathLabel = "备份路径",
                .action = "备份",
                .chooser = "选择路径"},
               parent) {}

void TbackupForm::choose() {
    TselctdirectoryForm chooser(this);
    chooser.Target = Edit1;
    ui::showModal(chooser);
}

void TbackupForm::run() {
    try {
        maintenance::backup(kelbDM(), Edit1->text());
    } catch (const maintenance::Error& e) {
        ui::refuse(e.message());
    }
    ui::notice("恭喜，您已经备份数据成功！");
    accept();
}

} // namespace kelb
