#pragma once
// The layout step: a report definition and its rows become pages of positioned items. No widgets; the
// renderers draw these pages and tests read them. Every call starts from the definition as it is now, so
// nothing of an earlier layout survives into the next.
#include "platform/report/definition.h"

#include <QStringList>

namespace kelb::report {

enum class ItemKind { Text, Line, Shape, Picture };

// Framed text keeps this far off its frame on each side.
constexpr double kTextInsetMm = 0.5;

struct PageItem {
    ItemKind kind = ItemKind::Text;
    BandKind band = BandKind::Detail;
    QString name; // the element's name
    QRectF rect;  // mm, page coordinates
    QString text;
    Font font; // the element's font, or the report's
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    Sides frame;
    double penMm = 0.2;
    QImage picture;
    // A printed figure (a numeric field, a sum, a count, a page number) is never cut: where it is wider
    // than its cell, the layout sets its font smaller, and the renderer shrinks it further rather than elide.
    bool figure = false;

    // The width the text may take, in mm: the rectangle less the inset from a frame.
    double textRoomMm() const { return rect.width() - (frame.any() ? 2 * kTextInsetMm : 0); }
};

struct Page {
    int number = 0; // 1-based
    std::vector<PageItem> items;

    // Texts of the page's text items in order, optionally only of one band.
    QStringList texts() const;
    QStringList texts(BandKind band) const;
    // Texts of the items laid out from the element of that name.
    QStringList texts(const QString& name) const;
    // The first item of that name, or null.
    const PageItem* find(const QString& name) const;
};

struct LaidOutReport {
    PageSetup page;
    QString documentName; // the report's title: the name of its print jobs and PDF files
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
};

// Lays out the report over its dataset's visible rows. The print time is kelb::clock::now().
// Always gives at least one page (title, headers and summary print also without rows). The document name is
// the report's own, or else the text of the largest label of its title band (its heading).
LaidOutReport layoutReport(const Report& report);

} // namespace kelb::report
