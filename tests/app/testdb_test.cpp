// The test fixture itself: each test gets its own installation and the scripts see what the code shows.
#include "app/shell/session.h"
#include "platform/core/paths.h"
#include "tests/support/testdb.h"

#include <QDialog>
#include <QFile>

using namespace kelb;

// Adds nothing to ShellTest and only gives these tests a suite name.
class FixtureTest : public test::ShellTest {};

TEST_F(FixtureTest, FreshInstallationIsOpenAndSignedIn) {
    EXPECT_TRUE(QFile::exists(paths::databaseFile()));
    // The path must lie in this test's own folder, or tests would write into each other's data.
    EXPECT_TRUE(paths::databaseFile().startsWith(db.folder()));
    EXPECT_EQ(session().OperatorName, kSuperUser);
    EXPECT_EQ(db.count("操作人员"), 1);
    db.addWarehouse("药房");
    db.addGoods("0001", "阿莫西林");
    db.addBatch("0001", "B1", "药房", "2027-01", 5);
    // The addBatch call passes only the code 0001, so the name found here must come from the goods
    // row added before it.
    EXPECT_EQ(db.scalar("select [商品名称] from [批号库存]").toString(), "阿莫西林");
    EXPECT_THROW(db.insert("商品信息", {{"没有这列", 1}}), std::invalid_argument);
}

TEST_F(FixtureTest, PromptScriptRecordsAndAnswers) {
    // A notice needs no queued answer, while the confirm below takes the Ok queued for it.
    ui::notice("已保存");
    prompts.answer(ui::Answer::Ok);
    EXPECT_TRUE(ui::confirm("删除吗？"));
    EXPECT_EQ(prompts.texts(), QStringList({"已保存", "删除吗？"}));
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Question);
    EXPECT_THROW(ui::refuse("不行"), ui::Abort);
    EXPECT_EQ(prompts.last(), "不行");
}

TEST_F(FixtureTest, ModalScriptActsOnWindowsInOrder) {
    QDialog outer, inner;
    modals.then<QDialog>([&](QDialog& d) {
        EXPECT_EQ(&d, &outer);
        EXPECT_TRUE(d.isVisible());
        // The inner dialog opens while the outer step is still running, so it must get the second
        // step.
        EXPECT_EQ(ui::showModal(inner), QDialog::Accepted);
        d.done(7);
    });
    modals.then<QDialog>([&](QDialog& d) { d.accept(); });
    EXPECT_EQ(ui::showModal(outer), 7);
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(outer.isVisible());
}
