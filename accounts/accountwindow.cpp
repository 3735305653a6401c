/*
 * Runs one account window for both customers and suppliers, with an AccountWindowKind table
 * supplying the texts, columns and widths that differ. The constructor builds and connects the
 * page, prepareDocuments puts it in its opening state, and query loads the headers of a date range
 * into list. When the current row changes, showLines loads that document's lines into the second
 * dataset. Paying, viewing, deleting and returning act on the current row and do nothing without
 * one. They read it through the column aliases given in openList, so those names must stay in step
 * with the methods.
 */
#include "accounts/accountwindow.h"

#include "accounts/accountrules.h"
#include "accounts/wffk.h"
#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "documents/cgjhreport.h"
#include "platform/core/clock.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/focus.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "purchasing/cgth.h"
#include "purchasing/wlzwghsreport.h"
#include "reference/partyforms.h"
#include "sales/gkth.h"
#include "sales/wlzwkhreport.h"

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb::accounts {

using documents::PartnerSide;

namespace {

// The key that matches no document: the lines grid then shows its columns and no rows.
const QString kNoDocument = QStringLiteral("XXXYYYZZZ");
// prepareDocuments passes this day as both ends of the range, so the list opens with its columns
// but without loading the month shown in the date boxes.
const QString kNoDay = QStringLiteral("2010-01-01");

// Holds the wait cursor for one scope. Qt stacks override cursors, so each set needs exactly one
// restore: the destructor gives it even when a query throws, and copying is forbidden because a
// copy would restore twice.
class HourGlass {
public:
    HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourGlass() { QApplication::restoreOverrideCursor(); }
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;
};

QPushButton* tool(QWidget* parent, const char* name, const char* caption) {
    return ui::namedButton(parent, name, caption);
}

} // namespace

// The values follow the member order of AccountWindowKind, so a new member needs its value at the
// same place in both tables. The width pairs are column index and width, with indexes counted in
// the select order: {2, 100} sets the 单号 column of the list. The table is static because each
// window keeps only a reference to it.
const AccountWindowKind& customerWindowKind() {
    static const AccountWindowKind k{
        PartnerSide::Customer,
        "往来帐务（客户）",
        "客户所有单据",
        "客户名称：",
        "全部客户",
        "ADOQ_khdjhz",
        "客户名称",
        "销售类型",
        "应收金额",
        "实收金额",
        {{0, 100},
         {1, 70},
         {2, 90},
         {3, 90},
         {4, 60},
         {5, 60},
         {6, 60},
         {7, 60},
         {8, 60},
         {9, 60},
         {10, 110}},
        {{2, 100}, {3, 145}, {4, 100}, {5, 80}, {6, 80}, {7, 80}, {8, 80}, {9, 80}, {10, 80}},
        "商品销售付款",
        "销售退货支出",
        "我方收款",
        "RadioButton3",
        "RadioButton4",
        {"所有单据", "销售单", "退货单", "收款单", "欠款单据查询", "优惠单据查询"},
        "说明：删除该单后库存将增加，原销售业务将撤销！\n\n确定删除吗？",
        "说明：删除该单后库存将减少，原退货业务将撤销！\n\n确定删除吗？",
        "说明：删除该单后与该客户的往来帐务将发生变化！\n\n确定删除吗？",
        "该单据不能退货，只有以“XS”开头的单据才能退货！",
        5};
    return k;
}

// Here 类型 is read from 单据说明, where SavePayment puts the payment method, while the customer table
// reads 销售类型, where it writes 现金. The goods and return texts below must equal what that column
// stores, because colours, filters, viewing and the whole return compare against them.
const AccountWindowKind& supplierWindowKind() {
    static const AccountWindowKind k{
        PartnerSide::Supplier,
        "往来帐务（供货商）",
        "供货商所有单据",
        "供货商名称：",
        "全部供货商",
        "ADOQ_ghsdjhz",
        "供货商名称",
        "单据说明",
        "应付金额",
        "实付金额",
        {{0, 100},
         {1, 70},
         {2, 90},
         {3, 60},
         {4, 60},
         {5, 60},
         {6, 60},
         {7, 60},
         {8, 60},
         {9, 60},
         {10, 140}},
        {{2, 100}, {3, 145}, {4, 100}, {5, 70}, {6, 90}, {7, 90}, {8, 70}, {9, 70}, {10, 90}},
        "进货支付",
        "退货返还",
        "我方付款",
        "RadioButton5",
        "RadioButton6",
        {"所有单据", "进货单", "退货单", "付款单", "欠款单据查询", "优惠单据查询"},
        "说明：删除该单后库存将减少，原进货操作将撤销！\n\n确定删除吗？",
        "说明：删除该单后库存将增加，原退货操作将撤销！\n\n确定删除吗？",
        "说明：删除该单后与该供货商的往来帐务将发生变化！\n\n确定删除吗？",
        "该单据不能退货，只有以“CJ”开头的单据才能退货！",
        4};
    return k;
}

// The kind must outlive the window, which keeps a reference. The datasets are built from the
// parameter because m_kind is declared after them and is not yet bound at that point.
AccountWindow::AccountWindow(const AccountWindowKind& kind, QWidget* parent)
    : QDialog(parent), list(kelbDM().mainADOC, QString::fromUtf8(kind.listName)),
      ADOQ_djmxdjh(kelbDM().mainADOC, "ADOQ_djmxdjh",
                   "select * from [单据明细] where [单据号]=:djh order by [商品编号],[编号]"),
      m_kind(kind) {
    setWindowTitle(QString::fromUtf8(kind.caption));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    auto* page = new QWidget(PageControl1);
    page->setObjectName("TabSheet1");

    SpeedButton1 = tool(page, "SpeedButton1", kind.payCaption);
    SpeedButton2 = tool(page, "SpeedButton2", "查看单据");
    SpeedButton3 = tool(page, "SpeedButton3", "删除单据");
    SpeedButton4 = tool(page, "SpeedButton4", "整单退货");
    SpeedButton5 = tool(page, "SpeedButton5", "单据过滤");
    SpeedButton7 = tool(page, "SpeedButton7", "打印");
    SpeedButton8 = tool(page, "SpeedButton8", "退出");
    DateEdit1 = new ui::DateEdit(page);
    DateEdit1->setObjectName("DateEdit1");
    DateEdit2 = new ui::DateEdit(page);
    DateEdit2->setObjectName("DateEdit2");
    Edit1 = new QLineEdit(page);
    Edit1->setObjectName("Edit1");
    SpeedButton9 = ui::chooserButton(page, "SpeedButton9", "选择往来单位", Edit1);
    BitBtn1 = ui::namedButton(page, "BitBtn1", "查询");
    // Both radio buttons have the same parent, so Qt keeps them exclusive and openList needs to
    // ask only one of them.
    sortByDate = new QRadioButton("按日期排序", page);
    sortByDate->setObjectName(kind.byDateName);
    sortByKind = new QRadioButton("按类型排序", page);
    sortByKind->setObjectName(kind.byKindName);
    DBGrid1 = new ui::DataGrid(page);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setDataset(&list);
    DBGrid2 = new ui::DataGrid(page);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setDataset(&ADOQ_djmxdjh);
    Label5 = new QLabel(page);
    Label5->setObjectName("Label5");
    Label5->setStyleSheet("color: red");
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // The position in kind.menu decides the action: the third entry has i = 2, is named N3 and
    // calls filterBy(3), which keeps the returns. Reordering the texts means reordering the cases
    // there.
    for (int i = 0; i < kind.menu.size(); ++i) {
        QAction* item = PopupMenu1->addAction(QString::fromUtf8(kind.menu[i]));
        item->setObjectName(QStringLiteral("N%1").arg(i + 1));
        connect(item, &QAction::triggered, this, ui::guarded([this, i] { filterBy(i + 1); }));
    }

    auto* tools = new QHBoxLayout;
    for (QPushButton* b :
         {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton7, SpeedButton8})
        tools->addWidget(b);
    tools->addStretch(1);
    auto* query = new QHBoxLayout;
    query->addWidget(new QLabel("往来时间：", page));
    query->addWidget(DateEdit1);
    query->addWidget(new QLabel("至", page));
    query->addWidget(DateEdit2);
    query->addSpacing(12);
    query->addWidget(new QLabel(QString::fromUtf8(kind.partnerCaption), page));
    query->addWidget(Edit1);
    query->addWidget(SpeedButton9);
    query->addWidget(sortByDate);
    query->addWidget(sortByKind);
    query->addWidget(BitBtn1);
    query->addStretch(1);
    auto* listBox = new QGroupBox("往来帐务列表", page);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(DBGrid1);
    auto* linesBox = new QWidget(page);
    auto* linesLayout = new QVBoxLayout(linesBox);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    auto* linesHead = new QHBoxLayout;
    linesHead->addWidget(new QLabel("单据的详细信息：", linesBox));
    linesHead->addWidget(Label5);
    linesHead->addStretch(1);
    linesLayout->addLayout(linesHead);
    linesLayout->addWidget(DBGrid2);
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->addWidget(listBox);
    splitter->addWidget(linesBox);
    splitter->setSizes({320, 160});
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(tools);
    pageLayout->addLayout(query);
    pageLayout->addWidget(splitter, 1);
    PageControl1->addTab(page, QString::fromUtf8(kind.firstPage));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    setFixedSize(ui::designSize(1000, 640));
    ui::FocusFirstInputOnShow(this);

    // Odd positions take the colour of their kind, even ones stay white.
    DBGrid1->setRowStyler([this](int row) {
        ui::RowStyle style;
        // Rows count from zero, so row 0, the first position, is coloured and row 1 is white. A
        // closed list is tested as well, since it has no value to read.
        if (row % 2 == 1 || !list.isOpen()) {
            style.background = QColor(Qt::white);
            return style;
        }
        // Column 3 is 类型 in the select order of openList. A column inserted before it there would
        // shift this index, the hidden column 11 and the widths.
        const QString kind = list.value(row, 3).toString();
        style.background = kind == QString::fromUtf8(m_kind.goodsKind)    ? QColor(201, 208, 232)
                           : kind == QString::fromUtf8(m_kind.returnKind) ? QColor(211, 232, 207)
                                                                          : QColor(226, 226, 226);
        return style;
    });
    // The local layout variable named query hides the method inside the constructor, hence the
    // explicit this.
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { this->query(); }));
    connect(DBGrid1, &ui::DataGrid::currentRowChanged, this, ui::guarded([this] { showLines(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { view(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, ui::guarded([this] { pay(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { view(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] { removeDocument(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, ui::guarded([this] { wholeReturn(); }));
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    connect(SpeedButton7, &QPushButton::clicked, this, ui::guarded([this] { printList(); }));
    connect(SpeedButton8, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton9, &QPushButton::clicked, this, ui::guarded([this] {
                OpenPartyPicker(m_kind.side == PartnerSide::Customer ? reference::PartyKind::Customer
                                                                     : reference::PartyKind::Supplier,
                                m_kind.pickTarget, Edit1);
            }));
}

// Loads the headers of one side, with both end dates included, and leaves the list unfiltered.
// Callers follow it with showLines to bring the lower grid into step.
void AccountWindow::openList(const QString& from, const QString& to) {
    list.close();
    // A filter left from the previous query or the menu would otherwise still narrow the newly
    // loaded rows.
    list.setFilter(std::nullopt);
    // Aliases and the sort column are identifiers and cannot be bound, so they are put into the
    // text from the kind table, while dates and side are bound. The document number as second sort
    // key gives a fixed order to documents with the same date or kind.
    list.setSql(
        QStringLiteral("select [客户名称] as [%1],[开单日期] as [日期],[单据号] as [单号],[%2] as [类型],"
                       "[应付金额] as [%3],[实付金额] as [%4],[欠款金额],[优惠金额],[经办人],[操作员],[备注],"
                       "[仓库名称] from [单据汇总] where [开单日期]>=:time1 and [开单日期]<=:time2 "
                       "and [客户对象]=:khdx order by %5 desc,[单据号] desc")
            .arg(QString::fromUtf8(m_kind.partnerTitle), QString::fromUtf8(m_kind.kindColumn),
                 QString::fromUtf8(m_kind.dueTitle), QString::fromUtf8(m_kind.paidTitle),
                 sortByKind->isChecked() ? "[单据说明]" : "[开单日期]"));
    // The 2 and 1 must match partnerObject in the account rules, which writes and checks the same
    // column.
    list.setParams({{"time1", from}, {"time2", to}, {"khdx", m_kind.side == PartnerSide::Customer ? 2 : 1}});
    list.open();
    ui::SetupGridColumns(*DBGrid1, {11}, m_kind.listWidths);
}

// Runs on each change of row and after each reload or filter, so that heading and lines also
// follow when the list becomes empty.
void AccountWindow::showLines() {
    Label5->clear();
    if (hasRows())
        Label5->setText(list.text("单号") + "  " + list.text(QString::fromUtf8(m_kind.partnerTitle)));
    ADOQ_djmxdjh.close();
    // With no current document the query still runs, on a key without lines, so the grid keeps its
    // columns instead of showing the previous document.
    ADOQ_djmxdjh.setParam("djh", hasRows() ? list.text("单号") : kNoDocument);
    ADOQ_djmxdjh.open();
    ui::SetupGridColumns(*DBGrid2, {0, 1}, m_kind.lineWidths);
}

// Sets the range to the current month up to today: on 17 May the boxes read 1 May and 17 May.
// Nothing of that range is loaded until query runs.
void AccountWindow::prepareDocuments() {
    Edit1->setText(QString::fromUtf8(m_kind.allPartners));
    const QDate today = clock::today();
    DateEdit1->setDate(QDate(today.year(), today.month(), 1));
    DateEdit2->setDate(today);
    // This has to precede openList, which reads the sort buttons while it builds the SQL.
    sortByDate->setChecked(true);
    openList(kNoDay, kNoDay);
    showLines();
    PageControl1->setCurrentIndex(0);
}

// Reloads from the database and then narrows by name. The filter is set after openList because
// openList clears it.
void AccountWindow::query() {
    HourGlass wait;
    openList(DateEdit1->text(), DateEdit2->text());
    const QString name = Edit1->text().trimmed();
    // An empty box and the 全部 text both mean no name filter. Any other text matches by
    // containment, so part of a name is enough.
    if (!name.isEmpty() && name != QString::fromUtf8(m_kind.allPartners))
        list.setFilter(db::Filter::contains(QString::fromUtf8(m_kind.partnerTitle), name));
    showLines();
}

// Filters the rows already loaded, without a new query. The chosen filter takes the place of the
// current one, including the name filter set by query.
void AccountWindow::filterBy(int item) {
    if (!list.isOpen()) return;
    const QString goods = QString::fromUtf8(m_kind.goodsKind), ret = QString::fromUtf8(m_kind.returnKind);
    using db::Filter;
    std::optional<Filter> f;
    switch (item) {
    case 2:
        f = Filter::equals("类型", goods);
        break;
    case 3:
        f = Filter::equals("类型", ret);
        break;
    case 4:
        // Money documents have no single 类型 text, so they are found as whatever is neither goods
        // nor return.
        f = Filter::all({Filter::notEquals("类型", goods), Filter::notEquals("类型", ret)});
        break;
    case 5:
        // Not equal to zero takes in negative debts too: a payment of 100 is stored with -100 and
        // is listed here.
        f = Filter::notEquals("欠款金额", 0);
        break;
    case 6:
        f = Filter::notEquals("优惠金额", 0);
        break;
    // Item 1 arrives here with f still empty, which clears the filter and shows all loaded rows.
    default:
        break;
    }
    list.setFilter(f);
    showLines();
}

// The partner comes from the current row and not from the name box, which may hold only part of a
// name.
void AccountWindow::pay() {
    if (!hasRows()) return;
    OpenPaymentForm(m_kind.side, list.text(QString::fromUtf8(m_kind.partnerTitle)), this);
}

// Goods and returns go to the document report by number. Everything else is shown as a payment
// slip, filled from the current row, one extra query and the two parties.
void AccountWindow::view() {
    if (!hasRows()) return;
    const QString number = list.text("单号"), kind = list.text("类型");
    if (kind == QString::fromUtf8(m_kind.goodsKind) || kind == QString::fromUtf8(m_kind.returnKind)) {
        PrintDocumentReport(number);
        return;
    }
    const bool supplier = m_kind.side == PartnerSide::Supplier;
    // The list has 单据说明 only on the supplier side, as 类型, so it is read from the header for both
    // sides.
    const QString explanation =
        kelbDM()
            .mainADOC.scalar("select [单据说明] from [单据汇总] where [单据号]=:djh", {{"djh", number}})
            .toString();
    const bool opening =
        explanation == QStringLiteral("期初应收") || explanation == QStringLiteral("期初应付");
    TwffkreportForm::Fill f;
    f.date = QDate::fromString(list.text("日期"), Qt::ISODate);
    f.number = number;
    const TwffkreportForm::Party org = organisationParty();
    const TwffkreportForm::Party partner =
        partnerParty(m_kind.side, list.text(QString::fromUtf8(m_kind.partnerTitle)));
    // On the supplier side the organisation pays the partner, and on the customer side the partner
    // pays the organisation.
    f.payer = supplier ? org : partner;
    f.payee = supplier ? partner : org;
    // A payment of 100 is stored with 0 due and 100 paid, so its amount is in the paid column. An
    // opening balance takes its amount from the due column instead.
    f.amount =
        Decimal::fromVariant(list.value(QString::fromUtf8(opening ? m_kind.dueTitle : m_kind.paidTitle)));
    f.method = kind;
    f.note = list.text("备注");
    f.handler = list.text("经办人");
    f.operatorName = list.text("操作员");
    TwffkreportForm report;
    report.preview(f);
}

// Asks the stored kind first, so the question describes what the deletion will really do, and
// hands that kind on as the expected one. If the document changes while the question is open,
// DeleteAccountDocument refuses instead of doing something the user did not confirm.
void AccountWindow::removeDocument() {
    if (!hasRows()) return;
    db::Connection& conn = kelbDM().mainADOC;
    const QString number = list.text("单号");
    // Kept before the deletion, because the requery below loses the position.
    const int row = list.currentRow();
    try {
        const AccountDocument kind = accountDocumentKind(conn, m_kind.side, number);
        const char* question = kind == AccountDocument::PendingOrder ? "确定要删除该“待审核”的单据吗？"
                               : kind == AccountDocument::Goods  ? m_kind.goodsQuestion
                               : kind == AccountDocument::Return ? m_kind.returnQuestion
                                                                 : m_kind.moneyQuestion;
        if (!ui::confirm(QString::fromUtf8(question))) return;
        DeleteAccountDocument(conn, m_kind.side, number, kind);
    } catch (const AccountRefused& refused) {
        ui::refuse(refused.text());
    }
    // The row leaves the list; the next row (the previous one after the last) becomes current.
    list.requery();
    // With five rows and row 1 deleted, min(1, 3) stays on 1, now the next document. With row 4
    // deleted, min(4, 3) gives 3, the new last row. An empty list is skipped, as the count minus
    // one would be -1.
    if (!list.isEmpty()) list.setCurrentRow(std::min(row, list.recordCount() - 1));
    showLines();
}

// Only the goods kind of the side can be returned, judged by the 类型 text of the row. The side then
// picks between two functions of the same name, the one in sales for a sale and the unqualified
// one for a purchase.
void AccountWindow::wholeReturn() {
    if (!hasRows()) return;
    if (list.text("类型") != QString::fromUtf8(m_kind.goodsKind))
        ui::refuse(QString::fromUtf8(m_kind.notReturnable), ui::Icon::Exclamation);
    const QString number = list.text("单号");
    // Open mode passes the permission gate of the return form first and refuses a pending or returned
    // source with its message.
    if (m_kind.side == PartnerSide::Customer)
        sales::StartWholeReturn(number, WholeReturnMode::Open);
    else
        StartWholeReturn(number, WholeReturnMode::Open);
}

// Prints the rows held by list, so an active filter and the sort order carry over to the paper.
// The title names the partner text of the box, or the 全部 text when the box is blank.
void AccountWindow::printList() {
    const QString name = Edit1->text().trimmed();
    const QString all = QString::fromUtf8(m_kind.allPartners);
    const QString title = "（" + (name.isEmpty() || name == all ? all : name) + "）往来帐务";
    const reference::ReportRange range{DateEdit1->text(), DateEdit2->text(), QStringLiteral(" 至 ")};
    // Takes the layout both reports share, so title, range and preview are written once. It ends
    // with the preview, so each branch must set its fields before calling it.
    auto fill = [&](documents::ListLayout& r) {
        r.QuickRep1.element("QRLabel1").text = title;
        r.rangeCaption = QStringLiteral("统计日期：");
        r.preview(list, &range);
    };
    if (m_kind.side == PartnerSide::Customer) {
        TwlzwkhreportForm r;
        // These names, like those of the supplier branch, are column aliases from openList and
        // must change with them.
        r.setDocumentFields("日期", "单号", "类型");
        fill(r);
    } else {
        TwlzwghsreportForm r;
        r.setFields({"日期", "供货商名称", "单号", "类型"});
        fill(r);
    }
}

// The exit button and closing the window both reach this through reject. The lines dataset is
// closed after the list, because a row change raised by the first two steps would open it again
// through showLines. leavePages then lets a derived window close its own datasets before the
// dialog finishes.
void AccountWindow::done(int result) {
    list.setFilter(std::nullopt);
    list.close();
    ADOQ_djmxdjh.close();
    leavePages();
    QDialog::done(result);
}

} // namespace kelb::accounts
