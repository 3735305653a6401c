/*
 * Saves payments, deletes partner documents with the reversal of their effects, and answers
 * questions about numbers, balances and kinds. Both writing operations run as one lambda inside
 * conn.transaction, so header, stock and balance are written together or not at all. A deletion
 * reads the stored header through checkedHeader, lets kindOf classify it, and from that kind
 * decides whether stock, balance and the source of a return are touched. A payment stores its
 * negated amount as the debt, and the deletion negates that figure again to restore the balance.
 */
#include "accounts/accountrules.h"

#include "reference/docnumber.h"
#include "reference/parties.h"

#include <optional>

namespace kelb::accounts {

namespace {

// Shared by the whole process and empty until setBeforeCommitHook fills it. An exception thrown by
// the hook leaves through the transaction lambda, after the writes and before the commit.
std::function<void()> g_beforeCommit;

void beforeCommit() {
    if (g_beforeCommit) g_beforeCommit();
}

const reference::PartyTraits& traits(PartnerSide side) {
    return reference::partyTraits(side == PartnerSide::Customer ? reference::PartyKind::Customer
                                                                : reference::PartyKind::Supplier);
}

// SavePayment stores these codes in 客户对象 and checkedHeader compares them. The account window's
// list selects on the same 2 and 1, so the two places must agree.
int partnerObject(PartnerSide side) {
    return side == PartnerSide::Customer ? 2 : 1;
}

// The stored header fields a deletion decides on.
struct Header {
    QString partner, warehouse, state, businessType, date;
    int partnerObject = 0;
    bool returned = false;
    Decimal debt;
};

// Empty when no header has the number. The fields are read by position, so the select list and the
// indexes 0 to 7 must change together.
std::optional<Header> readHeader(db::Connection& conn, const QString& number) {
    db::Statement s(conn,
                    "select [客户名称],[仓库名称],[状态],[业务类型],[客户对象],[退货],[欠款金额],[开单日期] "
                    "from [单据汇总] where [单据号]=:djh");
    s.bind({{"djh", number}});
    if (!s.next()) return std::nullopt;
    Header h;
    h.partner = s.value(0).toString();
    h.warehouse = s.value(1).toString();
    h.state = s.value(2).toString();
    h.businessType = s.value(3).toString();
    h.partnerObject = s.value(4).toInt();
    h.returned = s.value(5).toInt() != 0;
    h.debt = Decimal::fromVariant(s.value(6));
    h.date = s.value(7).toString();
    return h;
}

AccountDocument kindOf(const Header& h) {
    // The state is tested before the business type: a pending order that carries 商品销售 would
    // otherwise be classed as Goods and have its stock reversed.
    if (h.state == QStringLiteral("待审核")) return AccountDocument::PendingOrder;
    if (h.businessType == QStringLiteral("商品销售") || h.businessType == QStringLiteral("采购进货"))
        return AccountDocument::Goods;
    if (h.businessType == QStringLiteral("销售退货") || h.businessType == QStringLiteral("采购退货"))
        return AccountDocument::Return;
    // Every other business type ends here, including the 现金 that SavePayment writes.
    return AccountDocument::Money;
}

Header checkedHeader(db::Connection& conn, PartnerSide side, const QString& number) {
    const std::optional<Header> h = readHeader(conn, number);
    if (!h || h->partnerObject != partnerObject(side))
        throw AccountRefused(QStringLiteral("该单据已经不存在，请重新查询！"));
    return *h;
}

// Undoes every stored line of the document, in stored order, from the header's warehouse.
void reverseLines(db::Connection& conn, PartnerSide side, const QString& number, const QString& warehouse) {
    db::Statement lines(conn, "select [商品编号],[商品名称],[产品批号],[有效期至],[单价],[数量],[总金额] "
                              "from [单据明细] where [单据号]=:djh order by [编号]");
    lines.bind({{"djh", number}});
    // The lines are collected first, so the query is read to its end before PostStockLine starts
    // writing on the same connection.
    std::vector<documents::StockLine> stock;
    while (lines.next()) {
        documents::StockLine l;
        l.goodsCode = lines.value(0).toString();
        l.goodsName = lines.value(1).toString();
        l.batch = lines.value(2).toString();
        l.expiry = lines.value(3).toString();
        l.price = Decimal::fromVariant(lines.value(4));
        l.quantity = Decimal::fromVariant(lines.value(5));
        l.amount = Decimal::fromVariant(lines.value(6));
        l.warehouse = warehouse;
        stock.push_back(l);
    }
    // Quantities keep their stored sign, so one reversal kind per side serves both directions: a
    // sale of 3 is stored as 3, its return as -3.
    const documents::StockKind kind = side == PartnerSide::Customer ? documents::StockKind::SalesReversal
                                                                    : documents::StockKind::PurchaseReversal;
    for (const documents::StockLine& l : stock)
        documents::PostStockLine(conn, kind, l);
}

// A document's lines as (goods, batch, quantity) texts, sorted: two documents with the same lines compare
// equal whatever order they were stored in. `sign` -1 reads a return's negated lines as the source's.
QStringList lineSignature(db::Connection& conn, const QString& number, int sign) {
    db::Statement s(conn, "select [商品编号],[产品批号],[数量] from [单据明细] where [单据号]=:djh");
    s.bind({{"djh", number}});
    QStringList out;
    // A return line of goods A1 with quantity -2, read with sign -1, gives the same text as the
    // source's line with 2. The separator keeps code and batch apart: A1 with batch 2 differs from
    // A with batch 12.
    while (s.next())
        out << s.value(0).toString() + '\x1f' + s.value(1).toString().trimmed() + '\x1f' +
                   (Decimal::fromVariant(s.value(2)) * Decimal(sign)).toString();
    out.sort();
    return out;
}

// The document a return was made of as a whole: no column keeps it, so it is found as the latest document
// of the returned kind marked 退货, of the same partner and warehouse, dated no later than the return, with
// the same lines. Empty when none matches (a whole return whose lines were changed before its save).
QString wholeReturnSource(db::Connection& conn, const QString& number, const Header& r) {
    const QString sourceKind = r.businessType == QStringLiteral("销售退货") ? QStringLiteral("商品销售")
                                                                            : QStringLiteral("采购进货");
    const QStringList lines = lineSignature(conn, number, -1);
    db::Statement candidates(conn, "select [单据号] from [单据汇总] where [退货]=1 and [业务类型]=:ywlx "
                                   "and [客户名称]=:khmc and [仓库名称]=:ckmc and [开单日期]<=:kdrq "
                                   "order by [开单日期] desc,[单据号] desc");
    candidates.bind({{"ywlx", sourceKind}, {"khmc", r.partner}, {"ckmc", r.warehouse}, {"kdrq", r.date}});
    // The numbers are gathered before any comparison, because lineSignature runs its own query on
    // the same connection. They come newest first, so the first match is the latest one.
    QStringList numbers;
    while (candidates.next())
        numbers << candidates.value(0).toString();
    for (const QString& n : numbers)
        if (lineSignature(conn, n, 1) == lines) return n;
    return {};
}

} // namespace

// Passing an empty function removes the hook, since beforeCommit tests it before the call.
void setBeforeCommitHook(std::function<void()> hook) {
    g_beforeCommit = std::move(hook);
}

QString paymentPrefix(PartnerSide side) {
    return traits(side).prefix;
}

QString paymentRegister(PartnerSide side) {
    return traits(side).numberRegister;
}

// Reserves nothing: SavePayment draws its own number, so a payment saved in between makes the two
// differ.
QString previewPaymentNumber(db::Connection& conn, PartnerSide side, const QDate& date) {
    return reference::NextDocumentNumber(conn, {paymentPrefix(side), paymentRegister(side)}, date)
        .value_or(QString());
}

Decimal partnerBalance(db::Connection& conn, PartnerSide side, const QString& partner) {
    const reference::PartyTraits& t = traits(side);
    // Table and column names cannot be bound as parameters, so they come from the traits as text,
    // while the partner's name is bound.
    return Decimal::fromVariant(conn.scalar(
        QStringLiteral("select [%1] from [%2] where [%3]=:mc").arg(t.balanceColumn, t.table, t.nameColumn),
        {{"mc", partner}}));
}

QString SavePayment(db::Connection& conn, PartnerSide side, const Payment& payment) {
    QString number;
    conn.transaction([&] {
        // Registering inside the transaction ties the number to the header: if the insert or the
        // balance fails, the registration is rolled back too.
        number =
            reference::RegisterDocumentNumber(conn, paymentPrefix(side), payment.date, paymentRegister(side));
        // A payment of 100 stores 0 as due, 100 as paid and -100 as debt. The state 已审核 with the
        // type 现金 makes kindOf read the row back as Money.
        conn.exec(
            "insert into [单据汇总] ([单据号],[开单日期],[状态],[客户名称],[仓库名称],[应付金额],[实付金额],"
            "[欠款金额],[优惠金额],[经办人],[操作员],[原始单号],[备注],[退货],[业务类型],[单据说明],"
            "[销售类型],[单据类型],[客户对象]) values (:djh,:kdrq,'已审核',:khmc,'',0,:sfje,:qkje,0,:jbr,"
            ":czy,'',:bz,0,'现金',:djsm,'现金','现金',:khdx)",
            {{"djh", number},
             {"kdrq", payment.date.toString(Qt::ISODate)},
             {"khmc", payment.partner},
             {"sfje", payment.amount.toVariant()},
             {"qkje", (-payment.amount).toVariant()},
             {"jbr", payment.handler.trimmed()},
             {"czy", payment.operatorName},
             {"bz", payment.note.trimmed()},
             {"djsm", payment.method},
             {"khdx", partnerObject(side)}});
        // This has to be the figure stored in 欠款金额. For a payment of 100 the deletion reads -100
        // and posts 100, which brings the balance back.
        documents::PostPartnerBalance(conn, side, payment.partner, -payment.amount);
        beforeCommit();
    });
    return number;
}

AccountDocument accountDocumentKind(db::Connection& conn, PartnerSide side, const QString& number) {
    return kindOf(checkedHeader(conn, side, number));
}

void DeleteAccountDocument(db::Connection& conn, PartnerSide side, const QString& number,
                           AccountDocument expected) {
    conn.transaction([&] {
        // The header is read again inside the transaction, so the checks rest on what is stored
        // now and not on the caller's earlier answer.
        const Header h = checkedHeader(conn, side, number);
        const AccountDocument kind = kindOf(h);
        if (kind != expected) throw AccountRefused(QStringLiteral("该单据的状态已经改变，请重新查询！"));
        // The return has already undone this document's stock, and reversing the lines again would
        // count it twice.
        if (h.returned)
            throw AccountRefused(QStringLiteral("该单据已经进行过整单退货，不能删除！请先删除它的退货单。"));
        const db::Params key{{"djh", number}};
        if (kind != AccountDocument::PendingOrder) {
            if (kind == AccountDocument::Goods || kind == AccountDocument::Return)
                reverseLines(conn, side, number, h.warehouse);
            // A debt of 30 is posted as -30. A zero debt left the balance alone, so there is
            // nothing to undo.
            if (!h.debt.isZero()) documents::PostPartnerBalance(conn, side, h.partner, -h.debt);
            // The document this return took back as a whole may be returned again.
            if (kind == AccountDocument::Return) {
                // This must come before the deletes below, because the source is found by
                // comparing the lines of this return while they are still stored.
                const QString source = wholeReturnSource(conn, number, h);
                if (!source.isEmpty())
                    conn.exec("update [单据汇总] set [退货]=0 where [单据号]=:djh", {{"djh", source}});
            }
        }
        conn.exec("delete from [单据明细] where [单据号]=:djh", key);
        conn.exec("delete from [单据汇总] where [单据号]=:djh", key);
        beforeCommit();
    });
}

} // namespace kelb::accounts
