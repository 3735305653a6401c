/*
 * Serves a dataset's rows to Qt views as a flat, read-only table, reading each cell from the
 * dataset on demand. The dataset's signals drive it: a reset goes through reload, which either
 * refreshes the rows in place or resets the model, and a single changed row becomes one
 * dataChanged. The field list and row count kept here change only between the begin and end calls
 * that announce them to the views.
 */
#include "platform/ui/datasetmodel.h"

#include "platform/core/decimal.h"
#include "platform/core/numbertext.h"

#include <cmath>

namespace kelb::ui {

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(db::Dataset* dataset) {
    if (dataset == m_dataset) return;
    if (m_dataset) disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (m_dataset) {
        connect(m_dataset, &db::Dataset::reset, this, &DatasetModel::reload);
        connect(m_dataset, &db::Dataset::rowChanged, this, &DatasetModel::onRowChanged);
        // The QPointer is already null when destroyed is emitted, so reload empties the model
        // instead of reading a dying dataset.
        connect(m_dataset, &QObject::destroyed, this, &DatasetModel::reload);
    }
    reload();
}

// The dataset signals after its rows have changed; the model keeps its own counts so that what the views
// were told and what they read stay consistent between the two.
void DatasetModel::reload() {
    // Equal field names in the same order are enough to keep the columns, even when another
    // dataset was set; while no fields are held, the model is reset.
    if (m_dataset && !m_fields.isEmpty() && m_dataset->fields() == m_fields) {
        refreshRows(m_dataset->recordCount());
        return;
    }
    beginResetModel();
    if (m_dataset) {
        m_fields = m_dataset->fields();
        m_rows = m_dataset->recordCount();
    } else {
        m_fields.clear();
        m_rows = 0;
    }
    endResetModel();
}

// The same fields over other rows: the rows beyond the new count go (or the new ones come), and the
// rest changed their values.
void DatasetModel::refreshRows(int rows) {
    emit rowsAboutToBeRefreshed();
    if (rows < m_rows) {
        // Both ends are inclusive: going from 10 rows to 7 removes rows 7 to 9.
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    } else if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    if (m_rows > 0) emit dataChanged(index(0, 0), index(m_rows - 1, int(m_fields.size()) - 1));
    emit rowsRefreshed();
}

void DatasetModel::onRowChanged(int row) {
    if (row < 0 || row >= m_rows || m_fields.isEmpty()) return;
    emit dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_dataset) return {};
    // checkIndex tests against the counts kept here; the dataset may have shrunk before its signal
    // arrives, so its live size is tested too.
    if (index.row() >= m_dataset->recordCount() || index.column() >= int(m_dataset->fields().size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return plainText(m_dataset->value(index.row(), index.column()));
    case ValueRole:
        return m_dataset->value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (isNumeric(m_dataset->value(index.row(), index.column())))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_fields.size())
        return m_fields.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Leaving out ItemIsEditable keeps views from opening an editor.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QString DatasetModel::plainText(const QVariant& value) {
    return numberText(value);
}

} // namespace kelb::ui
