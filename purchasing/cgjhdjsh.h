#pragma once
// "单据审核确认": the audit of one pending purchase order with the amount actually paid.
#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kelb::db {
class Dataset;
}
namespace kelb::ui {
class CurrencyEdit;
}

namespace kelb {

class TcgjhdjshForm : public QDialog {
    Q_OBJECT
public:
    explicit TcgjhdjshForm(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label11;                 // 单据编号
    QLabel* Label12;                 // 供货商
    QLabel* Label13;                 // 开单日期
    QLabel* Label14;                 // 仓库名称
    QLabel* Label15;                 // 经办人
    QLabel* Label16;                 // 操作员
    QLabel* Label17;                 // 原始单号
    QLabel* Label18;                 // 备注
    QLabel* Label19;                 // 应付金额 + "元"
    ui::CurrencyEdit* CurrencyEdit1; // 实付金额
    QPushButton* BitBtn1;            // 审核通过
    QPushButton* BitBtn2;            // 取消

    // Called after the order was audited, before the completion message (the caller refreshes its list).
    std::function<void()> Audited;

    // Fills the values from the current row of the pending list (供货商 is the supplier's column).
    void fill(const db::Dataset& orders);
    // "审核通过".
    void audit();
};

} // namespace kelb
