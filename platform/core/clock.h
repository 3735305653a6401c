#pragma once
// The program's notion of "now". Tests set a fixed moment; everything else reads the system clock.
#include <QDateTime>
#include <optional>

namespace kelb::clock {

QDateTime now();
QDate today();
// A fixed moment for tests; nullopt returns to the system clock.
void setFixedNow(std::optional<QDateTime> moment);

} // namespace kelb::clock
