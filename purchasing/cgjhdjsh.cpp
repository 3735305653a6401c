#include "purchasing/cgjhdjsh.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/keys.h"
#include "platform/ui/prompt.h"
#include "purchasing/documentform.h"
#include "purchasing/documents.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TcgjhdjshForm::TcgjhdjshForm(QWidget* parent) : QDialog(parent) {
    setObjectName("cgjhdjshForm");
    setWindowTitle("单据审核确认");
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    GroupBox1 = new QGroupBox("待审核单据信息", this);
    GroupBox1->setObjectName("GroupBox1");
    auto* grid = new QGridLayout(GroupBox1);
    int row = 0;
    const auto value = [&](const char* caption, const char* name) {
        auto* l = new QLabel(GroupBox1);
        l->setObjectName(name);
        grid->addWidget(new QLabel(caption, GroupBox1), row, 0);
        grid->addWidget(l, row++, 1);
        return l;
    };
    Label11 = value("单据编号：", "Label11");
    Label12 = value("供 货 商：", "Label12");
    Label13 = value("开单日期：", "Label13");
    Label14 = value("仓库名称：", "Label14");
    Label15 = value("经 办 人：", "Label15");
    Label16 = value("操 作 员：", "Label16");
    Label17 = value("原始单号：", "Label17");
    Label18 = value("备    注：", "Label18");
    Label19 = value("应付金额：", "Label19");
    CurrencyEdit1 = new ui::CurrencyEdit(GroupBox1);
    CurrencyEdit1->setObjectName("CurrencyEdit1");
    grid->addWidget(new QLabel("实付金额：", GroupBox1), row, 0);
    grid->addWidget(CurrencyEdit1, row, 1);
    grid->setColumnMinimumWidth(1, 200);

    BitBtn1 = ui::namedButton(this, "BitBtn1", "审核通过");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::FocusNextOnEnter(this);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { audit(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TcgjhdjshForm::fill(const db::Dataset& orders) {
    Label11->setText(orders.text("单据号"));
    Label12->setText(orders.text("供货商"));
    Label13->setText(QDate::fromString(orders.text("开单日期").left(10), Qt::ISODate).toString("yyyy-MM-dd"));
    Label14->setText(orders.text("仓库名称"));
    Label15->setText(orders.text("经办人"));
    Label16->setText(orders.text("操作员"));
    Label17->setText(orders.text("原始单号"));
    Label18->setText(orders.text("备注"));
    Label19->setText(Decimal::fromVariant(orders.value("应付金额")).toString() + "元");
    CurrencyEdit1->setValue(Decimal::fromVariant(orders.value("实付金额")));
}

void TcgjhdjshForm::audit() {
    QString dueText = Label19->text();
    if (dueText.endsWith("元")) dueText.chop(1);
    const Decimal due = Decimal::parse(dueText.trimmed()).value_or(Decimal());
    if (!CurrencyEdit1->isValidNumber()) {
        CurrencyEdit1->setFocus();
        ui::refuse("实付金额不是有效的数字！");
    }
    const Decimal paid = CurrencyEdit1->value();
    const auto [debt, discount] =
        purchasing::AskPaymentDifference(due, paid, "采购进货的实付金额小于应付金额，");
    try {
        purchasing::AuditPendingOrder(kelbDM().mainADOC, Label11->text(), paid, debt, discount);
    } catch (const purchasing::DocumentRefused& refused) {
        ui::refuse(refused.text(), ui::Icon::Exclamation);
    }
    if (Audited) Audited();
    ui::notice("单据审核完成！");
    accept();
}

} // namespace kelb
