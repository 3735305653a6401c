#pragma once
// "增加商品（商品销售）": the sale add-goods dialog. Picks go through the sale line dialog into the staged
// list; "确定" hands them to the open sale (CallerMode 1), to the pending sale selected on the sale form's
// second tab (CallerMode 2) or to the itemised charge (CallerMode 3), whose amount boxes the opener gives.
#include "documents/linedialogs.h"

namespace kelb {

class TspxszjspForm : public documents::OrderAddGoodsDialog {
    Q_OBJECT
public:
    explicit TspxszjspForm(QWidget* parent = nullptr);

    ui::DataGrid* DBGrid4; // 所选商品

protected:
    void pick(ui::DataGrid* grid) override;
    void editStaged() override;

private:
    // The lines of the document the staged lines go to.
    const db::Dataset* documentLines() const;
};

namespace sales {
// Prepares the dialog under the hourglass and shows it: CallerMode 1 and 3 with the caller's amount boxes,
// CallerMode 2 for the pending sale selected in ADODS_dshxsd (warehouse = its 仓库名称) with orderChanged.
void OpenSaleAddGoods(QWidget* parent, int callerMode, const QString& warehouse, ui::CurrencyEdit* due,
                      ui::CurrencyEdit* paid, std::function<void()> orderChanged = {});
} // namespace sales

} // namespace kelb
