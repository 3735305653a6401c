/*
 * Fills the result tables of three reports from the stored documents and maintains the reference
 * lists, cost prices and lower stock limits. Each report empties its table and refills it in one
 * transaction, so the table holds the last run only and a failed run leaves the earlier rows.
 * Period bounds are text, compared with the stored dates as given, and both ends belong to the
 * period. The ledger and the statistics take their SQL from builders that run nothing themselves.
 */
#include "inventory/stockqueries.h"

#include "platform/db/connection.h"

namespace kelb::inventory {

namespace {

// The goods-document lines of one goods item and range, one select per kind of document; the header gives
// the date, partner, warehouse, handler and operator. Return lines are stored negated.
const char* const kDocumentSources[] = {
    "select h.[开单日期],d.[单据号],'进货入库',h.[客户名称],d.[数量],0,h.[仓库名称],h.[经办人],h.[操作员] "
    "from [单据明细] d join [单据汇总] h on h.[单据号]=d.[单据号] where d.[商品编号]=:spbh "
    "and h.[业务类型]='采购进货' and h.[状态]='已审核' and h.[开单日期]>=:time1 and h.[开单日期]<=:time2 "
    "order by d.[编号]",
    "select h.[开单日期],d.[单据号],'退货出库',h.[客户名称],0,0-d.[数量],h.[仓库名称],h.[经办人],h.[操作员] "
    "from [单据明细] d join [单据汇总] h on h.[单据号]=d.[单据号] where d.[商品编号]=:spbh "
    "and h.[业务类型]='采购退货' and h.[开单日期]>=:time1 and h.[开单日期]<=:time2 order by d.[编号]",
    "select h.[开单日期],d.[单据号],'销售出库',h.[客户名称],0,d.[数量],h.[仓库名称],h.[经办人],h.[操作员] "
    "from [单据明细] d join [单据汇总] h on h.[单据号]=d.[单据号] where d.[商品编号]=:spbh "
    "and h.[业务类型]='商品销售' and h.[状态]='已审核' and h.[开单日期]>=:time1 and h.[开单日期]<=:time2 "
    "order by d.[编号]",
    "select h.[开单日期],d.[单据号],'销售退货',h.[客户名称],0-d.[数量],0,h.[仓库名称],h.[经办人],h.[操作员] "
    "from [单据明细] d join [单据汇总] h on h.[单据号]=d.[单据号] where d.[商品编号]=:spbh "
    "and h.[业务类型]='销售退货' and h.[开单日期]>=:time1 and h.[开单日期]<=:time2 order by d.[编号]",
};

// Transfers, losses and surpluses: the lines carry their own date and number, the header the warehouse,
// handler and operator.
struct StockSource {
    // These names go into the SQL text as they stand. The number column must have the same name in
    // both tables, since it joins line and header; the date column is read from the lines table.
    const char* lines;
    const char* header;
    const char* number;
    const char* date;
    const char* select; // the ledger columns over m (line) and h (header)
};
// A transfer shows its quantity as both in and out: 5 moved gives 5 in and 5 out, so the item's
// total is unchanged. ifnull keeps a missing warehouse name from turning the whole description
// null.
const StockSource kStockSources[] = {
    {"调拨单明细", "调拨单", "调拨单号", "调拨日期",
     "m.[调拨日期],m.[调拨单号],'从('||ifnull(h.[调出仓库],'')||')调拨到('||ifnull(h.[调入仓库],'')||')','',"
     "m.[数量],m.[数量],h.[调出仓库],h.[经办人],h.[操作员]"},
    {"报损单明细", "报损单", "报损单号", "报损日期",
     "m.[报损日期],m.[报损单号],'报损：盘点报损商品','',0,m.[数量],h.[仓库名称],h.[经办人],h.[操作员]"},
    {"报溢单明细", "报溢单", "报溢单号", "报溢日期",
     "m.[报溢日期],m.[报溢单号],'报溢：盘点报溢商品','',m.[数量],0,h.[仓库名称],h.[经办人],h.[操作员]"},
};

// The selects are matched to these nine columns by position, so each source must deliver them in
// this order. The blank at the end separates the list from the appended select.
const QString kLedgerInsert =
    QStringLiteral("insert into [库存变动明细] "
                   "([日期],[单据号],[说明],[供货商/客户],[入库数],[出库数],[仓库],[经办人],[操作员]) ");

// When no header has the line's number, min gives null and the line drops out of the join;
// orphanSql finds those numbers. The goods and date conditions of the two must therefore stay the
// same.
QString stockSourceSql(const StockSource& s) {
    // One header per number: a second header row of the same number would otherwise double the lines.
    return QStringLiteral(
               "select %1 from [%2] m join [%3] h on h.rowid=(select min(x.rowid) from [%3] x "
               "where x.[%4]=m.[%4]) where m.[商品编号]=:spbh and m.[%5]>=:time1 and m.[%5]<=:time2 "
               "order by m.[编号]")
        .arg(QString::fromUtf8(s.select), QString::fromUtf8(s.lines), QString::fromUtf8(s.header),
             QString::fromUtf8(s.number), QString::fromUtf8(s.date));
}

QString orphanSql(const StockSource& s) {
    // distinct names a document once however many of its lines match. The placeholders are
    // numbered differently from stockSourceSql: here %3 is the number column and %4 the date
    // column.
    return QStringLiteral("select distinct m.[%3] from [%1] m where m.[商品编号]=:spbh and m.[%4]>=:time1 "
                          "and m.[%4]<=:time2 and not exists (select 1 from [%2] h where h.[%3]=m.[%3]) "
                          "order by m.[%3]")
        .arg(QString::fromUtf8(s.lines), QString::fromUtf8(s.header), QString::fromUtf8(s.number),
             QString::fromUtf8(s.date));
}

} // namespace

LedgerStatements ledgerStatements(bool withStockDocuments) {
    LedgerStatements out;
    // Returns are stored negated, so their sources turn the sign: a purchase return stored as -3
    // becomes 3 out, a customer return of -2 becomes 2 in.
    for (const char* source : kDocumentSources)
        out.inserts << kLedgerInsert + QString::fromUtf8(source);
    if (withStockDocuments)
        for (const StockSource& s : kStockSources) {
            out.inserts << kLedgerInsert + stockSourceSql(s);
            out.orphans << orphanSql(s);
        }
    return out;
}

LedgerBuild BuildStockMovementLedger(db::Connection& conn, const QString& goodsCode, const QString& from,
                                     const QString& to, bool withStockDocuments) {
    // Every insert and every orphan query uses exactly these three parameters, so one set serves
    // all.
    const db::Params params{{"spbh", goodsCode}, {"time1", from}, {"time2", to}};
    const LedgerStatements statements = ledgerStatements(withStockDocuments);
    LedgerBuild build;
    conn.transaction([&] {
        conn.exec(QStringLiteral("delete from [库存变动明细]"));
        for (const QString& insert : statements.inserts)
            build.rows += conn.exec(insert, params);
        for (const QString& orphans : statements.orphans) {
            db::Statement s(conn, orphans);
            s.bind(params);
            while (s.next())
                build.leftOut << s.value(0).toString();
        }
    });
    return build;
}

QString goodsChangeStatsStatement() {
    // One row per goods code. Its name, unit and 规格型号 come from the first line met in the order
    // purchases, purchase returns, sales, customer returns, each in the order the lines were stored: the
    // grouping keeps only the smallest kind × 2^40 + line number, and that line is read back once per goods
    // item, so the year's lines are sorted as narrow rows.
    return QStringLiteral(
        "insert into [商品变动统计] "
        "([商品编号],[商品名称],[单位],[规格型号],[库存数量],[进货数量],[退货数量],"
        "[进货合计],[进货金额],[销售数量],[销售退货],[销售合计],[销售金额]) "
        "select s.c,x.[商品名称],x.[单位],x.[规格型号],ifnull(g.[库存数量],0),"
        "s.jhsl,s.thsl,s.jhhj,s.jhje,s.xssl,s.xsth,s.xshj,s.xsje from ("
        "select d.[商品编号] as c,min(h.k*1099511627776+d.[编号]) as mk,"
        "round(sum(case h.k when 1 then d.[数量] else 0 end),6) as jhsl,"
        "round(sum(case h.k when 2 then -d.[数量] else 0 end),6) as thsl,"
        "round(sum(case when h.k<=2 then d.[数量] else 0 end),6) as jhhj,"
        "round(sum(case when h.k<=2 then d.[总金额] else 0 end),6) as jhje,"
        "round(sum(case h.k when 3 then d.[数量] else 0 end),6) as xssl,"
        "round(sum(case h.k when 4 then -d.[数量] else 0 end),6) as xsth,"
        "round(sum(case when h.k>=3 then d.[数量] else 0 end),6) as xshj,"
        "round(sum(case when h.k>=3 then d.[总金额] else 0 end),6) as xsje "
        "from (select [单据号],case [业务类型] when '采购进货' then 1 when '采购退货' then 2 "
        "when '商品销售' then 3 else 4 end as k from [单据汇总] "
        "where [业务类型] in ('采购进货','采购退货','商品销售','销售退货') and [状态]='已审核' "
        "and [开单日期]>=:time1 and [开单日期]<=:time2) h join [单据明细] d on d.[单据号]=h.[单据号] "
        "where :t='' or instr(lower(d.[商品编号]),lower(:t))>0 or instr(lower(d.[商品名称]),lower(:t))>0 "
        "group by d.[商品编号]) s join [单据明细] x on x.[编号]=s.mk%1099511627776 "
        "left join [商品信息] g on g.[商品编号]=s.c order by s.c");
}

// A search of blanks is trimmed to an empty text, which lets every line through. Otherwise the
// text may stand anywhere in the goods code or name; instr takes % and _ as plain characters.
// Returns the number of goods items written.
int BuildGoodsChangeStats(db::Connection& conn, const QString& from, const QString& to,
                          const QString& search) {
    int rows = 0;
    conn.transaction([&] {
        conn.exec(QStringLiteral("delete from [商品变动统计]"));
        rows =
            conn.exec(goodsChangeStatsStatement(), {{"time1", from}, {"time2", to}, {"t", search.trimmed()}});
    });
    return rows;
}

int BuildReferenceCandidates(db::Connection& conn, ReferenceList list, const QString& from, const QString& to,
                             const std::optional<CandidateTest>& test) {
    // Holds for every row, so the tests below can be appended with "and"; without a test all goods
    // are listed.
    QString where = QStringLiteral("1");
    db::Params params{{"time1", from}, {"time2", to}};
    // Both limits are strict, joined by "or" for purchases and by "and" for returns. With x 10 and
    // y 5, net sales of 12 make a purchase candidate whatever the stock, while sales of 3 with a
    // stock of 20 make a return candidate. Goods without sales count as 0 sold, and category 0
    // sets no category limit.
    if (test) {
        if (test->categoryId != 0) {
            where += QStringLiteral(" and g.[类别编号]=:lbbh");
            params.insert("lbbh", test->categoryId);
        }
        where += list == ReferenceList::Purchase
                     ? QStringLiteral(" and (ifnull(s.q,0)>:x or g.[库存数量]<:y)")
                     : QStringLiteral(" and ifnull(s.q,0)<:x and g.[库存数量]>:y");
        params.insert("x", test->sold.toDouble());
        params.insert("y", test->stock.toDouble());
    }
    // Net sales: audited sales (itemised charges included) less customer returns, which are stored negated.
    const QString sql =
        QStringLiteral(
            "insert into [进退货商品] "
            "([商品编号],[商品名称],[所属类别],[单位],[规格型号],[批准文号],[销售数量],"
            "[库存数量]) select g.[商品编号],g.[商品名称],"
            "ifnull((select t.[商品类型] from [商品类型] t where "
            "t.[编号]=g.[类别编号]),''),g.[单位],g.[规格型号],"
            "g.[批准文号],ifnull(s.q,0),g.[库存数量] from [商品信息] g left join "
            "(select d.[商品编号] as c,round(sum(d.[数量]),6) as q from [单据汇总] h join [单据明细] d "
            "on d.[单据号]=h.[单据号] where h.[业务类型] in ('商品销售','销售退货') and h.[状态]='已审核' "
            "and h.[开单日期]>=:time1 and h.[开单日期]<=:time2 group by d.[商品编号]) s on s.c=g.[商品编号] "
            "where %1 order by g.[商品编号]")
            .arg(where);
    int rows = 0;
    conn.transaction([&] {
        // Both lists use this one table, so building one replaces the candidates of the other.
        conn.exec(QStringLiteral("delete from [进退货商品]"));
        rows = conn.exec(sql, params);
    });
    return rows;
}

QString referenceTable(ReferenceList list) {
    return list == ReferenceList::Purchase ? QStringLiteral("进货参考") : QStringLiteral("退货参考");
}

QString referenceQuantityColumn(ReferenceList list) {
    return list == ReferenceList::Purchase ? QStringLiteral("参考进货数量") : QStringLiteral("参考退货数量");
}

std::optional<qint64> findReferenceRow(db::Connection& conn, ReferenceList list, const QString& code) {
    const QVariant id = conn.scalar(
        QStringLiteral("select min([编号]) from [%1] where [商品编号]=:spbh").arg(referenceTable(list)),
        {{"spbh", code}});
    // min over no rows still returns a row, holding null, so a missing code shows as null here. If
    // the code has several rows, the lowest number is taken.
    if (!id.isValid() || id.isNull()) return std::nullopt;
    return id.toLongLong();
}

// Does not look for an existing row of the code; findReferenceRow tells a caller whether there is
// one to change instead.
void insertReferenceRow(db::Connection& conn, ReferenceList list, const ReferenceRow& row) {
    conn.exec(
        QStringLiteral("insert into [%1] ([商品编号],[商品名称],[单位],[规格型号],[批准文号],[供货商],[%2],"
                       "[当前库存数量]) values (:spbh,:spmc,:dw,:ggxh,:pzwh,:ghs,:sl,:kcsl)")
            .arg(referenceTable(list), referenceQuantityColumn(list)),
        {{"spbh", row.code},
         {"spmc", row.name},
         {"dw", row.unit},
         {"ggxh", row.spec},
         {"pzwh", row.approval},
         {"ghs", row.maker},
         {"sl", row.quantity.toDouble()},
         {"kcsl", row.stock.toDouble()}});
}

void changeReferenceQuantity(db::Connection& conn, ReferenceList list, qint64 id, const Decimal& quantity,
                             bool replace) {
    const QString table = referenceTable(list), column = referenceQuantityColumn(list);
    // Reading and writing share one transaction, so the sum written rests on the value just read.
    // A stored 10 and a quantity of 5 give 15 when added and 5 when replaced.
    conn.transaction([&] {
        Decimal value = quantity;
        if (!replace)
            value += Decimal::fromVariant(conn.scalar(
                QStringLiteral("select [%1] from [%2] where [编号]=:id").arg(column, table), {{"id", id}}));
        conn.exec(QStringLiteral("update [%1] set [%2]=:sl where [编号]=:id").arg(table, column),
                  {{"sl", value.toDouble()}, {"id", id}});
    });
}

// A code without a goods row changes nothing and returns false. SaveLossDocument reads this price
// when it saves, so a new price applies to documents saved afterwards.
bool setCostPrice(db::Connection& conn, const QString& code, const Decimal& cost) {
    int changed = 0;
    conn.transaction([&] {
        changed = conn.exec(QStringLiteral("update [商品信息] set [成本价]=:cbj where [商品编号]=:spbh"),
                            {{"cbj", cost.toDouble()}, {"spbh", code}});
    });
    return changed > 0;
}

// Reports its result as setCostPrice does: false means that no goods row has the code.
bool setLowerStockLimit(db::Connection& conn, const QString& code, const Decimal& limit) {
    int changed = 0;
    conn.transaction([&] {
        changed = conn.exec(QStringLiteral("update [商品信息] set [最低库存]=:zdkc where [商品编号]=:spbh"),
                            {{"zdkc", limit.toDouble()}, {"spbh", code}});
    });
    return changed > 0;
}

} // namespace kelb::inventory
