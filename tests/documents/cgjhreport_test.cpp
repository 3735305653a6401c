// The printed goods document, read from the laid-out pages: the stored document of each kind, the open
// document of a form, a pending order from its list, and the pages of a long document.
#include "app/shell/session.h"
#include "documents/cgjhreport.h"
#include "platform/db/dataset.h"
#include "platform/report/dorppreview.h"
#include "tests/documents/storeddocs.h"
#include "tests/support/reports.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of its argument. QString lives in the global one,
// so this function has to stay outside the namespaces below. With it, a failed comparison shows
// readable text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace kelb;
using namespace kelb::test;

namespace {

// The text of the first item laid out from the named element, on any page; "<none>" when there is none.
QString textOf(const report::LaidOutReport& r, const QString& name) {
    for (const report::Page& p : r.pages)
        if (const report::PageItem* item = p.find(name)) return item->text;
    return QStringLiteral("<none>");
}

// The class has the same name as the enum kelb::PrintedDocument, which is why the tests write the
// enum with its namespace.
class PrintedDocument : public ShellTest {
protected:
    // Gives the organisation, one supplier and one customer different contact data, so a test can
    // tell whose block was filled.
    void SetUp() override {
        db.conn().exec(
            "update [用户信息] set [用户名称]='澄岭门诊',[联系电话]='0571-1000',[联系地址]='河东路1号'");
        db.insert("供货商", {{"供货商名称", "华东医药"},
                             {"联系电话", "0571-2000"},
                             {"联系地址", "江南路8号"},
                             {"我方应付金额", 0}});
        db.insert(
            "客户",
            {{"客户名称", "张先生"}, {"联系电话", "139000"}, {"联系地址", "西湖区"}, {"我方应收金额", 0}});
        // Differs from the operator in the stored documents, which lets a test see which of the
        // two was printed.
        session().OperatorName = "当前操作员";
    }
};

TEST_F(PrintedDocument, StoredPurchaseShowsHeaderBlocksCapitalsDebtAndLinesInTableOrder) {
    // The figures agree with each other: 123.45 due less 100 paid leaves 23.45 debt, and the lines
    // add up to 100 + 23.45 = 123.45. Y002 is stored before Y001, so sorting by code would show.
    store(db, {.number = "CJ2612010001",
               .date = "2026-12-01",
               .partner = "华东医药",
               .due = 123.45,
               .paid = 100,
               .debt = 23.45,
               .note = "月初进货",
               .lines = {{"Y002", "阿莫西林", 10, 10, 100, "B7", "2027-03"},
                         {"Y001", "板蓝根", 2.345, 10, 23.45, "B1", "2028-06"}}});
    const report::LaidOutReport r =
        LayoutDocumentReport(kelb::PrintedDocument::PurchaseReceipt, "CJ2612010001");

    EXPECT_EQ(textOf(r, "QRLabel1"), "采购进货单");
    EXPECT_EQ(textOf(r, "QRLabel6"), "购货");
    EXPECT_EQ(textOf(r, "QRLabel7"), "单位");
    EXPECT_EQ(textOf(r, "QRLabel36"), "销货");
    EXPECT_EQ(textOf(r, "QRLabel23"), "CJ2612010001");
    // The warehouse, the handler and the operator checked further down are not set above, so they
    // rest on what store() fills in.
    EXPECT_EQ(textOf(r, "QRLabel24"), "药库");
    EXPECT_EQ(textOf(r, "QRLabel25"), "王经办");
    EXPECT_EQ(textOf(r, "QRLabel26"), "2026-12-01");
    // The organisation buys; the supplier sells.
    EXPECT_EQ(textOf(r, "QRLabel27"), "澄岭门诊");
    EXPECT_EQ(textOf(r, "QRLabel28"), "0571-1000");
    EXPECT_EQ(textOf(r, "QRLabel29"), "河东路1号");
    EXPECT_EQ(textOf(r, "QRLabel30"), "");
    EXPECT_EQ(textOf(r, "QRLabel59"), "华东医药");
    EXPECT_EQ(textOf(r, "QRLabel60"), "0571-2000");
    EXPECT_EQ(textOf(r, "QRLabel61"), "江南路8号");
    // The debt prints with four decimals, unlike the figures in the lines, which drop trailing
    // zeros.
    EXPECT_EQ(textOf(r, "QRLabel62"), "此单欠款金额：23.4500元");
    EXPECT_EQ(textOf(r, "QRLabel20"), "应付金额：");
    EXPECT_EQ(textOf(r, "QRLabel21"), "实付金额：");
    // 123.45 is written out as 123 元, 4 角 and 5 分. The whole amount 100 below ends in 整 instead.
    EXPECT_EQ(textOf(r, "QRLabel31"), "壹佰贰拾叁元肆角伍分");
    EXPECT_EQ(textOf(r, "QRLabel32"), "壹佰元整");
    // The stored operator, not the one signed in now.
    EXPECT_EQ(textOf(r, "QRLabel33"), "李操作");
    EXPECT_EQ(textOf(r, "QRLabel40"), "月初进货");

    EXPECT_EQ(allTexts(r, "QRDBText1"), QStringList({"Y002", "Y001"}));
    EXPECT_EQ(allTexts(r, "QRDBText2"), QStringList({"阿莫西林", "板蓝根"}));
    EXPECT_EQ(allTexts(r, "QRDBText5"), QStringList({"B7", "B1"}));
    // Price, quantity and amount are separate columns: 2.345 times 10 gives 23.45 in the second
    // line.
    EXPECT_EQ(allTexts(r, "QRDBText6"), QStringList({"10", "2.345"}));
    EXPECT_EQ(allTexts(r, "QRDBText7"), QStringList({"10", "10"}));
    EXPECT_EQ(allTexts(r, "QRDBText8"), QStringList({"100", "23.45"}));
    EXPECT_EQ(allTexts(r, "QRDBText9"), QStringList({"2027-03", "2028-06"}));
    EXPECT_EQ(textOf(r, "QRLabel12"), "汇总合计");
    // QRExpr1 adds up the quantities, 10 + 10 = 20, and QRExpr2 the amounts, 100 + 23.45 = 123.45.
    EXPECT_EQ(textOf(r, "QRExpr1"), "20");
    EXPECT_EQ(textOf(r, "QRExpr2"), "123.45");
}

// Prices, quantities, amounts and their sums stand right-aligned in their cells; names and codes left.
TEST_F(PrintedDocument, FiguresPrintRightAlignedAndTextsLeft) {
    store(db, {.number = "CJ2612010001",
               .date = "2026-12-01",
               .partner = "华东医药",
               .due = 23.45,
               .paid = 23.45,
               .lines = {{"Y001", "板蓝根", 2.345, 10, 23.45, "B1", "2028-06"}}});
    const report::LaidOutReport r =
        LayoutDocumentReport(kelb::PrintedDocument::PurchaseReceipt, "CJ2612010001");
    // One line fits on a single page, so the front page holds both the line and the sums.
    const report::Page& page = r.pages.front();
    const struct {
        const char* name;
        report::Align align;
    } cases[] = {{"QRDBText1", report::Align::Left},  {"QRDBText2", report::Align::Left},
                 {"QRDBText5", report::Align::Left},  {"QRDBText9", report::Align::Left},
                 {"QRDBText6", report::Align::Right}, {"QRDBText7", report::Align::Right},
                 {"QRDBText8", report::Align::Right}, {"QRExpr1", report::Align::Right},
                 {"QRExpr2", report::Align::Right}};
    for (const auto& c : cases) {
        const report::PageItem* item = page.find(c.name);
        // The item is dereferenced next, so a name that is not found has to end the test here.
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->align, c.align) << c.name;
    }
    // A sum stands under its column's figures.
    EXPECT_DOUBLE_EQ(page.find("QRExpr2")->rect.right(), page.find("QRDBText8")->rect.right());
}

// Each kind: title, captions, which block holds the partner and the debt line, and returns shown positive.
struct KindCase {
    // The first two letters decide the kind: the test passes this number to
    // printedDocumentOfNumber instead of naming the enum.
    const char* number;
    const char* businessKind;
    const char* partner;
    double sign; // stored sign of amounts and lines
    const char* title;
    const char* buyerCaption;
    const char* dueCaption;
    const char* paidCaption;
    // True for both purchase kinds, the return included. It selects the partner's block: QRLabel59
    // to 62 when the organisation buys, QRLabel27 to 30 otherwise. The debt line follows the
    // partner.
    bool organisationBuys;
};

// Joins the fixture's data and SetUp with GetParam(), so each kind runs as a test with its own
// database.
class PrintedKinds : public PrintedDocument, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PrintedKinds, LaysOutTheKindsCaptionsBlocksAndPositiveAmounts) {
    const KindCase& c = GetParam();
    // With sign -1 the document is stored as due -30, paid -17.5, debt -12.5, quantity -10 and
    // amount -30, while the price stays 3. The checks below expect the same positive figures for
    // both signs.
    store(db, {.number = c.number,
               .date = "2026-12-02",
               .partner = c.partner,
               .kind = c.businessKind,
               .due = c.sign * 30,
               .paid = c.sign * 17.5,
               .debt = c.sign * 12.5,
               .lines = {{"Y001", "板蓝根", 3, c.sign * 10, c.sign * 30}}});
    // The result is dereferenced without a check, so every number in the table must begin with the
    // letters of a known kind.
    const report::LaidOutReport r = LayoutDocumentReport(*printedDocumentOfNumber(c.number), c.number);

    EXPECT_EQ(textOf(r, "QRLabel1"), c.title);
    EXPECT_EQ(r.documentName, c.title) << "its print jobs carry the kind's title";
    EXPECT_EQ(textOf(r, "QRLabel6"), c.buyerCaption);
    EXPECT_EQ(textOf(r, "QRLabel36"), "销货");
    EXPECT_EQ(textOf(r, "QRLabel20"), c.dueCaption);
    EXPECT_EQ(textOf(r, "QRLabel21"), c.paidCaption);
    const QString partnerBlock = c.organisationBuys ? "QRLabel59" : "QRLabel27";
    const QString orgBlock = c.organisationBuys ? "QRLabel27" : "QRLabel59";
    EXPECT_EQ(textOf(r, partnerBlock), c.partner);
    EXPECT_EQ(textOf(r, orgBlock), "澄岭门诊");
    EXPECT_EQ(textOf(r, c.organisationBuys ? "QRLabel62" : "QRLabel30"), "此单欠款金额：12.5000元");
    EXPECT_EQ(textOf(r, c.organisationBuys ? "QRLabel30" : "QRLabel62"), "");
    // Tens below twenty are written without a leading 壹, so 17.5 becomes 拾柒元伍角, and an amount that
    // ends in 角 takes no 整.
    EXPECT_EQ(textOf(r, "QRLabel31"), "叁拾元整");
    EXPECT_EQ(textOf(r, "QRLabel32"), "拾柒元伍角");
    EXPECT_EQ(allTexts(r, "QRDBText7"), QStringList({"10"}));
    EXPECT_EQ(allTexts(r, "QRDBText8"), QStringList({"30"}));
    EXPECT_EQ(textOf(r, "QRExpr1"), "10");
    EXPECT_EQ(textOf(r, "QRExpr2"), "30");
}

// A purchase return keeps the buyer caption 购货 and the organisation as buyer. A customer return
// changes to 退货 and to the 应付 and 实付 captions of a purchase, but keeps the customer in the first
// block.
INSTANTIATE_TEST_SUITE_P(AllKinds, PrintedKinds,
                         ::testing::Values(KindCase{"CJ2612020001", "采购进货", "华东医药", 1, "采购进货单",
                                                    "购货", "应付金额：", "实付金额：", true},
                                           KindCase{"CT2612020001", "采购退货", "华东医药", -1, "采购退货单",
                                                    "购货", "应付金额：", "实付金额：", true},
                                           KindCase{"XS2612020001", "商品销售", "张先生", 1, "商品销售单",
                                                    "购货", "应收金额：", "实收金额：", false},
                                           KindCase{"XT2612020001", "顾客退货", "张先生", -1, "顾客退货单",
                                                    "退货", "应付金额：", "实付金额：", false}));

TEST_F(PrintedDocument, DebtLineFallsBackToTheDiscountAndIsEmptyWithNeither) {
    // No debt is given, so the difference 10 - 7 = 3 is stored as a discount and the line changes
    // its wording to 优惠.
    store(db, {.number = "CJ2612030001",
               .date = "2026-12-03",
               .partner = "华东医药",
               .due = 10,
               .paid = 7,
               .discount = 3});
    // Paid in full with neither debt nor discount: the label is still laid out, but with empty
    // text.
    store(db, {.number = "CJ2612030002", .date = "2026-12-03", .partner = "华东医药", .due = 10, .paid = 10});
    // A return stores its discount as -2.5 as well, and it must print as 2.5000.
    store(db, {.number = "CT2612030001",
               .date = "2026-12-03",
               .partner = "华东医药",
               .kind = "采购退货",
               .due = -10,
               .paid = -7.5,
               .discount = -2.5});
    EXPECT_EQ(
        textOf(LayoutDocumentReport(kelb::PrintedDocument::PurchaseReceipt, "CJ2612030001"), "QRLabel62"),
        "此单优惠金额：3.0000元");
    EXPECT_EQ(
        textOf(LayoutDocumentReport(kelb::PrintedDocument::PurchaseReceipt, "CJ2612030002"), "QRLabel62"),
        "");
    EXPECT_EQ(
        textOf(LayoutDocumentReport(kelb::PrintedDocument::PurchaseReturn, "CT2612030001"), "QRLabel62"),
        "此单优惠金额：2.5000元");
}

TEST_F(PrintedDocument, PartnerWithoutRowPrintsEmptyContactAndNoLinesPrintZeroSums) {
    // This partner was not added to 客户, so the name can come only from the document itself, and
    // the lookup of telephone and address finds nothing.
    store(db, {.number = "XS2612040001",
               .date = "2026-12-04",
               .partner = "路过的顾客",
               .kind = "商品销售",
               .due = 5,
               .paid = 5});
    const report::LaidOutReport r = LayoutDocumentReport(kelb::PrintedDocument::Sale, "XS2612040001");
    EXPECT_EQ(textOf(r, "QRLabel27"), "路过的顾客");
    EXPECT_EQ(textOf(r, "QRLabel28"), "");
    EXPECT_EQ(textOf(r, "QRLabel29"), "");
    // A document without lines still gets its page, and its sums print as 0 instead of staying
    // empty.
    EXPECT_EQ(r.pageCount(), 1);
    EXPECT_TRUE(allTexts(r, "QRDBText1").isEmpty());
    EXPECT_EQ(textOf(r, "QRExpr1"), "0");
    EXPECT_EQ(textOf(r, "QRExpr2"), "0");
}

TEST_F(PrintedDocument, UnknownNumberStillOpensThePreviewAndBadNumbersPrintNothing) {
    // Counts only visible previews, because a closed window may still be among the top-level
    // widgets.
    const auto previews = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<report::TDorpPreview*>(w) && w->isVisible()) ++n;
        return n;
    };
    // No document has this number, but its letters CJ still settle the kind. The title is
    // therefore printed while the number, the partner and the amount in words stay empty.
    report::TDorpPreview* preview = PrintDocumentReport("CJ2699999999");
    ASSERT_TRUE(preview);
    EXPECT_EQ(textOf(preview->report(), "QRLabel1"), "采购进货单");
    EXPECT_EQ(textOf(preview->report(), "QRLabel23"), "");
    EXPECT_EQ(textOf(preview->report(), "QRLabel59"), "");
    EXPECT_EQ(textOf(preview->report(), "QRLabel31"), "");
    // Closed before the count is taken, so that this preview is not part of the number compared
    // below.
    preview->close();
    const int before = previews();
    // Three ways to print nothing: an empty number, letters that belong to no kind, and a known
    // kind with an empty number. Each returns null and opens no window.
    EXPECT_EQ(PrintDocumentReport(""), nullptr);
    EXPECT_EQ(PrintDocumentReport("GF2612010001"), nullptr);
    EXPECT_EQ(PrintDocumentReport(kelb::PrintedDocument::PurchaseReceipt, ""), nullptr);
    EXPECT_EQ(previews(), before);
}

TEST_F(PrintedDocument, LongDocumentRunsOverPagesWithEveryLineOnceAndTheSumsAtTheEnd) {
    // Due and paid are 0 on purpose of the check below: the sums at the end must be added up from
    // the lines, not taken from these fields.
    StoredDocument d{
        .number = "CJ2612050001", .date = "2026-12-05", .partner = "华东医药", .due = 0, .paid = 0};
    // Codes are padded to three digits, Y001 to Y050, so sorting by text and by number gives the
    // same order.
    for (int i = 1; i <= 50; ++i)
        d.lines.push_back({QStringLiteral("Y%1").arg(i, 3, 10, QChar('0')), "药品", 1.5, double(i), 1.5 * i});
    store(db, d);
    const report::LaidOutReport r = LayoutDocumentReport(kelb::PrintedDocument::PurchaseReceipt, d.number);
    ASSERT_GE(r.pageCount(), 2);
    const QStringList codes = allTexts(r, "QRDBText1");
    // A line lost or repeated at a page break would change this count.
    ASSERT_EQ(codes.size(), 50);
    EXPECT_EQ(codes.front(), "Y001");
    EXPECT_EQ(codes.back(), "Y050");
    // The title prints once; every page repeats the column heads; the sums close the last page.
    EXPECT_EQ(r.pages.front().texts("QRLabel1"), QStringList{"采购进货单"});
    EXPECT_TRUE(r.pages.back().texts("QRLabel1").isEmpty());
    EXPECT_EQ(r.pages.back().texts("Head1"), QStringList{"商品编号"});
    // The quantities 1 to 50 add up to 50 * 51 / 2 = 1275, and at a price of 1.5 the amounts make
    // 1912.5.
    EXPECT_EQ(r.pages.back().texts("QRExpr1"), QStringList{"1275"});
    EXPECT_EQ(r.pages.back().texts("QRExpr2"), QStringList{"1912.5"});
    EXPECT_TRUE(r.pages.front().texts("QRExpr1").isEmpty());
}

TEST_F(PrintedDocument, OpenDocumentPrintsTheFormsBoxesAndItsWorkTable) {
    db.conn().exec(
        "insert into [临时单据]([序号],[商品名称],[单位],[规格型号],[单价],[数量],[总金额],[产品批号],"
        "[有效期至],[商品编号]) values (1,'板蓝根','盒','10g',2.5,4,10,'B1','2028-06','Y001')");
    db::Dataset& work = db.dm().ADODS_tmpdj;
    // Opened after the insert, so that the dataset holds the row. The layout gets the lines
    // through this dataset.
    work.open();
    // The texts come as a form's boxes hold them, with blanks around them and the number still
    // behind its caption 单号：. The checks below expect both to be removed.
    const OpenDocument doc{.kind = kelb::PrintedDocument::PurchaseReturn,
                           .partner = " 华东医药 ",
                           .numberLabel = "单号：CT2612260003",
                           .warehouse = " 药库 ",
                           .handler = " 王经办 ",
                           .date = "2026-12-26",
                           .due = Decimal(10),
                           .paid = Decimal(8),
                           .note = " 破损 ",
                           .lines = &work};
    const report::LaidOutReport r = LayoutDocumentReport(doc);
    EXPECT_EQ(textOf(r, "QRLabel1"), "采购退货单");
    EXPECT_EQ(textOf(r, "QRLabel23"), "CT2612260003");
    EXPECT_EQ(textOf(r, "QRLabel24"), "药库");
    EXPECT_EQ(textOf(r, "QRLabel25"), "王经办");
    EXPECT_EQ(textOf(r, "QRLabel26"), "2026-12-26");
    EXPECT_EQ(textOf(r, "QRLabel59"), "华东医药");
    // The document carries no telephone. It is found in 供货商, where the name matches only without
    // the blanks around it.
    EXPECT_EQ(textOf(r, "QRLabel60"), "0571-2000");
    EXPECT_EQ(textOf(r, "QRLabel27"), "澄岭门诊");
    // The open document has no debt line; its amounts print as the boxes show them.
    EXPECT_EQ(textOf(r, "QRLabel62"), "");
    EXPECT_EQ(textOf(r, "QRLabel31"), "拾元整");
    EXPECT_EQ(textOf(r, "QRLabel32"), "捌元整");
    // An open document names no operator, so the one signed in now is printed, unlike in a stored
    // document.
    EXPECT_EQ(textOf(r, "QRLabel33"), "当前操作员");
    EXPECT_EQ(textOf(r, "QRLabel40"), "破损");
    EXPECT_EQ(allTexts(r, "QRDBText2"), QStringList{"板蓝根"});
    EXPECT_EQ(allTexts(r, "QRDBText8"), QStringList{"10"});
}

TEST_F(PrintedDocument, OpenDocumentRefusesAnEmptyPartnerWithTheKindsTextAndFocusesTheBox) {
    struct Case {
        kelb::PrintedDocument kind;
        const char* text;
    };
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* partnerBox = new QLineEdit(&window);
    window.show();
    // Both purchase kinds speak of the supplier and both sales kinds of the customer.
    for (const Case& c : {Case{kelb::PrintedDocument::PurchaseReceipt, "供货商名称不能为空！"},
                          Case{kelb::PrintedDocument::PurchaseReturn, "供货商名称不能为空！"},
                          Case{kelb::PrintedDocument::Sale, "客户名称不能为空！"},
                          Case{kelb::PrintedDocument::CustomerReturn, "客户名称不能为空！"}}) {
        // Moves the focus away before each case, so that the refusal itself has to bring it back
        // to the partner box.
        other->setFocus();
        prompts.clear();
        // Blanks alone count as an empty partner. No lines are given, and the refusal must still
        // be the one about the name.
        const OpenDocument doc{.kind = c.kind, .partner = "   ", .partnerBox = partnerBox};
        EXPECT_THROW(PrintDocumentReport(doc), ui::Abort);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].text, c.text);
        EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
        EXPECT_EQ(prompts.shown()[0].caption, "提示信息");
        // The test does not wait for the window to become active, and hasFocus() is false in an
        // inactive one. window.focusWidget() still tells which box would get the focus.
        EXPECT_TRUE(partnerBox->hasFocus() || window.focusWidget() == partnerBox);
    }
}

TEST_F(PrintedDocument, PendingOrderPrintsFromItsListRowAndLines) {
    store(db, {.number = "CJ2612060001",
               .date = "2026-12-06",
               .partner = "华东医药",
               .state = "待审核",
               .due = 40,
               .paid = 30,
               .debt = 10,
               .note = "待审",
               .lines = {{"Y002", "阿莫西林", 4, 5, 20}, {"Y001", "板蓝根", 2, 10, 20}}});
    db::Dataset& list = db.dm().ADODS_dshjhd;
    db::Dataset& lines = db.dm().ADOQ_djmxdjh;
    // The third value names the list column that holds the partner: 供货商 in this list, 客户名称 in the
    // sales list of the next test.
    const ListedDocument doc{kelb::PrintedDocument::PurchaseReceipt, &list, "供货商", &lines};
    // A closed list has no current row, and the layout answers with an empty optional instead of
    // throwing.
    EXPECT_FALSE(LayoutDocumentReport(doc).has_value()); // list closed

    list.open();
    // The parameter carries the document number into the lines query, so it is set before the
    // query is opened.
    lines.setParam("djh", "CJ2612060001");
    lines.open();
    const std::optional<report::LaidOutReport> r = LayoutDocumentReport(doc);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(textOf(*r, "QRLabel23"), "CJ2612060001");
    EXPECT_EQ(textOf(*r, "QRLabel59"), "华东医药");
    EXPECT_EQ(textOf(*r, "QRLabel62"), "此单欠款金额：10.0000元");
    EXPECT_EQ(textOf(*r, "QRLabel31"), "肆拾元整");
    EXPECT_EQ(textOf(*r, "QRLabel40"), "待审");
    // The list's lines query orders by goods code.
    EXPECT_EQ(allTexts(*r, "QRDBText1"), QStringList({"Y001", "Y002"}));
}

TEST_F(PrintedDocument, PendingSaleListMayNameItsAmountsFromTheCustomersSide) {
    store(db, {.number = "XS2612070001",
               .date = "2026-12-07",
               .partner = "张先生",
               .kind = "商品销售",
               .state = "待审核",
               .due = 26,
               .paid = 20,
               .debt = 6,
               .lines = {{"Y001", "板蓝根", 2.6, 10, 26}}});
    // The aliases rename 应付金额 and 实付金额 to 应收金额 and 实收金额. The layout has to find the amounts under
    // these names too.
    db::Dataset list(
        db.conn(), "pending",
        "select [单据号],[开单日期],[客户名称],[仓库名称],[应付金额] as [应收金额],[实付金额] as [实收金额],"
        "[欠款金额],[优惠金额],[经办人],[操作员],[备注] from [单据汇总] where [状态]='待审核'");
    list.open();
    db::Dataset& lines = db.dm().ADOQ_djmxdjh;
    lines.setParam("djh", "XS2612070001");
    lines.open();
    const std::optional<report::LaidOutReport> r =
        LayoutDocumentReport(ListedDocument{kelb::PrintedDocument::Sale, &list, "客户名称", &lines});
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(textOf(*r, "QRLabel1"), "商品销售单");
    EXPECT_EQ(textOf(*r, "QRLabel27"), "张先生");
    EXPECT_EQ(textOf(*r, "QRLabel28"), "139000");
    EXPECT_EQ(textOf(*r, "QRLabel59"), "澄岭门诊");
    // 26 due less 20 paid leaves 6, printed in the first block because the customer is the buyer
    // here.
    EXPECT_EQ(textOf(*r, "QRLabel30"), "此单欠款金额：6.0000元");
    EXPECT_EQ(textOf(*r, "QRLabel31"), "贰拾陆元整");
    EXPECT_EQ(textOf(*r, "QRLabel32"), "贰拾元整");
}

} // namespace
