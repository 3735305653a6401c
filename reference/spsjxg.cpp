/*
 * Edits the name and price of one sale price. The caller fills both boxes from the current row of
 * ADOQ_spsj before showing the dialog, and save() writes them back to whatever row is current
 * then. The query must therefore stay open, and on the same row, while the dialog is up.
 */
#include "reference/spsjxg.h"

#include "app/shell/kelbdm.h"
#include "app/shell/srf.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TspsjxgForm::TspsjxgForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("修改售价");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel("名称：", this);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit(this);
    applyStartupInputMethod({Edit1});
    Edit1->setObjectName("Edit1");
    Label2 = new QLabel("售价：", this);
    Label2->setObjectName("Label2");
    CurrencyEdit1 = new ui::CurrencyEdit(this);
    CurrencyEdit1->setObjectName("CurrencyEdit1");
    BitBtn1 = new QPushButton("确定", this);
    BitBtn1->setObjectName("BitBtn1");
    // Qt makes push buttons in a dialog auto-default, so Enter in a box would press one. Here
    // Enter moves the focus on instead.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton("退出", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(CurrencyEdit1, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
}

// Both checks come before edit(), so a refused input leaves the row untouched. The name is trimmed
// first, so one made of spaces counts as empty. The code after ui::refuse relies on it leaving the
// function.
void TspsjxgForm::save() {
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        Edit1->setFocus();
        ui::refuse("售价名称不能为空！");
    }
    ui::checkedNumber(CurrencyEdit1, "售价", ui::Sign::NotNegative);
    db::Dataset& prices = kelbDM().ADOQ_spsj;
    // Without a current row nothing is written and the dialog stays open.
    if (!prices.isOpen() || prices.isEmpty()) return;
    prices.edit();
    prices.setValue("售价列表", name);
    prices.setValue("售价", CurrencyEdit1->value().toVariant());
    try {
        prices.post();
    } catch (...) {
        // Takes the row out of its edit state before the error goes on to the guarded click
        // handler; otherwise the half-made change would stay in the shared query.
        prices.cancel();
        throw;
    }
    accept();
}

} // namespace kelb
