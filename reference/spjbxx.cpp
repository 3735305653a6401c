/*
 * Edits one of three short value lists and hands the result back to a combo box.
 * OpenPickListEditor builds the dialog on the stack, lets prepare() bind the data-module dataset
 * of the kind, then shows it modally. Clicking a row stores its value in PickedValue, and the
 * entry dialog appends rows to the same dataset. Leaving the editor runs finish(), which writes
 * the batch, closes the dataset and refills the box from the table. prepare() has to come first,
 * because ListKind starts at 0, which checkedKind() rejects.
 */
#include "reference/spjbxx.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/spjbxxs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace kelb {

namespace reference {

namespace {
const char* const kLists[] = {"规格型号", "单位", "付款方式"};

// Kinds index the arrays here, so 0 (a form not yet prepared) or 4 throws instead of reading
// outside them.
int checkedKind(int listKind) {
    if (listKind < 1 || listKind > 3) throw std::invalid_argument("ListKind must be 1, 2 or 3");
    return listKind;
}
} // namespace

// checkedKind() has let through 1 to 3, so the default branch stands for kind 3.
db::Dataset& pickListDataset(int listKind) {
    TkelbDMForm& dm = kelbDM();
    switch (checkedKind(listKind)) {
    case 1:
        return dm.ADODS_ggxh;
    case 2:
        return dm.ADODS_dw;
    default:
        return dm.ADODS_fkfs;
    }
}

// Kinds count from 1 and the array from 0: kind 2 reads kLists[1], 单位.
QString pickListColumn(int listKind) {
    return QString::fromUtf8(kLists[checkedKind(listKind) - 1]);
}

QString pickListCaption(int listKind) {
    return pickListColumn(listKind);
}

// Reads through ADODS_list, not the dataset the editor is bound to. Table and column share a name,
// so kind 2 runs select [单位] from [单位] order by [编号].
void fillPickListBox(QComboBox& box, int listKind) {
    const QString column = pickListColumn(listKind);
    db::Dataset& list = kelbDM().ADODS_list;
    // The column name is one of the three fixed list names above.
    list.setSql(QStringLiteral("select [%1] from [%1] order by [编号]").arg(column));
    list.open();
    QStringList values;
    for (int r = 0; r < list.recordCount(); ++r)
        values << list.value(r, 0).toString();
    list.close();
    box.clear();
    box.addItems(values);
    // Adding items to an empty box makes Qt select the first one; -1 leaves the choice open.
    box.setCurrentIndex(-1);
}

} // namespace reference

TspjbxxForm::TspjbxxForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("商品基本信息");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", "增加");
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", "删除");
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", "确定");
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", "退出");
    ui::EscapePresses(this, SpeedButton4);
    entryForm = new TspjbxxsForm(this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);
    resize(ui::designSize(280, 360));

    connect(DBGrid1, &ui::DataGrid::rowChosen, this, ui::guarded([this] { cellClicked(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] {
                finish(true);
                accept();
            }));
    connect(SpeedButton1, &QPushButton::clicked, this, ui::guarded([this] { add(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { removeCurrent(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] {
                finish(true);
                accept();
            }));
    connect(SpeedButton4, &QPushButton::clicked, this, ui::guarded([this] {
                finish(false);
                reject();
            }));
}

// A bad kind throws in pickListDataset() before a member has changed. Resetting m_finished lets
// finish() run for this showing.
void TspjbxxForm::prepare(int listKind, QComboBox* targetBox) {
    db::Dataset& ds = reference::pickListDataset(listKind);
    DBGrid1->setDataset(&ds);
    ds.open();
    ui::SetupGridColumns(*DBGrid1, {0}, {{1, 216}});
    ListKind = listKind;
    TargetBox = targetBox;
    setWindowTitle(reference::pickListCaption(listKind));
    m_finished = false;
}

// accept() and reject() also end up here, after the button handlers have called finish();
// m_finished keeps it from running twice.
void TspjbxxForm::done(int result) {
    // The close box leaves the editor like "退出".
    if (!m_finished) ui::runGuarded([this] { finish(false); });
    QDialog::done(result);
}

// Emptied first, so a click with no row to read does not leave an older value to be selected.
void TspjbxxForm::cellClicked() {
    PickedValue.clear();
    db::Dataset& ds = reference::pickListDataset(ListKind);
    if (!ds.isOpen() || ds.isEmpty()) return;
    PickedValue = ds.text(reference::pickListColumn(ListKind));
}

// Needs a prepared form: ListKind - 1 is the label index, so kind 3 takes kLabels[2]. The entry
// dialog gets its own copy of the kind.
void TspjbxxForm::add() {
    static const char* const kLabels[] = {"规格型号：", "单    位：", "付款方式："};
    entryForm->Label1->setText(QString::fromUtf8(kLabels[ListKind - 1]));
    entryForm->setWindowTitle(reference::pickListCaption(ListKind));
    entryForm->Edit1->clear();
    entryForm->ListKind = ListKind;
    ui::showModal(*entryForm);
}

void TspjbxxForm::removeCurrent() {
    db::Dataset& ds = reference::pickListDataset(ListKind);
    if (!ds.isOpen() || ds.isEmpty()) return;
    ds.remove();
}

// The batch is written for both values of selectPicked, which decides no more than whether the
// clicked value is selected. Writing comes before the refill because fillPickListBox() reads the
// table itself.
void TspjbxxForm::finish(bool selectPicked) {
    m_finished = true;
    db::Dataset& ds = reference::pickListDataset(ListKind);
    if (ds.isOpen()) {
        ds.updateBatch();
        ds.close();
    }
    if (!TargetBox) return;
    reference::fillPickListBox(*TargetBox, ListKind);
    // findText() gives -1 for a value that is not in the refilled list, which leaves the box
    // without a choice.
    if (selectPicked) TargetBox->setCurrentIndex(TargetBox->findText(PickedValue));
    if (TargetBox->currentIndex() < 0 && TargetBox->isEditable()) TargetBox->setEditText({});
}

void OpenPickListEditor(int listKind, QComboBox* targetBox) {
    TspjbxxForm editor(targetBox ? targetBox->window() : nullptr);
    editor.prepare(listKind, targetBox);
    ui::showModal(editor);
}

} // namespace kelb
