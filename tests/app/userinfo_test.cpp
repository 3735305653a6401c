// The organisation form: filled from 用户信息, saved trimmed, the main window told.
#include "app/shell/mainport.h"
#include "app/shell/userinfo.h"
#include "tests/support/testdb.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QInputMethodEvent>
#include <QTest>

using namespace kelb;

namespace {

// Stands in for the main window and keeps what showOrganisation was given. The caption is built
// with mainWindowCaption, so tests can compare the full title. While both strings are empty, no
// organisation name has been reported.
struct FakeMain : MainWindowPort {
    QString caption, org;
    void showOrganisation(const QString& o) override {
        caption = mainWindowCaption(o);
        org = o;
    }
    void showOperator(const QString&) override {}
    bool loadBackground(const QString&) override { return true; }
    void showMainWindow() override {}
    QSize windowSize() const override { return {1024, 768}; }
};

using test::activate;
using test::type;

class UserinfoTest : public test::ShellTest {
protected:
    // Gives every column the tests look at a known value. The picture path has no box in the form,
    // so a save must leave it as it is.
    void SetUp() override {
        db.conn().exec("update [用户信息] set [用户名称]='旧门诊',[联系电话]='0571-1',[电子邮箱]='a@b.cn',"
                       "[公司网址]='www.a.cn',[联系地址]='老街1号',[图片路径]='/p/bg.jpg'");
        form.setMainWindow(&main);
    }
    // Returns the first row with its columns in table order, because of select *. Expected lists
    // must follow that order, and the table must hold a row.
    QVariantList row() {
        db::Dataset ds(db.conn(), "u", "select * from [用户信息]");
        ds.open();
        QVariantList out;
        for (int i = 0; i < ds.fields().size(); ++i) out << ds.value(0, i);
        return out;
    }
    TuserinfoForm form;
    FakeMain main;
};

TEST_F(UserinfoTest, OpensWithTheStoredValues) {
    modals.then<TuserinfoForm>([](TuserinfoForm& f) {
        activate(&f);
        EXPECT_EQ(f.windowTitle(), "用户信息设置");
        EXPECT_EQ(QStringList({f.Edit1->text(), f.Edit2->text(), f.Edit3->text(), f.Edit4->text(), f.Edit5->text()}),
                  QStringList({"旧门诊", "0571-1", "a@b.cn", "www.a.cn", "老街1号"}));
        // Enter moves on to the next box.
        f.Edit1->setFocus();
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.Edit2);
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    });
    // The queued step runs inside this call, so the checks below see the state after the dialog
    // has closed.
    form.prepareAndShow();
    EXPECT_TRUE(main.caption.isEmpty()) << "取消 changes nothing";
}

TEST_F(UserinfoTest, SavesTrimmedValuesAndRenamesTheMainWindow) {
    modals.then<TuserinfoForm>([](TuserinfoForm& f) {
        activate(&f);
        type(f.Edit1, "  澄岭社区门诊部 ");
        type(f.Edit2, " 0571-8888 ");
        // Only the name is required: an empty mail address is saved as empty text.
        type(f.Edit3, "");
        type(f.Edit4, "www.example.com");
        type(f.Edit5, " 新街2号");
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    form.prepareAndShow();
    EXPECT_TRUE(prompts.shown().empty());
    // The blanks around the name, telephone and address are gone, and the picture path set in
    // SetUp is still there.
    EXPECT_EQ(row(), QVariantList({"澄岭社区门诊部", "0571-8888", "", "www.example.com", "新街2号", "/p/bg.jpg"}));
    // A saved name has to reach three places besides the table: the form, the session and the main
    // window.
    EXPECT_EQ(form.OrgName, "澄岭社区门诊部");
    EXPECT_EQ(session().OrgName, "澄岭社区门诊部");
    EXPECT_EQ(main.caption, "澄岭门诊收费管理系统4.2版     用户名称：澄岭社区门诊部");
}

TEST_F(UserinfoTest, EmptyNameIsRefusedAndNothingIsWritten) {
    session().OrgName = "旧门诊";
    const QVariantList before = row();
    modals.then<TuserinfoForm>([&](TuserinfoForm& f) {
        activate(&f);
        // Three blanks are empty once trimmed. The valid change to 999 in the next box would show
        // up in row() if part of the form were written.
        type(f.Edit1, "   ");
        type(f.Edit2, "999");
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        // These checks belong inside the step, because the dialog must still be open with the
        // focus back on the name box.
        EXPECT_EQ(prompts.texts(), QStringList{"用户名称不能为空！"});
        EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f.Edit1);
        // The refusal keeps the dialog open, so the step has to cancel it or showModal would not
        // return.
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    });
    form.prepareAndShow();
    EXPECT_EQ(row(), before);
    EXPECT_EQ(session().OrgName, "旧门诊");
    EXPECT_TRUE(main.caption.isEmpty());
}

} // namespace
