// The expiry list: which batches are listed, with which columns, at the boundaries of the rule.
#include "app/shell/expirylist.h"
#include "platform/core/clock.h"
#include "tests/support/testdb.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using namespace kelb;

namespace {

class ExpiryTest : public test::ShellTest {
protected:
    // Every test starts with the warehouse and one goods item, 0001, and no batches of its own.
    // Unit, specification and manufacturer are set here, so a list that shows them has taken them
    // from the goods item.
    void SetUp() override {
        db.addWarehouse("药房");
        db.addGoods("0001", "阿莫西林", {{"单位", "盒"}, {"规格型号", "0.25g*24"}, {"生产厂商", "制药一厂"}});
    }
    // Must be called before BuildExpiryList, which measures its window from this fixed date.
    void setToday(const QDate& d) { clock::setFixedNow(QDateTime(d, QTime(10, 0))); }
    // Reads the table with a query of its own, sorted by batch number, so the comparison does not
    // depend on the order in which the build wrote the rows.
    QStringList listedBatches() {
        QStringList out;
        db::Dataset ds(db.conn(), "l", "select [产品批号] from [药品过期查询] order by [产品批号]");
        ds.open();
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.value(r, 0).toString();
        return out;
    }
};

TEST_F(ExpiryTest, BoundariesOfTheRule) {
    struct Case {
        const char* label;
        QDate today;
        // Variants, so that a row can store a null as well as a value.
        QVariant expiry;
        QVariant stock;
        int days;
        bool listed;
    };
    // A batch is listed when its stock is neither zero nor null and the first day of its expiry
    // month is no later than today plus the window. From 2024-06-01, July 1 is 30 days ahead and
    // is listed; from 2024-05-31 it is 31 days ahead and is not. With -10 days on May 15 the limit
    // is May 5, so May 1 still counts. An expiry that is empty, null or no real month is listed
    // rather than hidden. The longer window also sits on its limit: 2024-12-01 is exactly 200 days
    // after May 15.
    const Case cases[] = {
        {"month after next, first day exactly 30 days ahead", {2024, 6, 1}, "2024-07", 5, 30, true},
        {"month after next, first day 31 days ahead", {2024, 5, 31}, "2024-07", 5, 30, false},
        {"expired last year, negative stock", {2024, 5, 15}, "2023-03", -2, 30, true},
        {"this month, zero stock", {2024, 5, 15}, "2024-05", 0, 30, false},
        {"this month", {2024, 5, 15}, "2024-05", 3, 30, true},
        {"tiny stock is not zero", {2024, 5, 15}, "2024-05", 0.001, 30, true},
        {"no stock value", {2024, 5, 15}, "2024-05", QVariant(), 30, false},
        {"zero days, first day today", {2024, 6, 1}, "2024-06", 3, 0, true},
        {"zero days, first day tomorrow", {2024, 5, 31}, "2024-06", 3, 0, false},
        {"negative days still lists the expired", {2024, 5, 15}, "2024-05", 3, -10, true},
        {"negative days, next month", {2024, 5, 15}, "2024-06", 3, -10, false},
        {"longer window", {2024, 5, 15}, "2024-12", 3, 200, true},
        {"month that is no date", {2024, 5, 15}, "2024-13", 3, 30, true},
        {"empty expiry", {2024, 5, 15}, "", 3, 30, true},
        {"no expiry", {2024, 5, 15}, QVariant(), 3, 30, true},
        {"far future", {2024, 5, 15}, "2030-01", 3, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case counts a single batch, so the one before it has to go.
        db.conn().exec("delete from [批号库存]");
        db.addBatch("0001", "B", "药房", {}, 0, {{"有效期至", c.expiry}, {"库存数量", c.stock}});
        setToday(c.today);
        const int rows = BuildExpiryList(c.days);
        EXPECT_EQ(rows, c.listed ? 1 : 0);
        // The returned count and the rows in the table must agree, since callers may rely on
        // either.
        EXPECT_EQ(db.count("药品过期查询"), rows);
    }
}

TEST_F(ExpiryTest, ColumnsComeFromTheBatchAndTheGoodsItem) {
    setToday({2024, 5, 15});
    // The batch carries a name other than that of its goods item, 阿莫西林, so the expected row shows
    // which of the two is used: the batch's.
    db.addBatch("0001", "P-17", "药房", "2024-04", 12, {{"进货日期", "2023-01-09"}, {"商品名称", "阿莫西林胶囊"}});
    ASSERT_EQ(BuildExpiryList(30), 1);
    db::Dataset& ds = db.dm().ADODS_ypgqcx;
    // Opened after the build, so that it reads the rows just written.
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fields(), QStringList({"商品编号", "商品名称", "单位", "规格型号", "产品批号", "有效期至", "生产厂商",
                                        "进货日期", "库存数量", "所在仓库"}));
    const QVariantList expected = {"0001", "阿莫西林胶囊", "盒", "0.25g*24", "P-17", "2024-04", "制药一厂",
                                   "2023-01-09", 12.0, "药房"};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(ds.value(0, i), expected[i]) << ds.fields()[i].toStdString();
}

TEST_F(ExpiryTest, BatchOfAMissingGoodsItemIsStillListed) {
    setToday({2024, 5, 15});
    db.addBatch("0001", "A1", "药房", "2024-05", 1);
    // No goods item has this number. The batch must stay in the list with its own name, while the
    // columns taken from the goods item come out empty.
    db.addBatch("9999", "Z9", "药房", "2024-05", 4, {{"商品名称", "已删除的药"}});
    db.addBatch("0001", "A2", "药房", "2024-03", 2); // after the orphan in table order
    EXPECT_EQ(BuildExpiryList(30), 3);
    EXPECT_EQ(listedBatches(), QStringList({"A1", "A2", "Z9"}));
    const QVariant unit = db.scalar("select [单位] from [药品过期查询] where [产品批号]='Z9'");
    EXPECT_TRUE(unit.toString().isEmpty());
    EXPECT_EQ(db.scalar("select [商品名称] from [药品过期查询] where [产品批号]='Z9'").toString(), "已删除的药");
    EXPECT_TRUE(db.scalar("select [生产厂商] from [药品过期查询] where [产品批号]='Z9'").toString().isEmpty());
}

TEST_F(ExpiryTest, EachBuildReplacesTheList) {
    setToday({2024, 5, 15});
    db.addGoods("0002", "布洛芬");
    db.addBatch("0001", "A", "药房", "2024-05", 1);
    db.addBatch("0002", "B", "药房", "2024-06", 1);
    // A different warehouse, to show that the list is not limited to one.
    db.addBatch("0001", "C", "门诊药房", "2024-06", 1);
    EXPECT_EQ(BuildExpiryList(30), 3);
    // With 30 days all three qualify, as June 1 is 17 days ahead. With no days May 1 remains and
    // June 1 falls out, so rows left over from the first build would show.
    EXPECT_EQ(BuildExpiryList(0), 1);
    EXPECT_EQ(listedBatches(), QStringList{"A"});
    // An empty result must clear the table too, not merely return 0.
    db.conn().exec("update [批号库存] set [库存数量]=0");
    EXPECT_EQ(BuildExpiryList(30), 0);
    EXPECT_EQ(db.count("药品过期查询"), 0);
}

// The build passes over the batch table once; its pages are not left holding memory.
TEST_F(ExpiryTest, BuildLeavesThePageCacheEmpty) {
    setToday({2024, 5, 15});
    // One transaction spares a commit for each of the 2000 inserts. Odd numbers expire in May 2024
    // and even ones in 2030, hence the 1000 rows expected below.
    db.conn().transaction([&] {
        for (int i = 0; i < 2000; ++i)
            db.addBatch("0001", QStringLiteral("P%1").arg(i), "药房", i % 2 ? "2024-05" : "2030-01", 1);
    });
    auto cacheUsed = [&] {
        int used = 0, highwater = 0;
        // Asks SQLite for the bytes of page cache held by this connection; the last argument
        // leaves the counters unreset.
        sqlite3_db_status(db.conn().handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highwater, 0);
        return used;
    };
    // Taking the length of every batch number makes SQLite visit the data of the whole table, not
    // just count it, and so fills the cache.
    db.scalar("select count(*), sum(length([产品批号])) from [批号库存]");
    const int filled = cacheUsed();
    // Without a well-filled cache the final comparison would say nothing, so the test stops here.
    ASSERT_GT(filled, 64 * 1024) << "the scan filled the cache";
    EXPECT_EQ(BuildExpiryList(30), 1000);
    EXPECT_LT(cacheUsed(), filled / 4);
}

// Goods number comes before expiry: X expires earlier than Y but belongs to 0002, so it goes last.
// The insertion order differs from the expected one, so unsorted rows would fail.
TEST_F(ExpiryTest, ListIsReadInGoodsAndExpiryOrder) {
    setToday({2024, 5, 15});
    db.addGoods("0002", "布洛芬");
    db.addBatch("0002", "X", "药房", "2024-01", 1);
    db.addBatch("0001", "Y", "药房", "2024-05", 1);
    db.addBatch("0001", "Z", "药房", "2023-11", 1);
    BuildExpiryList(30);
    db::Dataset& ds = db.dm().ADODS_ypgqcx;
    ds.open();
    QStringList order;
    for (int r = 0; r < ds.recordCount(); ++r) order << ds.value(r, ds.fieldIndex("产品批号")).toString();
    EXPECT_EQ(order, QStringList({"Z", "Y", "X"}));
}

} // namespace
