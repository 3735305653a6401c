#pragma once
// "盘点数量": takes the counted quantity of one batch and writes it into the work table of the count.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kelb {

class TpdspslForm : public QDialog {
    Q_OBJECT
public:
    explicit TpdspslForm(QWidget* parent = nullptr);

    // True: "确定" appends the batch to 临时盘点商品; false: it changes the count of the batch already there.
    bool IsNewLine = false;

    QLineEdit* Edit1;     // 商品编号
    QLineEdit* Edit2;     // 商品名称
    QLineEdit* Edit3;     // 库存数量
    QLineEdit* Edit4;     // 单位
    QLineEdit* Edit5;     // 规格型号
    QLineEdit* Edit6;     // 产品批号
    QLineEdit* Edit7;     // 有效期至
    QLineEdit* Edit8;     // 盘点数量
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消

private:
    void save();
};

} // namespace kelb
