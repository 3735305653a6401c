/*
 * Shows the operators beside the rights of one of them, and lets rights be switched and operators
 * added or deleted. Both grids sit on datasets of the shared data module, so prepare() must open
 * these before the window is shown, and done() closes them again. Toggles collect in ADOQ_czqx
 * until writePendingRights() sends them, which showRightsOf() does before it loads another
 * operator.
 */
#include "app/shell/czysz.h"

#include "app/shell/gzrysingle.h"
#include "app/shell/kelbdm.h"
#include "app/shell/operators.h"
#include "app/shell/session.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelb {

namespace {
// Matches no operator, so that the rights grid shows its titles and no rows.
const QString kNoOperator = QStringLiteral("XXXYYYZZZ");
// The column drawn as a check box and the one toggleRight() reacts to; both go by this name.
const QString kRightField = QStringLiteral("操作权限");
// Pairs of column number and design width; ui::designColumnWidth() turns the second into the width
// on screen.
const QList<std::pair<int, int>> kOperatorWidths = {{0, 80}};
const QList<std::pair<int, int>> kRightsWidths = {{1, 122}, {2, 150}, {3, 80}};

// The width a grid needs to show these columns whole: theirs, its frame and a vertical scroll bar.
int widthFor(const QTableView* grid, const QList<std::pair<int, int>>& widths) {
    int w = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    for (const auto& column : widths)
        w += ui::designColumnWidth(column.second);
    return w;
}
} // namespace

TczszForm::TczszForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TczszForm");
    setWindowTitle("操作人员权限设置");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    TkelbDMForm& dm = kelbDM();
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setCellSelection(true);
    DBGrid1->setDataset(&dm.ADODS_gzry);
    DBGrid2 = new ui::DataGrid(this);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setCellSelection(true);
    DBGrid2->setDataset(&dm.ADOQ_czqx);
    DBGrid2->setColumnPainter(kRightField, ui::checkBoxPainter());
    BitBtn1 = new QPushButton("增加", this);
    BitBtn1->setObjectName("BitBtn1");
    // Without this, Enter in the dialog could press 增加 or 删除, as buttons in a QDialog are
    // auto-default.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton("删除", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* left = new QVBoxLayout;
    left->addWidget(DBGrid1);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(DBGrid2, 1);
    // The operator grid as wide as its column; the rights grid takes the rest, at least all its columns.
    DBGrid1->setFixedWidth(std::max(widthFor(DBGrid1, kOperatorWidths), left->minimumSize().width()));
    DBGrid2->setMinimumWidth(widthFor(DBGrid2, kRightsWidths));
    // The window cannot be resized: 560 wide, or wider if the two grids need it, and 420 high.
    setFixedSize(std::max(560, layout->minimumSize().width()), 420);

    connect(DBGrid1, &ui::DataGrid::cellClicked, this,
            [this](int row, int) { ui::runGuarded([&] { chooseOperator(row); }); });
    connect(DBGrid2, &ui::DataGrid::cellClicked, this,
            [this](int row, int column) { ui::runGuarded([&] { toggleRight(row, column); }); });
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addOperator(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { deleteOperator(); }));
}

void TczszForm::prepare() {
    kelbDM().ADODS_gzry.open();
    layoutOperators();
    showRightsOf(currentOperator());
}

void TczszForm::layoutOperators() {
    // prepare() and addOperator() call this right after opening the operator dataset, once its
    // columns exist.
    ui::SetupGridColumns(*DBGrid1, {}, kOperatorWidths);
}

QString TczszForm::currentOperator() const {
    const db::Dataset& ops = kelbDM().ADODS_gzry;
    // The empty name returned here makes showRightsOf() look for kNoOperator, which leaves the
    // rights grid with titles and no rows.
    if (!ops.isOpen() || ops.isEmpty() || ops.currentRow() < 0) return {};
    return ops.text("操作人员");
}

void TczszForm::writePendingRights() {
    db::Dataset& rights = kelbDM().ADOQ_czqx;
    if (rights.isOpen()) rights.updateBatch();
}

void TczszForm::showRightsOf(const QString& name) {
    // Has to come before the close below, while the toggles of the operator shown so far are still
    // in the client copy. The new parameter takes effect with the open that follows.
    writePendingRights();
    db::Dataset& rights = kelbDM().ADOQ_czqx;
    rights.close();
    rights.setParam("czry", name.isEmpty() ? kNoOperator : name);
    rights.open();
    ui::SetupGridColumns(*DBGrid2, {0}, kRightsWidths);
}

void TczszForm::chooseOperator(int row) {
    db::Dataset& ops = kelbDM().ADODS_gzry;
    if (!ops.isOpen() || ops.isEmpty()) return;
    // The name is read from the clicked row and not through currentOperator(), so it does not
    // matter whether the dataset's cursor has moved there yet.
    showRightsOf(ops.value(row, ops.fieldIndex("操作人员")).toString());
}

void TczszForm::toggleRight(int row, int column) {
    if (DBGrid2->datasetModel()->fields().value(column) != kRightField) return;
    db::Dataset& rights = kelbDM().ADOQ_czqx;
    if (!rights.isOpen() || rights.isEmpty()) return;
    rights.setCurrentRow(row);
    rights.edit();
    // A value other than 0 becomes 0, and 0 or an empty value becomes 1. The post stays in the
    // client copy because the dataset is in batch mode.
    rights.setValue(kRightField, rights.value(kRightField).toInt() != 0 ? 0 : 1);
    rights.post();
}

void TczszForm::addOperator() {
    TgzrysingleForm dialog(this);
    dialog.clearBoxes();
    if (ui::showModal(dialog) != QDialog::Accepted) return;
    db::Dataset& ops = kelbDM().ADODS_gzry;
    // Closed and opened again so that the new operator is in the list; a cancelled dialog has
    // returned before this and changes nothing.
    ops.close();
    ops.open();
    layoutOperators();
    // As after opening: the rights of the operator now current, the first one.
    showRightsOf(currentOperator());
}

void TczszForm::deleteOperator() {
    db::Dataset& ops = kelbDM().ADODS_gzry;
    if (!ops.isOpen() || ops.isEmpty()) return;
    // Taken before the requery, while the cursor is still on the operator to delete. The
    // comparison ignores case, so "Admin" and "admin" count as the same operator.
    const QString name = currentOperator();
    // The gate lets a name without rights rows through everywhere, so the signed-in one must stay.
    if (name.compare(session().OperatorName, Qt::CaseInsensitive) == 0)
        ui::refuse(QStringLiteral("“%1”正在使用本系统，不能删除当前登录的操作人员！").arg(name));
    if (!ui::confirm(QStringLiteral("确定删除该操作人员吗？\n操作人员：%1").arg(name), "删除")) return;
    // Written while the operator's rows still exist; otherwise the write inside showRightsOf()
    // would send the toggles after the deletion.
    writePendingRights();
    operators::deleteOperator(kelbDM().mainADOC, name);
    ops.requery(); // the cursor stays on the same row number, now the next operator
    showRightsOf(currentOperator());
}

// Accepting, rejecting, Esc and the close box all end in done(), so the last toggles are written
// here, before the closes drop the client copy.
void TczszForm::done(int result) {
    TkelbDMForm& dm = kelbDM();
    ui::runGuarded([&] { writePendingRights(); });
    dm.ADOQ_czqx.close();
    dm.ADODS_gzry.close();
    QDialog::done(result);
}

} // namespace kelb
