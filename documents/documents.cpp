/*
 * Turns a goods document and its lines into database rows and, for final kinds, into partner
 * balance and stock postings. A save picks its constants, signs and checks from a per-kind table;
 * an audit picks its own from the 业务类型 text stored in the header. The pending-order routines share
 * one path: load the header through pendingOrder, which refuses anything not awaiting audit, then
 * change the lines, then derive the header amounts again from what is stored. Checks run before
 * the first write inside the same transaction, so they judge the data that the writes will meet. A
 * document's stock and balance are posted once, either by the save of a final kind or by the audit
 * of a pending one.
 */
#include "documents/documents.h"

#include "reference/docnumber.h"

#include <map>
#include <utility>

namespace kelb::documents {

namespace {

// Returns a reference to the one stored hook, so that setBeforeCommitHook can assign through it
// and inTransaction can read it. It starts empty, which inTransaction tests before calling.
std::function<void()>& beforeCommitHook() {
    static std::function<void()> hook;
    return hook;
}

// Runs fn in one transaction, calling the test seam last inside it.
template <typename Fn> void inTransaction(db::Connection& conn, Fn&& fn) {
    // The hook runs within the lambda given to the connection, after fn has done its writes. An
    // exception from it therefore leaves the transaction by the same way as a failed statement
    // would.
    conn.transaction([&] {
        fn();
        if (beforeCommitHook()) beforeCommitHook()();
    });
}

// One row per document kind: everything the save does differently for it.
struct KindInfo {
    const char* prefix;
    const char* registerTable;
    const char* status;
    const char* businessType; // 业务类型
    const char* explanation;  // 单据说明
    const char* salesType;    // 销售类型
    const char* documentType; // 单据类型
    int partnerObject;        // 客户对象
    PartnerSide side;
    StockKind stock;
    bool pending;       // register row, lines and header only
    bool isReturn;      // lines and amounts stored negated, debt = paid − due, no 原始单号
    bool checksBatches; // outgoing lines must be covered by their batch's stock
};

// The rows are function statics, so the returned reference stays valid for the rest of the run.
// The two pending rows differ from their final counterparts in status and in the pending flag;
// prefix, register and texts are the same, so both draw their numbers from the same register.
const KindInfo& kindInfo(DocumentKind kind) {
    // clang-format off
    //                                        prefix register   status    业务类型    单据说明    销售类型 单据类型  客户对象
    static const KindInfo purchase{          "CJ", "进货单号", "已审核", "采购进货", "进货支付", "", "进货单", 1,
                                             PartnerSide::Supplier, StockKind::Purchase, false, false, false};
    static const KindInfo pendingPurchase{   "CJ", "进货单号", "待审核", "采购进货", "进货支付", "", "进货单", 1,
                                             PartnerSide::Supplier, StockKind::Purchase, true, false, false};
    static const KindInfo purchaseReturn{    "CT", "退货单号", "已审核", "采购退货", "退货返还", "", "退货单", 1,
                                             PartnerSide::Supplier, StockKind::PurchaseReturn, false, true, true};
    static const KindInfo sale{              "XS", "销售单号", "已审核", "商品销售", "销售付款", "商品销售付款",
                                             "销售单", 2, PartnerSide::Customer, StockKind::Sale, false, false, false};
    static const KindInfo pendingSale{       "XS", "销售单号", "待审核", "商品销售", "销售付款", "商品销售付款",
                                             "销售单", 2, PartnerSide::Customer, StockKind::Sale, true, false, false};
    static const KindInfo customerReturn{    "XT", "销售退货单号", "已审核", "销售退货", "退货支出", "销售退货支出",
                                             "退货单", 2, PartnerSide::Customer, StockKind::CustomerReturn, false, true,
                                             false};
    // clang-format on
    switch (kind) {
    case DocumentKind::Purchase:
        return purchase;
    case DocumentKind::PendingPurchase:
        return pendingPurchase;
    case DocumentKind::PurchaseReturn:
        return purchaseReturn;
    case DocumentKind::Sale:
        return sale;
    case DocumentKind::PendingSale:
        return pendingSale;
    case DocumentKind::CustomerReturn:
        return customerReturn;
    }
    // Reached only by a value outside the six enumerators, which each have a case above.
    return purchase;
}

// What the audit of a pending order of one 业务类型 posts, whether its lines follow the batch-expiry rule of
// purchases (a sale line takes the expiry of the batch it leaves from), and the order it posts them in (a
// purchase order's as stored, a sale order's by goods code).
struct AuditInfo {
    PartnerSide side;
    StockKind stock;
    bool checksExpiry;
    bool inGoodsOrder;
};
// The stored 业务类型 is the same for a pending and a final document of one side, so it cannot tell
// whether an order is still open; pendingOrder checks 状态 for that. Returns have other texts and
// get nullopt, which makes them unauditable.
std::optional<AuditInfo> auditInfo(const QString& businessType) {
    if (businessType == QStringLiteral("采购进货"))
        return AuditInfo{PartnerSide::Supplier, StockKind::PurchaseAudit, true, false};
    if (businessType == QStringLiteral("商品销售"))
        return AuditInfo{PartnerSide::Customer, StockKind::Sale, false, true};
    return std::nullopt;
}

// With negate set, quantity and amount change sign and the price does not, so price times quantity
// still agrees with the amount: 3 at 2.50 is stored as -3, 2.50 and -7.50.
void insertLine(db::Connection& conn, const QString& number, const DocumentLine& l, bool negate) {
    conn.exec(
        "insert into [单据明细] ([单据号],[商品编号],[商品名称],[规格型号],[单位],[单价],[数量],[总金额],"
        "[产品批号],[有效期至]) values(:djh,:spbh,:spmc,:ggxh,:dw,:dj,:sl,:zje,:cpph,:yxqz)",
        {{"djh", number},
         {"spbh", l.goodsCode},
         {"spmc", l.goodsName},
         {"ggxh", l.spec},
         {"dw", l.unit},
         {"dj", l.price.toVariant()},
         {"sl", (negate ? -l.quantity : l.quantity).toVariant()},
         {"zje", (negate ? -l.amount : l.amount).toVariant()},
         {"cpph", l.batch},
         {"yxqz", l.expiry}});
}

// The quantity is passed on unnegated, also for returns. The direction of the movement is told to
// PostStockLine by the StockKind beside the line, so negating here as well would state it twice.
StockLine stockLine(const DocumentLine& l, const QString& warehouse, const QDate& date) {
    StockLine s;
    s.goodsCode = l.goodsCode;
    s.goodsName = l.goodsName;
    s.warehouse = warehouse;
    s.batch = l.batch;
    s.expiry = l.expiry;
    s.quantity = l.quantity;
    s.price = l.price;
    s.amount = l.amount;
    s.date = date;
    return s;
}

struct StoredHeader {
    QString status, businessType, partner, warehouse;
    QDate date;
    OrderAmounts amounts;
};

// Gives nullopt when no header has the number. The value indexes below follow the column order of
// the select, so the two have to be changed together.
std::optional<StoredHeader> readHeader(db::Connection& conn, const QString& number) {
    db::Statement st(conn, "select [状态],[业务类型],[客户名称],[仓库名称],[开单日期],[应付金额],[实付金额],"
                           "[欠款金额],[优惠金额] from [单据汇总] where [单据号]=:djh");
    st.bind({{"djh", number}});
    if (!st.next()) return std::nullopt;
    StoredHeader h;
    h.status = st.value(0).toString();
    h.businessType = st.value(1).toString();
    h.partner = st.value(2).toString();
    h.warehouse = st.value(3).toString();
    // Only the first ten characters are parsed, which drops a time part: "2024-03-05 00:00:00" is
    // read as 2024-03-05.
    h.date = QDate::fromString(st.value(4).toString().left(10), Qt::ISODate);
    h.amounts = {Decimal::fromVariant(st.value(5)), Decimal::fromVariant(st.value(6)),
                 Decimal::fromVariant(st.value(7)), Decimal::fromVariant(st.value(8))};
    return h;
}

// The header of a pending order that its lines may be changed on; refuses anything else.
StoredHeader pendingOrder(db::Connection& conn, const QString& number) {
    auto h = readHeader(conn, number);
    // The order of the tests matters, since h may be read only once it is known to be set. Passing
    // the last one also guarantees that auditInfo has a value for this header, which
    // refuseExpiryConflict and AuditPendingOrder rely on when they dereference it unchecked.
    if (!h || h->status != QStringLiteral("待审核") || !auditInfo(h->businessType))
        throw DocumentRefused(QStringLiteral("该单据不是待审核的订单！"));
    return *h;
}

std::vector<DocumentLine> storedLines(db::Connection& conn, const QString& number, bool inGoodsOrder) {
    // Only one of two fixed column lists is put into the SQL text; the number itself is bound. 编号
    // follows the goods code so that several lines of the same goods keep a definite order.
    db::Statement st(conn,
                     QStringLiteral("select [商品编号],[商品名称],[规格型号],[单位],[单价],[数量],[总金额],"
                                    "[产品批号],[有效期至] from [单据明细] where [单据号]=:djh order by %1")
                         .arg(inGoodsOrder ? QStringLiteral("[商品编号],[编号]") : QStringLiteral("[编号]")));
    st.bind({{"djh", number}});
    std::vector<DocumentLine> lines;
    while (st.next()) {
        DocumentLine l;
        l.goodsCode = st.value(0).toString();
        l.goodsName = st.value(1).toString();
        l.spec = st.value(2).toString();
        l.unit = st.value(3).toString();
        l.price = Decimal::fromVariant(st.value(4));
        l.quantity = Decimal::fromVariant(st.value(5));
        l.amount = Decimal::fromVariant(st.value(6));
        l.batch = st.value(7).toString();
        l.expiry = st.value(8).toString();
        lines.push_back(std::move(l));
    }
    return lines;
}

// The batch-expiry rule for the lines of an order whose kind follows it.
void refuseExpiryConflict(db::Connection& conn, const StoredHeader& order,
                          const std::vector<DocumentLine>& lines) {
    // The dereference is valid only for a header that came from pendingOrder. For a sale order the
    // function ends here and the expiry dates are not compared.
    if (!auditInfo(order.businessType)->checksExpiry) return;
    if (auto conflict = FindExpiryConflict(conn, lines))
        throw DocumentRefused(expiryConflictText(*conflict), conflict->line);
}

// New amounts of a pending order whose lines changed: due is the sum of the lines, paid follows the change.
OrderAmounts recomputeOrder(db::Connection& conn, const QString& number, const OrderAmounts& old) {
    OrderAmounts a;
    // Reads the sum from the table, so the line change has to be executed before this call and
    // within the same transaction. An order with no lines left gives 0 through coalesce instead of
    // a null.
    a.due = Decimal::fromVariant(conn.scalar(
        "select coalesce(sum([总金额]),0) from [单据明细] where [单据号]=:djh", {{"djh", number}}));
    a.due = a.due.rounded(2);
    // The change of the due amount is carried over to paid, which keeps the unpaid part as it was.
    // With due 100, paid 80 and debt 20, adding a line of 30 gives due 130, paid 110 and debt 20.
    a.paid = old.paid + (a.due - old.due);
    // A large reduction can exceed what was paid. With due 100 and paid 10, deleting a line of 60
    // gives due 40 and 10 - 60 = -50, so paid becomes 0 and the whole 40 is left unpaid.
    if (a.paid.isNegative()) a.paid = Decimal();
    const Decimal difference = a.due - a.paid;
    // The difference goes into one field and the other stays zero. An order that carried both a
    // discount and a debt takes the second branch, so its whole difference becomes debt.
    if (!old.discount.isZero() && old.debt.isZero())
        a.discount = difference;
    else
        a.debt = difference;
    conn.exec("update [单据汇总] set [应付金额]=:yfje,[实付金额]=:sfje,[欠款金额]=:qkje,[优惠金额]=:yhje "
              "where [单据号]=:djh",
              {{"djh", number},
               {"yfje", a.due.toVariant()},
               {"sfje", a.paid.toVariant()},
               {"qkje", a.debt.toVariant()},
               {"yhje", a.discount.toVariant()}});
    return a;
}

// A whole return takes back what its source posted once: a source marked returned meanwhile is refused.
void refuseReturnedSource(db::Connection& conn, const QString& sourceNumber) {
    // The invalid result for a missing row has to be tested before the conversion, because toInt
    // would turn it into 0 and a deleted source would look like one not yet returned.
    const QVariant returned =
        conn.scalar("select [退货] from [单据汇总] where [单据号]=:djh", {{"djh", sourceNumber}});
    // The account windows may have deleted the source since the return form was filled.
    if (!returned.isValid()) throw DocumentRefused(QStringLiteral("原单据已经被删除，不能整单退货！"));
    if (returned.toInt() != 0)
        throw DocumentRefused(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
}

// Finds the order a line belongs to, so that callers holding only a line's 编号 can load and check
// its header. A line that has disappeared is refused here, before any header is read.
QString lineOrderNumber(db::Connection& conn, qint64 lineId) {
    const QVariant v = conn.scalar("select [单据号] from [单据明细] where [编号]=:bh", {{"bh", lineId}});
    if (!v.isValid()) throw DocumentRefused(QStringLiteral("该商品信息已不存在！"));
    return v.toString();
}

} // namespace

// Replaces the previous hook; passing an empty function switches the call off again.
void setBeforeCommitHook(std::function<void()> hook) {
    beforeCommitHook() = std::move(hook);
}

std::optional<ExpiryConflict> FindExpiryConflict(db::Connection& conn,
                                                 const std::vector<DocumentLine>& lines) {
    // One statement serves all the lines: it is reset and bound anew in each pass of the loop.
    db::Statement st(conn, "select [有效期至] from [批号库存] where [商品编号]=:spbh and [产品批号]=:cpph");
    for (int i = 0; i < int(lines.size()); ++i) {
        const DocumentLine& l = lines[size_t(i)];
        if (l.batch.isEmpty()) continue;
        st.reset();
        st.bind({{"spbh", l.goodsCode}, {"cpph", l.batch}});
        // A batch with no stock row yet has no earlier expiry to contradict, so the line passes.
        if (!st.next()) continue;
        const QString stored = st.value(0).toString();
        // The dates are compared as text, so the line must spell the expiry exactly as the stock
        // row does. The index i travels through DocumentRefused as the offending line.
        if (stored != l.expiry) return ExpiryConflict{i, l.goodsCode, l.goodsName, stored, l.expiry};
    }
    return std::nullopt;
}

// Lines are separated by a bare carriage return, and the text also ends with one, unlike
// batchShortageText.
QString expiryConflictText(const ExpiryConflict& c) {
    const QString cr = QStringLiteral("\r");
    return QStringLiteral("该批号商品的有效期不同于以往批次，请检查！") + cr + QStringLiteral("商品编号：") +
           c.goodsCode + cr + QStringLiteral("商品名称：") + c.goodsName + cr + QStringLiteral("原有效期：") +
           c.storedExpiry + cr + QStringLiteral("现有效期：") + c.lineExpiry + cr;
}

Decimal QuantityOfBatch(const std::vector<DocumentLine>& lines, const QString& goodsCode,
                        const QString& batch, int except) {
    Decimal sum;
    // Batches are trimmed on both sides of the comparison, while goods codes must match exactly.
    // For quantities 5 in "B1", 3 in "B1 " and 4 in "B2" of one goods code, asking for "B1" gives
    // 8, or 3 when except is 0.
    const QString b = batch.trimmed();
    for (int i = 0; i < int(lines.size()); ++i) {
        const DocumentLine& l = lines[size_t(i)];
        if (i != except && l.goodsCode == goodsCode && l.batch.trimmed() == b) sum += l.quantity;
    }
    return sum;
}

std::optional<BatchShortage> CheckBatchStock(db::Connection& conn, const QString& warehouse,
                                             const std::vector<DocumentLine>& lines) {
    db::Statement st(conn,
                     "select [库存数量] from [批号库存] where [商品编号]=:spbh and [产品批号]=:cpph and "
                     "[仓库名称]=:ckmc");
    // Running totals per goods code and batch. Testing lines singly would let several of them
    // together take more than the batch holds: with a stock of 10, lines of 6 and 5 each fit, but
    // the second brings the total to 11 and is reported with requested 11.
    std::map<std::pair<QString, QString>, Decimal> taken;
    for (int i = 0; i < int(lines.size()); ++i) {
        const DocumentLine& l = lines[size_t(i)];
        // A pair not met before is inserted with a zero total, and the reference lets the addition
        // below update the map entry itself.
        Decimal& sum = taken[{l.goodsCode, l.batch}];
        sum += l.quantity;
        st.reset();
        st.bind({{"spbh", l.goodsCode}, {"cpph", l.batch}, {"ckmc", warehouse}});
        const Decimal stock = st.next() ? Decimal::fromVariant(st.value(0)) : Decimal();
        // Taking exactly the whole stock is allowed. Without a stock row the limit is 0, so a
        // positive quantity is refused at once.
        if (sum > stock) return BatchShortage{i, l.goodsCode, l.goodsName, l.batch, stock, sum};
    }
    return std::nullopt;
}

QString batchShortageText(const BatchShortage& s, const QString& headline, const QString& quantityCaption) {
    const QString cr = QStringLiteral("\r");
    return headline + cr + QStringLiteral("商品编号：") + s.goodsCode + cr + QStringLiteral("商品名称：") +
           s.goodsName + cr + QStringLiteral("产品批号：") + s.batch + cr + QStringLiteral("批次库存：") +
           s.stock.toString() + cr + quantityCaption + s.requested.toString();
}

void RefuseBatchShortage(db::Connection& conn, DocumentKind kind, const QString& warehouse,
                         const std::vector<DocumentLine>& lines) {
    // In the kind table only the purchase return sets this flag. A customer return also negates
    // its lines but brings goods in, so it has no stock to be covered by.
    if (!kindInfo(kind).checksBatches) return;
    if (auto shortage = CheckBatchStock(conn, warehouse, lines))
        throw DocumentRefused(batchShortageText(*shortage), shortage->line);
}

QString SaveDocument(db::Connection& conn, DocumentKind kind, const DocumentHeader& header,
                     const std::vector<DocumentLine>& lines, bool emptyWorkTable) {
    const KindInfo& k = kindInfo(kind);
    // A return stores its amounts negated; the unrefunded part is what the operator chose, negated (a debt
    // lowers what we owe the supplier, a discount leaves it), and without a choice all of it is a debt.
    Decimal debt = header.debt, discount = header.discount;
    if (k.isReturn) {
        // A discount takes precedence: when it is non-zero the debt is set to zero, even if the
        // header gives one. For due 100 and paid 70, a discount of 30 becomes -30 with debt 0.
        if (!discount.isZero()) {
            debt = Decimal();
            discount = -discount;
        } else {
            // With the same 100 and 70, a chosen debt of 30 becomes -30, and no choice gives 70 -
            // 100 = -30 as well. A fully refunded return gives 0, and then no balance is posted.
            debt = debt.isZero() ? header.paid - header.due : -debt;
        }
    }
    QString number;
    // Depends on the source number being set, not on the kind, so an ordinary document leaves it
    // empty.
    inTransaction(conn, [&] {
        // The rules the save relies on, on what the database holds now, before anything is written.
        if (!header.sourceNumber.isEmpty()) refuseReturnedSource(conn, header.sourceNumber);
        RefuseBatchShortage(conn, kind, header.warehouse, lines);
        // The number routine has its own refusal type; it is rethrown as DocumentRefused so that
        // callers handle one type for rule refusals. Other exceptions pass through unchanged.
        try {
            number = reference::RegisterDocumentNumber(conn, k.prefix, header.date, k.registerTable);
        } catch (const reference::NumberRefused& refused) {
            throw DocumentRefused(refused.message());
        }
        // The lines carry the document number as their key, so they can be written only after it
        // has been registered.
        for (const DocumentLine& l : lines)
            insertLine(conn, number, l, k.isReturn);
        conn.exec(
            "insert into [单据汇总] ([单据号],[开单日期],[状态],[客户名称],[仓库名称],[应付金额],[实付金额],"
            "[欠款金额],[优惠金额],[经办人],[操作员],[原始单号],[备注],[退货],[业务类型],[单据说明],["
            "销售类型],"
            "[单据类型],[客户对象]) "
            "values(:djh,:kdrq,:zt,:khmc,:ckmc,:yfje,:sfje,:qkje,:yhje,:jbr,:czy,:ysdh,"
            ":bz,:th,:ywlx,:djsm,:xslx,:djlx,:khdx)",
            {{"djh", number},
             {"kdrq", header.date},
             {"zt", QString::fromUtf8(k.status)},
             {"khmc", header.partner},
             {"ckmc", header.warehouse},
             {"yfje", (k.isReturn ? -header.due : header.due).toVariant()},
             {"sfje", (k.isReturn ? -header.paid : header.paid).toVariant()},
             {"qkje", debt.toVariant()},
             {"yhje", discount.toVariant()},
             {"jbr", header.handler},
             {"czy", header.operatorName},
             {"ysdh", k.isReturn ? QString() : header.originalNumber},
             {"bz", header.remark},
             {"th", false},
             {"ywlx", QString::fromUtf8(k.businessType)},
             {"djsm", QString::fromUtf8(k.explanation)},
             {"xslx", QString::fromUtf8(k.salesType)},
             {"djlx", QString::fromUtf8(k.documentType)},
             {"khdx", k.partnerObject}});
        // A pending document stops at its stored rows. Posting here too would count it twice,
        // since AuditPendingOrder posts the balance and stock later.
        if (!k.pending) {
            // The debt already has its final sign from the block before the transaction: a
            // return's -30 lowers the partner's balance by 30, and a purchase's 30 raises it.
            if (!debt.isZero()) PostPartnerBalance(conn, k.side, header.partner, debt);
            for (const DocumentLine& l : lines)
                PostStockLine(conn, k.stock, stockLine(l, header.warehouse, header.date));
            // Sets the mark that refuseReturnedSource reads, in the same transaction as the return
            // itself. A second whole return of this source is then refused, and a failed save
            // leaves the source unmarked.
            if (!header.sourceNumber.isEmpty())
                conn.exec("update [单据汇总] set [退货]=1 where [单据号]=:djh",
                          {{"djh", header.sourceNumber}});
        }
        if (emptyWorkTable) conn.exec("delete from [临时单据]");
    });
    // Reached only when the transaction has ended without an exception, so a caller never receives
    // the number of a document that was not stored.
    return number;
}

void AuditPendingOrder(db::Connection& conn, const QString& number, const Decimal& paid, const Decimal& debt,
                       const Decimal& discount) {
    inTransaction(conn, [&] {
        // The order as the database holds it now: another audit or a deletion may have come first.
        const StoredHeader h = pendingOrder(conn, number);
        // pendingOrder has already refused a 业务类型 without an entry, so the optional holds a value
        // here.
        const AuditInfo info = *auditInfo(h.businessType);
        const std::vector<DocumentLine> lines = storedLines(conn, number, info.inGoodsOrder);
        refuseExpiryConflict(conn, h, lines);
        // Posts the debt passed in, not the one stored with the order, which had not been posted
        // while the order was pending.
        if (!debt.isZero()) PostPartnerBalance(conn, info.side, h.partner, debt);
        // Changing 状态 is what makes a later audit, line change or deletion of this number fail in
        // pendingOrder, so the postings cannot be repeated.
        conn.exec("update [单据汇总] set [状态]=:zt,[实付金额]=:sfje,[欠款金额]=:qkje,[优惠金额]=:yhje "
                  "where [单据号]=:djh",
                  {{"djh", number},
                   {"zt", QStringLiteral("已审核")},
                   {"sfje", paid.toVariant()},
                   {"qkje", debt.toVariant()},
                   {"yhje", discount.toVariant()}});
        // The lines come from the table as the order stored them, with positive quantities,
        // because pending kinds are not negated on saving.
        for (const DocumentLine& l : lines)
            PostStockLine(conn, info.stock, stockLine(l, h.warehouse, h.date));
    });
}

OrderAmounts AddPendingOrderLines(db::Connection& conn, const QString& number,
                                  const std::vector<DocumentLine>& lines) {
    OrderAmounts result;
    inTransaction(conn, [&] {
        const StoredHeader h = pendingOrder(conn, number);
        // Checks only the lines being added; those already in the order are not compared again
        // until its audit.
        refuseExpiryConflict(conn, h, lines);
        for (const DocumentLine& l : lines)
            insertLine(conn, number, l, false);
        // h.amounts was read before the inserts and serves as the old state from which
        // recomputeOrder measures the change.
        result = recomputeOrder(conn, number, h.amounts);
    });
    return result;
}

OrderAmounts ChangePendingOrderLine(db::Connection& conn, qint64 lineId, const DocumentLine& line) {
    OrderAmounts result;
    inTransaction(conn, [&] {
        const QString number = lineOrderNumber(conn, lineId);
        const StoredHeader h = pendingOrder(conn, number);
        // The line is checked as a list of one, so a refusal reports line index 0, whatever place
        // the line has in the order.
        refuseExpiryConflict(conn, h, {line});
        // Goods code, name, spec and unit are not rewritten. The goods code in the given line
        // still steers the expiry check above, so it has to be that of the stored row.
        conn.exec(
            "update [单据明细] set [单价]=:dj,[数量]=:sl,[总金额]=:zje,[产品批号]=:cpph,[有效期至]=:yxqz "
            "where [编号]=:bh",
            {{"bh", lineId},
             {"dj", line.price.toVariant()},
             {"sl", line.quantity.toVariant()},
             {"zje", line.amount.toVariant()},
             {"cpph", line.batch},
             {"yxqz", line.expiry}});
        result = recomputeOrder(conn, number, h.amounts);
    });
    return result;
}

OrderAmounts DeletePendingOrderLine(db::Connection& conn, qint64 lineId) {
    OrderAmounts result;
    inTransaction(conn, [&] {
        // The order number must be looked up before the delete, as the line's row is the only link
        // from its 编号 to the order.
        const QString number = lineOrderNumber(conn, lineId);
        const StoredHeader h = pendingOrder(conn, number);
        conn.exec("delete from [单据明细] where [编号]=:bh", {{"bh", lineId}});
        // Removing the last line leaves the header in place with all four amounts at zero, as long
        // as paid was not above due; DeletePendingOrder is what removes the header.
        result = recomputeOrder(conn, number, h.amounts);
    });
    return result;
}

void DeletePendingOrder(db::Connection& conn, const QString& number) {
    inTransaction(conn, [&] {
        // Called only for its refusal; the header it returns is not needed. Without it the two
        // deletes would also remove an audited document whose stock and balance are already
        // posted.
        pendingOrder(conn, number);
        conn.exec("delete from [单据明细] where [单据号]=:djh", {{"djh", number}});
        conn.exec("delete from [单据汇总] where [单据号]=:djh", {{"djh", number}});
    });
}

} // namespace kelb::documents
