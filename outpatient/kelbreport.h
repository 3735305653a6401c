#pragma once
// "门诊收费单": the charge receipt of the desk and of itemised charges, printed at saving and reprinted from
// the charge queries. Fifteen cells hold the first fifteen lines, column by column; later lines are stored
// but not printed. Each print starts from a fresh layout.
#include "platform/core/decimal.h"
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QString>
#include <utility>
#include <vector>

namespace kelb::report {
class TDorpPreview;
}

namespace kelb {

class TkelbreportForm {
public:
    TkelbreportForm();

    report::Report QuickRep1;

    void setText(const QString& label, const QString& text);
    QString text(const QString& label) const;
    report::LaidOutReport layout() const;
};

// What a receipt shows.
struct ChargeReceipt {
    QString kind; // "门诊收费" or "划价收费", after the organisation's name in the title
    QString department;
    QString patient;
    QString number;
    std::vector<std::pair<QString, Decimal>> lines; // item or drug name and amount
    Decimal total;
    QString cashier;
    QString date; // "yyyy-mm-dd"
};

// The receipt's labels filled in: title OrgName + kind, total as "0.00", "人民币" + the total in capitals,
// cell k := line k's name + "：" + its amount as "0.00" for k = 1..15.
void FillChargeReceipt(TkelbreportForm& form, const ChargeReceipt& receipt);
report::LaidOutReport LayoutChargeReceipt(const ChargeReceipt& receipt);
report::TDorpPreview* PrintChargeReceipt(const ChargeReceipt& receipt);

} // namespace kelb
