// The goods dialog as a person uses it from the goods window: inserting and changing goods with each refusal
// in its order, the category chooser, the five sale prices and the pick-list editor.
#include "platform/ui/currencyedit.h"
#include "platform/ui/skin.h"
#include "reference/categorytree.h"
#include "reference/spjbxx.h"
#include "reference/spjbxxs.h"
#include "reference/spsjlb.h"
#include "reference/spsjxg.h"
#include "reference/spxxsz.h"
#include "reference/spxxszs.h"
#include "tests/reference/fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// Drives the goods window and the dialogs behind it with clicks and keys, then checks the boxes,
// the prompts, the shared list and the stored rows. SetUp stores the catalogue, units and
// specifications and opens the window over them. A click that opens a modal dialog returns only
// once that dialog has closed, so a test queues its steps with modals.then before the click, and
// queues the steps of an inner dialog from within those of the outer one. modals.done() tells
// afterwards whether the queued steps were used up, and prompts keeps the messages that were
// shown.
class GoodsDialog : public ShellTest {
protected:
    // The rows are stored before the window is prepared, so that its first reading of the lists
    // finds them.
    void SetUp() override {
        cat = addCatalogue(db);
        for (const char* unit : {"盒", "瓶", "支"})
            db.insert("单位", {{"单位", unit}});
        for (const char* spec : {"10g*20袋", "0.25g*24粒"})
            db.insert("规格型号", {{"规格型号", spec}});
        window = std::make_unique<TspxxszForm>();
        window->prepare();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The dataset behind the window's grid: a click on a grid row moves its current row, and the
    // window's filter decides which rows it holds. It normally shows four of the five goods, since
    // 0004 is disabled.
    db::Dataset& list() { return db.dm().ADODS_spxx; }

    // Opens the goods dialog with "增加" and runs the steps on it.
    void addWith(const std::function<void(TspxxszsForm&)>& steps) {
        // Queued before the click below, which does not come back while the dialog is open.
        modals.then<TspxxszsForm>([&](TspxxszsForm& d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            steps(d);
            // Steps that end with the dialog still open, such as a refused save, have it closed
            // here without saving; otherwise the click on 增加 would never return.
            if (d.isVisible()) click(d.BitBtn2);
        });
        click(window->SpeedButton1);
        EXPECT_TRUE(modals.done());
    }

    // Picks a leaf category with the chooser, as a person does.
    void pickCategory(TspxxszsForm& d, const QString& caption) {
        click(d.SpeedButton5);
        ASSERT_TRUE(d.Panel1->isVisible());
        clickNode(d.Panel1->TreeView1, findNode(d.Panel1->TreeView1, caption));
        // Takes the selected node. A category with sub-categories would be ignored and the panel
        // would stay open over the dialog.
        click(d.Panel1->BitBtn3);
    }

    // Fills in a complete entry that can be saved as it stands; other tests change or spoil single
    // boxes of it afterwards. The code box is cleared first so that nothing of the proposed code
    // stays in front of "0100". The unit is chosen among the stored ones, while the specification
    // box also takes free text: "100片" is in no list.
    void fillNew(TspxxszsForm& d) {
        pickCategory(d, "维生素");
        d.Edit2->clear();
        typeInto(d.Edit2, "0100");
        typeInto(d.Edit3, "维生素B");
        d.ComboBox3->setCurrentIndex(d.ComboBox3->findText("瓶"));
        typeInto(d.ComboBox2->lineEdit(), "100片");
        typeInto(d.Edit7, "国药准字H1");
        typeInto(d.Edit4, "1.23456");
        d.CurrencyEdit1->setValue(*Decimal::parse("3.2"));
        d.CurrencyEdit2->setValue(*Decimal::parse("5.5"));
        typeInto(d.Edit5, "某药厂");
        typeInto(d.Edit6, "饭后");
    }

    // The database hands out these ids, so tests compare with them and not with fixed numbers.
    Catalogue cat{};
    // Declared in the derived class and therefore destroyed before anything that ShellTest holds.
    std::unique_ptr<TspxxszForm> window;
};

// --- New items ---

TEST_F(GoodsDialog, AddingAnItemWritesItAndTheListShowsIt) {
    addWith([&](TspxxszsForm& d) {
        EXPECT_EQ(d.windowTitle(), "商品信息设置");
        EXPECT_EQ(d.IsNewRecord, 1);
        EXPECT_EQ(d.CallerMode, 1);
        // -1 until a category is picked; afterwards the id of that category.
        EXPECT_EQ(d.CategoryId, -1);
        EXPECT_EQ(d.Edit2->text(), "0006"); // follows 0005, inserted last
        EXPECT_TRUE(d.Edit2->isEnabled());
        EXPECT_EQ(d.Edit1->text(), "");
        EXPECT_EQ(d.ComboBox3->currentIndex(), -1);
        EXPECT_EQ(d.ComboBox2->currentText(), "");
        EXPECT_EQ(d.ComboBox2->count(), 2);
        EXPECT_EQ(d.ComboBox3->count(), 3);
        EXPECT_TRUE(d.CurrencyEdit1->value().isZero());
        EXPECT_FALSE(d.Panel1->isVisible());
        fillNew(d);
        EXPECT_EQ(d.CategoryId, cat.vitamin);
        EXPECT_EQ(d.Edit8->text(), "WSS"); // the last byte, "B", pairs with nothing
        click(d.BitBtn1);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
    db::Dataset row(db.conn(), "row", "select * from [商品信息] where [商品编号]='0100'");
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("商品名称"), "维生素B");
    EXPECT_EQ(row.text("单位"), "瓶");
    EXPECT_EQ(row.text("规格型号"), "100片");
    EXPECT_EQ(row.text("批准文号"), "国药准字H1");
    EXPECT_DOUBLE_EQ(row.value("最低库存").toDouble(), 1.2346);
    EXPECT_DOUBLE_EQ(row.value("预设进价").toDouble(), 3.2);
    EXPECT_DOUBLE_EQ(row.value("最近进价").toDouble(), 3.2);
    EXPECT_DOUBLE_EQ(row.value("成本价").toDouble(), 3.2);
    EXPECT_DOUBLE_EQ(row.value("预设售价").toDouble(), 5.5);
    EXPECT_EQ(row.value("类别编号").toInt(), cat.vitamin);
    EXPECT_EQ(row.text("禁用"), "否");
    EXPECT_EQ(row.text("生产厂商"), "某药厂");
    EXPECT_EQ(row.text("备注"), "饭后");
    EXPECT_TRUE(row.value("进货日期").isNull());
    // The list was read again under its filter and laid out again.
    EXPECT_TRUE(list().isOpen());
    // 0004 stays out because it is disabled, and the new item takes its place in the order of the
    // codes.
    EXPECT_EQ(column(list(), "商品编号"), QStringList({"0001", "0002", "0003", "0005", "0100"}));
    EXPECT_TRUE(window->DBGrid1->horizontalHeader()->isSectionHidden(0));
    EXPECT_EQ(window->DBGrid1->horizontalHeader()->sectionSize(2), ui::designColumnWidth(120));
}

TEST_F(GoodsDialog, TheChooserButtonsStandOutsideTheEnterOrderAndAShortcutPressesThem) {
    addWith([&](TspxxszsForm& d) {
        // Without a focus policy a button is passed over by Enter and Tab, and a click on it
        // leaves the focus in the box beside it. As the buttons carry an icon and no text, the
        // tool tip is where the shortcut is told.
        for (QPushButton* b : {d.SpeedButton5, d.SpeedButton1, d.SpeedButton2, d.SpeedButton4}) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_FALSE(b->icon().isNull());
            EXPECT_TRUE(b->text().isEmpty());
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        }
        EXPECT_EQ(d.SpeedButton5->toolTip(), "选择所属类别（Ctrl+Enter）");
        // Enter from box to box: one press per box, never a stop on a button beside one.
        auto focusedName = [&d] {
            QWidget* f = d.focusWidget();
            // In an editable combo box the focus sits in the inner line edit, so the name of the
            // combo box around it is reported instead.
            if (f && qobject_cast<QComboBox*>(f->parentWidget())) f = f->parentWidget();
            return f ? f->objectName() : QString();
        };
        d.Edit1->setFocus();
        QStringList order{focusedName()};
        // Twelve boxes make eleven steps. Each press goes to the widget that has the focus at that
        // moment, because the one before has just moved it.
        for (int i = 0; i < 11; ++i) {
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            order << focusedName();
        }
        EXPECT_EQ(order, QStringList({"Edit1", "Edit2", "Edit3", "Edit8", "ComboBox2", "ComboBox3", "Edit7",
                                      "Edit4", "CurrencyEdit1", "CurrencyEdit2", "Edit5", "Edit6"}));

        // Ctrl+Enter in the box beside a button presses it.
        d.Edit1->setFocus();
        QTest::keyClick(d.Edit1, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(d.Panel1->isVisible()) << "the category chooser opens";
        // The chooser is cancelled before the next shortcut is tried, so that its panel no longer
        // stands open.
        click(d.Panel1->BitBtn4);
        // Set by the queued steps: if the shortcut opened no dialog they would never run, and the
        // check below would find false.
        bool unitsOpened = false;
        modals.then<TspjbxxForm>([&](TspjbxxForm& e) {
            unitsOpened = true;
            EXPECT_EQ(e.windowTitle(), "单位");
            e.reject();
        });
        d.ComboBox3->setFocus();
        QTest::keyClick(d.ComboBox3, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(unitsOpened);
        EXPECT_TRUE(prompts.shown().empty());
    });
}

TEST_F(GoodsDialog, TheInitialsFollowTheNameAndAreSavedTrimmed) {
    addWith([&](TspxxszsForm& d) {
        typeInto(d.Edit3, "VC银翘片");
        // The blank in front stands for the pair "VC". The box shows it, but the saved initials
        // have lost it.
        EXPECT_EQ(d.Edit8->text(), " YQP");
        d.Edit3->clear();
        EXPECT_EQ(d.Edit8->text(), "");
        typeInto(d.Edit3, "VC银翘片");
        pickCategory(d, "中成药");
        // With the proposed code and the typed name, a category and a unit are enough to save; the
        // other boxes keep their starting values.
        d.ComboBox3->setCurrentIndex(0);
        click(d.BitBtn1);
    });
    EXPECT_EQ(db.scalar("select [简拼] from [商品信息] where [商品名称]='VC银翘片'").toString(), "YQP");
}

TEST_F(GoodsDialog, EachRefusalInItsOrder) {
    // One spoiled entry and what the save must answer: the message with its icon, and the object
    // name of the box that gets the focus.
    struct RefusalCase {
        const char* what;
        std::function<void(TspxxszsForm&)> spoil;
        const char* message;
        ui::Icon icon;
        const char* focus;
    };
    // Checking stops at the first fault, and cases with two faults fix the order: with code and
    // name both missing the code is reported, with name and unit the name. The required boxes come
    // first, then the code in use, then the numbers. A bound is itself refused: a price of exactly
    // 10000000000000 is too large, and so is a lower limit of 100000000000.
    const RefusalCase cases[] = {
        {"everything missing",
         [](TspxxszsForm& d) {
             d.Edit1->clear();
             d.Edit2->setText(" ");
             d.Edit3->clear();
             d.ComboBox3->setCurrentIndex(-1);
         },
         "所属类别不能为空！", ui::Icon::Error, "Edit1"},
        {"no category", [](TspxxszsForm& d) { d.Edit1->clear(); }, "所属类别不能为空！", ui::Icon::Error,
         "Edit1"},
        {"no code",
         [](TspxxszsForm& d) {
             d.Edit2->setText("   ");
             d.Edit3->clear();
         },
         "商品编号不能为空！", ui::Icon::Error, "Edit2"},
        {"no name",
         [](TspxxszsForm& d) {
             d.Edit3->setText("  ");
             d.ComboBox3->setCurrentIndex(-1);
         },
         "商品名称不能为空！", ui::Icon::Error, "Edit3"},
        {"no unit", [](TspxxszsForm& d) { d.ComboBox3->setCurrentIndex(-1); }, "单位不能为空！",
         ui::Icon::Error, "ComboBox3"},
        {"code exists",
         [](TspxxszsForm& d) {
             // The blanks do not hide the clash with 0003, so the code is trimmed before it is
             // looked up.
             d.Edit2->setText(" 0003 ");
             // This second fault must stay unreported, since the code is looked up before the
             // lower limit is read.
             d.Edit4->setText("1..2");
         },
         "重复的商品编号！", ui::Icon::Exclamation, "Edit2"},
        {"lower limit not a number", [](TspxxszsForm& d) { d.Edit4->setText("1..2"); },
         "库存下限不是有效的数字！", ui::Icon::Error, "Edit4"},
        {"purchase price not a number", [](TspxxszsForm& d) { d.CurrencyEdit1->setText("."); },
         "预设进价不是有效的数字！", ui::Icon::Error, "CurrencyEdit1"},
        {"negative purchase price", [](TspxxszsForm& d) { d.CurrencyEdit1->setText("-0.01"); },
         "预设进价不能小于0！", ui::Icon::Error, "CurrencyEdit1"},
        {"17-digit sale price", [](TspxxszsForm& d) { d.CurrencyEdit2->setText("12345678901234567"); },
         "预设售价超出范围：必须小于10000000000000！", ui::Icon::Error, "CurrencyEdit2"},
        {"sale price at the bound",
         [](TspxxszsForm& d) { d.CurrencyEdit2->setValue(*Decimal::parse("10000000000000")); },
         "预设售价超出范围：必须小于10000000000000！", ui::Icon::Error, "CurrencyEdit2"},
        {"negative lower limit", [](TspxxszsForm& d) { d.Edit4->setText("-1"); }, "库存下限不能小于0！",
         ui::Icon::Error, "Edit4"},
        {"lower limit past four places' bound", [](TspxxszsForm& d) { d.Edit4->setText("100000000000"); },
         "库存下限超出范围：必须小于100000000000！", ui::Icon::Error, "Edit4"},
    };
    for (const RefusalCase& c : cases) {
        // Emptied for each case, so that the count of one below belongs to this case alone.
        prompts.clear();
        addWith([&](TspxxszsForm& d) {
            fillNew(d);
            c.spoil(d);
            click(d.BitBtn1);
            EXPECT_TRUE(d.isVisible()) << c.what;
            EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), c.focus) << c.what;
        });
        ASSERT_EQ(prompts.shown().size(), 1u) << c.what;
        EXPECT_EQ(prompts.last(), c.message) << c.what;
        EXPECT_EQ(prompts.shown().back().icon, c.icon) << c.what;
        // Nothing was written: the table keeps its five goods, and the list its four visible ones.
        EXPECT_EQ(db.count("商品信息"), 5) << c.what;
        EXPECT_EQ(column(list(), "商品编号"), QStringList({"0001", "0002", "0003", "0005"})) << c.what;
    }
}

// The largest and smallest values the boxes take are written and read back as typed.
TEST_F(GoodsDialog, TheBoundsOfTheNumberBoxesAreStoredExactly) {
    // The largest values lie one step below the refused bounds: four decimals for the lower limit,
    // two for the prices. The smallest are 0 and one step above it.
    const struct {
        const char *code, *limit, *purchase, *sale;
    } cases[] = {
        {"0100", "99999999999.9999", "9999999999999.99", "9999999999999.99"},
        {"0101", "0.0001", "0.01", "0"},
        {"0102", "0", "0", "0.01"},
    };
    for (const auto& c : cases) {
        prompts.clear();
        addWith([&](TspxxszsForm& d) {
            fillNew(d);
            // Each case saves another item and the earlier ones stay in the table, so each needs a
            // code of its own.
            d.Edit2->setText(c.code);
            d.Edit4->setText(c.limit);
            d.CurrencyEdit1->setText(c.purchase);
            d.CurrencyEdit2->setText(c.sale);
            click(d.BitBtn1);
            EXPECT_FALSE(d.isVisible()) << c.code;
        });
        EXPECT_TRUE(prompts.shown().empty()) << c.code;
        const db::Params key{{"c", QString(c.code)}};
        // Read back as Decimal and compared exactly, since the largest values have fifteen digits
        // and the last one matters. A column name cannot be a bound parameter, so it is put into
        // the text, while the code is bound.
        const auto stored = [&](const char* column) {
            return Decimal::fromVariant(db.scalar(
                QStringLiteral("select [%1] from [商品信息] where [商品编号]=:c").arg(column), key));
        };
        EXPECT_EQ(stored("最低库存"), *Decimal::parse(c.limit)) << c.code;
        EXPECT_EQ(stored("预设进价"), *Decimal::parse(c.purchase)) << c.code;
        EXPECT_EQ(stored("预设售价"), *Decimal::parse(c.sale)) << c.code;
        EXPECT_EQ(stored("成本价"), *Decimal::parse(c.purchase)) << c.code;
    }
}

TEST_F(GoodsDialog, AnEmptyLowerLimitIsStoredAsZero) {
    addWith([&](TspxxszsForm& d) {
        fillNew(d);
        d.Edit4->clear();
        click(d.BitBtn1);
        // The dialog is hidden by now but still exists, so its box can be read: the save itself
        // has put the 0 there.
        EXPECT_EQ(d.Edit4->text(), "0");
    });
    EXPECT_EQ(db.scalar("select [最低库存] from [商品信息] where [商品编号]='0100'").toDouble(), 0);
}

TEST_F(GoodsDialog, AFailedSaveLeavesTheListOpenAndUnchanged) {
    // The trigger makes the insert fail after the entry has passed the dialog's own checks; its
    // text has to turn up in the prompt.
    db.conn().exec("create trigger refuse_goods before insert on [商品信息] begin select raise(abort, 'disk "
                   "full'); end");
    // Under this search the disabled 0004 is listed too, which makes five rows and not the usual
    // four. A list that lost its search during the failed save would therefore differ from the one
    // noted here.
    window->Edit2->setText("0"); // a search filter on the list
    const QStringList before = column(list(), "商品编号");
    addWith([&](TspxxszsForm& d) {
        fillNew(d);
        click(d.BitBtn1);
        EXPECT_TRUE(d.isVisible()); // the operator may try again
    });
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().contains("disk full"));
    EXPECT_TRUE(list().isOpen());
    EXPECT_EQ(column(list(), "商品编号"), before);
    EXPECT_EQ(before.size(), 5);
    EXPECT_EQ(db.count("商品信息"), 5);
}

// --- Changing an item ---

TEST_F(GoodsDialog, ChangingAnItemFillsTheDialogAndKeepsCodeStockAndPrices) {
    // The stored values differ from what the dialog would work out or offer: XYZ is not the
    // computed WSS, 自定规格 is in no list, and the latest purchase price and the cost price differ
    // from the preset one. A box filled from the wrong source is thus noticed.
    db.conn().exec("update [商品信息] set [最低库存]=2.5,[单位]='盒',[规格型号]='自定规格',[简拼]='XYZ',"
                   "[预设进价]=1.5,[预设售价]=2.25,[最近进价]=1.4,[成本价]=1.45,[销售总数]=3,[销售总额]=6.75,"
                   "[生产厂商]='厂',[备注]='注',[批准文号]='文号' where [商品编号]='0003'");
    window->prepare(); // the window opened again over the changed row
    // Rows count from 0, so this is the third visible item.
    clickCell(window->DBGrid1, 2);
    ASSERT_EQ(list().text("商品编号"), "0003");
    // Waits for the double click further down, which opens the dialog for the current row just as
    // 修改 does.
    modals.then<TspxxszsForm>([&](TspxxszsForm& d) {
        EXPECT_EQ(d.IsNewRecord, 0);
        EXPECT_EQ(d.CategoryId, cat.vitamin);
        EXPECT_EQ(d.Edit1->text(), "维生素");
        EXPECT_EQ(d.Edit2->text(), "0003");
        EXPECT_FALSE(d.Edit2->isEnabled());
        EXPECT_EQ(d.Edit3->text(), "维生素C");
        EXPECT_EQ(d.Edit8->text(), "XYZ"); // the stored initials win over the computed ones
        EXPECT_EQ(d.Edit4->text(), "2.5");
        EXPECT_EQ(d.ComboBox2->currentText(), "自定规格");
        EXPECT_EQ(d.ComboBox3->currentText(), "盒");
        EXPECT_EQ(d.CurrencyEdit1->value(), *Decimal::parse("1.5"));
        EXPECT_EQ(d.CurrencyEdit2->value(), *Decimal::parse("2.25"));
        EXPECT_EQ(d.Edit5->text(), "厂");
        EXPECT_EQ(d.Edit6->text(), "注");
        EXPECT_EQ(d.Edit7->text(), "文号");
        d.Edit3->clear();
        typeInto(d.Edit3, "维生素C片");
        EXPECT_EQ(d.Edit8->text(), "WSS "); // recomputed on a change: "C" and 片's first byte give a blank
        d.CurrencyEdit1->setValue(*Decimal::parse("1.6"));
        click(d.BitBtn1);
        EXPECT_FALSE(d.isVisible());
    });
    doubleClickCell(window->DBGrid1, 2);
    EXPECT_TRUE(modals.done());
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
    db::Dataset row(db.conn(), "row", "select * from [商品信息] where [商品编号]='0003'");
    row.open();
    EXPECT_EQ(row.text("商品名称"), "维生素C片");
    EXPECT_EQ(row.text("简拼"), "WSS");
    EXPECT_DOUBLE_EQ(row.value("预设进价").toDouble(), 1.6);
    // Only a new item copies its preset purchase price here. Changing that price to 1.6 leaves the
    // latest purchase price at 1.4 and the cost price at 1.45.
    EXPECT_DOUBLE_EQ(row.value("最近进价").toDouble(), 1.4);
    EXPECT_DOUBLE_EQ(row.value("成本价").toDouble(), 1.45);
    EXPECT_DOUBLE_EQ(row.value("库存数量").toDouble(), 7);
    EXPECT_DOUBLE_EQ(row.value("销售总额").toDouble(), 6.75);
    EXPECT_EQ(row.text("禁用"), "否");
    EXPECT_EQ(db.count("商品信息"), 5);
    // After the save the list stands on the changed item again and shows its new name.
    EXPECT_EQ(list().text("商品名称"), "维生素C片");
}

TEST_F(GoodsDialog, AnItemOfAMissingCategoryMustBeGivenOne) {
    // No category has the id 999, so the dialog finds no name for it and the category box stays
    // empty although the row holds an id.
    db.conn().exec("update [商品信息] set [类别编号]=999,[单位]='盒' where [商品编号]='0001'");
    window->prepare();
    clickCell(window->DBGrid1, 0);
    modals.then<TspxxszsForm>([&](TspxxszsForm& d) {
        EXPECT_EQ(d.Edit1->text(), "");
        // The old id is not simply written back: the save is refused until a category has been
        // picked.
        click(d.BitBtn1);
        EXPECT_EQ(prompts.last(), "所属类别不能为空！");
        pickCategory(d, "头孢类");
        click(d.BitBtn1);
        EXPECT_FALSE(d.isVisible());
    });
    click(window->SpeedButton2);
    EXPECT_EQ(db.scalar("select [类别编号] from [商品信息] where [商品编号]='0001'").toInt(), cat.cephalo);
}

// --- The category chooser ---

TEST_F(GoodsDialog, TheChooserTakesOnlyLeaves) {
    addWith([&](TspxxszsForm& d) {
        reference::CategoryPicker* panel = d.Panel1;
        click(d.SpeedButton5);
        ASSERT_TRUE(panel->isVisible());
        reference::CategoryTree* tree = panel->TreeView1;
        click(panel->BitBtn3); // nothing selected
        EXPECT_TRUE(panel->isVisible());
        // A parent at each level: the root, a top category and a sub-category that has one below
        // it. The button leaves the panel open and the dialog's id at -1.
        for (const char* parent : {"所有类别", "西药", "抗生素"}) {
            clickNode(tree, findNode(tree, parent));
            click(panel->BitBtn3);
            EXPECT_TRUE(panel->isVisible()) << parent;
            EXPECT_EQ(d.CategoryId, -1) << parent;
        }
        // A double click on a leaf takes it at once, without the button.
        doubleClickNode(tree, findNode(tree, "头孢类"));
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(d.CategoryId, cat.cephalo);
        EXPECT_EQ(d.Edit1->text(), "头孢类");

        click(d.SpeedButton5);
        clickNode(tree, findNode(tree, "中成药"));
        click(panel->BitBtn4); // 取消 keeps the earlier pick
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(d.CategoryId, cat.cephalo);
        EXPECT_EQ(d.Edit1->text(), "头孢类");
    });
}

TEST(GoodsChooser, TheRootOfAnEmptyTreeIsCategoryZero) {
    TestDatabase db;
    struct RootCase {
        reference::RootPick mode;
        bool withCategories;
        // No value means that the click takes nothing and the panel stays open.
        std::optional<qint32> picked;
    };
    // With WhenLeaf the root can be taken only while there are no categories, when it is a leaf
    // itself, and it then counts as 0. The other two modes let it be taken above existing
    // categories as well, as 0 or as -1.
    const RootCase cases[] = {
        {reference::RootPick::WhenLeaf, false, 0},     {reference::RootPick::WhenLeaf, true, std::nullopt},
        {reference::RootPick::AllAsZero, true, 0},     {reference::RootPick::AllAsMinus1, true, -1},
        {reference::RootPick::AllAsMinus1, false, -1},
    };
    QWidget host;
    host.resize(300, 300);
    host.show();
    for (const RootCase& c : cases) {
        db.conn().exec("delete from [商品类型]");
        if (c.withCategories) db.insert("商品类型", {{"商品类型", "西药"}, {"父结点", 0}});
        reference::CategoryPicker panel(c.mode, &host);
        panel.setGeometry(0, 0, 300, 300);
        std::optional<qint32> picked;
        QObject::connect(&panel, &reference::CategoryPicker::picked, [&](qint32 id, const QString& caption) {
            picked = id;
            EXPECT_EQ(caption, "所有类别");
        });
        panel.open();
        clickNode(panel.TreeView1, panel.TreeView1->root());
        click(panel.BitBtn3);
        EXPECT_EQ(picked, c.picked) << int(c.mode) << c.withCategories;
        // The panel closes exactly when something was picked.
        EXPECT_EQ(panel.isVisible(), !c.picked.has_value());
        // Opening again while it is shown changes nothing.
        if (panel.isVisible()) {
            // The same node object afterwards means that the tree was not built anew, so what a
            // person has opened or selected in it is kept.
            QTreeWidgetItem* before = panel.TreeView1->root();
            panel.open();
            EXPECT_EQ(panel.TreeView1->root(), before);
        }
    }
}

// --- Sale prices ---

TEST_F(GoodsDialog, SalePricesNeedACode) {
    addWith([&](TspxxszsForm& d) {
        // Blanks count as no code. The refusal comes before the price list opens, and no price
        // rows are created.
        d.Edit2->setText("  ");
        click(d.SpeedButton4);
        EXPECT_EQ(prompts.last(), "请输入商品编号！");
        EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
    });
    EXPECT_EQ(db.count("商品售价"), 0);
}

TEST_F(GoodsDialog, TheFivePricesAreCreatedChangedAndPicked) {
    addWith([&](TspxxszsForm& d) {
        // The prices are stored under the trimmed code 0200, although no such item exists.
        d.Edit2->setText(" 0200 "); // not saved yet
        modals.then<TspsjlbForm>([&](TspsjlbForm& l) {
            EXPECT_EQ(l.windowTitle(), "商品售价列表");
            EXPECT_EQ(l.CallerMode, 1);
            // The shared price query is open only while the price list is shown; the goods dialog
            // finds it closed afterwards.
            const db::Dataset& prices = db.dm().ADOQ_spsj;
            EXPECT_EQ(column(prices, "售价列表"), QStringList({"售价1", "售价2", "售价3", "售价4", "售价5"}));
            EXPECT_EQ(column(prices, "售价"), QStringList({"0", "0", "0", "0", "0"}));
            QHeaderView* header = l.DBGrid1->horizontalHeader();
            EXPECT_TRUE(header->isSectionHidden(0));
            EXPECT_EQ(header->sectionSize(1), ui::designColumnWidth(120));
            EXPECT_EQ(header->sectionSize(2), ui::designColumnWidth(120));

            // The third row, which is why the editor opens with 售价3.
            clickCell(l.DBGrid1, 2);
            modals.then<TspsjxgForm>([&](TspsjxgForm& e) {
                EXPECT_EQ(e.windowTitle(), "修改售价");
                EXPECT_EQ(e.Edit1->text(), "售价3");
                e.Edit1->setText("  ");
                click(e.BitBtn1);
                EXPECT_EQ(prompts.last(), "售价名称不能为空！");
                EXPECT_TRUE(e.isVisible());
                // The blanks around the name are dropped on saving: the list shows 会员价 below.
                typeInto(e.Edit1, "会员价 ");
                // The name is valid by now, so each refusal comes from the price, and the focus
                // goes to its box.
                for (const char* bad : {"12345678901234567", "-1"}) {
                    e.CurrencyEdit1->setText(bad);
                    click(e.BitBtn1);
                    EXPECT_TRUE(e.isVisible()) << bad;
                    EXPECT_EQ(e.focusWidget(), e.CurrencyEdit1) << bad;
                }
                // The two newest prompts, in the order of the two bad values; the earlier one
                // about the name stands before them.
                EXPECT_EQ(prompts.texts().mid(prompts.texts().size() - 2),
                          QStringList({"售价超出范围：必须小于10000000000000！", "售价不能小于0！"}));
                e.CurrencyEdit1->setValue(*Decimal::parse("15.5"));
                click(e.BitBtn1);
                EXPECT_FALSE(e.isVisible());
            });
            click(l.SpeedButton1);
            EXPECT_EQ(column(prices, "售价列表")[2], "会员价");
            // Closes the list and hands the price of its current row, 15.5, to the sale price box
            // of the goods dialog.
            click(l.SpeedButton2);
            EXPECT_FALSE(l.isVisible());
        });
        click(d.SpeedButton4);
        EXPECT_EQ(d.CurrencyEdit2->value(), *Decimal::parse("15.5"));
        EXPECT_FALSE(db.dm().ADOQ_spsj.isOpen());

        // Again: no new rows; "退出" keeps the price box.
        d.CurrencyEdit2->setValue(*Decimal::parse("1"));
        modals.then<TspsjlbForm>([&](TspsjlbForm& l) {
            // The list was opened for the same code again, and the five rows found there are used
            // as they are.
            EXPECT_EQ(db.dm().ADOQ_spsj.recordCount(), 5);
            clickCell(l.DBGrid1, 2);
            click(l.SpeedButton3);
        });
        click(d.SpeedButton4);
        EXPECT_EQ(d.CurrencyEdit2->value(), *Decimal::parse("1"));
        EXPECT_FALSE(db.dm().ADOQ_spsj.isOpen());
    });
    EXPECT_EQ(db.count("商品售价"), 5);
    EXPECT_DOUBLE_EQ(
        db.scalar("select [售价] from [商品售价] where [商品编号]='0200' and [售价列表]='会员价'").toDouble(),
        15.5);
    // The goods dialog was left without saving, so there is no item 0200, but its prices remain.
    EXPECT_EQ(db.scalar("select count(*) from [商品信息] where [商品编号]='0200'").toInt(), 0);
}

// --- By keyboard alone ---

namespace {
// Names the box a person would say has the focus: for an editable combo box that is the box
// itself, not the line edit inside it.
QString focusedBox(QWidget& window) {
    QWidget* f = window.focusWidget();
    if (f && qobject_cast<QComboBox*>(f->parentWidget())) f = f->parentWidget();
    return f ? f->objectName() : QString();
}

// Enter from box to box until the focus stands in `name` (at most `limit` presses).
void enterUntil(QWidget& window, const QString& name, int limit = 16) {
    // The limit ends the walk when the box is not in the Enter order, which would otherwise go on
    // without end.
    for (int i = 0; i < limit && focusedBox(window) != name; ++i)
        QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(focusedBox(window), name);
}
} // namespace

// A new goods item typed and saved without the mouse: Ctrl+Enter opens the category chooser with its tree in
// the focus, the arrows walk it and Enter takes the leaf; the unit list picks by arrow and by its pick list,
// where the row moved to is what 确定 picks; Enter reaches 确定 and Space presses it.
TEST_F(GoodsDialog, ANewItemIsSavedByKeyboardAlone) {
    addWith([&](TspxxszsForm& d) {
        ASSERT_EQ(focusedBox(d), "Edit2") << "the first box that takes typing";
        // Shift+Tab reaches a widget as its own key, Backtab, so that is what is sent.
        QTest::keyClick(d.Edit2, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(focusedBox(d), "Edit1") << "the category box above it";
        QTest::keyClick(d.Edit1, Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(d.Panel1->isVisible());
        reference::CategoryTree* tree = d.Panel1->TreeView1;
        ASSERT_EQ(d.focusWidget(), tree) << "the tree takes the focus";
        // Enter on a category with sub-categories takes nothing; the arrows go down to 维生素.
        for (int i = 0; i < 12 && tree->currentItem()->text(0) != "维生素"; ++i)
            QTest::keyClick(tree, tree->currentItem()->childCount() && !tree->currentItem()->isExpanded()
                                      ? Qt::Key_Right
                                      : Qt::Key_Down);
        // The loop opens a closed category with Right and otherwise moves on with Down. From a
        // closed root that takes seven presses, past 西药, 抗生素 and 头孢类, so twelve leave some room.
        ASSERT_EQ(tree->currentItem()->text(0), "维生素");
        QTest::keyClick(tree, Qt::Key_Return);
        EXPECT_FALSE(d.Panel1->isVisible());
        EXPECT_EQ(d.Edit1->text(), "维生素");
        EXPECT_EQ(focusedBox(d), "Edit1") << "the focus is back in the category box";

        QTest::keyClick(d.Edit1, Qt::Key_Return);
        ASSERT_EQ(focusedBox(d), "Edit2");
        // Leaves the proposed code as it is and moves on to the name.
        QTest::keyClick(d.Edit2, Qt::Key_Return);
        typeInto(d.Edit3, "维生素B");
        enterUntil(d, "ComboBox3");
        // The unit list: the pick list opened by Ctrl+Enter, a row moved to by the arrows, then 确定.
        modals.then<TspjbxxForm>([&](TspjbxxForm& e) {
            e.DBGrid1->setFocus();
            QTest::keyClick(e.DBGrid1, Qt::Key_Down);
            // The pick follows the current row as the arrows move it, without a click or Enter.
            EXPECT_EQ(e.PickedValue, e.DBGrid1->dataset()->text("单位"));
            const QString moved = e.PickedValue;
            // Tab must leave the grid and not walk its cells: a changed row would change the pick
            // as well.
            for (int i = 0; i < 5 && e.focusWidget() != e.SpeedButton3; ++i)
                QTest::keyClick(e.focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(e.focusWidget(), e.SpeedButton3) << "Tab leaves the grid and reaches 确定";
            EXPECT_EQ(e.PickedValue, moved) << "Tab moved no row";
            QTest::keyClick(e.SpeedButton3, Qt::Key_Space);
        });
        QTest::keyClick(d.ComboBox3, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(d.ComboBox3->currentText(), "瓶") << "the second unit, moved to by the arrow";

        // The remaining boxes are passed with their starting values.
        enterUntil(d, "BitBtn1");
        QTest::keyClick(d.BitBtn1, Qt::Key_Space);
    });
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
    EXPECT_EQ(db.scalar("select [类别编号] from [商品信息] where [商品名称]='维生素B'").toInt(), cat.vitamin);
    EXPECT_EQ(db.scalar("select [单位] from [商品信息] where [商品名称]='维生素B'").toString(), "瓶");
}

// --- The pick-list editor ---

TEST_F(GoodsDialog, ThePickListEditorAddsDeletesAndHandsBackThePick) {
    addWith([&](TspxxszsForm& d) {
        modals.then<TspjbxxForm>([&](TspjbxxForm& e) {
            EXPECT_EQ(e.windowTitle(), "规格型号");
            // The number tells the editor which list it edits: 1 is 规格型号 here, and 3 is 付款方式 in a
            // later test.
            EXPECT_EQ(e.ListKind, 1);
            QHeaderView* header = e.DBGrid1->horizontalHeader();
            EXPECT_TRUE(header->isSectionHidden(0));
            EXPECT_EQ(header->sectionSize(1), ui::designColumnWidth(216));
            // Queued from within the list's own steps, because its button opens this second dialog
            // on top of it.
            modals.then<TspjbxxsForm>([&](TspjbxxsForm& s) {
                EXPECT_EQ(s.windowTitle(), "规格型号");
                EXPECT_EQ(s.Label1->text(), "规格型号：");
                EXPECT_EQ(s.ListKind, 1);
                click(s.BitBtn1);
                EXPECT_EQ(prompts.last(), "项目名称不能为空！");
                EXPECT_TRUE(s.isVisible());
                // Stored without its blanks, as the list shows below.
                typeInto(s.Edit1, " 5ml ");
                click(s.BitBtn1);
                EXPECT_FALSE(s.isVisible());
            });
            click(e.SpeedButton1);
            const db::Dataset& specs = db.dm().ADODS_ggxh;
            EXPECT_EQ(column(specs, "规格型号"), QStringList({"10g*20袋", "0.25g*24粒", "5ml"}));
            // The value just added can be deleted at once.
            click(e.SpeedButton2);
            // The deletion hit the new value without a click on it, so the list had moved to the
            // added row.
            EXPECT_EQ(db.scalar("select count(*) from [规格型号] where [规格型号]='5ml'").toInt(), 0);
            clickCell(e.DBGrid1, 1);
            EXPECT_EQ(e.PickedValue, "0.25g*24粒");
            click(e.SpeedButton3);
            EXPECT_FALSE(e.isVisible());
        });
        click(d.SpeedButton1);
        // One value was added and deleted again, so the refilled box has its two entries, and the
        // picked one is its text.
        EXPECT_EQ(d.ComboBox2->count(), 2);
        EXPECT_EQ(d.ComboBox2->currentText(), "0.25g*24粒");
        EXPECT_FALSE(db.dm().ADODS_ggxh.isOpen());

        // Units, left with "退出": refreshed, nothing selected.
        d.ComboBox3->setCurrentIndex(1);
        modals.then<TspjbxxForm>([&](TspjbxxForm& e) {
            EXPECT_EQ(e.windowTitle(), "单位");
            modals.then<TspjbxxsForm>([&](TspjbxxsForm& s) {
                EXPECT_EQ(s.Label1->text(), "单    位：");
                typeInto(s.Edit1, "袋");
                click(s.BitBtn1);
            });
            click(e.SpeedButton1);
            clickCell(e.DBGrid1, 0);
            click(e.SpeedButton2); // deletes 盒, without a question
            click(e.SpeedButton4);
        });
        click(d.SpeedButton2);
        // Three units, one more and one fewer: 瓶, 支 and 袋 are left, with the new one last.
        EXPECT_EQ(d.ComboBox3->count(), 3);
        EXPECT_EQ(d.ComboBox3->findText("袋"), 2);
        EXPECT_EQ(d.ComboBox3->findText("盒"), -1);
        // 瓶 was selected before and still exists, yet leaving with 退出 clears the selection.
        EXPECT_EQ(d.ComboBox3->currentIndex(), -1);

        // 规格型号 left with "退出": its editable text is empty.
        d.ComboBox2->setEditText("自填");
        modals.then<TspjbxxForm>([&](TspjbxxForm& e) { click(e.SpeedButton4); });
        click(d.SpeedButton1);
        EXPECT_EQ(d.ComboBox2->currentText(), "");
    });
    // The single prompt of the whole test is the one about the empty name, so neither deletion
    // asked anything.
    EXPECT_TRUE(prompts.texts() == QStringList({"项目名称不能为空！"}))
        << prompts.texts().join("|").toStdString();
}

TEST_F(GoodsDialog, ThePaymentMethodsListRefillsItsCallersBox) {
    db.insert("付款方式", {{"付款方式", "现金"}});
    db.insert("付款方式", {{"付款方式", "转帐"}});
    QComboBox box;
    // An entry that is not in the table; it must be gone once the box has been refilled.
    box.addItem("旧值");
    modals.then<TspjbxxForm>([&](TspjbxxForm& e) {
        EXPECT_EQ(e.windowTitle(), "付款方式");
        EXPECT_EQ(e.ListKind, 3);
        modals.then<TspjbxxsForm>([&](TspjbxxsForm& s) {
            EXPECT_EQ(s.Label1->text(), "付款方式：");
            EXPECT_EQ(s.windowTitle(), "付款方式");
            typeInto(s.Edit1, "支票");
            click(s.BitBtn1);
        });
        click(e.SpeedButton1);
        doubleClickCell(e.DBGrid1, 1); // a double click picks and closes like "确定"
        EXPECT_FALSE(e.isVisible());
    });
    // Called directly with a box of the test's own, without the goods dialog. It returns after the
    // editor has closed and the box has been refilled.
    OpenPickListEditor(3, &box);
    EXPECT_TRUE(modals.done());
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    EXPECT_EQ(items, QStringList({"现金", "转帐", "支票"}));
    EXPECT_EQ(box.currentText(), "转帐");
    EXPECT_FALSE(db.dm().ADODS_fkfs.isOpen());
}

TEST_F(GoodsDialog, ClosingTheEditorWithTheCloseBoxIsLikeExit) {
    QComboBox box;
    box.setEditable(true);
    box.setEditText("x");
    modals.then<TspjbxxForm>([&](TspjbxxForm& e) {
        // The click makes 10g*20袋 the current row, but closing the window must not hand it over.
        clickCell(e.DBGrid1, 0);
        e.close();
    });
    OpenPickListEditor(1, &box);
    EXPECT_EQ(box.count(), 2);
    // The earlier text "x" is gone as well: without a pick the refilled box is left empty.
    EXPECT_EQ(box.currentText(), "");
    EXPECT_FALSE(db.dm().ADODS_ggxh.isOpen());
}

} // namespace
