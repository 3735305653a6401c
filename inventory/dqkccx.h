#pragma once
// "当前库存查询": the stock of every goods item over all warehouses or in one, with its values at sale price
// and at cost (first tab); the goods-change statistics of a range (second tab); a read-only goods list
// (third tab). From a goods item: its ledger, its batches, the correction of its cost price, and the
// reference lists.
#include "platform/core/decimal.h"
#include "platform/db/dataset.h"
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelb::reference {
class CategoryPicker;
class CategoryTree;
} // namespace kelb::reference
namespace kelb::ui {
class CurrencyEdit;
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb {

// "库存信息表".
class TkcbdreportForm {
public:
    TkcbdreportForm();
    report::Report QuickRep1;
    report::LaidOutReport layout(const db::Dataset& rows, const QString& warehouse);
};

// "商品变动统计".
class TspbdtjreportForm {
public:
    TspbdtjreportForm();
    report::Report QuickRep1;
    report::LaidOutReport layout(const db::Dataset& rows, const QString& from, const QString& to);
};

// "商品批次信息": the batches in stock of one goods item.
class TsppcxxForm : public QDialog {
    Q_OBJECT
public:
    explicit TsppcxxForm(QWidget* parent = nullptr);

    QLabel* Label5; // 商品编号
    QLabel* Label6; // 商品名称
    QLabel* Label7; // 单位
    QLabel* Label8; // 规格型号
    QGroupBox* GroupBox2;
    ui::DataGrid* DBGrid1;
    QPushButton* BitBtn1; // 退出
    db::Dataset ADOQ_sppcxx;

    // The batches of the goods code, of one warehouse when it is given.
    void openBatches(const QString& code, const QString& warehouse);

protected:
    void done(int result) override;
};

// "修改商品成本价".
class TxgjjForm : public QDialog {
    Q_OBJECT
public:
    explicit TxgjjForm(QWidget* parent = nullptr);

    int OpenMode = 0; // 1 the all-warehouse list is refreshed, 2 the one-warehouse list, 0 nothing
    QString WarehouseName;

    QLabel* Label7;  // 商品编号
    QLabel* Label8;  // 商品名称
    QLabel* Label9;  // 单位
    QLabel* Label10; // 规格型号
    QLabel* Label11; // 成本均价
    ui::CurrencyEdit* CurrencyEdit1;
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消

    // Shows the present cost in the label and the box; a confirmation that leaves it unchanged writes
    // nothing.
    void setCost(const Decimal& cost);
    // Run after a changed cost is stored (the stock window reopens its list).
    std::function<void(int openMode, const QString& warehouse)> saved;

private:
    void save();
    Decimal m_cost;
};

class TdqkccxForm : public QDialog {
    Q_OBJECT
public:
    explicit TdqkccxForm(QWidget* parent = nullptr);

    // The 编号 of the category narrowing the stock list; -1 for all.
    int CategoryId = -1;

    QTabWidget* PageControl1;
    // 库存变动情况
    QComboBox* ComboBox1;      // 仓库名称
    QLineEdit* Edit1;          // 商品类别
    QLineEdit* Edit2;          // 商品名称
    QPushButton* BitBtn2;      // 查询
    QCheckBox* CheckBox1;      // 不显示库存为零的商品
    QPushButton* SpeedButton2; // 全部
    QPushButton* SpeedButton3; // 查看明细
    QPushButton* SpeedButton4; // 打印
    QPushButton* SpeedButton5; // 进货参考
    QPushButton* SpeedButton6; // 退货参考
    QPushButton* SpeedButton7; // 库存批次
    QPushButton* SpeedButton1; // 修改均价
    QPushButton* SpeedButton9; // 退出
    ui::DataGrid* DBGrid1;
    reference::CategoryPicker* Panel7;
    // 商品变动情况
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn4; // 查询
    ui::DataGrid* DBGrid2;
    QPushButton* SpeedButton10; // 查看明细
    QPushButton* SpeedButton11; // 打印
    QPushButton* SpeedButton13; // 退出
    // 商品信息查询
    QLineEdit* Edit4; // 类别名称
    reference::CategoryTree* TreeView1;
    QLineEdit* Edit5;     // 商品信息查询
    QCheckBox* CheckBox2; // 显示禁用商品
    ui::DataGrid* DBGrid3;

    db::Dataset ADODS_kcbdtj; // every goods item, its total stock
    db::Dataset ADOQ_kcbdtjX; // the goods with a stock row in warehouse :ckmc
    db::Dataset ADODS_spbdtj; // 商品变动统计

    TsppcxxForm* batchForm;
    TxgjjForm* costForm;
    TkcbdreportForm stockReport;
    TspbdtjreportForm statsReport;

    // The opener's steps (after the permission gate).
    void prepare();
    // The stock list from the warehouse box, narrowed by category, name and "with stock".
    void requery();
    void showAll();
    void showLedger(const db::Dataset& rows);
    void showBatches();
    void changeCost();
    void buildStats();
    // The list in use: all warehouses or the chosen one.
    db::Dataset& stockList() { return m_oneWarehouse ? ADOQ_kcbdtjX : ADODS_kcbdtj; }

protected:
    void done(int result) override;

private:
    void layoutStock(bool afterCostChange = false);
    void layoutStats();
    void costSaved(int openMode, const QString& warehouse);
    bool m_oneWarehouse = false;
};

// The opener of "药品库存查询" (after the permission gate).
void OpenCurrentStock();

} // namespace kelb
