// The warehouse and employee lists as a person uses them: the same shape as the party lists, with plain
// boxes, no protected row, and their own report lines.
#include "app/shell/openers.h"
#include "app/shell/srf.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/inputmethod.h"
#include "platform/ui/skin.h"
#include "reference/cksz.h"
#include "reference/gyssz.h"
#include "reference/khsz.h"
#include "reference/registerreference.h"
#include "reference/xzkh.h"
#include "reference/ygsz.h"
#include "tests/reference/fixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// Runs the warehouse and employee lists through adding, changing, deleting, filtering and
// printing, and at the end checks which boxes take the startup input method. openPreview finds the
// visible print preview among the top-level widgets and gives null when there is none, so callers
// assert on it before reading pages. As with the party lists, dialog steps are queued before the
// click that opens the dialog and run during it. The clock, the opener registry and the startup
// input method are shared settings, which the tests put back after use.
report::TDorpPreview* openPreview() {
    report::TDorpPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::TDorpPreview*>(w); p && p->isVisible()) preview = p;
    return preview;
}

// Opens the warehouse list over two rows, 药库 in row 0 and 药房 in row 1. The tests click rows by
// these numbers, so the order of the inserts matters.
class WarehouseList : public ShellTest {
protected:
    void SetUp() override {
        db.insert("仓库",
                  {{"仓库名称", "药库"}, {"负责人", "张三"}, {"联系电话", "8001"}, {"仓库地址", "一楼"}});
        db.insert("仓库",
                  {{"仓库名称", "药房"}, {"负责人", "李四"}, {"联系电话", "8002"}, {"仓库地址", "二楼"}});
        // Built once both rows are in the table, so the list shows them from the start.
        window = std::make_unique<TckszForm>();
        window->prepare();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    db::Dataset& list() { return db.dm().ADODS_ck; }
    QStringList names() { return column(list(), "仓库名称"); }
    void withDialog(QPushButton* opener, const std::function<void(TckszsForm&)>& steps) {
        // Queued ahead of the click, which does not return until the dialog is closed.
        modals.then<TckszsForm>([&](TckszsForm& d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            steps(d);
            // Closes a dialog that the steps left open, also after a failed ASSERT in them,
            // because otherwise the click below would not come back.
            if (d.isVisible()) click(d.BitBtn2);
        });
        click(opener);
        EXPECT_TRUE(modals.done());
    }

    std::unique_ptr<TckszForm> window;
};

TEST_F(WarehouseList, AddingRefusesAnEmptyOrRepeatedNameAndStoresTrimmedBoxes) {
    withDialog(window->SpeedButton1, [&](TckszsForm& d) {
        EXPECT_EQ(d.windowTitle(), "仓库设置");
        EXPECT_EQ(d.IsNewRecord, 1);
        EXPECT_TRUE(d.Edit1->isEnabled());
        // Pressed with every box still empty; the dialog must stay open for the steps that follow.
        click(d.BitBtn1);
        EXPECT_EQ(prompts.last(), "仓库名称不能为空！");
        // The blanks must be removed before the comparison, or " 药库 " would pass as a new name.
        typeInto(d.Edit1, " 药库 ");
        click(d.BitBtn1);
        EXPECT_EQ(prompts.last(), "仓库名称不能重复！");
        EXPECT_EQ(d.focusWidget(), d.Edit1);
        EXPECT_TRUE(d.isVisible());
        // A refusal keeps the typed text, so it has to go before the next name is entered.
        d.Edit1->clear();
        typeInto(d.Edit1, " 中药房 ");
        typeInto(d.Edit2, " 王五 ");
        typeInto(d.Edit3, "8003");
        typeInto(d.Edit4, "三楼");
        typeInto(d.Edit5, "阴凉");
        click(d.BitBtn1);
        EXPECT_FALSE(d.isVisible());
    });
    // Exactly the two refusals and no more, which also shows that the save itself raised no
    // prompt.
    EXPECT_EQ(prompts.texts(), QStringList({"仓库名称不能为空！", "仓库名称不能重复！"}));
    for (const ui::PromptRequest& r : prompts.shown())
        EXPECT_EQ(r.icon, ui::Icon::Error);
    // Finds the row by the trimmed name; the blanks typed around 王五 must be gone as well.
    db::Dataset row(db.conn(), {}, "select * from [仓库] where [仓库名称]='中药房'");
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("负责人"), "王五");
    EXPECT_EQ(row.text("联系电话"), "8003");
    EXPECT_EQ(row.text("仓库地址"), "三楼");
    EXPECT_EQ(row.text("备注"), "阴凉");
    EXPECT_EQ(names(), QStringList({"药库", "药房", "中药房"}));
}

TEST_F(WarehouseList, ChangingNeverChangesTheName) {
    // Row 1 is 药房, the second insert.
    clickCell(window->DBGrid1, 1);
    withDialog(window->SpeedButton2, [&](TckszsForm& d) {
        EXPECT_EQ(d.IsNewRecord, 0);
        EXPECT_FALSE(d.Edit1->isEnabled());
        EXPECT_EQ(d.Edit1->text(), "药房");
        EXPECT_EQ(d.Edit2->text(), "李四");
        EXPECT_EQ(d.Edit4->text(), "二楼");
        // The record is identified by 编号, so the save does not depend on what the name box holds.
        EXPECT_EQ(d.RecordId, list().value("编号").toInt());
        d.Edit1->setText("别的名字"); // even when the disabled box is changed
        d.Edit2->clear();
        typeInto(d.Edit2, "赵六");
        click(d.BitBtn1);
    });
    // The name set in code is ignored, while the new 负责人 from the same save is stored.
    EXPECT_EQ(names(), QStringList({"药库", "药房"}));
    EXPECT_EQ(db.scalar("select [负责人] from [仓库] where [仓库名称]='药房'").toString(), "赵六");
    // The other warehouse is checked too, since an update that missed its condition would have
    // changed both rows.
    EXPECT_EQ(db.scalar("select [负责人] from [仓库] where [仓库名称]='药库'").toString(), "张三");
}

TEST_F(WarehouseList, AWarehouseWithStockCanBeDeletedAndItsStockStays) {
    // Puts stock into 药房 so that the deletion meets a warehouse in use.
    db.addBatch("0001", "B1", "药房", "2027-01", 5);
    clickCell(window->DBGrid1, 1);
    // Declined first and accepted second on the same row, so the one question is shown to work
    // both ways.
    prompts.answer(ui::Answer::Cancel);
    click(window->SpeedButton3);
    EXPECT_EQ(names().size(), 2);
    prompts.answer(ui::Answer::Ok);
    click(window->SpeedButton3);
    EXPECT_EQ(prompts.texts(), QStringList({"是否要删除该仓库信息？", "是否要删除该仓库信息？"}));
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Question);
    EXPECT_EQ(names(), QStringList({"药库"}));
    // The stock row refers to the warehouse by name and stays behind when the warehouse is
    // deleted.
    EXPECT_EQ(db.scalar("select count(*) from [批号库存] where [仓库名称]='药房'").toInt(), 1);
}

TEST_F(WarehouseList, AFilterOnTheTelephoneAloneAndThePrintWithoutCount) {
    // Single-digit parts of the date and time show the padding: the heading must read 2025-01-02
    // 08:00:05.
    clock::setFixedNow(QDateTime(QDate(2025, 1, 2), QTime(8, 0, 5)));
    modals.then<TckcxForm>([&](TckcxForm& f) {
        EXPECT_EQ(f.windowTitle(), "仓库查询");
        // One filled box is enough for a filter; the empty ones set no condition. 8002 belongs to
        // 药房 alone.
        typeInto(f.Edit3, "8002");
        click(f.BitBtn1);
    });
    click(window->SpeedButton4);
    EXPECT_EQ(names(), QStringList({"药房"}));
    click(window->SpeedButton6);
    report::TDorpPreview* preview = openPreview();
    ASSERT_TRUE(preview);
    const report::Page& page = preview->report().pages[0];
    EXPECT_EQ(page.texts("QRLabel1"), QStringList({"仓库信息"}));
    EXPECT_EQ(page.texts("QRLabelTime"), QStringList({"打印时间：2025-01-02 08:00:05    "}));
    // The warehouse report has no count line, unlike those for employees, customers and suppliers.
    EXPECT_TRUE(page.texts("QRLabelCount").isEmpty());
    EXPECT_EQ(page.texts("Field_仓库名称"), QStringList({"药房"}));
    EXPECT_EQ(page.texts("Head_仓库地址"), QStringList({"仓库地址"}));
    preview->close();
    // Drops the filter, which brings 药库 back into the list.
    click(window->SpeedButton5);
    EXPECT_EQ(names().size(), 2);
    clock::setFixedNow(std::nullopt);
}

class EmployeeList : public ShellTest {};

TEST_F(EmployeeList, EmployeesHaveTheirOwnBoxesAndACountedReport) {
    db.insert("员工信息", {{"员工姓名", "张医生"}, {"所任职务", "医师"}, {"联系电话", "139"}});
    TygszForm window;
    window.prepare();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "员工设置");
    modals.then<TygszsForm>([&](TygszsForm& d) {
        // The boxes are looked up by object name, and the numbering skips Edit3; the save below
        // fills these five.
        for (const char* name : {"Edit1", "Edit2", "Edit4", "Edit5", "Edit6"})
            EXPECT_TRUE(d.findChild<QLineEdit*>(name)) << name;
        EXPECT_FALSE(d.findChild<QLineEdit*>("Edit3"));
        click(d.BitBtn1);
        EXPECT_EQ(prompts.last(), "员工姓名不能为空！");
        typeInto(d.Edit1, "张医生");
        click(d.BitBtn1);
        EXPECT_EQ(prompts.last(), "员工姓名不能重复！");
        // Clears the repeated name left by the refusal.
        d.Edit1->clear();
        typeInto(d.Edit1, "李护士");
        typeInto(d.Edit2, "护士");
        typeInto(d.Edit4, "138");
        typeInto(d.Edit5, "宿舍");
        typeInto(d.Edit6, "夜班");
        click(d.BitBtn1);
    });
    click(window.SpeedButton1);
    db::Dataset row(db.conn(), {}, "select * from [员工信息] where [员工姓名]='李护士'");
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("所任职务"), "护士");
    EXPECT_EQ(row.text("联系电话"), "138");
    EXPECT_EQ(row.text("联系地址"), "宿舍");
    EXPECT_EQ(row.text("备注"), "夜班");

    // Both conditions must hold. The telephones 139 and 138 both contain 13, so it is 医 that
    // leaves 张医生 and drops 李护士.
    modals.then<TygcxForm>([&](TygcxForm& f) {
        EXPECT_EQ(f.windowTitle(), "员工查询");
        typeInto(f.Edit2, "医");
        typeInto(f.Edit3, "13");
        click(f.BitBtn1);
    });
    click(window.SpeedButton4);
    EXPECT_EQ(column(db.dm().ADODS_ygxx, "员工姓名"), QStringList({"张医生"}));
    click(window.SpeedButton6);
    report::TDorpPreview* preview = openPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->report().pages[0].texts("QRLabel1"), QStringList({"员工信息"}));
    // Counts the filtered rows, not the two employees in the table.
    EXPECT_EQ(preview->report().pages[0].texts("QRLabelCount"), QStringList({"记录数：1"}));
    EXPECT_EQ(preview->report().pages[0].texts("Field_所任职务"), QStringList({"医师"}));
    preview->close();

    // Deleting asks its own question; no row is protected.
    clickCell(window.DBGrid1, 0);
    prompts.answer(ui::Answer::Ok);
    click(window.SpeedButton3);
    EXPECT_EQ(prompts.last(), "是否要删除该员工信息？");
    // One of the two employees remains, so the deletion took the selected row and not the table.
    EXPECT_EQ(db.count("员工信息"), 1);
}

TEST_F(EmployeeList, TheEntriesOpenTheListsLaidOut) {
    openers::clear();
    registerReferenceOpeners();
    // Gives the warehouse list a row to show when the entry opens it.
    db.addWarehouse("药库");
    struct OpenerCase {
        const char* entry;
        db::Dataset TkelbDMForm::*dataset;
    };
    const OpenerCase cases[] = {{"仓库设置", &TkelbDMForm::ADODS_ck}, {"员工设置", &TkelbDMForm::ADODS_ygxx}};
    for (const OpenerCase& c : cases) {
        db::Dataset& ds = db.dm().*c.dataset;
        // Written against the common base class, so the same checks run on either window.
        const auto check = [&](reference::ListWindow& f) {
            EXPECT_EQ(f.windowTitle(), c.entry);
            EXPECT_TRUE(ds.isOpen());
            QHeaderView* header = f.DBGrid1->horizontalHeader();
            ASSERT_EQ(header->count(), 6);
            EXPECT_TRUE(header->isSectionHidden(0));
            // Section 0 is the hidden one, so the five widths apply to sections 1 to 5.
            const int widths[] = {120, 120, 120, 170, 200};
            for (int i = 1; i <= 5; ++i)
                EXPECT_EQ(header->sectionSize(i), ui::designColumnWidth(widths[i - 1])) << i;
            // Set while the list is open, just before leaving it, so that the check after the
            // opener returns can tell whether closing removes the filter.
            ds.setFilter(db::Filter::equals("编号", -1));
            click(f.SpeedButton7);
        };
        if (QString(c.entry) == "仓库设置")
            modals.then<TckszForm>([&](TckszForm& f) { check(f); });
        else
            modals.then<TygszForm>([&](TygszForm& f) { check(f); });
        // Comes back only after the queued check has clicked SpeedButton7, so the dataset can be
        // examined right below.
        openers::find(c.entry)();
        EXPECT_TRUE(modals.done());
        EXPECT_FALSE(ds.isOpen());
        EXPECT_FALSE(ds.filter().has_value());
    }
    openers::clear();
}

} // namespace

namespace {

// The startup input method is set through a free function and would reach the forms of later
// tests, so it is emptied after each one.
class InputMethods : public ShellTest {
protected:
    void TearDown() override { setStartupInputMethod({}); }
};

// Builds a form without showing it and returns the sorted object names of the widgets whose input
// method property equals the given one. The property has to be set during construction, so the
// startup method must be chosen before the call.
template <class Form> QStringList boxesWithMethod(const QString& method) {
    Form form;
    QStringList out;
    // The word template is required here because the type of form depends on the template
    // parameter.
    for (QWidget* w : form.template findChildren<QWidget*>())
        if (w->property(ui::kImeNameProperty).toString() == method) out << w->objectName();
    // Sorted so that the result does not depend on the order in which the form creates its
    // widgets. Repeated names are kept.
    out.sort();
    return out;
}

TEST_F(InputMethods, TheChineseBoxesOfTheListsTakeTheStartupInputMethod) {
    // Has to come before any form is built, as each one is examined straight after its
    // construction.
    setStartupInputMethod("拼音");
    const QStringList four{"Edit1", "Edit2", "Edit3", "Edit4"};
    const QStringList party{"Edit1", "Edit2", "Edit3", "Edit4", "Memo1"};
    EXPECT_EQ(boxesWithMethod<TkhszsForm>("拼音"), party);
    EXPECT_EQ(boxesWithMethod<TghsszsForm>("拼音"), party);
    EXPECT_EQ(boxesWithMethod<TkhcxForm>("拼音"), four);
    EXPECT_EQ(boxesWithMethod<TghscxForm>("拼音"), four);
    // Edit1 is expected twice because two widgets in this form carry that name; with repeats
    // removed, a missing one would go unnoticed.
    EXPECT_EQ(boxesWithMethod<TxzkhForm>("拼音"),
              QStringList({"Edit1", "Edit1", "Edit2", "Edit3", "Edit4", "Memo1"}));
    EXPECT_EQ(boxesWithMethod<TckszsForm>("拼音"),
              QStringList({"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"}));
    EXPECT_EQ(boxesWithMethod<TckcxForm>("拼音"), four);
    // The list has no Edit3, matching the employee dialog, which has no box of that name.
    EXPECT_EQ(boxesWithMethod<TygszsForm>("拼音"),
              QStringList({"Edit1", "Edit2", "Edit4", "Edit5", "Edit6"}));
    EXPECT_EQ(boxesWithMethod<TygcxForm>("拼音"), four);
}

} // namespace
