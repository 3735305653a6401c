/*
 * Runs the desk dialog: the constructor builds and wires both halves, prepare fills the lists and
 * brings the entry to an empty state, and the buttons run the handlers under a guard. A
 * registration goes straight from its boxes to the database. A charge is gathered first: addLine
 * and deleteLine keep the rows of the work table and the total box in step, and saveCharge copies
 * those rows into one record and saves it. Both saves print last, from values taken before the
 * boxes are cleared.
 */
#include "outpatient/ghsf.h"

#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "app/shell/srf.h"
#include "documents/documentform.h"
#include "outpatient/chargeform.h"
#include "outpatient/charges.h"
#include "outpatient/deskchoices.h"
#include "outpatient/ghdreport.h"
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

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

using outpatient::ChargeField;
using outpatient::DropDownList;

namespace {

// The label has no parent yet; it gets one when the grid becomes part of a widget's layout, so a
// grid filled here must end up installed in one.
void addRow(QGridLayout* grid, int row, const QString& caption, QWidget* box) {
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(box, row, 1);
}

} // namespace

// The dataset is only bound to the shared connection and its query here. emptyWorkTable opens it,
// so prepare has to run before lines are entered.
TghsfForm::TghsfForm(QWidget* parent)
    : QDialog(parent),
      ADODS_tmpkelbmx(kelbDM().mainADOC, "ADODS_tmpkelbmx", "select * from [临时门诊收费明细]") {
    setObjectName("ghsfForm");
    setWindowTitle("门诊挂号收费");
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* left = new QGroupBox("<门诊挂号>", this);
    ComboBox1 = new DropDownList(left, "ComboBox1");
    ComboBox2 = new DropDownList(left, "ComboBox2");
    CurrencyEdit1 = outpatient::AmountBox(left, "CurrencyEdit1");
    CurrencyEdit2 = outpatient::AmountBox(left, "CurrencyEdit2");
    CurrencyEdit3 = outpatient::AmountBox(left, "CurrencyEdit3", true);
    BitBtn1 = ui::namedButton(left, "BitBtn1", "保存");
    auto* leftGrid = new QGridLayout;
    addRow(leftGrid, 0, "科  室：", ComboBox1);
    addRow(leftGrid, 1, "类  型：", ComboBox2);
    addRow(leftGrid, 2, "应  收：", CurrencyEdit1);
    addRow(leftGrid, 3, "预  收：", CurrencyEdit2);
    addRow(leftGrid, 4, "找  零：", CurrencyEdit3);
    auto* leftPage = new QVBoxLayout(left);
    leftPage->addLayout(leftGrid);
    leftPage->addLayout(ui::buttonRow({BitBtn1}, ui::Align::Centre));
    leftPage->addStretch();

    auto* right = new QGroupBox("< 门 诊 收 费 >", this);
    Edit4 = new QLineEdit(right);
    Edit4->setObjectName("Edit4");
    ComboBox3 = new DropDownList(right, "ComboBox3");
    ComboBox4 = new DropDownList(right, "ComboBox4");
    Label9 = new QLabel(right);
    Label9->setObjectName("Label9");
    Label9->setStyleSheet("color: rgb(255, 0, 0); font-weight: bold;");
    ComboBox5 = new DropDownList(right, "ComboBox5");
    CurrencyEdit4 = outpatient::AmountBox(right, "CurrencyEdit4");
    BitBtn2 = ui::namedButton(right, "BitBtn2", "增加");
    BitBtn3 = ui::namedButton(right, "BitBtn3", "删除");
    DBGrid1 = new ui::DataGrid(right);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataset(&ADODS_tmpkelbmx);
    CurrencyEdit5 = outpatient::AmountBox(right, "CurrencyEdit5");
    CurrencyEdit6 = outpatient::AmountBox(right, "CurrencyEdit6");
    CurrencyEdit7 = outpatient::AmountBox(right, "CurrencyEdit7", true);
    BitBtn4 = ui::namedButton(right, "BitBtn4", "保  存");
    BitBtn5 = ui::namedButton(right, "BitBtn5", "初始化");
    BitBtn6 = ui::namedButton(right, "BitBtn6", "关 闭");

    auto* head = new QGridLayout;
    head->addWidget(new QLabel("姓名："), 0, 0);
    head->addWidget(Edit4, 0, 1);
    head->addWidget(new QLabel("流水号："), 0, 2);
    head->addWidget(Label9, 0, 3);
    head->addWidget(new QLabel("科室："), 1, 0);
    head->addWidget(ComboBox3, 1, 1);
    head->addWidget(new QLabel("医师："), 1, 2);
    head->addWidget(ComboBox4, 1, 3);
    head->addWidget(new QLabel("收费项目："), 2, 0);
    head->addWidget(ComboBox5, 2, 1);
    head->addWidget(new QLabel("项目金额："), 2, 2);
    head->addWidget(CurrencyEdit4, 2, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    auto* sums = new QGridLayout;
    addRow(sums, 0, "总    计：", CurrencyEdit5);
    addRow(sums, 1, "预    收：", CurrencyEdit6);
    addRow(sums, 2, "找    零：", CurrencyEdit7);
    auto* rightPage = new QVBoxLayout(right);
    rightPage->addLayout(head);
    rightPage->addLayout(ui::buttonRow({BitBtn2, BitBtn3}));
    rightPage->addWidget(DBGrid1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(sums);
    bottom->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn6);
    bottom->addLayout(buttons);
    rightPage->addLayout(bottom);

    auto* page = new QHBoxLayout(this);
    page->addWidget(left, 2);
    page->addWidget(right, 3);
    resize(780, 460);

    // Tab and Enter follow the eye: the registration half top to bottom, then the charge half.
    const QList<QWidget*> order{ComboBox1, ComboBox2,     CurrencyEdit1, CurrencyEdit2, BitBtn1, Edit4,
                                ComboBox3, ComboBox4,     ComboBox5,     CurrencyEdit4, BitBtn2, BitBtn3,
                                DBGrid1,   CurrencyEdit5, CurrencyEdit6, BitBtn4,       BitBtn5, BitBtn6};
    // Each widget is linked to the one before it, 17 links for the 18 in the list. The two change
    // boxes, CurrencyEdit3 and CurrencyEdit7, are not in the chain. A new input has to be added to
    // the list at its place on screen.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    applyStartupInputMethod({Edit4});

    // The reference names the data module's connection, not a local object, so the lambdas below
    // may keep using it after the constructor has returned.
    db::Connection& conn = kelbDM().mainADOC;
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this, &conn] {
        const QString type = ComboBox2->currentText();
        // Setting the index to -1 raises this signal too, with an empty text. Returning here keeps
        // the clearing of the form from starting a lookup.
        if (type.isEmpty()) return;
        ui::runGuarded([&] {
            if (auto fee = outpatient::RegistrationFee(conn, type)) CurrencyEdit1->setValue(*fee);
        });
    });
    outpatient::ChainAmounts(this, CurrencyEdit1, CurrencyEdit2, CurrencyEdit3);
    // A doctor belongs to a department, so a change of department drops the chosen doctor. The
    // list itself is filled again when it next drops down.
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, [this] { ComboBox4->setCurrentIndex(-1); });
    ComboBox4->setBeforeDrop([this, &conn] { outpatient::DropDownDoctors(*ComboBox4, *ComboBox3, conn); });
    connect(ComboBox5, &QComboBox::currentIndexChanged, this, [this, &conn] {
        const QString item = ComboBox5->currentText().trimmed();
        if (item.isEmpty()) return;
        ui::runGuarded([&] {
            if (auto amount = outpatient::ChargeItemAmount(conn, item)) CurrencyEdit4->setValue(*amount);
        });
    });
    outpatient::ChainAmounts(this, CurrencyEdit5, CurrencyEdit6, CurrencyEdit7);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { saveRegistration(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { addLine(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { deleteLine(); }));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { saveCharge(); }));
    connect(BitBtn5, &QPushButton::clicked, this, ui::guarded([this] { reset(); }));
    connect(BitBtn6, &QPushButton::clicked, this, [this] { reject(); });
}

TghsfForm::~TghsfForm() = default;

// The order matters: the lists are filled first and clearBoxes runs afterwards, because a combo
// box that gains its first items selects one of them by itself.
void TghsfForm::prepare() {
    documents::FillListBox(*ComboBox1, "select [科室名称] from [科室] order by rowid");
    // Both department boxes show the same list, so the items just read into ComboBox1 are copied
    // and the query runs once.
    QStringList departments;
    for (int i = 0; i < ComboBox1->count(); ++i)
        departments << ComboBox1->itemText(i);
    ComboBox3->clear();
    ComboBox3->addItems(departments);
    documents::FillListBox(*ComboBox2, "select [挂号名称] from [挂号信息] order by rowid");
    documents::FillListBox(*ComboBox5, "select [项目名称] from [收费项目] order by rowid");
    ComboBox4->clear();
    Label9->setText(
        outpatient::NextReceiptNumber(kelbDM().mainADOC, outpatient::ReceiptSeries::Desk, clock::today()));
    clearBoxes();
    emptyWorkTable();
}

// Empties the inputs of both halves but not Label9, so the receipt number on show survives a
// reset. The index changes reach the handlers with an empty text, and the zeroed amounts therefore
// stay zero.
void TghsfForm::clearBoxes() {
    for (ui::CurrencyEdit* box : {CurrencyEdit1, CurrencyEdit2, CurrencyEdit3, CurrencyEdit4, CurrencyEdit5,
                                  CurrencyEdit6, CurrencyEdit7})
        box->setValue(Decimal());
    Edit4->clear();
    for (QComboBox* box : {static_cast<QComboBox*>(ComboBox1), static_cast<QComboBox*>(ComboBox2),
                           static_cast<QComboBox*>(ComboBox3), static_cast<QComboBox*>(ComboBox4),
                           static_cast<QComboBox*>(ComboBox5)})
        box->setCurrentIndex(-1);
}

// The dataset is closed around the delete so that it reopens on the emptied table instead of
// holding deleted rows. The delete has no condition, so lines left over from an abandoned entry go
// as well. The column widths are set again after the reopening.
void TghsfForm::emptyWorkTable() {
    ADODS_tmpkelbmx.close();
    kelbDM().mainADOC.exec("delete from [临时门诊收费明细]");
    ADODS_tmpkelbmx.open();
    ui::SetupGridColumns(*DBGrid1, {}, {{0, 30}, {1, 140}, {2, 70}});
}

void TghsfForm::saveRegistration() {
    outpatient::Registration r;
    r.department = ComboBox1->currentText();
    r.type = ComboBox2->currentText();
    r.operatorName = session().OperatorName;
    // The time is read once, so the saved registration and the printed ticket carry the same
    // moment. The amount boxes are not part of the record.
    r.at = clock::now();
    // A refusal moves the focus to the box at fault before its text is shown: the department box
    // for that field, the type box for every other one.
    try {
        outpatient::SaveRegistration(kelbDM().mainADOC, r);
    } catch (const outpatient::ChargeRefused& refused) {
        (refused.field() == ChargeField::RegistrationDepartment ? ComboBox1 : ComboBox2)->setFocus();
        ui::refuse(refused.text());
    }
    RegistrationTicket ticket;
    ticket.department = r.department.trimmed();
    ticket.type = r.type.trimmed();
    ticket.date = r.at.date().toString(Qt::ISODate);
    ticket.moment = r.at.toString("yyyy-MM-dd hh:mm:ss");
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    for (ui::CurrencyEdit* box : {CurrencyEdit1, CurrencyEdit2, CurrencyEdit3})
        box->setValue(Decimal());
    // Printing comes after the save and the clearing, so a failure in the preview does not leave a
    // registration already saved standing in the boxes, ready to be saved again.
    PrintRegistrationTicket(ticket);
}

void TghsfForm::addLine() {
    const QString item = ComboBox5->currentText().trimmed();
    if (item.isEmpty()) {
        ComboBox5->setFocus();
        ui::refuse("收费项目不能为空！");
    }
    // Item and amount are both checked before the append, so that bad input leaves no half-filled
    // row behind.
    const Decimal amount = ui::checkedNumber(CurrencyEdit4, "项目金额");
    ADODS_tmpkelbmx.append();
    ADODS_tmpkelbmx.setValue("序号", ADODS_tmpkelbmx.recordCount() + 1);
    ADODS_tmpkelbmx.setValue("收费项目", item);
    ADODS_tmpkelbmx.setValue("收费金额", amount.toVariant());
    ADODS_tmpkelbmx.post();
    // The new amount is added to what the box holds; the rows are not summed again. With 30.00 in
    // the box, a line of 12.50 makes 42.50.
    CurrencyEdit5->setValue(CurrencyEdit5->value() + amount);
    ComboBox5->setCurrentIndex(-1);
    CurrencyEdit4->setValue(Decimal());
    ComboBox5->setFocus();
}

void TghsfForm::deleteLine() {
    db::Dataset& lines = ADODS_tmpkelbmx;
    // Without an open table, a row or a current row there is nothing to delete, and the button
    // does nothing.
    if (!lines.isOpen() || lines.isEmpty() || lines.currentRow() < 0) return;
    // The amount must be read before the removal, since afterwards the current row is no longer
    // the deleted one.
    const Decimal amount = Decimal::fromVariant(lines.value("收费金额"));
    try {
        lines.connection().transaction([&] {
            lines.remove();
            int number = 1;
            for (lines.first(); !lines.eof(); lines.next()) {
                lines.edit();
                lines.setValue("序号", number++);
                lines.post();
            }
        });
    } catch (...) {
        // The rows held no longer match the rolled-back table.
        lines.requery();
        throw;
    }
    // Reached only when the transaction went through, because the handler above rethrows. The
    // total thus never drops for a line that is still there.
    CurrencyEdit5->setValue(CurrencyEdit5->value() - amount);
}

// Gathers the boxes and the work table's rows into one record, saves it, then prepares the form
// for the next patient and prints. The department and the doctor stay selected, and the
// registration half is not touched.
void TghsfForm::saveCharge() {
    outpatient::DeskCharge c;
    c.number = Label9->text();
    c.patient = Edit4->text();
    c.department = ComboBox3->currentText();
    c.doctor = ComboBox4->currentText();
    c.cashier = session().OperatorName;
    c.at = clock::now();
    const db::Dataset& lines = ADODS_tmpkelbmx;
    if (lines.isOpen()) {
        const int item = lines.fieldIndex("收费项目"), amount = lines.fieldIndex("收费金额");
        // The rows are read by index, which leaves the grid's current row where it is. A table
        // that is not open yields a charge without lines.
        for (int r = 0; r < lines.recordCount(); ++r)
            c.lines.push_back(
                {lines.value(r, item).toString(), Decimal::fromVariant(lines.value(r, amount))});
    }
    // The printed total is the box's; it must read as a number before anything is written.
    const Decimal total = ui::checkedNumber(CurrencyEdit5, "总计");
    try {
        outpatient::SaveDeskCharge(kelbDM().mainADOC, c);
    } catch (const outpatient::ChargeRefused& refused) {
        // Each field that can be refused is paired with the widget to go to; for missing lines
        // that is the button that adds one.
        outpatient::ShowRefusal(refused, {{ChargeField::Name, Edit4},
                                          {ChargeField::Department, ComboBox3},
                                          {ChargeField::Lines, BitBtn2}});
    }

    // The receipt takes its number from the record, not from Label9, which moves on to the next
    // number below. Its lines come from the record too, while its total is the one read from the
    // box.
    ChargeReceipt receipt;
    receipt.kind = "门诊收费";
    receipt.department = c.department.trimmed();
    receipt.patient = c.patient.trimmed();
    receipt.number = c.number;
    for (const outpatient::DeskChargeLine& l : c.lines)
        receipt.lines.emplace_back(l.item, l.amount);
    receipt.total = total;
    receipt.cashier = c.cashier;
    receipt.date = c.at.date().toString(Qt::ISODate);

    Label9->setText(
        outpatient::NextReceiptNumber(kelbDM().mainADOC, outpatient::ReceiptSeries::Desk, clock::today()));
    Edit4->clear();
    for (ui::CurrencyEdit* box : {CurrencyEdit4, CurrencyEdit5, CurrencyEdit6, CurrencyEdit7})
        box->setValue(Decimal());
    ComboBox5->setCurrentIndex(-1);
    // The save emptied the work table.
    ADODS_tmpkelbmx.close();
    ADODS_tmpkelbmx.open();
    ui::SetupGridColumns(*DBGrid1, {}, {{0, 30}, {1, 140}, {2, 70}});
    Edit4->setFocus();
    PrintChargeReceipt(receipt);
}

void TghsfForm::reset() {
    clearBoxes();
    emptyWorkTable();
}

// Closing by button, Escape or the window frame ends here, so the dataset is closed on each of
// these ways out. The rows stay in the table until the next prepare deletes them.
void TghsfForm::done(int result) {
    ADODS_tmpkelbmx.close();
    QDialog::done(result);
}

void OpenRegistrationDesk() {
    TghsfForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
