#pragma once
// What the statistics windows (工作量统计, 医疗费按医师统计, 医疗费按项目统计) share: the range boxes, the
// choice lists, the grid of the rows of a run (ADODS_sftj) with its totals, and printing that grid.
#include "outpatient/chargestats.h"
#include "outpatient/gzltjreport.h"

#include <QDialog>
#include <functional>
#include <initializer_list>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QRadioButton;

namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb::outpatient {

// Fills a drop-down list with `first` and every value of a column in table order, the first chosen.
void fillNames(QComboBox& box, const QString& first, const QString& table, const QString& column);
// The text of a choice list, empty while its first entry ("全部…") is chosen.
QString chosen(const QComboBox& box, bool trimmed);

QRadioButton* makeRadio(QWidget* parent, const char* name, const QString& caption);
QComboBox* makeDropDown(QWidget* parent, const char* name);
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = {});

class StatsWindow : public QDialog {
    Q_OBJECT
public:
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    ui::DataGrid* DBGrid1; // the rows of the run (ADODS_sftj)
    ui::DataGrid* DBGrid2; // the detail of the current row

protected:
    StatsWindow(const QString& caption, const char* objectName, QWidget* parent);

    // The range boxes in a group box, both today.
    QGroupBox* rangeBox();
    // "总次数：" and "总金额：" with the labels of their values.
    QHBoxLayout* totalsRow(QLabel* count, QLabel* amount);
    // The box of the mode buttons, and the box of "全部" over the narrowing buttons beside their lists.
    QGroupBox* modeBox(std::initializer_list<QRadioButton*> modes);
    QGroupBox* narrowingBox(QRadioButton* all,
                            std::initializer_list<std::pair<QRadioButton*, QComboBox*>> choices);
    // The window's layout: on the left the range, the boxes and the buttons; on the right the rows above
    // the grids, the two grids side by side and the rows below them.
    void arrange(std::initializer_list<QWidget*> boxes, std::initializer_list<QPushButton*> buttons,
                 std::initializer_list<QLayout*> above, std::initializer_list<QLayout*> below);
    // The mode buttons: choosing one by mouse or keyboard, also the one already chosen, runs changeMode(),
    // so that the rows shown (and printed) are always those of the mode chosen.
    void watchModes(std::initializer_list<QRadioButton*> modes);
    virtual void changeMode() {}
    // DBGrid2 follows the current row of DBGrid1, by mouse or keyboard, through showDetail(); not while
    // `step` reopens the rows itself.
    void followRows();
    virtual void showDetail() {}
    void quietly(const std::function<void()>& step);
    DateRange range() const;
    // Empties 收费统计 and shows its (now empty) rows under the name title.
    void clearRows(const QString& nameTitle);
    // Runs the statement set, shows its rows under the title and writes the totals into the labels.
    void showRun(const StatsRun& run, const QString& nameTitle, QLabel* count, QLabel* amount);
    // The name of the current row of DBGrid1's rows, false when they are closed or empty.
    bool currentName(QString& name) const;
    void layoutDetail(const QList<int>& hidden, const QList<std::pair<int, int>>& widths);
    // Prints the rows shown (ADODS_sftj) as the statistics table.
    void printRows(const QString& title, const QString& heading, const QString& nameField);
    // Closing: the rows' dataset closed; derived windows close their details.
    void done(int result) override;

    TgzltjreportForm m_report;

private:
    bool m_quiet = false;
};

} // namespace kelb::outpatient
