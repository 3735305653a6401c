/*
 * Binds the maintenance windows to their opener names. It must run before a caller looks those
 * names up.
 */
#include "app/shell/registershell.h"

#include "app/shell/czysz.h"
#include "app/shell/databackup.h"
#include "app/shell/datarestore.h"
#include "app/shell/openers.h"
#include "app/shell/sjql.h"
#include "app/shell/sjys.h"
#include "platform/ui/modal.h"

namespace kelb {

void registerShellOpeners() {
    // The form lives on the stack of the opener, so each opening starts with a fresh one,
    // destroyed when the modal call returns. The openers capture nothing and can run at any later
    // time.
    openers::set("操作权限", [] {
        TczszForm form;
        form.prepare();
        ui::showModal(form);
    });
    openers::set("数据备份", [] {
        TbackupForm form;
        form.prepare();
        ui::showModal(form);
    });
    openers::set("数据恢复", [] {
        TrestoreForm form;
        form.prepare();
        ui::showModal(form);
    });
    openers::set("数据压缩", [] {
        TsjysForm form;
        ui::showModal(form);
    });
    openers::set("数据清理", [] {
        TsjqlForm form;
        ui::showModal(form);
    });
}

} // namespace kelb
