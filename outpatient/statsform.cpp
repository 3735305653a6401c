/*
 * Provides the frame that the statistics dialogs build on: date boxes, filter lists, a grid of
 * result rows and a second grid for the detail of the current row. A derived window builds its own
 * buttons and lists, passes them to arrange(), and then turns on watchModes() or followRows() as
 * needed. A run goes through showRun(), which recomputes the rows, writes the totals and reopens
 * ADODS_sftj; a move in DBGrid1 then reaches the derived showDetail(). That dataset belongs to the
 * shared data module, not the window, so it is closed in done().
 */
#include "outpatient/statsform.h"

#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "documents/documentform.h"
#include "platform/core/clock.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"

#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace kelb::outpatient {

// Table and column are inserted into the bracketed names as written, so callers pass literal
// schema names. The list is filled first and `first` is then put at index 0, the position chosen()
// relies on to mean "no narrowing".
void fillNames(QComboBox& box, const QString& first, const QString& table, const QString& column) {
    documents::FillListBox(box, QStringLiteral("select [%1] from [%2] order by rowid").arg(column, table));
    box.insertItem(0, first);
    box.setCurrentIndex(0);
}

QString chosen(const QComboBox& box, bool trimmed) {
    // Covers index 0 and also -1, the state of a list with nothing selected; both yield an empty
    // string.
    if (box.currentIndex() <= 0) return {};
    return trimmed ? box.currentText().trimmed() : box.currentText();
}

QRadioButton* makeRadio(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QComboBox* makeDropDown(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(110);
    return c;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

StatsWindow::StatsWindow(const QString& caption, const char* objectName, QWidget* parent) : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    DateEdit1 = new ui::DateEdit(this);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit2 = new ui::DateEdit(this);
    DateEdit2->setObjectName("DateEdit2");
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    // The grid is bound once to the shared dataset; later runs close and reopen that same dataset
    // instead of binding a new one.
    DBGrid1->setDataset(&kelbDM().ADODS_sftj);
    DBGrid2 = new ui::DataGrid(this);
    DBGrid2->setObjectName("DBGrid2");
    ui::FocusFirstInputOnShow(this);
}

QGroupBox* StatsWindow::rangeBox() {
    auto* box = new QGroupBox(this);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("起始日期："), DateEdit1);
    form->addRow(QStringLiteral("终止日期："), DateEdit2);
    DateEdit1->setDate(clock::today());
    DateEdit2->setDate(clock::today());
    return box;
}

QHBoxLayout* StatsWindow::totalsRow(QLabel* count, QLabel* amount) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("总次数："), this));
    row->addWidget(count);
    row->addSpacing(40);
    row->addWidget(new QLabel(QStringLiteral("总金额："), this));
    row->addWidget(amount);
    row->addStretch();
    return row;
}

// The buttons are created as children of the window, and adding them to this layout reparents them
// to the box. Qt makes radio buttons exclusive among siblings, so this is what keeps the mode
// choice independent of the buttons in narrowingBox().
QGroupBox* StatsWindow::modeBox(std::initializer_list<QRadioButton*> modes) {
    auto* box = new QGroupBox(QStringLiteral("统计方式"), this);
    auto* layout = new QVBoxLayout(box);
    for (QRadioButton* b : modes)
        layout->addWidget(b);
    return box;
}

QGroupBox* StatsWindow::narrowingBox(QRadioButton* all,
                                     std::initializer_list<std::pair<QRadioButton*, QComboBox*>> choices) {
    auto* box = new QGroupBox(QStringLiteral("统计范围"), this);
    auto* layout = new QGridLayout(box);
    layout->addWidget(all, 0, 0);
    int row = 0;
    for (const auto& [button, list] : choices) {
        // Row 0 holds `all`, so the increment comes first: the first choice lands in row 1, and
        // its list goes beside it in the same row.
        layout->addWidget(button, ++row, 0);
        layout->addWidget(list, row, 1);
    }
    return box;
}

// Call this once, after the derived constructor has created its widgets, because it installs the
// window's top-level layout. It also builds the range box, which sets both dates to today.
void StatsWindow::arrange(std::initializer_list<QWidget*> boxes, std::initializer_list<QPushButton*> buttons,
                          std::initializer_list<QLayout*> above, std::initializer_list<QLayout*> below) {
    auto* left = new QVBoxLayout;
    left->addWidget(rangeBox());
    for (QWidget* b : boxes)
        left->addWidget(b);
    for (QPushButton* b : buttons)
        left->addWidget(b);
    left->addStretch();

    auto* right = new QVBoxLayout;
    for (QLayout* l : above)
        right->addLayout(l);
    auto* grids = new QHBoxLayout;
    DBGrid1->setFixedWidth(225);
    grids->addWidget(DBGrid1);
    grids->addWidget(DBGrid2, 1);
    right->addLayout(grids, 1);
    for (QLayout* l : below)
        right->addLayout(l);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
}

void StatsWindow::watchModes(std::initializer_list<QRadioButton*> modes) {
    for (QRadioButton* b : modes) {
        // clicked covers a press on the button already chosen, which toggles nothing. Clicking
        // another button emits toggled and then clicked, so changeMode() runs twice and has to be
        // repeatable.
        connect(b, &QRadioButton::clicked, this, ui::guarded([this] { changeMode(); }));
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // The button losing the choice also emits toggled, with false; without this test it
            // would trigger a second reset.
            if (on) ui::runGuarded([this] { changeMode(); });
        });
    }
}

void StatsWindow::followRows() {
    connect(DBGrid1, &ui::DataGrid::currentRowChanged, this, [this](int) {
        // Reopening the rows can move the current row, and the detail would then be queried in the
        // middle of a run. Callers that wrap the reopening in quietly() call the detail step
        // themselves afterwards.
        if (!m_quiet) ui::runGuarded([this] { showDetail(); });
    });
}

void StatsWindow::quietly(const std::function<void()>& step) {
    // The rollback restores the previous value even when `step` throws, so a failed run doesn't
    // leave the detail grid deaf to row changes. Nested calls stay quiet until the outermost one
    // ends.
    const QScopedValueRollback<bool> quiet(m_quiet, true);
    step();
}

DateRange StatsWindow::range() const {
    return {DateEdit1->text(), DateEdit2->text()};
}

namespace {
void openRows(const QString& nameTitle) {
    db::Dataset& rows = kelbDM().ADODS_sftj;
    rows.setSql(shownStatsSql(nameTitle));
    rows.open();
}
void layoutRows(ui::DataGrid& grid) {
    ui::SetupGridColumns(grid, {}, {{0, 70}, {1, 45}, {2, 70}});
}
} // namespace

// The rows are closed before they are cleared and reopened afterwards, so the grid shows the
// emptied state. Derived windows call this inside quietly().
void StatsWindow::clearRows(const QString& nameTitle) {
    kelbDM().ADODS_sftj.close();
    clearChargeStats(kelbDM().mainADOC);
    openRows(nameTitle);
    layoutRows(*DBGrid1);
}

void StatsWindow::showRun(const StatsRun& run, const QString& nameTitle, QLabel* count, QLabel* amount) {
    // The rows are closed while runStats() recomputes them and opened again below, so the grid
    // reads the new result.
    kelbDM().ADODS_sftj.close();
    const StatsTotals totals = runStats(kelbDM().mainADOC, run);
    count->setText(QString::number(totals.count));
    // Two places are always shown: an amount of 12.5 appears as "12.50".
    amount->setText(totals.amount.toString(2));
    openRows(nameTitle);
    layoutRows(*DBGrid1);
}

// `name` is left untouched when the result is false. The name is taken from column 0 of the rows,
// so the statement behind openRows() must keep it first.
bool StatsWindow::currentName(QString& name) const {
    const db::Dataset& rows = kelbDM().ADODS_sftj;
    if (!rows.isOpen() || rows.isEmpty() || rows.currentRow() < 0) return false;
    name = rows.value(rows.currentRow(), 0).toString();
    return true;
}

void StatsWindow::layoutDetail(const QList<int>& hidden, const QList<std::pair<int, int>>& widths) {
    ui::SetupGridColumns(*DBGrid2, hidden, widths);
}

void StatsWindow::printRows(const QString& title, const QString& heading, const QString& nameField) {
    m_report.preview({session().OrgName + title, heading, nameField, DateEdit1->text(), DateEdit2->text()},
                     kelbDM().ADODS_sftj);
}

// accept() and reject() both end here, so the shared dataset is closed however the dialog is left.
// Overrides release their own datasets first and then call this one.
void StatsWindow::done(int result) {
    kelbDM().ADODS_sftj.close();
    QDialog::done(result);
}

} // namespace kelb::outpatient
