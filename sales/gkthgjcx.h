#pragma once
// "查找" over customer documents: the sales query's sale list (SearchTarget 2) or the customer-return form's
// return list (SearchTarget 1), by customer, date range, warehouse and handler.
#include "documents/documentsearch.h"

namespace kelb {

class TgkthgjcxForm : public documents::DocumentSearchDialog {
    Q_OBJECT
public:
    explicit TgkthgjcxForm(QWidget* parent = nullptr)
        : DocumentSearchDialog(reference::PartyKind::Customer, "gkthgjcxForm", parent) {}
};

// Prepares TgkthgjcxForm for the list and shows it modally.
void OpenCustomerDocumentSearch(int searchTarget, const DocumentListView& target, QWidget* parent);

} // namespace kelb
