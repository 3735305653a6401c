#pragma once
// The guarded functions of the main window, in catalogue order, with their group and refusal message.
// A new database holds them as the rows of 操作权限集合表; the permission gate shows the refusal texts.
#include <QString>
#include <vector>

namespace kelb::schema {

struct GuardedFunction {
    QString name;    // 系统功能名称, the name the gate is given
    QString group;   // 系统功能类别, the main-window group
    QString refusal; // shown when the operator is denied the function
};

const std::vector<GuardedFunction>& guardedFunctions();
// nullptr when the name is not guarded.
const GuardedFunction* findGuardedFunction(const QString& name);

} // namespace kelb::schema
