/*
 * Creates the supplier search dialog and lets RunDocumentSearch run it on the target list.
 */
#include "purchasing/cgthgjcx.h"

namespace kelb {

void OpenDocumentSearch(int searchTarget, const DocumentListView& target, QWidget* parent) {
    TcgthgjcxForm dialog(parent);
    documents::RunDocumentSearch(dialog, searchTarget, target);
}

} // namespace kelb
