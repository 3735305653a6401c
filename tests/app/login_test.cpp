// Signing in, shift change and password change, driven through the forms' controls.
#include "app/shell/changemm.h"
#include "app/shell/kelbdm.h"
#include "app/shell/login.h"
#include "app/shell/mainport.h"
#include "app/shell/openers.h"
#include "app/shell/relogin.h"
#include "platform/core/clock.h"
#include "platform/core/password.h"
#include "tests/support/testdb.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QInputMethodEvent>
#include <QTest>
#include <openssl/evp.h>

using namespace kelb;

namespace {

// Stands in for the main window and records what the forms tell it, so tests can check the calls
// without building the real one.
struct FakeMain : MainWindowPort {
    QString caption, orgPanel, operatorPanel;
    QStringList loaded;
    // The answer loadBackground gives; a test sets it to false to play a picture that cannot be
    // decoded.
    bool loadSucceeds = true;
    int shown = 0;
    void showOrganisation(const QString& org) override {
        // The caption is built by the program's own function, so the tests check its wording too.
        caption = mainWindowCaption(org);
        orgPanel = org;
    }
    void showOperator(const QString& name) override { operatorPanel = name; }
    bool loadBackground(const QString& file) override {
        // Recorded before the answer is given, so a failed load still counts as an attempt.
        loaded << file;
        return loadSucceeds;
    }
    void showMainWindow() override { ++shown; }
    QSize windowSize() const override { return {1024, 768}; }
};

using test::activate;
using test::type;

void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

class LoginTest : public test::ShellTest {
protected:
    // An opener set by a test captures that test's local variables by reference; left registered,
    // it would refer to variables that are gone.
    void TearDown() override { openers::clear(); }

    // Returns the raw stored text. A null and an empty value look the same here, so tests that
    // need the difference must set it themselves.
    QString stored(const QString& name) {
        return db.scalar("select [操作密码] from [操作人员] where [操作人员]=:n", {{"n", name}}).toString();
    }
    // Writes the value as given, without hashing, so that plain, damaged, older and null passwords
    // can be put in place.
    void setStored(const QString& name, const QVariant& value) {
        db.conn().exec("update [操作人员] set [操作密码]=:p where [操作人员]=:n", {{"p", value}, {"n", name}});
    }
    // A login form over the current operators, shown as at start-up, with a splash to be freed.
    std::unique_ptr<TLoginForm> makeLogin() {
        auto form = std::make_unique<TLoginForm>();
        form->setMainWindow(&main);
        auto splash = std::make_unique<QWidget>();
        // The watch is set before the splash is moved into the form, because the local pointer is
        // empty afterwards. From then on the form owns the widget.
        splashWatch = splash.get();
        splash->show();
        form->setSplash(std::move(splash));
        form->show();
        // Focus checks need an active window, so this follows show().
        activate(form.get());
        return form;
    }
    // The forms keep a pointer to this object. As a fixture member it outlives the forms that
    // tests create locally.
    FakeMain main;
    // Turns null when the widget is destroyed, which is how tests see that the splash is gone.
    QPointer<QWidget> splashWatch;
};

TEST_F(LoginTest, SuperUserSignsInAndTheMainWindowShowsOrganisationAndOperator) {
    db.conn().exec("update [用户信息] set [用户名称]='澄岭社区门诊部'");
    auto login = makeLogin();
    EXPECT_EQ(login->windowTitle(), "欢迎使用澄岭门诊收费管理系统");
    EXPECT_EQ(login->ComboBox1->currentText(), kSuperUser);
    // The name is set by the preselected entry, before a password has been typed.
    EXPECT_EQ(login->OperatorName, kSuperUser);

    type(login->Edit1, test::kInitialPassword);
    // The key goes to the password box, not to the button, so this also shows that Enter signs in.
    QTest::keyClick(login->Edit1, Qt::Key_Return); // the default button
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(splashWatch.isNull()) << "the splash is freed at sign-in";
    EXPECT_EQ(main.shown, 1);
    EXPECT_EQ(main.caption, "澄岭门诊收费管理系统4.2版     用户名称：澄岭社区门诊部");
    EXPECT_EQ(main.operatorPanel, kSuperUser);
    EXPECT_EQ(session().OrgName, "澄岭社区门诊部");
    EXPECT_EQ(session().OperatorName, kSuperUser);
    EXPECT_TRUE(main.loaded.isEmpty()) << "no picture stored";
}

TEST_F(LoginTest, ThePasswordBoxTakesTheFirstTypingWhenTheFormShows) {
    auto login = makeLogin();
    // A form remembers its focus widget even while inactive; the application has one only when a
    // window is active. Both are checked, and the second is an assertion because the typing below
    // needs a real target.
    EXPECT_EQ(login->focusWidget(), login->Edit1);
    ASSERT_EQ(QApplication::focusWidget(), login->Edit1);
    QTest::keyClicks(QApplication::focusWidget(), "abc");
    EXPECT_EQ(login->Edit1->text(), "abc");
    // Shown again after the focus went elsewhere: the password box again.
    login->hide();
    // Moves the remembered focus to the button while the form is hidden, so the final check passes
    // only if showing the form sets the focus anew.
    login->BitBtn2->setFocus();
    login->show();
    activate(login.get());
    EXPECT_EQ(login->focusWidget(), login->Edit1);
}

TEST_F(LoginTest, WrongPasswordIsRefusedAndNothingOpens) {
    db.addOperator("张三", "zs-pass");
    auto login = makeLogin();
    login->ComboBox1->setCurrentIndex(login->ComboBox1->findText("张三"));
    EXPECT_EQ(login->OperatorName, "张三");
    // Near misses: one character short, a blank before, a blank after, and nothing at all. The
    // blanks show that the typed text is compared without trimming.
    for (const QString& typed : {QString("zs-pas"), QString(" zs-pass"), QString("zs-pass "), QString()}) {
        // Keeps the message of the pass before out of this one's comparison.
        prompts.clear();
        type(login->Edit1, typed);
        click(login->BitBtn1);
        // An assertion, because the next lines call back(), which needs at least one prompt.
        ASSERT_EQ(prompts.texts(), QStringList{"您输入的密码不对，不能登录！"}) << typed.toStdString();
        EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Error);
        EXPECT_EQ(prompts.shown().back().caption, "提示信息");
        EXPECT_TRUE(login->Edit1->text().isEmpty());
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(main.shown, 0);
        // The splash goes only with a successful sign-in; a refusal leaves it for the next try.
        EXPECT_FALSE(splashWatch.isNull());
    }
    EXPECT_EQ(login->OperatorName, "张三");
}

TEST_F(LoginTest, OperatorListFollowsTheTableAndTheChoice) {
    db.addOperator("张三", "a");
    db.addOperator("李四", "b");
    auto login = makeLogin();
    QStringList items;
    for (int i = 0; i < login->ComboBox1->count(); ++i) items << login->ComboBox1->itemText(i);
    EXPECT_EQ(items, QStringList({kSuperUser, "张三", "李四"}));
    login->ComboBox1->setCurrentIndex(2);
    // Choosing an entry already changes the session's operator, before a password is checked, and
    // moves the focus to the password box.
    EXPECT_EQ(session().OperatorName, "李四");
    EXPECT_EQ(QApplication::focusWidget(), login->Edit1);
}

TEST_F(LoginTest, VanishedOperatorIsNotFoundAndTheNameIsKept) {
    db.addOperator("张三", "a");
    auto login = makeLogin();
    login->ComboBox1->setCurrentIndex(1);
    // The row is deleted after the list was filled, so the box still offers a name that the table
    // no longer has.
    db.conn().exec("delete from [操作人员] where [操作人员]='张三'");
    type(login->Edit1, "a");
    click(login->BitBtn1);
    EXPECT_EQ(prompts.texts(), QStringList{"查无此人！"});
    EXPECT_EQ(login->ComboBox1->currentIndex(), -1);
    // Clearing the selection fires the same change as a choice would; it must not replace the
    // operator's name with an empty one.
    EXPECT_EQ(login->OperatorName, "张三");
    EXPECT_EQ(main.shown, 0);
}

// Stored value, typed text, whether it signs in, whether the row is hashed afterwards.
struct StoredCase {
    const char* label;
    QVariant stored;
    QString typed;
    bool signsIn;
    // Refers to the current scheme: an older PBKDF2 value counts as not hashed until a sign-in
    // rewrites it.
    bool hashedAfter;
};

// A password as the earlier PBKDF2 scheme stored it.
QString pbkdf2Form(const QString& plain, int iterations) {
    // A fixed salt gives the same stored text on each run.
    const QByteArray salt(16, '\x21'), p = plain.toUtf8();
    unsigned char key[32];
    PKCS5_PBKDF2_HMAC(p.constData(), int(p.size()), reinterpret_cast<const unsigned char*>(salt.constData()), 16,
                      iterations, EVP_sha256(), 32, key);
    // The parts are scheme, iterations, salt and key, separated by dollar signs. The last two are
    // filled in by one call, so text from the salt cannot be taken for a placeholder.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key), 32).toBase64()));
}

TEST_F(LoginTest, StoredPasswordRules) {
    QString damaged = password::hash("abc");
    // After this change the value still looks like a hash, but password::isHashed must refuse it.
    // If the replaced text were absent, the value would stay a valid hash and the rows that use it
    // would fail.
    damaged.replace(",t=2,", ",t=1,");
    // A sign-in that succeeds leaves a current hash behind, whatever was stored before; a refused
    // one leaves the row alone. A value that looks like a hash but is damaged must not fall back
    // to a plain comparison, or typing the stored text itself would sign in. An empty stored
    // password matches empty typing, while a null matches nothing.
    const StoredCase cases[] = {
        {"an older PBKDF2 hash is rewritten", pbkdf2Form(" abc", 120000), " abc", true, true},
        {"an older PBKDF2 hash, wrong password", pbkdf2Form("abc", 120000), "abd", false, false},
        {"a PBKDF2 hash of one iteration never signs in", pbkdf2Form("abc", 1), "abc", false, false},
        {"a damaged hash never signs in", damaged, "abc", false, false},
        {"a damaged hash is no plain text", damaged, damaged, false, false},
        {"plain text migrates", QString("abc"), "abc", true, true},
        {"plain text with blanks must be typed with them", QString(" abc "), " abc ", true, true},
        {"plain text typed differently", QString("abc"), "abc ", false, false},
        {"plain text is case-sensitive", QString("abc"), "ABC", false, false},
        {"empty stored, empty typed", QString(""), "", true, true},
        {"missing value never signs in", QVariant(), "", false, false},
        {"hashed", password::hash("abc"), "abc", true, true},
        {"hashed, typed with a blank", password::hash("abc"), "abc ", false, true},
    };
    // The password given here does not matter, since each case overwrites it.
    db.addOperator("王五", "x");
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.label);
        setStored("王五", c.stored);
        prompts.clear();
        // The fake main window lives through the whole loop, so its count is reset for each case.
        main.shown = 0;
        auto login = makeLogin();
        login->ComboBox1->setCurrentIndex(login->ComboBox1->findText("王五"));
        type(login->Edit1, c.typed);
        click(login->BitBtn1);
        EXPECT_EQ(main.shown, c.signsIn ? 1 : 0);
        // A message appears exactly when the sign-in is refused.
        EXPECT_EQ(prompts.shown().empty(), c.signsIn) << prompts.last().toStdString();
        // Read after the click, so a rewrite made during the sign-in is visible.
        const QString after = stored("王五");
        EXPECT_EQ(password::isHashed(after), c.hashedAfter) << after.toStdString();
        if (c.signsIn) {
            // The migrated row still takes the same password, exactly as typed.
            EXPECT_EQ(password::check(after, c.typed), password::Match::Hashed);
        }
    }
}

TEST_F(LoginTest, BackgroundPictureIsLoadedOnlyWhenItsFileExists) {
    const QString picture = db.folder() + "/bg.png";
    QImage(40, 30, QImage::Format_RGB32).save(picture);
    const QString broken = db.folder() + "/broken.jpg";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but holds no image, which separates a missing picture from one that cannot
    // be decoded.
    f.write("not a picture");
    f.close();

    struct Case {
        QString path;
        bool loads;
        bool decodes;
    };
    for (const Case& c : {Case{picture, true, true}, Case{db.folder() + "/missing.png", false, false},
                          Case{broken, true, false}, Case{QString(), false, false}}) {
        SCOPED_TRACE(c.path.toStdString());
        db.conn().exec("update [用户信息] set [图片路径]=:p", {{"p", c.path}});
        // Assigns a fresh state to the same object, so its address, which the forms are given,
        // stays the same.
        main = FakeMain{};
        // The fake decodes nothing itself, so the case decides the result.
        main.loadSucceeds = c.decodes;
        auto login = makeLogin();
        type(login->Edit1, test::kInitialPassword);
        click(login->BitBtn1);
        // A missing file or an empty path must not reach the main window at all; the broken file
        // does reach it, and its failure is not reported to the user.
        EXPECT_EQ(main.loaded, c.loads ? QStringList{c.path} : QStringList{});
        EXPECT_EQ(main.shown, 1) << "the main window appears whatever the picture";
        EXPECT_TRUE(prompts.shown().empty());
    }
}

TEST_F(LoginTest, ExpiryWindowOpensAtLoginOnlyWhenTheListHasRows) {
    // The batches below are far ahead or near relative to this date: June 1 is 17 days away,
    // January 2026 well over a year.
    clock::setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
    db.addWarehouse("药房");
    db.addGoods("0001", "阿莫西林");
    int windows = 0;
    // Counts the openings in place of a real window.
    openers::set("ShowExpiryWindow", [&] { ++windows; });

    db.addBatch("0001", "B1", "药房", "2026-01", 10); // far ahead
    auto login = makeLogin();
    type(login->Edit1, test::kInitialPassword);
    click(login->BitBtn1);
    EXPECT_EQ(login->lastExpiryRows(), 0);
    EXPECT_EQ(windows, 0);

    db.addBatch("0001", "B2", "药房", "2024-06", 3); // within 30 days
    // A second sign-in shows that the list is built again each time: the new batch is found, and
    // the far one still stays out.
    auto again = makeLogin();
    type(again->Edit1, test::kInitialPassword);
    click(again->BitBtn1);
    EXPECT_EQ(again->lastExpiryRows(), 1);
    EXPECT_EQ(db.count("药品过期查询"), 1);
    EXPECT_EQ(windows, 1);
}

TEST_F(LoginTest, ClosingTheFormClosesTheConnectionAndEndsTheProgram) {
    auto login = makeLogin();
    // The spy must be connected before the click, or the signal would be missed.
    QSignalSpy ended(login.get(), &TLoginForm::ended);
    click(login->BitBtn2);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(db.dm().mainADOC.isOpen());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(main.shown, 0);
}

// Shift change ----------------------------------------------------------------------------------------

class ShiftTest : public LoginTest {
protected:
    // The initial super user plus these two make three operators. 张三 is on duty, so a test can
    // tell a takeover from a refusal by the session's name.
    void SetUp() override {
        db.addOperator("张三", "zs");
        db.addOperator("李四", "ls");
        session().OperatorName = "张三";
        form.setMainWindow(&main);
    }
    // One form serves every opening within a test, so state left over from the last opening can
    // show.
    TreloginForm form;
};

TEST_F(ShiftTest, AnotherOperatorTakesOver) {
    // The script is queued before prepareAndShow, because it has to act while the dialog is open.
    modals.then<TreloginForm>([&](TreloginForm& f) {
        activate(&f);
        // The first entry is the super user, not 张三 who is on duty; the selection does not follow
        // the session.
        EXPECT_EQ(f.ComboBox1->currentIndex(), 0) << "the first operator is preselected";
        EXPECT_EQ(f.ComboBox1->count(), 3);
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("李四"));
        type(f.Edit1, "ls");
        click(f.BitBtn1);
        EXPECT_FALSE(f.isVisible());
    });
    form.prepareAndShow();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(session().OperatorName, "李四");
    EXPECT_EQ(main.operatorPanel, "李四");
    EXPECT_TRUE(main.caption.isEmpty()) << "nothing else changes";
}

TEST_F(ShiftTest, OpensWithTheFocusOnTheOperatorListEachTime) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        modals.then<TreloginForm>([&](TreloginForm& f) {
            EXPECT_EQ(f.focusWidget(), f.ComboBox1);
            // Leaves the focus somewhere else before closing, so the second opening has to set it
            // again.
            f.BitBtn2->setFocus();
            f.reject();
        });
        form.prepareAndShow();
        // Shows that the script really ran; otherwise the expectations inside it would be skipped
        // without a failure.
        EXPECT_TRUE(modals.done());
    }
}

TEST_F(ShiftTest, RefusalsKeepThePreviousOperator) {
    modals.then<TreloginForm>([&](TreloginForm& f) {
        activate(&f);
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("李四"));
        // This is the password of 张三, who is on duty. It must be refused, because the check is
        // made against the chosen operator.
        type(f.Edit1, "zs");
        click(f.BitBtn1);
        EXPECT_EQ(prompts.last(), "输入的密码不正确，不能换班登录！");
        EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Error);
        EXPECT_TRUE(f.Edit1->text().isEmpty());
        EXPECT_TRUE(f.isVisible());

        // The row goes while the dialog is open, so the next press must look the operator up again
        // rather than use what it read earlier.
        db.conn().exec("delete from [操作人员] where [操作人员]='李四'");
        type(f.Edit1, "ls");
        click(f.BitBtn1);
        EXPECT_EQ(prompts.last(), "查无此人！");
        EXPECT_EQ(f.ComboBox1->currentIndex(), -1);
        click(f.BitBtn2);
    });
    form.prepareAndShow();
    EXPECT_EQ(prompts.shown().size(), 2u);
    // Unlike in the sign-in form, choosing a name here does not touch the session; it changes
    // after the password has been accepted.
    EXPECT_EQ(session().OperatorName, "张三");
    EXPECT_TRUE(main.operatorPanel.isEmpty());
}

TEST_F(ShiftTest, PlainTextPasswordIsMigratedOnShiftChange) {
    // Replaces the stored password with plain text, which the shift change must accept once and
    // then store as a hash.
    setStored("李四", QString("old"));
    modals.then<TreloginForm>([&](TreloginForm& f) {
        activate(&f);
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("李四"));
        type(f.Edit1, "old");
        click(f.BitBtn1);
    });
    form.prepareAndShow();
    EXPECT_EQ(session().OperatorName, "李四");
    EXPECT_TRUE(password::isHashed(stored("李四")));
    EXPECT_EQ(password::check(stored("李四"), "old"), password::Match::Hashed);
}

// Password change -------------------------------------------------------------------------------------

class PasswordChangeTest : public LoginTest {
protected:
    void SetUp() override {
        db.addOperator("张三", "zs");
        session().OperatorName = "张三";
    }
    // Fills the three boxes, presses 确定 and leaves the dialog with 取消 if it is still open.
    void change(const QString& old, const QString& fresh, const QString& again,
                const std::function<void(TchangemmForm&)>& check = {}) {
        // Queues the whole exchange for the dialog that prepareAndShow opens below.
        modals.then<TchangemmForm>([&](TchangemmForm& f) {
            activate(&f);
            EXPECT_EQ(f.OperatorName, "张三");
            // The same form may have been used before, so passwords from an earlier opening must
            // be gone.
            EXPECT_TRUE(f.Edit1->text().isEmpty() && f.Edit2->text().isEmpty() && f.Edit3->text().isEmpty());
            type(f.Edit1, old);
            type(f.Edit2, fresh);
            type(f.Edit3, again);
            click(f.BitBtn1);
            // Runs right after the press and before the dialog is closed, so it sees the focus,
            // the texts and the visibility that the press left.
            if (check) check(f);
            // A successful change has already closed the dialog; a refused one would keep it open
            // and the test waiting.
            if (f.isVisible()) click(f.BitBtn2);
        });
        form.prepareAndShow();
    }
    TchangemmForm form;
};

TEST_F(PasswordChangeTest, OpensWithTheFocusInTheOldPasswordEachTime) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        modals.then<TchangemmForm>([&](TchangemmForm& f) {
            EXPECT_EQ(f.focusWidget(), f.Edit1);
            // Moves the focus away, as the second opening must bring it back to the old password.
            f.BitBtn2->setFocus();
            f.reject();
        });
        form.prepareAndShow();
        EXPECT_TRUE(modals.done());
    }
}

TEST_F(PasswordChangeTest, EachRefusalLeavesThePasswordAsItWas) {
    // The stored text itself is kept for comparison, so even a rewrite of the same password would
    // be noticed.
    const QString before = stored("张三");
    struct Case {
        QString old, fresh, again, message;
        std::function<void(TchangemmForm&)> check;
    };
    // The old password is checked exactly as typed, so "zs " fails. The new one is trimmed before
    // the test for emptiness, so three blanks count as empty. Each refusal puts the focus where
    // typing has to resume, and differing new passwords clear both new boxes but keep the old one.
    const Case cases[] = {
        {"zz", "new", "new", "原密码不正确，不能更改密码！",
         [](TchangemmForm& f) {
             EXPECT_TRUE(f.Edit1->text().isEmpty());
             EXPECT_EQ(QApplication::focusWidget(), f.Edit1);
         }},
        {"zs ", "new", "new", "原密码不正确，不能更改密码！", {}},
        {"zs", "   ", "   ", "操作密码不能为空！",
         [](TchangemmForm& f) { EXPECT_EQ(QApplication::focusWidget(), f.Edit2); }},
        {"zs", "new1", "new2", "两次密码不同,请重新输入！",
         [](TchangemmForm& f) {
             EXPECT_TRUE(f.Edit2->text().isEmpty());
             EXPECT_TRUE(f.Edit3->text().isEmpty());
             EXPECT_EQ(f.Edit1->text(), "zs");
             EXPECT_EQ(QApplication::focusWidget(), f.Edit2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompts.clear();
        // The wrapper makes the checks common to all refusals first, then those of the case, if it
        // has any.
        change(c.old, c.fresh, c.again, [&](TchangemmForm& f) {
            EXPECT_EQ(prompts.texts(), QStringList{c.message});
            EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Error);
            EXPECT_TRUE(f.isVisible());
            if (c.check) c.check(f);
        });
        EXPECT_EQ(stored("张三"), before);
    }
}

TEST_F(PasswordChangeTest, NewPasswordIsStoredHashedAndTrimmed) {
    // The two entries differ in their blanks but are equal once trimmed, so the comparison is made
    // after trimming.
    change("zs", "  neu pass ", "neu pass  ", [&](TchangemmForm& f) { EXPECT_FALSE(f.isVisible()); });
    EXPECT_TRUE(prompts.shown().empty()) << "no message confirms the change";
    const QString after = stored("张三");
    EXPECT_TRUE(password::isHashed(after));
    EXPECT_EQ(password::check(after, "neu pass"), password::Match::Hashed);
    // The check itself does not trim: signing in with the blanks typed here would fail, and "neu
    // pass" is what must be entered from now on.
    EXPECT_EQ(password::check(after, "  neu pass "), password::Match::No);
    EXPECT_EQ(password::check(after, "zs"), password::Match::No);
}

TEST_F(PasswordChangeTest, OperatorWithoutARowCannotChange) {
    db.conn().exec("delete from [操作人员] where [操作人员]='张三'");
    change("zs", "new", "new");
    // A missing row gives the same message as a wrong old password, so this dialog has no separate
    // answer for an unknown operator.
    EXPECT_EQ(prompts.texts(), QStringList{"原密码不正确，不能更改密码！"});
    // The row left is the super user's; the refused change must not insert a new one for 张三.
    EXPECT_EQ(db.count("操作人员"), 1);
}

} // namespace
