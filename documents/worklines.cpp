/*
 * Edits, numbers, copies and reads document lines that sit in a work table behind a db::Dataset.
 * Changes that go through row after row run in one transaction, and when it fails the dataset is
 * queried again before the exception goes on. Single lines are written by column name, but staged
 * lines are copied by position, so both work tables need the same column order. The remaining
 * functions look up batch stock and purchase defaults and tidy the text of the year and month
 * boxes.
 */
#include "documents/worklines.h"

#include "platform/ui/currencyedit.h"
#include "platform/ui/prompt.h"

#include <algorithm>

namespace kelb::documents {

// The amount is read before the delete, because afterwards the cursor no longer stands on that
// line. The boxes change only after the transaction has succeeded, so a failed delete leaves the
// totals alone.
void DeleteLineAndRenumber(db::Dataset& lines, ui::CurrencyEdit* due, ui::CurrencyEdit* paid) {
    if (!lines.isOpen() || lines.isEmpty()) return;
    if (!ui::confirm(QStringLiteral("是否要删除该商品信息？"))) return;
    // Work tables of stock documents have no amounts; only a caller with a due box reads one.
    const Decimal amount = due ? Decimal::fromVariant(lines.value(QStringLiteral("总金额"))) : Decimal();
    try {
        lines.connection().transaction([&] {
            lines.remove();
            int number = 1;
            for (lines.first(); !lines.eof(); lines.next()) {
                lines.edit();
                lines.setValue(QStringLiteral("序号"), number++);
                lines.post();
            }
        });
    } catch (...) {
        // The rows held by the dataset no longer match the rolled-back table.
        lines.requery();
        throw;
    }
    if (due) {
        // With 100 due and a line of 30 both boxes end at 70. The paid box is overwritten whatever
        // it held, and takes its value from the due box so that the two agree.
        due->setValue(due->value() - amount);
        if (paid) paid->setValue(due->value());
    }
}

BatchStock LookupBatchStock(db::Connection& conn, const QString& goodsCode, const QString& warehouse,
                            const QString& batch) {
    BatchStock result;
    // Only the batch is trimmed; goods code and warehouse are compared as given.
    const QString trimmed = batch.trimmed();
    if (trimmed.isEmpty() || warehouse.isEmpty()) return result;
    db::Statement st(
        conn, "select [库存数量],[有效期至] from [批号库存] where [商品编号]=:spbh and [产品批号]=:cpph "
              "and [仓库名称]=:ckmc");
    st.bind({{"spbh", goodsCode}, {"cpph", trimmed}, {"ckmc", warehouse}});
    if (st.next()) {
        result.stock = Decimal::fromVariant(st.value(0));
        result.expiry = st.value(1).toString();
    }
    return result;
}

void EmptyWorkTable(db::Dataset& lines) {
    // The dataset's text names its one table: "select * from [临时单据]".
    const QString& sql = lines.sql();
    // The 6 is the length of "from [". In "select * from [临时单据]" the match is at 9, so the name
    // starts at 15 and runs to the bracket at 19. The dataset's text must contain exactly this
    // lower-case form with one space.
    const qsizetype from = sql.indexOf(QStringLiteral("from [")) + 6;
    const QString table = sql.mid(from, sql.indexOf(QLatin1Char(']'), from) - from);
    lines.close();
    lines.connection().exec(QStringLiteral("delete from [%1]").arg(table));
    lines.open();
}

std::vector<DocumentLine> ReadWorkLines(const db::Dataset& lines) {
    std::vector<DocumentLine> result;
    if (!lines.isOpen()) return result;
    // Field positions are looked up once, not per row. 序号 is not read: the order of the result
    // stands for it.
    const int code = lines.fieldIndex("商品编号"), name = lines.fieldIndex("商品名称"),
              spec = lines.fieldIndex("规格型号"), unit = lines.fieldIndex("单位"),
              price = lines.fieldIndex("单价"), qty = lines.fieldIndex("数量"),
              amount = lines.fieldIndex("总金额"), batch = lines.fieldIndex("产品批号"),
              expiry = lines.fieldIndex("有效期至");
    result.reserve(size_t(lines.recordCount()));
    for (int r = 0; r < lines.recordCount(); ++r) {
        DocumentLine l;
        l.goodsCode = lines.value(r, code).toString();
        l.goodsName = lines.value(r, name).toString();
        l.spec = lines.value(r, spec).toString();
        l.unit = lines.value(r, unit).toString();
        l.price = Decimal::fromVariant(lines.value(r, price));
        l.quantity = Decimal::fromVariant(lines.value(r, qty));
        l.amount = Decimal::fromVariant(lines.value(r, amount));
        l.batch = lines.value(r, batch).toString();
        l.expiry = lines.value(r, expiry).toString();
        result.push_back(std::move(l));
    }
    return result;
}

Decimal AppendStagedLines(db::Dataset& staged, db::Dataset& lines) {
    Decimal sum;
    if (!staged.isOpen() || !lines.isOpen()) return sum;
    // Counted before the loop because each append adds a row: with 3 lines present, staged 1 and 2
    // become 4 and 5, while counting inside the loop would make the second one 6.
    const int before = lines.recordCount();
    // The smaller field count keeps the copy within both tables.
    const int columns = std::min<int>(int(staged.fields().size()), int(lines.fields().size()));
    const int amount = staged.fieldIndex("总金额");
    try {
        lines.connection().transaction([&] {
            for (int r = 0; r < staged.recordCount(); ++r) {
                lines.append();
                lines.setValue(lines.fields()[0], staged.value(r, 0).toInt() + before);
                for (int c = 1; c < columns; ++c)
                    lines.setValue(lines.fields()[c], staged.value(r, c));
                lines.post();
                sum += Decimal::fromVariant(staged.value(r, amount));
            }
        });
    } catch (...) {
        lines.requery();
        throw;
    }
    return sum;
}

// A rewrite leaves the line number and the goods columns alone, so the cursor must already stand
// on the line to change.
void WriteWorkLine(db::Dataset& lines, const DocumentLine& line, bool rewrite) {
    if (rewrite) {
        lines.edit();
    } else {
        // Taken before append() so that the new row does not count itself: two rows give number 3.
        const int number = lines.recordCount() + 1;
        lines.append();
        lines.setValue("序号", number);
        lines.setValue("商品名称", line.goodsName);
        lines.setValue("单位", line.unit);
        lines.setValue("规格型号", line.spec);
        lines.setValue("商品编号", line.goodsCode);
    }
    lines.setValue("单价", line.price.toVariant());
    lines.setValue("数量", line.quantity.toVariant());
    lines.setValue("总金额", line.amount.toVariant());
    lines.setValue("产品批号", line.batch);
    lines.setValue("有效期至", line.expiry);
    lines.post();
}

// Starts from defaults, such as "2026" and "03" for a day in March 2024, and lets an earlier
// purchase replace all three values.
PurchaseLineDefaults purchaseLineDefaults(db::Connection& conn, const QString& goodsCode,
                                          const QDate& today) {
    PurchaseLineDefaults d;
    d.year = QStringLiteral("%1").arg(today.year() + 2, 4, 10, QLatin1Char('0'));
    d.month = QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'));
    // The newest document date wins, and among lines of the same date the highest 编号.
    db::Statement st(conn, "select d.[产品批号],d.[有效期至] from [单据明细] d join [单据汇总] h on "
                           "h.[单据号]=d.[单据号] where d.[商品编号]=:spbh and h.[业务类型]='采购进货' "
                           "order by h.[开单日期] desc,d.[编号] desc limit 1");
    st.bind({{"spbh", goodsCode}});
    if (st.next()) {
        const QString expiry = st.value(1).toString();
        d.batch = st.value(0).toString();
        // Cuts "2026-08" into "2026" and "08" by position. A stored line with an empty expiry
        // leaves both texts empty, not at the defaults.
        d.year = expiry.mid(0, 4);
        d.month = expiry.mid(5, 2);
    }
    return d;
}

// Text that is not a number converts to 0 and so also becomes 2010. No century is added: "24"
// becomes "0024".
QString normaliseYearText(const QString& text) {
    int year = text.trimmed().isEmpty() ? 0 : text.trimmed().toInt();
    if (year == 0) year = 2010;
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

// Empty text, "0" and text that is not a number all give "01"; "15" gives "12".
QString normaliseMonthText(const QString& text) {
    const int month = std::clamp(text.trimmed().isEmpty() ? 0 : text.trimmed().toInt(), 1, 12);
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace kelb::documents
