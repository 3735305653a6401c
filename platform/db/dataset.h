#pragma once
// A dataset: SQL text with named parameters, its rows held client-side with a cursor, editing of the
// current row by its key, an optional batch mode, and a client-side filter.
#include "platform/db/connection.h"
#include "platform/db/datasetcolumns.h"
#include "platform/db/filter.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace kelb::db {

class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(Connection& conn, QString name = {}, QString sql = {}, QObject* parent = nullptr);

    const QString& name() const { return m_name; }
    Connection& connection() const { return m_conn; }

    // The SQL text; setting it closes the dataset and clears the parameters.
    const QString& sql() const { return m_sql; }
    void setSql(const QString& sql);
    void setParam(const QString& name, const QVariant& value);
    void setParams(const Params& params) { m_params = params; }
    const Params& params() const { return m_params; }

    // Runs the select and holds its rows (cursor on the first row). Throws DbError.
    void open();
    // Runs a statement that returns no rows; returns the number of rows it changed.
    int exec();
    void close();
    // Closes and opens again, keeping the filter and, where it can, the cursor's row.
    void requery();
    bool isOpen() const { return m_open; }

    // Fields of the open result, in order, named as the query names them (aliases included).
    const QStringList& fields() const { return m_fields; }
    int fieldIndex(const QString& field) const; // -1 when absent (case-insensitive)
    // The table a field comes from (empty for expressions).
    QString fieldTable(int index) const;

    // Rows visible through the filter.
    int recordCount() const { return int(m_visible.size()); }
    bool isEmpty() const { return m_visible.empty(); }
    // Cursor over the visible rows.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void last() { setCurrentRow(recordCount() - 1); }
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moves to the first visible row whose field equals value (ASCII case folding for text); false when none.
    bool locate(const QString& field, const QVariant& value);

    QVariant value(const QString& field) const;    // on the current row; throws std::out_of_range for no row
    QVariant value(int row, int column) const;     // by visible row and field index
    QString text(const QString& field) const { return value(field).toString(); }
    // The values of a visible row; the reference stays valid until the next call.
    const QVector<QVariant>& rowValues(int row) const;

    // Editing of the current row. edit() and append() start it, setValue() changes fields, post() writes
    // (or, in batch mode, keeps the change until updateBatch()), cancel() drops it. remove() deletes the row.
    // Rows are found by their table's key (all of the row's old values when the table has none).
    void edit();
    void append();
    void setValue(const QString& field, const QVariant& value);
    void post();
    void cancel();
    void remove();
    bool isEditing() const { return m_editRow.has_value(); }

    // Batch mode holds posted changes in the client copy until updateBatch() writes them in one transaction.
    void setBatchMode(bool on) { m_batch = on; }
    bool batchMode() const { return m_batch; }
    bool hasPendingChanges() const { return !m_pending.empty(); }
    void updateBatch();
    void cancelBatch();

    // The filter; a new one replaces the old one. std::nullopt shows every row.
    void setFilter(std::optional<Filter> filter);
    const std::optional<Filter>& filter() const { return m_filter; }

signals:
    // The row set changed (open, close, filter, requery, append or removal): views reset.
    void reset();
    // The values of one visible row changed.
    void rowChanged(int row);
    void currentRowChanged(int row);

private:
    struct Pending {
        enum Kind { Update, Insert, Delete } kind;
        int source;                // row in m_store (for Delete: the removed row's old values)
        QVector<QVariant> oldValues;
    };
    void applyFilter();
    void closeResult(bool releaseStorage);
    // Writes one change; an insert fills a NULL autonumber key of `newValues` with the number it was given.
    void write(const Pending& p, QVector<QVariant>& newValues);
    QString targetTable() const;
    QStringList keyColumns(const QString& table) const;
    int sourceRow(int visibleRow) const { return m_visible.at(visibleRow); }

    Connection& m_conn;
    QString m_name, m_sql;
    Params m_params;
    bool m_open = false;
    QStringList m_fields;
    QStringList m_fieldTables, m_fieldColumns;
    ColumnStore m_store;
    mutable QVector<QVariant> m_rowValues; // what rowValues() last returned
    std::vector<int> m_visible;
    std::optional<Filter> m_filter;
    int m_current = -1;
    bool m_eof = true, m_bof = true;

    std::optional<int> m_editRow; // visible row being edited; -1 while appending
    QVector<QVariant> m_editValues;
    bool m_appending = false;

    bool m_batch = false;
    std::vector<Pending> m_pending;
};

} // namespace kelb::db
