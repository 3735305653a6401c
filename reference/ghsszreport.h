#pragma once
// The printed supplier list "供货商信息" with its count.
#include "reference/listshape.h"

namespace kelb {

class TghsszreportForm : public reference::ListReport {
public:
    TghsszreportForm()
        : ListReport("供货商信息",
                     {{"供货商名称", "供货商名称", 35},
                      {"联系人", "联系人", 20},
                      {"联系电话", "联系电话", 28},
                      {"应付金额", "我方应付金额", 24, true},
                      {"联系地址", "联系地址", 43},
                      {"备注", "备注", 40}},
                     true) {}
};

} // namespace kelb
