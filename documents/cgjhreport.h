#pragma once
// The printed goods document: one layout for purchase receipts, purchase returns, sales and customer
// returns, filled from an open document form, from a stored document found by its number, or from the
// current row of a list of pending orders. Each print starts from a fresh layout.
#include "platform/core/decimal.h"
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QString>
#include <optional>

class QWidget;

namespace kelb::db {
class Dataset;
}
namespace kelb::report {
class TDorpPreview;
}

namespace kelb {

enum class PrintedDocument { PurchaseReceipt, PurchaseReturn, Sale, CustomerReturn };

// The kind of a document number's first two letters: "CJ", "CT", "XS", "XT"; nullopt for any other.
std::optional<PrintedDocument> printedDocumentOfNumber(const QString& number);

// The layout. Labels keep their design names (QRLabel1 title, QRLabel23 number, QRLabel31/32 capitals,
// QRLabel30/62 the debt lines, ...); the nine line fields QRDBText1 to QRDBText9 read 商品编号, 商品名称,
// 单位, 规格型号, 产品批号, 单价, 数量, 总金额 and 有效期至 of the lines dataset (a missing column prints
// empty). The layout shows what it is given and computes nothing but the two sums of the lines.
class TcgjhreportForm {
public:
    TcgjhreportForm();

    report::Report QuickRep1;

    void setText(const QString& label, const QString& text);
    QString text(const QString& label) const;

    // The report and its fields over the lines' visible rows (none when null or closed).
    report::LaidOutReport layout(const db::Dataset* lines);
};

// The document being entered in a document form.
struct OpenDocument {
    PrintedDocument kind = PrintedDocument::PurchaseReceipt;
    QString partner{};             // the supplier or customer box (trimmed here)
    QWidget* partnerBox = nullptr; // takes the focus when the partner is empty
    QString numberLabel{};         // the number label's text, "单号：" followed by the number
    QString warehouse{};           // trimmed here
    QString handler{};             // trimmed here
    QString date{};                // the date box's text
    Decimal due{};                 // the amount boxes as shown (positive for returns)
    Decimal paid{};
    QString note{};                     // trimmed here
    const db::Dataset* lines = nullptr; // the work table
};

// A pending order printed from its list: the values of the list's current row (单据号, the partner under
// partnerColumn, 仓库名称, 经办人, 开单日期, 应付金额, 实付金额, 欠款金额, 优惠金额, 操作员, 备注; a list of
// sales may name the first two amounts 应收金额 and 实收金额) and the list's lines query.
struct ListedDocument {
    PrintedDocument kind = PrintedDocument::PurchaseReceipt;
    const db::Dataset* list = nullptr;
    QString partnerColumn{};
    const db::Dataset* lines = nullptr;
};

// The layouts, without a window, over the data module's connection.
// An empty partner shows the kind's refusal ("供货商名称不能为空！" / "客户名称不能为空！"), focuses the box
// and ends the handler (ui::Abort).
report::LaidOutReport LayoutDocumentReport(const OpenDocument& document);
// The stored header and its lines re-read by number (returns with quantities, amounts, debt, discount and
// capitals shown positive). A number without a header prints an empty document.
report::LaidOutReport LayoutDocumentReport(PrintedDocument kind, const QString& number);
// Nothing (nullopt) when the list is closed or empty or its current row has no number.
std::optional<report::LaidOutReport> LayoutDocumentReport(const ListedDocument& document);

// The same in a new print preview; null when nothing was printed.
report::TDorpPreview* PrintDocumentReport(const OpenDocument& document);
// An empty number prints nothing.
report::TDorpPreview* PrintDocumentReport(PrintedDocument kind, const QString& number);
// The kind taken from the number's first two letters; an empty number or another prefix prints nothing.
report::TDorpPreview* PrintDocumentReport(const QString& number);
report::TDorpPreview* PrintDocumentReport(const ListedDocument& document);

} // namespace kelb
