/*
 * Loads query results into typed cells kept by column, and makes QVariants from them again on
 * demand. Both ways to append a row make room with addRow() first and then write each cell through
 * put(), while text and blob bytes go into shared chunks by way of copyBytes(). A cell holds just
 * a number, a span into the chunks or an index into m_others, so its type has to be read before
 * the union. reset() must set the column count before rows are appended.
 */
#include "platform/db/datasetcolumns.h"

#include "platform/db/connection.h"

#include <cstring>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace kelb::db {

void ColumnStore::reset(int columns) {
    m_columns.resize(columns); // the blocks of the columns that stay are kept
    m_rows = 0;
    // Filling starts over in the first chunk, so spans of the old rows lose their meaning;
    // m_chunks itself is left alone for reuse.
    m_chunk = 0;
    m_used = 0;
    m_others.clear();
    m_removed.clear();
}

void ColumnStore::release() {
    // Swapping with an empty vector gives the memory back, which clear() does not promise. The
    // column count goes too, so reset() has to come before the next row.
    std::vector<Column>().swap(m_columns);
    std::vector<std::unique_ptr<char[]>>().swap(m_chunks);
    std::vector<QVariant>().swap(m_others);
    std::vector<std::uint8_t>().swap(m_removed);
    m_rows = 0;
    m_chunk = 0;
    m_used = 0;
}

void ColumnStore::addRow() {
    // Rows grow one at a time, so at most one new block per column is due: row 4095 still lies in
    // block 0, row 4096 opens block 1.
    const size_t blockIndex = size_t(m_rows) >> kRowBits;
    for (Column& c : m_columns)
        if (c.blocks.size() <= blockIndex) c.blocks.push_back(std::make_unique_for_overwrite<Block>());
    m_removed.push_back(0);
    ++m_rows;
}

bool ColumnStore::copyBytes(const char* data, qsizetype size, Cell& cell) {
    constexpr std::uint32_t chunkSize = 1u << kChunkBits;
    if (size > qsizetype(chunkSize)) return false;
    // A value is never split across chunks, since bytes() returns one continuous view; what is
    // left of the old chunk stays unused.
    if (m_chunks.empty() || m_used + std::uint32_t(size) > chunkSize) {
        if (!m_chunks.empty()) ++m_chunk;
        m_used = 0;
        // The 32-bit offset leaves 12 bits for the chunk number, so 4096 chunks of 1 MiB can be
        // addressed.
        if (m_chunk >= (size_t(1) << (32 - kChunkBits))) throw DbError(QStringLiteral("查询结果过大"));
        if (m_chunk >= m_chunks.size()) m_chunks.push_back(std::make_unique_for_overwrite<char[]>(chunkSize));
    }
    if (size > 0) std::memcpy(m_chunks[m_chunk].get() + m_used, data, size_t(size));
    // Chunk 2, position 5 gives 2 << 20 | 5 = 2097157. With length 0, bytes() ignores the offset.
    cell.span = {std::uint32_t(m_chunk << kChunkBits) | m_used, std::uint32_t(size)};
    m_used += std::uint32_t(size);
    return true;
}

void ColumnStore::appendRow(sqlite3_stmt* stmt) {
    const int row = m_rows;
    addRow();
    const int n = int(m_columns.size());
    for (int i = 0; i < n; ++i) {
        // The cell's value once, then read through it: one column lookup per cell instead of one per call.
        // The connection has no mutex (one thread), so the value needs none either.
        sqlite3_value* v = sqlite3_column_value(stmt, i);
        Cell c;
        c.integer = 0;
        Type type = Null;
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            c.integer = sqlite3_value_int64(v);
            type = Integer;
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_value_double(v);
            type = Real;
            break;
        case SQLITE_TEXT: {
            // The text is fetched before its size, because fetching may convert it to UTF-8 and
            // the byte count must be that of the converted text.
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const int size = sqlite3_value_bytes(v);
            if (copyBytes(p, size, c)) {
                type = Text;
            } else {
                c.other = m_others.size();
                m_others.emplace_back(QString::fromUtf8(p, size));
                type = Other;
            }
            break;
        }
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
            const int size = sqlite3_value_bytes(v);
            if (copyBytes(p, size, c)) {
                type = Blob;
            } else {
                c.other = m_others.size();
                m_others.emplace_back(QByteArray(p, size));
                type = Other;
            }
            break;
        }
        default:
            break;
        }
        put(row, i, type, c);
    }
}

void ColumnStore::store(int row, int column, const QVariant& v) {
    Cell c;
    c.integer = 0;
    // Other is the fallback that keeps a value's exact type: a QVariant holding an int, or a null
    // QString, comes back as it was given.
    Type t = Other;
    if (!v.isValid()) {
        t = Null;
    } else if (v.typeId() == QMetaType::LongLong) {
        c.integer = v.toLongLong();
        t = Integer;
    } else if (v.typeId() == QMetaType::Double) {
        c.real = v.toDouble();
        t = Real;
    } else if (v.typeId() == QMetaType::QString && !static_cast<const QString*>(v.constData())->isNull()) {
        const QByteArray utf8 = v.toString().toUtf8();
        if (copyBytes(utf8.constData(), utf8.size(), c)) t = Text;
    }
    if (t == Other) {
        c.other = m_others.size();
        m_others.push_back(v);
    }
    put(row, column, t, c);
}

void ColumnStore::appendRow(const QVector<QVariant>& values) {
    const int row = m_rows;
    addRow();
    // A list shorter than the column count yields invalid QVariants here, stored as Null.
    for (int i = 0; i < int(m_columns.size()); ++i) store(row, i, values.value(i));
}

void ColumnStore::setRow(int row, const QVector<QVariant>& values) {
    // New texts and Other values are added behind the existing ones; the replaced ones keep their
    // space until reset() or release().
    for (int i = 0; i < int(m_columns.size()); ++i) store(row, i, values.value(i));
}

QVariant ColumnStore::value(int row, int column) const {
    switch (type(row, column)) {
    case Integer:
        return QVariant(qlonglong(integer(row, column)));
    case Real:
        return QVariant(real(row, column));
    case Text:
        return QVariant(QString::fromUtf8(bytes(row, column)));
    case Blob: {
        const QByteArrayView b = bytes(row, column);
        return QVariant(QByteArray(b.data(), b.size()));
    }
    case Other:
        return other(row, column);
    default:
        return QVariant();
    }
}

QVector<QVariant> ColumnStore::row(int r) const {
    QVector<QVariant> values(columnCount());
    for (int i = 0; i < columnCount(); ++i) values[i] = value(r, i);
    return values;
}

} // namespace kelb::db
