/*
 * Shows past stocktaking lines for a range of dates, narrows them to one warehouse and prints what
 * is listed. The dates go into the dataset as query parameters, so a new range needs the list
 * reopened; the warehouse is a filter on the rows already loaded. The dialog works on a dataset
 * inside the StocktakingData it is given, so done() removes the filter and closes it. prepare()
 * has to run before the dialog is shown, since the constructor neither fills the warehouse box nor
 * opens the list.
 */
#include "inventory/lspdcx.h"

#include "app/shell/kelbdm.h"
#include "inventory/docform.h"
#include "inventory/kcpdreport.h"
#include "inventory/stocktakingdata.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelb {

namespace {
// Has to stay the first entry of ComboBox1: filterByWarehouse() recognises it by index 0, not by
// its text.
const QString kAllWarehouses = QStringLiteral("所有仓库");

// Each entry gives the heading, the field and the width; the date column, for example, prints the
// field 盘点时间. The widths add up to 190, which is also where QRLabel3 ends (100 + 90), so the
// heading labels and the table share a right edge.
const std::vector<reference::ReportColumn> kColumns = {
    {"盘点单号", "盘点单号", 24},
    {"日期", "盘点时间", 18},
    {"商品编号", "商品编号", 18},
    {"商品名称", "商品名称", 30},
    {"单位", "单位", 10},
    {"产品批号", "产品批号", 18},
    {"有效期至", "有效期至", 15},
    {"库存数量", "库存数量", 19, true},
    {"盘点数量", "盘点数量", 19, true},
    {"仓库名称", "仓库名称", 19},
};

QToolButton* toolButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}
} // namespace

TlspdcxreportForm::TlspdcxreportForm() {
    using report::Align;
    using report::Element;
    // This assigns the whole report, so it comes before the labels and sums, which would be lost
    // if added earlier.
    QuickRep1 = inventory::countSheet("历史盘点查询", kColumns);
    QuickRep1.title.add(Element::label("QRLabel2", {0, 14, 100, 6}, {}));
    QuickRep1.title.add(Element::label("QRLabel3", {100, 14, 90, 6}, {}).aligned(Align::Right));
    QuickRep1.summary.add(Element::label("QRLabel13", {0, 3, 60, 6}, {}));
    // The sum is placed by field, so the field named here has to be one of kColumns.
    inventory::addSumUnder(QuickRep1, kColumns, "库存数量", "QRExpr1");
    inventory::addSumUnder(QuickRep1, kColumns, "盘点数量", "QRExpr2");
}

// Fills the named labels, then lends the dataset to the report just for the layout. The pointer is
// reset afterwards because QuickRep1 outlives the call and the rows belong to the caller. A closed
// dataset is counted as 0 records instead of being asked for its count.
report::LaidOutReport TlspdcxreportForm::layout(const db::Dataset& rows, const QString& from,
                                                const QString& to, const QString& warehouse) {
    QuickRep1.element("QRLabel2").text = "查询日期：" + from + " 至 " + to;
    QuickRep1.element("QRLabel3").text = "仓库名称：" + warehouse + "    ";
    QuickRep1.element("QRLabel13").text =
        QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    QuickRep1.dataset = &rows;
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    QuickRep1.dataset = nullptr;
    return laidOut;
}

report::TDorpPreview* TlspdcxreportForm::preview(const db::Dataset& rows, const QString& from,
                                                 const QString& to, const QString& warehouse) {
    return report::ShowReportPreview(layout(rows, from, to, warehouse));
}

TlspdcxForm::TlspdcxForm(inventory::StocktakingData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setWindowTitle("历史盘点查询");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    ToolButton1 = toolButton(this, "ToolButton1", "打印");
    ToolButton2 = toolButton(this, "ToolButton2", "退出");
    DateEdit1 = new ui::DateEdit(this);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit2 = new ui::DateEdit(this);
    DateEdit2->setObjectName("DateEdit2");
    ComboBox1 = inventory::choiceBox(this, "ComboBox1");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "查询");
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    // The grid is bound to a dataset the dialog does not own, so the StocktakingData has to
    // outlive the dialog.
    DBGrid1->setDataset(&m_data.ADOQ_lspdcx);

    auto* tools = new QHBoxLayout;
    tools->addWidget(ToolButton1);
    tools->addWidget(ToolButton2);
    tools->addStretch(1);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("查询日期：", this));
    range->addWidget(DateEdit1);
    range->addWidget(new QLabel("至", this));
    range->addWidget(DateEdit2);
    range->addSpacing(16);
    range->addWidget(new QLabel("仓库名称：", this));
    range->addWidget(ComboBox1);
    range->addWidget(BitBtn1);
    range->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(range);
    layout->addWidget(DBGrid1, 1);
    setFixedSize(ui::designSize(900, 540));
    ui::FocusFirstInputOnShow(this);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, ui::guarded([this] { filterByWarehouse(); }));
    connect(ToolButton1, &QToolButton::clicked, this, ui::guarded([this] { print(); }));
    connect(ToolButton2, &QToolButton::clicked, this, &QDialog::reject);
    // Escape takes the same way out as the button: reject() leads to done(), which releases the
    // dataset.
    ui::EscapePresses(this, ToolButton2);
}

void TlspdcxForm::prepare() {
    {
        // Filling the box changes its current index, which would run filterByWarehouse() in the
        // middle of the refill.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItem(kAllWarehouses);
        db::Statement st(kelbDM().mainADOC, "select [仓库名称] from [仓库] order by rowid");
        while (st.next())
            ComboBox1->addItem(st.value(0).toString());
        ComboBox1->setCurrentIndex(0);
    }
    // Opened on 17 May, the range is 1 May to 17 May; on the first of a month both boxes show the
    // same day.
    const QDate today = clock::today();
    DateEdit1->setDate(QDate(today.year(), today.month(), 1));
    DateEdit2->setDate(today);
    db::Dataset& list = m_data.ADOQ_lspdcx;
    // The box has just been set back to the entry for all warehouses, so no filter may remain on
    // the list.
    list.setFilter(std::nullopt);
    list.setParams({{"time1", DateEdit1->text()}, {"time2", DateEdit2->text()}});
    list.open();
    layoutList();
}

// Widths are given by column position, so a change in the order of the query's fields has to be
// followed here.
void TlspdcxForm::layoutList() {
    ui::SetupGridColumns(*DBGrid1, {12},
                         {{0, 80},
                          {1, 70},
                          {2, 80},
                          {3, 120},
                          {4, 50},
                          {5, 80},
                          {6, 60},
                          {7, 60},
                          {8, 60},
                          {9, 60},
                          {10, 60},
                          {11, 60}});
}

// Reopens the list for the dates now in the boxes, then applies the chosen warehouse to the new
// rows, so that a change of range keeps the choice.
void TlspdcxForm::query() {
    db::Dataset& list = m_data.ADOQ_lspdcx;
    list.setParams({{"time1", DateEdit1->text()}, {"time2", DateEdit2->text()}});
    list.open();
    filterByWarehouse();
    layoutList();
}

void TlspdcxForm::filterByWarehouse() {
    db::Dataset& list = m_data.ADOQ_lspdcx;
    if (!list.isOpen()) return;
    // The old filter goes first, so index 0, or -1 for no choice, leaves the whole range listed;
    // index 1, the first real warehouse, sets a filter on its name.
    list.setFilter(std::nullopt);
    if (ComboBox1->currentIndex() > 0)
        list.setFilter(db::Filter::equals("仓库名称", ComboBox1->currentText()));
}

void TlspdcxForm::print() {
    report.preview(m_data.ADOQ_lspdcx, DateEdit1->text(), DateEdit2->text(), ComboBox1->currentText());
}

// The clean-up sits here because accepting, rejecting and closing the dialog pass through done().
// The filter is dropped before the close so that the shared dataset carries no choice into its
// next use.
void TlspdcxForm::done(int result) {
    m_data.ADOQ_lspdcx.setFilter(std::nullopt);
    m_data.ADOQ_lspdcx.close();
    QDialog::done(result);
}

} // namespace kelb
