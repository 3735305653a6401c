/*
 * Drives the date box and the currency box with real key and mouse events in a shown window, then
 * checks their text, value and signals. Window supplies a fixed clock, the layout and a neighbour;
 * the derived fixtures create their boxes first and show the window in SetUp(). A test types with
 * retype() and ends the edit with leave() or Return, because some changes are reported only then.
 * The range checks run inside runGuarded(), with a PromptScript collecting the messages that a
 * user would see.
 */
#include "platform/core/clock.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/prompt.h"
#include "tests/support/scripts.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using kelb::Decimal;
using kelb::ui::CurrencyEdit;
using kelb::ui::DateEdit;

// Readable failure output for Qt values (found by argument-dependent lookup).
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// An invalid QDate turns into an empty string, which would be easy to miss in a failure message,
// so it gets a visible text.
inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("(no date)"));
}
namespace kelb {
// Has to live in namespace kelb, since argument-dependent lookup searches the namespace of the
// argument's type. The Qt types are global, and so are their printers.
inline void PrintTo(const Decimal& d, std::ostream* os) {
    *os << d.toString().toStdString();
}
} // namespace kelb

namespace {

// The result is dereferenced unchecked, so pass only text that parses. Bad input goes into the
// boxes as text instead.
Decimal dec(const char* text) {
    return *Decimal::parse(text);
}

// A shown, active window holding the boxes under test and a neighbour to move the focus to.
struct Window : ::testing::Test {
    // Parent of the layout, the neighbour and every box from add(), and deletes them when the
    // fixture goes. The raw pointers in the fixtures therefore own nothing.
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    QLineEdit* neighbour = new QLineEdit(&window);

    // The clock is fixed in the constructor because derived fixtures build their boxes in member
    // initialisers, which run before SetUp(). A DateEdit reads today's date as it is built. The
    // destructor removes the fixed time so that it does not leak into other tests.
    Window() { kelb::clock::setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(9, 30))); }
    ~Window() override { kelb::clock::setFixedNow(std::nullopt); }
    template <class W> W* add() {
        auto* w = new W(&window);
        // Once show() has put the neighbour last, count() - 1 places a later box just above it. On
        // an empty layout the index is -1, which Qt takes as append.
        layout->insertWidget(layout->count() - 1, w);
        return w;
    }
    void show() {
        layout->addWidget(neighbour);
        window.show();
        window.activateWindow();
        // Focus events need an active window, and the tests rely on them to end an edit. The
        // ASSERT only returns from show(), but Google Test skips the test body after a fatal
        // failure in SetUp().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Types into a box as the operator would, from an emptied text.
    static void retype(QLineEdit* box, const QString& text) {
        // Goes through key events and not setText(), so the box's own key filtering applies. An
        // empty text types nothing and simply leaves the box emptied.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // Taking the focus away is what makes a box finish its edit, so call this before checking
    // results that depend on it.
    void leave() { neighbour->setFocus(); }
};

} // namespace

// ---- DateEdit --------------------------------------------------------------------------------------

struct DateEditTest : Window {
    DateEdit* edit = add<DateEdit>();
    std::unique_ptr<QSignalSpy> changes;
    void SetUp() override {
        show();
        // The spy starts after the box is built and records from here on. Tests that set a
        // starting date clear it before the part they measure.
        changes = std::make_unique<QSignalSpy>(edit, &DateEdit::dateChanged);
    }
    // Lists the reported dates in order, so one comparison checks their number, order and values.
    // A cleared box appears as an invalid QDate.
    QList<QDate> emitted() const {
        QList<QDate> out;
        for (const auto& args : *changes)
            out << args[0].toDate();
        return out;
    }
};

TEST_F(DateEditTest, StartsOnTodayAndShowsDatesAsYearMonthDay) {
    EXPECT_EQ(edit->date(), QDate(2024, 3, 15));
    EXPECT_EQ(edit->text(), "2024-03-15");
    EXPECT_FALSE(edit->isEmpty());

    edit->setDate(QDate(2023, 1, 5));
    EXPECT_EQ(edit->text(), "2023-01-05");
    EXPECT_EQ(edit->lineEdit()->text(), "2023-01-05");
    edit->setDate(QDate(2023, 1, 5));
    EXPECT_EQ(emitted(), QList<QDate>({QDate(2023, 1, 5)})) << "setting the same date again is no change";
}

TEST_F(DateEditTest, ClearedBoxIsEmptyAndSaysSo) {
    edit->clear();
    EXPECT_TRUE(edit->isEmpty());
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(edit->date().isValid());
    // The emptied line edit still holds the two separating dashes, so they are stripped before
    // checking that nothing else is shown. The box's own text() leaves them out.
    EXPECT_TRUE(edit->lineEdit()->displayText().remove('-').trimmed().isEmpty());
    ASSERT_EQ(changes->count(), 1);
    EXPECT_FALSE(changes->at(0)[0].toDate().isValid());
    edit->setDate(QDate(2024, 2, 29));
    EXPECT_FALSE(edit->isEmpty());
    EXPECT_EQ(edit->text(), "2024-02-29");
}

TEST_F(DateEditTest, TypedDatesTakeEffectWhenCompleteAndBadOnesGoBack) {
    const struct {
        const char* typed;
        bool allowEmpty;
        QString after; // text() once the box is left
        QList<QDate> emitted;
    } cases[] = {
        {"20240105", false, "2024-01-05", {QDate(2024, 1, 5)}},
        {"2024-01-05", false, "2024-01-05", {QDate(2024, 1, 5)}},
        {"20241340", false, "2024-03-15", {}},                  // no such date: the last date stays
        {"2024", false, "2024-03-15", {}},                      // incomplete
        {"2024-3-5", false, "2024-03-05", {QDate(2024, 3, 5)}}, // one-digit month and day
        {"", false, "2024-03-15", {}},                          // emptied where empty is not allowed
        {"", true, "", {QDate()}},                              // emptied where it is
        {"20240230", true, "2024-03-15", {}},                   // not a date even where empty is allowed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every row starts again from 15 March. Resetting the date can itself emit, as after the
        // first row, which leaves 5 January, so the spy is cleared after the reset and before the
        // typing.
        edit->setDate(QDate(2024, 3, 15));
        edit->setAllowEmpty(c.allowEmpty);
        changes->clear();
        retype(edit->lineEdit(), c.typed);
        leave();
        EXPECT_EQ(edit->text(), c.after);
        EXPECT_EQ(edit->lineEdit()->text(), c.after.isEmpty() ? QString("--") : c.after)
            << "the box shows the date";
        EXPECT_EQ(emitted(), c.emitted);
    }
}

TEST_F(DateEditTest, ADateTypedInFullChangesBeforeTheBoxIsLeft) {
    // Seven of the eight digits are not yet a date and report nothing; the eighth completes it and
    // reports at once. CurrencyEdit differs: it waits until the edit ends.
    retype(edit->lineEdit(), "2024011");
    EXPECT_EQ(changes->count(), 0);
    QTest::keyClicks(edit->lineEdit(), "8");
    EXPECT_EQ(emitted(), QList<QDate>({QDate(2024, 1, 18)}));
    EXPECT_EQ(edit->date(), QDate(2024, 1, 18));
    leave();
    EXPECT_EQ(changes->count(), 1) << "leaving the box does not repeat the change";
}

TEST_F(DateEditTest, CalendarPicksADayAndCloses) {
    edit->setDate(QDate(2024, 1, 10));
    QTest::mouseClick(edit->calendarButton(), Qt::LeftButton);
    ASSERT_TRUE(edit->isCalendarVisible());
    EXPECT_EQ(edit->calendar()->selectedDate(), QDate(2024, 1, 10)) << "opens on the box's date";
    // Emitting the calendar's signal stands in for a click on a day, without having to find the
    // cell on screen. The activated signal further down is the one Qt sends for Enter or a double
    // click, and it has to set the date too.
    emit edit->calendar()->clicked(QDate(2024, 2, 3));
    EXPECT_FALSE(edit->isCalendarVisible());
    EXPECT_EQ(edit->text(), "2024-02-03");
    EXPECT_EQ(emitted(), QList<QDate>({QDate(2024, 1, 10), QDate(2024, 2, 3)}));

    edit->clear();
    edit->showCalendar();
    EXPECT_EQ(edit->calendar()->selectedDate(), QDate(2024, 3, 15)) << "an empty box opens on today";
    emit edit->calendar()->activated(QDate(2024, 3, 1));
    EXPECT_EQ(edit->text(), "2024-03-01");
}

TEST_F(DateEditTest, ReadOnlyBoxTakesNeitherKeysNorCalendar) {
    edit->setDate(QDate(2024, 1, 10));
    edit->setReadOnly(true);
    changes->clear();
    EXPECT_FALSE(edit->calendarButton()->isEnabled());
    // Calls the method directly, because the disabled button only blocks the mouse. The method has
    // to refuse on its own.
    edit->showCalendar();
    EXPECT_FALSE(edit->isCalendarVisible());
    edit->lineEdit()->setFocus();
    QTest::keyClicks(edit->lineEdit(), "1999");
    leave();
    EXPECT_EQ(edit->text(), "2024-01-10");
    EXPECT_EQ(changes->count(), 0);
    edit->setDate(QDate(2024, 1, 11)); // code still sets it
    EXPECT_EQ(edit->text(), "2024-01-11");
}

// ---- CurrencyEdit ----------------------------------------------------------------------------------

struct CurrencyEditTest : Window {
    CurrencyEdit* box = add<CurrencyEdit>();
    void SetUp() override { show(); }
};

TEST_F(CurrencyEditTest, ShowsTheValueWithItsDecimals) {
    EXPECT_EQ(box->text(), "0.00");
    EXPECT_EQ(box->value(), Decimal(0));
    // alignment() also carries the vertical flags, so they are masked off before comparing.
    EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const struct {
        int decimals;
        const char* value;
        const char* shown;
    } cases[] = {{2, "12.5", "12.50"},
                 {2, "-3.5", "-3.50"},
                 {3, "12.5", "12.500"},
                 {0, "7", "7"},
                 {2, "1234567.891", "1234567.89"},
                 {3, "0.0005", "0.000"},
                 {2, "0.125", "0.12"}};
    // The decimals are set before the value, and value() must still return every digit. With
    // 0.0005 at 3 places the text is 0.000, so reading the value back from the text would lose it.
    for (const auto& c : cases) {
        box->setDecimals(c.decimals);
        box->setValue(dec(c.value));
        EXPECT_EQ(box->text(), c.shown) << c.value;
        EXPECT_EQ(box->value(), dec(c.value)) << "the value is kept exactly, only its display is rounded";
        EXPECT_TRUE(box->isValidNumber());
    }
    box->setDecimals(2);
    box->setValue(dec("4"));
    box->setDecimals(3);
    EXPECT_EQ(box->text(), "4.000") << "changing the decimals redraws the value";
}

TEST_F(CurrencyEditTest, SignalsOncePerRealChangeFromCodeAndFromTyping) {
    QSignalSpy spy(box, &CurrencyEdit::valueChanged);
    box->setValue(dec("12.5"));
    box->setValue(dec("12.50"));
    ASSERT_EQ(spy.count(), 1) << "12.50 is the same value";
    EXPECT_EQ(spy[0][0].value<Decimal>(), dec("12.5"));

    retype(box, "8.25");
    EXPECT_EQ(spy.count(), 1) << "nothing while typing";
    EXPECT_EQ(box->value(), dec("8.25")) << "the value reads the typed text before the box is left";
    leave();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[1][0].value<Decimal>(), dec("8.25"));
    EXPECT_EQ(box->text(), "8.25");

    // The key for the third decimal is dropped, so the text is 8.25 again. Return then finds the
    // value already held and sends no signal.
    retype(box, "8.250");
    EXPECT_EQ(box->text(), "8.25") << "no more decimals than shown";
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 2) << "retyping the same amount is no change";

    retype(box, "");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "0.00") << "an empty box is zero";
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[2][0].value<Decimal>(), Decimal(0));
}

TEST_F(CurrencyEditTest, TakesOnlyNumberKeys) {
    const struct {
        const char* typed;
        // Each key is judged against the text so far and dropped if it does not fit. In "1.2.3"
        // only the second point goes, leaving 1.23; a minus is taken only at the start; the third
        // 9 of "0.999" is dropped, not rounded up.
        const char* text;
    } cases[] = {{"12a.5x", "12.5"}, {"1.2.3", "1.23"}, {"--5", "-5"},
                 {"5-", "5"},        {"1e3", "13"},     {"0.999", "0.99"}};
    for (const auto& c : cases) {
        retype(box, c.typed);
        EXPECT_EQ(box->text(), c.text) << c.typed;
    }
}

TEST_F(CurrencyEditTest, TextThatIsNoNumberIsReportedAndChangesNothing) {
    box->setValue(dec("5"));
    QSignalSpy spy(box, &CurrencyEdit::valueChanged);
    // These are all possible beginnings of a number, so the keys must let them through and only
    // leaving the box can judge them. value() then falls back to the last good amount, 5, with no
    // signal.
    for (const char* bad : {"-", ".", "-."}) {
        retype(box, bad);
        leave();
        EXPECT_FALSE(box->isValidNumber()) << bad;
        EXPECT_EQ(box->text(), bad) << "the text stays for the form to refuse";
        EXPECT_EQ(box->value(), dec("5"));
    }
    EXPECT_EQ(spy.count(), 0);
    box->setValue(dec("6"));
    EXPECT_TRUE(box->isValidNumber());
    EXPECT_EQ(box->text(), "6.00");
}

// The range check every number box goes through: the message names the box and the bound, the focus goes
// to the box and the handler ends there.
TEST_F(CurrencyEditTest, RangeCheckRefusesWithTheBound) {
    QLineEdit* plain = add<QLineEdit>();
    // The window is already on screen, so a box added now has to be shown explicitly before it can
    // take the focus.
    plain->show();
    const struct {
        int decimals; // -1: the plain box with four places
        const char* text;
        kelb::ui::Sign sign;
        const char* refusal; // empty: taken
    } cases[] = {
        {2, "9999999999999.99", kelb::ui::Sign::Any, ""},
        {2, "-9999999999999.99", kelb::ui::Sign::Any, ""},
        {2, "10000000000000", kelb::ui::Sign::Any, "金额超出范围：必须大于-10000000000000且小于10000000000000！"},
        {2, "-10000000000000", kelb::ui::Sign::Any, "金额超出范围：必须大于-10000000000000且小于10000000000000！"},
        {2, "-0.01", kelb::ui::Sign::NotNegative, "金额不能小于0！"},
        {2, "0", kelb::ui::Sign::NotNegative, ""},
        {2, "-", kelb::ui::Sign::Any, "金额不是有效的数字！"},
        {2, "-1234567890123456789012345678901234567890", kelb::ui::Sign::Any,
         "金额超出范围：必须大于-10000000000000且小于10000000000000！"},
        {2, "1234567890123456789012345678901234567890", kelb::ui::Sign::NotNegative,
         "金额超出范围：必须小于10000000000000！"},
        {3, "999999999999.999", kelb::ui::Sign::NotNegative, ""},
        {3, "1000000000000", kelb::ui::Sign::NotNegative, "金额超出范围：必须小于1000000000000！"},
        {-1, "", kelb::ui::Sign::NotNegative, ""},
        {-1, "99999999999.9999", kelb::ui::Sign::NotNegative, ""},
        {-1, "100000000000", kelb::ui::Sign::NotNegative, "金额超出范围：必须小于100000000000！"},
        {-1, "1..2", kelb::ui::Sign::Any, "金额不是有效的数字！"},
    };
    for (const auto& c : cases) {
        // A fresh script for each row keeps last() from returning the message of an earlier one.
        kelb::test::PromptScript prompts;
        // The focus starts on the box that is not checked; plain rows move it to the currency box
        // below. Finding it on the checked box afterwards proves that the refusal moved it.
        plain->setFocus();
        bool passed = false;
        kelb::ui::runGuarded([&] {
            if (c.decimals < 0) {
                plain->setText(c.text);
                box->setFocus();
                kelb::ui::checkedNumber(plain, "金额", 4, c.sign);
            } else {
                box->setDecimals(c.decimals);
                box->setText(c.text);
                kelb::ui::checkedNumber(box, "金额", c.sign);
            }
            // Reached only when the number is taken. A refusal leaves the lambda inside
            // checkedNumber(), and runGuarded() still returns normally to the checks below.
            passed = true;
        });
        EXPECT_EQ(prompts.last(), QString::fromUtf8(c.refusal)) << c.text;
        EXPECT_EQ(passed, *c.refusal == 0) << c.text;
        if (*c.refusal) {
            QWidget* checked = c.decimals < 0 ? static_cast<QWidget*>(plain) : box;
            EXPECT_TRUE(checked->hasFocus()) << c.text;
        }
    }
}

TEST(Guarded, AnOverflowEndsTheHandlerWithAMessage) {
    kelb::test::PromptScript prompts;
    bool after = false;
    kelb::ui::runGuarded([&] {
        const Decimal big = *Decimal::parse("99999999999999999999999999999999999");
        (void)(big * big);
        after = true;
    });
    EXPECT_FALSE(after);
    // Must be fatal, because the next line indexes the first prompt.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, kelb::ui::Icon::Error);
}

TEST_F(CurrencyEditTest, ReadOnlyBoxIgnoresTyping) {
    box->setValue(dec("3"));
    box->setReadOnly(true);
    box->setFocus();
    QTest::keyClicks(box, "99");
    // Leaving must not commit anything either: the 3 set by code stays, in both value and text.
    leave();
    EXPECT_EQ(box->value(), dec("3"));
    EXPECT_EQ(box->text(), "3.00");
}

// The chain of a charging form: the total sets the paid box, the paid box sets the change box.
struct ChainedBoxes : Window {
    CurrencyEdit* total = add<CurrencyEdit>();
    CurrencyEdit* paid = add<CurrencyEdit>();
    CurrencyEdit* change = add<CurrencyEdit>();
    void SetUp() override {
        // Read-only stops typing only; the chain still writes this box through setValue().
        change->setReadOnly(true);
        show();
    }
};

TEST_F(ChainedBoxes, FollowInTheOrderTheyAreSet) {
    QStringList log;
    // The slots run directly inside setValue(), so the whole chain has finished when
    // total->setValue() returns. Each slot logs before it sets the next box, which makes the log
    // read from total down to change.
    QObject::connect(total, &CurrencyEdit::valueChanged, total, [&](const Decimal& v) {
        log << "total " + v.toString();
        paid->setValue(total->value());
    });
    QObject::connect(paid, &CurrencyEdit::valueChanged, paid, [&](const Decimal& v) {
        log << "paid " + v.toString();
        // Reads both boxes afresh, so each must already hold its new value when it emits. Nothing
        // here writes back to paid or total, so the chain cannot loop.
        change->setValue(paid->value() - total->value());
    });
    QObject::connect(change, &CurrencyEdit::valueChanged, change,
                     [&](const Decimal& v) { log << "change " + v.toString(); });

    total->setValue(dec("100"));
    EXPECT_EQ(log, QStringList({"total 100", "paid 100"})) << "the change stays 0: no signal for no change";
    EXPECT_EQ(change->text(), "0.00");

    log.clear();
    // Typing enters the chain in the middle: total stays 100 and sends nothing, and change becomes
    // 150 - 100 = 50.
    retype(paid, "150");
    leave();
    EXPECT_EQ(log, QStringList({"paid 150", "change 50"}));
    EXPECT_EQ(change->text(), "50.00");

    log.clear();
    // The new total overwrites the typed 150, so paid becomes 120.5 and change falls from 50 to 0,
    // which this time is a real change and is reported.
    total->setValue(dec("120.5"));
    EXPECT_EQ(log, QStringList({"total 120.5", "paid 120.5", "change 0"}));
    EXPECT_EQ(paid->text(), "120.50");
    EXPECT_EQ(change->value(), Decimal(0));

    log.clear();
    // Paying less than the total gives 100 - 120.5 = -20.5. The change box shows the negative
    // amount and does not stop at zero.
    retype(paid, "100");
    leave();
    EXPECT_EQ(log, QStringList({"paid 100", "change -20.5"}));
    EXPECT_EQ(change->text(), "-20.50");
}
