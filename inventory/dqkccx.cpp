/*
 * Shows stock in a modal window and prints it, working on datasets that the grids display and the
 * reports read. prepare() has to run before the window is shown: it fills the boxes and opens the
 * lists, and done() drops the filters and closes them again. m_oneWarehouse decides which of two
 * stock datasets stockList() returns; printing, ledger, batches and cost correction on the first
 * tab start from that list. The statistics tab reads a table that is emptied or rebuilt while its
 * dataset is closed. A stored cost comes back through the saved callback, which reopens the list
 * it was changed from.
 */
#include "inventory/dqkccx.h"

#include "app/shell/kelbdm.h"
#include "documents/documentquery.h"
#include "inventory/categorybox.h"
#include "inventory/docform.h"
#include "inventory/docreport.h"
#include "inventory/jthck.h"
#include "inventory/kcbdmx.h"
#include "inventory/kcpdreport.h"
#include "inventory/stockqueries.h"
#include "inventory/waitcursor.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/categorytree.h"
#include "reference/spxxsz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb {

namespace {

// Only the caption of the entry: requery() and showAll() go by index 0 of the warehouse box and do
// not compare with this text, so the entry has to stay first.
const QString kAllWarehouses = QStringLiteral("所有仓库");

// The columns of both stock lists after 库存量; values are rounded to six places so that a product of two
// stored decimals shows without binary noise.
QString stockSelect(const QString& stock) {
    // arg() replaces all three %1 with the same stock expression. A null stock or price counts as
    // 0 in the two totals, while 库存量 itself stays null; a stock of 3 at a sale price of 12.5 gives
    // a 售价总值 of 37.5. layoutStock() addresses these columns by position, 0 for 商品编号 up to 13 for
    // 类别编号, so a column added or moved here must be followed there.
    return QStringLiteral(
               "g.[商品编号],g.[商品名称],%1 as [库存量],g.[销售总数],g.[最近进价] as [上次进价],"
               "g.[成本价] as [成本均价],g.[预设售价],round(ifnull(%1,0)*ifnull(g.[预设售价],0),6) as "
               "[售价总值],round(ifnull(%1,0)*ifnull(g.[成本价],0),6) as [库存总值],g.[单位],"
               "g.[规格型号],g.[生产厂商],g.[备注],g.[类别编号]")
        .arg(stock);
}

// The widths add up to 190 (20 + 34 + five of 18 + two of 23), the same span as the two 95-wide
// labels that the report sets side by side above the table. The names must match the columns of
// stockSelect().
const std::vector<reference::ReportColumn> kStockColumns = {
    {"商品编号", "商品编号", 20},       {"商品名称", "商品名称", 34},
    {"库存量", "库存量", 18, true},     {"销售总数", "销售总数", 18, true},
    {"上次进价", "上次进价", 18, true}, {"成本均价", "成本均价", 18, true},
    {"预设售价", "预设售价", 18, true}, {"售价总值", "售价总值", 23, true},
    {"库存总值", "库存总值", 23, true},
};

QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(140);
    return l;
}

QPushButton* tool(QWidget* parent, const char* name, const char* caption) {
    return ui::namedButton(parent, name, caption);
}

} // namespace

// --- Reports ---

TkcbdreportForm::TkcbdreportForm() {
    using report::Element;
    // The three labels added below start without text; layout() finds them again by name and fills
    // them for each printout.
    QuickRep1 = inventory::countSheet("库存信息表", kStockColumns);
    QuickRep1.title.add(Element::label("QRLabel2", {0, 14, 95, 6}, {}));
    QuickRep1.title.add(Element::label("QRLabel3", {95, 14, 95, 6}, {}).aligned(report::Align::Right));
    QuickRep1.summary.add(Element::label("QRLabel13", {0, 3, 54, 6}, {}));
    int n = 1;
    // Numbers the sums in list order, QRExpr1 for 库存量 to QRExpr4 for 库存总值. The three unit price
    // columns get no sum, since adding prices of different goods says nothing.
    for (const char* field : {"库存量", "销售总数", "售价总值", "库存总值"})
        inventory::addSumUnder(QuickRep1, kStockColumns, field, QStringLiteral("QRExpr%1").arg(n++));
}

// Writes warehouse, time and count into the report's own elements before laying it out. All three
// are set on each call, so one report object can be printed repeatedly without keeping text from
// the last run.
report::LaidOutReport TkcbdreportForm::layout(const db::Dataset& rows, const QString& warehouse) {
    QuickRep1.element("QRLabel2").text = "仓库名称：" + warehouse.trimmed();
    QuickRep1.element("QRLabel3").text = "打印时间：" + clock::now().toString("yyyy-MM-dd hh:mm:ss") + "    ";
    QuickRep1.element("QRLabel13").text =
        QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    return inventory::layoutDocument(QuickRep1, rows);
}

TspbdtjreportForm::TspbdtjreportForm() {
    using inventory::addBoxedRow;
    using report::Element;
    using report::fromPixels;
    // Column edges in layout pixels: goods, then the purchase and the sales groups of four each.
    const double x[] = {0, 70, 180, 235, 290, 345, 400, 465, 520, 575, 630, 705};
    // Pixel figures are converted on their way into the report: heights through fromPixels(),
    // rectangles through pixels(). The title's 64 holds the heading (0 to 34) and the line with
    // range and print time (40 to 60).
    QuickRep1.title.height = fromPixels(64);
    QuickRep1.title.add(Element::label("QRLabel1", inventory::pixels(0, 0, 705, 34), "商品变动统计")
                            .aligned(report::Align::Center)
                            .withFont({{}, 16, true}));
    QuickRep1.title.add(Element::label("QRLabel2", inventory::pixels(0, 40, 350, 20), {}));
    QuickRep1.title.add(
        Element::label("QRLabel3", inventory::pixels(355, 40, 350, 20), {}).aligned(report::Align::Right));
    // Two header rows of 22: the group captions at y 0 and the column heads at y 22. The groups
    // share edges with the columns below, so the purchase group runs from x[3] to x[7], 235 to
    // 465, over exactly four columns.
    QuickRep1.columnHeader.height = fromPixels(44);
    addBoxedRow(
        QuickRep1.columnHeader, 0, 22,
        {{{}, "商品信息", x[0], x[3]}, {{}, "商品进货统计", x[3], x[7]}, {{}, "商品销售统计", x[7], x[11]}});
    const char* heads[] = {"商品编号", "商品名称", "库存数量", "进货数量", "退货数量", "合计数量",
                           "合计金额", "销售数量", "退货数量", "合计数量", "合计金额"};
    // Runs parallel to heads: entry i of both belongs to the box from x[i] to x[i + 1]. The heads
    // repeat (退货数量 stands in both groups), but the fields must differ, as 退货数量 and 销售退货 do.
    const char* fields[] = {"商品编号", "商品名称", "库存数量", "进货数量", "退货数量", "进货合计",
                            "进货金额", "销售数量", "销售退货", "销售合计", "销售金额"};
    std::vector<inventory::Cell> headCells, details, sums;
    for (int i = 0; i < 11; ++i) {
        headCells.push_back({{}, heads[i], x[i], x[i + 1]});
        // Columns from index 2 on are figures and stand at the right; code and name stay at the
        // left.
        details.push_back(
            {QStringLiteral("QRDBText%1").arg(i + 1), fields[i], x[i], x[i + 1], true, false, i >= 2});
        // The sums start at the third column, hence i - 1: QRExpr1 lies under 库存数量 at i = 2 and
        // QRExpr9 under 销售金额 at i = 10.
        if (i >= 2)
            sums.push_back(
                {QStringLiteral("QRExpr%1").arg(i - 1), fields[i], x[i], x[i + 1], false, true, true});
    }
    addBoxedRow(QuickRep1.columnHeader, 22, 22, headCells);
    QuickRep1.detail.height = fromPixels(22);
    addBoxedRow(QuickRep1.detail, 0, 22, details);
    QuickRep1.summary.height = fromPixels(24);
    // The record count takes the width of the first two columns, 0 to 180, which have no sum. Its
    // text is empty until layout() sets it.
    sums.insert(sums.begin(), {"QRLabel23", {}, x[0], x[2]});
    addBoxedRow(QuickRep1.summary, 0, 22, sums);
}

// The two dates are used for the caption alone; the rows are printed as they stand in the dataset.
report::LaidOutReport TspbdtjreportForm::layout(const db::Dataset& rows, const QString& from,
                                                const QString& to) {
    QuickRep1.element("QRLabel2").text = "查询日期：" + from + " 至 " + to;
    QuickRep1.element("QRLabel3").text = "打印时间：" + clock::now().toString("yyyy-MM-dd hh:mm:ss") + "    ";
    // A closed dataset is reported as 0 records without being asked for its count.
    QuickRep1.element("QRLabel23").text =
        QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    return inventory::layoutDocument(QuickRep1, rows);
}

// --- The batch dialog ---

TsppcxxForm::TsppcxxForm(QWidget* parent)
    : QDialog(parent),
      ADOQ_sppcxx(kelbDM().mainADOC, "ADOQ_sppcxx",
                  "select * from [批号库存] where [商品编号]=:spbh and [库存数量]<>0 order by [产品批号]") {
    setWindowTitle("商品批次信息");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    auto* info = new QGroupBox("商品信息", this);
    Label5 = valueLabel(info, "Label5");
    Label6 = valueLabel(info, "Label6");
    Label7 = valueLabel(info, "Label7");
    Label8 = valueLabel(info, "Label8");
    auto* grid = new QGridLayout(info);
    grid->addWidget(new QLabel("商品编号：", info), 0, 0);
    grid->addWidget(Label5, 0, 1);
    grid->addWidget(new QLabel("商品名称：", info), 0, 2);
    grid->addWidget(Label6, 0, 3);
    grid->addWidget(new QLabel("单    位：", info), 1, 0);
    grid->addWidget(Label7, 1, 1);
    grid->addWidget(new QLabel("规格型号：", info), 1, 2);
    grid->addWidget(Label8, 1, 3);
    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName("GroupBox2");
    DBGrid1 = new ui::DataGrid(GroupBox2);
    DBGrid1->setObjectName("DBGrid1");
    // Bound once while the query is still closed; openBatches() supplies the goods code and opens
    // it for each showing.
    DBGrid1->setDataset(&ADOQ_sppcxx);
    auto* inner = new QVBoxLayout(GroupBox2);
    inner->addWidget(DBGrid1);
    BitBtn1 = ui::namedButton(this, "BitBtn1", "退出");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(GroupBox2, 1);
    layout->addLayout(ui::buttonRow({BitBtn1}));
    setFixedSize(ui::designSize(640, 440));
    // reject() ends in done(), as closing the window by its frame or with Escape does, so the
    // query is closed on these ways out too.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

// The goods code goes into the query as a parameter, so the query is closed first and opened again
// with the new value. The warehouse is applied afterwards as a filter on the opened rows; an empty
// warehouse leaves the batches of all warehouses in view.
void TsppcxxForm::openBatches(const QString& code, const QString& warehouse) {
    ADOQ_sppcxx.close();
    ADOQ_sppcxx.setFilter(std::nullopt);
    ADOQ_sppcxx.setParam("spbh", code);
    ADOQ_sppcxx.open();
    if (!warehouse.isEmpty()) ADOQ_sppcxx.setFilter(db::Filter::equals("仓库名称", warehouse));
    // The third column of 批号库存 is the warehouse.
    ui::SetupGridColumns(*DBGrid1, {2}, {{0, 70}, {1, 120}, {3, 70}, {4, 70}, {5, 70}, {6, 70}});
}

// Leaves the query closed and unfiltered, because the same dialog object is shown again for the
// next goods item.
void TsppcxxForm::done(int result) {
    ADOQ_sppcxx.setFilter(std::nullopt);
    ADOQ_sppcxx.close();
    QDialog::done(result);
}

// --- The cost dialog ---

TxgjjForm::TxgjjForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("修改商品成本价");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    Label7 = valueLabel(this, "Label7");
    Label8 = valueLabel(this, "Label8");
    Label9 = valueLabel(this, "Label9");
    Label10 = valueLabel(this, "Label10");
    Label11 = valueLabel(this, "Label11");
    CurrencyEdit1 = new ui::CurrencyEdit(this);
    CurrencyEdit1->setObjectName("CurrencyEdit1");
    // Three decimals here agree with the rounding in save(), while the label beside it shows the
    // present cost with four.
    CurrencyEdit1->setDecimals(3);
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    auto* grid = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {
        {"商品编号：", Label7},  {"商品名称：", Label8},  {"单    位：", Label9},
        {"规格型号：", Label10}, {"成本均价：", Label11}, {"新成本价：", CurrencyEdit1},
    };
    // The count must equal the number of entries in rows; the grid row follows the position in
    // that array.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(rows[i].first, this), i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    layout->addWidget(new QLabel("（注意：因为成本均价是由软件累计计算得到，在计算销售利润时会\n"
                                 "用到。所以，商品成本均价不建议经常手动修改。）",
                                 this));
    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    ui::SetMainButton(this, BitBtn1);
    ui::EscapePresses(this, BitBtn2);
    // The button goes to save() and not straight to accept(), so the dialog closes only once
    // save() has run to its end.
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the exact cost for the comparison in save() and hands the same unrounded value to the box.
// It has to be called before each showing, or save() would compare with the cost of the item shown
// before.
void TxgjjForm::setCost(const Decimal& cost) {
    m_cost = cost;
    Label11->setText(cost.toString(4));
    CurrencyEdit1->setValue(cost);
}

void TxgjjForm::save() {
    const Decimal cost = ui::checkedNumber(CurrencyEdit1, "新成本价");
    // An untouched box still holds the stored cost exactly: nothing to write, nothing rounded.
    if (cost != m_cost) {
        // Label7 is more than display: its text is the key of the goods item to update, so the
        // opener must fill it before showing the dialog.
        inventory::setCostPrice(kelbDM().mainADOC, Label7->text(), cost.rounded(3));
        // The callback is optional, and calling an empty std::function would throw. It runs before
        // accept(), so the list behind is already reopened when the dialog closes.
        if (saved) saved(OpenMode, WarehouseName);
    }
    accept();
}

// --- The current-stock window ---

TdqkccxForm::TdqkccxForm(QWidget* parent)
    : QDialog(parent), ADODS_kcbdtj(kelbDM().mainADOC, "ADODS_kcbdtj"),
      ADOQ_kcbdtjX(
          kelbDM().mainADOC, "ADOQ_kcbdtjX",
          "select " + stockSelect("k.[数量]") +
              " from [商品库存] k join [商品信息] g on g.[商品编号]=k.[商品编号] where k.[收货仓库]=:ckmc "
              "order by k.[商品编号]"),
      ADODS_spbdtj(kelbDM().mainADOC, "ADODS_spbdtj", "select * from [商品变动统计] order by [商品编号]") {
    setWindowTitle("当前库存查询");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    // 库存变动情况
    auto* stock = new QWidget(PageControl1);
    ComboBox1 = inventory::choiceBox(stock, "ComboBox1");
    Edit1 = new QLineEdit(stock);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(stock);
    Edit2->setObjectName("Edit2");
    BitBtn2 = ui::namedButton(stock, "BitBtn2", "查询");
    CheckBox1 = new QCheckBox("不显示库存为零的商品", stock);
    CheckBox1->setObjectName("CheckBox1");
    SpeedButton2 = tool(stock, "SpeedButton2", "全部");
    SpeedButton3 = tool(stock, "SpeedButton3", "查看明细");
    SpeedButton4 = tool(stock, "SpeedButton4", "打印");
    SpeedButton5 = tool(stock, "SpeedButton5", "进货参考");
    SpeedButton6 = tool(stock, "SpeedButton6", "退货参考");
    SpeedButton7 = tool(stock, "SpeedButton7", "库存批次");
    SpeedButton1 = tool(stock, "SpeedButton1", "修改均价");
    SpeedButton9 = tool(stock, "SpeedButton9", "退出");
    DBGrid1 = new ui::DataGrid(stock);
    DBGrid1->setObjectName("DBGrid1");
    auto* stockTools = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7,
                           SpeedButton1, SpeedButton9})
        stockTools->addWidget(b);
    stockTools->addStretch(1);
    auto* stockQuery = new QHBoxLayout;
    stockQuery->addWidget(new QLabel("仓库名称：", stock));
    stockQuery->addWidget(ComboBox1);
    stockQuery->addWidget(new QLabel("商品类别：", stock));
    stockQuery->addWidget(Edit1);
    stockQuery->addWidget(new QLabel("商品名称：", stock));
    stockQuery->addWidget(Edit2);
    stockQuery->addWidget(BitBtn2);
    stockQuery->addWidget(CheckBox1);
    stockQuery->addStretch(1);
    auto* stockLayout = new QVBoxLayout(stock);
    stockLayout->addLayout(stockTools);
    stockLayout->addLayout(stockQuery);
    stockLayout->addWidget(DBGrid1, 1);
    PageControl1->addTab(stock, "库存变动情况");

    // 商品变动情况
    auto* stats = new QWidget(PageControl1);
    DateEdit1 = new ui::DateEdit(stats);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit2 = new ui::DateEdit(stats);
    DateEdit2->setObjectName("DateEdit2");
    Edit3 = new QLineEdit(stats);
    Edit3->setObjectName("Edit3");
    BitBtn4 = ui::namedButton(stats, "BitBtn4", "查询");
    SpeedButton10 = tool(stats, "SpeedButton10", "查看明细");
    SpeedButton11 = tool(stats, "SpeedButton11", "打印");
    SpeedButton13 = tool(stats, "SpeedButton13", "退出");
    DBGrid2 = new ui::DataGrid(stats);
    DBGrid2->setObjectName("DBGrid2");
    // This grid keeps one dataset for its whole life, whereas DBGrid1 is switched between the two
    // stock lists in requery().
    DBGrid2->setDataset(&ADODS_spbdtj);
    auto* statsTools = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton10, SpeedButton11, SpeedButton13})
        statsTools->addWidget(b);
    statsTools->addStretch(1);
    auto* statsQuery = new QHBoxLayout;
    statsQuery->addWidget(new QLabel("统计时间：", stats));
    statsQuery->addWidget(DateEdit1);
    statsQuery->addWidget(new QLabel("至", stats));
    statsQuery->addWidget(DateEdit2);
    statsQuery->addWidget(new QLabel("商品编号或名称：", stats));
    statsQuery->addWidget(Edit3);
    statsQuery->addWidget(BitBtn4);
    statsQuery->addStretch(1);
    auto* statsLayout = new QVBoxLayout(stats);
    statsLayout->addLayout(statsTools);
    statsLayout->addLayout(statsQuery);
    statsLayout->addWidget(DBGrid2, 1);
    PageControl1->addTab(stats, "商品变动情况");

    // 商品信息查询
    auto* goods = new QWidget(PageControl1);
    Edit4 = new QLineEdit(goods);
    Edit4->setObjectName("Edit4");
    TreeView1 = new reference::CategoryTree(goods);
    TreeView1->setObjectName("TreeView1");
    Edit5 = new QLineEdit(goods);
    Edit5->setObjectName("Edit5");
    Edit5->setPlaceholderText("（输入商品编号、名称、简拼查询）");
    CheckBox2 = new QCheckBox("显示禁用商品", goods);
    CheckBox2->setObjectName("CheckBox2");
    DBGrid3 = new ui::DataGrid(goods);
    DBGrid3->setObjectName("DBGrid3");
    auto* categories = new QGroupBox("类别信息", goods);
    auto* categoriesLayout = new QVBoxLayout(categories);
    auto* categorySearch = new QHBoxLayout;
    categorySearch->addWidget(new QLabel("类别名称：", categories));
    categorySearch->addWidget(Edit4);
    categoriesLayout->addLayout(categorySearch);
    categoriesLayout->addWidget(TreeView1, 1);
    auto* list = new QGroupBox("商品列表", goods);
    auto* listLayout = new QVBoxLayout(list);
    auto* goodsSearch = new QHBoxLayout;
    goodsSearch->addWidget(new QLabel("商品信息查询：", list));
    goodsSearch->addWidget(Edit5, 1);
    goodsSearch->addWidget(CheckBox2);
    listLayout->addLayout(goodsSearch);
    listLayout->addWidget(DBGrid3, 1);
    auto* splitter = new QSplitter(goods);
    splitter->addWidget(categories);
    splitter->addWidget(list);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 740});
    auto* goodsLayout = new QVBoxLayout(goods);
    goodsLayout->addWidget(splitter);
    PageControl1->addTab(goods, "商品信息查询");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    setFixedSize(ui::designSize(1000, 620));

    // The root entry has to yield -1, the value of CategoryId that requery() takes as no category
    // test.
    Panel7 = new reference::CategoryPicker(reference::RootPick::AllAsMinus1, stock);
    Panel7->setObjectName("Panel7");
    // TreeView1 and BitBtn4 already name controls of this window. The picker's controls get other
    // object names so that a lookup by name does not meet two of them.
    Panel7->TreeView1->setObjectName("TreeView2");
    Panel7->BitBtn3->setObjectName("BitBtn1");
    Panel7->BitBtn4->setObjectName("BitBtn5");
    new inventory::CategoryBox(Edit1, Panel7, stock);
    // Both dialogs are children of this window, deleted with it and reused for each showing; that
    // is why their labels are refilled each time before they open.
    batchForm = new TsppcxxForm(this);
    costForm = new TxgjjForm(this);
    costForm->saved = [this](int mode, const QString& warehouse) { costSaved(mode, warehouse); };
    ui::FocusFirstInputOnShow(this);

    // The filter goes by CategoryId, not by the text of Edit1, which just shows the choice. The id
    // must therefore be set before requery() runs.
    connect(Panel7, &reference::CategoryPicker::picked, this, [this](qint32 id, const QString& caption) {
        CategoryId = id;
        Edit1->setText(caption);
        ui::runGuarded([this] { requery(); });
    });
    // The picker lies on the first tab. If it were left open, it would vanish with that page and
    // reappear when the user comes back.
    connect(PageControl1, &QTabWidget::currentChanged, Panel7, &QWidget::hide);
    // activated reports the user's choice and not setCurrentIndex(), just as clicked on the check
    // boxes ignores setChecked(). prepare() and showAll() can thus reset the controls without
    // starting a query for each.
    connect(ComboBox1, &QComboBox::activated, this, ui::guarded([this] { requery(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { requery(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, ui::guarded([this] { requery(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { showAll(); }));
    // stockList() is evaluated at the click, so the ledger follows whichever list is in use then.
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] { showLedger(stockList()); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { showLedger(stockList()); }));
    connect(SpeedButton4, &QPushButton::clicked, this, ui::guarded([this] {
                report::ShowReportPreview(stockReport.layout(stockList(), ComboBox1->currentText()));
            }));
    connect(SpeedButton5, &QPushButton::clicked, this, ui::guarded([] { OpenReferenceLists(0); }));
    connect(SpeedButton6, &QPushButton::clicked, this, ui::guarded([] { OpenReferenceLists(1); }));
    connect(SpeedButton7, &QPushButton::clicked, this, ui::guarded([this] { showBatches(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, ui::guarded([this] { changeCost(); }));
    connect(SpeedButton9, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { buildStats(); }));
    connect(SpeedButton10, &QPushButton::clicked, this, ui::guarded([this] { showLedger(ADODS_spbdtj); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this,
            ui::guarded([this] { showLedger(ADODS_spbdtj); }));
    connect(SpeedButton11, &QPushButton::clicked, this, ui::guarded([this] {
                report::ShowReportPreview(
                    statsReport.layout(ADODS_spbdtj, DateEdit1->text(), DateEdit2->text()));
            }));
    connect(SpeedButton13, &QPushButton::clicked, this, &QDialog::reject);

    // The goods list belongs to kelbDM(), not to this window. Capturing the reference by reference
    // binds the lambdas to the dataset itself, so they remain valid after the constructor has
    // returned.
    db::Dataset& goodsList = kelbDM().ADODS_spxx;
    connect(TreeView1, &reference::CategoryTree::pressedAt, this, [this, &goodsList](const QPoint& pos) {
        ui::runGuarded([&] { reference::FilterGoodsByCategory(*TreeView1, pos, goodsList); });
    });
    connect(Edit4, &QLineEdit::returnPressed, this, ui::guarded([this, &goodsList] {
                reference::SelectCategoryByText(*Edit4, *TreeView1, goodsList);
            }));
    // Filters at each change of the text, including one made by code such as the clear() in
    // prepare().
    connect(Edit5, &QLineEdit::textChanged, this,
            ui::guarded([this, &goodsList] { reference::FilterGoodsByText(*Edit5, goodsList); }));
    connect(CheckBox2, &QCheckBox::clicked, this, ui::guarded([this, &goodsList] {
                // The explicit optional is needed because std::nullopt and a plain Filter have no
                // common type for the conditional.
                goodsList.setFilter(CheckBox2->isChecked()
                                        ? std::nullopt
                                        : std::optional<db::Filter>(reference::enabledGoods()));
            }));
}

// Positions follow the column order of stockSelect(). The two layouts differ in two widths: after
// a cost change 商品名称 has 150 instead of 120 and 规格型号 100 instead of 80.
void TdqkccxForm::layoutStock(bool afterCostChange) {
    // 类别编号, the last column, is hidden.
    if (afterCostChange)
        ui::SetupGridColumns(*DBGrid1, {13},
                             {{0, 80},
                              {1, 150},
                              {2, 60},
                              {3, 60},
                              {4, 60},
                              {5, 60},
                              {6, 60},
                              {7, 70},
                              {8, 70},
                              {9, 60},
                              {10, 100},
                              {11, 120},
                              {12, 150}});
    else
        ui::SetupGridColumns(*DBGrid1, {13},
                             {{0, 80},
                              {1, 120},
                              {2, 60},
                              {3, 60},
                              {4, 60},
                              {5, 60},
                              {6, 60},
                              {7, 70},
                              {8, 70},
                              {9, 60},
                              {10, 80},
                              {11, 120},
                              {12, 150}});
}

void TdqkccxForm::layoutStats() {
    // Runs after each opening of the statistics dataset, in prepare() and in buildStats(). No
    // column is hidden here.
    ui::SetupGridColumns(*DBGrid2, {},
                         documents::NumberedWidths({70, 95, 50, 70, 60, 60, 60, 60, 60, 60, 60, 60, 60}));
}

// Brings controls, flags and datasets to the starting state together, so that what the boxes show
// agrees with what the lists contain. done() closes the lists, hence this must run again before
// another showing.
void TdqkccxForm::prepare() {
    inventory::WaitCursor wait;
    reference::LoadCategoryTree(*TreeView1);
    inventory::fillWarehouses(*ComboBox1, kAllWarehouses);
    Edit1->setText(reference::kRootCaption);
    // Setting the text of Edit1 does not touch the id, so both are reset side by side.
    CategoryId = -1;
    // Clearing a filled Edit5 fires its textChanged handler, which filters the goods list; the
    // filter for that list is set further down and so has the last word.
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5})
        e->clear();
    // One reading of the clock serves both boxes. Opened on 17 May, the range is 1 May to 17 May;
    // on the first of a month both dates are the same.
    const QDate today = clock::today();
    DateEdit1->setDate(QDate(today.year(), today.month(), 1));
    DateEdit2->setDate(today);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);

    // Must agree with the first entry of the warehouse box, since stockList() goes by this flag
    // and not by the box.
    m_oneWarehouse = false;
    ADOQ_kcbdtjX.close();
    // The total stock comes from the goods table itself, without a join to 商品库存, so an item with
    // no stock row in any warehouse is listed as well. The one-warehouse query uses an inner join
    // and leaves such items out.
    ADODS_kcbdtj.setSql("select " + stockSelect("g.[库存数量]") + " from [商品信息] g order by g.[商品编号]");
    ADODS_kcbdtj.setFilter(std::nullopt);
    ADODS_kcbdtj.open();
    DBGrid1->setDataset(&ADODS_kcbdtj);
    layoutStock();

    ADODS_spbdtj.close();
    // Empties the whole statistics table so that the second tab starts without rows of an earlier
    // query. The dataset is closed before and opened after, so the grid reads the emptied table.
    kelbDM().mainADOC.exec("delete from [商品变动统计]");
    ADODS_spbdtj.open();
    layoutStats();

    db::Dataset& goods = kelbDM().ADODS_spxx;
    goods.close();
    // The filter is in place before the list opens and matches the unchecked CheckBox2: disabled
    // goods stay out until the user asks for them.
    goods.setFilter(reference::enabledGoods());
    goods.open();
    DBGrid3->setDataset(&goods);
    reference::LayoutGoodsGrid(*DBGrid3);

    Panel7->hide();
    PageControl1->setCurrentIndex(0);
}

// Chooses the list, then narrows it. The one-warehouse query is run afresh for the chosen name;
// the all-warehouse list stays open and merely gets a new filter, so its rows date from prepare()
// or the last cost change made in it.
void TdqkccxForm::requery() {
    inventory::WaitCursor wait;
    // Index 0 is the entry for all warehouses; an empty box, with index -1, counts as all too.
    m_oneWarehouse = ComboBox1->currentIndex() > 0;
    if (m_oneWarehouse) {
        ADOQ_kcbdtjX.close();
        ADOQ_kcbdtjX.setParam("ckmc", ComboBox1->currentText());
        ADOQ_kcbdtjX.open();
    }
    db::Dataset& list = stockList();
    DBGrid1->setDataset(&list);
    std::vector<db::Filter> tests;
    if (CategoryId != -1) tests.push_back(db::Filter::equals("类别编号", CategoryId));
    // A name of nothing but blanks becomes empty and adds no test.
    const QString name = Edit2->text().trimmed();
    if (!name.isEmpty()) tests.push_back(db::Filter::contains("商品名称", name));
    // Hides a stock of exactly 0; an item with negative stock stays in the list.
    if (CheckBox1->isChecked()) tests.push_back(db::Filter::notEquals("库存量", 0));
    // The tests must hold together: category 7 with the name "ab" leaves goods that are in that
    // category and also contain the text. With no test, the old filter is taken off.
    list.setFilter(tests.empty() ? std::nullopt : std::optional(db::Filter::all(std::move(tests))));
    layoutStock();
}

// Changing the box from code does not fire activated, so the list is rebuilt once, by the call at
// the end. CheckBox1 keeps its state, and goods without stock stay hidden if it is checked.
void TdqkccxForm::showAll() {
    ComboBox1->setCurrentIndex(0);
    Edit1->setText(reference::kRootCaption);
    Edit2->clear();
    CategoryId = -1;
    requery();
}

// Works on the current row of the given dataset and does nothing when there is none. The range
// comes from the date boxes of the statistics tab even when the call comes from the stock list.
void TdqkccxForm::showLedger(const db::Dataset& rows) {
    if (!rows.isOpen() || rows.isEmpty()) return;
    ShowStockMovementLedger(rows.text("商品编号"), rows.text("商品名称"), DateEdit1->text(),
                            DateEdit2->text());
}

void TdqkccxForm::showBatches() {
    db::Dataset& list = stockList();
    if (!list.isOpen() || list.isEmpty()) return;
    TsppcxxForm& f = *batchForm;
    f.Label5->setText(list.text("商品编号"));
    f.Label6->setText(list.text("商品名称"));
    f.Label7->setText(list.text("单位"));
    f.Label8->setText(list.text("规格型号"));
    // An empty warehouse asks for the batches of all warehouses. The query has to be open before
    // showModal(), since the dialog does not open it by itself.
    f.openBatches(list.text("商品编号"), m_oneWarehouse ? ComboBox1->currentText() : QString());
    f.GroupBox2->setTitle("该商品批次信息（仓库名称：" + ComboBox1->currentText() + "）");
    ui::showModal(f);
}

// Fills the dialog from the current row before showing it: Label7 is the key save() writes to, and
// setCost() sets the value it compares with.
void TdqkccxForm::changeCost() {
    db::Dataset& list = stockList();
    if (!list.isOpen() || list.isEmpty()) return;
    TxgjjForm& f = *costForm;
    f.Label7->setText(list.text("商品编号"));
    f.Label8->setText(list.text("商品名称"));
    f.Label9->setText(list.text("单位"));
    f.Label10->setText(list.text("规格型号"));
    f.setCost(Decimal::fromVariant(list.value("成本均价")));
    // Remembers which list the row came from; the pair travels back through saved to costSaved(),
    // which reopens that list.
    f.OpenMode = m_oneWarehouse ? 2 : 1;
    f.WarehouseName = m_oneWarehouse ? ComboBox1->currentText() : QString();
    ui::showModal(f);
}

// The total at cost is computed in the query, so the list is closed and opened to show it anew.
// Mode 1 reopens the all-warehouse list, mode 2 the one-warehouse list with its parameter set
// again, and another mode leaves both alone. The current row is then the first one, not the item
// just changed.
void TdqkccxForm::costSaved(int openMode, const QString& warehouse) {
    db::Dataset* list = nullptr;
    if (openMode == 1) {
        list = &ADODS_kcbdtj;
    } else if (openMode == 2) {
        list = &ADOQ_kcbdtjX;
        list->setParam("ckmc", warehouse);
    }
    if (!list) return;
    list->close();
    list->open();
    list->first();
    layoutStock(true);
}

// The query of ADODS_spbdtj is fixed, so the range and the goods text take effect only through the
// rebuilt table. The dataset is closed during the rebuild and opened afterwards to read the new
// rows.
void TdqkccxForm::buildStats() {
    inventory::WaitCursor wait;
    ADODS_spbdtj.close();
    inventory::BuildGoodsChangeStats(kelbDM().mainADOC, DateEdit1->text(), DateEdit2->text(), Edit3->text());
    ADODS_spbdtj.open();
    layoutStats();
}

void TdqkccxForm::done(int result) {
    // The goods list outlives this window, so its filter must come off here or its next user would
    // inherit it. The other three are members and are left closed for a later prepare().
    for (db::Dataset* d : {&ADODS_kcbdtj, &ADOQ_kcbdtjX, &ADODS_spbdtj, &kelbDM().ADODS_spxx}) {
        d->setFilter(std::nullopt);
        d->close();
    }
    Panel7->hide();
    QDialog::done(result);
}

void OpenCurrentStock() {
    // The window lives on the stack for one showing; its two child dialogs and its own datasets go
    // with it on return.
    TdqkccxForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
