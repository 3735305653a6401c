#pragma once
// "往来帐务（供货商）": the suppliers' documents of a range with their lines, payments, viewing, deletion
// with reversal and the whole return of a purchase.
#include "accounts/accountwindow.h"
#include "accounts/suppliertabs.h"

namespace kelb {

class TwlzwghsForm : public accounts::AccountWindow {
    Q_OBJECT
public:
    explicit TwlzwghsForm(QWidget* parent = nullptr);

    QRadioButton* RadioButton5; // 按日期排序
    QRadioButton* RadioButton6; // 按类型排序

    SupplierSupplyTab* supply;
    SupplierReturnsTab* returns;
    SupplierStatementTab* statement;

    // The opener's steps (the button "供货商帐务" of the supplier list asks no permission).
    void prepare();

protected:
    void leavePages() override;
};

// Prepares the supplier account window and shows it modally.
void OpenSupplierAccounts();

} // namespace kelb
