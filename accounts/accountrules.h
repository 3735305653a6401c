#pragma once
// What the account windows write, without windows: a payment received from a customer or made to a
// supplier, and the deletion of a partner's document with the reversal of its stock and balance. Each runs in
// one transaction and checks what it relies on inside it.
#include "documents/stockmodel.h"
#include "platform/core/decimal.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

namespace kelb::accounts {

using documents::PartnerSide;

// A rule refused the operation; nothing was written.
class AccountRefused : public std::runtime_error {
public:
    explicit AccountRefused(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// --- Payments ---

struct Payment {
    QDate date;
    QString partner;
    Decimal amount; // as typed: 0 is a payment of 0, a negative amount raises the balance
    QString method; // 付款方式, empty when none is chosen
    QString handler;
    QString operatorName;
    QString note;
};

// "GF" for a supplier payment, "KF" for a customer receipt; their registers are shared with the opening
// balances of new partners.
QString paymentPrefix(PartnerSide side);
QString paymentRegister(PartnerSide side);
// The number the next payment of the day would get (nothing is written); empty when the day is full.
QString previewPaymentNumber(db::Connection& conn, PartnerSide side, const QDate& date);
// Registers the next number of the date, writes the audited header and lowers the partner's balance by the
// amount, in one transaction; returns the number. A full day throws reference::NumberRefused, writing
// nothing.
QString SavePayment(db::Connection& conn, PartnerSide side, const Payment& payment);
// The partner's running balance (我方应付金额 / 我方应收金额); 0 for an unknown partner.
Decimal partnerBalance(db::Connection& conn, PartnerSide side, const QString& partner);

// --- Deleting a document ---

// What a document of the account list is, as its deletion and view treat it.
enum class AccountDocument {
    PendingOrder, // a pending purchase or sale order: lines and header only
    Goods,        // a purchase or a sale: its stock comes back out or goes back in
    Return,       // a purchase return or a customer return
    Money,        // a payment, a receipt or an opening balance
};

// The kind of the stored document of that number on the side; throws AccountRefused when it is gone or
// belongs to the other side.
AccountDocument accountDocumentKind(db::Connection& conn, PartnerSide side, const QString& number);

// Deletes the document in one transaction. A pending order loses its lines and header; any other document
// undoes its lines' stock (goods total, warehouse and batch rows, sales totals on the customer side; missing
// rows are inserted, a missing goods row stays missing), takes its 欠款金额 off the partner's balance and
// loses its lines and header; a whole return clears the returned mark of the document it returned. Refused
// (AccountRefused, nothing written): a document that is gone, of the other side, returned whole, or no longer
// of the kind the caller asked about (`expected`).
void DeleteAccountDocument(db::Connection& conn, PartnerSide side, const QString& number,
                           AccountDocument expected);

// Test seam: called inside the payment's and the deletion's transaction just before they commit.
void setBeforeCommitHook(std::function<void()> hook);

} // namespace kelb::accounts
