/*
 * Creates the customer document search for one call and runs it on the caller's list.
 */
#include "sales/gkthgjcx.h"

namespace kelb {

void OpenCustomerDocumentSearch(int searchTarget, const DocumentListView& target, QWidget* parent) {
    TgkthgjcxForm dialog(parent);
    documents::RunDocumentSearch(dialog, searchTarget, target);
}

} // namespace kelb
