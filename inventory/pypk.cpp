/*
 * Lists the goods a stocktaking left uncounted and prints the list. The dialog does not work out
 * the rows: they have to be built before openList() opens the dataset, as
 * TsppdForm::showUncounted() does. Printing hands the same dataset to the report form, which fills
 * its labels and lays out the rows for the preview.
 */
#include "inventory/pypk.h"

#include "inventory/kcpdreport.h"
#include "inventory/stocktakingdata.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

namespace {
// The widths add up to 190, as on the history sheet. The last column is headed 所在仓库 but reads the
// field 仓库名称.
const std::vector<reference::ReportColumn> kColumns = {
    {"商品编号", "商品编号", 22},       {"商品名称", "商品名称", 38}, {"单位", "单位", 12},
    {"规格型号", "规格型号", 26},       {"产品批号", "产品批号", 22}, {"有效期至", "有效期至", 18},
    {"库存数量", "库存数量", 24, true}, {"所在仓库", "仓库名称", 28},
};
} // namespace

TpypkreportForm::TpypkreportForm() {
    using report::Element;
    // Replaces the whole report, so the two extra labels have to be added after it.
    QuickRep1 = inventory::countSheet("未盘商品信息", kColumns);
    QuickRep1.title.add(Element::label("QRLabel2", {0, 14, 90, 6}, {}));
    QuickRep1.summary.add(Element::label("QRLabel11", {0, 3, 60, 6}, {}));
}

// The date is the day of printing, not that of the count. The report holds the dataset only while
// the layout runs, because the rows belong to the caller, and a closed dataset gives a count of 0.
report::LaidOutReport TpypkreportForm::layout(const db::Dataset& rows) {
    QuickRep1.element("QRLabel2").text = "打印日期：" + clock::today().toString("yyyy-MM-dd");
    QuickRep1.element("QRLabel11").text =
        QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    QuickRep1.dataset = &rows;
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    QuickRep1.dataset = nullptr;
    return laidOut;
}

report::TDorpPreview* TpypkreportForm::preview(const db::Dataset& rows) {
    return report::ShowReportPreview(layout(rows));
}

TpypkForm::TpypkForm(inventory::StocktakingData& data, QWidget* parent) : QDialog(parent), m_data(data) {
    setWindowTitle("盘盈盘亏");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    GroupBox1 = new QGroupBox("未盘商品列表", this);
    GroupBox1->setObjectName("GroupBox1");
    DBGrid1 = new ui::DataGrid(GroupBox1);
    DBGrid1->setObjectName("DBGrid1");
    // Binding does not open the dataset; the grid gets its rows from openList(), called before the
    // dialog is shown.
    DBGrid1->setDataset(&m_data.ADODS_wpsp);
    auto* inner = new QVBoxLayout(GroupBox1);
    inner->addWidget(DBGrid1);
    BitBtn1 = ui::namedButton(this, "BitBtn1", "打印");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "返回");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    setFixedSize(ui::designSize(760, 480));

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { report.preview(m_data.ADODS_wpsp); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
}

// The column widths are set after the dataset is open, and go by column position.
void TpypkForm::openList() {
    m_data.ADODS_wpsp.open();
    ui::SetupGridColumns(*DBGrid1, {},
                         {{0, 80}, {1, 130}, {2, 60}, {3, 80}, {4, 70}, {5, 70}, {6, 70}, {7, 80}});
}

// Releases the shared dataset on every way out, so the next openList() reads the rows afresh.
void TpypkForm::done(int result) {
    m_data.ADODS_wpsp.close();
    QDialog::done(result);
}

} // namespace kelb
