#include "documents/listlayout.h"

#include "platform/core/clock.h"
#include "platform/db/dataset.h"
#include "platform/report/dorppreview.h"

#include <stdexcept>

namespace kelb::documents {

namespace {
std::vector<reference::ReportColumn> reportColumns(const std::vector<ListLayoutColumn>& columns) {
    std::vector<reference::ReportColumn> out;
    for (const ListLayoutColumn& c : columns)
        out.push_back({c.title, c.field, report::fromPixels(c.widthPx), c.summed || c.figure});
    return out;
}
} // namespace

ListLayout::ListLayout(const QString& title, const std::vector<ListLayoutColumn>& columns,
                       const QString& countLabel, double sideMarginMm)
    : ListReport(title, reportColumns(columns), true), m_countLabel(countLabel) {
    using report::Align;
    using report::Element;
    report::Report& r = QuickRep1;
    r.page.margins.setLeft(sideMarginMm);
    r.page.margins.setRight(sideMarginMm);
    const double width = r.page.size.width() - 2 * sideMarginMm;
    r.element("QRLabel1").rect.setWidth(width);
    report::Element& time = r.element("QRLabelTime");
    time.name = "QRLabel3";
    time.rect = {width - 100, time.rect.top(), 100, time.rect.height()};
    r.title.add(Element::label("QRLabel2", {0, time.rect.top(), width - 100, time.rect.height()}, {}));
    r.element("QRLabelCount").name = countLabel;

    r.summary.elements.front().rect.setWidth(width); // the rule over the summary
    double x = 0;
    int n = 0;
    for (const ListLayoutColumn& c : columns) {
        const double w = report::fromPixels(c.widthPx);
        report::Element& field = r.element("Field_" + c.field);
        field.name = QStringLiteral("QRDBText%1").arg(++n);
        // A twelve-character document number fits its 80-pixel column at 8 points.
        field.font = report::Font{{}, 8};
        m_headNames.push_back("Head_" + c.field);
        if (c.summed)
            r.summary.add(
                Element::sum("Sum_" + c.field, {x + 0.5, 3, w - 2, 6}, c.field).aligned(Align::Right));
        x += w;
    }
}

report::Element& ListLayout::fieldElement(int n) {
    if (n < 1 || n > int(m_headNames.size())) throw std::out_of_range("no such column");
    return QuickRep1.element(QStringLiteral("QRDBText%1").arg(n));
}

report::Element& ListLayout::headElement(int n) {
    if (n < 1 || n > int(m_headNames.size())) throw std::out_of_range("no such column");
    return QuickRep1.element(m_headNames[size_t(n - 1)]);
}

void ListLayout::nameHead(int n, const QString& name) {
    headElement(n).name = name;
    m_headNames[size_t(n - 1)] = name;
}

void ListLayout::setFields(const QStringList& columns) {
    for (int i = 0; i < columns.size(); ++i)
        fieldElement(i + 1).column = columns[i];
}

report::LaidOutReport ListLayout::layout(const db::Dataset& rows, const reference::ReportRange* range) {
    QuickRep1.element("QRLabel3").text = "打印时间：" + clock::now().toString("yyyy-MM-dd hh:mm:ss") + "    ";
    QuickRep1.element("QRLabel2").text =
        range ? rangeCaption + range->from + range->separator + range->to : QString();
    QuickRep1.element(m_countLabel).text =
        QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    QuickRep1.dataset = &rows;
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    QuickRep1.dataset = nullptr;
    return laidOut;
}

report::TDorpPreview* ListLayout::preview(const db::Dataset& rows, const reference::ReportRange* range) {
    return report::ShowReportPreview(layout(rows, range));
}

} // namespace kelb::documents
