#pragma once
// "商品信息": the goods catalogue. Categories as a tree on the left; the goods list with search, disable,
// delete and print on the right; the goods dialog for adding and changing items.
#include "platform/db/filter.h"
#include "reference/spxxszreport.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kelb::ui {
class DataGrid;
}
namespace kelb::reference {
class CategoryTree;
}

namespace kelb {

class TeditlbForm;
class TspxxszsForm;

class TspxxszForm : public QDialog {
    Q_OBJECT
public:
    explicit TspxxszForm(QWidget* parent = nullptr);

    // Depth-first position (root = 0) of the category node the operator has selected; -1 when none.
    int ClickedNodeIndex = -1;

    QGroupBox* GroupBox1; // 类别信息
    reference::CategoryTree* TreeView1;
    QLineEdit* Edit1;     // category search
    QPushButton* BitBtn1; // 增加类别
    QPushButton* BitBtn2; // 修改类别
    QPushButton* BitBtn3; // 删除类别
    QGroupBox* GroupBox2; // 商品列表
    ui::DataGrid* DBGrid1;
    QLineEdit* Edit2;          // goods search
    QCheckBox* CheckBox1;      // 显示禁用商品
    QPushButton* SpeedButton1; // 增加
    QPushButton* SpeedButton2; // 修改
    QPushButton* SpeedButton3; // 删除
    QPushButton* SpeedButton6; // 禁用
    QPushButton* SpeedButton7; // 打印
    QPushButton* SpeedButton5; // 退出
    TeditlbForm* categoryForm;
    TspxxszsForm* goodsForm;
    TspxxszreportForm report;

    // The opener's preparation: the tree, empty search boxes, the enabled goods, the grid laid out.
    void prepare();
    // Lays out the goods grid as the opener does.
    void layoutGoodsGrid();

protected:
    void done(int result) override;

private:
    bool listHasRows() const;
    void addCategory();
    void renameCategory();
    void deleteCategory();
    void addGoods();
    void editGoods();
    void deleteGoods();
    void toggleDisabled();
    void print();
};

// The opener of "药品信息设置" (after the permission gate): prepares the window and shows it modally.
void OpenGoodsWindow();

namespace reference {
// The goods list's filter that hides disabled goods.
db::Filter enabledGoods();
// Lays out a grid over all of 商品信息 as the goods window shows it.
void LayoutGoodsGrid(ui::DataGrid& grid);
} // namespace reference

} // namespace kelb
