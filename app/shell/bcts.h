#pragma once
// Save a document as audited or as pending: Choice 1 已审核状态, 2 未审核状态 (see ChoiceForm).
#include "app/shell/choiceform.h"

class QGroupBox;

namespace kelb {

class TbctsForm : public ChoiceForm {
    Q_OBJECT
public:
    explicit TbctsForm(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
};

} // namespace kelb
