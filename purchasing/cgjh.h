#pragma once
// "采购进货": the purchase receipt being entered (saved audited or as a pending order) and the pending
// purchase orders with their lines, prints, line changes, deletion and audit.
#include "purchasing/documentform.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class TcgjhForm : public purchasing::DocumentForm {
    Q_OBJECT
public:
    explicit TcgjhForm(QWidget* parent = nullptr);

    QLineEdit* Edit2; // 原始单号
    QLineEdit* Edit3; // 备注

    // Tab "待审核采购单(订单)".
    QPushButton* SpeedButton2; // 查看单据
    QPushButton* SpeedButton3; // 删除单据
    QPushButton* SpeedButton4; // 单据审核
    QPushButton* SpeedButton6; // 打印
    QPushButton* SpeedButton7; // 退出
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QLineEdit* Edit4;           // search text
    QPushButton* BitBtn5;       // 查询
    ui::DataGrid* DBGrid2;      // the pending orders (ADODS_dshjhd)
    QLabel* Label21;            // the selected order's supplier
    QPushButton* SpeedButton11; // 新增商品
    QPushButton* SpeedButton12; // 修改商品
    QPushButton* SpeedButton13; // 删除商品
    ui::DataGrid* DBGrid3;      // the lines of the selected order (ADOQ_djmxdjh)

    // The opening of "药品进货入库" (the gate is the caller's).
    void prepare();

    // Handlers, as the buttons run them.
    void saveReceipt();     // 保存
    void addGoods();        // 添加商品
    void newGoods();        // 新商品添加
    void changeLine();      // 修改商品
    void searchOrders();    // 查询
    void showOrder();       // the selected order's supplier and lines
    void viewOrder();       // 查看单据
    void deleteOrder();     // 删除单据
    void auditOrder();      // 单据审核
    void printOrders();     // 打印
    void addOrderGoods();   // 新增商品
    void changeOrderLine(); // 修改商品 of the order
    void deleteOrderLine(); // 删除商品 of the order

protected:
    QLineEdit* remarkBox() const override { return Edit3; }
    void saveOnExit() override;
    void closeDatasets() override;

private:
    void buildPendingTab();
    void writeReceipt(bool onExit);
    void reopenOrders();
    void layoutOrders();
    void refreshAfterOrderChange();
};

// Prepares the purchase form and shows it modally.
void OpenPurchaseForm();

} // namespace kelb
