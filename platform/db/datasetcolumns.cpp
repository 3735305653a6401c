#include "platform/db/datasetcolumns.h"

#include "platform/db/connection.h"

#include <cstring>
#include <limits>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace kelb::db {

void ColumnStore::reset(int columns) {
    m_columns.resize(columns);
    for (Column& c : m_columns) {
        c.types.clear();
        c.cells.clear();
    }
    m_bytes.clear();
    m_others.clear();
    m_removed.clear();
}

void ColumnStore::release() {
    std::vector<Column>().swap(m_columns);
    std::vector<char>().swap(m_bytes);
    std::vector<QVariant>().swap(m_others);
    std::vector<std::uint8_t>().swap(m_removed);
}

void ColumnStore::reserve(int rows, size_t textBytes) {
    for (Column& c : m_columns) {
        c.types.reserve(rows);
        c.cells.reserve(rows);
    }
    m_removed.reserve(rows);
    m_bytes.reserve(textBytes);
}

ColumnStore::Cell ColumnStore::spanOf(const char* data, qsizetype size) {
    const size_t at = m_bytes.size();
    if (at + size_t(size) > std::numeric_limits<std::uint32_t>::max())
        throw DbError(QStringLiteral("查询结果过大"));
    m_bytes.insert(m_bytes.end(), data, data + size);
    Cell c;
    c.span = {std::uint32_t(at), std::uint32_t(size)};
    return c;
}

void ColumnStore::appendRow(sqlite3_stmt* stmt) {
    const int n = int(m_columns.size());
    for (int i = 0; i < n; ++i) {
        Column& col = m_columns[i];
        Cell c;
        c.integer = 0;
        const int t = sqlite3_column_type(stmt, i);
        switch (t) {
        case SQLITE_INTEGER:
            c.integer = sqlite3_column_int64(stmt, i);
            col.types.push_back(Integer);
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_column_double(stmt, i);
            col.types.push_back(Real);
            break;
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            c = spanOf(p, sqlite3_column_bytes(stmt, i));
            col.types.push_back(Text);
            break;
        }
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
            const int size = sqlite3_column_bytes(stmt, i);
            c = spanOf(p ? p : "", size);
            col.types.push_back(Blob);
            break;
        }
        default:
            col.types.push_back(Null);
        }
        col.cells.push_back(c);
    }
    m_removed.push_back(0);
}

void ColumnStore::store(Column& col, int row, const QVariant& v) {
    Cell c;
    c.integer = 0;
    Type t;
    if (!v.isValid()) {
        t = Null;
    } else if (v.typeId() == QMetaType::LongLong) {
        c.integer = v.toLongLong();
        t = Integer;
    } else if (v.typeId() == QMetaType::Double) {
        c.real = v.toDouble();
        t = Real;
    } else if (v.typeId() == QMetaType::QString && !v.isNull() &&
               !static_cast<const QString*>(v.constData())->isNull()) {
        const QByteArray utf8 = v.toString().toUtf8();
        c = spanOf(utf8.constData(), utf8.size());
        t = Text;
    } else {
        c.other = m_others.size();
        m_others.push_back(v);
        t = Other;
    }
    if (row == int(col.types.size())) {
        col.types.push_back(t);
        col.cells.push_back(c);
    } else {
        col.types[row] = t;
        col.cells[row] = c;
    }
}

void ColumnStore::appendRow(const QVector<QVariant>& values) {
    const int row = rowCount();
    for (int i = 0; i < int(m_columns.size()); ++i) store(m_columns[i], row, values.value(i));
    m_removed.push_back(0);
}

void ColumnStore::setRow(int row, const QVector<QVariant>& values) {
    for (int i = 0; i < int(m_columns.size()); ++i) store(m_columns[i], row, values.value(i));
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
