#pragma once
// The permission window: operators on the left, the rights of the operator last clicked on the right.
// A click in the yes/no column switches a right in the client copy of ADOQ_czqx; the changes are written
// when another operator is clicked, when an operator is added or deleted, and when the window closes.
#include <QDialog>

class QPushButton;

namespace kelb {

namespace ui {
class DataGrid;
}

class TczszForm : public QDialog {
    Q_OBJECT
public:
    explicit TczszForm(QWidget* parent = nullptr);

    // The opener's preparation: opens the operators and the rights of the first one, lays out both grids.
    void prepare();

    ui::DataGrid* DBGrid1; // operators (ADODS_gzry)
    ui::DataGrid* DBGrid2; // rights of one operator (ADOQ_czqx)
    QPushButton* BitBtn1;  // 增加
    QPushButton* BitBtn2;  // 删除

    void done(int result) override;

private:
    void layoutOperators();
    // Writes the pending toggles, then shows the rights of the operator, or none for an empty name.
    void showRightsOf(const QString& name);
    void writePendingRights();
    QString currentOperator() const;

    void chooseOperator(int row);
    void toggleRight(int row, int column);
    void addOperator();
    void deleteOperator();
};

} // namespace kelb
