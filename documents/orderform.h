#pragma once
// The document forms that keep pending orders (purchases, sales): the entry tab of DocumentForm and a second
// tab that lists the pending orders of the kind, searches, views, prints and deletes them, adds, changes and
// deletes their lines and audits them. The audit dialog of a pending order is shared too.
#include "documents/documentform.h"

#include <QStringList>
#include <functional>

class QGroupBox;

namespace kelb {
class TkelbDMForm;
}

namespace kelb::documents {

// What differs between the forms' pending tabs.
struct PendingOrdersKind {
    db::Dataset TkelbDMForm::*orders = nullptr; // the pending list of the data module
    QString tabCaption;                         // "待审核采购单(订单)"
    QString partnerColumn;                      // the list's partner column: "供货商"
    QString partnerCaption;                     // over the lines: "供货商："
    QStringList notes;                          // the blue lines beside the search (none: no notes)
    bool redStatus = false;                     // 状态 painted red outside the selected row
};

class OrderDocumentForm : public DocumentForm {
    Q_OBJECT
public:
    QPushButton* SpeedButton2;  // 查看单据
    QPushButton* SpeedButton3;  // 删除单据
    QPushButton* SpeedButton4;  // 单据审核
    QPushButton* SpeedButton6;  // 打印
    QPushButton* SpeedButton7;  // 退出
    QList<QLabel*> noteLabels;  // Label15.. in order
    QLineEdit* Edit4;           // search text
    QPushButton* BitBtn5;       // 查询
    ui::DataGrid* DBGrid2;      // the pending orders
    QLabel* Label21;            // the selected order's partner
    QPushButton* SpeedButton11; // 新增商品
    QPushButton* SpeedButton12; // 修改商品
    QPushButton* SpeedButton13; // 删除商品
    ui::DataGrid* DBGrid3;      // the lines of the selected order (ADOQ_djmxdjh)

    // Handlers of the pending tab, as the buttons run them.
    void searchOrders();                // 查询
    void showOrder();                   // the selected order's partner and lines
    void viewOrder();                   // 查看单据
    void deleteOrder();                 // 删除单据
    void deleteOrderLine();             // 删除商品 of the order
    virtual void auditOrder() = 0;      // 单据审核
    virtual void printOrders() = 0;     // 打印
    virtual void addOrderGoods() = 0;   // 新增商品
    virtual void changeOrderLine() = 0; // 修改商品 of the order

protected:
    OrderDocumentForm(DocumentFormKind kind, PendingOrdersKind pending, QWidget* parent);

    db::Dataset& orders() const;
    const PendingOrdersKind& pendingKind() const { return m_pending; }
    // The pending tab's part of the opening: search box and label emptied, the list unfiltered; the list is
    // read and its first order shown when the tab is first shown.
    void preparePending();
    void reopenOrders();
    void layoutOrders();
    // After an order's lines or amounts changed: the order stays current, its amounts and lines re-read.
    void refreshAfterOrderChange();
    // After a pending save or an audit: the list re-read and its first order shown.
    void showFirstOrder();
    void closeDatasets() override;

private:
    PendingOrdersKind m_pending;
    bool m_pendingRead = false; // the pending list was read since the opening
};

// "单据审核确认": the audit of the pending order selected in a pending list, with the amount actually paid or
// received.
class OrderAuditDialog : public QDialog {
    Q_OBJECT
public:
    QGroupBox* GroupBox1;
    QLabel* Label11;                 // 单据编号
    QLabel* Label12;                 // the partner
    QLabel* Label13;                 // 开单日期
    QLabel* Label14;                 // 仓库名称
    QLabel* Label15;                 // 经办人
    QLabel* Label16;                 // 操作员
    QLabel* Label17;                 // 原始单号
    QLabel* Label18;                 // 备注
    QLabel* Label19;                 // the amount due + "元"
    ui::CurrencyEdit* CurrencyEdit1; // the amount paid or received
    QPushButton* BitBtn1;            // 审核通过
    QPushButton* BitBtn2;            // 取消

    // Called after the order was audited, before the completion message (the caller refreshes its list).
    std::function<void()> Audited;

    // Fills the values from the current row of the pending list.
    void fill(const db::Dataset& orders);
    // "审核通过".
    void audit();

protected:
    struct Texts {
        QString partnerCaption, partnerColumn; // "供 货 商：", "供货商"
        QString dueCaption, dueColumn;         // "应付金额：", "应付金额"
        QString paidCaption, paidColumn;       // "实付金额：", "实付金额"
        QString differenceLabel;               // "采购进货的实付金额小于应付金额，"
        QString debtCaption, discountCaption;  // the difference dialog's choices
    };
    OrderAuditDialog(Texts texts, QWidget* parent);

private:
    Texts m_texts;
};

} // namespace kelb::documents
