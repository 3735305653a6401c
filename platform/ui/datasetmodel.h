#pragma once
// The one table model of every grid: a read-only view of a Dataset's visible rows. Nothing is copied;
// each cell is read from the dataset when a view asks for it.
#include "platform/db/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace kelb::ui {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw value of a cell (QVariant as the dataset holds it), beside the display text.
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_dataset; }
    // The field names the model shows as columns (the dataset's fields at its last reset).
    const QStringList& fields() const { return m_fields; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The plain string value of a field: NULL is empty, numbers in their shortest decimal form.
    static QString plainText(const QVariant& value);

signals:
    // Around a change of the rows that keeps the fields (a new filter, a removal): the model changes its
    // rows in place instead of resetting, so that views keep their columns and repaint what they show.
    void rowsAboutToBeRefreshed();
    void rowsRefreshed();

private:
    void reload();
    void refreshRows(int rows);
    void onRowChanged(int row);

    QPointer<db::Dataset> m_dataset;
    QStringList m_fields;
    int m_rows = 0;
};

} // namespace kelb::ui
