#pragma once
// How to treat a payment difference: as debt or as discount. The caller sets Label1 and the radio captions;
// Choice 1 debt (RadioButton1), 2 discount (RadioButton2) (see ChoiceForm).
#include "app/shell/choiceform.h"

class QLabel;

namespace kelb {

class TceclForm : public ChoiceForm {
    Q_OBJECT
public:
    explicit TceclForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
};

} // namespace kelb
