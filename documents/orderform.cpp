/*
 * Drives the tab of orders awaiting audit, and the dialog that audits one of them. The current row
 * of the orders dataset is the selected order: showOrder turns it into the partner label and the
 * line grid, and viewing and deleting work from that same row. Both datasets belong to the data
 * module, so the form clears the filter and closes them when it is done. The list is read when its
 * tab is first shown after preparePending, and reread after changes. The audit dialog is filled
 * from the current order, then checks the payment, writes the audit and tells its caller through
 * Audited.
 */
#include "documents/orderform.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/buttons.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/prompt.h"
#include "reference/listshape.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb::documents {

// Builds the list tab from the kind's settings: the pending kind supplies the notes, the dataset,
// the red status column and the partner caption. m_pending has to be set before the body runs,
// because orders() reads it.
OrderDocumentForm::OrderDocumentForm(DocumentFormKind kind, PendingOrdersKind pending, QWidget* parent)
    : DocumentForm(std::move(kind), parent), m_pending(std::move(pending)) {
    const auto button = [this](const char* name, const char* caption) {
        return ui::namedButton(TabSheet2, name, caption);
    };
    SpeedButton2 = button("SpeedButton2", "查看单据");
    SpeedButton3 = button("SpeedButton3", "删除单据");
    SpeedButton4 = button("SpeedButton4", "单据审核");
    SpeedButton6 = button("SpeedButton6", "打印");
    SpeedButton7 = button("SpeedButton7", "退出");
    for (int i = 0; i < m_pending.notes.size(); ++i) {
        auto* l = new QLabel(m_pending.notes[i], TabSheet2);
        // Note labels are numbered from 15, so the third note is "Label17".
        l->setObjectName(QStringLiteral("Label%1").arg(15 + i));
        l->setStyleSheet("color: rgb(0, 0, 255);");
        noteLabels << l;
    }
    Edit4 = reference::makeLineEdit(TabSheet2, "Edit4");
    BitBtn5 = button("BitBtn5", "查询");
    DBGrid2 = new ui::DataGrid(TabSheet2);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setDataset(&orders());
    if (m_pending.redStatus) {
        DBGrid2->setColumnPainter("状态", [this](QPainter& p, const QRect& area, const QModelIndex& index,
                                                 const QColor& background) {
            p.fillRect(area, background);
            // A selected cell takes the grid's own selected-text colour, because red is meant for
            // the normal background.
            p.setPen(DBGrid2->isSelectedCell(index) ? ui::DataGrid::kSelectedText : QColor(255, 0, 0));
            p.drawText(area.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        });
    }
    Label21 = new QLabel(TabSheet2);
    Label21->setObjectName("Label21");
    Label21->setStyleSheet("color: rgb(0, 0, 255);");
    SpeedButton11 = button("SpeedButton11", "新增商品");
    SpeedButton12 = button("SpeedButton12", "修改商品");
    SpeedButton13 = button("SpeedButton13", "删除商品");
    DBGrid3 = new ui::DataGrid(TabSheet2);
    DBGrid3->setObjectName("DBGrid3");
    // The grid is bound once; showOrder closes and reopens this dataset for each order chosen.
    DBGrid3->setDataset(&kelbDM().ADOQ_djmxdjh);

    auto* page = new QVBoxLayout(TabSheet2);
    page->addLayout(ui::buttonRow({SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton6, SpeedButton7},
                                  ui::Align::Right));
    auto* head = new QHBoxLayout;
    if (!noteLabels.isEmpty()) {
        auto* notes = new QVBoxLayout;
        for (QLabel* l : noteLabels)
            notes->addWidget(l);
        head->addLayout(notes);
    }
    auto* search = new QVBoxLayout;
    search->addWidget(new QLabel("请输入单据相关信息进行查询：", TabSheet2));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Edit4);
    searchRow->addWidget(BitBtn5);
    search->addLayout(searchRow);
    head->addLayout(search);
    page->addLayout(head);

    auto* lower = new QWidget(TabSheet2);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* lineBar = new QHBoxLayout;
    lineBar->addWidget(new QLabel(m_pending.partnerCaption, lower));
    lineBar->addWidget(Label21, 1);
    lineBar->addWidget(SpeedButton11);
    lineBar->addWidget(SpeedButton12);
    lineBar->addWidget(SpeedButton13);
    lowerLayout->addLayout(lineBar);
    lowerLayout->addWidget(DBGrid3);
    auto* splitter = new QSplitter(Qt::Vertical, TabSheet2);
    splitter->setObjectName("Splitter1");
    splitter->addWidget(DBGrid2);
    splitter->addWidget(lower);
    page->addWidget(splitter, 1);

    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { viewOrder(); }));
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { viewOrder(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] { deleteOrder(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, ui::guarded([this] { auditOrder(); }));
    connect(SpeedButton6, &QPushButton::clicked, this, ui::guarded([this] { printOrders(); }));
    connect(SpeedButton7, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, SpeedButton7);
    connect(BitBtn5, &QPushButton::clicked, this, ui::guarded([this] { searchOrders(); }));
    // On the list tab the road goes from the search boxes to 查询.
    ui::SetMainButton(this, BitBtn5);
    connect(DBGrid2, &ui::DataGrid::rowChosen, this, ui::guarded([this] { showOrder(); }));
    connect(SpeedButton11, &QPushButton::clicked, this, ui::guarded([this] { addOrderGoods(); }));
    connect(SpeedButton12, &QPushButton::clicked, this, ui::guarded([this] { changeOrderLine(); }));
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { changeOrderLine(); }));
    connect(SpeedButton13, &QPushButton::clicked, this, ui::guarded([this] { deleteOrderLine(); }));
    // The flag limits this to the first showing of the tab after preparePending. Switching to the
    // entry tab and back therefore keeps the search and the selected order.
    connect(PageControl1, &QTabWidget::currentChanged, this, ui::guarded([this] {
                if (PageControl1->currentWidget() == TabSheet2 && !m_pendingRead) showFirstOrder();
            }));
}

// The kind stores a pointer to a data-module member, so the same form code works on whichever
// pending list the kind names.
db::Dataset& OrderDocumentForm::orders() const {
    return kelbDM().*m_pending.orders;
}

void OrderDocumentForm::preparePending() {
    Edit4->clear();
    Label21->clear();
    // The dataset can still carry the filter of an earlier search, which would hide orders while
    // the search box is empty.
    orders().setFilter(std::nullopt);
    // The entry tab is what the form opens on; the pending orders are read when their tab is shown.
    orders().close();
    m_pendingRead = false;
    // If the list tab is already in front, no tab change follows to trigger the read, so it is
    // done here.
    if (PageControl1->currentWidget() == TabSheet2) showFirstOrder();
}

// The pairs go by column position, so they must follow the column order of the pending list's
// query.
void OrderDocumentForm::layoutOrders() {
    ui::SetupGridColumns(*DBGrid2, {},
                         {{0, 90},
                          {1, 70},
                          {2, 100},
                          {3, 60},
                          {4, 60},
                          {5, 60},
                          {6, 60},
                          {7, 60},
                          {8, 60},
                          {9, 60},
                          {10, 50},
                          {11, 70},
                          {12, 150}});
}

void OrderDocumentForm::reopenOrders() {
    db::Dataset& list = orders();
    list.close();
    list.open();
    layoutOrders();
}

// Brings the partner label and the line grid in line with the current order. It has to be called
// after anything that moves or rereads the list: a row choice, a search, a deletion or a requery.
void OrderDocumentForm::showOrder() {
    db::Dataset& list = orders();
    // An unopened list is ruled out first, so its rows are not asked for.
    const bool any = list.isOpen() && !list.isEmpty() && list.currentRow() >= 0;
    Label21->setText(any ? list.text(m_pending.partnerColumn) : QString());
    db::Dataset& lines = kelbDM().ADOQ_djmxdjh;
    lines.close();
    // With no current order the lines are opened for kNoDocument instead of being left closed, so
    // the grid still has columns to lay out and no lines of the previous order remain.
    lines.setParam("djh", any ? list.text("单据号") : kNoDocument);
    lines.open();
    ui::SetupGridColumns(*DBGrid3, {0, 1},
                         {{2, 80}, {3, 120}, {4, 80}, {5, 50}, {6, 70}, {7, 70}, {8, 55}, {9, 55}, {10, 70}});
}

// Reads the list afresh and starts on its first row, which gives showOrder a current order.
void OrderDocumentForm::showFirstOrder() {
    m_pendingRead = true;
    reopenOrders();
    orders().first();
    showOrder();
}

void OrderDocumentForm::searchOrders() {
    db::Dataset& list = orders();
    // The search filters rows already loaded and does not reread them; the list is read here only
    // if it is still closed.
    if (!list.isOpen()) reopenOrders();
    const QString text = Edit4->text().trimmed();
    if (text.isEmpty()) {
        list.setFilter(std::nullopt);
    } else {
        // One match is enough: typing "12" keeps an order whose number contains 12 even when its
        // partner and handler do not.
        list.setFilter(db::Filter::any({db::Filter::contains("单据号", text),
                                        db::Filter::contains(m_pending.partnerColumn, text),
                                        db::Filter::contains("经办人", text)}));
    }
    // The order selected before may be filtered out, so the first match is taken. With no match,
    // showOrder empties the label and the lines.
    list.first();
    showOrder();
}

// The header comes from the list's current row and the goods from the line dataset as it stands,
// so showOrder must have run for that row before.
void OrderDocumentForm::viewOrder() {
    db::Dataset& list = orders();
    if (!list.isOpen() || list.isEmpty()) return;
    PrintDocumentReport(
        ListedDocument{kind().printed, &list, m_pending.partnerColumn, &kelbDM().ADOQ_djmxdjh});
}

void OrderDocumentForm::deleteOrder() {
    db::Dataset& list = orders();
    if (!list.isOpen() || list.isEmpty()) return;
    if (!ui::confirm(
            "说明：\r此处删除单据后并不会使库存及帐务发生变化。\r单据只有在“往来帐务”中进行删除操作，\r"
            "才会使商品库存和相应帐务发生变化！\r\r确定要删除该“待审核”的单据吗？"))
        return;
    // The number is read from the current row, so the deletion has to come before the requery that
    // replaces the rows.
    DeletePendingOrder(kelbDM().mainADOC, list.text("单据号"));
    list.requery();
    showOrder();
}

void OrderDocumentForm::deleteOrderLine() {
    db::Dataset& lines = kelbDM().ADOQ_djmxdjh;
    if (!lines.isOpen() || lines.isEmpty()) return;
    if (!ui::confirm("是否要删除该商品信息？")) return;
    // The line is identified by its 编号, not by its place in the grid. The refresh rereads the
    // orders as well as the lines, so the order's row also shows stored values.
    DeletePendingOrderLine(kelbDM().mainADOC, lines.value("编号").toLongLong());
    refreshAfterOrderChange();
}

// The orders are requeried before showOrder, since that takes the document number and partner from
// the list's current row.
void OrderDocumentForm::refreshAfterOrderChange() {
    orders().requery();
    layoutOrders();
    showOrder();
}

void OrderDocumentForm::closeDatasets() {
    DocumentForm::closeDatasets();
    db::Dataset& list = orders();
    // The filter is dropped before closing because the dataset outlives this use of it.
    list.setFilter(std::nullopt);
    list.close();
    kelbDM().ADOQ_djmxdjh.close();
}

// --- audit dialog ---

OrderAuditDialog::OrderAuditDialog(Texts texts, QWidget* parent)
    : QDialog(parent), m_texts(std::move(texts)) {
    // The dialog shows the order read-only in labels and leaves one input, the amount paid.
    // Captions and column names come from m_texts, so the same dialog serves differing document
    // kinds.
    setWindowTitle("单据审核确认");
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    ui::FocusFirstInputOnShow(this);

    GroupBox1 = new QGroupBox("待审核单据信息", this);
    GroupBox1->setObjectName("GroupBox1");
    auto* grid = new QGridLayout(GroupBox1);
    int row = 0;
    // Each call takes the next grid row, so the order of the calls below is the order on screen.
    // The nine values fill rows 0 to 8 and the paid box goes into row 9.
    const auto value = [&](const QString& caption, const char* name) {
        auto* l = new QLabel(GroupBox1);
        l->setObjectName(name);
        grid->addWidget(new QLabel(caption, GroupBox1), row, 0);
        grid->addWidget(l, row++, 1);
        return l;
    };
    Label11 = value("单据编号：", "Label11");
    Label12 = value(m_texts.partnerCaption, "Label12");
    Label13 = value("开单日期：", "Label13");
    Label14 = value("仓库名称：", "Label14");
    Label15 = value("经 办 人：", "Label15");
    Label16 = value("操 作 员：", "Label16");
    Label17 = value("原始单号：", "Label17");
    Label18 = value("备    注：", "Label18");
    Label19 = value(m_texts.dueCaption, "Label19");
    CurrencyEdit1 = new ui::CurrencyEdit(GroupBox1);
    CurrencyEdit1->setObjectName("CurrencyEdit1");
    grid->addWidget(new QLabel(m_texts.paidCaption, GroupBox1), row, 0);
    grid->addWidget(CurrencyEdit1, row, 1);
    grid->setColumnMinimumWidth(1, 200);

    BitBtn1 = ui::namedButton(this, "BitBtn1", "审核通过");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::FocusNextOnEnter(this);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { audit(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
}

// Copies the current row of `orders` into the dialog and must run before audit, which reads the
// document number and the amount due back from Label11 and Label19. Moving the list afterwards
// does not change which order is audited.
void OrderAuditDialog::fill(const db::Dataset& orders) {
    Label11->setText(orders.text("单据号"));
    Label12->setText(orders.text(m_texts.partnerColumn));
    // The first ten characters drop any time of day: "2024-03-05T10:20:00" gives 2024-03-05. A
    // text that is not an ISO date leaves the label empty.
    Label13->setText(QDate::fromString(orders.text("开单日期").left(10), Qt::ISODate).toString("yyyy-MM-dd"));
    Label14->setText(orders.text("仓库名称"));
    Label15->setText(orders.text("经办人"));
    Label16->setText(orders.text("操作员"));
    Label17->setText(orders.text("原始单号"));
    Label18->setText(orders.text("备注"));
    // audit strips this "元" again before parsing, so a different suffix here needs the same change
    // there.
    Label19->setText(Decimal::fromVariant(orders.value(m_texts.dueColumn)).toString() + "元");
    CurrencyEdit1->setValue(Decimal::fromVariant(orders.value(m_texts.paidColumn)));
}

// Checks the amount, settles the difference and only then writes, so nothing is stored while the
// user can still be asked something.
void OrderAuditDialog::audit() {
    QString dueText = Label19->text();
    if (dueText.endsWith("元")) dueText.chop(1);
    // "120.50元" has become "120.50" by now. A text that does not parse counts as 0 due.
    const Decimal due = Decimal::parse(dueText.trimmed()).value_or(Decimal());
    const Decimal paid =
        ui::checkedNumber(CurrencyEdit1, m_texts.paidCaption.chopped(1), ui::Sign::NotNegative);
    // Debt and discount are settled before the write, so AuditPendingOrder receives them together
    // with the amount paid in one call.
    const auto [debt, discount] = AskPaymentDifference(due, paid, m_texts.differenceLabel,
                                                       m_texts.debtCaption, m_texts.discountCaption);
    try {
        AuditPendingOrder(kelbDM().mainADOC, Label11->text(), paid, debt, discount);
    } catch (const DocumentRefused& refused) {
        // The steps below take the order as audited, so they depend on ui::refuse leaving this
        // method instead of returning.
        ui::refuse(refused.text(), ui::Icon::Exclamation);
    }
    // The callback is optional. It runs before the notice, so the caller's views can be refreshed
    // while the message is still open.
    if (Audited) Audited();
    ui::notice("单据审核完成！");
    accept();
}

} // namespace kelb::documents
