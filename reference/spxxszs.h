#pragma once
// "商品信息设置": creates a goods item or changes the descriptive columns of one.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb::db {
class Dataset;
}
namespace kelb::ui {
class CurrencyEdit;
}
namespace kelb::reference {
class CategoryPicker;
struct GoodsFields;
} // namespace kelb::reference

namespace kelb {

class TspsjlbForm;

class TspxxszsForm : public QDialog {
    Q_OBJECT
public:
    explicit TspxxszsForm(QWidget* parent = nullptr);

    int IsNewRecord = 0; // 1 add a new item, 0 change the item whose code is in the code box
    int CategoryId = -1; // 编号 of the chosen category, -1 when none
    int CallerMode = 0;  // 1 the goods list

    QGroupBox* GroupBox1;
    QLineEdit* Edit1; // 所属类别 (read-only; chosen with SpeedButton5)
    QPushButton* SpeedButton5;
    QLineEdit* Edit2;     // 商品编号
    QLineEdit* Edit3;     // 商品名称
    QLineEdit* Edit8;     // 简拼
    QComboBox* ComboBox2; // 规格型号 (editable)
    QPushButton* SpeedButton1;
    QComboBox* ComboBox3; // 单位 (drop-down list)
    QPushButton* SpeedButton2;
    QLineEdit* Edit7;                // 批准文号
    QLineEdit* Edit4;                // 库存下限
    ui::CurrencyEdit* CurrencyEdit1; // 预设进价
    ui::CurrencyEdit* CurrencyEdit2; // 预设售价
    QPushButton* SpeedButton4;
    QLineEdit* Edit5;     // 生产厂商
    QLineEdit* Edit6;     // 备注
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消
    reference::CategoryPicker* Panel1;
    TspsjlbForm* priceList;

    // The goods list's openers: a new item with the proposed code, or the list's current row.
    void prepareNew();
    void prepareEdit(const db::Dataset& goodsList);

private:
    void fillLists();
    void clearBoxes();
    void openCategoryPicker();
    void openSalePrices();
    void save();
    reference::GoodsFields gather();
};

} // namespace kelb
