/*
 * Builds the window of a dialog that asks for one value: label and box share a row, the two
 * buttons sit below. A derived class supplies the title, label, box width and the save() that
 * BitBtn1 runs; BitBtn2 closes with QDialog::reject and does not call it.
 */
#include "reference/valueform.h"

#include "app/shell/srf.h"
#include "platform/ui/buttons.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

ValueForm::ValueForm(const QString& title, const QString& label, int boxWidth, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel(label, this);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit(this);
    applyStartupInputMethod({Edit1});
    Edit1->setObjectName("Edit1");
    Edit1->setMinimumWidth(ui::designWidth(boxWidth));
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Edit1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    // save() is pure virtual here, so the call must stay inside the lambda: it then happens at the
    // click, when the derived object is complete, not during this constructor.
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
    ui::FocusFirstInputOnShow(this);
}

} // namespace kelb
