#pragma once
// The shape every reference list shares (customers, suppliers, warehouses, employees): a list window over
// a data-module dataset, an edit dialog, a filter dialog of four boxes and a printed list. A form of one
// list holds only its own captions, boxes and columns.
#include "app/shell/kelbdm.h"
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <utility>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace kelb::ui {
class DataGrid;
}
namespace kelb::report {
class TDorpPreview;
}

namespace kelb::reference {

using ListDataset = db::Dataset TkelbDMForm::*;

struct ListShape {
    QString table;      // 仓库
    QString nameColumn; // 仓库名称: unique, never changed once created
    ListDataset dataset;
    QList<std::pair<int, int>> gridWidths; // 编号 (column 0) is hidden
    QString emptyName;                     // "仓库名称不能为空！"
    QString repeatedName;                  // "仓库名称不能重复！"; empty: names may repeat
    QString deleteQuestion;
    QString protectedName;    // a seed row that is never deleted (empty: none)
    QString protectedRefusal; // its refusal, exclamation icon
    QStringList filterColumns;
    QStringList filterLabels;
    bool renamable = false; // "修改" may change the name as well
};

struct ReportColumn {
    QString title;
    QString field;
    double width;        // mm
    bool amount = false; // money and quantities print right-aligned
};

// A list report, A4 portrait: the title, the print time ("QRLabelTime"), the column heads
// ("Head_<field>") over the fields ("Field_<field>"), with a count the "QRLabelCount" in the summary, and
// "第 n 页，共 m 页" ("QRPageNumber", "QRPageCount") at the foot of every page.
class ListReport {
public:
    ListReport(const QString& title, const std::vector<ReportColumn>& columns, bool withCount);
    report::Report QuickRep1;
};

// An optional date range line ("QRLabelRange") of lists that have one.
struct ReportRange {
    QString from, to;
    QString separator = QStringLiteral("至");
};

// The common header lines of list reports, then the layout of the dataset's visible rows: the print time,
// the range line when given, and "记录数：" with the rows as filtered where the report has a count label.
report::LaidOutReport LayoutListReport(report::Report& report, const db::Dataset& rows,
                                       const ReportRange* range = nullptr);
// The same in a new print preview.
report::TDorpPreview* PrintListReport(report::Report& report, const db::Dataset& rows,
                                      const ReportRange* range = nullptr);

// The edit dialog: "确定" (BitBtn1) saves, "取消" (BitBtn2) closes. The save refuses an empty name and, when
// adding to a list of unique names, a repeated one; writes in one transaction; requeries the list when it
// is open; then closes.
class ListEditDialog : public QDialog {
    Q_OBJECT
public:
    int IsNewRecord = 0; // 1 add, 0 change
    int RecordId = 0;    // 编号 of the row being changed

    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // "增加": empty boxes, the name box enabled.
    virtual void prepareAdd();
    // "修改": the boxes from the current row of `source` (left as they are when it has none), the name box
    // disabled unless the list's names may change, RecordId := id.
    virtual void prepareEdit(const db::Dataset& source, int id);

protected:
    ListEditDialog(const ListShape& shape, QWidget* parent);
    // Puts the panel of boxes above the buttons.
    void setPanel(QWidget* panel);

    virtual QLineEdit* nameBox() const = 0;
    virtual void clearBoxes() = 0;
    virtual void fillFrom(const db::Dataset& row) = 0;
    // Further refusals before anything is written.
    virtual void check() {}
    // The insert (IsNewRecord 1) or update, inside the save's transaction.
    virtual void write(db::Connection& conn) = 0;
    // After a successful write, before the dialog closes.
    virtual void afterSave() {}

    QString trimmedName() const;
    const ListShape& m_shape;

private:
    void save();
};

// An edit dialog of plain text boxes, one per column, the name first.
struct BoxSpec {
    QString label;
    const char* object; // the box's object name
    QString column;
};

class PlainEditDialog : public ListEditDialog {
    Q_OBJECT
protected:
    PlainEditDialog(const QString& caption, const ListShape& shape, const std::vector<BoxSpec>& boxes,
                    QWidget* parent);
    // The boxes in the order given.
    QLineEdit* box(int i) const;

    QLineEdit* nameBox() const override { return m_boxes.front(); }
    void clearBoxes() override;
    void fillFrom(const db::Dataset& row) override;
    void write(db::Connection& conn) override;

private:
    std::vector<QLineEdit*> m_boxes;
    QStringList m_columns;
};

// The filter dialog: four boxes over the shape's filter columns; "确定" (BitBtn1) sets the list's filter
// (every non-empty box, joined by "and") and closes; "取消" (BitBtn2) closes without change.
class ListFilterDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // "查找": the four boxes emptied.
    void prepare();

protected:
    ListFilterDialog(const QString& caption, const ListShape& shape, QWidget* parent);

private:
    void apply();
    const ListShape& m_shape;
};

// The list window: the grid and "增加" (SpeedButton1), "修改" (SpeedButton2, double click), "删除"
// (SpeedButton3), "查找" (SpeedButton4), "全部" (SpeedButton5), "打印" (SpeedButton6), "退出" (SpeedButton7).
class ListWindow : public QDialog {
    Q_OBJECT
public:
    ui::DataGrid* DBGrid1;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QPushButton* SpeedButton3;
    QPushButton* SpeedButton4;
    QPushButton* SpeedButton5;
    QPushButton* SpeedButton6;
    QPushButton* SpeedButton7;

    // The opener's preparation: the list's dataset opened and its grid laid out.
    virtual void prepare();
    void layoutGrid();

protected:
    ListWindow(const QString& caption, const ListShape& shape, QWidget* parent);
    // The derived form's dialogs and report, created by it.
    void setParts(ListEditDialog* editor, ListFilterDialog* filter, ListReport* report);
    // Before the edit dialog is shown from "增加" or "修改".
    virtual void aboutToEdit() {}
    // The row of buttons, for a form that adds its own.
    QHBoxLayout* buttonRow() const { return m_buttons; }
    db::Dataset& list() const;
    void done(int result) override;

private:
    bool listHasRows() const;
    void add();
    void edit();
    void remove();
    void find();
    void print();

    const ListShape& m_shape;
    ListEditDialog* m_editor = nullptr;
    ListFilterDialog* m_filter = nullptr;
    ListReport* m_report = nullptr;
    QHBoxLayout* m_buttons;
};

QLineEdit* makeLineEdit(QWidget* parent, const char* name);

} // namespace kelb::reference
