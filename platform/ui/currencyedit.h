#pragma once
// An amount box: the value shown with a fixed number of decimals, right-aligned. valueChanged is emitted
// synchronously, once per real change, when code sets the value and when the operator finishes typing,
// so that forms can chain boxes (total → paid → change).
#include "platform/core/decimal.h"

#include <QLineEdit>
#include <memory>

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

} // namespace kelb::ui
