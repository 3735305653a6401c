#pragma once
// "明细划价收费": the dispensary's itemised charge. The drugs are picked through the sale add-goods and line
// dialogs into the work table 临时单据; saving stores the charge under the receipt number shown, records it
// as an audited sale to the patient and takes the drugs out of the chosen warehouse, then prints the receipt.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb::ui {
class CurrencyEdit;
class DataGrid;
} // namespace kelb::ui
namespace kelb::outpatient {
class DropDownList;
}

namespace kelb {

class TmxsfForm : public QDialog {
    Q_OBJECT
public:
    explicit TmxsfForm(QWidget* parent = nullptr);

    QLineEdit* Edit1;                    // 姓名
    outpatient::DropDownList* ComboBox1; // 科室
    outpatient::DropDownList* ComboBox2; // 医师, filled when it drops down
    outpatient::DropDownList* ComboBox3; // 药库
    QLabel* Label8;                      // the next receipt number
    QPushButton* BitBtn1;                // 添加药品
    QPushButton* BitBtn2;                // 修改
    QPushButton* BitBtn6;                // 删除
    ui::DataGrid* DBGrid1;               // 临时单据
    ui::CurrencyEdit* CurrencyEdit1;     // 总计
    ui::CurrencyEdit* CurrencyEdit2;     // 预收
    ui::CurrencyEdit* CurrencyEdit3;     // 找零
    QPushButton* BitBtn3;                // 保存
    QPushButton* BitBtn4;                // 初始化
    QPushButton* BitBtn5;                // 关闭

    // The opening (the gate is the caller's).
    void prepare();

    // Handlers, as the buttons run them.
    void addDrugs();
    void changeLine();
    void deleteLine();
    void save();
    void reset();

protected:
    void done(int result) override;

private:
    void emptyWorkTable();
    // The warehouse is fixed while the work table holds lines: they were checked against its batches.
    void updateWarehouseLock();
};

// Prepares the window and shows it modally.
void OpenItemisedCharging();

} // namespace kelb
