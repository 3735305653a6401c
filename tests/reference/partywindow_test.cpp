// The customer and supplier lists as a person uses them: adding with and without an opening balance, every
// refusal in its order, changing, deleting, the filter dialog, the printed list, the account button and the
// openers.
#include "app/shell/openers.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/skin.h"
#include "reference/gyssz.h"
#include "reference/khsz.h"
#include "reference/registerreference.h"
#include "tests/reference/fixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// Drives the customer and supplier lists by clicks and keystrokes against a test database and
// checks the rows, prompts and printed pages that come out. CustomerList adds two customers beside
// the default one and opens the list over them; the other two classes start without a window. The
// steps for a dialog are queued with modals.then before the click that opens it, because they run
// while that click is still in progress. Results are read back by fresh queries or through the
// dataset that the window shows. The fixed clock and the opener registry outlive a single test, so
// the tests that set them also reset them.
class CustomerList : public ShellTest {
protected:
    void SetUp() override {
        // The date ends up in document numbers and the time in the printed heading: 2025-03-15
        // gives KF2503150001, and the print shows 09:30:00.
        clock::setFixedNow(QDateTime(QDate(2025, 3, 15), QTime(9, 30, 0)));
        // Later tests depend on these exact values: the telephone beginning with 138, the 路 that
        // both addresses share, and a balance with one decimal that must come back as 120.5.
        db.insert("客户", {{"客户名称", "张三药店"},
                           {"联系人", "张三"},
                           {"联系电话", "13800001111"},
                           {"我方应收金额", 120.5},
                           {"联系地址", "北京路1号"},
                           {"备注", "老客户"}});
        db.insert("客户", {{"客户名称", "李四诊所"},
                           {"联系人", "李四"},
                           {"联系电话", "13900002222"},
                           {"我方应收金额", 0},
                           {"联系地址", "上海路2号"},
                           {"备注", ""}});
        // Built after the inserts, so the rows are there when the list is first read; a row
        // inserted later needs a requery to show.
        window = std::make_unique<TkhszForm>();
        window->prepare();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The fixed time is set through a free function and not held by the fixture, so it has to be
    // taken back here. GoogleTest runs TearDown even when an ASSERT ended the test body early.
    void TearDown() override { clock::setFixedNow(std::nullopt); }

    db::Dataset& list() { return db.dm().ADODS_kh; }
    QStringList names() { return column(list(), "客户名称"); }

    // Opens the edit dialog with the button and runs the steps on it; closes it when they leave it open.
    void withDialog(QPushButton* opener, const std::function<void(TkhszsForm&)>& steps) {
        // Queued before the click below, since the dialog runs inside that click and nothing after
        // it could reach the open dialog.
        modals.then<TkhszsForm>([&](TkhszsForm& d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            steps(d);
            // An ASSERT that fails inside steps leaves only that lambda, so this line still closes
            // the dialog and the click can return. BitBtn2 leaves without saving, which the
            // refusal tests rely on.
            if (d.isVisible()) click(d.BitBtn2);
        });
        click(opener);
        // Shows that the dialog really came up; without it a button that opened nothing would skip
        // every check in steps unnoticed.
        EXPECT_TRUE(modals.done());
    }
    // Makes the named customer the current record by clicking its row, which is what the change
    // and delete buttons act on. The position in the dataset serves as the grid row, so it holds
    // under a filter too.
    void selectRow(const QString& name) {
        const int row = int(names().indexOf(name));
        // indexOf gives -1 for a missing name, which must not be passed on as a grid row.
        ASSERT_GE(row, 0) << name.toStdString();
        clickCell(window->DBGrid1, row);
        // Checks that the click moved the dataset and not just the highlight in the grid.
        ASSERT_EQ(list().text("客户名称"), name);
    }

    // Held by pointer so that SetUp decides when it is built. As a member of the derived class it
    // is destroyed before the base fixture.
    std::unique_ptr<TkhszForm> window;
};

// --- Adding ---

TEST_F(CustomerList, AddingWithAnOpeningBalanceWritesTheDocument) {
    // Signed in before saving, because the document written with the opening balance carries this
    // name as 操作员.
    db.signIn("王会计");
    withDialog(window->SpeedButton1, [&](TkhszsForm& d) {
        EXPECT_EQ(d.windowTitle(), "客户设置");
        EXPECT_EQ(d.IsNewRecord, 1);
        EXPECT_EQ(d.CallerMode, 1);
        EXPECT_TRUE(d.Edit1->isEnabled());
        EXPECT_TRUE(d.CurrencyEdit1->isVisible());
        EXPECT_TRUE(d.Label6->isVisible());
        EXPECT_EQ(d.Label6->text(), "期初应收：");
        EXPECT_EQ(d.Label7->text(), "(期初应收：新增时此客户目前欠我方的货款金额)");
        EXPECT_EQ(d.height(), 384);
        EXPECT_TRUE(d.CurrencyEdit1->value().isZero());
        // The blanks around the name and the address are there on purpose: the queries below find
        // both values without them.
        typeInto(d.Edit1, "  王五药房 ");
        typeInto(d.Edit2, "王五");
        typeInto(d.Edit3, "021-555");
        typeInto(d.Edit4, " 广州路3号 ");
        typeInto(d.Memo1, "月结");
        // The box opens with the value zero; clearing it makes "-50" the whole text instead of an
        // addition to what is there.
        d.CurrencyEdit1->clear();
        typeInto(d.CurrencyEdit1, "-50");
        click(d.BitBtn1);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
    // Looks the customer up by the trimmed name, so a name stored with its blanks would give no
    // record.
    db::Dataset row(db.conn(), {}, "select * from [客户] where [客户名称]='王五药房'");
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("联系人"), "王五");
    EXPECT_EQ(row.text("联系电话"), "021-555");
    EXPECT_EQ(row.text("联系地址"), "广州路3号");
    EXPECT_EQ(row.text("备注"), "月结");
    EXPECT_EQ(Decimal::fromVariant(row.value("我方应收金额")), Decimal(-50));
    // The number is KF, then the date as 250315, then a four-digit count that starts at 0001. The
    // same number must stand in the document below.
    EXPECT_EQ(db.scalar("select [单据号] from [客户付款单号]").toString(), "KF2503150001");
    db::Dataset doc(db.conn(), {}, "select * from [单据汇总]");
    doc.open();
    ASSERT_EQ(doc.recordCount(), 1);
    EXPECT_EQ(doc.text("单据号"), "KF2503150001");
    EXPECT_EQ(doc.text("客户名称"), "王五药房");
    EXPECT_EQ(doc.text("操作员"), "王会计");
    EXPECT_EQ(doc.text("单据说明"), "期初应收");
    // A negative balance keeps its sign, and the amount due and the amount owed both take the
    // whole of it.
    EXPECT_EQ(Decimal::fromVariant(doc.value("应付金额")), Decimal(-50));
    EXPECT_EQ(Decimal::fromVariant(doc.value("欠款金额")), Decimal(-50));
    // The list shows the new customer.
    EXPECT_EQ(names(), QStringList({"普通客户", "张三药店", "李四诊所", "王五药房"}));

    // A second one the same day, with balance 0: no number, no document.
    withDialog(window->SpeedButton1, [&](TkhszsForm& d) {
        // The boxes must be empty again although the dialog was filled in and saved a moment ago.
        EXPECT_EQ(d.Edit1->text(), "");
        EXPECT_EQ(d.Memo1->toPlainText(), "");
        EXPECT_TRUE(d.CurrencyEdit1->value().isZero());
        typeInto(d.Edit1, "赵六");
        click(d.BitBtn1);
    });
    // Both counts still stand at 1 from the first customer, so a zero balance neither writes a
    // document nor uses up a number.
    EXPECT_EQ(db.count("单据汇总"), 1);
    EXPECT_EQ(db.count("客户付款单号"), 1);
}

// The limits are exclusive at 10000000000000 either way, so these values lie one cent inside them.
// At fifteen significant digits they are also as long as a double is sure to keep, which makes any
// loss on the way to the database visible.
TEST_F(CustomerList, TheLargestOpeningBalancesReadBackAsTyped) {
    const struct {
        const char *name, *balance;
    } cases[] = {{"甲", "9999999999999.99"}, {"乙", "-9999999999999.99"}, {"丙", "0.01"}};
    for (const auto& c : cases) {
        prompts.clear();
        withDialog(window->SpeedButton1, [&](TkhszsForm& d) {
            typeInto(d.Edit1, c.name);
            // Removes the opening zero so that the typed text is exactly the case's balance.
            d.CurrencyEdit1->clear();
            typeInto(d.CurrencyEdit1, c.balance);
            click(d.BitBtn1);
        });
        EXPECT_TRUE(prompts.shown().empty()) << c.balance;
        // Both sides are compared as Decimal, so the column may hand the amount back in another
        // form without failing the test, while a lost cent would.
        EXPECT_EQ(Decimal::fromVariant(db.scalar("select [我方应收金额] from [客户] where [客户名称]=:n",
                                                 {{"n", QString::fromUtf8(c.name)}})),
                  *Decimal::parse(c.balance));
    }
}

// Each case breaks one rule or several, and the message shows which rule is checked first: empty
// name, repeated name, text that is no number, then range.
TEST_F(CustomerList, RefusalsComeInTheirOrderAndSaveNothing) {
    struct RefusalCase {
        const char* name;
        const char* balance;
        const char* message;
    };
    // The second case is wrong in both boxes, yet the name is reported, and its blanks do not hide
    // the repetition. A row of nines too long for the column counts as out of range, not as an
    // invalid number. -10000000000000 is refused because the limit itself is excluded.
    const RefusalCase cases[] = {
        {"   ", "abc", "客户名称不能为空！"}, // the name first, whatever the balance
        {" 张三药店 ", "abc", "客户名称不能重复！"},
        {"张三药店", "10", "客户名称不能重复！"},
        {"普通客户", "0", "客户名称不能重复！"},
        {"新客户", "1.2.3", "期初应收不是有效的数字！"},
        {"新客户", "999999999999999999999999999999999999",
         "期初应收超出范围：必须大于-10000000000000且小于10000000000000！"},
        {"新客户", "-10000000000000", "期初应收超出范围：必须大于-10000000000000且小于10000000000000！"},
    };
    for (const RefusalCase& c : cases) {
        // Emptied for each case, so that the comparison below sees exactly one message and a
        // second prompt for the same click would fail.
        prompts.clear();
        withDialog(window->SpeedButton1, [&](TkhszsForm& d) {
            typeInto(d.Edit1, c.name);
            // Replaces the opening zero in one step, and lets "abc" reach the check as it stands
            // instead of key by key.
            d.CurrencyEdit1->setText(c.balance);
            click(d.BitBtn1);
            EXPECT_TRUE(d.isVisible()) << c.message;
            // The focus must land in the box at fault. The messages about the name begin with 客户名称
            // and those about the balance with 期初应收, so the prefix tells which box to expect.
            EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(),
                      QString(c.message).startsWith("客户名称") ? "Edit1" : "CurrencyEdit1")
                << c.message;
        });
        EXPECT_EQ(prompts.texts(), QStringList({c.message}));
        EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Error);
        EXPECT_EQ(prompts.shown().back().caption, "提示信息");
    }
    // Three is the default customer plus the two from SetUp. No number may be taken either, as a
    // refused entry would otherwise leave a gap in the count.
    EXPECT_EQ(db.count("客户"), 3);
    EXPECT_EQ(db.count("单据汇总"), 0);
    EXPECT_EQ(db.count("客户付款单号"), 0);
}

// Makes the last part of a save fail and checks that the parts before it are undone, then saves
// again from the same dialog.
TEST_F(CustomerList, AFailedSaveKeepsTheDialogAndChangesNothing) {
    // The trigger lets the customer row itself through and aborts the insert of its document, so
    // the save fails partway.
    db.conn().exec(
        "create trigger refuse_doc before insert on [单据汇总] begin select raise(abort, '磁盘已满'); end");
    withDialog(window->SpeedButton1, [&](TkhszsForm& d) {
        typeInto(d.Edit1, "王五药房");
        d.CurrencyEdit1->setValue(Decimal(30));
        click(d.BitBtn1);
        EXPECT_TRUE(d.isVisible());
        // ASSERT is used because last() below needs a prompt to read.
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.last().contains("磁盘已满"));
        // Saving again after the fault is gone posts once.
        db.conn().exec("drop trigger refuse_doc");
        // A customer row left over from the first try would make this one stop at the repeated
        // name, so the dialog closing shows that the first try was rolled back.
        click(d.BitBtn1);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(db.scalar("select count(*) from [客户] where [客户名称]='王五药房'").toInt(), 1);
    EXPECT_EQ(db.count("单据汇总"), 1);
    // The day's first number is still the one in use after the failed try.
    EXPECT_EQ(db.scalar("select [单据号] from [客户付款单号]").toString(), "KF2503150001");
}

// --- Changing ---

TEST_F(CustomerList, ChangingFillsTheDialogAndKeepsNameAndBalance) {
    selectRow("张三药店");
    withDialog(window->SpeedButton2, [&](TkhszsForm& d) {
        EXPECT_EQ(d.IsNewRecord, 0);
        EXPECT_EQ(d.CallerMode, 1);
        // The dialog is tied to its record by 编号, so the key must be that of the row selected in
        // the list.
        EXPECT_EQ(d.RecordId, list().value("编号").toInt());
        EXPECT_FALSE(d.Edit1->isEnabled());
        EXPECT_EQ(d.Edit1->text(), "张三药店");
        EXPECT_EQ(d.Edit2->text(), "张三");
        EXPECT_EQ(d.Edit3->text(), "13800001111");
        EXPECT_EQ(d.Edit4->text(), "北京路1号");
        EXPECT_EQ(d.Memo1->toPlainText(), "老客户");
        EXPECT_EQ(d.CurrencyEdit1->value(), *Decimal::parse("120.5"));
        EXPECT_FALSE(d.CurrencyEdit1->isVisible());
        EXPECT_FALSE(d.Label6->isVisible());
        EXPECT_FALSE(d.Label7->isVisible());
        // 48 less than the 384 of a new customer, since the balance box and its two labels are
        // hidden.
        EXPECT_EQ(d.height(), 336);
        d.Edit2->clear();
        typeInto(d.Edit2, "张三丰");
        d.Memo1->clear();
        typeInto(d.Memo1, "改过");
        // Set in code because a hidden box cannot be typed into. The stored balance must still be
        // 120.5 afterwards.
        d.CurrencyEdit1->setValue(Decimal(999)); // hidden, never written
        click(d.BitBtn1);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(prompts.shown().empty());
    db::Dataset row(db.conn(), {}, "select * from [客户] where [客户名称]='张三药店'");
    row.open();
    EXPECT_EQ(row.text("联系人"), "张三丰");
    EXPECT_EQ(row.text("备注"), "改过");
    EXPECT_EQ(Decimal::fromVariant(row.value("我方应收金额")), *Decimal::parse("120.5"));
    // A document belongs to a new customer's opening balance; a change must not post one.
    EXPECT_EQ(db.count("单据汇总"), 0);
    // The list shows the change, on the same row.
    EXPECT_EQ(list().text("联系人"), "张三丰");
    // A double click on a row opens the dialog too.
    modals.then<TkhszsForm>([&](TkhszsForm& d) {
        // The name shows that the double click first moved the current record, which was still
        // 张三药店, and then opened the dialog.
        EXPECT_EQ(d.Edit1->text(), "李四诊所");
        // Closed without saving, so the dialog does not hold up the double click that opened it.
        d.reject();
    });
    doubleClickCell(window->DBGrid1, int(names().indexOf("李四诊所")));
    EXPECT_TRUE(modals.done());
}

// Return acts as a step to the next box in the single-line boxes, but has to stay an ordinary key
// in the remark, where the text may run over several lines.
TEST_F(CustomerList, EnterMovesOnButStartsANewLineInTheRemark) {
    withDialog(window->SpeedButton1, [&](TkhszsForm& d) {
        d.Edit1->setFocus();
        QTest::keyClick(d.Edit1, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.Edit2);
        d.Memo1->setFocus();
        typeInto(d.Memo1, "a");
        QTest::keyClick(d.Memo1, Qt::Key_Return);
        typeInto(d.Memo1, "b");
        EXPECT_EQ(d.Memo1->toPlainText(), "a\nb");
        // The focus is checked as well as the text: a key that both broke the line and moved on
        // would pass the text check if the typing is sent straight to the box.
        EXPECT_EQ(d.focusWidget(), d.Memo1);
    });
    // withDialog left through BitBtn2, so the customers are the same three as before.
    EXPECT_EQ(db.count("客户"), 3);
}

// --- Deleting ---

TEST_F(CustomerList, DeletingAsksAndNeverTakesTheDefaultCustomer) {
    // Gives 张三药店 a document, to show that being named in one does not stop the deletion and that
    // the document outlives it.
    db.insert("单据汇总", {{"单据号", "XS2503010001"}, {"客户名称", "张三药店"}, {"客户对象", 2}});
    struct DeleteCase {
        const char* name;
        ui::Answer answer;
        QStringList texts;
        bool deleted;
    };
    // The order matters: the refusal by Cancel has to come before the case that really removes
    // 张三药店, because both need the row to select.
    const DeleteCase cases[] = {
        {"普通客户", ui::Answer::Ok, {"普通客户为系统默认名称，不能删除！"}, false},
        {"张三药店", ui::Answer::Cancel, {"是否要删除该客户信息？"}, false},
        {"张三药店", ui::Answer::Ok, {"是否要删除该客户信息？"}, true}, // named in a document: deleted anyway
    };
    for (const DeleteCase& c : cases) {
        prompts.clear();
        selectRow(c.name);
        // Only the question needs an answer prepared. The notice about the default customer offers
        // no choice, so nothing is set up for it.
        if (c.texts.first().startsWith("是否")) prompts.answer(c.answer);
        click(window->SpeedButton3);
        EXPECT_EQ(prompts.texts(), c.texts) << c.name;
        // The icon separates the two kinds of prompt: a question that can be declined and a notice
        // that ends the matter.
        EXPECT_EQ(prompts.shown().back().icon,
                  c.texts.first().startsWith("是否") ? ui::Icon::Question : ui::Icon::Exclamation);
        EXPECT_EQ(db.scalar("select count(*) from [客户] where [客户名称]=:n", {{"n", c.name}}).toInt(),
                  c.deleted ? 0 : 1)
            << c.name;
        // The list is checked beside the table, so a row deleted in the database but still shown
        // would fail.
        EXPECT_EQ(names().contains(c.name), !c.deleted);
    }
    // The document keeps the customer's name as text after the customer is gone.
    EXPECT_EQ(db.scalar("select [客户名称] from [单据汇总]").toString(), "张三药店");
}

TEST_F(CustomerList, ButtonsOnAnEmptyListDoNothing) {
    // Filters the shared dataset directly to a name that no customer has, which leaves the open
    // window without a current record.
    list().setFilter(db::Filter::equals("客户名称", "没有"));
    for (QPushButton* b : {window->SpeedButton2, window->SpeedButton3})
        click(b);
    // Neither a question nor a dialog may appear, since there is no record that either could be
    // about.
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(modals.shownCount(), 0);
}

// --- Filtering ---

TEST_F(CustomerList, TheFilterDialogJoinsItsBoxesWithAnd) {
    // The quote and the percent sign in these names have a meaning in SQL or in a LIKE pattern;
    // the cases below type them as plain text.
    db.insert("客户", {{"客户名称", "O'Neil药房"}, {"联系人", "张三"}, {"联系电话", "020-1"}});
    db.insert("客户", {{"客户名称", "50%药店"}, {"联系人", "钱七"}, {"联系电话", "13800009999"}});
    // The window read its rows in SetUp, before these two were inserted.
    list().requery();
    struct FindCase {
        QStringList boxes;
        QStringList names;
    };
    // With 张三 and 138 the O'Neil row drops out: its contact fits but its telephone is 020-1. The
    // quote, the percent sign and the star are matched literally, so the star finds nothing. A box
    // holding just a blank counts as empty and gives all five.
    const FindCase cases[] = {
        {{"", "张三", "138", ""}, {"张三药店"}},
        {{"", "张三", "", ""}, {"张三药店", "O'Neil药房"}},
        {{"'", "", "", ""}, {"O'Neil药房"}},
        {{"%", "", "", ""}, {"50%药店"}},
        {{"*", "", "", ""}, {}},
        {{"", "", "", "路"}, {"张三药店", "李四诊所"}},
        {{" ", "", "", ""}, {"普通客户", "张三药店", "李四诊所", "O'Neil药房", "50%药店"}},
    };
    for (const FindCase& c : cases) {
        modals.then<TkhcxForm>([&](TkhcxForm& f) {
            EXPECT_EQ(f.windowTitle(), "客户查询");
            // The boxes start empty each time, so a filter from the case before cannot leak into
            // this one.
            for (QLineEdit* e : {f.Edit1, f.Edit2, f.Edit3, f.Edit4})
                EXPECT_EQ(e->text(), "");
            QLineEdit* const boxes[] = {f.Edit1, f.Edit2, f.Edit3, f.Edit4};
            for (int i = 0; i < 4; ++i)
                typeInto(boxes[i], c.boxes[i]);
            click(f.BitBtn1);
            EXPECT_FALSE(f.isVisible());
        });
        click(window->SpeedButton4);
        EXPECT_EQ(names(), c.names) << c.boxes.join('|').toStdString();
    }
    // "取消" keeps the filter; "全部" removes it.
    modals.then<TkhcxForm>([&](TkhcxForm& f) {
        typeInto(f.Edit1, "张三");
        click(f.BitBtn2);
    });
    click(window->SpeedButton4);
    // The last case in the table left all five rows in view, so five here means that 张三 was not
    // applied.
    EXPECT_EQ(names().size(), 5);
    modals.then<TkhcxForm>([&](TkhcxForm& f) {
        typeInto(f.Edit1, "李四");
        click(f.BitBtn1);
    });
    click(window->SpeedButton4);
    // The new filter takes the place of the old one and is not added to it.
    EXPECT_EQ(names(), QStringList({"李四诊所"}));
    click(window->SpeedButton5);
    EXPECT_EQ(names().size(), 5);
}

// --- Printing ---

TEST_F(CustomerList, ThePrintedListFollowsTheFilter) {
    // Both customers from SetUp have 路 in their address and the default one is filtered out, which
    // gives the two records counted on the page.
    modals.then<TkhcxForm>([&](TkhcxForm& f) {
        typeInto(f.Edit4, "路");
        click(f.BitBtn1);
    });
    click(window->SpeedButton4);
    click(window->SpeedButton6);
    report::TDorpPreview* preview = nullptr;
    // The print button returns with the preview still open, so it is looked up among the top-level
    // widgets. Closed previews may still exist there, hence the test for visibility.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::TDorpPreview*>(w); p && p->isVisible()) preview = p;
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->report().pageCount(), 1);
    const report::Page& page = preview->report().pages[0];
    EXPECT_EQ(page.texts("QRLabel1"), QStringList({"客户信息"}));
    // The time comes from the fixed clock, and the four blanks at the end are part of the expected
    // text.
    EXPECT_EQ(page.texts("QRLabelTime"), QStringList({"打印时间：2025-03-15 09:30:00    "}));
    EXPECT_EQ(page.texts("QRLabelCount"), QStringList({"记录数：2"}));
    EXPECT_EQ(page.texts("Field_客户名称"), QStringList({"张三药店", "李四诊所"}));
    EXPECT_EQ(page.texts("Field_我方应收金额"), QStringList({"120.5", "0"}));
    EXPECT_EQ(page.texts("Field_联系地址"), QStringList({"北京路1号", "上海路2号"}));
    QStringList heads;
    // Collected in column order and compared as one list. The field 我方应收金额 is headed just 应收金额, so
    // the headings are not simply the field names.
    for (const char* f : {"客户名称", "联系人", "联系电话", "我方应收金额", "联系地址", "备注"})
        heads << page.texts(QStringLiteral("Head_%1").arg(f));
    EXPECT_EQ(heads, QStringList({"客户名称", "联系人", "联系电话", "应收金额", "联系地址", "备注"}));
    // Closed so that a later search for a visible preview cannot find this one.
    preview->close();
}

// --- The account button and the openers ---

TEST_F(CustomerList, TheAccountButtonWaitsForItsOpener) {
    // The registry is shared between tests, so it is emptied first and the button then has no
    // opener to find.
    openers::clear();
    window->prepare();
    EXPECT_FALSE(window->SpeedButton8->isEnabled());
    EXPECT_EQ(window->SpeedButton8->text(), "客户帐务");
    int opened = 0;
    openers::set(reference::kCustomerAccountsOpener, [&] { ++opened; });
    // The button's state is settled in prepare(), so the window has to be prepared again after the
    // opener is registered.
    window->prepare();
    ASSERT_TRUE(window->SpeedButton8->isEnabled());
    click(window->SpeedButton8);
    EXPECT_EQ(opened, 1);
    // The registered lambda refers to the local variable opened, so it must be gone before this
    // test returns.
    openers::clear();
}

class PartyOpeners : public ShellTest {};

TEST_F(PartyOpeners, TheEntriesOpenTheListsLaidOutAndLeavingClosesThem) {
    openers::clear();
    registerReferenceOpeners();
    struct OpenerCase {
        const char* entry;
        const char* caption;
        // A pointer to the data module's member lets one loop check either list on its own
        // dataset.
        db::Dataset TkelbDMForm::*dataset;
        int columns;
    };
    const OpenerCase cases[] = {
        {"客户设置", "客户设置", &TkelbDMForm::ADODS_kh, 7},
        {"供货商设置", "供货商信息", &TkelbDMForm::ADODS_ghs, 7},
    };
    for (const OpenerCase& c : cases) {
        db::Dataset& ds = db.dm().*c.dataset;
        ds.setFilter(db::Filter::equals("编号", -1)); // left over from elsewhere
        // Runs while the list is open. It takes the common base class, so one set of checks serves
        // both window types.
        const auto check = [&](reference::PartyListWindow& f) {
            EXPECT_EQ(f.windowTitle(), c.caption);
            EXPECT_TRUE(ds.isOpen());
            EXPECT_EQ(ds.recordCount(), 1);
            // Seven columns, with the first one hidden; the six widths therefore belong to
            // sections 1 to 6, and section 1 takes widths[0].
            QHeaderView* header = f.DBGrid1->horizontalHeader();
            ASSERT_EQ(header->count(), c.columns);
            EXPECT_TRUE(header->isSectionHidden(0));
            const int widths[] = {120, 80, 100, 100, 150, 180};
            for (int i = 1; i <= 6; ++i)
                EXPECT_EQ(header->sectionSize(i), ui::designColumnWidth(widths[i - 1])) << i;
            EXPECT_EQ(header->defaultAlignment() & Qt::AlignHCenter, Qt::AlignHCenter);
            // registerReferenceOpeners supplies no opener for the accounts, so the button stays
            // disabled.
            EXPECT_FALSE(f.SpeedButton8->isEnabled());
            // Leaves the list; the opener called below returns only after that.
            click(f.SpeedButton7);
        };
        // The queue is told the concrete window type, so the entry decides which one to expect.
        if (QString(c.entry) == "客户设置")
            modals.then<TkhszForm>([&](TkhszForm& f) { check(f); });
        else
            modals.then<TghsszForm>([&](TghsszForm& f) { check(f); });
        ASSERT_TRUE(openers::has(c.entry));
        ds.setFilter(std::nullopt);
        ds.setFilter(db::Filter::equals("编号", 1));
        openers::find(c.entry)();
        EXPECT_TRUE(modals.done());
        // Leaving must close the shared dataset and drop the filter set just before opening, so
        // that nothing carries over to its next user.
        EXPECT_FALSE(ds.isOpen()) << c.entry;
        EXPECT_FALSE(ds.filter().has_value()) << c.entry;
    }
    openers::clear();
}

// --- Suppliers mirror customers with their own texts ---

class SupplierList : public ShellTest {};

TEST_F(SupplierList, SuppliersUseTheirOwnTextsTablesAndNumbers) {
    clock::setFixedNow(QDateTime(QDate(2025, 3, 15), QTime(9, 30, 0)));
    // Takes the customers' first number of the day, so that a supplier number of 0001 proves the
    // two are counted apart.
    db.insert("客户付款单号", {{"开单日期", "2025-03-15"}, {"单据号", "KF2503150001"}});
    TghsszForm window;
    window.prepare();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.SpeedButton8->text(), "供货商帐务");

    // One visit to the dialog covers both refusals and the save, because a refusal leaves it open
    // with its text in place.
    modals.then<TghsszsForm>([&](TghsszsForm& d) {
        EXPECT_EQ(d.windowTitle(), "供货商设置");
        EXPECT_EQ(d.Label6->text(), "期初应付：");
        EXPECT_EQ(d.Label7->text(), "(期初应付：新增时我方目前欠此供货商的货款金额)");
        click(d.BitBtn1);
        EXPECT_EQ(prompts.last(), "供货商名称不能为空！");
        typeInto(d.Edit1, "普通供货商");
        click(d.BitBtn1);
        EXPECT_EQ(prompts.last(), "供货商名称不能重复！");
        // The refused name is still in the box and would otherwise be joined to the new one.
        d.Edit1->clear();
        typeInto(d.Edit1, "华北医药");
        d.CurrencyEdit1->setValue(*Decimal::parse("88.8"));
        click(d.BitBtn1);
        EXPECT_FALSE(d.isVisible());
    });
    click(window.SpeedButton1);
    EXPECT_EQ(db.scalar("select [单据号] from [供货商付款单号]").toString(), "GF2503150001");
    EXPECT_EQ(db.scalar("select [单据说明] from [单据汇总] where [客户名称]='华北医药'").toString(),
              "期初应付");
    // Suppliers are marked 1 here, while the customer's document in the deletion test carries 2.
    // The supplier's name is stored in the same 客户名称 column.
    EXPECT_EQ(db.scalar("select [客户对象] from [单据汇总] where [客户名称]='华北医药'").toInt(), 1);
    EXPECT_DOUBLE_EQ(
        db.scalar("select [我方应付金额] from [供货商] where [供货商名称]='华北医药'").toDouble(), 88.8);

    prompts.clear();
    // Row 0 is the default supplier, which is refused with a notice; row 1 is the one just added,
    // which can be deleted after a question.
    clickCell(window.DBGrid1, 0);
    ASSERT_EQ(db.dm().ADODS_ghs.text("供货商名称"), "普通供货商");
    click(window.SpeedButton3);
    EXPECT_EQ(prompts.texts(), QStringList({"普通供货商为系统默认名称，不能删除！"}));
    clickCell(window.DBGrid1, 1);
    prompts.answer(ui::Answer::Ok);
    click(window.SpeedButton3);
    EXPECT_EQ(prompts.last(), "是否要删除该供货商信息？");
    // Only the default supplier is left, and the printed list below shows just that one.
    EXPECT_EQ(db.count("供货商"), 1);

    click(window.SpeedButton6);
    report::TDorpPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::TDorpPreview*>(w); p && p->isVisible()) preview = p;
    ASSERT_TRUE(preview);
    const report::Page& page = preview->report().pages[0];
    EXPECT_EQ(page.texts("QRLabel1"), QStringList({"供货商信息"}));
    EXPECT_EQ(page.texts("Head_我方应付金额"), QStringList({"应付金额"}));
    EXPECT_EQ(page.texts("Field_供货商名称"), QStringList({"普通供货商"}));
    EXPECT_EQ(page.texts("QRLabelCount"), QStringList({"记录数：1"}));
    preview->close();
    // This class has no TearDown of its own, so the clock is released here.
    clock::setFixedNow(std::nullopt);
}

} // namespace
