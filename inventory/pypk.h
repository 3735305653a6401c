#pragma once
// "盘盈盘亏": the batches of a warehouse holding stock that a stocktaking did not count, and their printed
// list "未盘商品信息".
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace kelb::db {
class Dataset;
}
namespace kelb::report {
class TDorpPreview;
}
namespace kelb::ui {
class DataGrid;
}
namespace kelb::inventory {
class StocktakingData;
}

namespace kelb {

class TpypkreportForm {
public:
    TpypkreportForm();
    report::Report QuickRep1;
    // Today's date and the row count; the list's visible rows.
    report::LaidOutReport layout(const db::Dataset& rows);
    report::TDorpPreview* preview(const db::Dataset& rows);
};

class TpypkForm : public QDialog {
    Q_OBJECT
public:
    explicit TpypkForm(inventory::StocktakingData& data, QWidget* parent = nullptr);

    QGroupBox* GroupBox1; // 未盘商品列表
    ui::DataGrid* DBGrid1;
    QPushButton* BitBtn1; // 打印
    QPushButton* BitBtn2; // 返回
    TpypkreportForm report;

    // Opens the list of 未盘商品 as last built and lays out the grid.
    void openList();

protected:
    void done(int result) override;

private:
    inventory::StocktakingData& m_data;
};

} // namespace kelb
