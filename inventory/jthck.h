#pragma once
// "进/退货参考": the operator's kept lists of goods to reorder (进货参考) and to send back (退货参考), each
// with a reference quantity; the pickers that offer goods by their net sales and stock, the quantity
// dialog, and the printed list. Nothing here changes stock, prices or documents.
#include "inventory/stockqueries.h"
#include "platform/db/dataset.h"
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelb::reference {
class CategoryPicker;
}
namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb {

class TjthckreportForm {
public:
    TjthckreportForm();
    report::Report QuickRep1;
    // The list's title, quantity column and visible rows.
    report::LaidOutReport layout(inventory::ReferenceList list, const db::Dataset& rows);
    void preview(inventory::ReferenceList list, const db::Dataset& rows);
};

// The quantity of a goods item added to a list (AddMode) or of the list's current row.
class TjthckxgspForm : public QDialog {
    Q_OBJECT
public:
    explicit TjthckxgspForm(QWidget* parent = nullptr);

    int OpenMode = 0; // 1 the purchase list, 2 the return list; 0 writes nothing
    bool AddMode = false;

    QLabel* Label11; // 商品编号
    QLabel* Label12; // 商品名称
    QLabel* Label13; // 规格型号
    QLabel* Label14; // 单位
    QLabel* Label15; // 当前库存
    QLabel* Label16; // 批准文号
    QLabel* Label17; // 生产厂商
    QLabel* Label18; // 备注
    QLabel* Label9;  // the quantity's caption
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 退出

    // The lists the dialog writes to and reopens (set by the reference window).
    db::Dataset* PurchaseList = nullptr;
    db::Dataset* ReturnList = nullptr;
    // The stock shown in Label15, as a number.
    Decimal Stock;

private:
    void save();
};

// The pickers: the purchase picker offers goods that sold more than X or hold less than Y; the return picker
// goods that sold less than X and hold more than Y.
class ReferencePicker : public QDialog {
    Q_OBJECT
public:
    ReferencePicker(inventory::ReferenceList list, TjthckxgspForm& quantity, QWidget* parent);

    qint32 CategoryId = 0;

    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QLineEdit* Edit1;     // 商品类别
    QLineEdit* Edit2;     // X
    QLineEdit* Edit3;     // Y
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 全部
    QPushButton* BitBtn3; // 添加到参考进货 / 添加到参考退货
    ui::DataGrid* DBGrid1;
    reference::CategoryPicker* Panel7;
    db::Dataset ADODS_jthsp;

    // "查询添加": every box reset, the candidates emptied and shown, then the dialog modally.
    void prepareAndShow();
    void query(bool allGoods);
    void addCurrent();

protected:
    void done(int result) override;

private:
    void openCandidates();
    inventory::ReferenceList m_list;
    TjthckxgspForm& m_quantity;
};

class TjhckzjspForm : public ReferencePicker {
    Q_OBJECT
public:
    TjhckzjspForm(TjthckxgspForm& quantity, QWidget* parent);
};

class TthckzjspForm : public ReferencePicker {
    Q_OBJECT
public:
    TthckzjspForm(TjthckxgspForm& quantity, QWidget* parent);
};

class TjthckForm : public QDialog {
    Q_OBJECT
public:
    explicit TjthckForm(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QPushButton* SpeedButton1; // 查询添加 (进货参考)
    QPushButton* SpeedButton2; // 修改数量
    QPushButton* SpeedButton3; // 删除商品
    QPushButton* SpeedButton4; // 打印
    QPushButton* SpeedButton5; // 退出
    QPushButton* SpeedButton6; // the same on 退货参考
    QPushButton* SpeedButton7;
    QPushButton* SpeedButton8;
    QPushButton* SpeedButton9;
    QPushButton* SpeedButton10;
    ui::DataGrid* DBGrid1;
    ui::DataGrid* DBGrid2;

    db::Dataset ADODS_jhck;
    db::Dataset ADODS_thck;

    TjthckxgspForm* quantityForm;
    TjhckzjspForm* purchasePicker;
    TthckzjspForm* returnPicker;
    TjthckreportForm report;

    // Both lists opened and laid out, the tab chosen (0 进货参考, 1 退货参考).
    void prepare(int tab);
    void changeQuantity(inventory::ReferenceList list);
    void deleteRow(inventory::ReferenceList list);

protected:
    void done(int result) override;

private:
    db::Dataset& listOf(inventory::ReferenceList list) {
        return list == inventory::ReferenceList::Purchase ? ADODS_jhck : ADODS_thck;
    }
};

// Lays out a reference list's grid: the counter hidden, then the widths of the eight columns.
void layoutReferenceGrid(ui::DataGrid& grid);

// The "进货参考" / "退货参考" buttons of the stock windows: the reference window on that tab, modally.
void OpenReferenceLists(int tab);

} // namespace kelb
