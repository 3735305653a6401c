#pragma once
// "明细划价收费查询": the itemised charges of a date range, narrowed by department, cashier and patient name;
// one charge shown with its drug lines, its receipt reprinted, or the charge voided (its sale document and
// stock postings stay).
#include "platform/db/dataset.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb {

class TmxcxForm : public QDialog {
    Q_OBJECT
public:
    explicit TmxcxForm(QWidget* parent = nullptr);

    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QComboBox* ComboBox1; // department filter
    QComboBox* ComboBox2; // cashier filter
    QLineEdit* Edit6;     // patient-name filter
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 打印
    QPushButton* BitBtn3; // 作废
    QPushButton* BitBtn4; // 关闭
    QListWidget* ListBox1;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
    ui::DateEdit* DateEdit3;
    ui::DataGrid* DBGrid1;

    db::Dataset ADOQ_hjsf;
    db::Dataset ADOQ_hjsfxx;
    db::Dataset ADOQ_hjsfmx;

    // The opening (the gate is the caller's).
    void prepare();

    // Handlers, as the buttons run them.
    void query();
    void showCharge();
    void reprint();
    void voidCharge();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void clearCharge();
};

void OpenItemisedChargeQuery();

} // namespace kelb
