/*
 * Defines the printed warehouse list through constructor data alone: five columns, each with a
 * heading, a field and a width, the widths totalling 190.
 */
#pragma once
// The printed warehouse list "仓库信息".
#include "reference/listshape.h"

namespace kelb {

class TckszreportForm : public reference::ListReport {
public:
    TckszreportForm()
        : ListReport("仓库信息",
                     {{"仓库名称", "仓库名称", 40},
                      {"负责人", "负责人", 30},
                      {"联系电话", "联系电话", 35},
                      {"仓库地址", "仓库地址", 45},
                      {"备注", "备注", 40}},
                     false) {}
};

} // namespace kelb
