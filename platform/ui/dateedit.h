#pragma once
// A date box: "yyyy-mm-dd" text with a calendar popup. It may be empty (cleared by code, or left empty by
// the operator where the form allows it).
#include <QDate>
#include <QWidget>
#include <memory>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QToolButton;

namespace kelb::ui {

class DateEdit : public QWidget {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // Invalid while the box is empty.
    QDate date() const { return m_date; }
    // An invalid date empties the box.
    void setDate(const QDate& date);
    // The date as "yyyy-mm-dd"; empty while the box is empty.
    QString text() const;
    bool isEmpty() const { return !m_date.isValid(); }
    void clear() { setDate({}); }

    // Whether the operator may leave the box empty; when not, an emptied box goes back to its last date.
    void setAllowEmpty(bool on) { m_allowEmpty = on; }
    bool allowEmpty() const { return m_allowEmpty; }

    void setReadOnly(bool on);
    bool isReadOnly() const;

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* calendarButton() const { return m_button; }
    // The popup calendar; picking a day in it sets the date and closes it.
    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }
    bool isCalendarVisible() const;

signals:
    // The date changed (by code, by the calendar, or by the operator); invalid when the box became empty.
    void dateChanged(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changeTo(const QDate& date);
    void onEdited();
    void onFinished();
    void pick(const QDate& date);

    QLineEdit* m_edit;                     // child widget
    QToolButton* m_button;                 // child widget
    std::unique_ptr<QFrame> m_popup;       // a top-level popup, so not a child
    QCalendarWidget* m_calendar = nullptr; // owned by m_popup
    QDate m_date;
    bool m_allowEmpty = false;
};

} // namespace kelb::ui
