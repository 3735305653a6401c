#pragma once
// "医疗费按医师统计": the desk-charge lines of a date range per doctor, optionally of one department, doctor
// and charge item; the lines behind the current doctor; the printed statistics table and the printed lines.
#include "outpatient/statsform.h"
#include "outpatient/ystjmxreport.h"

namespace kelb {

class TystjForm : public outpatient::StatsWindow {
    Q_OBJECT
public:
    explicit TystjForm(QWidget* parent = nullptr);

    QComboBox* ComboBox1; // 科室, first "全部科室"
    QComboBox* ComboBox2; // 医师 of all departments, first "全部医师"
    QComboBox* ComboBox3; // 收费项目, first "全部项目"
    QPushButton* BitBtn1; // 统计
    QPushButton* BitBtn2; // 打印
    QPushButton* BitBtn3; // 明细
    QPushButton* BitBtn4; // 关闭
    QLabel* Label6;       // what the last run counted
    QLabel* Label9;       // 总次数
    QLabel* Label10;      // 总金额

    // The opener's preparation after the permission gate.
    void prepare();

protected:
    void done(int result) override;

private:
    void run();
    void showDetail() override;
    void openLines(const outpatient::DateRange& range, const QString& doctor);
    void printLines();

    TystjmxreportForm m_lineReport;
};

// The opener of "医疗费按医师统计" (after the permission gate).
void OpenDoctorFeeStats();

} // namespace kelb
