// The stock windows as a person uses them: the current stock with its narrowing, values, batches, cost
// correction and print; the movement ledger with its filters and printed documents; the stock alerts and the
// lower-limit dialog; the expiry window; the reference lists with their pickers and quantity dialog.
#include "app/shell/openers.h"
#include "app/shell/session.h"
#include "inventory/dqkccx.h"
#include "inventory/gqcx.h"
#include "inventory/jthck.h"
#include "inventory/kcbdmx.h"
#include "inventory/kcbj.h"
#include "inventory/registerinventory.h"
#include "platform/core/clock.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/dateedit.h"
#include "tests/documents/storeddocs.h"
#include "tests/inventory/fixture.h"
#include "tests/support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// These two names go both into the seeded rows and into findText on the warehouse boxes, so the
// tests pick a warehouse by its text and not by its position after 所有仓库.
const QString kStore = QStringLiteral("药库");
const QString kPharmacy = QStringLiteral("门诊");

// Gives each test the same small stock: three goods, two warehouses and three batches. The
// expected figures throughout are worked out from these rows, so a changed quantity, price, limit
// or expiry month here moves results in many tests at once.
class StockWindows : public ShellTest {
protected:
    void SetUp() override {
        // The clock is fixed before a form is built, because forms take default dates from it:
        // ranges that start on 2026-12-01, a picker that starts on 2026-11-20, and a batch
        // expiring in 2026-12 that counts as due this month.
        clock::setFixedNow(QDateTime(QDate(2026, 12, 20), QTime(9, 30)));
        session().OperatorName = kSuperUser;
        db.addWarehouse(kStore);
        db.addWarehouse(kPharmacy);
        db.insert("商品类型", {{"编号", 3}, {"商品类型", "抗生素"}, {"父结点", 0}});
        // The cost has five decimals so that rounding shows: the cost dialog displays it as 2.3457
        // and 2.346 while the table must keep 2.34567. The limit of 20 lies above the 10 in stock,
        // which puts G1 on the alert list.
        db.addGoods("G1", "阿莫西林",
                    {{"成本价", 2.34567},
                     {"预设售价", 5.5},
                     {"最近进价", 2.4},
                     {"销售总数", 7},
                     {"单位", "盒"},
                     {"规格型号", "0.25g"},
                     {"类别编号", 3},
                     {"最低库存", 20}});
        // G2 is the edge case: disabled, without a category, and with both its limit and its stock
        // at 0.
        db.addGoods("G2", "布洛芬", {{"成本价", 1.2}, {"预设售价", 3}, {"禁用", "是"}, {"最低库存", 0}});
        // G3 carries its quantity of 3 on the goods row alone and gets no batch below. It
        // therefore counts in the list of all warehouses but is absent when one warehouse is
        // chosen.
        db.addGoods("G3", "维生素C", {{"成本价", 0.1}, {"预设售价", 0.3}, {"库存数量", 3}});
        // G1 is split 6 and 4 over the two warehouses, so a total of 10 and a single warehouse's
        // share cannot be confused.
        stock(db, "G1", kStore, "B1", "2027-01", 6, 2.34567);
        stock(db, "G1", kPharmacy, "B2", "2026-12", 4, 2.34567);
        // A batch of zero still gives G2 a row in 门诊, which is what the "with stock" box has to
        // remove.
        stock(db, "G2", kPharmacy, "C1", "2028-01", 0, 1.2);
    }
    void TearDown() override {
        takePreviews();
        // The fixed time and the registered openers live outside the fixture object, so they are
        // reset here to keep them from reaching the next test.
        clock::setFixedNow(std::nullopt);
        openers::clear();
    }

    // Builds the window in the order the tests rely on, prepare and then show. The pointer belongs
    // to the test body, so the form is destroyed before TearDown resets the clock and the openers.
    std::unique_ptr<TdqkccxForm> openStock() {
        auto f = std::make_unique<TdqkccxForm>();
        f->prepare();
        f->show();
        return f;
    }
    // Adds up one column by row index, so the current record stays where the test put it.
    static Decimal sum(const db::Dataset& ds, const QString& field) {
        Decimal total;
        for (int r = 0; r < ds.recordCount(); ++r)
            total += Decimal::fromVariant(ds.value(r, ds.fieldIndex(field)));
        return total;
    }
};

// --- Current stock ---

TEST_F(StockWindows, AllWarehousesListEveryGoodsItemWithItsValues) {
    auto f = openStock();
    db::Dataset& list = f->stockList();
    EXPECT_EQ(column(list, "商品编号"), QStringList({"G1", "G2", "G3"}));
    // The one-argument value calls below read the current row, so G1 must be located first.
    ASSERT_TRUE(list.locate("商品编号", "G1"));
    EXPECT_EQ(dec(list.value("库存量")), "10");
    EXPECT_EQ(dec(list.value("售价总值")), "55");
    EXPECT_EQ(dec(list.value("库存总值")), "23.4567");
    // Values against the test's own sums: 10 × 5.5 + 0 + 3 × 0.3 and 10 × 2.34567 + 3 × 0.1.
    EXPECT_EQ(sum(list, "售价总值").toString(), "55.9");
    EXPECT_EQ(sum(list, "库存总值").toString(), "23.7567");
    EXPECT_TRUE(f->DBGrid1->isColumnHidden(13));
}

TEST_F(StockWindows, OneWarehouseListsItsStockRowsAndTheNarrowingApplies) {
    auto f = openStock();
    f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(kPharmacy));
    // Choosing a warehouse is followed by the query button. G3 then drops out because it has no
    // stock row there, and G1 shows 4, the share of 门诊, in place of the overall 10.
    click(f->BitBtn2);
    EXPECT_EQ(column(f->stockList(), "商品编号"), QStringList({"G1", "G2"}));
    EXPECT_EQ(dec(f->stockList().value(0, f->stockList().fieldIndex("库存量"))), "4");
    struct Case {
        int category;
        const char* name;
        bool withStock;
        QStringList codes;
    };
    // All cases run with 门诊 still chosen, and category -1 means no narrowing by category. With
    // stock only, G2 falls out at 0. Category 3 with 布 finds nothing because G2 matches the name
    // but has no category, so the conditions combine. 洛 matches inside 布洛芬, and a lone quote must
    // be taken as text that matches nothing.
    const Case cases[] = {
        {-1, "", true, {"G1"}},    {3, "", false, {"G1"}}, {3, "布", false, {}},
        {-1, "洛", false, {"G2"}}, {-1, "'", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The category is set directly on the form, without its picker, so requery has to be
        // called to apply it along with the name and the box.
        f->CategoryId = c.category;
        f->Edit2->setText(c.name);
        f->CheckBox1->setChecked(c.withStock);
        f->requery();
        EXPECT_EQ(column(f->stockList(), "商品编号"), c.codes);
    }
    // The last case left a quote in the name box and 门诊 chosen. The full list can come back only
    // if the reset clears both and queries again.
    click(f->SpeedButton2);
    EXPECT_EQ(f->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(f->Edit1->text(), "所有类别");
    EXPECT_EQ(column(f->stockList(), "商品编号"), QStringList({"G1", "G2", "G3"}));
}

TEST_F(StockWindows, PrintedStockListCountsAndSumsTheRowsShown) {
    auto f = openStock();
    // With stock only, G2 leaves the list and two rows remain: 10 + 3 = 13 pieces, worth 55 + 0.9
    // = 55.9 at selling price.
    f->CheckBox1->setChecked(true);
    f->requery();
    click(f->SpeedButton4);
    const report::LaidOutReport r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel13"), QStringList{"记录数：2"});
    EXPECT_EQ(allTexts(r, "QRLabel2"), QStringList{"仓库名称：所有仓库"});
    EXPECT_EQ(allTexts(r, "QRExpr1"), QStringList{"13"});
    EXPECT_EQ(allTexts(r, "QRExpr3"), QStringList{"55.9"});
}

TEST_F(StockWindows, BatchDialogShowsBatchesWithStockOfTheChosenWarehouses) {
    auto f = openStock();
    ASSERT_TRUE(f->stockList().locate("商品编号", "G1"));
    // The handler is queued before the click because the dialog is modal: the click does not
    // return until the dialog closes, so the checks have to run from inside it.
    modals.then<TsppcxxForm>([](TsppcxxForm& d) {
        EXPECT_EQ(column(d.ADOQ_sppcxx, "产品批号"), QStringList({"B1", "B2"}));
        EXPECT_TRUE(d.DBGrid1->isColumnHidden(2));
        EXPECT_EQ(d.GroupBox2->title(), "该商品批次信息（仓库名称：所有仓库）");
    });
    click(f->SpeedButton7);
    // After the requery 药库 holds a single row, G1, so the next click again opens the batches of
    // G1. B2 lies in 门诊 and must be gone.
    f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(kStore));
    f->requery();
    modals.then<TsppcxxForm>(
        [](TsppcxxForm& d) { EXPECT_EQ(column(d.ADOQ_sppcxx, "产品批号"), QStringList({"B1"})); });
    click(f->SpeedButton7);
    // Confirms that no queued handler is left over, since the checks inside a dialog that never
    // opened would otherwise be skipped silently.
    EXPECT_TRUE(modals.done());
}

TEST_F(StockWindows, CostDialogKeepsAnUnchangedCostAndStoresAChangedOne) {
    auto f = openStock();
    ASSERT_TRUE(f->stockList().locate("商品编号", "G1"));
    // The dialog shows the cost rounded, to four decimals in the label and three in the edit.
    // Confirming without typing must not write 2.346 over the stored 2.34567.
    modals.then<TxgjjForm>([](TxgjjForm& d) {
        EXPECT_EQ(d.Label11->text(), "2.3457");
        EXPECT_EQ(d.CurrencyEdit1->text(), "2.346");
        click(d.BitBtn1);
    });
    click(f->SpeedButton1);
    EXPECT_EQ(dec(db.scalar("select [成本价] from [商品信息] where [商品编号]='G1'")), "2.34567");

    modals.then<TxgjjForm>([](TxgjjForm& d) {
        type(d.CurrencyEdit1, "2.5");
        click(d.BitBtn1);
    });
    click(f->SpeedButton1);
    EXPECT_EQ(dec(db.scalar("select [成本价] from [商品信息] where [商品编号]='G1'")), "2.5");
    // The list has to show the new cost with G1 still the current row, so that the user does not
    // lose the place after a correction.
    EXPECT_EQ(f->stockList().currentRow(), 0);
    EXPECT_EQ(dec(f->stockList().value("成本均价")), "2.5");
    EXPECT_EQ(f->DBGrid1->columnWidth(1), ui::designColumnWidth(150)) << "the widths after a cost change";

    // A single point is not a number. Confirming it must raise a prompt and leave 2.5 stored,
    // after which the handler closes the dialog itself.
    modals.then<TxgjjForm>([](TxgjjForm& d) {
        d.CurrencyEdit1->setText(".");
        click(d.BitBtn1);
        d.reject();
    });
    click(f->SpeedButton1);
    EXPECT_EQ(dec(db.scalar("select [成本价] from [商品信息] where [商品编号]='G1'")), "2.5");
    EXPECT_FALSE(prompts.shown().empty());
}

TEST_F(StockWindows, GoodsChangeStatisticsOfTheRangeAndTheirPrint) {
    // The first of four documents: G1 comes in with 10 for 25 and G3 with 30 for 3. The tests
    // below combine these with a return, a sale and a purchase outside the range.
    store(db, {"CJ2612010001",
               "2026-12-01",
               "华北供货",
               "采购进货",
               "已审核",
               0,
               0,
               0,
               0,
               kStore,
               "王经办",
               "李操作",
               {},
               {{"G1", "阿莫西林", 2.5, 10, 25}, {"G3", "维生素C", 0.1, 30, 3}}});
    // A return is stored with negative quantity and amount, so it lowers the purchase totals by
    // plain addition.
    store(db, {"CT2612020001",
               "2026-12-02",
               "华北供货",
               "采购退货",
               "已审核",
               0,
               0,
               0,
               0,
               kStore,
               "王经办",
               "李操作",
               {},
               {{"G1", "阿莫西林", 2.5, -4, -10}}});
    store(db, {"XS2612030001",
               "2026-12-03",
               "张三",
               "商品销售",
               "已审核",
               0,
               0,
               0,
               0,
               kPharmacy,
               "王经办",
               "李操作",
               {},
               {{"G1", "阿莫西林", 5.5, 2, 11}}});
    // Dated one day before the range begins. If the lower bound let it in, the 进货合计 of G1 would be
    // 106 and not 6.
    store(db, {"CJ2611300001",
               "2026-11-30",
               "华北供货",
               "采购进货",
               "已审核",
               0,
               0,
               0,
               0,
               kStore,
               "王经办",
               "李操作",
               {},
               {{"G1", "阿莫西林", 2.5, 100, 250}}});
    auto f = openStock();
    f->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(f->DateEdit1->date(), QDate(2026, 12, 1));
    EXPECT_EQ(f->ADODS_spbdtj.recordCount(), 0) << "empty until 查询";
    click(f->BitBtn4);
    db::Dataset& stats = f->ADODS_spbdtj;
    EXPECT_EQ(column(stats, "商品编号"), QStringList({"G1", "G3"}));
    ASSERT_TRUE(stats.locate("商品编号", "G1"));
    // Purchases less returns: 10 - 4 = 6 pieces and 25 - 10 = 15 in value. The sale of 2 is kept
    // in its own column.
    EXPECT_EQ(dec(stats.value("进货合计")), "6");
    EXPECT_EQ(dec(stats.value("进货金额")), "15");
    EXPECT_EQ(dec(stats.value("销售合计")), "2");
    type(f->Edit3, "维生");
    click(f->BitBtn4);
    EXPECT_EQ(column(stats, "商品编号"), QStringList({"G3"}));
    // The name has to be cleared and queried again before printing, or the report would cover G3
    // alone.
    f->Edit3->clear();
    click(f->BitBtn4);
    click(f->SpeedButton11);
    const report::LaidOutReport r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel2"), QStringList{"查询日期：2026-12-01 至 2026-12-20"});
    EXPECT_EQ(allTexts(r, "QRLabel23"), QStringList{"记录数：2"});
    // The print separates what the list nets: 10 + 30 = 40 came in and 4 went back, shown without
    // its sign. The amount stays net, 25 + 3 - 10 = 18.
    EXPECT_EQ(allTexts(r, "QRExpr2"), QStringList{"40"}) << "进货数量 of both goods";
    EXPECT_EQ(allTexts(r, "QRExpr3"), QStringList{"4"}) << "退货数量";
    EXPECT_EQ(allTexts(r, "QRExpr5"), QStringList{"18"}) << "net purchase amount";
}

TEST_F(StockWindows, GoodsTabHidesDisabledGoodsUntilAsked) {
    auto f = openStock();
    // This dataset belongs to the shared data module and not to the form, which is why the end of
    // the test checks that leaving the window closes it.
    db::Dataset& goods = kelbDM().ADODS_spxx;
    EXPECT_EQ(column(goods, "商品编号"), QStringList({"G1", "G3"}));
    click(f->CheckBox2);
    EXPECT_EQ(column(goods, "商品编号"), QStringList({"G1", "G2", "G3"}));
    // Typing narrows this list at once, with no query button, unlike the name box of the
    // statistics tab.
    type(f->Edit5, "维生");
    EXPECT_EQ(column(goods, "商品编号"), QStringList({"G3"}));
    f->reject();
    EXPECT_FALSE(goods.isOpen());
}

// --- The ledger ---

class LedgerWindow : public StockWindows {
protected:
    // Adds to the common stock one purchase into 药库 and one later transfer from there to 门诊,
    // giving the ledger of G1 two kinds of document. The organisation name is set because the
    // transfer document prints it in its title.
    void SetUp() override {
        StockWindows::SetUp();
        db.insert("用户信息", {{"用户名称", "城南诊所"}});
        session().OrgName = "城南诊所";
        store(db, {"CJ2612010001",
                   "2026-12-01",
                   "华北供货",
                   "采购进货",
                   "已审核",
                   24,
                   24,
                   0,
                   0,
                   kStore,
                   "王经办",
                   "李操作",
                   {},
                   {{"G1", "阿莫西林", 2.4, 10, 24}}});
        db.insert("调拨单", {{"调拨单号", "DB2612060001"},
                             {"调出仓库", kStore},
                             {"调入仓库", kPharmacy},
                             {"调拨日期", "2026-12-06"},
                             {"经办人", "王经办"},
                             {"操作员", "李操作"}});
        // The detail row is tied to its header by 调拨单号, so the two numbers must stay equal for the
        // document to print with its goods.
        db.insert("调拨单明细", {{"调拨日期", "2026-12-06"},
                                 {"调拨单号", "DB2612060001"},
                                 {"商品编号", "G1"},
                                 {"商品名称", "阿莫西林"},
                                 {"数量", 4}});
    }
};

TEST_F(LedgerWindow, ShownFromTheStockListWithStockPerWarehouse) {
    auto f = openStock();
    ASSERT_TRUE(f->stockList().locate("商品编号", "G1"));
    f->DateEdit1->setDate(QDate(2026, 12, 1));
    modals.then<TkcbdmxForm>([](TkcbdmxForm& l) {
        EXPECT_EQ(l.windowTitle(), "商品库存明细表（阿莫西林）");
        EXPECT_EQ(l.GoodsCode, "G1");
        // Newest first: the transfer of 12-06 stands above the purchase of 12-01.
        EXPECT_EQ(column(l.ADODS_kcbdmx, "单据号"), QStringList({"DB2612060001", "CJ2612010001"}));
        EXPECT_EQ(column(l.ADOQ_ckkcmx, "所在仓库"), QStringList({kStore, kPharmacy}));
        // The warehouse box narrows the next 查询; the transfer is filed under its out warehouse.
        l.ComboBox1->setCurrentIndex(l.ComboBox1->findText(kPharmacy));
        click(l.BitBtn1);
        EXPECT_EQ(l.ADODS_kcbdmx.recordCount(), 0);
        // The box still says 门诊, yet the transfer comes back, so filtering by prefix does not take
        // the warehouse into account. An empty prefix brings back both documents.
        l.filterByPrefix("DB");
        EXPECT_EQ(column(l.ADODS_kcbdmx, "单据号"), QStringList({"DB2612060001"}));
        l.filterByPrefix("CF");
        EXPECT_EQ(l.ADODS_kcbdmx.recordCount(), 0);
        l.filterByPrefix("");
        EXPECT_EQ(l.ADODS_kcbdmx.recordCount(), 2);
        EXPECT_EQ(l.PopupMenu1->actions().size(), 10);
    });
    click(f->SpeedButton3);
    EXPECT_TRUE(modals.done());
}

TEST_F(LedgerWindow, ViewDocumentPrintsTheStoredDocumentOfTheRow) {
    TkcbdmxForm l;
    l.prepare("G1", "阿莫西林", "2026-12-01", "2026-12-31");
    l.show();
    ASSERT_TRUE(l.ADODS_kcbdmx.locate("单据号", "DB2612060001"));
    // One button serves all rows and chooses the layout by the current document: the DB row prints
    // as a transfer with both warehouses, the CJ row as a purchase. Locating the row first is
    // therefore essential.
    click(l.SpeedButton2);
    report::LaidOutReport r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel1"), QStringList{"城南诊所库存调拨单"});
    EXPECT_EQ(allTexts(r, "QRLabel7"), QStringList{kStore});
    EXPECT_EQ(allTexts(r, "QRLabel8"), QStringList{kPharmacy});
    ASSERT_TRUE(l.ADODS_kcbdmx.locate("单据号", "CJ2612010001"));
    click(l.SpeedButton2);
    r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel1"), QStringList{"采购进货单"});
    EXPECT_EQ(allTexts(r, "QRLabel23"), QStringList{"CJ2612010001"});
}

// --- Stock alerts ---

TEST_F(StockWindows, AlertListAndLowerLimitChange) {
    // A null limit is written explicitly, before prepare loads the list, to set it apart from the
    // limit of 0 on G2, which does raise an alert.
    db.conn().exec("update [商品信息] set [最低库存]=null where [商品编号]='G3'");
    store(db, {"XS2612050001",
               "2026-12-05",
               "张三",
               "商品销售",
               "已审核",
               11,
               11,
               0,
               0,
               kPharmacy,
               "王经办",
               "李操作",
               {},
               {{"G1", "阿莫西林", 5.5, 2, 11}}});
    TkcbjForm f;
    f.prepare();
    f.show();
    // G1 holds 10 of 20; G2 holds 0 of 0 (disabled goods too); G3 has no limit.
    EXPECT_EQ(column(f.ADODS_kcbj, "商品编号"), QStringList({"G1", "G2"}));
    EXPECT_EQ(f.DateEdit1->date(), QDate(2026, 12, 1));
    EXPECT_EQ(f.ADODS_kcbdmx.recordCount(), 0);
    // The movements are loaded only on this click, for the goods of the current alert row, G1.
    click(f.BitBtn1);
    EXPECT_EQ(f.Label2->text(), "阿莫西林");
    EXPECT_EQ(column(f.ADODS_kcbdmx, "单据号"), QStringList({"XS2612050001"}));

    modals.then<TkcbjxgspForm>([](TkcbjxgspForm& d) {
        EXPECT_EQ(d.Label1->text(), "G1");
        EXPECT_EQ(d.Edit1->text(), "20");
        // A limit of 9 is below the 10 in stock, so G1 must leave the alert list. G2 then becomes
        // the current row and the name label has to follow.
        type(d.Edit1, "9");
        click(d.BitBtn1);
    });
    click(f.SpeedButton1);
    EXPECT_EQ(dec(db.scalar("select [最低库存] from [商品信息] where [商品编号]='G1'")), "9");
    EXPECT_EQ(column(f.ADODS_kcbj, "商品编号"), QStringList({"G2"}));
    EXPECT_EQ(f.Label2->text(), "布洛芬");

    modals.then<TkcbjxgspForm>([](TkcbjxgspForm& d) {
        d.Edit1->setText("1..2");
        click(d.BitBtn1);
        // A result of 0 means that confirming the malformed number did not accept the dialog. It
        // has to be rejected here, or the click that opened it would not return.
        EXPECT_EQ(d.result(), 0) << "the dialog stays open";
        d.reject();
    });
    click(f.SpeedButton1);
    EXPECT_EQ(dec(db.scalar("select [最低库存] from [商品信息] where [商品编号]='G2'")), "0");
    EXPECT_TRUE(prompts.last().contains("新库存下限"));

    click(f.SpeedButton2);
    const report::LaidOutReport r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel7"), QStringList{"记录数：1"});
}

TEST_F(StockWindows, TheLowerLimitDialogByKeyboardAlone) {
    TkcbjForm f;
    f.prepare();
    f.show();
    modals.then<TkcbjxgspForm>([](TkcbjxgspForm& d) {
        // Keyboard focus is dependable only once the window is exposed. An ASSERT that fails in a
        // handler leaves just the lambda, and the test itself goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(QApplication::focusWidget(), d.Edit1);
        // Selecting the old 20 makes the typed 7 replace it instead of being added to its digits.
        d.Edit1->selectAll();
        QTest::keyClicks(d.Edit1, "7");
        QTest::keyClick(d.Edit1, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.BitBtn1) << "Enter ends on 确定";
        // Enter only moved the focus to the button, so Space is what presses it and saves the
        // limit.
        QTest::keyClick(d.BitBtn1, Qt::Key_Space);
    });
    click(f.SpeedButton1);
    EXPECT_EQ(dec(db.scalar("select [最低库存] from [商品信息] where [商品编号]='G1'")), "7");
    modals.then<TkcbjxgspForm>([](TkcbjxgspForm& d) {
        d.Edit1->setText("3");
        QTest::keyClick(d.Edit1, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << "Esc is 退出";
    });
    // With a limit of 7 against 10 in stock G1 is no longer listed, so the second dialog edits G2.
    // Esc must then discard the 3 and leave its limit at 0.
    ASSERT_EQ(f.ADODS_kcbj.text("商品编号"), "G2") << "G1 left the list";
    click(f.SpeedButton1);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(dec(db.scalar("select [最低库存] from [商品信息] where [商品编号]='G2'")), "0");
}

// --- The expiry window ---

TEST_F(StockWindows, ExpiryWindowFiltersByWarehouseAndNameOnQuery) {
    // Only the registration is checked through the openers; the form itself is built directly
    // below.
    registerInventoryOpeners();
    ASSERT_TRUE(openers::has("ShowExpiryWindow"));
    TgqcxForm f;
    f.prepare();
    f.show();
    EXPECT_EQ(f.Edit1->text(), "30");
    EXPECT_EQ(f.ComboBox1->currentText(), "所有仓库");
    // 400 days from 2026-12-20 reach 2028-01-24, well past both G1 batches, which are listed
    // soonest expiry first. The empty batch C1 does not appear.
    f.Edit1->setText("400");
    click(f.BitBtn1);
    db::Dataset& list = kelbDM().ADODS_ypgqcx;
    EXPECT_EQ(column(list, "产品批号"), QStringList({"B2", "B1"}));
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(kPharmacy));
    EXPECT_EQ(list.recordCount(), 2) << "the boxes act only on 查询";
    click(f.BitBtn1);
    EXPECT_EQ(column(list, "产品批号"), QStringList({"B2"}));
    // 布洛 matches only G2, whose batch in 门诊 holds nothing, so the list is empty.
    type(f.Edit2, "布洛");
    click(f.BitBtn1);
    EXPECT_EQ(list.recordCount(), 0);
    f.Edit2->clear();
    // The warehouse is still 门诊, and with 0 days only what is already due may remain. B2, marked
    // 2026-12, qualifies on the 20th because expiry is kept by month.
    f.Edit1->setText("0");
    click(f.BitBtn1);
    EXPECT_EQ(column(list, "产品批号"), QStringList({"B2"})) << "a batch expiring this month is due";
    click(f.ToolButton1);
    const report::LaidOutReport r = takePreview();
    EXPECT_EQ(allTexts(r, "QRLabel2"), QStringList{" 查询还有0天到期的药品"});
    EXPECT_EQ(allTexts(r, "QRLabel12"), QStringList{"记录数：1"});
    EXPECT_EQ(allTexts(r, "QRExpr1"), QStringList{"4"});
}

// --- Reference lists ---

TEST_F(StockWindows, ReferenceListsAddAccumulateChangeDeleteAndKeepTheirRows) {
    store(db, {"XS2612050001",
               "2026-12-05",
               "张三",
               "商品销售",
               "已审核",
               11,
               11,
               0,
               0,
               kPharmacy,
               "王经办",
               "李操作",
               {},
               {{"G1", "阿莫西林", 5.5, 2, 11}}});
    // Queues the handler for the goods picker, which in turn queues the one for the quantity
    // dialog just before the click that opens it. The quantity is captured by value because both
    // handlers run after addG1 has returned.
    auto addG1 = [this](const char* quantity) {
        modals.then<TjhckzjspForm>([this, quantity](TjhckzjspForm& p) {
            EXPECT_EQ(p.Edit2->text(), "1");
            EXPECT_EQ(p.DateEdit1->date(), QDate(2026, 11, 20));
            click(p.BitBtn1);
            ASSERT_TRUE(p.ADODS_jthsp.locate("商品编号", "G1"));
            // The 2 comes from the sale stored above and not from the 7 in 销售总数 on the goods row,
            // so the picker counts the documents of its range.
            EXPECT_EQ(dec(p.ADODS_jthsp.value("销售数量")), "2");
            modals.then<TjthckxgspForm>([quantity](TjthckxgspForm& q) {
                EXPECT_EQ(q.windowTitle(), "输入参考进货数量");
                EXPECT_EQ(q.Label15->text(), "10");
                type(q.Edit1, quantity);
                click(q.BitBtn1);
            });
            click(p.BitBtn3);
            // Adding goods leaves the picker open for more, so it is closed explicitly.
            p.reject();
        });
    };
    {
        TjthckForm f;
        f.prepare(0);
        f.show();
        addG1("30");
        click(f.SpeedButton1);
        EXPECT_EQ(column(f.ADODS_jhck, "商品编号"), QStringList({"G1"}));
        // The answer is set before the click because the question appears while the nested dialogs
        // are running. Ok adds to the existing row, 30 + 5 = 35.
        prompts.answer(ui::Answer::Ok);
        addG1("5");
        click(f.SpeedButton1);
        EXPECT_EQ(prompts.last(), "参考进货中已经存在该商品，是否累加数量？");
        EXPECT_EQ(dec(f.ADODS_jhck.value("参考进货数量")), "35");
        // Changing a row replaces its quantity, where adding the same goods accumulates: the
        // dialog starts from 35 and 12 is stored as 12.
        modals.then<TjthckxgspForm>([](TjthckxgspForm& q) {
            EXPECT_EQ(q.Edit1->text(), "35");
            type(q.Edit1, "12");
            click(q.BitBtn1);
        });
        click(f.SpeedButton2);
        EXPECT_EQ(dec(f.ADODS_jhck.value("参考进货数量")), "12");
        click(f.SpeedButton4);
        const report::LaidOutReport r = takePreview();
        EXPECT_EQ(allTexts(r, "QRLabel1"), QStringList{"进货参考"});
        EXPECT_EQ(allTexts(r, "QRLabel11"), QStringList{"记录数：1"});
        EXPECT_EQ(allTexts(r, "QRExpr2"), QStringList{"12"});
    }
    TjthckForm again;
    again.prepare(1);
    again.show();
    EXPECT_EQ(again.PageControl1->currentIndex(), 1);
    EXPECT_EQ(column(again.ADODS_jhck, "商品编号"), QStringList({"G1"}));
    // Deletion asks first: Cancel must leave the row in the table, and only the second click,
    // answered with Ok, removes it.
    prompts.answer(ui::Answer::Cancel);
    click(again.SpeedButton3);
    EXPECT_EQ(db.count("进货参考"), 1);
    prompts.answer(ui::Answer::Ok);
    click(again.SpeedButton3);
    EXPECT_EQ(prompts.last(), "是否要删除该商品信息？");
    EXPECT_EQ(db.count("进货参考"), 0);
    EXPECT_TRUE(modals.done());
}

TEST_F(StockWindows, AccumulationCancelledWritesNothingAndKeepsTheDialog) {
    // G3 is already on the return list with 2, so picking it again has to raise the question about
    // accumulating.
    db.insert("退货参考",
              {{"商品编号", "G3"}, {"商品名称", "维生素C"}, {"参考退货数量", 2}, {"当前库存数量", 3}});
    TjthckForm f;
    f.prepare(1);
    f.show();
    prompts.answer(ui::Answer::Cancel);
    modals.then<TthckzjspForm>([this](TthckzjspForm& p) {
        click(p.BitBtn2);
        ASSERT_TRUE(p.ADODS_jthsp.locate("商品编号", "G3"));
        modals.then<TjthckxgspForm>([](TjthckxgspForm& q) {
            type(q.Edit1, "4");
            click(q.BitBtn1);
            // Cancelling the question returns to the quantity dialog instead of closing it, so the
            // handler rejects that dialog and then the picker.
            EXPECT_EQ(q.result(), 0) << "the dialog stays open";
            q.reject();
        });
        click(p.BitBtn3);
        p.reject();
    });
    click(f.SpeedButton6);
    // Still 2 and not 2 + 4 = 6. The query needs no condition because the table holds this one
    // row.
    EXPECT_EQ(dec(db.scalar("select [参考退货数量] from [退货参考]")), "2");
}

} // namespace
