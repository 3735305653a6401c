#pragma once
// The transfer's goods dialogs: "增加商品（库存调拨）" lists the goods of the out warehouse and stages picked
// goods in 临时新增借货单; "商品信息（库存调拨）" takes quantity and batch and never lets a line take more
// than its batch holds in the out warehouse.
#include "inventory/goodsdialogs.h"

namespace kelb {

class TkcdbxgspForm : public inventory::LineDialog {
    Q_OBJECT
public:
    explicit TkcdbxgspForm(QWidget* parent = nullptr);
};

class TkcdbzjspForm : public inventory::AddGoodsDialog {
    Q_OBJECT
public:
    explicit TkcdbzjspForm(TkcdbxgspForm* lineDialog, QWidget* parent = nullptr);

    db::Dataset& ADODS_tmpxzjhd = staged;
};

} // namespace kelb
