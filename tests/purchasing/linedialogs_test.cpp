// The add-goods and line dialogs of purchases and purchase returns as a person uses them from their callers:
// picks, defaults, staging and hand-over, every refusal in its order, pending-order lines and the goods
// dialog's hand-over of a new item.
#include "app/shell/kelbdm.h"
#include "documents/documents.h"
#include "documents/worklines.h"
#include "reference/spxxszs.h"
#include "tests/purchasing/formfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::documents;
using namespace kelb::purchasing;
using namespace kelb::test;

namespace {

QStringList column(const db::Dataset& ds, const QString& field) {
    QStringList out;
    for (int r = 0; ds.isOpen() && r < ds.recordCount(); ++r)
        out << ds.value(r, ds.fieldIndex(field)).toString();
    return out;
}

void clickCell(ui::DataGrid* grid, int row) {
    const QModelIndex index = grid->model()->index(row, 1);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

class LineDialogs : public DocumentFormTest {
protected:
    void SetUp() override {
        DocumentFormTest::SetUp();
        due = std::make_unique<ui::CurrencyEdit>();
        paid = std::make_unique<ui::CurrencyEdit>();
        dm().ADODS_tmpdj.close();
        EmptyWorkTable(dm().ADODS_tmpdj);
    }
    TkelbDMForm& dm() { return db.dm(); }
    db::Dataset& work() { return dm().ADODS_tmpdj; }

    // A line of the open document, as the work table holds it.
    void addWorkLine(const QString& code, const char* price, const char* qty, const QString& batch,
                     const QString& expiry = "2027-01") {
        const QVariant name =
            db.scalar("select [商品名称] from [商品信息] where [商品编号]=:c", {{"c", code}});
        WriteWorkLine(work(),
                      {code, name.toString(), "", "", dec(price), dec(qty), lineAmount(dec(price), dec(qty)),
                       batch, expiry},
                      false);
        due->setValue(due->value() + lineAmount(dec(price), dec(qty)));
    }
    QStringList workColumn(const char* field) {
        work().requery();
        QStringList out;
        for (int r = 0; r < work().recordCount(); ++r)
            out << work().value(r, work().fieldIndex(field)).toString();
        return out;
    }
    void openPurchaseAddGoods(int callerMode = 1, const QString& warehouse = "药库") {
        OpenPurchaseAddGoods(nullptr, callerMode, warehouse, due.get(), paid.get());
    }
    // A purchase of A001 in batch P1 that later lines take their defaults from.
    void purchasedBefore() {
        DocumentHeader h;
        h.date = QDate(2025, 1, 5);
        h.partner = "华康医药";
        h.warehouse = "药库";
        h.due = h.paid = dec("5");
        SaveDocument(db.conn(), DocumentKind::Purchase, h,
                     {{"A001", "阿莫西林", "", "盒", dec("2.5"), dec("2"), dec("5"), "P1", "2026-08"}});
    }

    std::unique_ptr<ui::CurrencyEdit> due, paid;
};

// --- purchase add-goods and line dialog ---

TEST_F(LineDialogs, NewPurchaseLineDefaults) {
    purchasedBefore();
    struct Case {
        QString code;
        const char* batch;
        const char* year;
        const char* month;
        const char* price;
        const char* stock;
    };
    // Today is 2025-03-15: a goods item never bought gets the month two years ahead.
    const Case cases[] = {{"A001", "P1", "2026", "08", "2.5", "2"}, {"B002", "", "2027", "03", "4", "0"}};
    modals.then<TcgjhzjspForm>([&](TcgjhzjspForm& d) {
        EXPECT_EQ(d.windowTitle(), "增加商品（采购进货）");
        EXPECT_EQ(d.CallerMode, 1);
        EXPECT_EQ(d.WarehouseName, "药库");
        for (const Case& c : cases) {
            modals.then<TcgjhxgspForm>([&c](TcgjhxgspForm& l) {
                SCOPED_TRACE(c.code.toStdString());
                EXPECT_EQ(l.EditMode, 1);
                EXPECT_TRUE(l.IsNewLine);
                EXPECT_EQ(l.Label11->text(), c.code);
                EXPECT_EQ(l.Label17->text(), c.stock);
                EXPECT_EQ(l.CurrencyEdit1->value(), dec(c.price));
                EXPECT_EQ(l.Edit1->text(), "1");
                EXPECT_EQ(l.Edit2->text(), c.batch);
                EXPECT_EQ(l.Edit3->text(), c.year);
                EXPECT_EQ(l.Edit4->text(), c.month);
                press(l.BitBtn2);
            });
            ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", c.code));
            press(d.BitBtn1);
        }
        EXPECT_EQ(db.count("临时新增单据"), 0) << "取消 stages nothing";
        press(d.BitBtn5);
    });
    openPurchaseAddGoods();
    EXPECT_TRUE(modals.done());
}

// Three staged lines handed to a purchase that holds four lines arrive as 5, 6, 7.
TEST_F(LineDialogs, StagedLinesContinueTheDocumentsNumbering) {
    for (int i = 0; i < 4; ++i)
        addWorkLine("C003", "1", "1", "X");
    paid->setValue(dec("1"));
    queuePurchaseGoods({{"A001", "2.5", "3", "L1", "2027", "5"},
                        {"B002", "0.125", "1", "L2", "2026", "13"},
                        {"C003", "0.375", "1", "L3", "25", "0"}});
    openPurchaseAddGoods();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(workColumn("序号"), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(workColumn("总金额").mid(4), (QStringList{"7.5", "0.12", "0.38"})) << "halves to even";
    EXPECT_EQ(workColumn("有效期至").mid(4), (QStringList{"2027-05", "2026-12", "0025-01"}));
    EXPECT_EQ(workColumn("产品批号").mid(4), (QStringList{"L1", "L2", "L3"}));
    EXPECT_EQ(due->value(), dec("12"));
    EXPECT_EQ(paid->value(), dec("12"));
}

// Every column of the staged grid is in view at the dialog's size, without scrolling sideways.
void expectStagedColumnsInView(AddGoodsDialog& d) {
    ui::DataGrid* g = d.stagedGrid;
    EXPECT_GT(g->horizontalHeader()->length(), 0);
    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
}

TEST_F(LineDialogs, StagedColumnsFitThePurchaseDialog) {
    modals.then<TcgjhzjspForm>([](TcgjhzjspForm& d) {
        expectStagedColumnsInView(d);
        press(d.BitBtn4);
    });
    openPurchaseAddGoods();
    EXPECT_TRUE(modals.done());
}

TEST_F(LineDialogs, ConfirmWithNothingStagedOnlyAlignsThePaidBox) {
    addWorkLine("A001", "2", "3", "X");
    paid->setValue(dec("1"));
    modals.then<TcgjhzjspForm>([](TcgjhzjspForm& d) { press(d.BitBtn4); });
    openPurchaseAddGoods();
    EXPECT_EQ(workLines(), 1);
    EXPECT_EQ(due->value(), dec("6"));
    EXPECT_EQ(paid->value(), dec("6"));
}

// An engine error part-way through the hand-over leaves the document's lines and boxes as they were.
TEST_F(LineDialogs, FailedHandOverLeavesTheDocumentAsItWas) {
    addWorkLine("C003", "1", "1", "X");
    db.conn().exec(
        "create trigger full_disk before insert on [临时单据] when (select count(*) from [临时单据])>=2 "
        "begin select raise(abort, '磁盘已满'); end");
    modals.then<TcgjhzjspForm>([this](TcgjhzjspForm& d) {
        queuePurchaseLine({"A001", "2", "1", "K1"});
        press(d.BitBtn1);
        queuePurchaseLine({"A001", "2", "2", "K2"});
        press(d.BitBtn1);
        press(d.BitBtn4);
        EXPECT_TRUE(prompts.last().contains("磁盘已满"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(db.count("临时新增单据"), 2) << "the staged lines are kept for another try";
        d.reject();
    });
    openPurchaseAddGoods();
    EXPECT_EQ(workColumn("商品编号"), QStringList{"C003"});
    EXPECT_EQ(work().recordCount(), 1);
    EXPECT_EQ(due->value(), dec("1"));
}

TEST_F(LineDialogs, CancelWithStagedLinesAsksFirst) {
    struct Case {
        int choice;
        int handed;
        bool staysOpen;
    };
    for (const Case c : {Case{3, 0, true}, Case{2, 0, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(c.choice);
        EmptyWorkTable(work());
        modals.then<TcgjhzjspForm>([&](TcgjhzjspForm& d) {
            queuePurchaseLine({"A001", "2", "1", "K"});
            press(d.BitBtn1);
            queueExitChoice(c.choice);
            press(d.BitBtn5);
            EXPECT_EQ(d.isVisible(), c.staysOpen);
            if (d.isVisible()) {
                EXPECT_EQ(db.count("临时新增单据"), 1);
                d.reject();
            }
        });
        openPurchaseAddGoods();
        EXPECT_TRUE(modals.done());
        EXPECT_EQ(workLines(), c.handed);
    }
}

TEST_F(LineDialogs, PurchaseLineRefusalsInOrder) {
    struct Case {
        const char* batch;
        const char* quantity;
        const char* message;
    };
    const Case cases[] = {{"   ", "2", "产品批号不能为空！"},
                          {"", "1", "产品批号不能为空！"},
                          {"Q1", ".", "数量不是有效的数字！"}};
    modals.then<TcgjhzjspForm>([&](TcgjhzjspForm& d) {
        for (const Case& c : cases) {
            modals.then<TcgjhxgspForm>([&](TcgjhxgspForm& l) {
                SCOPED_TRACE(c.message);
                l.Edit2->setText(c.batch);
                l.Edit1->setText(c.quantity);
                press(l.BitBtn1);
                EXPECT_EQ(prompts.last(), c.message);
                EXPECT_TRUE(l.isVisible()) << "the dialog stays open";
                EXPECT_EQ(db.count("临时新增单据"), 0);
                press(l.BitBtn2);
            });
            press(d.BitBtn1);
        }
        // An empty quantity is stored as 0, and a price of 0 passes unchecked.
        modals.then<TcgjhxgspForm>([](TcgjhxgspForm& l) {
            l.CurrencyEdit1->setValue(Decimal());
            l.Edit1->clear();
            l.Edit2->setText("Q1");
            press(l.BitBtn1);
        });
        press(d.BitBtn1);
        press(d.BitBtn4);
    });
    openPurchaseAddGoods();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(workColumn("数量"), QStringList{"0"});
}

TEST_F(LineDialogs, YearAndMonthBoxesWhenLeft) {
    const std::pair<const char*, const char*> years[] = {
        {"", "2010"}, {"0", "2010"}, {"25", "0025"}, {"2031", "2031"}};
    for (const auto& [typed, written] : years)
        EXPECT_EQ(normaliseYearText(typed), written) << typed;
    const std::pair<const char*, const char*> months[] = {{"", "01"}, {"0", "01"}, {"13", "12"}, {"7", "07"}};
    for (const auto& [typed, written] : months)
        EXPECT_EQ(normaliseMonthText(typed), written) << typed;
}

TEST_F(LineDialogs, StagedRowChangedAndDeleted) {
    modals.then<TcgjhzjspForm>([this](TcgjhzjspForm& d) {
        queuePurchaseLine({"A001", "2", "1", "K1"});
        press(d.BitBtn1);
        ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "B002"));
        queuePurchaseLine({"B002", "4", "1", "K2"});
        press(d.BitBtn1);
        db::Dataset& staged = dm().ADODS_tmpxzdj;
        staged.first();
        modals.then<TcgjhxgspForm>([](TcgjhxgspForm& l) {
            EXPECT_FALSE(l.IsNewLine);
            EXPECT_EQ(l.Edit2->text(), "K1");
            EXPECT_EQ(l.Edit1->text(), "1");
            type(l.Edit1, "4");
            press(l.BitBtn1);
        });
        press(d.BitBtn2);
        prompts.answer(ui::Answer::Ok);
        press(d.BitBtn3); // deletes the current (first) row
        press(d.BitBtn4);
    });
    openPurchaseAddGoods();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(workColumn("商品编号"), QStringList{"B002"});
    EXPECT_EQ(workColumn("序号"), QStringList{"1"});
}

TEST_F(LineDialogs, SearchAndWarehouseLists) {
    db.insert("商品库存",
              {{"商品编号", "A001"}, {"收货仓库", "药库"}, {"期初库存", 0}, {"数量", 0}, {"单价", 1}});
    db.insert("商品库存",
              {{"商品编号", "B002"}, {"收货仓库", "药库"}, {"期初库存", 0}, {"数量", -2}, {"单价", 1}});
    db.insert("商品库存",
              {{"商品编号", "C003"}, {"收货仓库", "门诊药房"}, {"期初库存", 0}, {"数量", 5}, {"单价", 1}});
    db.addGoods("D'4", "50%葡萄糖[大]");
    modals.then<TcgjhzjspForm>([&](TcgjhzjspForm& d) {
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 4);
        type(d.Edit1, "%");
        EXPECT_EQ(d.DBGrid1->dataset()->recordCount(), 1) << "the search text is literal";
        EXPECT_EQ(d.DBGrid2->dataset()->recordCount(), 1) << "both lists follow it";
        d.Edit1->clear();
        press(d.CheckBox1);
        EXPECT_EQ(d.DBGrid1->dataset(), &dm().ADOQ_spqdjjck);
        EXPECT_EQ(column(*d.DBGrid1->dataset(), "商品编号"), (QStringList{"A001", "B002"}))
            << "zero and negative stock rows are listed, other warehouses' are not";
        EXPECT_EQ(column(*d.DBGrid1->dataset(), "库存数"), (QStringList{"0", "-2"}));
        type(d.Edit1, "B0");
        EXPECT_EQ(column(*d.DBGrid2->dataset(), "商品编号"), QStringList{"B002"});
        press(d.CheckBox1);
        EXPECT_EQ(column(*d.DBGrid1->dataset(), "商品编号"), QStringList{"B002"}) << "the search stays";
        press(d.BitBtn5);
    });
    openPurchaseAddGoods();
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(dm().ADODS_spqdjj.isOpen()) << "the lists are released";
    EXPECT_FALSE(dm().ADOQ_spqdjjck.isOpen());
}

// Changing a line of the open purchase from 10.00 to 25.00.
TEST_F(LineDialogs, ChangingAWorkLineCorrectsTheAmountBoxes) {
    addWorkLine("A001", "2", "5", "K1", "2027-04");
    addWorkLine("B002", "1", "1", "K2");
    paid->setValue(dec("3"));
    work().first();
    modals.then<TcgjhxgspForm>([](TcgjhxgspForm& l) {
        EXPECT_EQ(l.EditMode, 2);
        EXPECT_EQ(l.OldLineTotal, dec("10"));
        EXPECT_EQ(l.Edit3->text(), "2027");
        EXPECT_EQ(l.Edit4->text(), "04");
        type(l.Edit1, "12.5");
        press(l.BitBtn1);
    });
    ChangePurchaseWorkLine(nullptr, due.get(), paid.get());
    EXPECT_EQ(due->value(), dec("26"));
    EXPECT_EQ(paid->value(), dec("26"));
    EXPECT_EQ(workColumn("总金额"), (QStringList{"25", "1"}));
}

class PendingOrderDialogs : public LineDialogs {
protected:
    void SetUp() override {
        LineDialogs::SetUp();
        DocumentHeader h;
        h.date = QDate(2025, 3, 14);
        h.partner = "华康医药";
        h.warehouse = "药库";
        h.due = dec("10");
        h.paid = dec("10");
        number =
            SaveDocument(db.conn(), DocumentKind::PendingPurchase, h,
                         {{"A001", "阿莫西林", "", "盒", dec("2"), dec("5"), dec("10"), "K1", "2027-04"}});
        dm().ADODS_dshjhd.open();
        dm().ADOQ_djmxdjh.setParam("djh", number);
        dm().ADOQ_djmxdjh.open();
    }
    Decimal orderAmount(const char* column) {
        return num(QStringLiteral("select [%1] from [单据汇总] where [单据号]=:n").arg(column),
                   {{"n", number}});
    }
    QString number;
    int refreshed = 0;
};

TEST_F(PendingOrderDialogs, ChangingAnOrderLineRaisesBothAmounts) {
    modals.then<TcgjhxgspForm>([](TcgjhxgspForm& l) {
        EXPECT_EQ(l.EditMode, 3);
        type(l.Edit1, "12.5");
        press(l.BitBtn1);
    });
    ChangePendingOrderLineDialog(nullptr, [this] { ++refreshed; });
    EXPECT_EQ(orderAmount("应付金额"), dec("25"));
    EXPECT_EQ(orderAmount("实付金额"), dec("25"));
    EXPECT_EQ(Decimal::fromVariant(dm().ADODS_dshjhd.value("应付金额")), dec("25")) << "the list shows it";
    EXPECT_EQ(refreshed, 1);
}

TEST_F(PendingOrderDialogs, GoodsAddedToAnOrder) {
    queuePurchaseGoods({{"B002", "4", "2", "V1", "2026", "9"}});
    OpenPurchaseAddGoods(nullptr, 2, "药库", nullptr, nullptr, [this] { ++refreshed; });
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(orderAmount("应付金额"), dec("18"));
    EXPECT_EQ(orderAmount("实付金额"), dec("18"));
    EXPECT_EQ(dm().ADOQ_djmxdjh.recordCount(), 2);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(workLines(), 0) << "the open purchase is not touched";
}

TEST_F(PendingOrderDialogs, AnOrderLineWithAConflictingExpiryIsRefused) {
    db.addBatch("B002", "V1", "门诊药房", "2026-01", 3);
    db.addBatch("A001", "K9", "药库", "2028-01", 3);
    modals.then<TcgjhzjspForm>([this](TcgjhzjspForm& d) {
        ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "B002"));
        queuePurchaseLine({"B002", "4", "2", "V1", "2026", "9"});
        press(d.BitBtn1);
        press(d.BitBtn4);
        EXPECT_TRUE(prompts.last().startsWith("该批号商品的有效期不同于以往批次，请检查！"));
        EXPECT_TRUE(d.isVisible()) << "the staged line can be corrected";
        d.reject();
    });
    OpenPurchaseAddGoods(nullptr, 2, "药库", nullptr, nullptr);
    EXPECT_EQ(orderAmount("应付金额"), dec("10"));
    EXPECT_EQ(db.scalar("select count(*) from [单据明细] where [单据号]=:n", {{"n", number}}).toInt(), 1);

    modals.then<TcgjhxgspForm>([](TcgjhxgspForm& l) {
        type(l.Edit2, "K9");
        press(l.BitBtn1);
        EXPECT_TRUE(l.isVisible());
        l.reject();
    });
    ChangePendingOrderLineDialog(nullptr, {});
    EXPECT_EQ(db.scalar("select [产品批号] from [单据明细] where [单据号]=:n", {{"n", number}}).toString(),
              "K1");
}

// A new goods item saved in the goods dialog arrives as a line: in the open purchase (from the purchase form)
// or in the staged list (from the add-goods dialog).
TEST_F(LineDialogs, NewGoodsItemIsHandedToThePurchaseLine) {
    db.insert("单位", {{"单位", "盒"}});
    db.insert("商品类型", {{"商品类型", "西药"}, {"父结点", 0}});
    const auto fillGoods = [this](const QString& code, const QString& name, const char* price) {
        modals.then<TspxxszsForm>([this, code, name, price](TspxxszsForm& g) {
            EXPECT_EQ(g.IsNewRecord, 1);
            type(g.Edit2, code);
            g.Edit1->setText("西药");
            g.CategoryId = 1;
            type(g.Edit3, name);
            g.ComboBox3->setCurrentIndex(g.ComboBox3->findText("盒"));
            g.CurrencyEdit1->setValue(dec(price));
            modals.then<TcgjhxgspForm>([price](TcgjhxgspForm& l) {
                EXPECT_EQ(l.Label17->text(), "0");
                EXPECT_EQ(l.CurrencyEdit1->value(), dec(price));
                EXPECT_EQ(l.Edit2->text(), "");
                EXPECT_EQ(l.Edit3->text(), "2027");
                type(l.Edit2, "NEW");
                type(l.Edit1, "2");
                press(l.BitBtn1);
            });
            press(g.BitBtn1);
            EXPECT_FALSE(g.isVisible()) << prompts.last().toStdString();
        });
    };
    fillGoods("N01", "新药甲", "1.5");
    OpenNewGoodsForPurchase(nullptr, 3, due.get(), paid.get());
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(workColumn("商品名称"), QStringList{"新药甲"});
    EXPECT_EQ(due->value(), dec("3"));
    EXPECT_EQ(paid->value(), dec("3"));

    modals.then<TcgjhzjspForm>([&](TcgjhzjspForm& d) {
        fillGoods("N02", "新药乙", "2");
        QTest::mouseClick(d.Label5, Qt::LeftButton);
        EXPECT_EQ(column(dm().ADODS_tmpxzdj, "商品名称"), QStringList{"新药乙"});
        press(d.BitBtn4);
    });
    openPurchaseAddGoods();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(workColumn("商品名称"), (QStringList{"新药甲", "新药乙"}));
    EXPECT_EQ(due->value(), dec("7"));
}

// --- purchase-return add-goods and line dialog ---

class ReturnDialogs : public LineDialogs {
protected:
    void SetUp() override {
        LineDialogs::SetUp();
        for (const auto& [code, qty] : {std::pair{"A001", 13}, std::pair{"B002", 0}})
            db.insert(
                "商品库存",
                {{"商品编号", code}, {"收货仓库", "药库"}, {"期初库存", 0}, {"数量", qty}, {"单价", 1}});
        // Stock 8 expiring March 2026 and 5 expiring November 2025: the November batch is proposed.
        db.addBatch("A001", "M26", "药库", "2026-03", 8);
        db.addBatch("A001", "N25", "药库", "2025-11", 5);
        db.addBatch("A001", "E0", "药库", "2024-01", 0);
        db.addBatch("A001", "O1", "门诊药房", "2027-01", 50);
    }
    void openReturnAddGoods() { OpenReturnAddGoods(nullptr, "药库", due.get(), paid.get()); }
    // Picks A001 and runs the steps on its line dialog.
    void pickA001(TcgthzjspForm& d, std::function<void(TcgthxgspForm&)> steps) {
        modals.then<TcgthxgspForm>(std::move(steps));
        ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "A001"));
        press(d.BitBtn1);
    }
};

TEST_F(ReturnDialogs, StagedColumnsFitTheReturnDialog) {
    modals.then<TcgthzjspForm>([](TcgthzjspForm& d) {
        expectStagedColumnsInView(d);
        press(d.BitBtn4);
    });
    openReturnAddGoods();
    EXPECT_TRUE(modals.done());
}

TEST_F(ReturnDialogs, OffersTheWarehousesGoodsAndItsEarliestBatch) {
    modals.then<TcgthzjspForm>([this](TcgthzjspForm& d) {
        EXPECT_EQ(d.windowTitle(), "增加商品（采购退货）");
        EXPECT_EQ(column(*d.DBGrid1->dataset(), "商品编号"), (QStringList{"A001", "B002"}));
        pickA001(d, [this](TcgthxgspForm& l) {
            EXPECT_EQ(l.Edit2->text(), "N25");
            EXPECT_EQ(l.BatchStock, dec("5"));
            EXPECT_EQ(l.ExpiryText, "2025-11");
            EXPECT_EQ(l.Panel1->text(), "  当前库存：5    有效期至：2025-11");
            EXPECT_EQ(l.Label17->text(), "13");
            EXPECT_EQ(l.DBGrid1->dataset()->recordCount(), 2) << "batches without stock are not offered";
            type(l.Edit1, "6");
            press(l.BitBtn1);
            EXPECT_EQ(QString(prompts.last()), "库存数量小于采购退货数量，不允许退货！");
            type(l.Edit1, "5");
            press(l.BitBtn1);
            EXPECT_FALSE(l.isVisible());
        });
        press(d.BitBtn4);
    });
    openReturnAddGoods();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(workColumn("产品批号"), QStringList{"N25"});
    EXPECT_EQ(workColumn("有效期至"), QStringList{"2025-11"});
}

TEST_F(ReturnDialogs, ReturnLineRefusalsInOrder) {
    struct Case {
        const char* batch;
        const char* quantity;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {" ", "99", "产品批号不能为空！", "Edit2"},
        {"ZZ", "99", "该批次商品在库存中不存在，请确认该批号是否正确！", "Edit2"},
        {"O1", "1", "该批次商品在库存中不存在，请确认该批号是否正确！", "Edit2"}, // another warehouse's batch
        {"M26", "9", "库存数量小于采购退货数量，不允许退货！", "Edit1"},
        {"E0", "1", "库存数量小于采购退货数量，不允许退货！", "Edit1"}, // held, with nothing left
    };
    modals.then<TcgthzjspForm>([&](TcgthzjspForm& d) {
        for (const Case& c : cases) {
            pickA001(d, [&](TcgthxgspForm& l) {
                SCOPED_TRACE(c.batch);
                type(l.Edit2, c.batch);
                type(l.Edit1, c.quantity);
                press(l.BitBtn1);
                EXPECT_EQ(QString(prompts.last()), c.message);
                EXPECT_EQ(prompts.shown().back().icon,
                          QString(c.message).startsWith("产品") ? ui::Icon::Error : ui::Icon::Exclamation);
                EXPECT_EQ(l.focusWidget() ? l.focusWidget()->objectName() : QString(), c.focus);
                press(l.BitBtn2);
            });
        }
        EXPECT_EQ(db.count("临时新增单据"), 0);
        press(d.BitBtn5);
    });
    openReturnAddGoods();
    EXPECT_TRUE(modals.done());
}

// The return's other lines of the same batch take from the same stock: the open lines and the staged ones.
TEST_F(ReturnDialogs, OtherLinesOfTheSameBatchCount) {
    addWorkLine("A001", "1", "2", "N25", "2025-11");
    modals.then<TcgthzjspForm>([this](TcgthzjspForm& d) {
        pickA001(d, [](TcgthxgspForm& l) {
            type(l.Edit1, "2");
            press(l.BitBtn1); // 2 + 2 of 5
        });
        pickA001(d, [this](TcgthxgspForm& l) {
            type(l.Edit1, "2");
            press(l.BitBtn1); // 2 + 2 + 2 of 5
            EXPECT_EQ(QString(prompts.last()), "库存数量小于采购退货数量，不允许退货！");
            type(l.Edit1, "1");
            press(l.BitBtn1);
            EXPECT_FALSE(l.isVisible());
        });
        // Changing the first staged line: its own old quantity does not count.
        dm().ADODS_tmpxzdj.first();
        modals.then<TcgthxgspForm>([](TcgthxgspForm& l) {
            EXPECT_EQ(l.BatchStock, dec("5"));
            type(l.Edit1, "2");
            press(l.BitBtn1);
            EXPECT_FALSE(l.isVisible());
        });
        press(d.BitBtn2);
        press(d.BitBtn4);
    });
    openReturnAddGoods();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(workColumn("序号"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(due->value(), dec("9.5")) << "2 + 2 × 2.5 + 1 × 2.5";
    EXPECT_EQ(paid->value(), dec("9.5"));
}

TEST_F(ReturnDialogs, BatchGridRowAndZeroStockBatch) {
    db.conn().exec("update [批号库存] set [库存数量]=0 where [产品批号]='N25'");
    db.addBatch("A001", "NEG", "药库", "2024-06", -1);
    modals.then<TcgthzjspForm>([this](TcgthzjspForm& d) {
        pickA001(d, [](TcgthxgspForm& l) {
            EXPECT_EQ(l.Edit2->text(), "NEG") << "a negative batch is offered first";
            l.DBGrid1->dataset()->locate("产品批号", "M26");
            clickCell(l.DBGrid1, l.DBGrid1->dataset()->currentRow());
            EXPECT_EQ(l.Edit2->text(), "M26");
            EXPECT_EQ(l.BatchStock, dec("8"));
            EXPECT_EQ(l.Panel1->text(), "  当前库存：8    有效期至：2026-03");
            // Typing a batch that is held with 0 left: quantity 0 passes.
            type(l.Edit2, "N25");
            l.lookupBatch();
            EXPECT_EQ(l.Panel1->text(), "  当前库存：0    有效期至：2025-11");
            type(l.Edit1, "0");
            press(l.BitBtn1);
            EXPECT_FALSE(l.isVisible());
        });
        press(d.BitBtn4);
    });
    openReturnAddGoods();
    EXPECT_EQ(workColumn("总金额"), QStringList{"0"});
}

// Changing a return line from 10.00 to 6.00 lowers the amount due by 4.00.
TEST_F(ReturnDialogs, ChangingAReturnLine) {
    addWorkLine("A001", "2", "5", "M26", "2026-03");
    paid->setValue(dec("1"));
    work().first();
    modals.then<TcgthxgspForm>([](TcgthxgspForm& l) {
        EXPECT_EQ(l.EditMode, 2);
        EXPECT_EQ(l.Label17->text(), "13");
        EXPECT_EQ(l.BatchStock, dec("8"));
        type(l.Edit1, "3");
        press(l.BitBtn1);
    });
    ChangeReturnWorkLine(nullptr, "药库", due.get(), paid.get());
    EXPECT_EQ(due->value(), dec("6"));
    EXPECT_EQ(paid->value(), dec("6"));
    EXPECT_EQ(workColumn("数量"), QStringList{"3"});
}

// 当前库存 of a line being changed: the return's warehouse for an open line, every warehouse for a staged
// one; both keep the expiry they were entered with.
TEST_F(ReturnDialogs, CurrentStockOfAChangedLine) {
    db.conn().exec("update [商品信息] set [库存数量]=20 where [商品编号]='A001'");
    addWorkLine("A001", "2", "1", "M26", "2030-01");
    work().first();
    modals.then<TcgthxgspForm>([](TcgthxgspForm& l) {
        EXPECT_EQ(l.Label17->text(), "13");
        EXPECT_EQ(l.ExpiryText, "2030-01");
        EXPECT_EQ(l.Panel1->text(), "  当前库存：8    有效期至：2026-03");
        press(l.BitBtn2);
    });
    ChangeReturnWorkLine(nullptr, "药库", due.get(), paid.get());
    EXPECT_TRUE(modals.done());

    modals.then<TcgthzjspForm>([this](TcgthzjspForm& d) {
        pickA001(d, [](TcgthxgspForm& l) { press(l.BitBtn1); });
        modals.then<TcgthxgspForm>([](TcgthxgspForm& l) {
            EXPECT_EQ(l.EditMode, 1);
            EXPECT_FALSE(l.IsNewLine);
            EXPECT_EQ(l.Label17->text(), "20");
            EXPECT_EQ(l.Edit2->text(), "N25");
            EXPECT_EQ(l.BatchStock, dec("5"));
            press(l.BitBtn2);
        });
        press(d.BitBtn2);
        press(d.BitBtn4);
    });
    openReturnAddGoods();
    EXPECT_TRUE(modals.done());
}

} // namespace
