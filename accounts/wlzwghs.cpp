/*
 * Extends the generic account window with three supplier tabs and runs it as a modal dialog.
 * Control goes from construction through prepare() to the modal loop, and an exit request from one
 * of the added tabs rejects the whole dialog.
 */
#include "accounts/wlzwghs.h"

#include "platform/ui/modal.h"

#include <QTabWidget>

namespace kelb {

TwlzwghsForm::TwlzwghsForm(QWidget* parent) : AccountWindow(accounts::supplierWindowKind(), parent) {
    // A second name for the inherited button, not a new one.
    RadioButton5 = sortByDate;
    RadioButton6 = sortByKind;
    supply = new SupplierSupplyTab(PageControl1);
    PageControl1->addTab(supply, supply->windowTitle());
    connect(supply, &SupplierSupplyTab::exitRequested, this, &QDialog::reject);
    returns = new SupplierReturnsTab(PageControl1);
    PageControl1->addTab(returns, returns->windowTitle());
    connect(returns, &SupplierReturnsTab::exitRequested, this, &QDialog::reject);
    statement = new SupplierStatementTab(PageControl1);
    PageControl1->addTab(statement, statement->windowTitle());
    connect(statement, &SupplierStatementTab::exitRequested, this, &QDialog::reject);
}

void TwlzwghsForm::prepare() {
    prepareDocuments();
    supply->prepare();
    returns->prepare();
    statement->prepare();
}

// A tab added to prepare() needs its leave() here.
void TwlzwghsForm::leavePages() {
    supply->leave();
    returns->leave();
    statement->leave();
}

void OpenSupplierAccounts() {
    TwlzwghsForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
