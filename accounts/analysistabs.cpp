/*
 * Drives the goods pages and the statement page from kind structures that supply control names,
 * SQL, column widths and partner columns. The constructors create the lists closed and wire the
 * controls; prepare() resets the criteria and opens the lists, query() loads them again for the
 * criteria, and leave() removes the filters and closes them. On a goods page the range goes into
 * the SQL as parameters while the partner is a filter over the loaded rows; on the statement page
 * both go into building a table that the list then reads. m_range is recorded with each load, so
 * that a print carries the range of its rows even after the date boxes have been changed.
 */
#include "accounts/analysistabs.h"

#include "accounts/advancedquery.h"
#include "accounts/statements.h"
#include "app/shell/kelbdm.h"
#include "app/shell/srf.h"
#include "documents/cgjhreport.h"
#include "documents/documentform.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "reference/partyforms.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelb::accounts {

namespace {

// Used as both ends of the range when a goods page opens. The lists then have their fields, which
// the grid layout needs, without loading a month of documents.
const QString kNoDay = QStringLiteral("2010-01-01");

QFrame* strip(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

ui::DateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* d = new ui::DateEdit(parent);
    d->setObjectName(name);
    return d;
}

// The criteria strip every page opens with: "查询时间：" from "至" to, the partner box with its picker, and
// "查询"; the caller adds what follows to the row.
struct Criteria {
    ui::DateEdit* from;
    ui::DateEdit* to;
    QLineEdit* box;
    QPushButton* picker;
    QPushButton* query;
    QHBoxLayout* row;
};

Criteria criteria(QWidget* panel, reference::PartyKind party, const char* from, const char* to,
                  const char* box, const char* picker, const char* query) {
    const bool customer = party == reference::PartyKind::Customer;
    // The picker and the query button start as null because the chooser button takes the finished
    // box as an argument; both are filled in below. Creating the row with the panel as parent also
    // installs it as the panel's layout, so callers only append to c.row.
    Criteria c{
        dateEdit(panel, from), dateEdit(panel, to), reference::makeLineEdit(panel, box), nullptr, nullptr,
        new QHBoxLayout(panel)};
    c.box->setMinimumWidth(140);
    c.picker = ui::chooserButton(panel, picker, customer ? "选择客户" : "选择供货商", c.box);
    c.query = ui::namedButton(panel, query, "查询");
    c.row->setContentsMargins(6, 3, 6, 3);
    c.row->addWidget(new QLabel("查询时间：", panel));
    c.row->addWidget(c.from);
    c.row->addWidget(new QLabel("至", panel));
    c.row->addWidget(c.to);
    c.row->addSpacing(10);
    c.row->addWidget(new QLabel(customer ? "客户名称：" : "供货商名称：", panel));
    c.row->addWidget(c.box);
    c.row->addWidget(c.picker);
    c.row->addSpacing(6);
    c.row->addWidget(c.query);
    return c;
}

QHBoxLayout* toolRow(QWidget* panel, std::initializer_list<QToolButton*> buttons) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    for (QToolButton* b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

QDate firstOfMonth() {
    const QDate today = clock::today();
    return QDate(today.year(), today.month(), 1);
}

// Has to hold before fields of the current row are read. A closed list, an empty one and one
// without a selected row all count as having no row.
bool hasCurrentRow(const db::Dataset& ds) {
    return ds.isOpen() && !ds.isEmpty() && ds.currentRow() >= 0;
}

// The layout's widths, with the document numbers and dates shown whole whatever width the layout gives
// their columns in the screen's font.
void setupGrid(ui::DataGrid* grid, const GridWidths& widths) {
    ui::SetupGridColumns(*grid, {}, widths);
    const db::Dataset* ds = grid->dataset();
    // The field names come from the open list, so callers open it before laying out the grid; with
    // a closed list only the given widths apply.
    if (!ds || !ds->isOpen()) return;
    const QFontMetrics metrics(grid->font());
    // Measured in the grid's own font from a sample of two letters and ten digits, with 14 pixels
    // to spare.
    const int numberWidth = metrics.horizontalAdvance(QStringLiteral("XS0000000000")) + 14;
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("0000-00-00")) + 14;
    // Grid column c is taken to show field c, so the match rests on the grid keeping the order of
    // the SELECT.
    for (int c = 0; c < ds->fields().size(); ++c) {
        const QString& field = ds->fields()[c];
        // Any field whose name ends in 日期 counts as a date, such as 开单日期, 销售日期 or 退货日期. Other
        // fields get 0, which never widens a column. If a date needs 60 + 14 = 74 pixels, a column
        // laid out at 70 grows to 74 and one at 80 stays.
        const int least = field == QStringLiteral("单据号")        ? numberWidth
                          : field.endsWith(QStringLiteral("日期")) ? dateWidth
                                                                   : 0;
        if (grid->columnWidth(c) < least) grid->setColumnWidth(c, least);
    }
}

std::unique_ptr<db::Dataset> makeList(const ListSpec& spec) {
    return std::make_unique<db::Dataset>(kelbDM().mainADOC, spec.name, spec.sql);
}

} // namespace

// --- The goods pages ---

QString GoodsLinesFrom(const QStringList& kinds, bool auditedOnly, bool withGoods) {
    // The kinds 商品销售 and 销售退货 become '商品销售','销售退货' inside the in (...) list. They are pasted into
    // the SQL text, so pass fixed names, and at least one.
    QStringList quoted;
    for (const QString& k : kinds)
        quoted << "'" + k + "'";
    // The text ends inside the where clause, so callers can append further " and ..." conditions
    // or an order by. Both ends of the range are included. The three-argument arg() replaces all
    // markers in one pass, so a percent sign in an inserted text is not taken for a marker.
    return QStringLiteral(
               "from [单据汇总] h join [单据明细] d on d.[单据号]=h.[单据号]%3 where h.[开单日期]>=:time1 "
               "and h.[开单日期]<=:time2%1 and h.[业务类型] in (%2)")
        .arg(auditedOnly ? QStringLiteral(" and h.[状态]='已审核'") : QString(), quoted.join(','),
             withGoods ? QStringLiteral(" join [商品信息] g on g.[商品编号]=d.[商品编号]") : QString());
}

QString GoodsSummarySql(const QString& from, const QString& partner, const QString& quantity,
                        const QString& amount, bool negated) {
    // The lines are summed first and their goods rows looked up per group afterwards; a line whose goods
    // item is gone drops out, as in the other goods summaries.
    const QString sign = negated ? QStringLiteral("0-") : QString();
    // With `negated`, stored quantities of -3 and -2 give 0-(-5) = 5. Name, unit and specification
    // are grouping columns too, so an item whose lines carry two different names gets a row for
    // each. The inner select uses only the aliases d and h, so `from` needs no goods join.
    return QStringLiteral(
               "select s.[商品编号],s.[商品名称],s.[单位],s.[%2],s.[%3],g.[库存数量],s.[规格型号],s.[%1],"
               "g.[备注] from (select d.[商品编号],d.[商品名称],d.[单位],d.[规格型号],h.[客户名称] as [%1],"
               "round(%4sum(d.[数量]),6) as [%2],round(%4sum(d.[总金额]),2) as [%3] %5 group by "
               "d.[商品编号],d.[商品名称],d.[单位],d.[规格型号],h.[客户名称]) s join [商品信息] g on "
               "g.[商品编号]=s.[商品编号] order by s.[商品编号],s.[%1]")
        .arg(partner, quantity, amount, sign, from);
}

// m_kind is declared before the lists in the class, so it is filled by the time makeList() reads
// it. The body must use m_kind as well, because `kind` has been moved from.
GoodsAnalysisTab::GoodsAnalysisTab(GoodsPageKind kind, AdvancedQueryDialog* advanced, QWidget* parent)
    : QWidget(parent), m_kind(std::move(kind)), m_summary(makeList(m_kind.summary)),
      m_flow(makeList(m_kind.flow)), m_advanced(advanced) {
    const GoodsPageNames& n = m_kind.names;
    // From here on, a null m_lines is the mark of a page without lines; the later code tests that
    // pointer and not the name.
    if (!m_kind.lines.name.isEmpty()) m_lines = makeList(m_kind.lines);
    setObjectName(n.page);
    setWindowTitle(m_kind.caption);
    // Makes the page the dialog's owner. The flags are passed along because setParent() without
    // them would turn the dialog into a plain child widget inside the page.
    m_advanced->setParent(this, m_advanced->windowFlags());

    auto* tools = strip(this);
    m_advancedButton = ui::toolButton(tools, n.advanced, "高级查询", QStyle::SP_FileDialogContentsView);
    m_printButton = ui::toolButton(tools, n.print, "打印", QStyle::SP_DialogSaveButton);
    m_exitButton = ui::toolButton(tools, n.exit, "退出", QStyle::SP_DialogCloseButton);
    toolRow(tools, {m_advancedButton, m_printButton, m_exitButton});

    auto* panel = strip(this);
    const Criteria c = criteria(panel, m_kind.party, n.from, n.to, n.box, n.picker, n.query);
    m_from = c.from;
    m_to = c.to;
    m_box = c.box;
    m_picker = c.picker;
    m_queryButton = c.query;
    auto* radios = new QFrame(panel);
    radios->setFrameShape(QFrame::StyledPanel);
    radios->setFrameShadow(QFrame::Sunken);
    m_summaryRadio = new QRadioButton("汇总表", radios);
    m_summaryRadio->setObjectName(n.summaryRadio);
    m_flowRadio = new QRadioButton("流水表", radios);
    m_flowRadio->setObjectName(n.flowRadio);
    auto* radioRow = new QHBoxLayout(radios);
    radioRow->setContentsMargins(6, 2, 6, 2);
    radioRow->addWidget(m_summaryRadio);
    radioRow->addWidget(m_flowRadio);
    c.row->addSpacing(10);
    c.row->addWidget(radios);
    c.row->addStretch();

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(n.pages);
    m_summaryPage = new QWidget(m_pages);
    m_summaryPage->setObjectName(n.summaryPage);
    auto* summaryLayout = new QVBoxLayout(m_summaryPage);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    // The split page hands back both grids and the label through its arguments; without lines,
    // m_linesGrid and m_goodsLabel stay null.
    if (m_lines)
        summaryLayout->addWidget(documents::SplitGridPage(
            m_summaryPage, m_summaryGrid, m_linesGrid, m_goodsLabel, n.summaryGrid, n.linesGrid, n.goodsLabel,
            m_kind.linesTitle, m_summary.get(), m_lines.get()));
    else
        summaryLayout->addWidget(m_summaryGrid =
                                     documents::NamedGrid(m_summaryPage, n.summaryGrid, m_summary.get()));
    m_flowPage = new QWidget(m_pages);
    m_flowPage->setObjectName(n.flowPage);
    auto* flowLayout = new QVBoxLayout(m_flowPage);
    flowLayout->setContentsMargins(0, 0, 0, 0);
    flowLayout->addWidget(m_flowGrid = documents::NamedGrid(m_flowPage, n.flowGrid, m_flow.get()));
    // The order of these two calls fixes the indexes showPage() uses: 0 for the summary, 1 for the
    // flow.
    m_pages->addWidget(m_summaryPage);
    m_pages->addWidget(m_flowPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(panel);
    layout->addWidget(m_pages, 1);
    applyStartupInputMethod({m_box});

    // Registering once is enough, because reopen() reuses the same dataset objects. The lines list
    // is left out: it follows the summary's current row.
    m_advanced->setTargets(m_kind.advancedMode,
                           {{m_summary.get(), m_kind.summaryPartner}, {m_flow.get(), m_kind.flowPartner}});

    connect(m_queryButton, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    // clicked is sent for the user's action and not for setChecked(), so showPage() can set the
    // button without being called again.
    connect(m_summaryRadio, &QRadioButton::clicked, this, [this] { showPage(0); });
    connect(m_flowRadio, &QRadioButton::clicked, this, [this] { showPage(1); });
    connect(m_advancedButton, &QToolButton::clicked, this, ui::guarded([this] { advancedSearch(); }));
    connect(m_printButton, &QToolButton::clicked, this, ui::guarded([this] { print(); }));
    connect(m_exitButton, &QToolButton::clicked, this, &GoodsAnalysisTab::exitRequested);
    connect(m_picker, &QPushButton::clicked, this,
            ui::guarded([this] { OpenPartyPicker(m_kind.party, m_kind.pickTarget, m_box); }));
    connect(m_flowGrid, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { printLineDocument(*m_flow); }));
    if (m_lines) {
        // The lines follow the summary's current row however it moves (mouse, keyboard, a filter), so
        // that the label, the lines and the document printed from them belong to the row the eye is on.
        connect(m_summaryGrid, &ui::DataGrid::currentRowChanged, this, ui::guarded([this] {
                    if (!m_loading) showSummaryLines();
                }));
        connect(m_linesGrid, &QAbstractItemView::doubleClicked, this,
                ui::guarded([this] { printLineDocument(*m_lines); }));
    }
}

GoodsAnalysisTab::~GoodsAnalysisTab() = default;

// Loads a list afresh. The old filter goes before the list opens, so one left by the advanced
// query cannot hide new rows, and the new one is set on the opened list. Running the ordinary
// query therefore undoes an advanced one.
void GoodsAnalysisTab::reopen(db::Dataset& ds, const db::Params& params,
                              const std::optional<db::Filter>& filter) {
    ds.close();
    ds.setParams(params);
    ds.setFilter(std::nullopt);
    ds.open();
    if (filter) ds.setFilter(filter);
}

// A box that is empty or holds only blanks means no filter, hence every partner. Otherwise part of
// a name is enough to match.
std::optional<db::Filter> GoodsAnalysisTab::partnerFilter(const QString& column) const {
    const QString text = m_box->text().trimmed();
    if (text.isEmpty()) return std::nullopt;
    return db::Filter::contains(column, text);
}

void GoodsAnalysisTab::prepare() {
    m_from->setDate(firstOfMonth());
    m_to->setDate(clock::today());
    m_box->clear();
    // Read back after the dates are set, so that a print before the first query already has a
    // range.
    m_range = {m_from->text(), m_to->text()};
    const db::Params noDay{{"time1", kNoDay}, {"time2", kNoDay}};
    {
        // Reopening can change the grid's current row. The flag keeps the row handler from loading
        // lines in the middle of that, and the rollback resets it even if opening throws.
        QScopedValueRollback loading(m_loading, true);
        reopen(*m_summary, noDay, std::nullopt);
    }
    setupGrid(m_summaryGrid, m_kind.summary.widths);
    if (m_lines) {
        m_goodsLabel->clear();
        // The goods code and the partner are set to kNoDocument as well, the same values
        // showSummaryLines() uses when there is no row.
        reopen(*m_lines,
               {{"time1", kNoDay},
                {"time2", kNoDay},
                {"spbh", documents::kNoDocument},
                {"khmc", documents::kNoDocument}},
               std::nullopt);
        setupGrid(m_linesGrid, m_kind.lines.widths);
    }
    reopen(*m_flow, noDay, std::nullopt);
    setupGrid(m_flowGrid, m_kind.flow.widths);
    showPage(0);
}

void GoodsAnalysisTab::leave() {
    // The lines come last because removing the summary's filter or closing it may move its current
    // row, and the row handler would then open the lines again. On a page without lines the third
    // entry is null and is skipped.
    for (db::Dataset* ds : {m_summary.get(), m_flow.get(), m_lines.get()}) {
        if (!ds) continue;
        ds->setFilter(std::nullopt);
        ds->close();
    }
}

// Keeps the radio buttons in step when the page is changed from code, as prepare() does. print()
// chooses its report by the summary button, so the visible page and the button must agree.
void GoodsAnalysisTab::showPage(int page) {
    m_pages->setCurrentIndex(page);
    QRadioButton* radio = page == 0 ? m_summaryRadio : m_flowRadio;
    if (!radio->isChecked()) radio->setChecked(true);
}

void GoodsAnalysisTab::query() {
    documents::BusyCursor busy;
    // Recorded before anything loads, since showSummaryLines() takes its range from here.
    m_range = {m_from->text(), m_to->text()};
    const db::Params range{{"time1", m_range.from}, {"time2", m_range.to}};
    {
        QScopedValueRollback loading(m_loading, true);
        reopen(*m_summary, range, partnerFilter(m_kind.summaryPartner));
    }
    setupGrid(m_summaryGrid, m_kind.summary.widths);
    // Called by hand because the row handler was held back during the reload. The lines are thus
    // loaded for the row that is current once the partner filter is on.
    showSummaryLines();
    reopen(*m_flow, range, partnerFilter(m_kind.flowPartner));
    setupGrid(m_flowGrid, m_kind.flow.widths);
}

// The goods label and the lines that make up the summary's current row: that row's goods item and partner
// over the range the summary was loaded for.
void GoodsAnalysisTab::showSummaryLines() {
    if (!m_lines) return;
    // Without a current row the label is emptied and the lines are still reopened, with
    // kNoDocument for both keys, so the lines of an earlier row do not stay on screen.
    const bool row = hasCurrentRow(*m_summary);
    m_goodsLabel->setText(row ? m_summary->text("商品名称") : QString());
    reopen(*m_lines,
           {{"time1", m_range.from},
            {"time2", m_range.to},
            {"spbh", row ? m_summary->text("商品编号") : documents::kNoDocument},
            {"khmc", row ? m_summary->text(m_kind.summaryPartner) : documents::kNoDocument}},
           std::nullopt);
    setupGrid(m_linesGrid, m_kind.lines.widths);
}

void GoodsAnalysisTab::advancedSearch() {
    // The advanced query needs a partner, unlike the ordinary one, because its dialog always
    // filters by that name.
    const QString partner = m_box->text().trimmed();
    if (partner.isEmpty()) {
        ui::prompt(m_kind.party == reference::PartyKind::Customer ? "请选择客户名称！" : "请选择供货商名称！",
                   ui::Icon::Exclamation);
        m_box->setFocus();
        return;
    }
    m_advanced->Edit1->clear();
    m_advanced->Label6->setText(m_from->text() + " 至 " + m_to->text());
    // The dialog filters by this text and finds its lists by OpenMode, so both must be set before
    // it is shown. The mode must be the one given to setTargets() in the constructor, or
    // confirming would filter nothing.
    m_advanced->Label7->setText(partner);
    m_advanced->OpenMode = m_kind.advancedMode;
    m_advanced->setWindowTitle(m_kind.advancedTitle);
    ui::showModal(*m_advanced);
}

void GoodsAnalysisTab::print() {
    if (m_summaryRadio->isChecked())
        printSummary(*m_summary, m_range);
    else
        printFlow(*m_flow, m_range);
}

// Serves both the flow and the lines behind the summary, so the SQL of either list has to select
// the document number under the name 单据号. Without a current row nothing is printed.
void GoodsAnalysisTab::printLineDocument(const db::Dataset& list) {
    if (!hasCurrentRow(list)) return;
    PrintDocumentReport(list.text("单据号"));
}

// --- The statement page ---

StatementTab::StatementTab(StatementPageKind kind, QWidget* parent)
    : QWidget(parent), m_kind(std::move(kind)), m_statement(makeList(m_kind.statement)) {
    const StatementPageNames& n = m_kind.names;
    setObjectName(n.page);
    setWindowTitle(m_kind.caption);

    auto* tools = strip(this);
    m_printButton = ui::toolButton(tools, n.print, "打印", QStyle::SP_DialogSaveButton);
    m_exitButton = ui::toolButton(tools, n.exit, "退出", QStyle::SP_DialogCloseButton);
    toolRow(tools, {m_printButton, m_exitButton});

    auto* panel = strip(this);
    const Criteria c = criteria(panel, m_kind.party, n.from, n.to, n.box, n.picker, n.query);
    m_from = c.from;
    m_to = c.to;
    m_box = c.box;
    m_picker = c.picker;
    m_queryButton = c.query;
    c.row->addStretch();

    m_grid = documents::NamedGrid(this, n.grid, m_statement.get());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(panel);
    layout->addWidget(m_grid, 1);
    applyStartupInputMethod({m_box});

    connect(m_queryButton, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    connect(m_printButton, &QToolButton::clicked, this, ui::guarded([this] { print(); }));
    connect(m_exitButton, &QToolButton::clicked, this, &StatementTab::exitRequested);
    connect(m_picker, &QPushButton::clicked, this,
            ui::guarded([this] { OpenPartyPicker(m_kind.party, m_kind.pickTarget, m_box); }));
}

StatementTab::~StatementTab() = default;

// Expects the list closed and the statement table already in its new state. The filter is cleared
// first so that all rows of the table show.
void StatementTab::openStatement() {
    m_statement->setFilter(std::nullopt);
    m_statement->open();
    ui::SetupGridColumns(*m_grid, {}, m_kind.statement.widths);
}

void StatementTab::prepare() {
    m_from->setDate(firstOfMonth());
    m_to->setDate(clock::today());
    // query() recognises this exact text as meaning all partners, so both places must use
    // m_kind.allPartners.
    m_box->setText(m_kind.allPartners);
    m_range = {m_from->text(), m_to->text()};
    // The list is closed before the table is emptied and opened afterwards, so the grid reads the
    // new state and does not keep the rows of an earlier statement.
    m_statement->close();
    ClearAccountStatement(kelbDM().mainADOC, m_kind.side);
    openStatement();
}

void StatementTab::leave() {
    m_statement->setFilter(std::nullopt);
    m_statement->close();
}

void StatementTab::query() {
    m_statement->close();
    documents::BusyCursor busy;
    const QString text = m_box->text().trimmed();
    // 全部客户, with or without blanks around it, becomes an empty partner, just as an empty box does;
    // any other text is passed on trimmed.
    const QString partner = text == m_kind.allPartners ? QString() : text;
    BuildAccountStatement(kelbDM().mainADOC, m_kind.side, m_from->text(), m_to->text(), partner);
    // Set only after the build has returned. If the build throws, the earlier range stays and the
    // list remains closed.
    m_range = {m_from->text(), m_to->text()};
    openStatement();
}

void StatementTab::print() {
    printStatement(*m_statement, m_range);
}

} // namespace kelb::accounts
