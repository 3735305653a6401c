#pragma once
// "收费查询": the desk charges and registrations of a date range, narrowed by department, cashier and patient
// name; one charge with its lines or one registration shown, its receipt or ticket reprinted, or deleted.
#include "platform/db/dataset.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb {

class TsfcxForm : public QDialog {
    Q_OBJECT
public:
    explicit TsfcxForm(QWidget* parent = nullptr);

    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QRadioButton* RadioButton1; // 收费
    QRadioButton* RadioButton2; // 挂号
    QLabel* Label3;             // "诊疗科室" or "挂号科室"
    QComboBox* ComboBox1;       // department filter
    QComboBox* ComboBox2;       // cashier filter
    QLineEdit* Edit11;          // patient-name filter
    QPushButton* BitBtn1;       // 查询
    QPushButton* BitBtn2;       // 打印
    QPushButton* BitBtn3;       // 删除
    QPushButton* BitBtn4;       // 关闭
    QTabWidget* PageControl1;
    QWidget* TabSheet1; // 收费
    QWidget* TabSheet2; // 挂号
    QListWidget* ListBox1;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
    ui::DateEdit* DateEdit3;
    ui::DataGrid* DBGrid1;
    ui::DataGrid* DBGrid2;
    ui::DateEdit* DateEdit4;
    QLineEdit *Edit7, *Edit8, *Edit9, *Edit10;

    db::Dataset ADOQ_kelb;
    db::Dataset ADOQ_kelbxx;
    db::Dataset ADOQ_kelbmx;
    db::Dataset ADOQ_mzgh;

    // The opening (the gate is the caller's).
    void prepare();

    // Handlers, as the buttons run them.
    void query();
    void showCharge();
    void showRegistration();
    void reprint();
    void deleteShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The window closes only through 关闭.
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void showPage(bool charges);
    void clearCharge();
    void clearRegistration();
    bool onRegistrations() const;
};

void OpenChargeQuery();

} // namespace kelb
