#pragma once
// "库存变动明细": the movement ledger of one goods item over a date range (every kind of stored document),
// narrowed by warehouse or by kind, with the item's stock per warehouse below it and the document behind a
// row printed on request.
#include "platform/db/dataset.h"

#include <QDialog>

class QComboBox;
class QMenu;
class QPushButton;

namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb {

class TkcbdmxForm : public QDialog {
    Q_OBJECT
public:
    explicit TkcbdmxForm(QWidget* parent = nullptr);

    // The goods item whose movements are built.
    QString GoodsCode;

    QPushButton* SpeedButton1; // 单据过滤
    QPushButton* SpeedButton2; // 查看单据
    QPushButton* SpeedButton4; // 退出
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QComboBox* ComboBox1; // 所在仓库
    QPushButton* BitBtn1; // 查询
    ui::DataGrid* DBGrid1;
    ui::DataGrid* DBGrid2;
    QMenu* PopupMenu1;

    db::Dataset ADODS_kcbdmx;
    db::Dataset ADOQ_ckkcmx;

    // ShowStockMovementLedger's steps before the window is shown; false when the build could not be shown.
    void prepare(const QString& goodsCode, const QString& goodsName, const QString& from, const QString& to);
    // "查询": the ledger rebuilt for the dates and narrowed to the warehouse box.
    void query();
    // The kind menu's item: the ledger's filter replaced by the number prefix (empty: every row).
    void filterByPrefix(const QString& prefix);
    // "查看单据": prints the document of the current row.
    void showDocument();

protected:
    void done(int result) override;

private:
    void build(const QString& from, const QString& to);
    void layoutLedger();
};

// The movement list the ledger and the stock alerts show: newest first, a day's rows as they were built.
inline const QString kStockMovementListSql =
    QStringLiteral("select * from [库存变动明细] order by [日期] desc,rowid");

// Lays out a grid over 库存变动明细 (the ledger's and the stock alerts' movement list).
void LayoutStockMovementGrid(ui::DataGrid& grid);

// Prepares the ledger window for the goods item and the range and shows it modally.
void ShowStockMovementLedger(const QString& goodsCode, const QString& goodsName, const QString& from,
                             const QString& to);

} // namespace kelb
