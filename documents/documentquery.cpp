/*
 * Runs a query dialog over six datasets handed in through its kind, shown on three stacked pages:
 * documents with their lines, a goods summary with the documents behind a row, and a flat line
 * list. prepare resets the boxes and opens the lists on placeholder parameters. query then copies
 * dates and search text into m_asked and marks the pages stale, so showPage can open a page on
 * first view with the same question. Printing, viewing and whole returns work from the current row
 * of the list belonging to the checked radio button. Closing through done closes the datasets.
 */
#include "documents/documentquery.h"

#include "app/shell/srf.h"
#include "documents/documentform.h"
#include "platform/core/clock.h"
#include "platform/db/dataset.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelb::documents {

namespace {

// Used as both ends of the range when prepare opens the lists before any 查询, so the queries run
// for this single day instead of the dates in the boxes.
const QString kNoDay = QStringLiteral("2010-01-01");
// Pairs of column number and width for the document lines. Numbering starts at 2 because columns 0
// and 1 are handed to SetupGridColumns separately, as the list {0, 1}; keep the two in step.
const GridWidths kLinesWidths{{2, 100}, {3, 145}, {4, 100}, {5, 70}, {6, 90},
                              {7, 90},  {8, 70},  {9, 70},  {10, 90}};

} // namespace

ui::DataGrid* NamedGrid(QWidget* parent, const char* name, db::Dataset* ds) {
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(name);
    g->setDataset(ds);
    return g;
}

QLabel* RedLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet("color: red;");
    return l;
}

// Builds one page with a grid above and a captioned grid below. The two grids and the red label go
// back through the reference parameters, so the caller's members are set before the page joins the
// stack; Qt parentage owns all the widgets.
QWidget* SplitGridPage(QWidget* parent, ui::DataGrid*& upper, ui::DataGrid*& lower, QLabel*& caption,
                       const char* upperName, const char* lowerName, const char* captionName,
                       const QString& title, db::Dataset* upperData, db::Dataset* lowerData) {
    auto* splitter = new QSplitter(Qt::Vertical, parent);
    upper = NamedGrid(splitter, upperName, upperData);
    auto* bottom = new QWidget(splitter);
    auto* strip = new QFrame(bottom);
    strip->setFixedHeight(26);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(6, 0, 6, 0);
    stripLayout->addWidget(new QLabel(title, strip));
    caption = RedLabel(strip, captionName);
    stripLayout->addWidget(caption, 1);
    lower = NamedGrid(bottom, lowerName, lowerData);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    bottomLayout->addWidget(strip);
    bottomLayout->addWidget(lower, 1);
    // A QSplitter orders its panes by insertion, and addWidget moves a widget it already holds to
    // the end, so these two calls fix the order as upper grid, then bottom pane.
    splitter->addWidget(upper);
    splitter->addWidget(bottom);
    // Extra height goes to the upper grid. The sizes below act as a proportion: 320 to 180 gives
    // the upper grid 64% of the height shared out.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({320, 180});
    return splitter;
}

// m_summary is initialised from m_kind, not from the parameter, which has been moved from by then.
// Members are initialised in declaration order, so m_kind must stay declared before m_summary.
DocumentQueryForm::DocumentQueryForm(DocumentQueryKind kind, QWidget* parent)
    : QDialog(parent), m_kind(std::move(kind)), m_summary(m_kind.summary) {
    setObjectName(m_kind.objectName);
    setWindowTitle(m_kind.caption);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    ui::FocusFirstInputOnShow(this);

    auto* panel2 = new QFrame(this);
    panel2->setObjectName("Panel2");
    SpeedButton1 = ui::toolButton(panel2, "SpeedButton1", "详细查找", QStyle::SP_FileDialogContentsView);
    SpeedButton2 = ui::toolButton(panel2, "SpeedButton2", "查看单据", QStyle::SP_FileDialogDetailedView);
    SpeedButton3 = ui::toolButton(panel2, "SpeedButton3", "打印", QStyle::SP_DialogSaveButton);
    SpeedButton4 = ui::toolButton(panel2, "SpeedButton4", "整单退货", QStyle::SP_ArrowBack);
    SpeedButton6 = ui::toolButton(panel2, "SpeedButton6", "退出", QStyle::SP_DialogCloseButton);
    auto* tools = new QHBoxLayout(panel2);
    tools->setContentsMargins(4, 2, 4, 2);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton6})
        tools->addWidget(b);
    tools->addStretch();

    auto* panel6 = new QFrame(this);
    panel6->setObjectName("Panel6");
    DateEdit1 = new ui::DateEdit(panel6);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit2 = new ui::DateEdit(panel6);
    DateEdit2->setObjectName("DateEdit2");
    Edit1 = reference::makeLineEdit(panel6, "Edit1");
    Edit1->setMinimumWidth(ui::designWidth(130));
    BitBtn2 = ui::namedButton(panel6, "BitBtn2", "查询");
    auto* radios = new QFrame(panel6);
    radios->setObjectName("Panel7");
    radios->setFrameShape(QFrame::StyledPanel);
    radios->setFrameShadow(QFrame::Sunken);
    RadioButton1 = new QRadioButton("单据表", radios);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton("汇总表", radios);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton3 = new QRadioButton("明细表", radios);
    RadioButton3->setObjectName("RadioButton3");
    auto* radioLayout = new QHBoxLayout(radios);
    radioLayout->setContentsMargins(6, 2, 6, 2);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        radioLayout->addWidget(r);
    auto* strip = new QHBoxLayout(panel6);
    strip->setContentsMargins(4, 2, 4, 2);
    strip->addWidget(new QLabel("查询日期：", panel6));
    strip->addWidget(DateEdit1);
    strip->addWidget(new QLabel("至", panel6));
    strip->addWidget(DateEdit2);
    strip->addSpacing(8);
    strip->addWidget(new QLabel(m_kind.searchCaption, panel6));
    strip->addWidget(Edit1, 1);
    strip->addWidget(BitBtn2);
    strip->addWidget(radios);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The order of the addWidget calls sets the page numbers 0, 1 and 2 that showPage, openPage
    // and m_stale count by.
    PageControl1->addWidget(SplitGridPage(PageControl1, DBGrid1, DBGrid2, Label4, "DBGrid1", "DBGrid2",
                                          "Label4", "单据的详细信息：", m_kind.documents, m_kind.lines));
    PageControl1->addWidget(SplitGridPage(PageControl1, DBGrid3, DBGrid4, Label6, "DBGrid3", "DBGrid4",
                                          "Label6", m_kind.goodsCaption, m_kind.summary, m_kind.goodsLines));
    DBGrid5 = NamedGrid(PageControl1, "DBGrid5", m_kind.lineList);
    PageControl1->addWidget(DBGrid5);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel2);
    layout->addWidget(panel6);
    layout->addWidget(PageControl1, 1);
    setFixedSize(ui::designSize(892, 586));
    applyStartupInputMethod({Edit1});

    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    // clicked, unlike toggled, is not emitted by setChecked, so the setChecked calls in prepare
    // and showPage do not come back here.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { showPage(0); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { showPage(1); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { showPage(2); });
    connect(DBGrid1, &ui::DataGrid::rowChosen, this, ui::guarded([this] { chooseDocument(); }));
    connect(DBGrid3, &ui::DataGrid::rowChosen, this, ui::guarded([this] { chooseGoods(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, ui::guarded([this] { wholeReturn(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, ui::guarded([this] { viewDocument(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { printNumberOf(*m_kind.documents); }));
    // On the goods page the double click belongs to the lower grid, whose rows carry a 单据号;
    // choosing a row in the summary above refills that grid instead.
    connect(DBGrid4, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { printNumberOf(*m_kind.goodsLines); }));
    connect(DBGrid5, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { printNumberOf(*m_kind.lineList); }));
    connect(SpeedButton3, &QToolButton::clicked, this, ui::guarded([this] { printView(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, ui::guarded([this] { detailSearch(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, SpeedButton6);
}

DocumentQueryForm::~DocumentQueryForm() = default;

// Runs a dataset again with new parameters. The filter is dropped as well, so a search left from
// an earlier 查询 cannot hide rows; a caller that wants a filter has to set it after this call.
void DocumentQueryForm::reopen(db::Dataset& ds, const db::Params& params) {
    ds.close();
    ds.setParams(params);
    ds.open();
    ds.setFilter(std::nullopt);
}

// Applies the widths belonging to the given grid; callers run it after the grid's dataset has been
// opened. A grid other than these five is left alone.
void DocumentQueryForm::layoutGrid(ui::DataGrid* g) {
    if (g == DBGrid1)
        ui::SetupGridColumns(*g, {}, m_kind.documentWidths);
    else if (g == DBGrid2)
        ui::SetupGridColumns(*g, {0, 1}, kLinesWidths);
    else if (g == DBGrid3)
        ui::SetupGridColumns(*g, {}, m_kind.summaryWidths);
    else if (g == DBGrid4)
        ui::SetupGridColumns(*g, {}, m_kind.goodsWidths);
    else if (g == DBGrid5)
        ui::SetupGridColumns(*g, {}, m_kind.lineListWidths);
}

// Bundles both grids of the document page with their datasets and widths, so that the requery in
// openPage and the row choice in chooseDocument work on the same description.
DocumentListView DocumentQueryForm::documentView() {
    DocumentListView v{m_kind.documents, DBGrid1, m_kind.documentWidths, Label4, m_kind.lines,
                       DBGrid2,          {0, 1},  kLinesWidths};
    v.partnerColumn = m_kind.partnerColumn;
    return v;
}

void DocumentQueryForm::prepare(int openMode) {
    const QDate today = clock::today();
    // The range starts 30 days back: on 31 March the boxes show 1 March and 31 March.
    DateEdit1->setDate(today.addDays(-30));
    DateEdit2->setDate(today);
    Edit1->clear();
    RadioButton1->setChecked(true);
    Label4->clear();
    Label6->clear();

    const db::Params noRange{{"time1", kNoDay}, {"time2", kNoDay}};
    reopen(*m_kind.documents, noRange);
    layoutGrid(DBGrid1);
    reopen(*m_kind.lines, {{"djh", kNoDocument}});
    layoutGrid(DBGrid2);
    // An earlier 查询 with a search text may have left summaryX current and attached to DBGrid3. It
    // is closed, and both m_summary and the grid return to the plain summary before that is
    // opened.
    m_kind.summaryX->close();
    m_kind.summaryX->setFilter(std::nullopt);
    m_summary = m_kind.summary;
    DBGrid3->setDataset(m_summary);
    reopen(*m_kind.summary, noRange);
    layoutGrid(DBGrid3);
    reopen(*m_kind.goodsLines, {{"time1", kNoDay}, {"time2", kNoDay}, {"spbh", kNoDocument}});
    layoutGrid(DBGrid4);
    reopen(*m_kind.lineList, noRange);
    layoutGrid(DBGrid5);

    // With no page stale, changing pages before the first 查询 just shows the placeholder lists and
    // never runs openPage on an m_asked left from earlier. The flags must be set before showPage,
    // which opens a stale page at once.
    m_stale = {false, false, false};
    OpenMode = openMode;
    showPage(0);
}

// Switches the stack and keeps the radio buttons in agreement, since selectedDocument and
// printView read the buttons and not the stack. The page's data is fetched only if a 查询 has
// happened since it was last opened.
void DocumentQueryForm::showPage(int page) {
    PageControl1->setCurrentIndex(page);
    QRadioButton* const radios[] = {RadioButton1, RadioButton2, RadioButton3};
    if (!radios[page]->isChecked()) radios[page]->setChecked(true);
    if (m_stale[size_t(page)]) openPage(page);
}

void DocumentQueryForm::query() {
    BusyCursor busy;
    // The question is copied here so that a page opened later uses these values even if the boxes
    // have been edited meanwhile.
    m_asked = {DateEdit1->text(), DateEdit2->text(), Edit1->text().trimmed()};
    m_stale = {true, true, true};
    // The page shown now; the others when they are first shown (a year's summary alone takes a few hundred
    // milliseconds), each with the range and text of this 查询.
    openPage(PageControl1->currentIndex());
}

// Fills one page from m_asked and clears its stale flag. Pages 0 and 2 query by date and narrow
// the result with the search filter; page 1 passes the text into the query itself.
void DocumentQueryForm::openPage(int page) {
    BusyCursor busy;
    m_stale[size_t(page)] = false;
    const db::Params range{{"time1", m_asked.from}, {"time2", m_asked.to}};
    std::optional<db::Filter> search;
    // A row matches when the text occurs anywhere in its partner column or in its 单据号, so part of
    // a number is enough. Without text, search stays unset and no filter is applied.
    if (!m_asked.text.isEmpty())
        search = db::Filter::any({db::Filter::contains(m_kind.partnerColumn, m_asked.text),
                                  db::Filter::contains("单据号", m_asked.text)});
    if (page == 0) {
        RequeryDocumentList(documentView(), m_asked.from, m_asked.to, search);
    } else if (page == 1) {
        // The summary takes the search text as one partner's exact name.
        if (m_asked.text.isEmpty()) {
            m_summary = m_kind.summary;
            reopen(*m_summary, range);
        } else {
            m_summary = m_kind.summaryX;
            reopen(*m_summary, {{"time1", m_asked.from}, {"time2", m_asked.to}, {"khmc", m_asked.text}});
        }
        // The grid has to follow m_summary, which may just have changed to the other dataset; the
        // columns are laid out after that.
        DBGrid3->setDataset(m_summary);
        layoutGrid(DBGrid3);
        // Starts on the first row so that the lower grid has goods to show; with an empty summary,
        // showGoodsDocuments takes its no-row path.
        if (!m_summary->isEmpty()) m_summary->first();
        showGoodsDocuments(m_asked.text, m_asked.from, m_asked.to);
    } else {
        reopen(*m_kind.lineList, range);
        if (search) m_kind.lineList->setFilter(search);
        layoutGrid(DBGrid5);
    }
}

// Label6 and the documents of the current summary row; with a partner only that partner's.
void DocumentQueryForm::showGoodsDocuments(const QString& partner, const QString& from, const QString& to) {
    const bool hasRow = m_summary->isOpen() && !m_summary->isEmpty() && m_summary->currentRow() >= 0;
    Label6->setText(hasRow ? m_summary->text("商品名称") : QString());
    // Without a current row the goods number becomes kNoDocument, here standing in for a 商品编号 that
    // matches nothing, so the lower grid is requeried and does not keep the previous goods'
    // documents.
    reopen(*m_kind.goodsLines,
           {{"time1", from}, {"time2", to}, {"spbh", hasRow ? m_summary->text("商品编号") : kNoDocument}});
    // The goods query takes only dates and a goods number, so the partner restriction is added as
    // an exact-match filter whenever the partner summary is current. It must follow reopen, which
    // clears filters.
    if (m_summary == m_kind.summaryX)
        m_kind.goodsLines->setFilter(db::Filter::equals(m_kind.partnerColumn, partner));
    layoutGrid(DBGrid4);
}

void DocumentQueryForm::chooseDocument() {
    ShowChosenDocument(documentView());
}

void DocumentQueryForm::chooseGoods() {
    // The search box and dates as they are now, not as they were at the last 查询.
    showGoodsDocuments(Edit1->text().trimmed(), DateEdit1->text(), DateEdit2->text());
}

// Reads the 单据号 from the list of the checked page; on the summary page that is the lower grid, as
// a summary row stands for goods. A closed or empty list, or one without a current row, gives an
// empty string, which callers take as nothing to do.
QString DocumentQueryForm::selectedDocument() const {
    const db::Dataset* list = RadioButton2->isChecked()   ? m_kind.goodsLines
                              : RadioButton3->isChecked() ? m_kind.lineList
                                                          : m_kind.documents;
    if (!list->isOpen() || list->isEmpty() || list->currentRow() < 0) return {};
    return list->text("单据号");
}

void DocumentQueryForm::wholeReturn() {
    const QString number = selectedDocument();
    if (number.isEmpty()) return;
    // In mode 1 a successful start closes the dialog with accept, and a false result leaves it
    // open. In other modes the dialog stays open whatever the result; the second argument tells
    // startWholeReturn which case it is.
    if (OpenMode == 1) {
        if (startWholeReturn(number, false)) accept();
    } else {
        startWholeReturn(number, true);
    }
}

void DocumentQueryForm::viewDocument() {
    const QString number = selectedDocument();
    if (number.isEmpty()) return;
    PrintDocumentReport(m_kind.printed, number);
}

// Takes the list from the grid that was double-clicked, not from the radio buttons. Rows with an
// empty 单据号 are ignored.
void DocumentQueryForm::printNumberOf(const db::Dataset& list) {
    if (!list.isOpen() || list.isEmpty() || list.currentRow() < 0) return;
    const QString number = list.text("单据号");
    if (number.isEmpty()) return;
    PrintDocumentReport(m_kind.printed, number);
}

void DocumentQueryForm::printView() {
    const reference::ReportRange range{DateEdit1->text(), DateEdit2->text()};
    if (RadioButton2->isChecked())
        printList(1, *m_summary, range);
    else if (RadioButton3->isChecked())
        printList(2, *m_kind.lineList, range);
    else
        printList(0, *m_kind.documents, range);
}

void DocumentQueryForm::detailSearch() {
    // The search works on the document list: it holds the last 查询 first, whether or not it was shown.
    if (m_stale[0]) openPage(0);
    openSearch();
}

void DocumentQueryForm::closeLists() {
    // Both summaries are closed, not just the current one, and filters are dropped so that none
    // lasts into the next opening.
    for (db::Dataset* ds : {m_kind.documents, m_kind.lines, m_kind.summary, m_kind.summaryX,
                            m_kind.goodsLines, m_kind.lineList}) {
        ds->setFilter(std::nullopt);
        ds->close();
    }
}

// QDialog sends accept and reject through done, so every such ending closes the lists. Row values
// needed afterwards must be read before this, as wholeReturn does by copying the number first.
void DocumentQueryForm::done(int result) {
    closeLists();
    QDialog::done(result);
}

// Numbers the widths from column 0 without gaps: {100, 145} becomes {0, 100}, {1, 145}. A list
// that skips columns has to be written out as pairs, as kLinesWidths is.
GridWidths NumberedWidths(std::initializer_list<int> widths) {
    GridWidths out;
    int n = 0;
    for (int w : widths)
        out.append({n++, w});
    return out;
}

// Publishes the form through the caller's pointer only while it is shown. The local Reset object
// clears the pointer in its destructor, so it returns to null even if showModal leaves by an
// exception.
void ShowQueryModally(DocumentQueryForm& form, DocumentQueryForm*& shown) {
    shown = &form;
    struct Reset {
        DocumentQueryForm*& shown;
        ~Reset() { shown = nullptr; }
    } reset{shown};
    ui::showModal(form);
}

} // namespace kelb::documents
