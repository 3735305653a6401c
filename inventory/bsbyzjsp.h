#pragma once
// The loss and surplus goods dialogs: the add-goods dialog lists the goods of the document's warehouse and
// stages picked goods in 临时新增报损单; the line dialog takes quantity, batch and a line remark and admits
// only batches known in that warehouse. Their captions follow the document's kind.
#include "inventory/goodsdialogs.h"

namespace kelb {

class TbsbyxgspForm : public inventory::LineDialog {
    Q_OBJECT
public:
    explicit TbsbyxgspForm(QWidget* parent = nullptr);
};

class TbsbyzjspForm : public inventory::AddGoodsDialog {
    Q_OBJECT
public:
    explicit TbsbyzjspForm(TbsbyxgspForm* lineDialog, QWidget* parent = nullptr);

    db::Dataset& ADODS_tmpxzbsd = staged;
};

} // namespace kelb
