// The goods window as a person uses it: the category tree, adding, renaming and deleting categories, the
// goods searches, deleting and disabling goods, and the printed list.
#include "app/shell/openers.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/skin.h"
#include "reference/editlb.h"
#include "reference/goods.h"
#include "reference/registerreference.h"
#include "reference/spxxsz.h"
#include "tests/reference/fixture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// Drives the goods window through simulated clicks and key presses, then checks four places: the
// category tree, the goods dataset, the database tables and the prompts and dialogs that came up.
// The catalogue rows go into the database first, then open() prepares and shows the window. The
// pointer to the window is null until open() has run, so the helpers that look into the tree can
// be used only after it. Answers and dialog handlers are queued before the click that needs them,
// because a modal dialog holds up the click until it closes.
class GoodsWindow : public ShellTest {
protected:
    // Returns void because the gtest ASSERT macros leave the current function with a plain return.
    // The wait for exposure makes sure the window is on screen before mouse events are sent to it.
    void open() {
        form = std::make_unique<TspxxszForm>();
        form->prepare();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The dataset belongs to the data module, not to the window, so a test can set its filter
    // before a window exists and inspect it after the window has gone, as the opener test does.
    db::Dataset& list() { return db.dm().ADODS_spxx; }
    // Reads the goods codes from the dataset and not from the grid cells, so an expected list
    // states both which rows the current filter lets through and their order.
    QStringList codes() { return column(list(), "商品编号"); }
    // Gives nullptr for a caption that is not in the tree. Several tests rely on this to show that
    // a category was left out, renamed or deleted.
    QTreeWidgetItem* node(const QString& caption) { return findNode(form->TreeView1, caption); }
    // Selects a node with the mouse.
    void select(const QString& caption) { clickNode(form->TreeView1, node(caption)); }

    std::unique_ptr<TspxxszForm> form;
};

// --- The tree ---

TEST_F(GoodsWindow, TheTreeHoldsTheCategoriesUnderTheRoot) {
    // The checks below spell out the seeded tree: 西药 holds 抗生素 and 维生素, 抗生素 holds 头孢类, and 中成药
    // stands beside 西药. That makes five categories.
    const Catalogue c = addCatalogue(db);
    // A row whose parent comes later in table order is left out, with its parent's other children intact.
    db.insert("商品类型", {{"编号", 50}, {"商品类型", "孤儿"}, {"父结点", 51}});
    // The numbers are given explicitly so that the child, 50, comes before its parent, 51. The
    // parent itself still appears under the root, without children.
    db.insert("商品类型", {{"编号", 51}, {"商品类型", "后来的父类"}, {"父结点", 0}});
    open();

    reference::CategoryTree* tree = form->TreeView1;
    // The count is asserted, not just expected, because the next lines dereference the item; a
    // failure has to stop the test here.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "所有类别");
    // The root has no row of its own. Its id 0 is the value that top-level categories carry in
    // 父结点.
    EXPECT_EQ(reference::CategoryTree::nodeData(root).id, 0);
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), "西药");
    EXPECT_EQ(root->child(1)->text(0), "中成药");
    EXPECT_EQ(root->child(2)->text(0), "后来的父类");
    EXPECT_EQ(root->child(2)->childCount(), 0);
    QTreeWidgetItem* western = root->child(0);
    ASSERT_EQ(western->childCount(), 2);
    EXPECT_EQ(western->child(0)->text(0), "抗生素");
    EXPECT_EQ(western->child(1)->text(0), "维生素");
    ASSERT_EQ(western->child(0)->childCount(), 1);
    const reference::TNodeData cephalo = reference::CategoryTree::nodeData(western->child(0)->child(0));
    EXPECT_EQ(cephalo.id, c.cephalo);
    EXPECT_EQ(cephalo.name, "头孢类");
    EXPECT_EQ(node("孤儿"), nullptr);
    // Depth-first positions, root first.
    EXPECT_EQ(tree->absoluteIndex(node("头孢类")), 3);
    // Counting from the root at 0: 西药 1, 抗生素 2, 头孢类 3, 维生素 4, 中成药 5. Sub-categories are counted
    // before the next sibling.
    EXPECT_EQ(tree->nodeAt(5), node("中成药"));
    EXPECT_FALSE(root->icon(0).isNull());
}

TEST_F(GoodsWindow, AnEmptyCategoryTableGivesTheRootAlone) {
    db.addGoods("0001", "阿莫西林", {{"类别编号", 0}});
    db.addGoods("0002", "停用药", {{"禁用", "是"}});
    open();
    EXPECT_EQ(form->TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(form->TreeView1->topLevelItem(0)->childCount(), 0);
    // The window opens with disabled goods hidden, so 0002 is missing until the click on the root
    // removes the filter.
    EXPECT_EQ(codes(), QStringList({"0001"}));
    select("所有类别"); // a leaf root: the list unfiltered
    EXPECT_EQ(codes(), QStringList({"0001", "0002"}));
}

TEST_F(GoodsWindow, ClickingCategoriesFiltersTheList) {
    addCatalogue(db);
    open();
    EXPECT_EQ(codes(), QStringList({"0001", "0002", "0003", "0005"})); // enabled goods only

    select("中成药"); // a leaf: exactly its goods, the disabled one too
    EXPECT_EQ(codes(), QStringList({"0004", "0005"}));
    select("西药"); // has sub-categories: nothing changes
    // Same list as before the click: a node with children leaves the previous filter standing
    // instead of emptying or widening the list.
    EXPECT_EQ(codes(), QStringList({"0004", "0005"}));
    select("头孢类");
    EXPECT_EQ(codes(), QStringList({"0002"}));
    select("抗生素"); // has a sub-category: its own goods are not shown by a click
    EXPECT_EQ(codes(), QStringList({"0002"}));
    // The root has children as well, but it is treated differently from other parents: its click
    // removes the filter, so the disabled 0004 is listed too.
    select("所有类别");
    EXPECT_EQ(codes(), QStringList({"0001", "0002", "0003", "0004", "0005"}));
}

TEST_F(GoodsWindow, TheSelectedNodeIsFollowedByMouseAndKeyboard) {
    addCatalogue(db);
    open();
    // -1 stands for no selected node; 0 would be the root.
    EXPECT_EQ(form->ClickedNodeIndex, -1);
    select("西药");
    EXPECT_EQ(form->ClickedNodeIndex, 1);
    // The branch must be opened first. With 西药 collapsed, Down would go to the next visible node,
    // 中成药, and not to its child.
    QTest::keyClick(form->TreeView1, Qt::Key_Right); // open it
    QTest::keyClick(form->TreeView1, Qt::Key_Down);
    EXPECT_EQ(form->TreeView1->selectedNode()->text(0), "抗生素");
    // The index moved from 1 to 2 without a click, so it follows the tree's selection and not only
    // the mouse.
    EXPECT_EQ(form->ClickedNodeIndex, 2);
}

// --- Adding, renaming and deleting categories ---

TEST_F(GoodsWindow, AddingCategoriesUnderTheRootAndUnderASubCategory) {
    const Catalogue c = addCatalogue(db);
    open();
    // Runs one whole addition: selects the parent, queues what the dialog will do, then presses
    // the button. The parent must be selected first because the dialog takes its parent index from
    // the selection.
    const auto add = [&](const QString& under, const QString& name) {
        select(under);
        modals.then<TeditlbForm>([&](TeditlbForm& d) {
            EXPECT_EQ(d.windowTitle(), "设置类型");
            EXPECT_EQ(d.Edit1->text(), "");
            EXPECT_EQ(d.IsNewRecord, 1);
            EXPECT_EQ(d.ParentNodeIndex, form->TreeView1->absoluteIndex(node(under)));
            // The name is typed with spaces around it. The queries below look for the bare name,
            // so they find the row only if the spaces were removed before saving.
            typeInto(d.Edit1, "  " + name + " ");
            click(d.BitBtn1);
            EXPECT_FALSE(d.isVisible());
        });
        click(form->BitBtn1);
        // The checks inside the handler count only if the dialog really came up, which this
        // confirms.
        EXPECT_TRUE(modals.done());
    };
    add("所有类别", "外用药");
    add("头孢类", "一代头孢");
    const QVariant top = db.scalar("select [父结点] from [商品类型] where [商品类型]='外用药'");
    // A category added under the root is stored with parent 0, the root's id.
    EXPECT_EQ(top.toInt(), 0);
    const QVariant deep = db.scalar("select [父结点] from [商品类型] where [商品类型]='一代头孢'");
    EXPECT_EQ(deep.toInt(), c.cephalo);

    QTreeWidgetItem* added = node("一代头孢");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->parent(), node("头孢类"));
    // The node must carry the number its database row received, since a later click, rename or
    // delete goes by that id.
    EXPECT_EQ(reference::CategoryTree::nodeData(added).id,
              db.scalar("select [编号] from [商品类型] where [商品类型]='一代头孢'").toInt());
    EXPECT_EQ(node("外用药")->parent(), form->TreeView1->root());
    // The new node is a leaf like any other: a click filters on its id.
    select("一代头孢");
    // No goods belong to the new category yet, so filtering on its id gives an empty list.
    EXPECT_TRUE(codes().isEmpty());
}

TEST_F(GoodsWindow, ANameIsRequiredAndANewCategoryNeedsASelectedNode) {
    addCatalogue(db);
    open();
    click(form->BitBtn1); // nothing selected: no dialog, and the operator reads what to do
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last(), "请先在左边的类别树中选择一个类别，新类别将加在它的下面。");
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Information);
    click(form->BitBtn2);
    click(form->BitBtn3);
    EXPECT_EQ(modals.shownCount(), 0);
    // The count is still 1 from the first button, so the other two added no message of their own.
    EXPECT_EQ(prompts.shown().size(), 1u) << "renaming and deleting without a node do nothing";

    select("西药");
    modals.then<TeditlbForm>([&](TeditlbForm& d) {
        // A name made of spaces only counts as empty. The dialog reports the error and stays open
        // so the name can be corrected.
        typeInto(d.Edit1, "   ");
        click(d.BitBtn1);
        EXPECT_EQ(prompts.last(), "类型名称不能为空！");
        EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Error);
        EXPECT_TRUE(d.isVisible());
        // The refused dialog is still running modally, so it has to be cancelled here for the
        // click that opened it to return.
        click(d.BitBtn2);
    });
    click(form->BitBtn1);
    // Still the five seeded categories: neither the refused name nor the cancelled dialog wrote a
    // row.
    EXPECT_EQ(db.count("商品类型"), 5);
    EXPECT_EQ(node("西药")->childCount(), 2);
}

TEST_F(GoodsWindow, RenamingActsOnTheNodeSelectedByKeyboard) {
    const Catalogue c = addCatalogue(db);
    open();
    // The mouse selects 西药 and the keyboard then moves on to its child, so the last clicked node
    // and the selected node differ.
    select("西药");
    QTest::keyClick(form->TreeView1, Qt::Key_Right);
    QTest::keyClick(form->TreeView1, Qt::Key_Down); // now 抗生素
    modals.then<TeditlbForm>([&](TeditlbForm& d) {
        EXPECT_EQ(d.Edit1->text(), "抗生素");
        EXPECT_EQ(d.IsNewRecord, 0);
        // The box opens with the old name in it, so it is cleared before the new one is typed.
        d.Edit1->clear();
        typeInto(d.Edit1, "抗菌药");
        click(d.BitBtn1);
    });
    click(form->BitBtn2);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(
        db.scalar("select [商品类型] from [商品类型] where [编号]=:id", {{"id", c.antibiotic}}).toString(),
        "抗菌药");
    // The clicked parent keeps its name. This would fail if the window renamed the last clicked
    // node instead of the selected one.
    EXPECT_EQ(db.scalar("select [商品类型] from [商品类型] where [编号]=:id", {{"id", c.western}}).toString(),
              "西药");
    ASSERT_TRUE(node("抗菌药"));
    // The node holds the name in its data as well as in its caption, and both have to change.
    EXPECT_EQ(reference::CategoryTree::nodeData(node("抗菌药")).name, "抗菌药");
    EXPECT_EQ(node("抗生素"), nullptr);

    // The root is never renamed, also when reached with the keyboard.
    QTest::keyClick(form->TreeView1, Qt::Key_Home);
    ASSERT_TRUE(form->TreeView1->isRoot(form->TreeView1->selectedNode()));
    click(form->BitBtn2);
    // The count is still 1 from the first rename, so the root brought up no dialog.
    EXPECT_EQ(modals.shownCount(), 1);
    EXPECT_EQ(form->TreeView1->root()->text(0), "所有类别");
}

TEST_F(GoodsWindow, DeletingACategoryNamesItAndRefusesWhatItHolds) {
    const Catalogue c = addCatalogue(db);
    // Adds a category with neither sub-categories nor goods, the only kind that can be deleted.
    db.insert("商品类型", {{"商品类型", "空类"}, {"父结点", c.chinese}});
    open();

    struct DeleteCase {
        const char* category;
        ui::Answer answer;
        const char* refusal; // empty: deleted (when answered OK)
    };
    // The order matters. 空类 is first cancelled, to show that it survives, and deleted only in the
    // last case, because a deleted node can no longer be selected.
    const DeleteCase cases[] = {
        {"空类", ui::Answer::Cancel, ""},
        {"西药", ui::Answer::Ok, "该类型下有子类型，不能删除！"},
        {"维生素", ui::Answer::Ok, "该类型下有商品信息，不能删除！"},
        {"空类", ui::Answer::Ok, ""},
    };
    for (const DeleteCase& k : cases) {
        // Each case starts with no recorded prompts, so the first one is always its own question
        // and a second one can only be its refusal.
        prompts.clear();
        const int before = db.count("商品类型");
        select(k.category);
        prompts.answer(k.answer);
        click(form->BitBtn3);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.shown().front().text, QStringLiteral("是否要删除该商品类型“%1”？").arg(k.category));
        EXPECT_EQ(prompts.shown().front().icon, ui::Icon::Question);
        // A row disappears only when the answer is OK and no refusal is expected. For 空类 this
        // gives false with Cancel and true with OK; for 西药 it is false despite the OK.
        const bool deleted = k.answer == ui::Answer::Ok && QString(k.refusal).isEmpty();
        if (QString(k.refusal).isEmpty()) {
            EXPECT_EQ(prompts.shown().size(), 1u) << k.category;
        } else {
            // The window asks first and checks afterwards, so a refused deletion shows two
            // prompts: the question, then the error.
            ASSERT_EQ(prompts.shown().size(), 2u) << k.category;
            EXPECT_EQ(prompts.last(), k.refusal);
            EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Error);
        }
        EXPECT_EQ(db.count("商品类型"), before - (deleted ? 1 : 0)) << k.category;
        EXPECT_EQ(node(k.category) == nullptr, deleted) << k.category;
    }
    // The last case removed the selected node. The selection must not slide to a neighbour, or the
    // next press of a button would act on a category nobody chose.
    EXPECT_EQ(form->ClickedNodeIndex, -1);
    EXPECT_EQ(form->TreeView1->selectedNode(), nullptr);
    // The root is never offered for deletion.
    select("所有类别");
    prompts.clear();
    click(form->BitBtn3);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(GoodsWindow, DeletingActsOnTheNodeSelectedByKeyboard) {
    const Catalogue c = addCatalogue(db);
    db.insert("商品类型", {{"商品类型", "空类"}, {"父结点", c.chinese}});
    open();
    // The parent is clicked and the child reached by keyboard, so the two possible targets differ,
    // as in the rename test.
    select("中成药");
    QTest::keyClick(form->TreeView1, Qt::Key_Right); // open it
    QTest::keyClick(form->TreeView1, Qt::Key_Down);  // its child 空类
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    EXPECT_EQ(prompts.texts(), QStringList({"是否要删除该商品类型“空类”？"}));
    EXPECT_EQ(db.scalar("select count(*) from [商品类型] where [商品类型]='空类'").toInt(), 0);
    // The clicked parent is still there; only its selected child was deleted.
    EXPECT_EQ(db.scalar("select count(*) from [商品类型] where [编号]=:id", {{"id", c.chinese}}).toInt(), 1);
}

// --- Searches ---

TEST_F(GoodsWindow, TheCategorySearchSelectsTheFirstMatchingNode) {
    const Catalogue c = addCatalogue(db);
    // Category 0 is the root's id, and no tree node below the root stands for it. This item makes
    // the root search below give a visible result.
    db.addGoods("0009", "无类别药", {{"类别编号", 0}});
    open();
    typeInto(form->Edit1, "头孢");
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    ASSERT_TRUE(form->TreeView1->selectedNode());
    EXPECT_EQ(form->TreeView1->selectedNode()->text(0), "头孢类");
    EXPECT_EQ(form->ClickedNodeIndex, form->TreeView1->absoluteIndex(node("头孢类")));
    // A search that finds a node also filters the goods by it, just as a click on that leaf would.
    EXPECT_EQ(codes(), QStringList({"0002"}));

    // A text of the root's caption selects the root and shows the goods of category 0.
    form->Edit1->clear();
    // The spaces are ignored, and 类别 is found inside 所有类别. The next line uses the keypad's Enter,
    // which must work like Return.
    typeInto(form->Edit1, " 类别 ");
    QTest::keyClick(form->Edit1, Qt::Key_Enter);
    EXPECT_TRUE(form->TreeView1->isRoot(form->TreeView1->selectedNode()));
    // Finding the root by search differs from clicking it: a click shows all goods, while the
    // search filters on category 0 and leaves 0009 alone.
    EXPECT_EQ(codes(), QStringList({"0009"}));

    // No match: nothing changes.
    form->Edit1->clear();
    typeInto(form->Edit1, "没有的类");
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_TRUE(form->TreeView1->isRoot(form->TreeView1->selectedNode()));
    EXPECT_EQ(codes(), QStringList({"0009"}));
    (void)c;
}

TEST_F(GoodsWindow, TheGoodsSearchTakesTheTextLiterally) {
    addCatalogue(db);
    // Each of these goods holds a character with a meaning of its own in SQL text or patterns: the
    // quote, %, *, the square bracket and the underscore.
    db.addGoods("0101", "O'Brien片", {{"简拼", "OP"}});
    db.addGoods("0102", "50%葡萄糖", {{"简拼", "PTT"}});
    db.addGoods("0103", "维生素*E", {{"简拼", "WSSE"}});
    db.addGoods("0104", "[特]止咳糖浆", {{"简拼", "TZKTJ"}});
    db.addGoods("0105", "a_b滴剂", {{"简拼", "DJ"}});
    open();
    struct SearchCase {
        const char* text;
        QStringList codes;
    };
    // If % acted as a wildcard it would match all ten goods, but only 0102 contains it. Likewise
    // "a*" must find nothing, although initials such as AMX begin with that letter.
    const SearchCase cases[] = {
        {"000", {"0001", "0002", "0003", "0004", "0005"}}, // the disabled one too
        {"阿莫", {"0001"}},
        {"amx", {"0001"}}, // initials, letters in any case
        {"WSS", {"0003", "0103"}},
        {"'", {"0101"}},
        {"O'B", {"0101"}},
        {"%", {"0102"}},
        {"*", {"0103"}},
        {"素*", {"0103"}},
        {"[", {"0104"}},
        {"[特]", {"0104"}},
        {"_", {"0105"}},
        {"a*", {}},
        {"没有", {}},
    };
    for (const SearchCase& c : cases) {
        form->Edit2->clear();
        // No Return key follows: the list is filtered as the text changes, unlike the category
        // search.
        typeInto(form->Edit2, c.text);
        EXPECT_EQ(codes(), c.codes) << c.text;
    }
    // Clearing the box leaves the list unfiltered, disabled goods included.
    form->Edit2->clear();
    // Ten is the five seeded goods plus the five added above.
    EXPECT_EQ(codes().size(), 10);
    EXPECT_TRUE(codes().contains("0004"));
    // The check box does not follow the filter: it stays unchecked although the disabled 0004 is
    // now listed.
    EXPECT_FALSE(form->CheckBox1->isChecked());
    // Text made of spaces only counts as no search, so the list stays unfiltered.
    typeInto(form->Edit2, "   ");
    EXPECT_EQ(codes().size(), 10);
}

TEST_F(GoodsWindow, TheCheckBoxShowsOrHidesDisabledGoods) {
    addCatalogue(db);
    open();
    click(form->CheckBox1);
    EXPECT_EQ(codes(), QStringList({"0001", "0002", "0003", "0004", "0005"}));
    click(form->CheckBox1);
    EXPECT_EQ(codes(), QStringList({"0001", "0002", "0003", "0005"}));
    // A category click replaces the check box's filter.
    select("中成药");
    // The box is unchecked again by now, yet the disabled 0004 is listed, because the category
    // filter takes no account of the flag.
    EXPECT_EQ(codes(), QStringList({"0004", "0005"}));
}

// --- Deleting and disabling goods ---

TEST_F(GoodsWindow, TheDeleteGuardRefusesGoodsNamedInAnyLineTable) {
    addCatalogue(db);
    open();
    struct LineCase {
        const char* table;
        QVariantMap row;
    };
    const LineCase cases[] = {
        {"报损单明细", {{"报损单号", "BS2401010001"}, {"商品编号", "0001"}}},
        {"报溢单明细", {{"报溢单号", "BY2401010001"}, {"商品编号", "0001"}}},
        {"调拨单明细", {{"调拨单号", "DB2401010001"}, {"商品编号", "0001"}}},
        {"单据明细", {{"单据号", "CJ2401010001"}, {"商品编号", "0001"}}},
    };
    // Each pass puts 0001 in a single line table, so every table has to cause the refusal by
    // itself.
    for (const LineCase& c : cases) {
        db.insert(c.table, c.row);
        prompts.clear();
        clickCell(form->DBGrid1, 0);
        // Makes sure the click also moved the dataset to 0001, since the button deletes the
        // current row.
        ASSERT_EQ(list().text("商品编号"), "0001");
        prompts.answer(ui::Answer::Ok);
        click(form->SpeedButton3);
        EXPECT_EQ(prompts.texts(), QStringList({"是否要删除该商品信息？", "该商品已经发生业务，不能删除！"}))
            << c.table;
        EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
        EXPECT_EQ(db.scalar("select count(*) from [商品信息] where [商品编号]='0001'").toInt(), 1) << c.table;
        EXPECT_EQ(codes().first(), "0001");
        // Empties the table again; a line left behind would make the next pass succeed whatever
        // the next table does.
        db.conn().exec(QStringLiteral("delete from [%1]").arg(c.table));
    }
}

TEST_F(GoodsWindow, DeletingGoodsTakesTheirStockAndKeepsTheirPrices) {
    addCatalogue(db);
    db.addWarehouse("药房");
    db.insert("商品库存", {{"商品编号", "0002"}, {"收货仓库", "药房"}, {"数量", 3}});
    db.addBatch("0002", "B1", "药房", "2027-01", 3);
    // The same batch number for another item: it must survive, which shows that the deletion goes
    // by goods code and not by batch.
    db.addBatch("0001", "B1", "药房", "2027-01", 3);
    reference::ensureSalePrices(db.conn(), "0002");
    // A price set by hand serves as a marker. Finding 9.9 at the end proves that the old row was
    // kept and not created anew.
    db.conn().exec("update [商品售价] set [售价]=9.9 where [售价列表]='售价2'");
    open();
    // Row 1 is 0002, because the list opens with 0001, 0002, 0003 and 0005.
    clickCell(form->DBGrid1, 1);
    ASSERT_EQ(list().text("商品编号"), "0002");

    prompts.answer(ui::Answer::Cancel);
    click(form->SpeedButton3);
    // Cancel leaves all four listed goods in place.
    EXPECT_EQ(codes().size(), 4);

    prompts.answer(ui::Answer::Ok);
    click(form->SpeedButton3);
    EXPECT_EQ(codes(), QStringList({"0001", "0003", "0005"}));
    EXPECT_EQ(db.scalar("select count(*) from [商品信息] where [商品编号]='0002'").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from [商品库存] where [商品编号]='0002'").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from [批号库存] where [商品编号]='0002'").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from [批号库存] where [商品编号]='0001'").toInt(), 1);
    // The prices outlive the item: a new item given the same code finds them again.
    EXPECT_EQ(db.scalar("select count(*) from [商品售价] where [商品编号]='0002'").toInt(), 5);
    db.addGoods("0002", "新头孢");
    // False here goes with all five price rows already being present, so nothing had to be added
    // for the reused code.
    EXPECT_FALSE(reference::ensureSalePrices(db.conn(), "0002"));
    EXPECT_DOUBLE_EQ(
        db.scalar("select [售价] from [商品售价] where [商品编号]='0002' and [售价列表]='售价2'").toDouble(),
        9.9);
}

TEST_F(GoodsWindow, ListButtonsDoNothingOnAnEmptyList) {
    open();
    // With no goods there is no current row to act on. Deleting, for one, must not even ask its
    // question.
    for (QPushButton* b : {form->SpeedButton2, form->SpeedButton3, form->SpeedButton6})
        click(b);
    // The grid has no rows, so the double click lands on empty space and must not open a dialog.
    QTest::mouseDClick(form->DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(modals.shownCount(), 0);
}

TEST_F(GoodsWindow, TheDisableButtonTogglesTheCurrentRow) {
    addCatalogue(db);
    open();
    clickCell(form->DBGrid1, 2);
    ASSERT_EQ(list().text("商品编号"), "0003");
    click(form->SpeedButton6);
    // The flag is in the database right after the press. The row also stays current in the list,
    // which lets the next press switch it back.
    EXPECT_EQ(db.scalar("select [禁用] from [商品信息] where [商品编号]='0003'").toString(), "是");
    click(form->SpeedButton6);
    EXPECT_EQ(db.scalar("select [禁用] from [商品信息] where [商品编号]='0003'").toString(), "否");
    // The disabled item is hidden when the list is filtered again.
    click(form->SpeedButton6);
    // The third press left 0003 disabled. Checking the box lists everything, and unchecking it
    // applies the filter for enabled goods afresh, which drops 0003.
    click(form->CheckBox1);
    click(form->CheckBox1);
    EXPECT_EQ(codes(), QStringList({"0001", "0002", "0005"}));
}

// --- The printed list ---

TEST_F(GoodsWindow, ThePrintedListCountsAndSumsTheRowsAsFiltered) {
    addCatalogue(db);
    // Stops the clock at a known moment so that the printed time can be compared exactly.
    clock::setFixedNow(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    open();
    // Every seeded code contains a 0, so this first filter lets all five through; the category
    // click must then replace it and not combine with it.
    typeInto(form->Edit2, "0"); // all five, the disabled one too
    select("中成药");           // then only 0004 and 0005
    click(form->SpeedButton7);

    // The button hands back no pointer to the preview, so it is looked up by type among the
    // application's top-level windows.
    report::TDorpPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::TDorpPreview*>(w)) preview = p;
    ASSERT_TRUE(preview);
    const report::LaidOutReport& laidOut = preview->report();
    ASSERT_EQ(laidOut.pageCount(), 1);
    const report::Page& page = laidOut.pages[0];
    EXPECT_EQ(page.texts("QRLabel1"), QStringList({"商品基本信息"}));
    EXPECT_EQ(page.texts("QRLabelTime"), QStringList({"打印时间：2024-03-05 14:07:09    "}));
    EXPECT_EQ(page.texts("QRLabelCount"), QStringList({"记录数：2"}));
    // The total covers only the two filtered rows; the second print below gives 24.5 for all five.
    EXPECT_EQ(page.texts("QRExprStock"), QStringList({"5"}));
    EXPECT_EQ(page.texts("Field_商品编号"), QStringList({"0004", "0005"}));
    EXPECT_EQ(page.texts("Field_商品名称"), QStringList({"板蓝根颗粒", "感冒灵"}));
    // Amount columns are aligned right, while the name column checked below is aligned left.
    for (const char* amount : {"Field_预设进价", "Field_预设售价", "Field_库存数量"}) {
        ASSERT_TRUE(page.find(amount)) << amount;
        EXPECT_EQ(page.find(amount)->align, report::Align::Right) << amount;
    }
    EXPECT_EQ(page.find("Field_商品名称")->align, report::Align::Left);
    EXPECT_EQ(page.texts("QRPageNumber"), QStringList({"第 1 页"}));
    QStringList heads;
    for (const char* f :
         {"商品编号", "商品名称", "单位", "预设进价", "预设售价", "规格型号", "库存数量", "生产厂商"})
        heads << page.texts(QStringLiteral("Head_%1").arg(f));
    // Two headings are shorter than their field names: 预设进价 prints as 进价 and 预设售价 as 售价.
    EXPECT_EQ(heads, QStringList({"商品编号", "商品名称", "单位", "进价", "售价", "规格型号", "库存数量",
                                  "生产厂商"}));
    preview->close();

    // A second print follows the new filter and keeps nothing of the first.
    select("所有类别");
    click(form->SpeedButton7);
    report::TDorpPreview* second = nullptr;
    // A closed preview may still be among the top-level windows, so the first one is excluded by
    // its pointer and the match must be visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::TDorpPreview*>(w); p && p != preview && p->isVisible()) second = p;
    ASSERT_TRUE(second);
    // The totals are read from the last page, so the check holds however many pages the longer
    // list takes.
    EXPECT_EQ(second->report().pages.back().texts("QRLabelCount"), QStringList({"记录数：5"}));
    EXPECT_EQ(second->report().pages.back().texts("QRExprStock"), QStringList({"24.5"}));
    second->close();
}

// --- The opener ---

TEST_F(GoodsWindow, TheOpenerPreparesTheWindowAndLeavingItClosesTheList) {
    addCatalogue(db);
    // The registry is shared by the whole program, so it is emptied before the test and again at
    // its end to keep openers from reaching other tests.
    openers::clear();
    registerReferenceOpeners();
    ASSERT_TRUE(openers::has("药品信息设置"));
    ASSERT_TRUE(openers::has("TspjbxxForm"));
    // Leaves a filter on the shared dataset that matches none of the seeded goods. The opener has
    // to replace it, or the list in the handler would be empty.
    list().setFilter(reference::goodsTextFilter("旧的"));
    // The opener creates its own window, so the checks use the one passed in; the fixture's
    // pointer stays null in this test.
    modals.then<TspxxszForm>([&](TspxxszForm& f) {
        EXPECT_EQ(f.windowTitle(), "商品信息");
        EXPECT_EQ(f.Edit1->text(), "");
        EXPECT_EQ(f.Edit2->text(), "");
        EXPECT_FALSE(f.CheckBox1->isChecked());
        EXPECT_EQ(column(list(), "商品编号"), QStringList({"0001", "0002", "0003", "0005"}));
        QHeaderView* header = f.DBGrid1->horizontalHeader();
        ASSERT_EQ(header->count(), 20);
        for (int c : {0, 18, 19})
            EXPECT_TRUE(header->isSectionHidden(c)) << c;
        // The expected widths go through the same conversion as the design values, so no pixel
        // counts are fixed here.
        EXPECT_EQ(header->sectionSize(1), ui::designColumnWidth(80));
        EXPECT_EQ(header->sectionSize(2), ui::designColumnWidth(120));
        EXPECT_EQ(header->sectionSize(16), ui::designColumnWidth(120));
        EXPECT_EQ(header->sectionSize(17), ui::designColumnWidth(150));
        EXPECT_EQ(f.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), "商品编号");
        // The alignment value can carry vertical flags as well, so only the horizontal centre bit
        // is compared.
        EXPECT_EQ(header->defaultAlignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        // Leaves the window; until then the opener's call below does not return.
        click(f.SpeedButton5);
    });
    openers::find("药品信息设置")();
    EXPECT_TRUE(modals.done());
    // Leaving the window closes the dataset and removes its filter altogether, so the next user of
    // the shared list does not inherit it.
    EXPECT_FALSE(list().isOpen());
    EXPECT_FALSE(list().filter().has_value());
    openers::clear();
}

} // namespace
