/*
 * Looks up itemised charges through three queries: ADOQ_hjsf lists those of the date range,
 * ADOQ_hjsfxx reads the head of the chosen one and ADOQ_hjsfmx its drug lines. query fills the
 * list and selects the first row; that row change runs showCharge, which loads the other two.
 * reprint works from the charge shown, voidCharge from the row chosen in the list. Clearing,
 * filling and removing rows happen with the list's signals blocked, so showCharge does not run on
 * a list that is still changing.
 */
#include "outpatient/mxcx.h"

#include "app/shell/kelbdm.h"
#include "app/shell/srf.h"
#include "outpatient/chargequery.h"
#include "outpatient/charges.h"
#include "outpatient/chargesets.h"
#include "outpatient/kelbreport.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

using namespace outpatient;

namespace {

// Columns are addressed by position, so a change to the column order of the lines query has to be
// followed here. It is called after each opening of that query.
void layoutLines(ui::DataGrid& grid) {
    ui::SetupGridColumns(grid, {0}, {{1, 70}, {2, 105}, {3, 70}, {4, 40}, {5, 40}, {6, 40}, {7, 60}});
}

} // namespace

TmxcxForm::TmxcxForm(QWidget* parent)
    : QDialog(parent), ADOQ_hjsf(kelbDM().mainADOC, "ADOQ_hjsf", kItemisedChargesSql),
      ADOQ_hjsfxx(kelbDM().mainADOC, "ADOQ_hjsfxx", kItemisedChargeSql),
      ADOQ_hjsfmx(kelbDM().mainADOC, "ADOQ_hjsfmx", kItemisedChargeLinesSql) {
    setObjectName("mxcxForm");
    setWindowTitle("明细划价收费查询");
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* filters = new QWidget(this);
    DateEdit1 = new ui::DateEdit(filters);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit2 = new ui::DateEdit(filters);
    DateEdit2->setObjectName("DateEdit2");
    ComboBox1 = new QComboBox(filters);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox2 = new QComboBox(filters);
    ComboBox2->setObjectName("ComboBox2");
    Edit6 = new QLineEdit(filters);
    Edit6->setObjectName("Edit6");
    BitBtn1 = ui::namedButton(filters, "BitBtn1", "查询");
    BitBtn2 = ui::namedButton(filters, "BitBtn2", "打印");
    BitBtn3 = ui::namedButton(filters, "BitBtn3", "作废");
    BitBtn4 = ui::namedButton(filters, "BitBtn4", "关闭");
    auto* left = new QVBoxLayout(filters);
    for (auto [caption, box] : {std::pair<const char*, QWidget*>{"起始日期：", DateEdit1},
                                {"终止日期：", DateEdit2},
                                {"诊疗科室：", ComboBox1},
                                {"收费员姓名：", ComboBox2},
                                {"患者姓名：", Edit6}}) {
        left->addWidget(new QLabel(caption));
        left->addWidget(box);
    }
    left->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        left->addWidget(b);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFixedWidth(170);
    Edit1 = ShownBox(this, "Edit1");
    Edit2 = ShownBox(this, "Edit2");
    DateEdit3 = new ui::DateEdit(this);
    DateEdit3->setObjectName("DateEdit3");
    // The date box must be able to stand empty, because clearCharge blanks it while no charge is
    // shown.
    DateEdit3->setAllowEmpty(true);
    DateEdit3->setReadOnly(true);
    DateEdit3->lineEdit()->setStyleSheet("color: rgb(255, 0, 0);");
    Edit3 = ShownBox(this, "Edit3");
    Edit4 = ShownBox(this, "Edit4");
    Edit5 = ShownBox(this, "Edit5");
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataset(&ADOQ_hjsfmx);
    // A receipt number shows whole.
    Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 12);
    auto* shown = new QGridLayout;
    const std::pair<QString, QWidget*> boxes[] = {{"流水号：", Edit1},   {"科室：", Edit2},
                                                  {"日期：", DateEdit3}, {"姓  名：", Edit3},
                                                  {"医师：", Edit4},     {"时间：", Edit5}};
    for (int i = 0; i < 6; ++i) {
        // Three pairs to a row, each taking two grid columns: i = 4 puts its caption at row 1,
        // column 2 and its box at column 3.
        shown->addWidget(new QLabel(boxes[i].first), i / 3, (i % 3) * 2);
        shown->addWidget(boxes[i].second, i / 3, (i % 3) * 2 + 1);
    }
    auto* right = new QVBoxLayout;
    right->addLayout(shown);
    right->addWidget(DBGrid1, 1);
    auto* page = new QHBoxLayout(this);
    page->addWidget(filters);
    page->addWidget(ListBox1);
    page->addLayout(right, 1);
    resize(820, 480);

    ui::FocusFirstInputOnShow(this);
    applyStartupInputMethod({Edit6});

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    // Moving through the list by mouse or keyboard and the selection made by query all reach
    // showCharge through this one signal.
    connect(ListBox1, &QListWidget::currentRowChanged, this, ui::guarded([this] { showCharge(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { reprint(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { voidCharge(); }));
    connect(BitBtn4, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TmxcxForm::prepare() {
    FillQueryLists(*ComboBox1, *ComboBox2);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    const QDate today = clock::today();
    // The range starts as yesterday and today, so a window opened on 2 March offers 1 March to 2
    // March.
    DateEdit1->setDate(today.addDays(-1));
    DateEdit2->setDate(today);
    DateEdit3->clear();
    {
        // Clearing a list that has a current row emits currentRowChanged, which would run
        // showCharge in the middle of the preparation.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
    }
    OpenLines(ADOQ_hjsfmx, {});
    layoutLines(*DBGrid1);
}

// Empties the panel of the shown charge. The lines query is reopened with an empty number instead
// of being left closed, and the grid is laid out again for it. The head query stays closed, which
// also makes reprint do nothing.
void TmxcxForm::clearCharge() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->clear();
    DateEdit3->clear();
    ADOQ_hjsfxx.close();
    OpenLines(ADOQ_hjsfmx, {});
    layoutLines(*DBGrid1);
}

void TmxcxForm::query() {
    if (DateEdit1->isEmpty() || DateEdit2->isEmpty()) {
        (DateEdit1->isEmpty() ? DateEdit1 : DateEdit2)->setFocus();
        // No return follows: the handler relies on refuse to leave it, and the code below counts
        // on both dates being filled.
        ui::refuse("请输入查询的起始日期和终止日期！");
    }
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
    }
    clearCharge();
    ADOQ_hjsf.close();
    // The previous search's filter is dropped before the query reopens. Only the two dates go into
    // the SQL as parameters; department, cashier and patient name are set as a filter on the
    // opened result.
    ADOQ_hjsf.setFilter(std::nullopt);
    ADOQ_hjsf.setParam("begintime", DateEdit1->text());
    ADOQ_hjsf.setParam("endtime", DateEdit2->text());
    ADOQ_hjsf.open();
    ADOQ_hjsf.setFilter(ChargeFilter("科室", ChosenCondition(*ComboBox1), "收费员",
                                     ChosenCondition(*ComboBox2), Edit6->text()));
    {
        const QSignalBlocker quiet(ListBox1);
        FillReceiptList(*ListBox1, ADOQ_hjsf);
    }
    // The blocker is gone by now, so selecting the first row brings up its charge. With no matches
    // the panel stays as clearCharge left it.
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
}

void TmxcxForm::showCharge() {
    // Clearing first means that a missing record or a failed load leaves an empty panel, not the
    // previous charge under a new selection.
    clearCharge();
    const QString number = ChosenReceipt(*ListBox1);
    if (number.isEmpty()) return;
    ADOQ_hjsfxx.setParam("lsh", number);
    ADOQ_hjsfxx.open();
    if (!ADOQ_hjsfxx.isEmpty()) {
        Edit1->setText(ADOQ_hjsfxx.text("流水号"));
        Edit2->setText(ADOQ_hjsfxx.text("科室"));
        Edit3->setText(ADOQ_hjsfxx.text("姓名"));
        Edit4->setText(ADOQ_hjsfxx.text("医师"));
        Edit5->setText(ADOQ_hjsfxx.text("时间"));
        // Only the first ten characters are parsed, so a value with a time part such as
        // "2024-03-05 00:00:00" still gives 5 March 2024.
        DateEdit3->setDate(QDate::fromString(ADOQ_hjsfxx.text("日期").left(10), Qt::ISODate));
    }
    OpenLines(ADOQ_hjsfmx, number);
    layoutLines(*DBGrid1);
}

void TmxcxForm::reprint() {
    // The number box is filled only when a head record was found, so an empty one means there is
    // nothing to print.
    if (Edit1->text().trimmed().isEmpty() || !ADOQ_hjsfxx.isOpen() || !ADOQ_hjsfmx.isOpen()) return;
    ChargeReceipt receipt;
    receipt.kind = "划价收费";
    receipt.department = Edit2->text().trimmed();
    receipt.patient = Edit3->text().trimmed();
    receipt.number = Edit1->text().trimmed();
    const int drug = ADOQ_hjsfmx.fieldIndex("药品名称"), amount = ADOQ_hjsfmx.fieldIndex("收费金额");
    // The total is added up again from the lines as they are read. With 20 lines the receipt
    // prints 15 of them, but its total covers all 20.
    for (int r = 0; r < ADOQ_hjsfmx.recordCount(); ++r) {
        const Decimal a = Decimal::fromVariant(ADOQ_hjsfmx.value(r, amount));
        receipt.lines.emplace_back(ADOQ_hjsfmx.value(r, drug).toString(), a);
        receipt.total += a;
    }
    // The cashier has no box in the panel and therefore comes from the head query, which must
    // still be open.
    receipt.cashier = ADOQ_hjsfxx.isEmpty() ? QString() : ADOQ_hjsfxx.text("收费员");
    receipt.date = DateEdit3->text().trimmed();
    PrintChargeReceipt(receipt);
}

void TmxcxForm::voidCharge() {
    const QString number = ChosenReceipt(*ListBox1);
    if (number.isEmpty()) return;
    if (!ui::confirm("确定作废选择的记录吗？", "删除")) return;
    // The database comes first: if voiding throws, the row stays in the list and the charge stays
    // on screen.
    VoidItemisedCharge(kelbDM().mainADOC, number);
    {
        // Removing the current row makes the list move to another one; blocked, that move does not
        // load a different charge, and the panel is emptied instead.
        const QSignalBlocker quiet(ListBox1);
        RemoveChosenReceipt(*ListBox1);
    }
    clearCharge();
}

// QDialog would close the window on a plain Esc, so the key is caught before the base class sees
// it. Esc with a modifier and all other keys pass through.
void TmxcxForm::keyPressEvent(QKeyEvent* event) {
    // Esc is the window's cancel button, 作废; the question still protects the record.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn3->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Each way out ends here: BitBtn4 calls it directly, and the close box comes through reject.
void TmxcxForm::done(int result) {
    for (db::Dataset* ds : {&ADOQ_hjsfmx, &ADOQ_hjsf, &ADOQ_hjsfxx}) {
        ds->close();
        ds->setFilter(std::nullopt);
    }
    QDialog::done(result);
}

void OpenItemisedChargeQuery() {
    TmxcxForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
