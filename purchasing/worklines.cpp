/*
 * Helpers for a document's lines: one deletes the current line, renumbers the rest and corrects
 * the amount boxes, the other looks up a batch's stock by goods code, batch and warehouse.
 */
#include "purchasing/worklines.h"

#include "platform/ui/currencyedit.h"
#include "platform/ui/prompt.h"

namespace kelb::purchasing {

void DeleteLineAndRenumber(db::Dataset& lines, ui::CurrencyEdit* due, ui::CurrencyEdit* paid) {
    if (!lines.isOpen() || lines.isEmpty()) return;
    if (!ui::confirm(QStringLiteral("是否要删除该商品信息？"))) return;
    // Read before the removal, because the current row and its 总金额 are gone afterwards.
    const Decimal amount = Decimal::fromVariant(lines.value(QStringLiteral("总金额")));
    try {
        lines.connection().transaction([&] {
            lines.remove();
            int number = 1;
            for (lines.first(); !lines.eof(); lines.next()) {
                lines.edit();
                lines.setValue(QStringLiteral("序号"), number++);
                lines.post();
            }
        });
    } catch (...) {
        // The rows held by the dataset no longer match the rolled-back table.
        lines.requery();
        throw;
    }
    // Reached only when the transaction succeeded, so a rollback leaves the boxes alone. With 100
    // due and a line of 30, due becomes 70 and paid is then set to 70.
    if (due) {
        due->setValue(due->value() - amount);
        if (paid) paid->setValue(due->value());
    }
}

BatchStock LookupBatchStock(db::Connection& conn, const QString& goodsCode, const QString& warehouse,
                            const QString& batch) {
    BatchStock result;
    const QString trimmed = batch.trimmed();
    if (trimmed.isEmpty() || warehouse.isEmpty()) return result;
    db::Statement st(conn, "select [库存数量],[有效期至] from [批号库存] where [商品编号]=:spbh and [产品批号]=:cpph "
                           "and [仓库名称]=:ckmc");
    st.bind({{"spbh", goodsCode}, {"cpph", trimmed}, {"ckmc", warehouse}});
    if (st.next()) {
        result.stock = Decimal::fromVariant(st.value(0));
        result.expiry = st.value(1).toString();
    }
    return result;
}

} // namespace kelb::purchasing
