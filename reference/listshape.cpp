/*
 * Runs a reference list from a ListShape, which names its table, dataset, columns and messages.
 * ListWindow shows the dataset and opens the edit and filter dialogs given to setParts; the edit
 * dialog writes a row in a transaction and requeries, the filter dialog sets the dataset's filter.
 * Window and dialogs reach the same dataset through kelbDM(), so they share its rows, cursor and
 * filter. prepare() must run before the window is shown; done() drops the filter and closes the
 * dataset. ListReport builds a page layout that LayoutListReport fills with rows.
 */
#include "reference/listshape.h"

#include "app/shell/srf.h"
#include "platform/core/clock.h"
#include "platform/report/dorppreview.h"
#include "platform/ui/buttons.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/listrecords.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb::reference {

QLineEdit* makeLineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// --- The printed list ---

ListReport::ListReport(const QString& title, const std::vector<ReportColumn>& columns, bool withCount) {
    using report::Align;
    using report::Element;
    using report::VAlign;
    constexpr double kRow = 6;
    QuickRep1.page = report::PageSetup::a4();

    QuickRep1.title.height = 22;
    QuickRep1.title.add(Element::label("QRLabel1", {0, 0, 190, 10}, title)
                            .aligned(Align::Center, VAlign::Center)
                            .withFont({{}, 16, true}));
    // Left empty here; LayoutListReport finds it by name and writes the print time.
    QuickRep1.title.add(Element::label("QRLabelTime", {90, 14, 100, 6}, {}).aligned(Align::Right));

    QuickRep1.columnHeader.height = kRow;
    QuickRep1.detail.height = kRow;
    // x is the left edge of the next column, in millimetres. Widths of 35, 20, 28, 24, 43 and 40
    // put the fourth column at 83 and end at 190, the width of the title.
    double x = 0;
    for (const ReportColumn& c : columns) {
        const QRectF cell(x, 0, c.width, kRow);
        QuickRep1.columnHeader.add(Element::label("Head_" + c.field, cell, c.title)
                                       .aligned(Align::Center, VAlign::Center)
                                       .framed()
                                       .withFont({{}, 9, true}));
        // The detail has no column rules: a figure keeps 1.5 mm clear of its right edge so that it does
        // not run into a text starting the next column.
        QuickRep1.detail.add(
            Element::field("Field_" + c.field, cell.adjusted(0.5, 0, c.amount ? -1.5 : -0.5, 0), c.field)
                .aligned(c.amount ? Align::Right : Align::Left, VAlign::Center));
        x += c.width;
    }

    QuickRep1.summary.height = 10;
    QuickRep1.summary.add(Element::line({0, 1, 190, 0}));
    if (withCount) QuickRep1.summary.add(Element::label("QRLabelCount", {0, 3, 60, 6}, {}));

    // The page number at the foot of every page, so that the sheets of a long list stay in order.
    QuickRep1.pageFooter.height = 8;
    // The two halves meet at x = 95, the middle of the 190 mm width, so that they read as one text
    // such as "第 1 页，共 3 页".
    QuickRep1.pageFooter.add(
        Element::pageNumber("QRPageNumber", {0, 2, 95, 5}, QStringLiteral("第 %1 页")).aligned(Align::Right));
    QuickRep1.pageFooter.add(Element::pageCount("QRPageCount", {95, 2, 95, 5}, QStringLiteral("，共 %1 页")));
}

namespace {
// Gives the first element of that name, or nullptr, which the caller takes as a part this report
// lacks. The pointer holds only while the band's elements are not added to or removed.
report::Element* findElement(report::Report& r, const QString& name) {
    for (report::Band* band :
         {&r.title, &r.pageHeader, &r.columnHeader, &r.detail, &r.summary, &r.pageFooter})
        for (report::Element& e : band->elements)
            if (e.name == name) return &e;
    return nullptr;
}
} // namespace

report::LaidOutReport LayoutListReport(report::Report& report, const db::Dataset& rows,
                                       const ReportRange* range) {
    if (report::Element* time = findElement(report, "QRLabelTime"))
        time->text = "打印时间：" + clock::now().toString("yyyy-MM-dd hh:mm:ss") + "    ";
    // ListReport adds no such label; the range is written only into a report that has one.
    if (report::Element* line = findElement(report, "QRLabelRange"); line && range)
        line->text = "查询日期：" + range->from + range->separator + range->to;
    if (report::Element* count = findElement(report, "QRLabelCount"))
        count->text = QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    // The dataset is lent for the layout only. The report outlives this call, and a pointer left
    // in it could outlast the rows.
    report.dataset = &rows;
    report::LaidOutReport laidOut = report::layoutReport(report);
    report.dataset = nullptr;
    return laidOut;
}

report::TDorpPreview* PrintListReport(report::Report& report, const db::Dataset& rows,
                                      const ReportRange* range) {
    return report::ShowReportPreview(LayoutListReport(report, rows, range));
}

// --- The edit dialog ---

ListEditDialog::ListEditDialog(const ListShape& shape, QWidget* parent) : QDialog(parent), m_shape(shape) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
    ui::FocusFirstInputOnShow(this);
}

// To be called once, when the derived class has built its panel: a widget takes a single top-level
// layout, and the two buttons have no place until then.
void ListEditDialog::setPanel(QWidget* panel) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
}

void ListEditDialog::prepareAdd() {
    clearBoxes();
    IsNewRecord = 1;
    // The dialog is reused, and an earlier prepareEdit may have disabled the box.
    nameBox()->setEnabled(true);
}

void ListEditDialog::prepareEdit(const db::Dataset& source, int id) {
    if (source.isOpen() && !source.isEmpty()) fillFrom(source);
    IsNewRecord = 0;
    nameBox()->setEnabled(m_shape.renamable);
    // PlainEditDialog::write updates the row of this id, not the row the list then stands on.
    RecordId = id;
}

QString ListEditDialog::trimmedName() const {
    return nameBox()->text().trimmed();
}

// The tests come first, then the write, then the refresh. The lines after refuseAtName count on
// ui::refuse not returning, since the name is not tested again.
void ListEditDialog::save() {
    const auto refuseAtName = [this](const QString& text) {
        nameBox()->setFocus();
        ui::refuse(text);
    };
    db::Connection& conn = kelbDM().mainADOC;
    if (trimmedName().isEmpty()) refuseAtName(m_shape.emptyName);
    // Only a new record is tested: when editing, an unchanged name would find its own row. An
    // empty repeatedName turns the test off.
    if (IsNewRecord == 1 && !m_shape.repeatedName.isEmpty() &&
        nameExists(conn, m_shape.table, m_shape.nameColumn, trimmedName()))
        refuseAtName(m_shape.repeatedName);
    check();
    conn.transaction([&] { write(conn); });
    // The shape holds a pointer to a member of kelbDM(), so this one class serves different lists.
    // The dataset may be closed when the dialog is opened from elsewhere than its list; then there
    // is nothing to refresh.
    db::Dataset& list = kelbDM().*m_shape.dataset;
    if (list.isOpen()) list.requery();
    afterSave();
    accept();
}

// --- The edit dialog of plain boxes ---

PlainEditDialog::PlainEditDialog(const QString& caption, const ListShape& shape,
                                 const std::vector<BoxSpec>& boxes, QWidget* parent)
    : ListEditDialog(shape, parent) {
    setWindowTitle(caption);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* grid = new QGridLayout(panel);
    QList<QWidget*> chinese;
    for (const BoxSpec& b : boxes) {
        QLineEdit* e = makeLineEdit(panel, b.object);
        // The row number is the count of boxes so far, so push_back must come after both addWidget
        // calls.
        grid->addWidget(new QLabel(b.label, panel), int(m_boxes.size()), 0);
        grid->addWidget(e, int(m_boxes.size()), 1);
        m_boxes.push_back(e);
        // m_boxes and m_columns grow together: index i in one belongs to index i in the other,
        // which fillFrom and write rely on.
        m_columns << b.column;
        chinese << e;
    }
    grid->setColumnMinimumWidth(1, 240);
    applyStartupInputMethod(chinese);
    setPanel(panel);
    ui::FocusNextOnEnter(this);
}

QLineEdit* PlainEditDialog::box(int i) const {
    return m_boxes.at(std::size_t(i));
}

void PlainEditDialog::clearBoxes() {
    for (QLineEdit* e : m_boxes)
        e->clear();
}

void PlainEditDialog::fillFrom(const db::Dataset& row) {
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setText(row.text(m_columns[int(i)]));
}

void PlainEditDialog::write(db::Connection& conn) {
    QVariantList values;
    for (QLineEdit* e : m_boxes)
        values << e->text().trimmed();
    // The first box must be the name. mid(1) drops it from both lists alike: name, phone, note
    // become phone and note, bound as p0 and p1. With a single box the lists would be empty and
    // updateRecord would throw.
    if (IsNewRecord == 1) {
        insertRecord(conn, m_shape.table, m_columns, values);
    } else {
        // The name never changes once created.
        updateRecord(conn, m_shape.table, RecordId, m_columns.mid(1), values.mid(1));
    }
}

// --- The filter dialog ---

ListFilterDialog::ListFilterDialog(const QString& caption, const ListShape& shape, QWidget* parent)
    : QDialog(parent), m_shape(shape) {
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Edit1 = makeLineEdit(this, "Edit1");
    Edit2 = makeLineEdit(this, "Edit2");
    Edit3 = makeLineEdit(this, "Edit3");
    Edit4 = makeLineEdit(this, "Edit4");
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");
    applyStartupInputMethod({Edit1, Edit2, Edit3, Edit4});

    auto* grid = new QGridLayout;
    QLineEdit* const boxes[] = {Edit1, Edit2, Edit3, Edit4};
    for (int i = 0; i < 4; ++i) {
        // value(i) gives an empty caption when a shape has fewer than four labels; allContaining
        // ignores boxes beyond the filter columns.
        grid->addWidget(new QLabel(shape.filterLabels.value(i), this), i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    grid->setColumnMinimumWidth(1, 200);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { apply(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, BitBtn2);
}

void ListFilterDialog::prepare() {
    // The dialog is kept between searches, so the texts of the last one would otherwise still
    // count.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        e->clear();
}

void ListFilterDialog::apply() {
    db::Dataset& list = kelbDM().*m_shape.dataset;
    list.setFilter(std::nullopt);
    // With four blank boxes allContaining returns no filter, so confirming shows the whole list.
    list.setFilter(
        allContaining(m_shape.filterColumns, {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()}));
    accept();
}

// --- The list window ---

ListWindow::ListWindow(const QString& caption, const ListShape& shape, QWidget* parent)
    : QDialog(parent), m_shape(shape) {
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    SpeedButton1 = ui::namedButton(this, "SpeedButton1", "增加");
    SpeedButton2 = ui::namedButton(this, "SpeedButton2", "修改");
    SpeedButton3 = ui::namedButton(this, "SpeedButton3", "删除");
    SpeedButton4 = ui::namedButton(this, "SpeedButton4", "查找");
    SpeedButton5 = ui::namedButton(this, "SpeedButton5", "全部");
    SpeedButton6 = ui::namedButton(this, "SpeedButton6", "打印");
    SpeedButton7 = ui::namedButton(this, "SpeedButton7", "退出");
    m_buttons = new QHBoxLayout;
    for (QPushButton* b :
         {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        m_buttons->addWidget(b);
    // A form's own buttons go before "退出".
    m_buttons->addWidget(SpeedButton7);
    m_buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_buttons);
    layout->addWidget(DBGrid1, 1);
    resize(ui::designSize(800, 500));

    connect(SpeedButton1, &QPushButton::clicked, this, ui::guarded([this] { add(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { edit(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { edit(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] { remove(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, ui::guarded([this] { find(); }));
    connect(SpeedButton5, &QPushButton::clicked, this,
            ui::guarded([this] { list().setFilter(std::nullopt); }));
    connect(SpeedButton6, &QPushButton::clicked, this, ui::guarded([this] { print(); }));
    connect(SpeedButton7, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, SpeedButton7);
}

void ListWindow::setParts(ListEditDialog* editor, ListFilterDialog* filter, ListReport* report) {
    // The pointers are only stored. add, edit, find and print use them without a test, so the
    // derived class must set them before the window is shown.
    m_editor = editor;
    m_filter = filter;
    m_report = report;
}

db::Dataset& ListWindow::list() const {
    return kelbDM().*m_shape.dataset;
}

void ListWindow::prepare() {
    DBGrid1->setDataset(&list());
    list().open();
    // Comes last, when the dataset is open and its columns are known.
    layoutGrid();
}

void ListWindow::layoutGrid() {
    ui::SetupGridColumns(*DBGrid1, {0}, m_shape.gridWidths);
}

void ListWindow::done(int result) {
    // QDialog's accept and reject both end here, and so does the window's close box; whichever way
    // it is left, the shared dataset is unfiltered and closed for its next user.
    list().setFilter(std::nullopt);
    list().close();
    QDialog::done(result);
}

bool ListWindow::listHasRows() const {
    return list().isOpen() && !list().isEmpty();
}

void ListWindow::add() {
    m_editor->prepareAdd();
    // The hook runs after the boxes are filled, so a derived window can still change them before
    // they show.
    aboutToEdit();
    if (ui::showModal(*m_editor) == QDialog::Accepted) layoutGrid();
}

void ListWindow::edit() {
    if (!listHasRows()) return;
    m_editor->prepareEdit(list(), list().value("编号").toInt());
    aboutToEdit();
    if (ui::showModal(*m_editor) == QDialog::Accepted) layoutGrid();
}

void ListWindow::remove() {
    if (!listHasRows()) return;
    // The protected row is refused before the question is asked, which again counts on ui::refuse
    // not returning. An empty protectedName means that no row is protected.
    if (!m_shape.protectedName.isEmpty() && list().text(m_shape.nameColumn) == m_shape.protectedName)
        ui::refuse(m_shape.protectedRefusal, ui::Icon::Exclamation);
    if (!ui::confirm(m_shape.deleteQuestion)) return;
    list().remove();
}

void ListWindow::find() {
    m_filter->prepare();
    // The result is not needed: ListFilterDialog::apply has set the filter itself, and a cancel
    // leaves the old one.
    ui::showModal(*m_filter);
}

void ListWindow::print() {
    // Each print lays the same report out anew, so its time and count are current.
    PrintListReport(m_report->QuickRep1, list());
}

} // namespace kelb::reference
