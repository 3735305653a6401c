// The registration and charging desk as its user meets it: a registration with its fee, change and ticket; a
// desk charge entered item by item, with change, saved under the receipt number shown and printed; the
// refusals in their order; line deletion; the doctor list; a failed save that leaves everything as it was.
#include "app/shell/openers.h"
#include "outpatient/ghsf.h"
#include "outpatient/registeroutpatient.h"
#include "tests/outpatient/outpatientfixture.h"

using namespace kelb;
using namespace kelb::test;

namespace {

class DeskTest : public OutpatientTest {
protected:
    // The base class comes first, since the window reads its lists and its receipt number from the
    // database in prepare(). The window is activated last because several tests check which box
    // has the focus.
    void SetUp() override {
        OutpatientTest::SetUp();
        form = std::make_unique<TghsfForm>();
        form->prepare();
        form->show();
        activate(form.get());
    }
    void TearDown() override {
        // The window must go before the base class takes down what it uses.
        form.reset();
        OutpatientTest::TearDown();
    }

    // Without an amount the line takes the price which choosing the item fills in, such as 8.50
    // for 注射费. A given amount is typed after the choice, so that it replaces that price.
    void addItem(const QString& item, const char* amount = nullptr) {
        choose(form->ComboBox5, item);
        if (amount) typeAmount(form->CurrencyEdit4, amount);
        press(form->BitBtn2);
    }
    // A patient of 内科 seen by 王医生, with the items given.
    void enterCharge(const QString& patient, const std::vector<QString>& itemsToAdd) {
        type(form->Edit4, patient);
        choose(form->ComboBox3, "内科");
        // The doctor list is filled when it drops down, from the department chosen just before.
        // Without this step the box would have no 王医生 to choose.
        dropDown(form->ComboBox4);
        choose(form->ComboBox4, "王医生");
        for (const QString& i : itemsToAdd)
            addItem(i);
    }
    // Reads the lines as the window's dataset holds them: line number, item and amount. Two
    // decimals are forced so that 25 reads 25.00 however it is stored.
    QStringList workLines() {
        QStringList out;
        db::Dataset& w = form->ADODS_tmpkelbmx;
        for (int r = 0; r < w.recordCount(); ++r)
            out << QStringLiteral("%1 %2 %3")
                       .arg(w.value(r, 0).toString(), w.value(r, 1).toString(),
                            Decimal::fromVariant(w.value(r, 2)).toString(2));
        return out;
    }

    std::unique_ptr<TghsfForm> form;
};

TEST_F(DeskTest, OpensWithListsFilledNumberShownAndNothingChosen) {
    EXPECT_EQ(items(form->ComboBox1), QStringList({"内科", "外科", "儿科"}));
    EXPECT_EQ(items(form->ComboBox3), items(form->ComboBox1));
    EXPECT_EQ(items(form->ComboBox2), QStringList({"普通号", "专家号"}));
    EXPECT_EQ(items(form->ComboBox5), QStringList({"血常规", "注射费", "B超"}));
    EXPECT_EQ(form->ComboBox4->count(), 0);
    EXPECT_EQ(form->Label9->text(), "2503150001");
    // The casts give both boxes one pointer type, which the braced list needs. One box of the
    // registration half and one of the charge half stand for the rest.
    for (QComboBox* b : {static_cast<QComboBox*>(form->ComboBox1), static_cast<QComboBox*>(form->ComboBox5)})
        EXPECT_EQ(b->currentIndex(), -1);
    EXPECT_EQ(form->DBGrid1->model()->columnCount(), 3);
}

TEST_F(DeskTest, RegistrationTakesTheFeeWorksOutTheChangeAndPrintsTheTicket) {
    // The fixture's time is replaced by one with odd minutes and seconds, so a time stored or
    // printed without its seconds would be noticed.
    clock::setFixedNow(QDateTime(QDate(2025, 3, 15), QTime(9, 41, 7)));
    choose(form->ComboBox1, "外科");
    choose(form->ComboBox2, "专家号");
    // Choosing the type fills in the fee and sets the amount paid to the same value, so a patient
    // who pays exactly needs no typing.
    EXPECT_EQ(form->CurrencyEdit1->value(), dec("12.5"));
    EXPECT_EQ(form->CurrencyEdit2->value(), dec("12.5"));
    typeAmount(form->CurrencyEdit2, "20");
    // Change is the amount paid less the fee: 20 − 12.5 = 7.5.
    EXPECT_EQ(form->CurrencyEdit3->value(), dec("7.5"));

    press(form->BitBtn1);
    // The text after << is worked out only when the check fails, so last() is not called on an
    // empty list.
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
    EXPECT_EQ(db.scalar("select [挂号日期]||' '||[挂号时间]||' '||[挂号科室]||' '||[挂号名称]||' '||[操作者] "
                        "from [门诊挂号]")
                  .toString(),
              "2025-03-15 09:41:07 外科 专家号 超级用户");
    const report::LaidOutReport ticket = takePreview();
    EXPECT_EQ(laid(ticket, "QRLabel9"), "澄岭诊所");
    EXPECT_EQ(laid(ticket, "QRLabel5"), "外科");
    EXPECT_EQ(laid(ticket, "QRLabel6"), "专家号");
    EXPECT_EQ(laid(ticket, "QRLabel7"), "2025-03-15");
    EXPECT_EQ(laid(ticket, "QRLabel8"), "2025-03-15 09:41:07");
    EXPECT_EQ(ticket.page.size, QSizeF(110, 92));
    // The registration half is cleared; the charge half is not touched.
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form->ComboBox2->currentIndex(), -1);
    EXPECT_TRUE(form->CurrencyEdit1->value().isZero());
    EXPECT_TRUE(form->CurrencyEdit3->value().isZero());
    // The count goes by stored receipts, so a registration does not use up a receipt number.
    EXPECT_EQ(form->Label9->text(), "2503150001");
}

TEST_F(DeskTest, RegistrationRefusesAnEmptyDepartmentOrType) {
    // Each case gives a step that spoils the input, the text expected and the box that goes with
    // it. The first case needs no step, because the preparation chooses a type but leaves the
    // department empty. The second chooses a department and takes the type away.
    expectSaveRefusals(
        form->BitBtn1, [this] { choose(form->ComboBox2, "普通号"); },
        {{[] {}, "挂号科室不能为空！", form->ComboBox1},
         {[this] {
              choose(form->ComboBox1, "内科");
              form->ComboBox2->setCurrentIndex(-1);
          },
          "挂号类型不能为空！", form->ComboBox2}},
        ui::Icon::Error);
    EXPECT_EQ(db.count("门诊挂号"), 0);
    EXPECT_TRUE(visiblePreviews().empty());
}

TEST_F(DeskTest, ChargeIsSavedUnderTheNumberShownWithChangeAndItsReceipt) {
    clock::setFixedNow(QDateTime(QDate(2025, 3, 15), QTime(14, 5, 30)));
    enterCharge("张三", {"血常规", "注射费"});
    // The same item again, at zero. It must stay a line of its own, neither joined to the earlier
    // 注射费 nor refused for its amount.
    addItem("注射费", "0");
    EXPECT_EQ(workLines(), QStringList({"1 血常规 25.00", "2 注射费 8.50", "3 注射费 0.00"}));
    // 25 + 8.5 + 0 = 33.5. The amount paid follows the total until something else is typed there.
    EXPECT_EQ(form->CurrencyEdit5->value(), dec("33.5"));
    EXPECT_EQ(form->CurrencyEdit6->value(), dec("33.5"));
    typeAmount(form->CurrencyEdit6, "50");
    // 50 − 33.5 = 16.5.
    EXPECT_EQ(form->CurrencyEdit7->value(), dec("16.5"));

    press(form->BitBtn4);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
    EXPECT_EQ(
        db.scalar("select [流水号]||' '||[姓名]||' '||[诊疗科室]||' '||[接诊医师]||' '||[收费日期]||' '||"
                  "[收费时间]||' '||[收费员] from [门诊收费]")
            .toString(),
        "2503150001 张三 内科 王医生 2025-03-15 14:05:30 超级用户");
    // The inner select puts the lines in the order they were stored, which shows that it is the
    // order of entry. The amounts are stored as floating-point values, so SQLite writes 25 as
    // 25.0.
    EXPECT_EQ(db.scalar("select group_concat(x,',') from (select [收费项目]||'='||[收费金额] as x "
                        "from [门诊收费明细] where [流水号]='2503150001' order by rowid)")
                  .toString(),
              "血常规=25.0,注射费=8.5,注射费=0.0");

    const report::LaidOutReport r = takePreview();
    EXPECT_EQ(laid(r, "QRLabel1"), "澄岭诊所门诊收费");
    EXPECT_EQ(laid(r, "QRLabel11"), "内科");
    EXPECT_EQ(laid(r, "QRLabel12"), "张三");
    EXPECT_EQ(laid(r, "QRLabel13"), "2503150001");
    // The lines fill the labels from QRLabel14 on, one each. With three lines, QRLabel17 is the
    // first unused one and must print empty rather than keep a text from its design.
    EXPECT_EQ(laid(r, "QRLabel14"), "血常规：25.00");
    EXPECT_EQ(laid(r, "QRLabel15"), "注射费：8.50");
    EXPECT_EQ(laid(r, "QRLabel16"), "注射费：0.00");
    EXPECT_EQ(laid(r, "QRLabel17"), "");
    EXPECT_EQ(laid(r, "QRLabel29"), "33.50");
    EXPECT_EQ(laid(r, "QRLabel30"), "人民币叁拾叁元伍角");
    EXPECT_EQ(laid(r, "QRLabel31"), "超级用户");
    EXPECT_EQ(laid(r, "QRLabel32"), "2025-03-15");
    EXPECT_EQ(r.page.size, QSizeF(110, 92));
    EXPECT_EQ(r.pageCount(), 1);

    // Ready for the next patient of the same department and doctor.
    EXPECT_EQ(form->Label9->text(), "2503150002");
    EXPECT_TRUE(form->Edit4->text().isEmpty());
    EXPECT_TRUE(form->CurrencyEdit5->value().isZero());
    EXPECT_TRUE(form->CurrencyEdit7->value().isZero());
    EXPECT_EQ(form->ComboBox3->currentText(), "内科");
    EXPECT_EQ(form->ComboBox4->currentText(), "王医生");
    // Both the window's view and the table behind it are emptied, or the next patient would be
    // charged for these lines.
    EXPECT_EQ(form->ADODS_tmpkelbmx.recordCount(), 0);
    EXPECT_EQ(db.count("临时门诊收费明细"), 0);
    EXPECT_TRUE(form->Edit4->hasFocus());
}

TEST_F(DeskTest, ChargeRefusalsComeInTheirOrder) {
    // Put in after the window has already taken 0001, as if another desk had stored its receipt
    // first.
    db.insert("门诊收费", {{"流水号", "2503150001"}, {"姓名", "旧"}, {"收费日期", "2025-03-15"}});
    // The number shown before that receipt was stored elsewhere: the desk still offers 0001.
    form->Label9->setText("2503150001");
    // Brings back a filled-in name, a department and the number already taken, so each case spoils
    // one thing only. The third case changes nothing and runs into the duplicate. The fourth needs
    // a free number to get past that check and reach the one for missing items.
    auto restore = [this] {
        type(form->Edit4, "张三");
        choose(form->ComboBox3, "内科");
        form->Label9->setText("2503150001");
    };
    expectSaveRefusals(
        form->BitBtn4, restore,
        {{[this] { type(form->Edit4, "  "); }, "姓名不能为空！", form->Edit4},
         {[this] { form->ComboBox3->setCurrentIndex(-1); }, "科室不能为空！", form->ComboBox3},
         {[] {}, "重复的流水号，请执行数据压缩功能！", nullptr},
         {[this] { form->Label9->setText("2503150002"); }, "收费项目不能为空！", form->BitBtn2}});
    // This is the prompt for the empty name. The duplicate number uses another icon, which the
    // next test checks.
    EXPECT_EQ(prompts.shown().front().icon, ui::Icon::Error);
    EXPECT_EQ(db.count("门诊收费"), 1);
    EXPECT_EQ(db.count("门诊收费明细"), 0);
    EXPECT_TRUE(visiblePreviews().empty());
}

TEST_F(DeskTest, DuplicateNumberIsShownWithTheExclamationIcon) {
    // The stored receipt has today's number but yesterday's date. Counting by day passes over it
    // and would still offer 0001, so the duplicate has to be found by the number itself.
    db.insert("门诊收费", {{"流水号", "2503150001"}, {"姓名", "旧"}, {"收费日期", "2025-03-14"}});
    enterCharge("张三", {"血常规"});
    press(form->BitBtn4);
    ASSERT_EQ(prompts.texts(), QStringList{"重复的流水号，请执行数据压缩功能！"});
    EXPECT_EQ(prompts.shown().front().icon, ui::Icon::Exclamation);
    // The entered line survives the refusal, so the charge can be saved later without typing it
    // again.
    EXPECT_EQ(workLines(), QStringList{"1 血常规 25.00"});
}

TEST_F(DeskTest, TheDaysTenThousandthReceiptIsRefusedWithNothingWritten) {
    db.insert("门诊收费", {{"流水号", "2503159999"}, {"姓名", "旧"}, {"收费日期", "2025-03-15"}});
    // The window took its number in SetUp, before this receipt existed. Preparing it again makes
    // it count from 9999.
    form->prepare();
    // The number past the limit is shown as it comes, with five digits at its end. It is refused
    // only when the charge is saved.
    EXPECT_EQ(form->Label9->text(), "25031510000");
    enterCharge("张三", {"血常规"});
    press(form->BitBtn4);
    EXPECT_EQ(prompts.texts(),
              QStringList{"流水号25031510000超出了每天9999张收据的范围，今天不能再保存收费！"});
    EXPECT_EQ(db.count("门诊收费"), 1);
    EXPECT_EQ(db.count("门诊收费明细"), 0);
    // The refusal leaves the entered line in place.
    EXPECT_EQ(workLines(), QStringList{"1 血常规 25.00"});
    EXPECT_TRUE(visiblePreviews().empty());
}

TEST_F(DeskTest, AddingWithoutAnItemIsRefused) {
    press(form->BitBtn2);
    EXPECT_EQ(prompts.texts(), QStringList{"收费项目不能为空！"});
    // The focus goes to the box that has to be filled in.
    EXPECT_TRUE(form->ComboBox5->hasFocus());
    EXPECT_EQ(form->ADODS_tmpkelbmx.recordCount(), 0);
}

TEST_F(DeskTest, DeletingALineRenumbersTheRestAndLowersTheTotal) {
    press(form->BitBtn3); // nothing to delete: nothing happens
    EXPECT_TRUE(prompts.shown().empty());
    enterCharge("张三", {"血常规", "注射费", "B超"});
    // Rows count from 0, so this is the second line, 注射费.
    form->ADODS_tmpkelbmx.setCurrentRow(1);
    press(form->BitBtn3);
    EXPECT_TRUE(prompts.shown().empty()); // no question
    // B超 moves up from 3 to 2, so the line numbers stay without gaps. The query below checks the
    // same in the work table itself.
    EXPECT_EQ(workLines(), QStringList({"1 血常规 25.00", "2 B超 80.00"}));
    EXPECT_EQ(db.scalar("select group_concat([序号]||[收费项目],',') from [临时门诊收费明细]").toString(),
              "1血常规,2B超");
    // 25 + 8.5 + 80 = 113.5, less the deleted 8.5, leaves 105. The amount paid follows downwards
    // as well.
    EXPECT_EQ(form->CurrencyEdit5->value(), dec("105"));
    EXPECT_EQ(form->CurrencyEdit6->value(), dec("105"));
}

TEST_F(DeskTest, DoctorListFollowsTheDepartment) {
    // Opening the list with no department chosen brings a prompt and sends the user to the
    // department box.
    dropDown(form->ComboBox4);
    EXPECT_EQ(prompts.texts(), QStringList{"请首先选择医师所在科室！"});
    EXPECT_EQ(prompts.shown().front().icon, ui::Icon::Exclamation);
    EXPECT_TRUE(form->ComboBox3->hasFocus());
    choose(form->ComboBox3, "内科");
    dropDown(form->ComboBox4);
    EXPECT_EQ(items(form->ComboBox4), QStringList({"王医生", "陈医生"}));
    choose(form->ComboBox4, "陈医生");
    choose(form->ComboBox3, "外科");
    // A doctor of the old department must not stay chosen, or the charge could be stored with a
    // doctor who does not work in 外科.
    EXPECT_EQ(form->ComboBox4->currentIndex(), -1);
    dropDown(form->ComboBox4);
    // Opening the list again replaces the old names instead of adding to them.
    EXPECT_EQ(items(form->ComboBox4), QStringList{"刘医生"});
}

TEST_F(DeskTest, ChargeWithoutDoctorOfSixteenLinesStoresAllAndPrintsFifteen) {
    type(form->Edit4, "李四");
    choose(form->ComboBox3, "儿科");
    // One line more than the receipt has room for: QRLabel14 to QRLabel28 make 15 labels. All 16
    // lines must still be stored.
    for (int i = 0; i < 16; ++i)
        addItem("注射费");
    // The total box typed over prints as typed; the lines keep their own amounts.
    typeAmount(form->CurrencyEdit5, "100");
    press(form->BitBtn4);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.last().toStdString();
    // The doctor may be left out. The save takes it without a prompt, and the column reads as
    // empty.
    EXPECT_EQ(db.scalar("select [接诊医师] from [门诊收费]").toString(), "");
    EXPECT_EQ(db.count("门诊收费明细"), 16);
    const report::LaidOutReport r = takePreview();
    EXPECT_EQ(laid(r, "QRLabel28"), "注射费：8.50");
    // The lines add up to 16 × 8.5 = 136, but the receipt prints the 100 typed into the total box,
    // both in figures and in words.
    EXPECT_EQ(laid(r, "QRLabel29"), "100.00");
    EXPECT_EQ(laid(r, "QRLabel30"), "人民币壹佰元整");
}

TEST_F(DeskTest, ResetClearsTheBoxesAndLinesButKeepsTheNumber) {
    // A choice in the registration half as well, because this button clears both halves of the
    // window.
    choose(form->ComboBox1, "外科");
    enterCharge("张三", {"血常规"});
    press(form->BitBtn5);
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form->ComboBox3->currentIndex(), -1);
    EXPECT_TRUE(form->Edit4->text().isEmpty());
    EXPECT_TRUE(form->CurrencyEdit5->value().isZero());
    EXPECT_EQ(db.count("临时门诊收费明细"), 0);
    // Nothing was stored, so the number is still free and stays on show.
    EXPECT_EQ(form->Label9->text(), "2503150001");
}

TEST_F(DeskTest, FailedSaveLeavesFormWorkTableAndDatabaseAsTheyWere) {
    enterCharge("张三", {"血常规", "注射费"});
    // The trigger lets 血常规 through and fails on 注射费, so the save breaks when part of the charge
    // has already been written. Only undoing the whole transaction can leave both tables empty.
    db.conn().exec("create trigger fail_line before insert on [门诊收费明细] "
                   "when new.[收费项目]='注射费' begin select raise(abort,'磁盘已满'); end");
    press(form->BitBtn4);
    ASSERT_EQ(prompts.shown().size(), 1u);
    // The database's own message has to reach the user, so that the cause can be put right.
    EXPECT_TRUE(prompts.last().contains("磁盘已满")) << prompts.last().toStdString();
    EXPECT_EQ(db.count("门诊收费"), 0);
    EXPECT_EQ(db.count("门诊收费明细"), 0);
    // The work table must outlast the failed save, because the second attempt takes its lines from
    // what is still entered.
    EXPECT_EQ(db.count("临时门诊收费明细"), 2);
    EXPECT_EQ(workLines(), QStringList({"1 血常规 25.00", "2 注射费 8.50"}));
    EXPECT_EQ(form->Edit4->text(), "张三");
    EXPECT_EQ(form->CurrencyEdit5->value(), dec("33.5"));
    EXPECT_EQ(form->Label9->text(), "2503150001");
    EXPECT_TRUE(visiblePreviews().empty());

    // Put right, the same charge saves once.
    db.conn().exec("drop trigger fail_line");
    prompts.clear();
    // Nothing is typed again: the same window with the same lines and number must save now. Two
    // stored lines, not three or four, show that nothing remained from the first attempt.
    press(form->BitBtn4);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(db.count("门诊收费明细"), 2);
    // Takes away the receipt opened by the successful save, so that no preview is left for the end
    // of the test.
    takePreviews();
}

TEST_F(DeskTest, MainWindowEntriesHaveTheirOpeners) {
    registerOutpatientOpeners();
    for (const char* entry : {"挂号收费", "明细划价收费", "收费查询", "明细划价收费查询"})
        EXPECT_TRUE(openers::has(entry)) << entry;
    // The desk's opener prepares the window afresh and shows it.
    modals.then<TghsfForm>([](TghsfForm& d) {
        // Runs while the window is open, so it sees what the opener has prepared: the day's first
        // number and the title.
        EXPECT_EQ(d.Label9->text(), "2503150001");
        EXPECT_EQ(d.windowTitle(), "门诊挂号收费");
        // Closes the window. Until then the opener would not come back to the test.
        d.reject();
    });
    // The handler above has to be in place before this call, because the window is answered from
    // inside it.
    openers::find("挂号收费")();
    EXPECT_TRUE(modals.done());
    // The openers were registered outside this test's own objects, so they are removed again to
    // keep later tests from finding them.
    openers::clear();
}

} // namespace
