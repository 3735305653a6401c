#pragma once
// "门诊挂号收费": the front desk. The left half registers a visit and prints its ticket; the right half takes
// a charge for examinations and treatments, item by item in the work table 临时门诊收费明细, saves it under
// the receipt number shown and prints the charge receipt.
#include "platform/db/dataset.h"

#include <QDialog>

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

class TghsfForm : public QDialog {
    Q_OBJECT
public:
    explicit TghsfForm(QWidget* parent = nullptr);
    ~TghsfForm() override;

    // Registration.
    outpatient::DropDownList* ComboBox1; // 科室
    outpatient::DropDownList* ComboBox2; // 类型
    ui::CurrencyEdit* CurrencyEdit1;     // 应收
    ui::CurrencyEdit* CurrencyEdit2;     // 预收
    ui::CurrencyEdit* CurrencyEdit3;     // 找零
    QPushButton* BitBtn1;                // 保存

    // Charge.
    QLineEdit* Edit4;                    // 姓名
    outpatient::DropDownList* ComboBox3; // 科室
    outpatient::DropDownList* ComboBox4; // 医师, filled when it drops down
    QLabel* Label9;                      // the next receipt number
    outpatient::DropDownList* ComboBox5; // 收费项目
    ui::CurrencyEdit* CurrencyEdit4;     // 项目金额
    QPushButton* BitBtn2;                // 增加
    QPushButton* BitBtn3;                // 删除
    ui::DataGrid* DBGrid1;
    ui::CurrencyEdit* CurrencyEdit5; // 总计
    ui::CurrencyEdit* CurrencyEdit6; // 预收
    ui::CurrencyEdit* CurrencyEdit7; // 找零
    QPushButton* BitBtn4;            // 保存
    QPushButton* BitBtn5;            // 初始化
    QPushButton* BitBtn6;            // 关闭

    // The lines of the charge being entered.
    db::Dataset ADODS_tmpkelbmx;

    // The opening (the gate is the caller's): lists filled, next number, boxes cleared, work table emptied.
    void prepare();

    // Handlers, as the buttons run them.
    void saveRegistration();
    void addLine();
    void deleteLine();
    void saveCharge();
    void reset();

protected:
    void done(int result) override;

private:
    void clearBoxes();
    void emptyWorkTable();
};

// Prepares the desk and shows it modally.
void OpenRegistrationDesk();

} // namespace kelb
