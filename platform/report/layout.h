#pragma once
// The layout step: a report definition and its rows become pages of positioned items. No widgets; the
// renderers draw these pages and tests read them. Every call starts from the definition as it is now, so
// nothing of an earlier layout survives into the next.
#include "platform/report/definition.h"

#include <QStringList>

namespace kelb::report {

enum class ItemKind { Text, Line, Shape, Picture };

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
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
};

// Lays out the report over its dataset's visible rows. The print time is kelb::clock::now().
// Always gives at least one page (title, headers and summary print also without rows).
LaidOutReport layoutReport(const Report& report);

} // namespace kelb::report
