#pragma once
// The rows a dataset holds, stored by column in typed storage: integers and reals as themselves, texts as
// their UTF-8 bytes in one buffer. Values are made only when asked for, so loading a result costs little
// more than the engine's own stepping, and filters test the typed cells without building QVariants.
#include <QByteArrayView>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <vector>

struct sqlite3_stmt;

namespace kelb::db {

class ColumnStore {
public:
    // What a cell holds. Other keeps a value set by the program (an edit) whose type the engine has no
    // storage for, exactly as it was given.
    enum Type : std::uint8_t { Null, Integer, Real, Text, Blob, Other };

    // Drops every row and sets the number of columns; the storage keeps its capacity for the next result.
    void reset(int columns);
    // Drops every row, keeping the columns and the capacity.
    void clearRows() { reset(columnCount()); }
    // Drops every row and frees the storage.
    void release();
    // Makes room for this many rows and bytes of text, so that loading a result of about that size does not
    // move what it has loaded.
    void reserve(int rows, size_t textBytes);
    size_t textBytes() const { return m_bytes.size(); }

    int rowCount() const { return int(m_removed.size()); }
    int columnCount() const { return int(m_columns.size()); }

    // Appends the current row of a stepped statement (every column of it).
    void appendRow(sqlite3_stmt* stmt);
    // Appends a row of values (one per column), or replaces the values of a row.
    void appendRow(const QVector<QVariant>& values);
    void setRow(int row, const QVector<QVariant>& values);
    // A removed row keeps its place (pending changes refer to positions) but is no longer shown.
    bool isRemoved(int row) const { return m_removed[row] != 0; }
    void setRemoved(int row, bool removed) { m_removed[row] = removed ? 1 : 0; }

    Type type(int row, int column) const { return Type(m_columns[column].types[row]); }
    qint64 integer(int row, int column) const { return m_columns[column].cells[row].integer; }
    double real(int row, int column) const { return m_columns[column].cells[row].real; }
    // The UTF-8 bytes of a Text cell (the raw bytes of a Blob).
    QByteArrayView bytes(int row, int column) const {
        const Cell& c = m_columns[column].cells[row];
        if (c.span.length == 0) return QByteArrayView("", 0);
        return QByteArrayView(m_bytes.data() + c.span.offset, c.span.length);
    }
    const QVariant& other(int row, int column) const { return m_others[m_columns[column].cells[row].other]; }

    // The cell as a value: NULL ↔ invalid QVariant, INTEGER ↔ qlonglong, REAL ↔ double, TEXT ↔ QString,
    // BLOB ↔ QByteArray, and a value set by the program as it was set.
    QVariant value(int row, int column) const;
    QVector<QVariant> row(int row) const;

private:
    union Cell {
        qint64 integer;
        double real;
        struct {
            std::uint32_t offset, length;
        } span;
        std::uint64_t other;
    };
    struct Column {
        std::vector<std::uint8_t> types;
        std::vector<Cell> cells;
    };
    Cell spanOf(const char* data, qsizetype size);
    void store(Column& column, int row, const QVariant& value);

    std::vector<Column> m_columns;
    std::vector<char> m_bytes;        // texts and blobs of every column
    std::vector<QVariant> m_others;   // values of type Other
    std::vector<std::uint8_t> m_removed;
};

} // namespace kelb::db
