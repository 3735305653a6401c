/*
 * Puts one document into the header table 单据汇总 and its lines into 单据明细, joined by the document
 * number. The caller describes it in a struct whose defaults make an audited purchase, and sets
 * the fields that matter to its test. Values go in as given: totals are not worked out from the
 * lines, and no stock or balance is posted here.
 */
#pragma once
// Stored goods documents written straight into the tables, for the tests of what reads them (the printed
// document, the purchase query): a header and its lines, stored as the saves store them (return lines and
// amounts negated by the caller).
#include "tests/support/testdb.h"

#include <QVariantMap>
#include <vector>

namespace kelb::test {

// Price, quantity and amount have no default and are zero when left out of the braces; the amount
// is not derived from the other two.
struct StoredLine {
    QString code{};
    QString name{};
    double price;
    double quantity;
    double amount;
    QString batch = QStringLiteral("B1");
    QString expiry = QStringLiteral("2028-06");
    QString spec = QStringLiteral("10g");
    QString unit = QStringLiteral("盒");
};

// Designated initialisers must follow the order of declaration, so moving a field here can break
// the callers that use them.
struct StoredDocument {
    QString number{};
    QString date{};
    QString partner{};
    QString kind = QStringLiteral("采购进货"); // 业务类型
    QString state = QStringLiteral("已审核");
    double due = 0, paid = 0, debt = 0, discount = 0;
    QString warehouse = QStringLiteral("药库");
    QString handler = QStringLiteral("王经办");
    QString operatorName = QStringLiteral("李操作");
    QString note{};
    std::vector<StoredLine> lines{};
};

inline void store(TestDatabase& db, const StoredDocument& d) {
    db.insert("单据汇总", {{"单据号", d.number},
                           {"开单日期", d.date},
                           {"状态", d.state},
                           {"客户名称", d.partner},
                           {"仓库名称", d.warehouse},
                           {"应付金额", d.due},
                           {"实付金额", d.paid},
                           {"欠款金额", d.debt},
                           {"优惠金额", d.discount},
                           {"经办人", d.handler},
                           {"操作员", d.operatorName},
                           {"原始单号", QString()},
                           {"备注", d.note},
                           {"退货", 0},
                           {"业务类型", d.kind},
                           {"单据类型", d.kind}});
    // A document without lines is stored as a header alone.
    for (const StoredLine& l : d.lines)
        db.insert("单据明细", {{"单据号", d.number},
                               {"商品编号", l.code},
                               {"商品名称", l.name},
                               {"规格型号", l.spec},
                               {"单位", l.unit},
                               {"单价", l.price},
                               {"数量", l.quantity},
                               {"总金额", l.amount},
                               {"产品批号", l.batch},
                               {"有效期至", l.expiry}});
}

} // namespace kelb::test
