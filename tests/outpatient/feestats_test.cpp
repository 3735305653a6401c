// 医疗费按医师统计 and 医疗费按项目统计 as a person uses them: the rows and totals checked against the sums
// worked out from the fixture's values, their filters, the lines behind the current row and the prints.
#include "outpatient/xmtj.h"
#include "outpatient/ystj.h"
#include "platform/ui/dateedit.h"
#include "tests/outpatient/statsfixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// The three conditions must all hold, and each compares the whole text.
struct LineFilter {
    QString department, doctor, item; // empty: any
};

// The desk-charge lines of the range that pass the filter, as (charge, line).
std::vector<std::pair<const DeskCharge*, const Line*>> linesOf(const ChargeFixture& f,
                                                               const LineFilter& filter) {
    // The pairs point into the fixture, so they are good only while it lives and its charges stay
    // unchanged. They keep the fixture's order, first by charge and then by line, and the detail
    // tests rely on that order.
    std::vector<std::pair<const DeskCharge*, const Line*>> out;
    for (const DeskCharge& c : f.desk) {
        // Range, department and doctor belong to the charge and drop all its lines at once. A
        // charge without a doctor passes only when no doctor is asked for.
        if (!inRange(c.date) || (!filter.department.isEmpty() && c.department != filter.department) ||
            (!filter.doctor.isEmpty() && c.doctor != filter.doctor))
            continue;
        for (const Line& l : c.lines)
            if (filter.item.isEmpty() || l.item == filter.item) out.push_back({&c, &l});
    }
    return out;
}

class DoctorFees : public StatsWindowTest<TystjForm> {
protected:
    // Each line adds one to the doctor's count, so a charge of two lines counts two. The sums come
    // from the fixture and not from the database, which keeps them independent of the query under
    // test.
    Rows expected(const LineFilter& filter) const {
        Rows rows;
        for (const auto& [charge, line] : linesOf(fixture, filter))
            addTo(rows, charge->doctor, 1, dec(line->amount));
        return rows;
    }
};

TEST_F(DoctorFees, LinesCountPerDoctorAndChargesWithoutADoctorUnderAnEmptyName) {
    click(form->BitBtn1);
    const Rows want = expected({});
    EXPECT_EQ(rowsShown(db.dm().ADODS_sftj), shown(want));
    EXPECT_EQ(labels(form->Label9, form->Label10), totalOf(want));
    EXPECT_EQ(db.dm().ADODS_sftj.fields().front(), "医师");
    const Rows rows = rowsShown(db.dm().ADODS_sftj);
    // Stops the test here if the run gave nothing, since front() of an empty list is undefined.
    ASSERT_FALSE(rows.empty());
    // 孙八's two lines were charged without a doctor.
    EXPECT_EQ(rows.front(), (std::pair<QString, Tally>{"", {2, dec("0.30")}}));
    EXPECT_EQ(form->Label6->text(), ">>全部科室 全部医师 全部项目 按医师统计医疗费<<");
}

TEST_F(DoctorFees, FiltersAreJoinedAndDescribed) {
    struct Case {
        QString department, doctor, item, description;
    };
    // Each case presses the same button on the same window, so the window must be brought back to
    // a known state first. The first three cases set one filter each, the fourth sets all three,
    // and the last must give no rows.
    for (const Case& c : {Case{"内科", "", "", ">>内科科室 全部医师 全部项目 按医师统计医疗费<<"},
                          Case{"", "李医生", "", ">>全部科室 李医生医师 全部项目 按医师统计医疗费<<"},
                          Case{"", "", "注射费", ">>全部科室 全部医师 注射费项目 按医师统计医疗费<<"},
                          Case{"外科", "李医生", "换药", ">>外科科室 李医生医师 换药项目 按医师统计医疗费<<"},
                          // A doctor of another department gives nothing.
                          Case{"外科", "王医生", "", ">>外科科室 王医生医师 全部项目 按医师统计医疗费<<"}}) {
        SCOPED_TRACE(c.description.toStdString());
        form->ComboBox1->setCurrentIndex(0);
        // A doctor is chosen on purpose, so that the reset caused by choosing a department can be
        // seen. Had the box stood at its first entry already, that check would prove nothing.
        setChoice(form->ComboBox2, "王医生");
        form->ComboBox3->setCurrentIndex(0);
        if (!c.department.isEmpty()) {
            setChoice(form->ComboBox1, c.department);
            // Choosing a department puts the doctor back to "全部医师".
            EXPECT_EQ(form->ComboBox2->currentIndex(), 0);
        }
        // Needed for the cases without a department, where nothing else has put 王医生 back.
        form->ComboBox2->setCurrentIndex(0);
        // The doctor must come after the department, because choosing a department throws the
        // doctor away.
        if (!c.doctor.isEmpty()) setChoice(form->ComboBox2, c.doctor);
        if (!c.item.isEmpty()) setChoice(form->ComboBox3, c.item);
        click(form->BitBtn1);
        const Rows want = expected({c.department, c.doctor, c.item});
        EXPECT_EQ(rowsShown(db.dm().ADODS_sftj), shown(want));
        EXPECT_EQ(labels(form->Label9, form->Label10), totalOf(want));
        EXPECT_EQ(form->Label6->text(), c.description);
    }
}

TEST_F(DoctorFees, DetailAndItsPrintFollowTheCurrentDoctor) {
    click(form->BitBtn1);
    db::Dataset& rows = db.dm().ADODS_sftj;
    const db::Dataset& lines = db.dm().ADOQ_kelbqb;
    // Moving the current row is all it takes to fill the detail; no button is pressed between this
    // line and the reading of the lines.
    ASSERT_TRUE(rows.locate("医师", "李医生"));
    QStringList want;
    for (const auto& [charge, line] : linesOf(fixture, {"", "李医生", ""}))
        want << charge->no + " " + charge->name + " " + line->item;
    QStringList got;
    // Columns 1, 2 and 5 are 流水号, 患者姓名 and 收费项目, as the field list checked below shows. A column
    // put in before them would shift these indexes.
    for (int r = 0; r < lines.recordCount(); ++r)
        got << lines.value(r, 1).toString() + " " + lines.value(r, 2).toString() + " " +
                   lines.value(r, 5).toString();
    EXPECT_EQ(got, want);
    EXPECT_EQ(lines.fields(), QStringList({"收费日期", "流水号", "患者姓名", "诊疗科室", "接诊医师",
                                           "收费项目", "收费金额", "收费时间", "收费员"}));

    // BitBtn3 prints the lines of the current doctor, while BitBtn2 further down prints the table
    // with one row per doctor.
    click(form->BitBtn3);
    const report::LaidOutReport printed = takePreview();
    EXPECT_EQ(allTexts(printed, "QRLabel1"), QStringList({"澄岭诊所医疗费按医师统计明细表"}));
    EXPECT_EQ(allTexts(printed, "QRLabel2"), QStringList({"统计时间段：2024-05-01 至 2024-05-05"}));
    EXPECT_EQ(allTexts(printed, "QRLabel13"), QStringList({QStringLiteral("记录数：%1").arg(want.size())}));
    // Added up again from the fixture, so the printed total is checked against the amounts
    // themselves and not against another figure of the window.
    Decimal sum;
    for (const auto& [charge, line] : linesOf(fixture, {"", "李医生", ""}))
        sum += dec(line->amount);
    EXPECT_EQ(allTexts(printed, "QRExpr1"), QStringList({sum.toString(2)}));
    EXPECT_EQ(allTexts(printed, "Field_流水号").size(), want.size());
    QStringList amounts;
    for (const auto& [charge, line] : linesOf(fixture, {"", "李医生", ""}))
        amounts << dec(line->amount).toString(2);
    EXPECT_EQ(allTexts(printed, "Field_收费金额"), amounts);
    // The sum stands under the amounts, with its caption before it.
    const report::PageItem* amount = printed.pages[0].find("Field_收费金额");
    const report::PageItem* total = printed.pages[0].find("QRExpr1");
    const report::PageItem* caption = printed.pages[0].find("QRLabel14");
    // find gives pointers, and the lines below read through all three. A missing item must stop
    // the test here.
    ASSERT_TRUE(amount && total && caption);
    EXPECT_DOUBLE_EQ(total->rect.left(), amount->rect.left());
    EXPECT_DOUBLE_EQ(total->rect.right(), amount->rect.right());
    EXPECT_DOUBLE_EQ(caption->rect.right(), amount->rect.left());
    EXPECT_EQ(caption->text, "收费合计：");
    EXPECT_EQ(allTexts(printed, "Head_收费项目"), QStringList({"收费项目"}));

    click(form->BitBtn2);
    const report::LaidOutReport table = takePreview();
    EXPECT_EQ(allTexts(table, "QRLabel1"), QStringList({"澄岭诊所医疗费医师统计表"}));
    EXPECT_EQ(allTexts(table, "QRLabel3"), QStringList({"医    师"}));
    EXPECT_EQ(allTexts(table, "QRDBText1").size(), rows.recordCount());
}

TEST_F(DoctorFees, BeforeAnyRunTheDetailIsEmptyAndPrintsEmpty) {
    // The detail dataset has to be open even before the first run, or the window and the print
    // would have no columns to work with. The print then still comes up, with a count of 0.
    EXPECT_TRUE(db.dm().ADOQ_kelbqb.isOpen());
    EXPECT_TRUE(db.dm().ADOQ_kelbqb.isEmpty());
    click(form->BitBtn3);
    const report::LaidOutReport printed = takePreview();
    EXPECT_EQ(allTexts(printed, "QRLabel13"), QStringList({"记录数：0"}));
}

class ItemFees : public StatsWindowTest<TxmtjForm> {
protected:
    // One row per item of 收费项目 in table order (two of one name alike); lines of other items count
    // nowhere.
    Rows expectedItems(const QString& department) const {
        Rows rows;
        for (const QString& item : fixture.items) {
            // An item without lines keeps its place here with a zero tally. withAmounts drops it
            // where the window's rows are compared.
            Tally t;
            // The search runs once per list entry, so a name listed twice gets the full count and
            // amount both times. distinctTotal makes up for this in the totals.
            for (const auto& [charge, line] : linesOf(fixture, {department, "", item})) {
                ++t.count;
                t.amount += dec(line->amount);
            }
            rows.push_back({item, t});
        }
        return rows;
    }
    // The window leaves out items whose amount is zero, and the test is on the amount and not on
    // the count.
    static Rows withAmounts(const Rows& rows) {
        Rows out;
        for (const auto& r : rows)
            if (!r.second.amount.isZero()) out.push_back(r);
        return out;
    }
    // Adds each name once. Two rows of one name with 2 and 2.00 each give a total of 2 and 2.00,
    // not 4 and 4.00.
    static Tally distinctTotal(const Rows& rows) {
        Tally t;
        QStringList seen;
        for (const auto& [name, r] : rows)
            if (!seen.contains(name)) {
                seen << name;
                t.count += r.count;
                t.amount += r.amount;
            }
        return t;
    }
};

TEST_F(ItemFees, LinesCountPerListedItemInTableOrder) {
    click(form->BitBtn1);
    const Rows want = expectedItems({});
    // The expected rows are compared as built, without shown(), so the order of the item list is
    // part of what is tested.
    EXPECT_EQ(rowsShown(db.dm().ADODS_sftj, false), withAmounts(want));
    // The "退费" line is no item of the list: it counts neither in a row nor in the totals.
    EXPECT_EQ(labels(form->Label5, form->Label6), distinctTotal(want));
    // Written out as plain numbers, so that a mistake in the helpers above or a changed fixture
    // shows up even when both sides of the line before still agree.
    EXPECT_EQ(labels(form->Label5, form->Label6), (Tally{10, dec("36.65")}));
    EXPECT_EQ(db.dm().ADODS_sftj.fields().front(), "收费项目");

    // The department counts only while "科室" is selected.
    setChoice(form->ComboBox1, "外科");
    click(form->BitBtn1);
    // 外科 is chosen but not switched on, so the totals must equal those of the run without a
    // department.
    EXPECT_EQ(labels(form->Label5, form->Label6), distinctTotal(want));
    click(form->RadioButton4);
    click(form->BitBtn1);
    EXPECT_EQ(rowsShown(db.dm().ADODS_sftj, false), withAmounts(expectedItems("外科")));
    EXPECT_EQ(labels(form->Label5, form->Label6), distinctTotal(expectedItems("外科")));
    // Going back to all departments also returns the box to its first entry, so no department
    // stays on show that has no effect.
    click(form->RadioButton3);
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
}

TEST_F(ItemFees, DetailListsEveryLineOfTheItemWhateverTheDepartment) {
    click(form->RadioButton4);
    setChoice(form->ComboBox1, "内科");
    // The rows are narrowed to 内科 for this run, while the expected detail below is built without a
    // department. That difference is the point of the test.
    click(form->BitBtn1);
    ASSERT_TRUE(db.dm().ADODS_sftj.locate("收费项目", "注射费"));
    const db::Dataset& d = db.dm().ADOQ_kelbtj;
    EXPECT_EQ(form->DBGrid2->dataset(), &d);
    QStringList want;
    for (const auto& [charge, line] : linesOf(fixture, {"", "", "注射费"}))
        want << charge->no;
    // 孙八's receipt holds the item twice and shows twice; 外科's lines are listed too.
    EXPECT_EQ(column(d, "流水号"), want);
    // Makes sure the fixture really holds the double line. Without it the comparison above could
    // pass on data that never repeats a receipt.
    EXPECT_EQ(want.count("2405050001"), 2);
}

TEST_F(ItemFees, RegistrationsPerTypeWithTheDepartmentNarrowing) {
    // Switches from charge items to registrations. The rows are then registration types, and the
    // detail comes from another dataset, ADOQ_mzghtj.
    click(form->RadioButton2);
    click(form->RadioButton4);
    setChoice(form->ComboBox1, "外科");
    click(form->BitBtn1);
    // 外科: 普通门诊 twice (05-01, 05-05); 特需门诊 is no type and counts nowhere.
    EXPECT_EQ(rowsShown(db.dm().ADODS_sftj, false),
              Rows({{"普通门诊", {2, dec("2.00")}}, {"普通门诊", {2, dec("2.00")}}}));
    // The type is listed twice, and each row shows all of its 2 registrations, but the label
    // counts the name once: 2, not 4.
    EXPECT_EQ(labels(form->Label5, form->Label6), (Tally{2, dec("2.00")}));
    EXPECT_EQ(column(db.dm().ADOQ_mzghtj, "挂号日期"), QStringList({"2024-05-01", "2024-05-05"}));

    click(form->BitBtn2);
    const report::LaidOutReport printed = takePreview();
    EXPECT_EQ(allTexts(printed, "QRLabel1"), QStringList({"澄岭诊所门诊挂号统计表"}));
    EXPECT_EQ(allTexts(printed, "QRDBText1"), QStringList({"普通门诊", "普通门诊"}));
    // The print adds up the rows it prints, 2 + 2 = 4, and so differs from the label in the
    // window, which counts the repeated name once.
    EXPECT_EQ(allTexts(printed, "QRExpr1"), QStringList({"4"}));
}

TEST_F(ItemFees, ModeChosenByKeyboardEmptiesTheRowsSoThePrintMatchesItsTitle) {
    click(form->BitBtn1);
    // Rows must be there first, or finding none after the key press would prove nothing.
    ASSERT_FALSE(db.dm().ADODS_sftj.isEmpty());
    form->RadioButton1->setFocus();
    // The down arrow moves the choice from the first mode to the second without the mouse, so
    // emptying the rows must not depend on a mouse click.
    QTest::keyClick(form->RadioButton1, Qt::Key_Down);
    ASSERT_TRUE(form->RadioButton2->isChecked());
    // The title follows the chosen mode at once, while rows come only from a run. Old fee rows
    // left here would be printed under the registration title.
    EXPECT_TRUE(db.dm().ADODS_sftj.isEmpty());
    click(form->BitBtn2);
    const report::LaidOutReport printed = takePreview();
    EXPECT_EQ(allTexts(printed, "QRLabel1"), QStringList({"澄岭诊所门诊挂号统计表"}));
    EXPECT_EQ(allTexts(printed, "QRLabel3"), QStringList({"挂号名称"}));
    EXPECT_TRUE(allTexts(printed, "QRDBText1").isEmpty());

    // Back in the first mode the rows have to be fetched again before printing, as the change of
    // mode has emptied them.
    click(form->RadioButton1);
    click(form->BitBtn1);
    click(form->BitBtn2);
    const report::LaidOutReport items = takePreview();
    EXPECT_EQ(allTexts(items, "QRLabel1"), QStringList({"澄岭诊所医疗费项目统计表"}));
    EXPECT_EQ(allTexts(items, "QRLabel3"), QStringList({"收费项目"}));
    EXPECT_EQ(allTexts(items, "QRDBText1").size(), withAmounts(expectedItems({})).size());
}

} // namespace
