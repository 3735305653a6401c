/*
 * Builds report elements as plain values and finds them by name across a report's bands. The
 * factories fill in what their kind needs through two shared helpers and leave the rest at the
 * struct's defaults. The modifiers return changed copies, so calls can be chained before an
 * element is added to a band. Lookups return references into the bands' vectors, so adding another
 * element to the same band can invalidate them.
 */
#include "platform/report/definition.h"

#include <stdexcept>

namespace kelb::report {

namespace {
Element make(ElementKind kind, const QString& name, const QRectF& rect) {
    Element e;
    e.kind = kind;
    e.name = name;
    e.rect = rect;
    return e;
}
Element expression(Function fn, const QString& name, const QRectF& rect, const QString& text) {
    Element e = make(ElementKind::Expression, name, rect);
    e.function = fn;
    e.text = text;
    return e;
}
} // namespace

Element Element::label(const QString& name, const QRectF& rect, const QString& text) {
    Element e = make(ElementKind::Label, name, rect);
    e.text = text;
    return e;
}

Element Element::field(const QString& name, const QRectF& rect, const QString& column, const Format& format) {
    Element e = make(ElementKind::DataField, name, rect);
    e.column = column;
    e.format = format;
    return e;
}

Element Element::sum(const QString& name, const QRectF& rect, const QString& column, const Format& format) {
    Element e = expression(Function::Sum, name, rect, {});
    e.column = column;
    e.format = format;
    return e;
}

Element Element::count(const QString& name, const QRectF& rect) {
    return expression(Function::Count, name, rect, {});
}

Element Element::pageNumber(const QString& name, const QRectF& rect, const QString& text) {
    return expression(Function::PageNumber, name, rect, text);
}

Element Element::pageCount(const QString& name, const QRectF& rect, const QString& text) {
    return expression(Function::PageCount, name, rect, text);
}

Element Element::printTime(const QString& name, const QRectF& rect, const Format& format) {
    Element e = expression(Function::PrintTime, name, rect, {});
    e.format = format;
    return e;
}

// Without a name, a rule is not reachable by a lookup of its own; an empty name finds the first
// unnamed element.
Element Element::line(const QRectF& rect, double penMm) {
    Element e = make(ElementKind::Line, {}, rect);
    e.penMm = penMm;
    return e;
}

Element Element::shape(const QRectF& rect, double penMm) {
    Element e = make(ElementKind::Shape, {}, rect);
    e.penMm = penMm;
    return e;
}

Element Element::image(const QString& name, const QRectF& rect, const QImage& picture) {
    Element e = make(ElementKind::Picture, name, rect);
    e.picture = picture;
    return e;
}

Element Element::framed(Sides sides) const {
    Element e = *this;
    e.frame = sides;
    return e;
}

// Both alignments are replaced: leaving out `v` puts an element that was centred vertically back
// to the top.
Element Element::aligned(Align h, VAlign v) const {
    Element e = *this;
    e.align = h;
    e.valign = v;
    return e;
}

Element Element::withFont(const Font& f) const {
    Element e = *this;
    e.font = f;
    return e;
}

// Also the way to give a count its template, since count() takes no text: withText("%1 rows").
Element Element::withText(const QString& t) const {
    Element e = *this;
    e.text = t;
    return e;
}

// The first match wins, so a duplicate name hides the later element. The fixed bands are searched
// before the groups, and each group's header before its footer.
const Element& Report::element(const QString& name) const {
    auto find = [&](const Band& band) -> const Element* {
        for (const Element& e : band.elements)
            if (e.name == name) return &e;
        return nullptr;
    };
    for (const Band* band : {&title, &pageHeader, &columnHeader, &detail, &summary, &pageFooter})
        if (const Element* e = find(*band)) return *e;
    for (const Group& g : groups) {
        if (const Element* e = find(g.header)) return *e;
        if (const Element* e = find(g.footer)) return *e;
    }
    throw std::out_of_range("report has no element " + name.toStdString());
}

Element& Report::element(const QString& name) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting the const away is valid because the report is not const here.
    return const_cast<Element&>(std::as_const(*this).element(name));
}

} // namespace kelb::report
