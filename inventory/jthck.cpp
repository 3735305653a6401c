/*
 * Lets the operator build, edit and print two kept lists of goods, one to buy and one to send
 * back. OpenReferenceLists() makes the window, prepare() opens both lists, and a picker fills the
 * candidate table 进退货商品 from which goods are chosen. One quantity dialog serves the window and
 * both pickers: the caller fills its labels, Stock, OpenMode and AddMode, shows it modally, and
 * its save() writes the row. The dialog holds pointers to the window's two datasets, so a saved
 * change is read back into the grid behind it.
 */
#include "inventory/jthck.h"

#include "app/shell/kelbdm.h"
#include "inventory/categorybox.h"
#include "inventory/docform.h"
#include "inventory/docreport.h"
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

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb {

using inventory::ReferenceList;

namespace {

// Every mode but 2 falls to the purchase list, including 0, so save() deals with the modes that
// write nothing before it calls this.
ReferenceList listOfMode(int openMode) {
    return openMode == 2 ? ReferenceList::Return : ReferenceList::Purchase;
}

QString quantityCaption(ReferenceList list) {
    return list == ReferenceList::Purchase ? QStringLiteral("参考进货数量：")
                                           : QStringLiteral("参考退货数量：");
}

QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(150);
    return l;
}

// The quantity box and the thresholds: a number of up to four places, never negative.
Decimal boxNumber(QLineEdit* box, const QString& caption) {
    // A blank box counts as zero, and the 0 is put into the box so that the user sees the number
    // that is used.
    if (box->text().trimmed().isEmpty()) box->setText("0");
    return ui::checkedNumber(box, caption, inventory::kQuantityDecimals, ui::Sign::NotNegative);
}

} // namespace

// --- The printed list ---

TjthckreportForm::TjthckreportForm() {
    using inventory::addBoxedRow;
    using inventory::Cell;
    using report::Element;
    using report::fromPixels;
    QuickRep1.title.height = fromPixels(70);
    QuickRep1.title.add(Element::label("QRLabel1", inventory::pixels(0, 0, 710, 36), "进退货参考")
                            .aligned(report::Align::Center)
                            .withFont({{}, 16, true}));
    // The label has no text yet; layout() writes the print time into it on each run.
    QuickRep1.title.add(
        Element::label("QRLabel2", inventory::pixels(360, 42, 350, 20), {}).aligned(report::Align::Right));
    // Nine edges bound eight columns, column i running from x[i] to x[i+1]: 供货商 lies between 420
    // and 560, so it is 140 pixels wide. Header, detail and summary all take their edges from
    // here, which keeps their rules in line, and the last edge equals the title's width of 710.
    const double x[] = {0, 80, 200, 260, 340, 420, 560, 645, 710};
    QuickRep1.columnHeader.height = fromPixels(24);
    addBoxedRow(QuickRep1.columnHeader, 0, 24,
                {{{}, "商品编号", x[0], x[1]},
                 {{}, "商品名称", x[1], x[2]},
                 {{}, "单位", x[2], x[3]},
                 {{}, "规格型号", x[3], x[4]},
                 {{}, "批准文号", x[4], x[5]},
                 {{}, "供货商", x[5], x[6]},
                 {"QRLabel9", "参考进货数量", x[6], x[7]},
                 {{}, "库存数量", x[7], x[8]}});
    QuickRep1.detail.height = fromPixels(22);
    addBoxedRow(QuickRep1.detail, 0, 22,
                {{"QRDBText1", "商品编号", x[0], x[1], true},
                 {"QRDBText2", "商品名称", x[1], x[2], true},
                 {"QRDBText3", "单位", x[2], x[3], true},
                 {"QRDBText4", "规格型号", x[3], x[4], true},
                 {"QRDBText5", "批准文号", x[4], x[5], true},
                 {"QRDBText6", "供货商", x[5], x[6], true},
                 {"QRDBText7", "参考进货数量", x[6], x[7], true, false, true},
                 {"QRDBText8", "当前库存数量", x[7], x[8], true, false, true}});
    // The record count takes the first two columns and the dashes the next four, so that the two
    // quantity cells stand under their own columns. QRExpr2 names the purchase column only until
    // layout() sets the one for the list being printed.
    QuickRep1.summary.height = fromPixels(24);
    addBoxedRow(QuickRep1.summary, 0, 22,
                {{"QRLabel11", {}, x[0], x[2]},
                 {{}, "------------------------------------------------------------", x[2], x[6]},
                 {"QRExpr2", "参考进货数量", x[6], x[7], false, true, true},
                 {"QRExpr1", "当前库存数量", x[7], x[8], false, true, true}});
}

// One report definition serves both lists. Whatever depends on the list is therefore written again
// on each call: the title, the heading of the seventh column, and the column that the detail and
// summary cells read. An element left out here would keep the value of the list printed before.
report::LaidOutReport TjthckreportForm::layout(ReferenceList list, const db::Dataset& rows) {
    const QString column = inventory::referenceQuantityColumn(list);
    QuickRep1.element("QRLabel1").text = list == ReferenceList::Purchase ? "进货参考" : "退货参考";
    QuickRep1.element("QRLabel2").text = "打印时间：" + clock::now().toString("yyyy-MM-dd hh:mm:ss") + "    ";
    QuickRep1.element("QRLabel9").text = column;
    QuickRep1.element("QRDBText7").column = column;
    QuickRep1.element("QRExpr2").column = column;
    // A closed dataset is counted as 0 records instead of being asked for its count.
    QuickRep1.element("QRLabel11").text =
        QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    return inventory::layoutDocument(QuickRep1, rows);
}

void TjthckreportForm::preview(ReferenceList list, const db::Dataset& rows) {
    report::ShowReportPreview(layout(list, rows));
}

// --- The quantity dialog ---

TjthckxgspForm::TjthckxgspForm(QWidget* parent) : QDialog(parent) {
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    auto* group = new QGroupBox("商品信息", this);
    Label11 = valueLabel(group, "Label11");
    Label12 = valueLabel(group, "Label12");
    Label13 = valueLabel(group, "Label13");
    Label14 = valueLabel(group, "Label14");
    Label15 = valueLabel(group, "Label15");
    Label16 = valueLabel(group, "Label16");
    Label17 = valueLabel(group, "Label17");
    Label18 = valueLabel(group, "Label18");
    auto* grid = new QGridLayout(group);
    // The order of this table is the order on screen, two pairs to a line.
    const std::pair<const char*, QLabel*> rows[] = {
        {"商品编号：", Label11}, {"商品名称：", Label12}, {"规格型号：", Label13}, {"单    位：", Label14},
        {"当前库存：", Label15}, {"批准文号：", Label16}, {"生产厂商：", Label17}, {"备    注：", Label18},
    };
    // Entry i goes to row i / 2, its caption in column 0 or 2 and its value one column to the
    // right. Entry 5, 批准文号, gets row 2 with its caption in column 2 and its value in column 3. The
    // bound 8 must match the table above.
    for (int i = 0; i < 8; ++i) {
        grid->addWidget(new QLabel(rows[i].first, group), i / 2, (i % 2) * 2);
        grid->addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    Label9 = new QLabel(this);
    Label9->setObjectName("Label9");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    ui::FilterNumericKey(Edit1);
    ui::EmptyEditToZero(Edit1);
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "退出");
    auto* entry = new QHBoxLayout;
    entry->addWidget(Label9);
    entry->addWidget(Edit1);
    entry->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(entry);
    layout->addWidget(new QLabel("（数量只作为一个进货或退货的参考，不修改实际库存）", this));
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    ui::SetMainButton(this, BitBtn1);
    ui::EscapePresses(this, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The quantity is checked first, whatever the mode. Then there are three ways to go: a new item
// already on the list has its row changed, a new item not yet there is inserted, and an edit
// changes the list's current row. The dialog closes as accepted after each of them.
void TjthckxgspForm::save() {
    const Decimal quantity = boxNumber(Edit1, "数量");
    if (OpenMode != 1 && OpenMode != 2) {
        accept();
        return;
    }
    const ReferenceList list = listOfMode(OpenMode);
    // The window's own dataset, used to show the result. It may be null, so each use below tests
    // it first.
    db::Dataset* shown = list == ReferenceList::Purchase ? PurchaseList : ReturnList;
    db::Connection& conn = kelbDM().mainADOC;
    if (AddMode) {
        const QString code = Label11->text();
        // Goods are matched by code, so adding an item twice leads to the question instead of a
        // second row.
        if (const std::optional<qint64> id = inventory::findReferenceRow(conn, list, code)) {
            const QString question = list == ReferenceList::Purchase
                                         ? QStringLiteral("参考进货中已经存在该商品，是否累加数量？")
                                         : QStringLiteral("参考退货中已经存在该商品，是否累加数量？");
            // Answering no has to leave save() at this point, because the next line changes the
            // stored quantity without looking at the answer again.
            if (!ui::confirm(question)) ui::abort();
            // The last argument is false here, where the user agreed to add the quantity to the
            // one kept, and true in the edit branch, where the box was filled with the old
            // quantity beforehand.
            inventory::changeReferenceQuantity(conn, list, *id, quantity, false);
            if (shown && shown->isOpen()) shown->requery();
        } else {
            // The values are matched by position, and most of them are strings, so the compiler
            // would not notice a swap. The unit (Label14) comes before the specification
            // (Label13), the reverse of their order among the dialog's labels.
            inventory::insertReferenceRow(conn, list,
                                          {code, Label12->text(), Label14->text(), Label13->text(),
                                           Label16->text(), Label17->text(), quantity, Stock});
            // Unlike the other branches, this one also opens a list that was closed. It ends on
            // the first row, whichever item was added.
            if (shown) {
                shown->close();
                shown->open();
                shown->first();
            }
        }
    } else if (shown && shown->isOpen() && !shown->isEmpty()) {
        // The row is identified by the 编号 of the list's current record at the moment of saving,
        // not by the code in Label11, so the list must stay on the record the dialog was filled
        // from. With a closed or empty list nothing is written.
        inventory::changeReferenceQuantity(conn, list, shown->value("编号").toLongLong(), quantity, true);
        shown->requery();
    }
    accept();
}

// --- The pickers ---

ReferencePicker::ReferencePicker(ReferenceList list, TjthckxgspForm& quantity, QWidget* parent)
    : QDialog(parent),
      ADODS_jthsp(kelbDM().mainADOC, "ADODS_jthsp", "select * from [进退货商品] order by rowid"),
      m_list(list), m_quantity(quantity) {
    const bool purchase = list == ReferenceList::Purchase;
    setWindowTitle(purchase ? "添加参考进货商品" : "添加退货参考商品");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    auto* group = new QGroupBox("查询库存商品", this);
    DateEdit1 = new ui::DateEdit(group);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit2 = new ui::DateEdit(group);
    DateEdit2->setObjectName("DateEdit2");
    Edit1 = new QLineEdit(group);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(group);
    Edit2->setObjectName("Edit2");
    Edit3 = new QLineEdit(group);
    Edit3->setObjectName("Edit3");
    for (QLineEdit* box : {Edit2, Edit3}) {
        ui::FilterNumericKey(box);
        ui::EmptyEditToZero(box);
        box->setMaximumWidth(90);
    }
    BitBtn1 = ui::namedButton(group, "BitBtn1", "查询");
    BitBtn2 = ui::namedButton(group, "BitBtn2", "全部");
    BitBtn3 = ui::namedButton(this, "BitBtn3", purchase ? "添加到参考进货" : "添加到参考退货");
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    // The grid is bound once; later searches close and reopen this same dataset.
    DBGrid1->setDataset(&ADODS_jthsp);

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("查询条件：", group), 0, 0);
    grid->addWidget(new QLabel("起始日期从：", group), 1, 0);
    grid->addWidget(DateEdit1, 1, 1);
    grid->addWidget(new QLabel("至", group), 1, 2);
    grid->addWidget(DateEdit2, 1, 3);
    grid->addWidget(new QLabel("商品类别为：", group), 1, 4);
    grid->addWidget(Edit1, 1, 5);
    grid->addWidget(new QLabel(purchase ? "销售量大于" : "销售量小于", group), 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(new QLabel(purchase ? "或库存小于" : "且库存大于", group), 2, 2);
    grid->addWidget(Edit3, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 4, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(ui::buttonRow({BitBtn3}));
    setFixedSize(ui::designSize(760, 520));

    Panel7 = new reference::CategoryPicker(reference::RootPick::AllAsZero, this);
    Panel7->setObjectName("Panel7");
    // The picker's own add button already has the object name BitBtn3, so the panel's two buttons
    // are named one number higher than their members to keep the names in this dialog distinct.
    Panel7->BitBtn3->setObjectName("BitBtn4");
    Panel7->BitBtn4->setObjectName("BitBtn5");
    new inventory::CategoryBox(Edit1, Panel7, this);
    // The search uses CategoryId, while Edit1 only shows the caption, so both have to be set
    // together.
    connect(Panel7, &reference::CategoryPicker::picked, this, [this](qint32 id, const QString& caption) {
        CategoryId = id;
        Edit1->setText(caption);
        Edit1->setFocus();
    });
    ui::FocusFirstInputOnShow(this);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { query(false); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { query(true); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { addCurrent(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { addCurrent(); }));
}

// Closing first makes the open read the work table afresh. The widths go by column position in a
// "select *", so they depend on the column order of 进退货商品.
void ReferencePicker::openCandidates() {
    ADODS_jthsp.close();
    ADODS_jthsp.open();
    ui::SetupGridColumns(*DBGrid1, {},
                         {{0, 80}, {1, 120}, {2, 80}, {3, 60}, {4, 80}, {5, 60}, {6, 75}, {7, 75}});
}

// The picker object lives as long as the reference window and is shown repeatedly, so each showing
// starts from the same defaults instead of the last search.
void ReferencePicker::prepareAndShow() {
    Edit1->setText(reference::kRootCaption);
    // Zero is the id that goes with the root caption set above: the category panel is created with
    // AllAsZero, and query() passes this number on.
    CategoryId = 0;
    Edit2->setText("1");
    Edit3->setText("1");
    // The range goes back 30 days from today: opened on the 31st of a month, it begins on the 1st
    // of that month.
    DateEdit1->setDate(clock::today().addDays(-30));
    DateEdit2->setDate(clock::today());
    // Both pickers read this one table, so it is emptied before it is opened; otherwise the
    // candidates of the last search, perhaps made by the other picker, would appear.
    kelbDM().mainADOC.exec("delete from [进退货商品]");
    openCandidates();
    Panel7->hide();
    ui::showModal(*this);
}

// With allGoods the test stays empty, so category, sales and stock limits are not passed on, but
// the two dates still are.
void ReferencePicker::query(bool allGoods) {
    std::optional<inventory::CandidateTest> test;
    // The boxes are read before the list is closed. Braces fix the order of evaluation from left
    // to right, so the sales box is checked before the stock box.
    if (!allGoods)
        test = inventory::CandidateTest{CategoryId, boxNumber(Edit2, "销售量"), boxNumber(Edit3, "库存量")};
    inventory::WaitCursor wait;
    // The list is closed while its table is rebuilt and opened again by openCandidates().
    ADODS_jthsp.close();
    inventory::BuildReferenceCandidates(kelbDM().mainADOC, m_list, DateEdit1->text(), DateEdit2->text(),
                                        test);
    openCandidates();
}

// Copies the current candidate into the shared quantity dialog and shows it in add mode. Nothing
// happens without a current candidate or when its code finds no goods record. The goods record is
// needed for the maker and the remark; the other fields come from the candidate row.
void ReferencePicker::addCurrent() {
    if (!ADODS_jthsp.isOpen() || ADODS_jthsp.isEmpty()) return;
    db::Dataset* found = kelbDM().goodsRow(ADODS_jthsp.text("商品编号"));
    if (!found) return;
    db::Dataset& goods = *found;
    const bool purchase = m_list == ReferenceList::Purchase;
    TjthckxgspForm& q = m_quantity;
    q.Label11->setText(ADODS_jthsp.text("商品编号"));
    q.Label12->setText(ADODS_jthsp.text("商品名称"));
    q.Label13->setText(ADODS_jthsp.text("规格型号"));
    q.Label14->setText(ADODS_jthsp.text("单位"));
    // Stock keeps the number itself, so that save() can store it without reading it back from the
    // label's text.
    q.Stock = Decimal::fromVariant(ADODS_jthsp.value("库存数量"));
    q.Label15->setText(q.Stock.toString());
    q.Label16->setText(ADODS_jthsp.text("批准文号"));
    q.Label17->setText(goods.text("生产厂商"));
    q.Label18->setText(goods.text("备注"));
    // Both texts have been copied by now, so the goods record need not stay open while the dialog
    // waits for the user.
    goods.close();
    q.Edit1->clear();
    // The dialog is shared, so mode, caption and title still hold whatever its last user set and
    // have to be set before each showing.
    q.OpenMode = purchase ? 1 : 2;
    q.AddMode = true;
    q.Label9->setText(quantityCaption(m_list));
    q.setWindowTitle(purchase ? "输入参考进货数量" : "输入参考退货数量");
    ui::showModal(q);
}

// Accepting, rejecting, Escape and the window's close button all end in done(), so the candidates
// are closed however the picker is left. prepareAndShow() opens them again.
void ReferencePicker::done(int result) {
    ADODS_jthsp.close();
    QDialog::done(result);
}

// The two subclasses only fix the list; texts and search follow from m_list or the same
// constructor argument.
TjhckzjspForm::TjhckzjspForm(TjthckxgspForm& quantity, QWidget* parent)
    : ReferencePicker(ReferenceList::Purchase, quantity, parent) {}

TthckzjspForm::TthckzjspForm(TjthckxgspForm& quantity, QWidget* parent)
    : ReferencePicker(ReferenceList::Return, quantity, parent) {}

// --- The reference window ---

TjthckForm::TjthckForm(QWidget* parent)
    : QDialog(parent),
      ADODS_jhck(kelbDM().mainADOC, "ADODS_jhck", "select * from [进货参考] order by [商品编号],[编号]"),
      ADODS_thck(kelbDM().mainADOC, "ADODS_thck", "select * from [退货参考] order by [商品编号],[编号]") {
    setWindowTitle("进/退货参考（此功能为您整理打印出一份进退货的商品列表，以便您参考）");
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // Addresses of the button members, so that one loop can create both pages and still fill the
    // named fields.
    QPushButton** buttons[2][5] = {
        {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4, &SpeedButton5},
        {&SpeedButton6, &SpeedButton7, &SpeedButton8, &SpeedButton9, &SpeedButton10}};
    const char* captions[5] = {"查询添加", "修改数量", "删除商品", "打印", "退出"};
    for (int tab = 0; tab < 2; ++tab) {
        auto* page = new QWidget(PageControl1);
        auto* tools = new QHBoxLayout;
        for (int i = 0; i < 5; ++i) {
            // Numbers run on from the first page to the second: tab 1 with i = 2 gives 1 * 5 + 2 +
            // 1 = 8, and SpeedButton8 is the delete button of 退货参考.
            const QString name = QStringLiteral("SpeedButton%1").arg(tab * 5 + i + 1);
            *buttons[tab][i] = ui::namedButton(page, name.toLatin1().constData(), captions[i]);
            tools->addWidget(*buttons[tab][i]);
        }
        tools->addStretch(1);
        auto* grid = new ui::DataGrid(page);
        grid->setObjectName(tab == 0 ? "DBGrid1" : "DBGrid2");
        grid->setDataset(tab == 0 ? &ADODS_jhck : &ADODS_thck);
        (tab == 0 ? DBGrid1 : DBGrid2) = grid;
        auto* layout = new QVBoxLayout(page);
        layout->addLayout(tools);
        layout->addWidget(grid, 1);
        PageControl1->addTab(page, tab == 0 ? "进货参考" : "退货参考");
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    setFixedSize(ui::designSize(860, 520));

    // Has to exist before the pickers, which keep a reference to it. Its two pointers lead to this
    // window's own datasets.
    quantityForm = new TjthckxgspForm(this);
    quantityForm->PurchaseList = &ADODS_jhck;
    quantityForm->ReturnList = &ADODS_thck;
    purchasePicker = new TjhckzjspForm(*quantityForm, this);
    returnPicker = new TthckzjspForm(*quantityForm, this);

    for (ReferenceList list : {ReferenceList::Purchase, ReferenceList::Return}) {
        const bool p = list == ReferenceList::Purchase;
        // The handlers take p and list by value, since the loop variables are gone by the time a
        // button is clicked. The cast gives both arms of the choice the common base type, without
        // which the expression would not compile.
        connect(p ? SpeedButton1 : SpeedButton6, &QPushButton::clicked, this, ui::guarded([this, p] {
                    (p ? static_cast<ReferencePicker*>(purchasePicker) : returnPicker)->prepareAndShow();
                }));
        connect(p ? SpeedButton2 : SpeedButton7, &QPushButton::clicked, this,
                ui::guarded([this, list] { changeQuantity(list); }));
        connect(p ? DBGrid1 : DBGrid2, &QAbstractItemView::doubleClicked, this,
                ui::guarded([this, list] { changeQuantity(list); }));
        connect(p ? SpeedButton3 : SpeedButton8, &QPushButton::clicked, this,
                ui::guarded([this, list] { deleteRow(list); }));
        connect(p ? SpeedButton4 : SpeedButton9, &QPushButton::clicked, this,
                ui::guarded([this, list] { report.preview(list, listOf(list)); }));
        connect(p ? SpeedButton5 : SpeedButton10, &QPushButton::clicked, this, &QDialog::reject);
    }
}

void layoutReferenceGrid(ui::DataGrid& grid) {
    ui::SetupGridColumns(grid, {0},
                         {{1, 80}, {2, 120}, {3, 70}, {4, 80}, {5, 70}, {6, 120}, {7, 100}, {8, 100}});
}

// Both lists are read afresh whichever tab is asked for, and the grids are laid out once their
// datasets are open. Any tab number other than 1 selects the first page.
void TjthckForm::prepare(int tab) {
    for (ReferenceList list : {ReferenceList::Purchase, ReferenceList::Return}) {
        db::Dataset& d = listOf(list);
        d.close();
        d.open();
    }
    layoutReferenceGrid(*DBGrid1);
    layoutReferenceGrid(*DBGrid2);
    PageControl1->setCurrentIndex(tab == 1 ? 1 : 0);
}

// Fills the shared dialog from the list's current row and shows it in edit mode. The goods record
// supplies just the remark, yet without one the dialog does not open.
void TjthckForm::changeQuantity(ReferenceList list) {
    db::Dataset& rows = listOf(list);
    if (!rows.isOpen() || rows.isEmpty()) return;
    db::Dataset* found = kelbDM().goodsRow(rows.text("商品编号"));
    if (!found) return;
    db::Dataset& goods = *found;
    TjthckxgspForm& q = *quantityForm;
    q.Label11->setText(rows.text("商品编号"));
    q.Label12->setText(rows.text("商品名称"));
    q.Label13->setText(rows.text("规格型号"));
    q.Label14->setText(rows.text("单位"));
    q.Stock = Decimal::fromVariant(rows.value("当前库存数量"));
    q.Label15->setText(q.Stock.toString());
    q.Label16->setText(rows.text("批准文号"));
    // In edit mode this label shows the 供货商 kept in the list row, whereas addCurrent() fills it
    // from the goods record's 生产厂商.
    q.Label17->setText(rows.text("供货商"));
    q.Label18->setText(goods.text("备注"));
    goods.close();
    // Starting from the kept quantity means that confirming without a change leaves the same
    // number.
    q.Edit1->setText(Decimal::fromVariant(rows.value(inventory::referenceQuantityColumn(list))).toString());
    q.OpenMode = list == ReferenceList::Purchase ? 1 : 2;
    // This sends save() to the branch that changes the current row, without looking for
    // duplicates.
    q.AddMode = false;
    q.Label9->setText(quantityCaption(list));
    q.setWindowTitle("修改数量");
    ui::showModal(q);
}

// The row is removed through the list's own dataset, so no separate statement or requery follows
// as it does in save().
void TjthckForm::deleteRow(ReferenceList list) {
    db::Dataset& rows = listOf(list);
    if (!rows.isOpen() || rows.isEmpty()) return;
    if (!ui::confirm("是否要删除该商品信息？")) return;
    rows.remove();
}

void TjthckForm::done(int result) {
    ADODS_jhck.close();
    ADODS_thck.close();
    QDialog::done(result);
}

// The window lives for this one call, and its pickers and quantity dialog with it. prepare() has
// to come first, because the constructor binds the grids but does not open the lists.
void OpenReferenceLists(int tab) {
    TjthckForm form;
    form.prepare(tab);
    ui::showModal(form);
}

} // namespace kelb
