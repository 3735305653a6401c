#pragma once
// "门诊挂号单": the registration ticket, printed at the desk and reprinted from the charge query. Each print
// starts from a fresh layout.
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QString>

namespace kelb::report {
class TDorpPreview;
}

namespace kelb {

class TghdreportForm {
public:
    TghdreportForm();

    report::Report QuickRep1;

    void setText(const QString& label, const QString& text);
    QString text(const QString& label) const;
    report::LaidOutReport layout() const;
};

struct RegistrationTicket {
    QString department;
    QString type;
    QString date;   // "yyyy-mm-dd"
    QString moment; // the date and time under the box
};

// QRLabel9 OrgName, QRLabel5 department, QRLabel6 type, QRLabel7 date, QRLabel8 the moment.
report::LaidOutReport LayoutRegistrationTicket(const RegistrationTicket& ticket);
report::TDorpPreview* PrintRegistrationTicket(const RegistrationTicket& ticket);

} // namespace kelb
