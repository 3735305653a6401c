#pragma once
// An amount box: the value shown with a fixed number of decimals, right-aligned. valueChanged is emitted
// synchronously, once per real change, when code sets the value and when the operator finishes typing,
// so that forms can chain boxes (total → paid → change).
#include "platform/core/decimal.h"

#include <QLineEdit>
#include <memory>
#include <optional>

namespace kelb::ui {

class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);
    ~CurrencyEdit() override;

    // Decimals shown (default 2); the operator may type no more than that many.
    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }

    // The value: the one set by code while the text is as shown, otherwise the typed number (an empty
    // box is 0). While the text is not a number, the last value.
    Decimal value() const;
    // Shows the value (rounded for display only; value() keeps it exact) and signals when it changed.
    void setValue(const Decimal& value);
    // False while the text does not read as a number; a form refuses it before writing anything.
    bool isValidNumber() const;

signals:
    void valueChanged(const kelb::Decimal& value);

private:
    void commit();
    std::optional<Decimal> typed() const;

    std::unique_ptr<QValidator> m_validator;
    int m_decimals = 2;
    Decimal m_value;
    QString m_shown; // the text setValue last wrote
};

// The one range check of every number box (amounts, quantities, prices, lower limits). The box's number must
// be below exactRealBound(decimals) in magnitude, so that the stored REAL reads back as written, and not
// below zero where the box takes no negatives. Otherwise the focus goes to the box and the refusal is shown
// ("<caption>不是有效的数字！", or the range with its bound) and the handler ends (Abort).
enum class Sign { Any, NotNegative };
// A plain box of `decimals` places (an empty one reads 0).
Decimal checkedNumber(QLineEdit* box, const QString& caption, int decimals, Sign sign = Sign::Any);
// An amount box, at its own decimals.
Decimal checkedNumber(CurrencyEdit* box, const QString& caption, Sign sign = Sign::Any);
// The same check on a value (the focus is left alone).
Decimal checkedNumber(const std::optional<Decimal>& value, const QString& caption, int decimals,
                      Sign sign = Sign::Any);

} // namespace kelb::ui
