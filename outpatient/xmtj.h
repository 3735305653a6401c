#pragma once
// "医疗费按项目统计": the desk-charge lines of a date range per charge item, or the registrations per type,
// optionally of one department; the charges or registrations behind the current row; the printed table.
#include "outpatient/statsform.h"

namespace kelb {

class TxmtjForm : public outpatient::StatsWindow {
    Q_OBJECT
public:
    explicit TxmtjForm(QWidget* parent = nullptr);

    QRadioButton* RadioButton1; // 收  费
    QRadioButton* RadioButton2; // 挂  号
    QRadioButton* RadioButton3; // 全部
    QRadioButton* RadioButton4; // 科室
    QComboBox* ComboBox1;       // departments, first "全部科室"
    QPushButton* BitBtn1;       // 统计
    QPushButton* BitBtn2;       // 打印
    QPushButton* BitBtn3;       // 关闭
    QLabel* Label5;             // 总次数
    QLabel* Label6;             // 总金额

    // The opener's preparation after the permission gate.
    void prepare();
    outpatient::ItemFeeMode mode() const;

protected:
    void done(int result) override;

private:
    void run();
    void changeMode() override;
    void showDetail() override;
    void openDetail(const outpatient::DateRange& range, const QString* name);
    QString department() const;
    QString nameTitle() const;
};

// The opener of "医疗费按项目统计" (after the permission gate).
void OpenItemFeeStats();

} // namespace kelb
