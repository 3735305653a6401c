#pragma once
// The data grid of every form: a read-only table over a Dataset, its current row and the dataset's cursor
// following each other, drawn by PaintGridCell. A grid is one Tab stop: Tab enters and leaves it, the arrow
// keys move its current row, and a frame shows when it has the focus.
#include "platform/db/dataset.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelb::ui {

class DatasetModel;

// Colours a form gives a row outside the current row, applied before the normal drawing.
struct RowStyle {
    std::optional<QColor> background;
    std::optional<QColor> text;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    using RowStyler = std::function<RowStyle(int row)>;
    // Draws a whole cell of a column in place of its text; `background` is the cell's current one (the
    // selection green for a selected cell). `area` leaves out the cell's edge lines.
    using CellPainter = std::function<void(QPainter& painter, const QRect& area, const QModelIndex& index,
                                           const QColor& background)>;

    static inline const QColor kSelectedFill{50, 255, 50};
    static inline const QColor kSelectedText{255, 50, 50};
    static inline const QColor kEdgeLine{255, 150, 50};
    // The frame of a grid that has the keyboard focus: over its border and kFocusBand pixels inside it.
    static inline const QColor kFocusFrame{0, 90, 200};
    static constexpr int kFocusBand = 2;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const;
    DatasetModel* datasetModel() const { return m_model.get(); }

    // Single-cell selection (the permission grids) instead of whole rows.
    void setCellSelection(bool on);
    bool cellSelection() const { return m_cellSelection; }

    // The width at which every shown column fits beside a vertical scroll bar, with no horizontal scrolling.
    int widthForColumns() const;

    // The current row (the dataset's cursor); -1 when there is none.
    int currentRow() const;
    // True for the cells PaintGridCell draws as selected: the current row, or the current cell.
    bool isSelectedCell(const QModelIndex& index) const;

    void setRowStyler(RowStyler styler);
    const RowStyler& rowStyler() const { return m_rowStyler; }
    // A painter for the column of a field (kept by name, so it survives reopening); an empty one removes it.
    void setColumnPainter(const QString& field, CellPainter painter);
    const CellPainter* columnPainter(int column) const;

signals:
    // A mouse click on a data cell (after the cursor has moved there).
    void cellClicked(int row, int column);
    // The operator chose a row: a click on a data cell, or a move of the current row by the keyboard (the
    // arrow, page, Home and End keys). What a list shows of its current row follows this.
    void rowChosen(int row);
    // The current row changed, by mouse, keyboard or the dataset's cursor; also once the cursor is placed
    // after the rows were reset (open, filter, requery); -1 when there is no row.
    void currentRowChanged(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct ColumnLayout {
        QStringList fields;
        std::vector<int> widths;
        std::vector<bool> hidden;
    };
    void followDataset(int row);
    void saveLayout();
    void restoreLayout();
    void resolvePainters();

    std::unique_ptr<DatasetModel> m_model;
    std::unique_ptr<QStyledItemDelegate> m_delegate;
    bool m_cellSelection = false;
    bool m_syncing = false;
    bool m_refreshing = false; // the model is changing its rows in place
    bool m_keyMove = false;    // a key press is moving the current row
    static constexpr int kRowUnknown = -2;
    int m_lastRow = kRowUnknown;
    RowStyler m_rowStyler;
    std::vector<std::pair<QString, CellPainter>> m_painters;
    std::vector<int> m_painterOfColumn; // index into m_painters per model column, -1 for none
    std::optional<ColumnLayout> m_layout;
};

// A column width as drawn for the original's font, at ours: the room for the text scaled by designWidth,
// plus our cell's own padding.
int designColumnWidth(int pixels);

// Lays out a grid after its dataset was opened: every title centred, the listed columns hidden and the
// listed widths set (pixels as drawn for the original's font, made ours by designColumnWidth, so that the
// values that fit there fit here); other columns are shown at the default width. Columns are given by index;
// an index outside the grid's columns throws std::out_of_range.
void SetupGridColumns(DataGrid& grid, const QList<int>& hiddenColumns,
                      const QList<std::pair<int, int>>& widths);

// The yes/no painter of the rights grid: the cell filled with its background and covered by a standard
// check box, ticked when the value is yes (non-zero).
DataGrid::CellPainter checkBoxPainter();

} // namespace kelb::ui
