// Every window of the reference data, purchasing, sales and inventory at the program's font, opened as the
// side bar and its buttons open them: each shown grid column holds its longest expected value whole (a
// 12-character document number, a 10-digit amount, a long price or quantity, a date), each button and
// view switch shows its caption whole, and the window fits a 1366×768 screen.
// With KELB_SHOT_DIR set, each window is also saved there as a picture, for a look under a real X server.
#include "inventory/bsby.h"
#include "inventory/bsbyzjsp.h"
#include "inventory/kcdb.h"
#include "inventory/kcdbzjsp.h"
#include "inventory/lspdcx.h"
#include "inventory/pdspsl.h"
#include "inventory/pypk.h"
#include "inventory/sppd.h"
#include "platform/core/clock.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/skin.h"
#include "purchasing/cgdjcx.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjhdjsh.h"
#include "purchasing/cgjhxgsp.h"
#include "purchasing/cgth.h"
#include "purchasing/cgthgjcx.h"
#include "purchasing/cgthxgsp.h"
#include "purchasing/cgthzjsp.h"
#include "purchasing/zjspcgjh.h"
#include "reference/cksz.h"
#include "reference/gyssz.h"
#include "reference/khsz.h"
#include "reference/spjbxx.h"
#include "reference/spsjlb.h"
#include "reference/spxxsz.h"
#include "reference/spxxszs.h"
#include "reference/xzghs.h"
#include "reference/ygsz.h"
#include "sales/gkth.h"
#include "sales/gkthgjcx.h"
#include "sales/gkthxgsp.h"
#include "sales/gkthzjsp.h"
#include "sales/spxs.h"
#include "sales/spxsdjsh.h"
#include "sales/spxsxgsp.h"
#include "sales/spxszjsp.h"
#include "sales/xsdjcx.h"
#include "tests/documents/storeddocs.h"
#include "tests/inventory/fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QToolButton>
#include <functional>
#include <memory>
#include <tuple>

using namespace kelb;
using namespace kelb::test;

namespace {

constexpr QSize kScreen{1366, 768};
constexpr int kTitleBar = 32; // the window manager's caption above a window's own area

// The longest value of a column's kind, from its heading; empty for names and free text, which the grids
// elide by design.
QString longValue(const QString& heading) {
    if (heading.contains("单号") || heading == "单据号") return "CJ2612260001";
    if (heading.contains("日期")) return "2026-12-26";
    if (heading == "有效期至") return "2027-06";
    if (heading.contains("金额")) return "1234567890.12";
    if (heading.contains("价")) return "12345.678";
    if (heading.contains("数") && heading != "序号") return "123456.5";
    if (heading.contains("批号")) return "B202612260";
    if (heading == "商品编号") return "Y00012345678";
    if (heading == "联系电话") return "13912345678";
    if (heading == "序号") return "9999";
    return {};
}

// What the original's font showed of that value in the column's width as drawn: 宋体 at 9 points draws
// figures and letters 6 px wide, inside 2 px of cell padding on each side.
QString shownThere(const QString& value, int designWidth) {
    const int characters = std::max(0, (designWidth - 4) / int(ui::kDesignAverageCharWidth));
    return value.left(characters);
}

// The room a grid cell leaves its text: the cell less its grid line and the text margins of the style.
int textRoom(const ui::DataGrid& grid, int column) {
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return grid.columnWidth(column) - 1 - 2 * margin;
}

QString caption(const QAbstractButton& b) {
    return QString(b.text()).remove('&');
}

// The room a push button leaves its caption, and what the caption needs (with its icon).
bool captionFits(const QAbstractButton& b) {
    if (caption(b).isEmpty()) return true;
    if (const auto* push = qobject_cast<const QPushButton*>(&b)) {
        QStyleOptionButton opt;
        opt.initFrom(push);
        opt.text = push->text();
        opt.icon = push->icon();
        opt.iconSize = push->iconSize();
        const int room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push).width();
        int need = push->fontMetrics().horizontalAdvance(caption(b));
        if (!push->icon().isNull()) need += push->iconSize().width() + 4;
        return need <= room;
    }
    return b.width() >= b.sizeHint().width(); // tool, radio and check buttons size to their caption
}

struct Seen {
    int columns = 0;
    int buttons = 0;
};

// Every shown column and button of the window holds its value or caption whole, and the window fits the
// screen; a picture of it for KELB_SHOT_DIR.
Seen checkWindow(QWidget& window, const QString& view = {}) {
    Seen seen;
    const std::string name = window.metaObject()->className() + view.toStdString();
    QCoreApplication::processEvents();
    EXPECT_LE(window.width(), kScreen.width()) << name;
    EXPECT_LE(window.height() + kTitleBar, kScreen.height()) << name;
    for (const ui::DataGrid* g : window.findChildren<ui::DataGrid*>()) {
        if (!g->model()) continue;
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            if (g->isColumnHidden(c)) continue;
            const QString heading = g->model()->headerData(c, Qt::Horizontal).toString();
            const QString value = longValue(heading);
            if (value.isEmpty()) continue;
            ++seen.columns;
            // The width the column was drawn with: its text room at the original's font, and the padding.
            const int design = int(std::lround(textRoom(*g, c) / ui::designScale())) + 4;
            const QString shown = shownThere(value, design);
            EXPECT_LE(g->fontMetrics().horizontalAdvance(shown), textRoom(*g, c))
                << name << " " << g->objectName().toStdString() << " " << heading.toStdString() << ": "
                << shown.toStdString();
        }
    }
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&window) || caption(*b).isEmpty()) continue;
        ++seen.buttons;
        EXPECT_TRUE(captionFits(*b)) << name << " " << b->objectName().toStdString() << " "
                                     << caption(*b).toStdString() << " at " << b->width();
    }
    // The whole screen, as the window manager shows the window on it, its frame within the screen.
    const QString shots = qEnvironmentVariable("KELB_SHOT_DIR");
    if (!shots.isEmpty()) {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window)) << name;
        QTest::qWait(300);
        QScreen* screen = QGuiApplication::primaryScreen();
        EXPECT_TRUE(screen->geometry().contains(window.frameGeometry())) << name;
        screen->grabWindow(0).save(QDir(shots).filePath(QString::fromStdString(name) + ".png"));
    }
    return seen;
}

class ColumnWidths : public ShellTest {
protected:
    static void SetUpTestSuite() { ui::applySkin(*qApp); }
    void SetUp() override {
        clock::setFixedNow(QDateTime(QDate(2026, 12, 26), QTime(9, 30)));
        db.addWarehouse("药库");
        db.addWarehouse("门诊药房");
        db.insert("员工信息", {{"员工姓名", "王经办"}});
        db.insert("供货商", {{"供货商名称", "华东医药"}, {"我方应付金额", 1840701.23}});
        db.insert("客户", {{"客户名称", "张先生"}, {"我方应收金额", 1840701.23}});
        stock(db, "A001", "药库", "P20261226", "2027-06", 12345.5, 125.45);
        stock(db, "A001", "门诊药房", "P20261226", "2027-06", 800, 125.45);
        const StoredLine line{"A001", "药品A001", 125.45, 14672.5, 1840615.63, "P20261226", "2027-06"};
        for (const auto& [number, kind, state] : {std::tuple{"CJ2612260001", "采购进货", "待审核"},
                                                  std::tuple{"CJ2612250001", "采购进货", "已审核"},
                                                  std::tuple{"CT2612260001", "采购退货", "已审核"},
                                                  std::tuple{"XS2612260001", "商品销售", "待审核"},
                                                  std::tuple{"XS2612250001", "商品销售", "已审核"},
                                                  std::tuple{"TH2612260001", "顾客退货", "已审核"}})
            store(db, {.number = number,
                       .date = QString(number).mid(2, 2) == "26" ? "2026-12-26" : "2026-12-25",
                       .partner = QString(kind).startsWith("采购") ? "华东医药" : "张先生",
                       .kind = kind,
                       .state = state,
                       .due = 1840615.63,
                       .paid = 1840000,
                       .debt = 615.63,
                       .lines = {line}});
    }
    void TearDown() override { clock::setFixedNow(std::nullopt); }

    // The next modal window is W: it is checked, `inside` runs in it, and it is closed.
    template <class W> void expect(std::function<void(W&)> inside = {}) {
        modals.then<W>([this, inside](W& w) {
            const Seen s = checkWindow(w);
            m_columns += s.columns;
            m_buttons += s.buttons;
            ++m_windows;
            if (inside) inside(w);
            w.reject();
        });
    }
    // A document form, its add-goods dialog and the line dialog of the first goods row; `head` fills what
    // the form needs before goods are added, `after` opens the form's other dialogs.
    template <class Form, class Add, class Line>
    void expectDocument(std::function<void(Form&)> head = {}, std::function<void(Form&)> after = {}) {
        expect<Form>([this, head, after](Form& f) {
            if (head) head(f);
            expect<Add>([this](Add& d) {
                expect<Line>();
                doubleClickCell(d.DBGrid1, 0);
            });
            click(f.BitBtn1);
            if (after) after(f);
        });
    }
    // A dialog that a button on the form's second tab opens.
    template <class D, class Form> void expectOnSecondTab(Form& f, QAbstractButton* button) {
        f.PageControl1->setCurrentIndex(1);
        expect<D>();
        click(button);
    }
    // A query window's three views after a query over the stored documents.
    void checkViews(documents::DocumentQueryForm& f) {
        click(f.BitBtn2);
        for (QRadioButton* view : {f.RadioButton1, f.RadioButton2, f.RadioButton3}) {
            click(view);
            const Seen s = checkWindow(f, "-" + view->objectName());
            m_columns += s.columns;
        }
    }
    void expectAllShown(int windows) {
        EXPECT_TRUE(modals.done());
        EXPECT_EQ(m_windows, windows);
        EXPECT_GT(m_columns, 0);
        EXPECT_GT(m_buttons, 0);
    }
    int m_windows = 0, m_columns = 0, m_buttons = 0;
};

TEST_F(ColumnWidths, ReferenceDataWindows) {
    expect<TspxxszForm>([this](TspxxszForm& f) {
        expect<TspxxszsForm>();
        click(f.SpeedButton1);
    });
    OpenGoodsWindow();
    expect<TkhszForm>();
    OpenCustomerList();
    expect<TghsszForm>();
    OpenSupplierList();
    expect<TckszForm>();
    OpenWarehouseList();
    expect<TygszForm>();
    OpenEmployeeList();
    QLineEdit target;
    expect<TxzghsForm>();
    OpenPartyPicker(reference::PartyKind::Supplier, 1, &target);
    expectAllShown(7);
}

TEST_F(ColumnWidths, PurchasingWindows) {
    expectDocument<TcgjhForm, TcgjhzjspForm, TcgjhxgspForm>(
        {}, [this](TcgjhForm& f) { expectOnSecondTab<TcgjhdjshForm>(f, f.SpeedButton4); });
    OpenPurchaseForm();
    expectDocument<TcgthForm, TcgthzjspForm, TcgthxgspForm>(
        {}, [this](TcgthForm& f) { expectOnSecondTab<TcgthgjcxForm>(f, f.SpeedButton2); });
    OpenPurchaseReturnForm();
    expect<TcgdjcxForm>([this](TcgdjcxForm& f) {
        checkViews(f);
        expect<TcgthgjcxForm>();
        click(f.SpeedButton1);
    });
    OpenPurchaseQuery(2);
    expectAllShown(10);
}

TEST_F(ColumnWidths, SalesWindows) {
    expectDocument<TspxsForm, TspxszjspForm, TspxsxgspForm>(
        {}, [this](TspxsForm& f) { expectOnSecondTab<TspxsdjshForm>(f, f.SpeedButton4); });
    OpenSaleForm();
    expectDocument<TgkthForm, TgkthzjspForm, TgkthxgspForm>(
        {}, [this](TgkthForm& f) { expectOnSecondTab<TgkthgjcxForm>(f, f.SpeedButton2); });
    OpenCustomerReturnForm();
    expect<TxsdjcxForm>([this](TxsdjcxForm& f) {
        checkViews(f);
        expect<TgkthgjcxForm>();
        click(f.SpeedButton1);
    });
    OpenSalesQuery(2);
    expectAllShown(10);
}

TEST_F(ColumnWidths, InventoryWindows) {
    expectDocument<TkcdbForm, TkcdbzjspForm, TkcdbxgspForm>(
        [](TkcdbForm& f) {
            choose(f.ComboBox1, "药库");
            choose(f.ComboBox2, "门诊药房");
        },
        [this](TkcdbForm& f) { expectOnSecondTab<TlltlgjcxForm>(f, f.SpeedButton2); });
    OpenTransferForm();
    expectDocument<TbsbyForm, TbsbyzjspForm, TbsbyxgspForm>(
        [](TbsbyForm& f) { choose(f.ComboBox2, "药库"); },
        [this](TbsbyForm& f) { expectOnSecondTab<TbsbygjcxForm>(f, f.SpeedButton2); });
    OpenLossSurplusForm();
    expect<TsppdForm>([this](TsppdForm& f) {
        expect<TlspdcxForm>();
        click(f.BitBtn12);
    });
    OpenStocktaking();
    expectAllShown(10);
    EXPECT_EQ(prompts.texts(), QStringList{});
}

} // namespace
