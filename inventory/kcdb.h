#pragma once
// "库存调拨": a new transfer between two warehouses is entered in 临时借货单 and saved into 调拨单 and
// 调拨单明细 with its stock moved batch by batch; the second tab lists the stored transfers of a date range
// with the lines of the chosen one, narrows the list and prints a stored transfer.
#include "inventory/docform.h"
#include "inventory/lltlreport.h"

namespace kelb {

class TkcdbxgspForm;
class TkcdbzjspForm;

// The advanced query of the transfer list: out warehouse, in warehouse and handler, each "all" on its first
// entry.
class TlltlgjcxForm : public inventory::ChoiceQueryDialog {
    Q_OBJECT
public:
    explicit TlltlgjcxForm(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = box(0); // 领出仓库
    QComboBox* ComboBox2 = box(1); // 领入仓库
    QComboBox* ComboBox3 = box(2); // 经办人
};

class TkcdbForm : public inventory::DocumentForm {
    Q_OBJECT
public:
    explicit TkcdbForm(QWidget* parent = nullptr);
    ~TkcdbForm() override;

    // The entry tab's head; the rest of both tabs is the document window's.
    QComboBox* ComboBox1; // 调出仓库
    QComboBox* ComboBox2; // 调入仓库

    db::Dataset& ADODS_tmpjhd = entered;
    db::Dataset ADOQ_dbd;
    db::Dataset ADOQ_dbdmxQ;
    db::Dataset ADOQ_dbdmxxx;

    TkcdbxgspForm* lineForm;
    TkcdbzjspForm* addForm;
    TlltlgjcxForm* queryForm;
    TlltlreportForm report;

    // The opener's preparation: a new, empty transfer dated today and the list of the last 30 days.
    void prepare();

protected:
    void done(int result) override;

private:
    reference::NumberSeries series() const override;
    void openList();
    void showLinesOf(const QString& number);
    void showFirstLines();
    void addGoods() override;
    void editLine() override;
    void printEntered() override;
    void printStored() override;
    void advancedQuery() override;
    void query() override { openList(); }
    void listRowClicked(int row) override;
    void checkBoxes() override;
    void store() override;
    void setWarehouseLabels(const QString& out, const QString& in);
};

// The opener of "药品库存调拨" (after the permission gate).
void OpenTransferForm();

// Prints the stored transfer of that number under the title (its lines are previewed even when its header
// is gone, with an empty head).
void PrintStoredTransfer(const QString& number, const QString& title);

} // namespace kelb
