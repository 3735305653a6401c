#pragma once
// "商品销售": the sale being entered (saved audited or as a pending sale) and the pending sales with their
// lines, prints, line changes, deletion and audit.
#include "documents/orderform.h"

class QLineEdit;

namespace kelb {

class TspxsForm : public documents::OrderDocumentForm {
    Q_OBJECT
public:
    explicit TspxsForm(QWidget* parent = nullptr);

    QLineEdit* Edit2; // 原始单号
    QLineEdit* Edit3; // 备注

    // The opening of "药品批发零售" (the gate is the caller's).
    void prepare();

    // Handlers, as the buttons run them.
    void saveSale();   // 保存
    void addGoods();   // 添加商品
    void changeLine(); // 修改商品
    void auditOrder() override;
    void printOrders() override;
    void addOrderGoods() override;
    void changeOrderLine() override;

protected:
    QLineEdit* remarkBox() const override { return Edit3; }
    void saveOnExit() override;

private:
    void writeSale(bool onExit);
};

// Prepares the sale form and shows it modally.
void OpenSaleForm();

} // namespace kelb
