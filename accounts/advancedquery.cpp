/*
 * Shows a range and a partner, takes a goods name and narrows lists that are already loaded by
 * putting filters on them. The owner registers lists per mode with setTargets(), then sets
 * OpenMode and the label texts before showing the dialog. query() reads the partner back from
 * Label7, so that label is input to the filter as well as display. Confirming closes the dialog
 * with accept(), cancelling with reject() and no change to the lists.
 */
#include "accounts/advancedquery.h"

#include "app/shell/srf.h"
#include "platform/db/dataset.h"
#include "platform/ui/buttons.h"
#include "platform/ui/focus.h"
#include "platform/ui/keys.h"
#include "platform/ui/prompt.h"
#include "reference/listshape.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb::accounts {

AdvancedQueryDialog::AdvancedQueryDialog(reference::PartyKind kind, QWidget* parent) : QDialog(parent) {
    const bool customer = kind == reference::PartyKind::Customer;
    setObjectName(customer ? "wlzwkhgjcxForm" : "wlzwghsgjcxForm");
    setWindowTitle(customer ? "客户消费高级查询" : "供货商高级查询");
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* heading = new QLabel("以下是您选择的查询条件：", this);
    Label6 = new QLabel(this);
    Label6->setObjectName("Label6");
    Label7 = new QLabel(this);
    Label7->setObjectName("Label7");
    for (QLabel* l : {Label6, Label7})
        l->setStyleSheet("color: #0000c0;");
    Edit1 = reference::makeLineEdit(this, "Edit1");
    Edit1->setMinimumWidth(200);
    BitBtn1 = ui::namedButton(this, "BitBtn1", "查询");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->addWidget(new QLabel("查询时间：", this), 0, 0, Qt::AlignRight);
    grid->addWidget(Label6, 0, 1);
    grid->addWidget(new QLabel(customer ? "客户名称：" : "供货商名称：", this), 1, 0, Qt::AlignRight);
    grid->addWidget(Label7, 1, 1);
    grid->addWidget(new QLabel("请在下面输入您要查询的商品名称：", this), 2, 0, 1, 2);
    grid->addWidget(new QLabel("商品名称：", this), 3, 0, Qt::AlignRight);
    grid->addWidget(Edit1, 3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    // The larger of the hint and 340 is taken for the width, and the hint alone decides the
    // height: a hint of 300 by 180 gives 340 by 180.
    setFixedSize(sizeHint().expandedTo({340, 0}));

    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    applyStartupInputMethod({Edit1});
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void AdvancedQueryDialog::setTargets(int mode, std::vector<FilterTarget> targets) {
    // Replaces what the mode had before. Only the dataset pointers are kept, so the lists must
    // live as long as the dialog can be confirmed.
    m_targets[mode] = std::move(targets);
}

void AdvancedQueryDialog::query() {
    const auto targets = m_targets.find(OpenMode);
    if (targets != m_targets.end()) {
        const QString goods = Edit1->text().trimmed();
        for (const FilterTarget& t : targets->second) {
            // A blank goods box leaves the partner as the only condition; with a goods text both
            // must hold. The result replaces the dataset's filter, so a second search starts from
            // the loaded rows and not from the first search's result.
            std::vector<db::Filter> parts{db::Filter::contains(t.partnerColumn, Label7->text())};
            if (!goods.isEmpty()) parts.push_back(db::Filter::contains("商品名称", goods));
            t.dataset->setFilter(db::Filter::all(std::move(parts)));
        }
    }
    accept();
}

} // namespace kelb::accounts
