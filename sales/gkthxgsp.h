#pragma once
// "商品信息": the customer-return line dialog. The goods come back into a batch of WarehouseName: the batch
// is proposed (earliest expiry) or chosen from that warehouse's batches, and a batch the warehouse does not
// hold is refused. Neither the quantity nor the expiry is questioned: what the customer brings back is taken.
#include "sales/spxsxgsp.h"

namespace kelb {

class TgkthxgspForm : public sales::SaleHistoryLineDialog {
    Q_OBJECT
public:
    explicit TgkthxgspForm(QWidget* parent = nullptr);

protected:
    void save() override;
};

namespace sales {
// "修改商品" of the customer return (EditMode 2): the current row of 临时单据, the return's amount boxes
// moved by the change of the line amount. Nothing happens without a current row or when its goods item is
// gone.
void ChangeCustomerReturnLine(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                              ui::CurrencyEdit* paid);
} // namespace sales

} // namespace kelb
