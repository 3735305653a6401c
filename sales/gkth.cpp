/*
 * Fits the shared return form to customer returns: customerReturnKind supplies captions, number
 * prefix and list columns, and the overrides send the form's actions to the customer-side dialogs.
 * Showing the form records it in g_shown and hiding it clears the record; StartWholeReturn reads
 * that pointer to find a return form already on screen.
 */
#include "sales/gkth.h"

#include "app/shell/kelbdm.h"
#include "documents/documentform.h"
#include "platform/ui/modal.h"
#include "sales/gkthgjcx.h"
#include "sales/gkthxgsp.h"
#include "sales/gkthzjsp.h"
#include "sales/xsdjcx.h"

namespace kelb {

namespace {

TgkthForm* g_shown = nullptr;

documents::ReturnFormKind customerReturnKind() {
    documents::ReturnFormKind r;
    documents::DocumentFormKind& k = r.form;
    k.caption = "顾客退货";
    k.prefix = "XT";
    k.numberRegister = "销售退货单号";
    k.partner = reference::PartyKind::Customer;
    k.pickTarget = 3;
    k.partnerCaption = "客户名称：";
    k.warehouseCaption = "收货仓库：";
    k.dateCaption = "退货日期：";
    k.dueCaption = "应退金额：";
    k.paidCaption = "实退金额：";
    k.warehouseEmpty = "收货仓库不能为空！";
    k.printed = PrintedDocument::CustomerReturn;
    r.saved = documents::DocumentKind::CustomerReturn;
    r.entryTab = "顾客退货";
    r.searchCaption = "客户/单据号：";
    r.listPartnerColumn = "客户名称";
    r.sourceKind = "商品销售";
    r.queryName = "销售单据查询";
    r.differenceLabel = "顾客退货的实退金额与应退金额不同，";
    r.debtCaption = "该单据未退部分冲减客户欠款";
    r.discountCaption = "该单据未退部分作为原单优惠";
    r.listWidths = {{0, 90}, {1, 70}, {2, 120}, {3, 60}, {4, 60},  {5, 60},
                    {6, 60}, {7, 60}, {8, 60},  {9, 60}, {10, 60}, {11, 150}};
    r.listsRecentOnOpening = true;
    r.changeNeedsWarehouse = false;
    return r;
}

} // namespace

TgkthForm::TgkthForm(QWidget* parent) : ReturnForm(customerReturnKind(), kelbDM().ADOQ_xsthd, parent) {
    setObjectName("gkthForm");
}

// A form destroyed while visible is hidden only in the base destructors, where this class's
// hideEvent is no longer reached. Without this check shown() would return a dead object.
TgkthForm::~TgkthForm() {
    if (g_shown == this) g_shown = nullptr;
}

TgkthForm* TgkthForm::shown() {
    return g_shown;
}

void TgkthForm::showEvent(QShowEvent* event) {
    g_shown = this;
    ReturnForm::showEvent(event);
}

void TgkthForm::hideEvent(QHideEvent* event) {
    // Compared first, so that hiding one form does not drop the record of another one shown after
    // it.
    if (g_shown == this) g_shown = nullptr;
    ReturnForm::hideEvent(event);
}

void TgkthForm::openAddGoods(const QString& warehouse) {
    // The two boxes go in as due and paid, in that order; both have the same type, so a swap would
    // compile unnoticed.
    sales::OpenCustomerReturnAddGoods(this, warehouse, CurrencyEdit1, CurrencyEdit2);
}

void TgkthForm::openLineChange(const QString& warehouse) {
    sales::ChangeCustomerReturnLine(this, warehouse, CurrencyEdit1, CurrencyEdit2);
}

void TgkthForm::openSourceQuery() {
    OpenSalesQuery(1);
}

bool TgkthForm::isSourceQueryShown() const {
    return IsSalesQueryShown();
}

void TgkthForm::openSearch() {
    OpenCustomerDocumentSearch(1, listView(), this);
}

void OpenCustomerReturnForm() {
    TgkthForm form;
    form.prepare();
    ui::showModal(form);
}

namespace sales {

bool StartWholeReturn(const QString& saleNo, WholeReturnMode mode) {
    // Open mode becomes true, every other mode false. shown() is evaluated at this call and is
    // null when no return form is on screen; the lambda leaves it to the shared routine whether a
    // new form is created at all.
    return documents::StartWholeReturnOf(saleNo, mode == WholeReturnMode::Open, "药品顾客退货", "商品销售",
                                         TgkthForm::shown(), [] { return std::make_unique<TgkthForm>(); });
}

} // namespace sales

} // namespace kelb
