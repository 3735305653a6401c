/*
 * Runs a search over a list of stored documents: a modal dialog collects a partner name, a date
 * range, a warehouse and a handler, and confirming reruns the target list with them.
 * RunDocumentSearch resets the boxes, stores the search number and the target view in the dialog,
 * then shows it. On confirm, apply sends the dates as query parameters and the remaining tests as
 * a filter to RequeryDocumentList. That function ends in ShowChosenDocument, so the caption and
 * the lines follow the newly chosen row. The view holds pointers to the caller's datasets and
 * grids, which must outlive the dialog's use of them.
 */
#include "documents/documentsearch.h"

#include "app/shell/srf.h"
#include "documents/documentform.h"
#include "platform/core/clock.h"
#include "platform/db/dataset.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/partyforms.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

// view.list and view.lines are used without a null test, so both must be set; caption and
// linesGrid may be null. The list is only read here, while the lines dataset is reopened.
void ShowChosenDocument(const DocumentListView& view) {
    const db::Dataset& list = *view.list;
    // A row is read only when the list is open, has rows and has a current one. Otherwise the
    // lines are still reopened, for kNoDocument, so the lines of an earlier document do not stay
    // on show.
    const bool hasRow = list.isOpen() && !list.isEmpty() && list.currentRow() >= 0;
    if (view.caption)
        view.caption->setText(hasRow ? list.text("单据号") + "    " + list.text(view.partnerColumn)
                                     : QString());
    view.lines->close();
    view.lines->setParam("djh", hasRow ? list.text("单据号") : documents::kNoDocument);
    view.lines->open();
    if (view.linesGrid) ui::SetupGridColumns(*view.linesGrid, view.linesHidden, view.linesWidths);
}

void RequeryDocumentList(const DocumentListView& view, const QString& from, const QString& to,
                         std::optional<db::Filter> filter) {
    db::Dataset& list = *view.list;
    // The dates are query parameters, so the list is closed, given both and opened again; the
    // filter works on top of the rows that this query returns.
    list.close();
    list.setParam("time1", from);
    list.setParam("time2", to);
    list.open();
    // Dropping the old filter first matters when the new search has no tests: filter is then
    // nullopt and the whole date range must show.
    list.setFilter(std::nullopt);
    if (filter) list.setFilter(std::move(filter));
    if (view.listGrid) ui::SetupGridColumns(*view.listGrid, {}, view.listWidths);
    // The first row is chosen before ShowChosenDocument, which reads the current row for the
    // caption and the lines.
    if (!list.isEmpty()) list.first();
    ShowChosenDocument(view);
}

} // namespace kelb

namespace kelb::documents {

namespace {
// The entry that means no test, then the names in table order.
void fillFilterBox(QComboBox* box, const QString& noFilter, const QString& sql) {
    // The names go in first and the no-test entry is then put before them, so position 0 means no
    // test. searchFilter relies on that position and not on the entry's text.
    FillListBox(*box, sql);
    box->insertItem(0, noFilter);
    box->setCurrentIndex(0);
}
} // namespace

DocumentSearchDialog::DocumentSearchDialog(reference::PartyKind partner, const QString& objectName,
                                           QWidget* parent)
    : QDialog(parent) {
    const bool suppliers = partner == reference::PartyKind::Supplier;
    setObjectName(objectName);
    setWindowTitle("查找");
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    ui::FocusFirstInputOnShow(this);
    // RunDocumentSearch replaces the whole Target, including this column, so the view passed to it
    // must name the right partner column itself.
    Target.partnerColumn = suppliers ? QStringLiteral("供货商名称") : QStringLiteral("客户名称");

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    Edit1 = reference::makeLineEdit(panel, "Edit1");
    SpeedButton1 = ui::chooserButton(panel, "SpeedButton1", suppliers ? "选择供货商" : "选择客户", Edit1);
    DateEdit1 = new ui::DateEdit(panel);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit2 = new ui::DateEdit(panel);
    DateEdit2->setObjectName("DateEdit2");
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox2 = new QComboBox(panel);
    ComboBox2->setObjectName("ComboBox2");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");

    // The two date boxes, "至" and the captions share the dialog's fixed width: narrow margins and gaps
    // leave each box room for a whole date beside its calendar button.
    DateEdit1->setMinimumWidth(ui::designWidth(100));
    DateEdit2->setMinimumWidth(ui::designWidth(100));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 8, 6, 8);
    grid->setHorizontalSpacing(4);
    grid->addWidget(new QLabel(suppliers ? "供 货 商：" : "客户名称：", panel), 0, 0);
    auto* partnerRow = new QHBoxLayout;
    partnerRow->setSpacing(0);
    partnerRow->addWidget(Edit1, 1);
    partnerRow->addWidget(SpeedButton1);
    grid->addLayout(partnerRow, 0, 1, 1, 3);
    grid->addWidget(new QLabel("开单日期：", panel), 1, 0);
    grid->addWidget(DateEdit1, 1, 1);
    grid->addWidget(new QLabel("至", panel), 1, 2);
    grid->addWidget(DateEdit2, 1, 3);
    grid->addWidget(new QLabel("仓库名称：", panel), 2, 0);
    grid->addWidget(ComboBox1, 2, 1, 1, 3);
    grid->addWidget(new QLabel("经 办 人：", panel), 3, 0);
    grid->addWidget(ComboBox2, 3, 1, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(panel);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    setFixedSize(ui::designSize(322, 252));
    applyStartupInputMethod({Edit1});
    ui::FocusNextOnEnter(this);

    // The pickers' targets: 3 the supplier box, 4 the customer box of this dialog.
    connect(SpeedButton1, &QPushButton::clicked, this,
            ui::guarded([this, partner, suppliers] { OpenPartyPicker(partner, suppliers ? 3 : 4, Edit1); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { apply(); }));
    // Also the Esc button: QDialog rejects on Esc.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
}

void DocumentSearchDialog::prepare() {
    fillFilterBox(ComboBox1, "所有仓库", "select [仓库名称] from [仓库] order by rowid");
    fillFilterBox(ComboBox2, "所有经办人", "select [员工姓名] from [员工信息] order by rowid");
    Edit1->clear();
    // Today is read once, so both ends of the range rest on the same day. With today at 31 March
    // the range starts at 1 March.
    const QDate today = clock::today();
    DateEdit1->setDate(today.addDays(-30));
    DateEdit2->setDate(today);
}

// With a partner typed, the warehouse box at position 0 and the handler box at position 2, two
// tests are joined. A box with nothing selected has index -1 and adds no test either.
std::optional<db::Filter> DocumentSearchDialog::searchFilter() const {
    std::vector<db::Filter> tests;
    const QString partner = Edit1->text().trimmed();
    if (!partner.isEmpty()) tests.push_back(db::Filter::contains(Target.partnerColumn, partner));
    if (ComboBox1->currentIndex() > 0)
        tests.push_back(db::Filter::equals("仓库名称", ComboBox1->currentText()));
    if (ComboBox2->currentIndex() > 0)
        tests.push_back(db::Filter::equals("经办人", ComboBox2->currentText()));
    if (tests.empty()) return std::nullopt;
    return db::Filter::all(std::move(tests));
}

// The requery comes before accept, so an exception thrown by it skips the accept. With another
// SearchTarget, or a target without both datasets, the dialog just accepts.
void DocumentSearchDialog::apply() {
    if ((SearchTarget == 1 || SearchTarget == 2) && Target.list && Target.lines)
        RequeryDocumentList(Target, DateEdit1->text(), DateEdit2->text(), searchFilter());
    accept();
}

void RunDocumentSearch(DocumentSearchDialog& dialog, int searchTarget, const DocumentListView& target) {
    dialog.prepare();
    dialog.SearchTarget = searchTarget;
    dialog.Target = target;
    ui::showModal(dialog);
}

} // namespace kelb::documents
