#include "accounts/wlzwghs.h"

#include "platform/ui/modal.h"

namespace kelb {

TwlzwghsForm::TwlzwghsForm(QWidget* parent) : AccountWindow(accounts::supplierWindowKind(), parent) {
    RadioButton5 = sortByDate;
    RadioButton6 = sortByKind;
}

void TwlzwghsForm::prepare() {
    prepareDocuments();
}

void OpenSupplierAccounts() {
    TwlzwghsForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
