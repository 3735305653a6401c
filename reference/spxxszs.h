#pragma once
// "商品信息设置": creates a goods item or changes the descriptive columns of one.
#include "platform/core/decimal.h"

#include <QDialog>
#include <functional>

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

// A goods item just saved by the goods dialog, as the purchase line dialog takes it over.
struct NewGoodsLine {
    QString code, name, spec, unit, maker, approvalNo, note;
    Decimal purchasePrice;
};
} // namespace kelb::reference

namespace kelb {

class TspsjlbForm;

class TspxxszsForm : public QDialog {
    Q_OBJECT
public:
    explicit TspxxszsForm(QWidget* parent = nullptr);

    int IsNewRecord = 0; // 1 add a new item, 0 change the item whose code is in the code box
    int CategoryId = -1; // 编号 of the chosen category, -1 when none
    int CallerMode = 0;  // 1 the goods list, 2 the purchase add-goods dialog, 3 the purchase form
    // CallerMode 2 and 3: after a new item is saved it is handed to the purchase line dialog with EditMode =
    // CallerMode − 1; set by those callers (the dialog is shown over this one, which then closes).
    std::function<void(const reference::NewGoodsLine&, int editMode)> HandOver;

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
    // The purchase openers: the same as prepareNew with their own CallerMode.
    void prepareNewFor(int callerMode);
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
