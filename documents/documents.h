#pragma once
// Goods documents: the one save of every kind (register row, lines, header, partner balance, stock lines, the
// returned mark of the source), the audit of a pending order, and the changes of a pending order's lines.
// Every routine runs in one transaction: it is written whole or not at all. GUI-free: refusals throw
// DocumentRefused with the operator's text before anything is written; engine errors throw db::DbError.
#include "documents/stockmodel.h"
#include "platform/core/decimal.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelb::documents {

// The kinds of goods document: each kind is one row of the kind table in documents.cpp (prefix, register,
// kind texts, partner side, stock kind, signs).
enum class DocumentKind {
    Purchase,        // "CJ", final: balance and stock posted
    PendingPurchase, // "CJ", "待审核": register row, lines and header only
    PurchaseReturn,  // "CT": lines stored negated, amounts negated, debt = paid − due
    Sale,            // "XS", final: the customer's receivable and the stock posted, whatever the batch holds
    PendingSale,     // "XS", "待审核": register row, lines and header only
    CustomerReturn,  // "XT": as a purchase return on the customer side, the goods taken back into stock
};

// One line as the work tables hold it: quantity and amount positive, also for returns.
struct DocumentLine {
    QString goodsCode;
    QString goodsName;
    QString spec;
    QString unit;
    Decimal price;
    Decimal quantity;
    Decimal amount;
    QString batch;
    QString expiry;
};

struct DocumentHeader {
    QDate date;
    QString partner; // the supplier (customer for customer-side kinds)
    QString warehouse;
    QString handler;
    QString operatorName;
    QString originalNumber; // 原始单号: the partner's own number; not stored on returns
    QString remark;
    Decimal due;          // as on the form, positive also for returns
    Decimal paid;         // as on the form, positive also for returns
    Decimal debt;         // the part of due − paid chosen as debt
    Decimal discount;     // the part chosen as discount
    QString sourceNumber; // a whole return: the returned document, marked 退货 = 1 by the save
};

// A rule refused the operation; nothing was written. `text` is the message for the operator.
class DocumentRefused : public std::runtime_error {
public:
    explicit DocumentRefused(const QString& text, int line = -1)
        : std::runtime_error(text.toStdString()), m_text(text), m_line(line) {}
    const QString& text() const { return m_text; }
    // Index of the offending line in the lines given, -1 when the refusal is not about one line.
    int line() const { return m_line; }

private:
    QString m_text;
    int m_line;
};

// Issues the number for header.date and writes the document in one transaction; returns the number. A day
// whose numbers of the kind are used up (9999) is refused (DocumentRefused) with nothing written.
// Purchase and Sale: register row, lines, header, PostPartnerBalance(debt) when debt ≠ 0, PostStockLine per
// line. PendingSale as PendingPurchase; CustomerReturn as PurchaseReturn, without the batch-stock check.
// PendingPurchase: register row, lines, header only. PurchaseReturn: lines with 数量 and 总金额 negated,
// header with 应付 −due, 实付 −paid and 原始单号 empty; the unrefunded due − paid as chosen: a debt gives
// 欠款 −debt (posted to the balance), a discount 优惠 −discount (not posted), no choice 欠款 paid − due;
// stock out per line, then 退货 = 1 on sourceNumber when it is set.
// Every refusal comes inside the transaction, before anything is written, on what the database then holds:
// a whole return (sourceNumber set) whose source is already marked 退货, a purchase return's lines that
// their batches no longer cover (RefuseBatchShortage), and a number the day cannot give
// (reference::RegisterDocumentNumber: a full day, or a number a stored header already holds), each as
// DocumentRefused with the operator's text. With emptyWorkTable the work table 临时单据 is emptied as the
// transaction's last step, so that a failure there leaves no document stored and the lines still staged.
QString SaveDocument(db::Connection& conn, DocumentKind kind, const DocumentHeader& header,
                     const std::vector<DocumentLine>& lines, bool emptyWorkTable = false);

// The batch rule of the kinds that take goods back out of stock (purchase returns): throws DocumentRefused
// with batchShortageText when CheckBatchStock finds a shortage; does nothing for the other kinds. The save
// applies it inside its transaction; a form applies it also before its questions.
void RefuseBatchShortage(db::Connection& conn, DocumentKind kind, const QString& warehouse,
                         const std::vector<DocumentLine>& lines);

// The batch-expiry rule of purchase lines: the first line (in order) whose non-empty batch already has a
// 批号库存 row (any warehouse) with another 有效期至. Lines without a batch are skipped.
struct ExpiryConflict {
    int line = -1;
    QString goodsCode, goodsName, storedExpiry, lineExpiry;
};
std::optional<ExpiryConflict> FindExpiryConflict(db::Connection& conn,
                                                 const std::vector<DocumentLine>& lines);
// "该批号商品的有效期不同于以往批次，请检查！" + CR + "商品编号：" … + CR (the refusal text of the purchase
// save).
QString expiryConflictText(const ExpiryConflict& conflict);

// Outgoing lines against batch stock in one warehouse: the first line at which the lines of the same goods
// and batch, counted together in order, exceed the batch's 库存数量 (0 when the batch has no row).
struct BatchShortage {
    int line = -1;
    QString goodsCode, goodsName, batch;
    Decimal stock;     // the batch's stock in the warehouse
    Decimal requested; // the quantity the document takes from it up to and including this line
};
std::optional<BatchShortage> CheckBatchStock(db::Connection& conn, const QString& warehouse,
                                             const std::vector<DocumentLine>& lines);
// The headline (by default the purchase return's "库存数量小于采购退货数量，不允许退货！") followed by the
// goods, batch, the batch's stock and the quantity asked (under quantityCaption), one per line.
QString batchShortageText(const BatchShortage& shortage,
                          const QString& headline = QStringLiteral("库存数量小于采购退货数量，不允许退货！"),
                          const QString& quantityCaption = QStringLiteral("退货数量："));

// What the document's other lines already take from one batch: the sum of 数量 of `lines` with the same goods
// code and batch (trimmed), skipping index `except` (the line being changed; -1 for a new line).
Decimal QuantityOfBatch(const std::vector<DocumentLine>& lines, const QString& goodsCode,
                        const QString& batch, int except = -1);

// The header amounts of a pending order after a change of its lines: 应付 = the sum of the lines, 实付 moved
// by the same change but never below 0, and due − paid split again as before (discount when the order carried
// a discount, else debt).
struct OrderAmounts {
    Decimal due, paid, debt, discount;
};

// Audit of a pending purchase or sale order: posts the debt to the partner's balance when ≠ 0, sets 状态
// "已审核", 实付 = paid, 欠款 = debt, 优惠 = discount (应付 unchanged), and posts every stored line to the
// order's warehouse with the order's date: a purchase order's in table order as StockKind::PurchaseAudit
// after checking them against the batch-expiry rule (DocumentRefused), a sale order's in goods-code order as
// StockKind::Sale. The order and its lines are read inside the transaction: a number that is no longer a
// pending order (audited or deleted meanwhile) is refused (DocumentRefused), nothing written.
void AuditPendingOrder(db::Connection& conn, const QString& number, const Decimal& paid, const Decimal& debt,
                       const Decimal& discount);

// Appends lines to a pending order (the add-goods hand-over of its pending tab): the batch-expiry rule first
// for a purchase order, then one 单据明细 row per line, 应付 and 实付 raised by their sum.
OrderAmounts AddPendingOrderLines(db::Connection& conn, const QString& number,
                                  const std::vector<DocumentLine>& lines);
// Rewrites one stored line (by its row number 编号 in 单据明细) of a pending order with the new price,
// quantity, amount, batch and expiry (a purchase order's batch-expiry rule first); 应付 and 实付 change by
// new − old amount.
OrderAmounts ChangePendingOrderLine(db::Connection& conn, qint64 lineId, const DocumentLine& line);
// Deletes one stored line of a pending order; 应付 and 实付 are lowered by its amount.
OrderAmounts DeletePendingOrderLine(db::Connection& conn, qint64 lineId);
// Deletes a pending order's lines and header; its register row stays. Refuses a final document.
void DeletePendingOrder(db::Connection& conn, const QString& number);

// Test seam: called inside each routine's transaction just before it commits.
void setBeforeCommitHook(std::function<void()> hook);

} // namespace kelb::documents
