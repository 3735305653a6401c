// The transfer form as a person uses it: lines picked in the goods dialogs, the save and its refusals,
// leaving with unsaved lines, the list of stored transfers and the printed documents.
#include "app/shell/bcxw.h"
#include "app/shell/openers.h"
#include "app/shell/permission.h"
#include "app/shell/session.h"
#include "inventory/bsby.h"
#include "inventory/kcdb.h"
#include "inventory/kcdbzjsp.h"
#include "inventory/registerinventory.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/dateedit.h"
#include "tests/inventory/fixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

class TransferForm : public StockFormTest<TkcdbForm> {
protected:
    void SetUp() override {
        StockFormTest::SetUp();
        stock(db, "0001", "西药库", "B2", "2026-09", 6);
        stock(db, "0001", "西药库", "B1", "2026-05", 30); // the earliest expiry with stock
        stock(db, "0001", "西药库", "B0", "2025-01", 0);  // empty: never proposed
        stock(db, "0002", "西药库", "C1", "2027-01", 8);
        stock(db, "0002", "门诊药房", "D1", "2027-02", 3); // another warehouse's batch
    }
    db::Dataset& lines() { return form->ADODS_tmpjhd; }

    // Stages goods row `row` of the flat list with the quantity (and batch, when given) and takes the staged
    // rows into the transfer.
    void addLine(int row, const QString& quantity, const QString& batch = {}) {
        modals.then<TkcdbzjspForm>([=, this](TkcdbzjspForm& d) {
            modals.then<TkcdbxgspForm>([=](TkcdbxgspForm& l) {
                l.Edit1->setText(quantity);
                if (!batch.isEmpty()) pickBatch(l, batch);
                click(l.BitBtn1);
            });
            doubleClickCell(d.DBGrid1, row);
            click(d.BitBtn4);
        });
        click(form->BitBtn1);
    }
    static void pickBatch(TkcdbxgspForm& l, const QString& batch) {
        const int r = column(l.ADOQ_phkcbhck, "产品批号").indexOf(batch);
        ASSERT_GE(r, 0) << batch.toStdString();
        clickCell(l.DBGrid1, r);
    }
    void fillHeader() {
        choose(form->ComboBox1, "西药库");
        choose(form->ComboBox2, "门诊药房");
    }
};

TEST_F(TransferForm, TheOpenerStartsANewTransferDatedToday) {
    db.insert("临时借货单",
              {{"序号", 1}, {"商品编号", "0001"}, {"数量", 1}}); // left over from an earlier opening
    db.insert("调拨单", {{"调拨单号", "DB2405100003"}, {"调拨日期", "2024-05-10"}});
    registerInventoryOpeners();
    modals.then<TkcdbForm>([](TkcdbForm& f) {
        EXPECT_EQ(f.windowTitle(), "库存调拨");
        EXPECT_EQ(f.Label2->text(), "单号：DB2405100004");
        EXPECT_EQ(f.ComboBox1->count(), 2);
        EXPECT_EQ(f.ComboBox1->currentIndex(), -1);
        EXPECT_EQ(f.ComboBox3->itemText(1), "李四");
        EXPECT_EQ(f.DateEdit1->text(), "2024-05-10");
        EXPECT_EQ(f.DateEdit2->text(), "2024-04-10");
        EXPECT_EQ(f.ADODS_tmpjhd.recordCount(), 0);
        EXPECT_EQ(f.Label9->text(), "DB2405100003");
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        f.reject();
    });
    openers::find("药品库存调拨")();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(db.count("临时借货单"), 0);
    openers::clear();
}

TEST_F(TransferForm, TheEntriesOpenTheirFormsBehindTheGate) {
    registerInventoryOpeners();
    db.addOperator("小王", "pw", {"药品库存调拨", "药品报损报溢"});
    db.signIn("小王");
    // As the main window runs an entry: the gate first, then the opener.
    for (const char* entry : {"药品库存调拨", "药品报损报溢"}) {
        ASSERT_TRUE(openers::has(entry));
        ui::runGuarded([&] {
            CheckPermission(entry);
            openers::find(entry)();
        });
    }
    EXPECT_EQ(prompts.texts(),
              QStringList({"对不起，您无权进行药品库存调拨！", "对不起，您无权进行药品报损报溢！"}));
    EXPECT_EQ(modals.shownCount(), 0);
    db.signIn(kSuperUser);
    modals.then<TbsbyForm>([](TbsbyForm& f) {
        EXPECT_EQ(f.Label2->text(), "单号：BS2405100001");
        f.reject();
    });
    ui::runGuarded([] {
        CheckPermission("药品报损报溢");
        openers::find("药品报损报溢")();
    });
    EXPECT_TRUE(modals.done());
    openers::clear();
}

TEST_F(TransferForm, TheExampleTransferMovesTenFromTheWesternStoreToTheDispensary) {
    open();
    fillHeader();
    addLine(0, "10");
    ASSERT_EQ(lines().recordCount(), 1);
    EXPECT_EQ(lines().text("产品批号"), "B1"); // proposed: earliest expiry among batches with stock
    EXPECT_EQ(lines().text("有效期至"), "2026-05");
    EXPECT_FALSE(form->ComboBox1->isEnabled()); // the out warehouse stays while lines exist
    choose(form->ComboBox3, "张三");
    typeInto(form->Edit1, "补充门诊");
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);

    EXPECT_EQ(prompts.texts(), QStringList({"单据保存后不能再修改，是否确认保存！", "数据保存成功！"}));
    EXPECT_EQ(db.scalar("select [调拨单号]||'|'||[备注] from [调拨单]").toString(),
              "DB2405100001|(\"西药库\"调入\"门诊药房\") 补充门诊");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "20");
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "门诊药房")), "10");
    EXPECT_EQ(dec(warehouseStock(db, "0001", "西药库")), "26");
    EXPECT_EQ(dec(warehouseStock(db, "0001", "门诊药房")), "10");
    EXPECT_EQ(dec(goodsTotal(db, "0001")), "36");
    // Ready for the next transfer: same boxes, new number, empty lines and remark.
    EXPECT_EQ(form->Label2->text(), "单号：DB2405100002");
    EXPECT_EQ(lines().recordCount(), 0);
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(form->ComboBox1->currentText(), "西药库");
    EXPECT_EQ(form->ComboBox3->currentText(), "张三");
    EXPECT_TRUE(form->ComboBox1->isEnabled());
}

TEST_F(TransferForm, SaveRefusesInOrderAndWritesNothing) {
    open();
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "单据中没有业务发生不能保存！");
    click(form->BitBtn1);
    EXPECT_EQ(prompts.last(), "调出仓库不能为空！");
    EXPECT_EQ(modals.shownCount(), 0);
    choose(form->ComboBox1, "西药库");
    addLine(0, "2");
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "调入仓库不能为空！");
    choose(form->ComboBox2, "门诊药房");
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "经办人不能为空！");
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Error);
    choose(form->ComboBox3, "张三");
    prompts.answer(ui::Answer::Cancel);
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "单据保存后不能再修改，是否确认保存！");
    EXPECT_EQ(db.count("调拨单"), 0);
    EXPECT_EQ(lines().recordCount(), 1);
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "30");
}

TEST_F(TransferForm, AFailingSaveShowsTheErrorAndKeepsEverything) {
    db.conn().exec("create trigger fail before insert on [批号库存] when new.[仓库名称]='门诊药房' "
                   "begin select raise(abort, 'disk gone'); end");
    open();
    fillHeader();
    choose(form->ComboBox3, "张三");
    addLine(0, "4");
    addLine(1, "1"); // goods 0002, batch C1
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    EXPECT_TRUE(prompts.last().contains("disk gone")) << prompts.last().toStdString();
    EXPECT_EQ(db.count("调拨单"), 0);
    EXPECT_EQ(db.count("调拨单明细"), 0);
    EXPECT_EQ(lines().recordCount(), 2);
    EXPECT_EQ(db.count("临时借货单"), 2);
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "30");
    EXPECT_EQ(form->Label2->text(), "单号：DB2405100001");

    // Saving again once the fault is gone writes one transfer.
    db.conn().exec("drop trigger fail");
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "数据保存成功！");
    EXPECT_EQ(db.count("调拨单"), 1);
    EXPECT_EQ(db.count("调拨单明细"), 2);
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "26");
}

// Another program takes from the batch while the save question is on screen: the save, which checks the
// batch again, refuses with the line dialog's message and writes nothing.
TEST_F(TransferForm, ABatchTakenMeanwhileElsewhereIsRefusedAtTheSave) {
    open();
    fillHeader();
    choose(form->ComboBox3, "张三");
    addLine(0, "10");
    ASSERT_EQ(lines().recordCount(), 1);
    prompts.answer(ui::Answer::Ok, [&] {
        db.openAnother()->exec(
            "update [批号库存] set [库存数量]=7 where [商品编号]='0001' and [产品批号]='B1' "
            "and [仓库名称]='西药库'");
    });
    click(form->BitBtn3);
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.last().startsWith("库存数量小于库存调拨数量，不允许调拨！"))
        << prompts.last().toStdString();
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
    EXPECT_EQ(db.count("调拨单"), 0);
    EXPECT_EQ(db.count("临时借货单"), 1);
    EXPECT_EQ(dec(batchStock(db, "0001", "B1", "西药库")), "7");
    EXPECT_EQ(form->Label2->text(), "单号：DB2405100001");
}

TEST_F(TransferForm, TheDaysTenThousandthNumberIsRefused) {
    db.insert("调拨单", {{"调拨单号", "DB2405109999"}, {"调拨日期", "2024-05-10"}});
    open();
    EXPECT_EQ(form->Label2->text(), "单号：");
    fillHeader();
    choose(form->ComboBox3, "张三");
    addLine(0, "1");
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    EXPECT_TRUE(prompts.last().contains("9999")) << prompts.last().toStdString();
    EXPECT_EQ(db.count("调拨单"), 1);
    EXPECT_EQ(lines().recordCount(), 1);
    // Another date has numbers left.
    form->DateEdit1->setDate(QDate(2024, 5, 9));
    EXPECT_EQ(form->Label2->text(), "单号：DB2405090001");
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "数据保存成功！");
    EXPECT_EQ(db.scalar("select count(*) from [调拨单] where [调拨日期]='2024-05-09'").toInt(), 1);
}

// --- The goods dialogs ---

TEST_F(TransferForm, TheLineDialogChecksTheBatchAgainstWhatTheDocumentAlreadyTakes) {
    open();
    choose(form->ComboBox1, "西药库");
    struct Case {
        const char* batch; // typed; empty keeps the proposal
        const char* quantity;
        const char* refusal; // empty: accepted
    };
    const Case cases[] = {
        {"", "", "产品批号不能为空！"},                                  // typed away, no batch
        {"D1", "1", "该批次商品在库存中不存在，请确认该批号是否正确！"}, // only in the other warehouse
        {"C1", "9", "库存数量小于库存调拨数量，不允许调拨！"},
        {"C1", "8", nullptr},                                  // all of the batch
        {"C1", "0", nullptr},                                  // nothing left, but nothing taken
        {"C1", "1", "库存数量小于库存调拨数量，不允许调拨！"}, // the first line took it all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.batch) + "/" + c.quantity);
        prompts.clear();
        const int before = lines().recordCount();
        modals.then<TkcdbzjspForm>([&](TkcdbzjspForm& d) {
            modals.then<TkcdbxgspForm>([&](TkcdbxgspForm& l) {
                EXPECT_EQ(l.windowTitle(), "商品信息（库存调拨）");
                EXPECT_EQ(l.Label11->text(), "0002");
                EXPECT_EQ(l.Label17->text(), "8"); // the out warehouse's stock
                EXPECT_EQ(l.Edit2->text(), "C1");
                EXPECT_EQ(l.Panel1->text(), "  当前库存：8    有效期至：2027-01");
                l.Edit2->setText(c.batch);
                leave(l.Edit2); // leaving the batch box looks it up
                l.Edit1->setText(c.quantity);
                click(l.BitBtn1);
                if (c.refusal) {
                    EXPECT_TRUE(l.isVisible());
                    l.reject();
                }
            });
            doubleClickCell(d.DBGrid1, 1);
            click(d.BitBtn4);
        });
        click(form->BitBtn1);
        if (c.refusal) {
            EXPECT_EQ(prompts.last(), c.refusal);
            EXPECT_EQ(lines().recordCount(), before);
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.last().toStdString();
            EXPECT_EQ(lines().recordCount(), before + 1);
        }
    }
    EXPECT_EQ(column(lines(), "数量"), QStringList({"8", "0"}));
}

TEST_F(TransferForm, EditingALineRechecksItsBatchWithoutCountingItself) {
    open();
    choose(form->ComboBox1, "西药库");
    addLine(0, "20");
    addLine(0, "10");
    EXPECT_EQ(column(lines(), "产品批号"), QStringList({"B1", "B1"}));
    lines().setCurrentRow(1);
    modals.then<TkcdbxgspForm>([](TkcdbxgspForm& l) {
        EXPECT_EQ(l.windowTitle(), "商品信息（库存调拨）");
        EXPECT_EQ(l.Label17->text(), "36"); // the goods' stock in the out warehouse
        EXPECT_EQ(l.Edit1->text(), "10");
        EXPECT_EQ(l.BatchStock, Decimal(30));
        EXPECT_EQ(l.EditMode, 2);
        l.Edit1->setText("11"); // 20 + 11 > 30
        click(l.BitBtn1);
        EXPECT_TRUE(l.isVisible());
        pickBatch(l, "B2");
        EXPECT_EQ(l.Label17->text(), "6");
        l.Edit1->setText("6");
        click(l.BitBtn1);
    });
    click(form->SpeedButton8);
    EXPECT_EQ(prompts.texts(), QStringList({"库存数量小于库存调拨数量，不允许调拨！"}));
    EXPECT_EQ(column(lines(), "产品批号"), QStringList({"B1", "B2"}));
    EXPECT_EQ(column(lines(), "有效期至"), QStringList({"2026-05", "2026-09"}));
    EXPECT_EQ(column(lines(), "数量"), QStringList({"20", "6"}));

    // Deleting renumbers the rest.
    lines().setCurrentRow(0);
    prompts.answer(ui::Answer::Ok);
    click(form->SpeedButton9);
    EXPECT_EQ(column(lines(), "序号"), QStringList({"1"}));
    EXPECT_EQ(column(lines(), "产品批号"), QStringList({"B2"}));
}

TEST_F(TransferForm, StagedRowsAreAppendedAfterTheLinesAndCancelAsks) {
    open();
    choose(form->ComboBox1, "西药库");
    addLine(0, "1");
    addLine(0, "1");
    // Three staged rows on a transfer of two lines become lines 3, 4 and 5; a staged row can be edited.
    modals.then<TkcdbzjspForm>([this](TkcdbzjspForm& d) {
        EXPECT_EQ(d.windowTitle(), "增加商品（库存调拨）");
        EXPECT_EQ(d.WarehouseName, "西药库");
        EXPECT_EQ(column(d.ADOQ_spqdwjck, "商品编号"), QStringList({"0001", "0002"}));
        EXPECT_EQ(column(d.ADOQ_spqdwjck, "库存数"), QStringList({"36", "8"}));
        for (int i = 0; i < 3; ++i)
            modals.then<TkcdbxgspForm>([](TkcdbxgspForm& l) { click(l.BitBtn1); });
        doubleClickCell(d.DBGrid1, 1);
        doubleClickCell(d.DBGrid1, 1);
        d.PageControl1->setCurrentIndex(1);
        d.ADOQ_splbwjck.setCurrentRow(0);
        click(d.BitBtn1); // the visible list: 商品列表
        EXPECT_EQ(column(d.ADODS_tmpxzjhd, "序号"), QStringList({"1", "2", "3"}));
        d.ADODS_tmpxzjhd.setCurrentRow(1);
        modals.then<TkcdbxgspForm>([](TkcdbxgspForm& l) {
            EXPECT_EQ(l.Label17->text(), "11"); // the goods' total stock
            EXPECT_EQ(l.EditMode, 1);
            EXPECT_FALSE(l.IsNewLine);
            l.Edit1->setText("7"); // with the other staged row: 8 of 8
            click(l.BitBtn1);
        });
        click(d.BitBtn2);
        // "取消" with staged rows asks; 取消 there stays, 是 takes them.
        modals.then<TbcxwForm>([](TbcxwForm& q) {
            EXPECT_EQ(q.Label1->text(), "所选商品还未保存，是否保存？");
            click(q.BitBtn3);
        });
        click(d.BitBtn5);
        EXPECT_TRUE(d.isVisible());
        modals.then<TbcxwForm>([](TbcxwForm& q) { click(q.BitBtn1); });
        click(d.BitBtn5);
        EXPECT_FALSE(d.isVisible());
    });
    click(form->BitBtn1);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(column(lines(), "序号"), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(lines(), "商品编号"), QStringList({"0001", "0001", "0002", "0002", "0001"}));
    EXPECT_EQ(column(lines(), "数量"), QStringList({"1", "1", "1", "7", "1"}));

    // 否 drops the staged rows.
    modals.then<TkcdbzjspForm>([this](TkcdbzjspForm& d) {
        EXPECT_EQ(d.ADODS_tmpxzjhd.recordCount(), 0); // the staging starts empty
        modals.then<TkcdbxgspForm>([](TkcdbxgspForm& l) { click(l.BitBtn1); });
        doubleClickCell(d.DBGrid1, 0);
        modals.then<TbcxwForm>([](TbcxwForm& q) { click(q.BitBtn2); });
        click(d.BitBtn5);
    });
    click(form->BitBtn1);
    EXPECT_EQ(lines().recordCount(), 5);
}

// --- Leaving ---

TEST_F(TransferForm, LeavingWithLinesAsksWhatToDo) {
    open();
    fillHeader();
    addLine(0, "3");
    modals.then<TbcxwForm>([](TbcxwForm& q) {
        EXPECT_EQ(q.Label1->text(), "当前单据还未保存，是否保存？");
        click(q.BitBtn3);
    });
    click(form->BitBtn4);
    EXPECT_TRUE(form->isVisible());
    // 是 with no handler: the refusal keeps the form open with its lines.
    modals.then<TbcxwForm>([](TbcxwForm& q) { click(q.BitBtn1); });
    click(form->BitBtn4);
    EXPECT_EQ(prompts.last(), "经办人不能为空！");
    EXPECT_TRUE(form->isVisible());
    // 是 with a handler saves without the success message and closes.
    choose(form->ComboBox3, "李四");
    modals.then<TbcxwForm>([](TbcxwForm& q) { click(q.BitBtn1); });
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn4);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompts.last(), "单据保存后不能再修改，是否确认保存！");
    EXPECT_EQ(db.count("调拨单"), 1);
    EXPECT_FALSE(form->ADODS_tmpjhd.isOpen());
    EXPECT_FALSE(form->ADOQ_dbd.isOpen());

    // 否 closes without saving.
    open();
    fillHeader();
    addLine(0, "3");
    modals.then<TbcxwForm>([](TbcxwForm& q) { click(q.BitBtn2); });
    click(form->BitBtn4);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(db.count("调拨单"), 1);
}

// --- The list of stored transfers and the printed documents ---

TEST_F(TransferForm, TheListShowsTheRangeNarrowsItAndPrintsAStoredTransfer) {
    const auto header = [this](const char* number, const char* day, const char* out, const char* in,
                               const char* handler) {
        db.insert("调拨单", {{"调拨单号", number},
                             {"调出仓库", out},
                             {"调入仓库", in},
                             {"调拨日期", day},
                             {"经办人", handler},
                             {"操作员", "王五"},
                             {"备注", "(\"西药库\"调入\"门诊药房\") 月初"}});
    };
    header("DB2405010001", "2024-05-01", "西药库", "门诊药房", "张三");
    header("DB2405020001", "2024-05-02", "门诊药房", "西药库", "李四");
    header("DB2403010001", "2024-03-01", "西药库", "门诊药房", "张三"); // outside the range
    db.insert("调拨单明细", {{"调拨单号", "DB2405010001"},
                             {"调拨日期", "2024-05-01"},
                             {"商品编号", "0002"},
                             {"商品名称", "药品0002"},
                             {"数量", 2},
                             {"产品批号", "C1"},
                             {"有效期至", "2027-01"}});
    db.insert("调拨单明细", {{"调拨单号", "DB2405010001"},
                             {"调拨日期", "2024-05-01"},
                             {"商品编号", "0001"},
                             {"商品名称", "药品0001"},
                             {"数量", 3.5},
                             {"产品批号", "B1"},
                             {"有效期至", "2026-05"}});
    open();
    form->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(column(form->ADOQ_dbd, "调拨单号"), QStringList({"DB2405020001", "DB2405010001"}));
    EXPECT_EQ(form->Label9->text(), "DB2405020001");
    EXPECT_EQ(form->ADOQ_dbdmxQ.recordCount(), 0);
    EXPECT_TRUE(form->DBGrid3->isColumnHidden(0));
    clickCell(form->DBGrid2, 1);
    EXPECT_EQ(form->Label9->text(), "DB2405010001");
    EXPECT_EQ(column(form->ADOQ_dbdmxQ, "商品编号"), QStringList({"0001", "0002"}));

    // The advanced query narrows the list shown; all first entries leave it whole.
    modals.then<TlltlgjcxForm>([](TlltlgjcxForm& q) {
        EXPECT_EQ(q.windowTitle(), "库存调拨高级查询");
        EXPECT_EQ(q.ComboBox1->itemText(0), "所有仓库");
        EXPECT_EQ(q.ComboBox3->itemText(0), "所有经办人");
        choose(q.ComboBox2, "门诊药房");
        choose(q.ComboBox3, "张三");
        click(q.BitBtn1);
    });
    click(form->SpeedButton2);
    EXPECT_EQ(column(form->ADOQ_dbd, "调拨单号"), QStringList({"DB2405010001"}));
    EXPECT_EQ(form->Label9->text(), "DB2405010001");
    modals.then<TlltlgjcxForm>([](TlltlgjcxForm& q) {
        EXPECT_EQ(q.ComboBox2->currentIndex(), 0); // refilled: the last choice is gone
        choose(q.ComboBox1, "门诊药房");
        choose(q.ComboBox3, "张三");
        click(q.BitBtn1);
    });
    click(form->SpeedButton2);
    EXPECT_EQ(form->ADOQ_dbd.recordCount(), 0);
    EXPECT_EQ(form->Label9->text(), "");
    EXPECT_EQ(form->ADOQ_dbdmxQ.fields().size(), 10);
    click(form->SpeedButton3); // an empty list prints nothing
    modals.then<TlltlgjcxForm>([](TlltlgjcxForm& q) { click(q.BitBtn1); });
    click(form->SpeedButton2);
    EXPECT_EQ(form->ADOQ_dbd.recordCount(), 2);

    // 查询 with a new range.
    form->DateEdit2->setDate(QDate(2024, 3, 1));
    click(form->BitBtn2);
    EXPECT_EQ(form->ADOQ_dbd.recordCount(), 3);

    clickCell(form->DBGrid2, 1);
    click(form->SpeedButton3);
    const report::LaidOutReport printed = takePreview();
    ASSERT_EQ(printed.pageCount(), 1);
    const report::Page& page = printed.pages[0];
    EXPECT_EQ(page.texts("QRLabel1"), QStringList({"库存调拨单"}));
    EXPECT_EQ(page.texts("QRLabel2"), QStringList({"调出仓库："}));
    EXPECT_EQ(page.texts("QRLabel7"), QStringList({"西药库"}));
    EXPECT_EQ(page.texts("QRLabel8"), QStringList({"门诊药房"}));
    EXPECT_EQ(page.texts("QRLabel9"), QStringList({"张三"}));
    EXPECT_EQ(page.texts("QRLabel10"), QStringList({"DB2405010001"}));
    EXPECT_EQ(page.texts("QRLabel11"), QStringList({"2024-05-01"}));
    EXPECT_EQ(page.texts("QRLabel32"), QStringList({"王五"}));
    EXPECT_EQ(page.texts("QRLabel33"), QStringList({"(\"西药库\"调入\"门诊药房\") 月初"}));
    EXPECT_EQ(page.texts("QRDBText1"), QStringList({"0002", "0001"})); // in table order
    EXPECT_EQ(page.texts("QRDBText7"), QStringList({"2", "3.5"}));
    EXPECT_EQ(page.texts("QRDBText9"), QStringList({"2027-01", "2026-05"}));
    EXPECT_EQ(page.texts("QRExpr2"), QStringList({"5.5"}));
    EXPECT_TRUE(page.texts(report::BandKind::ColumnHeader).contains("调拨数量"));
    // A4 portrait with 21 mm side margins; the quantity cell spans 550 to 630 layout pixels of the band.
    EXPECT_EQ(printed.page.margins.left(), 21);
    const report::PageItem* quantity = page.find("QRDBText7");
    ASSERT_TRUE(quantity);
    EXPECT_NEAR(quantity->rect.left(), 21 + report::fromPixels(550), 0.1);
    EXPECT_NEAR(quantity->rect.width(), report::fromPixels(80), 0.1);
}

TEST_F(TransferForm, PrintingTheTransferBeingEntered) {
    open();
    click(form->SpeedButton10);
    EXPECT_EQ(prompts.last(), "调出仓库不能为空！");
    choose(form->ComboBox1, "西药库");
    click(form->SpeedButton10);
    EXPECT_EQ(prompts.last(), "调入仓库不能为空！");
    choose(form->ComboBox2, "门诊药房");
    click(form->SpeedButton10); // no lines and no handler: the heading and an empty table
    {
        const report::LaidOutReport printed = takePreview();
        ASSERT_EQ(printed.pageCount(), 1);
        EXPECT_TRUE(printed.pages[0].texts("QRDBText1").isEmpty());
        EXPECT_EQ(printed.pages[0].texts("QRExpr2"), QStringList({"0"}));
        EXPECT_EQ(printed.pages[0].texts("QRLabel10"), QStringList({"DB2405100001"}));
    }
    addLine(0, "4");
    addLine(1, "2.5");
    choose(form->ComboBox3, "张三");
    typeInto(form->Edit1, " 急用 ");
    click(form->SpeedButton10);
    const report::LaidOutReport printed = takePreview();
    const report::Page& page = printed.pages[0];
    EXPECT_EQ(page.texts("QRLabel3"), QStringList({"调入仓库："}));
    EXPECT_EQ(page.texts("QRLabel8"), QStringList({"门诊药房"}));
    EXPECT_EQ(page.texts("QRLabel9"), QStringList({"张三"}));
    EXPECT_EQ(page.texts("QRLabel11"), QStringList({"2024-05-10"}));
    EXPECT_EQ(page.texts("QRLabel32"), QStringList({"超级用户"}));
    EXPECT_EQ(page.texts("QRLabel33"), QStringList({"急用"})); // the operator's remark, not the stored one
    EXPECT_EQ(page.texts("QRDBText2"), QStringList({"药品0001", "药品0002"}));
    EXPECT_EQ(page.texts("QRDBText5"), QStringList({"B1", "C1"}));
    EXPECT_EQ(page.texts("QRExpr2"), QStringList({"6.5"}));
    EXPECT_EQ(db.count("调拨单"), 0);
}

} // namespace

// Enter and Tab walk the header as it reads (out warehouse, in warehouse, date, handler, remark) on to 保存,
// then the buttons over the lines, the lines grid as one stop and 退出; the list tab goes from its dates to
// 查询. Esc is the tab's 退出: over unsaved lines with the save question.
TEST_F(TransferForm, TheKeyboardRoadAndEsc) {
    open();
    activate(form.get());
    const QStringList header{"ComboBox1", "ComboBox2", "DateEdit1", "ComboBox3", "Edit1", "BitBtn3"};
    EXPECT_EQ(keyRoad(*form, Qt::Key_Return, 5), header);
    form->ComboBox1->setFocus();
    EXPECT_EQ(keyRoad(*form, Qt::Key_Tab, 12),
              header + QStringList({"BitBtn1", "SpeedButton8", "SpeedButton9", "SpeedButton10", "DBGrid1",
                                    "BitBtn4", "ComboBox1"}));

    form->PageControl1->setCurrentIndex(1);
    form->DateEdit2->setFocus();
    EXPECT_EQ(keyRoad(*form, Qt::Key_Return, 3),
              QStringList({"DateEdit2", "DateEdit3", "BitBtn2", "SpeedButton2"}));
    QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible()) << "Esc on the list tab is its 退出";

    open();
    activate(form.get());
    fillHeader();
    addLine(0, "2");
    ASSERT_EQ(lines().recordCount(), 1);
    QStringList asked;
    modals.then<TbcxwForm>([&](TbcxwForm& q) {
        asked << q.Label1->text();
        click(q.BitBtn3); // 取消
    });
    QTest::keyClick(form->ComboBox1, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "取消 at the question keeps the form";
    EXPECT_EQ(lines().recordCount(), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(modals.done());
}
