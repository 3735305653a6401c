/*
 * Builds the sale's audit dialog by handing the shared order audit dialog its captions and message
 * texts.
 */
#include "sales/spxsdjsh.h"

namespace kelb {

TspxsdjshForm::TspxsdjshForm(QWidget* parent)
    : OrderAuditDialog({"客户名称：", "客户名称", "应收金额：", "应收金额", "实收金额：", "实收金额",
                        "商品销售的实收金额小于应收金额，", "该单据客户欠款", "该单据对客户优惠"},
                       parent) {
    setObjectName("spxsdjshForm");
}

} // namespace kelb
