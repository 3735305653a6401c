/*
 * Supplies what is particular to warehouse transfers on top of the shared document window: the
 * queries, the two warehouse boxes, the goods dialogs, the printed heads and the saving. A new
 * transfer collects its lines in ADODS_tmpjhd through addGoods and editLine, and store hands its
 * header to SaveTransfer. Stored transfers run from ADOQ_dbd to the lines of one number in
 * ADOQ_dbdmxQ, and opening, filtering or clicking the list ends in showLinesOf so that both grids
 * agree. PrintStoredTransfer stands apart and prints by number without the window.
 */
#include "inventory/kcdb.h"

#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "inventory/kcdbzjsp.h"
#include "inventory/stockdocs.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace kelb {

using inventory::chosen;
using inventory::required;

// --- The advanced query ---

TlltlgjcxForm::TlltlgjcxForm(QWidget* parent)
    : inventory::ChoiceQueryDialog(
          {{"领出仓库：", "调出仓库"}, {"领入仓库：", "调入仓库"}, {"经办人：", "经办人"}}, parent) {}

// --- The transfer form ---

TkcdbForm::TkcdbForm(QWidget* parent)
    : inventory::DocumentForm({"库存调拨",
                               "库存调拨单",
                               "库存调拨情况",
                               "库存调拨列表",
                               "调拨时间：",
                               "临时借货单",
                               "ADODS_tmpjhd",
                               {7},
                               {{0, 40}, {1, 150}, {2, 70}, {3, 90}, {4, 70}, {5, 90}, {6, 90}}},
                              parent),
      ADOQ_dbd(
          kelbDM().mainADOC, "ADOQ_dbd",
          "select * from [调拨单] where [调拨日期]>=:time1 and [调拨日期]<=:time2 order by [调拨单号] desc"),
      ADOQ_dbdmxQ(
          kelbDM().mainADOC, "ADOQ_dbdmxQ",
          "select [编号],[调拨日期],[调拨单号],[商品编号],[商品名称],[数量],[单位],[规格型号],[产品批号],"
          "[有效期至] from [调拨单明细] where [调拨单号]=:dbdh order by [商品编号]"),
      ADOQ_dbdmxxx(kelbDM().mainADOC, "ADOQ_dbdmxxx",
                   "select * from [调拨单明细] where [调拨单号]=:dbdh order by [编号]") {
    QWidget* entry = entryPage();
    Label2->setStyleSheet("color: red; font-weight: bold");
    ComboBox1 = inventory::choiceBox(entry, "ComboBox1");
    ComboBox2 = inventory::choiceBox(entry, "ComboBox2");
    auto* head = new QGridLayout;
    head->addWidget(Label2, 0, 0, 1, 2);
    head->addWidget(new QLabel("调出仓库：", entry), 1, 0);
    head->addWidget(ComboBox1, 1, 1);
    head->addWidget(new QLabel("调入仓库：", entry), 1, 2);
    head->addWidget(ComboBox2, 1, 3);
    head->addWidget(new QLabel("调拨日期：", entry), 1, 4);
    head->addWidget(DateEdit1, 1, 5);
    head->setColumnStretch(6, 1);
    layOut(head);

    // The order matters: addForm takes lineForm in its constructor, and lineForm can be pointed at
    // the staged lines only once addForm exists. Both dialogs refer to the window's own entered
    // lines, not to copies.
    lineForm = new TkcdbxgspForm(this);
    addForm = new TkcdbzjspForm(lineForm, this);
    addForm->DocumentLines = &ADODS_tmpjhd;
    lineForm->StagedLines = &addForm->staged;
    lineForm->DocumentLines = &ADODS_tmpjhd;
    queryForm = new TlltlgjcxForm(this);

    DBGrid2->setDataset(&ADOQ_dbd);
    DBGrid3->setDataset(&ADOQ_dbdmxQ);
    // The out warehouse is the one passed here because the lines are picked from its stock; the in
    // warehouse matters only when printing, checking and saving.
    lockWhileLines(ComboBox1);
}

TkcdbForm::~TkcdbForm() = default;

void TkcdbForm::prepare() {
    inventory::fillWarehouses(*ComboBox1);
    inventory::fillWarehouses(*ComboBox2);
    prepareEntry();
    showNumber();
    openList();
    PageControl1->setCurrentIndex(0);
}

reference::NumberSeries TkcdbForm::series() const {
    return inventory::transferSeries();
}

// The filter of an earlier advanced query is dropped first, otherwise it would go on narrowing the
// newly loaded date range. Both ends of the range are included. The base call is qualified because
// this method hides the base's openList.
void TkcdbForm::openList() {
    ADOQ_dbd.setFilter(std::nullopt);
    DocumentForm::openList(ADOQ_dbd, {{0, 80}, {1, 80}, {2, 80}, {3, 80}, {4, 80}, {5, 80}, {6, 160}});
    showFirstLines();
}

void TkcdbForm::showLinesOf(const QString& number) {
    showLines(ADOQ_dbdmxQ, "dbdh", number, {0},
              {{1, 80}, {2, 80}, {3, 70}, {4, 100}, {5, 50}, {6, 50}, {7, 70}, {8, 70}, {9, 70}});
}

// Reads row 0 directly, whatever the current record is. An empty list passes an empty number, so
// the line grid is asked to show that instead of the lines of a transfer no longer listed.
void TkcdbForm::showFirstLines() {
    showLinesOf(ADOQ_dbd.isEmpty() ? QString()
                                   : ADOQ_dbd.value(0, ADOQ_dbd.fieldIndex("调拨单号")).toString());
}

void TkcdbForm::listRowClicked(int row) {
    if (!ADOQ_dbd.isOpen() || ADOQ_dbd.isEmpty() || row < 0) return;
    showLinesOf(ADOQ_dbd.value(row, ADOQ_dbd.fieldIndex("调拨单号")).toString());
}

// The out warehouse is asked for first because the dialog lists the goods of that warehouse.
void TkcdbForm::addGoods() {
    const QString out = required(*ComboBox1, "调出仓库不能为空！");
    addForm->DocumentLines = &ADODS_tmpjhd;
    addForm->prepare(out);
    ui::showModal(*addForm);
}

void TkcdbForm::editLine() {
    if (!ADODS_tmpjhd.isOpen() || ADODS_tmpjhd.isEmpty()) return;
    const QString out = required(*ComboBox1, "调出仓库不能为空！");
    // Stock is looked up afresh for this item in the out warehouse. When the lookup gives no valid
    // value, for instance because the item has no row there, the dialog is given 0.
    const QVariant stock =
        kelbDM().mainADOC.scalar("select [数量] from [商品库存] where [商品编号]=:spbh and [收货仓库]=:shck",
                                 {{"spbh", ADODS_tmpjhd.text("商品编号")}, {"shck", out}});
    lineForm->StagedLines = &addForm->staged;
    lineForm->DocumentLines = &ADODS_tmpjhd;
    lineForm->openForRow(2, out, stock.isValid() ? stock : QVariant(0), "商品信息（库存调拨）");
}

// The captions are set along with the values because the report form is not specific to transfers.
// One report object serves both entered and stored prints, so both callers overwrite all four
// labels.
void TkcdbForm::setWarehouseLabels(const QString& out, const QString& in) {
    report.setLabel("QRLabel2", "调出仓库：");
    report.setLabel("QRLabel3", "调入仓库：");
    report.setLabel("QRLabel7", out);
    report.setLabel("QRLabel8", in);
}

// Prints the lines before they are saved. Both warehouses are asked for since they appear in the
// head; the handler, which checkBoxes also demands, is not checked here.
void TkcdbForm::printEntered() {
    const QString out = required(*ComboBox1, "调出仓库不能为空！");
    const QString in = required(*ComboBox2, "调入仓库不能为空！");
    fillEnteredHead(report, "库存调拨单");
    setWarehouseLabels(out, in);
    report.preview(ADODS_tmpjhd);
}

void TkcdbForm::printStored() {
    if (!ADOQ_dbd.isOpen() || ADOQ_dbd.isEmpty()) return;
    fillStoredHead(report, "库存调拨单", ADOQ_dbd, "调拨单号", "调拨日期");
    setWarehouseLabels(ADOQ_dbd.text("调出仓库"), ADOQ_dbd.text("调入仓库"));
    // Printing uses its own query, ordered by 编号, while the grid's lines are ordered by 商品编号, so
    // paper and screen can show the same lines in a different order.
    previewStored(report, ADOQ_dbdmxxx, "dbdh", ADOQ_dbd.text("调拨单号"));
}

// The boxes are refilled at each opening, so warehouses and employees added meanwhile can be
// chosen. Cancelling leaves the list's present filter alone. After a new filter the first row may
// be another transfer, so its lines are shown.
void TkcdbForm::advancedQuery() {
    inventory::fillWarehouses(*queryForm->ComboBox1, "所有仓库");
    inventory::fillWarehouses(*queryForm->ComboBox2, "所有仓库");
    inventory::fillEmployees(*queryForm->ComboBox3, "所有经办人");
    queryForm->setWindowTitle("库存调拨高级查询");
    if (ui::showModal(*queryForm) != QDialog::Accepted) return;
    ADOQ_dbd.setFilter(queryForm->filter());
    showFirstLines();
}

void TkcdbForm::checkBoxes() {
    required(*ComboBox1, "调出仓库不能为空！");
    required(*ComboBox2, "调入仓库不能为空！");
    required(*ComboBox3, "经办人不能为空！");
}

// Only the header is passed; the lines have to be in 临时借货单 already. The handler is the person
// picked in ComboBox3, whereas the operator comes from the session. The remark is put together
// from both warehouse names and the text typed in Edit1.
void TkcdbForm::store() {
    inventory::TransferHeader header;
    header.date = DateEdit1->date();
    header.outWarehouse = chosen(*ComboBox1);
    header.inWarehouse = chosen(*ComboBox2);
    header.handler = chosen(*ComboBox3);
    header.operatorName = session().OperatorName;
    header.remark =
        inventory::transferRemark(ComboBox1->currentText(), ComboBox2->currentText(), Edit1->text());
    inventory::SaveTransfer(kelbDM().mainADOC, header);
}

// Closes the three datasets declared by this class, then lets the base class finish, which also
// ends the dialog.
void TkcdbForm::done(int result) {
    ADOQ_dbd.setFilter(std::nullopt);
    ADOQ_dbd.close();
    ADOQ_dbdmxQ.close();
    ADOQ_dbdmxxx.close();
    DocumentForm::done(result);
}

void OpenTransferForm() {
    TkcdbForm form;
    form.prepare();
    ui::showModal(form);
}

void PrintStoredTransfer(const QString& number, const QString& title) {
    db::Dataset header(kelbDM().mainADOC, "ADOQ_dbdxx", "select * from [调拨单] where [调拨单号]=:dbdh");
    header.setParam("dbdh", number);
    header.open();
    TlltlreportForm report;
    // The captions are set before the header is looked at, so they print even if no header is
    // found; the warehouse names are then left unset.
    report.setLabel("QRLabel2", "调出仓库：");
    report.setLabel("QRLabel3", "调入仓库：");
    if (!header.isEmpty()) {
        report.fillHead({title, header.text("调拨单号"), header.text("调拨日期"), header.text("经办人"),
                         header.text("操作员"), header.text("备注")});
        report.setLabel("QRLabel7", header.text("调出仓库"));
        report.setLabel("QRLabel8", header.text("调入仓库"));
    }
    db::Dataset lines(kelbDM().mainADOC, "ADOQ_dbdmxxx",
                      "select * from [调拨单明细] where [调拨单号]=:dbdh order by [编号]");
    lines.setParam("dbdh", number);
    lines.open();
    report.preview(lines);
}

} // namespace kelb
