/*
 * Runs a query, holds its rows in memory, and writes edits of those rows back to the table they
 * came from. open() copies the result into m_store, and applyFilter() then builds m_visible, which
 * turns the row numbers callers use into positions in the store. An edit lives in m_editValues
 * until post(), which either sends it through write() at once or, in batch mode, queues it in
 * m_pending for updateBatch() or cancelBatch(). write() builds its SQL from the origin table and
 * columns recorded by open(), so changes work only for a result drawn from a single table.
 */
#include "platform/db/dataset.h"

#include "platform/core/decimal.h"
#include "platform/db/longrun.h"

#include <cmath>
#include <stdexcept>

namespace kelb::db {

namespace {
QString quoteIdent(const QString& name) {
    QString n = name;
    n.replace(']', "]]");
    return '[' + n + ']';
}

// Two numbers compare by decimal value, anything else as text with ASCII case folded. A null
// equals nothing, not even another null, so locate() cannot be used to find empty cells.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return false;
    if (isNumeric(a) && isNumeric(b)) return Decimal::fromVariant(a) == Decimal::fromVariant(b);
    return foldAscii(a.toString()) == foldAscii(b.toString());
}

// sameValue() against one value, prepared once and answered from the typed cells where that is plain.
class Locator {
public:
    explicit Locator(const QVariant& value) : m_value(value), m_numeric(isNumeric(value)) {
        if (value.isNull()) return;
        if (m_numeric) {
            m_decimal = Decimal::fromVariant(value);
            bool ok = false;
            const double d = m_decimal.toString().toDouble(&ok);
            // Decides whether integer cells can be compared as plain 64-bit integers. Below 1e15 a
            // double holds whole numbers exactly and the cast cannot overflow; the last test
            // confirms nothing was lost on the way through double. 12.0 passes and gives m_integer
            // = 12, while 12.5 fails at trunc (12 != 12.5) and stays a Decimal comparison.
            if (ok && std::fabs(d) < 1e15 && d == std::trunc(d) && Decimal(qlonglong(d)) == m_decimal) {
                m_integral = true;
                m_integer = qlonglong(d);
            }
        } else {
            // Folded once here, so that text cells can be compared on their stored bytes without
            // building a string for each row.
            m_utf8 = foldAscii(value.toString()).toUtf8();
        }
    }
    // Cell types without a shortcut, and mixed pairs such as a text cell against a number, drop
    // out of the switch to sameValue(), so the shortcuts must keep giving the same answers as that
    // function.
    bool operator()(const ColumnStore& rows, int row, int col) const {
        if (m_value.isNull()) return false;
        switch (rows.type(row, col)) {
        case ColumnStore::Null:
            return false;
        case ColumnStore::Text:
            if (!m_numeric) return equalsFoldedUtf8(rows.bytes(row, col), m_utf8);
            break;
        case ColumnStore::Integer:
            if (m_integral) return rows.integer(row, col) == m_integer;
            if (m_numeric) return Decimal(qlonglong(rows.integer(row, col))) == m_decimal;
            break;
        default:
            break;
        }
        return sameValue(rows.value(row, col), m_value);
    }

private:
    QVariant m_value;
    bool m_numeric;
    Decimal m_decimal;
    bool m_integral = false;
    qint64 m_integer = 0;
    QByteArray m_utf8;
};
} // namespace

Dataset::Dataset(Connection& conn, QString name, QString sql, QObject* parent)
    : QObject(parent), m_conn(conn), m_name(std::move(name)), m_sql(std::move(sql)) {}

// Drops the open result and the old parameters, so setParam() has to come after this call.
void Dataset::setSql(const QString& sql) {
    close();
    m_sql = sql;
    m_params.clear();
}

void Dataset::setParam(const QString& name, const QVariant& value) {
    // Params holds names without the colon, so ":spbh" and "spbh" set the same entry and the later
    // value wins.
    m_params.insert(name.startsWith(':') ? name.mid(1) : name, value);
}

void Dataset::open() {
    closeResult(false); // the storage keeps its capacity for the rows about to come
    const LongRunScope watched(m_conn);
    Statement st(m_conn, m_sql);
    st.bind(m_params);
    const int n = st.columnCount();
    QStringList fields, tables, columns;
    for (int i = 0; i < n; ++i) {
        fields << st.columnName(i);
        tables << st.originTable(i);
        columns << st.originColumn(i);
    }
    m_store.reset(n);
    sqlite3_stmt* stmt = st.handle();
    while (st.next()) m_store.appendRow(stmt);
    // The names are taken over only once the rows are read: if a step throws, the dataset stays
    // closed with no fields. They must be in place before applyFilter(), which binds the filter to
    // them.
    m_fields = std::move(fields);
    m_fieldTables = std::move(tables);
    m_fieldColumns = std::move(columns);
    m_open = true;
    applyFilter();
}

int Dataset::exec() {
    Statement st(m_conn, m_sql);
    st.bind(m_params);
    return st.exec();
}

void Dataset::close() { closeResult(true); }

// Unposted edits and queued batch changes are discarded without being written. The signals come
// last, when the state is already that of a closed dataset, and are not sent if it was closed
// before.
void Dataset::closeResult(bool releaseStorage) {
    const bool wasOpen = m_open;
    m_open = false;
    if (releaseStorage)
        m_store.release();
    else
        m_store.clearRows();
    m_rowValues = {};
    m_visible.clear();
    m_fields.clear();
    m_fieldTables.clear();
    m_fieldColumns.clear();
    m_pending.clear();
    m_editRow.reset();
    m_current = -1;
    m_eof = m_bof = true;
    if (wasOpen) {
        emit reset();
        emit currentRowChanged(-1);
    }
}

void Dataset::requery() {
    // Saved first because open() moves to the first row. The position is kept, not the record:
    // from row 9, a new result of 5 rows ends on row 4.
    const int row = m_current;
    open();
    if (row >= 0 && recordCount() > 0) setCurrentRow(std::min(row, recordCount() - 1));
}

int Dataset::fieldIndex(const QString& field) const {
    // The exact spelling goes first, so two columns that differ only in case can both be reached;
    // otherwise the first match in column order wins.
    const int exact = m_fields.indexOf(field);
    if (exact >= 0) return exact;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Dataset::fieldTable(int index) const { return m_fieldTables.value(index); }

// Out-of-range rows are clamped, which remove() relies on after deleting the last row. An empty
// set gives -1 with both end flags raised. The signal is sent even when the row stays the same.
void Dataset::setCurrentRow(int row) {
    const int n = recordCount();
    if (n == 0) {
        m_current = -1;
        m_eof = m_bof = true;
    } else {
        m_current = std::clamp(row, 0, n - 1);
        m_eof = m_bof = false;
    }
    emit currentRowChanged(m_current);
}

void Dataset::next() {
    // Stepping past the last row raises m_eof but leaves the cursor on that row and sends no
    // signal, so a loop has to test the flag rather than the row number. prior() mirrors this at
    // the front.
    if (m_current + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    setCurrentRow(m_current + 1);
}

void Dataset::prior() {
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    setCurrentRow(m_current - 1);
}

// Searches the visible rows from the first one, not from the cursor, so rows hidden by the filter
// are not found. A miss leaves the cursor where it was.
bool Dataset::locate(const QString& field, const QVariant& value) {
    const int idx = fieldIndex(field);
    if (idx < 0) throw std::invalid_argument(("unknown field " + field).toStdString());
    const Locator match(value);
    for (int r = 0; r < recordCount(); ++r) {
        if (match(m_store, sourceRow(r), idx)) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

QVariant Dataset::value(const QString& field) const {
    const int idx = fieldIndex(field);
    if (idx < 0) throw std::invalid_argument(("unknown field " + field).toStdString());
    // During an edit or append the unposted values are returned, wherever the cursor stands; the
    // overload taking row and column reads the store instead.
    if (m_editRow) return m_editValues.at(idx);
    if (m_current < 0 || m_current >= recordCount()) throw std::out_of_range("dataset has no current row");
    return m_store.value(sourceRow(m_current), idx);
}

QVariant Dataset::value(int row, int column) const {
    const int src = sourceRow(row);
    if (column < 0 || column >= m_store.columnCount()) throw std::out_of_range("no such field");
    return m_store.value(src, column);
}

const QVector<QVariant>& Dataset::rowValues(int row) const {
    // One buffer serves all calls: the returned reference shows the new row after the next call
    // and is emptied when the result closes.
    m_rowValues = m_store.row(sourceRow(row));
    return m_rowValues;
}

void Dataset::edit() {
    if (m_current < 0) throw std::out_of_range("dataset has no current row");
    // The row is remembered apart from the cursor, so moving the cursor before post() does not
    // redirect the edit.
    m_editRow = m_current;
    m_appending = false;
    m_editValues = m_store.row(sourceRow(m_current));
}

void Dataset::append() {
    if (!m_open) throw std::logic_error("dataset is not open");
    // -1 stands for a row that is not in the store yet; it only makes m_editRow count as set, and
    // post() goes by m_appending instead of using it as a row.
    m_editRow = -1;
    m_appending = true;
    m_editValues = QVector<QVariant>(m_fields.size());
}

void Dataset::setValue(const QString& field, const QVariant& value) {
    // Setting a value with no edit under way starts one on the current row.
    if (!m_editRow) edit();
    const int idx = fieldIndex(field);
    if (idx < 0) throw std::invalid_argument(("unknown field " + field).toStdString());
    m_editValues[idx] = value;
}

void Dataset::cancel() {
    m_editRow.reset();
    m_appending = false;
}

void Dataset::post() {
    if (!m_editRow) return;
    if (m_appending) {
        // rowCount() is the position the new row will take when it is appended below. Writing
        // comes before appending, so a failed insert leaves store and edit as they were, and
        // write() can put a generated key into m_editValues first.
        Pending p{Pending::Insert, m_store.rowCount(), {}};
        if (m_batch)
            m_pending.push_back(p);
        else
            write(p, m_editValues);
        m_store.appendRow(m_editValues);
        m_editRow.reset();
        m_appending = false;
        applyFilter();
        // applyFilter() has moved the cursor to the first row; this brings it to the new one, the
        // last in the store. If the filter hides the new row, the cursor stays on the first.
        for (int r = 0; r < recordCount(); ++r)
            if (sourceRow(r) == m_store.rowCount() - 1) setCurrentRow(r);
        return;
    }
    const int visible = *m_editRow;
    const int src = sourceRow(visible);
    Pending p{Pending::Update, src, m_store.row(src)};
    if (m_batch) {
        bool known = false;
        // A row already queued as an insert or update gets no second entry. The first entry keeps
        // the oldest values and updateBatch() reads the latest from the store, so changing 10 to
        // 12 and then to 15 is written as one update from 10 to 15.
        for (const Pending& q : m_pending) known = known || (q.source == src && q.kind != Pending::Delete);
        if (!known) m_pending.push_back(p);
    } else {
        write(p, m_editValues);
    }
    m_store.setRow(src, m_editValues);
    m_editRow.reset();
    // The filter is not applied again here, so an edited row stays visible even if it no longer
    // matches.
    emit rowChanged(visible);
}

void Dataset::remove() {
    if (m_current < 0) throw std::out_of_range("dataset has no current row");
    const int src = sourceRow(m_current);
    Pending p{Pending::Delete, src, m_store.row(src)};
    QVector<QVariant> none;
    if (m_batch)
        m_pending.push_back(p);
    else
        write(p, none);
    // The row keeps its place in the storage (pending entries refer to positions) but leaves the
    // visible set.
    m_store.setRemoved(src, true);
    // applyFilter() goes to the first row, so the position is restored afterwards: the row after
    // the deleted one moves into its place. Deleting row 4 of rows 0 to 4 ends on row 3 through
    // the clamp.
    const int keep = m_current;
    applyFilter();
    setCurrentRow(keep);
}

void Dataset::updateBatch() {
    if (m_pending.empty()) return;
    // Entries are written in the order they were made, all or none. An exception skips the clear()
    // below, so the queue survives a failed save.
    m_conn.transaction([&] {
        for (const Pending& p : m_pending) {
            QVector<QVariant> values;
            if (p.kind != Pending::Delete) values = m_store.row(p.source);
            write(p, values);
            if (p.kind == Pending::Insert) m_store.setRow(p.source, values); // its new key
        }
    });
    m_pending.clear();
}

void Dataset::cancelBatch() {
    // Goes backwards because one row can have several entries. For a row updated and then deleted,
    // undoing the delete restores the edited values and undoing the update then restores the
    // original ones; for a row inserted and then deleted, the insert's undo comes last and keeps
    // it hidden.
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
        if (it->kind == Pending::Insert) {
            m_store.setRemoved(it->source, true);
        } else {
            m_store.setRow(it->source, it->oldValues);
            m_store.setRemoved(it->source, false);
        }
    }
    m_pending.clear();
    applyFilter();
}

// On a closed dataset the filter is only stored, and open() binds it. It stays in force across
// later opens until replaced or removed with an empty optional.
void Dataset::setFilter(std::optional<Filter> filter) {
    if (filter && m_open) filter->bind(m_fields); // report an unknown column before anything changes
    m_filter = std::move(filter);
    if (m_open) applyFilter();
}

// Positions are collected in ascending order, so visible rows keep the order of the query: with
// position 1 of three hidden, m_visible is {0, 2}. reset goes out before the cursor signal, so
// listeners learn of the new row set before the new current row.
void Dataset::applyFilter() {
    m_visible.clear();
    const int n = m_store.rowCount();
    m_visible.reserve(n);
    if (m_filter) {
        const Filter::Bound bound = m_filter->bind(m_fields);
        for (int i = 0; i < n; ++i)
            if (!m_store.isRemoved(i) && bound.matches(m_store, i)) m_visible.push_back(i);
    } else {
        for (int i = 0; i < n; ++i)
            if (!m_store.isRemoved(i)) m_visible.push_back(i);
    }
    emit reset();
    setCurrentRow(0);
}

QString Dataset::targetTable() const {
    QString table;
    for (const QString& t : m_fieldTables) {
        // Expressions have no origin table; they do not prevent writing, but a result made only of
        // them is refused below.
        if (t.isEmpty()) continue;
        if (table.isEmpty())
            table = t;
        else if (table != t)
            throw DbError(QStringLiteral("数据集 %1 取自多个表，不能修改").arg(m_name));
    }
    if (table.isEmpty()) throw DbError(QStringLiteral("数据集 %1 不能修改").arg(m_name));
    return table;
}

QStringList Dataset::keyColumns(const QString& table) const {
    // The table's primary key when the dataset holds all of it, else every column it holds of the table.
    QStringList pk;
    Statement st(m_conn, QStringLiteral("pragma table_info(%1)").arg(quoteIdent(table)));
    QVector<QPair<int, QString>> keyed;
    // Column 5 of table_info is the column's place in the primary key, counted from 1, or 0
    // outside it; column 1 is its name. Sorting by place puts a composite key in its declared
    // order.
    while (st.next())
        if (st.value(5).toInt() > 0) keyed.append({st.value(5).toInt(), st.value(1).toString()});
    std::sort(keyed.begin(), keyed.end());
    for (const auto& k : keyed) pk << k.second;
    // Starts false for a table without a primary key, which then takes the fallback.
    bool all = !pk.isEmpty();
    for (const QString& k : pk) all = all && m_fieldColumns.contains(k);
    if (all) return pk;
    QStringList cols;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fieldTables[i] == table) cols << m_fieldColumns[i];
    return cols;
}

// newValues is also an output: an insert stores the key made by the engine in it, and post() and
// updateBatch() carry that into the store.
void Dataset::write(const Pending& p, QVector<QVariant>& newValues) {
    const QString table = targetTable();
    Params params;
    auto whereKey = [&](const QVector<QVariant>& old) {
        QStringList terms;
        const QStringList keys = keyColumns(table);
        for (int k = 0; k < keys.size(); ++k) {
            const int idx = m_fieldColumns.indexOf(keys[k]);
            // "is" instead of "=" because a null old value has to match a null column, which "="
            // never does. The k names stay apart from the v names of new values, so an update can
            // change a key: it sets :v0 while looking the row up by the old :k0.
            terms << QStringLiteral("%1 is :k%2").arg(quoteIdent(keys[k])).arg(k);
            params.insert(QStringLiteral("k%1").arg(k), old.at(idx));
        }
        return terms.join(" and ");
    };
    if (p.kind == Pending::Insert) {
        QStringList cols, names;
        for (int i = 0; i < m_fields.size(); ++i) {
            // Null fields are left out, so the engine applies the column's default or generates
            // the key. If nothing remains, the "default values" form is used, as an empty column
            // list is not valid SQL.
            if (m_fieldTables[i] != table || newValues.at(i).isNull()) continue;
            cols << quoteIdent(m_fieldColumns[i]);
            names << QStringLiteral(":v%1").arg(i);
            params.insert(QStringLiteral("v%1").arg(i), newValues.at(i));
        }
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("insert into %1 default values").arg(quoteIdent(table))
                                : QStringLiteral("insert into %1 (%2) values (%3)")
                                      .arg(quoteIdent(table), cols.join(','), names.join(','));
        m_conn.exec(sql, params);
        // The table's INTEGER PRIMARY KEY, when the dataset holds it and it was left to the engine.
        const QStringList keys = keyColumns(table);
        if (keys.size() == 1) {
            const int idx = m_fieldColumns.indexOf(keys[0]);
            // Confirms that the key column really is the rowid before taking the new id for it.
            // For an INTEGER PRIMARY KEY the two are equal and the query yields 1; for a text key
            // left null, the comparison gives null, toInt() gives 0 and the field stays null.
            if (idx >= 0 && m_fieldTables[idx] == table && newValues.at(idx).isNull() &&
                m_conn.scalar(QStringLiteral("select typeof(rowid) = 'integer' and rowid = %1 from %2 where rowid = :r")
                                  .arg(quoteIdent(keys[0]), quoteIdent(table)),
                              {{"r", m_conn.lastInsertId()}})
                        .toInt() == 1)
                newValues[idx] = m_conn.lastInsertId();
        }
        return;
    }
    if (p.kind == Pending::Delete) {
        const QString where = whereKey(p.oldValues);
        // When keyColumns() fell back to the held columns, several identical rows can match; the
        // limit touches just one. SQLite accepts limit here only when built with
        // SQLITE_ENABLE_UPDATE_DELETE_LIMIT.
        m_conn.exec(QStringLiteral("delete from %1 where %2 limit 1").arg(quoteIdent(table), where), params);
        return;
    }
    QStringList sets;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fieldTables[i] != table) continue;
        const QVariant& a = p.oldValues.at(i);
        const QVariant& b = newValues.at(i);
        // Only changed columns are set. Comparing nullness separately makes a change from null to
        // empty text or zero count as a change.
        if (a.isNull() == b.isNull() && a == b) continue;
        sets << QStringLiteral("%1=:v%2").arg(quoteIdent(m_fieldColumns[i])).arg(i);
        params.insert(QStringLiteral("v%1").arg(i), b);
    }
    // An edit that changed nothing runs no statement.
    if (sets.isEmpty()) return;
    const QString where = whereKey(p.oldValues);
    m_conn.exec(QStringLiteral("update %1 set %2 where %3 limit 1").arg(quoteIdent(table), sets.join(','), where),
                params);
}

} // namespace kelb::db
