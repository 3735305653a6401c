/*
 * Sets up the shared return form for purchase returns and links it to the purchase-side dialogs
 * for adding goods, changing a line, querying purchases and searching. The form on screen
 * registers itself in g_shown through its show and hide events, so that StartWholeReturn can find
 * it. Entry and saving run in the base class.
 */
#include "purchasing/cgth.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/modal.h"
#include "purchasing/cgdjcx.h"
#include "purchasing/cgthgjcx.h"
#include "purchasing/cgthxgsp.h"
#include "purchasing/cgthzjsp.h"

namespace kelb {

namespace {

// Null while no return form is shown; the pointer does not own the form.
TcgthForm* g_shown = nullptr;

documents::ReturnFormKind purchaseReturnKind() {
    documents::ReturnFormKind r;
    // k refers into r, so the settings below land directly in r.form.
    documents::DocumentFormKind& k = r.form;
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
    r.saved = documents::DocumentKind::PurchaseReturn;
    r.entryTab = "采购退货";
    r.searchCaption = "供货商/单据号：";
    r.listPartnerColumn = "供货商名称";
    r.sourceKind = "采购进货";
    r.queryName = "采购单据查询";
    r.differenceLabel = "采购退货的实退金额小于应退金额，";
    r.debtCaption = "该单据未退部分作为供货商欠款";
    r.discountCaption = "该单据未退部分作为原单优惠";
    r.listWidths = {{0, 80}, {1, 70}, {2, 100}, {3, 60}, {4, 60},  {5, 60},
                    {6, 60}, {7, 60}, {8, 60},  {9, 60}, {10, 60}, {11, 150}};
    return r;
}

} // namespace

TcgthForm::TcgthForm(QWidget* parent) : ReturnForm(purchaseReturnKind(), kelbDM().ADOQ_thd, parent) {
    setObjectName("cgthForm");
}

// While the base class is being destroyed, events no longer reach this class's hideEvent, so the
// pointer is cleared here as well and cannot outlive the form.
TcgthForm::~TcgthForm() {
    if (g_shown == this) g_shown = nullptr;
}

TcgthForm* TcgthForm::shown() {
    return g_shown;
}

void TcgthForm::showEvent(QShowEvent* event) {
    g_shown = this;
    ReturnForm::showEvent(event);
}

void TcgthForm::hideEvent(QHideEvent* event) {
    // Clears the entry only if it is still this form's own, leaving that of another instance
    // alone.
    if (g_shown == this) g_shown = nullptr;
    ReturnForm::hideEvent(event);
}

void TcgthForm::openAddGoods(const QString& warehouse) {
    TcgthzjspForm dialog(this);
    {
        documents::BusyCursor busy;
        dialog.prepare(warehouse, CurrencyEdit1, CurrencyEdit2);
    }
    ui::showModal(dialog);
}

void TcgthForm::openLineChange(const QString& warehouse) {
    purchasing::ChangeReturnWorkLine(this, warehouse, CurrencyEdit1, CurrencyEdit2);
}

void TcgthForm::openSourceQuery() {
    OpenPurchaseQuery(1);
}

bool TcgthForm::isSourceQueryShown() const {
    return IsPurchaseQueryShown();
}

void TcgthForm::openSearch() {
    OpenDocumentSearch(1, listView(), this);
}

void OpenPurchaseReturnForm() {
    TcgthForm form;
    form.prepare();
    ui::showModal(form);
}

bool StartWholeReturn(const QString& purchaseNo, WholeReturnMode mode) {
    // Passes the form on screen, or null, and a function that makes a new one, so this call alone
    // builds no form.
    return documents::StartWholeReturnOf(purchaseNo, mode == WholeReturnMode::Open, "药品进货退货",
                                         "采购进货", TcgthForm::shown(),
                                         [] { return std::make_unique<TcgthForm>(); });
}

} // namespace kelb
