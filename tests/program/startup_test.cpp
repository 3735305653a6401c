// Start-up and exit of the whole program: the road a newcomer takes from the first start to the backup.
#include "app/shell/autobackup.h"
#include "app/shell/gzrysingle.h"
#include "app/shell/kelbdm.h"
#include "app/shell/splash.h"
#include "app/shell/userinfo.h"
#include "platform/core/clock.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/inputmethod.h"
#include "reference/spxxszs.h"
#include "tests/program/drive.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QProcess>
#include <QSpinBox>

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>

using namespace kelb;
using test::click;
using test::type;

namespace {

// Drives the whole program object through start, sign-in and exit, and judges it by the prompts
// shown, the windows visible, the state of the database and the backups left behind. The tests
// first arrange files on disk or the clock, because start() reads them, and then call start().
// Failure cases compare the prompt with the message the database engine itself gives for the same
// file and key. The locale test needs a process of its own and therefore runs this same test
// binary again as a child.
class StartupTest : public test::ProgramTest {
protected:
    // Looks at top-level widgets only and at their visibility, not their existence, so a form that
    // was built but never shown does not count.
    bool anyWindowVisible() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) return true;
        return false;
    }
    // Tries the database file on a separate connection and returns the engine's own message, so
    // the tests need not spell out its wording. An empty result means the file opened, which is
    // why callers assert that it is not empty before comparing.
    QString engineError(const QString& key) {
        try {
            db::Connection c;
            c.open(paths::databaseFile(), key);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(StartupTest, QtsOwnDialogsSpeakChinese) {
    // One character in the range 4E00 to 9FFF, the CJK Unified Ideographs, is enough. The exact
    // translation is left to Qt.
    auto chinese = [](const QString& text) {
        for (QChar c : text)
            if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) return true;
        return false;
    };
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(program.qtTranslationLoaded());
    // translate() hands back the source text when it finds no translation, so an untranslated
    // "Cancel" holds no character in the range and fails.
    for (auto [context, text] : {std::pair{"QFileDialog", "Look in:"}, std::pair{"QFileDialog", "File &name:"},
                                 std::pair{"QPrintDialog", "Print"}, std::pair{"QPlatformTheme", "Cancel"}}) {
        SCOPED_TRACE(text);
        const QString shown = QCoreApplication::translate(context, text);
        EXPECT_TRUE(chinese(shown)) << shown.toStdString();
    }
}

TEST_F(StartupTest, MissingDatabaseShowsTheEnginesErrorAndNoLogin) {
    // The fixture has the database open, so it is closed before the file is removed.
    db.dm().closeDatabase();
    ASSERT_TRUE(QFile::remove(paths::databaseFile()));
    // Asked after the removal and before start(), so both meet the same state. Had the engine
    // silently created a new file here, the message would be empty and the next assertion would
    // stop the test.
    const QString expected = engineError("whatever");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_FALSE(program.start());
    // Fatal on purpose: the lines below index the first prompt.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last(), expected);
    EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
    EXPECT_EQ(program.login(), nullptr);
    EXPECT_EQ(program.mainWindow(), nullptr);
    EXPECT_FALSE(anyWindowVisible()) << "not even the splash stays";
}

TEST_F(StartupTest, WrongKeyShowsTheEnginesErrorAndNoLogin) {
    // Loads, changes one value and saves, so the other settings stay valid and the key is the only
    // thing that can fail.
    InstallationSettings s = InstallationSettings::load(paths::installationFile());
    s.databaseKey = "wrongwrong12";
    ASSERT_TRUE(s.save(paths::installationFile()));
    const QString expected = engineError(s.databaseKey);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_FALSE(program.start());
    EXPECT_EQ(prompts.texts(), QStringList{expected});
    EXPECT_EQ(program.login(), nullptr);
    // The data module exists even after a failed start; it must only not hold an open connection.
    EXPECT_FALSE(program.dataModule()->mainADOC.isOpen());
    EXPECT_FALSE(anyWindowVisible());
}

TEST_F(StartupTest, AMissingSettingsFileSaysHowToMendIt) {
    // Each case spoils the settings in its own way through arrange; names is the phrase that tells
    // the two messages apart. The rest of the message is common to both.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* names;
    } cases[] = {
        {"no settings file", [] { QFile::remove(paths::installationFile()); }, "找不到安装设置文件"},
        {"a settings file without the database password",
         [] {
             InstallationSettings s = InstallationSettings::load(paths::installationFile());
             s.databaseKey.clear();
             s.save(paths::installationFile());
         },
         "安装设置文件中没有数据库密码"},
    };
    // The cases delete or overwrite the settings file, so a good copy is kept under another name
    // to restore from.
    const QString saved = db.folder() + "/saved.conf";
    ASSERT_TRUE(QFile::copy(paths::installationFile(), saved));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        prompts.clear();
        // A fresh Program for each case leaves the fixture's own one unstarted for the successful
        // start at the end.
        Program started{*qApp};
        EXPECT_FALSE(started.start());
        ASSERT_EQ(prompts.shown().size(), 1u);
        const QString text = prompts.last();
        EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
        for (const char* part : {c.names, "kelb-newdb", "kelb-install.conf", "放回程序文件夹"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(paths::installationFile())));
        EXPECT_EQ(started.login(), nullptr);
        EXPECT_FALSE(anyWindowVisible());
        // Put back beside the data folder, the settings file is all it takes.
        QFile::remove(paths::installationFile());
        // QFile::copy does not overwrite an existing file, hence the removal just before. In the
        // first case there is nothing left to remove and that result is ignored.
        ASSERT_TRUE(QFile::copy(saved, paths::installationFile()));
    }
    EXPECT_TRUE(program.start());
}

// Run only as the child of the test below, in a process whose locale is C.
TEST_F(StartupTest, ChildUnderACLocaleShowsChineseDates) {
    if (qEnvironmentVariableIsEmpty("KELB_LOCALE_CHILD")) GTEST_SKIP() << "runs only as a child process";
    // Without this check the test could pass on a Chinese machine for the wrong reason: the system
    // locale, not start(), would supply the Chinese texts.
    ASSERT_EQ(QLocale::system().language(), QLocale::C) << "the machine's own locale is not Chinese";
    ASSERT_TRUE(program.start());
    EXPECT_EQ(QLocale().name(), "zh_CN");
    ui::DateEdit box;
    box.setDate(QDate(2026, 12, 26));
    box.show();
    box.showCalendar();
    ASSERT_TRUE(box.isCalendarVisible());
    QCalendarWidget* calendar = box.calendar();
    // These object names belong to the inner widgets of QCalendarWidget, which offers no public
    // access to them.
    auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    auto* year = calendar->findChild<QToolButton*>("qt_calendar_yearbutton");
    ASSERT_TRUE(month && year);
    // Lets the pending layout run, so that the x positions compared below are the final ones.
    QApplication::processEvents();
    EXPECT_EQ(year->text() + month->text(), "2026年12月");
    // The joined text above would read the same with the buttons swapped on screen, so their order
    // is checked by position.
    EXPECT_LT(year->x(), month->x()) << "the year comes first";
    QStringList days;
    auto* view = calendar->findChild<QAbstractItemView*>("qt_calendar_calendarview");
    ASSERT_TRUE(view);
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        // Row 0 of the calendar's model holds the weekday headings. Blank cells are passed over,
        // so only the names count, and they must begin with Monday.
        const QString day = view->model()->index(0, column).data().toString();
        if (!day.isEmpty()) days << day;
    }
    EXPECT_EQ(days, QStringList({"一", "二", "三", "四", "五", "六", "日"}));
    // The next page keeps the Chinese heading.
    calendar->showNextMonth();
    QApplication::processEvents();
    // From December the next page also changes the year, so both buttons had to be written anew.
    EXPECT_EQ(year->text() + month->text(), "2027年1月");
    // And so does a year typed into the year box, or left as it was.
    auto* yearEdit = calendar->findChild<QSpinBox*>("qt_calendar_yearedit");
    ASSERT_TRUE(yearEdit);
    // The first round really changes the year, from 2027 to 2025; the second types the year
    // already shown. The heading must be right in both, with the month still January.
    for (int typed : {2025, 2025}) {
        // A click on the year button puts the year box in its place; Return takes the value and
        // brings the button back.
        QTest::mouseClick(year, Qt::LeftButton);
        ASSERT_TRUE(yearEdit->isVisible());
        yearEdit->selectAll();
        QTest::keyClicks(yearEdit, QString::number(typed));
        QTest::keyClick(yearEdit, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(year->isVisible());
        EXPECT_EQ(year->text() + month->text(), "2025年1月");
    }
}

TEST_F(StartupTest, TheDatePickerReadsChineseUnderACLocale) {
    // The system locale comes from the environment a process starts with, so it is set for a child
    // instead of being changed here.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    env.insert("LC_ALL", "C.UTF-8");
    // LC_ALL outranks LANG, but LANGUAGE could still name another language for translations, so it
    // is taken out.
    env.remove("LANGUAGE");
    env.insert("KELB_LOCALE_CHILD", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=StartupTest.ChildUnderACLocaleShowsChineseDates"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // Exit code 0 alone proves little, since a skipped test gives it too. A skipped test is not
    // counted as passed, so this line shows that the child really ran its checks.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

TEST_F(StartupTest, NewcomerSignsInRenamesTheOrganisationAndFindsTheBackup) {
    // The fixed day decides the name of the backup checked at the end: 2024-03-15 gives
    // kelb240315.vqb.
    clock::setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(17, 30)));
    ASSERT_TRUE(program.start());
    EXPECT_EQ(QCoreApplication::applicationName(), "澄岭门诊收费管理系统");
    TLoginForm* login = program.login();
    EXPECT_TRUE(login->isVisible());
    ASSERT_TRUE(login->splash());
    EXPECT_TRUE(login->splash()->isVisible());
    EXPECT_EQ(login->ComboBox1->currentText(), kSuperUser);
    TmainForm* main = program.mainWindow();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->statusPanel(2)->text(), "本软件使用单位：");

    test::activate(login);
    type(login->Edit1, test::kInitialPassword);
    QTest::keyClick(login->Edit1, Qt::Key_Return);
    // The text after << is evaluated only on failure, so last() is not called while the list of
    // prompts is empty.
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->splash(), nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->windowTitle(), "澄岭门诊收费管理系统4.2版     用户名称：");
    EXPECT_EQ(main->statusPanel(1)->text(), " 操作人员：超级用户");
    EXPECT_EQ(main->statusPanel(2)->text(), " 本软件使用单位：");
    EXPECT_FALSE(main->statusPanel(0)->text().isEmpty()) << "the supplier's contact line";

    // The organisation form from the tool bar.
    modals.then<TuserinfoForm>([](TuserinfoForm& f) {
        test::activate(&f);
        type(f.Edit1, "澄岭社区门诊部");
        type(f.Edit2, "0571-1234567");
        click(f.BitBtn1);
    });
    // The handler must be waiting before this click, because the form has to be filled in and
    // closed by the time the next line asks whether it was handled.
    click(main->toolButton("用户信息"));
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(main->windowTitle(), "澄岭门诊收费管理系统4.2版     用户名称：澄岭社区门诊部");
    EXPECT_EQ(main->statusPanel(2)->text(), " 本软件使用单位：澄岭社区门诊部");
    // Read from the database, as the title and the status panel could show the new name without
    // its being stored.
    EXPECT_EQ(db.scalar("select [用户名称] from [用户信息]").toString(), "澄岭社区门诊部");

    // Exit: the question, then the backup and the end of the program.
    QSignalSpy ended(login, &TLoginForm::ended);
    prompts.answer(ui::Answer::Ok);
    click(main->toolButton("退出系统"));
    ASSERT_EQ(prompts.texts(), QStringList{"您确定退出本系统吗？"});
    EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Question);
    EXPECT_EQ(prompts.shown()[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(program.dataModule()->mainADOC.isOpen());
    ASSERT_EQ(backups(), QStringList{"kelb240315.vqb"});
    db::Connection copy;
    // The backup opens with the same key as the live database. Finding the new name inside shows
    // that the copy holds what was changed in this session.
    copy.open(backupFolder + "/kelb240315.vqb", InstallationSettings::load(paths::installationFile()).databaseKey);
    EXPECT_EQ(copy.scalar("select [用户名称] from [用户信息]").toString(), "澄岭社区门诊部");
}

TEST_F(StartupTest, CancelAtTheExitQuestionKeepsEverythingWorking) {
    startAndSignIn();
    TmainForm* main = program.mainWindow();
    prompts.answer(ui::Answer::Cancel);
    main->close(); // the close box
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(program.dataModule()->mainADOC.isOpen());
    EXPECT_TRUE(backups().isEmpty());

    // Still working: the menu's exit asks once more and this time ends the program.
    QSignalSpy ended(program.login(), &TLoginForm::ended);
    prompts.answer(ui::Answer::Ok);
    main->menuItem("N8")->trigger();
    // The list still holds the question answered with Cancel, as nothing cleared it, so two
    // entries mean one question for each attempt.
    EXPECT_EQ(prompts.texts(), QStringList({"您确定退出本系统吗？", "您确定退出本系统吗？"}));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(backups().size(), 1);
}

TEST_F(StartupTest, ClosingTheLoginBeforeSignInMakesNoBackup) {
    ASSERT_TRUE(program.start());
    QSignalSpy ended(program.login(), &TLoginForm::ended);
    click(program.login()->BitBtn2);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(program.dataModule()->mainADOC.isOpen());
    EXPECT_TRUE(prompts.shown().empty()) << "no exit question either";
    EXPECT_TRUE(backups().isEmpty());
    // Not only is there no backup file: the folder for backups was not created either.
    EXPECT_FALSE(QDir(backupFolder).exists());
}

TEST_F(StartupTest, InputMethodSettingReachesTheChineseBoxes) {
    {
        // The inner block matters: QSettings writes its file at the latest when it is destroyed,
        // so the value is on disk before start() reads it.
        QSettings ini(paths::iniFile(), QSettings::IniFormat);
        ini.setValue("kelb/Input", "fcitx5");
    }
    ASSERT_TRUE(program.start());
    auto* info = program.form<TuserinfoForm>();
    for (QLineEdit* box : {info->Edit1, info->Edit2, info->Edit3, info->Edit4, info->Edit5})
        EXPECT_EQ(box->property(ui::kImeNameProperty).toString(), "fcitx5") << box->objectName().toStdString();
    // Windows built when they open take the same start-up value on their name and note boxes only.
    TspxxszsForm goods;
    for (QLineEdit* box : {goods.Edit2, goods.Edit3, goods.Edit5, goods.Edit6})
        EXPECT_EQ(box->property(ui::kImeNameProperty).toString(), "fcitx5") << box->objectName().toStdString();
    // An invalid property means that it was never set, which is more than an empty name. Here it
    // shows that the box was left out.
    EXPECT_FALSE(goods.Edit1->property(ui::kImeNameProperty).isValid());
    TgzrysingleForm op;
    EXPECT_EQ(op.Edit1->property(ui::kImeNameProperty).toString(), "fcitx5");
    EXPECT_FALSE(op.Edit2->property(ui::kImeNameProperty).isValid());
}

TEST_F(StartupTest, NoSettingFileGivesNoInputMethod) {
    ASSERT_FALSE(QFile::exists(paths::iniFile()));
    ASSERT_TRUE(program.start());
    const QVariant name = program.form<TuserinfoForm>()->Edit1->property(ui::kImeNameProperty);
    // Valid but empty: the box was given the property all the same, only without a name in it.
    EXPECT_TRUE(name.isValid());
    EXPECT_TRUE(name.toString().isEmpty());
}

} // namespace
