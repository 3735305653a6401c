/*
 * Drives the side bar, the skin, the input method helpers, the link opener and the folder tree
 * through their public calls and, where a user would click, through simulated mouse events.
 * Widgets are shown and waited for first, because click positions are taken from their real
 * layout. Several tests change state shared by the whole process, namely the application's look,
 * the message handler, environment variables and the link opener, and reset it before they end so
 * that later tests do not depend on the order of running.
 */
#include "platform/ui/foldertree.h"
#include "platform/ui/inputmethod.h"
#include "platform/ui/outlookbar.h"
#include "platform/ui/shell.h"
#include "platform/ui/skin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

using kelb::ui::OutlookBar;

namespace {

// Builds a bar of three groups and five items, which the tests refer to by caption. The
// constructor uses EXPECT because the ASSERT macros return from the function and cannot be used in
// a constructor.
struct SideBar : ::testing::Test {
    OutlookBar bar;
    SideBar() {
        bar.addGroup("门诊管理");
        bar.addItem("门诊管理", "挂号收费");
        bar.addItem("门诊管理", "明细划价收费");
        bar.addGroup("查询统计");
        bar.addItem("查询统计", "收费查询", QApplication::style()->standardIcon(QStyle::SP_FileIcon));
        bar.addItem("查询统计", "工作量统计");
        bar.addGroup("系统维护");
        bar.addItem("系统维护", "数据备份");
        bar.resize(160, 520);
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    // The item's rectangle is relative to the list's viewport, so the click goes there and not to
    // the list itself. The group has to be open beforehand. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void clickItem(const QString& group, const QString& item) {
        QListWidget* list = bar.groupList(group);
        QListWidgetItem* it = bar.findItem(group, item);
        ASSERT_TRUE(list && it);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(it).center());
    }
};

} // namespace

TEST_F(SideBar, FirstGroupIsOpenAndAHeaderClickOpensItsGroup) {
    EXPECT_EQ(bar.groups(), QStringList({"门诊管理", "查询统计", "系统维护"}));
    EXPECT_EQ(bar.items("查询统计"), QStringList({"收费查询", "工作量统计"}));
    EXPECT_EQ(bar.openGroupCaption(), "门诊管理");
    EXPECT_TRUE(bar.groupList("门诊管理")->isVisible());
    EXPECT_FALSE(bar.groupList("查询统计")->isVisible());

    QTest::mouseClick(bar.groupButton("查询统计"), Qt::LeftButton);
    EXPECT_EQ(bar.openGroupCaption(), "查询统计");
    EXPECT_FALSE(bar.groupList("门诊管理")->isVisible());
    QListWidget* open = bar.groupList("查询统计");
    ASSERT_TRUE(open->isVisible());
    QApplication::processEvents(); // let the layout settle
    // Headers of earlier groups above the open list, later ones below it; the list takes the free height.
    EXPECT_LT(bar.groupButton("门诊管理")->geometry().bottom(),
              bar.groupButton("查询统计")->geometry().top());
    EXPECT_LT(bar.groupButton("查询统计")->geometry().bottom(), open->geometry().top());
    EXPECT_LT(open->geometry().bottom(), bar.groupButton("系统维护")->geometry().top());
    // At the height of 520 that the fixture asks for, the open list must be taller than 260, so
    // the headers cannot share the free space evenly with it.
    EXPECT_GT(open->height(), bar.height() / 2);
}

TEST_F(SideBar, ItemClicksReportGroupAndItemExceptWhenDisabled) {
    QSignalSpy clicks(&bar, &OutlookBar::itemClicked);
    clickItem("门诊管理", "明细划价收费");
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), "门诊管理");
    EXPECT_EQ(clicks.at(0).at(1).toString(), "明细划价收费");

    // The first group is open at the start, so this one is opened before its items can be clicked.
    bar.openGroup("查询统计");
    bar.setItemEnabled("查询统计", "收费查询", false);
    EXPECT_FALSE(bar.isItemEnabled("查询统计", "收费查询"));
    clickItem("查询统计", "收费查询");
    EXPECT_EQ(clicks.count(), 1) << "a disabled item runs nothing";
    // The neighbour in the same group still reports its click, so disabling acts on the one item
    // and not on the whole list.
    clickItem("查询统计", "工作量统计");
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(1).at(1).toString(), "工作量统计");

    bar.setItemEnabled("查询统计", "收费查询", true);
    clickItem("查询统计", "收费查询");
    ASSERT_EQ(clicks.count(), 3);
    EXPECT_EQ(clicks.at(2).at(0).toString(), "查询统计");
    EXPECT_EQ(clicks.at(2).at(1).toString(), "收费查询");
}

// Lookups answer an unknown name with a null pointer, while calls that would change the bar throw.
// The last two checks make sure that the refused calls left neither an additional item nor another
// open group.
TEST_F(SideBar, UnknownOrRepeatedNamesAreRejected) {
    EXPECT_EQ(bar.findItem("门诊管理", "收费查询"), nullptr) << "items are found within their own group";
    EXPECT_EQ(bar.findItem("无此组", "挂号收费"), nullptr);
    EXPECT_EQ(bar.groupButton("无此组"), nullptr);
    EXPECT_THROW(bar.openGroup("无此组"), std::invalid_argument);
    EXPECT_THROW(bar.addItem("无此组", "x"), std::invalid_argument);
    EXPECT_THROW(bar.setItemEnabled("门诊管理", "收费查询", false), std::invalid_argument);
    EXPECT_THROW(bar.addGroup("门诊管理"), std::invalid_argument);
    EXPECT_THROW(bar.addItem("门诊管理", "挂号收费"), std::invalid_argument);
    EXPECT_EQ(bar.items("门诊管理").size(), 2);
    EXPECT_EQ(bar.openGroupCaption(), "门诊管理");
}

// applySkin changes the whole application, so the sheet, font and style are saved first and put
// back at the end.
TEST(Skin, ParsesAndRendersChinese) {
    const QString oldSheet = qApp->styleSheet();
    const QFont oldFont = QApplication::font();
    const QString oldStyle = QApplication::style()->name();

    // Static because the message handler is a plain function pointer and its lambda can capture
    // nothing. The list is cleared since it would keep its entries if the test ran twice in one
    // process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type != QtDebugMsg && m.contains("stylesheet", Qt::CaseInsensitive)) warnings << m;
        });
    kelb::ui::applySkin(*qApp);
    {
        // Polishing real widgets is what makes Qt parse the sheet and report faults in it.
        QDialog dlg;
        auto* layout = new QVBoxLayout(&dlg);
        auto* group = new QGroupBox("用户信息");
        layout->addWidget(group);
        layout->addWidget(new QLineEdit("澄岭"));
        layout->addWidget(new QComboBox);
        layout->addWidget(new QPushButton("确定"));
        layout->addWidget(new QCheckBox("已审核状态"));
        // The layout makes the dialog this bar's parent although the bar lives on the stack. That
        // works because the bar is declared after the dialog: it is destroyed first and leaves its
        // parent, so the dialog does not delete it again.
        OutlookBar bar;
        bar.addGroup("门诊管理");
        layout->addWidget(&bar);
        dlg.show();
        QApplication::processEvents();
    }
    // The handler is put back once the widgets are gone, so messages from their whole life are
    // collected, and before the checks, so it does not stay installed.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    const QFont font = QApplication::font();
    EXPECT_EQ(QFontInfo(font).family(), kelb::ui::kSkinFontFamily) << "the CJK font is installed and chosen";
    for (char32_t c : {U'澄', U'岭', U'收', U'费'})
        EXPECT_TRUE(QFontMetrics(font).inFontUcs4(c));

    qApp->setStyleSheet(oldSheet);
    QApplication::setFont(oldFont);
    QApplication::setStyle(oldStyle);
}

TEST(InputMethod, NameIsRecordedOnTheGivenBoxesOnly) {
    QLineEdit name, note, amount;
    QPlainTextEdit memo;
    kelb::ui::ApplyImeName("搜狗拼音输入法", {&name, &note, &memo});
    EXPECT_EQ(name.property(kelb::ui::kImeNameProperty).toString(), "搜狗拼音输入法");
    EXPECT_EQ(note.property(kelb::ui::kImeNameProperty).toString(), "搜狗拼音输入法");
    EXPECT_EQ(memo.property(kelb::ui::kImeNameProperty).toString(), "搜狗拼音输入法");
    EXPECT_FALSE(amount.property(kelb::ui::kImeNameProperty).isValid()) << "an amount box keeps none";

    // The second call names only the note box, and the name box must keep the value of the first
    // call.
    kelb::ui::ApplyImeName("", {&note}); // an empty setting: no input method of its own
    EXPECT_EQ(note.property(kelb::ui::kImeNameProperty).toString(), "");
    EXPECT_EQ(name.property(kelb::ui::kImeNameProperty).toString(), "搜狗拼音输入法");
}

TEST(InputMethod, InstalledMethodsComeFromTheDesktopEnvironment) {
    const char* vars[] = {"QT_IM_MODULE", "GTK_IM_MODULE", "XMODIFIERS"};
    // An optional tells a variable that was not set from one set to an empty text, so the restore
    // at the end can bring back either state.
    std::optional<QByteArray> saved[3];
    for (int i = 0; i < 3; ++i)
        if (qEnvironmentVariableIsSet(vars[i])) saved[i] = qgetenv(vars[i]);

    struct Case {
        const char* qt;
        const char* gtk;
        const char* xmod;
        QStringList expected;
    };
    // The expected lists show the rules. The same name in all three variables is listed once, and
    // different names follow the order of the variables. Blanks around a name are dropped, as is
    // "none". From "@locale=zh_CN@im=scim" only the part after "@im=" counts, giving scim.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, {}},
        {"fcitx", "fcitx", "@im=fcitx", {"fcitx"}},
        {"ibus", nullptr, "@im=fcitx5", {"ibus", "fcitx5"}},
        {nullptr, " ibus ", "@im=none", {"ibus"}},
        {"", "", "@locale=zh_CN@im=scim", {"scim"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.join(',').toStdString());
        const char* values[] = {c.qt, c.gtk, c.xmod};
        for (int i = 0; i < 3; ++i) {
            // A null pointer removes the variable and "" sets it to an empty text; the first and
            // last cases need this difference.
            if (values[i])
                qputenv(vars[i], values[i]);
            else
                qunsetenv(vars[i]);
        }
        EXPECT_EQ(kelb::ui::installedInputMethods(), c.expected);
    }

    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            qputenv(vars[i], *saved[i]);
        else
            qunsetenv(vars[i]);
    }
}

TEST(Links, OnlyWebAndMailLinksAreHandedToTheDesktop) {
    QList<QUrl> handed;
    // The replacement opener records each address and reports success, so nothing is started on
    // the desktop. It refers to a local list and must be replaced before the test ends.
    kelb::ui::setLinkOpener([&handed](const QUrl& u) {
        handed << u;
        return true;
    });
    struct Case {
        QString url;
        bool opened;
    };
    // The scheme decides, and its case does not matter. The plain path and the empty text have no
    // scheme at all, so they are refused like the file and script addresses.
    const Case cases[] = {
        {"http://www.example.cn/", true},
        {"HTTPS://www.example.cn/support", true},
        {"mailto:service@example.cn", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        handed.clear();
        EXPECT_EQ(kelb::ui::openLink(QUrl(c.url)), c.opened);
        // The return value alone is not enough: a refused address must also never have reached the
        // opener.
        EXPECT_EQ(handed.size(), c.opened ? 1 : 0);
        if (c.opened && !handed.isEmpty()) {
            EXPECT_EQ(handed.first(), QUrl(c.url));
        }
    }
    kelb::ui::setLinkOpener([](const QUrl&) { return false; });
    EXPECT_FALSE(kelb::ui::openLink(QUrl("mailto:a@example.cn"))) << "a failed hand-over is reported";
    kelb::ui::setLinkOpener({});
}

TEST(FolderTree, SelectsFoldersByPathAndByClick) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The temporary path may lead through a symbolic link, and the paths are compared as text
    // below, so the resolved form is used throughout.
    const QString root = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir(root).mkdir("hqbak"));
    ASSERT_TRUE(QDir(root).mkdir("other"));
    QFile file(root + "/kelb.vqb");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    kelb::ui::FolderTree tree;
    tree.resize(400, 600);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    EXPECT_EQ(tree.selectedPath(), "");

    ASSERT_TRUE(tree.setSelectedPath(root + "/hqbak"));
    EXPECT_EQ(tree.selectedPath(), QDir::toNativeSeparators(root + "/hqbak"));
    // The three refusals follow a successful selection on purpose, so that the check after them
    // can show the earlier folder still selected.
    EXPECT_FALSE(tree.setSelectedPath(root + "/kelb.vqb")) << "a file is no folder";
    EXPECT_FALSE(tree.setSelectedPath(root + "/missing"));
    EXPECT_FALSE(tree.setSelectedPath(""));
    EXPECT_EQ(tree.selectedPath(), QDir::toNativeSeparators(root + "/hqbak"))
        << "a refused path changes nothing";

    // The folder's contents load in the background: wait for them, then click the other folder.
    QFileSystemModel* model = tree.fileSystemModel();
    const QModelIndex rootIndex = model->index(root);
    tree.expand(rootIndex);
    // The model reads folders on another thread, so the count is polled while events are
    // processed. The folder holds three entries, and a count of 2 shows that the file is left out.
    QTRY_COMPARE(model->rowCount(rootIndex), 2); // the two folders; the file is not listed
    const QModelIndex other = model->index(root + "/other");
    tree.scrollTo(other);
    // An item has a usable rectangle only once it is laid out in view, and the click below is
    // aimed at that rectangle's centre.
    QTRY_VERIFY(tree.visualRect(other).isValid());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(other).center());
    EXPECT_EQ(tree.selectedPath(), QDir::toNativeSeparators(root + "/other"));
}
