#pragma once
// "付款单": one payment received from a customer ("KF") or made to a supplier ("GF"), numbered from the
// registers the opening balances share, and its printed payment document "付  款  单".
#include "documents/stockmodel.h"
#include "platform/core/decimal.h"
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb::ui {
class CurrencyEdit;
class DateEdit;
} // namespace kelb::ui

namespace kelb {

// The printed payment document: 210 × 90 mm, the payer and payee blocks side by side, the amount in
// capitals and in figures.
class TwffkreportForm {
public:
    TwffkreportForm();
    report::Report QuickRep1;

    struct Party {
        QString name, phone, address;
    };
    struct Fill {
        QDate date;
        QString number;
        Party payer, payee;
        Decimal amount;
        QString method, note, handler, operatorName;
    };
    report::LaidOutReport layout(const Fill& fill);
    void preview(const Fill& fill);
};

namespace accounts {
// The organisation (用户信息) and a partner (客户 / 供货商 by name; empty telephone and address when unknown)
// as the printed documents name them.
TwffkreportForm::Party organisationParty();
TwffkreportForm::Party partnerParty(documents::PartnerSide side, const QString& name);
} // namespace accounts

class TwffkForm : public QDialog {
    Q_OBJECT
public:
    explicit TwffkForm(QWidget* parent = nullptr);

    int OpenMode = 0; // 1 supplier payment, 2 customer receipt

    QLabel* Label2;  // the partner's caption
    QLabel* Label9;  // the partner
    QLabel* Label10; // the balance when opened
    QLabel* Label11; // the number preview
    ui::CurrencyEdit* CurrencyEdit1;
    ui::DateEdit* DateEdit1;
    QComboBox* ComboBox1; // 付款方式
    QPushButton* SpeedButton1;
    QComboBox* ComboBox2; // 经办人
    QLineEdit* Edit1;     // 附加说明
    QPushButton* BitBtn1; // 打印
    QPushButton* BitBtn2; // 确定
    QPushButton* BitBtn3; // 退出
    TwffkreportForm report;

    // The opener's steps for the partner of the side (the form is then shown by the caller).
    void prepare(documents::PartnerSide side, const QString& partner);
    void save();
    void print();

private:
    std::optional<documents::PartnerSide> side() const;
    void showNumber();
};

// Prepares the payment form for the partner and shows it modally.
void OpenPaymentForm(documents::PartnerSide side, const QString& partner, QWidget* parent);

} // namespace kelb
