#pragma once
// Registers the openers of the maintenance group: 操作权限, 数据备份, 数据恢复, 数据压缩 and 数据清理. The
// main window applies CheckPermission before calling them.
namespace kelb {

void registerShellOpeners();

} // namespace kelb
