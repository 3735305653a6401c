#pragma once
// "采购退货": the purchase return being entered and saved, the list of stored returns, and the whole return
// of a stored purchase.
#include "documents/returnform.h"

namespace kelb {

class TcgthForm : public documents::ReturnForm {
    Q_OBJECT
public:
    explicit TcgthForm(QWidget* parent = nullptr);
    ~TcgthForm() override;

    // The purchase being returned whole; its save marks it returned (退货 = 1). Empty for an ordinary return.
    QString SourcePurchaseNo;

    void fillFromPurchase(const QString& number, bool opening) { fillFromSource(number, opening); }

    // The return form on screen, if any (the whole return's fill mode writes into it).
    static TcgthForm* shown();

protected:
    QString& sourceNumber() override { return SourcePurchaseNo; }
    void openAddGoods(const QString& warehouse) override;
    void openLineChange(const QString& warehouse) override;
    void openSourceQuery() override;
    bool isSourceQueryShown() const override;
    void openSearch() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// Prepares the purchase-return form and shows it modally.
void OpenPurchaseReturnForm();

// Fills the purchase-return form with the supplier, warehouse, handler, remark, amounts and lines of the
// stored purchase purchaseNo, and remembers the number so that the return's save marks the purchase returned.
// Open mode first applies the gate "药品进货退货" and then shows the form modally (a return form already on
// screen is filled instead, never shown again). A pending or already returned purchase is refused with its
// message; an unknown number ends silently. Returns true when the return form now holds the purchase (a
// fill-mode caller then closes itself). Refusals throw ui::Abort after their message.
bool StartWholeReturn(const QString& purchaseNo, WholeReturnMode mode);

} // namespace kelb
