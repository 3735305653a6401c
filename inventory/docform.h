#pragma once
// What the stock document forms share: their choice lists, the question before leaving with unsaved lines,
// the query of their lists by choice boxes, and the window of a document entered in a work table and
// saved, beside the list of the stored documents.
#include "platform/db/dataset.h"
#include "reference/docnumber.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kelb {
class TbcxwForm;
}
namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb::inventory {

class DocumentReport;

// The places a stock quantity box keeps, as the goods' lower stock limit does; its range check follows.
constexpr int kQuantityDecimals = 4;

// Refills the box with every 仓库名称 of 仓库 (or 员工姓名 of 员工信息) in table order, after the given first
// entry when there is one; selects nothing, or the first entry when given.
void fillWarehouses(QComboBox& box, const QString& firstEntry = {});
void fillEmployees(QComboBox& box, const QString& firstEntry = {});

// The box's text, trimmed.
QString chosen(const QComboBox& box);
// The same, refused with the message and the focus on the box when it is empty.
QString required(QComboBox& box, const QString& message);

// A named choice box that takes no typing, sized for names.
QComboBox* choiceBox(QWidget* parent, const char* name);

// Asks the yes/no/cancel question and returns Choice: 1 save, 2 discard, 3 or 0 stay.
int askChoice(TbcxwForm& dialog, const QString& question);

// The query of a document list by choice boxes (ComboBox1..n, each "all" on its first entry). It only
// collects; the form applies filter().
class ChoiceQueryDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString caption; // beside the box
        QString column;  // the list's column the box tests
    };
    ChoiceQueryDialog(const QList<Choice>& choices, QWidget* parent);

    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消

    // The tests of the boxes that do not show their first entry, joined; nothing when all do.
    std::optional<db::Filter> filter() const;

protected:
    QComboBox* box(int i) const { return m_boxes.at(i).first; }

private:
    QList<std::pair<QComboBox*, QString>> m_boxes;
};

// The window of a stock document: the tab "entry" where a new document's lines are entered in a work table
// (the dataset `entered`), numbered by the day and saved in one go, and the tab "query" that lists the stored
// documents of a date range with the lines of the chosen one. A form adds its own head (warehouses, kind)
// and the checks and save of its document.
class DocumentForm : public QDialog {
    Q_OBJECT
public:
    ~DocumentForm() override;

    QTabWidget* PageControl1;
    // The entry tab.
    QLabel* Label2; // 单号：
    ui::DateEdit* DateEdit1;
    QPushButton* BitBtn1;       // 添加商品
    QPushButton* SpeedButton8;  // 修改商品
    QPushButton* SpeedButton9;  // 删除商品
    QPushButton* SpeedButton10; // 打印单据
    ui::DataGrid* DBGrid1;
    QComboBox* ComboBox3; // 经办人
    QLineEdit* Edit1;     // 备注
    QPushButton* BitBtn3; // 保存
    QPushButton* BitBtn4; // 退出
    // The query tab.
    QPushButton* SpeedButton2; // 高级查询
    QPushButton* SpeedButton3; // 查看单据
    QPushButton* SpeedButton4; // 退出
    QLabel* Label10;           // the range caption
    ui::DateEdit* DateEdit2;
    ui::DateEdit* DateEdit3;
    QPushButton* BitBtn2; // 查询
    QGroupBox* GroupBox1; // around the list
    ui::DataGrid* DBGrid2;
    QLabel* Label9; // the number whose lines are shown
    ui::DataGrid* DBGrid3;

    // The lines being entered.
    db::Dataset entered;

    TbcxwForm* saveQuestion;

protected:
    struct Shape {
        QString title;
        QString entryTab, queryTab;
        QString listCaption, rangeCaption;
        QString workTable;   // entered's table
        QString workDataset; // and its dataset's name
        QList<int> hiddenLines;
        QList<std::pair<int, int>> lineWidths;
    };
    DocumentForm(const Shape& shape, QWidget* parent);

    // Lays both tabs out: the head above the entry tab's buttons, and the extra widgets of the query tab
    // between the date range and "查询". The head's widgets are children of entryPage().
    void layOut(QLayout* head, const QList<QWidget*>& rangeExtras = {});
    QWidget* entryPage() const { return m_entry; }
    QWidget* queryPage() const { return m_query; }

    // The box stays disabled while lines exist: the lines were checked against its warehouse's batches.
    void lockWhileLines(QComboBox* box);

    // The entry tab of a new document: the handlers listed, no remark, dated today with the last 30 days
    // as the range, and the work table emptied.
    void prepareEntry();
    void showNumber();
    void reopenLines();

    // The stored documents of the range, laid out.
    void openList(db::Dataset& list, const QList<std::pair<int, int>>& widths);
    // The lines of a stored document (none for an empty number) under the list.
    void showLines(db::Dataset& lines, const QString& param, const QString& number, const QList<int>& hidden,
                   const QList<std::pair<int, int>>& widths);

    // The printed head of the document being entered, and of the stored one the list's row shows.
    void fillEnteredHead(DocumentReport& report, const QString& title);
    void fillStoredHead(DocumentReport& report, const QString& title, const db::Dataset& list,
                        const QString& numberColumn, const QString& dateColumn);
    // Previews the stored lines of the number, then closes them.
    void previewStored(DocumentReport& report, db::Dataset& lines, const QString& param,
                       const QString& number);

    void done(int result) override;

private:
    virtual reference::NumberSeries series() const = 0;
    virtual void addGoods() = 0;
    virtual void editLine() = 0;
    virtual void printEntered() = 0;
    virtual void printStored() = 0;
    virtual void advancedQuery() = 0;
    virtual void query() = 0;
    virtual void listRowClicked(int row) = 0;
    // The boxes the save needs, refused in order; then, after the question, the save itself.
    virtual void checkBoxes() = 0;
    virtual void store() = 0;

    void save(bool leaving);
    void leave();

    Shape m_shape;
    QWidget* m_entry;
    QWidget* m_query;
};

} // namespace kelb::inventory
