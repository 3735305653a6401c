/*
 * Writes customers and suppliers to the database with one set of statements, taking the table and
 * column names from the PartyTraits of the kind and binding the user's text as parameters. A new
 * party and the document for its opening balance go through one transaction, while a later change
 * is a single update that touches neither name nor balance.
 */
#include "reference/parties.h"

#include "reference/docnumber.h"

namespace kelb::reference {

// Both sets are function statics, so the returned reference stays valid for the rest of the
// program and callers may keep it.
const PartyTraits& partyTraits(PartyKind kind) {
    static const PartyTraits customer{"客户", "客户名称",     "我方应收金额", "普通客户",
                                      "KF",   "客户付款单号", "期初应收",     2};
    static const PartyTraits supplier{"供货商", "供货商名称",     "我方应付金额", "普通供货商",
                                      "GF",     "供货商付款单号", "期初应付",     1};
    return kind == PartyKind::Customer ? customer : supplier;
}

QString insertParty(db::Connection& conn, PartyKind kind, const PartyFields& party,
                    const Decimal& openingBalance, const QString& operatorName, const QDate& today) {
    const PartyTraits& t = partyTraits(kind);
    QString number;
    conn.transaction([&] {
        conn.exec(QStringLiteral("insert into [%1] ([%2],[联系人],[联系电话],[%3],[联系地址],[备注]) "
                                 "values(:mc,:lxr,:lxdh,:ye,:lxdz,:bz)")
                      .arg(t.table, t.nameColumn, t.balanceColumn),
                  {{"mc", party.name},
                   {"lxr", party.contact},
                   {"lxdh", party.phone},
                   {"ye", openingBalance.toVariant()},
                   {"lxdz", party.address},
                   {"bz", party.note}});
        // Leaves only the lambda: the party row stands, no number is drawn from the register, and
        // the caller gets an empty string.
        if (openingBalance.isZero()) return;
        number = RegisterDocumentNumber(conn, t.prefix, today, t.numberRegister);
        // The whole opening amount counts as still owed: a balance of 500 gives 应付金额 500, 实付金额 0,
        // 欠款金额 500 and 优惠金额 0. 客户名称 holds the supplier's name as well; 客户对象 tells the two apart, 2
        // for customers and 1 for suppliers.
        conn.exec(
            "insert into [单据汇总] ([单据号],[开单日期],[状态],[客户名称],[仓库名称],[应付金额],[实付金额],"
            "[欠款金额],[优惠金额],[经办人],[操作员],[原始单号],[备注],[退货],[业务类型],[单据说明],"
            "[销售类型],[单据类型],[客户对象]) values (:djh,:kdrq,:zt,:khmc,:ckmc,:yfje,:sfje,:qkje,:yhje,"
            ":jbr,:czy,:ysdh,:bz,:th,:ywlx,:djsm,:xslx,:djlx,:khdx)",
            {{"djh", number},
             {"kdrq", today.toString(Qt::ISODate)},
             {"zt", QStringLiteral("已审核")},
             {"khmc", party.name},
             {"ckmc", QString("")},
             {"yfje", openingBalance.toVariant()},
             {"sfje", 0.0},
             {"qkje", openingBalance.toVariant()},
             {"yhje", 0.0},
             {"jbr", QString("")},
             {"czy", operatorName},
             {"ysdh", QString("")},
             {"bz", QString("")},
             {"th", 0},
             {"ywlx", QStringLiteral("现金")},
             {"djsm", t.openingText},
             {"xslx", QString("")},
             {"djlx", QStringLiteral("现金")},
             {"khdx", t.partySide}});
    });
    return number;
}

void updateParty(db::Connection& conn, PartyKind kind, qint64 id, const PartyFields& party) {
    const PartyTraits& t = partyTraits(kind);
    // The row is found by 编号, and party.name is ignored even when it is filled.
    conn.exec(QStringLiteral("update [%1] set [联系人]=:lxr,[联系电话]=:lxdh,[联系地址]=:lxdz,[备注]=:bz "
                             "where [编号]=:bh")
                  .arg(t.table),
              {{"lxr", party.contact},
               {"lxdh", party.phone},
               {"lxdz", party.address},
               {"bz", party.note},
               {"bh", id}});
}

} // namespace kelb::reference
