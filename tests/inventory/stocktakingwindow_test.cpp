// The stocktaking window as a person uses it: counting the batches of a warehouse, saving, continuing,
// correcting, deleting and printing stocktakings, the refusals, and the uncounted-goods and history
// windows with their prints.
#include "app/shell/openers.h"
#include "app/shell/session.h"
#include "inventory/lspdcx.h"
#include "inventory/pdspsl.h"
#include "inventory/pypk.h"
#include "inventory/registerinventory.h"
#include "inventory/sppd.h"
#include "inventory/stocktaking.h"
#include "inventory/stocktakingdata.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/skin.h"
#include "tests/reference/fixture.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

const QString kStore = QStringLiteral("西药库");
const QString kPharmacy = QStringLiteral("门诊药房");
// The number preview, the default dates and the printed dates expected below all derive from this
// day.
const QDate kToday{2024, 5, 10};

class StocktakingWindow : public ShellTest {
protected:
    void SetUp() override {
        clock::setFixedNow(QDateTime(kToday, QTime(9, 30)));
        // The operator has to be set before a window is prepared, since the window shows it and
        // the printed sheet names it.
        session().OperatorName = kSuperUser;
        db.addWarehouse(kStore);
        // Unlike the data of the rules tests, the totals here agree with the batches: 10 + 5 + 0 =
        // 15 for G1 and 3 for G2. A changed total in these tests is therefore the work of the
        // action under test.
        db.addWarehouse(kPharmacy);
        // G1: B1 (10) and B2 (5) in the store, B0 used up; G2: C1 (3) in the store; G3 in the pharmacy only.
        db.addGoods("G1", "阿莫西林", {{"单位", "盒"}, {"规格型号", "0.25g"}, {"库存数量", 15}});
        db.addGoods("G2", "维生素C", {{"单位", "瓶"}, {"规格型号", "100片"}, {"库存数量", 3}});
        db.addGoods("G3", "板蓝根", {{"单位", "袋"}, {"库存数量", 7}});
        db.addBatch("G1", "B1", kStore, "2026-01", 10);
        db.addBatch("G1", "B2", kStore, "2026-06", 5);
        db.addBatch("G1", "B0", kStore, "2023-06", 0);
        db.addBatch("G2", "C1", kStore, "2027-02", 3);
        db.addBatch("G3", "D1", kPharmacy, "2026-09", 7);
        db.insert("商品库存",
                  {{"商品编号", "G1"}, {"收货仓库", kStore}, {"期初库存", 0}, {"数量", 15}, {"单价", 2}});
        db.insert("商品库存",
                  {{"商品编号", "G2"}, {"收货仓库", kStore}, {"期初库存", 0}, {"数量", 3}, {"单价", 2}});
    }
    // Previews are top-level windows of their own, so one left open by a test would still be found
    // by the next. The clock and the registered openers are shared state too and are put back
    // here.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::TDorpPreview*>(w)) w->close();
        clock::setFixedNow(std::nullopt);
        openers::clear();
    }

    // Must return void because it uses ASSERT_TRUE, and a failure leaves only this function, not
    // the calling test. The window is prepared before it is shown, and the wait is needed because
    // the tests then send real mouse and key events to it.
    void open() {
        form = std::make_unique<TsppdForm>();
        form->prepare();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    inventory::StocktakingData& data() { return form->data(); }
    // An unknown name makes findText return -1, which clears the selection instead of choosing a
    // warehouse.
    void chooseWarehouse(const QString& name) {
        form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(name));
    }
    // Searches the records as currently filtered, so a batch hidden by the search or belonging to
    // another warehouse gives -1. The row is good only until the list changes, which is why
    // callers look it up right before each click.
    int rowOf(const db::Dataset& ds, const QString& code, const QString& batch) {
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.value(r, ds.fieldIndex("商品编号")).toString() == code &&
                ds.value(r, ds.fieldIndex("产品批号")).toString() == batch)
                return r;
        return -1;
    }
    // Selects the batch in the batch list with the mouse, presses "确定" and enters the count.
    void count(const QString& code, const QString& batch, const QString& quantity) {
        // The warehouse must already be chosen and the batch not yet counted: a second count of
        // the same batch first asks a question that this helper does not answer.
        const int row = rowOf(data().ADOQ_pdsysp, code, batch);
        ASSERT_GE(row, 0) << batch.toStdString();
        clickCell(form->DBGrid1, row);
        // The reaction to the dialog is queued before the button is pressed, because the click
        // does not return until the modal dialog has closed.
        modals.then<TpdspslForm>([quantity](TpdspslForm& f) {
            type(f.Edit8, quantity);
            click(f.BitBtn1);
        });
        click(form->BitBtn1);
    }
    void selectCounted(const QString& code, const QString& batch) {
        const int row = rowOf(data().ADODS_tmppdsp, code, batch);
        ASSERT_GE(row, 0);
        clickCell(form->DBGrid2, row);
    }
    // Column 0 of the list holds the number. An unknown number is recorded as a failure but does
    // not stop the test.
    void clickStocktaking(const QString& number) {
        db::Dataset& list = data().ADODS_pdd;
        for (int r = 0; r < list.recordCount(); ++r)
            if (list.value(r, 0).toString() == number) {
                clickCell(form->DBGrid3, r, 0);
                return;
            }
        ADD_FAILURE() << "no stocktaking " << number.toStdString();
    }
    // A counted and saved stocktaking of the store: B1 counted 8 of 10, C1 as it is.
    QString countAndSave() {
        // Leaves B2 uncounted, which the tests of continuing and of the uncounted goods rely on.
        // The number is read from the current record of the saved list, and an empty list gives an
        // empty string so that the caller's comparison fails cleanly.
        chooseWarehouse(kStore);
        count("G1", "B1", "8");
        count("G2", "C1", "3");
        type(form->Edit1, "month end");
        click(form->BitBtn4);
        return data().ADODS_pdd.isEmpty() ? QString() : data().ADODS_pdd.text("盘点单号");
    }
    Decimal scalar(const QString& sql, const db::Params& p = {}) {
        return Decimal::fromVariant(db.scalar(sql, p));
    }
    // Looks the batch up by its number alone. This works because the fixture uses each batch
    // number once; a test adding the same number elsewhere would need a narrower query.
    Decimal batchStock(const char* batch) {
        return scalar("select [库存数量] from [批号库存] where [产品批号]=:b", {{"b", batch}});
    }
    // Hidden previews are skipped, and of several visible ones the last in the widget list wins.
    // The tests close one preview before they open the next, so the answer is unambiguous.
    report::TDorpPreview* newestPreview() {
        report::TDorpPreview* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<report::TDorpPreview*>(w); p && p->isVisible()) found = p;
        return found;
    }

    std::unique_ptr<TsppdForm> form;
};

// --- Opening ---

TEST_F(StocktakingWindow, TheOpenerIsRegisteredAndPreparesTheWindow) {
    // Emptied first, so that finding the opener afterwards proves that the registration call put
    // it there.
    openers::clear();
    registerInventoryOpeners();
    EXPECT_TRUE(openers::has("药品库存盘点"));
    // Both stocktakings are dated before today, so they fill the list without touching today's
    // sequence, whose preview below is still 0001.
    db.insert("盘点单", {{"盘点单号", "PD2405010001"},
                         {"盘点时间", QDate(2024, 5, 1)},
                         {"盘点仓库", kStore},
                         {"盘点状态", "已应用"},
                         {"操作员", "张三"}});
    db.insert("盘点单", {{"盘点单号", "PD2405020001"},
                         {"盘点时间", QDate(2024, 5, 2)},
                         {"盘点仓库", kPharmacy},
                         {"盘点状态", "待应用"},
                         {"操作员", "李四"}});
    db.insert("盘点商品", {{"盘点单号", "PD2405020001"},
                           {"商品编号", "G3"},
                           {"产品批号", "D1"},
                           {"盘点数量", 6},
                           {"库存数量", 7}});
    open();
    EXPECT_EQ(form->windowTitle(), "库存盘点");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(form->ComboBox1->count(), 2);
    EXPECT_EQ(form->ComboBox1->itemText(0), kStore);
    // No warehouse is preselected, which is why the batch list is open but empty a few lines down.
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    // Only a preview: nothing is stored under this number until a save takes it.
    EXPECT_EQ(form->LabelNumber->text(), "PD2405100001");
    EXPECT_EQ(form->DateEdit1->text(), "2024-05-10");
    EXPECT_EQ(form->LabelOperator->text(), kSuperUser);
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    EXPECT_TRUE(form->DateEdit1->isEnabled());
    EXPECT_TRUE(form->IsNewStocktaking);
    EXPECT_TRUE(data().ADOQ_pdsysp.isOpen());
    EXPECT_EQ(data().ADOQ_pdsysp.recordCount(), 0);
    EXPECT_EQ(data().ADODS_tmppdsp.recordCount(), 0);
    // The highest number first, shown with its lines.
    EXPECT_EQ(column(data().ADODS_pdd, "盘点单号"), QStringList({"PD2405020001", "PD2405010001"}));
    EXPECT_EQ(form->LabelShownNumber->text(), "PD2405020001");
    EXPECT_EQ(form->LabelShownWarehouse->text(), kPharmacy);
    EXPECT_EQ(column(data().ADOQ_pdspxx, "产品批号"), QStringList({"D1"}));
    EXPECT_EQ(data().ADOQ_pdspxx.fields(), QStringList({"商品编号", "商品名称", "单位", "规格型号",
                                                        "产品批号", "有效期至", "库存数量", "盘点数量"}));
    // The counted list hides code, unit and 规格型号.
    EXPECT_TRUE(form->DBGrid2->isColumnHidden(0));
    EXPECT_TRUE(form->DBGrid2->isColumnHidden(2));
    EXPECT_FALSE(form->DBGrid2->isColumnHidden(1));
    // Widths are given in design units and converted, so the check goes through the same
    // conversion and does not depend on the scaling of the screen.
    EXPECT_EQ(form->DBGrid2->columnWidth(1), ui::designColumnWidth(110));
    EXPECT_EQ(form->DBGrid3->columnWidth(5), ui::designColumnWidth(240));

    // Leaving closes the lists and removes their filters.
    chooseWarehouse(kStore);
    // The search text filters the batch list and the radio button the list of stocktakings.
    // Without both in force, the later checks that the filters are gone would prove nothing.
    type(form->Edit2, "B");
    click(form->RadioButton2);
    click(form->BitBtn5);
    EXPECT_FALSE(data().ADODS_pdd.isOpen());
    EXPECT_FALSE(data().ADODS_pdd.filter().has_value());
    EXPECT_FALSE(data().ADOQ_pdsysp.isOpen());
    EXPECT_FALSE(data().ADOQ_pdsysp.filter().has_value());
    EXPECT_FALSE(data().ADODS_tmppdsp.isOpen());
    EXPECT_FALSE(data().ADOQ_pdspxx.isOpen());
}

TEST_F(StocktakingWindow, TheMainWindowsOpenerShowsTheWindowModallyAndAfreshEachTime) {
    openers::clear();
    registerInventoryOpeners();
    const openers::Opener open = openers::find("药品库存盘点");
    ASSERT_TRUE(open);
    // The two reactions are only queued here and are used up in order, one for each window that
    // the calls of the opener at the end bring up.
    modals.then<TsppdForm>([](TsppdForm& f) {
        EXPECT_TRUE(f.isModal());
        f.ComboBox1->setCurrentIndex(0);
        // B1, B2 and C1. B0 is in the same warehouse but has no stock.
        EXPECT_EQ(f.data().ADOQ_pdsysp.recordCount(), 3);
        click(f.BitBtn5);
    });
    db.insert("临时盘点商品", {{"商品编号", "old"}, {"产品批号", "x"}}); // left over from an earlier run
    modals.then<TsppdForm>([](TsppdForm& f) {
        EXPECT_EQ(f.ComboBox1->currentIndex(), -1);
        EXPECT_EQ(f.data().ADODS_tmppdsp.recordCount(), 0) << "the work table is emptied";
        EXPECT_EQ(f.data().ADOQ_pdsysp.recordCount(), 0);
        // The second window is left by rejecting the dialog and not by its button, so both ways
        // out are exercised.
        f.reject();
    });
    ui::runGuarded(open);
    ui::runGuarded(open);
    // Both queued reactions were used, so each call really did show a window.
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(db.count("临时盘点商品"), 0);
}

// --- Counting ---

TEST_F(StocktakingWindow, TheBatchListShowsTheWarehouseBatchesWithStockAndFollowsTheSearch) {
    open();
    // Typed before a warehouse is chosen, when there is nothing yet to filter.
    type(form->Edit2, "维生");
    chooseWarehouse(kStore);
    // The search in force is applied again to the new warehouse.
    EXPECT_EQ(column(data().ADOQ_pdsysp, "产品批号"), QStringList({"C1"}));
    form->Edit2->clear();
    EXPECT_EQ(column(data().ADOQ_pdsysp, "产品批号"), QStringList({"B1", "B2", "C1"})) << "B0 holds nothing";
    EXPECT_EQ(data().ADOQ_pdsysp.fields(),
              QStringList({"商品编号", "商品名称", "产品批号", "有效期至", "库存数"}));
    // The search covers the goods code as well as the name and ignores case: g1 finds G1.
    type(form->Edit2, "g1");
    EXPECT_EQ(column(data().ADOQ_pdsysp, "产品批号"), QStringList({"B1", "B2"}));
    // A quote in the search has to be treated as plain text. It matches nothing here, but must not
    // upset the filter.
    type(form->Edit2, "x'y");
    EXPECT_EQ(data().ADOQ_pdsysp.recordCount(), 0);
    form->Edit2->clear();
    chooseWarehouse(kPharmacy);
    EXPECT_EQ(column(data().ADOQ_pdsysp, "产品批号"), QStringList({"D1"}));
}

TEST_F(StocktakingWindow, CountingABatchFillsTheDialogAndLocksWarehouseAndDate) {
    open();
    chooseWarehouse(kStore);
    clickCell(form->DBGrid1, rowOf(data().ADOQ_pdsysp, "G1", "B2"));
    modals.then<TpdspslForm>([](TpdspslForm& f) {
        EXPECT_EQ(f.windowTitle(), "盘点数量");
        EXPECT_TRUE(f.IsNewLine);
        EXPECT_EQ(f.Edit1->text(), "G1");
        EXPECT_EQ(f.Edit2->text(), "阿莫西林");
        EXPECT_EQ(f.Edit3->text(), "5");
        EXPECT_EQ(f.Edit4->text(), "盒");
        EXPECT_EQ(f.Edit5->text(), "0.25g");
        EXPECT_EQ(f.Edit6->text(), "B2");
        EXPECT_EQ(f.Edit7->text(), "2026-06");
        EXPECT_EQ(f.Edit8->text(), "5") << "the stock is the starting count";
        type(f.Edit8, "4.5");
        click(f.BitBtn1);
    });
    // A double click opens the same dialog as the button does, so the reaction queued above serves
    // it unchanged.
    doubleClickCell(form->DBGrid1, rowOf(data().ADOQ_pdsysp, "G1", "B2"));
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(column(data().ADODS_tmppdsp, "盘点数量"), QStringList({"4.5"}));
    // The line keeps the stock of 5 beside the count of 4.5; the difference is taken between these
    // two.
    EXPECT_EQ(column(data().ADODS_tmppdsp, "库存数量"), QStringList({"5"}));
    EXPECT_EQ(column(data().ADODS_tmppdsp, "单位"), QStringList({"盒"}));
    // A count belongs to one warehouse and one date, so neither can be changed once a line exists.
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    EXPECT_FALSE(form->DateEdit1->isEnabled());

    // Counting it again asks first and keeps one row; Cancel changes nothing.
    clickCell(form->DBGrid1, rowOf(data().ADOQ_pdsysp, "G1", "B2"));
    // Answers are queued before the click that asks. No dialog reaction is queued for this round,
    // because Cancel must end it before the count dialog appears.
    prompts.answer(ui::Answer::Cancel);
    click(form->BitBtn1);
    EXPECT_EQ(prompts.last(), "“阿莫西林”在仓库“西药库”中已经存在，是否要修改盘点数量？");
    prompts.answer(ui::Answer::Ok);
    // Once the question is answered with Ok, the dialog opens on the existing line: it is not a
    // new one and starts from the stored 4.5 instead of the stock of 5.
    modals.then<TpdspslForm>([](TpdspslForm& f) {
        EXPECT_FALSE(f.IsNewLine);
        EXPECT_EQ(f.Edit8->text(), "4.5") << "the stored count";
        type(f.Edit8, "6");
        click(f.BitBtn1);
    });
    click(form->BitBtn1);
    EXPECT_EQ(column(data().ADODS_tmppdsp, "盘点数量"), QStringList({"6"}));

    // "取消" of the dialog writes nothing.
    modals.then<TpdspslForm>([](TpdspslForm& f) {
        type(f.Edit8, "1");
        click(f.BitBtn2);
    });
    // This time the dialog is reached from the list of counted batches, through the selected line.
    selectCounted("G1", "B2");
    click(form->BitBtn2);
    EXPECT_EQ(column(data().ADODS_tmppdsp, "盘点数量"), QStringList({"6"}));
}

TEST_F(StocktakingWindow, TheCountBoxTakesNegativeAndFractionalNumbersAndRefusesOtherText) {
    open();
    chooseWarehouse(kStore);
    clickCell(form->DBGrid1, rowOf(data().ADOQ_pdsysp, "G2", "C1"));
    modals.then<TpdspslForm>([this](TpdspslForm& f) {
        // The text is sent as key presses, so the letter is dropped while typing and only the 1
        // remains.
        type(f.Edit8, "1a");
        EXPECT_EQ(f.Edit8->text(), "1") << "letters are dropped";
        // Both characters are allowed while typing, since a number may begin with them, but alone
        // they are no number. The dialog stays open after each refusal, so the next text goes into
        // the same box.
        for (const char* bad : {"-", "."}) {
            type(f.Edit8, bad);
            click(f.BitBtn1);
            EXPECT_TRUE(f.isVisible()) << bad;
            EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Error);
        }
        EXPECT_EQ(db.count("临时盘点商品"), 0);
        type(f.Edit8, "-1.5");
        click(f.BitBtn1);
    });
    click(form->BitBtn1);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(column(data().ADODS_tmppdsp, "盘点数量"), QStringList({"-1.5"}));

    // An empty box counts 0.
    modals.then<TpdspslForm>([](TpdspslForm& f) {
        // The box is emptied by code and confirmed; the result replaces the stored -1.5 with 0 and
        // does not leave it as it was.
        f.Edit8->clear();
        click(f.BitBtn1);
    });
    selectCounted("G2", "C1");
    click(form->BitBtn2);
    EXPECT_EQ(column(data().ADODS_tmppdsp, "盘点数量"), QStringList({"0"}));
}

// A count may be negative, but must stay within what a stored number keeps exactly to four places.
TEST_F(StocktakingWindow, TheCountBoxRefusesNumbersOutOfRangeWithTheBound) {
    open();
    chooseWarehouse(kStore);
    // The bounds themselves are refused and the nearest values with four decimals are accepted:
    // 100000000000 fails, 99999999999.9999 passes. The refused cases for B1 stand before the
    // accepted one, because B1 would otherwise already be counted and the button would ask a
    // question first.
    const struct {
        const char* batch; // of G1; each accepted count takes a batch of its own
        const char* typed;
        const char* message; // none: the count is written as typed
    } cases[] = {
        {"B1", "1.2.3", "盘点数量不是有效的数字！"},
        {"B1", "100000000000", "盘点数量超出范围：必须大于-100000000000且小于100000000000！"},
        {"B1", "-100000000000", "盘点数量超出范围：必须大于-100000000000且小于100000000000！"},
        {"B1", "-99999999999.9999", nullptr},
        {"B2", "99999999999.9999", nullptr},
    };
    for (const auto& c : cases) {
        prompts.clear();
        // Compared as a difference, since the accepted cases leave their lines in the work table
        // while the loop goes on.
        const int before = db.count("临时盘点商品");
        clickCell(form->DBGrid1, rowOf(data().ADOQ_pdsysp, "G1", c.batch));
        modals.then<TpdspslForm>([&](TpdspslForm& f) {
            // setText sends no key presses, so a text such as 1.2.3 reaches the check behind the
            // button in one piece.
            f.Edit8->setText(c.typed);
            click(f.BitBtn1);
            // An accepted count has closed the dialog already. After a refusal it is still open
            // with the focus back in the box, and has to be cancelled here or the outer click
            // would never return.
            if (!c.message) return;
            EXPECT_TRUE(f.isVisible()) << c.typed;
            EXPECT_EQ(f.focusWidget(), f.Edit8) << c.typed;
            click(f.BitBtn2);
        });
        click(form->BitBtn1);
        ASSERT_TRUE(modals.done()) << c.typed;
        if (c.message) {
            ASSERT_EQ(prompts.shown().size(), 1u) << c.typed;
            EXPECT_EQ(prompts.last(), c.message) << c.typed;
            EXPECT_EQ(db.count("临时盘点商品"), before) << c.typed;
        } else {
            EXPECT_TRUE(prompts.shown().empty()) << c.typed;
            // Compared as a decimal value, so the stored figure must still match to the fourth
            // place.
            EXPECT_EQ(Decimal::fromVariant(db.scalar(
                          "select [盘点数量] from [临时盘点商品] where [产品批号]=:b", {{"b", c.batch}})),
                      *Decimal::parse(c.typed))
                << c.typed;
        }
    }
}

TEST_F(StocktakingWindow, RemovingTheLastCountedBatchUnlocksWarehouseAndDate) {
    open();
    chooseWarehouse(kStore);
    count("G1", "B1", "8");
    count("G2", "C1", "3");
    selectCounted("G1", "B1");
    prompts.answer(ui::Answer::Cancel);
    click(form->BitBtn3);
    EXPECT_EQ(prompts.last(), "是否要删除该商品信息？");
    EXPECT_EQ(data().ADODS_tmppdsp.recordCount(), 2);
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    // The remaining line is current after the deletion, which is why the next press of the button
    // needs no new selection.
    EXPECT_EQ(column(data().ADODS_tmppdsp, "产品批号"), QStringList({"C1"}));
    EXPECT_FALSE(form->ComboBox1->isEnabled()) << "one batch still counted";
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn3);
    EXPECT_EQ(data().ADODS_tmppdsp.recordCount(), 0);
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    EXPECT_TRUE(form->DateEdit1->isEnabled());
    click(form->BitBtn3); // nothing left: nothing asked
    // One cancelled and two confirmed questions. The press on the empty list added none.
    EXPECT_EQ(prompts.shown().size(), 3u);
}

TEST_F(StocktakingWindow, TheCountedListIsRedWhereTheCountDiffers) {
    open();
    chooseWarehouse(kStore);
    count("G1", "B1", "8");
    count("G1", "B2", "5");
    count("G2", "C1", "2");
    // The styler is called directly with row indexes, so the colours are checked without looking
    // at painted pixels. The rows are B1 with 8 of 10, B2 with 5 of 5 and C1 with 2 of 3.
    const ui::DataGrid::RowStyler& style = form->DBGrid2->rowStyler();
    ASSERT_TRUE(style);
    EXPECT_EQ(style(0).text, QColor(255, 0, 0));
    EXPECT_EQ(style(1).text, QColor(0, 0, 0));
    EXPECT_EQ(style(2).text, QColor(255, 0, 0));
    // Index 0 is record 1 and gets no background of its own; index 1 is record 2 and gets white.
    EXPECT_FALSE(style(0).background.has_value());
    EXPECT_EQ(style(1).background, QColor(255, 255, 255)) << "record 2 is even";
}

// --- Saving, continuing, correcting ---

TEST_F(StocktakingWindow, CountedSavedContinuedAndCorrectedEightOfTen) {
    open();
    const QString number = countAndSave();
    EXPECT_EQ(number, "PD2405100001");
    EXPECT_TRUE(prompts.shown().empty()) << "a save shows no message";
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    EXPECT_EQ(form->LabelShownNumber->text(), number);
    EXPECT_EQ(form->LabelShownWarehouse->text(), kStore);
    // The lines are listed by goods and batch, so 8 belongs to B1 and 3 to C1.
    EXPECT_EQ(column(data().ADOQ_pdspxx, "盘点数量"), QStringList({"8", "3"}));
    EXPECT_EQ(data().ADODS_pdd.text("盘点状态"), "待应用");
    EXPECT_EQ(data().ADODS_pdd.text("备注"), "month end");
    EXPECT_EQ(batchStock("B1"), Decimal(10)) << "saving changes no stock";
    // The entry tab is ready for the next count.
    EXPECT_EQ(form->LabelNumber->text(), "PD2405100002");
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(db.count("临时盘点商品"), 0);
    EXPECT_EQ(data().ADOQ_pdsysp.recordCount(), 0);

    // Continued: the stored count comes back into the entry tab.
    db.conn().exec("update [批号库存] set [库存数量]=9 where [产品批号]='B1'"); // one sold meanwhile
    // The button acts on the current stocktaking of the list, which after the save is the one just
    // stored.
    click(form->BitBtn7);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_FALSE(form->IsNewStocktaking);
    EXPECT_EQ(form->LabelNumber->text(), number);
    EXPECT_EQ(form->ComboBox1->currentText(), kStore);
    EXPECT_EQ(form->Edit1->text(), "month end");
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    EXPECT_EQ(column(data().ADODS_tmppdsp, "盘点数量"), QStringList({"8", "3"}));
    // The batch now holds 9, but the line comes back with the 10 recorded when it was counted.
    // Continuing does not refresh the stock of lines already counted.
    EXPECT_EQ(column(data().ADODS_tmppdsp, "库存数量"), QStringList({"10", "3"})) << "as stored";
    EXPECT_EQ(column(data().ADOQ_pdsysp, "产品批号"), QStringList({"B1", "B2", "C1"}));
    // Adds a third line to the two loaded ones. The save then writes all three under the old
    // number.
    count("G1", "B2", "5");
    type(form->Edit1, "recount");
    click(form->BitBtn4);
    EXPECT_EQ(db.count("盘点单"), 1) << "the same stocktaking, saved again";
    EXPECT_EQ(column(data().ADOQ_pdspxx, "产品批号"), QStringList({"B1", "B2", "C1"}));
    EXPECT_EQ(data().ADODS_pdd.text("备注"), "recount");
    EXPECT_EQ(data().ADODS_pdd.text("盘点状态"), "待应用");
    // Saving ends the continuation. The next save would create a stocktaking of its own.
    EXPECT_TRUE(form->IsNewStocktaking);

    // The correction: B1 becomes 8 although 9 were left; totals are the sums.
    chooseWarehouse(kStore);
    count("G2", "C1", "1"); // a count being entered is discarded by the correction
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn6);
    // The confirmation and the final message, and nothing between them.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].text,
              "确认修正单据[PD2405100001]吗？\n修正时，把本次盘点的差额数量添加到库存中！");
    EXPECT_EQ(prompts.shown()[1].text, "商品库存盘点完成！");
    EXPECT_EQ(prompts.shown()[1].icon, ui::Icon::Exclamation);
    // The batch is set to the counted figure itself. Applying the recorded difference of -2 to the
    // 9 on hand would have given 7.
    EXPECT_EQ(batchStock("B1"), Decimal(8));
    EXPECT_EQ(batchStock("B2"), Decimal(5));
    // Stays at 3 although a count of 1 had been entered: the correction works from the stored
    // lines, where C1 was counted as 3.
    EXPECT_EQ(batchStock("C1"), Decimal(3));
    // 8 + 5 from the two batches with stock. The goods total is the same 13, as G1 lies in no
    // other warehouse.
    EXPECT_EQ(
        scalar("select [数量] from [商品库存] where [商品编号]='G1' and [收货仓库]=:w", {{"w", kStore}}),
        Decimal(13));
    EXPECT_EQ(scalar("select [库存数量] from [商品信息] where [商品编号]='G1'"), Decimal(13));
    EXPECT_EQ(data().ADODS_pdd.text("盘点状态"), "已应用");
    EXPECT_EQ(db.count("临时盘点商品"), 0);
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
}

TEST_F(StocktakingWindow, EachRefusalInItsOrder) {
    open();
    // With neither warehouse nor lines, the missing warehouse is reported first. Only after one is
    // chosen does the empty count come up.
    click(form->BitBtn4);
    EXPECT_EQ(prompts.last(), "请选择盘点仓库！");
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
    chooseWarehouse(kStore);
    click(form->BitBtn4);
    EXPECT_EQ(prompts.last(), "请录入盘点商品！");
    EXPECT_EQ(db.count("盘点单"), 0);

    count("G1", "B1", "8");
    click(form->BitBtn4);
    // Read from the list and not written out, since the messages further down are put together
    // from it.
    const QString number = data().ADODS_pdd.text("盘点单号");
    prompts.clear();

    // Cancel in the questions changes nothing.
    prompts.answer(ui::Answer::Cancel);
    click(form->BitBtn6);
    EXPECT_EQ(batchStock("B1"), Decimal(10));
    prompts.answer(ui::Answer::Cancel);
    click(form->BitBtn8);
    EXPECT_EQ(prompts.last(), "确定删除该盘点单据[" + number + "]及盘点信息吗？");
    EXPECT_EQ(db.count("盘点单"), 1);

    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn6);
    // Cleared so that the size checked below counts just the two refusals, one for continuing and
    // one for correcting again.
    prompts.clear();
    click(form->BitBtn7);
    EXPECT_EQ(prompts.last(), "该盘点单据已生效，不能继续盘点！");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    click(form->BitBtn6);
    EXPECT_EQ(prompts.last(), "盘点单据[" + number + "]已经盘点！");
    EXPECT_EQ(prompts.shown().size(), 2u) << "no question before the refusal";
    EXPECT_EQ(batchStock("B1"), Decimal(8));

    // An applied stocktaking can be deleted; the stock stays.
    prompts.answer(ui::Answer::Ok);
    // The batch has been corrected to 8 by now, and removing the stocktaking does not give the 10
    // back.
    click(form->BitBtn8);
    EXPECT_EQ(db.count("盘点单"), 0);
    EXPECT_EQ(db.count("盘点商品"), 0);
    EXPECT_EQ(batchStock("B1"), Decimal(8));
    EXPECT_EQ(form->LabelShownNumber->text(), "");
    EXPECT_EQ(data().ADOQ_pdspxx.recordCount(), 0);
    // Buttons over an empty list do nothing.
    prompts.clear();
    // These five act on the current stocktaking. With an empty list there is none, so they must
    // neither ask nor open a window.
    for (QPushButton* b : {form->BitBtn6, form->BitBtn7, form->BitBtn8, form->BitBtn10, form->BitBtn11})
        click(b);
    EXPECT_TRUE(prompts.shown().empty());
    // This counter runs over the whole test and is not reset by clearing the prompts, so it still
    // includes the dialog for B1.
    EXPECT_EQ(modals.shownCount(), 1) << "only the one count dialog";
}

TEST_F(StocktakingWindow, ANewCountSavedOnAnotherDateTakesThatDatesNumber) {
    open();
    // Set before anything is counted, because the first counted batch locks the date.
    form->DateEdit1->setDate(QDate(2024, 4, 30));
    EXPECT_EQ(countAndSave(), "PD2404300001");
    EXPECT_EQ(db.scalar("select [盘点时间] from [盘点单]").toString(), "2024-04-30");
    EXPECT_EQ(db.scalar("select min([盘点时间]) from [盘点商品]").toString(), "2024-04-30");
    // After the save the entry tab is back at today, whose sequence has not been used yet.
    EXPECT_EQ(form->LabelNumber->text(), "PD2405100001");
}

TEST_F(StocktakingWindow, TheTenThousandthStocktakingOfADayIsRefused) {
    // Takes the last number of the day directly. The warehouse differs from the one counted below,
    // so the limit is seen to hold for the date across warehouses.
    db.insert("盘点单", {{"盘点单号", "PD2405109999"},
                         {"盘点时间", kToday},
                         {"盘点仓库", kPharmacy},
                         {"盘点状态", "待应用"}});
    open();
    // The preview stays empty instead of raising an error, so the window can still be opened and a
    // count entered.
    EXPECT_EQ(form->LabelNumber->text(), "") << "no number left to preview";
    chooseWarehouse(kStore);
    count("G1", "B1", "8");
    click(form->BitBtn4);
    EXPECT_TRUE(prompts.last().contains("9999")) << prompts.last().toStdString();
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
    // Only the stocktaking inserted at the start, so the refused save left no header either.
    EXPECT_EQ(db.count("盘点单"), 1);
    EXPECT_EQ(db.count("盘点商品"), 0);
    EXPECT_EQ(data().ADODS_tmppdsp.recordCount(), 1) << "the count stays";
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
}

TEST_F(StocktakingWindow, ASaveOfACountWhoseStocktakingWasDeletedMeanwhileWritesNoOrphanLines) {
    open();
    const QString number = countAndSave();
    // From here the entry tab holds a continued count that refers to the stored number.
    click(form->BitBtn7);
    prompts.answer(ui::Answer::Ok);
    // The tab is switched so that the delete button is on the visible page when it is clicked. The
    // continued count stays in the entry tab meanwhile.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    click(form->BitBtn8);
    ASSERT_EQ(db.count("盘点单"), 0);
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    click(form->BitBtn4);
    EXPECT_TRUE(prompts.last().startsWith("盘点单据[" + number + "]已经删除"))
        << prompts.last().toStdString();
    EXPECT_EQ(db.count("盘点商品"), 0);
    EXPECT_EQ(data().ADODS_tmppdsp.recordCount(), 2) << "the count is kept";
    // The refusal has let go of the deleted number. The second press saves the same two lines as a
    // new stocktaking, which gets 0001 again because the table is empty.
    click(form->BitBtn4); // saved as a new stocktaking now
    EXPECT_EQ(db.scalar("select [盘点单号] from [盘点单]").toString(), "PD2405100001");
    EXPECT_EQ(db.count("盘点商品"), 2);
}

TEST_F(StocktakingWindow, TheCorrectionNamesEveryBatchThatVanished) {
    open();
    countAndSave();
    // Deleted between save and correction, so the stored line for C1 finds no batch to set.
    db.conn().exec("delete from [批号库存] where [产品批号]='C1'");
    prompts.answer(ui::Answer::Ok);
    click(form->BitBtn6);
    const QString shown = prompts.last();
    // The usual message of success is not shown along with the list, so the user is not told that
    // everything was applied.
    EXPECT_FALSE(shown.contains("商品库存盘点完成！"));
    EXPECT_TRUE(shown.contains("G2 维生素C  批号：C1")) << shown.toStdString();
    // The vanished batch does not hold up the others: B1 is corrected all the same.
    EXPECT_EQ(batchStock("B1"), Decimal(8));
}

// --- The query tab ---

TEST_F(StocktakingWindow, TheRadioButtonsFilterAndTheChosenRowShowsItsLines) {
    open();
    const QString first = countAndSave();
    chooseWarehouse(kPharmacy);
    count("G3", "D1", "6");
    click(form->BitBtn4);
    prompts.answer(ui::Answer::Ok);
    // The stocktaking just saved is current, so the correction applies to the pharmacy's and
    // leaves the first one pending.
    click(form->BitBtn6); // the pharmacy's is applied
    const QString second = "PD2405100002";
    EXPECT_EQ(column(data().ADODS_pdd, "盘点单号"), QStringList({second, first}));

    // RadioButton3 shows the pending ones and RadioButton2 the applied ones, and RadioButton1
    // lifts the filter. With each change the labels and lines must move to the record that is now
    // current.
    click(form->RadioButton3);
    EXPECT_EQ(column(data().ADODS_pdd, "盘点单号"), QStringList({first}));
    EXPECT_EQ(form->LabelShownNumber->text(), first);
    click(form->RadioButton2);
    EXPECT_EQ(column(data().ADODS_pdd, "盘点单号"), QStringList({second}));
    EXPECT_EQ(form->LabelShownWarehouse->text(), kPharmacy);
    EXPECT_EQ(column(data().ADOQ_pdspxx, "产品批号"), QStringList({"D1"}));
    click(form->RadioButton1);
    clickStocktaking(first);
    EXPECT_EQ(form->LabelShownNumber->text(), first);
    EXPECT_EQ(column(data().ADOQ_pdspxx, "产品批号"), QStringList({"B1", "C1"}));
    // A keyboard move shows the row moved to, as a click does.
    form->DBGrid3->setFocus();
    // The click left the older stocktaking current in the second row, so one step up reaches the
    // newer one.
    QTest::keyClick(form->DBGrid3, Qt::Key_Up);
    EXPECT_EQ(data().ADODS_pdd.text("盘点单号"), second);
    EXPECT_EQ(form->LabelShownNumber->text(), second);
    EXPECT_EQ(form->LabelShownWarehouse->text(), kPharmacy);
    EXPECT_EQ(column(data().ADOQ_pdspxx, "产品批号"), QStringList({"D1"}));
}

TEST_F(StocktakingWindow, ThePrintedSheetIsTheCurrentStocktakingWithItsLines) {
    open();
    const QString number = countAndSave();
    chooseWarehouse(kPharmacy);
    count("G3", "D1", "6");
    click(form->BitBtn4);
    // The pharmacy's was saved last and is current, so the older one is selected explicitly. The
    // sheet has to follow the selection and not the latest save.
    clickStocktaking(number);
    click(form->BitBtn10);
    report::TDorpPreview* preview = newestPreview();
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->report().pageCount(), 1);
    const report::Page& page = preview->report().pages[0];
    EXPECT_EQ(page.texts("QRLabel1"), QStringList({"库存盘点单"}));
    EXPECT_EQ(page.texts("QRLabel2"), QStringList({"盘点仓库：西药库"}));
    EXPECT_EQ(page.texts("QRLabel4"), QStringList({"单号：PD2405100001"}));
    EXPECT_EQ(page.texts("QRLabel3"), QStringList({"日期：2024-05-10"}));
    EXPECT_EQ(page.texts("Field_商品编号"), QStringList({"G1", "G2"}));
    EXPECT_EQ(page.texts("Field_商品名称"), QStringList({"阿莫西林", "维生素C"}));
    EXPECT_EQ(page.texts("Field_规格型号"), QStringList({"0.25g", "100片"}));
    EXPECT_EQ(page.texts("Field_库存数量"), QStringList({"10", "3"}));
    EXPECT_EQ(page.texts("Field_盘点数量"), QStringList({"8", "3"}));
    EXPECT_EQ(page.texts("QRLabel12"), QStringList({"记录数：2"}));
    // The totals cover the two printed lines: 10 + 3 = 13 in stock and 8 + 3 = 11 counted.
    EXPECT_EQ(page.texts("QRExpr1"), QStringList({"13"}));
    EXPECT_EQ(page.texts("QRExpr2"), QStringList({"11"}));
    EXPECT_EQ(page.texts("QRLabel16"), QStringList({"month end"}));
    EXPECT_EQ(page.texts("QRLabel17"), QStringList({"操作员：超级用户"}));
    QStringList heads;
    for (const char* f :
         {"商品编号", "商品名称", "单位", "规格型号", "产品批号", "有效期至", "库存数量", "盘点数量"})
        heads << page.texts(QStringLiteral("Head_") + f);
    EXPECT_EQ(heads, QStringList({"商品编号", "商品名称", "单位", "规格型号", "产品批号", "有效期至",
                                  "库存数量", "盘点数量"}));
    // Closed before the next print, or the search for the newest preview could find this one
    // again.
    preview->close();

    // Moved by keyboard to the other stocktaking: the sheet prints that one, lines and all.
    form->DBGrid3->setFocus();
    QTest::keyClick(form->DBGrid3, Qt::Key_Up);
    click(form->BitBtn10);
    preview = newestPreview();
    ASSERT_TRUE(preview);
    const report::Page& other = preview->report().pages[0];
    // The number, lines and record count must all come from the same stocktaking. Only the current
    // record was moved, so stale lines would show as G1 and G2 here.
    EXPECT_EQ(other.texts("QRLabel4"), QStringList({"单号：PD2405100002"}));
    EXPECT_EQ(other.texts("Field_商品编号"), QStringList({"G3"}));
    EXPECT_EQ(other.texts("QRLabel12"), QStringList({"记录数：1"}));
    EXPECT_EQ(form->LabelShownNumber->text(), "PD2405100002");
}

// --- The uncounted goods ---

TEST_F(StocktakingWindow, TheUncountedGoodsWindowListsAndPrintsWhatTheCountLeftOut) {
    db.addBatch("G9", "Z1", kStore, "2027-02", 1); // its goods item is gone
    open();
    countAndSave();
    modals.then<TpypkForm>([this](TpypkForm& f) {
        EXPECT_EQ(f.windowTitle(), "盘盈盘亏");
        db::Dataset& rows = data().ADODS_wpsp;
        // B1 and C1 were counted, B0 has no stock, and Z1 has no goods record to take its details
        // from, which leaves B2.
        EXPECT_EQ(column(rows, "产品批号"), QStringList({"B2"}));
        EXPECT_EQ(column(rows, "库存数量"), QStringList({"5"}));
        EXPECT_EQ(column(rows, "单位"), QStringList({"盒"}));
        EXPECT_EQ(column(rows, "仓库名称"), QStringList({kStore}));
        EXPECT_EQ(f.DBGrid1->columnWidth(1), ui::designColumnWidth(130));
        click(f.BitBtn1);
        report::TDorpPreview* preview = newestPreview();
        // A failed ASSERT leaves just this reaction and not the test, so the window would then not
        // be closed by the click at its end.
        ASSERT_TRUE(preview);
        const report::Page& page = preview->report().pages[0];
        EXPECT_EQ(page.texts("QRLabel1"), QStringList({"未盘商品信息"}));
        EXPECT_EQ(page.texts("QRLabel2"), QStringList({"打印日期：2024-05-10"}));
        EXPECT_EQ(page.texts("QRLabel11"), QStringList({"记录数：1"}));
        // The heading is worded differently from the field it stands over, so heading and field
        // are looked up by the field's name.
        EXPECT_EQ(page.texts("Head_仓库名称"), QStringList({"所在仓库"}));
        EXPECT_EQ(page.texts("Field_仓库名称"), QStringList({kStore}));
        EXPECT_EQ(page.texts("Field_产品批号"), QStringList({"B2"}));
        preview->close();
        click(f.BitBtn2);
    });
    click(form->BitBtn11);
    ASSERT_TRUE(modals.done());
    // The batch without its goods item is named, not dropped silently.
    EXPECT_TRUE(prompts.last().contains("G9 / Z1")) << prompts.last().toStdString();
    // The list is shared through the data of the main window, so it has to be closed again when
    // the smaller window goes.
    EXPECT_FALSE(data().ADODS_wpsp.isOpen());
}

// --- The history ---

TEST_F(StocktakingWindow, TheHistoryListsAppliedLinesOfTheRangeAndFiltersByWarehouse) {
    open();
    countAndSave(); // store, applied below
    chooseWarehouse(kPharmacy);
    count("G3", "D1", "6");
    click(form->BitBtn4); // pharmacy, applied below
    // The third count takes the store's B2, so a pending line that slipped into the history would
    // be recognised by its batch.
    chooseWarehouse(kStore);
    count("G1", "B2", "4");
    click(form->BitBtn4); // store, stays pending
    // Corrected through the rule function and not by button, which marks the lines of both
    // stocktakings as applied without any prompts to answer.
    for (const char* n : {"PD2405100001", "PD2405100002"}) {
        inventory::CorrectStock(db.conn(), n);
    }
    // An applied stocktaking of last month is outside the default range.
    db.insert("盘点商品", {{"盘点单号", "PD2404300001"},
                           {"盘点时间", QDate(2024, 4, 30)},
                           {"商品编号", "G1"},
                           {"产品批号", "B1"},
                           {"盘点数量", 1},
                           {"库存数量", 1},
                           {"仓库名称", kStore},
                           {"盘点", 1}});

    // The checks run inside the modal window. The row of 30 April was stored as a line without a
    // header, so the history is seen to take its rows from the lines.
    modals.then<TlspdcxForm>([this](TlspdcxForm& f) {
        EXPECT_EQ(f.windowTitle(), "历史盘点查询");
        // The range starts out as the first of the current month up to today.
        EXPECT_EQ(f.DateEdit1->text(), "2024-05-01");
        EXPECT_EQ(f.DateEdit2->text(), "2024-05-10");
        EXPECT_EQ(f.ComboBox1->currentText(), "所有仓库");
        // The entry for all warehouses plus the two of the fixture.
        EXPECT_EQ(f.ComboBox1->count(), 3);
        db::Dataset& rows = data().ADOQ_lspdcx;
        EXPECT_EQ(column(rows, "产品批号"), QStringList({"B1", "C1", "D1"})) << "the pending one never shows";
        EXPECT_TRUE(f.DBGrid1->isColumnHidden(12));
        EXPECT_EQ(f.DBGrid1->columnWidth(3), ui::designColumnWidth(120));

        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(kStore));
        EXPECT_EQ(column(rows, "产品批号"), QStringList({"B1", "C1"})) << "filtered at once";
        f.DateEdit1->setDate(QDate(2024, 4, 30));
        // The warehouse is only a filter over rows already read and acts at once. A new date needs
        // a new query, so the April line is not there yet.
        EXPECT_EQ(rows.recordCount(), 2) << "dates wait for 查询";
        click(f.BitBtn1);
        // Both ends of the range are included, as the line of 30 April shows, and the chosen
        // warehouse still applies after the new query: D1 stays out.
        EXPECT_EQ(column(rows, "盘点单号"), QStringList({"PD2404300001", "PD2405100001", "PD2405100001"}));

        click(f.ToolButton1);
        report::TDorpPreview* preview = newestPreview();
        ASSERT_TRUE(preview);
        const report::Page& page = preview->report().pages[0];
        EXPECT_EQ(page.texts("QRLabel1"), QStringList({"历史盘点查询"}));
        EXPECT_EQ(page.texts("QRLabel2"), QStringList({"查询日期：2024-04-30 至 2024-05-10"}));
        // The expected text ends in four blanks, which belong to the printed label and are
        // compared exactly.
        EXPECT_EQ(page.texts("QRLabel3"), QStringList({"仓库名称：西药库    "}));
        EXPECT_EQ(page.texts("QRLabel13"), QStringList({"记录数：3"}));
        // The stock of the three lines is 1 + 10 + 3 = 14 and their count 1 + 8 + 3 = 12.
        EXPECT_EQ(page.texts("QRExpr1"), QStringList({"14"}));
        EXPECT_EQ(page.texts("QRExpr2"), QStringList({"12"}));
        EXPECT_EQ(page.texts("Head_盘点时间"), QStringList({"日期"}));
        preview->close();
        click(f.ToolButton2);
    });
    click(form->BitBtn12);
    ASSERT_TRUE(modals.done());
    EXPECT_FALSE(data().ADOQ_lspdcx.isOpen());
    // The filter has to go along with the list, or the next history window would open limited to
    // the store while showing all warehouses as chosen.
    EXPECT_FALSE(data().ADOQ_lspdcx.filter().has_value());
}

} // namespace
