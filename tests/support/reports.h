#pragma once
// Reading what a print laid out: the texts of one element over all pages, and the previews on screen.
#include "platform/report/dorppreview.h"

#include <QApplication>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace kelb::test {

// The texts laid out from the named element over all pages, in print order.
inline QStringList allTexts(const report::LaidOutReport& r, const QString& name) {
    QStringList out;
    for (const report::Page& p : r.pages)
        out << p.texts(name);
    return out;
}

// The outlined cell (a shape of the item's band) that holds the item, or null.
inline const report::PageItem* cellOf(const report::Page& page, const report::PageItem& item) {
    for (const report::PageItem& s : page.items)
        if (s.kind == report::ItemKind::Shape && s.band == item.band && s.rect.contains(item.rect.center()))
            return &s;
    return nullptr;
}

// Whether the named item of the page sits in an outlined cell that spans exactly from the left edge of the
// head `firstHead` to the right edge of the head `lastHead`.
inline ::testing::AssertionResult inCellUnder(const report::Page& page, const QString& name,
                                              const QString& firstHead, const QString& lastHead) {
    const report::PageItem* item = page.find(name);
    const report::PageItem* first = page.find(firstHead);
    const report::PageItem* last = page.find(lastHead);
    if (!item || !first || !last) return ::testing::AssertionFailure() << "missing " << name.toStdString();
    const report::PageItem* cell = cellOf(page, *item);
    if (!cell) return ::testing::AssertionFailure() << name.toStdString() << " is not outlined";
    if (qAbs(cell->rect.left() - first->rect.left()) > 0.01 ||
        qAbs(cell->rect.right() - last->rect.right()) > 0.01)
        return ::testing::AssertionFailure()
               << name.toStdString() << " cell " << cell->rect.left() << ".." << cell->rect.right()
               << " not under " << first->rect.left() << ".." << last->rect.right();
    return ::testing::AssertionSuccess();
}

// Every text of the page's detail band sits in an outlined cell.
inline ::testing::AssertionResult detailCellsOutlined(const report::Page& page) {
    int texts = 0;
    for (const report::PageItem& i : page.items) {
        if (i.band != report::BandKind::Detail || i.kind != report::ItemKind::Text) continue;
        ++texts;
        if (!cellOf(page, i)) return ::testing::AssertionFailure() << i.name.toStdString() << " not outlined";
    }
    if (texts == 0) return ::testing::AssertionFailure() << "no detail rows";
    return ::testing::AssertionSuccess();
}

inline std::vector<report::TDorpPreview*> visiblePreviews() {
    std::vector<report::TDorpPreview*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::TDorpPreview*>(w); p && p->isVisible()) out.push_back(p);
    return out;
}

// The one preview the action opened (the previews already shown are closed first); null when it opened
// none or more than one.
inline report::TDorpPreview* previewAfter(const std::function<void()>& action) {
    for (report::TDorpPreview* p : visiblePreviews())
        p->close();
    action();
    const std::vector<report::TDorpPreview*> shown = visiblePreviews();
    return shown.size() == 1 ? shown.front() : nullptr;
}

// The report of the last preview on screen, which is closed; fails the test when none is shown.
inline report::LaidOutReport takePreview() {
    report::TDorpPreview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::TDorpPreview*>(w); p && p->isVisible()) preview = p;
    EXPECT_TRUE(preview);
    if (!preview) return {};
    report::LaidOutReport laidOut = preview->report();
    preview->close();
    return laidOut;
}

// The reports of the preview windows on screen, which are closed.
inline std::vector<report::LaidOutReport> takePreviews() {
    std::vector<report::LaidOutReport> out;
    for (report::TDorpPreview* p : visiblePreviews()) {
        out.push_back(p->report());
        p->close();
    }
    QApplication::processEvents();
    return out;
}

} // namespace kelb::test
