#pragma once
// The printed employee list "员工信息" with its count.
#include "reference/listshape.h"

namespace kelb {

class TygszreportForm : public reference::ListReport {
public:
    TygszreportForm()
        : ListReport("员工信息",
                     {{"员工姓名", "员工姓名", 30},
                      {"所任职务", "所任职务", 35},
                      {"联系电话", "联系电话", 35},
                      {"联系地址", "联系地址", 50},
                      {"备注", "备注", 40}},
                     true) {}
};

} // namespace kelb
