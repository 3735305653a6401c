#include "accounts/wlzwkh.h"

#include "platform/ui/modal.h"

namespace kelb {

TwlzwkhForm::TwlzwkhForm(QWidget* parent) : AccountWindow(accounts::customerWindowKind(), parent) {
    RadioButton3 = sortByDate;
    RadioButton4 = sortByKind;
}

void TwlzwkhForm::prepare() {
    prepareDocuments();
}

void OpenCustomerAccounts() {
    TwlzwkhForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
