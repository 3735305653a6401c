/*
 * Lists goods that expire within a given number of days, narrows them by warehouse and name, and
 * prints the result. The window and the report work on the same dataset, kelbDM().ADODS_ypgqcx, so
 * a printout follows the rows and filter on screen. ShowExpiryWindow() calls prepare() before
 * showing the window, query() rebuilds the list on request, and done() releases the dataset.
 */
#include "inventory/gqcx.h"

#include "app/shell/expirylist.h"
#include "app/shell/kelbdm.h"
#include "inventory/docform.h"
#include "inventory/kcpdreport.h"
#include "inventory/waitcursor.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

namespace {

// The first text is the printed heading and the second the dataset field, which can differ, as
// with 有效期 and 有效期至.
const std::vector<reference::ReportColumn> kColumns = {
    {"商品编号", "商品编号", 22},     {"商品名称", "商品名称", 36}, {"产品批号", "产品批号", 20},
    {"有效期", "有效期至", 16},       {"生产厂商", "生产厂商", 34}, {"进货日期", "进货日期", 20},
    {"库存量", "库存数量", 18, true}, {"所在仓库", "所在仓库", 24},
};

} // namespace

TgqcxreportForm::TgqcxreportForm() {
    using report::Element;
    QuickRep1 = inventory::countSheet("药品过期查询", kColumns);
    QuickRep1.title.add(Element::label("QRLabel2", {0, 14, 120, 6}, {}));
    QuickRep1.summary.add(Element::label("QRLabel12", {0, 3, 60, 6}, {}));
    QuickRep1.summary.add(
        Element::label("QRLabel13", {110, 3, 30, 6}, "库存合计：").aligned(report::Align::Right));
    inventory::addSumUnder(QuickRep1, kColumns, "库存数量", "QRExpr1");
}

// The dataset is attached only while the layout is made, because rows belongs to the caller and
// QuickRep1 lives on between printouts. A closed dataset gives a record count of 0.
report::LaidOutReport TgqcxreportForm::layout(const db::Dataset& rows, const QString& days) {
    QuickRep1.element("QRLabel2").text = " 查询还有" + days + "天到期的药品";
    QuickRep1.element("QRLabel12").text =
        QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    QuickRep1.dataset = &rows;
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    QuickRep1.dataset = nullptr;
    return laidOut;
}

TgqcxForm::TgqcxForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("药品过期查询");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    ToolButton1 = ui::namedButton(this, "ToolButton1", "打印");
    ToolButton2 = ui::namedButton(this, "ToolButton2", "退出");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setMaximumWidth(60);
    ui::FilterNumericKey(Edit1, ui::NumericKeys::Digits);
    ui::EmptyEditToZero(Edit1);
    ComboBox1 = inventory::choiceBox(this, "ComboBox1");
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "查询");
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataset(&kelbDM().ADODS_ypgqcx);

    auto* tools = new QHBoxLayout;
    tools->addWidget(ToolButton1);
    tools->addWidget(ToolButton2);
    tools->addStretch(1);
    auto* query = new QHBoxLayout;
    query->addWidget(new QLabel("查询还有", this));
    query->addWidget(Edit1);
    query->addWidget(new QLabel("天到期的药品", this));
    query->addSpacing(12);
    query->addWidget(new QLabel("仓库：", this));
    query->addWidget(ComboBox1);
    query->addWidget(new QLabel("商品名称：", this));
    query->addWidget(Edit2);
    query->addWidget(BitBtn1);
    query->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(query);
    layout->addWidget(DBGrid1, 1);
    setFixedSize(ui::designSize(900, 540));
    ui::FocusFirstInputOnShow(this);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { this->query(); }));
    connect(ToolButton1, &QPushButton::clicked, this, ui::guarded([this] {
                report::ShowReportPreview(report.layout(kelbDM().ADODS_ypgqcx, Edit1->text()));
            }));
    connect(ToolButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TgqcxForm::layoutList() {
    ui::SetupGridColumns(
        *DBGrid1, {},
        {{0, 70}, {1, 118}, {2, 40}, {3, 70}, {4, 60}, {5, 60}, {6, 100}, {7, 70}, {8, 60}, {9, 60}});
}

// Opens the list as it stands; the 30 days are only a proposal, since BuildExpiryList() does not
// run until query() is called.
void TgqcxForm::prepare() {
    db::Dataset& list = kelbDM().ADODS_ypgqcx;
    list.setFilter(std::nullopt);
    list.close();
    list.open();
    layoutList();
    inventory::fillWarehouses(*ComboBox1, "所有仓库");
    Edit1->setText("30");
    Edit2->clear();
}

void TgqcxForm::query() {
    // A blank box counts as 0 days. Text that does not convert to an int, such as a number too
    // large for one, is refused before the list is touched.
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText("0");
    bool ok = false;
    const int days = Edit1->text().trimmed().toInt(&ok);
    if (!ok) {
        Edit1->setFocus();
        ui::refuse("天数不是有效的数字！");
    }
    inventory::WaitCursor wait;
    db::Dataset& list = kelbDM().ADODS_ypgqcx;
    // The dataset is closed while the list is rebuilt and then opened again, so the grid reads the
    // new rows.
    list.close();
    BuildExpiryList(days);
    list.setFilter(std::nullopt);
    list.open();
    std::vector<db::Filter> tests;
    // Index 0 is the entry 所有仓库 added by prepare(), which means no warehouse test; -1, no
    // selection, is treated alike.
    if (ComboBox1->currentIndex() > 0)
        tests.push_back(db::Filter::equals("所在仓库", ComboBox1->currentText()));
    const QString name = Edit2->text().trimmed();
    if (!name.isEmpty()) tests.push_back(db::Filter::contains("商品名称", name));
    // Both tests must hold when both are given. With neither, the filter stays cleared and the
    // full list shows.
    if (!tests.empty()) list.setFilter(db::Filter::all(std::move(tests)));
    layoutList();
}

// The dataset belongs to the shared data module and outlives this window, so its filter must not
// be left behind.
void TgqcxForm::done(int result) {
    kelbDM().ADODS_ypgqcx.setFilter(std::nullopt);
    kelbDM().ADODS_ypgqcx.close();
    QDialog::done(result);
}

// The form lives on the stack, which works because showModal() returns only after the window has
// closed.
void ShowExpiryWindow() {
    TgqcxForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
