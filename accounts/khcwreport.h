/*
 * Gives StatementReport the customer wording; the title 相差金额 appears twice, over 合计金额 (sales less
 * returns) and over 未收金额 (due less received).
 */
#pragma once
// "客户财务表": the printed customer statement (客户帐务).
#include "accounts/statementreport.h"

namespace kelb {

class TkhcwreportForm : public accounts::StatementReport {
public:
    TkhcwreportForm()
        : StatementReport(
              {"客户财务表",
               "客户名称",
               "客户名称",
               "客户消费商品情况",
               "客户财务情况",
               {"商品销售额", "商品退货额", "相差金额", "我方应收金额", "我方实收金额", "相差金额"},
               {"商品销售额", "商品退货额", "合计金额", "我方应收金额", "我方实收金额", "未收金额"}}) {}
};

} // namespace kelb
