// The charge rules without a window: receipt numbers of both series, the refusals of a day whose numbers are
// used up, deletion and voiding, and a save, deletion or void killed before its commit.
#include "outpatient/charges.h"
#include "outpatient/receiptnumber.h"
#include "tests/outpatient/outpatientfixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <unistd.h>

using namespace kelb;
using namespace kelb::outpatient;
using namespace kelb::test;

namespace {

// All expected numbers follow from this date: two digits each for year, month and day give 250315,
// and a four-digit count follows, so the first receipt is 2503150001.
const QDate kToday{2025, 3, 15};
const QDateTime kNow{kToday, QTime(10, 0)};

// Builds one charge of two lines, 25 and 8.5. The fields are filled by position and most of them
// are text, so a change in the order of DeskCharge's members could still compile and put values in
// the wrong columns.
DeskCharge deskCharge(const QString& number) {
    return {
        number, "张三", "内科", "王医生", "超级用户", kNow, {{"血常规", dec("25")}, {"注射费", dec("8.5")}}};
}

// The two lines agree with the total: 3.5 × 4 = 14 and 6 × 2 = 12, together 26. Change a line's
// amount and the total has to change with it. One test passes an empty number because it takes
// only the lines.
ItemisedCharge itemisedCharge(const QString& number) {
    ItemisedCharge c;
    c.number = number;
    c.patient = "李四";
    c.department = "内科";
    c.doctor = "王医生";
    c.warehouse = "药库";
    c.cashier = "超级用户";
    c.at = kNow;
    c.lines = {{"A001", "阿莫西林", "0.25g*24", "盒", dec("3.5"), dec("4"), dec("14"), "A-04", "2025-04"},
               {"B002", "维生素C", "100片", "瓶", dec("6"), dec("2"), dec("12"), "B-12", "2026-12"}};
    c.total = dec("26");
    return c;
}

class Charges : public OutpatientTest {
protected:
    // Every permanent row the charges touch, in one text.
    QString snapshot() {
        // One scalar is read per query and the results are joined, so two equal texts mean that
        // none of the listed values changed. Registrations and the two work tables enter as counts
        // only. An empty table gives an empty part, because group_concat returns null there. The
        // queries set no order, so compare only texts taken from the same database.
        QStringList parts;
        for (const char* sql :
             {"select group_concat([流水号]||[姓名],',') from [门诊收费]",
              "select group_concat([流水号]||[收费项目]||[收费金额],',') from [门诊收费明细]",
              "select count(*) from [门诊挂号]", "select group_concat([流水号]||[姓名],',') from [划价收费]",
              "select group_concat([流水号]||[药品编码]||[数量],',') from [划价收费明细]",
              "select group_concat([单据号],',') from [销售单号]",
              "select group_concat([单据号]||[客户名称]||[应付金额],',') from [单据汇总]",
              "select group_concat([单据号]||[商品编号]||[数量],',') from [单据明细]",
              "select group_concat([商品编号]||[库存数量]||'/'||[销售总数]||'/'||[销售总额],',') from "
              "[商品信息]",
              "select group_concat([商品编号]||[收货仓库]||[数量],',') from [商品库存]",
              "select group_concat([商品编号]||[产品批号]||[仓库名称]||[库存数量],',') from [批号库存]",
              "select count(*) from [临时门诊收费明细]", "select count(*) from [临时单据]"})
            parts << db.scalar(sql).toString();
        return parts.join('|');
    }
    // Turns a refusal into its text so that a test can compare the exact wording. Only
    // ChargeRefused is caught: another exception, such as a database error, leaves this method and
    // fails the test.
    QString refusalOf(const std::function<void()>& save) {
        try {
            save();
        } catch (const ChargeRefused& r) {
            return r.text();
        }
        // Differs from every refusal text expected here, so a save that goes through fails the
        // comparison.
        return "not refused";
    }
};

TEST_F(Charges, ReceiptNumbersCountEachSeriesByDay) {
    db::Connection& c = db.conn();
    EXPECT_EQ(NextReceiptNumber(c, ReceiptSeries::Desk, kToday), "2503150001");
    // The next number is the day's highest plus one, not the number of receipts plus one: a single
    // receipt numbered 0012 leads to 0013.
    db.insert("门诊收费", {{"流水号", "2503150012"}, {"收费日期", "2025-03-15"}});
    // The higher count 0099 belongs to the day before and must not lift today's number.
    db.insert("门诊收费", {{"流水号", "2503140099"}, {"收费日期", "2025-03-14"}});
    EXPECT_EQ(NextReceiptNumber(c, ReceiptSeries::Desk, kToday), "2503150013");
    // The itemised series counts apart: both can hold the same number on one day.
    EXPECT_EQ(NextReceiptNumber(c, ReceiptSeries::Itemised, kToday), "2503150001");
    // A receipt saved after midnight under yesterday's number counts for the day it was saved.
    db.insert("划价收费", {{"流水号", "2503140007"}, {"日期", "2025-03-15"}});
    // The stored number starts with 250314, yet its last four digits count because its date is
    // today: 0007 gives 0008, put behind today's 250315. A search by the number's beginning would
    // miss this row and give 0001.
    EXPECT_EQ(NextReceiptNumber(c, ReceiptSeries::Itemised, kToday), "2503150008");
}

TEST_F(Charges, FirstDeskChargeOfTheDayAndTheNext) {
    SaveDeskCharge(db.conn(), deskCharge(NextReceiptNumber(db.conn(), ReceiptSeries::Desk, kToday)));
    // The number is worked out again after the first save, because only a stored receipt moves the
    // count on. Asking for both numbers beforehand would give 0001 twice.
    SaveDeskCharge(db.conn(), deskCharge(NextReceiptNumber(db.conn(), ReceiptSeries::Desk, kToday)));
    EXPECT_EQ(db.scalar("select group_concat([流水号],',') from [门诊收费]").toString(),
              "2503150001,2503150002");
    // Deleting the highest receipt offers its number again.
    DeleteDeskCharge(db.conn(), "2503150002");
    EXPECT_EQ(NextReceiptNumber(db.conn(), ReceiptSeries::Desk, kToday), "2503150002");
    // The lines have to go with their receipt. The number is given out again, and lines left
    // behind would then appear under the next patient's receipt.
    EXPECT_EQ(db.scalar("select count(*) from [门诊收费明细] where [流水号]='2503150002'").toInt(), 0);
}

TEST_F(Charges, TheDaysTenThousandthReceiptIsRefusedBeforeAnythingIsWritten) {
    // Both series are filled to 9999 directly, one in each table, so the loop below meets the
    // limit in either save.
    db.insert("门诊收费", {{"流水号", "2503159999"}, {"收费日期", "2025-03-15"}});
    db.insert("划价收费", {{"流水号", "2503159999"}, {"日期", "2025-03-15"}});
    const QString before = snapshot();
    for (ReceiptSeries series : {ReceiptSeries::Desk, ReceiptSeries::Itemised}) {
        const QString number = NextReceiptNumber(db.conn(), series, kToday);
        // Working out the number does not refuse: 9999 + 1 gives five digits, and the text grows
        // from ten characters to eleven. The refusal comes from the save.
        EXPECT_EQ(number, "25031510000");
        const QString text = refusalOf([&] {
            if (series == ReceiptSeries::Desk)
                SaveDeskCharge(db.conn(), deskCharge(number));
            else
                SaveItemisedCharge(db.conn(), itemisedCharge(number));
        });
        EXPECT_EQ(text, "流水号25031510000超出了每天9999张收据的范围，今天不能再保存收费！");
        // Compared after each series, so a row left by the desk save cannot be put down to the
        // itemised one.
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(Charges, ADayWhoseSaleNumbersAreUsedUpRefusesTheItemisedChargeAndTheSale) {
    // Only the sale number is used up. The receipt number 2503150001 is still free, so the refusal
    // must come from the sale document which an itemised charge also creates.
    db.insert("销售单号", {{"开单日期", "2025-03-15"}, {"单据号", "XS2503159999"}});
    const QString before = snapshot();
    EXPECT_EQ(refusalOf([&] { SaveItemisedCharge(db.conn(), itemisedCharge("2503150001")); }),
              "2025-03-15的“XS”单号已经用完（每天最多9999张），不能再保存！");
    EXPECT_EQ(snapshot(), before);
    documents::DocumentHeader h;
    h.date = kToday;
    h.partner = "仁和诊所";
    h.warehouse = "药库";
    // A sale saved directly draws on the same XS numbers and is refused too, but with
    // DocumentRefused. The charge reports the same state as ChargeRefused, the only type refusalOf
    // catches.
    EXPECT_THROW(
        documents::SaveDocument(db.conn(), documents::DocumentKind::Sale, h, itemisedCharge("").lines),
        documents::DocumentRefused);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Charges, RegistrationIsStoredWithoutFeeUnderItsKey) {
    // The blanks around department and type are there to be trimmed, as the joined text below
    // shows. The returned key is the row's 编号 and is what DeleteRegistration takes.
    const qint64 key = SaveRegistration(db.conn(), {" 内科 ", " 普通号", "超级用户", kNow});
    EXPECT_EQ(
        db.scalar("select [挂号科室]||[挂号名称]||[挂号时间] from [门诊挂号] where [编号]=:k", {{"k", key}})
            .toString(),
        "内科普通号10:00:00");
    DeleteRegistration(db.conn(), key);
    EXPECT_EQ(db.count("门诊挂号"), 0);
}

TEST_F(Charges, VoidingRemovesTheChargeOnlyItsSaleDocumentAndStockStay) {
    // The save returns the number of the sale document, which counts apart from the receipt number
    // passed in. Both end in 0001 here because each is the first of its day.
    const QString sale = SaveItemisedCharge(db.conn(), itemisedCharge("2503150001"));
    EXPECT_EQ(sale, "XS2503150001");
    // Read after the save, when the sale has already been booked, so the comparison below shows
    // that voiding puts nothing back into stock.
    const Decimal stock = batchStock("A001", "A-04", "药库");
    VoidItemisedCharge(db.conn(), "2503150001");
    EXPECT_EQ(db.count("划价收费"), 0);
    EXPECT_EQ(db.count("划价收费明细"), 0);
    EXPECT_EQ(header("状态", sale).toString(), "已审核");
    EXPECT_EQ(db.scalar("select count(*) from [单据明细] where [单据号]=:n", {{"n", sale}}).toInt(), 2);
    EXPECT_EQ(db.scalar("select count(*) from [销售单号] where [单据号]=:n", {{"n", sale}}).toInt(), 1);
    EXPECT_EQ(batchStock("A001", "A-04", "药库"), stock);
    // The voided number is offered again.
    EXPECT_EQ(NextReceiptNumber(db.conn(), ReceiptSeries::Itemised, kToday), "2503150001");
}

// --- killed before the commit ----------------------------------------------------------------------------

// Run only as the child of the test below: on the installation of KELB_HOME, does what KELB_CHARGE_CHILD
// names and is killed inside the transaction, after its last statement.
TEST(ChargesChild, KilledBeforeCommit) {
    const QByteArray what = qgetenv("KELB_CHARGE_CHILD");
    // An ordinary run of all tests comes through here without the variable and must skip, or the
    // hook below would kill the whole test program.
    if (what.isEmpty()) GTEST_SKIP() << "runs only as a child process";
    TkelbDMForm dm;
    dm.openDatabase();
    setKelbDM(&dm);
    // SIGKILL cannot be caught, so no destructor and no rollback runs in the child. What the open
    // transaction wrote has to be undone by the database when it is next opened.
    setChargeBeforeCommitHook([] { ::kill(::getpid(), SIGKILL); });
    if (what == "desk") SaveDeskCharge(dm.mainADOC, deskCharge("2503150002"));
    if (what == "itemised") SaveItemisedCharge(dm.mainADOC, itemisedCharge("2503150002"));
    if (what == "delete") DeleteDeskCharge(dm.mainADOC, "2503150001");
    if (what == "void") VoidItemisedCharge(dm.mainADOC, "2503150001");
    if (what == "registration") SaveRegistration(dm.mainADOC, {"内科", "普通号", "超级用户", kNow});
    // Reached when the hook did not fire or the name matched none of the cases. The child then
    // ends normally, which the parent takes as a failure.
    ADD_FAILURE() << "not killed";
}

TEST_F(Charges, AChargeKilledBeforeItsCommitLeavesNothingHalfWritten) {
    SaveDeskCharge(db.conn(), deskCharge("2503150001"));
    SaveItemisedCharge(db.conn(), itemisedCharge("2503150001"));
    // Put in after the two saves, so the work table holds one row in the snapshot. A killed save
    // that left this table changed would show in the count.
    db.conn().exec("insert into [临时门诊收费明细] values(1,'血常规',25)");
    const QString before = snapshot();
    for (const char* what : {"desk", "itemised", "delete", "void", "registration"}) {
        SCOPED_TRACE(what);
        // The parent lets go of the database before the child opens the same one, and opens it
        // again only once the child is dead.
        db.dm().closeDatabase();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELB_HOME", db.folder());
        env.insert("KELB_CHARGE_CHILD", what);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        // Starts this same test program again, with the filter narrowed to the child test and the
        // variable above telling it which operation to run.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ChargesChild.KilledBeforeCommit"});
        ASSERT_TRUE(child.waitForFinished(60000));
        // Qt reports a process ended by a signal as CrashExit. A child that skipped, failed or
        // finished its save exits normally and is caught here, so the comparison below cannot pass
        // just because nothing was tried.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
        db.dm().openDatabase();
        EXPECT_EQ(db.scalar("pragma quick_check").toString(), "ok");
        EXPECT_EQ(snapshot(), before);
    }
    // The next itemised charge takes the next numbers once.
    EXPECT_EQ(SaveItemisedCharge(db.conn(), itemisedCharge("2503150002")), "XS2503150002");
}

} // namespace
