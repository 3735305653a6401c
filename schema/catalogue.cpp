/*
 * Holds the fixed list of functions that need a permission. declare() builds the entries,
 * guardedFunctions() keeps one copy of them, and findGuardedFunction() searches that copy.
 */
#include "schema/catalogue.h"

namespace kelb::schema {

namespace {

// The values fill GuardedFunction in member order. All three are strings, so two swapped arguments
// would still compile.
GuardedFunction entry(const char* name, const char* group, const char* refusal) {
    return {QString::fromUtf8(name), QString::fromUtf8(group), QString::fromUtf8(refusal)};
}

// Each name may appear once only: the search returns the first match, so a later duplicate would
// never be found.
std::vector<GuardedFunction> declare() {
    return {
        entry("挂号收费", "门诊管理", "对不起，你无权进行挂号收费操作！"),
        entry("明细划价收费", "门诊管理", "对不起，你无权进行明细划价收费！"),
        entry("收费查询", "查询统计", "对不起，你无权进行收费查询！"),
        entry("明细划价收费查询", "查询统计", "对不起，你无权进行明细划价收费查询！"),
        entry("工作量统计", "查询统计", "对不起，你无权进行工作量统计！"),
        entry("医疗费按医师统计", "查询统计", "对不起，你无权进行医疗费按医师统计！"),
        entry("医疗费按项目统计", "查询统计", "对不起，你无权进行医疗费按项目统计！"),
        entry("药品进货入库", "药房管理", "对不起，您无权进行药品进货入库！"),
        entry("药品进货退货", "药房管理", "对不起，您无权进行药品进货退货！"),
        entry("药品批发零售", "药房管理", "对不起，您无权进行药品批发零售！"),
        entry("药品顾客退货", "药房管理", "对不起，您无权进行药品顾客退货！"),
        entry("采购单据查询", "药房管理", "对不起，您无权进行采购单据查询！"),
        entry("销售单据查询", "药房管理", "对不起，您无权进行销售单据查询！"),
        entry("药品库存查询", "药房管理", "对不起，您无权进行药品库存查询！"),
        entry("药品报损报溢", "药房管理", "对不起，您无权进行药品报损报溢！"),
        entry("药品库存调拨", "药房管理", "对不起，您无权进行药品库存调拨！"),
        entry("药品库存盘点", "药房管理", "对不起，您无权进行药品库存盘点！"),
        entry("药品库存报警", "药房管理", "对不起，您无权进行药品库存报警操作！"),
        entry("药品过期查询", "药房管理", "对不起，您无权进行药品过期查询！"),
        entry("科室医师设置", "基本信息", "对不起，你无权进行科室医师设置！"),
        entry("挂号收费项目设置", "基本信息", "对不起，你无权进行挂号收费项目设置！"),
        entry("药品信息设置", "基本信息", "对不起，您无权进行药品信息设置！"),
        entry("仓库设置", "基本信息", "对不起，您无权进行仓库设置！"),
        entry("供货商设置", "基本信息", "对不起，您无权进行供货商设置！"),
        entry("客户设置", "基本信息", "对不起，您无权进行客户设置！"),
        entry("员工设置", "基本信息", "对不起，您无权进行员工设置！"),
        entry("操作权限", "系统维护", "对不起，您无权进行操作权限设置！"),
        entry("数据备份", "系统维护", "对不起，您无权进行数据备份！"),
        entry("数据恢复", "系统维护", "对不起，您无权进行数据恢复！"),
        entry("数据压缩", "系统维护", "对不起，您无权进行数据压缩！"),
        entry("数据清理", "系统维护", "对不起，您无权进行数据清理！"),
    };
}

} // namespace

const std::vector<GuardedFunction>& guardedFunctions() {
    // Built on the first call and never changed afterwards, so references and pointers into it
    // stay valid while the program runs.
    static const std::vector<GuardedFunction> all = declare();
    return all;
}

// The name is compared exactly, with no trimming: a trailing blank gives nullptr. The result
// points into the static list, so the caller must not delete it.
const GuardedFunction* findGuardedFunction(const QString& name) {
    for (const GuardedFunction& f : guardedFunctions())
        if (f.name == name) return &f;
    return nullptr;
}

} // namespace kelb::schema
