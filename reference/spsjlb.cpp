/*
 * Shows the named sale prices of one goods code and lets one be edited or picked. prepare() binds
 * the shared query ADOQ_spsj to the code, and the edit dialog then works on the query's current
 * row, so the grid's position tells it which price to change. pick() copies the current price into
 * the caller's box before accepting. The query stays open while the dialog is up and done() closes
 * it on the way out.
 */
#include "reference/spsjlb.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/goods.h"
#include "reference/spsjxg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TspsjlbForm::TspsjlbForm(ui::CurrencyEdit* salePriceBox, QWidget* parent)
    : QDialog(parent), m_salePriceBox(salePriceBox) {
    setWindowTitle("商品售价列表");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", "修改");
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", "确定");
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", "退出");
    editForm = new TspsjxgForm(this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);
    resize(ui::designSize(300, 240));

    connect(SpeedButton1, &QPushButton::clicked, this, ui::guarded([this] { editCurrent(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { pick(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { pick(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, SpeedButton3);
}

// The missing prices are created before the query opens, so that it reads them. It is closed first
// because an earlier code may still be bound to it, and the columns are laid out by position once
// it is open.
void TspsjlbForm::prepare(const QString& code) {
    reference::ensureSalePrices(kelbDM().mainADOC, code);
    db::Dataset& prices = kelbDM().ADOQ_spsj;
    prices.close();
    prices.setParam("spbh", code);
    DBGrid1->setDataset(&prices);
    prices.open();
    ui::SetupGridColumns(*DBGrid1, {0}, {{1, 120}, {2, 120}});
}

// Runs for 确定, 退出 and the close box alike, so the shared query is not left open on this code.
void TspsjlbForm::done(int result) {
    kelbDM().ADOQ_spsj.close();
    QDialog::done(result);
}

void TspsjlbForm::editCurrent() {
    db::Dataset& prices = kelbDM().ADOQ_spsj;
    if (!prices.isOpen() || prices.isEmpty()) return;
    editForm->Edit1->setText(prices.text("售价列表"));
    editForm->CurrencyEdit1->setValue(Decimal::fromVariant(prices.value("售价")));
    ui::showModal(*editForm);
}

// With an empty list the dialog stays open. With another CallerMode, or no box, the pick just
// closes it.
void TspsjlbForm::pick() {
    db::Dataset& prices = kelbDM().ADOQ_spsj;
    if (!prices.isOpen() || prices.isEmpty()) return;
    if (CallerMode == 1 && m_salePriceBox)
        m_salePriceBox->setValue(Decimal::fromVariant(prices.value("售价")));
    accept();
}

} // namespace kelb
