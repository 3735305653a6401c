#pragma once
// The four short outpatient lists: departments, doctors, registration types and charge items. Names may
// repeat (the desk then lists a name twice); types and items may be renamed, stored charges keep the old
// name as text. Deleting a row deletes it alone: a department's doctors keep its name.
#include "reference/listshape.h"

namespace kelb::outpatient {

const reference::ListShape& departmentShape();
const reference::ListShape& doctorShape();
const reference::ListShape& registrationTypeShape();
const reference::ListShape& chargeItemShape();

// "删除" on a list: nothing on a closed or empty list; else the question "确定删除选择的记录吗？" and, on OK,
// the current row deleted.
void deleteCurrentRow(db::Dataset& list);
// Lays out a list's grid as its shape says (the key column hidden).
void layoutList(ui::DataGrid& grid, const reference::ListShape& shape);

} // namespace kelb::outpatient
