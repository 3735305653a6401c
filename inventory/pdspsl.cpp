/*
 * Shows one batch and takes its counted quantity. The caller fills the boxes and sets IsNewLine
 * before showing the dialog; save() then inserts a row into the work table or updates the count of
 * an existing one. Acceptance follows the write, so a caller that gets Accepted knows it has to
 * reload its list.
 */
#include "inventory/pdspsl.h"

#include "app/shell/kelbdm.h"
#include "inventory/docform.h"
#include "platform/core/decimal.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/prompt.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TpdspslForm::TpdspslForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("盘点数量");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* form = new QFormLayout;
    // Also adds the box to the form, so the order of the calls below is the order of the rows.
    const auto field = [&](const char* name, const char* caption) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        // A goods name of fourteen characters shows whole.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(14, QChar(0x836F))) + 12);
        form->addRow(caption, box);
        return box;
    };
    Edit1 = field("Edit1", "商品编号：");
    Edit2 = field("Edit2", "商品名称：");
    Edit3 = field("Edit3", "库存数量：");
    Edit4 = field("Edit4", "单    位：");
    Edit5 = field("Edit5", "规格型号：");
    Edit6 = field("Edit6", "产品批号：");
    Edit7 = field("Edit7", "有效期至：");
    // These boxes describe the batch and can take focus neither by Tab nor by mouse, which leaves
    // Edit8 as the one box to type in. Their text still matters: save() writes it to the table.
    for (QLineEdit* shown : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    Edit8 = field("Edit8", "盘点数量：");
    // A starting value; TsppdForm replaces it each time before it shows the dialog.
    Edit8->setText("1");
    ui::FilterNumericKey(Edit8, ui::NumericKeys::SignedDecimal);
    ui::EmptyEditToZero(Edit8);
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    // Ties the window to the size its layout asks for, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
}

void TpdspslForm::save() {
    // An empty count is taken as zero, so the number check below gets a number to read.
    if (Edit8->text().trimmed().isEmpty()) Edit8->setText("0");
    // A count may be negative or fractional.
    const Decimal counted = ui::checkedNumber(Edit8, "盘点数量", inventory::kQuantityDecimals);
    db::Connection& conn = kelbDM().mainADOC;
    // The work table row is known by goods code and batch number together. A wrong flag would add
    // a second row for the same batch, or update a row that does not exist.
    if (IsNewLine) {
        conn.exec("insert into [临时盘点商品] "
                  "([商品编号],[商品名称],[单位],[规格型号],[产品批号],[有效期至],[库存数量],"
                  "[盘点数量]) values (:spbh,:spmc,:dw,:ggxh,:cpph,:yxqz,:kcsl,:pdsl)",
                  {{"spbh", Edit1->text()},
                   {"spmc", Edit2->text()},
                   {"dw", Edit4->text()},
                   {"ggxh", Edit5->text()},
                   {"cpph", Edit6->text()},
                   {"yxqz", Edit7->text()},
                   {"kcsl", Decimal::fromVariant(Edit3->text()).toVariant()},
                   {"pdsl", counted.toVariant()}});
    } else {
        // Only the count changes; the stock quantity and description stay as they were when the
        // row was inserted.
        conn.exec("update [临时盘点商品] set [盘点数量]=:pdsl where [商品编号]=:spbh and [产品批号]=:cpph",
                  {{"pdsl", counted.toVariant()}, {"spbh", Edit1->text()}, {"cpph", Edit6->text()}});
    }
    // Comes last, so that a refused number does not close the dialog as accepted.
    accept();
}

} // namespace kelb
