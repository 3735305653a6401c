#pragma once
// "仓库查询": filters the warehouse list by four of its columns.
#include "reference/ckszs.h"

namespace kelb {

class TckcxForm : public reference::ListFilterDialog {
    Q_OBJECT
public:
    explicit TckcxForm(QWidget* parent = nullptr)
        : ListFilterDialog("仓库查询", reference::warehouseShape(), parent) {}
};

} // namespace kelb
