#pragma once
// What the sale window tests share: the purchase fixture's warehouses, handlers and goods, a customer, goods
// in stock batch by batch, and a person's hand on the sale add-goods and line dialogs.
#include "documents/documents.h"
#include "sales/spxsxgsp.h"
#include "sales/spxszjsp.h"
#include "tests/purchasing/formfixture.h"

#include <QCheckBox>
#include <QTabWidget>

namespace kelb::test {

// One sale line as a person enters it: the batch and price are typed only when given (else the proposal
// and the preset price stay).
struct SaleEntry {
    QString code;
    const char* quantity;
    QString batch = {};
    const char* price = nullptr;
};

class SaleFormTest : public DocumentFormTest {
protected:
    void SetUp() override {
        DocumentFormTest::SetUp(); // today 2025-03-15
        db.insert("客户", {{"客户名称", "仁和诊所"},
                           {"联系电话", "0571-3000"},
                           {"联系地址", "西湖路2号"},
                           {"我方应收金额", 0}});
        db.conn().exec("update [商品信息] set [预设售价]=3.5 where [商品编号]='A001'");
        db.conn().exec("update [商品信息] set [预设售价]=6 where [商品编号]='B002'");
        db.conn().exec("update [商品信息] set [预设售价]=12.5 where [商品编号]='C003'");
        // 药库: A001 in two batches (the one of April first out), B002 and C003 in one each; 门诊药房: A001
        // in a batch that expired in January.
        stockUp("药库", {{"A001", "阿莫西林", "", "盒", dec("2.5"), dec("20"), dec("50"), "A-06", "2025-06"},
                         {"A001", "阿莫西林", "", "盒", dec("2.5"), dec("5"), dec("12.5"), "A-04", "2025-04"},
                         {"B002", "维生素C", "", "瓶", dec("4"), dec("30"), dec("120"), "B-12", "2026-12"},
                         {"C003", "板蓝根", "", "袋", dec("8"), dec("10"), dec("80"), "C-08", "2026-08"}});
        stockUp("门诊药房",
                {{"A001", "阿莫西林", "", "盒", dec("2.5"), dec("7"), dec("17.5"), "A-01", "2025-01"}});
    }
    void TearDown() override { documents::setBeforeCommitHook({}); }

    void stockUp(const QString& warehouse, const std::vector<documents::DocumentLine>& lines) {
        documents::DocumentHeader h;
        h.date = QDate(2025, 1, 10);
        h.partner = "华康医药";
        h.warehouse = warehouse;
        for (const auto& l : lines)
            h.due += l.amount;
        h.paid = h.due;
        documents::SaveDocument(db.conn(), documents::DocumentKind::Purchase, h, lines);
    }

    Decimal receivable(const QString& customer = "仁和诊所") {
        return num("select [我方应收金额] from [客户] where [客户名称]=:m", {{"m", customer}});
    }
    Decimal sold(const QString& code, const char* column) {
        return num(QStringLiteral("select [%1] from [商品信息] where [商品编号]=:c").arg(column),
                   {{"c", code}});
    }
    QVariant header(const QString& column, const QString& number) {
        return db.scalar("select [" + column + "] from [单据汇总] where [单据号]=:n", {{"n", number}});
    }
    Decimal headerAmount(const QString& column, const QString& number) {
        return Decimal::fromVariant(header(column, number));
    }

    // The sale line dialog: batch (looked up as leaving the box does), price and quantity typed, then 确定.
    void queueSaleLine(const SaleEntry& e) {
        modals.then<TspxsxgspForm>([e](TspxsxgspForm& d) { enterOutgoingLine(d, e); });
    }

    // The sale add-goods dialog: each goods item found by its code in "商品清单", picked with "加入所选商品"
    // and entered in the line dialog; "确定" hands the staged lines over.
    void queueSaleGoods(const std::vector<SaleEntry>& entries) {
        queueAddGoods<TspxszjspForm>(entries, [this](const SaleEntry& e) { queueSaleLine(e); });
    }
};

} // namespace kelb::test
