#pragma once
// The advanced query of the account windows' goods pages (customers: TwlzwkhgjcxForm, suppliers:
// TwlzwghsgjcxForm): the page's range and partner shown, a goods name typed; "查询" narrows the lists that
// the caller gave for the mode in OpenMode to the rows of that partner (contains) and, when a goods text
// is given, of goods whose name contains it. The lists are not run again.
#include "reference/parties.h"

#include <QDialog>
#include <map>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb::db {
class Dataset;
}

namespace kelb::accounts {

// A list that one mode narrows, with its column of the partner's name.
struct FilterTarget {
    db::Dataset* dataset = nullptr;
    QString partnerColumn;
};

class AdvancedQueryDialog : public QDialog {
    Q_OBJECT
public:
    // 1 the consumption or supply page, 2 the returns page; 0 after creation.
    int OpenMode = 0;

    QLabel* Label6;       // the range
    QLabel* Label7;       // the partner
    QLineEdit* Edit1;     // the goods name
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 取消

    // The lists that "查询" narrows in that mode; a mode without lists only closes.
    void setTargets(int mode, std::vector<FilterTarget> targets);

protected:
    AdvancedQueryDialog(reference::PartyKind kind, QWidget* parent);

private:
    void query();
    std::map<int, std::vector<FilterTarget>> m_targets;
};

} // namespace kelb::accounts
