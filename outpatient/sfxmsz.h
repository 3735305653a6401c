#pragma once
// "收费项目设置" (挂号收费项目设置): the registration types and the charge items on two tabs; "增加", "修改"
// (also a double click) and "删除" act on the tab shown.
#include "outpatient/ghxx.h"
#include "outpatient/sfxm.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace kelb::ui {
class DataGrid;
}

namespace kelb {

class TsfxmszForm : public QDialog {
    Q_OBJECT
public:
    explicit TsfxmszForm(QWidget* parent = nullptr);

    QTabWidget* PageControl1; // "挂号种类", "收费项目"
    ui::DataGrid* DBGrid1;    // registration types (ADODS_ghxx)
    ui::DataGrid* DBGrid2;    // charge items (ADODS_sfxm)
    QPushButton* BitBtn1;     // 增加
    QPushButton* BitBtn2;     // 修改
    QPushButton* BitBtn3;     // 删除
    QPushButton* BitBtn4;     // 退出
    TghxxForm* typeForm;
    TsfxmForm* itemForm;

    // The opener's preparation after the permission gate: both lists opened and laid out, "挂号种类" shown.
    void prepare();

protected:
    void done(int result) override;

private:
    struct Tab {
        ui::DataGrid* grid;
        outpatient::PricedEditDialog* form;
        const reference::ListShape& shape;
    };
    Tab current() const;
    void add();
    void edit();
    void remove();
};

// The opener of "挂号收费项目设置" (after the permission gate).
void OpenTypesAndItems();

} // namespace kelb
