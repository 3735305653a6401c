#pragma once
// "科室设置 / 医师设置" (科室医师设置): the departments and the doctors with their department, side by side,
// each with "增加" and "删除".
#include "outpatient/kssingle.h"
#include "outpatient/yssingle.h"

#include <QDialog>

class QPushButton;

namespace kelb::ui {
class DataGrid;
}

namespace kelb {

class TksszForm : public QDialog {
    Q_OBJECT
public:
    explicit TksszForm(QWidget* parent = nullptr);

    ui::DataGrid* DBGrid1; // departments (ADODS_ks)
    ui::DataGrid* DBGrid2; // doctors (ADODS_ys)
    QPushButton* BitBtn3;  // 增加 (departments)
    QPushButton* BitBtn4;  // 删除 (departments)
    QPushButton* BitBtn1;  // 增加 (doctors)
    QPushButton* BitBtn2;  // 删除 (doctors)
    QPushButton* BitBtn5;  // 退出
    TkssingleForm* departmentForm;
    TyssingleForm* doctorForm;

    // The opener's preparation after the permission gate: both lists opened and laid out.
    void prepare();

protected:
    // Leaving the window closes both lists.
    void done(int result) override;

private:
    void addDepartment();
    void addDoctor();
};

// The opener of "科室医师设置" (after the permission gate).
void OpenDepartmentsAndDoctors();

} // namespace kelb
