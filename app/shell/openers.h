#pragma once
// Openers of windows that belong to later subsystems. The main window and earlier subsystems call them by
// name; each subsystem registers its own at start-up. A name with no opener is not offered (its entry stays
// disabled).
#include <QString>
#include <functional>

namespace kelb::openers {

using Opener = std::function<void()>;

void set(const QString& name, Opener opener);
// Empty when nothing is registered under the name.
Opener find(const QString& name);
bool has(const QString& name);
void clear();

} // namespace kelb::openers
