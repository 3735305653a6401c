/*
 * Hands StatementReport the supplier wording and field names, and that base does all the layout;
 * the amount titles and fields pair by position, six each.
 */
#pragma once
// "供货商财务表": the printed supplier statement (供货商帐务).
#include "accounts/statementreport.h"

namespace kelb {

class TghscwreportForm : public accounts::StatementReport {
public:
    TghscwreportForm()
        : StatementReport(
              {"供货商财务表",
               "供货商名称",
               "供货商名称",
               "供货商商品销售情况",
               "供货商财务情况",
               {"商品销售额", "商品退货额", "相差金额", "我方应付金额", "我方实付金额", "相差金额"},
               {"商品进货额", "商品退货额", "合计金额", "我方应付金额", "我方实付金额", "未付金额"}}) {}
};

} // namespace kelb
