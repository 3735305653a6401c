#pragma once
// "顾客退货": the customer return being entered and saved, the list of stored returns, and the whole return
// of a stored sale.
#include "documents/returnform.h"

namespace kelb {

class TgkthForm : public documents::ReturnForm {
    Q_OBJECT
public:
    explicit TgkthForm(QWidget* parent = nullptr);
    ~TgkthForm() override;

    // The sale being returned whole; its save marks it returned (退货 = 1). Empty for an ordinary return.
    QString SourceSaleNo;

    // The return form on screen, if any (the whole return's fill mode writes into it).
    static TgkthForm* shown();

protected:
    QString& sourceNumber() override { return SourceSaleNo; }
    void openAddGoods(const QString& warehouse) override;
    void openLineChange(const QString& warehouse) override;
    void openSourceQuery() override;
    bool isSourceQueryShown() const override;
    void openSearch() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// "药品顾客退货" (the gate is the caller's): prepares the form and shows it modally.
void OpenCustomerReturnForm();

namespace sales {
// The whole return of the stored sale saleNo: the customer-return form holds its customer, warehouse,
// handler, remark, amounts and lines, and its save marks the sale returned. Open mode applies the gate
// "药品顾客退货" first and shows a new form modally (a return form already on screen is filled instead, never
// shown again); fill mode fills the form on screen. A pending or already returned sale is refused with its
// message (ui::Abort); an unknown number ends silently. True when the return form now holds the sale.
bool StartWholeReturn(const QString& saleNo, WholeReturnMode mode);
} // namespace sales

} // namespace kelb
