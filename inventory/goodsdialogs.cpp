/*
 * Lets a user pick goods stocked in one warehouse, stage them in a work table and append them to a
 * document's lines in a single transaction. AddGoodsDialog points the line dialog at the staged
 * rows and the document lines before opening it; LineDialog then loads the goods item and its
 * batches, checks the input and writes to the dataset that EditMode selects. prepare() has to run
 * before the add-goods dialog is shown, since done() closes its lists and the staging dataset. The
 * batch lookups share the query kelbDM().ADOQ_change, so each sets its own SQL and parameters and
 * closes it when finished.
 */
#include "inventory/goodsdialogs.h"

#include "app/shell/bcxw.h"
#include "app/shell/kelbdm.h"
#include "app/shell/srf.h"
#include "documents/worklines.h"
#include "inventory/docform.h"
#include "inventory/stockdocs.h"
#include "inventory/waitcursor.h"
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

#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb::inventory {

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    return ui::namedButton(parent, name, QString::fromUtf8(caption));
}

QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Goes through Decimal so that database numbers get the same text form as BatchStock has on the
// panel.
QString numberText(const QVariant& v) {
    return Decimal::fromVariant(v).toString();
}

// The goods of one warehouse with their quantity there; the category list also carries 类别编号.
QString warehouseGoodsSql(bool withCategory) {
    // The inner join drops stock rows whose goods code has no entry in 商品信息. The optional column
    // is added at the end, so columns 0 to 5 mean the same in both lists and 类别编号 is column 6;
    // prepare() relies on these positions.
    return QStringLiteral(
               "select s.[商品编号],g.[商品名称],g.[简拼],g.[单位],g.[规格型号] as [规格],"
               "s.[数量] as [库存数]%1 from [商品库存] s join [商品信息] g on g.[商品编号]=s.[商品编号] "
               "where s.[收货仓库]=:shck order by s.[商品编号]")
        .arg(withCategory ? QStringLiteral(",g.[类别编号]") : QString());
}

// The filter goes before the close, so the text or category of one session does not carry over to
// the next opening.
void closeList(db::Dataset& list) {
    list.setFilter(std::nullopt);
    list.close();
}

} // namespace

// --- The line dialog ---

LineDialog::LineDialog(GoodsDialogKind kind, QWidget* parent)
    : QDialog(parent),
      ADOQ_phkcbhck(
          kelbDM().mainADOC, "ADOQ_phkcbhck",
          "select [商品编号],[商品名称],[产品批号],[有效期至],[进货日期],[库存数量] from [批号库存] "
          "where [商品编号]=:spbh and [仓库名称]=:ckmc and [库存数量]<>0 order by [有效期至]"),
      m_kind(std::move(kind)) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    GroupBox1 = new QGroupBox("商品信息", this);
    GroupBox1->setObjectName("GroupBox1");
    Label11 = valueLabel(GroupBox1, "Label11");
    Label12 = valueLabel(GroupBox1, "Label12");
    Label13 = valueLabel(GroupBox1, "Label13");
    Label14 = valueLabel(GroupBox1, "Label14");
    Label15 = valueLabel(GroupBox1, "Label15");
    Label16 = valueLabel(GroupBox1, "Label16");
    Label17 = valueLabel(GroupBox1, "Label17");
    Label18 = valueLabel(GroupBox1, "Label18");
    auto* goods = new QGridLayout(GroupBox1);
    const std::pair<const char*, QLabel*> rows[] = {
        {"商品编号：", Label11}, {"商品名称：", Label12}, {"规格型号：", Label13}, {"单    位：", Label14},
        {"生产厂商：", Label15}, {"批准文号：", Label16}, {"当前库存：", Label17}, {"备    注：", Label18}};
    // Two caption and value pairs share a grid row: item 5 (批准文号) lands in row 5 / 2 = 2, with its
    // caption in column 2 and its value in column 3.
    for (int i = 0; i < 8; ++i) {
        goods->addWidget(new QLabel(QString::fromUtf8(rows[i].first), GroupBox1), i / 2, (i % 2) * 2);
        goods->addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    goods->setColumnStretch(1, 1);
    goods->setColumnStretch(3, 1);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setStyleSheet("color: red");
    ui::FilterNumericKey(Edit1);
    ui::EmptyEditToZero(Edit1);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    // The box is watched for focus loss here and also connected to editingFinished below, so one
    // exit can run lookupBatch() twice. That method starts from a cleared state and the box's
    // text, so it does not build on the earlier run.
    Edit2->installEventFilter(this);
    Panel1 = new QLabel(panelText(), this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    // The quantity and the batch boxes are as wide as sixteen digits: the batch's stock stands beside it.
    const int boxWidth = Edit1->fontMetrics().horizontalAdvance(QString(16, '0')) + 12;
    Edit1->setFixedWidth(boxWidth);
    Edit2->setFixedWidth(boxWidth);
    auto* entry = new QFormLayout;
    entry->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    entry->addRow("数    量：", Edit1);
    // Edit3 stays null for kinds without a line remark. Code that uses it has to test the pointer
    // first, and write() then leaves the column 备注 alone.
    if (m_kind.lineRemark) {
        Edit3 = new QLineEdit(this);
        Edit3->setObjectName("Edit3");
        applyStartupInputMethod({Edit3});
        entry->addRow("备    注：", Edit3);
    }
    auto* batchRow = new QHBoxLayout;
    batchRow->addWidget(Edit2);
    batchRow->addWidget(Panel1, 1);
    entry->addRow("产品批号：", batchRow);

    BitBtn1 = button(this, "BitBtn1", "确定");
    BitBtn2 = button(this, "BitBtn2", "取消");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    auto* batchPage = new QWidget(PageControl1);
    auto* hint = new QLabel(" 可以在下面列表中选择不同批次的商品", batchPage);
    hint->setStyleSheet("color: blue");
    DBGrid1 = new ui::DataGrid(batchPage);
    DBGrid1->setObjectName("DBGrid1");
    auto* batchLayout = new QVBoxLayout(batchPage);
    batchLayout->addWidget(hint);
    batchLayout->addWidget(DBGrid1, 1);
    PageControl1->addTab(batchPage, "商品批次信息");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    layout->addWidget(PageControl1, 1);
    setFixedSize(ui::designSize(560, 520));
    // With a remark box the two calls chain quantity, remark, batch; without one the first call
    // goes straight from quantity to batch.
    setTabOrder(Edit1, Edit3 ? Edit3 : Edit2);
    if (Edit3) setTabOrder(Edit3, Edit2);
    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);

    connect(DBGrid1, &ui::DataGrid::rowChosen, this,
            [this](int row) { ui::runGuarded([&] { pickBatch(row); }); });
    connect(Edit2, &QLineEdit::editingFinished, this, ui::guarded([this] { lookupBatch(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { accept(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
}

LineDialog::~LineDialog() = default;

QString LineDialog::panelText(const QString& stock, const QString& expiry) {
    return QStringLiteral("  当前库存：%1    有效期至：%2").arg(stock, expiry);
}

// Copies the goods row into the labels and closes the dataset again. The labels are more than
// display: lookupBatch(), accept() and write() read the code, name, unit and specification back
// from them. Label17 gets the item's overall stock first, which the callers may replace
// afterwards.
bool LineDialog::fillGoods(const QString& goodsCode) {
    db::Dataset* found = kelbDM().goodsRow(goodsCode);
    if (!found) return false;
    db::Dataset& goods = *found;
    Label11->setText(goods.text("商品编号"));
    Label12->setText(goods.text("商品名称"));
    Label13->setText(goods.text("规格型号"));
    Label14->setText(goods.text("单位"));
    Label15->setText(goods.text("生产厂商"));
    Label16->setText(goods.text("批准文号"));
    Label17->setText(numberText(goods.value("库存数量")));
    Label18->setText(goods.text("备注"));
    goods.close();
    return true;
}

// WarehouseName must be set before this call, because it is a query parameter. The query skips
// batches with zero stock and sorts by expiry, and openForNewGoods() depends on that order when it
// proposes the first row.
void LineDialog::openBatches(const QString& goodsCode) {
    ADOQ_phkcbhck.close();
    ADOQ_phkcbhck.setParam("spbh", goodsCode);
    ADOQ_phkcbhck.setParam("ckmc", WarehouseName);
    DBGrid1->setDataset(&ADOQ_phkcbhck);
    ADOQ_phkcbhck.open();
    ui::SetupGridColumns(*DBGrid1, {}, {{0, 70}, {1, 100}, {2, 60}, {3, 60}, {4, 70}, {5, 60}});
}

// Sets the two members that accept() checks together with what the user sees, so the check and the
// display agree. Label17 changes here from the stock shown at opening to the stock of this one
// batch.
void LineDialog::showBatch(const Decimal& stock, const QString& expiry) {
    BatchStock = stock;
    ExpiryText = expiry;
    Panel1->setText(panelText(stock.toString(), expiry));
    Label17->setText(stock.toString());
}

void LineDialog::openForNewGoods(const QString& goodsCode, const QVariant& warehouseStock,
                                 const QString& warehouse, const QString& caption) {
    if (!fillGoods(goodsCode)) return;
    WarehouseName = warehouse;
    openBatches(goodsCode);
    // Has to follow fillGoods(), which has just put the item's overall stock into the same label.
    Label17->setText(numberText(warehouseStock));
    Edit1->setText("1");
    if (Edit3) Edit3->clear();
    // Clears what the previous opening left behind. If the warehouse has no batch with stock,
    // these empty values remain and accept() refuses the line until a batch is found.
    BatchStock = Decimal();
    ExpiryText.clear();
    Panel1->setText(panelText());
    Edit2->clear();
    // Setting the text from code does not emit editingFinished, so the batch's stock and expiry
    // are filled in by hand. showBatch() is not used because it would overwrite the warehouse
    // stock in Label17.
    if (!ADOQ_phkcbhck.isEmpty()) {
        ADOQ_phkcbhck.first();
        Edit2->setText(ADOQ_phkcbhck.text("产品批号"));
        BatchStock = Decimal::fromVariant(ADOQ_phkcbhck.value("库存数量"));
        ExpiryText = ADOQ_phkcbhck.text("有效期至");
        Panel1->setText(panelText(BatchStock.toString(), ExpiryText));
    }
    // Mode 1 with IsNewLine makes accept() append to StagedLines instead of editing its current
    // row.
    EditMode = 1;
    IsNewLine = true;
    setWindowTitle(caption);
    Edit1->setFocus();
    ui::showModal(*this);
}

// Loads an existing row into the boxes. The caller must have set the dataset pointer for the mode
// and placed the dataset on the row to edit; a null, closed or empty dataset means the dialog is
// not shown.
void LineDialog::openForRow(int editMode, const QString& warehouse, const QVariant& currentStock,
                            const QString& caption) {
    db::Dataset* rows = editMode == 1 ? StagedLines : DocumentLines;
    if (!rows || !rows->isOpen() || rows->isEmpty()) return;
    const QString code = rows->text("商品编号");
    if (!fillGoods(code)) return;
    WarehouseName = warehouse;
    // An invalid QVariant means the caller gave no figure, and the overall stock from fillGoods()
    // stays. editStaged() uses this by passing {}.
    if (currentStock.isValid()) Label17->setText(numberText(currentStock));
    Edit1->setText(numberText(rows->value("数量")));
    Edit2->setText(rows->text("产品批号"));
    if (Edit3) Edit3->setText(rows->text("备注"));
    // Starting from the row's own expiry lets an unchanged row pass accept()'s batch test even if
    // the probe below finds nothing. BatchStock is then zero, and that is the figure a kind with
    // limitToBatch compares against.
    ExpiryText = rows->text("有效期至");
    BatchStock = Decimal();
    Panel1->setText(panelText());
    // A batch row that exists gives its stock; the row's own expiry stays until the batch box is left.
    db::Dataset& probe = kelbDM().ADOQ_change;
    probe.setSql(
        "select [库存数量],[有效期至] from [批号库存] where [商品编号]=:spbh and [产品批号]=:cpph and "
        "[仓库名称]=:ckmc");
    probe.setParams({{"spbh", code}, {"cpph", rows->text("产品批号").trimmed()}, {"ckmc", WarehouseName}});
    probe.open();
    if (!probe.isEmpty()) {
        BatchStock = Decimal::fromVariant(probe.value("库存数量"));
        Panel1->setText(panelText(BatchStock.toString(), probe.text("有效期至")));
    }
    probe.close();
    openBatches(code);
    EditMode = editMode;
    IsNewLine = false;
    setWindowTitle(caption);
    Edit1->setFocus();
    ui::showModal(*this);
}

// Passes the event on to the base class after the lookup, so the box still handles its own loss of
// focus.
bool LineDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit2 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup or switching windows is not leaving the box.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            ui::runGuarded([this] { lookupBatch(); });
    }
    return QDialog::eventFilter(watched, event);
}

// Clears the batch state before anything else, so a blank batch, a missing warehouse or a failed
// search leaves zero stock and no expiry, the combination accept() refuses. The goods code comes
// from Label11, so fillGoods() must have run.
void LineDialog::lookupBatch() {
    BatchStock = Decimal();
    ExpiryText.clear();
    Panel1->setText(panelText());
    Label17->setText("0");
    const QString batch = Edit2->text().trimmed();
    if (batch.isEmpty() || WarehouseName.isEmpty()) return;
    db::Dataset& row = kelbDM().ADOQ_change;
    // Unlike the batch list, this query does not exclude zero stock. A used-up batch typed by hand
    // is therefore still found, and its expiry distinguishes it from a batch that does not exist.
    row.setSql("select [库存数量],[有效期至] from [批号库存] where [商品编号]=:spbh and [产品批号]=:cpph and "
               "[仓库名称]=:ckmc");
    row.setParams({{"spbh", Label11->text()}, {"cpph", batch}, {"ckmc", WarehouseName}});
    row.open();
    if (!row.isEmpty()) showBatch(Decimal::fromVariant(row.value("库存数量")), row.text("有效期至"));
    row.close();
}

void LineDialog::pickBatch(int row) {
    if (!ADOQ_phkcbhck.isOpen() || ADOQ_phkcbhck.isEmpty() || row < 0) return;
    // The clicked row must become the dataset's current row first, because text() and value()
    // below read from the current row.
    ADOQ_phkcbhck.setCurrentRow(row);
    Edit2->setText(ADOQ_phkcbhck.text("产品批号"));
    showBatch(Decimal::fromVariant(ADOQ_phkcbhck.value("库存数量")), ADOQ_phkcbhck.text("有效期至"));
}

// Checks run from batch to quantity to batch limit, and nothing is written until they have passed.
// The steps after a refusal count on ui::refuse not returning.
void LineDialog::accept() {
    // A blank quantity counts as 0, which the NotNegative check below lets through.
    if (Edit1->text().isEmpty()) Edit1->setText("0");
    if (Edit2->text().trimmed().isEmpty()) {
        Edit2->setFocus();
        ui::refuse("产品批号不能为空！");
    }
    // Both conditions are needed: zero stock with a known expiry is an existing batch that is used
    // up, while zero stock without one is what lookupBatch() leaves when nothing matched.
    if (BatchStock.isZero() && ExpiryText.isEmpty()) {
        Edit2->setFocus();
        ui::refuse("该批次商品在库存中不存在，请确认该批号是否正确！", ui::Icon::Exclamation);
    }
    const Decimal quantity = ui::checkedNumber(Edit1, "数量", kQuantityDecimals, ui::Sign::NotNegative);
    if (m_kind.limitToBatch) {
        // The batch also feeds the document's other lines and the other staged rows.
        const QString code = Label11->text();
        const QString batch = Edit2->text();
        // Sums what other lines already take from this batch. With 10 in the batch, 4 on document
        // lines and 3 on other staged rows, taken is 7: a quantity of 3 passes because 3 + 7 is
        // not above 10, and 4 is refused.
        Decimal taken;
        if (EditMode == 1) {
            if (DocumentLines) taken += stagedFromBatch(*DocumentLines, code, batch);
            // When a staged row is edited, its index is passed so that its old quantity is not
            // counted beside the new one. A new line has no row yet, hence -1.
            if (StagedLines)
                taken +=
                    stagedFromBatch(*StagedLines, code, batch, IsNewLine ? -1 : StagedLines->currentRow());
        } else if (EditMode == 2 && DocumentLines) {
            // The document's current line is left out for the same reason. Staged rows play no
            // part in this mode.
            taken += stagedFromBatch(*DocumentLines, code, batch, DocumentLines->currentRow());
        }
        if (quantity + taken > BatchStock) {
            Edit1->setFocus();
            ui::refuse("库存数量小于库存调拨数量，不允许调拨！", ui::Icon::Exclamation);
        }
    }
    // If the write throws, QDialog::accept() is not reached and the user's input stays in the
    // boxes.
    if (EditMode == 1 && StagedLines)
        write(*StagedLines, IsNewLine, quantity);
    else if (EditMode == 2 && DocumentLines)
        write(*DocumentLines, false, quantity);
    QDialog::accept();
}

void LineDialog::write(db::Dataset& rows, bool append, const Decimal& quantity) {
    if (append) {
        // Counted before append(), so with three rows the new one gets 序号 4. This gives unique
        // numbers only while the existing rows are numbered without gaps.
        const int position = rows.recordCount() + 1;
        rows.append();
        rows.setValue("序号", position);
        // The goods columns are written only for a new row, since an edit can change the quantity,
        // batch, expiry and remark but not the goods item.
        rows.setValue("商品名称", Label12->text());
        rows.setValue("单位", Label14->text());
        rows.setValue("规格型号", Label13->text());
        rows.setValue("商品编号", Label11->text());
    } else {
        if (rows.isEmpty()) return;
        rows.edit();
    }
    rows.setValue("数量", quantity.toVariant());
    rows.setValue("产品批号", Edit2->text().trimmed());
    rows.setValue("有效期至", ExpiryText);
    if (Edit3) rows.setValue("备注", Edit3->text().trimmed());
    // A failed post would leave the row in edit or append state, so the change is cancelled before
    // the error goes on to the caller.
    try {
        rows.post();
    } catch (...) {
        rows.cancel();
        throw;
    }
}

// Accepting and rejecting both end here, so the batch query is closed whichever way the dialog is
// left.
void LineDialog::done(int result) {
    ADOQ_phkcbhck.close();
    QDialog::done(result);
}

// --- The add-goods dialog ---

AddGoodsDialog::AddGoodsDialog(GoodsDialogKind kind, LineDialog* lineDialog, QWidget* parent)
    : QDialog(parent), ADOQ_spqdwjck(kelbDM().mainADOC, "ADOQ_spqdwjck", warehouseGoodsSql(false)),
      ADOQ_splbwjck(kelbDM().mainADOC, "ADOQ_splbwjck", warehouseGoodsSql(true)),
      staged(kelbDM().mainADOC, kind.stagedDataset,
             QStringLiteral("select * from [%1]").arg(kind.stagedTable)),
      m_kind(std::move(kind)), m_line(lineDialog) {
    // The parameter kind has been moved into m_kind by now, so this body must not read it. The
    // staging dataset could still use it because staged is declared before m_kind and is therefore
    // initialised first.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* left = new QGroupBox("查询商品列表", this);
    auto* instruction = new QLabel("请输入商品编号或名称查询商品，查询到商品后添加到右边所选商品", left);
    instruction->setWordWrap(true);
    Edit1 = new QLineEdit(left);
    Edit1->setObjectName("Edit1");
    applyStartupInputMethod({Edit1});
    BitBtn1 = button(left, "BitBtn1", "加入所选商品");
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel("输入商品编号或名称查询商品：", left));
    search->addWidget(Edit1, 1);
    search->addWidget(BitBtn1);

    PageControl1 = new QTabWidget(left);
    PageControl1->setObjectName("PageControl1");
    DBGrid1 = new ui::DataGrid(PageControl1);
    DBGrid1->setObjectName("DBGrid1");
    PageControl1->addTab(DBGrid1, "商品清单");
    auto* treePage = new QSplitter(PageControl1);
    TreeView1 = new reference::CategoryTree(treePage);
    TreeView1->setObjectName("TreeView1");
    DBGrid2 = new ui::DataGrid(treePage);
    DBGrid2->setObjectName("DBGrid2");
    treePage->addWidget(TreeView1);
    treePage->addWidget(DBGrid2);
    treePage->setStretchFactor(1, 1);
    PageControl1->addTab(treePage, "商品列表");
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(instruction);
    leftLayout->addLayout(search);
    leftLayout->addWidget(PageControl1, 1);

    GroupBox2 = new QGroupBox("所选商品", this);
    GroupBox2->setObjectName("GroupBox2");
    DBGrid3 = new ui::DataGrid(GroupBox2);
    DBGrid3->setObjectName("DBGrid3");
    BitBtn2 = button(GroupBox2, "BitBtn2", "修改");
    BitBtn3 = button(GroupBox2, "BitBtn3", "删除");
    BitBtn4 = button(GroupBox2, "BitBtn4", "确定");
    BitBtn5 = button(GroupBox2, "BitBtn5", "取消");
    auto* stagedButtons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5})
        stagedButtons->addWidget(b);
    auto* rightLayout = new QVBoxLayout(GroupBox2);
    rightLayout->addWidget(DBGrid3, 1);
    rightLayout->addLayout(stagedButtons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left, 1);
    layout->addWidget(GroupBox2, 1);
    setFixedSize(ui::designSize(980, 540));
    ui::FocusFirstInputOnShow(this);

    saveQuestion = new TbcxwForm(this);

    DBGrid1->setDataset(&ADOQ_spqdwjck);
    DBGrid2->setDataset(&ADOQ_splbwjck);
    DBGrid3->setDataset(&staged);

    // The text filters both lists, so the search still applies when the user changes tabs.
    connect(Edit1, &QLineEdit::textChanged, this, ui::guarded([this] {
                reference::FilterGoodsByText(*Edit1, ADOQ_spqdwjck);
                reference::FilterGoodsByText(*Edit1, ADOQ_splbwjck);
            }));
    // A category press filters only the list beside the tree; the plain list on the first tab
    // keeps its rows.
    connect(TreeView1, &reference::CategoryTree::pressedAt, this, [this](const QPoint& pos) {
        ui::runGuarded([&] { reference::FilterGoodsByCategory(*TreeView1, pos, ADOQ_splbwjck); });
    });
    // The button stages from the tab in view, index 0 being the plain list, while a double click
    // below names its own grid.
    connect(BitBtn1, &QPushButton::clicked, this,
            ui::guarded([this] { stageFrom(PageControl1->currentIndex() == 0 ? DBGrid1 : DBGrid2); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { stageFrom(DBGrid1); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { stageFrom(DBGrid2); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { editStaged(); }));
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { editStaged(); }));
    // Renumbering matters because write() numbers a new row by count plus one. If row 2 of 1, 2, 3
    // were deleted without it, the next row would get 3 a second time.
    connect(BitBtn3, &QPushButton::clicked, this,
            ui::guarded([this] { documents::DeleteLineAndRenumber(staged); }));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { take(); }));
    connect(BitBtn5, &QPushButton::clicked, this, ui::guarded([this] { cancel(); }));
    // Escape goes through the cancel button, so it asks about staged goods just as a click does.
    ui::EscapePresses(this, BitBtn5);
    ui::TabFollowsRoad(this);
}

AddGoodsDialog::~AddGoodsDialog() = default;

void AddGoodsDialog::prepare(const QString& warehouse) {
    const WaitCursor wait;
    reference::LoadCategoryTree(*TreeView1);
    // Each list is closed before its warehouse parameter changes and then reopened, so it holds
    // the rows of the new warehouse and starts unfiltered.
    for (db::Dataset* list : {&ADOQ_spqdwjck, &ADOQ_splbwjck}) {
        list->close();
        list->setFilter(std::nullopt);
        list->setParam("shck", warehouse.trimmed());
        list->open();
    }
    ui::SetupGridColumns(*DBGrid1, {2}, {{0, 70}, {1, 110}, {3, 50}, {4, 80}, {5, 60}});
    ui::SetupGridColumns(*DBGrid2, {2, 6}, {{0, 60}, {1, 90}, {3, 40}, {4, 60}, {5, 50}});
    // done() closed staged and no other call here opens it, so the field count on the next line
    // depends on this step coming first.
    documents::EmptyWorkTable(staged);
    // The number of staged columns differs between kinds, one having a remark column, so the last
    // index is computed.
    const int last = staged.fields().size() - 1;
    ui::SetupGridColumns(*DBGrid3, {0, last}, m_kind.stagedWidths);
    DBGrid3->setMinimumWidth(DBGrid3->widthForColumns()); // the staged lines show without scrolling
    WarehouseName = warehouse.trimmed();
    // With signals on, clearing the box would run the textChanged handler and filter both lists
    // again.
    Edit1->blockSignals(true);
    Edit1->clear();
    Edit1->blockSignals(false);
    PageControl1->setCurrentIndex(0);
}

// Both pointers are set before opening: the line dialog writes to the staged rows, but it also
// needs the document's lines to work out how much of a batch is already taken.
void AddGoodsDialog::stageFrom(ui::DataGrid* grid) {
    db::Dataset* list = grid->dataset();
    if (!list || !list->isOpen() || list->isEmpty()) return;
    m_line->StagedLines = &staged;
    m_line->DocumentLines = DocumentLines;
    m_line->openForNewGoods(list->text("商品编号"), list->value("库存数"), WarehouseName, LineCaption);
}

void AddGoodsDialog::editStaged() {
    if (!staged.isOpen() || staged.isEmpty()) return;
    m_line->StagedLines = &staged;
    m_line->DocumentLines = DocumentLines;
    m_line->openForRow(1, WarehouseName, {}, EditCaption);
}

// Appends the staged rows to the document and closes the dialog. With no document or nothing
// staged it only closes. On failure the dialog is not accepted and the staged rows are kept.
void AddGoodsDialog::take() {
    if (DocumentLines && staged.isOpen() && !staged.isEmpty()) {
        db::Dataset& lines = *DocumentLines;
        // Read once before the loop, because recordCount() grows with the appended rows. With 5
        // document lines, staged rows 1 and 2 become 6 and 7.
        const int n = lines.recordCount();
        try {
            // One transaction covers the whole loop, so a failure at a later row does not leave
            // the earlier ones in the document.
            lines.connection().transaction([&] {
                for (int r = 0; r < staged.recordCount(); ++r) {
                    const QVector<QVariant>& row = staged.rowValues(r);
                    lines.append();
                    lines.setValue(lines.fields().at(0), row.at(0).toInt() + n);
                    // Values are copied by position, not by name, so the staging table and the
                    // document's lines must keep the same column order. Columns beyond the shorter
                    // of the two are skipped.
                    for (int c = 1; c < row.size() && c < lines.fields().size(); ++c)
                        lines.setValue(lines.fields().at(c), row.at(c));
                    lines.post();
                }
            });
        } catch (...) {
            // The rows the dataset holds no longer match the rolled-back table.
            lines.requery();
            throw;
        }
    }
    QDialog::accept();
}

void AddGoodsDialog::cancel() {
    if (!staged.isOpen() || staged.isEmpty()) {
        reject();
        return;
    }
    saveQuestion->Label1->setText("所选商品还未保存，是否保存？");
    // The question form is reused, so an earlier answer has to be cleared. Choice 1 saves, 2
    // discards, and anything else leaves this dialog open with its staged rows.
    saveQuestion->Choice = 0;
    ui::showModal(*saveQuestion);
    if (saveQuestion->Choice == 1)
        take();
    else if (saveQuestion->Choice == 2)
        reject();
}

// Staged rows are not deleted here; the next prepare() empties the work table.
void AddGoodsDialog::done(int result) {
    closeList(ADOQ_spqdwjck);
    closeList(ADOQ_splbwjck);
    staged.close();
    QDialog::done(result);
}

} // namespace kelb::inventory
