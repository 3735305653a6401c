#pragma once
// What the customer and supplier account windows share: the window with its page control and the first
// page, the partner's documents of a range with the lines of the one shown, the filter menu and row colours,
// payments from the row's partner, viewing, deleting with reversal, the whole return and the printed list.
// A kind table holds what differs between the two sides; each window adds its analysis pages.
#include "documents/stockmodel.h"
#include "platform/db/dataset.h"

#include <QDialog>
#include <QList>
#include <utility>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb::accounts {

struct AccountWindowKind {
    documents::PartnerSide side;
    const char* caption;        // the window's caption
    const char* firstPage;      // the first page's caption
    const char* partnerCaption; // beside Edit1
    const char* allPartners;    // "全部客户" / "全部供货商": no name filter
    const char* listName;       // the list dataset's name
    const char* partnerTitle;   // the list's partner column
    const char* kindColumn;     // the header column shown as "类型"
    const char* dueTitle;
    const char* paidTitle;
    QList<std::pair<int, int>> listWidths; // column 11 (仓库名称) is hidden
    QList<std::pair<int, int>> lineWidths; // the first two columns are hidden
    const char* goodsKind;                 // "类型" of a sale / purchase
    const char* returnKind;                // "类型" of a return
    const char* payCaption;                // SpeedButton1
    const char* byDateName;                // the sort radio buttons
    const char* byKindName;
    QList<const char*> menu; // N1 … N6
    const char* goodsQuestion;
    const char* returnQuestion;
    const char* moneyQuestion;
    const char* notReturnable;
    int pickTarget; // of Edit1
};

const AccountWindowKind& customerWindowKind();
const AccountWindowKind& supplierWindowKind();

class AccountWindow : public QDialog {
    Q_OBJECT
public:
    AccountWindow(const AccountWindowKind& kind, QWidget* parent);

    QTabWidget* PageControl1;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QLineEdit* Edit1;
    QPushButton* SpeedButton9; // the partner picker of Edit1
    QPushButton* BitBtn1;      // 查询
    QRadioButton* sortByDate;
    QRadioButton* sortByKind;
    QPushButton* SpeedButton1; // 我方收款 / 我方付款
    QPushButton* SpeedButton2; // 查看单据
    QPushButton* SpeedButton3; // 删除单据
    QPushButton* SpeedButton4; // 整单退货
    QPushButton* SpeedButton5; // 单据过滤
    QPushButton* SpeedButton7; // 打印
    QPushButton* SpeedButton8; // 退出
    QMenu* PopupMenu1;
    ui::DataGrid* DBGrid1;
    ui::DataGrid* DBGrid2;
    QLabel* Label5;

    db::Dataset list;         // ADOQ_khdjhz / ADOQ_ghsdjhz
    db::Dataset ADOQ_djmxdjh; // the lines of the document shown

    // "查询": the partner's documents of the range, sorted and narrowed by the name box.
    void query();
    // The filter menu's item (1 … 6).
    void filterBy(int item);
    void pay();
    void view();
    void removeDocument();
    void wholeReturn();
    void printList();

protected:
    // The opening steps of the first page; the window's opener then prepares its own pages.
    void prepareDocuments();
    // Closes the datasets of the analysis pages.
    virtual void leavePages() {}
    void done(int result) override;

private:
    void openList(const QString& from, const QString& to);
    void showLines();
    bool hasRows() const { return list.isOpen() && !list.isEmpty(); }
    const AccountWindowKind& m_kind;
};

} // namespace kelb::accounts
