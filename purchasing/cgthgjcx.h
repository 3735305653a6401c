#pragma once
// "查找" of the purchase side: the search dialog over the purchase query's document list (SearchTarget 2) or
// the purchase-return form's return list (SearchTarget 1).
#include "documents/documentsearch.h"

namespace kelb {

class TcgthgjcxForm : public documents::DocumentSearchDialog {
    Q_OBJECT
public:
    explicit TcgthgjcxForm(QWidget* parent = nullptr)
        : DocumentSearchDialog(reference::PartyKind::Supplier, "cgthgjcxForm", parent) {}
};

// Prepares the dialog for the list and shows it modally.
void OpenDocumentSearch(int searchTarget, const DocumentListView& target, QWidget* parent);

} // namespace kelb
