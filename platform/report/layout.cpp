/*
 * Walks the dataset's rows once and turns the report's bands into positioned items, page by page.
 * run() decides which groups close and open at each row, place() starts a new page when a band
 * does not fit, and put() emits the band's items. Texts that depend on a page's rows or on the
 * page count are left empty and noted as Deferred; finishPage() fills the first kind and the end
 * of run() the second. Figures are fitted to their cells last, because their texts must be final
 * by then.
 */
#include "platform/report/layout.h"

#include "platform/core/clock.h"
#include "platform/core/decimal.h"
#include "platform/db/dataset.h"
#include "platform/report/render.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <optional>

namespace kelb::report {

namespace {

constexpr double kEpsilon = 1e-6; // band heights converted from pixels do not add up exactly

ItemKind itemKind(ElementKind k) {
    switch (k) {
    case ElementKind::Line:
        return ItemKind::Line;
    case ElementKind::Shape:
        return ItemKind::Shape;
    case ElementKind::Picture:
        return ItemKind::Picture;
    default:
        return ItemKind::Text;
    }
}

QString applyTemplate(const QString& templ, const QString& value) {
    if (templ.isEmpty()) return value;
    QString out = templ;
    return out.replace(QStringLiteral("%1"), value);
}

QString formatDecimal(const Decimal& d, const Format& f) {
    return f.kind == Format::Kind::Fixed ? d.toString(f.decimals) : d.toString();
}

// Figures are measured at a printer's resolution, where hinting barely changes a width; the fit keeps a
// little room for the coarser screen.
constexpr double kMeasureDotsPerMm = 600 / 25.4;
constexpr double kFitMargin = 0.97;
constexpr double kSmallestPointSize = 1;

// A font's measure of figures: a text of digits and signs is at most its length times the widest of them,
// so that most figures of a long list need no shaping to be known to fit.
struct FigureMetrics {
    explicit FigureMetrics(const QFont& font) : metrics(font) {
        for (QChar c : QStringLiteral("0123456789.,-+%"))
            widestFigure = std::max(widestFigure, metrics.horizontalAdvance(c));
    }
    double width(const QString& text) const {
        const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.isDigit() || c == '.' || c == ',' || c == '-' || c == '+' || c == '%';
        });
        return plain ? text.size() * widestFigure : metrics.horizontalAdvance(text);
    }
    QFontMetricsF metrics;
    double widestFigure = 0;
};

bool sameFont(const Font& a, const Font& b) {
    return a.pointSize == b.pointSize && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
}

// Sets the font of every figure wider than its cell small enough for the figure to fit.
void fitFigures(std::vector<Page>& pages) {
    std::vector<std::pair<Font, FigureMetrics>> metricsOf; // per font; a report has few
    for (Page& page : pages)
        for (PageItem& item : page.items) {
            // An empty text has no width to fit, and text that is not a figure keeps its font,
            // since the renderer elides it.
            if (!item.figure || item.text.isEmpty()) continue;
            const Font& f = item.font;
            auto it = std::find_if(metricsOf.begin(), metricsOf.end(),
                                   [&](const auto& m) { return sameFont(m.first, f); });
            // The cache keeps its own copy of the font, so shrinking the item's font below does
            // not change the key that later items look up.
            if (it == metricsOf.end())
                it = metricsOf.emplace(metricsOf.end(), f, FigureMetrics(deviceFont(f, kMeasureDotsPerMm)));
            const FigureMetrics& m = it->second;
            const double room = item.textRoomMm();
            // The cheap upper bound settles most figures; only those it cannot clear are measured
            // exactly. A cell without room is left alone, because scaling by it would give a zero
            // or negative size.
            if (room <= 0 || m.width(item.text) / kMeasureDotsPerMm <= room) continue;
            const double width = m.metrics.horizontalAdvance(item.text) / kMeasureDotsPerMm;
            if (width <= room) continue;
            // A 10 pt figure 25 mm wide in a 20 mm cell gets 10 × 20 / 25 × 0.97 = 7.76 pt.
            item.font.pointSize = std::max(kSmallestPointSize, f.pointSize * room / width * kFitMargin);
        }
}

// The comparison is strict, so of several labels with the same largest size the first one wins.
// Blank labels do not count, and without any other label the result is empty.
QString headingOf(const Report& report) {
    const Element* heading = nullptr;
    for (const Element& e : report.title.elements)
        if (e.kind == ElementKind::Label && !e.text.trimmed().isEmpty() &&
            (!heading ||
             e.font.value_or(report.font).pointSize > heading->font.value_or(report.font).pointSize))
            heading = &e;
    return heading ? heading->text.trimmed() : QString();
}

// Rows [from, to) of the dataset's visible rows.
struct Scope {
    int from = 0;
    int to = 0;
};

class Layouter {
public:
    explicit Layouter(const Report& report)
        : m_report(report), m_area(report.page.contentRect()), m_printTime(clock::now()) {
        const db::Dataset* ds = report.dataset;
        // A missing or closed dataset counts as no rows, which still gives a page with title,
        // headers and summary.
        m_rows = ds && ds->isOpen() ? ds->recordCount() : 0;
        // The footer's height is taken off the bottom of every page beforehand, so the bands above
        // it stop at this line.
        m_footerTop = m_area.bottom() - (report.pageFooter.present() ? report.pageFooter.height : 0);
        m_out.page = report.page;
        m_out.documentName = report.documentName.isEmpty() ? headingOf(report) : report.documentName;
    }

    LaidOutReport run() {
        const int levels = int(m_report.groups.size());
        std::vector<int> groupStart(levels, 0);
        // The first page opens before any row is looked at, so place() and put() can rely on a
        // current page even when there are no rows.
        newPage(0);
        for (int r = 0; r < m_rows; ++r) {
            // The outermost level whose column changed. All levels inside it restart too, even
            // where their own value stays the same: with two levels, a change at level 0 closes
            // and reopens both.
            int firstBreak = levels;
            for (int l = 0; l < levels; ++l)
                if (r == 0 || changes(l, r)) {
                    firstBreak = l;
                    break;
                }
            // Groups close from the innermost outwards and open from the outermost inwards, so
            // their bands nest. The footers come first because they still need the old groupStart.
            if (r > 0)
                for (int l = levels - 1; l >= firstBreak; --l)
                    groupFooter(l, groupStart[l], r);
            for (int l = firstBreak; l < levels; ++l) {
                groupStart[l] = r;
                // A group header may show the sum or count of its group before those rows are laid
                // out, so the end of the group is looked up ahead.
                place(m_report.groups[l].header, BandKind::GroupHeader, r, Scope{r, groupEnd(l, r)});
            }
            // The scope runs from the first row to this one, which makes a sum in the detail band
            // a running total: on the third row it adds rows 0 to 2.
            place(m_report.detail, BandKind::Detail, r, Scope{0, r + 1});
            // Noted only after place(), which may have started a new page and reset the range.
            // Noted earlier, the row would count towards the page before.
            if (m_pageFrom < 0) m_pageFrom = r;
            m_pageTo = r + 1;
        }
        if (m_rows > 0)
            for (int l = levels - 1; l >= 0; --l)
                groupFooter(l, groupStart[l], m_rows);
        // Without rows the row is -1, for which value() gives an empty value, so data fields in
        // the summary print blank.
        place(m_report.summary, BandKind::Summary, m_rows - 1, Scope{0, m_rows});
        // The last page has no successor whose newPage() would finish it. This has to follow the
        // summary, which may itself move to a new page.
        finishPage();
        const QString total = QString::number(m_out.pageCount());
        for (const Deferred& d : m_pageCounts)
            m_out.pages[d.page].items[d.item].text = applyTemplate(d.element->text, total);
        fitFigures(m_out.pages);
        // Moves the result out of the member, so a Layouter can run only once.
        return std::move(m_out);
    }

private:
    // Holds indexes rather than pointers to the item, because the vectors of pages and items still
    // grow and may move their contents.
    struct Deferred {
        int page;
        size_t item;
        const Element* element;
    };

    // An unknown name is cached as -1 as well, so each name is looked up in the dataset once.
    int column(const QString& name) {
        auto it = m_columns.constFind(name);
        if (it != m_columns.constEnd()) return *it;
        const int index = m_report.dataset ? m_report.dataset->fieldIndex(name) : -1;
        m_columns.insert(name, index);
        return index;
    }

    QVariant value(int row, const QString& name) {
        const int c = column(name);
        if (c < 0 || row < 0 || row >= m_rows) return {};
        return m_report.dataset->value(row, c);
    }

    // Needs a row after the first to have something to compare with. A column the dataset lacks is
    // empty on both rows, so it never starts a new group.
    bool changes(int level, int row) {
        const QString& col = m_report.groups[level].column;
        return value(row, col) != value(row - 1, col);
    }

    // One past the last row of the group of `level` that starts at `row`.
    int groupEnd(int level, int row) {
        int end = row + 1;
        while (end < m_rows) {
            bool breaks = false;
            // Outer levels are checked too, since a change there ends this group even if its own
            // column repeats the value.
            for (int l = 0; l <= level && !breaks; ++l)
                breaks = changes(l, end);
            if (breaks) break;
            ++end;
        }
        return end;
    }

    // The footer's data fields show the group's last row.
    void groupFooter(int level, int from, int to) {
        place(m_report.groups[level].footer, BandKind::GroupFooter, to - 1, Scope{from, to});
    }

    // Prefix sums per column, so that every scope's sum costs one subtraction.
    Decimal sum(const QString& name, Scope s) {
        auto it = m_prefix.find(name);
        if (it == m_prefix.end()) {
            // Entry r holds the sum of the rows before r. Values 5, 2 and 4 give 0, 5, 7, 11, and
            // rows [1, 3) sum to 11 - 5 = 6. NULL and text that is no number add nothing.
            std::vector<Decimal> prefix(m_rows + 1);
            for (int r = 0; r < m_rows; ++r)
                prefix[r + 1] = prefix[r] + shownDecimal(value(r, name)).value_or(Decimal());
            it = m_prefix.insert(name, std::move(prefix));
        }
        // A page without detail rows has an empty scope and sums to zero.
        if (s.to <= s.from) return {};
        return (*it)[s.to] - (*it)[s.from];
    }

    QString expressionText(const Element& e, Scope s) {
        switch (e.function) {
        case Function::Sum:
            return applyTemplate(e.text, formatDecimal(sum(e.column, s), e.format));
        case Function::Count:
            return applyTemplate(e.text, QString::number(std::max(0, s.to - s.from)));
        case Function::PageNumber:
            // The number of pages so far is the current page's number only while that page is the
            // last one, so this text is set when the item is emitted and not deferred.
            return applyTemplate(e.text, QString::number(m_out.pageCount()));
        case Function::PageCount:
            return {}; // filled in when the last page is known
        case Function::PrintTime:
            return applyTemplate(e.text, formatValue(m_printTime, e.format));
        }
        return {};
    }

    // Emits the band at the current position. A scope of nullopt means "this page", known only when the
    // page is finished.
    void put(const Band& band, BandKind kind, double top, int row, std::optional<Scope> scope) {
        Page& page = m_out.pages.back();
        for (const Element& e : band.elements) {
            PageItem item;
            item.kind = itemKind(e.kind);
            item.band = kind;
            item.name = e.name;
            // Element positions are relative to their band: the content area's left edge and the
            // band's top turn them into page coordinates.
            item.rect = e.rect.translated(m_area.left(), top);
            item.font = e.font.value_or(m_report.font);
            // An element's font may leave out the family and still set its own size or style.
            if (item.font.family.isEmpty()) item.font.family = m_report.font.family;
            item.align = e.align;
            item.valign = e.valign;
            item.frame = e.frame;
            item.penMm = e.penMm;
            item.picture = e.picture;
            switch (e.kind) {
            case ElementKind::Label:
                item.text = e.text;
                break;
            case ElementKind::DataField: {
                const QVariant v = value(row, e.column);
                item.text = applyTemplate(e.text, formatValue(v, e.format));
                // Text that reads as a number counts as a figure as well, so it is shrunk rather
                // than elided.
                item.figure = e.format.kind != Format::Kind::Date && shownDecimal(v).has_value();
                break;
            }
            case ElementKind::Expression:
                item.figure = e.function != Function::PrintTime;
                // The item is appended at the end of the loop body, so the present size of the
                // list is the index it will get.
                if (e.function == Function::PageCount)
                    m_pageCounts.push_back({int(m_out.pages.size()) - 1, page.items.size(), &e});
                else if (!scope && (e.function == Function::Sum || e.function == Function::Count))
                    m_pageScoped.push_back({int(m_out.pages.size()) - 1, page.items.size(), &e});
                else
                    item.text = expressionText(e, scope.value_or(Scope{}));
                break;
            default:
                break;
            }
            page.items.push_back(std::move(item));
        }
    }

    void place(const Band& band, BandKind kind, int row, Scope scope) {
        if (!band.present()) return;
        // With the footer at 280 mm, a 5 mm band at 275.5 mm would end at 280.5 mm and moves to a
        // new page. On a page holding only its headers a break would gain no room.
        if (m_y + band.height > m_footerTop + kEpsilon && !m_pageFresh) newPage(row);
        // A band taller than an empty page prints anyway (cut by the paper) so the layout always ends.
        put(band, kind, m_y, row, scope);
        m_y += band.height;
        m_pageFresh = false;
    }

    void newPage(int nextRow) {
        // The old page is finished before the new one is added, because finishPage() writes to the
        // last page and reads the row range that is reset below.
        if (!m_out.pages.empty()) finishPage();
        Page page;
        page.number = m_out.pageCount() + 1;
        m_out.pages.push_back(std::move(page));
        m_pageFrom = m_pageTo = -1;
        m_y = m_area.top();
        // Fields in the headers show the row about to be printed. Without rows this is -1 and they
        // stay blank.
        const int row = std::min(nextRow, m_rows - 1);
        auto header = [&](const Band& band, BandKind kind, std::optional<Scope> scope) {
            if (!band.present()) return;
            put(band, kind, m_y, row, scope);
            m_y += band.height;
        };
        header(m_report.pageHeader, BandKind::PageHeader, std::nullopt);
        // The new page is already counted here, so 1 means the first page. The title's scope is
        // the whole report, so its sums need no deferring.
        if (m_out.pageCount() == 1) header(m_report.title, BandKind::Title, Scope{0, m_rows});
        header(m_report.columnHeader, BandKind::ColumnHeader, std::nullopt);
        m_pageFresh = true;
    }

    void finishPage() {
        const Scope pageRows = m_pageFrom < 0 ? Scope{} : Scope{m_pageFrom, m_pageTo};
        // The footer sits at its fixed place however full the page is. Its rows are known by now,
        // so its sums are written directly.
        if (m_report.pageFooter.present())
            put(m_report.pageFooter, BandKind::PageFooter, m_footerTop, m_pageTo - 1, pageRows);
        // These are the sums and counts of the page header and column header, which were emitted
        // before the page had any rows.
        for (const Deferred& d : m_pageScoped)
            m_out.pages[d.page].items[d.item].text = expressionText(*d.element, pageRows);
        m_pageScoped.clear();
    }

    const Report& m_report;
    const QRectF m_area;
    const QDateTime m_printTime;
    int m_rows = 0;
    double m_footerTop = 0;
    double m_y = 0;
    // True until place() has put a band on the page; headers and title do not count.
    bool m_pageFresh = true;
    int m_pageFrom = -1, m_pageTo = -1; // detail rows on the current page
    QHash<QString, int> m_columns;
    QHash<QString, std::vector<Decimal>> m_prefix;
    std::vector<Deferred> m_pageScoped, m_pageCounts;
    LaidOutReport m_out;
};

} // namespace

QStringList Page::texts() const {
    QStringList out;
    for (const PageItem& i : items)
        if (i.kind == ItemKind::Text) out << i.text;
    return out;
}

QStringList Page::texts(BandKind band) const {
    QStringList out;
    for (const PageItem& i : items)
        if (i.kind == ItemKind::Text && i.band == band) out << i.text;
    return out;
}

// Unlike the other two, this does not filter by kind, so a line or picture of that name adds an
// empty string.
QStringList Page::texts(const QString& name) const {
    QStringList out;
    for (const PageItem& i : items)
        if (i.name == name) out << i.text;
    return out;
}

// The pointer leads into items and holds only as long as that list is unchanged.
const PageItem* Page::find(const QString& name) const {
    for (const PageItem& i : items)
        if (i.name == name) return &i;
    return nullptr;
}

LaidOutReport layoutReport(const Report& report) {
    return Layouter(report).run();
}

} // namespace kelb::report
