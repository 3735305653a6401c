#pragma once
// "商品信息": the sale line dialog. The goods leave from a batch of WarehouseName: the batch is proposed or
// chosen from that warehouse's batches, a batch the warehouse does not hold is refused, and an expired batch
// or a quantity beyond what the batch holds is sold only after the operator's OK.
#include "documents/linedialogs.h"

#include <QDate>

namespace kelb {

namespace sales {

// A line dialog of goods leaving or coming back to a warehouse batch on the customer side: the warehouse's
// batches on the first tab and the goods item's past sales (ADOQ_xsspjl) on the second.
class SaleHistoryLineDialog : public documents::BatchLineDialog {
    Q_OBJECT
public:
    SaleHistoryLineDialog(QWidget* parent, const QString& historyTab, bool enterMovesFocus = true);

    ui::DataGrid* DBGrid2; // the sales of the goods item (ADOQ_xsspjl)

    // Opens the warehouse's batches and the goods item's sales in the two grids, lays them out and shows the
    // batch tab.
    void openGrids(const QString& code) override;

protected:
    void done(int result) override;
};

} // namespace sales

class TspxsxgspForm : public sales::SaleHistoryLineDialog {
    Q_OBJECT
public:
    explicit TspxsxgspForm(QWidget* parent = nullptr);

    // With EditMode 1: the lines of the document the staged lines go to (the open sale's work table or the
    // pending order's stored lines); they take from the same batches.
    const db::Dataset* DocumentLines = nullptr;

protected:
    void save() override;

private:
    // What the document's other lines take from the batch in the batch box.
    Decimal otherLinesOfBatch() const;
};

namespace sales {

// A batch whose expiry month is `expiry` ("yyyy-MM") counts as expired from the second day of that month on.
// A text that cannot be read as a month counts as expired, so that the operator is asked.
bool BatchExpired(const QString& expiry, const QDate& today);

// "修改商品" of the open sale (EditMode 2) and "修改" of the itemised charge (EditMode 4): the current row of
// 临时单据, the caller's amount boxes moved by the change of the line amount. Nothing happens without a
// current row or when its goods item is gone.
void ChangeSaleWorkLine(QWidget* parent, int editMode, const QString& warehouse, ui::CurrencyEdit* due,
                        ui::CurrencyEdit* paid);
// "修改商品" of the pending tab (EditMode 3): the current line of ADOQ_djmxdjh in the selected pending sale
// of ADODS_dshxsd; orderChanged refreshes the caller's views after the order was written.
void ChangePendingSaleLine(QWidget* parent, std::function<void()> orderChanged);

} // namespace sales

} // namespace kelb
