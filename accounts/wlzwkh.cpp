/*
 * Extends the generic account window with three customer tabs and shows it modally. The
 * constructor only builds the tabs; prepare() must run before the dialog is shown, and a tab's
 * exit request rejects the dialog.
 */
#include "accounts/wlzwkh.h"

#include "platform/ui/modal.h"

#include <QTabWidget>

namespace kelb {

TwlzwkhForm::TwlzwkhForm(QWidget* parent) : AccountWindow(accounts::customerWindowKind(), parent) {
    // Both names point at radio buttons the base class owns.
    RadioButton3 = sortByDate;
    RadioButton4 = sortByKind;
    consumption = new CustomerConsumptionTab(PageControl1);
    PageControl1->addTab(consumption, consumption->windowTitle());
    connect(consumption, &CustomerConsumptionTab::exitRequested, this, &QDialog::reject);
    returns = new CustomerReturnsTab(PageControl1);
    PageControl1->addTab(returns, returns->windowTitle());
    connect(returns, &CustomerReturnsTab::exitRequested, this, &QDialog::reject);
    statement = new CustomerStatementTab(PageControl1);
    PageControl1->addTab(statement, statement->windowTitle());
    connect(statement, &CustomerStatementTab::exitRequested, this, &QDialog::reject);
}

void TwlzwkhForm::prepare() {
    prepareDocuments();
    consumption->prepare();
    returns->prepare();
    statement->prepare();
}

// Covers the same three tabs as prepare(), so keep the two lists in step.
void TwlzwkhForm::leavePages() {
    consumption->leave();
    returns->leave();
    statement->leave();
}

void OpenCustomerAccounts() {
    TwlzwkhForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
