/*
 * Lays out one printed form for four kinds of goods document, from an open entry, a stored number
 * or a row of a list. Each source is reduced to a Header, which fill() writes into the labels of a
 * new TcgjhreportForm; layout() then runs the lines dataset through the detail band. The kind
 * decides the captions, which side the organisation stands on and whether stored amounts change
 * sign. Labels are found by name, so the names given in the constructor and those used when
 * filling must stay the same. The Print functions add only the preview and the cases where nothing
 * is printed.
 */
#include "documents/cgjhreport.h"

#include "app/shell/chineseupper.h"
#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "platform/db/dataset.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/prompt.h"

#include <QWidget>

namespace kelb {

namespace {

using report::Align;
using report::Element;
using report::VAlign;

// The layout is drawn in pixels at 96 dpi on a 718-pixel band.
QRectF px(double x, double y, double w, double h) {
    return {report::fromPixels(x), report::fromPixels(y), report::fromPixels(w), report::fromPixels(h)};
}

// Height of one row in pixels. The column header, the lines and the party blocks are all built on
// it, so boxes stacked on each other meet without a gap.
constexpr double kRow = 25;

// An outlined cell with its text 8 pixels from the top.
void cell(report::Band& band, const QString& name, double x, double y, double w, const QString& text,
          double h = kRow, Align align = Align::Left) {
    // Outline and text are two elements. The text is inset by 3 pixels at both sides, so a cell
    // 100 wide leaves 94 for it, and its height loses the 8 pixels it is moved down, which ends it
    // on the cell's lower edge.
    band.add(Element::shape(px(x, y, w, h)));
    band.add(Element::label(name, px(x + 3, y + 8, w - 6, h - 8), text).aligned(align));
}

// The caption cell of a party block ("购货" over "单位") and its two rows of four cells.
struct PartyBlockNames {
    // Apart from fourthCaption, which is printed text, the members are element names under which
    // the labels are found later. Both arrays run row by row: 0 and 1 are the upper row, 2 and 3
    // the lower.
    const char* caption;
    const char* unit;
    const char* captions[4]; // 单位名称, 联系电话, 联系地址, the fourth cell's caption
    const char* values[4];   // name, telephone, address, fourth cell
    const char* fourthCaption;
};

// Draws a block 2 * kRow high from y downwards. Its width is 40 + 100 + 270 + 100 + 200 = 710, the
// same as the sum of the line columns, so the right edges of the table and the blocks agree; a
// change to one width set needs the other adjusted.
void partyBlock(report::Band& band, double y, const PartyBlockNames& n, const QString& caption) {
    band.add(Element::shape(px(0, y, 40, 2 * kRow)));
    band.add(Element::label(n.caption, px(2, y + 8, 36, 17), caption).aligned(Align::Center));
    band.add(Element::label(n.unit, px(2, y + kRow + 4, 36, 17), "单位").aligned(Align::Center));
    const double widths[4] = {100, 270, 100, 200};
    const QString titles[4] = {"单位名称", "联系电话", "联系地址", n.fourthCaption};
    // Row 1: name and telephone; row 2: address and the fourth cell.
    for (int row = 0; row < 2; ++row) {
        double x = 40;
        for (int c = 0; c < 2; ++c) {
            // The cell's place in the name arrays: row 1 with c = 0 gives 2, the address. The
            // widths alternate caption and value, so c picks the pair c * 2 and c * 2 + 1, the
            // same for both rows.
            const int i = row * 2 + c;
            cell(band, n.captions[i], x, y + row * kRow, widths[c * 2], titles[i], kRow, Align::Center);
            x += widths[c * 2];
            cell(band, n.values[i], x, y + row * kRow, widths[c * 2 + 1], {});
            x += widths[c * 2 + 1];
        }
    }
}

// The title heads the column, the field is the dataset column read for a line, and the name is
// that of the detail element.
struct LineColumn {
    const char* title;
    const char* field;
    const char* name;
    double width;
    bool figure = false; // prices, quantities and amounts print right-aligned
};
// In the order they print; the field names follow the design (QRDBText9 is the expiry).
const LineColumn kLineColumns[] = {
    {"商品编号", "商品编号", "QRDBText1", 80},   {"商品名称", "商品名称", "QRDBText2", 160},
    {"单位", "单位", "QRDBText3", 70},           {"规格型号", "规格型号", "QRDBText4", 100},
    {"产品批号", "产品批号", "QRDBText5", 70},   {"有效期至", "有效期至", "QRDBText9", 70},
    {"单价", "单价", "QRDBText6", 50, true},     {"数量", "数量", "QRDBText7", 50, true},
    {"总金额", "总金额", "QRDBText8", 60, true},
};

struct KindTexts {
    QString refusal;
    QString title;
    QString buyerCaption; // QRLabel6
    QString dueCaption;   // QRLabel20
    QString paidCaption;  // QRLabel21
    // True where the partner is a supplier. It puts the organisation in the buyer's block and also
    // sends the partner lookup to the supplier table.
    bool organisationBuys;
    // True where stored amounts and quantities are turned round before they print.
    bool isReturn;
};

// The tables are built once, on first use, and live until the program ends, so the returned
// reference can be kept.
const KindTexts& kindTexts(PrintedDocument kind) {
    static const KindTexts purchase{"供货商名称不能为空！", "采购进货单", "购货", "应付金额：",
                                    "实付金额：",           true,         false};
    static const KindTexts purchaseReturn{"供货商名称不能为空！", "采购退货单", "购货", "应付金额：",
                                          "实付金额：",           true,         true};
    static const KindTexts sale{"客户名称不能为空！", "商品销售单", "购货", "应收金额：",
                                "实收金额：",         false,        false};
    // The customer still fills the buyer's block on a return, but under the caption 退货, and the
    // amounts read 应付 and 实付 where a sale has 应收 and 实收.
    static const KindTexts customerReturn{"客户名称不能为空！", "顾客退货单", "退货", "应付金额：",
                                          "实付金额：",         false,        true};
    switch (kind) {
    case PrintedDocument::PurchaseReceipt:
        return purchase;
    case PrintedDocument::PurchaseReturn:
        return purchaseReturn;
    case PrintedDocument::Sale:
        return sale;
    case PrintedDocument::CustomerReturn:
        return customerReturn;
    }
    // The switch returns for each of the four enumerators; this gives a result for a value outside
    // them.
    return purchase;
}

struct Party {
    QString name, phone, address;
};

Party organisation(db::Connection& conn) {
    // One row is taken without an order. With no row the Party is empty and the organisation's
    // block prints blank.
    db::Statement st(conn, "select [用户名称],[联系电话],[联系地址] from [用户信息] limit 1");
    if (!st.next()) return {};
    return {st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
}

// The partner with the telephone and address of its row; empty when it has none.
Party partner(db::Connection& conn, PrintedDocument kind, const QString& name) {
    const bool supplier = kindTexts(kind).organisationBuys;
    db::Statement st(conn, supplier
                               ? "select [联系电话],[联系地址] from [供货商] where [供货商名称]=:name limit 1"
                               : "select [联系电话],[联系地址] from [客户] where [客户名称]=:name limit 1");
    st.bind({{"name", name}});
    // The name is kept even if no row matches: the block then shows the name with a blank
    // telephone and address.
    Party p{name, {}, {}};
    if (st.next()) {
        p.phone = st.value(0).toString();
        p.address = st.value(1).toString();
    }
    return p;
}

// What a printed document shows above and below its lines.
struct Header {
    PrintedDocument kind = PrintedDocument::PurchaseReceipt;
    QString number, warehouse, handler, date, partner, operatorName, note;
    // Amounts in the sign they print with. Whoever fills the header has already turned those of a
    // return.
    Decimal due, paid;
    QString debtLine;
};

// Gives one line at most: a debt wins, and a discount shows only when the debt is zero. With
// neither, the text is empty and the cell stays blank.
QString debtLine(const Decimal& debt, const Decimal& discount) {
    if (!debt.isZero()) return "此单欠款金额：" + debt.toString(4) + "元";
    if (!discount.isZero()) return "此单优惠金额：" + discount.toString(4) + "元";
    return {};
}

QString capitals(const Decimal& amount) {
    // AmountToChineseUpper() gives its result through the second argument; the wrapper lets fill()
    // use it inside an expression.
    QString text;
    AmountToChineseUpper(0, text, amount);
    return text;
}

// Kept apart from fill() because it needs nothing but the kind, so captions can be set when there
// is no header to fill from.
void fillCaptions(TcgjhreportForm& form, PrintedDocument kind) {
    const KindTexts& k = kindTexts(kind);
    form.setText("QRLabel1", k.title);
    form.setText("QRLabel6", k.buyerCaption);
    form.setText("QRLabel36", "销货");
    form.setText("QRLabel20", k.dueCaption);
    form.setText("QRLabel21", k.paidCaption);
}

void fill(TcgjhreportForm& form, db::Connection& conn, const Header& h) {
    const KindTexts& k = kindTexts(h.kind);
    fillCaptions(form, h.kind);

    const Party org = organisation(conn);
    const Party other = partner(conn, h.kind, h.partner);
    // Only these two references depend on the side; the labels below are then the same for all
    // kinds. On a sale the customer is the buyer and the organisation the seller, on a purchase
    // the reverse.
    const Party& buyer = k.organisationBuys ? org : other;
    const Party& seller = k.organisationBuys ? other : org;
    form.setText("QRLabel27", buyer.name);
    form.setText("QRLabel28", buyer.phone);
    form.setText("QRLabel29", buyer.address);
    form.setText("QRLabel59", seller.name);
    form.setText("QRLabel60", seller.phone);
    form.setText("QRLabel61", seller.address);
    // The debt line goes in the partner's block; the organisation's fourth cell stays empty.
    form.setText(k.organisationBuys ? "QRLabel62" : "QRLabel30", h.debtLine);
    // On a purchase the supplier is the seller, so the line stands in QRLabel62 and QRLabel30 is
    // cleared; on a sale the two change places.
    form.setText(k.organisationBuys ? "QRLabel30" : "QRLabel62", {});

    form.setText("QRLabel23", h.number);
    form.setText("QRLabel24", h.warehouse);
    form.setText("QRLabel25", h.handler);
    form.setText("QRLabel26", h.date);
    // The due and paid amounts print in capitals only; the figures on the page are the line
    // values, their sums and the debt line.
    form.setText("QRLabel31", capitals(h.due));
    form.setText("QRLabel32", capitals(h.paid));
    form.setText("QRLabel33", h.operatorName);
    form.setText("QRLabel40", h.note);
}

// The number of a number label "单号：CJ2601010001": what follows the colon, twelve characters.
QString numberOfLabel(const QString& label) {
    // In 单号：CJ2601010001 the colon is at 2, so the copy starts at 3. Without a full-width colon
    // the first twelve characters of the label are taken, and a label that ends with the colon
    // gives an empty number.
    const qsizetype colon = label.indexOf(QChar(u'：'));
    return label.mid(colon < 0 ? 0 : colon + 1, 12);
}

// Return documents store their amounts negated; the print shows them positive.
Decimal shown(const Header& h, const QVariant& stored) {
    // The sign is turned, not dropped: on a return -120 becomes 120, but a stored 120 would become
    // -120. Other kinds pass unchanged.
    const Decimal d = Decimal::fromVariant(stored);
    return kindTexts(h.kind).isReturn ? -d : d;
}

// The header from a row of a header table or list.
Header headerOfRow(PrintedDocument kind, const db::Dataset& row, const QString& partnerColumn) {
    Header h;
    // Set before the amounts, because shown() takes the sign from it.
    h.kind = kind;
    h.number = row.text("单据号");
    h.warehouse = row.text("仓库名称");
    h.handler = row.text("经办人");
    h.date = row.text("开单日期");
    h.partner = row.text(partnerColumn);
    h.operatorName = row.text("操作员");
    h.note = row.text("备注");
    // A list of sales may name the amounts from the customer's side.
    const bool receivable = row.fieldIndex("应付金额") < 0 && row.fieldIndex("应收金额") >= 0;
    // The receivable name is used only if 应付金额 is absent and 应收金额 present. That one test decides
    // both amounts, so a list has to rename both or neither.
    h.due = shown(h, row.value(receivable ? "应收金额" : "应付金额"));
    h.paid = shown(h, row.value(receivable ? "实收金额" : "实付金额"));
    // The signs are turned before the text is built, so a return's stored debt of -30 reads as 30.
    h.debtLine = debtLine(shown(h, row.value("欠款金额")), shown(h, row.value("优惠金额")));
    return h;
}

} // namespace

std::optional<PrintedDocument> printedDocumentOfNumber(const QString& number) {
    // Upper case lets a number typed as cj2601010001 count as CJ. An empty or one-letter number
    // gives a shorter prefix that matches none of the four.
    const QString prefix = number.left(2).toUpper();
    if (prefix == QLatin1String("CJ")) return PrintedDocument::PurchaseReceipt;
    if (prefix == QLatin1String("CT")) return PrintedDocument::PurchaseReturn;
    if (prefix == QLatin1String("XS")) return PrintedDocument::Sale;
    if (prefix == QLatin1String("XT")) return PrintedDocument::CustomerReturn;
    return std::nullopt;
}

TcgjhreportForm::TcgjhreportForm() {
    QuickRep1.page = report::PageSetup::a4(10);
    // The size is turned from 21 pixels at 96 dpi into points: 21 * 72 / 96 = 15.75.
    const report::Font titleFont{{}, 21 * 72.0 / 96.0, true};

    report::Band& t = QuickRep1.title;
    t.height = report::fromPixels(120);
    // This title lasts only until fillCaptions() sets the kind's own, and the same holds for the
    // texts of QRLabel6, QRLabel20, QRLabel21 and QRLabel36.
    t.add(Element::label("QRLabel1", px(0, 0, 718, 28), "采购进货单")
              .aligned(Align::Center)
              .withFont(titleFont));
    t.add(Element::line(px(281, 30, 156, 0)));
    t.add(Element::line(px(287, 33, 144, 0)));
    t.add(Element::label("QRLabel5", px(518, 36, 62, 16), "单    号："));
    t.add(Element::label("QRLabel23", px(580, 36, 138, 16), {}));
    t.add(Element::label("QRLabel2", px(0, 52, 64, 16), "仓库名称："));
    t.add(Element::label("QRLabel24", px(64, 52, 180, 16), {}));
    t.add(Element::label("QRLabel3", px(260, 52, 52, 16), "经办人："));
    t.add(Element::label("QRLabel25", px(312, 52, 190, 16), {}));
    t.add(Element::label("QRLabel4", px(518, 52, 64, 16), "开单日期："));
    t.add(Element::label("QRLabel26", px(582, 52, 136, 16), {}));
    // The block ends at 70 + 2 * 25 = 120, the full height of the band. The caption names follow
    // the printed order, so QRLabel10 over the telephone comes before QRLabel9 over the address.
    partyBlock(t, 70,
               {"QRLabel6",
                "QRLabel7",
                {"QRLabel8", "QRLabel10", "QRLabel9", "QRLabel11"},
                {"QRLabel27", "QRLabel28", "QRLabel29", "QRLabel30"},
                "单据说明"},
               "供货");

    QuickRep1.columnHeader.height = report::fromPixels(kRow);
    QuickRep1.detail.height = report::fromPixels(kRow);
    double x = 0;
    int head = 0;
    // Heading and line cell are made in one pass from the same x and width, so they cannot drift
    // apart. x runs through 0, 80, 240, 310 and so on up to 710.
    for (const LineColumn& c : kLineColumns) {
        cell(QuickRep1.columnHeader, QStringLiteral("Head%1").arg(++head), x, 0, c.width, c.title, kRow,
             Align::Center);
        // cell() writes fixed text, whereas this element reads a dataset field, so outline and
        // field are added here with the insets cell() uses.
        QuickRep1.detail.add(Element::shape(px(x, 0, c.width, kRow)));
        QuickRep1.detail.add(Element::field(c.name, px(x + 3, 8, c.width - 6, kRow - 8), c.field)
                                 .aligned(c.figure ? Align::Right : Align::Left));
        x += c.width;
    }

    report::Band& s = QuickRep1.summary;
    // Room for four rows of 25 pixels (totals, remark and the two of the seller's block) and, from
    // y = 108, the 17-pixel line with the amounts and the operator.
    s.height = report::fromPixels(132);
    // 240 covers the first two columns, 80 + 160, so the fillers start exactly under 单位.
    cell(s, "QRLabel12", 0, 0, 240, "汇总合计", kRow, Align::Center);
    x = 240;
    int filler = 0;
    for (const char* dashes : {"----", "--------", "----", "----", "----"}) {
        // The fillers stand under columns 2 to 6, 单位 to 单价, whose widths 70 + 100 + 70 + 70 + 50
        // bring x from 240 to 600. The width is read before filler is raised, so names count from
        // 1 while columns count from 2.
        const double w = kLineColumns[2 + filler].width;
        cell(s, QStringLiteral("QRLabelFill%1").arg(++filler), x, 0, w, dashes, kRow, Align::Center);
        x += w;
    }
    // The widths 50 and 60 repeat those of 数量 and 总金额 in kLineColumns and close the row at 710.
    // They do not follow the table by themselves.
    s.add(Element::shape(px(x, 0, 50, kRow)));
    // The sum reads the field the lines print, so it has whatever sign the lines dataset delivers.
    s.add(Element::sum("QRExpr1", px(x + 3, 8, 44, 17), "数量").aligned(Align::Right));
    x += 50;
    s.add(Element::shape(px(x, 0, 60, kRow)));
    s.add(Element::sum("QRExpr2", px(x + 3, 8, 54, 17), "总金额").aligned(Align::Right));

    s.add(Element::shape(px(0, kRow, 710, kRow)));
    s.add(Element::label("QRLabel39", px(2, kRow + 8, 60, 17), "备    注"));
    s.add(Element::label("QRLabel40", px(70, kRow + 8, 636, 17), {}));

    partyBlock(s, 2 * kRow,
               {"QRLabel36",
                "QRLabel49",
                {"QRLabel50", "QRLabel51", "QRLabel52", "QRLabel53"},
                {"QRLabel59", "QRLabel60", "QRLabel61", "QRLabel62"},
                "单位说明"},
               "销货");

    const double y = 4 * kRow + 8;
    s.add(Element::label("QRLabel20", px(0, y, 66, 17), "应付金额："));
    s.add(Element::label("QRLabel31", px(66, y, 234, 17), {}));
    s.add(Element::label("QRLabel21", px(300, y, 66, 17), "实付金额："));
    s.add(Element::label("QRLabel32", px(366, y, 234, 17), {}));
    s.add(Element::label("QRLabel22", px(600, y, 52, 17), "操作员："));
    s.add(Element::label("QRLabel33", px(652, y, 66, 17), {}));
}

void TcgjhreportForm::setText(const QString& label, const QString& text) {
    QuickRep1.element(label).text = text;
}

QString TcgjhreportForm::text(const QString& label) const {
    return QuickRep1.element(label).text;
}

report::LaidOutReport TcgjhreportForm::layout(const db::Dataset* lines) {
    // The dataset is attached only while the report is laid out, so the form holds no pointer to
    // one that its caller may then close or destroy.
    QuickRep1.dataset = lines;
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    QuickRep1.dataset = nullptr;
    return laidOut;
}

report::LaidOutReport LayoutDocumentReport(const OpenDocument& document) {
    const QString partnerName = document.partner.trimmed();
    if (partnerName.isEmpty()) {
        // The focus has to move first, since refuse() does not return and nothing below runs
        // without a partner.
        if (document.partnerBox) document.partnerBox->setFocus();
        ui::refuse(kindTexts(document.kind).refusal);
    }
    Header h;
    h.kind = document.kind;
    h.number = numberOfLabel(document.numberLabel);
    h.warehouse = document.warehouse.trimmed();
    h.handler = document.handler.trimmed();
    h.date = document.date;
    h.partner = partnerName;
    // The boxes already show a return's amounts as positive; passing them through shown() would
    // make them negative. The debt line stays empty, as an open document carries neither debt nor
    // discount.
    h.due = document.due;
    h.paid = document.paid;
    h.operatorName = session().OperatorName;
    h.note = document.note.trimmed();
    TcgjhreportForm form;
    fill(form, kelbDM().mainADOC, h);
    return form.layout(document.lines);
}

report::LaidOutReport LayoutDocumentReport(PrintedDocument kind, const QString& number) {
    db::Connection& conn = kelbDM().mainADOC;
    TcgjhreportForm form;
    db::Dataset header(conn, "ADOQ_djhzdjh", "select * from [单据汇总] where [单据号]=:djh");
    header.setParam("djh", number);
    header.open();
    if (!header.isEmpty()) {
        // The partner is read from 客户名称 for all kinds, so for purchases that column of 单据汇总
        // supplies the supplier's name.
        fill(form, conn, headerOfRow(kind, header, "客户名称"));
    } else {
        fillCaptions(form, kind); // no header: the kind's captions over whatever lines the number has
    }
    // For returns the query itself turns quantity and amount, so lines and sums agree: -3 at 5
    // with -15 prints as 3, 5 and 15. The price is left as stored, and the aliases keep the field
    // names the layout looks for.
    const bool negated = kindTexts(kind).isReturn;
    db::Dataset lines(conn, negated ? "ADOQ_djmxdjh2" : "ADOQ_djmxdjh1",
                      negated
                          ? "select [商品编号],[商品名称],[规格型号],[单位],[产品批号],[有效期至],[单价],"
                            "(-[数量]) as [数量],(-[总金额]) as [总金额] from [单据明细] where [单据号]=:djh "
                            "order by [编号]"
                          : "select * from [单据明细] where [单据号]=:djh order by [编号]");
    lines.setParam("djh", number);
    lines.open();
    // Both datasets are local, so the layout has to be finished before this function returns.
    return form.layout(&lines);
}

std::optional<report::LaidOutReport> LayoutDocumentReport(const ListedDocument& document) {
    const db::Dataset* list = document.list;
    // The order matters: the pointer is tested before it is used, and the row is read only once
    // the list is known to be open with a current row.
    if (!list || !list->isOpen() || list->isEmpty() || list->currentRow() < 0) return std::nullopt;
    if (list->text("单据号").isEmpty()) return std::nullopt;
    TcgjhreportForm form;
    fill(form, kelbDM().mainADOC, headerOfRow(document.kind, *list, document.partnerColumn));
    // Only the header's amounts are turned for a return; the lines print in the sign their own
    // query gives them.
    return form.layout(document.lines);
}

report::TDorpPreview* PrintDocumentReport(const OpenDocument& document) {
    // With an empty partner the layout call does not return, so no preview window is opened.
    return report::ShowReportPreview(LayoutDocumentReport(document));
}

report::TDorpPreview* PrintDocumentReport(PrintedDocument kind, const QString& number) {
    if (number.isEmpty()) return nullptr;
    return report::ShowReportPreview(LayoutDocumentReport(kind, number));
}

report::TDorpPreview* PrintDocumentReport(const QString& number) {
    const std::optional<PrintedDocument> kind = printedDocumentOfNumber(number);
    if (!kind) return nullptr;
    return PrintDocumentReport(*kind, number);
}

report::TDorpPreview* PrintDocumentReport(const ListedDocument& document) {
    std::optional<report::LaidOutReport> laidOut = LayoutDocumentReport(document);
    if (!laidOut) return nullptr;
    return report::ShowReportPreview(std::move(*laidOut));
}

} // namespace kelb
