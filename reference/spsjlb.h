#pragma once
// "商品售价列表": the five named sale prices of a goods code (ADOQ_spsj). Picking one copies its price into
// the goods dialog's 预设售价 when CallerMode is 1.
#include <QDialog>

class QPushButton;

namespace kelb::ui {
class CurrencyEdit;
class DataGrid;
} // namespace kelb::ui

namespace kelb {

class TspsjxgForm;

class TspsjlbForm : public QDialog {
    Q_OBJECT
public:
    // salePriceBox: the goods dialog's 预设售价, which a pick sets.
    explicit TspsjlbForm(ui::CurrencyEdit* salePriceBox, QWidget* parent = nullptr);

    int CallerMode = 0; // 1 opened by the goods dialog

    ui::DataGrid* DBGrid1;
    QPushButton* SpeedButton1; // 修改
    QPushButton* SpeedButton2; // 确定
    QPushButton* SpeedButton3; // 退出
    TspsjxgForm* editForm;

    // The opener's preparation for a code: its five prices (created when it has none), the grid laid out.
    void prepare(const QString& code);

protected:
    void done(int result) override;

private:
    void editCurrent();
    void pick();
    ui::CurrencyEdit* m_salePriceBox;
};

} // namespace kelb
