#pragma once
// "商品基本信息": the editor of the short pick lists 规格型号, 单位 and 付款方式. Its opener binds the list,
// and on closing the editor refills the caller's box from the table (selecting the value last clicked when
// closed with "确定").
#include <QDialog>

class QComboBox;
class QPushButton;

namespace kelb::db {
class Dataset;
}
namespace kelb::ui {
class DataGrid;
}

namespace kelb {

class TspjbxxsForm;

namespace reference {
// The list of a ListKind: the data-module dataset, its value column and its caption ("规格型号", "单位",
// "付款方式"); kind 1, 2 or 3.
db::Dataset& pickListDataset(int listKind);
QString pickListColumn(int listKind);
QString pickListCaption(int listKind);
// Empties the box and adds every value of the list's table in table order.
void fillPickListBox(QComboBox& box, int listKind);
} // namespace reference

class TspjbxxForm : public QDialog {
    Q_OBJECT
public:
    explicit TspjbxxForm(QWidget* parent = nullptr);

    int ListKind = 0;               // 1 规格型号, 2 单位, 3 付款方式
    QString PickedValue;            // the value of the row last clicked; emptied by each click
    QComboBox* TargetBox = nullptr; // the caller's box refilled on closing (may be null)

    ui::DataGrid* DBGrid1;
    QPushButton* SpeedButton1; // 增加
    QPushButton* SpeedButton2; // 删除
    QPushButton* SpeedButton3; // 确定
    QPushButton* SpeedButton4; // 退出
    TspjbxxsForm* entryForm;

    // The opener's preparation: the grid over the list of the kind, laid out, and the caption.
    void prepare(int listKind, QComboBox* targetBox);

protected:
    void done(int result) override;

private:
    void cellClicked();
    void add();
    void removeCurrent();
    void finish(bool selectPicked);
    bool m_finished = false;
};

// Prepares the editor for the list of the kind and shows it modally; the box is refilled when it closes.
void OpenPickListEditor(int listKind, QComboBox* targetBox);

} // namespace kelb
