/*
 * Modal dialogs for entering document lines: line dialogs edit one item, and add-goods dialogs
 * collect several in the staging table ADODS_tmpxzdj before handing them over together. A line
 * dialog is prepared first and then shown through showForNew or showForChange, which set the mode
 * that writeLine uses to choose its table. Finishing an add-goods dialog appends the staged rows
 * to the work lines in ADODS_tmpdj or to a pending order. They all work on the datasets of
 * kelbDM(), so a filter or an open query left behind would reach the next user, and the closing
 * paths release them.
 */
#include "documents/linedialogs.h"

#include "app/shell/bcxw.h"
#include "app/shell/kelbdm.h"
#include "documents/worklines.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/categorytree.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb::documents {

namespace {

QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(ui::designWidth(120));
    return l;
}

// Runs a callback when the watched box loses the focus.
class FocusOutWatcher : public QObject {
public:
    // The parent owns the watcher, so a callback that captures the parent dialog does not outlive
    // it.
    FocusOutWatcher(QObject* parent, std::function<void()> onLeave)
        : QObject(parent), m_onLeave(std::move(onLeave)) {}
    // The callback runs before the box handles the event itself. The base filter then returns
    // false, so the event still reaches the box.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) ui::runGuarded(m_onLeave);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onLeave;
};

} // namespace

// --- line dialog ---

LineDialog::LineDialog(QWidget* parent, bool enterMovesFocus) : QDialog(parent) {
    setWindowTitle("商品信息");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui::FocusFirstInputOnShow(this);

    GroupBox1 = new QGroupBox("商品信息", this);
    GroupBox1->setObjectName("GroupBox1");
    Label11 = valueLabel(GroupBox1, "Label11");
    Label11->setStyleSheet("color: blue;");
    Label12 = valueLabel(GroupBox1, "Label12");
    Label12->setStyleSheet("color: red;");
    Label13 = valueLabel(GroupBox1, "Label13");
    Label14 = valueLabel(GroupBox1, "Label14");
    Label15 = valueLabel(GroupBox1, "Label15");
    Label16 = valueLabel(GroupBox1, "Label16");
    Label17 = valueLabel(GroupBox1, "Label17");
    Label17->setStyleSheet("color: red;");
    Label18 = valueLabel(GroupBox1, "Label18");
    CurrencyEdit1 = new ui::CurrencyEdit(GroupBox1);
    CurrencyEdit1->setObjectName("CurrencyEdit1");
    CurrencyEdit1->setDecimals(3);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName("Edit1");
    ui::FilterNumericKey(Edit1);
    ui::EmptyEditToZero(Edit1);
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setObjectName("Edit2");

    auto* grid = new QGridLayout(GroupBox1);
    const std::pair<const char*, QLabel*> values[] = {
        {"商品编号：", Label11}, {"商品名称：", Label12}, {"规格型号：", Label13}, {"单    位：", Label14},
        {"生产厂商：", Label15}, {"批准文号：", Label16}, {"当前库存：", Label17}, {"备    注：", Label18}};
    int row = 0;
    // Two pairs share a row: i = 0, 2, 4, 6 fills rows 0 to 3, with captions in columns 0 and 2
    // and values in columns 1 and 3. The stock label, at index 6, lands in row 3 on the left. The
    // loop leaves row at 4 for the price and quantity.
    for (int i = 0; i < 8; i += 2, ++row) {
        grid->addWidget(new QLabel(values[i].first, GroupBox1), row, 0);
        grid->addWidget(values[i].second, row, 1);
        grid->addWidget(new QLabel(values[i + 1].first, GroupBox1), row, 2);
        grid->addWidget(values[i + 1].second, row, 3);
    }
    m_priceCaption = new QLabel("参考进价：", GroupBox1);
    grid->addWidget(m_priceCaption, row, 0);
    grid->addWidget(CurrencyEdit1, row, 1);
    m_quantityCaption = new QLabel("数量：", GroupBox1);
    grid->addWidget(m_quantityCaption, row, 2);
    grid->addWidget(Edit1, row, 3);
    ++row;
    grid->addWidget(new QLabel("产品批号：", GroupBox1), row, 0);
    grid->addWidget(Edit2, row, 1);
    // This is the batch row, 5. Its columns 2 and 3 stay free for addExtraRow, which is why the
    // grid and the row number are kept.
    m_extraRow = row;
    m_grid = grid;

    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The grid is created here but gets no tab yet; BatchLineDialog places it in a page of its own
    // under a hint.
    DBGrid1 = new ui::DataGrid(PageControl1);
    DBGrid1->setObjectName("DBGrid1");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    layout->addWidget(PageControl1, 1);
    resize(ui::designSize(560, 480));

    if (enterMovesFocus) ui::FocusNextOnEnter(this);
    ui::TabFollowsRoad(this);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
    ui::SetMainButton(this, BitBtn1);
}

// Leaves ADOQ_spbhxx open on the item's row, which prepareFromLine uses to read the total stock.
// An unknown code returns false before any label changes. The stock text comes from the caller
// because it may be a warehouse's stock or the total.
bool LineDialog::fillGoodsLabels(const QString& code, const QString& stockText) {
    db::Dataset& goods = kelbDM().ADOQ_spbhxx;
    goods.close();
    goods.setParam("spbh", code);
    goods.open();
    if (goods.isEmpty()) return false;
    Label11->setText(goods.text("商品编号"));
    Label12->setText(goods.text("商品名称"));
    Label13->setText(goods.text("规格型号"));
    Label14->setText(goods.text("单位"));
    Label15->setText(goods.text("生产厂商"));
    Label16->setText(goods.text("批准文号"));
    Label17->setText(stockText);
    Label18->setText(goods.text("备注"));
    return true;
}

// Reads the current row of lines, so the caller must have checked that there is one, as
// prepareFromLine does.
void LineDialog::fillFromLine(const db::Dataset& lines) {
    CurrencyEdit1->setValue(Decimal::fromVariant(lines.value("单价")));
    Edit1->setText(Decimal::fromVariant(lines.value("数量")).toString());
    Edit2->setText(lines.text("产品批号"));
}

// The one place that maps a mode to a dataset. The default branch serves the modes that edit the
// work lines, WorkLine and ChargeLine among them.
db::Dataset& LineDialog::targetLines() const {
    TkelbDMForm& dm = kelbDM();
    switch (EditMode) {
    case StagedLine:
        return dm.ADODS_tmpxzdj;
    case OrderLine:
        return dm.ADOQ_djmxdjh;
    default:
        return dm.ADODS_tmpdj;
    }
}

// The goods fields come from the labels, so fillGoodsLabels must have succeeded before. Quantity
// is passed in so that the checked value from typedQuantity is used, and expiry because this class
// has no field for it. The amount is always computed from price and quantity, never typed.
DocumentLine LineDialog::typedLine(const Decimal& quantity, const QString& expiry) const {
    DocumentLine l;
    l.goodsCode = Label11->text();
    l.goodsName = Label12->text();
    l.spec = Label13->text();
    l.unit = Label14->text();
    l.price = CurrencyEdit1->value();
    l.quantity = quantity;
    l.amount = lineAmount(l.price, quantity);
    l.batch = Edit2->text().trimmed();
    l.expiry = expiry;
    return l;
}

// Checks quantity, then price, then their product, but returns only the quantity; typedLine reads
// the price from its box again.
Decimal LineDialog::typedQuantity() {
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText("0");
    const Decimal quantity = ui::checkedNumber(Edit1, "数量", kQuantityDecimals, ui::Sign::NotNegative);
    // The caption without its colon is the field name given to the check, so "参考进价：" is passed as
    // "参考进价". A caption set with setPriceCaption therefore changes this name too.
    const Decimal price = ui::checkedNumber(
        CurrencyEdit1, m_priceCaption->text().remove(QStringLiteral("：")), ui::Sign::NotNegative);
    // Each box in range can still make a line amount that its column would not keep exactly.
    const Decimal amount = lineAmount(price, quantity);
    // The amount has no box of its own, so the focus goes to the quantity box before the amount is
    // checked.
    if (!fitsExactReal(amount, 2)) Edit1->setFocus();
    ui::checkedNumber(amount, "金额", 2, ui::Sign::NotNegative);
    return quantity;
}

// The focus is moved before the message, so the box to correct is already the focused one. icon
// carries a ui::Icon value as an int and is cast back here.
void LineDialog::refuseAt(QWidget* box, const QString& text, int icon) {
    box->setFocus();
    ui::refuse(text, ui::Icon(icon));
}

// OrderLine changes a line that is already stored in a pending order; the other modes write to a
// work table through WriteWorkLine. Without an open order line the method returns before accept,
// so the dialog stays open.
void LineDialog::writeLine(const DocumentLine& line) {
    db::Dataset& lines = targetLines();
    if (EditMode == OrderLine) {
        if (!lines.isOpen() || lines.isEmpty()) return;
        // The id is taken before the change because the requery below rereads the rows, and locate
        // needs it to return to the same line.
        const qint64 id = lines.value("编号").toLongLong();
        try {
            ChangePendingOrderLine(lines.connection(), id, line);
        } catch (const DocumentRefused& e) {
            ui::refuse(e.text(), ui::Icon::Exclamation);
        }
        lines.requery();
        lines.locate("编号", id);
        // The order list is reread as well and put back on the same number. A caller that shows
        // its orders from another dataset sets Orders. OrderChanged runs last, when both datasets
        // have been reread and repositioned.
        db::Dataset& orders = Orders ? *Orders : kelbDM().ADODS_dshjhd;
        if (orders.isOpen()) {
            const QVariant number = orders.value("单据号");
            orders.requery();
            orders.locate("单据号", number);
        }
        if (OrderChanged) OrderChanged();
    } else {
        if (!lines.isOpen()) lines.open();
        WriteWorkLine(lines, line, !IsNewLine);
        if ((EditMode == WorkLine || EditMode == ChargeLine) && DueBox) {
            // The old total is taken out and the new amount put in: with 500 due, a line going
            // from 120 to 150 gives 530. For a new line the old total is zero, so the full amount
            // is added. Staged lines skip this, since handOverToWorkLines adds their sum later.
            DueBox->setValue(DueBox->value() - OldLineTotal + line.amount);
            // The paid box follows the full amount due, replacing whatever it held.
            if (PaidBox) PaidBox->setValue(DueBox->value());
        }
    }
    accept();
}

void LineDialog::showForNew(int editMode, ui::CurrencyEdit* due, ui::CurrencyEdit* paid) {
    // A zero old total makes writeLine add the whole amount of the new line. It is set on each
    // showing because the same dialog object may have changed a line before.
    OldLineTotal = Decimal();
    EditMode = editMode;
    IsNewLine = true;
    DueBox = due;
    PaidBox = paid;
    ui::showModal(*this);
}

void LineDialog::showForChange(int editMode, const db::Dataset& lines, ui::CurrencyEdit* due,
                               ui::CurrencyEdit* paid) {
    // lines is read only for this total, before the user edits anything. writeLine writes to
    // targetLines(), so editMode must name the same table and its current row must be the line
    // being changed. A staged line is not yet part of the amount due, hence the zero.
    OldLineTotal = editMode == StagedLine ? Decimal() : Decimal::fromVariant(lines.value("总金额"));
    EditMode = editMode;
    IsNewLine = false;
    DueBox = due;
    PaidBox = paid;
    ui::showModal(*this);
}

// accept and reject both end here, so the grid's dataset is closed whether the line was written or
// not. gridDataset may return null for a dialog that has none.
void LineDialog::done(int result) {
    if (db::Dataset* ds = gridDataset()) ds->close();
    QDialog::done(result);
}

// For a visible dialog the base class goes on to reject, and so to done. Closing the dataset first
// also covers a close event that does not get that far.
void LineDialog::closeEvent(QCloseEvent* event) {
    if (db::Dataset* ds = gridDataset()) ds->close();
    QDialog::closeEvent(event);
}

// There is room for one field only: a second call would put its widgets into the same two cells.
// BatchLineDialog already uses the place for its batch panel.
void LineDialog::addExtraRow(const QString& caption, QWidget* field) {
    m_grid->addWidget(new QLabel(caption, GroupBox1), m_extraRow, 2);
    m_grid->addWidget(field, m_extraRow, 3);
}

void LineDialog::setPriceCaption(const QString& caption) {
    m_priceCaption->setText(caption);
}

void LineDialog::setQuantityCaption(const QString& caption) {
    m_quantityCaption->setText(caption);
}

// --- batch line dialog ---

BatchLineDialog::BatchLineDialog(QWidget* parent, bool enterMovesFocus)
    : LineDialog(parent, enterMovesFocus) {
    Panel1 = new QLabel(GroupBox1);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    addExtraRow({}, Panel1);
    showBatch({}, {}, false);
    auto* page = new QWidget(PageControl1);
    auto* hint = new QLabel(" 可以在下面列表中选择不同批次的商品", page);
    hint->setObjectName("BatchHint");
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(hint);
    pageLayout->addWidget(DBGrid1, 1);
    PageControl1->addTab(page, "商品批次信息");
    // Leaving the batch box looks up the typed batch. Confirming does not depend on this event
    // alone, since checkBatchHeld looks again if the text has changed.
    Edit2->installEventFilter(new FocusOutWatcher(this, [this] { lookupBatch(); }));
    connect(DBGrid1, &ui::DataGrid::rowChosen, this, ui::guarded([this] { takeBatchRow(); }));
}

// Keeps the stock, the expiry, the panel text and m_shownBatch in step. Edit2 must hold its batch
// number before the call, because its trimmed text is recorded as the batch these values belong
// to. Not found is stored as zero stock with an empty expiry, the pair that checkBatchHeld tests.
void BatchLineDialog::showBatch(const Decimal& stock, const QString& expiry, bool found) {
    BatchStock = found ? stock : Decimal();
    ExpiryText = found ? expiry : QString();
    Panel1->setText(found ? QStringLiteral("  当前库存：") + stock.toString() +
                                QStringLiteral("    有效期至：") + expiry
                          : QStringLiteral("  当前库存：    有效期至："));
    m_shownBatch = Edit2->text().trimmed();
}

void BatchLineDialog::lookupBatch() {
    // Resetting first means that each early return below, or a failing query, leaves the batch
    // marked as not held instead of keeping the values of the previous one.
    showBatch({}, {}, false);
    Label17->setText("0");
    const QString batch = Edit2->text().trimmed();
    if (batch.isEmpty() || WarehouseName.isEmpty()) return;
    const documents::BatchStock found =
        LookupBatchStock(kelbDM().mainADOC, Label11->text(), WarehouseName, batch);
    // A row with no stock and no expiry cannot be told from a missing row; both count as not held.
    if (found.stock.isZero() && found.expiry.isEmpty()) return;
    showBatch(found.stock, found.expiry, true);
    Label17->setText(found.stock.toString());
}

void BatchLineDialog::takeBatchRow() {
    db::Dataset& batches = kelbDM().ADOQ_phkcbhck;
    if (!batches.isOpen() || batches.isEmpty()) return;
    // The batch number goes into the box before showBatch records it. In the other order
    // m_shownBatch would keep the old number and refreshStaleBatch would query again for a row
    // that is already here.
    Edit2->setText(batches.text("产品批号"));
    const Decimal stock = Decimal::fromVariant(batches.value("库存数量"));
    showBatch(stock, batches.text("有效期至"), true);
    Label17->setText(stock.toString());
}

// Uses WarehouseName, so the prepare methods set that before they call openGrids. The dataset is
// closed for the new parameters and stays open while the dialog is in use, so that takeBatchRow
// can read the chosen row.
void BatchLineDialog::openBatchGrid(const QString& code) {
    db::Dataset& batches = kelbDM().ADOQ_phkcbhck;
    batches.close();
    batches.setParams({{"spbh", code}, {"ckmc", WarehouseName}});
    batches.open();
    DBGrid1->setDataset(&batches);
    ui::SetupGridColumns(*DBGrid1, {}, {{0, 70}, {1, 100}, {2, 60}, {3, 60}, {4, 70}, {5, 60}});
}

void BatchLineDialog::openGrids(const QString& code) {
    openBatchGrid(code);
}

// An unknown code returns false with the input boxes untouched, and the caller then does not show
// the dialog. The price is only a proposal in an editable box, and the quantity starts at 1.
bool BatchLineDialog::prepareNewLine(const QString& code, const QString& stockText, const Decimal& price,
                                     const QString& warehouse) {
    if (!fillGoodsLabels(code, stockText)) return false;
    CurrencyEdit1->setValue(price);
    Edit1->setText("1");
    // Must come before proposeBatch and openGrids, which both search in this warehouse.
    WarehouseName = warehouse;
    proposeBatch(code);
    openGrids(code);
    return true;
}

bool BatchLineDialog::prepareFromLine(const db::Dataset& lines, const QString& warehouse, StockShown shown) {
    if (!lines.isOpen() || lines.isEmpty() || lines.currentRow() < 0) return false;
    const QString code = lines.text("商品编号");
    // The stock text is left empty because the right figure is only known after the query below.
    // This call must still come first: it opens the goods row that the total stock is read from.
    if (!fillGoodsLabels(code, {})) return false;
    TkelbDMForm& dm = kelbDM();
    const QVariant stock =
        shown == StockShown::Warehouse
            ? dm.mainADOC.scalar("select [数量] from [商品库存] where [商品编号]=:spbh and [收货仓库]=:shck",
                                 {{"spbh", code}, {"shck", warehouse}})
            : dm.ADOQ_spbhxx.value("库存数量");
    Label17->setText(Decimal::fromVariant(stock).toString());
    WarehouseName = warehouse;
    fillFromLine(lines);
    // fillFromLine has just put the line's batch into Edit2. LookupBatchStock is called directly
    // because lookupBatch would also overwrite Label17, which here shows the warehouse or total
    // stock.
    const documents::BatchStock batch = LookupBatchStock(dm.mainADOC, code, warehouse, Edit2->text());
    // A batch with stock 0 but an expiry date still counts as held. This call also overwrites
    // ExpiryText, so the line's own expiry has to be assigned after it.
    showBatch(batch.stock, batch.expiry, !batch.stock.isZero() || !batch.expiry.isEmpty());
    // The line keeps the expiry it was entered with; only the stock is the batch's.
    ExpiryText = lines.text("有效期至");
    openGrids(code);
    return true;
}

// Meant to run before a line is written: it turns an empty quantity into 0, then refuses an empty
// batch number and a batch that is not held.
void BatchLineDialog::checkBatchHeld() {
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText("0");
    if (Edit2->text().trimmed().isEmpty()) refuseAt(Edit2, "产品批号不能为空！", int(ui::Icon::Error));
    // The text may differ from the batch last looked up if no focus-out has run since the edit,
    // and the test below must not use the figures of another batch.
    refreshStaleBatch();
    if (BatchStock.isZero() && ExpiryText.isEmpty())
        refuseAt(Edit2, "该批次商品在库存中不存在，请确认该批号是否正确！", int(ui::Icon::Exclamation));
}

// Fills in the batch that defaultOutgoingBatch chooses for this item and warehouse. Label17 is
// left alone, so it keeps the stock text that prepareNewLine was given until a batch is looked up
// or picked.
void BatchLineDialog::proposeBatch(const QString& code) {
    const BatchChoice c = defaultOutgoingBatch(kelbDM().mainADOC, code, WarehouseName);
    Edit2->setText(c.batch);
    // The batches offered all hold a non-zero stock, so zero means none was found.
    showBatch(c.stock, c.expiry, !c.stock.isZero());
}

// Both sides are trimmed, so adding a space around the number causes no new query. After
// takeBatchRow or proposeBatch the texts match and nothing is looked up.
void BatchLineDialog::refreshStaleBatch() {
    if (Edit2->text().trimmed() != m_shownBatch) lookupBatch();
}

// Names the dataset that done and closeEvent of the base class close.
db::Dataset* BatchLineDialog::gridDataset() const {
    return &kelbDM().ADOQ_phkcbhck;
}

// --- add-goods dialog ---

AddGoodsDialog::AddGoodsDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui::FocusFirstInputOnShow(this);

    auto* left = new QGroupBox("查询商品列表", this);
    left->setObjectName("GroupBox1");
    Edit1 = new QLineEdit(left);
    Edit1->setObjectName("Edit1");
    BitBtn1 = ui::namedButton(left, "BitBtn1", "加入所选商品");
    PageControl1 = new QTabWidget(left);
    PageControl1->setObjectName("PageControl1");
    DBGrid1 = new ui::DataGrid(PageControl1);
    DBGrid1->setObjectName("DBGrid1");
    auto* listPage = new QSplitter(PageControl1);
    TreeView1 = new reference::CategoryTree(listPage);
    TreeView1->setObjectName("TreeView1");
    DBGrid2 = new ui::DataGrid(listPage);
    DBGrid2->setObjectName("DBGrid2");
    listPage->addWidget(TreeView1);
    listPage->addWidget(DBGrid2);
    listPage->setSizes({150, 350});
    // The tab order is a rule: activeGrid takes index 1 as the category page and
    // OrderAddGoodsDialog adds its own page as index 2.
    PageControl1->addTab(DBGrid1, "商品清单");
    PageControl1->addTab(listPage, "商品列表");

    m_hint = new QLabel("请输入商品编号或名称查询商品，查询到商品后添加到右边所选商品", left);
    m_hint->setStyleSheet("color: red;");
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("输入商品编号或名称查询商品：", left));
    search->addWidget(Edit1, 1);
    search->addWidget(BitBtn1);
    // Positions are hint 0, search row 1, tabs 2. OrderAddGoodsDialog inserts its options at 2,
    // between the search row and the tabs, so a new row here would shift them.
    m_leftLayout = new QVBoxLayout(left);
    m_leftLayout->addWidget(m_hint);
    m_leftLayout->addLayout(search);
    m_leftLayout->addWidget(PageControl1, 1);

    auto* right = new QGroupBox("所选商品", this);
    right->setObjectName("GroupBox2");
    stagedGrid = new ui::DataGrid(right);
    BitBtn2 = ui::namedButton(right, "BitBtn2", "修改");
    BitBtn3 = ui::namedButton(right, "BitBtn3", "删除");
    BitBtn4 = ui::namedButton(right, "BitBtn4", "确定");
    BitBtn5 = ui::namedButton(right, "BitBtn5", "取消");
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(stagedGrid, 1);
    rightLayout->addLayout(ui::buttonRow({BitBtn2, BitBtn3, BitBtn4, BitBtn5}, ui::Align::Centre));

    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setSizes({520, 420});
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(split, 1);
    resize(ui::designSize(960, 560));

    // textChanged also fires when code changes the text, which is why prepareStaged blocks the
    // signal while it clears the box.
    connect(Edit1, &QLineEdit::textChanged, this, ui::guarded([this] { applySearch(); }));
    connect(TreeView1, &reference::CategoryTree::pressedAt, this, [this](const QPoint& pos) {
        ui::runGuarded([&] {
            if (list2()) reference::FilterGoodsByCategory(*TreeView1, pos, *list2());
        });
    });
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { pick(activeGrid()); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { pick(DBGrid1); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { pick(DBGrid2); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { editStaged(); }));
    connect(stagedGrid, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { editStaged(); }));
    connect(BitBtn3, &QPushButton::clicked, this,
            ui::guarded([] { DeleteLineAndRenumber(kelbDM().ADODS_tmpxzdj); }));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { finish(); }));
    connect(BitBtn5, &QPushButton::clicked, this, ui::guarded([this] { cancel(); }));
    // Esc is "取消", with its question over staged lines.
    ui::EscapePresses(this, BitBtn5);
    // Enter has no meaning here; Tab reads the two panes as the eye does.
    ui::TabFollowsRoad(this);
}

// Starts a new round with an empty staging table. Clearing m_released lets releaseLists work again
// when the dialog object is shown a second time.
void AddGoodsDialog::prepareStaged() {
    m_released = false;
    db::Dataset& staged = kelbDM().ADODS_tmpxzdj;
    EmptyWorkTable(staged);
    stagedGrid->setDataset(&staged);
    ui::SetupGridColumns(*stagedGrid, {0, 3, 9},
                         {{1, 100}, {2, 45}, {4, 45}, {5, 45}, {6, 50}, {7, 60}, {8, 60}});
    // Keeps the clearing of the box from running applySearch on the lists.
    const QSignalBlocker quiet(Edit1);
    Edit1->clear();
    PageControl1->setCurrentIndex(0);
}

db::Dataset* AddGoodsDialog::list1() const {
    return m_list1;
}
db::Dataset* AddGoodsDialog::list2() const {
    return m_list2;
}

// The lists are not owned. Filters belong to each dataset, so after binding other lists the search
// text must be applied again, as warehouseToggled does.
void AddGoodsDialog::bindLists(db::Dataset* goodsList, db::Dataset* categoryList) {
    m_list1 = goodsList;
    m_list2 = categoryList;
    DBGrid1->setDataset(goodsList);
    DBGrid2->setDataset(categoryList);
}

// Both lists are filtered, not just the visible one, so changing the tab needs no new search. A
// list that is null or closed is skipped.
void AddGoodsDialog::applySearch() {
    for (db::Dataset* list : {m_list1, m_list2})
        if (list && list->isOpen()) reference::FilterGoodsByText(*Edit1, *list);
}

ui::DataGrid* AddGoodsDialog::activeGrid() const {
    return PageControl1->currentIndex() == 1 ? DBGrid2 : DBGrid1;
}

// One ending can come through here more than once, for instance closeEvent followed by reject; the
// flag makes the later calls do nothing. It also closes the staging table, so the staged rows must
// be handed over before.
void AddGoodsDialog::releaseLists() {
    if (m_released) return;
    m_released = true;
    for (db::Dataset* list : {m_list1, m_list2}) {
        if (!list) continue;
        // The filter is removed before closing, so the next user of the shared dataset does not
        // inherit this search.
        list->setFilter(std::nullopt);
        list->close();
    }
    kelbDM().ADODS_tmpxzdj.close();
}

// handOver reads the staged rows, so it has to come before releaseLists closes their table.
void AddGoodsDialog::finish() {
    try {
        handOver();
    } catch (const DocumentRefused& e) {
        ui::refuse(e.text(), ui::Icon::Exclamation);
    }
    releaseLists();
    accept();
}

void AddGoodsDialog::cancel() {
    db::Dataset& staged = kelbDM().ADODS_tmpxzdj;
    // Without staged lines there is nothing to lose, so the dialog closes without a question.
    if (!staged.isOpen() || staged.isEmpty()) {
        releaseLists();
        QDialog::reject();
        return;
    }
    TbcxwForm question(this);
    question.Label1->setText("所选商品还未保存，是否保存？");
    // 0 stands for no answer: if the question ends without setting Choice, neither branch below
    // runs and the dialog stays open with its staged lines. 1 hands them over and 2 drops them.
    question.Choice = 0;
    ui::showModal(question);
    if (question.Choice == 1) {
        finish();
    } else if (question.Choice == 2) {
        releaseLists();
        QDialog::reject();
    }
}

// Closes without the question that cancel asks; BitBtn5 and the Esc key go through cancel instead.
void AddGoodsDialog::reject() {
    releaseLists();
    QDialog::reject();
}

void AddGoodsDialog::closeEvent(QCloseEvent* event) {
    releaseLists();
    QDialog::closeEvent(event);
}

void AddGoodsDialog::showEvent(QShowEvent* event) {
    // The width is measured at each showing because prepareStaged sets the column widths after the
    // constructor has run.
    stagedGrid->setMinimumWidth(stagedGrid->widthForColumns());
    QDialog::showEvent(event);
}

// Staged lines have not changed the amount due so far, so their sum is added once here: 200 due
// and staged lines of 50 give 250, and the paid box is set to 250 as well. Without a DueBox only
// the lines are appended.
void AddGoodsDialog::handOverToWorkLines() {
    TkelbDMForm& dm = kelbDM();
    if (!dm.ADODS_tmpdj.isOpen()) dm.ADODS_tmpdj.open();
    const Decimal sum = AppendStagedLines(dm.ADODS_tmpxzdj, dm.ADODS_tmpdj);
    if (DueBox) {
        DueBox->setValue(DueBox->value() + sum);
        if (PaidBox) PaidBox->setValue(DueBox->value());
    }
}

// --- add-goods dialog of a return ---

ReturnAddGoodsDialog::ReturnAddGoodsDialog(WarehouseGoodsLists lists, QWidget* parent)
    : AddGoodsDialog(parent), m_lists(std::move(lists)) {
    // Here DBGrid3 is just another name for the staged grid; in OrderAddGoodsDialog the same name
    // is a separate grid on a third tab.
    stagedGrid->setObjectName("DBGrid3");
    DBGrid3 = stagedGrid;
}

void ReturnAddGoodsDialog::prepare(const QString& warehouse, ui::CurrencyEdit* due, ui::CurrencyEdit* paid) {
    TkelbDMForm& dm = kelbDM();
    reference::LoadCategoryTree(*TreeView1);
    // m_lists holds pointers to members of the data module, so the creator of the dialog decides
    // which datasets it browses.
    db::Dataset* goods = &(dm.*m_lists.goods);
    db::Dataset* byCategory = &(dm.*m_lists.byCategory);
    for (db::Dataset* list : {goods, byCategory}) {
        list->close();
        // A filter left on the shared dataset would hide goods while the search box is empty.
        list->setFilter(std::nullopt);
        list->setParam("shck", warehouse);
        list->open();
    }
    bindLists(goods, byCategory);
    ui::SetupGridColumns(*DBGrid1, {2}, {{0, 60}, {1, 100}, {3, 40}, {4, 70}, {5, 50}, {6, 50}});
    ui::SetupGridColumns(*DBGrid2, {2, 7}, {{0, 60}, {1, 90}, {3, 35}, {4, 50}, {5, 60}, {6, 45}});
    prepareStaged();
    WarehouseName = warehouse;
    DueBox = due;
    PaidBox = paid;
}

// The code is read before the line dialog opens, and that dialog is destroyed when the method
// returns. No due box is passed to showForNew, because the amounts count only at handOver.
void ReturnAddGoodsDialog::pick(ui::DataGrid* grid) {
    db::Dataset* list = grid->dataset();
    if (!list || !list->isOpen() || list->isEmpty() || list->currentRow() < 0) return;
    const QString code = list->text("商品编号");
    const std::unique_ptr<BatchLineDialog> dialog = lineDialog();
    if (dialog->prepareNewLine(code, Decimal::fromVariant(list->value("库存数")).toString(),
                               Decimal::fromVariant(list->value(m_lists.priceColumn)), WarehouseName))
        dialog->showForNew(StagedLine);
}

void ReturnAddGoodsDialog::editStaged() {
    db::Dataset& staged = kelbDM().ADODS_tmpxzdj;
    const std::unique_ptr<BatchLineDialog> dialog = lineDialog();
    // This call also covers an empty staging table or one without a current row: it returns false
    // and no dialog is shown.
    if (!dialog->prepareFromLine(staged, WarehouseName)) return;
    dialog->showForChange(StagedLine, staged);
}

void ReturnAddGoodsDialog::handOver() {
    handOverToWorkLines();
}

// --- add-goods dialog of a document with pending orders ---

OrderAddGoodsDialog::OrderAddGoodsDialog(GoodsListSet lists, QWidget* parent)
    : AddGoodsDialog(parent), m_lists(std::move(lists)) {
    DBGrid3 = new ui::DataGrid(PageControl1);
    DBGrid3->setObjectName("DBGrid3");
    PageControl1->addTab(DBGrid3, "最近进货");
    CheckBox1 = new QCheckBox("只显示所选仓库商品信息", this);
    CheckBox1->setObjectName("CheckBox1");
    m_options = new QHBoxLayout;
    m_options->addWidget(CheckBox1);
    m_options->addStretch();
    m_leftLayout->insertLayout(2, m_options);
    // clicked fires only for the user's own action, so the setChecked(false) in prepare does not
    // run warehouseToggled.
    connect(CheckBox1, &QCheckBox::clicked, this, ui::guarded([this] { warehouseToggled(); }));
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { pick(DBGrid3); }));
}

// Only columns 3 and 4 of the first grid differ: 40 and 70 wide for a warehouse, 35 and 80 for all
// goods.
void OrderAddGoodsDialog::layoutGoodsGrids(bool warehouse) {
    if (warehouse)
        ui::SetupGridColumns(*DBGrid1, {2}, {{0, 60}, {1, 100}, {3, 40}, {4, 70}, {5, 50}, {6, 50}});
    else
        ui::SetupGridColumns(*DBGrid1, {2}, {{0, 60}, {1, 100}, {3, 35}, {4, 80}, {5, 50}, {6, 50}});
    ui::SetupGridColumns(*DBGrid2, {2, 7}, {{0, 60}, {1, 90}, {3, 35}, {4, 50}, {5, 60}, {6, 45}});
}

// Opens the lists of all goods and the recent purchases, while the warehouse lists wait until the
// box is ticked. callerMode decides where handOver sends the lines.
void OrderAddGoodsDialog::prepare(int callerMode, const QString& warehouse) {
    TkelbDMForm& dm = kelbDM();
    reference::LoadCategoryTree(*TreeView1);
    const std::pair<db::Dataset*, const QString*> all[] = {
        {&(dm.*m_lists.all), &m_lists.allSql}, {&(dm.*m_lists.allByCategory), &m_lists.allByCategorySql}};
    for (const auto& [list, sql] : all) {
        list->close();
        list->setFilter(std::nullopt);
        // The select text is set at each showing, while the dataset is closed, so the list does
        // not depend on what the shared dataset ran before.
        list->setSql(*sql);
        list->open();
    }
    bindLists(&(dm.*m_lists.all), &(dm.*m_lists.allByCategory));
    dm.ADODS_zjjh.close();
    dm.ADODS_zjjh.open();
    DBGrid3->setDataset(&dm.ADODS_zjjh);
    layoutGoodsGrids(false);
    ui::SetupGridColumns(*DBGrid3, {7}, {{0, 60}, {1, 100}, {2, 35}, {3, 40}, {4, 40}, {5, 70}, {6, 70}});
    prepareStaged();
    CheckBox1->setChecked(false);
    WarehouseName = warehouse;
    CallerMode = callerMode;
}

// Ticking the box queries the warehouse lists afresh. Clearing it only binds the full lists again,
// since they have stayed open from prepare.
void OrderAddGoodsDialog::warehouseToggled() {
    TkelbDMForm& dm = kelbDM();
    const bool warehouse = CheckBox1->isChecked();
    if (warehouse) {
        for (db::Dataset* list : {&(dm.*m_lists.warehouse), &(dm.*m_lists.warehouseByCategory)}) {
            list->close();
            list->setFilter(std::nullopt);
            list->setParam("shck", WarehouseName);
            list->open();
        }
        bindLists(&(dm.*m_lists.warehouse), &(dm.*m_lists.warehouseByCategory));
    } else {
        bindLists(&(dm.*m_lists.all), &(dm.*m_lists.allByCategory));
    }
    // The lists just bound carry no filter, or one from an earlier text, so the current search
    // text is applied to them.
    applySearch();
    layoutGoodsGrids(warehouse);
}

ui::DataGrid* OrderAddGoodsDialog::activeGrid() const {
    switch (PageControl1->currentIndex()) {
    case 1:
        return DBGrid2;
    case 2:
        return DBGrid3;
    default:
        return DBGrid1;
    }
}

// Returns nullopt when the grid has no current row or when the code is no longer found among the
// goods. ADOQ_spbhxx is left open on the picked item.
std::optional<OrderAddGoodsDialog::Picked> OrderAddGoodsDialog::pickedGoods(ui::DataGrid* grid) const {
    db::Dataset* list = grid->dataset();
    if (!list || !list->isOpen() || list->isEmpty() || list->currentRow() < 0) return std::nullopt;
    Picked p;
    p.code = list->text("商品编号");
    db::Dataset& goods = kelbDM().ADOQ_spbhxx;
    goods.close();
    goods.setParam("spbh", p.code);
    goods.open();
    if (goods.isEmpty()) return std::nullopt;
    // The purchased goods offer the latest purchase price and the goods item's total stock.
    const bool recent = grid == DBGrid3;
    p.price = Decimal::fromVariant(list->value(recent ? QStringLiteral("单价") : m_lists.priceColumn));
    p.stock = Decimal::fromVariant(recent ? goods.value("库存数量") : list->value("库存数")).toString();
    return p;
}

// In mode 2 the lines are stored straight into the pending order; in the other modes they join the
// work lines and the amount due.
void OrderAddGoodsDialog::handOver() {
    if (CallerMode != 2) {
        handOverToWorkLines();
        return;
    }
    TkelbDMForm& dm = kelbDM();
    db::Dataset& orders = Orders ? *Orders : dm.ADODS_dshjhd;
    if (!orders.isOpen() || orders.isEmpty()) return;
    // The number is kept because the requery rereads the orders, and it is needed afterwards to
    // find the order again and to reopen its lines. OrderChanged comes last, when both show the
    // added lines.
    const QVariant number = orders.value("单据号");
    AddPendingOrderLines(dm.mainADOC, number.toString(), ReadWorkLines(dm.ADODS_tmpxzdj));
    orders.requery();
    orders.locate("单据号", number);
    db::Dataset& lines = dm.ADOQ_djmxdjh;
    lines.close();
    lines.setParam("djh", number);
    lines.open();
    if (OrderChanged) OrderChanged();
}

// The base class knows only the two lists bound last, while the check box may have opened all
// four, so each is released here along with the recent purchases. The base call then closes the
// staging table.
void OrderAddGoodsDialog::releaseLists() {
    TkelbDMForm& dm = kelbDM();
    for (auto member : {m_lists.warehouse, m_lists.warehouseByCategory, m_lists.all, m_lists.allByCategory}) {
        db::Dataset& list = dm.*member;
        list.setFilter(std::nullopt);
        list.close();
    }
    dm.ADODS_zjjh.close();
    AddGoodsDialog::releaseLists();
}

} // namespace kelb::documents
