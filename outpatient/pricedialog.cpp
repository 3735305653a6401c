/*
 * Edits a name and a price through the steps it overrides from ListEditDialog: clearBoxes() or
 * fillFrom() sets the two boxes, check() vets the price and write() stores both. The table and
 * name column come from the shape and the price column from the constructor, so a subclass only
 * has to pass in its own texts.
 */
#include "outpatient/pricedialog.h"

#include "app/shell/srf.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/keys.h"
#include "reference/listrecords.h"

#include <QFormLayout>
#include <QLineEdit>

namespace kelb::outpatient {

PricedEditDialog::PricedEditDialog(const QString& caption, const reference::ListShape& shape,
                                   const QString& nameLabel, const QString& priceColumn, QWidget* parent)
    : ListEditDialog(shape, parent), m_priceColumn(priceColumn) {
    setWindowTitle(caption);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    Edit1 = reference::makeLineEdit(panel, "Edit1");
    Edit1->setMinimumWidth(200);
    CurrencyEdit1 = new ui::CurrencyEdit(panel);
    CurrencyEdit1->setObjectName("CurrencyEdit1");
    auto* form = new QFormLayout(panel);
    form->addRow(nameLabel, Edit1);
    // The price column's name doubles as the box's label, so the two cannot differ.
    form->addRow(priceColumn + "：", CurrencyEdit1);
    applyStartupInputMethod({Edit1});
    setPanel(panel);
    ui::FocusNextOnEnter(this);
}

void PricedEditDialog::clearBoxes() {
    Edit1->clear();
    CurrencyEdit1->setValue(Decimal());
}

void PricedEditDialog::fillFrom(const db::Dataset& row) {
    Edit1->setText(row.text(m_shape.nameColumn));
    CurrencyEdit1->setValue(Decimal::fromVariant(row.value(m_priceColumn)));
}

void PricedEditDialog::check() {
    // The result is not kept; write() reads the box again.
    ui::checkedNumber(CurrencyEdit1, m_priceColumn);
}

void PricedEditDialog::write(db::Connection& conn) {
    const QStringList columns{m_shape.nameColumn, m_priceColumn};
    // The values must stay in the order of the columns above.
    const QVariantList values{trimmedName(), CurrencyEdit1->value().toVariant()};
    // Only the value 1 inserts; any other value updates row RecordId.
    if (IsNewRecord == 1)
        reference::insertRecord(conn, m_shape.table, columns, values);
    else
        reference::updateRecord(conn, m_shape.table, RecordId, columns, values);
}

} // namespace kelb::outpatient
