#pragma once
// "工作量统计": desk charges or itemised charges per patient, or registrations per type, over a date range,
// optionally of one department or one operator; the lines or registrations behind the current row; the
// printed statistics table.
#include "outpatient/statsform.h"

class QRadioButton;

namespace kelb {

class TgzltjForm : public outpatient::StatsWindow {
    Q_OBJECT
public:
    explicit TgzltjForm(QWidget* parent = nullptr);

    QRadioButton* RadioButton1; // 收    费
    QRadioButton* RadioButton2; // 划价收费
    QRadioButton* RadioButton3; // 挂    号
    QRadioButton* RadioButton4; // 全部
    QRadioButton* RadioButton5; // 科室
    QRadioButton* RadioButton6; // 操作者
    QComboBox* ComboBox1;       // departments, first "全部科室"
    QComboBox* ComboBox2;       // operators, first "全部人员"
    QPushButton* BitBtn1;       // 统计
    QPushButton* BitBtn2;       // 打印
    QPushButton* BitBtn3;       // 关闭
    QLabel* Label5;             // 总次数
    QLabel* Label6;             // 总金额

    // The opener's preparation after the permission gate: lists, today, "收    费" and "全部", no rows.
    void prepare();
    outpatient::WorkloadMode mode() const;

protected:
    void done(int result) override;

private:
    void run();
    void changeMode() override;
    void showDetail() override;
    void showEmptyDetail(const outpatient::DateRange& range);
    void layoutModeDetail();
    void print();
    outpatient::Narrowing narrowing() const;
    QString narrowingValue() const;
    QString nameTitle() const;
};

// The opener of "工作量统计" (after the permission gate).
void OpenWorkloadStats();

} // namespace kelb
