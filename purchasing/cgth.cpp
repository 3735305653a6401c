#include "purchasing/cgth.h"

#include "app/shell/kelbdm.h"
#include "app/shell/permission.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "purchasing/cgdjcx.h"
#include "purchasing/cgthgjcx.h"
#include "purchasing/cgthxgsp.h"
#include "purchasing/cgthzjsp.h"
#include "reference/listshape.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb {

namespace {

const QString kEmptyRange = QStringLiteral("2010-01-01");

TcgthForm* g_shown = nullptr;

purchasing::DocumentFormKind returnKind() {
    purchasing::DocumentFormKind k;
    k.caption = "采购退货";
    k.prefix = "CT";
    k.numberRegister = "退货单号";
    k.partner = reference::PartyKind::Supplier;
    k.pickTarget = 2;
    k.partnerCaption = "供货商：";
    k.warehouseCaption = "出货仓库：";
    k.dateCaption = "退货日期：";
    k.dueCaption = "应退金额：";
    k.paidCaption = "实退金额：";
    k.warehouseEmpty = "出货仓库不能为空！";
    k.printed = PrintedDocument::PurchaseReturn;
    return k;
}

void selectEntry(QComboBox& box, const QString& text) {
    box.setCurrentIndex(box.findText(text));
}

} // namespace

TcgthForm::TcgthForm(QWidget* parent) : DocumentForm(returnKind(), parent) {
    setObjectName("cgthForm");
    Edit2 = reference::makeLineEdit(TabSheet1, "Edit2");
    BitBtn1->setText("添加退货商品");
    buildEntryTab("整单退货", {{"备    注：", Edit2}});
    buildListTab();
    PageControl1->addTab(TabSheet1, "采购退货");
    PageControl1->addTab(TabSheet2, "退货查询");

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addGoods(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { wholeReturn(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, ui::guarded([this] { changeLine(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { changeLine(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { saveReturn(); }));
}

TcgthForm::~TcgthForm() {
    if (g_shown == this) g_shown = nullptr;
}

TcgthForm* TcgthForm::shown() {
    return g_shown;
}

void TcgthForm::showEvent(QShowEvent* event) {
    g_shown = this;
    DocumentForm::showEvent(event);
}

void TcgthForm::hideEvent(QHideEvent* event) {
    if (g_shown == this) g_shown = nullptr;
    DocumentForm::hideEvent(event);
}

void TcgthForm::buildListTab() {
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
    DBGrid2->setDataset(&kelbDM().ADOQ_thd);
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
    range->addWidget(new QLabel("供货商/单据号：", TabSheet2));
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
    connect(BitBtn5, &QPushButton::clicked, this, ui::guarded([this] { queryReturns(); }));
    connect(DBGrid2, &ui::DataGrid::cellClicked, this, ui::guarded([this] { showReturn(); }));
}

DocumentListView TcgthForm::listView() {
    DocumentListView v;
    v.list = &kelbDM().ADOQ_thd;
    v.listGrid = DBGrid2;
    v.listWidths = {{0, 80}, {1, 70}, {2, 100}, {3, 60}, {4, 60},  {5, 60},
                    {6, 60}, {7, 60}, {8, 60},  {9, 60}, {10, 60}, {11, 150}};
    v.caption = Label18;
    v.lines = &kelbDM().ADOQ_djmxdjh3;
    v.linesGrid = DBGrid3;
    v.linesWidths = {{0, 80}, {1, 115}, {2, 80}, {3, 60}, {4, 65}, {5, 65}, {6, 60}, {7, 60}, {8, 65}};
    return v;
}

void TcgthForm::resetListTab() {
    const QDate today = clock::today();
    Edit3->clear();
    DateEdit2->setDate(today.addDays(-30));
    DateEdit3->setDate(today);
    Label18->clear();
    const DocumentListView v = listView();
    v.list->setFilter(std::nullopt);
    v.list->close();
    v.list->setParam("time1", kEmptyRange);
    v.list->setParam("time2", kEmptyRange);
    v.list->open();
    ui::SetupGridColumns(*DBGrid2, {}, v.listWidths);
    v.lines->close();
    v.lines->setParam("djh", purchasing::kNoDocument);
    v.lines->open();
    ui::SetupGridColumns(*DBGrid3, {}, v.linesWidths);
}

void TcgthForm::prepare() {
    prepareEntry();
    Edit2->clear();
    resetListTab();
    SourcePurchaseNo.clear();
}

void TcgthForm::fillFromPurchase(const QString& number, bool opening) {
    db::Dataset& header = kelbDM().ADOQ_djhzdjh;
    header.close();
    header.setParam("djh", number);
    header.open();
    fillLists();
    Edit1->setText(header.text("客户名称"));
    Edit2->setText(header.text("备注"));
    selectEntry(*ComboBox1, header.text("仓库名称"));
    selectEntry(*ComboBox2, header.text("经办人"));
    CurrencyEdit1->setValue(Decimal::fromVariant(header.value("应付金额")));
    CurrencyEdit2->setValue(Decimal::fromVariant(header.value("实付金额")));
    SourcePurchaseNo = number;
    if (opening) {
        const QDate today = clock::today();
        {
            const QSignalBlocker quiet(DateEdit1);
            DateEdit1->setDate(today);
        }
        showNumberPreview(today);
        PageControl1->setCurrentIndex(0);
    }
    // The purchase's lines, in the order stored, become the return's lines 1, 2, 3 …
    db::Connection& conn = kelbDM().mainADOC;
    db::Dataset& source = kelbDM().ADOQ_djmxdjh1;
    source.close();
    source.setParam("djh", number);
    source.open();
    db::Dataset& work = kelbDM().ADODS_tmpdj;
    work.close();
    try {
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
        work.open();
        throw;
    }
    source.close();
    work.open();
    layoutWorkGrid();
    if (opening) resetListTab();
}

// --- Entry tab ---

void TcgthForm::addGoods() {
    const QString warehouse = ComboBox1->currentText().trimmed();
    if (warehouse.isEmpty()) refuseAt(ComboBox1, kind().warehouseEmpty);
    TcgthzjspForm dialog(this);
    {
        purchasing::BusyCursor busy;
        dialog.prepare(warehouse, CurrencyEdit1, CurrencyEdit2);
    }
    ui::showModal(dialog);
}

void TcgthForm::changeLine() {
    if (!hasLines()) return;
    const QString warehouse = ComboBox1->currentText().trimmed();
    if (warehouse.isEmpty()) refuseAt(ComboBox1, kind().warehouseEmpty);
    purchasing::ChangeReturnWorkLine(this, warehouse, CurrencyEdit1, CurrencyEdit2);
}

void TcgthForm::wholeReturn() {
    if (hasLines()) ui::refuse("请先保存本次的退货单据！", ui::Icon::Exclamation);
    // Opened from a purchase query, this form lies over it: that query is where the purchase is chosen.
    if (IsPurchaseQueryShown())
        ui::refuse("采购单据查询已经打开，请退出本窗口后在其中选择要整单退货的单据！", ui::Icon::Exclamation);
    OpenPurchaseQuery(1);
}

void TcgthForm::saveReturn() {
    writeReturn(false);
}

void TcgthForm::saveOnExit() {
    writeReturn(true);
}

void TcgthForm::writeReturn(bool onExit) {
    checkEntry(!onExit);
    purchasing::DocumentHeader header = entryHeader();
    header.remark = Edit2->text().trimmed();
    header.sourceNumber = SourcePurchaseNo;
    // A whole return copies the purchase's amounts; what the supplier does not refund is either its debt or
    // the discount the purchase was given.
    if (!SourcePurchaseNo.isEmpty()) {
        const auto [debt, discount] =
            purchasing::AskPaymentDifference(header.due, header.paid, "采购退货的实退金额小于应退金额，",
                                             "该单据未退部分作为供货商欠款", "该单据未退部分作为原单优惠");
        header.debt = debt;
        header.discount = discount;
    }
    if (!ui::confirm("单据保存后不能再修改，是否确认保存！\r\r管理员可以在往来帐目中整单删除错误的单据！"))
        ui::abort();
    save(purchasing::DocumentKind::PurchaseReturn, header, entryLines());
    if (onExit) return;
    resetAfterSave();
    Edit2->clear();
    SourcePurchaseNo.clear();
    ui::notice("数据保存成功！");
}

void TcgthForm::closeDatasets() {
    DocumentForm::closeDatasets();
    db::Dataset& list = kelbDM().ADOQ_thd;
    list.setFilter(std::nullopt);
    list.close();
    kelbDM().ADOQ_djmxdjh3.close();
}

// --- List tab ---

void TcgthForm::queryReturns() {
    const QString text = Edit3->text().trimmed();
    std::optional<db::Filter> filter;
    if (!text.isEmpty())
        filter =
            db::Filter::any({db::Filter::contains("供货商名称", text), db::Filter::contains("单据号", text)});
    RequeryDocumentList(listView(), DateEdit2->text(), DateEdit3->text(), filter);
}

void TcgthForm::showReturn() {
    ShowChosenDocument(listView());
}

void TcgthForm::searchReturns() {
    OpenDocumentSearch(1, listView(), this);
}

void TcgthForm::viewReturn() {
    db::Dataset& list = kelbDM().ADOQ_thd;
    if (!list.isOpen() || list.isEmpty()) return;
    PrintDocumentReport(PrintedDocument::PurchaseReturn, list.text("单据号"));
}

void OpenPurchaseReturnForm() {
    TcgthForm form;
    form.prepare();
    ui::showModal(form);
}

bool StartWholeReturn(const QString& purchaseNo, WholeReturnMode mode) {
    if (mode == WholeReturnMode::Open) CheckPermission("药品进货退货");
    db::Dataset& header = kelbDM().ADOQ_djhzdjh;
    header.close();
    header.setParam("djh", purchaseNo);
    header.open();
    if (header.isEmpty()) return false;
    if (header.value("退货").toInt() != 0)
        ui::refuse("该单据已经进行过整单退货，不能重复退货！", ui::Icon::Exclamation);
    if (header.text("业务类型") != "采购进货") return false;
    // A pending order has posted nothing: there is nothing to send back yet.
    if (header.text("状态") != "已审核") ui::refuse("该单据尚未审核，不能退货！", ui::Icon::Exclamation);

    // The return form on screen takes the purchase; it is never shown a second time.
    if (TcgthForm* open = TcgthForm::shown()) {
        const db::Dataset& lines = kelbDM().ADODS_tmpdj;
        if (lines.isOpen() && !lines.isEmpty()) ui::refuse("请先保存本次的退货单据！", ui::Icon::Exclamation);
        open->fillFromPurchase(purchaseNo, false);
        return true;
    }
    if (mode == WholeReturnMode::Fill) return false;
    TcgthForm form;
    form.fillFromPurchase(purchaseNo, true);
    ui::showModal(form);
    return true;
}

} // namespace kelb
