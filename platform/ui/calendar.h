#pragma once
// The month calendar of the date boxes, headed as Chinese calendars are.
class QCalendarWidget;

namespace kelb::ui {

// When the calendar's locale is Chinese: the page is headed year first ("2026年12月") and the weekday
// columns by their single characters, Monday first (一 … 日). Other locales keep Qt's headings.
void useChineseHeadings(QCalendarWidget* calendar);

} // namespace kelb::ui
