/*
 * Shows the desk charges and registrations of a date range on two tabs and reprints or deletes the
 * one selected. query() opens ADOQ_kelb and ADOQ_mzgh for the dates and then narrows both by
 * filter. The receipts found fill ListBox1, whose current row drives showCharge(); that reads the
 * header through ADOQ_kelbxx and the lines through ADOQ_kelbmx. The current row of DBGrid2 drives
 * showRegistration() in the same way. Reprinting takes its texts from the boxes, so they must
 * follow the selection. prepare() has to run before the window is shown, and done() closes the
 * four datasets.
 */
#include "outpatient/sfcx.h"

#include "app/shell/kelbdm.h"
#include "app/shell/srf.h"
#include "outpatient/chargequery.h"
#include "outpatient/charges.h"
#include "outpatient/chargesets.h"
#include "outpatient/ghdreport.h"
#include "outpatient/kelbreport.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb {

using namespace outpatient;

namespace {

// With shown set the box only displays a stored date: it may be empty, because it is blank while
// nothing is selected, and the user cannot edit it.
ui::DateEdit* dateBox(QWidget* parent, const char* name, bool shown = false) {
    auto* box = new ui::DateEdit(parent);
    box->setObjectName(name);
    if (shown) {
        box->setAllowEmpty(true);
        box->setReadOnly(true);
        box->lineEdit()->setStyleSheet("color: rgb(255, 0, 0);");
    }
    return box;
}

// The layout has no parent yet; the caller's addLayout() takes ownership of it.
QGridLayout* captioned(const std::vector<std::pair<QString, QWidget*>>& rows) {
    auto* grid = new QGridLayout;
    int r = 0;
    for (const auto& [caption, box] : rows) {
        grid->addWidget(new QLabel(caption), r, 0);
        // The row number advances only here, after the caption and its box have both been placed
        // in the same row.
        grid->addWidget(box, r++, 1);
    }
    return grid;
}

} // namespace

// The datasets get their connection and SQL here but stay closed. The grids are attached to them
// in the body, and prepare() opens them and sets the columns.
TsfcxForm::TsfcxForm(QWidget* parent)
    : QDialog(parent), ADOQ_kelb(kelbDM().mainADOC, "ADOQ_kelb", kDeskChargesSql),
      ADOQ_kelbxx(kelbDM().mainADOC, "ADOQ_kelbxx", kDeskChargeSql),
      ADOQ_kelbmx(kelbDM().mainADOC, "ADOQ_kelbmx", kDeskChargeLinesSql),
      ADOQ_mzgh(kelbDM().mainADOC, "ADOQ_mzgh", kRegistrationsSql) {
    setObjectName("sfcxForm");
    setWindowTitle("收费查询");
    // The window closes only through 关闭.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* filters = new QWidget(this);
    DateEdit1 = dateBox(filters, "DateEdit1");
    DateEdit2 = dateBox(filters, "DateEdit2");
    RadioButton1 = new QRadioButton("收  费", filters);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton("挂  号", filters);
    RadioButton2->setObjectName("RadioButton2");
    Label3 = new QLabel("诊疗科室", filters);
    Label3->setObjectName("Label3");
    ComboBox1 = new QComboBox(filters);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox2 = new QComboBox(filters);
    ComboBox2->setObjectName("ComboBox2");
    Edit11 = new QLineEdit(filters);
    Edit11->setObjectName("Edit11");
    BitBtn1 = ui::namedButton(filters, "BitBtn1", "查询");
    BitBtn2 = ui::namedButton(filters, "BitBtn2", "打印");
    BitBtn3 = ui::namedButton(filters, "BitBtn3", "删除");
    BitBtn4 = ui::namedButton(filters, "BitBtn4", "关闭");
    auto* left = new QVBoxLayout(filters);
    left->addLayout(captioned({{"起始日期：", DateEdit1}, {"终止日期：", DateEdit2}}));
    auto* radios = new QHBoxLayout;
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);
    left->addLayout(radios);
    left->addWidget(Label3);
    left->addWidget(ComboBox1);
    left->addWidget(new QLabel("收费员姓名："));
    left->addWidget(ComboBox2);
    left->addWidget(new QLabel("患者姓名："));
    left->addWidget(Edit11);
    left->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        left->addWidget(b);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setTabPosition(QTabWidget::South);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet1, "收费");
    PageControl1->addTab(TabSheet2, "挂号");

    ListBox1 = new QListWidget(TabSheet1);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFixedWidth(170);
    Edit1 = ShownBox(TabSheet1, "Edit1");
    Edit2 = ShownBox(TabSheet1, "Edit2");
    Edit3 = ShownBox(TabSheet1, "Edit3");
    Edit4 = ShownBox(TabSheet1, "Edit4");
    DateEdit3 = dateBox(TabSheet1, "DateEdit3", true);
    Edit5 = ShownBox(TabSheet1, "Edit5");
    Edit6 = ShownBox(TabSheet1, "Edit6");
    DBGrid1 = new ui::DataGrid(TabSheet1);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataset(&ADOQ_kelbmx);
    auto* chargeSide = new QVBoxLayout;
    chargeSide->addLayout(captioned({{"流 水 号：", Edit1},
                                     {"姓    名：", Edit2},
                                     {"诊疗科室：", Edit3},
                                     {"接诊医师：", Edit4},
                                     {"收费日期：", DateEdit3},
                                     {"收费时间：", Edit5},
                                     {"收 费 员：", Edit6}}));
    chargeSide->addWidget(DBGrid1, 1);
    auto* chargePage = new QHBoxLayout(TabSheet1);
    chargePage->addWidget(ListBox1);
    chargePage->addLayout(chargeSide, 1);

    DBGrid2 = new ui::DataGrid(TabSheet2);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setDataset(&ADOQ_mzgh);
    DateEdit4 = dateBox(TabSheet2, "DateEdit4", true);
    Edit7 = ShownBox(TabSheet2, "Edit7");
    Edit8 = ShownBox(TabSheet2, "Edit8");
    Edit9 = ShownBox(TabSheet2, "Edit9");
    Edit10 = ShownBox(TabSheet2, "Edit10");
    auto* registrationPage = new QVBoxLayout(TabSheet2);
    registrationPage->addWidget(DBGrid2, 1);
    auto* shown = new QGridLayout;
    const std::pair<QString, QWidget*> boxes[] = {{"挂号日期：", DateEdit4},
                                                  {"挂号时间：", Edit7},
                                                  {"挂号科室：", Edit8},
                                                  {"挂号类型：", Edit9},
                                                  {"收 费 员：", Edit10}};
    // Two captioned boxes go on each row: i = 3 lands in row 1, with the caption in column 2 and
    // the box in column 3.
    for (int i = 0; i < 5; ++i) {
        shown->addWidget(new QLabel(boxes[i].first), i / 2, (i % 2) * 2);
        shown->addWidget(boxes[i].second, i / 2, (i % 2) * 2 + 1);
    }
    registrationPage->addLayout(shown);

    auto* page = new QHBoxLayout(this);
    page->addWidget(filters);
    page->addWidget(PageControl1, 1);
    resize(760, 500);

    ui::FocusFirstInputOnShow(this);
    applyStartupInputMethod({Edit11});

    // By mouse down, as by the keyboard's choice.
    connect(RadioButton1, &QRadioButton::pressed, this, [this] { showPage(true); });
    connect(RadioButton2, &QRadioButton::pressed, this, [this] { showPage(false); });
    // showPage() changes the tab and the radio buttons, which emits these signals again. The
    // nested calls carry the same page and find the values already set, so Qt emits nothing
    // further and the recursion ends. Reacting only to the button switched on keeps the one being
    // switched off from asking for the opposite page.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) showPage(true);
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) showPage(false);
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { showPage(index == 0); });
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    // This also fires when code changes the row. query() relies on that to show the first receipt,
    // and blocks the list's signals where it must not happen.
    connect(ListBox1, &QListWidget::currentRowChanged, this, ui::guarded([this] { showCharge(); }));
    // The boxes follow the grid's current row, by mouse or keyboard: 打印 and 删除 act on the row shown.
    connect(DBGrid2, &ui::DataGrid::currentRowChanged, this, ui::guarded([this] { showRegistration(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { reprint(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { deleteShown(); }));
    // done() is called directly, because close() would end in closeEvent(), which ignores it.
    connect(BitBtn4, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TsfcxForm::prepare() {
    FillQueryLists(*ComboBox1, *ComboBox2);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11})
        e->clear();
    const QDate today = clock::today();
    // The range starts as yesterday and today.
    DateEdit1->setDate(today.addDays(-1));
    DateEdit2->setDate(today);
    DateEdit3->clear();
    DateEdit4->clear();
    ListBox1->clear();
    OpenLines(ADOQ_kelbmx, {});
    ui::SetupGridColumns(*DBGrid1, {0}, {{1, 100}, {2, 86}});
    ADOQ_mzgh.close();
    ADOQ_mzgh.setFilter(std::nullopt);
    // A fixed one-day range opens the dataset so that the grid's columns can be laid out; query()
    // replaces it with the chosen dates.
    ADOQ_mzgh.setParam("begintime", "2010-01-01");
    ADOQ_mzgh.setParam("endtime", "2010-01-01");
    ADOQ_mzgh.open();
    ui::SetupGridColumns(*DBGrid2, {0}, {{1, 75}, {2, 75}, {3, 80}, {4, 75}, {5, 75}});
    // The boxes start blank whatever row the opening made current.
    clearRegistration();
    PageControl1->setCurrentIndex(0);
    // setCurrentIndex(0) emits nothing if that tab is already current, so the radio buttons, the
    // label and the name box are set by this explicit call.
    showPage(true);
}

// The tab, not the radio buttons, decides whether reprint() and deleteShown() act on a
// registration or a charge.
bool TsfcxForm::onRegistrations() const {
    return PageControl1->currentIndex() == 1;
}

void TsfcxForm::showPage(bool charges) {
    PageControl1->setCurrentIndex(charges ? 0 : 1);
    // The order works for both pages. Qt refuses to clear the checked button of an exclusive
    // group, so on a switch to registrations this line has no effect, and checking RadioButton2
    // next is what clears RadioButton1.
    RadioButton1->setChecked(charges);
    RadioButton2->setChecked(!charges);
    Label3->setText(charges ? "诊疗科室" : "挂号科室");
    // The patient name narrows only the charges; the filter for registrations is built without it.
    Edit11->setEnabled(charges);
}

// Leaves ListBox1 alone, so showCharge() can call it first and still read the chosen receipt.
void TsfcxForm::clearCharge() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    DateEdit3->clear();
    OpenLines(ADOQ_kelbmx, {});
    // The layout is applied again after each reopening of the lines.
    ui::SetupGridColumns(*DBGrid1, {0}, {{1, 100}, {2, 86}});
}

void TsfcxForm::clearRegistration() {
    for (QLineEdit* e : {Edit7, Edit8, Edit9, Edit10})
        e->clear();
    DateEdit4->clear();
}

// Both tabs are refreshed by one query, whichever is showing, so switching pages afterwards needs
// no new search.
void TsfcxForm::query() {
    if (DateEdit1->isEmpty() || DateEdit2->isEmpty()) {
        (DateEdit1->isEmpty() ? DateEdit1 : DateEdit2)->setFocus();
        ui::refuse("请输入查询的起始日期和终止日期！");
    }
    const QString department = ChosenCondition(*ComboBox1), cashier = ChosenCondition(*ComboBox2);
    {
        // Clearing the list drops its current row, which would otherwise run showCharge() in the
        // middle of the query.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
    }
    clearCharge();
    ADOQ_kelb.close();
    // The filter of the previous query is dropped before the reopening, and the new one is set
    // once the dataset is open. The registrations below follow the same order.
    ADOQ_kelb.setFilter(std::nullopt);
    ADOQ_kelb.setParam("begintime", DateEdit1->text());
    ADOQ_kelb.setParam("endtime", DateEdit2->text());
    ADOQ_kelb.open();
    ADOQ_kelb.setFilter(ChargeFilter("诊疗科室", department, "收费员", cashier, Edit11->text()));
    {
        // The list is filled silently. The blocker ends with this block, so choosing the first row
        // below does emit and loads that charge.
        const QSignalBlocker quiet(ListBox1);
        FillReceiptList(*ListBox1, ADOQ_kelb);
    }
    // With no receipts found, no row is chosen and the boxes stay blank from clearCharge().
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);

    clearRegistration();
    ADOQ_mzgh.close();
    ADOQ_mzgh.setFilter(std::nullopt);
    ADOQ_mzgh.setParam("begintime", DateEdit1->text());
    ADOQ_mzgh.setParam("endtime", DateEdit2->text());
    ADOQ_mzgh.open();
    // The same two choices are applied to the registrations under that table's own column names.
    ADOQ_mzgh.setFilter(ChargeFilter("挂号科室", department, "操作者", cashier));
    ui::SetupGridColumns(*DBGrid2, {0}, {{1, 75}, {2, 75}, {3, 80}, {4, 75}, {5, 75}});
    // Called directly so that the boxes match the new result even if the grid reports no row
    // change; an empty result leaves them blank.
    showRegistration();
}

// Blanks everything first, so no early exit can leave the previous charge's details beside a
// different receipt.
void TsfcxForm::showCharge() {
    clearCharge();
    const QString number = ChosenReceipt(*ListBox1);
    if (number.isEmpty()) return;
    ADOQ_kelbxx.close();
    ADOQ_kelbxx.setParam("lsh", number);
    ADOQ_kelbxx.open();
    // If the header is not found the boxes stay blank, and reprint() then prints nothing because
    // Edit1 is empty.
    if (!ADOQ_kelbxx.isEmpty()) {
        Edit1->setText(ADOQ_kelbxx.text("流水号"));
        Edit2->setText(ADOQ_kelbxx.text("姓名"));
        Edit3->setText(ADOQ_kelbxx.text("诊疗科室"));
        Edit4->setText(ADOQ_kelbxx.text("接诊医师"));
        Edit5->setText(ADOQ_kelbxx.text("收费时间"));
        Edit6->setText(ADOQ_kelbxx.text("收费员"));
        // The first ten characters are the yyyy-MM-dd part, which drops a time of day if the
        // stored text carries one.
        DateEdit3->setDate(QDate::fromString(ADOQ_kelbxx.text("收费日期").left(10), Qt::ISODate));
    }
    // The texts are now in the boxes, so the header need not stay open.
    ADOQ_kelbxx.close();
    OpenLines(ADOQ_kelbmx, number);
    ui::SetupGridColumns(*DBGrid1, {0}, {{1, 100}, {2, 86}});
}

void TsfcxForm::showRegistration() {
    clearRegistration();
    // The open state is tested first, and the row is read only when there is a current one.
    if (!ADOQ_mzgh.isOpen() || ADOQ_mzgh.isEmpty() || ADOQ_mzgh.currentRow() < 0) return;
    DateEdit4->setDate(QDate::fromString(ADOQ_mzgh.text("挂号日期").left(10), Qt::ISODate));
    Edit7->setText(ADOQ_mzgh.text("挂号时间"));
    Edit8->setText(ADOQ_mzgh.text("挂号科室"));
    Edit9->setText(ADOQ_mzgh.text("挂号名称"));
    Edit10->setText(ADOQ_mzgh.text("操作者"));
}

// Prints what the boxes show instead of reading the header again, so the paper matches the screen.
void TsfcxForm::reprint() {
    if (onRegistrations()) {
        // An empty time box is taken to mean that no registration is shown.
        if (Edit7->text().trimmed().isEmpty() || !ADOQ_mzgh.isOpen()) return;
        RegistrationTicket ticket;
        ticket.department = Edit8->text().trimmed();
        ticket.type = Edit9->text().trimmed();
        ticket.date = DateEdit4->text().trimmed();
        ticket.moment = ticket.date + " " + Edit7->text().trimmed();
        PrintRegistrationTicket(ticket);
        return;
    }
    if (Edit1->text().trimmed().isEmpty() || !ADOQ_kelbmx.isOpen()) return;
    ChargeReceipt receipt;
    receipt.kind = "门诊收费";
    receipt.department = Edit3->text().trimmed();
    receipt.patient = Edit2->text().trimmed();
    receipt.number = Edit1->text().trimmed();
    const int item = ADOQ_kelbmx.fieldIndex("收费项目"), amount = ADOQ_kelbmx.fieldIndex("收费金额");
    for (int r = 0; r < ADOQ_kelbmx.recordCount(); ++r) {
        const Decimal a = Decimal::fromVariant(ADOQ_kelbmx.value(r, amount));
        // The total is summed from the printed lines and not read from the header: lines of 12.50
        // and 7.50 give 20.
        receipt.lines.emplace_back(ADOQ_kelbmx.value(r, item).toString(), a);
        receipt.total += a;
    }
    receipt.cashier = Edit6->text().trimmed();
    receipt.date = DateEdit3->text().trimmed();
    PrintChargeReceipt(receipt);
}

// On either tab the checks come before the question, so the user is not asked to confirm when
// nothing is selected.
void TsfcxForm::deleteShown() {
    db::Connection& conn = kelbDM().mainADOC;
    if (onRegistrations()) {
        if (!ADOQ_mzgh.isOpen() || ADOQ_mzgh.isEmpty() || ADOQ_mzgh.currentRow() < 0) return;
        if (!ui::confirm("确定删除选择的记录吗？", "删除")) return;
        // The row is identified by its key 编号, read before the requery moves the current row.
        DeleteRegistration(conn, ADOQ_mzgh.value("编号").toLongLong());
        ADOQ_mzgh.requery();
        // Fills the boxes from the row that is current after the requery, or blanks them if none
        // is left.
        showRegistration();
        return;
    }
    // The receipt comes from the list's selection, not from the number box.
    const QString number = ChosenReceipt(*ListBox1);
    if (number.isEmpty()) return;
    if (!ui::confirm("确定删除选择的记录吗？", "删除")) return;
    DeleteDeskCharge(conn, number);
    {
        // Removing the entry can move the current row to a neighbour, which would load that
        // charge; the signals are blocked and the boxes are blanked below.
        const QSignalBlocker quiet(ListBox1);
        RemoveChosenReceipt(*ListBox1);
    }
    clearCharge();
}

void TsfcxForm::keyPressEvent(QKeyEvent* event) {
    // Esc is the window's cancel button, 删除; the question still protects the record.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() runs the same connected handler as the mouse. Returning afterwards keeps QDialog
        // from treating Esc as a request to close.
        BitBtn3->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TsfcxForm::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the system asks it to close; done() does not
    // depend on this event being accepted.
    event->ignore();
}

// accept() and reject() also end here, so the datasets are closed and their filters dropped
// however the dialog finishes.
void TsfcxForm::done(int result) {
    for (db::Dataset* ds : {&ADOQ_kelbmx, &ADOQ_mzgh, &ADOQ_kelb, &ADOQ_kelbxx}) {
        ds->close();
        ds->setFilter(std::nullopt);
    }
    QDialog::done(result);
}

void OpenChargeQuery() {
    // The form lives on the stack, so each opening starts with a new window, and prepare() must
    // fill it before it is shown.
    TsfcxForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
