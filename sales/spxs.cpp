/*
 * Runs the sale window, where one tab enters a sale and the other lists pending ones. Goods
 * dialogs opened from the entry tab work with its amount boxes; writeSale then checks the entry,
 * asks whether the sale is audited or pending, settles a payment difference and saves. The pending
 * tab works on the dataset from orders(), and changes made there call back into the form so that
 * it shows the stored state. prepare() comes before the form is shown, as in OpenSaleForm.
 */
#include "sales/spxs.h"

#include "app/shell/bcts.h"
#include "app/shell/kelbdm.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "reference/listshape.h"
#include "sales/spxsdjsh.h"
#include "sales/spxsxgsp.h"
#include "sales/spxszjsp.h"
#include "sales/wlzwkhreport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace kelb {

namespace {

documents::DocumentFormKind saleKind() {
    documents::DocumentFormKind k;
    k.caption = "商品销售";
    k.prefix = "XS";
    k.numberRegister = "销售单号";
    k.partner = reference::PartyKind::Customer;
    k.pickTarget = 1;
    k.partnerCaption = "客户名称：";
    k.warehouseCaption = "出货仓库：";
    k.dateCaption = "销售日期：";
    k.dueCaption = "应收金额：";
    k.paidCaption = "实收金额：";
    k.warehouseEmpty = "出货仓库不能为空！";
    k.printed = PrintedDocument::Sale;
    return k;
}

documents::PendingOrdersKind pendingSales() {
    documents::PendingOrdersKind k;
    k.orders = &TkelbDMForm::ADODS_dshxsd;
    k.tabCaption = "待审核销售单(订单)";
    k.partnerColumn = "客户名称";
    k.partnerCaption = "客户名称：";
    return k;
}

} // namespace

TspxsForm::TspxsForm(QWidget* parent) : OrderDocumentForm(saleKind(), pendingSales(), parent) {
    setObjectName("spxsForm");
    Edit2 = reference::makeLineEdit(TabSheet1, "Edit2");
    Edit3 = reference::makeLineEdit(TabSheet1, "Edit3");
    BitBtn1->setText("添加商品");
    // Edit2 and Edit3 must exist by now: their pointers are copied into the row list, so creating
    // them later would pass on uninitialised ones.
    buildEntryTab({}, {{"原始单号：", Edit2}, {"备    注：", Edit3}});
    // The sale has no second goods button.
    BitBtn2->hide();
    PageControl1->addTab(TabSheet1, "商品销售");
    PageControl1->addTab(TabSheet2, pendingKind().tabCaption);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addGoods(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, ui::guarded([this] { changeLine(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { changeLine(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { saveSale(); }));
}

void TspxsForm::prepare() {
    prepareEntry();
    Edit2->clear();
    Edit3->clear();
    preparePending();
}

// --- Entry tab ---

void TspxsForm::addGoods() {
    // Trimmed before the test, so a box holding only spaces counts as no warehouse.
    const QString warehouse = ComboBox1->currentText().trimmed();
    if (warehouse.isEmpty()) refuseAt(ComboBox1, kind().warehouseEmpty);
    sales::OpenSaleAddGoods(this, 1, warehouse, CurrencyEdit1, CurrencyEdit2);
}

void TspxsForm::changeLine() {
    sales::ChangeSaleWorkLine(this, documents::WorkLine, ComboBox1->currentText().trimmed(), CurrencyEdit1,
                              CurrencyEdit2);
}

void TspxsForm::saveSale() {
    writeSale(false);
}

void TspxsForm::saveOnExit() {
    writeSale(true);
}

// Shared by the save button and by leaving the form. The checks and questions all come before
// save(), so a run stopped by one of them stores nothing.
void TspxsForm::writeSale(bool onExit) {
    // On exit the work table holds lines (the question is asked only then).
    checkEntry(!onExit);
    const std::vector<documents::DocumentLine> lines = entryLines();

    TbctsForm status(this);
    status.RadioButton1->setChecked(false);
    status.RadioButton2->setChecked(true);
    status.Choice = 0;
    ui::showModal(status);
    // Choice 1 saves an audited sale and 2 a pending one. If the 0 set above is still there, the
    // user has not decided and the save ends here.
    if (status.Choice != 1 && status.Choice != 2) ui::abort();
    const bool audited = status.Choice == 1;

    documents::DocumentHeader header = entryHeader();
    // The unpaid part is recorded as customer debt or as discount; both figures must be in the
    // header before save() receives it.
    const auto [debt, discount] = documents::AskPaymentDifference(
        header.due, header.paid, "商品销售的实收金额小于应收金额，", "该单据客户欠款", "该单据对客户优惠");
    header.debt = debt;
    header.discount = discount;
    // Asked only for an audited sale, because a pending one can still be changed on the other tab.
    if (audited &&
        !ui::confirm("单据保存后不能再修改，是否确认保存！\r\r管理员可以在往来帐目中整单删除错误的单据！"))
        ui::abort();
    header.originalNumber = Edit2->text().trimmed();
    header.remark = Edit3->text().trimmed();

    save(audited ? documents::DocumentKind::Sale : documents::DocumentKind::PendingSale, header, lines,
         !onExit);
    // On exit the form is being left, so the boxes are not reset and no success notice appears.
    if (onExit) return;
    // An audited sale does not join the pending list, so that list needs showing again only after
    // a pending one.
    if (!audited) showFirstOrder();
    resetAfterSave();
    Edit2->clear();
    Edit3->clear();
    ui::notice("数据保存成功！");
}

// --- Pending tab ---

void TspxsForm::auditOrder() {
    db::Dataset& list = orders();
    if (!list.isOpen() || list.isEmpty()) return;
    TspxsdjshForm dialog(this);
    dialog.fill(list);
    // Set before the modal call, which returns only once the dialog is closed; the pending list
    // can then move on as soon as the audit reports back.
    dialog.Audited = [this] { showFirstOrder(); };
    ui::showModal(dialog);
}

void TspxsForm::printOrders() {
    db::Dataset& list = orders();
    // A closed list is opened again for printing, while auditing and adding goods simply end on
    // one, as they need a current order.
    if (!list.isOpen()) reopenOrders();
    TwlzwkhreportForm report;
    // The pending list has no kind column; its state says what the documents are.
    report.setDocumentFields("开单日期", "单据号", "状态");
    report.QuickRep1.element("QRLabel1").text = "待审核销售单据清单";
    report.preview(list);
}

void TspxsForm::addOrderGoods() {
    db::Dataset& list = orders();
    if (!list.isOpen() || list.isEmpty()) return;
    // Mode 2 adds to the stored order, using its own warehouse instead of the entry tab's. The
    // amount boxes are null because those on the entry tab belong to a different sale; the
    // callback refreshes the pending tab instead.
    sales::OpenSaleAddGoods(this, 2, list.text("仓库名称").trimmed(), nullptr, nullptr,
                            [this] { refreshAfterOrderChange(); });
}

void TspxsForm::changeOrderLine() {
    sales::ChangePendingSaleLine(this, [this] { refreshAfterOrderChange(); });
}

void OpenSaleForm() {
    TspxsForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
