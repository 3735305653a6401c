/*
 * Stores a warehouse count as a header with lines and later carries it into batch, warehouse and
 * goods stock. The first save and a resave both write their lines through insertLines, which
 * refuses a batch counted twice. The header's state steers the rest: resaving and correcting read
 * it again inside their own transaction, and a correction ends by marking it applied, so it can
 * succeed only once per stocktaking.
 */
#include "inventory/stocktaking.h"

#include "platform/db/filter.h"

#include <QHash>
#include <QSet>

namespace kelb::inventory {

namespace {

// One hook for the whole process, handed out by reference so the setter can replace it. It starts
// empty, and calling an empty std::function throws, hence the test before the call.
std::function<void()>& correctionHook() {
    static std::function<void()> hook;
    return hook;
}

// Year first and zero-padded, as 2024-03-05, so dates kept as text compare in calendar order.
QString day(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// The stored state of a stocktaking; empty when it does not exist.
struct StoredHeader {
    bool exists = false;
    QString date;
    QString warehouse;
    QString state;
};

StoredHeader readHeader(db::Connection& conn, const QString& number) {
    db::Statement st(conn, "select [盘点时间],[盘点仓库],[盘点状态] from [盘点单] where [盘点单号]=:pddh");
    st.bind({{"pddh", number}});
    StoredHeader h;
    if (st.next()) {
        h.exists = true;
        h.date = st.value(0).toString();
        h.warehouse = st.value(1).toString();
        h.state = st.value(2).toString();
    }
    return h;
}

void insertLines(db::Connection& conn, const QString& number, const QString& date, const QString& warehouse,
                 std::vector<CountedBatch> lines) {
    // lines is the function's own copy, so the caller's order is untouched. The order of equal
    // keys does not matter, because the check below refuses them.
    std::sort(lines.begin(), lines.end(), [](const CountedBatch& a, const CountedBatch& b) {
        const QString ka = db::foldAscii(a.goodsCode), kb = db::foldAscii(b.goodsCode);
        if (ka != kb) return ka < kb;
        return db::foldAscii(a.batch) < db::foldAscii(b.batch);
    });
    db::Statement st(conn,
                     "insert into [盘点商品] ([盘点单号],[盘点时间],[商品编号],[商品名称],[单位],[规格型号],"
                     "[产品批号],[有效期至],[盘点数量],[库存数量],[数量差值],[仓库名称],[盘点]) values "
                     "(:pddh,:pdsj,:spbh,:spmc,:dw,:ggxh,:cpph,:yxqz,:pdsl,:kcsl,:slcz,:ckmc,0)");
    QSet<QString> seen;
    for (const CountedBatch& l : lines) {
        // The zero character keeps the two parts apart: without it code A1 with batch 23 and code
        // A12 with batch 3 would share the key A123.
        const QString key = db::foldAscii(l.goodsCode) + QChar(0) + db::foldAscii(l.batch);
        // By now the caller has written the header or deleted the old lines, so this throw relies
        // on the surrounding transaction to undo that.
        if (seen.contains(key))
            throw db::DbError(QStringLiteral("商品[%1]批号[%2]重复盘点").arg(l.goodsCode, l.batch));
        seen.insert(key);
        // The difference is count minus listed stock: 8 counted against 10 listed stores -2, a
        // shortage.
        st.bind({{"pddh", number},
                 {"pdsj", date},
                 {"spbh", l.goodsCode},
                 {"spmc", l.goodsName},
                 {"dw", l.unit},
                 {"ggxh", l.spec},
                 {"cpph", l.batch},
                 {"yxqz", l.expiry},
                 {"pdsl", l.counted.toVariant()},
                 {"kcsl", l.stock.toVariant()},
                 {"slcz", (l.counted - l.stock).toVariant()},
                 {"ckmc", warehouse}});
        st.exec();
        st.reset();
    }
}

} // namespace

const reference::NumberSeries& stocktakingSeries() {
    static const reference::NumberSeries s{QStringLiteral("PD"), QStringLiteral("盘点单"),
                                           QStringLiteral("盘点单号"), QStringLiteral("盘点时间")};
    return s;
}

std::vector<CountedBatch> ReadCountedWorkTable(db::Connection& conn) {
    db::Statement st(
        conn, "select [商品编号],[商品名称],[单位],[规格型号],[产品批号],[有效期至],[库存数量],[盘点数量] "
              "from [临时盘点商品] order by [商品编号],[产品批号]");
    std::vector<CountedBatch> out;
    // The braces fill CountedBatch by position, so the select must keep the member order; swapping
    // the last two columns would exchange stock and count and still compile.
    while (st.next())
        out.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                       st.value(3).toString(), st.value(4).toString(), st.value(5).toString(),
                       Decimal::fromVariant(st.value(6)), Decimal::fromVariant(st.value(7))});
    return out;
}

void LoadCountIntoWorkTable(db::Connection& conn, const QString& number) {
    // Whatever the work table held is lost, and a number without lines leaves it empty. 库存数量 comes
    // from the stored line, not from current stock. The state is tested only when the count is
    // saved again.
    conn.transaction([&] {
        conn.exec("delete from [临时盘点商品]");
        conn.exec(
            "insert into [临时盘点商品] ([商品编号],[商品名称],[单位],[规格型号],[产品批号],[有效期至],"
            "[库存数量],[盘点数量]) select [商品编号],[商品名称],[单位],[规格型号],[产品批号],[有效期至],"
            "[库存数量],[盘点数量] from [盘点商品] where [盘点单号]=:pddh order by [商品编号],[产品批号]",
            {{"pddh", number}});
    });
}

QString SaveNewStocktaking(db::Connection& conn, const StocktakingHeader& header,
                           const std::vector<CountedBatch>& lines) {
    QString number;
    conn.transaction([&] {
        number = reference::IssueDocumentNumber(conn, stocktakingSeries(), header.date);
        conn.exec("insert into [盘点单] ([盘点单号],[盘点时间],[盘点仓库],[盘点状态],[操作员],[备注]) values "
                  "(:pddh,:pdsj,:pdck,:pdzt,:czy,:bz)",
                  {{"pddh", number},
                   {"pdsj", day(header.date)},
                   {"pdck", header.warehouse},
                   {"pdzt", kPendingState},
                   {"czy", header.operatorName},
                   {"bz", header.remark.trimmed()}});
        insertLines(conn, number, day(header.date), header.warehouse, lines);
    });
    return number;
}

void ResaveStocktaking(db::Connection& conn, const QString& number, const QString& remark,
                       const std::vector<CountedBatch>& lines) {
    conn.transaction([&] {
        const StoredHeader h = readHeader(conn, number);
        // Existence is tested first: a missing header has an empty state, which would pass the
        // applied test and let lines be written without a header.
        if (!h.exists)
            throw StocktakingRefused(QStringLiteral("盘点单据[%1]已经删除，不能继续保存！").arg(number));
        if (h.state == kAppliedState)
            throw StocktakingRefused(QStringLiteral("该盘点单据已生效，不能继续盘点！"));
        conn.exec("update [盘点单] set [备注]=:bz where [盘点单号]=:pddh",
                  {{"bz", remark.trimmed()}, {"pddh", number}});
        // Deleting all lines first also drops batches no longer in the count, which an update by
        // key would leave behind.
        conn.exec("delete from [盘点商品] where [盘点单号]=:pddh", {{"pddh", number}});
        insertLines(conn, number, h.date, h.warehouse, lines);
    });
}

void DeleteStocktaking(db::Connection& conn, const QString& number) {
    conn.transaction([&] {
        conn.exec("delete from [盘点商品] where [盘点单号]=:pddh", {{"pddh", number}});
        conn.exec("delete from [盘点单] where [盘点单号]=:pddh", {{"pddh", number}});
    });
}

// Works from the bottom up, since each level is summed from the one below it. With batches of 5
// and 7 where the first is counted as 6, the warehouse row becomes 13; with 4 in another warehouse
// the goods total becomes 17.
CorrectionResult CorrectStock(db::Connection& conn, const QString& number) {
    CorrectionResult result;
    conn.transaction([&] {
        const StoredHeader h = readHeader(conn, number);
        if (!h.exists) throw StocktakingRefused(QStringLiteral("盘点单据[%1]已经删除！").arg(number));
        if (h.state == kAppliedState)
            throw StocktakingRefused(QStringLiteral("盘点单据[%1]已经盘点！").arg(number));
        const QString& warehouse = h.warehouse;

        // 1. Every counted batch to its count, in the order of the lines.
        QStringList goods; // distinct codes in line order
        QSet<QString> goodsSeen;
        {
            db::Statement lines(conn, "select [商品编号],[商品名称],[产品批号],[盘点数量] from [盘点商品] "
                                      "where [盘点单号]=:pddh order by [商品编号],[产品批号]");
            lines.bind({{"pddh", number}});
            db::Statement set(
                conn, "update [批号库存] set [库存数量]=:sl where [商品编号]=:spbh and [产品批号]=:cpph "
                      "and [仓库名称]=:ckmc");
            while (lines.next()) {
                const QString code = lines.value(0).toString();
                set.bind(
                    {{"sl", lines.value(3)}, {"spbh", code}, {"cpph", lines.value(2)}, {"ckmc", warehouse}});
                // No updated row means the batch row is gone: it is reported and its count is not
                // used.
                if (set.exec() > 0)
                    ++result.applied;
                else
                    result.vanished.push_back({code, lines.value(1).toString(), lines.value(2).toString()});
                set.reset();
                // Runs for vanished batches too, so the stock of their goods item is still
                // recomputed.
                if (!goodsSeen.contains(db::foldAscii(code))) {
                    goodsSeen.insert(db::foldAscii(code));
                    goods << code;
                }
            }
        }

        // 2. The warehouse stock of each counted goods item: the sum of its batches there, exactly.
        QHash<QString, Decimal> inWarehouse;
        {
            db::Statement batches(conn,
                                  "select [商品编号],[库存数量] from [批号库存] where [仓库名称]=:ckmc");
            batches.bind({{"ckmc", warehouse}});
            while (batches.next()) {
                const QString key = db::foldAscii(batches.value(0).toString());
                // Batches missing from the count are added as well when their goods item was
                // counted: 6 counted plus 4 uncounted gives 10.
                if (goodsSeen.contains(key)) inWarehouse[key] += Decimal::fromVariant(batches.value(1));
            }
        }
        db::Statement setStock(
            conn, "update [商品库存] set [数量]=:sl where [商品编号]=:spbh and [收货仓库]=:ckmc");
        db::Statement addStock(conn,
                               "insert into [商品库存] ([商品编号],[收货仓库],[期初库存],[数量],[单价]) "
                               "values (:spbh,:ckmc,0,:sl,0)");
        db::Statement stocks(conn, "select [数量] from [商品库存] where [商品编号]=:spbh");
        db::Statement setTotal(conn, "update [商品信息] set [库存数量]=:sl where [商品编号]=:spbh");
        for (const QString& code : goods) {
            // A goods item with no batch row left here has no entry, so value() yields a default
            // Decimal and its warehouse stock becomes zero.
            const QVariant sum = inWarehouse.value(db::foldAscii(code)).toVariant();
            setStock.bind({{"sl", sum}, {"spbh", code}, {"ckmc", warehouse}});
            // A missing warehouse row must be inserted before the total below is read, or this
            // warehouse would be left out of it.
            if (setStock.exec() == 0) {
                addStock.bind({{"spbh", code}, {"ckmc", warehouse}, {"sl", sum}});
                addStock.exec();
                addStock.reset();
            }
            setStock.reset();

            // 3. The goods total: the sum over all its warehouses.
            Decimal total;
            stocks.bind({{"spbh", code}});
            while (stocks.next())
                total += Decimal::fromVariant(stocks.value(0));
            stocks.reset();
            setTotal.bind({{"sl", total.toVariant()}, {"spbh", code}});
            setTotal.exec();
            setTotal.reset();
        }

        // Written in the same transaction as the stock changes, so the state that blocks a second
        // correction cannot disagree with the stock.
        conn.exec("update [盘点单] set [盘点状态]=:zt where [盘点单号]=:pddh",
                  {{"zt", kAppliedState}, {"pddh", number}});
        conn.exec("update [盘点商品] set [盘点]=1 where [盘点单号]=:pddh", {{"pddh", number}});
        if (correctionHook()) correctionHook()();
    });
    return result;
}

void setBeforeCorrectionCommitHook(std::function<void()> hook) {
    correctionHook() = std::move(hook);
}

// Splits the uncounted batches by whether their goods item exists: the insert joins 商品信息 and so
// drops those without one, and the second query names them. Both use the same parameters and
// condition, which keeps the two lists consistent.
UncountedResult BuildUncountedGoods(db::Connection& conn, const QString& number, const QString& warehouse) {
    UncountedResult result;
    const db::Params params{{"pddh", number}, {"ckmc", warehouse}};
    // Relies on the alias b in the statement it is added to. Code and batch must both match, so
    // when batch A of an item was counted and batch B was not, B is still listed.
    static const QString notCounted =
        QStringLiteral("not exists (select 1 from [盘点商品] p where p.[盘点单号]=:pddh and "
                       "p.[商品编号]=b.[商品编号] and p.[产品批号]=b.[产品批号])");
    conn.transaction([&] {
        conn.exec("delete from [未盘商品]");
        // Any stock other than zero qualifies, so a batch at -3 is listed too.
        result.listed = conn.exec(
            "insert into [未盘商品] "
            "([商品编号],[商品名称],[单位],[规格型号],[产品批号],[有效期至],[库存数量],[仓库名称]) "
            "select "
            "b.[商品编号],b.[商品名称],g.[单位],g.[规格型号],b.[产品批号],b.[有效期至],b.[库存数量],:ckmc "
            "from [批号库存] b join [商品信息] g on g.[商品编号]=b.[商品编号] "
            "where b.[仓库名称]=:ckmc and b.[库存数量]<>0 and " +
                notCounted + " order by b.rowid",
            params);
        db::Statement missing(
            conn, "select b.[商品编号],b.[产品批号] from [批号库存] b where b.[仓库名称]=:ckmc and "
                  "b.[库存数量]<>0 and not exists (select 1 from [商品信息] g where "
                  "g.[商品编号]=b.[商品编号]) and " +
                      notCounted + " order by b.rowid");
        missing.bind(params);
        while (missing.next())
            result.leftOut << missing.value(0).toString() + " / " + missing.value(1).toString();
    });
    return result;
}

} // namespace kelb::inventory
