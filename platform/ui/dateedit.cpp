#include "platform/ui/dateedit.h"

#include "platform/core/clock.h"
#include "platform/ui/calendar.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace kelb::ui {

namespace {
const QString kFormat = QStringLiteral("yyyy-MM-dd");

// The operator's text as a date: full "yyyy-mm-dd", or with one-digit month and day.
QDate readDate(const QString& text) {
    QDate d = QDate::fromString(text, kFormat);
    if (!d.isValid()) d = QDate::fromString(text, QStringLiteral("yyyy-M-d"));
    return d;
}

bool isBlank(const QString& text) {
    for (QChar c : text)
        if (c != '-' && !c.isSpace()) return false;
    return true;
}
} // namespace

DateEdit::DateEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)),
      m_popup(std::make_unique<QFrame>(nullptr, Qt::Popup)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);

    // Digits only at the date's places; the separators stay where they are.
    m_edit->setInputMask(QStringLiteral("9999-99-99; "));
    m_button->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_button->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    // A date is ten characters: the box keeps the width that shows them and its button, and never takes
    // the free width of a row.
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_popup->setFrameShape(QFrame::Box);
    auto* popupLayout = new QHBoxLayout(m_popup.get());
    popupLayout->setContentsMargins(1, 1, 1, 1);
    m_calendar = new QCalendarWidget(m_popup.get());
    useChineseHeadings(m_calendar);
    popupLayout->addWidget(m_calendar);

    connect(m_edit, &QLineEdit::textEdited, this, &DateEdit::onEdited);
    // Not editingFinished: the mask reports a partly filled box as unacceptable, and that is exactly the
    // text that has to go back to the last date.
    m_edit->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pick);

    m_date = clock::today();
    m_edit->setText(m_date.toString(kFormat));
}

DateEdit::~DateEdit() {
    m_edit->removeEventFilter(this);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        const bool enter =
            event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                                  static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (enter || event->type() == QEvent::FocusOut) onFinished();
    }
    return QWidget::eventFilter(watched, event);
}

void DateEdit::setDate(const QDate& date) {
    changeTo(date.isValid() ? date : QDate());
}

QString DateEdit::text() const {
    return m_date.isValid() ? m_date.toString(kFormat) : QString();
}

void DateEdit::setReadOnly(bool on) {
    m_edit->setReadOnly(on);
    m_button->setEnabled(!on);
}

bool DateEdit::isReadOnly() const {
    return m_edit->isReadOnly();
}

bool DateEdit::isCalendarVisible() const {
    return m_popup->isVisible();
}

void DateEdit::showCalendar() {
    if (isReadOnly() || !isEnabled()) return;
    m_calendar->setSelectedDate(m_date.isValid() ? m_date : clock::today());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

void DateEdit::pick(const QDate& date) {
    m_popup->hide();
    changeTo(date);
}

// Sets the date and the text; signals only a real change.
void DateEdit::changeTo(const QDate& date) {
    const QString shown = date.isValid() ? date.toString(kFormat) : QString();
    m_edit->setText(shown);
    if (date == m_date) return;
    m_date = date;
    emit dateChanged(m_date);
}

// While the operator types, a complete date takes effect at once.
void DateEdit::onEdited() {
    const QDate d = QDate::fromString(m_edit->text(), kFormat);
    if (d.isValid() && d != m_date) {
        m_date = d;
        emit dateChanged(m_date);
    }
}

// Leaving the box: the text is read as a date, an allowed empty box empties the date, anything else
// goes back to the last date.
void DateEdit::onFinished() {
    const QString t = m_edit->text();
    if (isBlank(t)) {
        changeTo(m_allowEmpty ? QDate() : m_date);
        return;
    }
    const QDate d = readDate(t);
    changeTo(d.isValid() ? d : m_date);
}

} // namespace kelb::ui
