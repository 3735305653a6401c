// The goods dialogs both stock documents share: the warehouse's goods lists with their search and
// category filters, the staging table and the line dialog's quantity check.
#include "app/shell/bcxw.h"
#include "inventory/bsby.h"
#include "inventory/bsbyzjsp.h"
#include "platform/core/clock.h"
#include "tests/inventory/fixture.h"
#include "tests/support/typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

class GoodsDialogs : public ShellTest {
protected:
    void SetUp() override {
        addCatalogue(db); // 0001..0005 in categories; only some are stocked below
        db.addWarehouse("西药库");
        db.addWarehouse("门诊药房");
        stock(db, "0001", "西药库", "A1", "2026-01", 5);
        stock(db, "0002", "西药库", "T1", "2026-02", 2);
        stock(db, "0004", "西药库", "L1", "2026-03", 1); // disabled goods are offered too
        stock(db, "0005", "门诊药房", "G1", "2026-04", 9);
        db.conn().exec("update [商品库存] set [数量]=-2 where [商品编号]='0004'"); // a negative row is listed
        form = std::make_unique<TbsbyForm>();
        form->prepare();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        choose(form->ComboBox2, "西药库");
    }
    std::unique_ptr<TbsbyForm> form;
};

TEST_F(GoodsDialogs, TheListsShowTheWarehousesGoodsAndFilterByTextAndCategory) {
    modals.then<TbsbyzjspForm>([](TbsbyzjspForm& d) {
        EXPECT_EQ(column(d.ADOQ_spqdwjck, "商品编号"), QStringList({"0001", "0002", "0004"}));
        EXPECT_EQ(column(d.ADOQ_spqdwjck, "库存数"), QStringList({"5", "2", "-2"}));
        EXPECT_EQ(d.ADOQ_spqdwjck.fields(),
                  QStringList({"商品编号", "商品名称", "简拼", "单位", "规格", "库存数"}));
        EXPECT_EQ(d.ADOQ_splbwjck.fields().last(), "类别编号");
        EXPECT_TRUE(d.DBGrid1->isColumnHidden(2));
        EXPECT_TRUE(d.DBGrid2->isColumnHidden(6));
        EXPECT_TRUE(d.DBGrid3->isColumnHidden(0));
        EXPECT_TRUE(d.DBGrid3->isColumnHidden(8));
        EXPECT_EQ(d.TreeView1->topLevelItem(0)->text(0), "所有类别");

        // The search filters both lists by code, name or initials.
        typeInto(d.Edit1, "tb");
        EXPECT_EQ(column(d.ADOQ_spqdwjck, "商品编号"), QStringList({"0002"}));
        EXPECT_EQ(column(d.ADOQ_splbwjck, "商品编号"), QStringList({"0002"}));
        // A leaf replaces the text filter on 商品列表 only; the root shows it all again.
        d.PageControl1->setCurrentIndex(1);
        clickNode(d.TreeView1, findNode(d.TreeView1, "中成药"));
        EXPECT_EQ(column(d.ADOQ_splbwjck, "商品编号"), QStringList({"0004"}));
        clickNode(d.TreeView1, findNode(d.TreeView1, "抗生素")); // has children: nothing changes
        EXPECT_EQ(column(d.ADOQ_splbwjck, "商品编号"), QStringList({"0004"}));
        clickNode(d.TreeView1, findNode(d.TreeView1, "所有类别"));
        EXPECT_EQ(column(d.ADOQ_splbwjck, "商品编号"), QStringList({"0001", "0002", "0004"}));
        EXPECT_EQ(column(d.ADOQ_spqdwjck, "商品编号"), QStringList({"0002"}));
        d.reject(); // the close box: nothing staged is copied, the lists close unfiltered
        EXPECT_FALSE(d.ADOQ_spqdwjck.isOpen());
        EXPECT_FALSE(d.ADOQ_spqdwjck.filter().has_value());
    });
    click(form->BitBtn1);
    EXPECT_TRUE(modals.done());
}

TEST_F(GoodsDialogs, StagedRowsCarryTheirRemarkAndDeletingRenumbers) {
    form->ComboBox1->setCurrentIndex(1); // surplus: the captions follow
    modals.then<TbsbyzjspForm>([this](TbsbyzjspForm& d) {
        EXPECT_EQ(d.windowTitle(), "增加商品（商品报溢）");
        EXPECT_EQ(d.Edit1->text(), "");
        for (const char* remark : {"一", "二", "三"})
            modals.then<TbsbyxgspForm>([remark](TbsbyxgspForm& l) {
                EXPECT_EQ(l.windowTitle(), "商品信息（商品报溢）");
                EXPECT_EQ(l.Edit1->text(), "1");
                EXPECT_EQ(l.Edit3->text(), "");
                l.Edit3->setText(QString::fromUtf8(remark));
                click(l.BitBtn1);
            });
        for (int i = 0; i < 3; ++i)
            doubleClickCell(d.DBGrid1, 0);
        EXPECT_EQ(column(d.ADODS_tmpxzbsd, "备注"), QStringList({"一", "二", "三"}));
        d.ADODS_tmpxzbsd.setCurrentRow(0);
        prompts.answer(ui::Answer::Cancel).answer(ui::Answer::Ok);
        click(d.BitBtn3);
        EXPECT_EQ(d.ADODS_tmpxzbsd.recordCount(), 3);
        click(d.BitBtn3);
        EXPECT_EQ(column(d.ADODS_tmpxzbsd, "序号"), QStringList({"1", "2"}));
        EXPECT_EQ(column(d.ADODS_tmpxzbsd, "备注"), QStringList({"二", "三"}));
        // A quantity that does not read as a number is refused before anything is written.
        d.ADODS_tmpxzbsd.setCurrentRow(1);
        modals.then<TbsbyxgspForm>([](TbsbyxgspForm& l) {
            EXPECT_EQ(l.windowTitle(), "修改商品信息");
            EXPECT_EQ(l.Label17->text(), "15"); // the goods' total stock
            EXPECT_EQ(l.Edit3->text(), "三");
            l.Edit1->setText(".");
            click(l.BitBtn1);
            EXPECT_TRUE(l.isVisible());
            l.Edit1->clear(); // an empty box counts as 0
            click(l.BitBtn1);
        });
        click(d.BitBtn2);
        EXPECT_EQ(column(d.ADODS_tmpxzbsd, "数量"), QStringList({"1", "0"}));
        click(d.BitBtn4);
    });
    click(form->BitBtn1);
    EXPECT_EQ(prompts.texts(),
              QStringList({"是否要删除该商品信息？", "是否要删除该商品信息？", "数量不是有效的数字！"}));
    EXPECT_EQ(column(form->ADODS_tmpbsd, "备注"), QStringList({"二", "三"}));
    EXPECT_EQ(column(form->ADODS_tmpbsd, "序号"), QStringList({"1", "2"}));
}

// The keyboard: the loss form's header on to 保存; in the goods dialog Tab reads its panes and Esc is 取消
// (with its question over staged rows); the line dialog's road is quantity, line remark, batch, then 确定,
// and Esc is its 取消, staging nothing.
TEST_F(GoodsDialogs, KeyboardRoadsAndEscOfTheLossFormAndItsDialogs) {
    activate(form.get());
    form->ComboBox1->setFocus();
    EXPECT_EQ(keyRoad(*form, Qt::Key_Return, 5),
              QStringList({"ComboBox1", "ComboBox2", "DateEdit1", "ComboBox3", "Edit1", "BitBtn3"}));
    QStringList lineRoad;
    bool asked = false;
    modals.then<TbsbyzjspForm>([&](TbsbyzjspForm& d) {
        modals.then<TbsbyxgspForm>([&](TbsbyxgspForm& l) {
            lineRoad = keyRoad(l, Qt::Key_Return, 4);
            QTest::keyClick(l.focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(l.isVisible());
        });
        doubleClickCell(d.DBGrid1, 0);
        EXPECT_EQ(d.ADODS_tmpxzbsd.recordCount(), 0) << "Esc in the line dialog staged nothing";
        modals.then<TbsbyxgspForm>([](TbsbyxgspForm& l) { click(l.BitBtn1); });
        doubleClickCell(d.DBGrid1, 0);
        ASSERT_EQ(d.ADODS_tmpxzbsd.recordCount(), 1);
        modals.then<TbcxwForm>([&](TbcxwForm& q) {
            asked = true;
            click(q.BitBtn3); // 取消
        });
        QTest::keyClick(d.Edit1, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.ADODS_tmpxzbsd.recordCount(), 1);
        click(d.BitBtn4);
    });
    click(form->BitBtn1);
    EXPECT_TRUE(asked) << "Esc over a staged row asks as 取消 does";
    EXPECT_EQ(lineRoad, QStringList({"Edit1", "Edit3", "Edit2", "BitBtn1", "BitBtn2"}));
    EXPECT_EQ(form->ADODS_tmpbsd.recordCount(), 1);
    EXPECT_TRUE(modals.done());
}

// The quantity box takes what a stored number keeps exactly, to four places, and nothing below zero; each
// refusal names the box, keeps the dialog open with the focus on the box and writes nothing.
TEST_F(GoodsDialogs, TheQuantityBoxRefusesWhatIsNotANumberOrOutOfRange) {
    const struct {
        const char* typed;
        const char* message; // none: the quantity is written as typed
    } cases[] = {
        {"1..2", "数量不是有效的数字！"},
        {".", "数量不是有效的数字！"},
        {"-1", "数量不能小于0！"},
        {"100000000000", "数量超出范围：必须小于100000000000！"},
        {"123456789012345678901234567890123456789", "数量超出范围：必须小于100000000000！"},
        {"99999999999.9999", nullptr},
        {"0.0001", nullptr},
    };
    for (const auto& c : cases) {
        prompts.clear();
        modals.then<TbsbyzjspForm>([&](TbsbyzjspForm& d) {
            modals.then<TbsbyxgspForm>([&](TbsbyxgspForm& l) {
                l.Edit1->setText(c.typed);
                click(l.BitBtn1);
                if (c.message) {
                    EXPECT_TRUE(l.isVisible()) << c.typed;
                    EXPECT_EQ(l.focusWidget(), l.Edit1) << c.typed;
                    click(l.BitBtn2);
                }
            });
            doubleClickCell(d.DBGrid1, 0);
            const QStringList staged = column(d.ADODS_tmpxzbsd, "数量");
            if (c.message)
                EXPECT_TRUE(staged.isEmpty()) << c.typed;
            else
                EXPECT_EQ(staged.size() == 1 ? Decimal::fromVariant(d.ADODS_tmpxzbsd.value("数量"))
                                             : Decimal(),
                          *Decimal::parse(c.typed))
                    << c.typed;
            d.reject(); // the close box: nothing is copied into the document
        });
        click(form->BitBtn1);
        ASSERT_TRUE(modals.done()) << c.typed;
        if (c.message) {
            ASSERT_EQ(prompts.shown().size(), 1u) << c.typed;
            EXPECT_EQ(prompts.last(), c.message) << c.typed;
            EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Error) << c.typed;
        } else {
            EXPECT_TRUE(prompts.shown().empty()) << c.typed;
        }
    }
}

} // namespace
