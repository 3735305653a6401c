/*
 * Builds the list window, edit dialog and picker shared by customers and suppliers; a PartyKind
 * given at construction selects captions, tables and datasets. The edit dialog gathers its boxes
 * and hands them to insertParty or updateParty. Whoever opens it first sets CallerMode and
 * TargetBox, which decide whether the saved name is copied into a caller's box. The picker must be
 * prepared before it is shown, and it ends by writing a name to the target, either from the chosen
 * row or through the edit dialog, and closing its dataset.
 */
#include "reference/partyforms.h"

#include "app/shell/openers.h"
#include "app/shell/session.h"
#include "app/shell/srf.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/listrecords.h"
#include "reference/xzghs.h"
#include "reference/xzkh.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb::reference {

namespace {

// Fills the shape from the traits, so table and column names stay the same as in the SQL of
// insertParty and updateParty. renamable keeps its default of false, which fits updateParty: it
// would not store a changed name.
ListShape makeShape(PartyKind kind) {
    const PartyTraits& t = partyTraits(kind);
    const bool customer = kind == PartyKind::Customer;
    const QString party = customer ? "客户" : "供货商";
    ListShape s;
    s.table = t.table;
    s.nameColumn = t.nameColumn;
    // A pointer to a member, not to a dataset: the shape can be built without touching the data
    // module, and the dataset is looked up when it is needed.
    s.dataset = customer ? &TkelbDMForm::ADODS_kh : &TkelbDMForm::ADODS_ghs;
    s.gridWidths = {{1, 120}, {2, 80}, {3, 100}, {4, 100}, {5, 150}, {6, 180}};
    s.emptyName = party + "名称不能为空！";
    s.repeatedName = party + "名称不能重复！";
    s.deleteQuestion = "是否要删除该" + party + "信息？";
    s.protectedName = t.defaultName;
    s.protectedRefusal = t.defaultName + "为系统默认名称，不能删除！";
    s.filterColumns = {t.nameColumn, "联系人", "联系电话", "联系地址"};
    s.filterLabels = {party + "名称：", "联 系 人：", "联系电话：", "联系地址："};
    return s;
}

// The picker's columns besides 编号.
QStringList pickerColumns(PartyKind kind) {
    return {partyTraits(kind).nameColumn, "联系人", "联系电话", "联系地址"};
}

} // namespace

// The dialogs and windows hold the shape by reference, so it has to outlive them; a temporary here
// would leave them dangling. Each shape is built once, on the first call.
const ListShape& partyShape(PartyKind kind) {
    static const ListShape customers = makeShape(PartyKind::Customer);
    static const ListShape suppliers = makeShape(PartyKind::Supplier);
    return kind == PartyKind::Customer ? customers : suppliers;
}

// --- The edit dialog ---

PartyEditDialog::PartyEditDialog(PartyKind kind, const QString& caption, QWidget* parent)
    : ListEditDialog(partyShape(kind), parent), m_kind(kind) {
    const bool customer = kind == PartyKind::Customer;
    setWindowTitle(caption);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Edit1 = makeLineEdit(Panel1, "Edit1");
    Edit2 = makeLineEdit(Panel1, "Edit2");
    Edit3 = makeLineEdit(Panel1, "Edit3");
    Edit4 = makeLineEdit(Panel1, "Edit4");
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName("Memo1");
    // Tab leaves the remark instead of inserting a tab character, so the keyboard can still reach
    // the balance box.
    Memo1->setTabChangesFocus(true);
    CurrencyEdit1 = new ui::CurrencyEdit(Panel1);
    CurrencyEdit1->setObjectName("CurrencyEdit1");
    Label6 = new QLabel(customer ? "期初应收：" : "期初应付：", Panel1);
    Label6->setObjectName("Label6");
    Label7 = new QLabel(customer ? "(期初应收：新增时此客户目前欠我方的货款金额)"
                                 : "(期初应付：新增时我方目前欠此供货商的货款金额)",
                        Panel1);
    Label7->setObjectName("Label7");
    applyStartupInputMethod({Edit1, Edit2, Edit3, Edit4, Memo1});

    auto* grid = new QGridLayout(Panel1);
    const auto row = [&](int r, const QString& caption, QWidget* box) {
        grid->addWidget(new QLabel(caption, Panel1), r, 0);
        grid->addWidget(box, r, 1);
    };
    row(0, customer ? "客户名称：" : "供货商名称：", Edit1);
    row(1, "联 系 人：", Edit2);
    row(2, "联系电话：", Edit3);
    row(3, "联系地址：", Edit4);
    row(4, "备    注：", Memo1);
    grid->addWidget(Label6, 5, 0);
    grid->addWidget(CurrencyEdit1, 5, 1);
    grid->addWidget(Label7, 6, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 260);
    setPanel(Panel1);
    setFixedWidth(ui::designWidth(420));

    // Enter moves on, except in the remark, where it starts a new line.
    ui::FocusNextOnEnter(this, true);
}

// Hiding the balance row and its note also needs smaller fixed heights, or the panel would keep an
// empty strip: it goes from 284 to 240 and the dialog from 384 to 336. Both prepare methods call
// this, because one dialog object may be used for adding and changing in turn.
void PartyEditDialog::showBalance(bool shown) {
    CurrencyEdit1->setVisible(shown);
    Label6->setVisible(shown);
    Label7->setVisible(shown);
    Panel1->setFixedHeight(shown ? 284 : 240);
    setFixedHeight(shown ? 384 : 336);
}

// Leaves the balance box alone; prepareAdd sets that to 0 itself.
void PartyEditDialog::clearBoxes() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        e->clear();
    Memo1->clear();
}

void PartyEditDialog::prepareAdd() {
    ListEditDialog::prepareAdd();
    CurrencyEdit1->setValue(0);
    showBalance(true);
}

// The balance is hidden because updateParty does not write it.
void PartyEditDialog::prepareEdit(const db::Dataset& source, int id) {
    ListEditDialog::prepareEdit(source, id);
    showBalance(false);
}

void PartyEditDialog::fillFrom(const db::Dataset& row) {
    const PartyTraits& t = partyTraits(m_kind);
    Edit1->setText(row.text(t.nameColumn));
    Edit2->setText(row.text("联系人"));
    Edit3->setText(row.text("联系电话"));
    Edit4->setText(row.text("联系地址"));
    Memo1->setPlainText(row.text("备注"));
    // Loaded although prepareEdit hides the box; write does not read it when a row is being
    // changed.
    CurrencyEdit1->setValue(Decimal::fromVariant(row.value(t.balanceColumn)));
}

void PartyEditDialog::check() {
    // Checked only when adding, since the box is hidden otherwise. The label without its final
    // colon names the field, so "期初应收：" is passed as "期初应收".
    if (IsNewRecord == 1) ui::checkedNumber(CurrencyEdit1, Label6->text().chopped(1));
}

// The values are matched to PartyFields by position, so this order must follow the struct: name,
// contact, phone, address, note.
PartyFields PartyEditDialog::gather() const {
    return {Edit1->text().trimmed(), Edit2->text().trimmed(), Edit3->text().trimmed(),
            Edit4->text().trimmed(), Memo1->toPlainText().trimmed()};
}

void PartyEditDialog::write(db::Connection& conn) {
    // The returned document number is not used here. The document is dated with today's date from
    // the clock and carries the logged-in operator's name.
    if (IsNewRecord == 1)
        insertParty(conn, m_kind, gather(), CurrencyEdit1->value(), session().OperatorName, clock::today());
    else
        updateParty(conn, m_kind, RecordId, gather());
}

// The picker sets CallerMode to PickTarget + 1, so its targets 1 to 8 arrive here as 2 to 9. The
// list window's 1 falls outside the range, and a null TargetBox means there is nothing to fill.
void PartyEditDialog::afterSave() {
    if (CallerMode >= 2 && CallerMode <= 9 && TargetBox) TargetBox->setText(trimmedName());
}

// --- The list window ---

PartyListWindow::PartyListWindow(PartyKind kind, const QString& caption, QWidget* parent)
    : ListWindow(caption, partyShape(kind), parent), m_kind(kind) {
    SpeedButton8 =
        ui::namedButton(this, "SpeedButton8", kind == PartyKind::Customer ? "客户帐务" : "供货商帐务");
    // Takes the index of the exit button, which moves one place along, so exit stays to the right
    // of the account button.
    buttonRow()->insertWidget(buttonRow()->indexOf(SpeedButton7), SpeedButton8);
    connect(SpeedButton8, &QPushButton::clicked, this, ui::guarded([this] {
                const QString name =
                    m_kind == PartyKind::Customer ? kCustomerAccountsOpener : kSupplierAccountsOpener;
                // Looked up at the click, not at construction, so the account window may be
                // registered later; with no opener the click does nothing.
                if (openers::Opener open = openers::find(name)) open();
            }));
}

// Keeps a pointer of the derived type next to the one passed to setParts, because aboutToEdit
// needs CallerMode and TargetBox, which ListEditDialog does not have.
void PartyListWindow::setEditor(PartyEditDialog* editor, ListFilterDialog* filter, ListReport* report) {
    m_partyEditor = editor;
    setParts(editor, filter, report);
}

void PartyListWindow::prepare() {
    ListWindow::prepare();
    // Decided anew whenever the window is prepared, so an opener registered since the last time
    // enables the button.
    SpeedButton8->setEnabled(
        openers::has(m_kind == PartyKind::Customer ? kCustomerAccountsOpener : kSupplierAccountsOpener));
}

// Clears what an earlier use may have left, so a save from the list window writes into no box.
void PartyListWindow::aboutToEdit() {
    m_partyEditor->CallerMode = 1;
    m_partyEditor->TargetBox = nullptr;
}

// --- The picker ---

PartyPicker::PartyPicker(PartyKind kind, const QString& caption, QWidget* parent)
    : QDialog(parent), m_kind(kind) {
    const bool customer = kind == PartyKind::Customer;
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Edit1 = makeLineEdit(this, "Edit1");
    applyStartupInputMethod({Edit1});
    ui::FocusFirstInputOnShow(this);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    BitBtn1 = ui::namedButton(this, "BitBtn1", customer ? "新增客户" : "新增供货商");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "修改");
    BitBtn3 = ui::namedButton(this, "BitBtn3", "确定");
    BitBtn4 = ui::namedButton(this, "BitBtn4", "退出");

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(customer ? "查找客户：" : "查找供货商：", this));
    searchRow->addWidget(Edit1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {BitBtn3, BitBtn4})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(ui::designSize(560, 420));

    // Filters while the user types. The signal also fires when prepare clears a box that still
    // held text.
    connect(Edit1, &QLineEdit::textChanged, this, ui::guarded([this] { search(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addParty(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { editParty(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { pick(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { pick(); }));
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn4);
}

// The picker has datasets of its own, apart from those in makeShape, so searching or closing here
// does not disturb an open list window.
db::Dataset& PartyPicker::list() const {
    return m_kind == PartyKind::Customer ? kelbDM().ADODS_xzkh : kelbDM().ADODS_xzghs;
}

bool PartyPicker::listHasRows() const {
    return list().isOpen() && !list().isEmpty();
}

// Must run before the picker is shown: it drops any old filter, opens the dataset and stores the
// target that pick and showEditor use. Column 0 is 编号, which editParty reads from the dataset, not
// from the grid.
void PartyPicker::prepare(int pickTarget, QLineEdit* target) {
    list().setFilter(std::nullopt);
    DBGrid1->setDataset(&list());
    list().open();
    ui::SetupGridColumns(*DBGrid1, {0}, {{1, 120}, {2, 100}, {3, 100}, {4, 150}});
    Edit1->clear();
    PickTarget = pickTarget;
    // Customers' code 2 has no caller: nothing is written.
    const bool noBox = m_kind == PartyKind::Customer && pickTarget == 2;
    TargetBox = noBox ? nullptr : target;
}

// The text is looked for in the name, contact, telephone and address columns, with the previous
// filter dropped first.
void PartyPicker::search() {
    list().setFilter(std::nullopt);
    list().setFilter(anyContaining(pickerColumns(m_kind), Edit1->text()));
}

// With no rows the picker stays open. The name has to be read before accept, because done closes
// the dataset.
void PartyPicker::pick() {
    if (!listHasRows()) return;
    if (TargetBox) TargetBox->setText(list().text(partyTraits(m_kind).nameColumn));
    accept();
}

// Expects the boxes to be prepared by addParty or editParty. With PickTarget 3 the editor gets
// CallerMode 4, and its afterSave fills the target. If the user cancels the editor, the picker
// stays open with its list as it was.
void PartyPicker::showEditor() {
    m_editor->CallerMode = PickTarget + 1;
    m_editor->TargetBox = TargetBox;
    // The edit dialog has written the saved name into the target: the picker's work is done.
    if (ui::showModal(*m_editor) == QDialog::Accepted) accept();
}

void PartyPicker::addParty() {
    m_editor->prepareAdd();
    showEditor();
}

void PartyPicker::editParty() {
    if (!listHasRows()) return;
    const int id = list().value("编号").toInt();
    // The row is read again in full from the party table, because fillFrom also needs 备注 and the
    // balance, which are not among the picker's columns. The query object belongs to the data
    // module, so it is closed before its SQL is replaced and again once the boxes are filled; the
    // save needs only the id.
    db::Dataset& change = kelbDM().ADOQ_change;
    change.close();
    change.setSql(QStringLiteral("select * from [%1] where [编号]=:bh").arg(partyTraits(m_kind).table));
    change.setParam("bh", id);
    change.open();
    m_editor->prepareEdit(change, id);
    change.close();
    showEditor();
}

// Both accept and reject end here, so the filter and the open dataset do not outlast the picker,
// whichever way it closes.
void PartyPicker::done(int result) {
    list().setFilter(std::nullopt);
    list().close();
    QDialog::done(result);
}

} // namespace kelb::reference

namespace kelb {

// The picker lives on the stack for one use. showModal returns after it has closed, so target
// needs to stay valid only during this call, and it keeps its old text if the user leaves without
// choosing or saving.
void OpenPartyPicker(reference::PartyKind kind, int pickTarget, QLineEdit* target) {
    if (kind == reference::PartyKind::Customer) {
        TxzkhForm picker;
        picker.prepare(pickTarget, target);
        ui::showModal(picker);
    } else {
        TxzghsForm picker;
        picker.prepare(pickTarget, target);
        ui::showModal(picker);
    }
}

} // namespace kelb
