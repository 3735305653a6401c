// The number boxes of the purchase and sale windows: a text that is no number, a value below zero and a value
// beyond what its stored column keeps exactly are refused with the box named (and the bound said), the focus
// in the box and nothing written; the largest values taken read back exactly after a save.
#include "documents/worklines.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjhdjsh.h"
#include "purchasing/cgth.h"
#include "sales/gkth.h"
#include "sales/gkthxgsp.h"
#include "sales/gkthzjsp.h"
#include "sales/spxs.h"
#include "sales/spxsdjsh.h"
#include "tests/sales/salefixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

// Drives the purchase, sale and return windows through their real dialogs, with two helpers for
// the tests. One opens a form and works down to its line dialog. The other puts a line straight
// into the work table, so that tests of the amount boxes need no goods dialog.
class NumberBoxes : public SaleFormTest {
protected:
    // Opens the form, then its add-goods dialog for 药库 and the line dialog of a pick of A001, and runs
    // `act` in the line dialog (which is then left with 取消, as is the add-goods dialog).
    template <class Form, class Add, class Line> void inLineDialog(const std::function<void(Line&)>& act) {
        Form form;
        form.prepare();
        form.show();
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("药库"));
        // Handlers are queued before the press that opens their dialog, because the press returns
        // only once that dialog has closed. The line dialog's handler is queued from inside the
        // add-goods one for the same reason. The final check on done() catches a dialog that never
        // opened, whose checks would otherwise be skipped unnoticed.
        modals.then<Add>([&](Add& d) {
            modals.then<Line>([&](Line& line) {
                act(line);
                line.reject();
            });
            ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "A001"));
            press(d.BitBtn1);
            d.reject();
        });
        press(form.BitBtn1);
        EXPECT_TRUE(modals.done());
    }

    // One line in the work table of a form just prepared, and the due box raised by its amount.
    template <class Form> void oneWorkLine(Form& form) {
        // The amount must agree with price times quantity, here 2.5 x 2 = 5, because it also goes
        // into the due box. Writing to the table bypasses the add-goods dialog, so the box is set
        // by hand.
        const documents::DocumentLine line{"A001",   "阿莫西林", "",     "盒",     dec("2.5"),
                                           dec("2"), dec("5"),   "A-06", "2025-06"};
        documents::WriteWorkLine(db.dm().ADODS_tmpdj, line, false);
        form.CurrencyEdit1->setValue(line.amount);
    }
};

struct LineCase {
    const char* price;
    const char* quantity;
    QString message;     // "%1" is the price box's caption
    bool atPrice;        // the focus goes to the price box, else to the quantity box
    bool pasted = false; // the quantity is pasted: typing cannot give a second point
};

// The bounds themselves are the first values refused: 100000000000 for a quantity, 1000000000000
// for a price. A price of -1000000000000 must be reported as below zero, not as out of range. In
// the last row both boxes pass, but 999999999999.999 x 10.5 is about 10499999999999.99, over the
// amount's bound of 10000000000000, and the focus goes to the quantity.
const std::vector<LineCase> kLineCases = {
    {"1", "1..2", "数量不是有效的数字！", false, true},
    {"1", "100000000000", "数量超出范围：必须小于100000000000！", false},
    {"-0.001", "1", "%1不能小于0！", true},
    {"1000000000000", "1", "%1超出范围：必须小于1000000000000！", true},
    {"-1000000000000", "1", "%1不能小于0！", true},
    // Each box in range, their product beyond what the line amount keeps.
    {"999999999999.999", "10.5", "金额超出范围：必须小于10000000000000！", false},
};

TEST_F(NumberBoxes, LineDialogsRefuseOutOfRangePricesAndQuantities) {
    struct Kind {
        const char* name;
        QString priceCaption;
        std::function<void(const std::function<void(documents::LineDialog&)>&)> open;
    };
    // Each entry hides its own form, add-goods and line dialog types behind one signature. The
    // checks see only the LineDialog base, so a single body serves all four kinds.
    const std::vector<Kind> kinds = {
        {"purchase", "参考进价",
         [this](auto act) { inLineDialog<TcgjhForm, TcgjhzjspForm, TcgjhxgspForm>(act); }},
        {"purchase return", "退货单价",
         [this](auto act) { inLineDialog<TcgthForm, TcgthzjspForm, TcgthxgspForm>(act); }},
        {"sale", "参考售价",
         [this](auto act) { inLineDialog<TspxsForm, TspxszjspForm, TspxsxgspForm>(act); }},
        {"customer return", "退货单价",
         [this](auto act) { inLineDialog<TgkthForm, TgkthzjspForm, TgkthxgspForm>(act); }},
    };
    for (const Kind& k : kinds) {
        for (const LineCase& c : kLineCases) {
            // Only messages with a placeholder go through arg(), since Qt prints a warning when
            // there is none to replace.
            const QString message = c.message.contains("%1") ? c.message.arg(k.priceCaption) : c.message;
            SCOPED_TRACE(std::string(k.name) + ": " + message.toStdString());
            k.open([&](documents::LineDialog& d) {
                // Filled only when empty, so a batch the dialog has already proposed stays in
                // place and the number is the only thing left to refuse.
                if (d.Edit2->text().trimmed().isEmpty()) type(d.Edit2, "P1"); // a purchase's batch
                type(d.CurrencyEdit1, c.price);
                if (c.pasted)
                    d.Edit1->setText(c.quantity);
                else
                    type(d.Edit1, c.quantity);
                // Cleared just before the press, so the comparison below proves that exactly one
                // message came up, with no second refusal after it.
                prompts.clear();
                press(d.BitBtn1);
                EXPECT_EQ(prompts.texts(), QStringList{message});
                EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
                // focusWidget() of the dialog names the child that holds or would get the focus,
                // so the check does not depend on the window being active. The cast gives both
                // branches of the conditional a common pointer type.
                EXPECT_EQ(d.focusWidget(), c.atPrice ? static_cast<QWidget*>(d.CurrencyEdit1) : d.Edit1);
            });
            EXPECT_EQ(db.count("临时新增单据"), 0) << "nothing staged";
        }
    }
}

TEST_F(NumberBoxes, DocumentFormsRefuseOutOfRangeAmountsPaid) {
    struct Case {
        const char* paid;
        QString message; // "%1" is the paid box's caption
    };
    const std::vector<Case> cases = {
        {"-0.01", "%1不能小于0！"},
        {"10000000000000", "%1超出范围：必须小于10000000000000！"},
    };
    // Partner, warehouse, handler and one line are all filled in, which leaves the paid box as the
    // only reason to refuse. A refusal keeps the form open, so the second amount is typed over the
    // first in the same form.
    const auto check = [&](auto& form, const QString& partner, const QString& paidCaption) {
        form.prepare();
        form.show();
        form.Edit1->setText(partner);
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("药库"));
        form.ComboBox2->setCurrentIndex(form.ComboBox2->findText("张三"));
        oneWorkLine(form);
        for (const Case& c : cases) {
            const QString message = c.message.arg(paidCaption);
            SCOPED_TRACE(message.toStdString());
            type(form.CurrencyEdit2, c.paid);
            prompts.clear();
            press(form.BitBtn3);
            EXPECT_EQ(prompts.texts(), QStringList{message});
            EXPECT_EQ(form.focusWidget(), form.CurrencyEdit2);
        }
        EXPECT_TRUE(modals.done());
        form.reject();
    };
    // Compared with the count at the start rather than with zero, so documents already in the
    // table do not matter.
    const int before = db.count("单据汇总");
    {
        TcgjhForm form;
        check(form, "华康医药", "实付金额");
    }
    {
        TcgthForm form;
        check(form, "华康医药", "实退金额");
    }
    {
        TspxsForm form;
        check(form, "仁和诊所", "实收金额");
    }
    {
        TgkthForm form;
        check(form, "仁和诊所", "实退金额");
    }
    EXPECT_EQ(db.count("单据汇总"), before) << "nothing saved";
}

TEST_F(NumberBoxes, AuditDialogsRefuseOutOfRangeAmountsPaid) {
    documents::DocumentHeader h;
    h.date = QDate(2025, 3, 14);
    h.partner = "华康医药";
    h.warehouse = "药库";
    h.handler = "张三";
    h.due = h.paid = dec("5");
    const documents::DocumentLine line{"A001",   "阿莫西林", "",     "盒",     dec("2.5"),
                                       dec("2"), dec("5"),   "A-06", "2025-06"};
    // One pending document of each kind is stored from the same header, with only the partner
    // changed between the saves.
    documents::SaveDocument(db.conn(), documents::DocumentKind::PendingPurchase, h, {line});
    h.partner = "仁和诊所";
    documents::SaveDocument(db.conn(), documents::DocumentKind::PendingSale, h, {line});

    // Audit appears in no parameter and cannot be deduced, hence the explicit template operator()
    // in the calls below.
    const auto check = [&]<class Audit>(auto& form, const QString& paidCaption) {
        form.prepare();
        form.show();
        form.PageControl1->setCurrentIndex(1);
        const std::vector<std::pair<const char*, QString>> cases = {
            {"-5", paidCaption + "不能小于0！"},
            {"10000000000000", paidCaption + "超出范围：必须小于10000000000000！"},
        };
        for (const auto& [paid, message] : cases) {
            SCOPED_TRACE(message.toStdString());
            modals.then<Audit>([&](Audit& d) {
                type(d.CurrencyEdit1, paid);
                prompts.clear();
                press(d.BitBtn1);
                EXPECT_EQ(prompts.texts(), QStringList{message});
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.focusWidget(), d.CurrencyEdit1);
                d.reject();
            });
            // Each case opens the audit dialog anew. The one before was refused and then left, so
            // the same pending document is still there to be audited.
            press(form.SpeedButton4);
            EXPECT_TRUE(modals.done());
        }
        form.reject();
    };
    {
        TcgjhForm form;
        check.template operator()<TcgjhdjshForm>(form, "实付金额");
    }
    {
        TspxsForm form;
        check.template operator()<TspxsdjshForm>(form, "实收金额");
    }
    EXPECT_EQ(db.scalar("select count(*) from [单据汇总] where [状态]='待审核'").toInt(), 2)
        << "both still pending";
}

TEST_F(NumberBoxes, LinesWhoseSumIsBeyondTheDueBoxAreNotSaved) {
    // Two lines each in range; together beyond what 应付金额 keeps.
    TcgjhForm form;
    form.prepare();
    form.show();
    form.Edit1->setText("华康医药");
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("药库"));
    form.ComboBox2->setCurrentIndex(form.ComboBox2->findText("张三"));
    // Each line comes to 999999999999.999 x 9.9999 = 9999899999999.99 after rounding to two
    // decimals, just under 10000000000000. Together they make 19999799999999.98, which the due box
    // shows in full; the refusal comes only on saving.
    queuePurchaseGoods({{"A001", "999999999999.999", "9.9999", "P1", "2027", "5"},
                        {"B002", "999999999999.999", "9.9999", "V1", "2027", "5"}});
    press(form.BitBtn1);
    ASSERT_TRUE(modals.done());
    ASSERT_EQ(workLines(), 2);
    EXPECT_EQ(form.CurrencyEdit1->value(), dec("19999799999999.98"));
    const int before = db.count("单据汇总");
    prompts.clear();
    press(form.BitBtn3);
    EXPECT_EQ(prompts.texts(), QStringList{"应付金额超出范围：必须小于10000000000000！"});
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(db.count("单据汇总"), before);
    form.reject();
}

TEST_F(NumberBoxes, TheLargestValuesTakenReadBackExactly) {
    TcgjhForm form;
    form.prepare();
    form.show();
    form.Edit1->setText("华康医药");
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("药库"));
    form.ComboBox2->setCurrentIndex(form.ComboBox2->findText("张三"));
    // The largest price and the largest quantity, each with the smallest step of its box.
    queuePurchaseGoods({{"A001", "999999999999.999", "1", "P9", "2027", "5"},
                        {"B002", "0.001", "99999999999.9999", "V9", "2027", "5"}});
    press(form.BitBtn1);
    ASSERT_TRUE(modals.done());
    // Both products round up to the cent: 999999999999.999 x 1 gives 1000000000000.00, and 0.001 x
    // 99999999999.9999 = 99999999.9999999 gives 100000000.00.
    EXPECT_EQ(form.CurrencyEdit1->value(), dec("1000100000000")); // 1000000000000.00 + 100000000.00
    type(form.CurrencyEdit2, "9999999999999.99");
    // The answers for the dialogs and the question met while saving have to be queued before the
    // press, which runs through them all before it returns.
    queueStatus(1);
    queueDifference(1);
    prompts.answer(ui::Answer::Ok);
    press(form.BitBtn3);
    ASSERT_TRUE(modals.done());
    ASSERT_EQ(prompts.last(), QString("数据保存成功！"));

    // A column name cannot be a bound parameter, so it is put into the query text, while the goods
    // code is bound. Both lookups rely on the saved document getting exactly this number.
    const auto line = [this](const char* column, const char* code) {
        return num(
            QStringLiteral("select [%1] from [单据明细] where [商品编号]=:c and [单据号]='CJ2503150001'")
                .arg(column),
            {{"c", code}});
    };
    const auto head = [this](const char* column) {
        return num(QStringLiteral("select [%1] from [单据汇总] where [单据号]='CJ2503150001'").arg(column));
    };
    EXPECT_EQ(line("单价", "A001"), dec("999999999999.999"));
    EXPECT_EQ(line("总金额", "A001"), dec("1000000000000"));
    EXPECT_EQ(line("单价", "B002"), dec("0.001"));
    EXPECT_EQ(line("数量", "B002"), dec("99999999999.9999"));
    EXPECT_EQ(line("总金额", "B002"), dec("100000000"));
    EXPECT_EQ(head("应付金额"), dec("1000100000000"));
    EXPECT_EQ(head("实付金额"), dec("9999999999999.99"));
    // More was paid than was due, so the balance is negative: 1000100000000 - 9999999999999.99 =
    // -8999899999999.99.
    EXPECT_EQ(head("欠款金额"), dec("-8999899999999.99"));
    EXPECT_EQ(batchStock("B002", "V9", "药库"), dec("99999999999.9999"));
    form.reject();
}

} // namespace
