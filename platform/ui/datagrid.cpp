/*
 * Shows a dataset as a table and keeps the table's cursor and the dataset's current row on the
 * same record. A click or key moves the view's cursor, and currentChanged passes the row to the
 * dataset; a move made by the dataset arrives in followDataset, which places the cursor. Both set
 * m_syncing, so that neither answers the other's change. Around a model reset saveLayout and
 * restoreLayout carry the column widths over, and painters registered by field name are matched to
 * column numbers again. GridCellDelegate asks the grid for selection, row style and painter as it
 * draws a cell.
 */
#include "platform/ui/datagrid.h"

#include "platform/ui/datasetmodel.h"
#include "platform/ui/skin.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <stdexcept>

namespace kelb::ui {

namespace {

// PaintGridCell: the normal drawing (after the form's row colours), then the selected cell's green fill
// with its plain text, or the edge lines of any other cell; a column painter last.
class GridCellDelegate : public QStyledItemDelegate {
public:
    explicit GridCellDelegate(DataGrid* grid) : m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The grid's cursor decides what counts as selected, not the state flags the view hands
        // over; the flag is cleared for other cells so that the style draws no highlight there.
        const bool selected = m_grid->isSelectedCell(index);
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.state &= ~QStyle::State_HasFocus;
        if (!selected) opt.state &= ~QStyle::State_Selected;
        // Follows the colour that ends up behind the cell (base, row style or selected fill), so
        // that a column painter can fill its area to match.
        QColor background = opt.palette.color(QPalette::Base);
        if (!selected && m_grid->rowStyler()) {
            const RowStyle style = m_grid->rowStyler()(index.row());
            if (style.background) {
                opt.backgroundBrush = *style.background;
                background = *style.background;
            }
            if (style.text) opt.palette.setColor(QPalette::Text, *style.text);
        }
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QRect r = opt.rect;
        painter->save();
        painter->setClipRect(r);
        if (selected) {
            painter->fillRect(r, DataGrid::kSelectedFill);
            painter->setPen(DataGrid::kSelectedText);
            painter->setFont(opt.font);
            // Cut with "…" as the other rows are, so a long value never stops mid-character at the edge.
            const QRect textArea = r.adjusted(2, 2, -2, 0);
            const QString text = QFontMetrics(opt.font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                                   Qt::ElideRight, textArea.width());
            painter->drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            background = DataGrid::kSelectedFill;
        } else {
            painter->setPen(DataGrid::kEdgeLine);
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->drawLine(r.topRight(), r.bottomRight());
        }
        // Runs last, over text already drawn. Its area is one pixel short at the right and bottom,
        // so that the edge lines stay: a 100 by 20 cell gives it 99 by 19.
        if (const DataGrid::CellPainter* custom = m_grid->columnPainter(index.column()))
            (*custom)(*painter, r.adjusted(0, 0, -1, -1), index, background);
        painter->restore();
    }

private:
    DataGrid* m_grid;
};

// Goes by position on screen, since moved sections make that differ from the column number. Gives
// 0 when no column is shown.
int firstVisibleColumn(const DataGrid& grid) {
    const QHeaderView* header = grid.horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical)) return logical;
    }
    return 0;
}

QItemSelectionModel::SelectionFlags selectFlags(const DataGrid& grid) {
    return grid.cellSelection() ? QItemSelectionModel::ClearAndSelect
                                : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

} // namespace

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent), m_model(std::make_unique<DatasetModel>()),
      m_delegate(std::make_unique<GridCellDelegate>(this)) {
    setModel(m_model.get());
    setItemDelegate(m_delegate.get());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);

    // A click on the row that is already current moves no cursor and so causes no currentChanged;
    // rowChosen is sent from here so that such a click counts too.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        emit cellClicked(index.row(), index.column());
        emit rowChosen(index.row());
    });
    connect(m_model.get(), &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::saveLayout);
    // Qt calls slots in the order of connection: the view's own were connected by setModel above,
    // so the header has its new sections before restoreLayout sets their widths.
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, &DataGrid::restoreLayout);
    // New rows under the same columns: the cursor is placed afresh, as after a reset, and the moves the
    // selection model makes while rows go are not the operator's.
    connect(m_model.get(), &DatasetModel::rowsAboutToBeRefreshed, this, [this] {
        m_refreshing = true;
        selectionModel()->clear();
    });
    connect(m_model.get(), &DatasetModel::rowsRefreshed, this, [this] {
        m_refreshing = false;
        m_lastRow = kRowUnknown;
    });
}

DataGrid::~DataGrid() {
    // The model and delegate go before the base class; nothing of ours may react to that.
    disconnect(m_model.get(), nullptr, this, nullptr);
    if (db::Dataset* ds = dataset()) disconnect(ds, nullptr, this, nullptr);
}

void DataGrid::setDataset(db::Dataset* dataset) {
    // dataset() reads the model, so the old dataset must be disconnected before the model takes
    // the new one. The model in turn is switched before followDataset runs, which checks the row
    // against the model's row count.
    if (db::Dataset* old = this->dataset()) disconnect(old, nullptr, this, nullptr);
    m_model->setDataset(dataset);
    if (dataset) {
        connect(dataset, &db::Dataset::currentRowChanged, this, &DataGrid::followDataset);
        followDataset(dataset->currentRow());
    }
}

db::Dataset* DataGrid::dataset() const {
    return m_model->dataset();
}

void DataGrid::setCellSelection(bool on) {
    m_cellSelection = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    const QModelIndex current = currentIndex();
    if (current.isValid()) selectionModel()->setCurrentIndex(current, selectFlags(*this));
    viewport()->update();
}

int DataGrid::widthForColumns() const {
    // Leaves room for the vertical scroll bar whether or not it is showing: columns of 300 pixels,
    // a 1 pixel frame and a 17 pixel bar give 319.
    return horizontalHeader()->length() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

int DataGrid::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool DataGrid::isSelectedCell(const QModelIndex& index) const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !index.isValid() || index.row() != current.row()) return false;
    return !m_cellSelection || index.column() == current.column();
}

void DataGrid::setRowStyler(RowStyler styler) {
    m_rowStyler = std::move(styler);
    viewport()->update();
}

void DataGrid::setColumnPainter(const QString& field, CellPainter painter) {
    // An empty painter just removes the field's earlier one. Erasing shifts the positions in
    // m_painters, so the column table must be rebuilt before the next drawing.
    std::erase_if(m_painters,
                  [&](const auto& p) { return p.first.compare(field, Qt::CaseInsensitive) == 0; });
    if (painter) m_painters.emplace_back(field, std::move(painter));
    resolvePainters();
    viewport()->update();
}

const DataGrid::CellPainter* DataGrid::columnPainter(int column) const {
    if (column < 0 || column >= int(m_painterOfColumn.size()) || m_painterOfColumn[column] < 0)
        return nullptr;
    return &m_painters[m_painterOfColumn[column]].second;
}

// Fills m_painterOfColumn with a position in m_painters for each column, or -1. With the fields
// id, name, flag and one painter registered for "FLAG" it becomes -1, -1, 0.
void DataGrid::resolvePainters() {
    const QStringList& fields = m_model->fields();
    m_painterOfColumn.assign(fields.size(), -1);
    for (int c = 0; c < fields.size(); ++c)
        for (int p = 0; p < int(m_painters.size()); ++p)
            if (fields[c].compare(m_painters[p].first, Qt::CaseInsensitive) == 0) m_painterOfColumn[c] = p;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update(); // the whole old and new rows change their drawing
    if (m_refreshing) return;
    const int row = current.isValid() ? current.row() : -1;
    db::Dataset* ds = dataset();
    // A move led by followDataset is not written back. Otherwise setCurrentRow makes the dataset
    // signal, and the guard makes followDataset ignore that signal.
    if (!m_syncing && ds && row >= 0 && row != ds->currentRow()) {
        QScopedValueRollback guard(m_syncing, true);
        ds->setCurrentRow(row);
    }
    // Moves between cells of one row stay silent. The guard above has ended with its block, so an
    // operator's key move finds m_syncing false and sends rowChosen, while a dataset move still
    // finds it set and sends only currentRowChanged.
    if (row != m_lastRow) {
        m_lastRow = row;
        emit currentRowChanged(row);
        if (m_keyMove && !m_syncing && row >= 0) emit rowChosen(row);
    }
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    // Marks the cursor moves that the base class makes while it handles the key, since
    // currentChanged is called from within it. Clicks are left out because the clicked handler
    // sends their rowChosen.
    QScopedValueRollback guard(m_keyMove, true);
    QTableView::keyPressEvent(event);
}

bool DataGrid::event(QEvent* event) {
    const bool handled = QTableView::event(event);
    // The focus frame is drawn over the grid's own border, outside the cells PaintGridCell draws.
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        const int width = std::max(2, frameWidth());
        painter.setPen(Qt::NoPen);
        painter.setBrush(kFocusFrame);
        const QRect r = rect();
        painter.drawRect(QRect(r.left(), r.top(), r.width(), width));
        painter.drawRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width));
        painter.drawRect(QRect(r.left(), r.top(), width, r.height()));
        painter.drawRect(QRect(r.right() - width + 1, r.top(), width, r.height()));
    }
    return handled;
}

void DataGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (!hasFocus()) return;
    // The band inside the border, over the edge of the cells, so that the frame shows at any border width.
    QPainter painter(viewport());
    const QRect r = viewport()->rect();
    const int b = kFocusBand;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), b), kFocusFrame);
    painter.fillRect(QRect(r.left(), r.bottom() - b + 1, r.width(), b), kFocusFrame);
    painter.fillRect(QRect(r.left(), r.top(), b, r.height()), kFocusFrame);
    painter.fillRect(QRect(r.right() - b + 1, r.top(), b, r.height()), kFocusFrame);
}

// Both updates are needed: one redraws the border drawn in event, the other the band drawn in
// paintEvent.
void DataGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    update();
    viewport()->update();
}

void DataGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    update();
    viewport()->update();
}

void DataGrid::followDataset(int row) {
    if (m_syncing) return;
    QScopedValueRollback guard(m_syncing, true);
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0) {
        selectionModel()->clear();
        // When a cursor was there, clear() has already led to currentChanged, which recorded and
        // reported -1. This covers the case with no cursor to clear, such as a reset that left no
        // rows.
        if (m_lastRow != -1) {
            m_lastRow = -1;
            emit currentRowChanged(-1);
        }
        return;
    }
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : firstVisibleColumn(*this);
    const QModelIndex target = m_model->index(row, column);
    selectionModel()->setCurrentIndex(target, selectFlags(*this));
    scrollTo(target);
}

// A reset with the same fields (a filter, a requery) keeps the column layout; other resets start afresh.
void DataGrid::saveLayout() {
    const QStringList& fields = m_model->fields();
    if (fields.isEmpty()) return; // the empty moment between closing and opening again
    ColumnLayout layout{fields, {}, {}};
    const QHeaderView* header = horizontalHeader();
    for (int c = 0; c < fields.size(); ++c) {
        layout.hidden.push_back(header->isSectionHidden(c));
        layout.widths.push_back(header->sectionSize(c));
    }
    m_layout = std::move(layout);
}

void DataGrid::restoreLayout() {
    m_lastRow = kRowUnknown; // the rows are new: the next cursor placement is reported
    resolvePainters();
    // Between closing and opening again the fields are empty and do not match; m_layout is kept,
    // and the reset that brings the same fields back finds it.
    if (!m_layout || m_layout->fields != m_model->fields()) return;
    for (int c = 0; c < m_layout->fields.size(); ++c) {
        // A hidden section reports width 0, so only shown columns have a saved width worth
        // setting.
        if (m_layout->hidden[c])
            setColumnHidden(c, true);
        else
            setColumnWidth(c, m_layout->widths[c]);
    }
}

int designColumnWidth(int pixels) {
    // The original grid indents a cell's text 2 px on each side; ours leaves the style's text margins and
    // the grid line. Only the text's room is scaled, so that narrow columns keep what they showed.
    constexpr int kDesignCellPadding = 4;
    if (pixels <= kDesignCellPadding) return pixels;
    const int margin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    // If designWidth makes 90 of 60 and the style's frame margin is 2, a design width of 64
    // becomes 90 + 2 * 3 + 1 = 97.
    return designWidth(pixels - kDesignCellPadding) + 2 * margin + 1;
}

void SetupGridColumns(DataGrid& grid, const QList<int>& hiddenColumns,
                      const QList<std::pair<int, int>>& widths) {
    const int count = grid.model()->columnCount();
    const auto check = [count](int column) {
        if (column < 0 || column >= count)
            throw std::out_of_range(QStringLiteral("grid has no column %1").arg(column).toStdString());
    };
    // The column numbers of both lists are checked first, so that a wrong one throws before the
    // grid is changed.
    for (int c : hiddenColumns)
        check(c);
    for (const auto& w : widths)
        check(w.first);

    QHeaderView* header = grid.horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    // Starts from every column shown at the default width, so that the result does not depend on
    // an earlier call or a restored layout.
    for (int c = 0; c < count; ++c) {
        header->setSectionHidden(c, false);
        header->resizeSection(c, header->defaultSectionSize());
    }
    for (int c : hiddenColumns)
        header->setSectionHidden(c, true);
    for (const auto& [column, width] : widths)
        header->resizeSection(column, designColumnWidth(width));

    // A current cell left in a hidden column moves to the first shown one of its row.
    const QModelIndex current = grid.currentIndex();
    if (current.isValid() && header->isSectionHidden(current.column()))
        grid.selectionModel()->setCurrentIndex(grid.model()->index(current.row(), firstVisibleColumn(grid)),
                                               selectFlags(grid));
}

DataGrid::CellPainter checkBoxPainter() {
    return [](QPainter& painter, const QRect& area, const QModelIndex& index, const QColor& background) {
        // The delegate has already drawn the value as text, so the area is filled first. The box
        // is 2 pixels smaller than the shorter side: 60 by 20 gives 18. In a tiny cell it stops at
        // 0.
        painter.fillRect(area, background);
        const int side = std::max(0, std::min(area.width(), area.height()) - 2);
        QStyleOptionButton box;
        box.rect = QRect(0, 0, side, side);
        box.rect.moveCenter(area.center());
        const bool ticked = index.data(DatasetModel::ValueRole).toBool();
        box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
    };
}

} // namespace kelb::ui
