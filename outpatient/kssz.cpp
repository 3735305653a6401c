/*
 * Shows departments and doctors side by side from two datasets that belong to kelbDM; the window
 * opens and closes them but does not own them. OpenDepartmentsAndDoctors builds the window, calls
 * prepare to open and lay out both lists, and then shows it modally. Adding goes through a child
 * dialog, while deleting acts on the dataset's current row.
 */
#include "outpatient/kssz.h"

#include "app/shell/kelbdm.h"
#include "outpatient/outpatientlists.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

namespace {
QGroupBox* listBox(QWidget* parent, const QString& caption, ui::DataGrid* grid, QPushButton* add,
                   QPushButton* remove) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(grid, 1);
    layout->addLayout(ui::buttonRow({add, remove}, ui::Align::Centre));
    return box;
}
} // namespace

// Both entry dialogs are children of the window, made once and used for each addition; prepareAdd
// readies them before they are shown.
TksszForm::TksszForm(QWidget* parent)
    : QDialog(parent), departmentForm(new TkssingleForm(this)), doctorForm(new TyssingleForm(this)) {
    setObjectName("ksszForm");
    setWindowTitle(QStringLiteral("科室医师设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataset(&kelbDM().ADODS_ks);
    DBGrid2 = new ui::DataGrid(this);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setDataset(&kelbDM().ADODS_ys);
    BitBtn3 = ui::namedButton(this, "BitBtn3", "增加");
    BitBtn4 = ui::namedButton(this, "BitBtn4", "删除");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "增加");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "删除");
    BitBtn5 = ui::namedButton(this, "BitBtn5", "退出");

    auto* lists = new QHBoxLayout;
    lists->addWidget(listBox(this, QStringLiteral("科室设置"), DBGrid1, BitBtn3, BitBtn4), 2);
    lists->addWidget(listBox(this, QStringLiteral("医师设置"), DBGrid2, BitBtn1, BitBtn2), 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(ui::buttonRow({BitBtn5}));
    resize(560, 420);

    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { addDepartment(); }));
    connect(BitBtn4, &QPushButton::clicked, this,
            ui::guarded([] { outpatient::deleteCurrentRow(kelbDM().ADODS_ks); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addDoctor(); }));
    connect(BitBtn2, &QPushButton::clicked, this,
            ui::guarded([] { outpatient::deleteCurrentRow(kelbDM().ADODS_ys); }));
    // QDialog::reject ends in done, so this button closes the datasets just as the window's close
    // box does.
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run before the window is shown. Each list is laid out only after its dataset is open.
void TksszForm::prepare() {
    kelbDM().ADODS_ks.open();
    outpatient::layoutList(*DBGrid1, outpatient::departmentShape());
    kelbDM().ADODS_ys.open();
    outpatient::layoutList(*DBGrid2, outpatient::doctorShape());
}

// Only an accepted entry lays the grid out again; a cancelled one leaves it untouched.
void TksszForm::addDepartment() {
    departmentForm->prepareAdd();
    if (ui::showModal(*departmentForm) == QDialog::Accepted)
        outpatient::layoutList(*DBGrid1, outpatient::departmentShape());
}

void TksszForm::addDoctor() {
    doctorForm->prepareAdd();
    if (ui::showModal(*doctorForm) == QDialog::Accepted)
        outpatient::layoutList(*DBGrid2, outpatient::doctorShape());
}

// The datasets outlive the window, so destroying it would not close them; that has to happen here,
// on the path every ending of the dialog takes.
void TksszForm::done(int result) {
    kelbDM().ADODS_ks.close();
    kelbDM().ADODS_ys.close();
    QDialog::done(result);
}

void OpenDepartmentsAndDoctors() {
    TksszForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
