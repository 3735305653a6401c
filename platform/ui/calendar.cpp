#include "platform/ui/calendar.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QEvent>
#include <QSpinBox>
#include <QToolButton>

namespace kelb::ui {

namespace {

// Qt writes the month's name and the bare year into its two header buttons whenever the page changes or
// the year is edited; this puts "12月" and "2026年" back before each of them is painted.
class ChineseHeading : public QObject {
public:
    ChineseHeading(QCalendarWidget* calendar, QToolButton* month, QToolButton* year)
        : QObject(calendar), m_calendar(calendar), m_month(month), m_year(year) {
        month->installEventFilter(this);
        year->installEventFilter(this);
        QObject::connect(calendar, &QCalendarWidget::currentPageChanged, this, [this] { apply(); });
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint || event->type() == QEvent::Show) apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        const QString month = QStringLiteral("%1月").arg(m_calendar->monthShown());
        const QString year = QStringLiteral("%1年").arg(m_calendar->yearShown());
        if (m_month->text() != month) m_month->setText(month);
        if (m_year->text() != year) m_year->setText(year);
    }

    QCalendarWidget* m_calendar;
    QToolButton* m_month;
    QToolButton* m_year;
};

} // namespace

void useChineseHeadings(QCalendarWidget* calendar) {
    if (calendar->locale().language() != QLocale::Chinese) return;
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setFirstDayOfWeek(Qt::Monday); // 一 … 日, as the week is written

    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    if (!month || !year) return;
    // Year before month, the year's spin box (shown while the year is typed) with it.
    if (auto* row =
            month->parentWidget() ? qobject_cast<QBoxLayout*>(month->parentWidget()->layout()) : nullptr) {
        auto* yearEdit = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
        for (QWidget* w : {static_cast<QWidget*>(year), static_cast<QWidget*>(yearEdit)}) {
            if (!w || row->indexOf(w) < 0) continue;
            row->removeWidget(w);
            row->insertWidget(row->indexOf(month), w);
        }
    }
    new ChineseHeading(calendar, month, year);
}

} // namespace kelb::ui
