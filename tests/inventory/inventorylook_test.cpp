// The inventory windows as a person first meets them: the focus in the first box at every opening, Tab
// through the head in the order it stands, boxes wide enough for a warehouse name and a date box of a
// date's width, every grid column within its grid, and figures at the right of the printed documents.
#include "inventory/bsby.h"
#include "inventory/bsbyzjsp.h"
#include "inventory/kcdb.h"
#include "inventory/kcdbzjsp.h"
#include "inventory/lspdcx.h"
#include "inventory/pdspsl.h"
#include "inventory/pypk.h"
#include "inventory/sppd.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/report/render.h"
#include "platform/ui/dateedit.h"
#include "tests/inventory/fixture.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kelb;
using namespace kelb::test;

namespace {

const QString kLongName = QStringLiteral("中心药库二号库房"); // eight characters

// The named control that has the focus in the window (a date box for the line edit inside it).
QString focused(QWidget& window) {
    for (QWidget* w = window.focusWidget(); w && w != &window; w = w->parentWidget())
        if (!w->objectName().isEmpty()) return w->objectName();
    return QStringLiteral("(none)");
}

// Every shown column of the grid lies within its viewport: nothing has to be scrolled to.
void expectColumnsFit(const ui::DataGrid* grid) {
    int width = 0;
    for (int c = 0; c < grid->horizontalHeader()->count(); ++c)
        if (!grid->isColumnHidden(c)) width += grid->columnWidth(c);
    EXPECT_LE(width, grid->viewport()->width()) << grid->objectName().toStdString();
}

// The box shows a name of eight Chinese characters whole.
void expectShowsLongName(const QComboBox* box) {
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(kLongName) + 20)
        << box->objectName().toStdString();
}

// A date box is as wide as a date and its button, whatever the row's free width.
void expectDateWidth(const ui::DateEdit* box) {
    EXPECT_LE(box->width(), box->fontMetrics().horizontalAdvance("0000-00-00") + 90)
        << box->objectName().toStdString();
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance("0000-00-00"))
        << box->objectName().toStdString();
}

// Every column heading of the printed list shows whole in its column, inside the frame's inset.
void expectHeadingsFit(const report::LaidOutReport& printed) {
    ASSERT_GE(printed.pageCount(), 1);
    constexpr double kDotsPerMm = 2.8; // about the preview's scale on screen
    int headings = 0;
    for (const report::PageItem& item : printed.pages[0].items) {
        if (!item.name.startsWith("Head_")) continue;
        ++headings;
        const QFontMetricsF metrics(report::deviceFont(item.font, kDotsPerMm));
        EXPECT_LE(metrics.horizontalAdvance(item.text) / kDotsPerMm, item.rect.width() - 1.0)
            << item.text.toStdString();
    }
    EXPECT_GT(headings, 0);
}

class InventoryLook : public ShellTest {
protected:
    void SetUp() override {
        clock::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
        db.addWarehouse(kLongName);
        db.addWarehouse("门诊药房");
        db.insert("员工信息", {{"员工姓名", "张三"}});
        stock(db, "0001", kLongName, "B1", "2026-05", 30, 1.5);
        stock(db, "0002", kLongName, "C1", "2027-01", 8, 2);
    }
    void TearDown() override { clock::setFixedNow(std::nullopt); }

    template <class F> std::unique_ptr<F> open() {
        auto form = std::make_unique<F>();
        form->prepare();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // Stages goods row `row` through the add-goods and line dialogs and takes it into the document; notes
    // where the focus stood in each dialog when it opened.
    template <class Add, class Line, class Form>
    void addLine(Form& form, int row, const QString& quantity, QStringList* focus = nullptr) {
        modals.then<Add>([=, this](Add& d) {
            if (focus) *focus << focused(d);
            for (const ui::DataGrid* g : {d.DBGrid1, d.DBGrid3})
                expectColumnsFit(g);
            modals.then<Line>([=](Line& l) {
                if (focus) *focus << focused(l);
                expectColumnsFit(l.DBGrid1);
                // The quantity box is a number's width, as the batch box beside the batch's stock.
                EXPECT_EQ(l.Edit1->width(), l.Edit2->width());
                EXPECT_LT(l.Edit1->width(), l.width() / 3);
                l.Edit1->setText(quantity);
                click(l.BitBtn1);
            });
            doubleClickCell(d.DBGrid1, row);
            click(d.BitBtn4);
        });
        click(form.BitBtn1);
    }
};

TEST_F(InventoryLook, TheTransferFormItsDialogsAndItsPrintedDocument) {
    auto form = open<TkcdbForm>();
    EXPECT_EQ(focused(*form), "ComboBox1") << "the out warehouse comes first";
    QTest::keyClick(form->ComboBox1, Qt::Key_Tab);
    EXPECT_EQ(focused(*form), "ComboBox2");
    QTest::keyClick(form->ComboBox2, Qt::Key_Tab);
    EXPECT_EQ(focused(*form), "DateEdit1");
    for (const QComboBox* box : {form->ComboBox1, form->ComboBox2, form->ComboBox3})
        expectShowsLongName(box);
    expectDateWidth(form->DateEdit1);
    expectColumnsFit(form->DBGrid1);

    choose(form->ComboBox1, kLongName);
    choose(form->ComboBox2, "门诊药房");
    choose(form->ComboBox3, "张三");
    QStringList focus;
    addLine<TkcdbzjspForm, TkcdbxgspForm>(*form, 0, "4", &focus);
    addLine<TkcdbzjspForm, TkcdbxgspForm>(*form, 1, "2.5", &focus);
    EXPECT_EQ(focus, QStringList({"Edit1", "Edit1", "Edit1", "Edit1"}))
        << "the search box, then the quantity";
    ASSERT_EQ(form->ADODS_tmpjhd.recordCount(), 2);

    click(form->SpeedButton10);
    const report::LaidOutReport printed = takePreview();
    ASSERT_EQ(printed.pageCount(), 1);
    const report::Page& page = printed.pages[0];
    ASSERT_TRUE(page.find("QRDBText7") && page.find("QRExpr2") && page.find("QRDBText2"));
    EXPECT_EQ(page.find("QRDBText7")->align, report::Align::Right);
    EXPECT_EQ(page.find("QRExpr2")->align, report::Align::Right);
    EXPECT_EQ(page.find("QRDBText2")->align, report::Align::Center);
    EXPECT_EQ(page.texts("QRDBText7"), QStringList({"4", "2.5"}));

    // The query tab and the advanced query, at two openings.
    form->PageControl1->setCurrentIndex(1);
    expectDateWidth(form->DateEdit2);
    for (const ui::DataGrid* g : {form->DBGrid2, form->DBGrid3})
        expectColumnsFit(g);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        modals.then<TlltlgjcxForm>([](TlltlgjcxForm& q) {
            EXPECT_EQ(focused(q), "ComboBox1");
            expectShowsLongName(q.findChild<QComboBox*>("ComboBox1"));
            q.BitBtn2->setFocus();
            click(q.BitBtn2);
        });
        click(form->SpeedButton2);
        EXPECT_TRUE(modals.done());
    }
    form->ADODS_tmpjhd.close();
}

TEST_F(InventoryLook, TheLossFormItsDialogsAndItsPrintedDocument) {
    auto form = open<TbsbyForm>();
    EXPECT_EQ(focused(*form), "ComboBox1") << "the kind stands first";
    QTest::keyClick(form->ComboBox1, Qt::Key_Tab);
    EXPECT_EQ(focused(*form), "ComboBox2");
    QTest::keyClick(form->ComboBox2, Qt::Key_Tab);
    EXPECT_EQ(focused(*form), "DateEdit1");
    for (const QComboBox* box : {form->ComboBox2, form->ComboBox3})
        expectShowsLongName(box);
    expectDateWidth(form->DateEdit1);
    expectColumnsFit(form->DBGrid1);

    choose(form->ComboBox2, kLongName);
    choose(form->ComboBox3, "张三");
    QStringList focus;
    addLine<TbsbyzjspForm, TbsbyxgspForm>(*form, 0, "3", &focus);
    addLine<TbsbyzjspForm, TbsbyxgspForm>(*form, 1, "1", &focus);
    EXPECT_EQ(focus, QStringList({"Edit1", "Edit1", "Edit1", "Edit1"}));

    click(form->SpeedButton10);
    const report::LaidOutReport printed = takePreview();
    ASSERT_EQ(printed.pageCount(), 1);
    const report::Page& page = printed.pages[0];
    ASSERT_TRUE(page.find("QRDBText7") && page.find("QRExpr1"));
    EXPECT_EQ(page.find("QRDBText7")->align, report::Align::Right);
    EXPECT_EQ(page.find("QRExpr1")->align, report::Align::Right);
    EXPECT_EQ(page.texts("QRExpr1"), QStringList({"4"}));

    form->PageControl1->setCurrentIndex(1);
    for (const ui::DataGrid* g : {form->DBGrid2, form->DBGrid3})
        expectColumnsFit(g);
    modals.then<TbsbygjcxForm>([](TbsbygjcxForm& q) {
        EXPECT_EQ(focused(q), "ComboBox1");
        click(q.BitBtn2);
    });
    click(form->SpeedButton2);
    EXPECT_TRUE(modals.done());
}

TEST_F(InventoryLook, TheStocktakingWindowItsCountDialogAndItsCompanions) {
    auto form = open<TsppdForm>();
    EXPECT_EQ(focused(*form), "ComboBox1") << "the warehouse is chosen first";
    expectShowsLongName(form->ComboBox1);
    expectDateWidth(form->DateEdit1);
    form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(kLongName));
    for (const ui::DataGrid* g : {form->DBGrid1, form->DBGrid2})
        expectColumnsFit(g);

    for (int row : {0, 1}) {
        clickCell(form->DBGrid1, row);
        modals.then<TpdspslForm>([](TpdspslForm& f) {
            EXPECT_EQ(focused(f), "Edit8") << "the count";
            const QString name(14, QChar(0x836F)); // a long goods name
            EXPECT_GE(f.Edit2->contentsRect().width(), f.Edit2->fontMetrics().horizontalAdvance(name));
            type(f.Edit8, "7");
            click(f.BitBtn1);
        });
        click(form->BitBtn1);
        ASSERT_TRUE(modals.done());
    }
    click(form->BitBtn4); // saved: the query tab shows it
    for (const ui::DataGrid* g : {form->DBGrid3, form->DBGrid4})
        expectColumnsFit(g);
    click(form->BitBtn10);
    expectHeadingsFit(takePreview());

    modals.then<TpypkForm>([](TpypkForm& f) {
        expectColumnsFit(f.DBGrid1);
        click(f.BitBtn1);
        expectHeadingsFit(takePreview());
        click(f.BitBtn2);
    });
    click(form->BitBtn11);
    EXPECT_TRUE(modals.done());

    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        modals.then<TlspdcxForm>([](TlspdcxForm& f) {
            EXPECT_EQ(focused(f), "DateEdit1");
            expectShowsLongName(f.ComboBox1);
            expectDateWidth(f.DateEdit1);
            expectColumnsFit(f.DBGrid1);
            click(f.ToolButton1);
            expectHeadingsFit(takePreview());
            f.reject();
        });
        click(form->BitBtn12);
        EXPECT_TRUE(modals.done());
    }
}

} // namespace
