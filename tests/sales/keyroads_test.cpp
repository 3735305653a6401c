// The keyboard road of every purchase and sale window and dialog: the order Enter and Tab visit the
// controls (the order the eye reads, on to the main button), Esc as the window's own 取消 or 退出 with its
// question over unsaved lines, and a grid as one Tab stop.
#include "app/shell/bcxw.h"
#include "platform/ui/datagrid.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjhdjsh.h"
#include "purchasing/cgth.h"
#include "purchasing/cgthgjcx.h"
#include "sales/gkth.h"
#include "sales/gkthgjcx.h"
#include "sales/gkthxgsp.h"
#include "sales/gkthzjsp.h"
#include "sales/spxs.h"
#include "sales/spxsdjsh.h"
#include "tests/sales/salefixture.h"
#include "tests/support/reports.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;

namespace {

QStringList codes(const db::Dataset& lines) {
    QStringList out;
    for (int r = 0; r < lines.recordCount(); ++r)
        out << lines.value(r, lines.fieldIndex("商品编号")).toString();
    return out;
}

void pressEscape(QWidget& window) {
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Escape);
}

class KeyRoads : public SaleFormTest {
protected:
    // The Enter road from the box that has the focus as the window opens, and the Tab road likewise.
    template <class D>
    void expectRoads(const std::function<void()>& open, const QStringList& enter, const QStringList& tab,
                     const std::function<void(D&)>& arrange = {}) {
        modals.then<D>([&](D& d) {
            if (arrange) arrange(d);
            const QString first = focusName(d);
            const QStringList byEnter = keyRoad(d, Qt::Key_Return, int(enter.size()) - 1);
            QWidget* start = d.template findChild<QWidget*>(first);
            ASSERT_TRUE(start);
            start->setFocus();
            const QStringList byTab = keyRoad(d, Qt::Key_Tab, int(tab.size()) - 1);
            EXPECT_EQ(byEnter, enter) << "Enter";
            EXPECT_EQ(byTab, tab) << "Tab";
            d.reject();
        });
        open();
        EXPECT_TRUE(modals.done());
    }

    // Two pending orders of `kind` for `partner`: A001 alone, then B002 and C003; their numbers.
    std::pair<QString, QString> twoPendingOrders(documents::DocumentKind kind, const QString& partner) {
        documents::DocumentHeader h;
        h.date = QDate(2025, 3, 14);
        h.partner = partner;
        h.warehouse = "药库";
        h.handler = "张三";
        const documents::DocumentLine a{"A001",   "阿莫西林", "",     "盒",     dec("2.5"),
                                        dec("2"), dec("5"),   "A-06", "2025-06"};
        const documents::DocumentLine b{"B002",   "维生素C", "",     "瓶",     dec("4"),
                                        dec("1"), dec("4"),  "B-12", "2026-12"};
        const documents::DocumentLine c{"C003",   "板蓝根", "",     "袋",     dec("8"),
                                        dec("1"), dec("8"), "C-08", "2026-08"};
        h.due = h.paid = dec("5");
        const QString first = documents::SaveDocument(db.conn(), kind, h, {a});
        h.due = h.paid = dec("12");
        const QString second = documents::SaveDocument(db.conn(), kind, h, {b, c});
        return {first, second};
    }

    // The pending tab follows its list by keyboard: the lines below show the order moved to, and 查看单据
    // and 删除单据 act on it.
    template <class Form>
    void pendingListFollowsTheKeyboard(documents::DocumentKind kind, const QString& partner) {
        SCOPED_TRACE(Form::staticMetaObject.className());
        const auto [first, second] = twoPendingOrders(kind, partner);
        Form form;
        form.prepare();
        form.show();
        activate(&form);
        form.PageControl1->setCurrentIndex(1);
        db::Dataset& lines = db.dm().ADOQ_djmxdjh;
        ASSERT_EQ(form.DBGrid2->dataset()->text("单据号"), second);
        EXPECT_EQ(codes(lines), QStringList({"B002", "C003"}));

        form.DBGrid2->setFocus();
        QTest::keyClick(form.DBGrid2, Qt::Key_Down);
        EXPECT_EQ(form.DBGrid2->dataset()->text("单据号"), first);
        EXPECT_EQ(codes(lines), QStringList({"A001"}));
        EXPECT_EQ(form.Label21->text(), partner);
        takePreviews();
        press(form.SpeedButton2); // 查看单据
        std::vector<report::LaidOutReport> printed = takePreviews();
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0].pages.at(0).texts("QRLabel23"), QStringList{first});
        EXPECT_TRUE(printed[0].pages.at(0).texts().contains("阿莫西林"));
        EXPECT_FALSE(printed[0].pages.at(0).texts().contains("维生素C")) << "the lines of the order shown";

        form.DBGrid2->setFocus();
        QTest::keyClick(form.DBGrid2, Qt::Key_Up);
        EXPECT_EQ(codes(lines), QStringList({"B002", "C003"}));
        prompts.answer(ui::Answer::Ok);
        press(form.SpeedButton3); // 删除单据
        EXPECT_FALSE(db.scalar("select 1 from [单据汇总] where [单据号]=:n", {{"n", second}}).isValid());
        EXPECT_TRUE(db.scalar("select 1 from [单据汇总] where [单据号]=:n", {{"n", first}}).isValid());
        EXPECT_EQ(codes(lines), QStringList({"A001"})) << "the list shows the order left";
        form.reject();
    }

    // The line dialog of a pick of A001 in the add-goods dialog of a fresh form (warehouse 药库).
    template <class Form, class Add, class Line>
    void lineRoads(const QStringList& enter, const QStringList& tab) {
        SCOPED_TRACE(Line::staticMetaObject.className());
        Form form;
        form.prepare();
        form.show();
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("药库"));
        modals.then<Add>([&](Add& a) {
            ASSERT_TRUE(a.DBGrid1->dataset()->locate("商品编号", "A001"));
            modals.then<Line>([&](Line& l) {
                const QString first = focusName(l);
                EXPECT_EQ(keyRoad(l, Qt::Key_Return, int(enter.size()) - 1), enter) << "Enter";
                l.template findChild<QWidget*>(first)->setFocus();
                EXPECT_EQ(keyRoad(l, Qt::Key_Tab, int(tab.size()) - 1), tab) << "Tab";
                l.reject();
            });
            press(a.BitBtn1);
            a.reject();
        });
        press(form.BitBtn1);
        EXPECT_TRUE(modals.done());
    }
};

// The header boxes in reading order (the partner, warehouse and date; the amounts; the handler and what the
// kind adds), then 保存; Tab goes on over the buttons above the lines, the lines grid (one stop) and 退出.
TEST_F(KeyRoads, DocumentFormsWalkTheirHeaderToSave) {
    const QStringList head{"Edit1", "ComboBox1", "DateEdit1", "CurrencyEdit1", "CurrencyEdit2", "ComboBox2"};
    const QStringList rest{"BitBtn1",       "BitBtn2", "SpeedButton8", "SpeedButton9",
                           "SpeedButton10", "DBGrid1", "BitBtn4",      "Edit1"};
    const QStringList withOriginal = head + QStringList{"Edit2", "Edit3", "BitBtn3"};
    const QStringList returns = head + QStringList{"Edit2", "BitBtn3"};
    expectRoads<TcgjhForm>(OpenPurchaseForm, withOriginal, withOriginal + rest);
    expectRoads<TcgthForm>(OpenPurchaseReturnForm, returns, returns + rest);
    expectRoads<TgkthForm>(OpenCustomerReturnForm, returns, returns + rest);
    QStringList saleRest = rest;
    saleRest.removeAll("BitBtn2"); // the sale has no second goods button
    expectRoads<TspxsForm>(OpenSaleForm, withOriginal, withOriginal + saleRest);
}

// The line dialogs: price, quantity, batch (and the purchase's expiry year and month) before 确定, then 取消
// and the grid below (one stop); the sale line dialog gives Enter no meaning, and Tab walks the same way.
TEST_F(KeyRoads, LineDialogsVisitEveryBoxBeforeTheirButton) {
    const QStringList purchase{"CurrencyEdit1", "Edit1",   "Edit2",   "Edit3",        "Edit4",
                               "BitBtn1",       "BitBtn2", "DBGrid1", "CurrencyEdit1"};
    lineRoads<TcgjhForm, TcgjhzjspForm, TcgjhxgspForm>(purchase, purchase);
    const QStringList outgoing{"CurrencyEdit1", "Edit1", "Edit2", "BitBtn1", "BitBtn2"};
    lineRoads<TcgthForm, TcgthzjspForm, TcgthxgspForm>(outgoing, outgoing);
    lineRoads<TgkthForm, TgkthzjspForm, TgkthxgspForm>(outgoing, outgoing);
    lineRoads<TspxsForm, TspxszjspForm, TspxsxgspForm>({"CurrencyEdit1", "CurrencyEdit1"}, outgoing);
}

// Esc in the add-goods dialog is its 取消: with staged lines the save question, whose 取消 keeps the dialog
// and its lines; without, the dialog closes at once. Esc in the line dialog is its 取消: nothing is staged.
TEST_F(KeyRoads, EscInTheAddGoodsAndLineDialogsIsTheirCancel) {
    TcgjhForm form;
    form.prepare();
    form.show();
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("药库"));
    QStringList asked;
    modals.then<TcgjhzjspForm>([&](TcgjhzjspForm& a) {
        ASSERT_TRUE(a.DBGrid1->dataset()->locate("商品编号", "A001"));
        modals.then<TcgjhxgspForm>([&](TcgjhxgspForm& l) {
            pressEscape(l);
            EXPECT_FALSE(l.isVisible());
        });
        press(a.BitBtn1);
        EXPECT_EQ(db.count("临时新增单据"), 0) << "Esc in the line dialog staged nothing";

        queuePurchaseLine({"A001", "2.5", "3", "P1", "2027", "5"});
        press(a.BitBtn1);
        ASSERT_EQ(db.count("临时新增单据"), 1);
        modals.then<TbcxwForm>([&](TbcxwForm& q) {
            asked << q.Label1->text();
            press(q.BitBtn3); // 取消
        });
        pressEscape(a);
        EXPECT_TRUE(a.isVisible()) << "取消 at the question keeps the dialog";
        EXPECT_EQ(db.count("临时新增单据"), 1);
        modals.then<TbcxwForm>([&](TbcxwForm& q) {
            asked << q.Label1->text();
            press(q.BitBtn2); // 否
        });
        pressEscape(a);
        EXPECT_FALSE(a.isVisible());
    });
    press(form.BitBtn1);
    EXPECT_EQ(asked, QStringList(2, "所选商品还未保存，是否保存？"));
    EXPECT_EQ(workLines(), 0) << "否 hands nothing over";

    modals.then<TcgjhzjspForm>([&](TcgjhzjspForm& a) {
        pressEscape(a);
        EXPECT_FALSE(a.isVisible()) << "no staged line: no question";
    });
    press(form.BitBtn1);
    EXPECT_TRUE(modals.done());
}

// Esc in a document form is its 退出: over unsaved lines the save question (取消 keeps the form and the
// lines), without lines the form closes; on the query tab it is that tab's 退出.
TEST_F(KeyRoads, EscInADocumentFormIsItsExit) {
    TcgthForm form;
    form.prepare();
    form.show();
    activate(&form);
    type(form.Edit1, "华康医药");
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("药库"));
    queueReturnGoods({{"A001", nullptr, "2", "A-06"}, {"B002", nullptr, "1", "B-12"}});
    press(form.BitBtn1);
    ASSERT_EQ(workLines(), 2);
    form.Edit1->setFocus();

    queueExitChoice(3); // 取消
    pressEscape(form);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(workLines(), 2);
    queueExitChoice(2); // 否
    pressEscape(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(modals.done());

    // No lines: Esc closes as 退出 does, without a question; on the query tab too.
    const int shown = modals.shownCount();
    for (int tab : {0, 1}) {
        TcgthForm empty;
        empty.prepare();
        empty.show();
        empty.PageControl1->setCurrentIndex(tab);
        activate(&empty);
        pressEscape(empty);
        EXPECT_FALSE(empty.isVisible()) << "tab " << tab;
    }
    EXPECT_EQ(modals.shownCount(), shown);
}

TEST_F(KeyRoads, PendingOrderListsFollowTheKeyboard) {
    pendingListFollowsTheKeyboard<TcgjhForm>(documents::DocumentKind::PendingPurchase, "华康医药");
    pendingListFollowsTheKeyboard<TspxsForm>(documents::DocumentKind::PendingSale, "仁和诊所");
}

} // namespace
