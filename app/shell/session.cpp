/*
 * Holds the one Session of the process, built at the first call and shared by reference.
 */
#include "app/shell/session.h"

namespace kelb {

Session& session() {
    static Session s;
    return s;
}

} // namespace kelb
