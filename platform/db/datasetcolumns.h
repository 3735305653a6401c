#pragma once
// The rows a dataset holds, stored by column in typed storage: integers and reals as themselves, texts as
// their UTF-8 bytes in one buffer. Values are made only when asked for, so loading a result costs little
// more than the engine's own stepping, and filters test the typed cells without building QVariants.
#include <QByteArrayView>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace kelb::db {

class ColumnStore {
public:
    // What a cell holds. Other keeps a value exactly as it was given: one set by the program (an edit) whose
    // type the engine has no storage for, or a text too long for the shared text blocks.
    enum Type : std::uint8_t { Null, Integer, Real, Text, Blob, Other };

    // Drops every row and sets the number of columns; the storage keeps its blocks for the next result.
    void reset(int columns);
    // Drops every row, keeping the columns and the blocks.
    void clearRows() { reset(columnCount()); }
    // Drops every row and frees the storage.
    void release();

    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }

    // Appends the current row of a stepped statement (every column of it).
    void appendRow(sqlite3_stmt* stmt);
    // Appends a row of values (one per column), or replaces the values of a row.
    void appendRow(const QVector<QVariant>& values);
    void setRow(int row, const QVector<QVariant>& values);
    // A removed row keeps its place (pending changes refer to positions) but is no longer shown.
    bool isRemoved(int row) const { return m_removed[row] != 0; }
    void setRemoved(int row, bool removed) { m_removed[row] = removed ? 1 : 0; }

    Type type(int row, int column) const { return Type(block(row, column).types[row & kRowMask]); }
    qint64 integer(int row, int column) const { return cell(row, column).integer; }
    double real(int row, int column) const { return cell(row, column).real; }
    // The UTF-8 bytes of a Text cell (the raw bytes of a Blob).
    QByteArrayView bytes(int row, int column) const {
        const Cell& c = cell(row, column);
        if (c.span.length == 0) return QByteArrayView("", 0);
        return QByteArrayView(m_chunks[c.span.offset >> kChunkBits].get() + (c.span.offset & kChunkMask),
                              c.span.length);
    }
    const QVariant& other(int row, int column) const { return m_others[cell(row, column).other]; }

    // The cell as a value: NULL ↔ invalid QVariant, INTEGER ↔ qlonglong, REAL ↔ double, TEXT ↔ QString,
    // BLOB ↔ QByteArray, and a value set by the program as it was set.
    QVariant value(int row, int column) const;
    QVector<QVariant> row(int row) const;

private:
    // Rows are kept in blocks and texts in chunks of fixed size, so that loading never moves what it has
    // loaded, and a result replacing another reuses the memory the other one had.
    static constexpr int kRowBits = 12;
    static constexpr int kRowMask = (1 << kRowBits) - 1;
    static constexpr int kChunkBits = 20;
    static constexpr std::uint32_t kChunkMask = (1u << kChunkBits) - 1;

    union Cell {
        qint64 integer;
        double real;
        struct {
            std::uint32_t offset, length; // offset: chunk << kChunkBits | position in the chunk
        } span;
        std::uint64_t other;
    };
    struct Block {
        std::uint8_t types[1 << kRowBits];
        Cell cells[1 << kRowBits];
    };
    struct Column {
        std::vector<std::unique_ptr<Block>> blocks;
    };
    const Block& block(int row, int column) const { return *m_columns[column].blocks[row >> kRowBits]; }
    const Cell& cell(int row, int column) const { return block(row, column).cells[row & kRowMask]; }
    // Makes room for row `m_rows` in every column.
    void addRow();
    void put(int row, int column, Type type, Cell cell) {
        Block& b = *m_columns[column].blocks[row >> kRowBits];
        b.types[row & kRowMask] = type;
        b.cells[row & kRowMask] = cell;
    }
    // Copies bytes into the text chunks; false when they are too long for a chunk.
    bool copyBytes(const char* data, qsizetype size, Cell& cell);
    void store(int row, int column, const QVariant& value);

    std::vector<Column> m_columns;
    int m_rows = 0;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    size_t m_chunk = 0;     // the chunk being filled
    std::uint32_t m_used = 0; // bytes used in it
    std::vector<QVariant> m_others; // values of type Other
    std::vector<std::uint8_t> m_removed;
};

} // namespace kelb::db
