/*
 * Keeps an exact decimal behind the rounded text of an amount box, and checks a form's number
 * boxes against one range. Comparing the box's text with m_shown, the text code wrote last, tells
 * whether the operator has typed: while they match the stored value counts, otherwise the text is
 * parsed. Finished typing goes through commit to setValue, which rewrites the text and signals a
 * change. The checkedNumber overloads each obtain an optional value and pass it to checkedAt,
 * which refuses or returns it.
 */
#include "platform/ui/currencyedit.h"

#include "platform/ui/prompt.h"

#include <QRegularExpression>
#include <QValidator>

namespace kelb::ui {

namespace {
// Takes a sign, digits and at most `decimals` places. Partial text ("-", "12.") counts as acceptable so
// that leaving the box is always reported; isValidNumber() tells the form what it holds.
class AmountValidator : public QValidator {
public:
    int decimals = 2;
    // places is -1 before the point and then counts the digits after it. With two decimals "12.34"
    // ends at places 2 and passes, while the 5 of "12.345" makes it 3 and is refused; with no
    // decimals the point itself fails the digit test.
    State validate(QString& input, int&) const override {
        int i = input.startsWith('-') ? 1 : 0;
        int places = -1;
        for (; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c == '.' && places < 0 && decimals > 0) {
                places = 0;
                continue;
            }
            if (c < '0' || c > '9') return Invalid;
            if (places >= 0 && ++places > decimals) return Invalid;
        }
        return Acceptable;
    }
};
} // namespace

CurrencyEdit::CurrencyEdit(QWidget* parent)
    : QLineEdit(parent), m_validator(std::make_unique<AmountValidator>()) {
    setValidator(m_validator.get());
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_shown = m_value.toString(m_decimals);
    setText(m_shown);
    connect(this, &QLineEdit::editingFinished, this, &CurrencyEdit::commit);
}

CurrencyEdit::~CurrencyEdit() {
    // The validator is a member and is destroyed before the QLineEdit base, so the base lets go of
    // it first.
    setValidator(nullptr);
}

void CurrencyEdit::setDecimals(int decimals) {
    // Must be read before m_shown is rewritten. Text typed but not yet committed stays untouched
    // when the decimals change.
    const bool asShown = text() == m_shown;
    m_decimals = std::max(0, decimals);
    static_cast<AmountValidator*>(m_validator.get())->decimals = m_decimals;
    if (asShown) {
        m_shown = m_value.toString(m_decimals);
        setText(m_shown);
    }
}

std::optional<Decimal> CurrencyEdit::typed() const {
    const QString t = text().trimmed();
    if (t.isEmpty()) return Decimal();
    return Decimal::parse(t);
}

Decimal CurrencyEdit::value() const {
    if (text() == m_shown) return m_value;
    return typed().value_or(m_value);
}

bool CurrencyEdit::isValidNumber() const {
    return text() == m_shown || typed().has_value();
}

void CurrencyEdit::setValue(const Decimal& value) {
    // Compared before m_value is overwritten, and signalled last, so that a slot reading value()
    // or the text already finds the new state.
    const bool changed = value != m_value;
    m_value = value;
    m_shown = value.toString(m_decimals);
    setText(m_shown);
    if (changed) emit valueChanged(m_value);
}

void CurrencyEdit::commit() {
    // With 2.346 shown as "2.35", parsing the untouched text would replace the exact value by the
    // rounded one and signal a change nobody made.
    if (text() == m_shown) return;
    // Text that is not a number stays as typed, for the form to refuse.
    if (const std::optional<Decimal> v = typed()) setValue(*v);
}

namespace {
// Why the value is refused; empty when it is in range.
QString numberProblem(const std::optional<Decimal>& value, const QString& caption, int decimals, Sign sign) {
    if (!value) return caption + QStringLiteral("不是有效的数字！");
    if (sign == Sign::NotNegative && value->isNegative()) return caption + QStringLiteral("不能小于0！");
    if (fitsExactReal(*value, decimals)) return {};
    const QString bound = exactRealBound(decimals).toString();
    if (sign == Sign::NotNegative) return QStringLiteral("%1超出范围：必须小于%2！").arg(caption, bound);
    return QStringLiteral("%1超出范围：必须大于-%2且小于%2！").arg(caption, bound);
}

// The typed number. Digits too many for a Decimal still make a number, one far beyond every bound.
std::optional<Decimal> typedNumber(const QString& text) {
    if (text.isEmpty()) return Decimal();
    if (std::optional<Decimal> v = Decimal::parse(text)) return v;
    static const QRegularExpression plain(QStringLiteral(R"(^[+-]?[0-9]*\.?[0-9]*$)"));
    if (!plain.match(text).hasMatch() || !text.contains(QRegularExpression(QStringLiteral("[0-9]")))) return {};
    const Decimal beyond = exactRealBound(0) * exactRealBound(0);
    return text.startsWith('-') ? -beyond : beyond;
}

Decimal checkedAt(QWidget* box, const std::optional<Decimal>& value, const QString& caption, int decimals,
                  Sign sign) {
    const QString problem = numberProblem(value, caption, decimals, sign);
    if (!problem.isEmpty()) {
        if (box) box->setFocus();
        ui::refuse(problem);
    }
    // Reached only with a value in range: refuse ends the handler, so a missing value is not
    // dereferenced.
    return *value;
}
} // namespace

Decimal checkedNumber(const std::optional<Decimal>& value, const QString& caption, int decimals, Sign sign) {
    return checkedAt(nullptr, value, caption, decimals, sign);
}

Decimal checkedNumber(QLineEdit* box, const QString& caption, int decimals, Sign sign) {
    return checkedAt(box, typedNumber(box->text().trimmed()), caption, decimals, sign);
}

Decimal checkedNumber(CurrencyEdit* box, const QString& caption, Sign sign) {
    return checkedAt(box, box->isValidNumber() ? std::optional<Decimal>(box->value()) : typedNumber(box->text().trimmed()),
                     caption, box->decimals(), sign);
}

} // namespace kelb::ui
