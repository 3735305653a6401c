/*
 * Counts fees either per charge item or per registration type, with an optional department, and
 * shows the records behind the selected row. The mode buttons decide the run, the title of the
 * name column, the detail dataset and the printed headings, so mode() is asked afresh at each of
 * these points. Changing the mode empties both grids and the totals; run() fills them again.
 * prepare() must come before the window is shown, since it fills the department list and sets the
 * initial choices.
 */
#include "outpatient/xmtj.h"

#include "app/shell/kelbdm.h"
#include "documents/documentform.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kelb {

using outpatient::ItemFeeMode;

TxmtjForm::TxmtjForm(QWidget* parent) : StatsWindow("医疗费按项目统计", "xmtjForm", parent) {
    RadioButton1 = outpatient::makeRadio(this, "RadioButton1", "收  费");
    RadioButton2 = outpatient::makeRadio(this, "RadioButton2", "挂  号");
    RadioButton3 = outpatient::makeRadio(this, "RadioButton3", "全部");
    RadioButton4 = outpatient::makeRadio(this, "RadioButton4", "科室");
    ComboBox1 = outpatient::makeDropDown(this, "ComboBox1");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "统计");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "打印");
    BitBtn3 = ui::namedButton(this, "BitBtn3", "关闭");
    Label5 = outpatient::makeLabel(this, "Label5");
    Label6 = outpatient::makeLabel(this, "Label6");
    arrange({modeBox({RadioButton1, RadioButton2}), narrowingBox(RadioButton3, {{RadioButton4, ComboBox1}})},
            {BitBtn1, BitBtn2, BitBtn3}, {}, {totalsRow(Label5, Label6)});
    resize(1000, 560);

    watchModes({RadioButton1, RadioButton2});
    // Going back to "全部" also resets the list, so the department shown agrees with the
    // unrestricted choice.
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { ComboBox1->setCurrentIndex(0); });
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { run(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] {
                if (mode() == ItemFeeMode::Desk)
                    printRows("医疗费项目统计表", "收费项目", "收费项目");
                else
                    printRows("门诊挂号统计表", "挂号名称", "挂号名称");
            }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    followRows();
}

// Desk is the answer unless RadioButton2 is checked, which includes the time before prepare(),
// when neither button is.
ItemFeeMode TxmtjForm::mode() const {
    return RadioButton2->isChecked() ? ItemFeeMode::Registration : ItemFeeMode::Desk;
}

QString TxmtjForm::nameTitle() const {
    return mode() == ItemFeeMode::Desk ? QStringLiteral("收费项目") : QStringLiteral("挂号名称");
}

// The one narrowing, only while "科室" is selected.
QString TxmtjForm::department() const {
    return RadioButton4->isChecked() ? outpatient::chosen(*ComboBox1, true) : QString();
}

void TxmtjForm::prepare() {
    outpatient::fillNames(*ComboBox1, "全部科室", "科室", "科室名称");
    DateEdit1->setDate(clock::today());
    DateEdit2->setDate(clock::today());
    // Blocking the signals keeps setChecked() from starting changeMode() through the toggled
    // handler; it runs once, explicitly, after both groups are set. Qt still unchecks the sibling
    // button while its signals are blocked.
    const QSignalBlocker block1(RadioButton1), block2(RadioButton2);
    RadioButton1->setChecked(true);
    RadioButton3->setChecked(true);
    changeMode();
}

void TxmtjForm::changeMode() {
    // Both grids are reset inside quietly(), because reopening the rows would otherwise call
    // showDetail() partway through.
    quietly([this] {
        clearRows(nameTitle());
        const QString none = outpatient::kNoMatch;
        // A null name means "every registration" in the registration mode, so emptiness there
        // rests on kNoRange. `none` is a local whose address serves this call alone; openDetail()
        // must not keep it.
        openDetail(outpatient::kNoRange, mode() == ItemFeeMode::Desk ? &none : nullptr);
    });
    Label5->clear();
    Label6->clear();
}

// The charges of the item (whatever department is chosen), or the registrations of the type that pass the
// department narrowing; with no name, every registration of the range that passes it.
void TxmtjForm::openDetail(const outpatient::DateRange& range, const QString* name) {
    if (mode() == ItemFeeMode::Desk) {
        db::Dataset& lines = kelbDM().ADOQ_kelbtj;
        // A null name becomes kNoMatch here, the opposite of the registration branch, where null
        // lifts the restriction by name.
        outpatient::openItemLines(lines, range, name ? *name : outpatient::kNoMatch);
        DBGrid2->setDataset(&lines);
        layoutDetail({}, {{0, 70}, {1, 70}, {2, 70}, {3, 70}, {4, 70}, {5, 70}, {6, 70}});
        return;
    }
    db::Dataset& registrations = kelbDM().ADOQ_mzghtj;
    outpatient::openRegistrations(registrations, range, "挂号科室", department(), name);
    DBGrid2->setDataset(&registrations);
    // Columns 0 and 4 are hidden, which is why the widths skip those two indexes.
    layoutDetail({0, 4}, {{1, 80}, {2, 80}, {3, 82}, {5, 80}});
}

// The rows are rebuilt quietly and the detail is then opened exactly once. With no rows there is
// no current name: the desk mode shows an empty detail, while the registration mode lists the
// registrations of the range that pass the department.
void TxmtjForm::run() {
    const documents::BusyCursor busy;
    quietly([this] {
        showRun(outpatient::itemFeeRun(mode(), range(), department()), nameTitle(), Label5, Label6);
    });
    if (kelbDM().ADODS_sftj.isEmpty()) {
        const QString none = outpatient::kNoMatch;
        openDetail(range(), mode() == ItemFeeMode::Desk ? &none : nullptr);
    } else {
        showDetail();
    }
}

void TxmtjForm::showDetail() {
    QString name;
    // Without a current row the detail stays as it is; run() and changeMode() handle the empty
    // case themselves.
    if (!currentName(name)) return;
    openDetail(range(), &name);
}

void TxmtjForm::done(int result) {
    // Both detail datasets are released whatever the current mode, since the user may have opened
    // either one by switching. They outlive the window, so a filter left on them would reach their
    // next user.
    for (db::Dataset* ds : {&kelbDM().ADOQ_mzghtj, &kelbDM().ADOQ_kelbtj}) {
        ds->setFilter(std::nullopt);
        ds->close();
    }
    StatsWindow::done(result);
}

void OpenItemFeeStats() {
    TxmtjForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
