#include "inventory/bsby.h"

#include "app/shell/bcxw.h"
#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "app/shell/srf.h"
#include "inventory/bsbyzjsp.h"
#include "inventory/docform.h"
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

using inventory::LossKind;

namespace {

const QString kNoDocument = QStringLiteral("XXXYYYZZZ");

QComboBox* choiceBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    return box;
}

struct KindCaptions {
    const char* dateCaption;
    const char* listCaption;
    const char* rangeCaption;
    const char* queryCaption;
    const char* warehouseCaption;
    const char* lineCaption;
    const char* addCaption;
};

const KindCaptions& captions(LossKind k) {
    static const KindCaptions loss{"报损日期：",          "库存报损列表", "报损时间：",
                                   "商品报损查询",        "报损仓库：",   "商品信息（商品报损）",
                                   "增加商品（商品报损）"};
    static const KindCaptions surplus{"报溢日期：",          "库存报溢列表", "报溢时间：",
                                      "商品报溢查询",        "报溢仓库：",   "商品信息（商品报溢）",
                                      "增加商品（商品报溢）"};
    return k == LossKind::Loss ? loss : surplus;
}

QString listSql(LossKind k) {
    const inventory::LossKindInfo& i = inventory::lossKindInfo(k);
    return QStringLiteral("select * from [%1] where [%2]>=:time1 and [%2]<=:time2 order by [%3] desc")
        .arg(i.headerTable, i.dateColumn, i.numberColumn);
}

QString linesSql(LossKind k) {
    const inventory::LossKindInfo& i = inventory::lossKindInfo(k);
    return QStringLiteral(
               "select [编号],[商品编号],[商品名称],[单价],[数量],[总金额],[单位],[规格型号],[产品批号],"
               "[有效期至] from [%1] where [%2]=:%3 order by [商品编号]")
        .arg(i.linesTable, i.numberColumn, k == LossKind::Loss ? "bsdh" : "bydh");
}

QString printSql(LossKind k) {
    const inventory::LossKindInfo& i = inventory::lossKindInfo(k);
    return QStringLiteral("select * from [%1] where [%2]=:%3 order by [编号]")
        .arg(i.linesTable, i.numberColumn, k == LossKind::Loss ? "bsdh" : "bydh");
}

QString numberParam(LossKind k) {
    return k == LossKind::Loss ? QStringLiteral("bsdh") : QStringLiteral("bydh");
}

} // namespace

// --- The query dialog ---

TbsbygjcxForm::TbsbygjcxForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("报损/报溢查询");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ComboBox1 = choiceBox(this, "ComboBox1");
    ComboBox2 = choiceBox(this, "ComboBox2");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("仓库名称：", this));
    layout->addWidget(ComboBox1);
    layout->addWidget(new QLabel("经 办 人：", this));
    layout->addWidget(ComboBox2);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    setFixedSize(300, 200);
    ui::FocusNextOnEnter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<db::Filter> TbsbygjcxForm::filter() const {
    std::vector<db::Filter> tests;
    if (ComboBox1->currentIndex() > 0)
        tests.push_back(db::Filter::equals("仓库名称", ComboBox1->currentText()));
    if (ComboBox2->currentIndex() > 0)
        tests.push_back(db::Filter::equals("经办人", ComboBox2->currentText()));
    if (tests.empty()) return std::nullopt;
    return db::Filter::all(std::move(tests));
}

// --- The loss and surplus form ---

TbsbyForm::TbsbyForm(QWidget* parent)
    : QDialog(parent), ADODS_tmpbsd(kelbDM().mainADOC, "ADODS_tmpbsd", "select * from [临时报损单]"),
      ADOQ_bsd(kelbDM().mainADOC, "ADOQ_bsd", listSql(LossKind::Loss)),
      ADOQ_byd(kelbDM().mainADOC, "ADOQ_byd", listSql(LossKind::Surplus)),
      ADOQ_bsdmxQ(kelbDM().mainADOC, "ADOQ_bsdmxQ", linesSql(LossKind::Loss)),
      ADOQ_bydmxQ(kelbDM().mainADOC, "ADOQ_bydmxQ", linesSql(LossKind::Surplus)),
      ADOQ_bsdmxxx(kelbDM().mainADOC, "ADOQ_bsdmxxx", printSql(LossKind::Loss)),
      ADOQ_bydmxxx(kelbDM().mainADOC, "ADOQ_bydmxxx", printSql(LossKind::Surplus)) {
    setWindowTitle("商品报损/报溢");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    // Tab "报损/报溢".
    auto* entry = new QWidget(PageControl1);
    Label1 = new QLabel("商品报损", entry);
    Label1->setObjectName("Label1");
    Label1->setStyleSheet("font-size: 16pt; font-weight: bold");
    ComboBox1 = choiceBox(entry, "ComboBox1");
    ComboBox1->addItems({"商品报损", "商品报溢"});
    ComboBox2 = choiceBox(entry, "ComboBox2");
    Label5 = new QLabel("报损日期：", entry);
    Label5->setObjectName("Label5");
    DateEdit1 = new ui::DateEdit(entry);
    DateEdit1->setObjectName("DateEdit1");
    Label2 = new QLabel("单号：", entry);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet("color: red");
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
    head->addWidget(Label1, 0, 0, 1, 2);
    head->addWidget(ComboBox1, 0, 2);
    head->addWidget(Label2, 0, 4, 1, 2);
    head->addWidget(new QLabel("仓库名称：", entry), 1, 0);
    head->addWidget(ComboBox2, 1, 1);
    head->addWidget(Label5, 1, 2);
    head->addWidget(DateEdit1, 1, 3);
    auto* foot = new QGridLayout;
    foot->addWidget(new QLabel("经办人：", entry), 0, 0);
    foot->addWidget(ComboBox3, 0, 1);
    foot->addWidget(new QLabel("备    注：", entry), 0, 2);
    foot->addWidget(Edit1, 0, 3);
    foot->setColumnStretch(3, 1);
    auto* entryLayout = new QVBoxLayout(entry);
    entryLayout->addLayout(head);
    entryLayout->addLayout(ui::buttonRow({BitBtn1, SpeedButton8, SpeedButton9, SpeedButton10}));
    entryLayout->addWidget(DBGrid1, 1);
    entryLayout->addLayout(foot);
    entryLayout->addLayout(ui::buttonRow({BitBtn3, BitBtn4}));
    PageControl1->addTab(entry, "报损/报溢");

    // Tab "报损/报溢查询".
    auto* queryTab = new QWidget(PageControl1);
    SpeedButton2 = ui::namedButton(queryTab, "SpeedButton2", "高级查询");
    SpeedButton3 = ui::namedButton(queryTab, "SpeedButton3", "查看单据");
    SpeedButton4 = ui::namedButton(queryTab, "SpeedButton4", "退出");
    Label10 = new QLabel("报损时间：", queryTab);
    Label10->setObjectName("Label10");
    DateEdit2 = new ui::DateEdit(queryTab);
    DateEdit2->setObjectName("DateEdit2");
    DateEdit3 = new ui::DateEdit(queryTab);
    DateEdit3->setObjectName("DateEdit3");
    ComboBox4 = choiceBox(queryTab, "ComboBox4");
    ComboBox4->addItems({"商品报损", "商品报溢"});
    BitBtn2 = ui::namedButton(queryTab, "BitBtn2", "查询");
    GroupBox1 = new QGroupBox("库存报损列表", queryTab);
    GroupBox1->setObjectName("GroupBox1");
    DBGrid2 = new ui::DataGrid(GroupBox1);
    DBGrid2->setObjectName("DBGrid2");
    (new QVBoxLayout(GroupBox1))->addWidget(DBGrid2);
    Label9 = new QLabel(queryTab);
    Label9->setObjectName("Label9");
    Label9->setStyleSheet("color: red");
    DBGrid3 = new ui::DataGrid(queryTab);
    DBGrid3->setObjectName("DBGrid3");
    auto* range = new QHBoxLayout;
    for (QPushButton* b : {SpeedButton2, SpeedButton3, SpeedButton4})
        range->addWidget(b);
    range->addSpacing(12);
    range->addWidget(Label10);
    range->addWidget(DateEdit2);
    range->addWidget(new QLabel("至", queryTab));
    range->addWidget(DateEdit3);
    range->addWidget(new QLabel("单据类型：", queryTab));
    range->addWidget(ComboBox4);
    range->addWidget(BitBtn2);
    range->addStretch(1);
    auto* detailHead = new QHBoxLayout;
    detailHead->addWidget(new QLabel("单据的详细信息：", queryTab));
    detailHead->addWidget(Label9, 1);
    auto* queryLayout = new QVBoxLayout(queryTab);
    queryLayout->addLayout(range);
    queryLayout->addWidget(GroupBox1, 3);
    queryLayout->addLayout(detailHead);
    queryLayout->addWidget(DBGrid3, 2);
    PageControl1->addTab(queryTab, "报损/报溢查询");

    (new QVBoxLayout(this))->addWidget(PageControl1);
    setFixedSize(820, 560);

    lineForm = new TbsbyxgspForm(this);
    addForm = new TbsbyzjspForm(lineForm, this);
    addForm->DocumentLines = &ADODS_tmpbsd;
    lineForm->StagedLines = &addForm->staged;
    lineForm->DocumentLines = &ADODS_tmpbsd;
    queryForm = new TbsbygjcxForm(this);
    saveQuestion = new TbcxwForm(this);

    DBGrid1->setDataset(&ADODS_tmpbsd);
    DBGrid2->setDataset(&ADOQ_bsd);
    DBGrid3->setDataset(&ADOQ_bsdmxQ);

    connect(&ADODS_tmpbsd, &db::Dataset::reset, this, [this] { lockWarehouse(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, ui::guarded([this] { kindChanged(); }));
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, ui::guarded([this] { listKindChanged(); }));
    connect(DateEdit1, &ui::DateEdit::dateChanged, this, ui::guarded([this] { showNumber(); }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addGoods(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, ui::guarded([this] { editLine(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { editLine(); }));
    connect(SpeedButton9, &QPushButton::clicked, this,
            ui::guarded([this] { inventory::deleteLineAndRenumber(ADODS_tmpbsd); }));
    connect(SpeedButton10, &QPushButton::clicked, this, ui::guarded([this] { printEntered(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { save(false); }));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { leave(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { advancedQuery(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] { printStored(); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { printStored(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { query(); }));
    connect(DBGrid2, &ui::DataGrid::cellClicked, this,
            [this](int row, int) { ui::runGuarded([&] { rowClicked(row); }); });
}

TbsbyForm::~TbsbyForm() = default;

LossKind TbsbyForm::kind() const {
    return ComboBox1->currentIndex() == 1 ? LossKind::Surplus : LossKind::Loss;
}

LossKind TbsbyForm::listKind() const {
    return ComboBox4->currentIndex() == 1 ? LossKind::Surplus : LossKind::Loss;
}

void TbsbyForm::prepare() {
    inventory::fillWarehouses(*ComboBox2);
    inventory::fillEmployees(*ComboBox3);
    Edit1->clear();
    for (QComboBox* box : {ComboBox1, ComboBox4}) {
        box->blockSignals(true);
        box->setCurrentIndex(0);
        box->blockSignals(false);
    }
    const QDate today = clock::today();
    DateEdit1->blockSignals(true);
    DateEdit1->setDate(today);
    DateEdit1->blockSignals(false);
    DateEdit2->setDate(today.addDays(-30));
    DateEdit3->setDate(today);
    Label9->clear();
    kelbDM().mainADOC.exec("delete from [临时报损单]");
    reopenLines();
    ADOQ_bsd.setFilter(std::nullopt);
    ADOQ_byd.setFilter(std::nullopt);
    kindChanged();
    listKindChanged();
    PageControl1->setCurrentIndex(0);
}

void TbsbyForm::kindChanged() {
    const inventory::LossKindInfo& info = inventory::lossKindInfo(kind());
    Label1->setText(info.title);
    Label5->setText(captions(kind()).dateCaption);
    showNumber();
}

void TbsbyForm::listKindChanged() {
    Label10->setText(captions(listKind()).rangeCaption);
    GroupBox1->setTitle(captions(listKind()).listCaption);
    query();
}

void TbsbyForm::showNumber() {
    Label2->setText("单号：" + inventory::NextDayNumber(kelbDM().mainADOC, inventory::lossSeries(kind()),
                                                        DateEdit1->date())
                                   .value_or(QString()));
}

void TbsbyForm::reopenLines() {
    ADODS_tmpbsd.close();
    ADODS_tmpbsd.open();
    ui::SetupGridColumns(*DBGrid1, {8},
                         {{0, 40}, {1, 110}, {2, 50}, {3, 70}, {4, 50}, {5, 70}, {6, 70}, {7, 140}});
}

void TbsbyForm::lockWarehouse() {
    // The lines' batches were chosen in this warehouse: it stays while lines exist.
    ComboBox2->setEnabled(!ADODS_tmpbsd.isOpen() || ADODS_tmpbsd.isEmpty());
}

void TbsbyForm::query() {
    Label9->clear();
    const LossKind k = listKind();
    db::Dataset& l = list(k);
    l.close();
    l.setParam("time1", DateEdit2->text());
    l.setParam("time2", DateEdit3->text());
    l.open();
    // A filter of the advanced query stays on the surplus list over the new range; the loss list drops it.
    if (k == LossKind::Loss) l.setFilter(std::nullopt);
    DBGrid2->setDataset(&l);
    ui::SetupGridColumns(*DBGrid2, {}, {{0, 80}, {1, 80}, {2, 80}, {3, 80}, {4, 80}, {5, 240}});
    showFirstLines();
}

void TbsbyForm::showLinesOf(LossKind k, const QString& number) {
    Label9->setText(number);
    db::Dataset& l = lines(k);
    l.close();
    l.setParam(numberParam(k), number.isEmpty() ? kNoDocument : number);
    l.open();
    DBGrid3->setDataset(&l);
    ui::SetupGridColumns(*DBGrid3, {0},
                         {{1, 80}, {2, 120}, {3, 60}, {4, 60}, {5, 60}, {6, 50}, {7, 70}, {8, 70}, {9, 70}});
}

void TbsbyForm::showFirstLines() {
    const LossKind k = listKind();
    db::Dataset& l = list(k);
    const QString number = l.isOpen() && !l.isEmpty() ? l.value(0, 0).toString() : QString();
    showLinesOf(k, number);
}

void TbsbyForm::rowClicked(int row) {
    showLinesOf(LossKind::Loss, {});
    const LossKind k = listKind();
    db::Dataset& l = list(k);
    if (!l.isOpen() || l.isEmpty() || row < 0) return;
    showLinesOf(k, l.value(row, 0).toString());
}

void TbsbyForm::addGoods() {
    const QString warehouse = inventory::chosen(*ComboBox2);
    if (warehouse.isEmpty()) {
        ComboBox2->setFocus();
        ui::refuse("仓库名称不能为空！");
    }
    addForm->DocumentLines = &ADODS_tmpbsd;
    addForm->prepare(warehouse);
    addForm->setWindowTitle(captions(kind()).addCaption);
    addForm->LineCaption = captions(kind()).lineCaption;
    ui::showModal(*addForm);
}

void TbsbyForm::editLine() {
    if (!ADODS_tmpbsd.isOpen() || ADODS_tmpbsd.isEmpty()) return;
    lineForm->StagedLines = &addForm->staged;
    lineForm->DocumentLines = &ADODS_tmpbsd;
    lineForm->openForRow(2, inventory::chosen(*ComboBox2), {}, "修改商品信息");
}

void TbsbyForm::printEntered() {
    const QString warehouse = inventory::chosen(*ComboBox2);
    if (warehouse.isEmpty()) {
        ComboBox2->setFocus();
        ui::refuse("仓库名称不能为空！");
    }
    const LossKind k = kind();
    report.setLabel("QRLabel1", k == LossKind::Loss ? "商品报损单" : "商品报溢单");
    report.setLabel("QRLabel3", captions(k).warehouseCaption);
    report.setLabel("QRLabel8", warehouse);
    report.setLabel("QRLabel11", DateEdit1->text());
    report.setLabel("QRLabel10", Label2->text().mid(3));
    report.setLabel("QRLabel9", inventory::chosen(*ComboBox3));
    report.setLabel("QRLabel32", session().OperatorName);
    report.setLabel("QRLabel33", Edit1->text().trimmed());
    report.preview(ADODS_tmpbsd);
}

void TbsbyForm::printStored() {
    const LossKind k = listKind();
    db::Dataset& l = list(k);
    if (!l.isOpen() || l.isEmpty()) return;
    const inventory::LossKindInfo& info = inventory::lossKindInfo(k);
    db::Dataset& lines = k == LossKind::Loss ? ADOQ_bsdmxxx : ADOQ_bydmxxx;
    const QString number = l.text(info.numberColumn);
    lines.close();
    lines.setParam(numberParam(k), number);
    lines.open();
    report.setLabel("QRLabel1", k == LossKind::Loss ? "商品报损单" : "商品报溢单");
    report.setLabel("QRLabel3", captions(k).warehouseCaption);
    report.setLabel("QRLabel8", l.text("仓库名称"));
    report.setLabel("QRLabel11", l.text(info.dateColumn));
    report.setLabel("QRLabel10", number);
    report.setLabel("QRLabel9", l.text("经办人"));
    report.setLabel("QRLabel32", l.text("操作员"));
    report.setLabel("QRLabel33", l.text("备注"));
    report.preview(lines);
    lines.close();
}

void TbsbyForm::advancedQuery() {
    inventory::fillWarehouses(*queryForm->ComboBox1, "所有仓库");
    inventory::fillEmployees(*queryForm->ComboBox2, "所有经办人");
    const LossKind k = listKind();
    queryForm->SearchTarget = k == LossKind::Loss ? 1 : 2;
    queryForm->setWindowTitle(captions(k).queryCaption);
    if (ui::showModal(*queryForm) != QDialog::Accepted || queryForm->SearchTarget == 0) return;
    const LossKind target = queryForm->SearchTarget == 1 ? LossKind::Loss : LossKind::Surplus;
    db::Dataset& l = list(target);
    l.setFilter(queryForm->filter());
    Label9->clear();
    showLinesOf(target, l.isOpen() && !l.isEmpty() ? l.value(0, 0).toString() : QString());
}

void TbsbyForm::save(bool leaving) {
    if (!leaving && (!ADODS_tmpbsd.isOpen() || ADODS_tmpbsd.isEmpty()))
        ui::refuse("单据中没有业务发生不能保存！");
    const QString warehouse = inventory::chosen(*ComboBox2);
    const QString handler = inventory::chosen(*ComboBox3);
    if (warehouse.isEmpty()) {
        ComboBox2->setFocus();
        ui::refuse("仓库名称不能为空！");
    }
    if (handler.isEmpty()) {
        ComboBox3->setFocus();
        ui::refuse("经办人不能为空！");
    }
    if (!ui::confirm("单据保存后不能再修改，是否确认保存！")) ui::abort();

    inventory::LossHeader header;
    header.date = DateEdit1->date();
    header.warehouse = warehouse;
    header.handler = handler;
    header.operatorName = session().OperatorName;
    header.remark = Edit1->text().trimmed();
    try {
        inventory::SaveLossDocument(kelbDM().mainADOC, kind(), header);
    } catch (const inventory::NumberingFull& e) {
        ui::refuse(e.message());
    }
    if (leaving) return;
    showNumber();
    Edit1->clear();
    reopenLines();
    ui::notice("数据保存成功！");
}

void TbsbyForm::leave() {
    if (ADODS_tmpbsd.isOpen() && !ADODS_tmpbsd.isEmpty()) {
        const int choice = inventory::askChoice(*saveQuestion, "当前单据还未保存，是否保存？");
        if (choice == 1)
            save(true);
        else if (choice != 2)
            return;
    }
    reject();
}

void TbsbyForm::done(int result) {
    ADODS_tmpbsd.close();
    for (db::Dataset* d : {&ADOQ_bsd, &ADOQ_byd}) {
        d->setFilter(std::nullopt);
        d->close();
    }
    ADOQ_bsdmxQ.close();
    ADOQ_bydmxQ.close();
    ADOQ_bsdmxxx.close();
    ADOQ_bydmxxx.close();
    QDialog::done(result);
}

void OpenLossSurplusForm() {
    TbsbyForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
