/*
 * Runs the window in which stock losses and surpluses are entered, listed, filtered and printed.
 * Entry and list each have their own kind box, and kind() or listKind() selects the captions,
 * tables, parameter names and datasets used on that side. The base DocumentForm supplies the
 * common window and this class fills in its virtual steps; the entered lines sit in one work
 * dataset whose address is given to the add and line dialogs. prepare() comes before the window is
 * shown, and done() closes the list and line datasets. PrintStoredLossSurplus works without the
 * window, on datasets of its own.
 */
#include "inventory/bsby.h"

#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "inventory/bsbyzjsp.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace kelb {

using inventory::chosen;
using inventory::LossKind;
using inventory::required;

namespace {

// captions() fills this by position, so a field added or moved here must be added or moved in both
// of its tables.
struct KindCaptions {
    const char* dateCaption;
    const char* listCaption;
    const char* rangeCaption;
    const char* queryCaption;
    const char* warehouseCaption;
    const char* lineCaption;
    const char* addCaption;
    const char* printTitle;
};

// The tables are static, so the returned reference stays valid after the call.
const KindCaptions& captions(LossKind k) {
    static const KindCaptions loss{"报损日期：",           "库存报损列表", "报损时间：",
                                   "商品报损查询",         "报损仓库：",   "商品信息（商品报损）",
                                   "增加商品（商品报损）", "商品报损单"};
    static const KindCaptions surplus{"报溢日期：",           "库存报溢列表", "报溢时间：",
                                      "商品报溢查询",         "报溢仓库：",   "商品信息（商品报溢）",
                                      "增加商品（商品报溢）", "商品报溢单"};
    return k == LossKind::Loss ? loss : surplus;
}

// The name goes into the SQL text after a colon and is used again, without it, when the value is
// set; taking it from here in both places keeps the two equal.
QString numberParam(LossKind k) {
    return k == LossKind::Loss ? QStringLiteral("bsdh") : QStringLiteral("bydh");
}

// Table and column names cannot be bound as parameters, so they are put into the text from
// lossKindInfo, while the dates stay parameters. Both ends of the range are included, and the
// highest document number comes first.
QString listSql(LossKind k) {
    const inventory::LossKindInfo& i = inventory::lossKindInfo(k);
    return QStringLiteral("select * from [%1] where [%2]>=:time1 and [%2]<=:time2 order by [%3] desc")
        .arg(i.headerTable, i.dateColumn, i.numberColumn);
}

// The column order matters because showLinesOf addresses these columns by position, 0 for 编号 up to
// 9 for 有效期至. For a loss the condition ends in "=:bsdh".
QString linesSql(LossKind k) {
    const inventory::LossKindInfo& i = inventory::lossKindInfo(k);
    return QStringLiteral(
               "select [编号],[商品编号],[商品名称],[单价],[数量],[总金额],[单位],[规格型号],[产品批号],"
               "[有效期至] from [%1] where [%2]=:%3 order by [商品编号]")
        .arg(i.linesTable, i.numberColumn, numberParam(k));
}

// Printing takes the lines in 编号 order, whereas the grid query sorts by goods code.
QString printSql(LossKind k) {
    const inventory::LossKindInfo& i = inventory::lossKindInfo(k);
    return QStringLiteral("select * from [%1] where [%2]=:%3 order by [编号]")
        .arg(i.linesTable, i.numberColumn, numberParam(k));
}

} // namespace

// --- The query dialog ---

TbsbygjcxForm::TbsbygjcxForm(QWidget* parent)
    : inventory::ChoiceQueryDialog({{"仓库名称：", "仓库名称"}, {"经 办 人：", "经办人"}}, parent) {
    setWindowTitle("报损/报溢查询");
}

// --- The loss and surplus form ---

TbsbyForm::TbsbyForm(QWidget* parent)
    : inventory::DocumentForm({"商品报损/报溢",
                               "报损/报溢",
                               "报损/报溢查询",
                               "库存报损列表",
                               "报损时间：",
                               "临时报损单",
                               "ADODS_tmpbsd",
                               {8},
                               {{0, 40}, {1, 110}, {2, 50}, {3, 70}, {4, 50}, {5, 70}, {6, 70}, {7, 140}}},
                              parent),
      ADOQ_bsd(kelbDM().mainADOC, "ADOQ_bsd", listSql(LossKind::Loss)),
      ADOQ_byd(kelbDM().mainADOC, "ADOQ_byd", listSql(LossKind::Surplus)),
      ADOQ_bsdmxQ(kelbDM().mainADOC, "ADOQ_bsdmxQ", linesSql(LossKind::Loss)),
      ADOQ_bydmxQ(kelbDM().mainADOC, "ADOQ_bydmxQ", linesSql(LossKind::Surplus)),
      ADOQ_bsdmxxx(kelbDM().mainADOC, "ADOQ_bsdmxxx", printSql(LossKind::Loss)),
      ADOQ_bydmxxx(kelbDM().mainADOC, "ADOQ_bydmxxx", printSql(LossKind::Surplus)) {
    // The base constructor has already made the pages, Label2 and DateEdit1; this body adds the
    // widgets of this document and places them together in one grid.
    QWidget* entry = entryPage();
    Label1 = new QLabel("商品报损", entry);
    Label1->setObjectName("Label1");
    Label1->setStyleSheet("font-size: 16pt; font-weight: bold");
    ComboBox1 = inventory::choiceBox(entry, "ComboBox1");
    ComboBox1->addItems({"商品报损", "商品报溢"});
    ComboBox2 = inventory::choiceBox(entry, "ComboBox2");
    Label5 = new QLabel("报损日期：", entry);
    Label5->setObjectName("Label5");
    auto* head = new QGridLayout;
    head->addWidget(Label1, 0, 0, 1, 2);
    head->addWidget(ComboBox1, 0, 2, 1, 2, Qt::AlignLeft);
    head->addWidget(Label2, 0, 4, 1, 2, Qt::AlignRight);
    head->addWidget(new QLabel("仓库名称：", entry), 1, 0);
    head->addWidget(ComboBox2, 1, 1);
    head->addWidget(Label5, 1, 2);
    head->addWidget(DateEdit1, 1, 3);
    head->setColumnStretch(4, 1);
    ComboBox4 = inventory::choiceBox(queryPage(), "ComboBox4");
    // Both kind boxes need the same entries in the same order, since kind() and listKind() read
    // index 1 as surplus.
    ComboBox4->addItems({"商品报损", "商品报溢"});
    layOut(head, {new QLabel("单据类型：", queryPage()), ComboBox4});

    // The line dialog is made first because the add dialog's constructor takes it; only then can
    // it be pointed back at the staged lines the add dialog owns.
    lineForm = new TbsbyxgspForm(this);
    addForm = new TbsbyzjspForm(lineForm, this);
    addForm->DocumentLines = &ADODS_tmpbsd;
    lineForm->StagedLines = &addForm->staged;
    lineForm->DocumentLines = &ADODS_tmpbsd;
    queryForm = new TbsbygjcxForm(this);

    // The grids start on the loss datasets, which matches the index 0 that prepare() gives the
    // list box.
    DBGrid2->setDataset(&ADOQ_bsd);
    DBGrid3->setDataset(&ADOQ_bsdmxQ);

    lockWhileLines(ComboBox2);
    // Connected last: addItems() on an empty box already moves its index from −1 to 0 and emits
    // this signal, which would run the handlers on a half-built window.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, ui::guarded([this] { kindChanged(); }));
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, ui::guarded([this] { listKindChanged(); }));
}

TbsbyForm::~TbsbyForm() = default;

// Any index other than 1, including −1 for no choice, counts as a loss.
LossKind TbsbyForm::kind() const {
    return ComboBox1->currentIndex() == 1 ? LossKind::Surplus : LossKind::Loss;
}

LossKind TbsbyForm::listKind() const {
    return ComboBox4->currentIndex() == 1 ? LossKind::Surplus : LossKind::Loss;
}

// Puts the window into its starting state in a fixed order: boxes and filters are reset first,
// then the two handlers run once each to set captions and load the list.
void TbsbyForm::prepare() {
    inventory::fillWarehouses(*ComboBox2);
    for (QComboBox* box : {ComboBox1, ComboBox4}) {
        // With signals on, a box that stood on surplus would start its handler, and so a query, in
        // the middle of the reset. A box already at 0 would emit nothing, which is why the
        // handlers are called directly below.
        box->blockSignals(true);
        box->setCurrentIndex(0);
        box->blockSignals(false);
    }
    Label9->clear();
    prepareEntry();
    // Both filters are dropped here because query() drops only the one on the loss list.
    ADOQ_bsd.setFilter(std::nullopt);
    ADOQ_byd.setFilter(std::nullopt);
    kindChanged();
    listKindChanged();
    PageControl1->setCurrentIndex(0);
}

reference::NumberSeries TbsbyForm::series() const {
    return inventory::lossSeries(kind());
}

// Follows the entry box alone; the list tab keeps its own kind, and the lines already entered are
// not cleared here.
void TbsbyForm::kindChanged() {
    Label1->setText(inventory::lossKindInfo(kind()).title);
    Label5->setText(captions(kind()).dateCaption);
    showNumber();
}

// Ends in query(), so changing the list kind also loads the list for that kind.
void TbsbyForm::listKindChanged() {
    Label10->setText(captions(listKind()).rangeCaption);
    GroupBox1->setTitle(captions(listKind()).listCaption);
    query();
}

void TbsbyForm::query() {
    Label9->clear();
    const LossKind k = listKind();
    // A filter of the advanced query stays on the surplus list over the new range; the loss list drops it.
    if (k == LossKind::Loss) list(k).setFilter(std::nullopt);
    openList(list(k), {{0, 80}, {1, 80}, {2, 80}, {3, 80}, {4, 80}, {5, 240}});
    // Runs after the list is open, because it takes the document number from the list's first row.
    showFirstLines();
}

// The kind is a parameter and not read from the box, because advancedQuery() shows the lines of
// the kind its dialog names.
void TbsbyForm::showLinesOf(LossKind k, const QString& number) {
    showLines(lines(k), numberParam(k), number, {0},
              {{1, 80}, {2, 120}, {3, 60}, {4, 60}, {5, 60}, {6, 50}, {7, 70}, {8, 70}, {9, 70}});
}

void TbsbyForm::showFirstLines() {
    const LossKind k = listKind();
    db::Dataset& l = list(k);
    // Column 0 of the header table is read as the document number. A closed or empty list passes
    // an empty number, so the lines asked for are not those of an earlier document.
    showLinesOf(k, l.isOpen() && !l.isEmpty() ? l.value(0, 0).toString() : QString());
}

void TbsbyForm::listRowClicked(int row) {
    // Done before the row check, so a click that hits no row still asks for the lines of no
    // document.
    showLinesOf(LossKind::Loss, {});
    const LossKind k = listKind();
    db::Dataset& l = list(k);
    if (!l.isOpen() || l.isEmpty() || row < 0) return;
    showLinesOf(k, l.value(row, 0).toString());
}

// The captions are set on every opening because the kind box may have changed since the last one;
// the warehouse is checked before the dialog is prepared.
void TbsbyForm::addGoods() {
    const QString warehouse = required(*ComboBox2, "仓库名称不能为空！");
    addForm->DocumentLines = &ADODS_tmpbsd;
    addForm->prepare(warehouse);
    addForm->setWindowTitle(captions(kind()).addCaption);
    addForm->LineCaption = captions(kind()).lineCaption;
    ui::showModal(*addForm);
}

void TbsbyForm::editLine() {
    if (!ADODS_tmpbsd.isOpen() || ADODS_tmpbsd.isEmpty()) return;
    // The add dialog was given this same line dialog, so both targets are set again before it is
    // used for an entered line.
    lineForm->StagedLines = &addForm->staged;
    lineForm->DocumentLines = &ADODS_tmpbsd;
    lineForm->openForRow(2, chosen(*ComboBox2), {}, "修改商品信息");
}

// Prints the work table as it stands, with the kind of the entry box; printStored() goes by the
// list box instead.
void TbsbyForm::printEntered() {
    const QString warehouse = required(*ComboBox2, "仓库名称不能为空！");
    const LossKind k = kind();
    fillEnteredHead(report, captions(k).printTitle);
    report.setLabel("QRLabel3", captions(k).warehouseCaption);
    report.setLabel("QRLabel8", warehouse);
    report.preview(ADODS_tmpbsd);
}

// Prints the list's current record. The lines come from the print datasets and not from the
// grid's, so the grid keeps its own query and order.
void TbsbyForm::printStored() {
    const LossKind k = listKind();
    db::Dataset& l = list(k);
    if (!l.isOpen() || l.isEmpty()) return;
    const inventory::LossKindInfo& info = inventory::lossKindInfo(k);
    fillStoredHead(report, captions(k).printTitle, l, info.numberColumn, info.dateColumn);
    report.setLabel("QRLabel3", captions(k).warehouseCaption);
    report.setLabel("QRLabel8", l.text("仓库名称"));
    previewStored(report, k == LossKind::Loss ? ADOQ_bsdmxxx : ADOQ_bydmxxx, numberParam(k),
                  l.text(info.numberColumn));
}

void TbsbyForm::advancedQuery() {
    inventory::fillWarehouses(*queryForm->ComboBox1, "所有仓库");
    inventory::fillEmployees(*queryForm->ComboBox2, "所有经办人");
    const LossKind k = listKind();
    queryForm->SearchTarget = k == LossKind::Loss ? 1 : 2;
    queryForm->setWindowTitle(captions(k).queryCaption);
    // SearchTarget is set before the dialog opens and read again afterwards, because the dialog's
    // value decides which list is filtered; 0 means none, even when the dialog was accepted.
    if (ui::showModal(*queryForm) != QDialog::Accepted || queryForm->SearchTarget == 0) return;
    const LossKind target = queryForm->SearchTarget == 1 ? LossKind::Loss : LossKind::Surplus;
    db::Dataset& l = list(target);
    // The filter works on the list as it is open, without a new date query, so the first row read
    // below is taken after filtering.
    l.setFilter(queryForm->filter());
    Label9->clear();
    showLinesOf(target, l.isOpen() && !l.isEmpty() ? l.value(0, 0).toString() : QString());
}

// The order decides which message appears when both boxes are empty: the warehouse comes first.
void TbsbyForm::checkBoxes() {
    required(*ComboBox2, "仓库名称不能为空！");
    required(*ComboBox3, "经办人不能为空！");
}

// Collects only the head. Neither the lines nor a document number is passed, so SaveLossDocument
// has to get them itself.
void TbsbyForm::store() {
    inventory::LossHeader header;
    header.date = DateEdit1->date();
    header.warehouse = chosen(*ComboBox2);
    header.handler = chosen(*ComboBox3);
    header.operatorName = session().OperatorName;
    header.remark = Edit1->text().trimmed();
    inventory::SaveLossDocument(kelbDM().mainADOC, kind(), header);
}

// Accepting and rejecting a QDialog both end here, which makes it the one place to release the
// datasets. Filters are removed before closing, and the base call comes last because it ends the
// dialog.
void TbsbyForm::done(int result) {
    for (db::Dataset* d : {&ADOQ_bsd, &ADOQ_byd}) {
        d->setFilter(std::nullopt);
        d->close();
    }
    for (db::Dataset* d : {&ADOQ_bsdmxQ, &ADOQ_bydmxQ, &ADOQ_bsdmxxx, &ADOQ_bydmxxx})
        d->close();
    DocumentForm::done(result);
}

// The window lives on the stack, so its datasets and dialogs last only for this call; prepare()
// must come first, as the constructor loads no list.
void OpenLossSurplusForm() {
    TbsbyForm form;
    form.prepare();
    ui::showModal(form);
}

void PrintStoredLossSurplus(LossKind kind, const QString& number) {
    const inventory::LossKindInfo& info = inventory::lossKindInfo(kind);
    db::Dataset header(kelbDM().mainADOC, kind == LossKind::Loss ? "ADOQ_bsdxx" : "ADOQ_bydxx",
                       QStringLiteral("select * from [%1] where [%2]=:%3")
                           .arg(info.headerTable, info.numberColumn, numberParam(kind)));
    header.setParam(numberParam(kind), number);
    header.open();
    TbsbyreportForm report;
    // Title and warehouse caption depend on the kind alone, so they are set before the header is
    // checked and appear even without one.
    report.setLabel("QRLabel1", captions(kind).printTitle);
    report.setLabel("QRLabel3", captions(kind).warehouseCaption);
    if (!header.isEmpty()) {
        report.fillHead({captions(kind).printTitle, header.text(info.numberColumn),
                         header.text(info.dateColumn), header.text("经办人"), header.text("操作员"),
                         header.text("备注")});
        report.setLabel("QRLabel8", header.text("仓库名称"));
    }
    // The lines are found by number and not through the header, so they are read whether or not a
    // header exists. The dataset is local and must stay open until preview() returns.
    db::Dataset lines(kelbDM().mainADOC, kind == LossKind::Loss ? "ADOQ_bsdmxxx" : "ADOQ_bydmxxx",
                      printSql(kind));
    lines.setParam(numberParam(kind), number);
    lines.open();
    report.preview(lines);
}

} // namespace kelb
