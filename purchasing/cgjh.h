#pragma once
// "采购进货": the purchase receipt being entered (saved audited or as a pending order) and the pending
// purchase orders with their lines, prints, line changes, deletion and audit.
#include "documents/orderform.h"

class QLabel;
class QLineEdit;

namespace kelb {

class TcgjhForm : public documents::OrderDocumentForm {
    Q_OBJECT
public:
    explicit TcgjhForm(QWidget* parent = nullptr);

    QLineEdit* Edit2; // 原始单号
    QLineEdit* Edit3; // 备注
    // The notes of the tab "待审核采购单(订单)".
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;

    // The opening of "药品进货入库" (the gate is the caller's).
    void prepare();

    // Handlers, as the buttons run them.
    void saveReceipt(); // 保存
    void addGoods();    // 添加商品
    void newGoods();    // 新商品添加
    void changeLine();  // 修改商品
    void auditOrder() override;
    void printOrders() override;
    void addOrderGoods() override;
    void changeOrderLine() override;

protected:
    QLineEdit* remarkBox() const override { return Edit3; }
    void saveOnExit() override;

private:
    void writeReceipt(bool onExit);
};

// Prepares the purchase form and shows it modally.
void OpenPurchaseForm();

} // namespace kelb
