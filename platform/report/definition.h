#pragma once
// A banded report: the page, the bands and their elements. Positions and sizes are in millimetres; an
// element's rectangle is relative to the top-left corner of its band, whose left edge is the left margin.
#include "platform/report/format.h"

#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace kelb::db {
class Dataset;
}

namespace kelb::report {

// Layouts given in pixels at 96 dpi convert with this.
constexpr double fromPixels(double pixels) {
    return pixels * 25.4 / 96.0;
}

struct PageSetup {
    QSizeF size{210, 297};
    QMarginsF margins{10, 10, 10, 10};

    static PageSetup a4(double margin = 10) { return {{210, 297}, {margin, margin, margin, margin}}; }
    static PageSetup a4Landscape(double margin = 10) {
        return {{297, 210}, {margin, margin, margin, margin}};
    }
    static PageSetup custom(double widthMm, double heightMm, double margin) {
        return {{widthMm, heightMm}, {margin, margin, margin, margin}};
    }
    // The printable area inside the margins, in page coordinates.
    QRectF contentRect() const {
        return QRectF(QPointF(margins.left(), margins.top()),
                      QPointF(size.width() - margins.right(), size.height() - margins.bottom()));
    }
};

struct Font {
    QString family; // empty: the report's family
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
};

enum class Align { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// Which sides of an element's rectangle are outlined.
struct Sides {
    bool left = false, top = false, right = false, bottom = false;
    static Sides all() { return {true, true, true, true}; }
    bool any() const { return left || top || right || bottom; }
};

enum class ElementKind { Label, DataField, Expression, Line, Shape, Picture };

// What an expression computes. Sum and Count run over the rows of the band's scope: the whole report in
// the title and summary, the group in a group header or footer, the page in the page header, column header
// and page footer, and the rows printed so far in the detail band (a running total or row number).
enum class Function { Sum, Count, PageNumber, PageCount, PrintTime };

struct Element {
    ElementKind kind = ElementKind::Label;
    QString name;   // for lookups (e.g. "QRLabel1"); may be empty
    QRectF rect;    // mm, relative to the band
    QString text;   // a label's text; for fields and expressions a template where %1 stands for the value
    QString column; // data field and sum: the dataset column
    Function function = Function::Sum;
    Format format;
    std::optional<Font> font; // the report's font when empty
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    Sides frame;
    double penMm = 0.2; // lines, shapes and frames
    QImage picture;

    static Element label(const QString& name, const QRectF& rect, const QString& text);
    static Element field(const QString& name, const QRectF& rect, const QString& column,
                         const Format& format = Format::plain());
    static Element sum(const QString& name, const QRectF& rect, const QString& column,
                       const Format& format = Format::plain());
    static Element count(const QString& name, const QRectF& rect);
    static Element pageNumber(const QString& name, const QRectF& rect,
                              const QString& text = QStringLiteral("%1"));
    static Element pageCount(const QString& name, const QRectF& rect,
                             const QString& text = QStringLiteral("%1"));
    static Element printTime(const QString& name, const QRectF& rect,
                             const Format& format = Format::date(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // From the rectangle's top-left to its bottom-right corner: a zero height gives a horizontal rule.
    static Element line(const QRectF& rect, double penMm = 0.2);
    static Element shape(const QRectF& rect, double penMm = 0.2);
    static Element image(const QString& name, const QRectF& rect, const QImage& picture);

    Element framed(Sides sides = Sides::all()) const;
    Element aligned(Align h, VAlign v = VAlign::Top) const;
    Element withFont(const Font& f) const;
    Element withText(const QString& t) const;
};

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    Detail,
    GroupHeader,
    GroupFooter,
    Summary,
    PageFooter
};

// A band prints when it has a height.
struct Band {
    double height = 0;
    std::vector<Element> elements;

    bool present() const { return height > 0; }
    Band& add(Element e) {
        elements.push_back(std::move(e));
        return *this;
    }
};

// A group breaks on a change of its column's value; its header prints before its first row and its
// footer after its last.
struct Group {
    QString column;
    Band header;
    Band footer;
};

// Order on a page: page header, title (page 1), column header, then groups and detail rows, the summary
// after the last row, and the page footer at the bottom of every page.
class Report {
public:
    PageSetup page;
    Font font{QStringLiteral("宋体"), 9};
    // The name of its print jobs; empty: the heading of the title band.
    QString documentName;
    Band title, pageHeader, columnHeader, detail, summary, pageFooter;
    std::vector<Group> groups; // outermost first
    // The rows to print: the dataset's visible rows in their order; none when null or closed.
    const db::Dataset* dataset = nullptr;

    // The element of that name in any band; throws std::out_of_range when there is none.
    Element& element(const QString& name);
    const Element& element(const QString& name) const;
};

} // namespace kelb::report
