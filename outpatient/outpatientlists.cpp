/*
 * Describes the four outpatient lists as ListShape values and gives their windows two shared
 * operations: deleting the current row and laying out the grid. Each shape names its table, name
 * column and TkelbDMForm dataset, so the same window code can serve several lists by taking the
 * shape as a parameter. A shape is built on first use and handed out by reference after that.
 */
#include "outpatient/outpatientlists.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/prompt.h"

namespace kelb::outpatient {

namespace {
// The texts are read as UTF-8, so the Chinese table and column names must be stored that way in
// the source.
reference::ListShape shape(const char* table, const char* name, reference::ListDataset dataset,
                           QList<std::pair<int, int>> widths, const char* empty, bool renamable) {
    reference::ListShape s;
    s.table = QString::fromUtf8(table);
    s.nameColumn = QString::fromUtf8(name);
    s.dataset = dataset;
    s.gridWidths = std::move(widths);
    s.emptyName = QString::fromUtf8(empty);
    s.deleteQuestion = QStringLiteral("确定删除选择的记录吗？");
    s.renamable = renamable;
    return s;
}
} // namespace

const reference::ListShape& departmentShape() {
    // A function-local static lives until the program ends, so callers may keep the reference.
    static const reference::ListShape s =
        shape("科室", "科室名称", &TkelbDMForm::ADODS_ks, {{1, 120}}, "科室名称不能为空！", false);
    return s;
}

const reference::ListShape& doctorShape() {
    static const reference::ListShape s =
        shape("医师", "医师姓名", &TkelbDMForm::ADODS_ys, {{1, 90}, {2, 90}}, "医师姓名不能为空！", false);
    return s;
}

const reference::ListShape& registrationTypeShape() {
    static const reference::ListShape s = shape("挂号信息", "挂号名称", &TkelbDMForm::ADODS_ghxx,
                                                {{1, 120}, {2, 100}}, "挂号名称不能为空！", true);
    return s;
}

const reference::ListShape& chargeItemShape() {
    static const reference::ListShape s = shape("收费项目", "项目名称", &TkelbDMForm::ADODS_sfxm,
                                                {{1, 120}, {2, 100}}, "项目名称不能为空！", true);
    return s;
}

void deleteCurrentRow(db::Dataset& list) {
    if (!list.isOpen() || list.isEmpty()) return;
    if (!ui::confirm(QStringLiteral("确定删除选择的记录吗？"), QStringLiteral("删除"))) return;
    list.remove();
}

void layoutList(ui::DataGrid& grid, const reference::ListShape& shape) {
    // A pair such as {1, 120} gives column 1 a width of 120.
    ui::SetupGridColumns(grid, {0}, shape.gridWidths);
}

} // namespace kelb::outpatient
