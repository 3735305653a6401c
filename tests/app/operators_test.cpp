// Operators and their rights: adding, deleting, switching rights in the permission window and the gate.
#include "app/shell/czysz.h"
#include "app/shell/gzrysingle.h"
#include "app/shell/operators.h"
#include "app/shell/permission.h"
#include "app/shell/session.h"
#include "platform/core/password.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/skin.h"
#include "schema/catalogue.h"
#include "tests/support/testdb.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

using namespace kelb;
using kelb::test::ShellTest;

namespace {

// These three names are matched by exact equality in the rights grid, in the SQL of right() and in
// the catalogue. gatePasses() dereferences the catalogue entry of a refused function, so a name
// used here has to exist there.
const QString kSale = QStringLiteral("药品批发零售");
const QString kStock = QStringLiteral("药品库存查询");
const QString kBackup = QStringLiteral("数据备份");

// Scrolls first, because the rectangle of a cell outside the view lies outside the viewport and
// the click would miss it. A row or column of -1 from the lookups below gives an invalid index and
// fails here. The ASSERT leaves only this helper; the calling test runs on.
void clickCell(ui::DataGrid* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    ASSERT_TRUE(index.isValid()) << row << "," << column;
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// The position of the field in the dataset serves as the model's column number, hidden columns
// included. An unknown field gives -1.
int columnOf(ui::DataGrid* grid, const QString& field) {
    return grid->datasetModel()->fields().indexOf(field);
}

// Row of a function in the rights grid.
int rightsRow(ui::DataGrid* grid, const QString& function) {
    const int col = columnOf(grid, "系统功能名称");
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, col).data().toString() == function) return r;
    // No such function: clickCell() turns this into a test failure through its index check.
    return -1;
}

// Reads all the model's rows, scrolled into view or not. An empty grid gives an empty list, which
// is why callers take value(0), an empty string in that case, rather than at(0), which would
// assert.
QStringList gridColumn(ui::DataGrid* grid, const QString& field) {
    QStringList out;
    const int col = columnOf(grid, field);
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    return out;
}

// The query helpers read the database and never the grids, so a test can tell a right switched
// only on screen from one that has been written.
class OperatorsTest : public ShellTest {
public:
    void answer(ui::Answer a) { prompts.answer(a); }
    QVariant right(const QString& op, const QString& function) {
        return db.scalar(
            "select [操作权限] from [工作人员操作权限] where [操作人员]=:o and [系统功能名称]=:f",
            {{"o", op}, {"f", function}});
    }
    int rightsRows(const QString& op) {
        return db.scalar("select count(*) from [工作人员操作权限] where [操作人员]=:o", {{"o", op}}).toInt();
    }
    int operatorRows(const QString& op) {
        return db.scalar("select count(*) from [操作人员] where [操作人员]=:o", {{"o", op}}).toInt();
    }
    // True when the gate lets the signed-in operator through.
    bool gatePasses(const QString& function) {
        // The count is taken first so that earlier prompts don't matter: a refusal must add
        // exactly one prompt and throw ui::Abort, a pass must add none. The checks are EXPECTs
        // because ASSERT can't be used in a function that returns a value.
        const size_t before = prompts.shown().size();
        try {
            CheckPermission(function);
        } catch (const ui::Abort&) {
            EXPECT_EQ(prompts.shown().size(), before + 1);
            EXPECT_EQ(prompts.last(), schema::findGuardedFunction(function)->refusal);
            return false;
        }
        EXPECT_EQ(prompts.shown().size(), before);
        return true;
    }
    // Mouse clicks and cell rectangles need a window that is laid out and on screen, hence the
    // wait. Like clickCell(), a failed ASSERT here ends the helper, not the test.
    void openWindow(TczszForm& form) {
        form.prepare();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Fills and confirms the add dialog in the next modal window.
    void scriptAdd(const QString& name, const QString& pass, const QString& again) {
        // Only queues the script, so it has to be called before the click that opens the dialog.
        // The capture is by value because the lambda runs after this function has returned and its
        // arguments may be gone.
        modals.then<TgzrysingleForm>([=](TgzrysingleForm& d) {
            d.Edit1->setText(name);
            d.Edit2->setText(pass);
            d.Edit3->setText(again);
            d.BitBtn1->click();
        });
    }
};

// --- adding -------------------------------------------------------------------------------------

struct AddRefusal {
    const char* name;
    const char* pass;
    const char* again;
    // Whole text of the prompt, compared for equality.
    const char* message;
    // objectName of the widget that must hold the focus after the refusal.
    const char* focus;
    // Boxes left after the refusal: name, password, confirmation.
    const char* leftName;
    const char* leftPass;
    const char* leftAgain;
};

TEST_F(OperatorsTest, AddDialogOpensWithTheFocusInTheNameBoxEachTime) {
    TczszForm form;
    openWindow(form);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        // Set inside the modal script and checked after it, which proves that the script ran. The
        // dialog may be gone by then, so the pointer is only compared with nullptr.
        QWidget* focused = nullptr;
        modals.then<TgzrysingleForm>([&](TgzrysingleForm& d) {
            focused = d.focusWidget();
            EXPECT_EQ(focused, d.Edit1);
            // Moves the focus off the name box before closing, so the second opening can't pass
            // merely because the focus was left there.
            d.BitBtn2->setFocus();
            d.reject();
        });
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(modals.done());
        EXPECT_NE(focused, nullptr);
    }
}

TEST_F(OperatorsTest, AddDialogRefusesAndWritesNothing) {
    db.addOperator("张三", "pw");
    // What stays in the boxes depends on the refusal: a blank field clears nothing, differing
    // passwords clear both password boxes but keep the name, and a taken name clears all three. "
    // 张三 " counts as taken because the name is compared without its outer spaces.
    const AddRefusal cases[] = {
        {"   ", "pw", "pw", "操作人员不能为空！", "Edit1", "   ", "pw", "pw"},
        {"李四", "  ", "  ", "操作密码不能为空！", "Edit2", "李四", "  ", "  "},
        {"李四", "pw1", "pw2", "两次密码不同,请重新输入！", "Edit2", "李四", "", ""},
        {"超级用户", "pw", "pw", "该操作人员已存在，请输入其它名称！", "Edit1", "", "", ""},
        {" 张三 ", "pw", "pw", "该操作人员已存在，请输入其它名称！", "Edit1", "", "", ""},
    };
    // Taken after 张三 was added, so any difference later comes from a refused dialog.
    const int operators = db.count("操作人员"), rights = db.count("工作人员操作权限");
    for (const AddRefusal& c : cases) {
        SCOPED_TRACE(c.message);
        // A new dialog for each case, so no text or focus carries over from the one before.
        TgzrysingleForm d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.Edit1->setText(c.name);
        d.Edit2->setText(c.pass);
        d.Edit3->setText(c.again);
        prompts.clear();
        d.BitBtn1->click();
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last(), c.message);
        EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
        EXPECT_EQ(prompts.shown()[0].caption, "提示信息");
        // A refusal leaves the dialog open and not accepted, so the entry can be corrected.
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.focusWidget()->objectName(), c.focus);
        EXPECT_EQ(d.Edit1->text(), c.leftName);
        EXPECT_EQ(d.Edit2->text(), c.leftPass);
        EXPECT_EQ(d.Edit3->text(), c.leftAgain);
        EXPECT_EQ(db.count("操作人员"), operators);
        EXPECT_EQ(db.count("工作人员操作权限"), rights);
    }
}

TEST_F(OperatorsTest, AddedOperatorHasHashedPasswordAndEveryRightOff) {
    db.addOperator("甲", "pw");
    TczszForm form;
    openWindow(form);
    // Outer spaces are dropped from both fields: the name is stored as 乙, and " secret " agrees
    // with "secret" and is later checked as "secret".
    scriptAdd("  乙 ", " secret ", "secret");
    form.BitBtn1->click();
    ASSERT_TRUE(modals.done());
    EXPECT_TRUE(prompts.shown().empty());

    const QVariant stored = db.scalar("select [操作密码] from [操作人员] where [操作人员]='乙'");
    EXPECT_TRUE(password::isHashed(stored.toString()));
    // Match::Hashed, not just any match, shows that the password was checked against the hash.
    EXPECT_EQ(password::check(stored, "secret"), password::Match::Hashed);

    // One row per catalogue function, in catalogue order, copied with its group, all off.
    db::Dataset rows(
        db.conn(), "rows",
        "select [系统功能类别],[系统功能名称],[操作权限] from [工作人员操作权限] where [操作人员]='乙' "
        "order by rowid");
    rows.open();
    const auto& catalogue = schema::guardedFunctions();
    // An ASSERT, because the loop uses the row number as an index into the catalogue.
    ASSERT_EQ(rows.recordCount(), int(catalogue.size()));
    for (int i = 0; i < rows.recordCount(); ++i) {
        EXPECT_EQ(rows.value(i, 0).toString(), catalogue[size_t(i)].group);
        EXPECT_EQ(rows.value(i, 1).toString(), catalogue[size_t(i)].name);
        EXPECT_EQ(rows.value(i, 2).toInt(), 0);
    }

    // The list shows both; the rights grid still shows the first operator's rights.
    EXPECT_EQ(gridColumn(form.DBGrid1, "操作人员"), (QStringList{"甲", "乙"}));
    EXPECT_EQ(gridColumn(form.DBGrid2, "操作人员").value(0), "甲");
    // The new operator is refused every catalogued function until a right is switched on.
    db.signIn("乙");
    EXPECT_FALSE(gatePasses(kSale));
    EXPECT_FALSE(gatePasses(kBackup));
    form.reject();
}

// Calls the operation directly, past the dialog's own check for a taken name. The second call must
// fail with a DbError and leave the rights as they were after the first.
TEST_F(OperatorsTest, DuplicateNameWritesNoRightsRows) {
    operators::addOperator(db.conn(), "丙", "pw");
    const int rights = db.count("工作人员操作权限");
    EXPECT_THROW(operators::addOperator(db.conn(), "丙", "other"), db::DbError);
    EXPECT_EQ(db.count("工作人员操作权限"), rights);
    EXPECT_EQ(operatorRows("丙"), 1);
}

// --- switching rights ---------------------------------------------------------------------------

struct WritePoint {
    // Shown by SCOPED_TRACE to tell which write point failed.
    const char* name;
    // Performs the write point on the open window (operators 甲, 乙 and 丙, 甲's rights shown).
    std::function<void(OperatorsTest&, TczszForm&)> act;
};

TEST_F(OperatorsTest, ToggledRightsReachTheDatabaseAtEachWritePoint) {
    const WritePoint points[] = {
        {"another operator clicked", [](OperatorsTest&, TczszForm& f) { clickCell(f.DBGrid1, 1, 0); }},
        {"operator added",
         [](OperatorsTest& t, TczszForm& f) {
             t.scriptAdd("丁", "pw", "pw");
             f.BitBtn1->click();
         }},
        {"window closed", [](OperatorsTest&, TczszForm& f) { f.reject(); }},
        {"another operator deleted",
         [](OperatorsTest& t, TczszForm& f) {
             // The keyboard moves the list's cursor to 丙 without showing his rights.
             f.DBGrid1->setFocus();
             // Two steps down take the cursor from row 0 (甲) to row 2 (丙), so the deletion hits 丙
             // while the unsaved switches belong to 甲.
             QTest::keyClick(f.DBGrid1, Qt::Key_Down);
             QTest::keyClick(f.DBGrid1, Qt::Key_Down);
             EXPECT_EQ(gridColumn(f.DBGrid2, "操作人员").value(0), "甲");
             // Queued before the click, since the question is asked while the click is being
             // handled.
             t.answer(ui::Answer::Ok);
             f.BitBtn2->click();
         }},
    };
    for (const WritePoint& p : points) {
        SCOPED_TRACE(p.name);
        // The database outlives each pass of the loop, so the operators of the previous pass are
        // removed before the same names are added again. 超级用户 stays.
        db.conn().exec("delete from [工作人员操作权限]");
        db.conn().exec("delete from [操作人员] where [操作人员]<>'超级用户'");
        db.addOperator("甲", "pw", {kStock}); // 药品库存查询 off, the rest on
        db.addOperator("乙", "pw");
        db.addOperator("丙", "pw");
        TczszForm form;
        openWindow(form);
        ASSERT_EQ(gridColumn(form.DBGrid1, "操作人员"), (QStringList{"甲", "乙", "丙"}));
        const int col = columnOf(form.DBGrid2, "操作权限");
        // One click switches one right: 药品批发零售 goes from 1 to 0, 药品库存查询 from 0 to 1, 数据备份 from 1
        // to 0. Both directions are covered, so writing a constant could not pass.
        for (const QString& f : {kSale, kStock, kBackup})
            clickCell(form.DBGrid2, rightsRow(form.DBGrid2, f), col);
        // A click in another column switches nothing.
        clickCell(form.DBGrid2, rightsRow(form.DBGrid2, kSale), columnOf(form.DBGrid2, "系统功能名称"));
        // Still only in the client copy: the gate reads the database.
        EXPECT_EQ(right("甲", kSale).toInt(), 1);
        EXPECT_EQ(right("甲", kStock).toInt(), 0);
        // Signed in before the write point and not again after it, so the later gate checks also
        // show that a written change takes effect without a new sign-in.
        db.signIn("甲");
        EXPECT_TRUE(gatePasses(kSale));

        p.act(*this, form);

        EXPECT_EQ(right("甲", kSale).toInt(), 0);
        EXPECT_EQ(right("甲", kStock).toInt(), 1);
        EXPECT_EQ(right("甲", kBackup).toInt(), 0);
        EXPECT_EQ(right("乙", kSale).toInt(), 1) << "another operator's rights are untouched";
        EXPECT_FALSE(gatePasses(kSale));
        EXPECT_TRUE(gatePasses(kStock));
        EXPECT_FALSE(gatePasses(kBackup));
        // 甲 is deleted at the start of the next pass, so he must not stay the signed-in operator.
        db.signIn(kSuperUser);
        form.reject();
        EXPECT_TRUE(modals.done());
    }
}

TEST_F(OperatorsTest, EveryColumnOfTheRightsGridIsInViewAtTheWindowsSize) {
    db.addOperator("甲", "pw");
    TczszForm form;
    openWindow(form);
    // Lets pending layout events run before the column positions are read.
    QCoreApplication::processEvents();
    QHeaderView* header = form.DBGrid2->horizontalHeader();
    ASSERT_GT(form.DBGrid2->model()->rowCount(), 20) << "enough rows for a vertical scroll bar";
    // Column 0 is the hidden operator column. The other three must each start at 0 or later and
    // end within the viewport, whose width is already reduced by the vertical scroll bar.
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GE(header->sectionViewportPosition(c), 0);
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c),
                  form.DBGrid2->viewport()->width());
    }
    EXPECT_EQ(form.DBGrid2->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to";
    // The operator grid shows its column whole and leaves the room to the rights.
    EXPECT_LE(form.DBGrid1->columnWidth(0), form.DBGrid1->viewport()->width());
    EXPECT_LT(form.DBGrid1->width(), form.DBGrid2->width());
    form.reject();
}

TEST_F(OperatorsTest, ClickingAnOperatorShowsHisRightsAndTheKeyboardDoesNot) {
    db.addOperator("甲", "pw");
    db.addOperator("乙", "pw", {kSale});
    TczszForm form;
    openWindow(form);
    // Layout of the rights grid: operator column hidden, the widths of the window.
    EXPECT_TRUE(form.DBGrid2->isColumnHidden(0));
    EXPECT_EQ(form.DBGrid2->columnWidth(1), ui::designColumnWidth(122));
    EXPECT_EQ(form.DBGrid2->columnWidth(2), ui::designColumnWidth(150));
    EXPECT_EQ(form.DBGrid2->columnWidth(3), ui::designColumnWidth(80));
    EXPECT_EQ(form.DBGrid1->columnWidth(0), ui::designColumnWidth(80));

    // The arrow key moves the list's cursor to 乙, yet the rights stay those of 甲; only the click
    // on the same row changes them.
    form.DBGrid1->setFocus();
    QTest::keyClick(form.DBGrid1, Qt::Key_Down);
    EXPECT_EQ(gridColumn(form.DBGrid2, "操作人员").value(0), "甲");
    clickCell(form.DBGrid1, 1, 0);
    const QStringList shown = gridColumn(form.DBGrid2, "操作人员");
    EXPECT_EQ(shown.size(), int(schema::guardedFunctions().size()));
    // The count of 乙 equals the number of rows, so no row of 甲 is left among them.
    EXPECT_EQ(shown.count("乙"), shown.size());
    const int saleRow = rightsRow(form.DBGrid2, kSale);
    // ValueRole gives the stored value instead of the displayed text; 乙 was added with this right
    // off.
    EXPECT_EQ(form.DBGrid2->model()->index(saleRow, 3).data(ui::DatasetModel::ValueRole).toInt(), 0);
    form.reject();
}

// --- deleting -----------------------------------------------------------------------------------

TEST_F(OperatorsTest, DeleteAsksByNameAndRemovesTheOperatorWithHisRights) {
    db.addOperator("甲", "pw");
    db.addOperator("乙", "pw");
    TczszForm form;
    openWindow(form);
    clickCell(form.DBGrid1, 1, 0);

    // Cancel first: the question names 乙, the row clicked, and his record must survive it.
    prompts.answer(ui::Answer::Cancel);
    form.BitBtn2->click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].caption, "删除");
    EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Question);
    EXPECT_TRUE(prompts.last().startsWith("确定删除该操作人员吗？"));
    EXPECT_TRUE(prompts.last().contains("乙"));
    EXPECT_EQ(operatorRows("乙"), 1);

    prompts.answer(ui::Answer::Ok);
    form.BitBtn2->click();
    EXPECT_EQ(operatorRows("乙"), 0);
    EXPECT_EQ(rightsRows("乙"), 0);
    EXPECT_EQ(rightsRows("甲"), int(schema::guardedFunctions().size()));
    // The cursor falls back to the operator left, whose rights are now shown.
    EXPECT_EQ(gridColumn(form.DBGrid1, "操作人员"), QStringList{"甲"});
    EXPECT_EQ(gridColumn(form.DBGrid2, "操作人员").value(0), "甲");

    // The last listed operator can be deleted too, which leaves both grids empty.
    prompts.answer(ui::Answer::Ok);
    form.BitBtn2->click();
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(form.DBGrid2->model()->rowCount(), 0);
    EXPECT_EQ(form.DBGrid2->model()->columnCount(), 4) << "the titles stay";
    EXPECT_EQ(rightsRows("甲"), 0);

    // Nothing listed: "删除" does nothing.
    prompts.clear();
    form.BitBtn2->click();
    EXPECT_TRUE(prompts.shown().empty());
    form.reject();
}

TEST_F(OperatorsTest, TheSignedInOperatorCannotBeDeleted) {
    db.addOperator("甲", "pw");
    db.addOperator("乙", "pw");
    db.signIn("甲");
    TczszForm form;
    openWindow(form);
    // No click on the list is needed: the cursor starts on the first row, which is 甲, the operator
    // signed in.
    form.BitBtn2->click();
    ASSERT_EQ(prompts.shown().size(), 1u) << "refused before any question";
    EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
    EXPECT_TRUE(prompts.last().contains("甲"));
    EXPECT_EQ(operatorRows("甲"), 1);
    EXPECT_EQ(rightsRows("甲"), int(schema::guardedFunctions().size()));
    form.reject();
    // The operation itself refuses the super user by throwing, with no window or prompt involved.
    EXPECT_THROW(operators::deleteOperator(db.conn(), kSuperUser), std::invalid_argument);
    EXPECT_EQ(operatorRows(kSuperUser), 1);
}

// --- the gate -----------------------------------------------------------------------------------

TEST_F(OperatorsTest, GateFollowsTheRightsRows) {
    db.addOperator("甲", "pw", {kSale});
    // Removes one row to tell a missing right from one switched off: 药品批发零售 has a row with 0 and
    // is refused, 药品过期查询 has none and passes.
    db.conn().exec("delete from [工作人员操作权限] where [操作人员]='甲' and [系统功能名称]='药品过期查询'");
    db.signIn("甲");
    EXPECT_FALSE(gatePasses(kSale));
    EXPECT_TRUE(gatePasses(kStock));
    EXPECT_TRUE(gatePasses("药品过期查询")) << "a function without a row is let through";
    db.signIn(kSuperUser);
    // Sets every right in the table to 0, for all operators; the super user still passes.
    db.conn().exec("update [工作人员操作权限] set [操作权限]=0");
    EXPECT_TRUE(gatePasses(kSale));
}

} // namespace
