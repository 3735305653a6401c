#pragma once
// What the outpatient desk and the dispensary write: registrations, desk charges, itemised charges with their
// audited sale document and stock postings, and the deletion and voiding of stored charges. Each routine runs
// in one transaction and checks what it relies on inside it; a refusal throws ChargeRefused before anything
// is kept, an engine error throws db::DbError, and either way the database stays as it was. GUI-free.
#include "documents/documents.h"
#include "platform/core/decimal.h"
#include "platform/db/connection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

namespace kelb::outpatient {

// The box a refusal is about, so that the form can put the focus there.
enum class ChargeField {
    None,
    Name,
    Department,
    Number,
    Lines,
    Warehouse,
    RegistrationDepartment,
    RegistrationType
};

class ChargeRefused : public std::runtime_error {
public:
    ChargeRefused(const QString& text, ChargeField field, bool exclamation = false)
        : std::runtime_error(text.toStdString()), m_text(text), m_field(field), m_exclamation(exclamation) {}
    const QString& text() const { return m_text; }
    ChargeField field() const { return m_field; }
    // Shown with the exclamation icon rather than the error icon.
    bool exclamation() const { return m_exclamation; }

private:
    QString m_text;
    ChargeField m_field;
    bool m_exclamation;
};

struct Registration {
    QString department; // trimmed here
    QString type;       // trimmed here
    QString operatorName;
    QDateTime at;
};
// Refuses an empty department ("挂号科室不能为空！") or type ("挂号类型不能为空！"); returns the new row's
// key.
qint64 SaveRegistration(db::Connection& conn, const Registration& registration);

struct DeskChargeLine {
    QString item;
    Decimal amount;
};
struct DeskCharge {
    QString number;  // the receipt number the desk showed
    QString patient; // trimmed here, as are department and doctor
    QString department;
    QString doctor; // may be empty
    QString cashier;
    QDateTime at;
    std::vector<DeskChargeLine> lines;
};
// Refuses in this order: an empty name, an empty department, a number past the day's 9999th, a number
// already stored, no lines. Writes the 门诊收费 row and one 门诊收费明细 row per line and empties the desk's
// work table 临时门诊收费明细.
void SaveDeskCharge(db::Connection& conn, const DeskCharge& charge);

struct ItemisedCharge {
    QString number; // the receipt number the form showed
    QString patient;
    QString department;
    QString doctor;
    QString warehouse;
    QString cashier;
    QDateTime at;
    Decimal total; // the total box: the sale document's due and paid amounts
    std::vector<documents::DocumentLine> lines;
};
// Refuses an empty name or department, a number past the day's 9999th or already stored, no lines
// ("药品项目不能为空！"), no warehouse, and a day whose "XS" numbers are used up. Writes the audited sale
// document (number from the "XS" register, the patient as customer, the doctor as handler) with its stock
// postings through the one document save, the 划价收费 row and its 划价收费明细 lines, and empties 临时单据.
// Returns the sale number.
QString SaveItemisedCharge(db::Connection& conn, const ItemisedCharge& charge);

// Deletes a desk charge's lines and its header.
void DeleteDeskCharge(db::Connection& conn, const QString& number);
// Deletes one registration by its key.
void DeleteRegistration(db::Connection& conn, qint64 key);
// Deletes an itemised charge's lines and its header; its sale document and stock postings stay.
void VoidItemisedCharge(db::Connection& conn, const QString& number);

// Test seam: called inside each routine's transaction, after its last statement, just before it commits.
void setChargeBeforeCommitHook(std::function<void()> hook);

} // namespace kelb::outpatient
