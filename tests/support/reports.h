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
