#pragma once
// "历史盘点查询": the lines of applied stocktakings by count date and warehouse, and their printed list.
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QToolButton;

namespace kelb::db {
class Dataset;
}
namespace kelb::report {
class TDorpPreview;
}
namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui
namespace kelb::inventory {
class StocktakingData;
}

namespace kelb {

class TlspdcxreportForm {
public:
    TlspdcxreportForm();
    report::Report QuickRep1;
    // The range, the warehouse box's text and the count of the listed lines; the list's visible rows.
    report::LaidOutReport layout(const db::Dataset& rows, const QString& from, const QString& to,
                                 const QString& warehouse);
    report::TDorpPreview* preview(const db::Dataset& rows, const QString& from, const QString& to,
                                  const QString& warehouse);
};

class TlspdcxForm : public QDialog {
    Q_OBJECT
public:
    explicit TlspdcxForm(inventory::StocktakingData& data, QWidget* parent = nullptr);

    QToolButton* ToolButton1; // 打印
    QToolButton* ToolButton2; // 退出
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QComboBox* ComboBox1; // 仓库名称: "所有仓库" and every warehouse
    QPushButton* BitBtn1; // 查询
    ui::DataGrid* DBGrid1;
    TlspdcxreportForm report;

    // The opener's steps: the warehouses, this month so far, the list opened for that range.
    void prepare();

protected:
    void done(int result) override;

private:
    void query();
    void filterByWarehouse();
    void layoutList();
    void print();

    inventory::StocktakingData& m_data;
};

} // namespace kelb
