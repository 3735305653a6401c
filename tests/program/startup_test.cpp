// Start-up and exit of the whole program: the road a newcomer takes from the first start to the backup.
#include "app/shell/autobackup.h"
#include "app/shell/kelbdm.h"
#include "app/shell/splash.h"
#include "app/shell/gzrysingle.h"
#include "app/shell/userinfo.h"
#include "reference/spxxszs.h"
#include "platform/core/clock.h"
#include "platform/ui/inputmethod.h"
#include "tests/program/drive.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>

using namespace kelb;
using test::click;
using test::type;

namespace {

class StartupTest : public test::ProgramTest {
protected:
    bool anyWindowVisible() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) return true;
        return false;
    }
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
    auto chinese = [](const QString& text) {
        for (QChar c : text)
            if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) return true;
        return false;
    };
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(program.qtTranslationLoaded());
    for (auto [context, text] : {std::pair{"QFileDialog", "Look in:"}, std::pair{"QFileDialog", "File &name:"},
                                 std::pair{"QPrintDialog", "Print"}, std::pair{"QPlatformTheme", "Cancel"}}) {
        SCOPED_TRACE(text);
        const QString shown = QCoreApplication::translate(context, text);
        EXPECT_TRUE(chinese(shown)) << shown.toStdString();
    }
}

TEST_F(StartupTest, MissingDatabaseShowsTheEnginesErrorAndNoLogin) {
    db.dm().closeDatabase();
    ASSERT_TRUE(QFile::remove(paths::databaseFile()));
    const QString expected = engineError("whatever");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_FALSE(program.start());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last(), expected);
    EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
    EXPECT_EQ(program.login(), nullptr);
    EXPECT_EQ(program.mainWindow(), nullptr);
    EXPECT_FALSE(anyWindowVisible()) << "not even the splash stays";
}

TEST_F(StartupTest, WrongKeyShowsTheEnginesErrorAndNoLogin) {
    InstallationSettings s = InstallationSettings::load(paths::installationFile());
    s.databaseKey = "wrongwrong12";
    ASSERT_TRUE(s.save(paths::installationFile()));
    const QString expected = engineError(s.databaseKey);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_FALSE(program.start());
    EXPECT_EQ(prompts.texts(), QStringList{expected});
    EXPECT_EQ(program.login(), nullptr);
    EXPECT_FALSE(program.dataModule()->mainADOC.isOpen());
    EXPECT_FALSE(anyWindowVisible());
}

TEST_F(StartupTest, NewcomerSignsInRenamesTheOrganisationAndFindsTheBackup) {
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
    click(main->toolButton("用户信息"));
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(main->windowTitle(), "澄岭门诊收费管理系统4.2版     用户名称：澄岭社区门诊部");
    EXPECT_EQ(main->statusPanel(2)->text(), " 本软件使用单位：澄岭社区门诊部");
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
    EXPECT_FALSE(QDir(backupFolder).exists());
}

TEST_F(StartupTest, InputMethodSettingReachesTheChineseBoxes) {
    {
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
    EXPECT_FALSE(goods.Edit1->property(ui::kImeNameProperty).isValid());
    TgzrysingleForm op;
    EXPECT_EQ(op.Edit1->property(ui::kImeNameProperty).toString(), "fcitx5");
    EXPECT_FALSE(op.Edit2->property(ui::kImeNameProperty).isValid());
}

TEST_F(StartupTest, NoSettingFileGivesNoInputMethod) {
    ASSERT_FALSE(QFile::exists(paths::iniFile()));
    ASSERT_TRUE(program.start());
    const QVariant name = program.form<TuserinfoForm>()->Edit1->property(ui::kImeNameProperty);
    EXPECT_TRUE(name.isValid());
    EXPECT_TRUE(name.toString().isEmpty());
}

} // namespace
