/*
 * Takes an itemised drug charge: patient, department, doctor and warehouse in the boxes, the drug
 * lines in the shared work table ADODS_tmpdj. prepare must run before the window is shown, as it
 * fills the lists, fetches a receipt number and empties the table. Lines are added, changed and
 * deleted by helpers that also receive the total and prepayment boxes. save gathers everything
 * into one ItemisedCharge, stores it, readies the window for the next patient and prints the
 * receipt. While the table has lines the warehouse stays locked.
 */
#include "outpatient/mxsf.h"

#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "app/shell/srf.h"
#include "documents/documentform.h"
#include "documents/linedialogs.h"
#include "documents/worklines.h"
#include "outpatient/chargeform.h"
#include "outpatient/charges.h"
#include "outpatient/deskchoices.h"
#include "outpatient/kelbreport.h"
#include "outpatient/receiptnumber.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "sales/spxsxgsp.h"
#include "sales/spxszjsp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

using outpatient::ChargeField;
using outpatient::DropDownList;

namespace {

// Columns go by position in the work table, so this has to follow any change in its field order.
// Both places that empty or reopen the table call it afterwards.
void layoutLines(ui::DataGrid& grid) {
    ui::SetupGridColumns(grid, {9},
                         {{0, 40}, {1, 110}, {2, 50}, {3, 70}, {4, 55}, {5, 55}, {6, 65}, {7, 65}, {8, 65}});
}

} // namespace

TmxsfForm::TmxsfForm(QWidget* parent) : QDialog(parent) {
    setObjectName("mxsfForm");
    setWindowTitle("明细划价收费");
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* heading = new QLabel("< 明 细 划 价 收 费 >", this);
    QFont font = heading->font();
    font.setPixelSize(21);
    font.setBold(true);
    heading->setFont(font);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    ComboBox1 = new DropDownList(this, "ComboBox1");
    ComboBox2 = new DropDownList(this, "ComboBox2");
    ComboBox3 = new DropDownList(this, "ComboBox3");
    Label8 = new QLabel(this);
    Label8->setObjectName("Label8");
    Label8->setStyleSheet("color: rgb(255, 0, 0); font-weight: bold;");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "添加药品");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "修改");
    BitBtn6 = ui::namedButton(this, "BitBtn6", "删除");
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataset(&kelbDM().ADODS_tmpdj);
    CurrencyEdit1 = outpatient::AmountBox(this, "CurrencyEdit1");
    CurrencyEdit2 = outpatient::AmountBox(this, "CurrencyEdit2");
    CurrencyEdit3 = outpatient::AmountBox(this, "CurrencyEdit3", true);
    BitBtn3 = ui::namedButton(this, "BitBtn3", "保  存");
    BitBtn4 = ui::namedButton(this, "BitBtn4", "初始化");
    BitBtn5 = ui::namedButton(this, "BitBtn5", "关  闭");

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(heading);
    top->addStretch();
    top->addWidget(new QLabel("流水号："));
    top->addWidget(Label8);
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel("姓  名："), 0, 0);
    boxes->addWidget(Edit1, 0, 1);
    boxes->addWidget(new QLabel("科  室："), 0, 2);
    boxes->addWidget(ComboBox1, 0, 3);
    boxes->addWidget(new QLabel("医  师："), 1, 0);
    boxes->addWidget(ComboBox2, 1, 1);
    boxes->addWidget(new QLabel("药  库："), 1, 2);
    boxes->addWidget(ComboBox3, 1, 3);
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(3, 1);
    auto* sums = new QHBoxLayout;
    for (auto [caption, box] : {std::pair{"总  计：", CurrencyEdit1}, std::pair{"预  收：", CurrencyEdit2},
                                std::pair{"找  零：", CurrencyEdit3}}) {
        sums->addWidget(new QLabel(caption));
        sums->addWidget(box);
    }
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addLayout(boxes);
    page->addLayout(ui::buttonRow({BitBtn1, BitBtn2, BitBtn6}));
    page->addWidget(DBGrid1, 1);
    page->addLayout(sums);
    page->addLayout(ui::buttonRow({BitBtn3, BitBtn4, BitBtn5}));
    resize(712, 480);

    // The tab chain follows the order of work: patient, lines, amounts, then saving.
    // CurrencyEdit3, the change to give back, is not a stop in it.
    const QList<QWidget*> order{Edit1,   ComboBox1,     ComboBox2,     ComboBox3, BitBtn1, BitBtn2, BitBtn6,
                                DBGrid1, CurrencyEdit1, CurrencyEdit2, BitBtn3,   BitBtn4, BitBtn5};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    applyStartupInputMethod({Edit1});

    // A doctor is chosen within a department, so a new department drops the old choice; otherwise
    // the charge could pair a doctor with the wrong department.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox2->setCurrentIndex(-1); });
    // The doctors are fetched as the list drops down, so they match the department selected at
    // that moment.
    ComboBox2->setBeforeDrop(
        [this] { outpatient::DropDownDoctors(*ComboBox2, *ComboBox1, kelbDM().mainADOC); });
    outpatient::ChainAmounts(this, CurrencyEdit1, CurrencyEdit2, CurrencyEdit3);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addDrugs(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { changeLine(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { changeLine(); }));
    connect(BitBtn6, &QPushButton::clicked, this, ui::guarded([this] { deleteLine(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { reset(); }));
    connect(BitBtn5, &QPushButton::clicked, this, [this] { reject(); });
    // The work table also changes inside the helpers, so the lock follows the dataset's own
    // signal. The table outlives the window; having this as the receiver ends the connection when
    // the window goes.
    connect(&kelbDM().ADODS_tmpdj, &db::Dataset::reset, this, [this] { updateWarehouseLock(); });
}

void TmxsfForm::prepare() {
    documents::FillListBox(*ComboBox1, "select [科室名称] from [科室] order by rowid");
    documents::FillListBox(*ComboBox3, "select [仓库名称] from [仓库] order by rowid");
    ComboBox2->clear();
    // The number is fetched on opening and then lives in the label, where save picks it up.
    Label8->setText(outpatient::NextReceiptNumber(kelbDM().mainADOC, outpatient::ReceiptSeries::Itemised,
                                                  clock::today()));
    Edit1->clear();
    for (ui::CurrencyEdit* box : {CurrencyEdit1, CurrencyEdit2, CurrencyEdit3})
        box->setValue(Decimal());
    ComboBox1->setCurrentIndex(-1);
    // Set explicitly, because the department's signal fires only when its index really changes.
    ComboBox2->setCurrentIndex(-1);
    // The first warehouse is preselected. With none on record the box stays empty and addDrugs
    // refuses to go on.
    ComboBox3->setCurrentIndex(ComboBox3->count() > 0 ? 0 : -1);
    emptyWorkTable();
}

// Order matters: the grid is laid out for the emptied table, and the lock is then worked out from
// it, which frees the warehouse box.
void TmxsfForm::emptyWorkTable() {
    documents::EmptyWorkTable(kelbDM().ADODS_tmpdj);
    layoutLines(*DBGrid1);
    updateWarehouseLock();
}

// A charge is saved with a single warehouse, and changeLine passes the one in the box, so it must
// not change under existing lines. A closed table counts as empty.
void TmxsfForm::updateWarehouseLock() {
    const db::Dataset& lines = kelbDM().ADODS_tmpdj;
    ComboBox3->setEnabled(!lines.isOpen() || lines.isEmpty());
}

void TmxsfForm::addDrugs() {
    const QString warehouse = ComboBox3->currentText().trimmed();
    if (warehouse.isEmpty()) {
        ComboBox3->setFocus();
        ui::refuse("药库名称不能为空！");
    }
    // The helper gets the total and prepayment boxes along with the warehouse, so both are within
    // its reach when lines are added.
    sales::OpenSaleAddGoods(this, 3, warehouse, CurrencyEdit1, CurrencyEdit2);
}

// Runs from the button and from a double click in the grid. The warehouse it passes is the one the
// lines were added from, thanks to the lock.
void TmxsfForm::changeLine() {
    sales::ChangeSaleWorkLine(this, documents::ChargeLine, ComboBox3->currentText().trimmed(), CurrencyEdit1,
                              CurrencyEdit2);
}

void TmxsfForm::deleteLine() {
    documents::DeleteLineAndRenumber(kelbDM().ADODS_tmpdj, CurrencyEdit1, CurrencyEdit2);
}

// Collects and checks first, then stores, then clears the window, and prints last. The text boxes
// are passed on as typed; trimming is done only for the receipt.
void TmxsfForm::save() {
    db::Dataset& lines = kelbDM().ADODS_tmpdj;
    outpatient::ItemisedCharge c;
    c.number = Label8->text();
    c.patient = Edit1->text();
    c.department = ComboBox1->currentText();
    c.doctor = ComboBox2->currentText();
    c.warehouse = ComboBox3->currentText();
    c.cashier = session().OperatorName;
    // The time is read once, and the receipt's date is taken from it, so a save around midnight
    // cannot store one day and print another.
    c.at = clock::now();
    c.lines = documents::ReadWorkLines(lines);
    // The total box is the sale document's amount: it must read as a number before anything is written.
    c.total = ui::checkedNumber(CurrencyEdit1, "总计", ui::Sign::NotNegative);
    // A refusal names a field, and the table ties that field to the control concerned; missing
    // lines point to the button that adds drugs. The code after the catch takes the charge as
    // stored, so a refused one must leave through ShowRefusal.
    try {
        outpatient::SaveItemisedCharge(kelbDM().mainADOC, c);
    } catch (const outpatient::ChargeRefused& refused) {
        outpatient::ShowRefusal(refused, {{ChargeField::Name, Edit1},
                                          {ChargeField::Department, ComboBox1},
                                          {ChargeField::Lines, BitBtn1},
                                          {ChargeField::Warehouse, ComboBox3}});
    }

    ChargeReceipt receipt;
    receipt.kind = "划价收费";
    receipt.department = c.department.trimmed();
    receipt.patient = c.patient.trimmed();
    receipt.number = c.number;
    // These are the lines read before saving; the work table itself no longer holds them.
    for (const documents::DocumentLine& l : c.lines)
        receipt.lines.emplace_back(l.goodsName, l.amount);
    receipt.total = c.total;
    receipt.cashier = c.cashier;
    receipt.date = c.at.date().toString(Qt::ISODate);

    // The saved number is used up, so the label moves on to the next before another charge can be
    // entered.
    Label8->setText(outpatient::NextReceiptNumber(kelbDM().mainADOC, outpatient::ReceiptSeries::Itemised,
                                                  clock::today()));
    // Name and amounts are cleared, but department, doctor and warehouse stay selected for the
    // next patient, unlike in reset, which drops the first two.
    Edit1->clear();
    for (ui::CurrencyEdit* box : {CurrencyEdit1, CurrencyEdit2, CurrencyEdit3})
        box->setValue(Decimal());
    // The save emptied the work table.
    lines.close();
    lines.open();
    layoutLines(*DBGrid1);
    updateWarehouseLock();
    Edit1->setFocus();
    // Printing comes last, when the charge is stored and the window is ready again, so trouble
    // with the preview cannot lead to the same charge being saved twice.
    PrintChargeReceipt(receipt);
}

// Abandons the current entry but keeps the receipt number, which has not been used, and the
// selected warehouse.
void TmxsfForm::reset() {
    Edit1->clear();
    for (ui::CurrencyEdit* box : {CurrencyEdit1, CurrencyEdit2, CurrencyEdit3})
        box->setValue(Decimal());
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    emptyWorkTable();
}

// Lines not saved are not deleted here, only the table is closed; the next prepare empties it
// before use.
void TmxsfForm::done(int result) {
    kelbDM().ADODS_tmpdj.close();
    QDialog::done(result);
}

void OpenItemisedCharging() {
    TmxsfForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
