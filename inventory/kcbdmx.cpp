/*
 * Shows how the stock of one goods item moved over a range of dates, with its present stock by
 * warehouse below. prepare() stores the goods code and loads both grids; each later query() has
 * build() make the ledger again for the dates in the boxes. Warehouse and document kind are then
 * filters on the opened ledger and need no rebuild. The first two letters of a document number
 * tell its kind, both for the filter menu and for choosing how a document is printed.
 */
#include "inventory/kcbdmx.h"

#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "documents/cgjhreport.h"
#include "inventory/bsby.h"
#include "inventory/docform.h"
#include "inventory/kcdb.h"
#include "inventory/stockqueries.h"
#include "inventory/waitcursor.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

namespace {

// Offered as the combo box's general choice. query() goes by position and not by this text: it
// sets a filter only for an index above 0.
const QString kAllWarehouses = QStringLiteral("所有仓库");

// The kind menu: caption and the number prefix it keeps (empty: every document).
const std::pair<const char*, const char*> kKinds[] = {
    {"所有单据", ""},     {"进货入库单", "CJ"}, {"退货出库单", "CT"}, {"销售出库单", "XS"},
    {"销售退货单", "XT"}, {"库存调拨单", "DB"}, {"商品报损单", "BS"}, {"商品报溢单", "BY"},
    {"商品拆分单", "CF"}, {"商品捆绑单", "KB"},
};

} // namespace

// The lower list is an inner join, so a stock row whose code has no goods record does not appear.
// Its :spbh parameter is bound in prepare() before the query is opened.
TkcbdmxForm::TkcbdmxForm(QWidget* parent)
    : QDialog(parent), ADODS_kcbdmx(kelbDM().mainADOC, "ADODS_kcbdmx", kStockMovementListSql),
      ADOQ_ckkcmx(
          kelbDM().mainADOC, "ADOQ_ckkcmx",
          "select k.[商品编号],g.[商品名称],k.[收货仓库] as [所在仓库],k.[数量] as [当前库存],g.[单位],"
          "g.[规格型号],g.[批准文号] from [商品库存] k join [商品信息] g on g.[商品编号]=k.[商品编号] "
          "where k.[商品编号]=:spbh") {
    setWindowTitle("库存变动明细");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", "单据过滤");
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", "查看单据");
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", "退出");
    DateEdit1 = new ui::DateEdit(this);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit2 = new ui::DateEdit(this);
    DateEdit2->setObjectName("DateEdit2");
    ComboBox1 = inventory::choiceBox(this, "ComboBox1");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "查询");
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataset(&ADODS_kcbdmx);
    DBGrid2 = new ui::DataGrid(this);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setDataset(&ADOQ_ckkcmx);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    int n = 1;
    for (const auto& [caption, prefix] : kKinds) {
        QAction* item = PopupMenu1->addAction(QString::fromUtf8(caption));
        // The names run from N1 in table order, so N2 is 进货入库单 with the prefix CJ. Inserting a
        // kind in the middle of the table renames the items after it.
        item->setObjectName(QStringLiteral("N%1").arg(n++));
        // The handler gets its own string, because a structured binding such as prefix cannot be
        // captured by a lambda before C++20.
        const QString p = QString::fromUtf8(prefix);
        connect(item, &QAction::triggered, this, ui::guarded([this, p] { filterByPrefix(p); }));
    }

    auto* tools = new QHBoxLayout;
    tools->addWidget(SpeedButton1);
    tools->addWidget(SpeedButton2);
    tools->addWidget(SpeedButton4);
    tools->addStretch(1);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("查询日期：", this));
    range->addWidget(DateEdit1);
    range->addWidget(new QLabel("至", this));
    range->addWidget(DateEdit2);
    range->addSpacing(16);
    range->addWidget(new QLabel("所在仓库：", this));
    range->addWidget(ComboBox1);
    range->addWidget(BitBtn1);
    range->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(range);
    layout->addWidget(DBGrid1, 3);
    layout->addWidget(new QLabel("  仓库库存明细：", this));
    layout->addWidget(DBGrid2, 1);
    setFixedSize(ui::designSize(900, 600));
    ui::FocusFirstInputOnShow(this);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    // popup() returns at once; the filtering is done later by the chosen item's triggered signal.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { showDocument(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { showDocument(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, &QDialog::reject);
}

// The ledger is closed while its rows are rebuilt, then opened and laid out again. GoodsCode must
// be set before the call, since the goods item is not a parameter.
void TkcbdmxForm::build(const QString& from, const QString& to) {
    inventory::WaitCursor wait;
    ADODS_kcbdmx.close();
    const inventory::LedgerBuild built =
        inventory::BuildStockMovementLedger(kelbDM().mainADOC, GoodsCode, from, to, true);
    // Drops any warehouse or kind filter of the last view, so the new ledger opens with all its
    // rows.
    ADODS_kcbdmx.setFilter(std::nullopt);
    ADODS_kcbdmx.open();
    layoutLedger();
    // Told after the ledger is open, so the rows that could be listed are already loaded when the
    // notice appears.
    if (!built.leftOut.isEmpty())
        ui::notice("以下单据的表头已不存在，其明细未列入库存变动明细：\n" + built.leftOut.join("、"));
}

void LayoutStockMovementGrid(ui::DataGrid& grid) {
    ui::SetupGridColumns(grid, {},
                         {{0, 70}, {1, 95}, {2, 95}, {3, 130}, {4, 70}, {5, 70}, {6, 70}, {7, 70}, {8, 70}});
}

void TkcbdmxForm::layoutLedger() {
    LayoutStockMovementGrid(*DBGrid1);
}

void TkcbdmxForm::prepare(const QString& goodsCode, const QString& goodsName, const QString& from,
                          const QString& to) {
    inventory::fillWarehouses(*ComboBox1, kAllWarehouses);
    // Both dates must be written as yyyy-MM-dd, since QDate::fromString() yields an invalid date
    // for other forms. The first build below uses the passed strings, not the boxes.
    DateEdit1->setDate(QDate::fromString(from, "yyyy-MM-dd"));
    DateEdit2->setDate(QDate::fromString(to, "yyyy-MM-dd"));
    ADOQ_ckkcmx.close();
    ADOQ_ckkcmx.setParam("spbh", goodsCode);
    ADOQ_ckkcmx.open();
    ui::SetupGridColumns(*DBGrid2, {}, {{0, 100}, {1, 160}, {2, 100}, {3, 100}, {4, 80}, {5, 100}, {6, 100}});
    // Has to come before build(), which reads it, and stays the same for every later query() in
    // this window.
    GoodsCode = goodsCode;
    build(from, to);
    setWindowTitle("商品库存明细表（" + goodsName + "）");
}

// The warehouse filter comes after build() because build() clears the filter. The lower grid is
// not read again, as it depends on the goods code alone and not on the dates.
void TkcbdmxForm::query() {
    build(DateEdit1->text(), DateEdit2->text());
    if (ComboBox1->currentIndex() > 0)
        ADODS_kcbdmx.setFilter(db::Filter::equals("仓库", ComboBox1->currentText()));
}

void TkcbdmxForm::filterByPrefix(const QString& prefix) {
    if (!ADODS_kcbdmx.isOpen()) return;
    // The empty prefix of 所有单据 clears the filter altogether, including a warehouse filter set by
    // query().
    ADODS_kcbdmx.setFilter(prefix.isEmpty() ? std::nullopt
                                            : std::optional(db::Filter::startsWith("单据号", prefix)));
}

void TkcbdmxForm::showDocument() {
    if (!ADODS_kcbdmx.isOpen() || ADODS_kcbdmx.isEmpty()) return;
    const QString number = ADODS_kcbdmx.text("单据号");
    // A number starting with DB, for example, is printed as a stock transfer under the
    // organisation's name, while the four purchase and sales kinds share one report. Prefixes not
    // named below, such as CF and KB, print nothing.
    const QString kind = number.left(2);
    if (kind == "CJ" || kind == "CT" || kind == "XS" || kind == "XT")
        PrintDocumentReport(number);
    else if (kind == "DB")
        PrintStoredTransfer(number, session().OrgName + "库存调拨单");
    else if (kind == "BS")
        PrintStoredLossSurplus(inventory::LossKind::Loss, number);
    else if (kind == "BY")
        PrintStoredLossSurplus(inventory::LossKind::Surplus, number);
}

// Runs however the dialog is closed, so the filter is dropped and both datasets are closed each
// time.
void TkcbdmxForm::done(int result) {
    ADODS_kcbdmx.setFilter(std::nullopt);
    ADODS_kcbdmx.close();
    ADOQ_ckkcmx.close();
    QDialog::done(result);
}

void ShowStockMovementLedger(const QString& goodsCode, const QString& goodsName, const QString& from,
                             const QString& to) {
    TkcbdmxForm form;
    form.prepare(goodsCode, goodsName, from, to);
    ui::showModal(form);
}

} // namespace kelb
