/*
 * Runs a goods-return form with two tabs: one enters a return, the other lists stored returns with
 * the lines of the chosen one. An entry starts either blank through prepare() or as a copy of a
 * stored document through fillFromSource(), which puts that document's lines into the work table
 * the entry grid shows. Saving checks the entry and the stock, asks its questions and only then
 * writes. The source number ties the steps together: while it is set, the entry counts as a whole
 * return. The datasets belong to the shared data module, so opening and closing the form must
 * reset their filters and parameters.
 */
#include "documents/returnform.h"

#include "app/shell/kelbdm.h"
#include "app/shell/permission.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "reference/listshape.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb::documents {

namespace {

// Used as both ends of the date range, so the list opens with its columns in place but covers just
// this one day.
const QString kEmptyRange = QStringLiteral("2010-01-01");
const QList<std::pair<int, int>> kLinesWidths{{0, 80}, {1, 115}, {2, 80}, {3, 60}, {4, 65},
                                              {5, 65}, {6, 60},  {7, 60}, {8, 65}};

// A text the box does not hold gives index -1, which leaves nothing selected. An unknown warehouse
// therefore reads as empty later, and addGoods() refuses it.
void selectEntry(QComboBox& box, const QString& text) {
    box.setCurrentIndex(box.findText(text));
}

} // namespace

// The base takes kind.form before kind is moved into m_returnKind, so the body must read
// m_returnKind and not kind. The remark box has to exist before buildEntryTab() places it.
// sourceNumber() is pure virtual here, so prepare() and fillFromSource() can run only once the
// derived form is constructed.
ReturnForm::ReturnForm(ReturnFormKind kind, db::Dataset& list, QWidget* parent)
    : DocumentForm(kind.form, parent), m_returnKind(std::move(kind)), m_list(list) {
    Edit2 = reference::makeLineEdit(TabSheet1, "Edit2");
    BitBtn1->setText("添加退货商品");
    buildEntryTab("整单退货", {{"备    注：", Edit2}});
    buildListTab();
    PageControl1->addTab(TabSheet1, m_returnKind.entryTab);
    PageControl1->addTab(TabSheet2, "退货查询");

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addGoods(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { wholeReturn(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, ui::guarded([this] { changeLine(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { changeLine(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { saveReturn(); }));
}

void ReturnForm::buildListTab() {
    const auto button = [this](const char* name, const char* caption) {
        return ui::namedButton(TabSheet2, name, caption);
    };
    SpeedButton2 = button("SpeedButton2", "高级查询");
    SpeedButton3 = button("SpeedButton3", "查看单据");
    SpeedButton4 = button("SpeedButton4", "退出");
    DateEdit2 = new ui::DateEdit(TabSheet2);
    DateEdit2->setObjectName("DateEdit2");
    DateEdit3 = new ui::DateEdit(TabSheet2);
    DateEdit3->setObjectName("DateEdit3");
    Edit3 = reference::makeLineEdit(TabSheet2, "Edit3");
    BitBtn5 = button("BitBtn5", "查询");
    GroupBox2 = new QGroupBox("退货单据列表", TabSheet2);
    GroupBox2->setObjectName("GroupBox2");
    DBGrid2 = new ui::DataGrid(GroupBox2);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setDataset(&m_list);
    Label18 = new QLabel(TabSheet2);
    Label18->setObjectName("Label18");
    Label18->setStyleSheet("color: rgb(255, 0, 0);");
    DBGrid3 = new ui::DataGrid(TabSheet2);
    DBGrid3->setObjectName("DBGrid3");
    DBGrid3->setDataset(&kelbDM().ADOQ_djmxdjh3);

    auto* page = new QVBoxLayout(TabSheet2);
    page->addLayout(ui::buttonRow({SpeedButton2, SpeedButton3, SpeedButton4}, ui::Align::Right));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("开单日期：", TabSheet2));
    range->addWidget(DateEdit2);
    range->addWidget(new QLabel("至", TabSheet2));
    range->addWidget(DateEdit3);
    range->addSpacing(12);
    range->addWidget(new QLabel(m_returnKind.searchCaption, TabSheet2));
    range->addWidget(Edit3, 1);
    range->addWidget(BitBtn5);
    page->addLayout(range);
    auto* listLayout = new QVBoxLayout(GroupBox2);
    listLayout->addWidget(DBGrid2);
    page->addWidget(GroupBox2, 3);
    auto* caption = new QHBoxLayout;
    caption->addWidget(new QLabel("单据的详细信息：", TabSheet2));
    caption->addWidget(Label18, 1);
    page->addLayout(caption);
    page->addWidget(DBGrid3, 2);

    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { searchReturns(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] { viewReturn(); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { viewReturn(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, SpeedButton4);
    connect(BitBtn5, &QPushButton::clicked, this, ui::guarded([this] { queryReturns(); }));
    // On the list tab the road goes from the search boxes to 查询.
    ui::SetMainButton(this, BitBtn5);
    connect(DBGrid2, &ui::DataGrid::rowChosen, this, ui::guarded([this] { showReturn(); }));
}

// Gathers the list, its grids and the caption for the shared list functions. The pointers are
// those of this form's widgets, so it is of use only after buildListTab() has created them.
DocumentListView ReturnForm::listView() {
    DocumentListView v;
    v.list = &m_list;
    v.listGrid = DBGrid2;
    v.listWidths = m_returnKind.listWidths;
    v.caption = Label18;
    v.lines = &kelbDM().ADOQ_djmxdjh3;
    v.linesGrid = DBGrid3;
    v.linesWidths = kLinesWidths;
    v.partnerColumn = m_returnKind.listPartnerColumn;
    return v;
}

// Both datasets are closed before their parameters change and opened again before the grid columns
// are set up. The date boxes show the last 30 days in either case, for example 1 to 31 March on 31
// March; listRecent decides whether the list is read for that range or for kEmptyRange.
void ReturnForm::resetListTab(bool listRecent) {
    const QDate today = clock::today();
    Edit3->clear();
    DateEdit2->setDate(today.addDays(-30));
    DateEdit3->setDate(today);
    Label18->clear();
    const DocumentListView v = listView();
    v.list->setFilter(std::nullopt);
    v.list->close();
    v.list->setParam("time1", listRecent ? DateEdit2->text() : kEmptyRange);
    v.list->setParam("time2", listRecent ? DateEdit3->text() : kEmptyRange);
    v.list->open();
    ui::SetupGridColumns(*DBGrid2, {}, v.listWidths);
    // The lines of a return chosen earlier must not stay under the emptied caption, so they are
    // read again for kNoDocument.
    v.lines->close();
    v.lines->setParam("djh", kNoDocument);
    v.lines->open();
    ui::SetupGridColumns(*DBGrid3, {}, v.linesWidths);
}

void ReturnForm::prepare() {
    prepareEntry();
    Edit2->clear();
    resetListTab(m_returnKind.listsRecentOnOpening);
    sourceNumber().clear();
}

// Replaces whatever the entry tab holds, work table included, without asking; callers must first
// make sure that no unsaved lines are there. With opening false the date, the number preview and
// the list tab stay as the user left them.
void ReturnForm::fillFromSource(const QString& number, bool opening) {
    db::Dataset& header = kelbDM().ADOQ_djhzdjh;
    header.close();
    header.setParam("djh", number);
    header.open();
    // The lists come before the two selectEntry() calls, which can find only entries already in
    // the boxes.
    fillLists();
    Edit1->setText(header.text("客户名称"));
    Edit2->setText(header.text("备注"));
    selectEntry(*ComboBox1, header.text("仓库名称"));
    selectEntry(*ComboBox2, header.text("经办人"));
    CurrencyEdit1->setValue(Decimal::fromVariant(header.value("应付金额")));
    CurrencyEdit2->setValue(Decimal::fromVariant(header.value("实付金额")));
    sourceNumber() = number;
    if (opening) {
        const QDate today = clock::today();
        {
            // With the signal blocked, setting the date triggers nothing by itself; the number
            // preview is then made once, explicitly, below.
            const QSignalBlocker quiet(DateEdit1);
            DateEdit1->setDate(today);
        }
        showNumberPreview(today);
        PageControl1->setCurrentIndex(0);
    }
    // The document's lines, in the order stored, become the return's lines 1, 2, 3 …
    db::Connection& conn = kelbDM().mainADOC;
    db::Dataset& source = kelbDM().ADOQ_djmxdjh1;
    source.close();
    source.setParam("djh", number);
    source.open();
    db::Dataset& work = kelbDM().ADODS_tmpdj;
    work.close();
    try {
        // Emptying the work table and copying the lines form one transaction, so the old lines are
        // not given up separately from the arrival of the new ones. One prepared insert serves all
        // lines and is reset before each binding.
        conn.transaction([&] {
            conn.exec("delete from [临时单据]");
            db::Statement insert(
                conn, "insert into [临时单据] values(:xh,:spmc,:dw,:ggxh,:dj,:sl,:zje,:cpph,:yxqz,:spbh)");
            int n = 0;
            for (source.first(); !source.eof(); source.next()) {
                insert.reset();
                insert.bind({{"xh", ++n},
                             {"spmc", source.value("商品名称")},
                             {"dw", source.value("单位")},
                             {"ggxh", source.value("规格型号")},
                             {"dj", source.value("单价")},
                             {"sl", source.value("数量")},
                             {"zje", source.value("总金额")},
                             {"cpph", source.value("产品批号")},
                             {"yxqz", source.value("有效期至")},
                             {"spbh", source.value("商品编号")}});
                insert.exec();
            }
        });
    } catch (...) {
        // The work dataset was closed for the copy. It is reopened on failure too, so that the
        // form still has an open table behind its grid when the error reaches the caller.
        work.open();
        throw;
    }
    source.close();
    work.open();
    layoutWorkGrid();
    if (opening) resetListTab(false);
}

// --- Entry tab ---

void ReturnForm::addGoods() {
    const QString warehouse = ComboBox1->currentText().trimmed();
    if (warehouse.isEmpty()) refuseAt(ComboBox1, kind().warehouseEmpty);
    openAddGoods(warehouse);
}

void ReturnForm::changeLine() {
    if (!hasLines()) return;
    const QString warehouse = ComboBox1->currentText().trimmed();
    if (warehouse.isEmpty() && m_returnKind.changeNeedsWarehouse) refuseAt(ComboBox1, kind().warehouseEmpty);
    openLineChange(warehouse);
}

// Lines already entered are refused first, because filling from a source document empties the work
// table and would lose them.
void ReturnForm::wholeReturn() {
    if (hasLines()) ui::refuse("请先保存本次的退货单据！", ui::Icon::Exclamation);
    // Opened from the document query, this form lies over it: that query is where the document is chosen.
    if (isSourceQueryShown())
        ui::refuse(m_returnKind.queryName + "已经打开，请退出本窗口后在其中选择要整单退货的单据！",
                   ui::Icon::Exclamation);
    openSourceQuery();
}

void ReturnForm::saveReturn() {
    writeReturn(false);
}

void ReturnForm::saveOnExit() {
    writeReturn(true);
}

// Shared by the save button and the save on exit. The order matters: each refusal or declined
// question leaves before save() is reached, so nothing is stored by then. The remark and source
// number are not taken from entryHeader() and must be set before saving.
void ReturnForm::writeReturn(bool onExit) {
    checkEntry(!onExit);
    DocumentHeader header = entryHeader();
    const std::vector<DocumentLine> lines = entryLines();
    // A shortage is told before the questions; the save checks again on what the batches hold then.
    try {
        RefuseBatchShortage(kelbDM().mainADOC, m_returnKind.saved, header.warehouse, lines);
    } catch (const DocumentRefused& refused) {
        ui::refuse(refused.text(), ui::Icon::Exclamation);
    }
    header.remark = Edit2->text().trimmed();
    header.sourceNumber = sourceNumber();
    // A whole return copies the document's amounts; what is not refunded is either a debt or the discount
    // the document was given.
    if (!header.sourceNumber.isEmpty()) {
        // With 100 due and 80 paid, the question is whether the remaining 20 is debt or discount.
        // An ordinary return skips this and keeps what entryHeader() supplied.
        const auto [debt, discount] =
            AskPaymentDifference(header.due, header.paid, m_returnKind.differenceLabel,
                                 m_returnKind.debtCaption, m_returnKind.discountCaption);
        header.debt = debt;
        header.discount = discount;
    }
    if (!ui::confirm("单据保存后不能再修改，是否确认保存！\r\r管理员可以在往来帐目中整单删除错误的单据！"))
        ui::abort();
    save(m_returnKind.saved, header, lines, !onExit);
    // On exit the form is being left, so neither the reset for a next entry nor the success
    // message follows.
    if (onExit) return;
    resetAfterSave();
    Edit2->clear();
    // A number left here would turn the next ordinary return into a whole return of the same
    // document.
    sourceNumber().clear();
    ui::notice("数据保存成功！");
}

void ReturnForm::closeDatasets() {
    DocumentForm::closeDatasets();
    // The list dataset is only referenced by this form, so a search filter left on it would remain
    // after the form is gone.
    m_list.setFilter(std::nullopt);
    m_list.close();
    kelbDM().ADOQ_djmxdjh3.close();
}

// --- List tab ---

void ReturnForm::queryReturns() {
    const QString text = Edit3->text().trimmed();
    std::optional<db::Filter> filter;
    // An empty search text leaves the filter unset, and the date range alone decides. Otherwise a
    // match in either column is enough: "12" finds partners and document numbers containing 12.
    if (!text.isEmpty())
        filter = db::Filter::any({db::Filter::contains(m_returnKind.listPartnerColumn, text),
                                  db::Filter::contains("单据号", text)});
    RequeryDocumentList(listView(), DateEdit2->text(), DateEdit3->text(), filter);
}

void ReturnForm::showReturn() {
    ShowChosenDocument(listView());
}

void ReturnForm::searchReturns() {
    openSearch();
}

void ReturnForm::viewReturn() {
    // The number is taken from the current row, which exists only in an open list with rows.
    if (!m_list.isOpen() || m_list.isEmpty()) return;
    PrintDocumentReport(kind().printed, m_list.text("单据号"));
}

// The checks run in a fixed order: permission, existence, already returned, kind, audited. A
// document already returned is thus reported even when its kind would have ended the call
// silently. These checks also apply in fill mode with no form on screen.
bool StartWholeReturnOf(const QString& number, bool openMode, const QString& gate, const QString& sourceKind,
                        ReturnForm* shown, const std::function<std::unique_ptr<ReturnForm>()>& makeForm) {
    if (openMode) CheckPermission(gate);
    db::Dataset& header = kelbDM().ADOQ_djhzdjh;
    header.close();
    header.setParam("djh", number);
    header.open();
    if (header.isEmpty()) return false;
    // A null mark converts to 0 and counts as not returned.
    if (header.value("退货").toInt() != 0)
        ui::refuse("该单据已经进行过整单退货，不能重复退货！", ui::Icon::Exclamation);
    if (header.text("业务类型") != sourceKind) return false;
    // A pending order has posted nothing: there is nothing to take back yet.
    if (header.text("状态") != "已审核") ui::refuse("该单据尚未审核，不能退货！", ui::Icon::Exclamation);

    // The return form on screen takes the document; it is never shown a second time.
    if (shown) {
        // The work table is shared, so its rows tell whether the form on screen has unsaved lines
        // that the fill would delete.
        const db::Dataset& lines = kelbDM().ADODS_tmpdj;
        if (lines.isOpen() && !lines.isEmpty()) ui::refuse("请先保存本次的退货单据！", ui::Icon::Exclamation);
        shown->fillFromSource(number, false);
        return true;
    }
    if (!openMode) return false;
    // The form lives until this function ends. The result is true once the modal window has
    // closed, whether or not the return was saved.
    std::unique_ptr<ReturnForm> form = makeForm();
    form->fillFromSource(number, true);
    ui::showModal(*form);
    return true;
}

} // namespace kelb::documents
