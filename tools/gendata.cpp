/*
 * Turns a set of row counts into a populated database: fill() draws its random values from one
 * seeded generator and writes table after table inside one transaction. Goods and warehouses come
 * before stock and documents, because later rows name them by rebuilding the same strings from an
 * index instead of reading them back. The generator is then passed on to fillInventory() and
 * fillOutpatient(), which continue its sequence. For a given seed, scale and current date the
 * draws repeat, and adding, removing or reordering one changes the values after it.
 */
#include "tools/gendata.h"
#include "tools/gendata_inventory.h"
#include "tools/gendata_outpatient.h"

#include "platform/core/clock.h"

#include <QDate>
#include <algorithm>
#include <functional>
#include <random>

namespace kelb::gen {

Scale Scale::small() {
    return {40, 500, 4, 2000, 1000, 5};
}
Scale Scale::large() {
    return {2000, 50000, 20, 500000, 0, 0};
}
Scale Scale::largeWithDocuments() {
    return {2000, 50000, 20, 500000, 400000, 5};
}

Scale Scale::outpatient() {
    Scale s{200, 5000, 4, 20000, 0, 0};
    s.registrations = 1000000;
    s.deskCharges = 1000000;
    s.itemisedCharges = 500000;
    return s;
}
Scale Scale::outpatientSmall() {
    Scale s{20, 200, 2, 400, 0, 0};
    s.registrations = 3000;
    s.deskCharges = 3000;
    s.itemisedCharges = 1500;
    return s;
}

namespace {
// A tenth of every row count (the warehouses and the lines per document stay).
Scale tenthOf(Scale s) {
    // Integer division drops remainders, so a count below ten becomes 0. Scale::large() ends at
    // 200 categories, 5,000 goods and 50,000 batches. The three outpatient counts pass through
    // undivided.
    s.categories /= 10;
    s.goods /= 10;
    s.batches /= 10;
    s.documents /= 10;
    return s;
}
} // namespace

Scale Scale::tenth() {
    return tenthOf(large());
}
Scale Scale::documentsTenth() {
    return tenthOf(largeWithDocuments());
}

namespace {
const QStringList kUnits = {"盒", "瓶", "支", "袋", "片", "粒"};
const QStringList kWords = {"阿莫西林", "头孢",     "维生素", "板蓝根",  "布洛芬", "感冒灵",
                            "甘草",     "葡萄糖",   "氯化钠", "青霉素",  "黄连",   "当归",
                            "罗红霉素", "复方丹参", "银翘",   "健胃消食"};

// Index 0 gives 000001; the width is a minimum, so longer numbers are not cut. fillInventory()
// builds its codes by the same rule, and the two must stay alike or its documents name goods that
// do not exist.
QString goodsCode(int i) {
    return QStringLiteral("%1").arg(i + 1, 6, 10, QChar('0'));
}
QString warehouseName(int i) {
    return QStringLiteral("仓库%1").arg(i + 1);
}
} // namespace

void fill(db::Connection& conn, const Scale& s, unsigned seed) {
    std::mt19937 rng(seed);
    // Gives 0 to n - 1. n must be above zero, so counts that may be 0 are tested before a draw.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const QDate today = clock::today();

    conn.transaction([&] {
        // Category tree: a tenth at the top, the rest below them.
        {
            db::Statement st(
                conn, "insert into [商品类型] ([编号],[商品类型],[父结点]) values (:id,:name,:parent)");
            // At least one top node must exist, since the others draw their parent with pick(top).
            // With 40 categories top is 2: numbers 1 and 2 get parent 0 and the other 38 hang
            // below 1 or 2, so the tree is two levels deep.
            const int top = std::max(1, s.categories / 20);
            for (int i = 0; i < s.categories; ++i) {
                const int parent = i < top ? 0 : 1 + pick(top);
                st.bind({{"id", i + 1},
                         {"name", QStringLiteral("类别%1%2").arg(kWords[i % kWords.size()]).arg(i + 1)},
                         {"parent", parent}});
                st.exec();
                st.reset();
            }
        }
        // The handler the generated documents name, and a few colleagues, so that documents can be entered.
        for (const char* name : {"张三", "李四", "王五"})
            conn.exec("insert into [员工信息] ([员工姓名],[所任职务]) values (:name,'药剂师')",
                      {{"name", QString::fromUtf8(name)}});
        {
            db::Statement st(conn, "insert into [仓库] ([仓库名称],[负责人]) values (:name,'张三')");
            for (int i = 0; i < s.warehouses; ++i) {
                st.bind({{"name", warehouseName(i)}});
                st.exec();
                st.reset();
            }
        }
        {
            db::Statement st(
                conn,
                "insert into [商品信息] ([商品编号],[商品名称],[禁用],[单位],[规格型号],[批准文号],"
                "[最低库存],[预设进价],[预设售价],[最近进价],[成本价],[生产厂商],[备注],[类别编号],[简拼],"
                "[库存数量],[销售总数],[销售总额],[进货日期]) values "
                "(:code,:name,:off,:unit,:spec,'国药准字',"
                ":low,:buy,:sell,:buy,:buy,:maker,'',:cat,:py,:qty,0,0,:date)");
            for (int i = 0; i < s.goods; ++i) {
                // Drawn in whole cents, 0.01 to 200.00. The single :buy value fills the preset
                // purchase price, the latest purchase price and the cost price.
                const double buy = (1 + pick(20000)) / 100.0;
                st.bind({{"code", goodsCode(i)},
                         {"name", kWords[pick(kWords.size())] + QString::number(i + 1)},
                         {"off", i % 50 == 0 ? QStringLiteral("是") : QStringLiteral("否")},
                         {"unit", kUnits[pick(kUnits.size())]},
                         {"spec", QStringLiteral("%1mg*%2").arg(10 * (1 + pick(50))).arg(1 + pick(24))},
                         {"low", pick(20)},
                         {"buy", buy},
                         {"sell", buy * 1.3},
                         {"maker", QStringLiteral("制药厂%1").arg(pick(300))},
                         {"cat", s.categories ? 1 + pick(s.categories) : 0},
                         {"py", QStringLiteral("PY%1").arg(i)},
                         {"qty", pick(500)},
                         {"date", today.addDays(-pick(3650))}});
                st.exec();
                st.reset();
            }
        }
        if (s.goods > 0 && s.warehouses > 0) {
            db::Statement batch(
                conn, "insert into [批号库存] ([商品编号],[商品名称],[仓库名称],[产品批号],[有效期至],"
                      "[进货日期],[库存数量]) values (:code,:name,:wh,:batch,:exp,:date,:qty)");
            db::Statement stock(conn,
                                "insert into [商品库存] ([商品编号],[收货仓库],[期初库存],[数量],[单价]) "
                                "values (:code,:wh,0,:qty,:price)");
            // Integer division with a minimum of one, so the total can differ from s.batches:
            // 2,000 batches over 500 goods give 4 each, 700 over 500 give 1 each. Documents name
            // batch 0 of a goods item, which this minimum guarantees.
            const int perGoods = std::max(1, s.batches / s.goods);
            for (int g = 0; g < s.goods; ++g) {
                // Batches of one goods item go to a few warehouses; one warehouse stock row per warehouse
                // used.
                const int firstWh = pick(s.warehouses);
                // One more warehouse for every four batches, capped at the number of warehouses so
                // that the wrap-around never meets one twice. With 4 batches and 4 warehouses
                // whCount is 2; from firstWh 3 the stock rows go to indexes 3 and 0. The batch
                // loop cycles over the same two: batches 0 and 2 in the first, 1 and 3 in the
                // second.
                const int whCount = std::min(s.warehouses, 1 + perGoods / 4);
                for (int w = 0; w < whCount; ++w) {
                    stock.bind({{"code", goodsCode(g)},
                                {"wh", warehouseName((firstWh + w) % s.warehouses)},
                                {"qty", pick(300)},
                                {"price", 1 + pick(100)}});
                    stock.exec();
                    stock.reset();
                }
                for (int b = 0; b < perGoods; ++b) {
                    // Offsets run from -60 to 60 months. Offset 0 is today itself and counts as
                    // current below, although only year and month are stored.
                    const QDate exp = today.addMonths(pick(121) - 60);
                    // As in a working dispensary, old batches are used up: most expired ones hold nothing,
                    // a few are left over (some counted below zero); current batches mostly hold stock.
                    int qty = 0;
                    // An expired batch has 3 chances in 100 of a quantity drawn from -5 to 34. Of
                    // the current ones, batches 0, 7, 14 and so on hold nothing, and the rest hold
                    // 1 to 200.
                    if (exp < today)
                        qty = pick(100) < 3 ? pick(40) - 5 : 0;
                    else
                        qty = b % 7 == 0 ? 0 : 1 + pick(200);
                    batch.bind({{"code", goodsCode(g)},
                                {"name", QStringLiteral("商品%1").arg(g + 1)},
                                {"wh", warehouseName((firstWh + b % whCount) % s.warehouses)},
                                {"batch", QStringLiteral("P%1-%2").arg(g).arg(b)},
                                {"exp", exp.toString("yyyy-MM")},
                                {"date", today.addDays(-pick(3650))},
                                {"qty", qty}});
                    batch.exec();
                    batch.reset();
                }
            }
        }
        for (const char* party : {"客户", "供货商"}) {
            const QString table = QString::fromUtf8(party);
            const QString nameCol = table == "客户" ? "客户名称" : "供货商名称";
            const QString balance = table == "客户" ? "我方应收金额" : "我方应付金额";
            db::Statement st(
                conn,
                QStringLiteral("insert into [%1] ([%2],[%3]) values (:n, :b)").arg(table, nameCol, balance));
            // Names are the table name plus 1 to 200. Documents draw their party from the same
            // range, so a smaller count here needs a smaller pick(200) there.
            for (int i = 0; i < 200; ++i) {
                st.bind({{"n", table + QString::number(i + 1)}, {"b", pick(100000) / 100.0}});
                st.exec();
                st.reset();
            }
        }
        if (s.documents > 0) {
            db::Statement head(
                conn,
                "insert into [单据汇总] ([单据号],[开单日期],[状态],[客户名称],[仓库名称],[应付金额],"
                "[实付金额],[欠款金额],[优惠金额],[经办人],[操作员],[原始单号],[备注],[退货],[业务类型],"
                "[单据说明],[销售类型],[单据类型],[客户对象]) values (:no,:date,'已审核',:party,:wh,"
                ":due,:due,0,0,'张三','超级用户','','',0,:kind,:desc,:stype,:dtype,:side)");
            db::Statement line(
                conn, "insert into [单据明细] ([单据号],[商品编号],[商品名称],[规格型号],[单位],[单价],"
                      "[数量],[总金额],[产品批号],[有效期至]) values (:no,:code,:name,'10mg','盒',:price,"
                      ":qty,:amount,:batch,:exp)");
            // Every number written is registered, as the saves do, so that the next number a clerk is given
            // is one that no generated document holds.
            db::Statement purchaseNumber(conn,
                                         "insert into [进货单号] ([开单日期],[单据号]) values (:date,:no)");
            db::Statement saleNumber(conn, "insert into [销售单号] ([开单日期],[单据号]) values (:date,:no)");
            // Documents are written in date order, as a clinic enters them: a date range then reads
            // neighbouring rows rather than rows spread over the whole file.
            std::vector<int> ages(size_t(s.documents));
            for (int& age : ages)
                age = pick(3650);
            // Descending age puts the oldest date first, which is why all ages are drawn before
            // the first document is written.
            std::sort(ages.begin(), ages.end(), std::greater<int>());
            QHash<QString, int> perDay;
            for (int d = 0; d < s.documents; ++d) {
                const bool sale = d % 2 == 1;
                const QDate date = today.addDays(-ages[size_t(d)]);
                const QString prefix = sale ? "XS" : "CJ";
                const QString dayKey = prefix + date.toString("yyMMdd");
                // A missing key starts at 0, so the first document of a prefix and day gets 1.
                // Purchases and sales count separately: the second sale of 10 May 2024 is
                // XS2405100002.
                const int seq = ++perDay[dayKey];
                const QString no = dayKey + QStringLiteral("%1").arg(seq, 4, 10, QChar('0'));
                double due = 0;
                for (int l = 0; l < s.linesPerDocument; ++l) {
                    const int g = s.goods ? pick(s.goods) : 0;
                    const int qty = 1 + pick(20);
                    const double price = (1 + pick(5000)) / 100.0;
                    due += price * qty;
                    line.bind({{"no", no},
                               {"code", goodsCode(g)},
                               {"name", QStringLiteral("商品%1").arg(g + 1)},
                               {"price", price},
                               {"qty", qty},
                               {"amount", price * qty},
                               {"batch", QStringLiteral("P%1-0").arg(g)},
                               {"exp", date.addYears(2).toString("yyyy-MM")}});
                    line.exec();
                    line.reset();
                }
                // The head follows its lines because due is their sum. It is bound once for both
                // the amount due and the amount paid, which fits the zero debt written in the
                // statement.
                head.bind({{"no", no},
                           {"date", date},
                           {"party", (sale ? QStringLiteral("客户") : QStringLiteral("供货商")) +
                                         QString::number(1 + pick(200))},
                           {"wh", warehouseName(s.warehouses ? pick(s.warehouses) : 0)},
                           {"due", due},
                           {"kind", sale ? QStringLiteral("商品销售") : QStringLiteral("采购进货")},
                           {"desc", sale ? QStringLiteral("销售付款") : QStringLiteral("进货支付")},
                           {"stype", sale ? QStringLiteral("商品销售付款") : QString("")},
                           {"dtype", sale ? QStringLiteral("销售单") : QStringLiteral("进货单")},
                           {"side", sale ? 2 : 1}});
                head.exec();
                head.reset();
                db::Statement& registered = sale ? saleNumber : purchaseNumber;
                registered.bind({{"no", no}, {"date", date}});
                registered.exec();
                registered.reset();
            }
        }
        // The inventory documents name goods, warehouses and first batches written above, so they
        // come after them. Without documents in the scale, fillInventory() returns before any
        // draw, and the sequence reaches fillOutpatient() unchanged.
        fillInventory(conn, s, rng);
        fillOutpatient(conn, s, rng);
    });
}

} // namespace kelb::gen
