#include "purchasing/cgjh.h"

#include "app/shell/bcts.h"
#include "app/shell/kelbdm.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "purchasing/cgjhdjsh.h"
#include "purchasing/cgjhxgsp.h"
#include "purchasing/wlzwghsreport.h"
#include "purchasing/worklines.h"
#include "purchasing/zjspcgjh.h"
#include "reference/listshape.h"
#include "reference/spxxszs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb {

namespace {

const QString kDifferenceLabel = QStringLiteral("采购进货的实付金额小于应付金额，");

purchasing::DocumentFormKind purchaseKind() {
    purchasing::DocumentFormKind k;
    k.caption = "采购进货";
    k.prefix = "CJ";
    k.numberRegister = "进货单号";
    k.partner = reference::PartyKind::Supplier;
    k.pickTarget = 1;
    k.partnerCaption = "供货商：";
    k.warehouseCaption = "收货仓库：";
    k.dateCaption = "收货日期：";
    k.dueCaption = "应付金额：";
    k.paidCaption = "实付金额：";
    k.warehouseEmpty = "收货仓库不能为空！";
    k.printed = PrintedDocument::PurchaseReceipt;
    return k;
}

} // namespace

TcgjhForm::TcgjhForm(QWidget* parent) : DocumentForm(purchaseKind(), parent) {
    setObjectName("cgjhForm");
    Edit2 = reference::makeLineEdit(TabSheet1, "Edit2");
    Edit3 = reference::makeLineEdit(TabSheet1, "Edit3");
    BitBtn1->setText("添加商品");
    buildEntryTab("新商品添加", {{"原始单号：", Edit2}, {"备    注：", Edit3}});
    buildPendingTab();
    PageControl1->addTab(TabSheet1, "采购进货");
    PageControl1->addTab(TabSheet2, "待审核采购单(订单)");

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addGoods(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { newGoods(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, ui::guarded([this] { changeLine(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { changeLine(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { saveReceipt(); }));
}

void TcgjhForm::buildPendingTab() {
    const auto button = [this](const char* name, const char* caption) {
        return ui::namedButton(TabSheet2, name, caption);
    };
    SpeedButton2 = button("SpeedButton2", "查看单据");
    SpeedButton3 = button("SpeedButton3", "删除单据");
    SpeedButton4 = button("SpeedButton4", "单据审核");
    SpeedButton6 = button("SpeedButton6", "打印");
    SpeedButton7 = button("SpeedButton7", "退出");
    const auto note = [this](const char* name, const char* text) {
        auto* l = new QLabel(text, TabSheet2);
        l->setObjectName(name);
        l->setStyleSheet("color: rgb(0, 0, 255);");
        return l;
    };
    Label15 = note("Label15", "说明：");
    Label16 = note("Label16", "“待审核”的采购单只有变成“已审核”状态后，");
    Label17 = note("Label17", "才会使库存量、帐务等信息发生变化。“已审核”状态");
    Label18 = note("Label18", "的单据不允许再修改，“待审核”的允许修改。");
    Edit4 = reference::makeLineEdit(TabSheet2, "Edit4");
    BitBtn5 = button("BitBtn5", "查询");
    DBGrid2 = new ui::DataGrid(TabSheet2);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setDataset(&kelbDM().ADODS_dshjhd);
    // 状态 in red outside the selected row.
    DBGrid2->setColumnPainter(
        "状态", [this](QPainter& p, const QRect& area, const QModelIndex& index, const QColor& background) {
            p.fillRect(area, background);
            p.setPen(DBGrid2->isSelectedCell(index) ? ui::DataGrid::kSelectedText : QColor(255, 0, 0));
            p.drawText(area.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        });
    Label21 = new QLabel(TabSheet2);
    Label21->setObjectName("Label21");
    Label21->setStyleSheet("color: rgb(0, 0, 255);");
    SpeedButton11 = button("SpeedButton11", "新增商品");
    SpeedButton12 = button("SpeedButton12", "修改商品");
    SpeedButton13 = button("SpeedButton13", "删除商品");
    DBGrid3 = new ui::DataGrid(TabSheet2);
    DBGrid3->setObjectName("DBGrid3");
    DBGrid3->setDataset(&kelbDM().ADOQ_djmxdjh);

    auto* page = new QVBoxLayout(TabSheet2);
    page->addLayout(ui::buttonRow({SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton6, SpeedButton7},
                                  ui::Align::Right));
    auto* head = new QHBoxLayout;
    auto* notes = new QVBoxLayout;
    for (QLabel* l : {Label15, Label16, Label17, Label18})
        notes->addWidget(l);
    head->addLayout(notes);
    auto* search = new QVBoxLayout;
    search->addWidget(new QLabel("请输入单据相关信息进行查询：", TabSheet2));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Edit4);
    searchRow->addWidget(BitBtn5);
    search->addLayout(searchRow);
    head->addLayout(search);
    page->addLayout(head);

    auto* lower = new QWidget(TabSheet2);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* lineBar = new QHBoxLayout;
    lineBar->addWidget(new QLabel("供货商：", lower));
    lineBar->addWidget(Label21, 1);
    lineBar->addWidget(SpeedButton11);
    lineBar->addWidget(SpeedButton12);
    lineBar->addWidget(SpeedButton13);
    lowerLayout->addLayout(lineBar);
    lowerLayout->addWidget(DBGrid3);
    auto* splitter = new QSplitter(Qt::Vertical, TabSheet2);
    splitter->setObjectName("Splitter1");
    splitter->addWidget(DBGrid2);
    splitter->addWidget(lower);
    page->addWidget(splitter, 1);

    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { viewOrder(); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { viewOrder(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] { deleteOrder(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, ui::guarded([this] { auditOrder(); }));
    connect(SpeedButton6, &QPushButton::clicked, this, ui::guarded([this] { printOrders(); }));
    connect(SpeedButton7, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn5, &QPushButton::clicked, this, ui::guarded([this] { searchOrders(); }));
    connect(DBGrid2, &ui::DataGrid::cellClicked, this, ui::guarded([this] { showOrder(); }));
    connect(SpeedButton11, &QPushButton::clicked, this, ui::guarded([this] { addOrderGoods(); }));
    connect(SpeedButton12, &QPushButton::clicked, this, ui::guarded([this] { changeOrderLine(); }));
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { changeOrderLine(); }));
    connect(SpeedButton13, &QPushButton::clicked, this, ui::guarded([this] { deleteOrderLine(); }));
}

void TcgjhForm::prepare() {
    prepareEntry();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    Label21->clear();
    db::Dataset& orders = kelbDM().ADODS_dshjhd;
    orders.setFilter(std::nullopt);
    reopenOrders();
    orders.first();
    showOrder();
}

void TcgjhForm::layoutOrders() {
    ui::SetupGridColumns(*DBGrid2, {},
                         {{0, 90},
                          {1, 70},
                          {2, 100},
                          {3, 60},
                          {4, 60},
                          {5, 60},
                          {6, 60},
                          {7, 60},
                          {8, 60},
                          {9, 60},
                          {10, 50},
                          {11, 70},
                          {12, 150}});
}

void TcgjhForm::reopenOrders() {
    db::Dataset& orders = kelbDM().ADODS_dshjhd;
    orders.close();
    orders.open();
    layoutOrders();
}

void TcgjhForm::showOrder() {
    db::Dataset& orders = kelbDM().ADODS_dshjhd;
    const bool any = orders.isOpen() && !orders.isEmpty() && orders.currentRow() >= 0;
    Label21->setText(any ? orders.text("供货商") : QString());
    db::Dataset& lines = kelbDM().ADOQ_djmxdjh;
    lines.close();
    lines.setParam("djh", any ? orders.text("单据号") : purchasing::kNoDocument);
    lines.open();
    ui::SetupGridColumns(*DBGrid3, {0, 1},
                         {{2, 80}, {3, 120}, {4, 80}, {5, 50}, {6, 70}, {7, 70}, {8, 55}, {9, 55}, {10, 70}});
}

// --- Entry tab ---

void TcgjhForm::addGoods() {
    if (ComboBox1->currentText().trimmed().isEmpty()) refuseAt(ComboBox1, kind().warehouseEmpty);
    TcgjhzjspForm dialog(this);
    {
        purchasing::BusyCursor busy;
        dialog.DueBox = CurrencyEdit1;
        dialog.PaidBox = CurrencyEdit2;
        dialog.prepare(1, ComboBox1->currentText().trimmed());
    }
    ui::showModal(dialog);
}

void TcgjhForm::newGoods() {
    TspxxszsForm goods(this);
    goods.prepareNewFor(3);
    goods.HandOver = [this](const reference::NewGoodsLine& line, int editMode) {
        purchasing::HandNewGoodsToPurchaseLine(this, line, editMode, CurrencyEdit1, CurrencyEdit2);
    };
    ui::showModal(goods);
}

void TcgjhForm::changeLine() {
    purchasing::ChangePurchaseWorkLine(this, CurrencyEdit1, CurrencyEdit2);
}

void TcgjhForm::saveReceipt() {
    writeReceipt(false);
}

void TcgjhForm::saveOnExit() {
    writeReceipt(true);
}

void TcgjhForm::writeReceipt(bool onExit) {
    // On exit the work table holds lines (the question is asked only then).
    checkEntry(!onExit);
    db::Connection& conn = kelbDM().mainADOC;
    const std::vector<purchasing::DocumentLine> lines = entryLines();
    if (auto conflict = purchasing::FindExpiryConflict(conn, lines))
        ui::refuse(purchasing::expiryConflictText(*conflict), ui::Icon::Exclamation);

    TbctsForm status(this);
    status.RadioButton1->setChecked(false);
    status.RadioButton2->setChecked(true);
    status.Choice = 0;
    ui::showModal(status);
    if (status.Choice != 1 && status.Choice != 2) ui::abort();
    const bool audited = status.Choice == 1;

    purchasing::DocumentHeader header = entryHeader();
    const auto [debt, discount] = purchasing::AskPaymentDifference(header.due, header.paid, kDifferenceLabel);
    header.debt = debt;
    header.discount = discount;
    if (audited &&
        !ui::confirm("单据保存后不能再修改，是否确认保存！\r\r管理员可以在往来帐目中整单删除错误的单据！"))
        ui::abort();
    header.originalNumber = Edit2->text().trimmed();
    header.remark = Edit3->text().trimmed();

    save(audited ? purchasing::DocumentKind::Purchase : purchasing::DocumentKind::PendingPurchase, header,
         lines);
    if (!audited && !onExit) {
        reopenOrders();
        kelbDM().ADODS_dshjhd.first();
        showOrder();
    }
    if (onExit) return;
    resetAfterSave();
    Edit2->clear();
    Edit3->clear();
    ui::notice("数据保存成功！");
}

void TcgjhForm::closeDatasets() {
    DocumentForm::closeDatasets();
    db::Dataset& orders = kelbDM().ADODS_dshjhd;
    orders.setFilter(std::nullopt);
    orders.close();
    kelbDM().ADOQ_djmxdjh.close();
}

// --- Pending tab ---

void TcgjhForm::searchOrders() {
    db::Dataset& orders = kelbDM().ADODS_dshjhd;
    if (!orders.isOpen()) reopenOrders();
    const QString text = Edit4->text().trimmed();
    if (text.isEmpty()) {
        orders.setFilter(std::nullopt);
    } else {
        orders.setFilter(
            db::Filter::any({db::Filter::contains("单据号", text), db::Filter::contains("供货商", text),
                             db::Filter::contains("经办人", text)}));
    }
    orders.first();
    showOrder();
}

void TcgjhForm::viewOrder() {
    db::Dataset& orders = kelbDM().ADODS_dshjhd;
    if (!orders.isOpen() || orders.isEmpty()) return;
    PrintDocumentReport(
        ListedDocument{PrintedDocument::PurchaseReceipt, &orders, "供货商", &kelbDM().ADOQ_djmxdjh});
}

void TcgjhForm::deleteOrder() {
    db::Dataset& orders = kelbDM().ADODS_dshjhd;
    if (!orders.isOpen() || orders.isEmpty()) return;
    if (!ui::confirm(
            "说明：\r此处删除单据后并不会使库存及帐务发生变化。\r单据只有在“往来帐务”中进行删除操作，\r"
            "才会使商品库存和相应帐务发生变化！\r\r确定要删除该“待审核”的单据吗？"))
        return;
    purchasing::DeletePendingOrder(kelbDM().mainADOC, orders.text("单据号"));
    orders.requery();
    showOrder();
}

void TcgjhForm::auditOrder() {
    db::Dataset& orders = kelbDM().ADODS_dshjhd;
    if (!orders.isOpen() || orders.isEmpty()) return;
    TcgjhdjshForm dialog(this);
    dialog.fill(orders);
    dialog.Audited = [this] {
        reopenOrders();
        kelbDM().ADODS_dshjhd.first();
        showOrder();
    };
    ui::showModal(dialog);
}

void TcgjhForm::printOrders() {
    db::Dataset& orders = kelbDM().ADODS_dshjhd;
    if (!orders.isOpen()) reopenOrders();
    TwlzwghsreportForm list;
    list.setFields({"开单日期", "供货商", "单据号", "单据类型"});
    list.QuickRep1.element("QRLabel1").text = "待审核进货单据清单";
    list.preview(orders);
}

void TcgjhForm::addOrderGoods() {
    db::Dataset& orders = kelbDM().ADODS_dshjhd;
    if (!orders.isOpen() || orders.isEmpty()) return;
    TcgjhzjspForm dialog(this);
    {
        purchasing::BusyCursor busy;
        dialog.OrderChanged = [this] { refreshAfterOrderChange(); };
        dialog.prepare(2, orders.text("仓库名称"));
    }
    ui::showModal(dialog);
}

void TcgjhForm::changeOrderLine() {
    purchasing::ChangePendingOrderLineDialog(this, [this] { refreshAfterOrderChange(); });
}

void TcgjhForm::deleteOrderLine() {
    db::Dataset& lines = kelbDM().ADOQ_djmxdjh;
    if (!lines.isOpen() || lines.isEmpty()) return;
    if (!ui::confirm("是否要删除该商品信息？")) return;
    purchasing::DeletePendingOrderLine(kelbDM().mainADOC, lines.value("编号").toLongLong());
    refreshAfterOrderChange();
}

void TcgjhForm::refreshAfterOrderChange() {
    // The order stays the current row; its amounts and lines are read again.
    kelbDM().ADODS_dshjhd.requery();
    layoutOrders();
    showOrder();
}

void OpenPurchaseForm() {
    TcgjhForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
