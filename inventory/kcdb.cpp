#include "inventory/kcdb.h"

#include "app/shell/bcxw.h"
#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "app/shell/srf.h"
#include "inventory/docform.h"
#include "inventory/kcdbzjsp.h"
#include "inventory/stockdocs.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb {

namespace {

// Matches no transfer: the lines grid shows its columns and no rows.
const QString kNoDocument = QStringLiteral("XXXYYYZZZ");

QComboBox* choiceBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    return box;
}

} // namespace

// --- The advanced query ---

TlltlgjcxForm::TlltlgjcxForm(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ComboBox1 = choiceBox(this, "ComboBox1");
    ComboBox2 = choiceBox(this, "ComboBox2");
    ComboBox3 = choiceBox(this, "ComboBox3");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("领出仓库：", this), 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(new QLabel("领入仓库：", this), 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(new QLabel("经办人：", this), 2, 0);
    grid->addWidget(ComboBox3, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    setFixedSize(320, 170);
    ui::FocusNextOnEnter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<db::Filter> TlltlgjcxForm::filter() const {
    std::vector<db::Filter> tests;
    const std::pair<const QComboBox*, const char*> boxes[] = {
        {ComboBox1, "调出仓库"}, {ComboBox2, "调入仓库"}, {ComboBox3, "经办人"}};
    for (const auto& [box, column] : boxes)
        if (box->currentIndex() > 0) tests.push_back(db::Filter::equals(column, box->currentText()));
    if (tests.empty()) return std::nullopt;
    return db::Filter::all(std::move(tests));
}

// --- The transfer form ---

TkcdbForm::TkcdbForm(QWidget* parent)
    : QDialog(parent), ADODS_tmpjhd(kelbDM().mainADOC, "ADODS_tmpjhd", "select * from [临时借货单]"),
      ADOQ_dbd(
          kelbDM().mainADOC, "ADOQ_dbd",
          "select * from [调拨单] where [调拨日期]>=:time1 and [调拨日期]<=:time2 order by [调拨单号] desc"),
      ADOQ_dbdmxQ(
          kelbDM().mainADOC, "ADOQ_dbdmxQ",
          "select [编号],[调拨日期],[调拨单号],[商品编号],[商品名称],[数量],[单位],[规格型号],[产品批号],"
          "[有效期至] from [调拨单明细] where [调拨单号]=:dbdh order by [商品编号]"),
      ADOQ_dbdmxxx(kelbDM().mainADOC, "ADOQ_dbdmxxx",
                   "select * from [调拨单明细] where [调拨单号]=:dbdh order by [编号]") {
    setWindowTitle("库存调拨");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    // Tab "库存调拨单".
    auto* entry = new QWidget(PageControl1);
    Label2 = new QLabel("单号：", entry);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet("color: red; font-weight: bold");
    ComboBox1 = choiceBox(entry, "ComboBox1");
    ComboBox2 = choiceBox(entry, "ComboBox2");
    DateEdit1 = new ui::DateEdit(entry);
    DateEdit1->setObjectName("DateEdit1");
    BitBtn1 = ui::namedButton(entry, "BitBtn1", "添加商品");
    SpeedButton8 = ui::namedButton(entry, "SpeedButton8", "修改商品");
    SpeedButton9 = ui::namedButton(entry, "SpeedButton9", "删除商品");
    SpeedButton10 = ui::namedButton(entry, "SpeedButton10", "打印单据");
    DBGrid1 = new ui::DataGrid(entry);
    DBGrid1->setObjectName("DBGrid1");
    ComboBox3 = choiceBox(entry, "ComboBox3");
    Edit1 = new QLineEdit(entry);
    Edit1->setObjectName("Edit1");
    applyStartupInputMethod({Edit1});
    BitBtn3 = ui::namedButton(entry, "BitBtn3", "保存");
    BitBtn4 = ui::namedButton(entry, "BitBtn4", "退出");

    auto* head = new QGridLayout;
    head->addWidget(Label2, 0, 0, 1, 2);
    head->addWidget(new QLabel("调出仓库：", entry), 1, 0);
    head->addWidget(ComboBox1, 1, 1);
    head->addWidget(new QLabel("调入仓库：", entry), 1, 2);
    head->addWidget(ComboBox2, 1, 3);
    head->addWidget(new QLabel("调拨日期：", entry), 1, 4);
    head->addWidget(DateEdit1, 1, 5);
    auto* tools = ui::buttonRow({BitBtn1, SpeedButton8, SpeedButton9, SpeedButton10});
    auto* foot = new QGridLayout;
    foot->addWidget(new QLabel("经办人：", entry), 0, 0);
    foot->addWidget(ComboBox3, 0, 1);
    foot->addWidget(new QLabel("备    注：", entry), 0, 2);
    foot->addWidget(Edit1, 0, 3);
    foot->setColumnStretch(3, 1);
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->addLayout(head);
    entryLayout->addLayout(tools);
    entryLayout->addWidget(DBGrid1, 1);
    entryLayout->addLayout(foot);
    entryLayout->addLayout(ui::buttonRow({BitBtn3, BitBtn4}));
    PageControl1->addTab(entry, "库存调拨单");

    // Tab "库存调拨情况".
    auto* query = new QWidget(PageControl1);
    SpeedButton2 = ui::namedButton(query, "SpeedButton2", "高级查询");
    SpeedButton3 = ui::namedButton(query, "SpeedButton3", "查看单据");
    SpeedButton4 = ui::namedButton(query, "SpeedButton4", "退出");
    DateEdit2 = new ui::DateEdit(query);
    DateEdit2->setObjectName("DateEdit2");
    DateEdit3 = new ui::DateEdit(query);
    DateEdit3->setObjectName("DateEdit3");
    BitBtn2 = ui::namedButton(query, "BitBtn2", "查询");
    auto* listBox = new QGroupBox("库存调拨列表", query);
    DBGrid2 = new ui::DataGrid(listBox);
    DBGrid2->setObjectName("DBGrid2");
    (new QVBoxLayout(listBox))->addWidget(DBGrid2);
    Label9 = new QLabel(query);
    Label9->setObjectName("Label9");
    Label9->setStyleSheet("color: red");
    DBGrid3 = new ui::DataGrid(query);
    DBGrid3->setObjectName("DBGrid3");
    auto* range = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton4})
        range->addWidget(b);
    range->addSpacing(20);
    range->addWidget(new QLabel("调拨时间：", query));
    range->addWidget(DateEdit2);
    range->addWidget(new QLabel("至", query));
    range->addWidget(DateEdit3);
    range->addWidget(BitBtn2);
    range->addStretch(1);
    auto* detailHead = new QHBoxLayout;
    detailHead->addWidget(new QLabel("单据的详细信息：", query));
    detailHead->addWidget(Label9, 1);
    auto* queryLayout = new QVBoxLayout(query);
    queryLayout->addLayout(range);
    queryLayout->addWidget(listBox, 3);
    queryLayout->addLayout(detailHead);
    queryLayout->addWidget(DBGrid3, 2);
    PageControl1->addTab(query, "库存调拨情况");

    (new QVBoxLayout(this))->addWidget(PageControl1);
    setFixedSize(820, 560);

    lineForm = new TkcdbxgspForm(this);
    addForm = new TkcdbzjspForm(lineForm, this);
    addForm->DocumentLines = &ADODS_tmpjhd;
    lineForm->StagedLines = &addForm->staged;
    lineForm->DocumentLines = &ADODS_tmpjhd;
    queryForm = new TlltlgjcxForm(this);
    saveQuestion = new TbcxwForm(this);

    DBGrid1->setDataset(&ADODS_tmpjhd);
    DBGrid2->setDataset(&ADOQ_dbd);
    DBGrid3->setDataset(&ADOQ_dbdmxQ);

    connect(&ADODS_tmpjhd, &db::Dataset::reset, this, [this] { lockWarehouses(); });
    connect(DateEdit1, &ui::DateEdit::dateChanged, this, ui::guarded([this] { showNumber(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addGoods(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, ui::guarded([this] { editLine(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { editLine(); }));
    connect(SpeedButton9, &QPushButton::clicked, this, ui::guarded([this] { deleteLine(); }));
    connect(SpeedButton10, &QPushButton::clicked, this, ui::guarded([this] { printEntered(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { save(false); }));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { leave(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { advancedQuery(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] { printStored(); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { printStored(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { openList(); }));
    connect(DBGrid2, &ui::DataGrid::cellClicked, this, [this](int row, int) {
        ui::runGuarded([&] {
            if (!ADOQ_dbd.isOpen() || ADOQ_dbd.isEmpty() || row < 0) return;
            showLinesOf(ADOQ_dbd.value(row, ADOQ_dbd.fieldIndex("调拨单号")).toString());
        });
    });
}

TkcdbForm::~TkcdbForm() = default;

void TkcdbForm::prepare() {
    inventory::fillWarehouses(*ComboBox1);
    inventory::fillWarehouses(*ComboBox2);
    inventory::fillEmployees(*ComboBox3);
    Edit1->clear();
    const QDate today = clock::today();
    DateEdit1->blockSignals(true);
    DateEdit1->setDate(today);
    DateEdit1->blockSignals(false);
    DateEdit2->setDate(today.addDays(-30));
    DateEdit3->setDate(today);
    showNumber();
    kelbDM().mainADOC.exec("delete from [临时借货单]");
    reopenLines();
    openList();
    PageControl1->setCurrentIndex(0);
}

void TkcdbForm::showNumber() {
    // A full day shows no number; the save then refuses with its message.
    Label2->setText(
        "单号：" + inventory::NextDayNumber(kelbDM().mainADOC, inventory::transferSeries(), DateEdit1->date())
                       .value_or(QString()));
}

void TkcdbForm::reopenLines() {
    ADODS_tmpjhd.close();
    ADODS_tmpjhd.open();
    ui::SetupGridColumns(*DBGrid1, {7}, {{0, 40}, {1, 150}, {2, 70}, {3, 90}, {4, 70}, {5, 90}, {6, 90}});
}

void TkcdbForm::lockWarehouses() {
    // The lines were checked against the out warehouse's batches: it stays while lines exist.
    ComboBox1->setEnabled(!ADODS_tmpjhd.isOpen() || ADODS_tmpjhd.isEmpty());
}

void TkcdbForm::openList() {
    ADOQ_dbd.close();
    ADOQ_dbd.setFilter(std::nullopt);
    ADOQ_dbd.setParam("time1", DateEdit2->text());
    ADOQ_dbd.setParam("time2", DateEdit3->text());
    ADOQ_dbd.open();
    ui::SetupGridColumns(*DBGrid2, {}, {{0, 80}, {1, 80}, {2, 80}, {3, 80}, {4, 80}, {5, 80}, {6, 160}});
    showFirstLines();
}

void TkcdbForm::showLinesOf(const QString& number) {
    Label9->setText(number);
    ADOQ_dbdmxQ.close();
    ADOQ_dbdmxQ.setParam("dbdh", number.isEmpty() ? kNoDocument : number);
    ADOQ_dbdmxQ.open();
    ui::SetupGridColumns(*DBGrid3, {0},
                         {{1, 80}, {2, 80}, {3, 70}, {4, 100}, {5, 50}, {6, 50}, {7, 70}, {8, 70}, {9, 70}});
}

void TkcdbForm::showFirstLines() {
    showLinesOf(ADOQ_dbd.isEmpty() ? QString()
                                   : ADOQ_dbd.value(0, ADOQ_dbd.fieldIndex("调拨单号")).toString());
}

void TkcdbForm::addGoods() {
    if (inventory::chosen(*ComboBox1).isEmpty()) {
        ComboBox1->setFocus();
        ui::refuse("调出仓库不能为空！");
    }
    addForm->DocumentLines = &ADODS_tmpjhd;
    addForm->prepare(inventory::chosen(*ComboBox1));
    ui::showModal(*addForm);
}

void TkcdbForm::editLine() {
    if (!ADODS_tmpjhd.isOpen() || ADODS_tmpjhd.isEmpty()) return;
    const QString out = inventory::chosen(*ComboBox1);
    if (out.isEmpty()) {
        ComboBox1->setFocus();
        ui::refuse("调出仓库不能为空！");
    }
    const QVariant stock =
        kelbDM().mainADOC.scalar("select [数量] from [商品库存] where [商品编号]=:spbh and [收货仓库]=:shck",
                                 {{"spbh", ADODS_tmpjhd.text("商品编号")}, {"shck", out}});
    lineForm->StagedLines = &addForm->staged;
    lineForm->DocumentLines = &ADODS_tmpjhd;
    lineForm->openForRow(2, out, stock.isValid() ? stock : QVariant(0), "商品信息（库存调拨）");
}

void TkcdbForm::deleteLine() {
    inventory::deleteLineAndRenumber(ADODS_tmpjhd);
}

void TkcdbForm::printEntered() {
    const QString out = inventory::chosen(*ComboBox1);
    const QString in = inventory::chosen(*ComboBox2);
    if (out.isEmpty()) {
        ComboBox1->setFocus();
        ui::refuse("调出仓库不能为空！");
    }
    if (in.isEmpty()) {
        ComboBox2->setFocus();
        ui::refuse("调入仓库不能为空！");
    }
    report.setLabel("QRLabel1", "库存调拨单");
    report.setLabel("QRLabel2", "调出仓库：");
    report.setLabel("QRLabel3", "调入仓库：");
    report.setLabel("QRLabel7", out);
    report.setLabel("QRLabel8", in);
    report.setLabel("QRLabel9", inventory::chosen(*ComboBox3));
    report.setLabel("QRLabel10", Label2->text().mid(3));
    report.setLabel("QRLabel11", DateEdit1->text());
    report.setLabel("QRLabel32", session().OperatorName);
    report.setLabel("QRLabel33", Edit1->text().trimmed());
    report.preview(ADODS_tmpjhd);
}

void TkcdbForm::printStored() {
    if (!ADOQ_dbd.isOpen() || ADOQ_dbd.isEmpty()) return;
    ADOQ_dbdmxxx.close();
    ADOQ_dbdmxxx.setParam("dbdh", ADOQ_dbd.text("调拨单号"));
    ADOQ_dbdmxxx.open();
    report.setLabel("QRLabel1", "库存调拨单");
    report.setLabel("QRLabel2", "调出仓库：");
    report.setLabel("QRLabel3", "调入仓库：");
    report.setLabel("QRLabel7", ADOQ_dbd.text("调出仓库"));
    report.setLabel("QRLabel8", ADOQ_dbd.text("调入仓库"));
    report.setLabel("QRLabel9", ADOQ_dbd.text("经办人"));
    report.setLabel("QRLabel10", ADOQ_dbd.text("调拨单号"));
    report.setLabel("QRLabel11", ADOQ_dbd.text("调拨日期"));
    report.setLabel("QRLabel32", ADOQ_dbd.text("操作员"));
    report.setLabel("QRLabel33", ADOQ_dbd.text("备注"));
    report.preview(ADOQ_dbdmxxx);
    ADOQ_dbdmxxx.close();
}

void TkcdbForm::advancedQuery() {
    inventory::fillWarehouses(*queryForm->ComboBox1, "所有仓库");
    inventory::fillWarehouses(*queryForm->ComboBox2, "所有仓库");
    inventory::fillEmployees(*queryForm->ComboBox3, "所有经办人");
    queryForm->setWindowTitle("库存调拨高级查询");
    if (ui::showModal(*queryForm) != QDialog::Accepted) return;
    ADOQ_dbd.setFilter(queryForm->filter());
    showFirstLines();
}

void TkcdbForm::save(bool leaving) {
    if (!leaving && (!ADODS_tmpjhd.isOpen() || ADODS_tmpjhd.isEmpty()))
        ui::refuse("单据中没有业务发生不能保存！");
    const QString out = inventory::chosen(*ComboBox1);
    const QString in = inventory::chosen(*ComboBox2);
    const QString handler = inventory::chosen(*ComboBox3);
    if (out.isEmpty()) {
        ComboBox1->setFocus();
        ui::refuse("调出仓库不能为空！");
    }
    if (in.isEmpty()) {
        ComboBox2->setFocus();
        ui::refuse("调入仓库不能为空！");
    }
    if (handler.isEmpty()) {
        ComboBox3->setFocus();
        ui::refuse("经办人不能为空！");
    }
    if (!ui::confirm("单据保存后不能再修改，是否确认保存！")) ui::abort();

    inventory::TransferHeader header;
    header.date = DateEdit1->date();
    header.outWarehouse = out;
    header.inWarehouse = in;
    header.handler = handler;
    header.operatorName = session().OperatorName;
    header.remark =
        inventory::transferRemark(ComboBox1->currentText(), ComboBox2->currentText(), Edit1->text());
    try {
        inventory::SaveTransfer(kelbDM().mainADOC, header);
    } catch (const inventory::NumberingFull& e) {
        ui::refuse(e.message());
    }
    if (leaving) return;
    showNumber();
    Edit1->clear();
    reopenLines();
    ui::notice("数据保存成功！");
}

void TkcdbForm::leave() {
    if (ADODS_tmpjhd.isOpen() && !ADODS_tmpjhd.isEmpty()) {
        const int choice = inventory::askChoice(*saveQuestion, "当前单据还未保存，是否保存？");
        if (choice == 1)
            save(true);
        else if (choice != 2)
            return;
    }
    reject();
}

void TkcdbForm::done(int result) {
    ADOQ_dbd.setFilter(std::nullopt);
    ADOQ_dbd.close();
    ADODS_tmpjhd.close();
    ADOQ_dbdmxQ.close();
    ADOQ_dbdmxxx.close();
    QDialog::done(result);
}

void OpenTransferForm() {
    TkcdbForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
