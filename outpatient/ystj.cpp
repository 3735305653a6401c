/*
 * Counts desk charges per doctor, narrowed by department, doctor and charge item, and shows the
 * charge lines behind the selected doctor. The three lists feed both the run and the detail query,
 * with an empty string standing for an unrestricted list. run() rebuilds the rows, and the detail
 * follows through showDetail() when the current row changes. Printing has two forms: the rows per
 * doctor, and the lines now in the detail grid.
 */
#include "outpatient/ystj.h"

#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "documents/documentform.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

namespace {
const QString kAllDescription = QStringLiteral(">>全部科室 全部医师 全部项目 按医师统计医疗费<<");

// "全部科室" while the first entry is chosen, else the text followed by the kind ("内科科室").
QString part(const QComboBox& box, const QString& kind) {
    // For example, with 内科 chosen and the other two lists on their first entries, run() shows
    // ">>内科科室 全部医师 全部项目 按医师统计医疗费<<".
    return box.currentIndex() <= 0 ? box.itemText(0) : box.currentText() + kind;
}
} // namespace

TystjForm::TystjForm(QWidget* parent) : StatsWindow("医疗费按医师统计", "ystjForm", parent) {
    ComboBox1 = outpatient::makeDropDown(this, "ComboBox1");
    ComboBox2 = outpatient::makeDropDown(this, "ComboBox2");
    ComboBox3 = outpatient::makeDropDown(this, "ComboBox3");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "统计");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "打印");
    BitBtn3 = ui::namedButton(this, "BitBtn3", "明细");
    BitBtn4 = ui::namedButton(this, "BitBtn4", "关闭");
    Label6 = outpatient::makeLabel(this, "Label6", kAllDescription);
    Label9 = outpatient::makeLabel(this, "Label9");
    Label10 = outpatient::makeLabel(this, "Label10");
    DBGrid2->setDataset(&kelbDM().ADOQ_kelbqb);

    auto* filters = new QGroupBox(this);
    auto* filterForm = new QFormLayout(filters);
    filterForm->addRow(QStringLiteral("科室："), ComboBox1);
    filterForm->addRow(QStringLiteral("医师："), ComboBox2);
    filterForm->addRow(QStringLiteral("收费项目："), ComboBox3);
    auto* description = new QHBoxLayout;
    description->addWidget(Label6);
    arrange({filters}, {BitBtn1, BitBtn2, BitBtn3, BitBtn4}, {description, totalsRow(Label9, Label10)}, {});
    resize(1100, 560);

    // The doctor list covers all departments, so a doctor chosen earlier might not belong to the
    // new department; the choice goes back to "全部医师".
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox2->setCurrentIndex(0); });
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { run(); }));
    connect(BitBtn2, &QPushButton::clicked, this,
            ui::guarded([this] { printRows("医疗费医师统计表", "医    师", "医师"); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { printLines(); }));
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    followRows();
}

// Call this before showing the window. The department list is filled first because changing its
// index resets the doctor list, which then gets its own entries and first choice.
void TystjForm::prepare() {
    outpatient::fillNames(*ComboBox1, "全部科室", "科室", "科室名称");
    outpatient::fillNames(*ComboBox2, "全部医师", "医师", "医师姓名");
    outpatient::fillNames(*ComboBox3, "全部项目", "收费项目", "项目名称");
    DateEdit1->setDate(clock::today());
    DateEdit2->setDate(clock::today());
    Label6->setText(kAllDescription);
    Label9->clear();
    Label10->clear();
    // Reopening the empty rows must not trigger showDetail(); the detail is opened explicitly with
    // no range and no doctor instead.
    quietly([this] {
        clearRows("医师");
        openLines(outpatient::kNoRange, outpatient::kNoMatch);
    });
}

// `doctor` is the name of the selected row and applies on top of the three lists. The lists are
// read at the moment of the call, so the detail uses their current choices.
void TystjForm::openLines(const outpatient::DateRange& range, const QString& doctor) {
    outpatient::openDoctorLines(kelbDM().ADOQ_kelbqb, range, outpatient::chosen(*ComboBox1, true),
                                outpatient::chosen(*ComboBox2, true), outpatient::chosen(*ComboBox3, true),
                                doctor);
    DBGrid2->setDataset(&kelbDM().ADOQ_kelbqb);
    layoutDetail({}, {{0, 70}, {1, 70}, {2, 70}, {3, 70}, {4, 70}, {5, 100}, {6, 70}, {7, 70}, {8, 70}});
}

void TystjForm::run() {
    // The busy cursor lasts until the function returns, so it covers the detail query as well as
    // the run.
    const documents::BusyCursor busy;
    Label6->setText(">>" + part(*ComboBox1, "科室") + " " + part(*ComboBox2, "医师") + " " +
                    part(*ComboBox3, "项目") + " 按医师统计医疗费<<");
    // Row changes are ignored while the rows are rebuilt; the branch below then opens the detail
    // once, for the current doctor or, with no rows, for kNoMatch.
    quietly([this] {
        showRun(outpatient::doctorFeeRun(range(), outpatient::chosen(*ComboBox1, true),
                                         outpatient::chosen(*ComboBox2, true),
                                         outpatient::chosen(*ComboBox3, true)),
                "医师", Label9, Label10);
    });
    if (kelbDM().ADODS_sftj.isEmpty())
        openLines(range(), outpatient::kNoMatch);
    else
        showDetail();
}

void TystjForm::showDetail() {
    QString doctor;
    if (!currentName(doctor)) return;
    openLines(range(), doctor);
}

// Prints what ADOQ_kelbqb holds at that moment, which after a run is the selected doctor's lines
// rather than those of every doctor counted.
void TystjForm::printLines() {
    const db::Dataset& lines = kelbDM().ADOQ_kelbqb;
    m_lineReport.preview(session().OrgName + "医疗费按医师统计明细表",
                         "统计时间段：" + DateEdit1->text() + " 至 " + DateEdit2->text(), lines);
}

void TystjForm::done(int result) {
    // The dataset is shared and outlives the window, so its filter is removed as well as its rows
    // closed. The base class then closes the rows per doctor.
    kelbDM().ADOQ_kelbqb.setFilter(std::nullopt);
    kelbDM().ADOQ_kelbqb.close();
    StatsWindow::done(result);
}

void OpenDoctorFeeStats() {
    TystjForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
