#pragma once
// "收费项目设置": adds a charge item with its price, or changes one.
#include "outpatient/pricedialog.h"

namespace kelb {

class TsfxmForm : public outpatient::PricedEditDialog {
    Q_OBJECT
public:
    explicit TsfxmForm(QWidget* parent = nullptr);
};

} // namespace kelb
