/*
 * Returns the fixed moment while one is set, otherwise the system's local time; today() follows
 * now().
 */
#include "platform/core/clock.h"

namespace kelb::clock {

namespace {
std::optional<QDateTime>& fixed() {
    static std::optional<QDateTime> f;
    return f;
}
} // namespace

QDateTime now() { return fixed() ? *fixed() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setFixedNow(std::optional<QDateTime> moment) { fixed() = std::move(moment); }

} // namespace kelb::clock
