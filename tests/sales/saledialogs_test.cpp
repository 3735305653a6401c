// The sale add-goods and line dialogs as their callers use them: the batch proposed from the warehouse, the
// expiry and negative-stock questions at their boundaries, the refusals in order, the purchased-goods tab,
// the lines handed to an itemised charge and the line changes of every mode.
#include "app/shell/kelbdm.h"
#include "documents/worklines.h"
#include "tests/sales/salefixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::documents;
using namespace kelb::test;

namespace {

class SaleDialogs : public SaleFormTest {
protected:
    void SetUp() override {
        SaleFormTest::SetUp();
        due = std::make_unique<ui::CurrencyEdit>();
        paid = std::make_unique<ui::CurrencyEdit>();
        EmptyWorkTable(work());
    }
    db::Dataset& work() { return db.dm().ADODS_tmpdj; }
    void openAddGoods(int callerMode = 1, const QString& warehouse = "药库") {
        sales::OpenSaleAddGoods(nullptr, callerMode, warehouse, due.get(), paid.get());
    }
    // Picks one goods item in the add-goods dialog and runs `step` in its line dialog; the add-goods dialog
    // is then left with "取消"/"否" unless `keep` (the staged rows then go over with "确定").
    void pickOne(const QString& code, std::function<void(TspxsxgspForm&)> step,
                 const QString& warehouse = "药库", bool keep = false) {
        modals.then<TspxszjspForm>([this, code, step, keep](TspxszjspForm& d) {
            modals.then<TspxsxgspForm>(step);
            ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", code));
            press(d.BitBtn1);
            if (keep) {
                press(d.BitBtn4);
            } else {
                d.reject();
            }
        });
        openAddGoods(1, warehouse);
        EXPECT_TRUE(modals.done());
    }
    QStringList workColumn(const char* field) {
        work().requery();
        QStringList out;
        for (int r = 0; r < work().recordCount(); ++r)
            out << work().value(r, work().fieldIndex(field)).toString();
        return out;
    }
    void addWorkLine(const QString& code, const char* price, const char* qty, const QString& batch,
                     const QString& expiry) {
        WriteWorkLine(
            work(),
            {code, code, "", "", dec(price), dec(qty), lineAmount(dec(price), dec(qty)), batch, expiry},
            false);
        due->setValue(due->value() + lineAmount(dec(price), dec(qty)));
        paid->setValue(due->value());
    }

    std::unique_ptr<ui::CurrencyEdit> due, paid;
};

TEST_F(SaleDialogs, StagedColumnsFitTheSaleDialog) {
    modals.then<TspxszjspForm>([](TspxszjspForm& d) {
        ui::DataGrid* g = d.stagedGrid;
        EXPECT_GT(g->horizontalHeader()->length(), 0);
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
        press(d.BitBtn4);
    });
    openAddGoods();
    EXPECT_TRUE(modals.done());
}

// The batch offered first is the one of the warehouse that expires first among those holding a non-zero
// quantity (negative included); without one the batch box stays empty.
TEST_F(SaleDialogs, EarliestExpiryBatchOfTheWarehouseIsProposed) {
    db.addGoods("D004", "葡萄糖", {{"预设售价", 2}});
    db.addBatch("D004", "D-11", "药库", "2024-11", -3);
    db.addBatch("D004", "D-12", "药库", "2024-12", 0);
    db.addBatch("D004", "D-03", "药库", "2025-03", 5);
    db.addBatch("D004", "D-10", "门诊药房", "2024-10", 9);
    struct Case {
        QString code, warehouse, batch, panel, stockLabel;
        const char* stock;
    };
    const Case cases[] = {
        {"A001", "药库", "A-04", "  当前库存：5    有效期至：2025-04", "32", "5"},
        {"A001", "门诊药房", "A-01", "  当前库存：7    有效期至：2025-01", "32", "7"},
        {"D004", "药库", "D-11", "  当前库存：-3    有效期至：2024-11", "0", "-3"},
        {"B002", "门诊药房", "", "  当前库存：    有效期至：", "30", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.code + " " + c.warehouse).toStdString());
        pickOne(
            c.code,
            [&](TspxsxgspForm& l) {
                EXPECT_EQ(l.windowTitle(), QString("商品信息"));
                EXPECT_EQ(l.EditMode, 1);
                EXPECT_TRUE(l.IsNewLine);
                EXPECT_EQ(l.WarehouseName, c.warehouse);
                EXPECT_EQ(l.Edit1->text(), QString("1"));
                EXPECT_EQ(l.Edit2->text(), c.batch);
                EXPECT_EQ(l.BatchStock, dec(c.stock));
                EXPECT_EQ(l.ExpiryText, c.batch.isEmpty() ? QString() : c.panel.right(7));
                EXPECT_EQ(l.Panel1->text(), c.panel);
                EXPECT_EQ(l.Label17->text(), c.stockLabel) << "the goods item's stock as listed";
                ASSERT_EQ(l.PageControl1->count(), 2);
                EXPECT_EQ(l.PageControl1->tabText(0), QString("商品批次信息"));
                EXPECT_EQ(l.PageControl1->tabText(1), QString("商品销售记录"));
                EXPECT_EQ(l.PageControl1->currentIndex(), 0);
                EXPECT_EQ(l.DBGrid1->dataset()->recordCount(), c.code == "D004"        ? 2
                                                               : c.batch.isEmpty()     ? 0
                                                               : c.warehouse == "药库" ? 2
                                                                                       : 1)
                    << "the warehouse's batches that hold a quantity";
                press(l.BitBtn2);
            },
            c.warehouse);
    }
}

// Expiry 2025-05 is expired from 2 May 2025 on; on 1 May no question is asked. Cancel keeps the dialog open
// with nothing written; OK stages the line.
TEST_F(SaleDialogs, ExpiryQuestionFromTheSecondDayOfTheExpiryMonth) {
    db.addGoods("E005", "红霉素", {{"预设售价", 1}});
    db.addBatch("E005", "E-05", "药库", "2025-05", 10);
    struct Case {
        QDate today;
        bool asked;
        ui::Answer answer;
        int staged;
    };
    const Case cases[] = {{QDate(2025, 4, 30), false, ui::Answer::Ok, 1},
                          {QDate(2025, 5, 1), false, ui::Answer::Ok, 1},
                          {QDate(2025, 5, 2), true, ui::Answer::Cancel, 0},
                          {QDate(2025, 5, 2), true, ui::Answer::Ok, 1},
                          {QDate(2026, 1, 1), true, ui::Answer::Ok, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        clock::setFixedNow(QDateTime(c.today, QTime(9, 0)));
        prompts.clear();
        if (c.asked) prompts.answer(c.answer);
        pickOne("E005", [&](TspxsxgspForm& l) {
            type(l.Edit1, "2");
            press(l.BitBtn1);
            EXPECT_EQ(l.isVisible(), c.staged == 0);
            EXPECT_EQ(db.count("临时新增单据"), c.staged);
            if (l.isVisible()) press(l.BitBtn2);
        });
        EXPECT_EQ(prompts.texts(),
                  c.asked ? QStringList{"该批次商品已经过期，确定要进行销售吗？"} : QStringList{});
        if (c.asked) {
            EXPECT_EQ(prompts.shown().front().icon, ui::Icon::Question);
        }
    }
    EXPECT_TRUE(sales::BatchExpired("2025-5", QDate(2020, 1, 1))) << "an unreadable month is asked about";
    EXPECT_TRUE(sales::BatchExpired("", QDate(2020, 1, 1)));
}

// The quantity against the batch's stock, the document's other lines of the same batch counted: equal is
// no question, more is asked (after the expiry question), Cancel writes nothing.
TEST_F(SaleDialogs, NegativeStockQuestion) {
    struct Case {
        const char* quantity;
        const char* workQuantity; // an open-sale line of the same batch, or none
        bool asked;
        ui::Answer answer;
        int staged;
    };
    const Case cases[] = {
        {"5", nullptr, false, ui::Answer::Ok, 1}, {"6", nullptr, true, ui::Answer::Cancel, 0},
        {"6", nullptr, true, ui::Answer::Ok, 1},  {"3", "2", false, ui::Answer::Ok, 1},
        {"3", "3", true, ui::Answer::Ok, 1},      {"0", nullptr, false, ui::Answer::Ok, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + "+" + (c.workQuantity ? c.workQuantity : "-"));
        EmptyWorkTable(work());
        if (c.workQuantity) addWorkLine("A001", "3.5", c.workQuantity, "A-04", "2025-04");
        prompts.clear();
        if (c.asked) prompts.answer(c.answer);
        pickOne("A001", [&](TspxsxgspForm& l) {
            ASSERT_EQ(l.Edit2->text(), QString("A-04")); // holds 5
            type(l.Edit1, c.quantity);
            press(l.BitBtn1);
            EXPECT_EQ(db.count("临时新增单据"), c.staged);
            if (l.isVisible()) press(l.BitBtn2);
        });
        EXPECT_EQ(prompts.texts(),
                  c.asked ? QStringList{"库存数量小于销售数量，将产生负库存，确定执行吗？"} : QStringList{});
    }
    // Expired and short: both questions, expiry first.
    prompts.clear();
    prompts.answer(ui::Answer::Ok).answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    pickOne("A001", [](TspxsxgspForm& l) {
        type(l.Edit2, "A-01");
        type(l.Edit1, "1");
        press(l.BitBtn1); // not held in 药库
        type(l.Edit2, "A-06");
        l.lookupBatch();
        l.ExpiryText = "2025-01";
        type(l.Edit1, "21");
        press(l.BitBtn1);
    });
    EXPECT_EQ(prompts.texts(), (QStringList{"该批次商品在库存中不存在，请确认该批号是否正确！",
                                            "该批次商品已经过期，确定要进行销售吗？",
                                            "库存数量小于销售数量，将产生负库存，确定执行吗？"}));
}

// The refusals of the line dialog, each with the focus in the batch box and nothing written; a batch held
// with 0 in the warehouse is accepted after the stock question.
TEST_F(SaleDialogs, LineRefusalsInOrder) {
    db.addBatch("B002", "B-00", "门诊药房", "2026-01", 0);
    pickOne("A001", [this](TspxsxgspForm& l) {
        struct Case {
            const char* batch;
            const char* quantity;
            QString message;
            ui::Icon icon;
        };
        const Case cases[] = {
            {"  ", "1", "产品批号不能为空！", ui::Icon::Error},
            {"A-01", "1", "该批次商品在库存中不存在，请确认该批号是否正确！", ui::Icon::Exclamation},
            {"NOPE", "", "该批次商品在库存中不存在，请确认该批号是否正确！", ui::Icon::Exclamation},
            {"A-06", ".", "数量不是有效的数字！", ui::Icon::Error}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message.toStdString());
            type(l.Edit2, c.batch);
            type(l.Edit1, c.quantity);
            prompts.clear();
            press(l.BitBtn1);
            ASSERT_EQ(prompts.texts(), QStringList{c.message});
            EXPECT_EQ(prompts.shown().front().icon, c.icon);
            EXPECT_TRUE(l.isVisible());
            EXPECT_EQ(db.count("临时新增单据"), 0);
        }
        EXPECT_EQ(l.Edit1->text(), QString("."));
        press(l.BitBtn2);
    });
    // Goods without a batch in the warehouse (B002 in 门诊药房): an empty batch box, refused as empty.
    pickOne(
        "B002",
        [this](TspxsxgspForm& l) {
            activate(&l);
            // Enter means nothing here: the focus stays and nothing is written.
            prompts.clear();
            l.Edit1->setFocus();
            QTest::keyClick(l.Edit1, Qt::Key_Return);
            EXPECT_TRUE(l.Edit1->hasFocus());
            EXPECT_TRUE(l.isVisible());
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_TRUE(l.Edit2->text().isEmpty());
            press(l.BitBtn1);
            EXPECT_EQ(prompts.last(), QString("产品批号不能为空！"));
            EXPECT_TRUE(l.Edit2->hasFocus());
            type(l.Edit2, "B-00");
            prompts.answer(ui::Answer::Ok);
            press(l.BitBtn1);
            EXPECT_EQ(prompts.last(), QString("库存数量小于销售数量，将产生负库存，确定执行吗？"));
            EXPECT_FALSE(l.isVisible());
        },
        "门诊药房", true);
    EXPECT_EQ(workColumn("产品批号"), QStringList{"B-00"});
    EXPECT_EQ(workColumn("有效期至"), QStringList{"2026-01"});
}

// A pick from the purchased goods offers the latest purchase price; a click in the batch grid takes that
// batch; the staged row keeps its expiry when changed without touching the batch.
TEST_F(SaleDialogs, RecentPurchasesBatchGridAndStagedChange) {
    db.conn().exec("update [商品信息] set [最近进价]=2.75 where [商品编号]='A001'");
    modals.then<TspxszjspForm>([this](TspxszjspForm& d) {
        EXPECT_EQ(d.windowTitle(), QString("增加商品（商品销售）"));
        EXPECT_EQ(d.CallerMode, 1);
        EXPECT_FALSE(d.CheckBox1->isChecked());
        d.PageControl1->setCurrentIndex(2);
        modals.then<TspxsxgspForm>([](TspxsxgspForm& l) {
            EXPECT_EQ(l.CurrencyEdit1->value(), dec("2.75"));
            EXPECT_EQ(l.Label17->text(), QString("32"));
            ASSERT_EQ(l.DBGrid1->dataset()->recordCount(), 2);
            l.DBGrid1->dataset()->setCurrentRow(1);
            l.takeBatchRow();
            EXPECT_EQ(l.Edit2->text(), QString("A-06"));
            EXPECT_EQ(l.Panel1->text(), QString("  当前库存：20    有效期至：2025-06"));
            EXPECT_EQ(l.Label17->text(), QString("20"));
            type(l.Edit1, "4");
            press(l.BitBtn1);
        });
        ASSERT_TRUE(d.DBGrid3->dataset()->locate("商品编号", "A001"));
        press(d.BitBtn1);
        // Change the staged row: quantity only.
        modals.then<TspxsxgspForm>([](TspxsxgspForm& l) {
            EXPECT_FALSE(l.IsNewLine);
            EXPECT_EQ(l.Edit1->text(), QString("4"));
            EXPECT_EQ(l.Edit2->text(), QString("A-06"));
            EXPECT_EQ(l.ExpiryText, QString("2025-06"));
            EXPECT_EQ(l.BatchStock, dec("20"));
            type(l.Edit1, "6");
            press(l.BitBtn1);
        });
        press(d.BitBtn2);
        press(d.BitBtn4);
    });
    openAddGoods();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(workColumn("数量"), QStringList{"6"});
    EXPECT_EQ(workColumn("总金额"), QStringList{"16.5"});
    EXPECT_EQ(workColumn("有效期至"), QStringList{"2025-06"});
    EXPECT_EQ(due->value(), dec("16.5"));
}

// The warehouse check box limits both lists to the warehouse's stock rows and keeps the search.
TEST_F(SaleDialogs, WarehouseListsAndSearch) {
    modals.then<TspxszjspForm>([](TspxszjspForm& d) {
        type(d.Edit1, "阿莫");
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 1);
        d.Edit1->clear();
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 3);
        d.CheckBox1->click();
        EXPECT_EQ(d.DBGrid1->dataset()->name(), QString("ADOQ_spqdsjck"));
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 1) << "门诊药房 holds A001 only";
        EXPECT_EQ(d.DBGrid1->dataset()->text("库存数"), QString("7"));
        type(d.Edit1, "维生素");
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 0);
        d.CheckBox1->click();
        EXPECT_EQ(d.DBGrid1->dataset()->name(), QString("ADODS_spqdsj"));
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 1);
        press(d.BitBtn5);
    });
    openAddGoods(1, "门诊药房");
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(db.dm().ADODS_spqdsj.isOpen());
    EXPECT_FALSE(db.dm().ADOQ_spqdsjck.isOpen());
}

// Itemised charging: three staged rows handed over with two lines present arrive as 3, 4 and 5 and raise
// the total; its "修改" (EditMode 4) moves the total by the change and sets the prepaid box to it.
TEST_F(SaleDialogs, ItemisedChargeModes) {
    addWorkLine("C003", "12.5", "1", "C-08", "2026-08");
    addWorkLine("B002", "6", "1", "B-12", "2026-12");
    modals.then<TspxszjspForm>([this](TspxszjspForm& d) {
        EXPECT_EQ(d.CallerMode, 3);
        for (const SaleEntry& e : {SaleEntry{"A001", "1"}, SaleEntry{"B002", "2"}, SaleEntry{"C003", "1"}}) {
            queueSaleLine(e);
            ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", e.code));
            press(d.BitBtn1);
        }
        press(d.BitBtn4);
    });
    openAddGoods(3, "药库");
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(workColumn("序号"), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(due->value(), dec("46.5")); // 18.5 + 3.5 + 12 + 12.5
    EXPECT_EQ(paid->value(), dec("46.5"));

    // The first line, 12.50, becomes 25.00.
    work().first();
    modals.then<TspxsxgspForm>([](TspxsxgspForm& l) {
        EXPECT_EQ(l.EditMode, 4);
        EXPECT_EQ(l.OldLineTotal, dec("12.5"));
        EXPECT_EQ(l.Panel1->text(), QString("  当前库存：10    有效期至：2026-08"));
        type(l.Edit1, "2");
        press(l.BitBtn1);
    });
    sales::ChangeSaleWorkLine(nullptr, 4, "药库", due.get(), paid.get());
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(due->value(), dec("59"));
    EXPECT_EQ(paid->value(), dec("59"));
    EXPECT_EQ(workColumn("总金额").front(), QString("25"));
}

} // namespace
