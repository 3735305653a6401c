/*
 * Maintains the registration types and the charge items in one window with a tab for each.
 * current() turns the tab shown into its grid, entry dialog and list shape, and add(), edit() and
 * remove() work from that, so none of them needs a branch for the kind of list. The rows come from
 * datasets of kelbDM(), not from the form: prepare() must open them before the window is shown,
 * and done() closes them again.
 */
#include "outpatient/sfxmsz.h"

#include "app/shell/kelbdm.h"
#include "outpatient/outpatientlists.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb {

// The two entry dialogs are children of this window, so Qt deletes them with it, and they are
// reused for each addition or change.
TsfxmszForm::TsfxmszForm(QWidget* parent)
    : QDialog(parent), typeForm(new TghxxForm(this)), itemForm(new TsfxmForm(this)) {
    setObjectName("sfxmszForm");
    setWindowTitle(QStringLiteral("收费项目设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    DBGrid1 = new ui::DataGrid(PageControl1);
    DBGrid1->setObjectName("DBGrid1");
    // The grid only refers to this dataset; it belongs to the data module and outlives the window.
    DBGrid1->setDataset(&kelbDM().ADODS_ghxx);
    DBGrid2 = new ui::DataGrid(PageControl1);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setDataset(&kelbDM().ADODS_sfxm);
    PageControl1->addTab(DBGrid1, QStringLiteral("挂号种类"));
    PageControl1->addTab(DBGrid2, QStringLiteral("收费项目"));
    BitBtn1 = ui::namedButton(this, "BitBtn1", "增加");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "修改");
    BitBtn3 = ui::namedButton(this, "BitBtn3", "删除");
    BitBtn4 = ui::namedButton(this, "BitBtn4", "退出");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2, BitBtn3, BitBtn4}, ui::Align::Centre));
    resize(420, 420);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { add(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { edit(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { edit(); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { edit(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { remove(); }));
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

// Index 1 means the charge items; any other index falls back to the registration types. The shape
// is held by reference, which is sound because the shape functions return statics.
TsfxmszForm::Tab TsfxmszForm::current() const {
    if (PageControl1->currentIndex() == 1) return {DBGrid2, itemForm, outpatient::chargeItemShape()};
    return {DBGrid1, typeForm, outpatient::registrationTypeShape()};
}

void TsfxmszForm::prepare() {
    kelbDM().ADODS_ghxx.open();
    outpatient::layoutList(*DBGrid1, outpatient::registrationTypeShape());
    kelbDM().ADODS_sfxm.open();
    outpatient::layoutList(*DBGrid2, outpatient::chargeItemShape());
    PageControl1->setCurrentIndex(0);
}

void TsfxmszForm::add() {
    // The tab is read once, so the dialog and the grid laid out afterwards belong to the same
    // list.
    const Tab tab = current();
    tab.form->prepareAdd();
    // The columns are laid out again only after an accepted entry; a cancelled one leaves the grid
    // as it was.
    if (ui::showModal(*tab.form) == QDialog::Accepted) outpatient::layoutList(*tab.grid, tab.shape);
}

void TsfxmszForm::edit() {
    const Tab tab = current();
    // The shape holds a pointer to a data module member, and .* applies it to kelbDM() to reach
    // this tab's dataset.
    db::Dataset& list = kelbDM().*tab.shape.dataset;
    if (!list.isOpen() || list.isEmpty()) return;
    // The row's key 编号 goes along with the list, so that the dialog knows which row to update.
    tab.form->prepareEdit(list, list.value("编号").toInt());
    if (ui::showModal(*tab.form) == QDialog::Accepted) outpatient::layoutList(*tab.grid, tab.shape);
}

void TsfxmszForm::remove() {
    outpatient::deleteCurrentRow(kelbDM().*current().shape.dataset);
}

void TsfxmszForm::done(int result) {
    // Runs for 退出 and Esc alike, since reject() ends in done().
    kelbDM().ADODS_ghxx.close();
    kelbDM().ADODS_sfxm.close();
    QDialog::done(result);
}

void OpenTypesAndItems() {
    // A new form is built for each opening and destroyed when the modal call returns.
    TsfxmszForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
