/*
 * The supplier window lives on the stack, only while shown modally.
 */
#include "reference/gyssz.h"

#include "platform/ui/modal.h"

namespace kelb {

void OpenSupplierList() {
    TghsszForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
