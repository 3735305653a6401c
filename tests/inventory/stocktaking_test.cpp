// The stocktaking rules without a window: saving and continuing a count, the correction of the stock to
// the count, deleting, the daily number limit, and the list of uncounted batches.
#include "inventory/stocktaking.h"
#include "platform/core/clock.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kelb;
using namespace kelb::inventory;
using namespace kelb::test;

namespace {

const QString kStore = QStringLiteral("西药库");
const QString kPharmacy = QStringLiteral("门诊药房");
// The literal numbers in these tests follow from this date: 2024-05-10 gives PD240510 plus four
// digits. Changing the day means changing each such literal.
const QDate kToday{2024, 5, 10};

// The text must be a valid number, because the parse result is dereferenced unchecked. The value
// comes from decimal text and not from a double, so a figure such as 0.1 is compared as written.
Decimal d(const char* text) {
    return *Decimal::parse(QString::fromUtf8(text));
}

// Takes the recorded stock first and the count second; swapping them would still compile. The name
// is built as 商品 plus the code and so differs from the goods record (G1 is 阿莫西林 there), which lets
// a test tell whether a name came from the stored line. The expiry is the same for every line,
// even where the batch row says otherwise.
CountedBatch counted(const char* code, const char* batch, const char* stock, const char* count) {
    return {code, QStringLiteral("商品") + code, "盒", "10mg", batch, "2026-01", d(stock), d(count)};
}

class Stocktaking : public ShellTest {
protected:
    void SetUp() override {
        clock::setFixedNow(QDateTime(kToday, QTime(9, 0)));
        db.addWarehouse(kStore);
        db.addWarehouse(kPharmacy);
    }
    // Clock and hook are set through free functions and outlive the fixture object. They are reset
    // here and not at the end of a test, because a failed ASSERT leaves the test body early and a
    // leftover hook would break the next correction.
    void TearDown() override {
        clock::setFixedNow(std::nullopt);
        setBeforeCorrectionCommitHook({});
    }

    // Goods G1: batches B1 (10) and B2 (5) in the store, B3 (4) in the pharmacy; warehouse rows that do not
    // match the batch sums and a goods total that matches nothing.
    void stockedGoods() {
        // The store row says 12 while its batches hold 10 + 5 = 15, and the goods total says 99
        // while all batches hold 19. After B1 is corrected to 8, sums give 13 and 17, whereas
        // subtracting 2 from the old figures would give 10 and 97, so the two ways of computing
        // cannot be confused.
        db.addGoods("G1", "阿莫西林", {{"库存数量", 99}, {"单位", "盒"}, {"规格型号", "10mg"}});
        db.addBatch("G1", "B1", kStore, "2026-01", 10);
        db.addBatch("G1", "B2", kStore, "2026-03", 5);
        db.addBatch("G1", "B3", kPharmacy, "2026-03", 4);
        db.insert("商品库存",
                  {{"商品编号", "G1"}, {"收货仓库", kStore}, {"期初库存", 3}, {"数量", 12}, {"单价", 1.5}});
        db.insert("商品库存",
                  {{"商品编号", "G1"}, {"收货仓库", kPharmacy}, {"期初库存", 0}, {"数量", 4}, {"单价", 1.5}});
    }
    // The remark carries blanks on both sides on purpose, so that the first test can see it stored
    // trimmed. The return value is the number under which the count was saved.
    QString save(const std::vector<CountedBatch>& lines, const QDate& date = kToday,
                 const QString& store = kStore) {
        return SaveNewStocktaking(db.conn(), {date, store, "张三", "  月末盘点 "}, lines);
    }
    // Goods code, batch and warehouse are all bound, so that the figure of another warehouse
    // cannot satisfy a check by accident.
    Decimal batchStock(const char* code, const char* batch, const QString& store) {
        return Decimal::fromVariant(
            db.scalar("select [库存数量] from [批号库存] where [商品编号]=:c and [产品批号]=:b "
                      "and [仓库名称]=:w",
                      {{"c", code}, {"b", batch}, {"w", store}}));
    }
    // The column name is put into the SQL text because a placeholder can stand only for a value.
    // The raw variant is returned so that callers can choose to compare it as a number, an integer
    // or the exact text.
    QVariant warehouseStock(const char* code, const QString& store, const char* column = "数量") {
        return db.scalar(
            QStringLiteral("select [%1] from [商品库存] where [商品编号]=:c and [收货仓库]=:w").arg(column),
            {{"c", code}, {"w", store}});
    }
    Decimal goodsTotal(const char* code) {
        return Decimal::fromVariant(
            db.scalar("select [库存数量] from [商品信息] where [商品编号]=:c", {{"c", code}}));
    }
    QString state(const QString& number) {
        return db.scalar("select [盘点状态] from [盘点单] where [盘点单号]=:n", {{"n", number}}).toString();
    }
    // Every stock figure, for "nothing changed" checks.
    QString stockDump() {
        // Each query is ordered, since SQL promises no row order without it and two dumps of the
        // same data could otherwise differ. Equal dumps mean that batch, warehouse and goods
        // figures all kept their rows and values.
        QStringList out;
        for (const char* sql :
             {"select [商品编号],[产品批号],[仓库名称],[库存数量] from [批号库存] order by 1,2,3",
              "select [商品编号],[收货仓库],[数量],[期初库存],[单价] from [商品库存] order by 1,2",
              "select [商品编号],[库存数量] from [商品信息] order by 1"}) {
            db::Statement st(db.conn(), sql);
            while (st.next()) {
                QStringList row;
                for (int i = 0; i < st.columnCount(); ++i)
                    row << st.value(i).toString();
                out << row.join('|');
            }
        }
        return out.join('\n');
    }
};

// --- Saving and continuing ---

TEST_F(Stocktaking, ANewCountIsSavedPendingUnderTheNumberOfItsDate) {
    stockedGoods();
    const QString before = stockDump();
    // The lines are passed with B2 first, so that the stored order checked below cannot simply be
    // the order of the argument.
    const QString first = save({counted("G1", "B2", "5", "5"), counted("G1", "B1", "10", "8")});
    EXPECT_EQ(first, "PD2405100001");
    // The same batch may stand in a second stocktaking while the first is still pending; the
    // sequence of the day just moves on from 0001 to 0002.
    EXPECT_EQ(save({counted("G1", "B1", "10", "10")}), "PD2405100002");
    // Another date starts its own sequence.
    EXPECT_EQ(save({counted("G1", "B1", "10", "10")}, QDate(2024, 4, 30)), "PD2404300001");

    // The header is read by column position, so these checks also depend on the column order of
    // the table: number, date, warehouse, state, operator, remark.
    db::Statement h(db.conn(), "select * from [盘点单] where [盘点单号]='PD2405100001'");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(1).toString(), "2024-05-10");
    EXPECT_EQ(h.value(2).toString(), kStore);
    EXPECT_EQ(h.value(3).toString(), "待应用");
    EXPECT_EQ(h.value(4).toString(), "张三");
    EXPECT_EQ(h.value(5).toString(), "月末盘点");

    db::Statement l(db.conn(),
                    "select [产品批号],[盘点时间],[盘点数量],[库存数量],[数量差值],[仓库名称],[盘点] "
                    "from [盘点商品] where [盘点单号]='PD2405100001' order by rowid");
    QStringList lines;
    while (l.next())
        lines << QStringList{l.value(0).toString(), l.value(1).toString(), l.value(2).toString(),
                             l.value(3).toString(), l.value(4).toString(), l.value(5).toString(),
                             l.value(6).toString()}
                     .join(' ');
    // Inserted in the order of goods and batch; counting changes no stock.
    EXPECT_EQ(lines, QStringList({"B1 2024-05-10 8 10 -2 西药库 0", "B2 2024-05-10 5 5 0 西药库 0"}));
    EXPECT_EQ(stockDump(), before);
}

TEST_F(Stocktaking, AContinuedCountReplacesLinesAndRemarkAndKeepsTheRest) {
    stockedGoods();
    // Saved under 1 May and not under the fixed today, so that a resave which took the current
    // date would show in the checks of header and line.
    const QString number =
        save({counted("G1", "B1", "10", "8"), counted("G1", "B2", "5", "5")}, QDate(2024, 5, 1));
    ResaveStocktaking(db.conn(), number, " 复盘 ", {counted("G1", "B2", "5", "4.5")});
    db::Statement h(db.conn(), "select [盘点时间],[盘点仓库],[盘点状态],[操作员],[备注] from [盘点单]");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString(), "2024-05-01");
    EXPECT_EQ(h.value(1).toString(), kStore);
    EXPECT_EQ(h.value(2).toString(), "待应用");
    EXPECT_EQ(h.value(3).toString(), "张三");
    EXPECT_EQ(h.value(4).toString(), "复盘");
    EXPECT_FALSE(h.next());
    // The new lines replace the stored ones as a set: B1 is not in the second list, so its row
    // goes and one of two remains.
    EXPECT_EQ(db.count("盘点商品"), 1);
    // The resave is given neither date nor warehouse, so the new line has to take both from the
    // stored header.
    EXPECT_EQ(
        db.scalar("select [产品批号]||' '||[盘点数量]||' '||[盘点时间]||' '||[仓库名称] from [盘点商品]")
            .toString(),
        "B2 4.5 2024-05-01 西药库");
}

TEST_F(Stocktaking, AContinuedCountOfADeletedOrAppliedStocktakingIsRefused) {
    stockedGoods();
    const QString deleted = save({counted("G1", "B1", "10", "8")});
    DeleteStocktaking(db.conn(), deleted);
    EXPECT_THROW(ResaveStocktaking(db.conn(), deleted, "", {counted("G1", "B1", "10", "8")}),
                 StocktakingRefused);
    EXPECT_EQ(db.count("盘点商品"), 0) << "no lines under a number without a header";

    // The same call is now refused for the other reason: the header exists, but its state is
    // applied.
    const QString applied = save({counted("G1", "B1", "10", "8")});
    CorrectStock(db.conn(), applied);
    EXPECT_THROW(ResaveStocktaking(db.conn(), applied, "", {counted("G1", "B1", "10", "1")}),
                 StocktakingRefused);
    // Still 8 and not 1, so the refusal came before the stored line was replaced.
    EXPECT_EQ(db.scalar("select [盘点数量] from [盘点商品]").toInt(), 8);
}

TEST_F(Stocktaking, TheWorkTableRoundTripsAStoredCount) {
    stockedGoods();
    const QString number = save({counted("G1", "B2", "5", "-1"), counted("G1", "B1", "10", "8.25")});
    // A leftover row from some other count. Loading must empty the work table first, or three rows
    // would come back instead of two.
    db.insert("临时盘点商品", {{"商品编号", "X"}, {"产品批号", "old"}});
    LoadCountIntoWorkTable(db.conn(), number);
    const std::vector<CountedBatch> back = ReadCountedWorkTable(db.conn());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].batch, "B1");
    EXPECT_EQ(back[0].counted, d("8.25"));
    EXPECT_EQ(back[0].stock, d("10"));
    EXPECT_EQ(back[0].unit, "盒");
    EXPECT_EQ(back[1].batch, "B2");
    EXPECT_EQ(back[1].counted, d("-1"));
}

TEST_F(Stocktaking, TheTenThousandthNumberOfADayIsRefusedAndNothingIsWritten) {
    stockedGoods();
    // Inserting the last four-digit number directly uses up the day without 9999 saves.
    db.insert(
        "盘点单",
        {{"盘点单号", "PD2405109999"}, {"盘点时间", kToday}, {"盘点仓库", kStore}, {"盘点状态", "待应用"}});
    // Asking for the next number reports exhaustion as an empty result, while the save below turns
    // the same condition into an exception.
    EXPECT_FALSE(reference::NextDocumentNumber(db.conn(), stocktakingSeries(), kToday).has_value());
    // Written as try and catch because the message is checked too. ADD_FAILURE only records the
    // failure, so the counts after the block are still checked if the save wrongly succeeds.
    try {
        save({counted("G1", "B1", "10", "8")});
        ADD_FAILURE() << "saved";
    } catch (const reference::NumberRefused& e) {
        EXPECT_TRUE(e.message().contains("9999")) << e.message().toStdString();
    }
    EXPECT_EQ(db.count("盘点单"), 1);
    EXPECT_EQ(db.count("盘点商品"), 0);
    // The limit belongs to one date: the following day starts at 0001 again.
    EXPECT_EQ(save({counted("G1", "B1", "10", "8")}, kToday.addDays(1)), "PD2405110001");
}

TEST_F(Stocktaking, ASaveThatFailsWritesNothing) {
    // The second line below writes the batch as b1. It collides with B1, so batches are held to be
    // the same regardless of letter case.
    stockedGoods();
    // Two lines of one batch cannot both be the count: the save fails after its header was written.
    EXPECT_THROW(save({counted("G1", "B1", "10", "8"), counted("G1", "b1", "10", "7")}), db::DbError);
    EXPECT_EQ(db.count("盘点单"), 0);
    EXPECT_EQ(db.count("盘点商品"), 0);
    // The rolled back save used up no number, so the first successful one still gets 0001.
    EXPECT_EQ(save({counted("G1", "B1", "10", "8")}), "PD2405100001");
}

// --- The correction ---

TEST_F(Stocktaking, CountingEightOfTenSetsTheBatchAndRecomputesTheTotalsAsSums) {
    stockedGoods();
    const QString number = save({counted("G1", "B1", "10", "8")});
    const CorrectionResult r = CorrectStock(db.conn(), number);
    EXPECT_EQ(r.applied, 1);
    EXPECT_TRUE(r.vanished.empty());
    EXPECT_EQ(batchStock("G1", "B1", kStore), d("8"));
    EXPECT_EQ(batchStock("G1", "B2", kStore), d("5")) << "an uncounted batch keeps its stock";
    EXPECT_EQ(batchStock("G1", "B3", kPharmacy), d("4"));
    EXPECT_EQ(Decimal::fromVariant(warehouseStock("G1", kStore)), d("13")) << "8 + 5, not 12 - 2";
    // The opening stock of an existing warehouse row is left alone; only the quantity is
    // recomputed.
    EXPECT_EQ(warehouseStock("G1", kStore, "期初库存").toInt(), 3);
    EXPECT_EQ(Decimal::fromVariant(warehouseStock("G1", kPharmacy)), d("4"));
    EXPECT_EQ(goodsTotal("G1"), d("17")) << "13 + 4, not the 99 it held";
    EXPECT_EQ(state(number), "已应用");
    // A minimum of 1 shows that every line of this stocktaking is marked as applied, not just some
    // of them.
    EXPECT_EQ(db.scalar("select min([盘点]) from [盘点商品] where [盘点单号]=:n", {{"n", number}}).toInt(),
              1);
    EXPECT_THROW(CorrectStock(db.conn(), number), StocktakingRefused);
    EXPECT_EQ(batchStock("G1", "B1", kStore), d("8"));
}

TEST_F(Stocktaking, TheCountReplacesStockThatMovedAndAcceptsNegativeAndFractionalCounts) {
    stockedGoods();
    db.addGoods("G2", "维生素C", {{"库存数量", 0}});
    db.addBatch("G2", "C1", kStore, "2027-01", 0.1);
    db.addBatch("G2", "C2", kStore, "2027-01", 2);
    // The two G2 counts are 0.1 and 0.2, whose sum in binary floating point would be
    // 0.30000000000000004. The warehouse and goods totals are therefore compared as the text 0.3
    // further down.
    const QString number = save({counted("G1", "B1", "10", "-2"), counted("G2", "C1", "0.1", "0.1"),
                                 counted("G2", "C2", "2", "0.2")});
    db.conn().exec("update [批号库存] set [库存数量]=3 where [产品批号]='B1'"); // sold after the count
    CorrectStock(db.conn(), number);
    EXPECT_EQ(batchStock("G1", "B1", kStore), d("-2"));
    // -2 + 5 + 4 = 7: the negative count enters the sum like any other.
    EXPECT_EQ(goodsTotal("G1"), d("7"));
    // G2 had no warehouse row: inserted with opening stock 0 and price 0; the sum is exact.
    EXPECT_EQ(warehouseStock("G2", kStore).toString(), "0.3");
    EXPECT_EQ(warehouseStock("G2", kStore, "期初库存").toInt(), 0);
    EXPECT_EQ(warehouseStock("G2", kStore, "单价").toInt(), 0);
    EXPECT_EQ(db.scalar("select [库存数量] from [商品信息] where [商品编号]='G2'").toString(), "0.3");
}

TEST_F(Stocktaking, AVanishedBatchIsReportedAndTheOthersAreApplied) {
    stockedGoods();
    db.addGoods("G2", "维生素C");
    db.addBatch("G2", "C1", kStore, "2027-01", 6);
    const QString number =
        save({counted("G1", "B1", "10", "8"), counted("G1", "B2", "5", "1"), counted("G2", "C1", "6", "7")});
    // Removed after the save, so the stored line for B2 no longer has a batch row to correct.
    db.conn().exec("delete from [批号库存] where [产品批号]='B2'");
    const CorrectionResult r = CorrectStock(db.conn(), number);
    EXPECT_EQ(r.applied, 2);
    ASSERT_EQ(r.vanished.size(), 1u);
    EXPECT_EQ(r.vanished[0].goodsCode, "G1");
    // This is the name kept in the stocktaking line, not 阿莫西林 from the goods record.
    EXPECT_EQ(r.vanished[0].goodsName, "商品G1");
    EXPECT_EQ(r.vanished[0].batch, "B2");
    EXPECT_EQ(db.scalar("select count(*) from [批号库存] where [产品批号]='B2'").toInt(), 0)
        << "not re-created";
    EXPECT_EQ(Decimal::fromVariant(warehouseStock("G1", kStore)), d("8")) << "still recomputed";
    // 8 in the store plus 4 in the pharmacy; the vanished B2 adds nothing.
    EXPECT_EQ(goodsTotal("G1"), d("12"));
    EXPECT_EQ(batchStock("G2", "C1", kStore), d("7"));
    EXPECT_EQ(state(number), "已应用");
}

TEST_F(Stocktaking, ACorrectionThatFailsChangesNothing) {
    stockedGoods();
    const QString number = save({counted("G1", "B1", "10", "8")});
    const QString before = stockDump();
    // The hook runs inside the correction before its commit, so throwing here imitates a database
    // error at the latest moment and everything written up to then has to be rolled back.
    setBeforeCorrectionCommitHook([] { throw db::DbError("磁盘已满"); });
    EXPECT_THROW(CorrectStock(db.conn(), number), db::DbError);
    EXPECT_EQ(stockDump(), before);
    EXPECT_EQ(state(number), "待应用");
    // Without this the second correction would fail in the same hook.
    setBeforeCorrectionCommitHook({});
    CorrectStock(db.conn(), number);
    EXPECT_EQ(batchStock("G1", "B1", kStore), d("8"));
}

// Run only as the child of the test below: corrects the stocktaking named by KELB_PD_CHILD in the
// installation of KELB_HOME and is killed just before the commit.
TEST(StocktakingChild, KilledBeforeTheCorrectionCommits) {
    const QByteArray number = qgetenv("KELB_PD_CHILD");
    // In an ordinary run the variable is not set and the test skips itself, so it never touches a
    // database of its own accord.
    if (number.isEmpty()) GTEST_SKIP() << "runs only as a child process";
    TkelbDMForm dm;
    dm.openDatabase();
    setKelbDM(&dm);
    // SIGKILL cannot be caught, so no destructor and no rollback runs in this process. What is
    // left behind is up to the database file alone.
    setBeforeCorrectionCommitHook([] { ::kill(::getpid(), SIGKILL); });
    CorrectStock(dm.mainADOC, QString::fromLatin1(number));
    ADD_FAILURE() << "not killed";
}

TEST_F(Stocktaking, ACorrectionKilledBeforeItsCommitLeavesStockAndStateAsTheyWere) {
    stockedGoods();
    const QString number = save({counted("G1", "B1", "10", "8"), counted("G1", "B2", "5", "0")});
    const QString before = stockDump();
    // The parent lets go of the database before the child opens the same folder, and opens it
    // again only after the child has ended.
    db.dm().closeDatabase();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KELB_HOME", db.folder());
    env.insert("KELB_PD_CHILD", number);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // Starts this same test program again, with a filter that selects only the child test above.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=StocktakingChild.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // Only an end by signal counts as CrashExit. A child that skipped or failed a check would exit
    // normally and be noticed here.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    db.dm().openDatabase();
    EXPECT_EQ(db.scalar("pragma quick_check").toString(), "ok");
    EXPECT_EQ(stockDump(), before);
    EXPECT_EQ(state(number), "待应用");
    // A maximum of 0 means that not a single line was left marked as applied.
    EXPECT_EQ(db.scalar("select max([盘点]) from [盘点商品]").toInt(), 0);
    // And it can be corrected afterwards.
    CorrectStock(db.conn(), number);
    EXPECT_EQ(Decimal::fromVariant(warehouseStock("G1", kStore)), d("8"));
}

TEST_F(Stocktaking, DeletingRemovesHeaderAndLinesInEitherStateAndKeepsTheStock) {
    stockedGoods();
    const QString pending = save({counted("G1", "B1", "10", "8")});
    const QString applied = save({counted("G1", "B2", "5", "3")});
    CorrectStock(db.conn(), applied);
    // Taken after the correction, so it already holds B2 at 3. Deleting the applied stocktaking
    // must not bring back the 5.
    const QString before = stockDump();
    DeleteStocktaking(db.conn(), pending);
    DeleteStocktaking(db.conn(), applied);
    EXPECT_EQ(db.count("盘点单"), 0);
    EXPECT_EQ(db.count("盘点商品"), 0);
    EXPECT_EQ(stockDump(), before);
    EXPECT_THROW(CorrectStock(db.conn(), pending), StocktakingRefused);
}

// --- Uncounted batches ---

TEST_F(Stocktaking, TheUncountedListHoldsTheOtherBatchesWithStockAtTheirCurrentStock) {
    stockedGoods();
    db.addGoods("G2", "维生素C", {{"单位", "瓶"}, {"规格型号", "100片"}});
    db.addBatch("G2", "C1", kStore, "2027-01", 6);
    db.addBatch("G2", "C0", kStore, "2023-01", 0);    // no stock: never listed
    db.addBatch("G2", "C9", kPharmacy, "2027-01", 9); // another warehouse
    db.addBatch("G9", "Z1", kStore, "2027-02", 1);    // its goods item is gone
    const QString number = save({counted("G1", "B1", "10", "10")});
    // The stock moves from 6 to 2 after the save, and the expected row below shows 2: the list
    // reads the batches when it is built.
    db.conn().exec("update [批号库存] set [库存数量]=2 where [产品批号]='C1'");
    // A row of an earlier list, which has to be gone from the result.
    db.insert("未盘商品", {{"商品编号", "old"}});

    const UncountedResult r = BuildUncountedGoods(db.conn(), number, kStore);
    EXPECT_EQ(r.listed, 2);
    // A batch without a goods record has no name, unit or specification to show, so it is returned
    // as code and batch and is not included in the count of 2.
    EXPECT_EQ(r.leftOut, QStringList({"G9 / Z1"}));
    db::Statement st(db.conn(), "select * from [未盘商品] order by [商品编号],[产品批号]");
    QStringList rows;
    while (st.next()) {
        QStringList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.value(i).toString();
        rows << row.join('|');
    }
    EXPECT_EQ(rows, QStringList({"G1|阿莫西林|盒|10mg|B2|2026-03|5|西药库",
                                 "G2|维生素C|瓶|100片|C1|2027-01|2|西药库"}));

    // Once applied, built the same way.
    CorrectStock(db.conn(), number);
    EXPECT_EQ(BuildUncountedGoods(db.conn(), number, kStore).listed, 2);
}

} // namespace
