#pragma once
// The permission gate of the guarded functions.
#include <QString>

namespace kelb {

// Returns when the signed-in operator may use the function: always for 超级用户, and for anyone without a
// rights row for it. A denied function shows its refusal message and ends the calling handler (ui::Abort).
void CheckPermission(const QString& function);

} // namespace kelb
