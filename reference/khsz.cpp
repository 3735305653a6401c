/*
 * The customer window lives on the stack, only while shown modally.
 */
#include "reference/khsz.h"

#include "platform/ui/modal.h"

namespace kelb {

void OpenCustomerList() {
    TkhszForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
