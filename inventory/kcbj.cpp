/*
 * Lists the goods whose stock has fallen to their lower limit and lets the user see one item's
 * movements, change its limit or preview the list for printing. OpenStockAlerts prepares the
 * window and runs it modally; a click on an alert row or the query button leads to buildMovements,
 * which refills 库存变动明细 and reads it into the lower grid. changeLimit fills the lower-limit dialog
 * from the selected row, and the dialog's save calls back through saved into limitChanged, which
 * reloads both lists. 库存变动明细 is a working table shared with the ledger window, so it is emptied
 * before each build here.
 */
#include "inventory/kcbj.h"

#include "app/shell/kelbdm.h"
#include "inventory/docform.h"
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

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

namespace {

// The first string is the printed heading, the second the field of the alert query, so 最低库存 prints
// as 库存下限. The widths add up to 24+40+12+26+22+22+44 = 190, which is also where the right-aligned
// QRLabel2 ends (90 + 100).
const std::vector<reference::ReportColumn> kAlertColumns = {
    {"商品编号", "商品编号", 24}, {"商品名称", "商品名称", 40},       {"单位", "单位", 12},
    {"产品规格", "产品规格", 26}, {"当前库存", "当前库存", 22, true}, {"库存下限", "最低库存", 22, true},
    {"生产厂商", "生产厂商", 44},
};

QLabel* valueLabel(QWidget* parent, const char* name, const char* colour) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(150);
    l->setStyleSheet(QStringLiteral("color: %1").arg(colour));
    return l;
}

} // namespace

// --- The printed list ---

TkcbjreportForm::TkcbjreportForm() {
    using report::Element;
    QuickRep1 = inventory::countSheet("库存报警商品", kAlertColumns);
    // countSheet has removed the list's own time label, so the print time gets a label here. Both
    // added labels stay empty until layout fills them.
    QuickRep1.title.add(Element::label("QRLabel2", {90, 14, 100, 6}, {}).aligned(report::Align::Right));
    QuickRep1.summary.add(Element::label("QRLabel7", {0, 3, 60, 6}, {}));
}

report::LaidOutReport TkcbjreportForm::layout(const db::Dataset& rows) {
    QuickRep1.element("QRLabel2").text = "打印时间：" + clock::now().toString("yyyy-MM-dd hh:mm:ss") + "    ";
    QuickRep1.element("QRLabel7").text =
        QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    // The report borrows the caller's rows for the layout alone. The pointer is cleared afterwards
    // because this object outlives the call and must not go on pointing at a dataset it does not
    // own.
    QuickRep1.dataset = &rows;
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    QuickRep1.dataset = nullptr;
    return laidOut;
}

// --- The lower-limit dialog ---

TkcbjxgspForm::TkcbjxgspForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("修改商品库存下限");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    auto* group = new QGroupBox("商品信息", this);
    Label1 = valueLabel(group, "Label1", "blue");
    Label2 = valueLabel(group, "Label2", "red");
    Label3 = valueLabel(group, "Label3", "blue");
    Label4 = valueLabel(group, "Label4", "blue");
    Label5 = valueLabel(group, "Label5", "blue");
    Label6 = valueLabel(group, "Label6", "blue");
    Label7 = valueLabel(group, "Label7", "red");
    Label8 = valueLabel(group, "Label8", "red");
    Label9 = valueLabel(group, "Label9", "blue");
    const std::pair<const char*, QLabel*> rows[] = {
        {"商品编号：", Label1}, {"商品名称：", Label2}, {"规格型号：", Label3},
        {"单    位：", Label4}, {"生产厂商：", Label5}, {"批准文号：", Label6},
        {"当前库存：", Label7}, {"库存下限：", Label8}, {"备    注：", Label9},
    };
    auto* grid = new QGridLayout(group);
    // Two caption and value pairs share a line: i = 3 goes to row 1, columns 2 and 3, while the
    // ninth pair (i = 8) stands alone in row 4, columns 0 and 1.
    for (int i = 0; i < 9; ++i) {
        grid->addWidget(new QLabel(rows[i].first, group), i / 2, (i % 2) * 2);
        grid->addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    ui::FilterNumericKey(Edit1);
    ui::EmptyEditToZero(Edit1);
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "退出");
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel("新库存下限：", this));
    entry->addWidget(Edit1);
    entry->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(entry);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    ui::SetMainButton(this, BitBtn1);
    ui::EscapePresses(this, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Stores the limit under the goods number read back from Label1, so changeLimit must have filled
// the labels first. A blank entry counts as 0. saved runs before accept, so the alert window has
// already reloaded its lists when this dialog closes.
void TkcbjxgspForm::save() {
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText("0");
    const Decimal limit =
        ui::checkedNumber(Edit1, "新库存下限", inventory::kQuantityDecimals, ui::Sign::NotNegative);
    inventory::setLowerStockLimit(kelbDM().mainADOC, Label1->text(), limit);
    if (saved) saved();
    accept();
}

// --- The alert window ---

TkcbjForm::TkcbjForm(QWidget* parent)
    : QDialog(parent),
      ADODS_kcbj(
          kelbDM().mainADOC, "ADODS_kcbj",
          "select [商品编号],[商品名称],[单位],[规格型号] as [产品规格],[生产厂商],[预设售价] as [单价],"
          "[库存数量] as [当前库存],[最低库存] from [商品信息] where [库存数量]<=[最低库存] "
          "order by [商品编号]"),
      ADODS_kcbdmx(kelbDM().mainADOC, "ADODS_kcbdmx", kStockMovementListSql) {
    setWindowTitle("库存报警查询");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", "修改商品");
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", "打印");
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", "进货参考");
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", "退货参考");
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", "退出");
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataset(&ADODS_kcbj);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet("color: red");
    DateEdit1 = new ui::DateEdit(this);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit2 = new ui::DateEdit(this);
    DateEdit2->setObjectName("DateEdit2");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "查询");
    DBGrid2 = new ui::DataGrid(this);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setDataset(&ADODS_kcbdmx);

    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        tools->addWidget(b);
    tools->addStretch(1);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("进货销售明细：", this));
    range->addWidget(Label2);
    range->addStretch(1);
    range->addWidget(new QLabel("查询日期：", this));
    range->addWidget(DateEdit1);
    range->addWidget(new QLabel("至", this));
    range->addWidget(DateEdit2);
    range->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(range);
    layout->addWidget(DBGrid2, 1);
    setFixedSize(ui::designSize(900, 620));
    ui::FocusFirstInputOnShow(this);

    limitForm = new TkcbjxgspForm(this);
    // The dialog is a child kept as long as the window and refilled at each use, so the callback
    // is set just once.
    limitForm->saved = [this] { limitChanged(); };
    connect(DBGrid1, &ui::DataGrid::cellClicked, this, ui::guarded([this] { buildMovements(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { buildMovements(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, ui::guarded([this] { changeLimit(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { changeLimit(); }));
    connect(SpeedButton2, &QPushButton::clicked, this,
            ui::guarded([this] { report::ShowReportPreview(report.layout(ADODS_kcbj)); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([] { OpenReferenceLists(0); }));
    connect(SpeedButton4, &QPushButton::clicked, this, ui::guarded([] { OpenReferenceLists(1); }));
    connect(SpeedButton5, &QPushButton::clicked, this, &QDialog::reject);
}

// Closing and opening runs the query anew, which is how changed stock or limits reach the grid.
// The comparison is <=, so an item with stock 5 and limit 5 is listed, and so is one with 0 and 0.
// Column numbers follow the select order: 6 is 当前库存, 7 is 最低库存.
void TkcbjForm::openAlerts() {
    ADODS_kcbj.close();
    ADODS_kcbj.open();
    ui::SetupGridColumns(*DBGrid1, {},
                         {{0, 100}, {1, 140}, {2, 60}, {3, 100}, {4, 120}, {5, 60}, {6, 80}, {7, 80}});
}

// Deletes without a condition, whichever item or window filled the table. The list is closed
// around the delete and then reopened, so the grid shows no rows instead of the previous item's.
void TkcbjForm::clearMovements() {
    Label2->clear();
    ADODS_kcbdmx.setFilter(std::nullopt);
    ADODS_kcbdmx.close();
    kelbDM().mainADOC.exec("delete from [库存变动明细]");
    ADODS_kcbdmx.open();
    LayoutStockMovementGrid(*DBGrid2);
}

void TkcbjForm::prepare() {
    inventory::WaitCursor wait;
    openAlerts();
    clearMovements();
    const QDate today = clock::today();
    // Opened on 17 May, the range is 1 May to 17 May; on the first of a month both dates are the
    // same day.
    DateEdit1->setDate(QDate(today.year(), today.month(), 1));
    DateEdit2->setDate(today);
}

void TkcbjForm::buildMovements() {
    // Clearing comes before the check, so that an empty alert list also removes the name and
    // movements of the item shown before.
    clearMovements();
    if (!ADODS_kcbj.isOpen() || ADODS_kcbj.isEmpty()) return;
    inventory::WaitCursor wait;
    Label2->setText(ADODS_kcbj.text("商品名称"));
    // clearMovements has left the list open on the emptied table. It is closed while the ledger is
    // written and opened again afterwards to read the new rows.
    ADODS_kcbdmx.close();
    inventory::BuildStockMovementLedger(kelbDM().mainADOC, ADODS_kcbj.text("商品编号"), DateEdit1->text(),
                                        DateEdit2->text(), false);
    ADODS_kcbdmx.open();
    LayoutStockMovementGrid(*DBGrid2);
}

// The alert query does not select 批准文号 and 备注, so the goods record is fetched for these two; if
// there is none, the dialog does not open. The other labels come from the alert row itself.
void TkcbjForm::changeLimit() {
    if (!ADODS_kcbj.isOpen() || ADODS_kcbj.isEmpty()) return;
    db::Dataset* found = kelbDM().goodsRow(ADODS_kcbj.text("商品编号"));
    if (!found) return;
    db::Dataset& goods = *found;
    TkcbjxgspForm& f = *limitForm;
    f.Label1->setText(ADODS_kcbj.text("商品编号"));
    f.Label2->setText(ADODS_kcbj.text("商品名称"));
    f.Label3->setText(ADODS_kcbj.text("产品规格"));
    f.Label4->setText(ADODS_kcbj.text("单位"));
    f.Label5->setText(ADODS_kcbj.text("生产厂商"));
    f.Label6->setText(goods.text("批准文号"));
    f.Label7->setText(Decimal::fromVariant(ADODS_kcbj.value("当前库存")).toString());
    const QString limit = Decimal::fromVariant(ADODS_kcbj.value("最低库存")).toString();
    f.Label8->setText(limit);
    f.Label9->setText(goods.text("备注"));
    // What is needed has been copied into the labels, so the record is not held open while the
    // user works in the modal dialog.
    goods.close();
    f.Edit1->setText(limit);
    ui::showModal(f);
}

// The edited item may have left the list: with stock 5, lowering its limit from 8 to 3 makes 5 <=
// 3 false. Its old position therefore says nothing, and the first row is taken. If no alert
// remains, buildMovements just leaves the lower list empty.
void TkcbjForm::limitChanged() {
    openAlerts();
    ADODS_kcbj.first();
    buildMovements();
}

// QDialog passes both accept and reject through done, so the datasets are closed either way. The
// rows in 库存变动明细 are not deleted here; they stay until the table is next cleared.
void TkcbjForm::done(int result) {
    ADODS_kcbj.close();
    ADODS_kcbdmx.setFilter(std::nullopt);
    ADODS_kcbdmx.close();
    QDialog::done(result);
}

void OpenStockAlerts() {
    TkcbjForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
