/*
 * Passes the purchase captions, column names and payment-difference texts to OrderAuditDialog,
 * which does the auditing.
 */
#include "purchasing/cgjhdjsh.h"

namespace kelb {

TcgjhdjshForm::TcgjhdjshForm(QWidget* parent)
    : OrderAuditDialog({"供 货 商：", "供货商", "应付金额：", "应付金额", "实付金额：", "实付金额",
                        "采购进货的实付金额小于应付金额，", "该单据我方欠款", "该单据对我方优惠"},
                       parent) {
    setObjectName("cgjhdjshForm");
}

} // namespace kelb
