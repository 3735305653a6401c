#pragma once
// "库存报警查询": the goods whose total stock is at or below their lower stock limit, the purchases, sales
// and returns of the selected item over a range, the lower-limit dialog and the printed alert list.
#include "platform/db/dataset.h"
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb {

class TkcbjreportForm {
public:
    TkcbjreportForm();
    report::Report QuickRep1;
    report::LaidOutReport layout(const db::Dataset& rows);
};

// "修改商品库存下限".
class TkcbjxgspForm : public QDialog {
    Q_OBJECT
public:
    explicit TkcbjxgspForm(QWidget* parent = nullptr);

    QLabel* Label1;       // 商品编号 (the key of the save)
    QLabel* Label2;       // 商品名称
    QLabel* Label3;       // 规格型号
    QLabel* Label4;       // 单位
    QLabel* Label5;       // 生产厂商
    QLabel* Label6;       // 批准文号
    QLabel* Label7;       // 当前库存
    QLabel* Label8;       // 库存下限
    QLabel* Label9;       // 备注
    QLineEdit* Edit1;     // 新库存下限
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 退出

    // Run after the new limit is stored, before the dialog closes (the alert window refreshes its lists).
    std::function<void()> saved;

private:
    void save();
};

class TkcbjForm : public QDialog {
    Q_OBJECT
public:
    explicit TkcbjForm(QWidget* parent = nullptr);

    QPushButton* SpeedButton1; // 修改商品
    QPushButton* SpeedButton2; // 打印
    QPushButton* SpeedButton3; // 进货参考
    QPushButton* SpeedButton4; // 退货参考
    QPushButton* SpeedButton5; // 退出
    ui::DataGrid* DBGrid1;     // the alert list
    QLabel* Label2;            // the goods item whose movements are shown
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QPushButton* BitBtn1;  // 查询
    ui::DataGrid* DBGrid2; // the movement list

    db::Dataset ADODS_kcbj;
    db::Dataset ADODS_kcbdmx;

    TkcbjxgspForm* limitForm;
    TkcbjreportForm report;

    // The opener's steps: the alert list, an empty movement list, this month so far.
    void prepare();
    // A click on the alert list or "查询": the movement list of the selected item.
    void buildMovements();
    // "修改商品" or a double click: the lower-limit dialog of the selected item.
    void changeLimit();
    // After the dialog's save: the list reopened on its first row and its movements shown.
    void limitChanged();

protected:
    void done(int result) override;

private:
    void clearMovements();
    void openAlerts();
};

// The opener of "药品库存报警" (after the permission gate).
void OpenStockAlerts();

} // namespace kelb
