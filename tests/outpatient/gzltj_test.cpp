// 工作量统计 as a person uses it: each mode over the fixture's range, checked against the sums worked out
// from the fixture's own values, the department and operator narrowing, the lines behind the current row,
// the mode chosen by keyboard, and the printed table.
#include "outpatient/gzltj.h"
#include "platform/ui/dateedit.h"
#include "tests/outpatient/statsfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

struct Narrow {
    QString department; // empty: any
    QString cashier;    // empty: any
};

// The charges of the range that pass the narrowing, per patient name: their lines and the lines' sum.
template <class Charge> Rows perPatient(const std::vector<Charge>& charges, const Narrow& n) {
    Rows rows;
    for (const Charge& c : charges) {
        if (!inRange(c.date) || (!n.department.isEmpty() && c.department != n.department) ||
            (!n.cashier.isEmpty() && c.cashier != n.cashier))
            continue;
        Decimal sum;
        for (const Line& l : c.lines)
            sum += dec(l.amount);
        addTo(rows, c.name, qint64(c.lines.size()), sum);
    }
    return rows;
}

class Workload : public StatsWindowTest<TgzltjForm> {
protected:
    Rows expectedDesk(const Narrow& n) const { return perPatient(fixture.desk, n); }
    Rows expectedItemised(const Narrow& n) const { return perPatient(fixture.itemised, n); }
    bool passes(const Registration& r, const Narrow& n) const {
        return inRange(r.date) && (n.department.isEmpty() || r.department == n.department) &&
               (n.cashier.isEmpty() || r.operatorName == n.cashier);
    }
    // One row per type row (two of one name alike), in table order; and the totals, which also count the
    // registrations of a type no longer listed, at no value.
    Rows expectedRegistrationRows(const Narrow& n) const {
        Rows rows;
        for (const RegistrationType& t : fixture.types) {
            Tally tally{0, {}};
            for (const Registration& r : fixture.registrations)
                if (passes(r, n) && r.type == t.name) {
                    ++tally.count;
                    tally.amount += *fixture.feeOf(t.name);
                }
            rows.push_back({t.name, tally});
        }
        return rows;
    }
    Tally expectedRegistrationTotals(const Narrow& n) const {
        Tally t;
        for (const Registration& r : fixture.registrations)
            if (passes(r, n)) {
                ++t.count;
                t.amount += fixture.feeOf(r.type).value_or(Decimal());
            }
        return t;
    }

    void run() { click(form->BitBtn1); }
    Rows shownRows() { return rowsShown(db.dm().ADODS_sftj); }
    Tally totals() { return labels(form->Label5, form->Label6); }
};

TEST_F(Workload, DeskChargesCountLinesPerPatientName) {
    run();
    const Rows expected = expectedDesk({});
    // 张三's three receipts count their six lines under one row; 赵六's lines sum to nothing and show no
    // row, yet count in the totals; 王五's receipt without lines adds 0 and 0.
    EXPECT_EQ(shownRows(), shown(expected));
    EXPECT_EQ(totals(), totalOf(expected));
    EXPECT_EQ(form->Label6->text(), totalOf(expected).amount.toString(2));
    // Amounts add up at cents: 3.00 + 15.00 + 0.10 + 10.00 + 0.20 + 0.05.
    EXPECT_EQ(shownRows().front().first, "孙八");
    const Rows rows = shownRows();
    const auto zhang =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.first == "张三"; });
    ASSERT_NE(zhang, rows.end());
    EXPECT_EQ(zhang->second, (Tally{6, dec("28.35")}));
    EXPECT_EQ(db.dm().ADODS_sftj.fields().front(), "姓名");
}

TEST_F(Workload, ItemisedChargesCountDrugLinesPerPatientName) {
    click(form->RadioButton2);
    run();
    const Rows expected = expectedItemised({});
    EXPECT_EQ(shownRows(), shown(expected));
    EXPECT_EQ(totals(), totalOf(expected));
}

TEST_F(Workload, RegistrationsCountPerTypeAtTheFeeOfTheFirstRowOfTheName) {
    click(form->RadioButton3);
    run();
    EXPECT_EQ(db.dm().ADODS_sftj.fields().front(), "挂号名称");
    // Every type row gets its row; the types without an amount (急诊 at fee 0, 复诊 without registrations)
    // are not shown, and both "普通门诊" rows show the same figures.
    EXPECT_EQ(rowsShown(db.dm().ADODS_sftj, false), Rows({{"普通门诊", {3, dec("3.00")}},
                                                          {"专家门诊", {2, dec("10.00")}},
                                                          {"普通门诊", {3, dec("3.00")}}}));
    Rows expected;
    for (auto& r : expectedRegistrationRows({}))
        if (!r.second.amount.isZero()) expected.push_back(r);
    EXPECT_EQ(rowsShown(db.dm().ADODS_sftj, false), expected);
    // 特需门诊 is no longer a type: it counts once in 总次数 and adds nothing to 总金额.
    EXPECT_EQ(totals(), expectedRegistrationTotals({}));
    EXPECT_EQ(totals(), (Tally{7, dec("13.00")}));

    // A fee changed since values the earlier registrations at the new fee.
    db.conn().exec("update [挂号信息] set [挂号价格]=7 where [编号]=2");
    run();
    EXPECT_EQ(totals(), (Tally{7, dec("17.00")}));
}

TEST_F(Workload, NarrowingCountsOnlyTheSelectedChoice) {
    struct Case {
        QRadioButton* mode;
        QRadioButton* filter;
        QString department, cashier;
        Narrow expected;
    };
    const std::vector<Case> cases{
        {form->RadioButton1, form->RadioButton5, "内科", "", {"内科", ""}},
        {form->RadioButton1, form->RadioButton6, "", "乙", {"", "乙"}},
        // A department chosen counts only while "科室" is selected.
        {form->RadioButton1, form->RadioButton6, "外科", "全部人员", {"", ""}},
        {form->RadioButton2, form->RadioButton5, "外科", "", {"外科", ""}},
        {form->RadioButton2, form->RadioButton6, "", "甲", {"", "甲"}},
        {form->RadioButton3, form->RadioButton5, "内科", "", {"内科", ""}},
        {form->RadioButton3, form->RadioButton6, "", "甲", {"", "甲"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (c.mode->text() + " " + c.filter->text() + " " + c.department + c.cashier).toStdString());
        click(c.mode);
        click(c.filter);
        if (!c.department.isEmpty()) setChoice(form->ComboBox1, c.department);
        if (!c.cashier.isEmpty()) setChoice(form->ComboBox2, c.cashier);
        run();
        if (c.mode == form->RadioButton1) {
            EXPECT_EQ(shownRows(), shown(expectedDesk(c.expected)));
            EXPECT_EQ(totals(), totalOf(expectedDesk(c.expected)));
        } else if (c.mode == form->RadioButton2) {
            EXPECT_EQ(shownRows(), shown(expectedItemised(c.expected)));
            EXPECT_EQ(totals(), totalOf(expectedItemised(c.expected)));
        } else {
            EXPECT_EQ(totals(), expectedRegistrationTotals(c.expected));
        }
        // Choosing "全部" with the mouse puts both lists back to their first entry.
        click(form->RadioButton4);
        EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
        EXPECT_EQ(form->ComboBox2->currentIndex(), 0);
    }
}

TEST_F(Workload, DetailFollowsTheCurrentRowByMouseAndKeyboard) {
    run();
    db::Dataset& rows = db.dm().ADODS_sftj;
    ASSERT_GE(rows.recordCount(), 2);
    auto linesOf = [&](const QString& name) {
        QStringList out;
        for (const DeskCharge& c : fixture.desk)
            if (c.name == name && inRange(c.date))
                for (const Line& l : c.lines)
                    out << c.no + " " + l.item;
        return out;
    };
    auto detail = [&] {
        QStringList out;
        const db::Dataset* d = form->DBGrid2->dataset();
        for (int r = 0; r < d->recordCount(); ++r)
            out << d->value(r, 0).toString() + " " + d->value(r, 1).toString();
        return out;
    };
    // After the run: the first row's lines.
    EXPECT_EQ(form->DBGrid2->dataset(), &db.dm().ADOQ_kelbmxtj);
    EXPECT_EQ(detail(), linesOf(rows.value(0, 0).toString()));
    // A click on the second row, then the arrow key back to the first.
    clickCell(form->DBGrid1, 1, 0);
    EXPECT_EQ(detail(), linesOf(rows.value(1, 0).toString()));
    form->DBGrid1->setFocus();
    QTest::keyClick(form->DBGrid1, Qt::Key_Up);
    EXPECT_EQ(rows.currentRow(), 0);
    EXPECT_EQ(detail(), linesOf(rows.value(0, 0).toString()));

    // The patient's lines of the range, also those outside a narrowing.
    click(form->RadioButton5);
    setChoice(form->ComboBox1, "内科");
    run();
    ASSERT_TRUE(rows.locate("姓名", "张三"));
    EXPECT_EQ(detail(), linesOf("张三"));
}

TEST_F(Workload, RegistrationDetailWithoutRowsListsTheNarrowedRange) {
    click(form->RadioButton3);
    click(form->RadioButton5);
    setChoice(form->ComboBox1, "内科");
    run();
    // The first row is 普通门诊: 内科's registrations of that type in the range.
    const db::Dataset& d = db.dm().ADOQ_mzghtj;
    EXPECT_EQ(form->DBGrid2->dataset(), &d);
    EXPECT_EQ(column(d, "挂号日期"), QStringList({"2024-05-01"}));
    EXPECT_TRUE(form->DBGrid2->isColumnHidden(0));
    EXPECT_TRUE(form->DBGrid2->isColumnHidden(4));

    // No type with a value: the detail lists every registration of the range that passes the narrowing.
    db.conn().exec("update [挂号信息] set [挂号价格]=0");
    run();
    EXPECT_TRUE(db.dm().ADODS_sftj.isEmpty());
    EXPECT_EQ(column(d, "挂号日期"), QStringList({"2024-05-01", "2024-05-02", "2024-05-02", "2024-05-04"}));
    // The charge modes show nothing then.
    click(form->RadioButton1);
    form->DateEdit1->setDate(QDate(2023, 1, 1));
    form->DateEdit2->setDate(QDate(2023, 1, 2));
    run();
    EXPECT_TRUE(form->DBGrid2->dataset()->isEmpty());
}

TEST_F(Workload, ChangingTheModeByKeyboardShowsThatModesRowsBeforeAnythingPrints) {
    run();
    ASSERT_FALSE(db.dm().ADODS_sftj.isEmpty());
    // The arrow keys move the choice without a mouse press.
    form->RadioButton1->setFocus();
    QTest::keyClick(form->RadioButton1, Qt::Key_Down);
    ASSERT_TRUE(form->RadioButton2->isChecked());
    EXPECT_TRUE(db.dm().ADODS_sftj.isEmpty());
    EXPECT_EQ(db.count("收费统计"), 0);
    EXPECT_TRUE(form->Label5->text().isEmpty());
    EXPECT_EQ(form->DBGrid2->dataset(), &db.dm().ADOQ_hjsfmxtj);

    click(form->BitBtn2);
    const report::LaidOutReport printed = takePreview();
    EXPECT_EQ(allTexts(printed, "QRLabel1"), QStringList({"澄岭诊所划价收费统计表"}));
    EXPECT_TRUE(allTexts(printed, "QRDBText1").isEmpty());
    EXPECT_EQ(allTexts(printed, "QRLabel6"), QStringList({"记录数：0"}));

    // A press on the mode already chosen empties the rows as well.
    run();
    ASSERT_FALSE(db.dm().ADODS_sftj.isEmpty());
    click(form->RadioButton2);
    EXPECT_TRUE(db.dm().ADODS_sftj.isEmpty());
}

TEST_F(Workload, PrintedTableListsTheRowsShownWithTheirSums) {
    struct Case {
        QRadioButton* mode;
        QString title, heading;
    };
    for (const Case& c : {Case{form->RadioButton1, "澄岭诊所门诊收费统计表", "姓    名"},
                          Case{form->RadioButton2, "澄岭诊所划价收费统计表", "姓    名"},
                          Case{form->RadioButton3, "澄岭诊所门诊挂号统计表", "挂号名称"}}) {
        SCOPED_TRACE(c.title.toStdString());
        click(c.mode);
        run();
        const Rows rows = rowsShown(db.dm().ADODS_sftj, false);
        click(form->BitBtn2);
        const report::LaidOutReport printed = takePreview();
        ASSERT_EQ(printed.pageCount(), 1);
        EXPECT_EQ(allTexts(printed, "QRLabel1"), QStringList({c.title}));
        EXPECT_EQ(allTexts(printed, "QRLabel2"), QStringList({"统计时间段：2024-05-01 至 2024-05-05"}));
        EXPECT_EQ(allTexts(printed, "QRLabel3"), QStringList({c.heading}));
        QStringList names, counts, amounts;
        Tally sum;
        for (const auto& [name, t] : rows) {
            names << name;
            counts << QString::number(t.count);
            amounts << t.amount.toString(2);
            sum.count += t.count;
            sum.amount += t.amount;
        }
        EXPECT_EQ(allTexts(printed, "QRDBText1"), names);
        EXPECT_EQ(allTexts(printed, "QRDBText2"), counts);
        EXPECT_EQ(allTexts(printed, "QRDBText3"), amounts);
        EXPECT_EQ(allTexts(printed, "QRLabel6"),
                  QStringList({QStringLiteral("记录数：%1").arg(rows.size())}));
        EXPECT_EQ(allTexts(printed, "QRExpr1"), QStringList({QString::number(sum.count)}));
        EXPECT_EQ(allTexts(printed, "QRExpr2"), QStringList({sum.amount.toString(2)}));
        // The three boxes of a row stand side by side, 37 mm each, inside the 49 mm margins.
        const report::PageItem* name = printed.pages[0].find("QRDBText1");
        const report::PageItem* amount = printed.pages[0].find("QRDBText3");
        ASSERT_TRUE(name && amount);
        EXPECT_DOUBLE_EQ(name->rect.left(), 49);
        EXPECT_DOUBLE_EQ(amount->rect.right(), 49 + 3 * 37);
        EXPECT_DOUBLE_EQ(name->rect.top(), amount->rect.top());
    }
}

TEST_F(Workload, FocusStartsInTheFirstDateBox) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->DateEdit1->lineEdit()));
}

TEST_F(Workload, OpeningStartsAfreshWithTheListsAndToday) {
    run();
    TgzltjForm again;
    again.prepare();
    EXPECT_EQ(again.DateEdit1->date(), QDate(2024, 5, 6));
    EXPECT_TRUE(again.RadioButton1->isChecked());
    EXPECT_TRUE(again.RadioButton4->isChecked());
    EXPECT_EQ(db.count("收费统计"), 0);
    QStringList departments, operators;
    for (int i = 0; i < again.ComboBox1->count(); ++i)
        departments << again.ComboBox1->itemText(i);
    for (int i = 0; i < again.ComboBox2->count(); ++i)
        operators << again.ComboBox2->itemText(i);
    EXPECT_EQ(departments, QStringList({"全部科室", "内科", "外科"}));
    EXPECT_EQ(operators.front(), "全部人员");
    EXPECT_TRUE(operators.contains("甲") && operators.contains("乙"));
}

} // namespace
