#pragma once
// The entry dialog of a named price (a registration type and its fee, a charge item and its price): adds a
// row ("增加": the name empty, the price 0), or changes the name and price of row RecordId.
#include "reference/listshape.h"

namespace kelb::ui {
class CurrencyEdit;
}

namespace kelb::outpatient {

class PricedEditDialog : public reference::ListEditDialog {
    Q_OBJECT
public:
    QLineEdit* Edit1;                // the name
    ui::CurrencyEdit* CurrencyEdit1; // the price

protected:
    PricedEditDialog(const QString& caption, const reference::ListShape& shape, const QString& nameLabel,
                     const QString& priceColumn, QWidget* parent);

    QLineEdit* nameBox() const override { return Edit1; }
    void clearBoxes() override;
    void fillFrom(const db::Dataset& row) override;
    void check() override;
    void write(db::Connection& conn) override;

private:
    QString m_priceColumn;
};

} // namespace kelb::outpatient
