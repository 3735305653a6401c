#include "purchasing/cgdjcx.h"

#include "app/shell/permission.h"
#include "app/shell/srf.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "purchasing/cgjhhzreport.h"
#include "purchasing/cgjhmxreport.h"
#include "purchasing/cgjhreport.h"
#include "purchasing/cgth.h"
#include "purchasing/documentform.h"
#include "purchasing/wlzwghsreport.h"
#include "reference/listshape.h"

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

namespace kelb {

namespace {

using purchasing::kNoDocument;
const QString kNoDay = QStringLiteral("2010-01-01");

using Widths = QList<std::pair<int, int>>;
Widths numbered(std::initializer_list<int> widths, int first = 0) {
    Widths out;
    for (int w : widths)
        out.append({first++, w});
    return out;
}
const Widths kListWidths = numbered({90, 70, 110, 60, 60, 60, 60, 60, 60, 70, 60, 60, 150});
const Widths kLinesWidths = numbered({100, 145, 100, 70, 90, 90, 70, 70, 90}, 2);
const Widths kSummaryWidths = numbered({80, 120, 65, 65, 75, 75, 80, 120, 145});
const Widths kGoodsWidths = numbered({93, 70, 80, 60, 60, 65, 60, 75, 65, 65, 65, 65});
const Widths kLineListWidths = numbered({70, 80, 80, 100, 60, 60, 70, 60, 80, 70, 70, 70, 70, 100});

TcgdjcxForm* g_shown = nullptr;

QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption,
                        QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFixedSize(56, 56);
    return b;
}

ui::DataGrid* grid(QWidget* parent, const char* name, db::Dataset* ds) {
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(name);
    g->setDataset(ds);
    return g;
}

QLabel* redLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet("color: red;");
    return l;
}

// An upper grid over a 180-pixel panel: a 26-pixel caption strip, then the lower grid.
QWidget* splitPage(QWidget* parent, ui::DataGrid*& upper, ui::DataGrid*& lower, QLabel*& caption,
                   const char* upperName, const char* lowerName, const char* captionName,
                   const QString& title, db::Dataset* upperData, db::Dataset* lowerData) {
    auto* splitter = new QSplitter(Qt::Vertical, parent);
    upper = grid(splitter, upperName, upperData);
    auto* bottom = new QWidget(splitter);
    auto* strip = new QFrame(bottom);
    strip->setFixedHeight(26);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(6, 0, 6, 0);
    stripLayout->addWidget(new QLabel(title, strip));
    caption = redLabel(strip, captionName);
    stripLayout->addWidget(caption, 1);
    lower = grid(bottom, lowerName, lowerData);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    bottomLayout->addWidget(strip);
    bottomLayout->addWidget(lower, 1);
    splitter->addWidget(upper);
    splitter->addWidget(bottom);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({320, 180});
    return splitter;
}

} // namespace

TcgdjcxForm::TcgdjcxForm(QWidget* parent)
    : QDialog(parent), ADOQ_yshjhd(kelbDM().ADOQ_yshjhd), ADOQ_djmxdjh(kelbDM().ADOQ_djmxdjh),
      ADOQ_jhdhz(kelbDM().ADOQ_jhdhz), ADOQ_jhdhzX(kelbDM().ADOQ_jhdhzX), ADOQ_jhdhzmx(kelbDM().ADOQ_jhdhzmx),
      ADOQ_jhdmx(kelbDM().ADOQ_jhdmx), m_summary(&ADOQ_jhdhz) {
    setObjectName("cgdjcxForm");
    setWindowTitle("采购单据查询");
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* panel2 = new QFrame(this);
    panel2->setObjectName("Panel2");
    SpeedButton1 = toolButton(panel2, "SpeedButton1", "详细查找", QStyle::SP_FileDialogContentsView);
    SpeedButton2 = toolButton(panel2, "SpeedButton2", "查看单据", QStyle::SP_FileDialogDetailedView);
    SpeedButton3 = toolButton(panel2, "SpeedButton3", "打印", QStyle::SP_DialogSaveButton);
    SpeedButton4 = toolButton(panel2, "SpeedButton4", "整单退货", QStyle::SP_ArrowBack);
    SpeedButton6 = toolButton(panel2, "SpeedButton6", "退出", QStyle::SP_DialogCloseButton);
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
    Edit1->setMinimumWidth(130);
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
    strip->addWidget(new QLabel("按供货商/单据号查询：", panel6));
    strip->addWidget(Edit1, 1);
    strip->addWidget(BitBtn2);
    strip->addWidget(radios);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->addWidget(splitPage(PageControl1, DBGrid1, DBGrid2, Label4, "DBGrid1", "DBGrid2", "Label4",
                                      "单据的详细信息：", &ADOQ_yshjhd, &ADOQ_djmxdjh));
    PageControl1->addWidget(splitPage(PageControl1, DBGrid3, DBGrid4, Label6, "DBGrid3", "DBGrid4", "Label6",
                                      "商品采购明细：", &ADOQ_jhdhz, &ADOQ_jhdhzmx));
    DBGrid5 = grid(PageControl1, "DBGrid5", &ADOQ_jhdmx);
    PageControl1->addWidget(DBGrid5);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel2);
    layout->addWidget(panel6);
    layout->addWidget(PageControl1, 1);
    setFixedSize(892, 586);
    applyStartupInputMethod({Edit1});

    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { showPage(0); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { showPage(1); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { showPage(2); });
    connect(DBGrid1, &ui::DataGrid::cellClicked, this, ui::guarded([this] { chooseDocument(); }));
    connect(DBGrid3, &ui::DataGrid::cellClicked, this, ui::guarded([this] { chooseGoods(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, ui::guarded([this] { wholeReturn(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, ui::guarded([this] { viewDocument(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { printNumberOf(ADOQ_yshjhd); }));
    connect(DBGrid4, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { printNumberOf(ADOQ_jhdhzmx); }));
    connect(DBGrid5, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { printNumberOf(ADOQ_jhdmx); }));
    connect(SpeedButton3, &QToolButton::clicked, this, ui::guarded([this] { printView(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, ui::guarded([this] { detailSearch(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, &QDialog::reject);
}

TcgdjcxForm::~TcgdjcxForm() {
    if (g_shown == this) g_shown = nullptr;
}

void TcgdjcxForm::reopen(db::Dataset& ds, const db::Params& params) {
    ds.close();
    ds.setParams(params);
    ds.open();
    ds.setFilter(std::nullopt);
}

void TcgdjcxForm::layoutGrid(ui::DataGrid* g) {
    if (g == DBGrid1)
        ui::SetupGridColumns(*g, {}, kListWidths);
    else if (g == DBGrid2)
        ui::SetupGridColumns(*g, {0, 1}, kLinesWidths);
    else if (g == DBGrid3)
        ui::SetupGridColumns(*g, {}, kSummaryWidths);
    else if (g == DBGrid4)
        ui::SetupGridColumns(*g, {}, kGoodsWidths);
    else if (g == DBGrid5)
        ui::SetupGridColumns(*g, {}, kLineListWidths);
}

DocumentListView TcgdjcxForm::documentView() {
    return {&ADOQ_yshjhd, DBGrid1, kListWidths, Label4, &ADOQ_djmxdjh, DBGrid2, {0, 1}, kLinesWidths};
}

void TcgdjcxForm::prepare(int openMode) {
    const QDate today = clock::today();
    DateEdit1->setDate(today.addDays(-30));
    DateEdit2->setDate(today);
    Edit1->clear();
    RadioButton1->setChecked(true);
    Label4->clear();
    Label6->clear();

    const db::Params noRange{{"time1", kNoDay}, {"time2", kNoDay}};
    reopen(ADOQ_yshjhd, noRange);
    layoutGrid(DBGrid1);
    reopen(ADOQ_djmxdjh, {{"djh", kNoDocument}});
    layoutGrid(DBGrid2);
    ADOQ_jhdhzX.close();
    ADOQ_jhdhzX.setFilter(std::nullopt);
    m_summary = &ADOQ_jhdhz;
    DBGrid3->setDataset(m_summary);
    reopen(ADOQ_jhdhz, noRange);
    layoutGrid(DBGrid3);
    reopen(ADOQ_jhdhzmx, {{"time1", kNoDay}, {"time2", kNoDay}, {"spbh", kNoDocument}});
    layoutGrid(DBGrid4);
    reopen(ADOQ_jhdmx, noRange);
    layoutGrid(DBGrid5);

    OpenMode = openMode;
    showPage(0);
}

void TcgdjcxForm::showPage(int page) {
    PageControl1->setCurrentIndex(page);
    QRadioButton* const radios[] = {RadioButton1, RadioButton2, RadioButton3};
    if (!radios[page]->isChecked()) radios[page]->setChecked(true);
}

void TcgdjcxForm::query() {
    purchasing::BusyCursor busy;
    const QString text = Edit1->text().trimmed();
    const QString from = DateEdit1->text();
    const QString to = DateEdit2->text();
    const db::Params range{{"time1", from}, {"time2", to}};
    std::optional<db::Filter> search;
    if (!text.isEmpty())
        search =
            db::Filter::any({db::Filter::contains("供货商名称", text), db::Filter::contains("单据号", text)});

    RequeryDocumentList(documentView(), from, to, search);

    if (text.isEmpty()) {
        m_summary = &ADOQ_jhdhz;
        reopen(ADOQ_jhdhz, range);
    } else {
        m_summary = &ADOQ_jhdhzX;
        reopen(ADOQ_jhdhzX, {{"time1", from}, {"time2", to}, {"khmc", text}});
    }
    DBGrid3->setDataset(m_summary);
    layoutGrid(DBGrid3);
    if (!m_summary->isEmpty()) m_summary->first();
    showGoodsPurchases(text);

    reopen(ADOQ_jhdmx, range);
    if (search) ADOQ_jhdmx.setFilter(search);
    layoutGrid(DBGrid5);
}

// Label6 and the purchases of the current summary row; with a supplier only that supplier's.
void TcgdjcxForm::showGoodsPurchases(const QString& supplier) {
    const bool hasRow = m_summary->isOpen() && !m_summary->isEmpty() && m_summary->currentRow() >= 0;
    Label6->setText(hasRow ? m_summary->text("商品名称") : QString());
    reopen(ADOQ_jhdhzmx, {{"time1", DateEdit1->text()},
                          {"time2", DateEdit2->text()},
                          {"spbh", hasRow ? m_summary->text("商品编号") : kNoDocument}});
    if (m_summary == &ADOQ_jhdhzX) ADOQ_jhdhzmx.setFilter(db::Filter::equals("供货商名称", supplier));
    layoutGrid(DBGrid4);
}

void TcgdjcxForm::chooseDocument() {
    ShowChosenDocument(documentView());
}

void TcgdjcxForm::chooseGoods() {
    // The search box as it is now, not as it was at the last 查询.
    showGoodsPurchases(Edit1->text().trimmed());
}

QString TcgdjcxForm::selectedDocument() const {
    const db::Dataset* list = RadioButton2->isChecked()   ? &ADOQ_jhdhzmx
                              : RadioButton3->isChecked() ? &ADOQ_jhdmx
                                                          : &ADOQ_yshjhd;
    if (!list->isOpen() || list->isEmpty() || list->currentRow() < 0) return {};
    return list->text("单据号");
}

void TcgdjcxForm::wholeReturn() {
    const QString number = selectedDocument();
    if (number.isEmpty()) return;
    if (OpenMode == 1) {
        if (StartWholeReturn(number, WholeReturnMode::Fill)) accept();
    } else {
        StartWholeReturn(number, WholeReturnMode::Open);
    }
}

void TcgdjcxForm::viewDocument() {
    const QString number = selectedDocument();
    if (number.isEmpty()) return;
    PrintDocumentReport(PrintedDocument::PurchaseReceipt, number);
}

void TcgdjcxForm::printNumberOf(const db::Dataset& list) {
    if (!list.isOpen() || list.isEmpty() || list.currentRow() < 0) return;
    const QString number = list.text("单据号");
    if (number.isEmpty()) return;
    PrintDocumentReport(PrintedDocument::PurchaseReceipt, number);
}

void TcgdjcxForm::printView() {
    const reference::ReportRange range{DateEdit1->text(), DateEdit2->text()};
    if (RadioButton2->isChecked()) {
        TcgjhhzreportForm r;
        r.QuickRep1.element("QRLabel1").text = "采购进货汇总表";
        r.preview(*m_summary, &range);
    } else if (RadioButton3->isChecked()) {
        TcgjhmxreportForm r;
        r.QuickRep1.element("QRLabel1").text = "采购进货明细表";
        r.headElement(2).text = "进货单号";
        r.setFields({"开单日期"});
        r.preview(ADOQ_jhdmx, &range);
    } else {
        TwlzwghsreportForm r;
        r.QuickRep1.element("QRLabel1").text = "采购进货单据表";
        r.setFields({"开单日期", "供货商名称", "单据号", "单据类型"});
        r.preview(ADOQ_yshjhd, &range);
    }
}

void TcgdjcxForm::detailSearch() {
    OpenDocumentSearch(2, documentView(), this);
}

void TcgdjcxForm::closeLists() {
    for (db::Dataset* ds :
         {&ADOQ_yshjhd, &ADOQ_djmxdjh, &ADOQ_jhdhz, &ADOQ_jhdhzX, &ADOQ_jhdhzmx, &ADOQ_jhdmx}) {
        ds->setFilter(std::nullopt);
        ds->close();
    }
}

void TcgdjcxForm::done(int result) {
    closeLists();
    QDialog::done(result);
}

void OpenPurchaseQuery(int openMode) {
    CheckPermission("采购单据查询");
    if (g_shown) return;
    TcgdjcxForm form;
    form.prepare(openMode);
    g_shown = &form;
    struct Reset {
        ~Reset() { g_shown = nullptr; }
    } reset;
    ui::showModal(form);
}

bool IsPurchaseQueryShown() {
    return g_shown != nullptr;
}

} // namespace kelb
