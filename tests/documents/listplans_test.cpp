// The query plans of the document lists that read years of documents: read through the header index on
// kind, state, date and number in the order they show (nothing sorted), the profit list's cost prices
// from the goods index, the pending lists found without a scan of the headers; and the profit list of a
// database that could not gain the goods index.
#include "platform/core/installation.h"
#include "platform/core/paths.h"
#include "tests/documents/storeddocs.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;

namespace {

QString planOf(db::Dataset& ds) {
    db::Statement st(ds.connection(), "explain query plan " + ds.sql());
    db::Params params;
    for (const char* name : {"time1", "time2", "djh", "spbh", "khmc"})
        if (ds.sql().contains(QStringLiteral(":%1").arg(QLatin1String(name)))) params.insert(name, "x");
    st.bind(params);
    QString plan;
    while (st.next())
        plan += st.value(3).toString() + '\n';
    return plan;
}

const QString kHeaderIndex = QStringLiteral("ix_单据汇总_业务类型_状态_开单日期_单据号");

TEST(DocumentListPlans, RangeListsReadTheHeaderIndexInTheirOrder) {
    TestDatabase db;
    TkelbDMForm& dm = db.dm();
    for (db::Dataset* ds : {&dm.ADOQ_yshjhd, &dm.ADOQ_jhdmx, &dm.ADOQ_yshxsd, &dm.ADOQ_xsdmx}) {
        const QString plan = planOf(*ds);
        SCOPED_TRACE(ds->name().toStdString() + "\n" + plan.toStdString());
        EXPECT_TRUE(plan.contains(kHeaderIndex));
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << "the list is sorted";
    }
    EXPECT_TRUE(planOf(dm.ADOQ_xsdmx).contains("COVERING INDEX ix_商品信息_商品编号_成本价"));
    for (db::Dataset* ds : {&dm.ADOQ_jhdhz, &dm.ADOQ_xsdhz, &dm.ADODS_dshjhd, &dm.ADODS_dshxsd}) {
        const QString plan = planOf(*ds);
        SCOPED_TRACE(ds->name().toStdString() + "\n" + plan.toStdString());
        EXPECT_TRUE(plan.contains(kHeaderIndex));
        EXPECT_FALSE(plan.contains("SCAN TABLE 单据汇总"));
    }
}

TEST(DocumentListPlans, TheProfitListWorksWithoutTheGoodsIndex) {
    TestDatabase db;
    db.addGoods("Y001", "板蓝根", {{"成本价", 1.5}});
    store(db, {.number = "XS2612010001",
               .date = "2026-12-01",
               .partner = "老王",
               .kind = "商品销售",
               .due = 20,
               .paid = 20,
               .lines = {{"Y001", "板蓝根", 2, 10, 20}}});
    db.conn().exec("drop index [ix_商品信息_商品编号_成本价]");
    // A later open that cannot make the index (another program holds the write lock) keeps the plain list.
    db.dm().closeDatabase();
    {
        db::Connection writer;
        writer.open(paths::databaseFile(), InstallationSettings::load(paths::installationFile()).databaseKey);
        writer.exec("begin immediate");
        db.dm().openDatabase();
        writer.exec("rollback");
    }
    db::Dataset& profit = db.dm().ADOQ_xsdmx;
    EXPECT_FALSE(profit.sql().contains("indexed by"));
    profit.setParams({{"time1", "2026-01-01"}, {"time2", "2026-12-31"}});
    ASSERT_NO_THROW(profit.open());
    ASSERT_EQ(profit.recordCount(), 1);
    EXPECT_EQ(profit.text("利润"), "5");
    profit.close();
    // With the index back, the list reads it again.
    db.dm().closeDatabase();
    db.dm().openDatabase();
    EXPECT_TRUE(profit.sql().contains("indexed by"));
    profit.setParams({{"time1", "2026-01-01"}, {"time2", "2026-12-31"}});
    profit.open();
    EXPECT_EQ(profit.text("利润"), "5");
}

} // namespace
