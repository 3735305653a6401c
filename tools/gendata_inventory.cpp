/*
 * Adds warehouse documents to a database that fill() has already given goods, warehouses and
 * batches. One generator and one number counter serve all the blocks, which run in order: a
 * central store with stock, transfers, losses and surpluses, then stocktakings. Each document
 * writes its head first and then its lines, tied by a shared number. Rows point to fill()'s rows
 * only through rebuilt codes and names, so those formats must match the ones used there.
 */
#include "tools/gendata_inventory.h"

#include "platform/core/clock.h"

#include <QDate>
#include <QHash>

namespace kelb::gen {

namespace {
QString goodsCode(int i) {
    return QStringLiteral("%1").arg(i + 1, 6, 10, QChar('0'));
}
QString warehouseName(int i) {
    return QStringLiteral("仓库%1").arg(i + 1);
}

// Daily numbers per prefix: "DB2405100001", ...
class Numbers {
public:
    // The counter is kept per prefix and day, because dates arrive in no order. A new day starts
    // at 0 and is raised before use, so the third transfer of 10 May 2024 is DB2405100003.
    QString next(const QString& prefix, const QDate& date) {
        const QString day = prefix + date.toString("yyMMdd");
        return day + QStringLiteral("%1").arg(++m_perDay[day], 4, 10, QChar('0'));
    }

private:
    QHash<QString, int> m_perDay;
};
} // namespace

void fillInventory(db::Connection& conn, const Scale& s, std::mt19937& rng) {
    // A transfer needs two different warehouses; with only one, drawing the second would divide by
    // zero. The return comes before any draw, so the shared generator stays untouched.
    if (s.documents <= 0 || s.goods <= 0 || s.warehouses < 2) return;
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const QDate today = clock::today();
    Numbers numbers;
    // 1,000 documents give 50 of each kind. Below 20 documents this is 0, and only the central
    // store is written.
    const int perKind = s.documents / 20; // 20,000 of each kind at the documents scale
    const int lines = std::max(1, s.linesPerDocument);
    auto someDay = [&] { return today.addDays(-pick(3650)); };
    // Batch 0 of a goods item as fill() names it. The guard above ensures goods and warehouses,
    // and with those fill() has written at least this one batch.
    auto batchOf = [](int g) { return QStringLiteral("P%1-0").arg(g); };

    // The central store: one batch with stock per goods item for the first 25,000 goods, and its
    // warehouse rows as their sums.
    {
        conn.exec("insert into [仓库] ([仓库名称],[负责人]) values (:name,'李四')",
                  {{"name", kCentralStore}});
        db::Statement batch(conn,
                            "insert into [批号库存] ([商品编号],[商品名称],[仓库名称],[产品批号],[有效期至],"
                            "[进货日期],[库存数量]) values (:code,:name,:wh,:batch,:exp,:date,:qty)");
        db::Statement stock(conn, "insert into [商品库存] ([商品编号],[收货仓库],[期初库存],[数量],[单价]) "
                                  "values (:code,:wh,0,:qty,:price)");
        for (int g = 0; g < std::min(kCentralStoreBatches, s.goods); ++g) {
            // One draw feeds both rows, so the warehouse row equals the single batch behind it.
            // Quantities start at 1 and expiry lies 1 to 48 months ahead, so each of these batches
            // is current and in stock.
            const int qty = 1 + pick(200);
            batch.bind({{"code", goodsCode(g)},
                        {"name", QStringLiteral("商品%1").arg(g + 1)},
                        {"wh", kCentralStore},
                        {"batch", QStringLiteral("ZX%1").arg(g)},
                        {"exp", today.addMonths(1 + pick(48)).toString("yyyy-MM")},
                        {"date", someDay()},
                        {"qty", qty}});
            batch.exec();
            batch.reset();
            stock.bind(
                {{"code", goodsCode(g)}, {"wh", kCentralStore}, {"qty", qty}, {"price", 1 + pick(100)}});
            stock.exec();
            stock.reset();
        }
    }

    // Transfers between two of the warehouses.
    {
        db::Statement head(
            conn, "insert into [调拨单] ([调拨单号],[调出仓库],[调入仓库],[调拨日期],[经办人],[操作员],"
                  "[备注]) values (:no,:out,:in,:date,'张三','超级用户','')");
        db::Statement line(
            conn, "insert into [调拨单明细] ([调拨日期],[调拨单号],[商品编号],[商品名称],[数量],[单位],"
                  "[规格型号],[产品批号],[有效期至]) values (:date,:no,:code,:name,:qty,'盒','10mg',"
                  ":batch,:exp)");
        for (int d = 0; d < perKind; ++d) {
            const QDate date = someDay();
            const QString no = numbers.next("DB", date);
            const int out = pick(s.warehouses);
            // The step from out is 1 to warehouses - 1, never a full round, so a warehouse does
            // not send to itself. With 4 warehouses and out 3, steps 1 to 3 give 0, 1 and 2.
            const int in = (out + 1 + pick(s.warehouses - 1)) % s.warehouses;
            head.bind({{"no", no}, {"out", warehouseName(out)}, {"in", warehouseName(in)}, {"date", date}});
            head.exec();
            head.reset();
            for (int l = 0; l < lines; ++l) {
                const int g = pick(s.goods);
                line.bind({{"date", date},
                           {"no", no},
                           {"code", goodsCode(g)},
                           {"name", QStringLiteral("商品%1").arg(g + 1)},
                           {"qty", 1 + pick(50)},
                           {"batch", batchOf(g)},
                           {"exp", date.addYears(2).toString("yyyy-MM")}});
                line.exec();
                line.reset();
            }
        }
    }

    // Losses and surpluses, valued at a cost price, amounts to cents.
    for (const char* kind : {"BS", "BY"}) {
        const bool loss = QLatin1String(kind) == QLatin1String("BS");
        const QString header = loss ? "报损单" : "报溢单";
        const QString number = loss ? "报损单号" : "报溢单号";
        const QString day = loss ? "报损日期" : "报溢日期";
        db::Statement head(conn,
                           QStringLiteral("insert into [%1] ([%2],[%3],[仓库名称],[经办人],[操作员],[备注]) "
                                          "values (:no,:date,:wh,'张三','超级用户','')")
                               .arg(header, number, day));
        db::Statement line(
            conn, QStringLiteral("insert into [%1明细] ([%3],[%2],[商品编号],[商品名称],[单价],[数量],"
                                 "[总金额],[单位],[规格型号],[产品批号],[有效期至],[备注]) values "
                                 "(:date,:no,:code,:name,:price,:qty,:amount,'盒','10mg',:batch,:exp,'')")
                      .arg(header, number, day));
        for (int d = 0; d < perKind; ++d) {
            const QDate date = someDay();
            const QString no = numbers.next(QString::fromLatin1(kind), date);
            head.bind({{"no", no}, {"date", date}, {"wh", warehouseName(pick(s.warehouses))}});
            head.exec();
            head.reset();
            for (int l = 0; l < lines; ++l) {
                const int g = pick(s.goods);
                // The price stays in whole cents until it is bound, so the line total is
                // multiplied as an integer and divided once: 1,999 cents times 3 is 5,997, bound
                // as 59.97. The largest product is 200,000, well within int.
                const int cents = 1 + pick(20000);
                const int qty = 1 + pick(10);
                line.bind({{"date", date},
                           {"no", no},
                           {"code", goodsCode(g)},
                           {"name", QStringLiteral("商品%1").arg(g + 1)},
                           {"price", cents / 100.0},
                           {"qty", qty},
                           {"amount", cents * qty / 100.0},
                           {"batch", batchOf(g)},
                           {"exp", date.addYears(2).toString("yyyy-MM")}});
                line.exec();
                line.reset();
            }
        }
    }

    // Stocktakings: most applied long ago, the recent few still pending.
    {
        db::Statement head(
            conn, "insert into [盘点单] ([盘点单号],[盘点时间],[盘点仓库],[盘点状态],[操作员],[备注]) "
                  "values (:no,:date,:wh,:state,'超级用户','')");
        db::Statement line(
            conn, "insert into [盘点商品] ([盘点单号],[盘点时间],[商品编号],[商品名称],[单位],[规格型号],"
                  "[产品批号],[有效期至],[盘点数量],[库存数量],[数量差值],[仓库名称],[盘点]) values "
                  "(:no,:date,:code,:name,'盒','10mg',:batch,:exp,:count,:stock,:diff,:wh,:done)");
        for (int d = 0; d < perKind; ++d) {
            const QDate date = someDay();
            // Anything older than 30 days is applied. Of the later ones about one in four stays
            // pending, and only these recent dates use up a draw.
            const bool applied = date < today.addDays(-30) || pick(4) != 0;
            const QString no = numbers.next("PD", date);
            const QString wh = warehouseName(pick(s.warehouses));
            head.bind({{"no", no},
                       {"date", date},
                       {"wh", wh},
                       {"state", applied ? QStringLiteral("已应用") : QStringLiteral("待应用")}});
            head.exec();
            head.reset();
            // Distinct goods within one stocktaking: one batch each.
            const int first = pick(s.goods);
            for (int l = 0; l < lines; ++l) {
                // Steps of 7919, a prime, repeat no goods item as long as there are no more lines
                // than goods and the goods count is not a multiple of 7919. With 500 goods and
                // first 100 the indexes are 100, 19, 438, 357 and 276.
                const int g = (first + l * 7919) % s.goods;
                const int stock = pick(200);
                // The count differs from the stock by at most 3 and cannot fall below zero. The
                // difference is taken after that limit: stock 1 with a draw of 0 gives count 0 and
                // difference -1.
                const int count = std::max(0, stock + pick(7) - 3);
                line.bind({{"no", no},
                           {"date", date},
                           {"code", goodsCode(g)},
                           {"name", QStringLiteral("商品%1").arg(g + 1)},
                           {"batch", batchOf(g)},
                           {"exp", date.addYears(2).toString("yyyy-MM")},
                           {"count", count},
                           {"stock", stock},
                           {"diff", count - stock},
                           {"wh", wh},
                           {"done", applied ? 1 : 0}});
                line.exec();
                line.reset();
            }
        }
    }
}

} // namespace kelb::gen
