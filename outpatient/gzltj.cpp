/*
 * Drives a statistics window with an upper grid of totals per name and a lower grid with the
 * records behind the current row. The mode radios choose the query, the title of the name column
 * and one of three detail datasets. run fills the totals and then opens the detail; showDetail
 * opens it for the current name, showEmptyDetail when there is no row. The detail datasets belong
 * to the shared data module, so done has to hand them back closed.
 */
#include "outpatient/gzltj.h"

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

using outpatient::WorkloadMode;

using outpatient::makeDropDown;
using outpatient::makeRadio;

TgzltjForm::TgzltjForm(QWidget* parent) : StatsWindow("工作量统计", "gzltjForm", parent) {
    RadioButton1 = makeRadio(this, "RadioButton1", "收    费");
    RadioButton2 = makeRadio(this, "RadioButton2", "划价收费");
    RadioButton3 = makeRadio(this, "RadioButton3", "挂    号");
    RadioButton4 = makeRadio(this, "RadioButton4", "全部");
    RadioButton5 = makeRadio(this, "RadioButton5", "科室");
    RadioButton6 = makeRadio(this, "RadioButton6", "操作者");
    ComboBox1 = makeDropDown(this, "ComboBox1");
    ComboBox2 = makeDropDown(this, "ComboBox2");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "统计");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "打印");
    BitBtn3 = ui::namedButton(this, "BitBtn3", "关闭");
    Label5 = outpatient::makeLabel(this, "Label5");
    Label6 = outpatient::makeLabel(this, "Label6");
    arrange({modeBox({RadioButton1, RadioButton2, RadioButton3}),
             narrowingBox(RadioButton4, {{RadioButton5, ComboBox1}, {RadioButton6, ComboBox2}})},
            {BitBtn1, BitBtn2, BitBtn3}, {}, {totalsRow(Label5, Label6)});
    resize(1000, 560);

    watchModes({RadioButton1, RadioButton2, RadioButton3});
    // Index 0 is the "all" entry in both lists. The signal is clicked, not toggled, so only the
    // user triggers this and the setChecked in prepare does not.
    connect(RadioButton4, &QRadioButton::clicked, this, [this] {
        ComboBox1->setCurrentIndex(0);
        ComboBox2->setCurrentIndex(0);
    });
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { run(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { print(); }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    followRows();
}

// The desk mode is the fallback: it holds when neither of the other two buttons is checked.
WorkloadMode TgzltjForm::mode() const {
    if (RadioButton2->isChecked()) return WorkloadMode::Itemised;
    if (RadioButton3->isChecked()) return WorkloadMode::Registration;
    return WorkloadMode::Desk;
}

QString TgzltjForm::nameTitle() const {
    return mode() == WorkloadMode::Registration ? QStringLiteral("挂号名称") : QStringLiteral("姓名");
}

// Only the selected narrowing counts; the choice's text is taken as it stands.
outpatient::Narrowing TgzltjForm::narrowing() const {
    // Index 0 is the "all" entry and -1 means no choice, so both count as no narrowing even while
    // the radio button is checked.
    if (RadioButton5->isChecked() && ComboBox1->currentIndex() > 0) return outpatient::Narrowing::Department;
    if (RadioButton6->isChecked() && ComboBox2->currentIndex() > 0) return outpatient::Narrowing::Operator;
    return outpatient::Narrowing::None;
}

// The value follows the same decision as narrowing(), so the two always fit together: with 科室
// checked and its first entry chosen, the kind is None and the value empty.
QString TgzltjForm::narrowingValue() const {
    switch (narrowing()) {
    case outpatient::Narrowing::Department:
        return outpatient::chosen(*ComboBox1, false);
    case outpatient::Narrowing::Operator:
        return outpatient::chosen(*ComboBox2, false);
    case outpatient::Narrowing::None:
        break;
    }
    return {};
}

void TgzltjForm::prepare() {
    outpatient::fillNames(*ComboBox1, "全部科室", "科室", "科室名称");
    outpatient::fillNames(*ComboBox2, "全部人员", "操作人员", "操作人员");
    DateEdit1->setDate(clock::today());
    DateEdit2->setDate(clock::today());
    // The mode buttons are silenced while the first one is checked, so their signals cannot start
    // a mode change halfway. changeMode then runs exactly once, below, after the lists and dates
    // are set.
    const QSignalBlocker block1(RadioButton1), block2(RadioButton2), block3(RadioButton3);
    RadioButton1->setChecked(true);
    RadioButton4->setChecked(true);
    changeMode();
}

// Rows and totals of the previous mode would be read under the wrong title, so a change of mode
// empties both grids and the two labels until the next run.
void TgzltjForm::changeMode() {
    quietly([this] {
        clearRows(nameTitle());
        showEmptyDetail(outpatient::kNoRange);
    });
    Label5->clear();
    Label6->clear();
}

// The detail with no row: nothing for the charge modes; the registrations of the range that pass the
// narrowing for the registration mode.
void TgzltjForm::showEmptyDetail(const outpatient::DateRange& range) {
    db::Dataset* detail = nullptr;
    switch (mode()) {
    case WorkloadMode::Desk:
        detail = &kelbDM().ADOQ_kelbmxtj;
        outpatient::openPatientLines(*detail, range, outpatient::kNoMatch);
        break;
    case WorkloadMode::Itemised:
        detail = &kelbDM().ADOQ_hjsfmxtj;
        outpatient::openPatientLines(*detail, range, outpatient::kNoMatch);
        break;
    case WorkloadMode::Registration:
        detail = &kelbDM().ADOQ_mzghtj;
        // The null name means that registrations of every type are listed; showDetail passes the
        // current row's name here instead.
        outpatient::openRegistrations(*detail, range, outpatient::narrowingColumn(mode(), narrowing()),
                                      narrowingValue(), nullptr);
        break;
    }
    DBGrid2->setDataset(detail);
    layoutModeDetail();
}

// Column numbers refer to the dataset of the current mode, so this has to run after the grid has
// been given that dataset. The registration mode lists columns 0 and 4 apart and gives them no
// width.
void TgzltjForm::layoutModeDetail() {
    switch (mode()) {
    case WorkloadMode::Desk:
        layoutDetail({}, {{0, 92}, {1, 140}, {2, 90}});
        break;
    case WorkloadMode::Itemised:
        layoutDetail({}, {{0, 70}, {1, 70}, {2, 100}, {3, 70}, {4, 50}, {5, 50}, {6, 50}, {7, 60}});
        break;
    case WorkloadMode::Registration:
        layoutDetail({0, 4}, {{1, 80}, {2, 80}, {3, 82}, {5, 80}});
        break;
    }
}

void TgzltjForm::showDetail() {
    QString name;
    // Without a current name the detail stays as it is.
    if (!currentName(name)) return;
    if (mode() != WorkloadMode::Registration) {
        db::Dataset& detail = mode() == WorkloadMode::Desk ? kelbDM().ADOQ_kelbmxtj : kelbDM().ADOQ_hjsfmxtj;
        outpatient::openPatientLines(detail, range(), name);
        DBGrid2->setDataset(&detail);
    } else {
        db::Dataset& detail = kelbDM().ADOQ_mzghtj;
        outpatient::openRegistrations(detail, range(), outpatient::narrowingColumn(mode(), narrowing()),
                                      narrowingValue(), &name);
        DBGrid2->setDataset(&detail);
    }
    layoutModeDetail();
}

void TgzltjForm::run() {
    const documents::BusyCursor busy;
    quietly([this] {
        showRun(outpatient::workloadRun(mode(), range(), narrowing(), narrowingValue()), nameTitle(), Label5,
                Label6);
    });
    // The detail is opened once the totals are in place. An empty result still gets one for the
    // range, which in the registration mode can list records.
    if (kelbDM().ADODS_sftj.isEmpty())
        showEmptyDetail(range());
    else
        showDetail();
}

// The last argument is the field the name column is read from and must match the name column of
// the mode's result; the one before it is only the printed heading.
void TgzltjForm::print() {
    switch (mode()) {
    case WorkloadMode::Desk:
        printRows("门诊收费统计表", "姓    名", "姓名");
        break;
    case WorkloadMode::Itemised:
        printRows("划价收费统计表", "姓    名", "姓名");
        break;
    case WorkloadMode::Registration:
        printRows("门诊挂号统计表", "挂号名称", "挂号名称");
        break;
    }
}

void TgzltjForm::done(int result) {
    // These datasets outlive the window. Dropping the filter and closing them keeps this window's
    // state from reaching the next user of the data module.
    for (db::Dataset* ds : {&kelbDM().ADOQ_kelbmxtj, &kelbDM().ADOQ_hjsfmxtj, &kelbDM().ADOQ_mzghtj}) {
        ds->setFilter(std::nullopt);
        ds->close();
    }
    StatsWindow::done(result);
}

void OpenWorkloadStats() {
    TgzltjForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
