// The main window's entries: what each of the three places offers, the permission gate in front of the
// guarded ones, and the shell's own windows behind the open ones.
#include "app/shell/backselect.h"
#include "app/shell/bqxx.h"
#include "app/shell/changemm.h"
#include "app/shell/relogin.h"
#include "app/shell/srf.h"
#include "app/shell/userinfo.h"
#include "app/shell/xtjs.h"
#include "inventory/gqcx.h"
#include "platform/core/clock.h"
#include "platform/ui/shell.h"
#include "tests/program/drive.h"

#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

using namespace kelb;
using test::click;
using test::clickSideItem;

namespace {

// Drives a started program as a signed-in user would, through the menu, the side bar and the tool
// bar, and checks what these places show, enable and open. One table pairs side-bar entries with
// menu items, so the places are held against the same list. Where a test needs to know only
// whether a window would open, it replaces the opener with a counting lambda and calls
// refreshEntries. Where the real window matters, it queues a modal handler first and then clicks,
// because the window runs and closes inside that click.
struct MenuEntry {
    const char* group;
    const char* caption;
    const char* menu;
};
// Every entry of the side bar and the menu, in order, with its menu item.
const MenuEntry kEntries[] = {
    {"门诊管理", "挂号收费", "N9"},          {"门诊管理", "明细划价收费", "N10"},
    {"查询统计", "收费查询", "N11"},         {"查询统计", "明细划价收费查询", "N12"},
    {"查询统计", "工作量统计", "N13"},       {"查询统计", "医疗费按医师统计", "N14"},
    {"查询统计", "医疗费按项目统计", "N15"}, {"药房管理", "药品进货入库", "N16"},
    {"药房管理", "药品进货退货", "N17"},     {"药房管理", "药品批发零售", "N18"},
    {"药房管理", "药品顾客退货", "N19"},     {"药房管理", "采购单据查询", "N20"},
    {"药房管理", "销售单据查询", "N21"},     {"药房管理", "药品库存查询", "N22"},
    {"药房管理", "药品报损报溢", "N23"},     {"药房管理", "药品库存调拨", "N24"},
    {"药房管理", "药品库存盘点", "N25"},     {"药房管理", "药品库存报警", "N26"},
    {"药房管理", "药品过期查询", "N27"},     {"基本信息", "科室医师设置", "N28"},
    {"基本信息", "挂号收费项目设置", "N29"}, {"基本信息", "药品信息设置", "N30"},
    {"基本信息", "仓库设置", "N31"},         {"基本信息", "供货商设置", "N32"},
    {"基本信息", "客户设置", "N33"},         {"基本信息", "员工设置", "N34"},
    {"系统维护", "操作权限", "N35"},         {"系统维护", "数据备份", "N36"},
    {"系统维护", "数据恢复", "N37"},         {"系统维护", "数据压缩", "N38"},
    {"系统维护", "数据清理", "N39"},         {"关于软件", "版权信息", "N40"},
    {"关于软件", "系统介绍", "N42"},
};

class MainFormTest : public test::ProgramTest {
protected:
    // Dereferences the pointer as it is, so a test calls startAndSignIn first.
    TmainForm& main() { return *program.mainWindow(); }
    // Whether the entry is enabled in each of its places (menu, side bar, and tool button when it has one).
    std::vector<bool> enabledPlaces(const MenuEntry& e, const char* tool = nullptr) {
        // The order is menu, side bar, tool button. The result has two values without a tool and
        // three with one, and the vectors the tests compare it with must have the same length.
        std::vector<bool> out{main().menuItem(e.menu)->isEnabled(),
                              main().fcOutlookBar1->isItemEnabled(e.group, e.caption)};
        if (tool) out.push_back(main().toolButton(tool)->isEnabled());
        return out;
    }
};

TEST_F(MainFormTest, EveryEntryIsOfferedInItsPlaces) {
    startAndSignIn();
    ui::OutlookBar* bar = main().fcOutlookBar1;
    EXPECT_EQ(bar->objectName(), "fcOutlookBar1");
    EXPECT_EQ(bar->width(), 160);
    EXPECT_EQ(bar->openGroupCaption(), "门诊管理");
    const QStringList groups = {"门诊管理", "查询统计", "药房管理", "基本信息", "系统维护", "关于软件"};
    EXPECT_EQ(bar->groups(), groups);

    // Captions are gathered per group in table order, so the later comparison checks the order of
    // the side-bar items as well as their presence. For 门诊管理 the list becomes 挂号收费, 明细划价收费.
    QMap<QString, QStringList> sideItems;
    for (const MenuEntry& e : kEntries) {
        sideItems[e.group] << e.caption;
        QAction* a = main().menuItem(e.menu);
        // The next line dereferences the action, so a missing one has to end the test here.
        ASSERT_TRUE(a) << e.menu;
        EXPECT_EQ(a->text(), e.caption);
    }
    for (const QString& g : groups)
        EXPECT_EQ(bar->items(g), sideItems[g]) << g.toStdString();

    QStringList menus;
    for (QAction* a : main().menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, groups + QStringList({"设置输入法", "退出系统"}));
    EXPECT_EQ(main().menuItem("N7")->text(), "设置输入法");
    EXPECT_EQ(main().menuItem("N8")->text(), "退出系统");

    QStringList tools;
    for (QAction* a : main().ToolBar1->actions()) {
        QWidget* w = main().ToolBar1->widgetForAction(a);
        auto* b = qobject_cast<QToolButton*>(w);
        // A separator has no QToolButton behind it, so it is recognised from its action and
        // becomes "|". Any other widget becomes "?", which makes the comparison below fail at the
        // position where it stands.
        tools << (a->isSeparator() ? QString("|") : b ? b->text() : QString("?"));
        if (b) {
            EXPECT_EQ(b->size(), QSize(77, 59));
        }
    }
    EXPECT_EQ(tools, QStringList({"挂号收费", "划价收费", "批发零售", "过期查询", "|", "更改密码", "用户信息",
                                  "换班登录", "背景图片", "退出系统"}));
    EXPECT_EQ(main().statusPanel(0)->width(), 400);
    EXPECT_EQ(main().statusPanel(1)->width(), 160);
    EXPECT_EQ(main().statusPanel(2)->width(), 300);
}

TEST_F(MainFormTest, GuardedEntriesWaitForTheirWindows) {
    startAndSignIn();
    // Starting the program registers the openers, so they are cleared after sign-in to get a main
    // window with no windows behind its guarded entries.
    openers::clear();
    main().refreshEntries();
    for (const MenuEntry& e : kEntries) {
        // The entries of 关于软件 stay enabled with no opener registered; those of the other groups
        // must be off in both places.
        const bool open = QString(e.group) == "关于软件";
        for (bool enabled : enabledPlaces(e))
            EXPECT_EQ(enabled, open) << e.caption;
    }
    for (const char* tool : {"挂号收费", "划价收费", "批发零售", "过期查询"})
        EXPECT_FALSE(main().toolButton(tool)->isEnabled()) << tool;
    for (const char* tool : {"更改密码", "用户信息", "换班登录", "背景图片", "退出系统"})
        EXPECT_TRUE(main().toolButton(tool)->isEnabled()) << tool;
    EXPECT_TRUE(main().menuItem("N7")->isEnabled());

    // A window that joins the program enables its entry in every place.
    openers::set("挂号收费", [] {});
    // This opener's key is not the entry's caption: it enables 药品过期查询, which is kEntries[18], and
    // its tool button 过期查询.
    openers::set("ShowExpiryWindow", [] {});
    main().refreshEntries();
    EXPECT_EQ(enabledPlaces(kEntries[0], "挂号收费"), std::vector<bool>({true, true, true}));
    EXPECT_EQ(enabledPlaces(kEntries[18], "过期查询"), std::vector<bool>({true, true, true}));
    // 明细划价收费 still has no opener, so it must stay off although its neighbour in the same group was
    // just enabled.
    EXPECT_EQ(enabledPlaces(kEntries[1], "划价收费"), std::vector<bool>({false, false, false}));
}

TEST_F(MainFormTest, EveryEntryIsEnabledOnceTheProgramHasStarted) {
    startAndSignIn();
    for (const MenuEntry& e : kEntries)
        EXPECT_EQ(enabledPlaces(e), std::vector<bool>({true, true})) << e.caption;
    for (const char* tool : {"挂号收费", "划价收费", "批发零售", "过期查询"})
        EXPECT_TRUE(main().toolButton(tool)->isEnabled()) << tool;
}

// The gate is asked with the entry's function name, from each of the three places.
TEST_F(MainFormTest, GateRefusesADeniedOperatorFromAllThreePlaces) {
    // The third argument lists the functions the operator is refused: 张三 is refused both, 李四 only
    // 药品批发零售.
    db.addOperator("张三", "zs", {"挂号收费", "药品批发零售"});
    db.addOperator("李四", "ls", {"药品批发零售"});
    // Deleting the row sets up a function with no permission record at all, which the gate must
    // let through.
    db.conn().exec("delete from [工作人员操作权限] where [操作人员]='李四' and [系统功能名称]='挂号收费'");
    startAndSignIn("张三", "zs");
    int opened = 0;
    // Set after sign-in, so that the counters replace the openers registered at the start. Both
    // share one counter, since each road uses a single function.
    openers::set("挂号收费", [&] { ++opened; });
    openers::set("药品批发零售", [&] { ++opened; });
    main().refreshEntries();

    struct Road {
        QString operatorName;
        QString function;
        bool refused;
        QString message;
    };
    // The two functions have differently worded refusals, so each row carries its full message.
    // The super user passes for both.
    const Road roads[] = {
        {"张三", "挂号收费", true, "对不起，你无权进行挂号收费操作！"},
        {"张三", "药品批发零售", true, "对不起，您无权进行药品批发零售！"},
        {"李四", "挂号收费", false, {}}, // no row: let through
        {"李四", "药品批发零售", true, "对不起，您无权进行药品批发零售！"},
        {kSuperUser, "挂号收费", false, {}},
        {kSuperUser, "药品批发零售", false, {}},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE((r.operatorName + " " + r.function).toStdString());
        // Writing the name into the session changes the operator without a new sign-in, because
        // the gate looks at the session when an entry is used.
        session().OperatorName = r.operatorName;
        // Picks the names of one entry in its three places: N9, 门诊管理 and 挂号收费, or N18, 药房管理 and
        // 批发零售. The second tool button's caption is shorter than the function name.
        const bool desk = r.function == "挂号收费";
        // Prompts and counter start from nothing for each road, so the three messages or three
        // openings below belong to this road alone.
        prompts.clear();
        opened = 0;
        main().menuItem(desk ? "N9" : "N18")->trigger();
        clickSideItem(main(), desk ? "门诊管理" : "药房管理", r.function);
        click(main().toolButton(desk ? "挂号收费" : "批发零售"));
        if (r.refused) {
            EXPECT_EQ(prompts.texts(), QStringList({r.message, r.message, r.message}));
            for (const auto& p : prompts.shown())
                EXPECT_EQ(p.icon, ui::Icon::Error);
            EXPECT_EQ(opened, 0);
        } else {
            EXPECT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
            EXPECT_EQ(opened, 3);
        }
    }
}

TEST_F(MainFormTest, ExpiryEntryRebuildsTheListAndShowsTheWindowEvenWhenEmpty) {
    // The list depends on today's date, so the clock is fixed: on 15 May 2024 a batch valid to
    // 2024-05 belongs in it.
    clock::setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
    db.addWarehouse("药房");
    db.addGoods("0001", "阿莫西林");
    db.addOperator("张三", "zs", {"药品过期查询"});
    startAndSignIn();
    int windows = 0;
    openers::set("ShowExpiryWindow", [&] { ++windows; });
    main().refreshEntries();

    click(main().toolButton("过期查询"));
    EXPECT_EQ(windows, 1) << "shown although the list is empty";
    // The batch is added after the first click, so finding it in the table after the second shows
    // that the entry builds the list anew each time.
    db.addBatch("0001", "B1", "药房", "2024-05", 2);
    clickSideItem(main(), "药房管理", "药品过期查询");
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(db.count("药品过期查询"), 1);

    // A second batch that is due makes a rebuild visible: had the refused entry built the list
    // before asking the gate, the count would be 2 and not 1.
    db.addBatch("0001", "B2", "药房", "2024-04", 2);
    session().OperatorName = "张三";
    main().menuItem("N27")->trigger();
    EXPECT_EQ(prompts.last(), "对不起，您无权进行药品过期查询！");
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(db.count("药品过期查询"), 1) << "a refused entry builds nothing";
}

TEST_F(MainFormTest, StockQueryEntriesAndTheExpiryWindowAreOffered) {
    startAndSignIn();
    // These are the table positions of 药品库存查询, 药品库存报警 and 药品过期查询; inserting a row before them in
    // kEntries shifts them.
    for (const int i : {13, 17, 18})
        EXPECT_EQ(enabledPlaces(kEntries[i]), std::vector<bool>({true, true})) << kEntries[i].caption;
    EXPECT_EQ(enabledPlaces(kEntries[18], "过期查询"), std::vector<bool>({true, true, true}));
    // No opener is replaced here, so the click opens the real window. The handler must close it,
    // or the click would not return.
    modals.then<TgqcxForm>([](TgqcxForm& f) {
        EXPECT_EQ(f.Edit1->text(), "30");
        EXPECT_EQ(kelbDM().ADODS_ypgqcx.recordCount(), 0) << "shown although nothing is due";
        f.reject();
    });
    click(main().toolButton("过期查询"));
    EXPECT_TRUE(modals.done());
}

TEST_F(MainFormTest, ExpiryWindowAtLoginWhenBatchesAreDue) {
    clock::setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
    db.addWarehouse("药房");
    db.addGoods("0001", "阿莫西林");
    db.addBatch("0001", "B1", "药房", "2024-06", 2);
    // The window opens during sign-in, so its handler has to be queued before startAndSignIn. The
    // batch must be stored by then too.
    modals.then<TgqcxForm>([](TgqcxForm& f) {
        const db::Dataset& list = kelbDM().ADODS_ypgqcx;
        ASSERT_EQ(list.recordCount(), 1);
        EXPECT_EQ(list.value(0, list.fieldIndex("产品批号")).toString(), "B1");
        f.reject();
    });
    startAndSignIn();
    EXPECT_TRUE(modals.done());
    clock::setFixedNow(std::nullopt);
}

TEST_F(MainFormTest, OpenEntriesShowTheShellsWindows) {
    startAndSignIn();
    QList<QUrl> links;
    // Catches links before they reach the desktop; returning true reports them as opened. The
    // lambda holds a reference to the local list, so it is removed again before the test ends.
    ui::setLinkOpener([&](const QUrl& u) {
        links << u;
        return true;
    });
    // Handlers are queued in the order in which the clicks below open their windows: the side-bar
    // entry, the menu items N42 and N7, then the four tool buttons. That makes the seven windows
    // counted at the end.
    modals.then<TbqxxForm>([](TbqxxForm& f) {
        EXPECT_EQ(f.windowTitle(), "版权信息");
        EXPECT_FALSE(f.Memo1->toPlainText().isEmpty());
        EXPECT_TRUE(f.Memo1->isReadOnly());
        // Emitting the signal with the label's own link property stands in for a click on the
        // text. The five labels give one web link and then four mail links, in this order.
        for (QLabel* l : {f.Label5, f.Label6, f.Label7, f.Label8, f.Label9})
            emit l->linkActivated(l->property("link").toString());
        f.accept();
    });
    modals.then<TxtjsForm>([](TxtjsForm& f) {
        EXPECT_EQ(f.windowTitle(), "软件简介");
        EXPECT_EQ(f.Label1->text(), "澄岭门诊收费管理系统介绍");
        EXPECT_FALSE(f.Memo1->toPlainText().isEmpty());
        click(f.BitBtn1);
        EXPECT_FALSE(f.isVisible());
    });
    modals.then<TsrfForm>([](TsrfForm& f) { f.reject(); });
    modals.then<TchangemmForm>([](TchangemmForm& f) { f.reject(); });
    modals.then<TuserinfoForm>([](TuserinfoForm& f) { f.reject(); });
    modals.then<TreloginForm>([](TreloginForm& f) { f.reject(); });
    modals.then<TBackSelectForm>([](TBackSelectForm& f) { f.reject(); });

    clickSideItem(main(), "关于软件", "版权信息");
    main().menuItem("N42")->trigger();
    main().menuItem("N7")->trigger();
    for (const char* tool : {"更改密码", "用户信息", "换班登录", "背景图片"})
        click(main().toolButton(tool));
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(modals.shownCount(), 7);
    ui::setLinkOpener({});

    // The checks below index the list up to 4, so a wrong size must end the test first.
    ASSERT_EQ(links.size(), 5);
    EXPECT_TRUE(links[0].scheme().startsWith("http"));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(links[i].scheme(), "mailto") << links[i].toString().toStdString();
}

} // namespace
