#pragma once
// "挂号项目设置": adds a registration type with its fee, or changes one.
#include "outpatient/pricedialog.h"

namespace kelb {

class TghxxForm : public outpatient::PricedEditDialog {
    Q_OBJECT
public:
    explicit TghxxForm(QWidget* parent = nullptr);
};

} // namespace kelb
