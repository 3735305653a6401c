#pragma once
// The rules of customers and suppliers, without windows: the two tables mirror each other, and a party
// added with an opening balance gets its opening-balance document ("KF" or "GF") with the party row.
#include "platform/core/decimal.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QString>

namespace kelb::reference {

enum class PartyKind { Customer, Supplier };

// The names that differ between the two kinds.
struct PartyTraits {
    QString table;          // 客户 / 供货商
    QString nameColumn;     // 客户名称 / 供货商名称
    QString balanceColumn;  // 我方应收金额 / 我方应付金额
    QString defaultName;    // 普通客户 / 普通供货商: the seed row that is never deleted
    QString prefix;         // KF / GF
    QString numberRegister; // 客户付款单号 / 供货商付款单号
    QString openingText;    // 单据说明 of the opening balance: 期初应收 / 期初应付
    int partySide;          // 客户对象: 2 customers, 1 suppliers
};
const PartyTraits& partyTraits(PartyKind kind);

struct PartyFields {
    QString name;
    QString contact;
    QString phone;
    QString address;
    QString note;
};

// A new party with its opening balance, and, when the balance is not zero, the register row and the
// 单据汇总 row of its opening-balance document dated `today`, all in one transaction. Returns the
// document's number, empty when none was written.
QString insertParty(db::Connection& conn, PartyKind kind, const PartyFields& party,
                    const Decimal& openingBalance, const QString& operatorName, const QDate& today);

// Changes contact, telephone, address and remark of the row; the name and the balance stay.
void updateParty(db::Connection& conn, PartyKind kind, qint64 id, const PartyFields& party);

} // namespace kelb::reference
