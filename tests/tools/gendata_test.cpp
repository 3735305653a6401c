// The generator's inventory documents at the small scale: well-formed daily numbers, lines under their
// headers, stocktakings counting each batch once, and the central store's stock.
#include "documents/documents.h"
#include "platform/core/clock.h"
#include "tests/support/testdb.h"
#include "tools/gendata.h"
#include "tools/gendata_inventory.h"

#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;

namespace {

// Holds the clock at 10 May 2024, 08:00 during each test, so that dates taken from it repeat from
// run to run. The base fixture's database is already open when SetUp runs.
class Generator : public ShellTest {
protected:
    void SetUp() override { clock::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(8, 0))); }
    void TearDown() override { clock::setFixedNow(std::nullopt); }
};

TEST_F(Generator, InventoryDocumentsAreWellFormed) {
    gen::fill(db.conn(), gen::Scale::small());
    // What differs between the four kinds of document; the checks are the same SQL with these
    // names put in. The prefix opens the document number: a transfer dated 2024-05-10 is numbered
    // DB240510 and four more characters, twelve in all.
    struct Kind {
        const char* header;
        const char* lines;
        const char* number;
        const char* day;
        const char* prefix;
    };
    // Table and column names cannot be bound as parameters, so they are spliced into the queries
    // below. They are constants of the test, and the brackets let the Chinese names stand as
    // identifiers.
    for (const Kind& k : {Kind{"调拨单", "调拨单明细", "调拨单号", "调拨日期", "DB"},
                          Kind{"报损单", "报损单明细", "报损单号", "报损日期", "BS"},
                          Kind{"报溢单", "报溢单明细", "报溢单号", "报溢日期", "BY"},
                          Kind{"盘点单", "盘点商品", "盘点单号", "盘点时间", "PD"}}) {
        SCOPED_TRACE(k.header);
        const QString h = QString::fromUtf8(k.header), l = QString::fromUtf8(k.lines);
        const QString n = QString::fromUtf8(k.number), d = QString::fromUtf8(k.day);
        EXPECT_EQ(db.count(h), 50);
        // Five lines a document on average over the 50 headers; the split between documents is not
        // checked.
        EXPECT_EQ(db.count(l), 250);
        // As many distinct numbers as headers means that no number is used twice and none is null,
        // since count(distinct) skips nulls.
        EXPECT_EQ(db.scalar(QStringLiteral("select count(distinct [%1]) from [%2]").arg(n, h)).toInt(), 50);
        // prefix + the header's own date as yymmdd + four digits
        EXPECT_EQ(db.scalar(QStringLiteral(
                                "select count(*) from [%1] where length([%2])<>12 or substr([%2],1,2)<>:p "
                                "or substr([%2],3,6)<>substr([%3],3,2)||substr([%3],6,2)||substr([%3],9,2)")
                                .arg(h, n, d),
                            {{"p", QString::fromLatin1(k.prefix)}})
                      .toInt(),
                  0);
        // Number and date must both match: a line that carries the right number but another day
        // than its header is counted as an error.
        EXPECT_EQ(db.scalar(QStringLiteral(
                                "select count(*) from [%1] l where not exists (select 1 from [%2] h where "
                                "h.[%3]=l.[%3] and h.[%4]=l.[%4])")
                                .arg(l, h, n, d))
                      .toInt(),
                  0)
            << "every line under a header of its date";
    }
    // Each group the inner query returns is a batch counted more than once in the same
    // stocktaking, so the outer count is the number of such batches.
    EXPECT_EQ(
        db.scalar("select count(*) from (select 1 from [盘点商品] group by [盘点单号],[商品编号],[产品批号] "
                  "having count(*)>1)")
            .toInt(),
        0);
    // Three rules in one count of offending lines: the line's warehouse is its header's, the 盘点
    // flag is 1 exactly when the header's status is 已应用 (the comparison itself yields 1 or 0), and
    // the difference is counted minus stock. Counting 8 where the stock says 10 must give -2.
    // Lines without a header would drop out of the join, but the loop above has already ruled them
    // out.
    EXPECT_EQ(
        db.scalar("select count(*) from [盘点商品] l join [盘点单] h on h.[盘点单号]=l.[盘点单号] where "
                  "l.[仓库名称]<>h.[盘点仓库] or l.[盘点]<>(h.[盘点状态]='已应用') or "
                  "l.[数量差值]<>l.[盘点数量]-l.[库存数量]")
            .toInt(),
        0);
    // The amount is price times quantity rounded to two decimals. The margin of 0.001 absorbs
    // floating-point noise and is still far below one hundredth, so a wrong last digit is caught.
    EXPECT_EQ(db.scalar("select count(*) from [报损单明细] where abs([总金额]-round([单价]*[数量],2))>0.001")
                  .toInt(),
              0);

    // The central store: every batch holds stock, and its warehouse rows are their sums.
    EXPECT_EQ(db.scalar("select count(*) from [批号库存] where [仓库名称]=:w and [库存数量]>0",
                        {{"w", gen::kCentralStore}})
                  .toInt(),
              500);
    // The same warehouse sits under different column names, 收货仓库 in the goods stock and 仓库名称 in
    // the batch stock. A row is counted when its quantity differs from the sum of the batches of
    // its goods there.
    EXPECT_EQ(db.scalar("select count(*) from [商品库存] s where s.[收货仓库]=:w and s.[数量]<>(select "
                        "sum(b.[库存数量]) "
                        "from [批号库存] b where b.[商品编号]=s.[商品编号] and b.[仓库名称]=:w)",
                        {{"w", gen::kCentralStore}})
                  .toInt(),
              0);
}

// Starts from the small scale and changes one setting, so that a difference in the result comes
// from the document count alone.
TEST_F(Generator, AScaleWithoutDocumentsHasNoInventoryDocuments) {
    gen::Scale s = gen::Scale::small();
    s.documents = 0;
    gen::fill(db.conn(), s);
    for (const char* t : {"调拨单", "报损单", "报溢单", "盘点单"})
        EXPECT_EQ(db.count(QString::fromUtf8(t)), 0) << t;
    // The central store belongs to the inventory documents: without them not even its warehouse
    // row is made.
    EXPECT_EQ(
        db.scalar("select count(*) from [仓库] where [仓库名称]=:w", {{"w", gen::kCentralStore}}).toInt(), 0);
}

// Every handler the generated documents name is an employee, so a document can be entered on generated data.
TEST_F(Generator, DocumentHandlersAreEmployees) {
    gen::fill(db.conn(), gen::Scale::small());
    EXPECT_GT(db.count("员工信息"), 0);
    // A blank handler is allowed and left out of the check; a name that is filled in must be in
    // the employee list.
    EXPECT_EQ(db.scalar("select count(*) from [单据汇总] where [经办人]<>'' and [经办人] not in "
                        "(select [员工姓名] from [员工信息])")
                  .toInt(),
              0);
}

// Every generated purchase and sale has its number registered under its date, so that a clerk's first
// document on generated data is given the next free number of its day.
TEST_F(Generator, DocumentNumbersAreRegisteredAndAFirstSaveGetsAFreshOne) {
    gen::fill(db.conn(), gen::Scale::small());
    // A business type in the summary table, the table its numbers are registered in, and what
    // SaveDocument needs to add one more of that kind.
    struct Kind {
        const char* businessType;
        const char* registerTable;
        documents::DocumentKind kind;
        const char* partner;
    };
    for (const Kind& k : {Kind{"采购进货", "进货单号", documents::DocumentKind::Purchase, "供货商1"},
                          Kind{"商品销售", "销售单号", documents::DocumentKind::Sale, "客户1"}}) {
        SCOPED_TRACE(k.registerTable);
        const QString table = QString::fromUtf8(k.registerTable);
        const db::Params kind{{"t", QString::fromUtf8(k.businessType)}};
        const int stored = db.scalar("select count(*) from [单据汇总] where [业务类型]=:t", kind).toInt();
        // Stops here when there are no documents, because the query for missing registrations
        // would then find nothing wrong and there would be no busiest day to save on.
        ASSERT_GT(stored, 0);
        // The equal count and the check below complement each other: that one finds documents
        // without a registration, this one finds registrations beyond the documents.
        EXPECT_EQ(db.count(table), stored);
        EXPECT_EQ(
            db.scalar(QStringLiteral("select count(*) from [单据汇总] h where [业务类型]=:t and not exists "
                                     "(select 1 from [%1] r where r.[单据号]=h.[单据号] and "
                                     "r.[开单日期]=h.[开单日期])")
                          .arg(table),
                      kind)
                .toInt(),
            0);

        // The busiest day of the kind: the first save there follows its last generated number.
        db::Statement busiest(db.conn(), "select [开单日期],count(*) from [单据汇总] where [业务类型]=:t "
                                         "group by [开单日期] order by count(*) desc limit 1");
        busiest.bind(kind);
        ASSERT_TRUE(busiest.next());
        // The first ten characters are the ISO date, whatever time of day may follow it in the
        // stored value.
        const QDate day = QDate::fromString(busiest.value(0).toString().left(10), Qt::ISODate);
        // The count can serve as the last number used only because the generated numbers of a day
        // run from 1 without gaps; the expected number below relies on that.
        const int ofTheDay = busiest.value(1).toInt();
        documents::DocumentHeader h;
        h.date = day;
        h.partner = QString::fromUtf8(k.partner);
        h.warehouse = "仓库1";
        h.handler = "张三";
        // Due and paid are equal and match the single line saved below, whose figures are 2, 1 and
        // 2, so the document is consistent and paid in full.
        h.due = h.paid = Decimal(2);
        const QString number = documents::SaveDocument(
            db.conn(), k.kind, h,
            {{"000001", "商品1", "10mg", "盒", Decimal(2), Decimal(1), Decimal(2), "P0-0", "2030-01"}});
        // The running number is padded to four digits: with 7 purchases on 2024-05-10 the next
        // must be CJ2405100008. A number starting again at 0001 would mean that the generated ones
        // were not registered under that day.
        EXPECT_EQ(number, QString::fromLatin1(k.kind == documents::DocumentKind::Purchase ? "CJ" : "XS") +
                              day.toString("yyMMdd") +
                              QStringLiteral("%1").arg(ofTheDay + 1, 4, 10, QChar('0')));
        EXPECT_EQ(db.scalar("select count(*) from [单据汇总] where [单据号]=:n", {{"n", number}}).toInt(), 1);
    }
}

// The outpatient rows: the counts of the scale, receipt numbers of the day they were taken, lines under
// their charges, and one audited sale document per itemised charge holding the same lines and total.
TEST_F(Generator, OutpatientRowsAreWellFormed) {
    // The scale is kept in a variable because the expected counts below are read from it, so a
    // change of the scale needs no change here.
    const gen::Scale s = gen::Scale::outpatientSmall();
    gen::fill(db.conn(), s);
    EXPECT_EQ(db.count("门诊挂号"), s.registrations);
    EXPECT_EQ(db.count("门诊收费"), s.deskCharges);
    EXPECT_EQ(db.count("划价收费"), s.itemisedCharges);
    // Three lines a charge on average.
    EXPECT_NEAR(double(db.count("门诊收费明细")) / s.deskCharges, 3.0, 0.2);
    // Itemised charges are the source of the sale documents at this scale: one summary row, one
    // registered number and the same number of lines for them. Desk charges add nothing to these
    // tables.
    EXPECT_EQ(db.count("单据汇总"), s.itemisedCharges);
    EXPECT_EQ(db.count("销售单号"), s.itemisedCharges);
    EXPECT_EQ(db.count("单据明细"), db.count("划价收费明细"));
    // The two charge tables follow the same receipt rules but keep their day in differently named
    // columns.
    for (const auto& [table, day] : {std::pair{"门诊收费", "收费日期"}, std::pair{"划价收费", "日期"}}) {
        SCOPED_TRACE(table);
        const QString t = QString::fromUtf8(table), d = QString::fromUtf8(day);
        EXPECT_EQ(db.scalar(QStringLiteral("select count(distinct [流水号]) from [%1]").arg(t)).toInt(),
                  db.count(t));
        // Six digits for the day and four more characters. From 2024-05-10 the dashes are removed,
        // giving 20240510, and six characters from the third give 240510.
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from [%1] where length([流水号])<>10 or "
                                           "substr([流水号],1,6)<>substr(replace([%2],'-',''),3,6)")
                                .arg(t, d))
                      .toInt(),
                  0);
        // With the clock fixed, 3650 days back is 2014-05-13; an earlier charge counts as an
        // error.
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from [%1] where [%2]<:old").arg(t, d),
                            {{"old", clock::today().addDays(-3650)}})
                      .toInt(),
                  0);
    }
    EXPECT_EQ(db.scalar("select count(*) from [门诊收费明细] where [流水号] not in (select [流水号] from "
                        "[门诊收费])")
                  .toInt(),
              0);
    // Totals are compared as whole hundredths, 12.30 becoming 1230, so that adding up fractional
    // line amounts cannot cause a false difference. A document without lines has no sum to compare
    // with, which the equal line counts above do not show by themselves.
    EXPECT_EQ(
        db.scalar("select count(*) from [单据汇总] h where h.[业务类型]<>'商品销售' or h.[状态]<>'已审核' or "
                  "h.[单据号] not in (select [单据号] from [销售单号]) or round(h.[应付金额]*100)<>(select "
                  "round(sum(d.[总金额])*100) from [单据明细] d where d.[单据号]=h.[单据号])")
            .toInt(),
        0);
    // The names the rows hold are those of the reference lists.
    EXPECT_EQ(db.scalar("select count(*) from [门诊挂号] where [挂号名称] not in (select [挂号名称] from "
                        "[挂号信息]) "
                        "or [挂号科室] not in (select [科室名称] from [科室])")
                  .toInt(),
              0);
    EXPECT_EQ(db.scalar("select count(*) from [门诊收费明细] where [收费项目] not in (select [项目名称] from "
                        "[收费项目])")
                  .toInt(),
              0);
    // A charge may have no doctor. A named one must be listed under the department of the charge;
    // being a doctor somewhere else is not enough.
    EXPECT_EQ(db.scalar("select count(*) from [门诊收费] where [接诊医师]<>'' and [接诊医师] not in "
                        "(select [医师姓名] from [医师] where [所在科室]=[诊疗科室])")
                  .toInt(),
              0);
}

} // namespace
