#pragma once
// The printed customer list "客户信息" with its count.
#include "reference/listshape.h"

namespace kelb {

class TkhszreportForm : public reference::ListReport {
public:
    TkhszreportForm()
        : ListReport("客户信息",
                     {{"客户名称", "客户名称", 35},
                      {"联系人", "联系人", 20},
                      {"联系电话", "联系电话", 28},
                      {"应收金额", "我方应收金额", 24, true},
                      {"联系地址", "联系地址", 43},
                      {"备注", "备注", 40}},
                     true) {}
};

} // namespace kelb
