// Every purchase and sale window, and every dialog opened from them, shows with the focus in its first box
// that takes typing, at the first and at every later opening, so that the first keys typed are not lost; the
// chooser buttons beside their boxes stand outside the Enter order and are reached with Ctrl+Enter.
#include "purchasing/cgdjcx.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjhdjsh.h"
#include "purchasing/cgth.h"
#include "purchasing/cgthgjcx.h"
#include "reference/xzghs.h"
#include "reference/xzkh.h"
#include "sales/gkth.h"
#include "sales/gkthgjcx.h"
#include "sales/gkthxgsp.h"
#include "sales/gkthzjsp.h"
#include "sales/spxs.h"
#include "sales/spxsdjsh.h"
#include "sales/xsdjcx.h"
#include "tests/sales/salefixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;

namespace {

// The named control that holds the focus: a date box's inner line edit is named by its date box.
QString boxName(QWidget* focused) {
    for (QWidget* w = focused; w; w = w->parentWidget())
        if (!w->objectName().isEmpty()) return w->objectName();
    return focused ? QStringLiteral("(unnamed)") : QStringLiteral("(none)");
}

class WindowFocus : public SaleFormTest {
protected:
    void SetUp() override {
        SaleFormTest::SetUp();
        // A pending purchase and a pending sale, for the audit dialogs.
        documents::DocumentHeader h;
        h.date = QDate(2025, 3, 14);
        h.partner = "华康医药";
        h.warehouse = "药库";
        h.handler = "张三";
        h.due = h.paid = dec("5");
        const documents::DocumentLine line{"A001",   "阿莫西林", "",     "盒",     dec("2.5"),
                                           dec("2"), dec("5"),   "A-06", "2025-06"};
        documents::SaveDocument(db.conn(), documents::DocumentKind::PendingPurchase, h, {line});
        h.partner = "仁和诊所";
        documents::SaveDocument(db.conn(), documents::DocumentKind::PendingSale, h, {line});
    }

    // Opens a window with `open`; the name of the box with the focus as it shows comes first, then what
    // `inside` gathers in it (the windows it opens). The focus is then moved to a button, as a click there
    // would, and the window is closed.
    template <class D>
    QStringList focusOnOpening(const std::function<void()>& open,
                               const std::function<void(D&, QStringList&)>& inside = {}) {
        QStringList seen{"(not opened)"};
        modals.then<D>([&](D& d) {
            seen.front() = boxName(d.focusWidget());
            if (inside) inside(d, seen);
            if (auto* button = d.template findChild<QPushButton*>()) button->setFocus();
            d.reject();
        });
        open();
        EXPECT_TRUE(modals.done());
        return seen;
    }

    // The add-goods dialog of a document form and the line dialog of a pick of A001 in it.
    template <class Add, class Line, class Form> QStringList addGoodsAndLine(Form& form) {
        return focusOnOpening<Add>([&] { press(form.BitBtn1); },
                                   [&](Add& d, QStringList& seen) {
                                       ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", "A001"));
                                       seen << focusOnOpening<Line>([&] { press(d.BitBtn1); });
                                   });
    }
};

TEST_F(WindowFocus, PurchaseAndSaleFormsTheirAddGoodsLineAndAuditDialogs) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        const QStringList purchase =
            focusOnOpening<TcgjhForm>(OpenPurchaseForm, [&](TcgjhForm& f, QStringList& seen) {
                seen << addGoodsAndLine<TcgjhzjspForm, TcgjhxgspForm>(f);
                f.PageControl1->setCurrentIndex(1);
                ASSERT_FALSE(db.dm().ADODS_dshjhd.isEmpty());
                seen << focusOnOpening<TcgjhdjshForm>([&] { press(f.SpeedButton4); });
            });
        EXPECT_EQ(purchase, QStringList({"Edit1", "Edit1", "CurrencyEdit1", "CurrencyEdit1"}))
            << "form: supplier; add goods: search; line: price; audit: amount paid";

        const QStringList sale =
            focusOnOpening<TspxsForm>(OpenSaleForm, [&](TspxsForm& f, QStringList& seen) {
                seen << addGoodsAndLine<TspxszjspForm, TspxsxgspForm>(f);
                f.PageControl1->setCurrentIndex(1);
                ASSERT_FALSE(db.dm().ADODS_dshxsd.isEmpty());
                seen << focusOnOpening<TspxsdjshForm>([&] { press(f.SpeedButton4); });
            });
        EXPECT_EQ(sale, QStringList({"Edit1", "Edit1", "CurrencyEdit1", "CurrencyEdit1"}))
            << "form: customer; add goods: search; line: price; audit: amount received";
    }
}

TEST_F(WindowFocus, ReturnFormsTheirAddGoodsLineAndSearchDialogs) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        const QStringList purchaseReturn =
            focusOnOpening<TcgthForm>(OpenPurchaseReturnForm, [&](TcgthForm& f, QStringList& seen) {
                f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("药库"));
                seen << addGoodsAndLine<TcgthzjspForm, TcgthxgspForm>(f);
                f.PageControl1->setCurrentIndex(1);
                seen << focusOnOpening<TcgthgjcxForm>([&] { press(f.SpeedButton2); });
            });
        EXPECT_EQ(purchaseReturn, QStringList({"Edit1", "Edit1", "CurrencyEdit1", "Edit1"}))
            << "form: supplier; add goods: search; line: price; search: supplier";

        const QStringList customerReturn =
            focusOnOpening<TgkthForm>(OpenCustomerReturnForm, [&](TgkthForm& f, QStringList& seen) {
                f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("药库"));
                seen << addGoodsAndLine<TgkthzjspForm, TgkthxgspForm>(f);
                f.PageControl1->setCurrentIndex(1);
                seen << focusOnOpening<TgkthgjcxForm>([&] { press(f.SpeedButton2); });
            });
        EXPECT_EQ(customerReturn, QStringList({"Edit1", "Edit1", "CurrencyEdit1", "Edit1"}))
            << "form: customer; add goods: search; line: price; search: customer";
    }
}

TEST_F(WindowFocus, QueriesAndTheirSearchDialogs) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        const QStringList purchases = focusOnOpening<TcgdjcxForm>([] { OpenPurchaseQuery(1); },
                                                                  [&](TcgdjcxForm& f, QStringList& seen) {
                                                                      seen << focusOnOpening<TcgthgjcxForm>(
                                                                          [&] { press(f.SpeedButton1); });
                                                                  });
        EXPECT_EQ(purchases, QStringList({"DateEdit1", "Edit1"}))
            << "query: the first date; search: supplier";
        const QStringList sales = focusOnOpening<TxsdjcxForm>([] { OpenSalesQuery(1); },
                                                              [&](TxsdjcxForm& f, QStringList& seen) {
                                                                  seen << focusOnOpening<TgkthgjcxForm>(
                                                                      [&] { press(f.SpeedButton1); });
                                                              });
        EXPECT_EQ(sales, QStringList({"DateEdit1", "Edit1"})) << "query: the first date; search: customer";
    }
}

// The chooser beside the partner box: a picture, no caption, no stop for Tab or Enter; Ctrl+Enter in the box
// opens the picker. `next` is where Enter goes from the box (empty where Enter has no meaning in the window).
template <class Picker>
void expectPartnerChooser(QPushButton* button, QLineEdit* box, const QString& hint, const QString& next,
                          ModalScript& modals) {
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button->toolTip(), hint + "（Ctrl+Enter）") << "the tooltip names the key";
    QWidget* window = box->window();
    if (!next.isEmpty()) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(boxName(window->focusWidget()), next);
    }
    bool picked = false;
    modals.then<Picker>([&](Picker& p) {
        picked = true;
        p.reject();
    });
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(picked) << "Ctrl+Enter opens the picker";
    EXPECT_TRUE(modals.done());
}

TEST_F(WindowFocus, PartnerChoosersStandOutsideTheEnterOrder) {
    {
        TcgjhForm form;
        form.prepare();
        form.show();
        expectPartnerChooser<TxzghsForm>(form.SpeedButton1, form.Edit1, "选择供货商", "ComboBox1", modals);
    }
    {
        TcgthForm form;
        form.prepare();
        form.show();
        expectPartnerChooser<TxzghsForm>(form.SpeedButton1, form.Edit1, "选择供货商", "ComboBox1", modals);
    }
    {
        TspxsForm form;
        form.prepare();
        form.show();
        expectPartnerChooser<TxzkhForm>(form.SpeedButton1, form.Edit1, "选择客户", "ComboBox1", modals);
    }
    {
        // The customer-return header too: Enter moves from the customer to the warehouse.
        TgkthForm form;
        form.prepare();
        form.show();
        expectPartnerChooser<TxzkhForm>(form.SpeedButton1, form.Edit1, "选择客户", "ComboBox1", modals);
    }
    modals.then<TcgdjcxForm>([&](TcgdjcxForm& f) {
        modals.then<TcgthgjcxForm>([&](TcgthgjcxForm& d) {
            expectPartnerChooser<TxzghsForm>(d.SpeedButton1, d.Edit1, "选择供货商", "DateEdit1", modals);
            d.reject();
        });
        press(f.SpeedButton1);
        f.reject();
    });
    OpenPurchaseQuery(1);
    modals.then<TxsdjcxForm>([&](TxsdjcxForm& f) {
        modals.then<TgkthgjcxForm>([&](TgkthgjcxForm& d) {
            expectPartnerChooser<TxzkhForm>(d.SpeedButton1, d.Edit1, "选择客户", "DateEdit1", modals);
            d.reject();
        });
        press(f.SpeedButton1);
        f.reject();
    });
    OpenSalesQuery(1);
    EXPECT_TRUE(modals.done());
}

} // namespace
