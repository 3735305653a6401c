// The permission gate: who is refused which function, and with what message.
#include "app/shell/permission.h"
#include "app/shell/session.h"
#include "schema/catalogue.h"
#include "tests/support/testdb.h"

using namespace kelb;

namespace {

// Db and prompts come from ShellTest. CheckPermission gets no operator, so the gate judges whoever
// db.signIn signed in last, and each test has to sign someone in before it calls passes.
class PermissionTest : public test::ShellTest {
protected:
    // True when the gate lets the function through; the prompts record what a refusal showed.
    bool passes(const QString& function) {
        // Only ui::Abort counts as a refusal. Another exception, such as a database error, leaves
        // passes and fails the test.
        try {
            CheckPermission(function);
            return true;
        } catch (const ui::Abort&) {
            return false;
        }
    }
};

TEST_F(PermissionTest, DeniedFunctionIsRefusedWithItsMessage) {
    db.addOperator("张三", "a", {"挂号收费", "药品库存报警", "操作权限"});
    db.signIn("张三");
    struct Case {
        QString function;
        bool passes;
        QString message;
    };
    // The texts are compared whole because they follow no single pattern: the first says 你 where
    // the others say 您, and the third ends in 设置 instead of 操作. The last two functions were not
    // given to addOperator, so they must pass.
    const Case cases[] = {
        {"挂号收费", false, "对不起，你无权进行挂号收费操作！"},
        {"药品库存报警", false, "对不起，您无权进行药品库存报警操作！"},
        {"操作权限", false, "对不起，您无权进行操作权限设置！"},
        {"明细划价收费", true, {}},
        {"药品批发零售", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function.toStdString());
        prompts.clear();
        EXPECT_EQ(passes(c.function), c.passes);
        if (c.passes) {
            EXPECT_TRUE(prompts.shown().empty());
            continue;
        }
        // ASSERT ends the test here on an empty list, before shown()[0] is read.
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].text, c.message);
        EXPECT_EQ(prompts.shown()[0].caption, "提示信息");
        EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
        EXPECT_EQ(prompts.shown()[0].buttons, ui::Buttons::Ok);
    }
}

TEST_F(PermissionTest, EveryGuardedFunctionIsRefusedByItsOwnName) {
    QStringList all;
    // With every function denied at once, a refusal alone would not show which one was checked.
    // The comparison with f.refusal does.
    for (const auto& f : schema::guardedFunctions()) all << f.name;
    db.addOperator("李四", "b", all);
    db.signIn("李四");
    for (const auto& f : schema::guardedFunctions()) {
        prompts.clear();
        EXPECT_FALSE(passes(f.name)) << f.name.toStdString();
        EXPECT_EQ(prompts.last(), f.refusal);
    }
}

TEST_F(PermissionTest, SuperUserAndMissingRowsPass) {
    // Rows that would deny the super user are never looked at.
    db.insert("工作人员操作权限",
              {{"操作人员", kSuperUser}, {"系统功能类别", "门诊管理"}, {"系统功能名称", "挂号收费"}, {"操作权限", 0}});
    db.signIn(kSuperUser);
    EXPECT_TRUE(passes("挂号收费"));

    db.addOperator("王五", "c", {"挂号收费"});
    // Deleting the row is not the same as denying it: the row addOperator made refuses, no row
    // lets through.
    db.conn().exec("delete from [工作人员操作权限] where [操作人员]='王五' and [系统功能名称]='挂号收费'");
    db.signIn("王五");
    EXPECT_TRUE(passes("挂号收费")) << "a function without a row is not refused";
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PermissionTest, RightsAreReadFromTheDatabaseEachTime) {
    // The apostrophe would end a quoted SQL literal early, so this name also checks that the
    // gate's lookup copes with it.
    db.addOperator("O'Neil", "d", {"数据备份"});
    db.signIn("O'Neil");
    EXPECT_FALSE(passes("数据备份"));
    // No new sign-in follows, so a right remembered from signIn or from the first check would
    // still refuse below.
    db.conn().exec("update [工作人员操作权限] set [操作权限]=1 where [操作人员]=:n", {{"n", "O'Neil"}});
    EXPECT_TRUE(passes("数据备份"));
    // Another operator's denial does not reach this one.
    db.addOperator("赵六", "e", {"仓库设置"});
    EXPECT_TRUE(passes("仓库设置"));
}

TEST_F(PermissionTest, UnknownRightIsNotAGrant) {
    db.addOperator("孙七", "f");
    // NULL is neither 0 nor 1. The row exists, so the rule for a function without a row does not
    // apply, and the answer must be a refusal.
    db.conn().exec("update [工作人员操作权限] set [操作权限]=NULL where [操作人员]='孙七' and [系统功能名称]='客户设置'");
    db.signIn("孙七");
    EXPECT_FALSE(passes("客户设置"));
    EXPECT_EQ(prompts.last(), "对不起，您无权进行客户设置！");
}

} // namespace
