/*
 * Carries a stock document from entry to storage and on to print. prepareEntry() empties the work
 * table and opens `entered`, the form's virtual handlers work on those lines, and save() checks,
 * asks, calls the form's store() and rereads the table. The query side opens a list for the date
 * range in DBGrid2 and the lines of one number in DBGrid3. The constructor makes the widgets but
 * adds no tab, so a form has to call layOut() with its head. The code relies on ui::refuse() and
 * ui::abort() not returning.
 */
#include "inventory/docform.h"

#include "app/shell/bcxw.h"
#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "app/shell/srf.h"
#include "documents/documents.h"
#include "documents/worklines.h"
#include "inventory/docreport.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb::inventory {

namespace {

// Matches no document: the lines grid shows its columns and no rows.
const QString kNoDocument = QStringLiteral("XXXYYYZZZ");

// The names are read in full before the box is cleared, so a query that throws leaves the old
// entries standing.
void fill(QComboBox& box, const QString& sql, const QString& firstEntry) {
    QStringList names;
    db::Statement st(kelbDM().mainADOC, sql);
    while (st.next())
        names << st.value(0).toString();
    box.clear();
    if (!firstEntry.isEmpty()) box.addItem(firstEntry);
    box.addItems(names);
    // Adding entries to an empty combo box selects the first one. Without the -1, the first name
    // would count as chosen and required() would accept it.
    box.setCurrentIndex(firstEntry.isEmpty() ? -1 : 0);
}

} // namespace

void fillWarehouses(QComboBox& box, const QString& firstEntry) {
    fill(box, QStringLiteral("select [仓库名称] from [仓库] order by rowid"), firstEntry);
}

void fillEmployees(QComboBox& box, const QString& firstEntry) {
    fill(box, QStringLiteral("select [员工姓名] from [员工信息] order by rowid"), firstEntry);
}

QString chosen(const QComboBox& box) {
    return box.currentText().trimmed();
}

// A text of blanks counts as empty, since chosen() trims it. The focus is set before the refusal
// because nothing after ui::refuse() runs.
QString required(QComboBox& box, const QString& message) {
    const QString text = chosen(box);
    if (text.isEmpty()) {
        box.setFocus();
        ui::refuse(message);
    }
    return text;
}

QComboBox* choiceBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    // About eight Chinese characters of a name show whole; a longer one shows whole in the drop-down list.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(16);
    return box;
}

int askChoice(TbcxwForm& dialog, const QString& question) {
    dialog.Label1->setText(question);
    // The dialog is used again for each question, so the last answer is cleared first; closing it
    // without pressing a button then reads as 0.
    dialog.Choice = 0;
    ui::showModal(dialog);
    return dialog.Choice;
}

// --- The query by choice boxes ---

ChoiceQueryDialog::ChoiceQueryDialog(const QList<Choice>& choices, QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout;
    for (const Choice& c : choices) {
        // Taken before the append below, this is both the grid row and the box's index: the first
        // choice gets row 0, the name ComboBox1 and box(0). The boxes are still empty here, and
        // whoever fills them must put the "all" entry first.
        const int row = int(m_boxes.size());
        QComboBox* box = choiceBox(this, QStringLiteral("ComboBox%1").arg(row + 1).toLatin1().constData());
        grid->addWidget(new QLabel(c.caption, this), row, 0);
        grid->addWidget(box, row, 1);
        m_boxes.append({box, c.column});
    }
    grid->setColumnStretch(1, 1);
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    // Each choice adds 30 to the design height: three choices give 80 + 90 = 170.
    setFixedSize(ui::designSize(320, 80 + 30 * int(choices.size())));
    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
}

// Index 0 is the "all" entry and -1 an empty box, so both are passed over. With the first box at 0
// and the second at 2, the result holds the second box's test alone. Several tests must all match.
std::optional<db::Filter> ChoiceQueryDialog::filter() const {
    std::vector<db::Filter> tests;
    for (const auto& [box, column] : m_boxes)
        if (box->currentIndex() > 0) tests.push_back(db::Filter::equals(column, box->currentText()));
    if (tests.empty()) return std::nullopt;
    return db::Filter::all(std::move(tests));
}

// --- The document window ---

DocumentForm::DocumentForm(const Shape& shape, QWidget* parent)
    : QDialog(parent), entered(kelbDM().mainADOC, shape.workDataset,
                               QStringLiteral("select * from [%1]").arg(shape.workTable)),
      m_shape(shape) {
    // `entered` is constructed from the parameter and not from m_shape, because m_shape is
    // declared after it and does not exist yet at that point.
    setWindowTitle(shape.title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    m_entry = new QWidget(PageControl1);
    Label2 = new QLabel("单号：", m_entry);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet("color: red");
    DateEdit1 = new ui::DateEdit(m_entry);
    DateEdit1->setObjectName("DateEdit1");
    BitBtn1 = ui::namedButton(m_entry, "BitBtn1", "添加商品");
    SpeedButton8 = ui::namedButton(m_entry, "SpeedButton8", "修改商品");
    SpeedButton9 = ui::namedButton(m_entry, "SpeedButton9", "删除商品");
    SpeedButton10 = ui::namedButton(m_entry, "SpeedButton10", "打印单据");
    DBGrid1 = new ui::DataGrid(m_entry);
    DBGrid1->setObjectName("DBGrid1");
    ComboBox3 = choiceBox(m_entry, "ComboBox3");
    Edit1 = new QLineEdit(m_entry);
    Edit1->setObjectName("Edit1");
    applyStartupInputMethod({Edit1});
    BitBtn3 = ui::namedButton(m_entry, "BitBtn3", "保存");
    BitBtn4 = ui::namedButton(m_entry, "BitBtn4", "退出");

    m_query = new QWidget(PageControl1);
    SpeedButton2 = ui::namedButton(m_query, "SpeedButton2", "高级查询");
    SpeedButton3 = ui::namedButton(m_query, "SpeedButton3", "查看单据");
    SpeedButton4 = ui::namedButton(m_query, "SpeedButton4", "退出");
    Label10 = new QLabel(shape.rangeCaption, m_query);
    Label10->setObjectName("Label10");
    DateEdit2 = new ui::DateEdit(m_query);
    DateEdit2->setObjectName("DateEdit2");
    DateEdit3 = new ui::DateEdit(m_query);
    DateEdit3->setObjectName("DateEdit3");
    BitBtn2 = ui::namedButton(m_query, "BitBtn2", "查询");
    GroupBox1 = new QGroupBox(shape.listCaption, m_query);
    GroupBox1->setObjectName("GroupBox1");
    DBGrid2 = new ui::DataGrid(GroupBox1);
    DBGrid2->setObjectName("DBGrid2");
    (new QVBoxLayout(GroupBox1))->addWidget(DBGrid2);
    Label9 = new QLabel(m_query);
    Label9->setObjectName("Label9");
    Label9->setStyleSheet("color: red");
    DBGrid3 = new ui::DataGrid(m_query);
    DBGrid3->setObjectName("DBGrid3");

    saveQuestion = new TbcxwForm(this);
    DBGrid1->setDataset(&entered);
    ui::FocusFirstInputOnShow(this);
    // Enter walks the header boxes as Tab does, on to "保存".
    ui::FocusNextOnEnter(this);
    ui::SetMainButton(this, BitBtn3);

    // These handlers end in pure virtuals of the derived form; showNumber() for one calls
    // series(). They are connected after the widgets are set up, and this constructor must not
    // change the date or press a button itself.
    connect(DateEdit1, &ui::DateEdit::dateChanged, this, ui::guarded([this] { showNumber(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addGoods(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, ui::guarded([this] { editLine(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { editLine(); }));
    connect(SpeedButton9, &QPushButton::clicked, this,
            ui::guarded([this] { documents::DeleteLineAndRenumber(entered); }));
    connect(SpeedButton10, &QPushButton::clicked, this, ui::guarded([this] { printEntered(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { save(false); }));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { leave(); }));
    ui::EscapePresses(this, BitBtn4);
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { advancedQuery(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] { printStored(); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { printStored(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, SpeedButton4);
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    // Each tab registers its own pair: BitBtn3 and BitBtn4 as main and Escape button for the entry
    // tab, BitBtn2 and SpeedButton4 for the query tab.
    ui::SetMainButton(this, BitBtn2);
    // Wrapped by hand with runGuarded() because the chosen row has to be passed on to the handler.
    connect(DBGrid2, &ui::DataGrid::rowChosen, this,
            [this](int row) { ui::runGuarded([&] { listRowClicked(row); }); });
}

DocumentForm::~DocumentForm() = default;

// Call it once, from the derived form's constructor, when the head is complete. The layouts take
// over `head`, and the tabs exist only after this call.
void DocumentForm::layOut(QLayout* head, const QList<QWidget*>& rangeExtras) {
    auto* foot = new QGridLayout;
    foot->addWidget(new QLabel("经办人：", m_entry), 0, 0);
    foot->addWidget(ComboBox3, 0, 1);
    foot->addWidget(new QLabel("备    注：", m_entry), 0, 2);
    foot->addWidget(Edit1, 0, 3);
    foot->setColumnStretch(3, 1);
    auto* entryLayout = new QVBoxLayout(m_entry);
    entryLayout->addLayout(head);
    entryLayout->addLayout(ui::buttonRow({BitBtn1, SpeedButton8, SpeedButton9, SpeedButton10}));
    entryLayout->addWidget(DBGrid1, 1);
    entryLayout->addLayout(foot);
    entryLayout->addLayout(ui::buttonRow({BitBtn3, BitBtn4}));
    PageControl1->addTab(m_entry, m_shape.entryTab);

    // Tab and Enter go through the head's boxes in the order they stand, then through the rest of the tab:
    // the head is made by the form after this window's own widgets.
    QList<QWidget*> order;
    // Looks at the head's direct items. Labels fail the Tab-focus test, and a spacer or nested
    // layout has no widget, so a box inside a nested layout would not join this order.
    for (int i = 0; i < head->count(); ++i)
        if (QWidget* w = head->itemAt(i)->widget(); w && (w->focusPolicy() & Qt::TabFocus)) order << w;
    order << QList<QWidget*>{BitBtn1,   SpeedButton8, SpeedButton9, SpeedButton10, DBGrid1,
                             ComboBox3, Edit1,        BitBtn3,      BitBtn4};
    // setTabOrder() links two widgets at a time, so the pairs run from first to last: head boxes A
    // and B give A to B, then B to BitBtn1.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto* range = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton4})
        range->addWidget(b);
    range->addSpacing(12);
    range->addWidget(Label10);
    range->addWidget(DateEdit2);
    range->addWidget(new QLabel("至", m_query));
    range->addWidget(DateEdit3);
    for (QWidget* w : rangeExtras)
        range->addWidget(w);
    range->addWidget(BitBtn2);
    range->addStretch(1);
    auto* detailHead = new QHBoxLayout;
    detailHead->addWidget(new QLabel("单据的详细信息：", m_query));
    detailHead->addWidget(Label9, 1);
    auto* queryLayout = new QVBoxLayout(m_query);
    queryLayout->addLayout(range);
    queryLayout->addWidget(GroupBox1, 3);
    queryLayout->addLayout(detailHead);
    queryLayout->addWidget(DBGrid3, 2);
    PageControl1->addTab(m_query, m_shape.queryTab);

    (new QVBoxLayout(this))->addWidget(PageControl1);
    setFixedSize(ui::designSize(820, 560));
}

// The box changes state when `entered` signals a reset, not at this call, so connect it before the
// lines are opened. A closed or empty dataset enables the box.
void DocumentForm::lockWhileLines(QComboBox* box) {
    connect(&entered, &db::Dataset::reset, this,
            [this, box] { box->setEnabled(!entered.isOpen() || entered.isEmpty()); });
}

void DocumentForm::prepareEntry() {
    fillEmployees(*ComboBox3);
    Edit1->clear();
    const QDate today = clock::today();
    // Blocked so that setting today's date does not run showNumber(). Label2 is left as it was,
    // and the form has to call showNumber() itself.
    DateEdit1->blockSignals(true);
    DateEdit1->setDate(today);
    DateEdit1->blockSignals(false);
    // On 31 March the range starts on 1 March.
    DateEdit2->setDate(today.addDays(-30));
    DateEdit3->setDate(today);
    // Rows can remain from a document that was left unsaved. The delete goes past the dataset, so
    // the reopening must follow it for the grid to show the empty table.
    kelbDM().mainADOC.exec(QStringLiteral("delete from [%1]").arg(m_shape.workTable));
    reopenLines();
}

void DocumentForm::showNumber() {
    // A full day shows no number; the save then refuses with its message.
    Label2->setText(
        "单号：" +
        reference::NextDocumentNumber(kelbDM().mainADOC, series(), DateEdit1->date()).value_or(QString()));
}

// Closing and opening runs the select again, which picks up rows changed outside the dataset. The
// column setup follows the open because the columns come from its result.
void DocumentForm::reopenLines() {
    entered.close();
    entered.open();
    ui::SetupGridColumns(*DBGrid1, m_shape.hiddenLines, m_shape.lineWidths);
}

void DocumentForm::openList(db::Dataset& list, const QList<std::pair<int, int>>& widths) {
    list.close();
    // The parameters are set while the list is closed, so that the open runs with them. The dates
    // go in as the boxes' text, and the list's SQL has to compare them in that form.
    list.setParam("time1", DateEdit2->text());
    list.setParam("time2", DateEdit3->text());
    list.open();
    // Different lists may share this grid; it is bound again only when another one is passed.
    if (DBGrid2->dataset() != &list) DBGrid2->setDataset(&list);
    ui::SetupGridColumns(*DBGrid2, {}, widths);
}

// Leaves `lines` open for DBGrid3, so the caller must keep the dataset alive as long as the grid
// shows it.
void DocumentForm::showLines(db::Dataset& lines, const QString& param, const QString& number,
                             const QList<int>& hidden, const QList<std::pair<int, int>>& widths) {
    Label9->setText(number);
    lines.close();
    lines.setParam(param, number.isEmpty() ? kNoDocument : number);
    lines.open();
    if (DBGrid3->dataset() != &lines) DBGrid3->setDataset(&lines);
    ui::SetupGridColumns(*DBGrid3, hidden, widths);
}

void DocumentForm::fillEnteredHead(DocumentReport& report, const QString& title) {
    // mid(3) cuts off the three characters of "单号：" that showNumber() puts before the number;
    // change that caption and this count together. On a full day the printed number is empty. The
    // operator is the one logged in now, whereas fillStoredHead() prints the stored one.
    report.fillHead({title, Label2->text().mid(3), DateEdit1->text(), chosen(*ComboBox3),
                     session().OperatorName, Edit1->text().trimmed()});
}

// Reads the list's current row, so a row must be selected first. Number and date columns differ by
// document and are passed in; 经办人, 操作员 and 备注 must exist under these names in each list.
void DocumentForm::fillStoredHead(DocumentReport& report, const QString& title, const db::Dataset& list,
                                  const QString& numberColumn, const QString& dateColumn) {
    report.fillHead({title, list.text(numberColumn), list.text(dateColumn), list.text("经办人"),
                     list.text("操作员"), list.text("备注")});
}

// The closing at the end would also empty a grid bound to the same dataset, so DBGrid3's own lines
// do not belong here.
void DocumentForm::previewStored(DocumentReport& report, db::Dataset& lines, const QString& param,
                                 const QString& number) {
    lines.close();
    lines.setParam(param, number);
    lines.open();
    report.preview(lines);
    lines.close();
}

// `leaving` is true when leave() calls it: that caller has already found lines, and the window
// closes afterwards, so both the empty check and the reset for a next document are skipped.
void DocumentForm::save(bool leaving) {
    if (!leaving && (!entered.isOpen() || entered.isEmpty())) ui::refuse("单据中没有业务发生不能保存！");
    // The checks come before the question, so the operator is not asked to confirm a document that
    // would then be refused for a missing box.
    checkBoxes();
    if (!ui::confirm("单据保存后不能再修改，是否确认保存！")) ui::abort();
    // The two expected refusals become messages; other exceptions pass on to the guarded handler.
    // In each case the code below is not reached, so the remark stays in its box for another try.
    try {
        store();
    } catch (const reference::NumberRefused& e) {
        ui::refuse(e.message());
    } catch (const documents::DocumentRefused& e) {
        ui::refuse(e.text(), ui::Icon::Exclamation);
    }
    if (leaving) return;
    // The stored document has used its number, so the label moves on to the next one.
    // reopenLines() merely rereads: store() has to empty the work table, or the saved lines would
    // show again as unsaved.
    showNumber();
    Edit1->clear();
    reopenLines();
    ui::notice("数据保存成功！");
}

// After a successful save(true) control falls through to reject(). A refusal or a declined
// confirmation leaves by exception before that, so the window stays open. Choice 2 goes straight
// to reject() and leaves the rows in the work table until prepareEntry() deletes them.
void DocumentForm::leave() {
    if (entered.isOpen() && !entered.isEmpty()) {
        const int choice = askChoice(*saveQuestion, "当前单据还未保存，是否保存？");
        if (choice == 1)
            save(true);
        else if (choice != 2)
            return;
    }
    reject();
}

// accept() and reject() both end here, so the lines are closed whichever way the dialog finishes.
// Showing the window again needs prepareEntry() to reopen them.
void DocumentForm::done(int result) {
    entered.close();
    QDialog::done(result);
}

} // namespace kelb::inventory
