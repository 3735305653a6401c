// Itemised charging as the dispensary uses it: drugs picked through the sale dialogs, the charge saved with
// its audited sale document to the patient and its stock postings, the receipt, the refusals in their
// order, the warehouse fixed while lines are held, and a failed save that leaves everything as it was.
#include "outpatient/mxsf.h"
#include "tests/outpatient/outpatientfixture.h"

#include <QLabel>

using namespace kelb;
using namespace kelb::test;

namespace {

// A001 ×4 from the proposed batch A-04 at its preset price 3.5, B002 ×2 at 6, C003 ×1 at a typed 12.25.
const std::vector<SaleEntry> kThreeDrugs = {{"A001", "4"}, {"B002", "2"}, {"C003", "1", {}, "12.25"}};

// Each test starts with a prepared, visible window on a fresh set of fixture data, and enter()
// brings it to the point where a charge is ready to save.
class ItemisedTest : public OutpatientTest {
protected:
    // The base SetUp runs first because it puts in the departments, doctors and other rows that
    // the window offers in its lists.
    void SetUp() override {
        OutpatientTest::SetUp();
        form = std::make_unique<TmxsfForm>();
        form->prepare();
        form->show();
        activate(form.get());
    }
    // The window is destroyed before the base teardown, the reverse of the order in SetUp, so it
    // does not outlive the fixture it was built on.
    void TearDown() override {
        form.reset();
        OutpatientTest::TearDown();
    }

    // Fills in patient, department and doctor, then picks the drugs. The doctor list is opened
    // before the choice because choose() fails on an entry that is not listed. The dialog entries
    // are queued before BitBtn1 is pressed, since the press runs the modal dialogs. A failed
    // ASSERT leaves this helper but not the test that called it.
    void enter(const std::vector<SaleEntry>& drugs, const QString& patient = "李四") {
        type(form->Edit1, patient);
        choose(form->ComboBox1, "内科");
        dropDown(form->ComboBox2);
        choose(form->ComboBox2, "王医生");
        queueSaleGoods(drugs);
        press(form->BitBtn1);
        ASSERT_TRUE(modals.done());
    }
    // Baseline for the row count of 单据汇总: after a refused or failed save the count must still be
    // exactly this.
    int purchases() { return 2; } // the fixture's two stocking purchases

    std::unique_ptr<TmxsfForm> form;
};

// The number is the date as yyMMdd followed by a four-digit counter, so the first charge of
// 2025-03-15 is 250315 + 0001. The department starts unchosen, unlike the warehouse, which is
// preset to the first in its list.
TEST_F(ItemisedTest, OpensOnTheFirstWarehouseWithTheNextNumber) {
    EXPECT_EQ(form->windowTitle(), "明细划价收费");
    EXPECT_EQ(items(form->ComboBox1), QStringList({"内科", "外科", "儿科"}));
    EXPECT_EQ(items(form->ComboBox3), QStringList({"药库", "门诊药房"}));
    EXPECT_EQ(form->ComboBox3->currentText(), "药库");
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form->Label8->text(), "2503150001");
    EXPECT_EQ(workLines(), 0);
    EXPECT_TRUE(form->Edit1->hasFocus());
}

TEST_F(ItemisedTest, SeveralDrugsAreChargedSoldToThePatientAndTakenOutOfStock) {
    // The clock is fixed because the saved charge carries the time to the second, checked below as
    // 16:20:05.
    clock::setFixedNow(QDateTime(QDate(2025, 3, 15), QTime(16, 20, 5)));
    // A sale of the day takes the first "XS" number: the charge takes the next from the same register.
    documents::DocumentHeader sale;
    // This sale is saved with an empty list of lines, so it uses up XS2503150001 without touching
    // the stock figures checked later.
    sale.date = QDate(2025, 3, 15);
    sale.partner = "仁和诊所";
    sale.warehouse = "门诊药房";
    documents::SaveDocument(db.conn(), documents::DocumentKind::Sale, sale, {});

    enter(kThreeDrugs);
    EXPECT_EQ(workLines(), 3);
    // 4 × 3.5 + 2 × 6 + 1 × 12.25 = 14 + 12 + 12.25 = 38.25. The amount paid follows the total
    // until the operator types over it.
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("38.25"));
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("38.25"));
    // The lines already held were picked from batches of this warehouse, so it cannot be switched
    // under them.
    EXPECT_FALSE(form->ComboBox3->isEnabled());
    typeAmount(form->CurrencyEdit2, "50");
    // Change is paid less total: 50 − 38.25 = 11.75.
    EXPECT_EQ(form->CurrencyEdit3->value(), dec("11.75"));

    press(form->BitBtn3);
    // The streamed message is evaluated only when the assertion fails, so prompts.last() is not
    // called on an empty list.
    ASSERT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();

    EXPECT_EQ(
        db.scalar("select [流水号]||' '||[科室]||' '||[日期]||' '||[姓名]||' '||[医师]||' '||[时间]||' '||"
                  "[收费员] from [划价收费]")
            .toString(),
        "2503150001 内科 2025-03-15 李四 王医生 16:20:05 超级用户");
    // Quantities and amounts come back as 4.0 and 14.0 because SQLite writes real numbers as text
    // with a decimal point. The typed price of 12.25 is stored for C003.
    EXPECT_EQ(
        db.scalar("select group_concat([药品编码]||' '||[药品名称]||' '||[型号规格]||' '||[数量]||' '||"
                  "[单位]||' '||[单价]||' '||[收费金额],',') from [划价收费明细] where [流水号]='2503150001'")
            .toString(),
        "A001 阿莫西林 0.25g*24 4.0 盒 3.5 14.0,B002 维生素C 100片 2.0 瓶 6.0 12.0,"
        "C003 板蓝根 10g*20 1.0 袋 12.25 12.25");

    // The charge number ends in 0001 and the sale document in 0002: the two are counted
    // separately, and the day's earlier sale has moved only the second.
    const QString no = "XS2503150002";
    EXPECT_EQ(db.scalar("select count(*) from [销售单号] where [单据号]=:n and [开单日期]='2025-03-15'",
                        {{"n", no}})
                  .toInt(),
              1);
    // The sale document is stored as already audited, with the patient as customer and the doctor
    // as 经办人. The loop streams the column name so that a mismatch tells which field is wrong.
    const std::pair<const char*, QString> texts[] = {{"开单日期", "2025-03-15"},
                                                     {"状态", "已审核"},
                                                     {"客户名称", "李四"},
                                                     {"仓库名称", "药库"},
                                                     {"经办人", "王医生"},
                                                     {"操作员", "超级用户"},
                                                     {"原始单号", ""},
                                                     {"备注", ""},
                                                     {"业务类型", "商品销售"},
                                                     {"单据说明", "销售付款"},
                                                     {"销售类型", "商品销售付款"},
                                                     {"单据类型", "销售单"},
                                                     {"客户对象", "2"},
                                                     {"退货", "0"}};
    for (const auto& [column, value] : texts)
        EXPECT_EQ(header(column, no).toString(), value) << column;
    // The 50 handed over does not reach the document: due and paid are both 38.25, which leaves
    // nothing owed and no discount.
    EXPECT_EQ(headerAmount("应付金额", no), dec("38.25"));
    EXPECT_EQ(headerAmount("实付金额", no), dec("38.25"));
    EXPECT_TRUE(headerAmount("欠款金额", no).isZero());
    EXPECT_TRUE(headerAmount("优惠金额", no).isZero());
    // The document lines carry batch and expiry as well as amounts, so this also proves that A001
    // was taken from the proposed batch A-04.
    EXPECT_EQ(db.scalar("select group_concat([商品编号]||' '||[产品批号]||' '||[有效期至]||' '||[数量]||' '||"
                        "[总金额],',') from [单据明细] where [单据号]=:n",
                        {{"n", no}})
                  .toString(),
              "A001 A-04 2025-04 4.0 14.0,B002 B-12 2026-12 2.0 12.0,C003 C-08 2026-08 1.0 12.25");

    // Goods totals, warehouse and batch stock.
    EXPECT_EQ(goodsStock("A001"), dec("28"));
    // Goods stock of A001 falls from 32 to 28 by the 4 sold, and the sales totals rise by quantity
    // and by amount, 4 × 3.5 = 14.
    EXPECT_EQ(sold("A001", "销售总数"), dec("4"));
    EXPECT_EQ(sold("A001", "销售总额"), dec("14"));
    EXPECT_EQ(sold("B002", "销售总数"), dec("2"));
    EXPECT_EQ(sold("C003", "销售总额"), dec("12.25"));
    EXPECT_EQ(goodsStock("C003"), dec("9"));
    // The two warehouses add up to the goods total, 21 + 7 = 28. The 7 in 门诊药房 must not move,
    // because the sale was made from 药库.
    EXPECT_EQ(num("select [数量] from [商品库存] where [商品编号]='A001' and [收货仓库]='药库'"), dec("21"));
    EXPECT_EQ(num("select [数量] from [商品库存] where [商品编号]='B002' and [收货仓库]='药库'"), dec("28"));
    EXPECT_EQ(num("select [数量] from [商品库存] where [商品编号]='A001' and [收货仓库]='门诊药房'"),
              dec("7"));
    // A-04 goes from 5 to 1 while A-06 keeps its 20, and together they give the 21 of the
    // warehouse.
    EXPECT_EQ(batchStock("A001", "A-04", "药库"), dec("1"));
    EXPECT_EQ(batchStock("A001", "A-06", "药库"), dec("20"));
    EXPECT_EQ(batchStock("B002", "B-12", "药库"), dec("28"));
    EXPECT_EQ(batchStock("C003", "C-08", "药库"), dec("9"));
    // The patient is no customer: no customer row is made or changed.
    EXPECT_EQ(db.scalar("select count(*) from [客户] where [客户名称]='李四'").toInt(), 0);
    EXPECT_TRUE(receivable().isZero());

    // The receipt has one label per drug from QRLabel14 on, then the total in QRLabel29 and the
    // same sum in Chinese capitals in QRLabel30.
    const report::LaidOutReport r = takePreview();
    EXPECT_EQ(laid(r, "QRLabel1"), "澄岭诊所划价收费");
    EXPECT_EQ(laid(r, "QRLabel11"), "内科");
    EXPECT_EQ(laid(r, "QRLabel12"), "李四");
    EXPECT_EQ(laid(r, "QRLabel13"), "2503150001");
    EXPECT_EQ(laid(r, "QRLabel14"), "阿莫西林：14.00");
    EXPECT_EQ(laid(r, "QRLabel16"), "板蓝根：12.25");
    EXPECT_EQ(laid(r, "QRLabel29"), "38.25");
    EXPECT_EQ(laid(r, "QRLabel30"), "人民币叁拾捌元贰角伍分");
    EXPECT_EQ(laid(r, "QRLabel31"), "超级用户");
    EXPECT_EQ(laid(r, "QRLabel32"), "2025-03-15");

    // Ready for the next patient: department, doctor and warehouse stay.
    EXPECT_EQ(form->Label8->text(), "2503150002");
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_TRUE(form->CurrencyEdit1->value().isZero());
    EXPECT_TRUE(form->CurrencyEdit3->value().isZero());
    EXPECT_EQ(workLines(), 0);
    EXPECT_TRUE(form->ComboBox3->isEnabled());
    EXPECT_EQ(form->ComboBox3->currentText(), "药库");
    EXPECT_EQ(form->ComboBox2->currentText(), "王医生");
    EXPECT_TRUE(form->Edit1->hasFocus());
}

// BitBtn2 and BitBtn6 act on the current record of the work table, so each step first locates the
// line it means.
TEST_F(ItemisedTest, ChangingAndDeletingLinesMoveTheTotal) {
    enter(kThreeDrugs);
    ASSERT_TRUE(db.dm().ADODS_tmpdj.locate("商品编号", "B002"));
    // The handler runs while the dialog is open and must close it with BitBtn1, or the press below
    // would not return. OldLineTotal is the line's amount before the change, 2 × 6 = 12.
    modals.then<TspxsxgspForm>([](TspxsxgspForm& d) {
        EXPECT_EQ(d.EditMode, 4);
        EXPECT_EQ(d.OldLineTotal, dec("12"));
        EXPECT_EQ(d.WarehouseName, "药库");
        type(d.Edit1, "3");
        press(d.BitBtn1);
    });
    press(form->BitBtn2);
    ASSERT_TRUE(modals.done());
    // The old line amount is replaced by the new one: 38.25 − 12 + 3 × 6 = 44.25.
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("44.25"));
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("44.25"));

    ASSERT_TRUE(db.dm().ADODS_tmpdj.locate("商品编号", "A001"));
    prompts.answer(ui::Answer::Ok);
    press(form->BitBtn6);
    EXPECT_EQ(prompts.texts(), QStringList{"是否要删除该商品信息？"});
    // Without the 14 of A001 the total is 44.25 − 14 = 30.25. The remaining lines are renumbered
    // from 1, leaving no gap where A001 stood.
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("30.25"));
    EXPECT_EQ(db.scalar("select group_concat([序号]||[商品编号],',') from [临时单据]").toString(),
              "1B002,2C003");
    EXPECT_FALSE(form->ComboBox3->isEnabled());
    // Each deletion asks again, so each needs its own queued answer. The warehouse is released
    // when the last line has gone, not at the first deletion.
    for (int i = 0; i < 2; ++i) {
        prompts.answer(ui::Answer::Ok);
        press(form->BitBtn6);
    }
    EXPECT_EQ(workLines(), 0);
    EXPECT_TRUE(form->ComboBox3->isEnabled());
}

// The stored row takes the number the window already shows, and no drugs are entered. Both faults
// are therefore present while the name and department are tested, which proves that those two are
// checked first.
TEST_F(ItemisedTest, SaveRefusalsComeInTheirOrder) {
    db.insert("划价收费", {{"流水号", "2503150001"}, {"日期", "2025-03-14"}});
    auto restore = [this] {
        type(form->Edit1, "李四");
        choose(form->ComboBox1, "内科");
        form->Label8->setText("2503150001");
    };
    // The third case changes nothing, as the stored number alone causes the refusal. The fourth
    // sets a free number to get past that check and reach the one for missing drugs. A name of one
    // blank counts as empty.
    expectSaveRefusals(
        form->BitBtn3, restore,
        {{[this] { type(form->Edit1, " "); }, "姓名不能为空！", form->Edit1},
         {[this] { form->ComboBox1->setCurrentIndex(-1); }, "科室不能为空！", form->ComboBox1},
         {[] {}, "重复的流水号，请执行数据压缩功能！", nullptr},
         {[this] { form->Label8->setText("2503150002"); }, "药品项目不能为空！", form->BitBtn1}});
    // The one row is the charge inserted above; the refused saves have added none.
    EXPECT_EQ(db.count("划价收费"), 1);
    EXPECT_EQ(db.count("单据汇总"), purchases());
    EXPECT_EQ(db.count("销售单号"), 0);
}

// The refusal comes before any sale dialog is opened, hence the count of 0, and the focus goes to
// the box to be filled in.
TEST_F(ItemisedTest, AddingDrugsNeedsAWarehouse) {
    form->ComboBox3->setCurrentIndex(-1);
    press(form->BitBtn1);
    EXPECT_EQ(prompts.texts(), QStringList{"药库名称不能为空！"});
    EXPECT_TRUE(form->ComboBox3->hasFocus());
    EXPECT_EQ(modals.shownCount(), 0);
}

// Unlike a successful save, the reset also clears department and doctor. The number stays because
// nothing was stored under it.
TEST_F(ItemisedTest, ResetKeepsWarehouseAndNumber) {
    choose(form->ComboBox3, "门诊药房");
    // The answer is queued before enter() because the question comes up while the drug is being
    // picked.
    prompts.answer(ui::Answer::Ok); // its batch of A001 has expired: sold after the question
    enter({{"A001", "2"}});
    EXPECT_EQ(prompts.texts(), QStringList{"该批次商品已经过期，确定要进行销售吗？"});
    press(form->BitBtn4);
    EXPECT_EQ(workLines(), 0);
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form->ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form->ComboBox3->currentText(), "门诊药房");
    EXPECT_TRUE(form->ComboBox3->isEnabled());
    EXPECT_EQ(form->Label8->text(), "2503150001");
}

// The trigger refuses the line of C003, the last of the three drugs, so whatever the save has
// written by then must be rolled back with it.
TEST_F(ItemisedTest, FailedSaveLeavesFormWorkTableAndDatabaseAsTheyWere) {
    enter(kThreeDrugs);
    db.conn().exec("create trigger fail_line before insert on [划价收费明细] "
                   "when new.[药品编码]='C003' begin select raise(abort,'磁盘已满'); end");
    press(form->BitBtn3);
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The database's own error text reaches the operator inside the message.
    EXPECT_TRUE(prompts.last().contains("磁盘已满"));
    EXPECT_EQ(db.count("划价收费"), 0);
    EXPECT_EQ(db.count("划价收费明细"), 0);
    EXPECT_EQ(db.count("单据汇总"), purchases());
    EXPECT_EQ(db.count("销售单号"), 0);
    // Goods and batch stock are at their starting values, 32 and 5. The successful save above
    // leaves 28 and 1.
    EXPECT_EQ(goodsStock("A001"), dec("32"));
    EXPECT_EQ(batchStock("A001", "A-04", "药库"), dec("5"));
    // The drugs are still there in the work table and in the open dataset, so the operator can
    // save again without entering them anew.
    EXPECT_EQ(workLines(), 3);
    EXPECT_EQ(db.dm().ADODS_tmpdj.recordCount(), 3);
    EXPECT_EQ(form->Edit1->text(), "李四");
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("38.25"));
    EXPECT_EQ(form->Label8->text(), "2503150001");
    EXPECT_TRUE(visiblePreviews().empty());
}

// The same drug picked sixteen times stays sixteen lines and is not merged. Batch B-12 starts at
// 30 and ends at 30 − 16 = 14.
TEST_F(ItemisedTest, SixteenDrugLinesAreAllStoredAndPostedAndFifteenPrinted) {
    std::vector<SaleEntry> drugs;
    for (int i = 0; i < 16; ++i)
        drugs.push_back({"B002", "1"});
    enter(drugs, "王五");
    // enter() picks a doctor, so the choice is taken back afterwards. The charge and its document
    // must then hold an empty name.
    form->ComboBox2->setCurrentIndex(-1); // no doctor
    press(form->BitBtn3);
    ASSERT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
    EXPECT_EQ(db.count("划价收费明细"), 16);
    EXPECT_EQ(batchStock("B002", "B-12", "药库"), dec("14"));
    EXPECT_EQ(header("经办人", "XS2503150001").toString(), "");
    EXPECT_EQ(db.scalar("select [医师] from [划价收费]").toString(), "");
    const report::LaidOutReport r = takePreview();
    // QRLabel14 to QRLabel28 give room for fifteen lines. The total still covers the sixteenth: 16
    // × 6 = 96, not the 90 of the printed lines.
    EXPECT_EQ(laid(r, "QRLabel28"), "维生素C：6.00");
    EXPECT_EQ(laid(r, "QRLabel29"), "96.00");
}

} // namespace
