#pragma once
// The shape of a list of stored documents (the list grid over a lines grid that follows the chosen document,
// with a caption naming it), and "查找" over such a list of supplier or customer documents: partner
// (contains), date range, warehouse and handler; "确定" requeries the target list (SearchTarget 1 a return
// form's list, 2 a document query's list).
#include "platform/db/filter.h"
#include "reference/parties.h"

#include <QDialog>
#include <QList>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb::db {
class Dataset;
}
namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb {

// A document list (parameters :time1 and :time2 as "yyyy-mm-dd", columns 单据号 and the partner's name) over
// the lines of its chosen document (parameter :djh).
struct DocumentListView {
    db::Dataset* list = nullptr;
    ui::DataGrid* listGrid = nullptr;
    QList<std::pair<int, int>> listWidths;
    QLabel* caption = nullptr;
    db::Dataset* lines = nullptr;
    ui::DataGrid* linesGrid = nullptr;
    QList<int> linesHidden;
    QList<std::pair<int, int>> linesWidths;
    QString partnerColumn = QStringLiteral("供货商名称"); // the list's column of the partner's name
};

// The caption := the current row's 单据号 + four spaces + the partner (empty without rows); the lines
// reopened for that number ("XXXYYYZZZ", which no document has, without rows) and laid out.
void ShowChosenDocument(const DocumentListView& view);
// The list reopened for the range with its filter removed, then given `filter`, laid out, and its first row
// chosen (ShowChosenDocument).
void RequeryDocumentList(const DocumentListView& view, const QString& from, const QString& to,
                         std::optional<db::Filter> filter);

} // namespace kelb

namespace kelb::documents {

class DocumentSearchDialog : public QDialog {
    Q_OBJECT
public:
    DocumentSearchDialog(reference::PartyKind partner, const QString& objectName, QWidget* parent);

    // 0: "确定" only closes; 1 a return form's return list; 2 a document query's document list.
    int SearchTarget = 0;
    // The list "确定" requeries when SearchTarget is 1 or 2.
    DocumentListView Target;

    QLineEdit* Edit1;
    QPushButton* SpeedButton1;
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

} // namespace kelb::documents
