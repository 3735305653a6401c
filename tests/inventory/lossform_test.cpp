// The loss and surplus form as a person uses it: both kinds entered and saved at the cost price, the line
// remark, the refusals, leaving, the lists of saved documents with their query, and the printed documents.
#include "app/shell/bcxw.h"
#include "inventory/bsby.h"
#include "inventory/bsbyzjsp.h"
#include "platform/core/clock.h"
#include "platform/core/installation.h"
#include "platform/core/paths.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/dateedit.h"
#include "tests/inventory/fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// Drives the loss and surplus window through real clicks and typing, then checks both the screen
// and the database rows behind it. A line travels from the goods dialog through the line dialog
// into the window's staging dataset, and saving moves the staged lines into the tables of the
// chosen kind and adjusts the stock. Modal dialogs block the click that opens them, so their
// handlers are queued first, and confirmations likewise take their answers from a queue filled
// before the click. The later fixture seeds saved documents of both kinds for the list, query and
// print tests.
class LossForm : public StockFormTest<TbsbyForm> {
protected:
    // The three batches give each stock level its own figure. Goods 0001 has 20 in one batch,
    // while 0002 has 0 here and 3 in the other warehouse, so its warehouse stock of 0 and its
    // overall total of 3 cannot be confused. The price 0.125 makes small quantities land exactly
    // on half a cent.
    void SetUp() override {
        StockFormTest::SetUp();
        stock(db, "0001", "西药库", "B1", "2026-05", 20, 0.125);
        stock(db, "0002", "西药库", "C1", "2027-01", 0, 2);   // a batch holding nothing
        stock(db, "0002", "门诊药房", "D1", "2027-02", 3, 2); // another warehouse's batch
    }
    // Looks the dataset up through the window on each call, so it needs open() first and follows
    // the window that the latest open() put in place.
    db::Dataset& lines() { return form->ADODS_tmpbsd; }

    // Stages goods row `row` of the flat list with quantity, remark and (when given) a typed batch, and takes
    // it into the document.
    void addLine(int row, const QString& quantity, const QString& remark = {}, const QString& batch = {}) {
        // Handlers nest as the dialogs do: the line dialog's handler is queued inside the goods
        // dialog's, before the double click that opens it. Queued after that click, it would come
        // too late, because the click returns only once the line dialog has closed.
        modals.then<TbsbyzjspForm>([=, this](TbsbyzjspForm& d) {
            modals.then<TbsbyxgspForm>([=](TbsbyxgspForm& l) {
                l.Edit1->setText(quantity);
                l.Edit3->setText(remark);
                // Without a typed batch the line keeps the one the dialog proposes, which works
                // for 0001 with B1. A batch holding 0 is not proposed, so a line for 0002 must
                // name C1 itself.
                if (!batch.isEmpty()) {
                    l.Edit2->setText(batch);
                    // The batch is looked up when the box loses the focus. Setting the text alone
                    // does not stand for that step, so leaving the box is simulated before
                    // confirming.
                    leave(l.Edit2);
                }
                click(l.BitBtn1);
            });
            doubleClickCell(d.DBGrid1, row);
            // Double-clicking only stages the line in the goods dialog's own table; this button
            // copies the staged rows into the document and closes the dialog.
            click(d.BitBtn4);
        });
        click(form->BitBtn1);
    }
};

// Both series are seeded with different last numbers for the same day, 0002 and 0005, so the
// expected 0003 and 0006 show that each kind counts on from its own documents.
TEST_F(LossForm, TheOpenerPreparesALossDocumentOfToday) {
    db.insert("报损单", {{"报损单号", "BS2405100002"}, {"报损日期", "2024-05-10"}, {"仓库名称", "西药库"}});
    db.insert("报溢单", {{"报溢单号", "BY2405100005"}, {"报溢日期", "2024-05-10"}, {"仓库名称", "西药库"}});
    // A line left over in the staging table; opening the window must clear it, or it would be
    // saved with the next document.
    db.insert("临时报损单", {{"序号", 1}, {"商品编号", "0001"}});
    open();
    EXPECT_EQ(form->windowTitle(), "商品报损/报溢");
    EXPECT_EQ(form->ComboBox1->currentText(), "商品报损");
    EXPECT_EQ(form->ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form->Label1->text(), "商品报损");
    EXPECT_EQ(form->Label5->text(), "报损日期：");
    EXPECT_EQ(form->Label2->text(), "单号：BS2405100003");
    EXPECT_EQ(lines().recordCount(), 0);
    EXPECT_EQ(form->GroupBox1->title(), "库存报损列表");
    EXPECT_EQ(form->Label9->text(), "BS2405100002");
    // The kind box renames the entry tab and renumbers; the date box renumbers.
    form->ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(form->Label1->text(), "商品报溢");
    EXPECT_EQ(form->Label5->text(), "报溢日期：");
    EXPECT_EQ(form->Label2->text(), "单号：BY2405100006");
    form->DateEdit1->setDate(QDate(2024, 4, 1));
    // No surplus document is dated 1 April, so the serial starts again at 0001 and the date part
    // follows the date box.
    EXPECT_EQ(form->Label2->text(), "单号：BY2404010001");
}

TEST_F(LossForm, ALossIsValuedAtTheCostPriceAndLowersEveryStock) {
    open();
    choose(form->ComboBox2, "西药库");
    addLine(0, "1", "破损");
    addLine(0, "3");
    addLine(0, "5");
    // The warehouse is locked as soon as lines are staged, since their batches were picked from
    // that warehouse's stock.
    EXPECT_FALSE(form->ComboBox2->isEnabled());
    EXPECT_EQ(column(lines(), "备注"), QStringList({"破损", "", ""}));
    EXPECT_EQ(column(lines(), "产品批号"), QStringList({"B1", "B1", "B1"}));
    choose(form->ComboBox3, "李四");
    // The blanks around the header remark are there to be trimmed: the saved header is expected to
    // hold 月末 alone.
    typeInto(form->Edit1, " 月末 ");
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);

    EXPECT_EQ(prompts.texts(), QStringList({"单据保存后不能再修改，是否确认保存！", "数据保存成功！"}));
    db::Statement st(db.conn(),
                     "select [报损单号],[单价],[数量],[总金额],[备注] from [报损单明细] order by [编号]");
    QStringList saved;
    while (st.next())
        saved << QStringList({st.value(0).toString(), dec(st.value(1)), dec(st.value(2)), dec(st.value(3)),
                              st.value(4).toString()})
                     .join('|');
    // Amounts are rounded to cents with halves going to the even digit: 1 × 0.125 = 0.125 gives
    // 0.12, 3 × 0.125 = 0.375 gives 0.38 and 5 × 0.125 = 0.625 gives 0.62. Rounding halves up
    // would give 0.13 and 0.63 instead. The unit price keeps its three places.
    EXPECT_EQ(saved, QStringList({"BS2405100001|0.125|1|0.12|破损", "BS2405100001|0.125|3|0.38|",
                                  "BS2405100001|0.125|5|0.62|"}));
    EXPECT_EQ(db.scalar("select [经办人]||'|'||[备注] from [报损单]").toString(), "李四|月末");
    // 20 - 1 - 3 - 5 = 11, and the goods total, the warehouse stock and the batch stock must agree
    // on it because B1 is the only batch of 0001.
    EXPECT_EQ(dec(goodsTotal(db, "0001")), "11");
    EXPECT_EQ(dec(warehouseStock(db, "0001", "西药库")), "11");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "11");
    // After a save the window is ready for the next document: the number moves on, and the lines
    // and remark are emptied, but the handler stays chosen.
    EXPECT_EQ(form->Label2->text(), "单号：BS2405100002");
    EXPECT_EQ(lines().recordCount(), 0);
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(form->ComboBox3->currentText(), "李四");
}

// The engine's refusals an operator can act on reach the form's save as one Chinese sentence each, and the
// document, the stock and the staged lines stay as they were.
TEST_F(LossForm, AFullDiskOrAFileLockedElsewhereSaysSoAndLeavesEverything) {
    struct Case {
        const char* what;
        // Setting up the obstacle returns the function that removes it, so whatever the obstacle
        // needs to stay in force can live in that function's captures.
        std::function<std::function<void()>()> arrange; // returns what undoes it
        const char* sentence;
    };
    db::Connection& conn = db.conn();
    const Case cases[] = {
        {"a full disk",
         [&]() -> std::function<void()> {
             // Capping the file at its present page count lets SQLite reuse free pages but not
             // grow the file, so a save needing more room fails as it would on a full disk.
             conn.exec(
                 QStringLiteral("pragma max_page_count = %1").arg(conn.scalar("pragma page_count").toInt()));
             return [&] { conn.exec("pragma max_page_count = 1073741823"); };
         },
         "磁盘空间已满"},
        {"a lock held by another program",
         [&]() -> std::function<void()> {
             // Shared ownership keeps the second connection alive inside the returned function. As
             // a plain local it would close when this function returns, and the lock would be gone
             // before the save is tried.
             auto other = std::make_shared<db::Connection>();
             other->open(conn.file(), InstallationSettings::load(paths::installationFile()).databaseKey);
             // An immediate transaction takes SQLite's write lock at once, without having to write
             // anything.
             other->exec("begin immediate");
             // The wait for a lock is cut short so that the save is refused quickly; undoing the
             // case puts the longer wait back.
             conn.setBusyTimeout(100);
             return [other, &conn] {
                 other->exec("rollback");
                 conn.setBusyTimeout(5000);
             };
         },
         "数据库文件正被其它程序或操作占用"},
    };
    open();
    choose(form->ComboBox2, "西药库");
    // Twenty lines with remarks of 200 characters, about 12,000 bytes of UTF-8 text in total, make
    // the save too large for the spare room in the capped file. At 1 each they also add up to
    // exactly the 20 in stock, which the closing check relies on.
    for (int i = 0; i < 20; ++i)
        addLine(0, "1", QString(200, QChar(u'损')));
    choose(form->ComboBox3, "李四");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const std::function<void()> undo = c.arrange();
        prompts.answer(ui::Answer::Ok);
        click(form->BitBtn3);
        // The obstacle is lifted before anything is checked: a failing ASSERT leaves the test at
        // once and would otherwise leave the cap or the lock in place.
        undo();
        // Exactly two prompts: the save confirmation and then one refusal. The earlier clear()
        // keeps the previous case's prompts out of this count.
        ASSERT_EQ(prompts.shown().size(), 2u);
        const QString shown = prompts.last();
        EXPECT_TRUE(shown.startsWith(c.sentence)) << shown.toStdString();
        // The assurance that the data is unchanged must appear once, not be repeated as the
        // message passes up through the layers that report it.
        EXPECT_EQ(shown.count("数据未被修改"), 1) << shown.toStdString();
        EXPECT_EQ(prompts.shown()[1].icon, ui::Icon::Error);
        EXPECT_EQ(db.scalar("select count(*) from [报损单]").toInt(), 0);
        EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "20");
        // The staged lines survive the refusal, which is what lets the save after the loop succeed
        // without entering them again.
        EXPECT_EQ(lines().recordCount(), 20);
    }
    // Once the disk has room and the lock is gone, the same save goes through.
    prompts.clear();
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "数据保存成功！");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "0");
}

// The lines are entered while the window still says loss. The kind chosen at the moment of saving
// decides the table, the number series and the direction of the stock change.
TEST_F(LossForm, SwitchingToSurplusBeforeSavingTakesTheLinesUp) {
    open();
    choose(form->ComboBox2, "西药库");
    addLine(0, "4");
    addLine(1, "2.5", "盘盈", "C1"); // a batch holding 0 is known and accepted
    form->ComboBox1->setCurrentIndex(1);
    choose(form->ComboBox3, "张三");
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    EXPECT_EQ(db.count("报损单"), 0);
    EXPECT_EQ(db.scalar("select [报溢单号] from [报溢单]").toString(), "BY2405100001");
    // 4 × 0.125 = 0.5 and 2.5 × 2 = 5.0; the second keeps its decimal because SQLite turns a real
    // number into text that way.
    EXPECT_EQ(db.scalar("select group_concat([总金额], '/') from [报溢单明细]").toString(), "0.5/5.0");
    EXPECT_EQ(dec(goodsTotal(db, "0001")), "24");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "24");
    EXPECT_EQ(dec(batchStock(db, "0002", "C1", "西药库")), "2.5");
    EXPECT_EQ(dec(warehouseStock(db, "0002", "西药库")), "2.5");
    // The goods total spans both warehouses: 3 in the other one plus the 2.5 found here, while the
    // batch and warehouse figures above show just 2.5.
    EXPECT_EQ(dec(goodsTotal(db, "0002")), "5.5");
    EXPECT_EQ(form->Label2->text(), "单号：BY2405100002");
}

// Each step supplies only what the last refusal asked for, so the next check becomes the one that
// answers. Reordering the checks in the window changes these messages.
TEST_F(LossForm, RefusalsComeInOrder) {
    open();
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "单据中没有业务发生不能保存！");
    click(form->BitBtn1);
    EXPECT_EQ(prompts.last(), "仓库名称不能为空！");
    click(form->SpeedButton10);
    EXPECT_EQ(prompts.last(), "仓库名称不能为空！");
    // The missing warehouse is caught before the goods dialog is opened, so no modal window has
    // appeared so far.
    EXPECT_EQ(modals.shownCount(), 0);
    choose(form->ComboBox2, "西药库");
    addLine(0, "1");
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "经办人不能为空！");
    choose(form->ComboBox3, "张三");
    prompts.answer(ui::Answer::Cancel);
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "单据保存后不能再修改，是否确认保存！");
    EXPECT_EQ(db.count("报损单"), 0);
    EXPECT_EQ(lines().recordCount(), 1);

    // The day's ten-thousandth loss number is refused; the surplus series of that day still has numbers.
    db.insert("报损单", {{"报损单号", "BS2405109999"}, {"报损日期", "2024-05-10"}});
    // The number is worked out when the date changes, and setting the date already shown changes
    // nothing. Going to the 9th and back makes the window notice the 9999 just inserted.
    form->DateEdit1->setDate(QDate(2024, 5, 9));
    form->DateEdit1->setDate(QDate(2024, 5, 10));
    EXPECT_EQ(form->Label2->text(), "单号：");
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    // The exhausted series is reported only after the user has confirmed the save, and the staged
    // line is kept for another try.
    EXPECT_TRUE(prompts.last().contains("9999")) << prompts.last().toStdString();
    EXPECT_EQ(db.count("报损单明细"), 0);
    EXPECT_EQ(lines().recordCount(), 1);
    // Switching the kind draws a number from the surplus series, which is still empty for that
    // day, so the same line can be saved.
    form->ComboBox1->setCurrentIndex(1);
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "数据保存成功！");
    EXPECT_EQ(db.count("报溢单明细"), 1);
}

TEST_F(LossForm, TheLineDialogAdmitsOnlyBatchesKnownInTheWarehouse) {
    open();
    choose(form->ComboBox2, "西药库");
    modals.then<TbsbyzjspForm>([this](TbsbyzjspForm& d) {
        EXPECT_EQ(d.windowTitle(), "增加商品（商品报损）");
        EXPECT_EQ(column(d.ADOQ_spqdwjck, "商品编号"), QStringList({"0001", "0002"}));
        modals.then<TbsbyxgspForm>([](TbsbyxgspForm& l) {
            EXPECT_EQ(l.windowTitle(), "商品信息（商品报损）");
            EXPECT_EQ(l.Edit2->text(), ""); // its only batch here holds 0: nothing proposed
            // On adding, this label shows the stock in the chosen warehouse, 0 for goods 0002.
            // When the line is edited later it shows the total over both warehouses, 3.
            EXPECT_EQ(l.Label17->text(), "0");
            EXPECT_EQ(l.Panel1->text(), "  当前库存：    有效期至：");
            click(l.BitBtn1);
            EXPECT_TRUE(l.isVisible());
            l.Edit2->setText("D1"); // in the other warehouse only
            leave(l.Edit2);
            click(l.BitBtn1);
            EXPECT_TRUE(l.isVisible());
            l.Edit1->setText("50"); // a loss above the stock is taken
            l.Edit2->setText("C1");
            leave(l.Edit2);
            EXPECT_EQ(l.Panel1->text(), "  当前库存：0    有效期至：2027-01");
            click(l.BitBtn1);
            EXPECT_FALSE(l.isVisible());
        });
        doubleClickCell(d.DBGrid1, 1);
        click(d.BitBtn4);
    });
    click(form->BitBtn1);
    // The exact list also proves that the loss of 50 from a batch holding 0 raised no question or
    // warning: only the empty batch and the other warehouse's batch were refused.
    EXPECT_EQ(prompts.texts(),
              QStringList({"产品批号不能为空！", "该批次商品在库存中不存在，请确认该批号是否正确！"}));
    EXPECT_EQ(column(lines(), "数量"), QStringList({"50"}));
    EXPECT_EQ(column(lines(), "有效期至"), QStringList({"2027-01"}));

    // Editing the line: the goods' total stock, the line's values, the new remark written back.
    modals.then<TbsbyxgspForm>([](TbsbyxgspForm& l) {
        EXPECT_EQ(l.windowTitle(), "修改商品信息");
        EXPECT_EQ(l.Label17->text(), "3");
        EXPECT_EQ(l.Edit1->text(), "50");
        EXPECT_EQ(l.Edit2->text(), "C1");
        EXPECT_EQ(l.EditMode, 2);
        l.Edit1->setText("1.5");
        l.Edit3->setText(" 过期 ");
        click(l.BitBtn1);
    });
    // Editing opens the line dialog straight from the document, without the goods dialog in
    // between, so a single handler is queued.
    click(form->SpeedButton8);
    EXPECT_EQ(column(lines(), "数量"), QStringList({"1.5"}));
    EXPECT_EQ(column(lines(), "备注"), QStringList({"过期"}));
}

// Walks through the outcomes of the leave question: closing it stays, its first button saves and
// then leaves, and its second leaves without saving. A save that is refused, here for want of a
// handler, must keep the window open with its line.
TEST_F(LossForm, LeavingWithLinesAsksWhatToDo) {
    open();
    choose(form->ComboBox2, "西药库");
    addLine(0, "2");
    modals.then<TbcxwForm>([](TbcxwForm& q) {
        EXPECT_EQ(q.Label1->text(), "当前单据还未保存，是否保存？");
        q.reject(); // closed: stay
    });
    click(form->BitBtn4);
    EXPECT_TRUE(form->isVisible());
    modals.then<TbcxwForm>([](TbcxwForm& q) { click(q.BitBtn1); });
    click(form->BitBtn4);
    EXPECT_EQ(prompts.last(), "经办人不能为空！");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(lines().recordCount(), 1);
    choose(form->ComboBox3, "张三");
    modals.then<TbcxwForm>([](TbcxwForm& q) { click(q.BitBtn1); });
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn4);
    EXPECT_FALSE(form->isVisible());
    // The confirmation is the last prompt here, so saving on the way out shows no success message,
    // unlike the save button.
    EXPECT_EQ(prompts.last(), "单据保存后不能再修改，是否确认保存！");
    EXPECT_EQ(db.count("报损单明细"), 1);

    open();
    choose(form->ComboBox2, "西药库");
    addLine(0, "2");
    modals.then<TbcxwForm>([](TbcxwForm& q) { click(q.BitBtn2); });
    click(form->BitBtn4);
    EXPECT_FALSE(form->isVisible());
    // Still the one line saved in the first half: the second document was thrown away.
    EXPECT_EQ(db.count("报损单明细"), 1);
    open();
    // The discarded line must not come back from the staging table at the next opening.
    EXPECT_EQ(lines().recordCount(), 0);
}

// --- The lists and the printed documents ---

class LossLists : public LossForm {
protected:
    // Each kind gets two documents in May and one in March, which falls outside the range the
    // window opens with. The March surplus belongs to 门诊药房, so a query for that warehouse over a
    // wider range finds two documents.
    void SetUp() override {
        LossForm::SetUp();
        header("报损单", "BS2405080001", "2024-05-08", "西药库", "张三");
        header("报损单", "BS2405090001", "2024-05-09", "门诊药房", "李四");
        header("报损单", "BS2403010001", "2024-03-01", "西药库", "张三");
        header("报溢单", "BY2405080001", "2024-05-08", "西药库", "张三");
        header("报溢单", "BY2405090001", "2024-05-09", "门诊药房", "李四");
        header("报溢单", "BY2403010001", "2024-03-01", "门诊药房", "李四");
        // The lines go in with 0002 before 0001 on purpose: the on-screen list sorts by goods
        // code, while the printout keeps the table's order, and only this order of insertion tells
        // them apart.
        line("报溢单明细", "BY2405090001", "0002", 2, "两盒");
        line("报溢单明细", "BY2405090001", "0001", 1.5, "");
    }
    void header(const char* table, const char* number, const char* day, const char* warehouse,
                const char* handler) {
        // The two header tables differ only in the names of their number and date columns, so the
        // table name picks those and the rest is shared.
        const bool loss = QString(table) == "报损单";
        db.insert(table, {{loss ? "报损单号" : "报溢单号", number},
                          {loss ? "报损日期" : "报溢日期", day},
                          {"仓库名称", warehouse},
                          {"经办人", handler},
                          {"操作员", "王五"},
                          {"备注", "清点"}});
    }
    // Writes the surplus column names whatever table is passed, so it fits the surplus lines table
    // only. The price is fixed at 2, making the amounts 4 and 3 for the quantities seeded.
    void line(const char* table, const char* number, const char* code, double quantity, const char* remark) {
        db.insert(table, {{"报溢单号", number},
                          {"报溢日期", "2024-05-09"},
                          {"商品编号", code},
                          {"商品名称", "药品" + QString(code)},
                          {"单价", 2},
                          {"数量", quantity},
                          {"总金额", 2 * quantity},
                          {"单位", "盒"},
                          {"规格型号", "10片"},
                          {"产品批号", "P" + QString(code)},
                          {"有效期至", "2027-01"},
                          {"备注", remark}});
    }
    QStringList numbers() {
        // The grid is switched between the loss and surplus datasets, so the rows are read from
        // whichever it shows now, and the kind box tells which number column that dataset has.
        return column(*form->DBGrid2->dataset(),
                      QString(form->ComboBox4->currentIndex() ? "报溢单号" : "报损单号"));
    }
    // The advanced query with a warehouse (and handler) chosen.
    void narrow(const QString& warehouse, const QString& handler = {}) {
        modals.then<TbsbygjcxForm>([=](TbsbygjcxForm& q) {
            EXPECT_EQ(q.ComboBox1->itemText(0), "所有仓库");
            EXPECT_EQ(q.ComboBox2->itemText(0), "所有经办人");
            // An empty argument leaves the box as the dialog opened it, at its entry for all, so
            // calling with no names lifts an earlier query.
            if (!warehouse.isEmpty()) choose(q.ComboBox1, warehouse);
            if (!handler.isEmpty()) choose(q.ComboBox2, handler);
            click(q.BitBtn1);
        });
        click(form->SpeedButton2);
    }
};

TEST_F(LossLists, EachKindListsItsRangeAndTheLinesOfTheChosenDocument) {
    open();
    form->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(numbers(), QStringList({"BS2405090001", "BS2405080001"}));
    form->ComboBox4->setCurrentIndex(1);
    EXPECT_EQ(form->GroupBox1->title(), "库存报溢列表");
    EXPECT_EQ(form->Label10->text(), "报溢时间：");
    EXPECT_EQ(numbers(), QStringList({"BY2405090001", "BY2405080001"}));
    EXPECT_EQ(form->Label9->text(), "BY2405090001");
    EXPECT_EQ(column(form->ADOQ_bydmxQ, "商品编号"), QStringList({"0001", "0002"}));
    clickCell(form->DBGrid2, 1);
    EXPECT_EQ(form->Label9->text(), "BY2405080001");
    // The 8 May surplus was seeded without lines, so an empty grid proves that the lines of the
    // document selected before are gone.
    EXPECT_EQ(form->DBGrid3->dataset()->recordCount(), 0);
    EXPECT_TRUE(form->DBGrid3->isColumnHidden(0));
}

TEST_F(LossLists, TheQueryNarrowsTheListAndOnlyTheSurplusListKeepsItOverANewRange) {
    open();
    form->PageControl1->setCurrentIndex(1);
    narrow("西药库", "张三");
    EXPECT_EQ(numbers(), QStringList({"BS2405080001"}));
    EXPECT_EQ(form->Label9->text(), "BS2405080001");
    form->DateEdit2->setDate(QDate(2024, 3, 1));
    click(form->BitBtn2);
    // Running the loss list over a new range drops the query: the 门诊药房 document is back beside the
    // two of 西药库.
    EXPECT_EQ(numbers(), QStringList({"BS2405090001", "BS2405080001", "BS2403010001"}));

    form->ComboBox4->setCurrentIndex(1);
    modals.then<TbsbygjcxForm>([](TbsbygjcxForm& q) {
        EXPECT_EQ(q.windowTitle(), "商品报溢查询");
        EXPECT_EQ(q.SearchTarget, 2);
        choose(q.ComboBox1, "门诊药房");
        click(q.BitBtn1);
    });
    click(form->SpeedButton2);
    EXPECT_EQ(numbers(), QStringList({"BY2405090001", "BY2403010001"}));
    form->DateEdit2->setDate(QDate(2024, 5, 1));
    click(form->BitBtn2);
    // The surplus list keeps its query over the new range. Had it been dropped, BY2405080001 of
    // 西药库 would be listed too.
    EXPECT_EQ(numbers(), QStringList({"BY2405090001"}));
    narrow("西药库", "李四");
    // Both surplus documents handled by 李四 belong to 门诊药房, so the two conditions together match
    // nothing, and the shown document number must be blanked as well.
    EXPECT_TRUE(numbers().isEmpty());
    EXPECT_EQ(form->Label9->text(), "");
    click(form->SpeedButton3); // nothing to print
    narrow({});
    EXPECT_EQ(numbers(), QStringList({"BY2405090001", "BY2405080001"}));
}

TEST_F(LossLists, PrintingASavedSurplusAndTheDocumentBeingEntered) {
    open();
    form->PageControl1->setCurrentIndex(1);
    form->ComboBox4->setCurrentIndex(1);
    click(form->SpeedButton3);
    {
        const report::LaidOutReport printed = takePreview();
        ASSERT_EQ(printed.pageCount(), 1);
        const report::Page& page = printed.pages[0];
        EXPECT_EQ(page.texts("QRLabel1"), QStringList({"商品报溢单"}));
        EXPECT_EQ(page.texts("QRLabel3"), QStringList({"报溢仓库："}));
        EXPECT_EQ(page.texts("QRLabel8"), QStringList({"门诊药房"}));
        EXPECT_EQ(page.texts("QRLabel10"), QStringList({"BY2405090001"}));
        EXPECT_EQ(page.texts("QRLabel11"), QStringList({"2024-05-09"}));
        EXPECT_EQ(page.texts("QRLabel9"), QStringList({"李四"}));
        EXPECT_EQ(page.texts("QRLabel32"), QStringList({"王五"}));
        EXPECT_EQ(page.texts("QRLabel33"), QStringList({"清点"}));
        EXPECT_EQ(page.texts("QRDBText1"), QStringList({"0002", "0001"})); // table order
        EXPECT_EQ(page.texts("QRDBText7"), QStringList({"2", "1.5"}));
        EXPECT_EQ(page.texts("QRDBText8"), QStringList({"两盒", ""}));
        // The quantities 2 and 1.5 add up to 3.5.
        EXPECT_EQ(page.texts("QRExpr1"), QStringList({"3.5"}));
        // Neither price nor amount is printed.
        EXPECT_FALSE(page.texts().contains("4"));
        EXPECT_TRUE(page.texts(report::BandKind::ColumnHeader).contains("备  注"));
        // The detail cells sit where the layout puts them: 备注 from 580 to 710 pixels of a band at 38.
        const report::PageItem* remark = page.find("QRDBText8");
        ASSERT_TRUE(remark);
        EXPECT_NEAR(remark->rect.left(), report::fromPixels(38 + 580), 0.5);
        EXPECT_NEAR(remark->rect.width(), report::fromPixels(130), 0.1);
    }

    // The document being entered, with no lines: its heading and a sum of 0.
    form->PageControl1->setCurrentIndex(0);
    // Printing the document being entered is refused without a warehouse, so one is chosen
    // although there are no lines.
    choose(form->ComboBox2, "西药库");
    click(form->SpeedButton10);
    const report::LaidOutReport printed = takePreview();
    const report::Page& page = printed.pages[0];
    // The entry tab has its own kind box, still at loss, so the heading does not follow the
    // surplus choice made on the query tab.
    EXPECT_EQ(page.texts("QRLabel1"), QStringList({"商品报损单"}));
    EXPECT_EQ(page.texts("QRLabel3"), QStringList({"报损仓库："}));
    EXPECT_EQ(page.texts("QRLabel10"), QStringList({"BS2405100001"}));
    EXPECT_EQ(page.texts("QRLabel11"), QStringList({"2024-05-10"}));
    // The saved document printed the operator stored with it, 王五; one still being entered prints
    // the current user.
    EXPECT_EQ(page.texts("QRLabel32"), QStringList({"超级用户"}));
    EXPECT_TRUE(page.texts("QRDBText1").isEmpty());
    EXPECT_EQ(page.texts("QRExpr1"), QStringList({"0"}));
}

} // namespace
