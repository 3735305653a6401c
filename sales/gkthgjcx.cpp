#include "sales/gkthgjcx.h"

namespace kelb {

void OpenCustomerDocumentSearch(int searchTarget, const DocumentListView& target, QWidget* parent) {
    TgkthgjcxForm dialog(parent);
    purchasing::RunDocumentSearch(dialog, searchTarget, target);
}

} // namespace kelb
