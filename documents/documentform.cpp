/*
 * Provides the common part of the goods entry forms: the widgets, the number preview, the checks,
 * saving, printing and leaving. The kind passed to the constructor supplies the captions, number
 * prefix and partner type. The lines are held in the data module's shared work table ADODS_tmpdj,
 * which the grid, the save, the print and the warehouse lock all use. The constructor makes the
 * widgets, buildEntryTab() arranges them, and prepareEntry() starts a blank document; done()
 * closes the table again. A refusal or cancelled question does not return to its caller, so the
 * steps after it are skipped.
 */
#include "documents/documentform.h"

#include "app/shell/bcxw.h"
#include "app/shell/cecl.h"
#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "app/shell/srf.h"
#include "documents/worklines.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/docnumber.h"
#include "reference/partyforms.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb::documents {

// Returns the debt and the discount, of which at most one is not zero. Due 100 and paid 80 give
// {20, 0} for the first choice and {0, 20} for the second.
std::pair<Decimal, Decimal> AskPaymentDifference(const Decimal& due, const Decimal& paid,
                                                 const QString& label, const QString& debtCaption,
                                                 const QString& discountCaption) {
    // Both are rounded before they are subtracted, so 100.004 against 100 counts as paid in full
    // and no question is asked. Paying more than is due gives a negative difference, which is
    // asked about as well.
    const Decimal difference = due.rounded(2) - paid.rounded(2);
    if (difference.isZero()) return {};
    TceclForm dialog;
    dialog.Label1->setText(label);
    const QString amount = difference.toString(4);
    dialog.RadioButton1->setText(debtCaption + amount + "元");
    dialog.RadioButton2->setText(discountCaption + amount + "元");
    dialog.RadioButton1->setChecked(true);
    // If the dialog leaves this at 0, neither test below matches and abort() ends the handler, so
    // an unanswered question never passes for a zero difference.
    dialog.Choice = 0;
    ui::showModal(dialog);
    if (dialog.Choice == 1) return {difference, Decimal()};
    if (dialog.Choice == 2) return {Decimal(), difference};
    ui::abort();
}

// Qt keeps override cursors on a stack, so each one set needs exactly one restore. Tying the pair
// to a scope keeps that true when the scope is left by an exception.
BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

// Works through the shared dataset ADODS_list, closing it before the SQL is set and again after
// reading. Only the first column of the query reaches the box.
void FillListBox(QComboBox& box, const QString& sql) {
    db::Dataset& list = kelbDM().ADODS_list;
    list.close();
    list.setSql(sql);
    list.open();
    QStringList items;
    for (int r = 0; r < list.recordCount(); ++r)
        items << list.value(r, 0).toString();
    list.close();
    // Changing the box fires its signals; by now the shared list is closed and no longer being
    // read. Adding items to an empty box makes Qt select the first, so a caller that wants no
    // choice must reset the index afterwards.
    box.clear();
    box.addItems(items);
}

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    return ui::namedButton(parent, name, caption);
}
} // namespace

DocumentForm::DocumentForm(DocumentFormKind kind, QWidget* parent)
    : QDialog(parent), m_kind(std::move(kind)) {
    // The parameter was moved into m_kind, so from here on only the member may be read.
    setWindowTitle(m_kind.caption);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    ui::FocusFirstInputOnShow(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");

    Label1 = new QLabel(m_kind.caption, TabSheet1);
    Label1->setObjectName("Label1");
    QFont heading = Label1->font();
    heading.setPixelSize(21);
    heading.setBold(true);
    Label1->setFont(heading);
    Label2 = new QLabel("单号：", TabSheet1);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet("color: rgb(255, 0, 0); font-weight: bold;");

    Edit1 = new QLineEdit(TabSheet1);
    Edit1->setObjectName("Edit1");
    SpeedButton1 = ui::chooserButton(
        TabSheet1, "SpeedButton1",
        m_kind.partner == reference::PartyKind::Supplier ? "选择供货商" : "选择客户", Edit1);
    ComboBox1 = new QComboBox(TabSheet1);
    ComboBox1->setObjectName("ComboBox1");
    DateEdit1 = new ui::DateEdit(TabSheet1);
    DateEdit1->setObjectName("DateEdit1");

    BitBtn1 = button(TabSheet1, "BitBtn1", {});
    BitBtn2 = button(TabSheet1, "BitBtn2", {});
    SpeedButton8 = button(TabSheet1, "SpeedButton8", "修改商品");
    SpeedButton9 = button(TabSheet1, "SpeedButton9", "删除商品");
    SpeedButton10 = button(TabSheet1, "SpeedButton10", "打印单据");

    DBGrid1 = new ui::DataGrid(TabSheet1);
    DBGrid1->setObjectName("DBGrid1");
    // The grid shows the shared work table itself, not a copy held by the form.
    DBGrid1->setDataset(&kelbDM().ADODS_tmpdj);

    CurrencyEdit1 = new ui::CurrencyEdit(TabSheet1);
    CurrencyEdit1->setObjectName("CurrencyEdit1");
    // The due amount follows from the lines and is not typed; the paid amount in CurrencyEdit2
    // stays open for entry.
    CurrencyEdit1->setReadOnly(true);
    CurrencyEdit2 = new ui::CurrencyEdit(TabSheet1);
    CurrencyEdit2->setObjectName("CurrencyEdit2");
    ComboBox2 = new QComboBox(TabSheet1);
    ComboBox2->setObjectName("ComboBox2");

    BitBtn3 = button(TabSheet1, "BitBtn3", "保存");
    BitBtn4 = button(TabSheet1, "BitBtn4", "退出");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(ui::designSize(712, 526));

    ui::FocusNextOnEnter(this);
    // An invalid date leaves the last number standing. This handler takes an argument, so it calls
    // runGuarded() itself where the buttons below are wrapped in guarded().
    connect(DateEdit1, &ui::DateEdit::dateChanged, this, [this](const QDate& date) {
        if (date.isValid()) ui::runGuarded([&] { showNumberPreview(date); });
    });
    connect(SpeedButton1, &QPushButton::clicked, this,
            ui::guarded([this] { OpenPartyPicker(m_kind.partner, m_kind.pickTarget, Edit1); }));
    connect(SpeedButton9, &QPushButton::clicked, this, ui::guarded([this] { deleteWorkLine(); }));
    connect(SpeedButton10, &QPushButton::clicked, this, ui::guarded([this] { printEntry(); }));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { leave(); }));
    ui::EscapePresses(this, BitBtn4);
    ui::SetMainButton(this, BitBtn3);
    // The lock depends on the lines and on the chosen warehouse, so both are watched. The dataset
    // belongs to the data module, not to the form; naming this as the receiver makes Qt drop the
    // connection when the form is destroyed.
    connect(&kelbDM().ADODS_tmpdj, &db::Dataset::reset, this, [this] { updateWarehouseLock(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { updateWarehouseLock(); });
}

// Call it once per form: it gives TabSheet1 its layout, and Qt does not replace a layout that is
// already set. The rows are captions with boxes made by the caller, placed after the handler box.
void DocumentForm::buildEntryTab(const QString& secondButton,
                                 const std::vector<std::pair<QString, QWidget*>>& rows) {
    BitBtn2->setText(secondButton);
    auto* page = new QVBoxLayout(TabSheet1);
    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addStretch();
    top->addWidget(Label2);
    page->addLayout(top);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(m_kind.partnerCaption, TabSheet1), 0, 0);
    auto* partner = new QHBoxLayout;
    partner->setSpacing(0);
    partner->addWidget(Edit1);
    partner->addWidget(SpeedButton1);
    boxes->addLayout(partner, 0, 1);
    boxes->addWidget(new QLabel(m_kind.warehouseCaption, TabSheet1), 0, 2);
    boxes->addWidget(ComboBox1, 0, 3);
    boxes->addWidget(new QLabel(m_kind.dateCaption, TabSheet1), 0, 4);
    boxes->addWidget(DateEdit1, 0, 5);
    page->addLayout(boxes);

    page->addLayout(
        ui::buttonRow({BitBtn1, BitBtn2, SpeedButton8, SpeedButton9, SpeedButton10}, ui::Align::Right));
    // The stretch of 1 gives the grid the spare height, while the rows of boxes and buttons keep
    // theirs.
    page->addWidget(DBGrid1, 1);

    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(m_kind.dueCaption, TabSheet1), 0, 0);
    bottom->addWidget(CurrencyEdit1, 0, 1);
    bottom->addWidget(new QLabel(m_kind.paidCaption, TabSheet1), 0, 2);
    bottom->addWidget(CurrencyEdit2, 0, 3);
    bottom->addWidget(new QLabel("经办人：", TabSheet1), 1, 0);
    bottom->addWidget(ComboBox2, 1, 1);
    // The handler fills the left half of row 1, so the extra boxes start at its right half. The
    // first box goes to row 1, column 3, over three columns; the second to row 2, column 1, over
    // one; the third to row 2, column 3, and so on.
    int r = 1, c = 2;
    for (const auto& [caption, box] : rows) {
        bottom->addWidget(new QLabel(caption, TabSheet1), r, c);
        bottom->addWidget(box, r, c + 1, 1, c == 0 ? 1 : 3);
        if (c == 2) {
            ++r;
            c = 0;
        } else {
            c = 2;
        }
    }
    page->addLayout(bottom);
    page->addLayout(ui::buttonRow({BitBtn3, BitBtn4}, ui::Align::Right));

    // Only text boxes are collected: the cast gives null for other widgets among the rows, and
    // these are passed over.
    QList<QWidget*> chinese{Edit1};
    for (const auto& row : rows)
        if (auto* e = qobject_cast<QLineEdit*>(row.second)) chinese << e;
    applyStartupInputMethod(chinese);
}

// Takes off the head that showNumberPreview() puts on: 单号：CJ2601010001 gives CJ2601010001. When
// the day had no number left, the result is empty.
QString DocumentForm::previewedNumber() const {
    QString text = Label2->text();
    const QString head = QStringLiteral("单号：");
    return text.startsWith(head) ? text.mid(head.size()) : text;
}

void DocumentForm::fillLists() {
    FillListBox(*ComboBox1, "select [仓库名称] from [仓库]");
    // The first warehouse is preselected; with no warehouses the index is -1 and checkEntry()
    // refuses the empty box.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    FillListBox(*ComboBox2, "select [员工姓名] from [员工信息]");
    // Undoes the selection Qt made while the names were added, so that a handler has to be picked
    // before checkEntry() lets the document through.
    ComboBox2->setCurrentIndex(-1);
}

void DocumentForm::showNumberPreview(const QDate& date) {
    // A day whose numbers are used up shows none; the save then refuses with the reason.
    Label2->setText("单号：" + reference::NextDocumentNumber(kelbDM().mainADOC,
                                                             {m_kind.prefix, m_kind.numberRegister}, date)
                                   .value_or(QString()));
}

// Run after the work table is emptied or reopened, so that the grid has its column widths again.
void DocumentForm::layoutWorkGrid() {
    ui::SetupGridColumns(*DBGrid1, {9},
                         {{0, 40}, {1, 110}, {2, 50}, {3, 70}, {4, 60}, {5, 60}, {6, 70}, {7, 70}, {8, 70}});
}

void DocumentForm::resetWorkTable() {
    EmptyWorkTable(kelbDM().ADODS_tmpdj);
    layoutWorkGrid();
}

// A closed table counts as having no lines, so the lock and leave() can ask at a time when it is
// not open.
bool DocumentForm::hasLines() const {
    const db::Dataset& lines = kelbDM().ADODS_tmpdj;
    return lines.isOpen() && !lines.isEmpty();
}

void DocumentForm::prepareEntry() {
    fillLists();
    Edit1->setText(reference::partyTraits(m_kind.partner).defaultName);
    const QDate today = clock::today();
    {
        // With signals on, setting the date could run the number preview from the handler. It is
        // called once below instead, which also works when the box already held today's date and
        // would send no signal.
        const QSignalBlocker quiet(DateEdit1);
        DateEdit1->setDate(today);
    }
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    showNumberPreview(today);
    resetWorkTable();
    PageControl1->setCurrentIndex(0);
    // Lets done() close the datasets again when the same form object is used for another document.
    m_closed = false;
}

void DocumentForm::refuseAt(QWidget* box, const QString& text) {
    // The focus moves before the message because refuse() does not come back here.
    box->setFocus();
    ui::refuse(text);
}

// The first failed check ends the calling handler, so code after this call can rely on all of
// them. The boxes are tested for being empty before the database is asked about the partner.
void DocumentForm::checkEntry(bool requireLines) {
    if (requireLines && !hasLines()) ui::refuse("单据中没有业务发生不能保存！");
    const reference::PartyTraits& party = reference::partyTraits(m_kind.partner);
    const QString partnerWord = m_kind.partner == reference::PartyKind::Supplier ? "供货商" : "客户";
    const QString partner = Edit1->text().trimmed();
    if (partner.isEmpty()) refuseAt(Edit1, partnerWord + "名称不能为空！");
    if (ComboBox1->currentText().trimmed().isEmpty()) refuseAt(ComboBox1, m_kind.warehouseEmpty);
    if (ComboBox2->currentText().trimmed().isEmpty()) refuseAt(ComboBox2, "经办人不能为空！");
    // The partner can be typed freely, so its name must be found in the partner table. Table and
    // column names come from the traits; the typed text is passed as a parameter, so a quote in it
    // cannot break the statement.
    const QVariant found = kelbDM().mainADOC.scalar(
        "select count(*) from [" + party.table + "] where [" + party.nameColumn + "]=:mc", {{"mc", partner}});
    if (found.toLongLong() == 0) refuseAt(Edit1, partnerWord + "名称不正确，请重新输入！");
    // The lines' sum is kept by the due box; many lines in range can still add up beyond what it stores.
    ui::checkedNumber(CurrencyEdit1, m_kind.dueCaption.chopped(1), ui::Sign::NotNegative);
    // The caption doubles as the box's name in the check, less its last character, which is the
    // colon on a label such as 经办人：.
    ui::checkedNumber(CurrencyEdit2, m_kind.paidCaption.chopped(1), ui::Sign::NotNegative);
}

DocumentHeader DocumentForm::entryHeader() const {
    DocumentHeader h;
    h.date = DateEdit1->date();
    // Trimmed just as in checkEntry(), so the name handed to the save is the one that was looked
    // up.
    h.partner = Edit1->text().trimmed();
    h.warehouse = ComboBox1->currentText().trimmed();
    h.handler = ComboBox2->currentText().trimmed();
    h.operatorName = session().OperatorName;
    h.due = CurrencyEdit1->value();
    h.paid = CurrencyEdit2->value();
    return h;
}

std::vector<DocumentLine> DocumentForm::entryLines() const {
    return ReadWorkLines(kelbDM().ADODS_tmpdj);
}

QString DocumentForm::save(DocumentKind kind, const DocumentHeader& header,
                           const std::vector<DocumentLine>& lines, bool emptyWorkTable) {
    // A refused save becomes a message, and refuse() does not return, so the caller goes on only
    // after a save that went through. Other exceptions pass on unchanged.
    try {
        return SaveDocument(kelbDM().mainADOC, kind, header, lines, emptyWorkTable);
    } catch (const DocumentRefused& refused) {
        ui::refuse(refused.text(), ui::Icon::Exclamation);
    }
}

void DocumentForm::resetAfterSave() {
    // The partner, warehouse, handler and date stay as chosen for the next document; the number,
    // the amounts and the lines start anew.
    showNumberPreview(DateEdit1->date());
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    // The save emptied the work table in its transaction; the grid shows it so.
    db::Dataset& lines = kelbDM().ADODS_tmpdj;
    lines.close();
    lines.open();
    layoutWorkGrid();
}

void DocumentForm::leave() {
    if (!hasLines()) {
        reject();
        return;
    }
    TbcxwForm question;
    question.Label1->setText("所选商品还未保存，是否保存？");
    // If the question is closed without an answer this stays 0, neither branch below runs, and the
    // form remains open with its lines.
    question.Choice = 0;
    ui::showModal(question);
    if (question.Choice == 1) {
        // A refusal raised while saving leaves this handler before reject(), so the form stays
        // open and the lines can be corrected.
        saveOnExit();
        reject();
    } else if (question.Choice == 2) {
        reject();
    }
}

void DocumentForm::closeDatasets() {
    kelbDM().ADODS_tmpdj.close();
}

void DocumentForm::deleteWorkLine() {
    DeleteLineAndRenumber(kelbDM().ADODS_tmpdj, CurrencyEdit1, CurrencyEdit2);
}

// Prints what the form shows at this moment, saved or not, with the previewed number. The texts go
// over as they stand, since the report trims them and refuses an empty partner itself.
void DocumentForm::printEntry() {
    OpenDocument doc;
    doc.kind = m_kind.printed;
    doc.partner = Edit1->text();
    doc.partnerBox = Edit1;
    doc.numberLabel = Label2->text();
    doc.warehouse = ComboBox1->currentText();
    doc.handler = ComboBox2->currentText();
    doc.date = DateEdit1->text();
    doc.due = CurrencyEdit1->value();
    doc.paid = CurrencyEdit2->value();
    doc.note = remarkBox()->text();
    doc.lines = &kelbDM().ADODS_tmpdj;
    PrintDocumentReport(doc);
}

// Once there are lines, the chosen warehouse can no longer be changed; with the lines gone the box
// opens again.
void DocumentForm::updateWarehouseLock() {
    // A box left on no entry (a whole return of a warehouse no longer listed) stays open for a choice.
    ComboBox1->setEnabled(!hasLines() || ComboBox1->currentIndex() < 0);
}

// QDialog brings accept(), reject() and closing the window through here, so the work table is
// closed whichever way the form ends. The flag keeps a repeated call from closing the shared table
// a second time.
void DocumentForm::done(int result) {
    if (!m_closed) {
        m_closed = true;
        closeDatasets();
    }
    QDialog::done(result);
}

} // namespace kelb::documents
