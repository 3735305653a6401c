#pragma once
// "查找" over a list of supplier or customer documents: partner (contains), date range, warehouse and handler;
// "确定" requeries the target list (SearchTarget 1 a return form's list, 2 a document query's list).
#include "purchasing/cgthgjcx.h"
#include "reference/parties.h"

namespace kelb::purchasing {

class DocumentSearchDialog : public QDialog {
    Q_OBJECT
public:
    DocumentSearchDialog(reference::PartyKind partner, const QString& objectName, QWidget* parent);

    // 0: "确定" only closes; 1 a return form's return list; 2 a document query's document list.
    int SearchTarget = 0;
    // The list "确定" requeries when SearchTarget is 1 or 2.
    DocumentListView Target;

    QLineEdit* Edit1;
    QToolButton* SpeedButton1;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The boxes filled and reset: warehouses after "所有仓库", employees after "所有经办人", the partner box
    // empty, the range today - 30 days to today.
    void prepare();
    // Partner contains (the target's partner column), warehouse equals, handler equals: each test only when
    // chosen; nullopt for none.
    std::optional<db::Filter> searchFilter() const;

private:
    void apply();
};

// Prepares the dialog for the list and shows it modally.
void RunDocumentSearch(DocumentSearchDialog& dialog, int searchTarget, const DocumentListView& target);

} // namespace kelb::purchasing
