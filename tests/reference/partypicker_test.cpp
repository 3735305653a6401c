// The customer and supplier pickers as the document forms and account windows use them: searching, picking
// into the caller's box, and adding or changing a party on the way, which also ends the pick.
#include "platform/ui/currencyedit.h"
#include "platform/ui/skin.h"
#include "reference/xzghs.h"
#include "reference/xzkh.h"
#include "tests/reference/fixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;
using reference::PartyKind;

namespace {

// Starts each test with two known customers and one supplier besides the rows the database already
// holds, such as 普通客户, so expected counts and lists include those rows.
class PartyPickers : public ShellTest {
protected:
    void SetUp() override {
        db.insert("客户", {{"客户名称", "张三药店"},
                           {"联系人", "张三"},
                           {"联系电话", "13800001111"},
                           {"联系地址", "北京路1号"},
                           {"备注", "老客户"}});
        db.insert("客户", {{"客户名称", "李四诊所"},
                           {"联系人", "李四"},
                           {"联系电话", "13900002222"},
                           {"联系地址", "上海路2号"}});
        db.insert(
            "供货商",
            {{"供货商名称", "华北医药"}, {"联系人", "赵"}, {"联系电话", "010-888"}, {"联系地址", "天津"}});
        // A text that no party bears, so a test can tell a box left alone from one that was
        // cleared or overwritten.
        target.setText("原来的");
    }
    QStringList shown(const db::Dataset& ds, const QString& field) { return column(ds, field); }

    QLineEdit target; // the caller's box
};

// The handler is queued before OpenPartyPicker because that call runs the window modally. What
// stands in the lambda is checked while the picker is open, what follows the call once it has
// closed.
TEST_F(PartyPickers, ThePickerIsLaidOutAndItsSearchTestsAnyColumn) {
    modals.then<TxzkhForm>([&](TxzkhForm& p) {
        EXPECT_EQ(p.windowTitle(), "选择客户");
        EXPECT_EQ(p.PickTarget, 5);
        EXPECT_EQ(p.Edit1->text(), "");
        db::Dataset& ds = db.dm().ADODS_xzkh;
        EXPECT_EQ(ds.fields(), QStringList({"编号", "客户名称", "联系人", "联系电话", "联系地址"}));
        QHeaderView* header = p.DBGrid1->horizontalHeader();
        // The key column is fetched but hidden. Changing a party needs it to say which record is
        // meant.
        EXPECT_TRUE(header->isSectionHidden(0));
        EXPECT_EQ(header->sectionSize(1), ui::designColumnWidth(120));
        EXPECT_EQ(header->sectionSize(2), ui::designColumnWidth(100));
        EXPECT_EQ(header->sectionSize(3), ui::designColumnWidth(100));
        EXPECT_EQ(header->sectionSize(4), ui::designColumnWidth(150));
        struct SearchCase {
            const char* text;
            QStringList names;
        };
        // 路 occurs in both addresses, so two rows stay. The lone quote must find nothing rather
        // than break the filter, and blanks alone count as no search, which brings back 普通客户 as
        // well.
        const SearchCase cases[] = {
            {"李四", {"李四诊所"}}, // name and contact
            {"1111", {"张三药店"}}, // telephone
            {"上海", {"李四诊所"}}, // address
            {"路", {"张三药店", "李四诊所"}}, {"'", {}}, {"  ", {"普通客户", "张三药店", "李四诊所"}},
        };
        for (const SearchCase& c : cases) {
            p.Edit1->clear();
            typeInto(p.Edit1, c.text);
            EXPECT_EQ(shown(ds, "客户名称"), c.names) << c.text;
        }
        click(p.BitBtn4);
    });
    OpenPartyPicker(PartyKind::Customer, 5, &target);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(target.text(), "原来的"); // "退出" writes nothing
    // The dataset lives in the shared data module and outlasts the window, so closing must also
    // drop the filter. Otherwise the next picker would open on a narrowed list.
    EXPECT_FALSE(db.dm().ADODS_xzkh.isOpen());
    EXPECT_FALSE(db.dm().ADODS_xzkh.filter().has_value());
}

TEST_F(PartyPickers, PickingWritesTheCurrentNameIntoTheTarget) {
    db.insert("供货商", {{"供货商名称", "O'Hara药业"}});
    modals.then<TxzghsForm>([&](TxzghsForm& p) {
        EXPECT_EQ(p.windowTitle(), "选择供货商");
        EXPECT_EQ(p.BitBtn1->text(), "新增供货商");
        // Of the three suppliers only O'Hara药业 holds a quote, so this one character checks both
        // the search and the later copying of such a name.
        typeInto(p.Edit1, "'");
        ASSERT_EQ(db.dm().ADODS_xzghs.recordCount(), 1);
        click(p.BitBtn3);
        EXPECT_FALSE(p.isVisible());
    });
    OpenPartyPicker(PartyKind::Supplier, 1, &target);
    EXPECT_EQ(target.text(), "O'Hara药业");
    EXPECT_FALSE(db.dm().ADODS_xzghs.isOpen());

    // A double click on a row picks it too.
    modals.then<TxzghsForm>([&](TxzghsForm& p) {
        EXPECT_EQ(p.Edit1->text(), "");
        EXPECT_EQ(db.dm().ADODS_xzghs.recordCount(), 3); // the last search is gone
        doubleClickCell(p.DBGrid1, 1);
    });
    OpenPartyPicker(PartyKind::Supplier, 7, &target);
    EXPECT_EQ(target.text(), "华北医药");
}

// Handlers run in the order queued: the picker's click opens the dialog, which the second handler
// then serves. CallerMode is the picker's code plus one, so 8 gives 9 and 1 gives 2.
TEST_F(PartyPickers, AddingFromThePickerFillsTheTargetAndEndsThePick) {
    // The customer account window's fourth box (code 8): the dialog gets CallerMode 9.
    modals.then<TxzkhForm>([&](TxzkhForm& p) { click(p.BitBtn1); }).then<TkhszsForm>([&](TkhszsForm& d) {
        EXPECT_EQ(d.CallerMode, 9);
        EXPECT_EQ(d.IsNewRecord, 1);
        EXPECT_TRUE(d.Edit1->isEnabled());
        EXPECT_TRUE(d.CurrencyEdit1->isVisible());
        // The blanks around the name must be gone both in the saved party and in the caller's box.
        typeInto(d.Edit1, " 王五药房 ");
        // A balance other than zero makes the save write an opening document, which is counted in
        // 单据汇总 below.
        d.CurrencyEdit1->setValue(Decimal(15));
        click(d.BitBtn1);
        EXPECT_FALSE(d.isVisible());
    });
    OpenPartyPicker(PartyKind::Customer, 8, &target);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(target.text(), "王五药房");
    EXPECT_FALSE(db.dm().ADODS_xzkh.isOpen());
    EXPECT_EQ(db.scalar("select count(*) from [单据汇总] where [客户名称]='王五药房'").toInt(), 1);

    // Adding a supplier from the purchase form's picker (code 1).
    modals.then<TxzghsForm>([&](TxzghsForm& p) { click(p.BitBtn1); }).then<TghsszsForm>([&](TghsszsForm& d) {
        EXPECT_EQ(d.CallerMode, 2);
        typeInto(d.Edit1, "新药业");
        click(d.BitBtn1);
    });
    OpenPartyPicker(PartyKind::Supplier, 1, &target);
    EXPECT_EQ(target.text(), "新药业");
}

TEST_F(PartyPickers, ARefusedOrCancelledDialogLeavesThePickerOpen) {
    modals.then<TxzkhForm>([&](TxzkhForm& p) {
        // The inner handler is queued inside the outer one, before the click that opens the
        // dialog. The outer lambda can then go on after the dialog closes and look at the picker
        // still open.
        modals.then<TkhszsForm>([&](TkhszsForm& d) {
            typeInto(d.Edit1, "张三药店");
            click(d.BitBtn1);
            // The refusal leaves the dialog open, so it still has to be cancelled by its own
            // button.
            EXPECT_EQ(prompts.last(), "客户名称不能重复！");
            click(d.BitBtn2);
        });
        click(p.BitBtn1);
        EXPECT_TRUE(p.isVisible());
        EXPECT_TRUE(db.dm().ADODS_xzkh.isOpen());
        click(p.BitBtn4);
    });
    OpenPartyPicker(PartyKind::Customer, 1, &target);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(target.text(), "原来的");
    EXPECT_EQ(db.count("客户"), 3);
}

TEST_F(PartyPickers, ChangingFromThePickerReadsThePartyAgain) {
    modals
        .then<TxzkhForm>([&](TxzkhForm& p) {
            // The search leaves 张三药店 as the only row and so as the current one, which is the
            // record the change button takes.
            typeInto(p.Edit1, "张三");
            click(p.BitBtn2);
        })
        .then<TkhszsForm>([&](TkhszsForm& d) {
            EXPECT_EQ(d.CallerMode, 4);
            EXPECT_EQ(d.IsNewRecord, 0);
            // With IsNewRecord 0 the name is locked and the opening balance hidden, the reverse of
            // adding.
            EXPECT_FALSE(d.Edit1->isEnabled());
            EXPECT_FALSE(d.CurrencyEdit1->isVisible());
            EXPECT_EQ(d.RecordId, db.scalar("select [编号] from [客户] where [客户名称]='张三药店'").toInt());
            EXPECT_EQ(d.Edit1->text(), "张三药店");
            EXPECT_EQ(d.Memo1->toPlainText(), "老客户"); // not among the picker's columns
            // The box already holds the stored number, so it is emptied before the new one is
            // typed.
            d.Edit3->clear();
            typeInto(d.Edit3, "020-9");
            click(d.BitBtn1);
        });
    OpenPartyPicker(PartyKind::Customer, 3, &target);
    EXPECT_TRUE(modals.done());
    // Saving a change ends the pick just as adding does, with the unchanged name written to the
    // box.
    EXPECT_EQ(target.text(), "张三药店");
    EXPECT_EQ(db.scalar("select [联系电话] from [客户] where [客户名称]='张三药店'").toString(), "020-9");
    EXPECT_FALSE(db.dm().ADOQ_change.isOpen());
}

// Code 2 has no box to fill for customers. Both ways of ending the pick must leave the target
// alone, yet the added customer is still saved.
TEST_F(PartyPickers, CodeTwoOfTheCustomersWritesNothing) {
    modals.then<TxzkhForm>([&](TxzkhForm& p) { click(p.BitBtn3); });
    OpenPartyPicker(PartyKind::Customer, 2, &target);
    EXPECT_EQ(target.text(), "原来的");
    modals.then<TxzkhForm>([&](TxzkhForm& p) { click(p.BitBtn1); }).then<TkhszsForm>([&](TkhszsForm& d) {
        EXPECT_EQ(d.CallerMode, 3);
        typeInto(d.Edit1, "无处可写");
        click(d.BitBtn1);
    });
    OpenPartyPicker(PartyKind::Customer, 2, &target);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(target.text(), "原来的");
    EXPECT_EQ(db.scalar("select count(*) from [客户] where [客户名称]='无处可写'").toInt(), 1);
}

TEST_F(PartyPickers, AnEmptyPickerIgnoresPickAndChange) {
    modals.then<TxzkhForm>([&](TxzkhForm& p) {
        typeInto(p.Edit1, "没有这个");
        ASSERT_TRUE(db.dm().ADODS_xzkh.isEmpty());
        click(p.BitBtn3);
        click(p.BitBtn2);
        EXPECT_TRUE(p.isVisible());
        click(p.BitBtn4);
    });
    OpenPartyPicker(PartyKind::Customer, 1, &target);
    // A count of one proves that the change button opened no dialog, as there was no current row
    // to change.
    EXPECT_EQ(modals.shownCount(), 1);
    EXPECT_EQ(target.text(), "原来的");
}

} // namespace
