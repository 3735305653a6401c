#pragma once
// Driving the running program as a person would: a fresh installation, the program started on it, and
// helpers that click, type and pick side-bar items.
#include "app/program/mainform.h"
#include "app/program/startup.h"
#include "app/shell/login.h"
#include "app/shell/openers.h"
#include "platform/core/installation.h"
#include "platform/core/paths.h"
#include "platform/ui/outlookbar.h"
#include "tests/support/testdb.h"
#include "tests/support/typing.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace kelb::test {

inline void click(QAbstractButton* b) {
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Opens the item's group on the side bar and clicks the item.
inline void clickSideItem(TmainForm& main, const QString& group, const QString& item) {
    ui::OutlookBar* bar = main.fcOutlookBar1;
    QTest::mouseClick(bar->groupButton(group), Qt::LeftButton);
    QListWidget* list = bar->groupList(group);
    QListWidgetItem* it = bar->findItem(group, item);
    ASSERT_TRUE(it) << item.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(it).center());
}

// A fresh installation with its automatic backup folder inside it, and the program on it.
class ProgramTest : public ShellTest {
protected:
    void SetUp() override {
        backupFolder = db.folder() + "/hqbak";
        InstallationSettings s = InstallationSettings::load(paths::installationFile());
        s.autoBackupFolder = backupFolder;
        ASSERT_TRUE(s.save(paths::installationFile()));
    }
    void TearDown() override { openers::clear(); }

    // Starts the program and signs in from the login form.
    void startAndSignIn(const QString& name = kSuperUser, const QString& password = kInitialPassword) {
        ASSERT_TRUE(program.start());
        TLoginForm* login = program.login();
        activate(login);
        login->ComboBox1->setCurrentIndex(login->ComboBox1->findText(name));
        type(login->Edit1, password);
        click(login->BitBtn1);
        ASSERT_TRUE(program.mainWindow()->isVisible()) << prompts.last().toStdString();
    }
    QStringList backups() const { return QDir(backupFolder).entryList({"*.vqb"}, QDir::Files); }

    QString backupFolder;
    Program program{*qApp};
};

} // namespace kelb::test
