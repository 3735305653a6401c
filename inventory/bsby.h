#pragma once
// "商品报损/报溢": a loss (stock written off) or surplus (stock taken up) document of one warehouse is
// entered in 临时报损单 and saved with every line posted at the goods' cost price; the second tab lists the
// saved documents of one kind in a date range, filters them by warehouse and handler and prints one.
#include "inventory/bsbyreport.h"
#include "inventory/docform.h"
#include "inventory/stockdocs.h"

namespace kelb {

class TbsbyxgspForm;
class TbsbyzjspForm;

// The query of the loss or surplus list by warehouse and handler. The form applies filter() to the list
// SearchTarget names (1 loss, 2 surplus, 0 none).
class TbsbygjcxForm : public inventory::ChoiceQueryDialog {
    Q_OBJECT
public:
    explicit TbsbygjcxForm(QWidget* parent = nullptr);

    int SearchTarget = 0;
    QComboBox* ComboBox1 = box(0); // 仓库名称
    QComboBox* ComboBox2 = box(1); // 经办人
};

class TbsbyForm : public inventory::DocumentForm {
    Q_OBJECT
public:
    explicit TbsbyForm(QWidget* parent = nullptr);
    ~TbsbyForm() override;

    // The entry tab's head; the rest of both tabs is the document window's.
    QLabel* Label1;       // heading
    QComboBox* ComboBox1; // kind: 商品报损, 商品报溢
    QComboBox* ComboBox2; // 仓库名称
    QLabel* Label5;       // date caption
    // The query tab's list kind.
    QComboBox* ComboBox4;

    db::Dataset& ADODS_tmpbsd = entered;
    db::Dataset ADOQ_bsd;
    db::Dataset ADOQ_byd;
    db::Dataset ADOQ_bsdmxQ;
    db::Dataset ADOQ_bydmxQ;
    db::Dataset ADOQ_bsdmxxx;
    db::Dataset ADOQ_bydmxxx;

    TbsbyxgspForm* lineForm;
    TbsbyzjspForm* addForm;
    TbsbygjcxForm* queryForm;
    TbsbyreportForm report;

    // The kind chosen in the kind box, and in the list-kind box.
    inventory::LossKind kind() const;
    inventory::LossKind listKind() const;

    // The opener's preparation: a new loss document dated today and the loss list of the last 30 days.
    void prepare();

protected:
    void done(int result) override;

private:
    db::Dataset& list(inventory::LossKind k) { return k == inventory::LossKind::Loss ? ADOQ_bsd : ADOQ_byd; }
    db::Dataset& lines(inventory::LossKind k) {
        return k == inventory::LossKind::Loss ? ADOQ_bsdmxQ : ADOQ_bydmxQ;
    }
    reference::NumberSeries series() const override;
    void kindChanged();
    void listKindChanged();
    void query() override;
    void showLinesOf(inventory::LossKind k, const QString& number);
    void showFirstLines();
    void listRowClicked(int row) override;
    void addGoods() override;
    void editLine() override;
    void printEntered() override;
    void printStored() override;
    void advancedQuery() override;
    void checkBoxes() override;
    void store() override;
};

// The opener of "药品报损报溢" (after the permission gate).
void OpenLossSurplusForm();

// Prints the stored loss or surplus of that number (its lines are previewed even when its header is gone,
// with an empty head).
void PrintStoredLossSurplus(inventory::LossKind kind, const QString& number);

} // namespace kelb
