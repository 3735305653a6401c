/*
 * Drives purchase receiving on two tabs, one for entering a receipt and one for working on the
 * pending orders. Saving by button and saving on exit both end in writeReceipt, which checks the
 * entry, asks for the status and any payment difference, and only then stores. Dialogs opened from
 * the entry tab are given the amount boxes CurrencyEdit1 and CurrencyEdit2; those that change a
 * pending order get a callback that refreshes the order tab. OpenPurchaseForm runs prepare before
 * the form is shown.
 */
#include "purchasing/cgjh.h"

#include "app/shell/bcts.h"
#include "app/shell/kelbdm.h"
#include "documents/worklines.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "purchasing/cgjhdjsh.h"
#include "purchasing/cgjhxgsp.h"
#include "purchasing/wlzwghsreport.h"
#include "purchasing/zjspcgjh.h"
#include "reference/listshape.h"
#include "reference/spxxszs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace kelb {

namespace {

const QString kDifferenceLabel = QStringLiteral("采购进货的实付金额小于应付金额，");

documents::DocumentFormKind purchaseKind() {
    documents::DocumentFormKind k;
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

// The order list is named by a pointer to member, so this description can be built without
// touching the data module. The constructor reads the note labels by index 0 to 3, so the four
// notes and that indexing have to stay in step.
documents::PendingOrdersKind pendingPurchases() {
    documents::PendingOrdersKind k;
    k.orders = &TkelbDMForm::ADODS_dshjhd;
    k.tabCaption = "待审核采购单(订单)";
    k.partnerColumn = "供货商";
    k.partnerCaption = "供货商：";
    k.notes = {"说明：", "“待审核”的采购单只有变成“已审核”状态后，",
               "才会使库存量、帐务等信息发生变化。“已审核”状态", "的单据不允许再修改，“待审核”的允许修改。"};
    k.redStatus = true;
    return k;
}

} // namespace

TcgjhForm::TcgjhForm(QWidget* parent) : OrderDocumentForm(purchaseKind(), pendingPurchases(), parent) {
    setObjectName("cgjhForm");
    Label15 = noteLabels.value(0);
    Label16 = noteLabels.value(1);
    Label17 = noteLabels.value(2);
    Label18 = noteLabels.value(3);
    // Both boxes must exist before buildEntryTab, which receives their pointers together with the
    // captions.
    Edit2 = reference::makeLineEdit(TabSheet1, "Edit2");
    Edit3 = reference::makeLineEdit(TabSheet1, "Edit3");
    BitBtn1->setText("添加商品");
    buildEntryTab("新商品添加", {{"原始单号：", Edit2}, {"备    注：", Edit3}});
    PageControl1->addTab(TabSheet1, "采购进货");
    PageControl1->addTab(TabSheet2, pendingKind().tabCaption);

    // Refusals and cancelled questions leave a handler by an abort, so each connection goes
    // through ui::guarded. The change button and a double click on a line share changeLine.
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addGoods(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { newGoods(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, ui::guarded([this] { changeLine(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { changeLine(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { saveReceipt(); }));
}

void TcgjhForm::prepare() {
    prepareEntry();
    Edit2->clear();
    Edit3->clear();
    preparePending();
}

// --- Entry tab ---

void TcgjhForm::addGoods() {
    // The add-goods dialog is prepared for one warehouse, so a blank choice is refused before the
    // dialog is built.
    if (ComboBox1->currentText().trimmed().isEmpty()) refuseAt(ComboBox1, kind().warehouseEmpty);
    TcgjhzjspForm dialog(this);
    {
        // The inner block ends the busy cursor before showModal starts; without it the cursor
        // would last as long as the dialog.
        documents::BusyCursor busy;
        dialog.DueBox = CurrencyEdit1;
        dialog.PaidBox = CurrencyEdit2;
        dialog.prepare(1, ComboBox1->currentText().trimmed());
    }
    ui::showModal(dialog);
}

void TcgjhForm::newGoods() {
    TspxxszsForm goods(this);
    // CallerMode 3 stands for this form. The hand-over then arrives with editMode 3 − 1 = 2, the
    // mode of the open work lines, which is why the amount boxes are passed along.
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

// Every refusal or cancel comes before save, so leaving early stores nothing and keeps what was
// entered. The lines are read once, and the same list is checked for expiry conflicts and then
// saved.
void TcgjhForm::writeReceipt(bool onExit) {
    // On exit the work table holds lines (the question is asked only then).
    checkEntry(!onExit);
    db::Connection& conn = kelbDM().mainADOC;
    const std::vector<documents::DocumentLine> lines = entryLines();
    if (auto conflict = documents::FindExpiryConflict(conn, lines))
        ui::refuse(documents::expiryConflictText(*conflict), ui::Icon::Exclamation);

    TbctsForm status(this);
    status.RadioButton1->setChecked(false);
    status.RadioButton2->setChecked(true);
    // Choice starts at 0, so a dialog closed without an answer is neither 1 (audited) nor 2
    // (pending) and ends the save.
    status.Choice = 0;
    ui::showModal(status);
    if (status.Choice != 1 && status.Choice != 2) ui::abort();
    const bool audited = status.Choice == 1;

    documents::DocumentHeader header = entryHeader();
    const auto [debt, discount] = documents::AskPaymentDifference(header.due, header.paid, kDifferenceLabel);
    header.debt = debt;
    header.discount = discount;
    // Only an audited receipt asks again, because a pending one can still be changed later.
    if (audited &&
        !ui::confirm("单据保存后不能再修改，是否确认保存！\r\r管理员可以在往来帐目中整单删除错误的单据！"))
        ui::abort();
    header.originalNumber = Edit2->text().trimmed();
    header.remark = Edit3->text().trimmed();

    save(audited ? documents::DocumentKind::Purchase : documents::DocumentKind::PendingPurchase, header,
         lines, !onExit);
    // A new pending order has to show up in the order list. On exit neither the list nor the boxes
    // are refreshed, since the form is about to go.
    if (!audited && !onExit) showFirstOrder();
    if (onExit) return;
    resetAfterSave();
    Edit2->clear();
    Edit3->clear();
    ui::notice("数据保存成功！");
}

// --- Pending tab ---

void TcgjhForm::auditOrder() {
    // Without an open list and a current order there is nothing to audit. The callback reloads the
    // order tab once the dialog reports the audit as done.
    db::Dataset& list = orders();
    if (!list.isOpen() || list.isEmpty()) return;
    TcgjhdjshForm dialog(this);
    dialog.fill(list);
    dialog.Audited = [this] { showFirstOrder(); };
    ui::showModal(dialog);
}

void TcgjhForm::printOrders() {
    db::Dataset& orders = this->orders();
    // The list may not have been opened yet when printing is asked for, so it is opened here
    // first. An empty list is still previewed.
    if (!orders.isOpen()) reopenOrders();
    TwlzwghsreportForm list;
    list.setFields({"开单日期", "供货商", "单据号", "单据类型"});
    list.QuickRep1.element("QRLabel1").text = "待审核进货单据清单";
    list.preview(orders);
}

void TcgjhForm::addOrderGoods() {
    db::Dataset& orders = this->orders();
    if (!orders.isOpen() || orders.isEmpty()) return;
    TcgjhzjspForm dialog(this);
    {
        documents::BusyCursor busy;
        dialog.OrderChanged = [this] { refreshAfterOrderChange(); };
        // Mode 2 adds to the stored order, so the warehouse comes from that order and not from the
        // entry tab's box. No amount boxes are set; OrderChanged refreshes the tab instead.
        dialog.prepare(2, orders.text("仓库名称"));
    }
    ui::showModal(dialog);
}

// No check for a current line is needed here, as the called function returns quietly without one.
void TcgjhForm::changeOrderLine() {
    purchasing::ChangePendingOrderLineDialog(this, [this] { refreshAfterOrderChange(); });
}

void OpenPurchaseForm() {
    TcgjhForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
