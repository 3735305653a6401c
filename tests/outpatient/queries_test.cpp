// The charge queries as their user meets them: the range and its filters, the charge or registration shown,
// the receipt and ticket reprinted from what is stored, and deletion and voiding behind their question.
#include "outpatient/charges.h"
#include "outpatient/mxcx.h"
#include "outpatient/sfcx.h"
#include "tests/outpatient/outpatientfixture.h"

#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

using namespace kelb;
using namespace kelb::test;

namespace {

// One charge in a form that suits both charge tables: SetUp writes each entry once as an
// outpatient charge and once as an itemised one.
struct StoredCharge {
    const char* number;
    const char* patient;
    const char* department;
    const char* date;
    const char* cashier;
    std::vector<std::pair<const char*, double>> lines;
};

// The rows are chosen for the filters: one lies a day before the default range, 张 stands at the
// start of one name and at the end of another, one name has an apostrophe, and the last charge
// holds the same item twice.
const std::vector<StoredCharge> kCharges = {
    {"2503130001", "王五", "内科", "2025-03-13", "超级用户", {{"血常规", 25}}},
    {"2503140001", "张三", "内科", "2025-03-14", "超级用户", {{"血常规", 25}, {"注射费", 8.5}}},
    {"2503150001", "小张", "外科", "2025-03-15", "收费员甲", {{"B超", 80}}},
    {"2503150002", "O'Brien", "内科", "2025-03-15", "收费员甲", {{"注射费", 8.5}, {"注射费", 8.5}}},
};

class QueryTest : public OutpatientTest {
protected:
    // Fills the tables of both query windows before either is opened. The second cashier is added
    // to 操作人员 so that the cashier list can offer that name.
    void SetUp() override {
        OutpatientTest::SetUp();
        db.insert("操作人员", {{"操作人员", "收费员甲"}, {"操作密码", ""}});
        // Both tables use the same numbers but differ in doctor and time, 王医生 at 09:30 and 陈医生 at
        // 11:00. A window that read the other one's table would show the wrong values.
        for (const StoredCharge& c : kCharges) {
            db.insert("门诊收费", {{"流水号", c.number},
                                   {"姓名", c.patient},
                                   {"诊疗科室", c.department},
                                   {"接诊医师", "王医生"},
                                   {"收费日期", c.date},
                                   {"收费时间", "09:30:00"},
                                   {"收费员", c.cashier}});
            for (const auto& [item, amount] : c.lines)
                db.insert("门诊收费明细", {{"流水号", c.number}, {"收费项目", item}, {"收费金额", amount}});
            db.insert("划价收费", {{"流水号", c.number},
                                   {"科室", c.department},
                                   {"日期", c.date},
                                   {"姓名", c.patient},
                                   {"医师", "陈医生"},
                                   {"时间", "11:00:00"},
                                   {"收费员", c.cashier}});
            // The item name serves as drug name and the quantity is 1, so price and amount are
            // equal and the receipt totals match those of the outpatient charge.
            for (const auto& [item, amount] : c.lines)
                db.insert("划价收费明细", {{"流水号", c.number},
                                           {"药品编码", "A001"},
                                           {"药品名称", item},
                                           {"数量", 1},
                                           {"单价", amount},
                                           {"收费金额", amount}});
        }
        // Three registrations with different times, so that a time is enough to tell the rows
        // apart. They are spread over two days, two departments and two cashiers to give each
        // filter something to leave out.
        for (auto [date, time, department, type, operatorName] :
             {std::tuple{"2025-03-14", "08:01:00", "内科", "普通号", "超级用户"},
              std::tuple{"2025-03-15", "08:15:00", "外科", "专家号", "收费员甲"},
              std::tuple{"2025-03-15", "08:20:00", "内科", "普通号", "收费员甲"}})
            db.insert("门诊挂号", {{"挂号日期", date},
                                   {"挂号时间", time},
                                   {"挂号科室", department},
                                   {"挂号名称", type},
                                   {"操作者", operatorName}});
    }

    // Returns the visible texts in list order, so comparing them checks the sorting as well as the
    // selection.
    static QStringList listed(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

// The query window of its kind opened as its opener prepares it.
template <class Form> class QueryFormTest : public QueryTest {
protected:
    // The data goes in first, then the window is prepared and shown. No query has run yet: a test
    // has to press BitBtn1 before it sees any charge.
    void SetUp() override {
        QueryTest::SetUp();
        form = std::make_unique<Form>();
        form->prepare();
        form->show();
        activate(form.get());
    }
    // The window and the datasets it owns are destroyed before the base class tears down the
    // fixture.
    void TearDown() override {
        form.reset();
        QueryTest::TearDown();
    }
    std::unique_ptr<Form> form;
};

// Adds a reader for the registrations, which this window shows beside the charges and the itemised
// query does not have here.
class ChargeQuery : public QueryFormTest<TsfcxForm> {
protected:
    // Reads the times from the window's dataset, not from the table, so it shows what the last
    // query selected.
    QStringList registrations() {
        QStringList out;
        db::Dataset& g = form->ADOQ_mzgh;
        for (int r = 0; r < g.recordCount(); ++r)
            out << g.value(r, g.fieldIndex("挂号时间")).toString();
        return out;
    }
};

// With today at 2025-03-15 the range runs from the 14th to the 15th. The lists start with an entry
// for everyone, followed by the stored names; the cashier added in SetUp comes last.
TEST_F(ChargeQuery, OpensOnYesterdayAndTodayWithEveryoneChosen) {
    EXPECT_EQ(form->windowTitle(), "收费查询");
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(items(form->ComboBox1), QStringList({"全部科室", "内科", "外科", "儿科"}));
    EXPECT_EQ(items(form->ComboBox2).value(0), "全部人员");
    EXPECT_EQ(items(form->ComboBox2).last(), "收费员甲");
    EXPECT_EQ(form->DateEdit1->text(), "2025-03-14");
    EXPECT_EQ(form->DateEdit2->text(), "2025-03-15");
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_EQ(form->Label3->text(), "诊疗科室");
    // Opening the window does not query: both the list and the registrations are empty until
    // BitBtn1 is pressed.
    EXPECT_EQ(form->ListBox1->count(), 0);
    EXPECT_EQ(form->ADOQ_mzgh.recordCount(), 0);
    EXPECT_TRUE(form->DBGrid2->isColumnHidden(0));
}

// The charge of 2025-03-13 falls outside the default range, which leaves three of the four. The
// first charge and the first registration fill their boxes without a click.
TEST_F(ChargeQuery, QueryListsTheRangeAndShowsTheFirstChargeAndRegistration) {
    press(form->BitBtn1);
    EXPECT_EQ(listed(form->ListBox1),
              QStringList({"2503140001  张三", "2503150001  小张", "2503150002  O'Brien"}));
    // The item shows number and name together, but carries the bare number as user data, so the
    // number need not be cut out of the text.
    EXPECT_EQ(form->ListBox1->item(1)->data(Qt::UserRole).toString(), "2503150001");
    EXPECT_EQ(form->Edit1->text(), "2503140001");
    EXPECT_EQ(form->Edit2->text(), "张三");
    EXPECT_EQ(form->Edit3->text(), "内科");
    EXPECT_EQ(form->Edit4->text(), "王医生");
    EXPECT_EQ(form->DateEdit3->text(), "2025-03-14");
    EXPECT_EQ(form->Edit5->text(), "09:30:00");
    EXPECT_EQ(form->Edit6->text(), "超级用户");
    // The detail lines belong to the charge shown: 2503140001 has two, 血常规 and 注射费.
    EXPECT_EQ(form->ADOQ_kelbmx.recordCount(), 2);
    EXPECT_EQ(registrations(), QStringList({"08:01:00", "08:15:00", "08:20:00"}));
    EXPECT_EQ(form->Edit7->text(), "08:01:00");
    EXPECT_EQ(form->DateEdit4->text(), "2025-03-14");

    // Another charge chosen in the list, by keyboard as by mouse.
    form->ListBox1->setFocus();
    // Down moves from the first row to the second, and the boxes and detail lines follow: 小张 has a
    // single line.
    QTest::keyClick(form->ListBox1, Qt::Key_Down);
    EXPECT_EQ(form->Edit2->text(), "小张");
    EXPECT_EQ(form->ADOQ_kelbmx.recordCount(), 1);
}

// One setting of the filters with the charges and registrations it must give. The label names the
// case in a failure message.
struct FilterCase {
    const char* label;
    QString department, cashier, name, from = "2025-03-14", to = "2025-03-15";
    QStringList charges;
    QStringList registrations;
};

// The department, cashier and date filters apply to charges and registrations alike, the name to
// charges only. It matches anywhere and in either case: o'b finds O'Brien, and its quote must not
// break the query.
TEST_F(ChargeQuery, FiltersNarrowTheChargesAndRegistrations) {
    const std::vector<FilterCase> cases = {
        {"everyone",
         "全部科室",
         "全部人员",
         "",
         "2025-03-13",
         "2025-03-15",
         {"2503130001  王五", "2503140001  张三", "2503150001  小张", "2503150002  O'Brien"},
         {"08:01:00", "08:15:00", "08:20:00"}},
        {"department",
         "内科",
         "全部人员",
         "",
         "2025-03-14",
         "2025-03-15",
         {"2503140001  张三", "2503150002  O'Brien"},
         {"08:01:00", "08:20:00"}},
        {"cashier",
         "全部科室",
         "收费员甲",
         "",
         "2025-03-14",
         "2025-03-15",
         {"2503150001  小张", "2503150002  O'Brien"},
         {"08:15:00", "08:20:00"}},
        {"both", "内科", "收费员甲", "", "2025-03-14", "2025-03-15", {"2503150002  O'Brien"}, {"08:20:00"}},
        {"name anywhere, not on registrations",
         "全部科室",
         "全部人员",
         "张",
         "2025-03-14",
         "2025-03-15",
         {"2503140001  张三", "2503150001  小张"},
         {"08:01:00", "08:15:00", "08:20:00"}},
        {"quote as typed",
         "全部科室",
         "全部人员",
         "o'b",
         "2025-03-14",
         "2025-03-15",
         {"2503150002  O'Brien"},
         {"08:01:00", "08:15:00", "08:20:00"}},
        {"one day",
         "全部科室",
         "全部人员",
         "",
         "2025-03-15",
         "2025-03-15",
         {"2503150001  小张", "2503150002  O'Brien"},
         {"08:15:00", "08:20:00"}},
        {"reversed range", "全部科室", "全部人员", "", "2025-03-15", "2025-03-14", {}, {}},
    };
    // The cases share one window, so each must set all five filters; one left out would carry over
    // from the case before.
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.label);
        choose(form->ComboBox1, c.department);
        choose(form->ComboBox2, c.cashier);
        type(form->Edit11, c.name);
        form->DateEdit1->setDate(QDate::fromString(c.from, Qt::ISODate));
        form->DateEdit2->setDate(QDate::fromString(c.to, Qt::ISODate));
        press(form->BitBtn1);
        EXPECT_EQ(listed(form->ListBox1), c.charges);
        EXPECT_EQ(registrations(), c.registrations);
        // A reversed range is not turned round but finds nothing. The boxes must then be emptied,
        // or they would go on showing a charge from the previous query.
        if (c.charges.isEmpty()) {
            EXPECT_TRUE(form->Edit1->text().isEmpty());
            EXPECT_TRUE(form->Edit7->text().isEmpty());
        }
    }
}

TEST_F(ChargeQuery, ReprintsTheReceiptFromItsStoredLines) {
    // The desk typed the total over; the reprint adds up the lines.
    press(form->BitBtn1);
    form->ListBox1->setCurrentRow(2);
    // The press and the fetching of its preview stand together in a lambda so that the result can
    // be const.
    const report::LaidOutReport r = [&] {
        press(form->BitBtn2);
        return takePreview();
    }();
    EXPECT_EQ(laid(r, "QRLabel1"), "澄岭诊所门诊收费");
    EXPECT_EQ(laid(r, "QRLabel11"), "内科");
    EXPECT_EQ(laid(r, "QRLabel12"), "O'Brien");
    EXPECT_EQ(laid(r, "QRLabel13"), "2503150002");
    EXPECT_EQ(laid(r, "QRLabel14"), "注射费：8.50");
    // Two equal items are printed as two lines and not combined; the total is 8.50 + 8.50 = 17.00.
    EXPECT_EQ(laid(r, "QRLabel15"), "注射费：8.50");
    EXPECT_EQ(laid(r, "QRLabel29"), "17.00");
    // A sum without jiao or fen ends in 整.
    EXPECT_EQ(laid(r, "QRLabel30"), "人民币拾柒元整");
    // The cashier is the one stored with the charge, like the date below it.
    EXPECT_EQ(laid(r, "QRLabel31"), "收费员甲");
    EXPECT_EQ(laid(r, "QRLabel32"), "2025-03-15");
}

// One set of buttons serves both pages: with the registrations in front, BitBtn2 prints the ticket
// and BitBtn3 deletes the registration of the row shown.
TEST_F(ChargeQuery, RegistrationBoxesFollowTheGridAndPrintAndDeleteTheRowShown) {
    press(form->BitBtn1);
    press(form->RadioButton2);
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_EQ(form->Label3->text(), "挂号科室");
    // The name box is disabled here because the name filter has no effect on registrations.
    EXPECT_FALSE(form->Edit11->isEnabled());
    // Moving by keyboard shows the row under the cursor.
    form->DBGrid2->setFocus();
    QTest::keyClick(form->DBGrid2, Qt::Key_Down);
    // The cursor goes from the 08:01 row to the 08:15 row, and the steps below print and delete
    // that one.
    EXPECT_EQ(form->Edit7->text(), "08:15:00");
    EXPECT_EQ(form->Edit8->text(), "外科");
    EXPECT_EQ(form->Edit9->text(), "专家号");
    EXPECT_EQ(form->Edit10->text(), "收费员甲");

    press(form->BitBtn2);
    const report::LaidOutReport ticket = takePreview();
    EXPECT_EQ(laid(ticket, "QRLabel5"), "外科");
    EXPECT_EQ(laid(ticket, "QRLabel6"), "专家号");
    EXPECT_EQ(laid(ticket, "QRLabel7"), "2025-03-15");
    EXPECT_EQ(laid(ticket, "QRLabel8"), "2025-03-15 08:15:00");

    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, "确定删除选择的记录吗？");
    EXPECT_EQ(prompts.shown()[0].caption, "删除");
    // The table is checked first and the window after it, which proves that the row has gone and
    // that the grid was read again.
    EXPECT_EQ(db.scalar("select group_concat([挂号时间],',') from [门诊挂号]").toString(),
              "08:01:00,08:20:00");
    EXPECT_EQ(registrations(), QStringList({"08:01:00", "08:20:00"}));
    // The test does not fix which row becomes current after a deletion. It requires that the box
    // agrees with the dataset's cursor.
    EXPECT_EQ(form->Edit7->text(), form->ADOQ_mzgh.text("挂号时间"));

    // The tab switches the page back, and the radio buttons with it.
    form->PageControl1->setCurrentIndex(0);
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_TRUE(form->Edit11->isEnabled());
}

// Row 1 is 2503150001 of 小张. The first answer is Cancel, and all four charges must still be there
// before the deletion is confirmed.
TEST_F(ChargeQuery, DeletingAChargeRemovesItsLinesAndHeaderBehindTheQuestion) {
    press(form->BitBtn1);
    form->ListBox1->setCurrentRow(1);
    prompts.answer(ui::Answer::Cancel);
    press(form->BitBtn3);
    EXPECT_EQ(db.count("门诊收费"), 4);

    // Esc is the delete button.
    prompts.answer(ui::Answer::Ok);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    // Esc closes an ordinary Qt dialog, so the test makes sure that the window stays open here.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(db.scalar("select count(*) from [门诊收费] where [流水号]='2503150001'").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from [门诊收费明细] where [流水号]='2503150001'").toInt(), 0);
    // The four charges have 1 + 2 + 1 + 2 = 6 lines. One belonged to the deleted charge, so 5
    // remain and the others' lines are untouched.
    EXPECT_EQ(db.count("门诊收费明细"), 5);
    EXPECT_EQ(listed(form->ListBox1), QStringList({"2503140001  张三", "2503150002  O'Brien"}));
    // No neighbour is selected after a deletion, so pressing the button again cannot delete a
    // second charge by accident.
    EXPECT_EQ(form->ListBox1->currentItem(), nullptr);
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(form->ADOQ_kelbmx.recordCount(), 0);
    // Nothing chosen: print and delete do nothing.
    prompts.clear();
    // With nothing chosen, both buttons return without a question or a preview. The prompts were
    // cleared first, so what is counted comes from these two presses.
    press(form->BitBtn2);
    press(form->BitBtn3);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(visiblePreviews().empty());
}

// The other numbers have ten characters. Cut to that length this one would read 2503151000, which
// matches no stored charge, so neither its lines nor its deletion would be found.
TEST_F(ChargeQuery, AReceiptNumberOfElevenCharactersIsFoundWhole) {
    db.insert("门诊收费", {{"流水号", "25031510000"}, {"姓名", "赵六"}, {"收费日期", "2025-03-15"}});
    db.insert("门诊收费明细", {{"流水号", "25031510000"}, {"收费项目", "B超"}, {"收费金额", 80}});
    press(form->BitBtn1);
    // Compared as text, 25031510000 comes after 2503150002 because the seventh character is
    // higher, so it stands last in the list.
    form->ListBox1->setCurrentRow(form->ListBox1->count() - 1);
    EXPECT_EQ(form->Edit1->text(), "25031510000");
    EXPECT_EQ(form->ADOQ_kelbmx.recordCount(), 1);
    // Header and lines are both looked up by the full number, so neither may be left behind.
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn3);
    EXPECT_EQ(db.scalar("select count(*) from [门诊收费明细] where [流水号]='25031510000'").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from [门诊收费] where [流水号]='25031510000'").toInt(), 0);
}

// The department is chosen so that the query sets a filter; without one, the check after closing
// would prove nothing.
TEST_F(ChargeQuery, CloseLeavesTheDatasetsClosedAndUnfiltered) {
    choose(form->ComboBox1, "内科");
    press(form->BitBtn1);
    EXPECT_TRUE(form->ADOQ_kelb.filter().has_value());
    form->close(); // the title bar's close is not offered, and closing otherwise does nothing
    EXPECT_TRUE(form->isVisible());
    press(form->BitBtn4);
    EXPECT_FALSE(form->isVisible());
    // BitBtn4 is the way out of the window, and it leaves the three datasets closed with their
    // filters removed.
    for (const db::Dataset* ds : {&form->ADOQ_kelb, &form->ADOQ_kelbmx, &form->ADOQ_mzgh}) {
        EXPECT_FALSE(ds->isOpen());
        EXPECT_FALSE(ds->filter().has_value());
    }
}

using ItemisedQuery = QueryFormTest<TmxcxForm>;

// The boxes are laid out differently from the other query window: Edit2 is the department and
// Edit3 the patient, and the name filter is Edit6.
TEST_F(ItemisedQuery, FiltersShowAndReprintACharge) {
    EXPECT_EQ(form->windowTitle(), "明细划价收费查询");
    EXPECT_EQ(form->DateEdit1->text(), "2025-03-14");
    choose(form->ComboBox2, "收费员甲");
    press(form->BitBtn1);
    EXPECT_EQ(listed(form->ListBox1), QStringList({"2503150001  小张", "2503150002  O'Brien"}));
    EXPECT_EQ(form->Edit1->text(), "2503150001");
    EXPECT_EQ(form->Edit2->text(), "外科");
    EXPECT_EQ(form->Edit3->text(), "小张");
    // The doctor and time come from the 划价收费 row; the outpatient charge of the same number has 王医生
    // and 09:30.
    EXPECT_EQ(form->Edit4->text(), "陈医生");
    EXPECT_EQ(form->Edit5->text(), "11:00:00");
    EXPECT_EQ(form->DateEdit3->text(), "2025-03-15");
    EXPECT_TRUE(form->DBGrid1->isColumnHidden(0));

    // The cashier chosen above still applies, so three filters act together here. The lower-case
    // text matches inside O'Brien.
    type(form->Edit6, "brien");
    choose(form->ComboBox1, "内科");
    press(form->BitBtn1);
    EXPECT_EQ(listed(form->ListBox1), QStringList{"2503150002  O'Brien"});
    press(form->BitBtn2);
    const report::LaidOutReport r = takePreview();
    EXPECT_EQ(laid(r, "QRLabel1"), "澄岭诊所划价收费");
    EXPECT_EQ(laid(r, "QRLabel11"), "内科");
    EXPECT_EQ(laid(r, "QRLabel14"), "注射费：8.50");
    // The total is the sum of the two stored lines, 8.50 + 8.50.
    EXPECT_EQ(laid(r, "QRLabel29"), "17.00");
    EXPECT_EQ(laid(r, "QRLabel30"), "人民币拾柒元整");
    EXPECT_EQ(laid(r, "QRLabel31"), "收费员甲");
    EXPECT_EQ(laid(r, "QRLabel32"), "2025-03-15");
}

// Voiding removes the charge's header and lines but leaves its sale document and the stock
// postings in place.
TEST_F(ItemisedQuery, VoidRemovesOnlyTheChargeBehindItsQuestion) {
    // A charge saved with its sale document and stock postings.
    outpatient::ItemisedCharge c;
    c.number = "2503150003";
    c.patient = "孙七";
    c.department = "儿科";
    c.warehouse = "药库";
    c.cashier = "超级用户";
    c.at = QDateTime(QDate(2025, 3, 15), QTime(12, 0));
    // The line takes 2 bottles at 6 from batch B-12, for an amount of 12, which is also the
    // charge's total.
    c.lines = {{"B002", "维生素C", "100片", "瓶", dec("6"), dec("2"), dec("12"), "B-12", "2026-12"}};
    c.total = dec("12");
    // The save returns the number of the sale document it made; it is kept to look the document up
    // after the voiding.
    const QString sale = outpatient::SaveItemisedCharge(db.conn(), c);
    press(form->BitBtn1);
    // The new charge has the highest number of the day and is therefore last. The ASSERT stops the
    // test if another row was reached, as the steps below void the one shown.
    form->ListBox1->setCurrentRow(form->ListBox1->count() - 1);
    ASSERT_EQ(form->Edit1->text(), "2503150003");

    prompts.answer(ui::Answer::Cancel);
    press(form->BitBtn3);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, "确定作废选择的记录吗？");
    EXPECT_EQ(prompts.shown()[0].caption, "删除");
    // Cancel must leave the charge as it was.
    EXPECT_EQ(db.scalar("select count(*) from [划价收费] where [流水号]='2503150003'").toInt(), 1);

    prompts.answer(ui::Answer::Ok);
    QTest::keyClick(form.get(), Qt::Key_Escape); // Esc is 作废
    EXPECT_EQ(db.scalar("select count(*) from [划价收费] where [流水号]='2503150003'").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from [划价收费明细] where [流水号]='2503150003'").toInt(), 0);
    // Four charges from SetUp and the one saved here make 5; after the voiding 4 are left.
    EXPECT_EQ(db.count("划价收费"), 4);
    EXPECT_EQ(header("客户名称", sale).toString(), "孙七");
    // B-12 stays at 30 − 2 = 28: the 2 bottles sold do not return to stock with the voiding.
    EXPECT_EQ(batchStock("B002", "B-12", "药库"), dec("28"));
    // The three charges left in the default range are listed again with none of them chosen, so
    // printing afterwards opens no preview.
    EXPECT_EQ(form->ListBox1->count(), 3);
    EXPECT_EQ(form->ListBox1->currentItem(), nullptr);
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    prompts.clear();
    press(form->BitBtn2);
    EXPECT_TRUE(visiblePreviews().empty());
}

} // namespace
