#pragma once
// "往来帐务（客户）": the customers' documents of a range with their lines, receipts, viewing, deletion with
// reversal and the whole return of a sale.
#include "accounts/accountwindow.h"
#include "accounts/customertabs.h"

namespace kelb {

class TwlzwkhForm : public accounts::AccountWindow {
    Q_OBJECT
public:
    explicit TwlzwkhForm(QWidget* parent = nullptr);

    QRadioButton* RadioButton3; // 按日期排序
    QRadioButton* RadioButton4; // 按类型排序

    CustomerConsumptionTab* consumption;
    CustomerReturnsTab* returns;
    CustomerStatementTab* statement;

    // The opener's steps (the button "客户帐务" of the customer list asks no permission).
    void prepare();

protected:
    void leavePages() override;
};

// Prepares the customer account window and shows it modally.
void OpenCustomerAccounts();

} // namespace kelb
