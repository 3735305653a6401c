/*
 * Runs a stocktaking from the first counted batch to the corrected stock. On the entry tab,
 * countBatch() and changeCount() pass a batch through countForm, which writes the work table
 * 临时盘点商品; save() reads that table back and stores it as a new stocktaking or over the one being
 * continued. On the query tab, the current row of the stocktaking list decides which lines are
 * shown and what the buttons act on. IsNewStocktaking and LabelNumber tell save() which
 * stocktaking the entry tab holds. prepare() has to run before the window is shown.
 */
#include "inventory/sppd.h"

#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "app/shell/srf.h"
#include "inventory/lspdcx.h"
#include "inventory/pdspsl.h"
#include "inventory/pypk.h"
#include "inventory/stocktaking.h"
#include "inventory/stocktakingdata.h"
#include "inventory/waitcursor.h"
#include "platform/core/clock.h"
#include "platform/core/decimal.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb {

namespace {
// The key of a detail list with nothing chosen: columns, no rows.
const QString kNoKey = QStringLiteral("XXXYYYZZZ");

QLabel* coloured(QWidget* parent, const char* name, const QColor& colour, bool bold = false) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

ui::DataGrid* grid(QWidget* parent, const char* name) {
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(name);
    return g;
}

// A closed dataset counts as having no rows. The handlers ask this before they read fields of the
// current row.
bool hasRows(const db::Dataset& ds) {
    return ds.isOpen() && !ds.isEmpty();
}

// Names at most 20 batches so that the message stays readable, then adds the total: 25 batches
// give 20 lines and "……共25条", while exactly 20 give no such line.
QString vanishedText(const std::vector<inventory::VanishedBatch>& vanished) {
    QStringList lines;
    constexpr int kShown = 20;
    for (int i = 0; i < int(vanished.size()) && i < kShown; ++i)
        lines << QStringLiteral("%1 %2  批号：%3")
                     .arg(vanished[i].goodsCode, vanished[i].goodsName, vanished[i].batch);
    if (int(vanished.size()) > kShown) lines << QStringLiteral("……共%1条").arg(vanished.size());
    return QStringLiteral("以下%1个盘点商品的批号库存已不存在，未能修正，其余盘点商品已按盘点数量修正：\n")
               .arg(vanished.size()) +
           lines.join('\n');
}
} // namespace

TsppdForm::TsppdForm(QWidget* parent)
    : QDialog(parent), m_data(std::make_unique<inventory::StocktakingData>(kelbDM().mainADOC)) {
    setWindowTitle("库存盘点");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet1, "库存盘点输入");
    PageControl1->addTab(TabSheet2, "已盘商品查询");

    // --- Entry tab ---
    LabelNumber = coloured(TabSheet1, "LabelNumber", Qt::red);
    ComboBox1 = new QComboBox(TabSheet1);
    ComboBox1->setObjectName("ComboBox1");
    // Without free typing, the text is either a listed warehouse or empty, and chooseWarehouse()
    // and save() take empty as nothing chosen.
    ComboBox1->setEditable(false);
    DateEdit1 = new ui::DateEdit(TabSheet1);
    DateEdit1->setObjectName("DateEdit1");
    LabelOperator = coloured(TabSheet1, "LabelOperator", Qt::blue, true);
    Edit1 = new QLineEdit(TabSheet1);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(TabSheet1);
    Edit2->setObjectName("Edit2");
    applyStartupInputMethod({Edit1, Edit2});
    LabelHint = coloured(TabSheet1, "LabelHint", Qt::red);
    LabelHint->setWordWrap(true);
    LabelHint->setText("提示：盘点前请选择仓库，盘点中不能更换仓库和日期。修正库存之前请勿进行采购进货、销售"
                       "等改变库存的操作，"
                       "否则会造成库存不正确。");
    BitBtn1 = ui::namedButton(TabSheet1, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(TabSheet1, "BitBtn2", "修改");
    BitBtn3 = ui::namedButton(TabSheet1, "BitBtn3", "删除");
    BitBtn4 = ui::namedButton(TabSheet1, "BitBtn4", "保存");
    BitBtn5 = ui::namedButton(TabSheet1, "BitBtn5", "退出");

    auto* head = new QGridLayout;
    head->addWidget(new QLabel("盘点单号：", TabSheet1), 0, 0);
    head->addWidget(LabelNumber, 0, 1);
    head->addWidget(new QLabel("盘点仓库：", TabSheet1), 0, 2);
    head->addWidget(ComboBox1, 0, 3);
    head->addWidget(new QLabel("盘点日期：", TabSheet1), 0, 4);
    head->addWidget(DateEdit1, 0, 5);
    head->addWidget(new QLabel("操作员：", TabSheet1), 1, 0);
    head->addWidget(LabelOperator, 1, 1);
    head->addWidget(new QLabel("备    注：", TabSheet1), 1, 2);
    head->addWidget(Edit1, 1, 3, 1, 3);
    head->setColumnStretch(3, 1);

    GroupBox1 = new QGroupBox("库存商品", TabSheet1);
    GroupBox1->setObjectName("GroupBox1");
    DBGrid1 = grid(GroupBox1, "DBGrid1");
    DBGrid1->setToolTip("双击盘点商品");
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel("商品信息：", GroupBox1));
    searchRow->addWidget(Edit2, 1);
    searchRow->addWidget(BitBtn1);
    auto* left = new QVBoxLayout(GroupBox1);
    left->addLayout(searchRow);
    left->addWidget(DBGrid1, 1);

    GroupBox2 = new QGroupBox("已盘点商品", TabSheet1);
    GroupBox2->setObjectName("GroupBox2");
    DBGrid2 = grid(GroupBox2, "DBGrid2");
    auto* right = new QVBoxLayout(GroupBox2);
    right->addWidget(DBGrid2, 1);
    right->addLayout(ui::buttonRow({BitBtn2, BitBtn3, BitBtn4, BitBtn5}));

    auto* lists = new QHBoxLayout;
    lists->addWidget(GroupBox1, 1);
    lists->addWidget(GroupBox2, 1);
    auto* entry = new QVBoxLayout(TabSheet1);
    entry->addLayout(head);
    entry->addLayout(lists, 1);
    entry->addWidget(LabelHint);

    // --- Query tab ---
    RadioButton1 = new QRadioButton("所有盘点单", TabSheet2);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton("已应用盘点单", TabSheet2);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton3 = new QRadioButton("待应用盘点单", TabSheet2);
    RadioButton3->setObjectName("RadioButton3");
    BitBtn6 = ui::namedButton(TabSheet2, "BitBtn6", "修正库存");
    BitBtn7 = ui::namedButton(TabSheet2, "BitBtn7", "继续盘点");
    BitBtn8 = ui::namedButton(TabSheet2, "BitBtn8", "删除");
    BitBtn9 = ui::namedButton(TabSheet2, "BitBtn9", "退出");
    BitBtn10 = ui::namedButton(TabSheet2, "BitBtn10", "打印盘点单");
    BitBtn11 = ui::namedButton(TabSheet2, "BitBtn11", "显示未盘商品");
    BitBtn12 = ui::namedButton(TabSheet2, "BitBtn12", "历史盘点查询");
    DBGrid3 = grid(TabSheet2, "DBGrid3");
    DBGrid4 = grid(TabSheet2, "DBGrid4");
    LabelShownNumber = coloured(TabSheet2, "LabelShownNumber", Qt::red);
    LabelShownWarehouse = coloured(TabSheet2, "LabelShownWarehouse", Qt::red);

    auto* filterRow = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                       static_cast<QWidget*>(RadioButton3)})
        filterRow->addWidget(w);
    filterRow->addStretch(1);
    for (QPushButton* b : {BitBtn6, BitBtn7, BitBtn8, BitBtn9})
        filterRow->addWidget(b);
    auto* shownRow = new QHBoxLayout;
    shownRow->addWidget(new QLabel("盘点单号：", TabSheet2));
    shownRow->addWidget(LabelShownNumber);
    shownRow->addSpacing(20);
    shownRow->addWidget(new QLabel("仓库名称：", TabSheet2));
    shownRow->addWidget(LabelShownWarehouse);
    shownRow->addStretch(1);
    for (QPushButton* b : {BitBtn10, BitBtn11, BitBtn12})
        shownRow->addWidget(b);
    auto* query = new QVBoxLayout(TabSheet2);
    query->addLayout(filterRow);
    query->addWidget(DBGrid3, 1);
    query->addLayout(shownRow);
    query->addWidget(DBGrid4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(ui::designSize(980, 620));
    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);

    // The three dialogs are built once and shown again and again, so whoever opens one has to
    // refill it first. The last two work on this window's own StocktakingData.
    countForm = new TpdspslForm(this);
    uncountedForm = new TpypkForm(*m_data, this);
    historyForm = new TlspdcxForm(*m_data, this);

    // In order: the stock batches of a warehouse, the counted work table, the list of
    // stocktakings, and the lines of the stocktaking shown.
    DBGrid1->setDataset(&m_data->ADOQ_pdsysp);
    DBGrid2->setDataset(&m_data->ADODS_tmppdsp);
    DBGrid3->setDataset(&m_data->ADODS_pdd);
    DBGrid4->setDataset(&m_data->ADOQ_pdspxx);

    // The counted list in red where the count differs from the stock, every second row on white.
    DBGrid2->setRowStyler([this](int row) {
        ui::RowStyle style;
        const db::Dataset& counted = m_data->ADODS_tmppdsp;
        // The grid may ask for a row while the dataset is closed or has become shorter; such a row
        // gets the default style.
        if (!counted.isOpen() || row < 0 || row >= counted.recordCount()) return style;
        const int stock = counted.fieldIndex("库存数量"), count = counted.fieldIndex("盘点数量");
        // Both quantities are compared as Decimal values, not as text.
        const bool differs = Decimal::fromVariant(counted.value(row, stock)) !=
                             Decimal::fromVariant(counted.value(row, count));
        style.text = differs ? QColor(255, 0, 0) : QColor(0, 0, 0);
        // Rows count from 0, so rows 1, 3 and 5, the second, fourth and sixth on screen, get the
        // white background.
        if ((row + 1) % 2 == 0) style.background = QColor(255, 255, 255);
        return style;
    });

    // This signal also comes when code changes the index, so the methods that refill or reset the
    // box block its signals.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, ui::guarded([this] { chooseWarehouse(); }));
    connect(Edit2, &QLineEdit::textChanged, this, ui::guarded([this] { search(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { countBatch(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { countBatch(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { changeCount(); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { changeCount(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { removeCounted(); }));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn5);
    // clicked() is sent for the user's click but not for setChecked(), so prepare() can select the
    // first button without running filterList().
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::clicked, this, ui::guarded([this] { filterList(); }));
    connect(BitBtn6, &QPushButton::clicked, this, ui::guarded([this] { correct(); }));
    connect(BitBtn7, &QPushButton::clicked, this, ui::guarded([this] { continueCount(); }));
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { continueCount(); }));
    connect(DBGrid3, &ui::DataGrid::rowChosen, this, ui::guarded([this] { showCurrentStocktaking(); }));
    connect(BitBtn8, &QPushButton::clicked, this, ui::guarded([this] { deleteStocktaking(); }));
    connect(BitBtn9, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn9);
    connect(BitBtn10, &QPushButton::clicked, this, ui::guarded([this] { print(); }));
    connect(BitBtn11, &QPushButton::clicked, this, ui::guarded([this] { showUncounted(); }));
    connect(BitBtn12, &QPushButton::clicked, this, ui::guarded([this] { openHistory(); }));
}

// Defined here, where StocktakingData is a complete type, as the unique_ptr needs in order to
// delete it.
TsppdForm::~TsppdForm() = default;

// --- Layouts and lists ---

void TsppdForm::layoutBatchList() {
    ui::SetupGridColumns(*DBGrid1, {}, {{0, 55}, {1, 90}, {2, 55}, {3, 55}, {4, 55}});
}

// Columns 0, 2 and 3 go into the first list and have no width in the second.
void TsppdForm::layoutCountedList() {
    ui::SetupGridColumns(*DBGrid2, {0, 2, 3}, {{1, 110}, {4, 60}, {5, 60}, {6, 60}, {7, 60}});
}

void TsppdForm::layoutStocktakingList() {
    ui::SetupGridColumns(*DBGrid3, {}, {{0, 100}, {1, 100}, {2, 90}, {3, 90}, {4, 90}, {5, 240}});
}

void TsppdForm::layoutLineList() {
    ui::SetupGridColumns(*DBGrid4, {},
                         {{0, 80}, {1, 150}, {2, 60}, {3, 100}, {4, 80}, {5, 80}, {6, 80}, {7, 80}});
}

// Loads the stock batches of one warehouse. Any search filter is lost on the way, so a caller that
// wants to keep the search has to apply it again, as chooseWarehouse() does.
void TsppdForm::openBatchList(const QString& warehouse) {
    db::Dataset& batches = m_data->ADOQ_pdsysp;
    batches.close(); // first, so that removing the filter does not pass over the old rows
    batches.setFilter(std::nullopt);
    batches.setParam("ckmc", warehouse);
    batches.open();
    layoutBatchList();
}

void TsppdForm::openCountedList() {
    m_data->ADODS_tmppdsp.open();
    layoutCountedList();
}

// The number is just a preview: save() does not pass it on for a new stocktaking. If no number can
// be given, the label is left empty.
void TsppdForm::showPreviewNumber() {
    LabelNumber->setText(
        reference::NextDocumentNumber(kelbDM().mainADOC, inventory::stocktakingSeries(), clock::today())
            .value_or(QString()));
}

// The rows of the work table carry no warehouse or date of their own, so neither box may change
// once something has been counted.
void TsppdForm::setBoxesLocked(bool locked) {
    ComboBox1->setEnabled(!locked);
    DateEdit1->setEnabled(!locked);
}

// Keeps the two labels and the line grid on the same stocktaking. print() relies on this when it
// compares the number label with the current row. An empty number still opens the dataset, so the
// grid keeps its columns but shows no lines.
void TsppdForm::showLines(const QString& number, const QString& warehouse) {
    LabelShownNumber->setText(number);
    LabelShownWarehouse->setText(warehouse);
    db::Dataset& lines = m_data->ADOQ_pdspxx;
    lines.setParam("pddh", number.isEmpty() ? kNoKey : number);
    lines.open();
    layoutLineList();
}

// Call this after anything that may change the current row or reload the list; with no rows left
// it clears the labels and lines.
void TsppdForm::showCurrentStocktaking() {
    const db::Dataset& list = m_data->ADODS_pdd;
    if (hasRows(list))
        showLines(list.text("盘点单号"), list.text("盘点仓库"));
    else
        showLines({}, {});
}

bool TsppdForm::stocktakingListHasRows() const {
    return hasRows(m_data->ADODS_pdd);
}

// Brings the entry tab back to an empty new stocktaking. Whatever is in the work table is deleted,
// so an unsaved count is lost. It is used on opening, after a save and after a correction.
void TsppdForm::resetEntryTab() {
    openBatchList(kNoKey);
    // The table is emptied before the list is opened, so that the counted list comes up without
    // old rows.
    kelbDM().mainADOC.exec("delete from [临时盘点商品]");
    openCountedList();
    Edit1->clear();
    {
        // Clearing the text would otherwise run search() on the batch list.
        const QSignalBlocker quiet(Edit2);
        Edit2->clear();
    }
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
    }
    DateEdit1->setDate(clock::today());
    LabelOperator->setText(session().OperatorName);
    setBoxesLocked(false);
    showPreviewNumber();
    // From here on save() creates a stocktaking, until continueCount() loads a stored one.
    IsNewStocktaking = true;
}

void TsppdForm::prepare() {
    {
        // The box is filled silently: adding the first entry selects it, which would open a batch
        // list before anyone has chosen a warehouse.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
        db::Statement st(kelbDM().mainADOC, "select [仓库名称] from [仓库] order by rowid");
        while (st.next())
            ComboBox1->addItem(st.value(0).toString());
        ComboBox1->setCurrentIndex(-1);
    }
    LabelShownNumber->clear();
    LabelShownWarehouse->clear();
    RadioButton1->setChecked(true);
    resetEntryTab();

    db::Dataset& list = m_data->ADODS_pdd;
    // Matches the first radio button, which was checked above without filterList() running.
    list.setFilter(std::nullopt);
    list.open();
    layoutStocktakingList();
    // Opens the line grid empty, so that it has its columns even when no stocktaking is stored.
    showLines({}, {});
    if (hasRows(list)) {
        list.first();
        showCurrentStocktaking();
    }
    PageControl1->setCurrentWidget(TabSheet1);
}

// Closes the datasets the window keeps open and removes the filters from the two lists that can
// have one. The work table itself is not emptied here; rows left by an unsaved count go when
// prepare() next runs.
void TsppdForm::done(int result) {
    m_data->ADODS_pdd.setFilter(std::nullopt);
    m_data->ADODS_pdd.close();
    m_data->ADODS_tmppdsp.close();
    m_data->ADOQ_pdsysp.setFilter(std::nullopt);
    m_data->ADOQ_pdsysp.close();
    m_data->ADOQ_pdspxx.close();
    QDialog::done(result);
}

// --- Entry tab ---

void TsppdForm::chooseWarehouse() {
    // No choice, index -1, gives an empty text and leaves the batch list as it is.
    if (ComboBox1->currentText().isEmpty()) return;
    openBatchList(ComboBox1->currentText());
    // Opening the list has dropped the filter, so the search text still in the box is applied to
    // the new warehouse.
    if (!Edit2->text().trimmed().isEmpty()) search();
}

// Keeps the batches whose goods code or goods name contains the typed text. The previous filter is
// removed first, so clearing the box brings back the full list.
void TsppdForm::search() {
    db::Dataset& batches = m_data->ADOQ_pdsysp;
    batches.setFilter(std::nullopt);
    const QString t = Edit2->text().trimmed();
    if (!t.isEmpty())
        batches.setFilter(
            db::Filter::any({db::Filter::contains("商品编号", t), db::Filter::contains("商品名称", t)}));
}

// Counts the current batch of the stock list. It checks whether the batch has a count already,
// fills countForm, and after acceptance reloads the counted list and locks the boxes. Leaving at
// the question or in the dialog changes neither the counted list nor the lock.
void TsppdForm::countBatch() {
    db::Dataset& batches = m_data->ADOQ_pdsysp;
    if (!hasRows(batches)) return;
    const QString code = batches.text("商品编号"), batch = batches.text("产品批号");
    const QString name = batches.text("商品名称");

    db::Dataset& stored = m_data->ADOQ_lspdspxx;
    // Code and batch number are needed together, because one goods code can have several batches.
    stored.setParams({{"spbh", code}, {"cpph", batch}});
    stored.open();
    const bool counted = !stored.isEmpty();
    const QString storedCount =
        counted ? Decimal::fromVariant(stored.value("盘点数量")).toString() : QString();
    // The stored count was copied above, so the dataset can be closed before the question is
    // asked.
    stored.close();
    if (counted && !ui::confirm("“" + name + "”在仓库“" + ComboBox1->currentText() +
                                "”中已经存在，是否要修改盘点数量？"))
        return;

    // Unit and specification come from the goods record, not from the batch row. Without that
    // record the batch is not counted.
    db::Dataset* found = kelbDM().goodsRow(code);
    if (!found) return;
    db::Dataset& goods = *found;
    const QString stock = Decimal::fromVariant(batches.value("库存数")).toString();
    countForm->Edit1->setText(code);
    countForm->Edit2->setText(name);
    countForm->Edit3->setText(stock);
    countForm->Edit4->setText(goods.text("单位"));
    countForm->Edit5->setText(goods.text("规格型号"));
    countForm->Edit6->setText(batch);
    countForm->Edit7->setText(batches.text("有效期至"));
    // With 12 in stock and no count yet, the box starts at 12, so a batch that tallies just needs
    // confirming; if 10 was counted before, it starts at 10.
    countForm->Edit8->setText(counted ? storedCount : stock);
    goods.close();
    // Makes the dialog insert a row for a batch counted the first time and update the row
    // otherwise.
    countForm->IsNewLine = !counted;
    countForm->Edit8->setFocus();
    // The suggested number is selected, so typing replaces it.
    countForm->Edit8->selectAll();
    if (ui::showModal(*countForm) != QDialog::Accepted) return;

    openCountedList();
    db::Dataset& list = m_data->ADODS_tmppdsp;
    const int codeAt = list.fieldIndex("商品编号"), batchAt = list.fieldIndex("产品批号");
    // Puts the cursor on the batch just counted, so that a following change or removal acts on it.
    for (int r = 0; r < list.recordCount(); ++r)
        if (list.value(r, codeAt).toString() == code && list.value(r, batchAt).toString() == batch) {
            list.setCurrentRow(r);
            break;
        }
    // The first counted batch ties the stocktaking to its warehouse and date.
    setBoxesLocked(true);
}

// Corrects the count of the current row in the counted list. The stock quantity shown is the one
// recorded when the batch was counted, not a fresh reading of the stock.
void TsppdForm::changeCount() {
    db::Dataset& counted = m_data->ADODS_tmppdsp;
    if (!hasRows(counted)) return;
    db::Dataset* found = kelbDM().goodsRow(counted.text("商品编号"));
    if (!found) return;
    db::Dataset& goods = *found;
    countForm->Edit1->setText(counted.text("商品编号"));
    countForm->Edit2->setText(counted.text("商品名称"));
    countForm->Edit3->setText(Decimal::fromVariant(counted.value("库存数量")).toString());
    countForm->Edit4->setText(goods.text("单位"));
    countForm->Edit5->setText(goods.text("规格型号"));
    countForm->Edit6->setText(counted.text("产品批号"));
    countForm->Edit7->setText(counted.text("有效期至"));
    countForm->Edit8->setText(Decimal::fromVariant(counted.value("盘点数量")).toString());
    goods.close();
    // countForm is shared with countBatch(), which may have left the flag true; the row exists
    // here, so it has to be an update.
    countForm->IsNewLine = false;
    countForm->Edit8->setFocus();
    countForm->Edit8->selectAll();
    if (ui::showModal(*countForm) != QDialog::Accepted) return;
    counted.requery();
    layoutCountedList();
    setBoxesLocked(true);
}

// Removes the current row from the work table after a question. The list is read again before the
// check for emptiness, so that the check sees the result of the deletion.
void TsppdForm::removeCounted() {
    db::Dataset& counted = m_data->ADODS_tmppdsp;
    if (!hasRows(counted)) return;
    if (!ui::confirm("是否要删除该商品信息？")) return;
    kelbDM().mainADOC.exec("delete from [临时盘点商品] where [商品编号]=:spbh and [产品批号]=:cpph",
                           {{"spbh", counted.text("商品编号")}, {"cpph", counted.text("产品批号")}});
    counted.requery();
    layoutCountedList();
    // A continued stocktaking keeps its stored warehouse and date, so its boxes stay locked.
    if (counted.isEmpty() && IsNewStocktaking) setBoxesLocked(false);
}

// Stores the counted batches. Each ui::refuse ends the save, and the steps below it count on that.
// Nothing on the entry tab is cleared until the stocktaking has been stored, so a refused save
// keeps the count.
void TsppdForm::save() {
    if (ComboBox1->currentText().isEmpty()) {
        ComboBox1->setFocus();
        ui::refuse("请选择盘点仓库！", ui::Icon::Exclamation);
    }
    db::Connection& conn = kelbDM().mainADOC;
    // The lines come from the work table, not from the grid, so they are what countForm wrote.
    const std::vector<inventory::CountedBatch> lines = inventory::ReadCountedWorkTable(conn);
    if (lines.empty()) ui::refuse("请录入盘点商品！", ui::Icon::Exclamation);
    try {
        if (IsNewStocktaking) {
            if (!DateEdit1->date().isValid()) ui::refuse("盘点日期不是有效的日期！");
            inventory::SaveNewStocktaking(
                conn, {DateEdit1->date(), ComboBox1->currentText(), LabelOperator->text(), Edit1->text()},
                lines);
        } else {
            // Only the remark and the lines are passed for a continued stocktaking. Its warehouse
            // and date are locked, and its number was put into LabelNumber by continueCount().
            inventory::ResaveStocktaking(conn, LabelNumber->text(), Edit1->text(), lines);
        }
    } catch (const reference::NumberRefused& e) {
        ui::refuse(e.message(), ui::Icon::Exclamation);
    } catch (const inventory::StocktakingRefused& e) {
        // Finds out whether the stocktaking being continued has been deleted in the meantime: a
        // count of 0 for its number means it is gone. For a new stocktaking the first condition is
        // false and no query is run.
        const bool deleted =
            !IsNewStocktaking && conn.scalar("select count(*) from [盘点单] where [盘点单号]=:pddh",
                                             {{"pddh", LabelNumber->text()}})
                                         .toInt() == 0;
        if (deleted) {
            // The count stays; saved again it becomes a new stocktaking.
            IsNewStocktaking = true;
            // The old number no longer belongs to a stored stocktaking, so the label gets the
            // number a new one would have.
            showPreviewNumber();
            ui::refuse(e.message() + "\n已盘点的商品仍然保留，再次保存将作为新的盘点单据。",
                       ui::Icon::Exclamation);
        }
        ui::refuse(e.message(), ui::Icon::Exclamation);
    }

    // The list is reopened first so that it includes the saved stocktaking. The entry tab is reset
    // afterwards, because that deletes the work table the save has just read.
    db::Dataset& list = m_data->ADODS_pdd;
    list.open();
    layoutStocktakingList();
    showCurrentStocktaking();
    resetEntryTab();
    PageControl1->setCurrentWidget(TabSheet2);
}

// --- Query tab ---

void TsppdForm::continueCount() {
    db::Dataset& list = m_data->ADODS_pdd;
    if (!hasRows(list)) return;
    // Once applied, a stocktaking has already changed the stock, so its count may not be edited.
    if (list.text("盘点状态") == inventory::kAppliedState)
        ui::refuse("该盘点单据已生效，不能继续盘点！", ui::Icon::Exclamation);
    const QString number = list.text("盘点单号"), warehouse = list.text("盘点仓库");
    // save() reads the number and the remark back from these boxes, so they have to hold the
    // stored values.
    LabelNumber->setText(number);
    LabelOperator->setText(list.text("操作员"));
    Edit1->setText(list.text("备注"));
    {
        const QSignalBlocker quiet(Edit2);
        Edit2->clear();
    }
    // The stored date is read as ISO text, such as 2024-05-17.
    DateEdit1->setDate(QDate::fromString(list.text("盘点时间"), Qt::ISODate));
    {
        // Adding or selecting the warehouse would run chooseWarehouse(); the batch list is opened
        // once below instead.
        const QSignalBlocker quiet(ComboBox1);
        int at = ComboBox1->findText(warehouse, Qt::MatchExactly);
        if (at < 0) { // a warehouse removed since: still shown, since the stored count names it
            ComboBox1->addItem(warehouse);
            at = ComboBox1->count() - 1;
        }
        ComboBox1->setCurrentIndex(at);
    }
    openBatchList(warehouse);
    // The stored lines have to be in the work table before the counted list opens, or the list
    // would not show them.
    inventory::LoadCountIntoWorkTable(kelbDM().mainADOC, number);
    openCountedList();
    setBoxesLocked(true);
    // Makes save() write over this stocktaking, and keeps removeCounted() from unlocking the boxes
    // when the last row goes.
    IsNewStocktaking = false;
    PageControl1->setCurrentWidget(TabSheet1);
}

void TsppdForm::deleteStocktaking() {
    db::Dataset& list = m_data->ADODS_pdd;
    if (!hasRows(list)) return;
    // The number is copied because it is needed for both the question and the deletion.
    const QString number = list.text("盘点单号");
    if (!ui::confirm("确定删除该盘点单据[" + number + "]及盘点信息吗？")) return;
    inventory::DeleteStocktaking(kelbDM().mainADOC, number);
    list.requery();
    layoutStocktakingList();
    // The current row is a different one now, so the labels and lines are loaded again and do not
    // go on showing the deleted stocktaking.
    showCurrentStocktaking();
}

// Applies the counted differences of the current stocktaking to the stock, after a check of its
// state and a question. It then reloads the list and reports any batches that could not be
// corrected.
void TsppdForm::correct() {
    db::Dataset& list = m_data->ADODS_pdd;
    if (!hasRows(list)) return;
    const QString number = list.text("盘点单号");
    if (list.text("盘点状态") == inventory::kAppliedState)
        ui::refuse("盘点单据[" + number + "]已经盘点！", ui::Icon::Exclamation);
    if (!ui::confirm("确认修正单据[" + number + "]吗？\n修正时，把本次盘点的差额数量添加到库存中！")) return;
    inventory::CorrectionResult result;
    {
        // The inner block ends the wait cursor before the closing message appears.
        inventory::WaitCursor wait;
        try {
            result = inventory::CorrectStock(kelbDM().mainADOC, number);
        } catch (const inventory::StocktakingRefused& e) {
            // A refusal can mean that the list is out of date, so it is read again before the
            // reason is shown.
            list.requery();
            layoutStocktakingList();
            ui::refuse(e.message(), ui::Icon::Exclamation);
        }
        list.requery();
        layoutStocktakingList();
        // The stock quantities on the entry tab are from before the correction, so the tab is
        // reset. This also drops a count not yet saved there.
        resetEntryTab();
    }
    // Vanished batches do not undo the correction: the others have been corrected, and the message
    // names those that were not.
    if (result.vanished.empty())
        ui::notice("商品库存盘点完成！");
    else
        ui::prompt(vanishedText(result.vanished), ui::Icon::Exclamation);
}

void TsppdForm::print() {
    const db::Dataset& list = m_data->ADODS_pdd;
    if (!hasRows(list)) return;
    // The sheet is the current stocktaking's, its lines included, also after a move by keyboard.
    if (LabelShownNumber->text() != list.text("盘点单号")) showCurrentStocktaking();
    // The stored ISO date is parsed and written as yyyy-MM-dd; a text that is not a date prints as
    // empty.
    report.preview({list.text("盘点单号"), list.text("盘点仓库"),
                    QDate::fromString(list.text("盘点时间"), Qt::ISODate).toString("yyyy-MM-dd"),
                    list.text("备注"), list.text("操作员")},
                   m_data->ADOQ_pdspxx);
}

void TsppdForm::filterList() {
    db::Dataset& list = m_data->ADODS_pdd;
    if (!list.isOpen()) return;
    // With the first radio button checked, neither condition below holds and the list stays
    // unfiltered.
    list.setFilter(std::nullopt);
    if (RadioButton2->isChecked()) list.setFilter(db::Filter::equals("盘点状态", inventory::kAppliedState));
    if (RadioButton3->isChecked()) list.setFilter(db::Filter::equals("盘点状态", inventory::kPendingState));
    // The row that was current may be filtered out, so the cursor goes to the first visible row
    // and the labels and lines follow it.
    list.first();
    showCurrentStocktaking();
}

// Builds the list of uncounted goods for the current stocktaking and its warehouse, then shows it.
// The build has to come before openList(), which opens just what was last built.
void TsppdForm::showUncounted() {
    const db::Dataset& list = m_data->ADODS_pdd;
    if (!hasRows(list)) return;
    inventory::UncountedResult result;
    {
        inventory::WaitCursor wait;
        result =
            inventory::BuildUncountedGoods(kelbDM().mainADOC, list.text("盘点单号"), list.text("盘点仓库"));
    }
    if (!result.leftOut.isEmpty()) {
        // At most 20 entries are named: with 23 left out, 20 are listed and "……共23条" follows.
        // mid() takes what there is when the list is shorter.
        QStringList shown = result.leftOut.mid(0, 20);
        if (result.leftOut.size() > 20) shown << QStringLiteral("……共%1条").arg(result.leftOut.size());
        ui::prompt(
            QStringLiteral("以下%1个批号的商品信息已不存在，未列入未盘商品：\n").arg(result.leftOut.size()) +
                shown.join('\n'),
            ui::Icon::Exclamation);
    }
    uncountedForm->openList();
    ui::showModal(*uncountedForm);
}

// historyForm is reused, so prepare() resets its warehouse and dates and reopens its list each
// time.
void TsppdForm::openHistory() {
    historyForm->prepare();
    ui::showModal(*historyForm);
}

// Each opening gets a new window, which lives until the modal call returns, so no entry state is
// carried over in its members.
void OpenStocktaking() {
    TsppdForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
