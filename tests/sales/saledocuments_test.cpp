// The document save and pending-order routines on sales: a sale line carries the expiry of the batch it
// leaves from, so the purchase rule that refuses a batch with another expiry does not apply to pending
// sales; an audited sale is not audited again.
#include "documents/documents.h"
#include "tests/sales/salefixture.h"

#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::documents;
using namespace kelb::test;

namespace {

class SaleDocuments : public SaleFormTest {
protected:
    DocumentHeader saleHeader(const char* due, const char* paid) {
        DocumentHeader h;
        h.date = QDate(2025, 3, 14);
        h.partner = "仁和诊所";
        h.warehouse = "药库";
        h.handler = "张三";
        h.due = dec(due);
        h.paid = dec(paid);
        h.debt = h.due - h.paid;
        return h;
    }
    DocumentLine line(const QString& code, const char* price, const char* qty, const QString& batch,
                      const QString& expiry) {
        return {code, code, "", "", dec(price), dec(qty), lineAmount(dec(price), dec(qty)), batch, expiry};
    }
};

TEST_F(SaleDocuments, PendingSaleLinesAreNotHeldToThePurchaseExpiryRule) {
    // A-04 is stored with 2025-04; a line that names it with another month is still a sale line.
    const QString no = SaveDocument(db.conn(), DocumentKind::PendingSale, saleHeader("7", "5"),
                                    {line("A001", "3.5", "2", "A-04", "2025-04")});
    EXPECT_EQ(no, QString("XS2503140001"));
    EXPECT_NO_THROW(AddPendingOrderLines(db.conn(), no, {line("A001", "3.5", "1", "A-04", "2031-01")}));
    const qint64 id =
        db.scalar("select min([编号]) from [单据明细] where [单据号]=:n", {{"n", no}}).toLongLong();
    const OrderAmounts changed =
        ChangePendingOrderLine(db.conn(), id, line("A001", "4", "2", "A-06", "2031-02"));
    EXPECT_EQ(changed.due, dec("11.5")); // 8 + 3.5
    EXPECT_EQ(changed.paid, dec("9.5")); // moved by the same change
    EXPECT_EQ(changed.debt, dec("2"));
    EXPECT_NO_THROW(AuditPendingOrder(db.conn(), no, dec("9.5"), dec("2"), Decimal()));
    EXPECT_EQ(receivable(), dec("2"));
    EXPECT_EQ(batchStock("A001", "A-06", "药库"), dec("18"));
    EXPECT_EQ(batchStock("A001", "A-04", "药库"), dec("4"));
    EXPECT_EQ(sold("A001", "销售总额"), dec("11.5"));
    EXPECT_EQ(header("状态", no).toString(), QString("已审核"));

    // Audited: no second audit, no line changes, no deletion from the pending list.
    const auto refused = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const DocumentRefused& e) {
            return e.text();
        }
        return QString();
    };
    const QString notPending = "该单据不是待审核的订单！";
    EXPECT_EQ(refused([&] { AuditPendingOrder(db.conn(), no, dec("9.5"), dec("2"), Decimal()); }),
              notPending);
    EXPECT_EQ(refused([&] { DeletePendingOrder(db.conn(), no); }), notPending);
    EXPECT_EQ(refused([&] { DeletePendingOrderLine(db.conn(), id); }), notPending);
    EXPECT_EQ(receivable(), dec("2"));
    EXPECT_EQ(batchStock("A001", "A-06", "药库"), dec("18"));
}

} // namespace
