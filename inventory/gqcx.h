#pragma once
// "药品过期查询": the batches with stock whose expiry month has begun or begins within a number of days (the
// work table 药品过期查询), narrowed to a warehouse and part of a goods name, rebuilt for another number of
// days, and printed.
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelb::db {
class Dataset;
}
namespace kelb::ui {
class DataGrid;
}

namespace kelb {

class TgqcxreportForm {
public:
    TgqcxreportForm();
    report::Report QuickRep1;
    // The days box's text and the list's visible rows.
    report::LaidOutReport layout(const db::Dataset& rows, const QString& days);
};

class TgqcxForm : public QDialog {
    Q_OBJECT
public:
    explicit TgqcxForm(QWidget* parent = nullptr);

    QPushButton* ToolButton1; // 打印
    QPushButton* ToolButton2; // 退出
    QLineEdit* Edit1;         // the number of days
    QComboBox* ComboBox1;     // 仓库
    QLineEdit* Edit2;         // 商品名称
    QPushButton* BitBtn1;     // 查询
    ui::DataGrid* DBGrid1;
    TgqcxreportForm report;

    // ShowExpiryWindow's steps before the window is shown.
    void prepare();
    // "查询": the list rebuilt for the days box and narrowed by the warehouse and name boxes.
    void query();

protected:
    void done(int result) override;

private:
    void layoutList();
};

// Prepares the expiry window over the list as last built and shows it modally.
void ShowExpiryWindow();

} // namespace kelb
