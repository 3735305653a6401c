// 科室医师设置 and 挂号收费项目设置 as a person uses them: adding (names trimmed, repeated names accepted),
// the refusals in their order, changing a type or item by its number, deleting after the question, and
// the buttons that do nothing on an empty list.
#include "app/shell/openers.h"
#include "outpatient/kssz.h"
#include "outpatient/registeroutpatient.h"
#include "outpatient/sfxmsz.h"
#include "platform/ui/currencyedit.h"
#include "tests/reference/fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// Drives the two list windows and their edit dialogs by clicks, then compares the lists, the
// prompts and the stored rows with what was typed. Both fixtures insert their rows before
// prepare(), so the lists have something to load, and show the window before a test touches it. A
// dialog's handler is queued with modals.then, and the reply to a question with prompts.answer,
// ahead of the click that brings them up. The last test stands apart: it needs no window and looks
// only at the registry of openers.
class DepartmentsAndDoctors : public ShellTest {
protected:
    void SetUp() override {
        db.insert("科室", {{"科室名称", "内科"}});
        db.insert("科室", {{"科室名称", "外科"}});
        // Stored in the opposite order to the departments: 王医生 of 外科 comes first here but second
        // in the list, which shows that the list goes by department and not by insertion.
        db.insert("医师", {{"医师姓名", "王医生"}, {"所在科室", "外科"}});
        db.insert("医师", {{"医师姓名", "李医生"}, {"所在科室", "内科"}});
        form = std::make_unique<TksszForm>();
        form->prepare();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QStringList departments() { return column(db.dm().ADODS_ks, "科室名称"); }
    // Joins name and department as "李医生/内科". Reading starts at column 1 because column 0 is the
    // key that the grid hides.
    QStringList doctors() {
        QStringList out;
        const db::Dataset& ds = db.dm().ADODS_ys;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.value(r, 1).toString() + "/" + ds.value(r, 2).toString();
        return out;
    }
    std::unique_ptr<TksszForm> form;
};

TEST_F(DepartmentsAndDoctors, ListsShowNamesWithTheKeyHiddenDoctorsByDepartment) {
    EXPECT_EQ(departments(), QStringList({"内科", "外科"}));
    EXPECT_EQ(doctors(), QStringList({"李医生/内科", "王医生/外科"}));
    EXPECT_TRUE(form->DBGrid1->isColumnHidden(0));
    EXPECT_EQ(form->DBGrid1->columnWidth(1), ui::designColumnWidth(120));
    EXPECT_TRUE(form->DBGrid2->isColumnHidden(0));
    EXPECT_EQ(form->DBGrid2->columnWidth(1), ui::designColumnWidth(90));
    EXPECT_EQ(form->DBGrid2->columnWidth(2), ui::designColumnWidth(90));
}

TEST_F(DepartmentsAndDoctors, DepartmentIsAddedTrimmedBlankRefusedRepeatAccepted) {
    struct Case {
        QString typed;
        QString refusal; // empty: saved
    };
    for (const Case& c : {Case{"", "科室名称不能为空！"}, Case{"   ", "科室名称不能为空！"},
                          Case{"  儿科 ", ""}, Case{"内科", ""}}) {
        SCOPED_TRACE(c.typed.toStdString());
        // Taken afresh for each case because accepted names stay in the table: the count is 2 for
        // both blank cases, 2 again before 儿科, and 3 before the repeated 内科.
        const int before = db.count("科室");
        prompts.clear();
        modals.then<TkssingleForm>([&](TkssingleForm& d) {
            EXPECT_TRUE(d.Edit1->text().isEmpty());
            EXPECT_EQ(d.windowTitle(), "科室设置");
            d.Edit1->setText(c.typed);
            click(d.BitBtn1);
            // A refusal leaves the dialog open with the message shown, so the second button has to
            // close it; an accepted name has already closed it.
            if (d.isVisible()) click(d.BitBtn2);
        });
        click(form->BitBtn3);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(prompts.shown().empty());
            EXPECT_EQ(db.count("科室"), before + 1);
        } else {
            // Asserted, not just expected, so that front() below is not reached with no prompt
            // recorded.
            ASSERT_EQ(prompts.texts(), QStringList({c.refusal}));
            EXPECT_EQ(prompts.shown().front().icon, ui::Icon::Error);
            EXPECT_EQ(db.count("科室"), before);
        }
    }
    // The list shows what was stored: the new name trimmed and 内科 twice.
    EXPECT_EQ(departments(), QStringList({"内科", "外科", "儿科", "内科"}));
}

TEST_F(DepartmentsAndDoctors, DoctorNeedsANameThenADepartment) {
    struct Case {
        QString name, department, refusal;
    };
    // Each refused case lacks just one of the two values, so the message can only be about that
    // one. The third case has both, and its name carries blanks to be trimmed.
    for (const Case& c : {Case{" ", "内科", "医师姓名不能为空！"},
                          Case{"赵医生", "", "医师所在科室不能为空！"}, Case{" 赵医生 ", "外科", ""}}) {
        SCOPED_TRACE(c.refusal.toStdString());
        prompts.clear();
        modals.then<TyssingleForm>([&](TyssingleForm& d) {
            // The departments in table order, none chosen.
            EXPECT_EQ(d.ComboBox1->count(), 2);
            EXPECT_EQ(d.ComboBox1->itemText(0), "内科");
            EXPECT_EQ(d.ComboBox1->currentIndex(), -1);
            EXPECT_FALSE(d.ComboBox1->isEditable());
            d.Edit1->setText(c.name);
            // With no department in the case the box stays at index -1, the state it opened in,
            // and that is what gets refused.
            if (!c.department.isEmpty()) d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(c.department));
            click(d.BitBtn1);
            if (d.isVisible()) click(d.BitBtn2);
        });
        click(form->BitBtn1);
        if (c.refusal.isEmpty())
            EXPECT_TRUE(prompts.shown().empty());
        else
            EXPECT_EQ(prompts.texts(), QStringList({c.refusal}));
    }
    // Two doctors from the start plus the one accepted case make three; the refused ones stored
    // nothing.
    EXPECT_EQ(doctors(), QStringList({"李医生/内科", "王医生/外科", "赵医生/外科"}));
    EXPECT_EQ(db.count("医师"), 3);
}

TEST_F(DepartmentsAndDoctors, DeletingADepartmentKeepsItsDoctors) {
    // The delete button works on the dataset's current row, so the test moves that row instead of
    // clicking in the grid.
    db.dm().ADODS_ks.locate("科室名称", "外科");
    prompts.answer(ui::Answer::Cancel);
    click(form->BitBtn4);
    EXPECT_EQ(departments(), QStringList({"内科", "外科"}));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown().front().text, "确定删除选择的记录吗？");
    EXPECT_EQ(prompts.shown().front().caption, "删除");
    EXPECT_EQ(prompts.shown().front().icon, ui::Icon::Question);

    // No second locate: after the cancelled question 外科 must still be the current row, and the
    // next delete has to hit it.
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn4);
    EXPECT_EQ(departments(), QStringList({"内科"}));
    EXPECT_EQ(db.count("科室"), 1);
    // 王医生 still shows 外科 although that department's row is gone, since a doctor's row holds the
    // department's name itself.
    EXPECT_EQ(doctors(), QStringList({"李医生/内科", "王医生/外科"}));

    db.dm().ADODS_ys.locate("医师姓名", "李医生");
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn2);
    EXPECT_EQ(doctors(), QStringList({"王医生/外科"}));
}

TEST_F(DepartmentsAndDoctors, DeleteOnAnEmptyListAsksNothing) {
    db.conn().exec("delete from [科室]");
    db.conn().exec("delete from [医师]");
    // The rows were deleted behind the window's back, so the lists are loaded again before the
    // buttons are tried.
    form->prepare();
    click(form->BitBtn4);
    click(form->BitBtn2);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(DepartmentsAndDoctors, LeavingClosesBothLists) {
    click(form->BitBtn5);
    // The datasets belong to the data module and not to the form, so they can still be asked after
    // the window was left.
    EXPECT_FALSE(db.dm().ADODS_ks.isOpen());
    EXPECT_FALSE(db.dm().ADODS_ys.isOpen());
}

// Window with two tabs served by the same three buttons: add, change and delete act on the tab in
// front, so tests for the items first switch to index 1.
class TypesAndItems : public ShellTest {
protected:
    void SetUp() override {
        db.insert("挂号信息", {{"挂号名称", "普通门诊"}, {"挂号价格", 1.0}});
        db.insert("挂号信息", {{"挂号名称", "专家门诊"}, {"挂号价格", 5.0}});
        db.insert("收费项目", {{"项目名称", "诊查费"}, {"收费金额", 3.0}});
        form = std::make_unique<TsfxmszForm>();
        form->prepare();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Reads the table itself, not the grid's dataset, in the order of 编号, so a changed row keeps
    // its place and an added one comes last. Prices are written with two decimals: 3.5 gives
    // "急诊=3.50". The names go straight into the SQL text, so pass only fixed table and column
    // names.
    QStringList rows(const QString& table, const QString& name, const QString& price) {
        QStringList out;
        db::Statement st(
            db.conn(), QStringLiteral("select [%1],[%2] from [%3] order by [编号]").arg(name, price, table));
        while (st.next())
            out << st.value(0).toString() + "=" + Decimal::fromVariant(st.value(1)).toString(2);
        return out;
    }
    QStringList types() { return rows("挂号信息", "挂号名称", "挂号价格"); }
    QStringList items() { return rows("收费项目", "项目名称", "收费金额"); }
    std::unique_ptr<TsfxmszForm> form;
};

TEST_F(TypesAndItems, OpensOnTheTypesTabWithTheirColumns) {
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->PageControl1->tabText(0), "挂号种类");
    EXPECT_EQ(form->PageControl1->tabText(1), "收费项目");
    for (ui::DataGrid* g : {form->DBGrid1, form->DBGrid2}) {
        EXPECT_TRUE(g->isColumnHidden(0));
        EXPECT_EQ(g->columnWidth(1), ui::designColumnWidth(120));
        EXPECT_EQ(g->columnWidth(2), ui::designColumnWidth(100));
    }
}

TEST_F(TypesAndItems, AddingOnEachTabWithItsRefusal) {
    struct Case {
        int tab;
        QString name, price, refusal;
    };
    // A repeated name and a price of 0 are both accepted, as 普通门诊 shows; a price that is no number
    // is refused even with a good name.
    for (const Case& c : {Case{0, "  ", "2", "挂号名称不能为空！"}, Case{0, " 急诊 ", "3.5", ""},
                          Case{0, "普通门诊", "0", ""}, Case{1, "", "1", "项目名称不能为空！"},
                          Case{1, " 血常规", "15", ""}, Case{1, "换药", "abc", "收费金额不是有效的数字！"}}) {
        SCOPED_TRACE((c.name + c.price).toStdString());
        form->PageControl1->setCurrentIndex(c.tab);
        prompts.clear();
        // Takes the base class of both dialogs, so one handler serves types and items. IsNewRecord
        // is 1 here and 0 when an existing row is changed.
        const auto fill = [&](outpatient::PricedEditDialog& d) {
            EXPECT_TRUE(d.Edit1->text().isEmpty());
            EXPECT_TRUE(d.CurrencyEdit1->value().isZero());
            EXPECT_EQ(d.IsNewRecord, 1);
            d.Edit1->setText(c.name);
            d.CurrencyEdit1->setText(c.price);
            click(d.BitBtn1);
            if (d.isVisible()) click(d.BitBtn2);
        };
        if (c.tab == 0)
            modals.then<TghxxForm>(fill);
        else
            modals.then<TsfxmForm>(fill);
        click(form->BitBtn1);
        if (c.refusal.isEmpty())
            EXPECT_TRUE(prompts.shown().empty());
        else
            EXPECT_EQ(prompts.texts(), QStringList({c.refusal}));
    }
    EXPECT_EQ(types(), QStringList({"普通门诊=1.00", "专家门诊=5.00", "急诊=3.50", "普通门诊=0.00"}));
    EXPECT_EQ(items(), QStringList({"诊查费=3.00", "血常规=15.00"}));
    // The window's own list must have the two new types as well, without another prepare().
    EXPECT_EQ(column(db.dm().ADODS_ghxx, "挂号名称").size(), 4);
}

TEST_F(TypesAndItems, ChangingRenamesAndRepricesOnlyThatRow) {
    db.dm().ADODS_ghxx.locate("挂号名称", "专家门诊");
    modals.then<TghxxForm>([&](TghxxForm& d) {
        EXPECT_EQ(d.Edit1->text(), "专家门诊");
        EXPECT_EQ(d.CurrencyEdit1->value(), Decimal(5));
        EXPECT_EQ(d.IsNewRecord, 0);
        // 专家门诊 was the second type inserted, hence number 2; the change is saved by this number,
        // which lets the name itself be altered.
        EXPECT_EQ(d.RecordId, 2);
        EXPECT_TRUE(d.Edit1->isEnabled());
        d.Edit1->setText("主任门诊 ");
        d.CurrencyEdit1->setText("8.8");
        click(d.BitBtn1);
    });
    click(form->BitBtn2);
    EXPECT_EQ(types(), QStringList({"普通门诊=1.00", "主任门诊=8.80"}));

    // A double click on an item row is "修改" on the items tab.
    form->PageControl1->setCurrentIndex(1);
    modals.then<TsfxmForm>([&](TsfxmForm& d) {
        EXPECT_EQ(d.Edit1->text(), "诊查费");
        d.CurrencyEdit1->setText("4");
        click(d.BitBtn1);
    });
    doubleClickCell(form->DBGrid2, 0);
    // Fails if the double click opened no dialog and the handler is still waiting.
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(items(), QStringList({"诊查费=4.00"}));
}

TEST_F(TypesAndItems, DeletingAsksAndEmptyListsDoNothing) {
    form->PageControl1->setCurrentIndex(1);
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(prompts.last(), "确定删除选择的记录吗？");
    // The delete touched only the tab in front; both types remain.
    EXPECT_EQ(types().size(), 2);
    // The items list is empty now: 修改, 删除 and a double click show nothing.
    prompts.clear();
    click(form->BitBtn2);
    click(form->BitBtn3);
    doubleClickCell(form->DBGrid2, 0);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(modals.shownCount(), 0);
}

TEST(OutpatientEntries, EveryWindowIsRegisteredUnderItsEntry) {
    // Emptied first so that entries left by another test cannot satisfy the checks, and again at
    // the end so that none are passed on.
    openers::clear();
    registerOutpatientOpeners();
    for (const char* entry :
         {"工作量统计", "医疗费按医师统计", "医疗费按项目统计", "科室医师设置", "挂号收费项目设置"})
        EXPECT_TRUE(openers::has(QString::fromUtf8(entry))) << entry;
    openers::clear();
}

} // namespace
