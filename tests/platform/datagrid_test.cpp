/*
 * Checks the chain from a Dataset through DatasetModel to DataGrid, with a small real database
 * underneath. The model tests need no window; the grid tests show one, move the cursor by program,
 * mouse or keyboard, and look at signals, at the dataset's cursor or at the pixels drawn. Pixel
 * tests compare exact colours, so they rely on a font without antialiasing and on taking the focus
 * away first where its frame would cover cells. Grid and dataset share one current row, and many
 * tests check that a change on one side reaches the other.
 */
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/skin.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using kelb::db::Connection;
using kelb::db::Dataset;
using kelb::db::Filter;
using kelb::ui::DataGrid;
using kelb::ui::DatasetModel;
using kelb::ui::SetupGridColumns;

namespace {

// Short names for the grid's own painting colours. Pixels are compared with them exactly, so the
// tests follow if the grid changes a colour.
const QColor kGreen = DataGrid::kSelectedFill;
const QColor kRed = DataGrid::kSelectedText;
const QColor kOrange = DataGrid::kEdgeLine;

// Six rows whose values later tests count on: two prices that default number formatting would
// write with an exponent, one NULL price, and flags set on rows 0, 2 and 5. Only "Aspirin" and
// "Bandage" contain an "a", so a filter on that letter leaves rows 1 and 5. The folder is declared
// before the connection and so outlives it.
struct Db {
    QTemporaryDir dir;
    Connection conn;
    Db() {
        conn.create(dir.filePath("g.vqd"), "k");
        conn.exec(
            "create table items (id integer primary key, code text, name text, price real, flag integer)");
        const struct {
            const char* code;
            const char* name;
            QVariant price;
            int flag;
        } rows[] = {{"A1", "阿莫西林", 12.5, 1},     {"B2", "Aspirin", 1e8, 0}, {"C3", "维生素C", 0.00001, 1},
                    {"D4", "甘草片", QVariant(), 0}, {"E5", "板蓝根", 7.0, 0},  {"F6", "Bandage", 0.145, 1}};
        for (const auto& r : rows)
            conn.exec("insert into items (code, name, price, flag) values (:c, :n, :p, :f)",
                      {{"c", r.code}, {"n", QString::fromUtf8(r.name)}, {"p", r.price}, {"f", r.flag}});
    }
};

QImage grabViewport(DataGrid& grid) {
    // Lets pending layout and repaint events run first, so the picture shows the state the test
    // has just set.
    QApplication::processEvents();
    return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor at(const QImage& img, int x, int y) {
    return QColor(img.pixel(x, y));
}

// Counts the pixels of the rectangle that differ from the colour; each comparison adds 0 or 1.
int countOther(const QImage& img, const QRect& r, const QColor& c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += at(img, x, y) != c;
    return n;
}

// The box around the pixels of one colour inside a rectangle (null when there are none).
QRect inkOf(const QImage& img, const QRect& r, const QColor& c) {
    // Uniting a null rectangle with another gives the other, so the box begins at the first
    // matching pixel and grows from there.
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (at(img, x, y) == c) box |= QRect(x, y, 1, 1);
    return box;
}

// The order of the members matters: the dataset needs the database, and the window, which owns the
// grid and the line edit, is destroyed before the dataset the grid points to.
struct GridFixture : ::testing::Test {
    // The ink of a text written in the grid's font at +2,+2 of a cell of the given size.
    QRect textAt2x2(const QString& text, const QSize& size) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(kGreen);
        QPainter p(&img);
        // Font, pen and background must be those of a selected cell in the grid, since the
        // resulting box is compared pixel for pixel with the ink found there.
        p.setFont(grid->font());
        p.setPen(kRed);
        p.drawText(QRect(QPoint(2, 2), size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        p.end();
        return inkOf(img, img.rect(), kRed);
    }

    Db db;
    // Column numbers in the tests follow this select: 0 id, 1 code, 2 名称, 3 price, 4 标记. Row
    // numbers start at 0, so row 1 is "B2", and edits use the alias 名称 rather than name.
    Dataset ds{db.conn, "items", "select id, code, name as 名称, price, flag as 标记 from items order by id"};
    QWidget window;
    DataGrid* grid = new DataGrid(&window);
    QLineEdit* other = new QLineEdit(&window);

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        QFont f = grid->font();
        f.setStyleStrategy(QFont::NoAntialias); // solid glyph pixels for colour checks
        f.setPixelSize(13);
        grid->setFont(f);
        ds.open();
        grid->setDataset(&ds);
        window.resize(640, 320);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // visualRect is in viewport coordinates, the same as those of the pictures from grabViewport
    // and of clicks sent to the viewport.
    QRect cell(int row, int column) { return grid->visualRect(grid->model()->index(row, column)); }
    // Gives the focus to the grid or takes it away by focusing the line edit. The window must be
    // active first, or hasFocus() stays false. A failed ASSERT here leaves only this helper; the
    // calling test runs on.
    void focus(bool onGrid) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The cast gives both branches one type; DataGrid* and QLineEdit* have no common type of
        // their own.
        QWidget* target = onGrid ? static_cast<QWidget*>(grid) : other;
        target->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(grid->hasFocus(), onGrid);
    }
};

} // namespace

// ---- the model -------------------------------------------------------------------------------------

TEST(DatasetModelTest, PassesTheModelTesterThroughEveryKindOfChange) {
    Db db;
    Dataset ds(db.conn, "items", "select id, code, name, price from items order by id");
    ds.open();
    DatasetModel model;
    QStringList problems;
    // Qt takes a plain function pointer as message handler, so the lambda cannot capture the list.
    // It reaches it through this static pointer, which is cleared at the end because the list is
    // local to the test.
    static QStringList* sink = nullptr;
    sink = &problems;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (sink) sink->append(m);
        });
    {
        // In this mode the tester logs what it finds as warnings, which the handler collects. Any
        // other Qt message logged meanwhile lands in the same list and fails the test as well. The
        // block ends the tester before the old handler is put back.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        model.setDataset(&ds);
        ds.setFilter(Filter::contains("name", "a"));
        ds.setFilter(std::nullopt);
        // Edits, posts and then removes row 2, so the model passes through a change and a removal
        // before the append below.
        ds.setCurrentRow(2);
        ds.setValue("name", "Changed");
        ds.post();
        ds.remove();
        ds.append();
        ds.setValue("code", "Z9");
        ds.post();
        ds.requery();
        // The new select has one column instead of four, so the model must also announce a change
        // of its columns correctly.
        ds.setSql("select code as 编号 from items");
        ds.open();
        ds.close();
        model.setDataset(nullptr);
    }
    qInstallMessageHandler(previous);
    sink = nullptr;
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST(DatasetModelTest, ShowsFieldsAsColumnsAndPlainValuesReadOnly) {
    Db db;
    Dataset ds(db.conn, "items", "select code, name as 名称, price, flag from items order by id");
    ds.open();
    DatasetModel model;
    model.setDataset(&ds);
    ASSERT_EQ(model.columnCount(), 4);
    ASSERT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("名称"));
    const struct {
        int row;
        QString text;
    } prices[] = {{0, "12.5"}, {1, "100000000"}, {2, "0.00001"}, {3, ""}, {4, "7"}, {5, "0.145"}};
    // Default formatting of a double would give "1e+08" for row 1 and "1e-05" for row 2; the model
    // must write plain digits. The NULL price of row 3 shows as empty text.
    for (const auto& p : prices)
        EXPECT_EQ(model.index(p.row, 2).data().toString(), p.text) << "row " << p.row;
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("阿莫西林"));
    EXPECT_EQ(model.index(3, 2).data(DatasetModel::ValueRole), QVariant()) << "NULL stays NULL underneath";
    EXPECT_EQ(model.index(0, 3).data(DatasetModel::ValueRole).toLongLong(), 1);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // The refusal must also leave the dataset untouched, which the next check reads directly.
    EXPECT_FALSE(model.setData(model.index(0, 0), "X"));
    EXPECT_EQ(ds.value(0, 0).toString(), "A1");
}

TEST(DatasetModelTest, FollowsFilterAndRowEditsOfTheDataset) {
    Db db;
    Dataset ds(db.conn, "items", "select id, code, name from items order by id");
    ds.open();
    DatasetModel model;
    model.setDataset(&ds);
    // The lower-case "b" finds "Bandage", so the prefix test ignores case, and "蓝" finds "板蓝根".
    // The rows keep the order by id: 板蓝根 comes first, then Bandage.
    ds.setFilter(Filter::any({Filter::startsWith("name", "b"), Filter::contains("name", "蓝")}));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("板蓝根"));
    EXPECT_EQ(model.index(1, 2).data().toString(), "Bandage");

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ds.setCurrentRow(1);
    // "Gauze" matches neither part of the filter, yet the row is expected to stay at place 1:
    // posting an edit does not apply the filter again.
    ds.setValue("name", "Gauze");
    ds.post();
    // Setting the value and posting it together give one dataChanged, for row 1 of the filtered
    // rows.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(model.index(1, 2).data().toString(), "Gauze");

    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(DatasetModelTest, ForgetsADatasetThatIsDestroyed) {
    Db db;
    DatasetModel model;
    {
        Dataset ds(db.conn, "items", "select code from items");
        ds.open();
        model.setDataset(&ds);
        EXPECT_EQ(model.rowCount(), 6);
    }
    // The dataset went out of scope while the model still showed it. The model must have let go of
    // it by itself, since any later read would go through a dangling pointer.
    EXPECT_EQ(model.dataset(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

// ---- PaintGridCell ---------------------------------------------------------------------------------

namespace {
// One way of showing the selection: a single cell or a whole row, with or without the keyboard
// focus.
struct PaintCase {
    bool cellMode;
    bool focused;
};
// googletest prints a failing parameter through this operator, for example "cell+focus", instead
// of its raw bytes.
std::ostream& operator<<(std::ostream& os, const PaintCase& c) {
    return os << (c.cellMode ? "cell" : "row") << (c.focused ? "+focus" : "-focus");
}
struct PaintGridCell : GridFixture, ::testing::WithParamInterface<PaintCase> {};
} // namespace

TEST_P(PaintGridCell, SelectedCellsGreenWithRedPlainTextOthersEdgedInOrange) {
    const PaintCase c = GetParam();
    grid->setCellSelection(c.cellMode);
    SetupGridColumns(*grid, {}, {{0, 50}, {1, 60}, {2, 110}, {3, 110}, {4, 60}});
    ds.setCurrentRow(1);
    // Comes after the dataset's cursor is set, and stays on the same row. In cell mode this column
    // decides which one cell is selected; in row mode it makes no difference.
    grid->setCurrentIndex(grid->model()->index(1, 3)); // the price cell: a right-aligned number
    focus(c.focused);
    QImage img = grabViewport(*grid);
    if (c.focused) {
        // The focus adds its frame band at the viewport's edges and changes nothing else.
        focus(false);
        const QImage plain = grabViewport(*grid);
        const int band = DataGrid::kFocusBand;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // A pixel within the band's width of any side of the viewport must have the frame
                // colour; every other pixel must equal the picture without focus.
                const bool inBand =
                    x < band || y < band || x >= img.width() - band || y >= img.height() - band;
                if (inBand)
                    ASSERT_EQ(at(img, x, y), DataGrid::kFocusFrame) << x << "," << y;
                else
                    ASSERT_EQ(img.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
            }
        // The checks below go on with the picture without focus, because the frame would cover the
        // outer pixels of the first cells.
        img = plain;
    }

    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            const QRect r = cell(row, col);
            // In row mode all five cells of row 1 are selected, in cell mode only the price cell
            // at 1,3.
            const bool selected = row == 1 && (!c.cellMode || col == 3);
            ASSERT_EQ(grid->isSelectedCell(grid->model()->index(row, col)), selected);
            if (selected) {
                const QRect text = inkOf(img, r, kRed);
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) {
                        // Without antialiasing each pixel is either fill or text. An orange edge
                        // line inside a selected cell would fail here too.
                        const QColor px = at(img, x, y);
                        ASSERT_TRUE(px == kGreen || px == kRed)
                            << "cell " << row << "," << col << " at " << x - r.left() << "," << y - r.top();
                    }
                ASSERT_FALSE(text.isNull()) << "cell " << row << "," << col;
                // Exactly where the plain value lands when written at +2,+2 from the corner, left-aligned
                // (the price column draws numbers at the right otherwise).
                EXPECT_EQ(text.translated(-r.topLeft()),
                          textAt2x2(grid->model()->index(row, col).data().toString(), r.size()))
                    << "cell " << row << "," << col;
            } else {
                for (int x = r.left(); x <= r.right(); ++x)
                    ASSERT_EQ(at(img, x, r.bottom()), kOrange) << "bottom edge of " << row << "," << col;
                for (int y = r.top(); y <= r.bottom(); ++y)
                    ASSERT_EQ(at(img, r.right(), y), kOrange) << "right edge of " << row << "," << col;
                // Leaves out the last pixel column and row, which hold the edge lines.
                const QRect inside = r.adjusted(0, 0, -1, -1);
                EXPECT_TRUE(inkOf(img, inside, kGreen).isNull());
                EXPECT_TRUE(inkOf(img, inside, kRed).isNull());
                EXPECT_EQ(at(img, r.left(), r.top()), grid->palette().color(QPalette::Base))
                    << "normal background";
            }
        }
    }
    // The selected number is drawn from the left although the column draws numbers at the right.
    const QRect normalNumber = inkOf(img, cell(0, 3).adjusted(0, 0, -1, -1), QColor(Qt::black));
    // Row 0 is not selected in any of the modes, so its 12.5 shows the usual drawing in black,
    // right of the cell's middle.
    ASSERT_FALSE(normalNumber.isNull());
    EXPECT_GT(normalNumber.left(), cell(0, 3).center().x());
}

INSTANTIATE_TEST_SUITE_P(Modes, PaintGridCell,
                         ::testing::Values(PaintCase{false, true}, PaintCase{false, false},
                                           PaintCase{true, true}, PaintCase{true, false}));

TEST_F(GridFixture, SelectedTextIsThePlainValueAtItsOwnPlace) {
    ds.setCurrentRow(0);
    const QImage before = grabViewport(*grid);
    const QRect r = cell(0, 2);
    const QRect ink = inkOf(before, r, kRed);
    ASSERT_FALSE(ink.isNull());
    // Another value in the same cell changes the drawn text: what is drawn is the field, not a leftover.
    ds.setValue("名称", "W");
    // The current row is redrawn with a one-letter value, which must be narrower than the four
    // characters it replaces.
    ds.post();
    const QRect changed = inkOf(grabViewport(*grid), r, kRed);
    ASSERT_FALSE(changed.isNull());
    EXPECT_LT(changed.width(), ink.width());
}

// A selected value wider than its cell ends in "…" within the cell, as the other rows' values do, rather
// than being cut off mid-character at the cell's edge.
TEST_F(GridFixture, LongSelectedTextEndsInAnEllipsisInsideItsCell) {
    grid->setColumnWidth(2, 60);
    ds.setCurrentRow(0);
    const QString value = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    ds.setValue("名称", value);
    ds.post();
    const QRect r = cell(0, 2);
    // The text starts 2 pixels inside the cell and ends at least 2 before its right side, so it
    // has the cell's width less 4.
    const QString elided = QFontMetrics(grid->font()).elidedText(value, Qt::ElideRight, r.width() - 4);
    // Makes sure the value really is too long for the cell; otherwise the test would prove nothing
    // about shortening.
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
    const QRect ink = inkOf(grabViewport(*grid), r, kRed);
    ASSERT_FALSE(ink.isNull());
    EXPECT_EQ(ink, textAt2x2(elided, r.size()).translated(r.topLeft()));
    EXPECT_LE(ink.right(), r.right() - 2);
}

TEST_F(GridFixture, RowStylerColoursOtherRowsBeforeTheNormalDrawing) {
    const QColor blue(0, 0, 255), textRed(255, 0, 0);
    // Odd rows get a blue background and flagged rows red text. That makes row 1 blue but for
    // being current, row 2 red on the normal background, row 3 blue with normal text, and row 4
    // plain.
    grid->setRowStyler([&](int row) {
        kelb::ui::RowStyle s;
        if (row % 2 == 1) s.background = blue;
        if (ds.value(row, ds.fieldIndex("标记")).toInt() == 1) s.text = textRed;
        return s;
    });
    ds.setCurrentRow(1);
    const QImage img = grabViewport(*grid);
    const QRect current = cell(1, 2);
    // Taken one pixel in from the left and just above the bottom edge line, where neither text,
    // which starts 2 pixels in, nor line can be hit.
    EXPECT_EQ(at(img, current.left() + 1, current.bottom() - 1), kGreen)
        << "the current row is drawn as usual";
    EXPECT_FALSE(inkOf(img, current, kRed).isNull());

    const QRect odd = cell(3, 2);
    EXPECT_EQ(at(img, odd.left() + 1, odd.bottom() - 1), blue);
    EXPECT_EQ(at(img, odd.right(), odd.top()), kOrange) << "edge lines stay over the row colour";
    EXPECT_EQ(at(img, odd.left(), odd.bottom()), kOrange);
    const QRect even = cell(2, 2);
    EXPECT_EQ(at(img, even.left() + 1, even.bottom() - 1), grid->palette().color(QPalette::Base));
    EXPECT_FALSE(inkOf(img, even.adjusted(0, 0, -1, -1), textRed).isNull()) << "flagged row in red text";
    EXPECT_TRUE(inkOf(img, cell(4, 2).adjusted(0, 0, -1, -1), textRed).isNull());
}

TEST_F(GridFixture, CheckBoxColumnIsDrawnOverTheWholeCellAndAClickTogglesIt) {
    // The rights grid: single cells, and the yes/no column drawn as check boxes.
    grid->setCellSelection(true);
    grid->setColumnPainter("标记", kelb::ui::checkBoxPainter());
    SetupGridColumns(*grid, {0}, {{4, 80}});
    ds.setBatchMode(true);
    // The grid only reports the click; the switching is done here. setValue writes to the
    // dataset's current row, so this works only because the cursor moves to the clicked row before
    // cellClicked is sent.
    QObject::connect(grid, &DataGrid::cellClicked, grid, [&](int, int column) {
        if (ds.fields().value(column) != QStringLiteral("标记")) return;
        ds.setValue("标记", ds.value("标记").toInt() ? 0 : 1);
        ds.post();
    });
    ds.setCurrentRow(1);
    // Selects another cell of row 1, so that its check box cell starts on the normal background
    // and can be compared with the others.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    focus(false); // no focus frame over the cells
    QImage img = grabViewport(*grid);

    const QRect ticked = cell(0, 4), unticked = cell(1, 4), alsoTicked = cell(2, 4);
    // Cuts a cell without its edge lines out of the picture. The picture is captured by reference,
    // so after img is assigned again below the same call cuts from the new one.
    const auto box = [&](const QRect& r) { return img.copy(r.adjusted(0, 0, -1, -1)); };
    EXPECT_EQ(box(ticked), box(alsoTicked));
    EXPECT_NE(box(ticked), box(unticked));
    for (const QRect& r : {ticked, unticked}) {
        EXPECT_EQ(at(img, r.right(), r.top()), kOrange) << "edge lines of PaintGridCell stay";
        EXPECT_EQ(at(img, r.left(), r.top()), grid->palette().color(QPalette::Base));
        EXPECT_GT(countOther(img, r.adjusted(0, 0, -1, -1), grid->palette().color(QPalette::Base)),
                  r.height() * 2)
            << "a box is drawn";
    }
    EXPECT_TRUE(inkOf(img, ticked, kGreen).isNull());

    // A click anywhere in the cell switches the right and selects the cell (green around the box).
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, unticked.topLeft() + QPoint(3, 3));
    EXPECT_EQ(ds.currentRow(), 1);
    EXPECT_EQ(ds.value("标记").toInt(), 1);
    // The click gave the grid the focus, whose frame would spoil the comparison.
    focus(false);
    img = grabViewport(*grid);
    EXPECT_EQ(at(img, unticked.left(), unticked.top()), kGreen);
    EXPECT_TRUE(inkOf(img, unticked, kRed).isNull()) << "the value's text is covered by the box";
    QImage expected = box(alsoTicked);
    // Same box as a ticked one, on green instead of white.
    QImage got = box(unticked);
    // Counts the pixels that differ from the ticked cell of row 2, letting green pass where that
    // cell shows the normal background.
    int differing = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y) &&
                !(QColor(got.pixel(x, y)) == kGreen &&
                  QColor(expected.pixel(x, y)) == grid->palette().color(QPalette::Base)))
                ++differing;
    EXPECT_LE(differing, 8) << "only the box's antialiased corners may blend with the background";

    // A second click, now near the opposite corner, switches the value back, so the whole cell
    // answers and not just the box.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, unticked.bottomRight() - QPoint(3, 3));
    EXPECT_EQ(ds.value("标记").toInt(), 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(1, 2).center());
    EXPECT_EQ(ds.value("标记").toInt(), 0) << "other columns do not switch";
}

// ---- SetupGridColumns ------------------------------------------------------------------------------

TEST_F(GridFixture, SetupCentresTitlesHidesAndSizesColumns) {
    QHeaderView* header = grid->horizontalHeader();
    const int defaultWidth = header->defaultSectionSize();
    EXPECT_EQ(header->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    SetupGridColumns(*grid, {0}, {{1, 122}, {2, 150}, {3, 80}});
    EXPECT_EQ(header->defaultAlignment(), Qt::AlignCenter);
    EXPECT_TRUE(grid->isColumnHidden(0));
    // The widths given to SetupGridColumns are design widths; the column's real width is what
    // designColumnWidth makes of them, so 122 is not compared directly.
    EXPECT_EQ(grid->columnWidth(1), kelb::ui::designColumnWidth(122));
    EXPECT_EQ(grid->columnWidth(2), kelb::ui::designColumnWidth(150));
    EXPECT_EQ(grid->columnWidth(3), kelb::ui::designColumnWidth(80));
    EXPECT_EQ(grid->columnWidth(4), defaultWidth) << "unlisted columns keep the default width";

    // The title's ink sits in the middle of its section.
    QApplication::processEvents();
    const QImage head = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int left = header->sectionViewportPosition(2), width = header->sectionSize(2);
    QRect ink;
    // Takes the header's background near the left of the section, where the centred title of a 150
    // wide column does not reach.
    const QColor bg(head.pixel(left + 4, head.height() / 2));
    // Looks for dark pixels only and keeps off the section's borders, so that shading and
    // separator lines are not taken for the title.
    for (int y = 2; y < head.height() - 2; ++y)
        for (int x = left + 3; x < left + width - 3; ++x)
            if (QColor(head.pixel(x, y)) != bg && qGray(head.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.center().x(), left + width / 2, 3);

    // Laying out again starts from the defaults: nothing of the previous layout is left over.
    SetupGridColumns(*grid, {1}, {{2, 60}});
    EXPECT_FALSE(grid->isColumnHidden(0));
    EXPECT_TRUE(grid->isColumnHidden(1));
    EXPECT_EQ(grid->columnWidth(0), defaultWidth);
    EXPECT_EQ(grid->columnWidth(2), kelb::ui::designColumnWidth(60));
    EXPECT_EQ(grid->columnWidth(3), defaultWidth);

    // The fields run from 0 to 4, so 5 and -1 are both out of range, once in the list of hidden
    // columns and once in that of the widths.
    EXPECT_THROW(SetupGridColumns(*grid, {5}, {}), std::out_of_range);
    EXPECT_THROW(SetupGridColumns(*grid, {}, {{-1, 10}}), std::out_of_range);
    EXPECT_TRUE(grid->isColumnHidden(1)) << "a refused layout changes nothing";
}

TEST_F(GridFixture, ReopeningAsksForTheLayoutAgainWhileFiltersKeepIt) {
    const int defaultWidth = grid->horizontalHeader()->defaultSectionSize();
    SetupGridColumns(*grid, {0}, {{1, 70}, {2, 150}});

    ds.setFilter(Filter::contains("名称", "a"));
    EXPECT_TRUE(grid->isColumnHidden(0)) << "a filter keeps the layout";
    EXPECT_EQ(grid->columnWidth(2), kelb::ui::designColumnWidth(150));
    // Neither taking the filter off nor running the same query again changes the fields, so hidden
    // columns and widths stay.
    ds.setFilter(std::nullopt);
    ds.requery();
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_EQ(grid->columnWidth(1), kelb::ui::designColumnWidth(70));

    // Other fields: the grid's columns are the new fields, at default widths, until laid out.
    ds.setSql("select name, code from items");
    // Opening the new select must drop the old layout: column 0 was hidden and is now "name",
    // which would otherwise not be seen.
    ds.open();
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "name");
    EXPECT_FALSE(grid->isColumnHidden(0));
    EXPECT_EQ(grid->columnWidth(1), defaultWidth);
    SetupGridColumns(*grid, {1}, {{0, 90}});
    EXPECT_EQ(grid->columnWidth(0), kelb::ui::designColumnWidth(90));
    EXPECT_TRUE(grid->isColumnHidden(1));
}

// A filter keeps the grid's columns and changes its rows in place (no reset); the cursor is placed afresh
// and reported once, as after a reset, and the dataset's cursor is not moved on the way.
TEST_F(GridFixture, AFilterChangesTheRowsInPlaceAndPlacesTheCursorAfresh) {
    SetupGridColumns(*grid, {0}, {{2, 150}});
    // "板蓝根" in row 4 does not match the filter below, so the cursor has to find a new place.
    ds.setCurrentRow(4);
    QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy rows(grid, &DataGrid::currentRowChanged);
    QSignalSpy cursor(&ds, &Dataset::currentRowChanged);
    // Lists the first argument of each signal in order, here the row numbers. A cursor that
    // wandered on the way would show as extra entries.
    auto seen = [](const QSignalSpy& spy) {
        QList<int> out;
        for (const auto& args : spy)
            out << args[0].toInt();
        return out;
    };

    ds.setFilter(Filter::contains("名称", "a"));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "Aspirin");
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), "Bandage");
    EXPECT_EQ(grid->currentRow(), 0);
    // Column 0 is hidden, so the cursor goes to column 1.
    EXPECT_EQ(grid->currentIndex().column(), 1) << "the first shown column";
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_EQ(grid->columnWidth(2), kelb::ui::designColumnWidth(150));
    EXPECT_EQ(seen(rows), QList<int>({0}));
    EXPECT_EQ(seen(cursor), QList<int>({0}));

    ds.setFilter(std::nullopt); // the cursor stays on row 0 and is reported again
    ASSERT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), "Aspirin");
    EXPECT_EQ(grid->model()->index(5, 2).data().toString(), "Bandage");
    EXPECT_EQ(seen(rows), QList<int>({0, 0}));
    EXPECT_EQ(seen(cursor), QList<int>({0, 0}));

    ds.setFilter(Filter::equals("code", "nothing"));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // An empty grid has no current row and reports -1, again without a model reset.
    EXPECT_EQ(seen(rows), QList<int>({0, 0, -1}));
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(GridFixture, CurrentCellLeavesAHiddenColumn) {
    grid->setCellSelection(true);
    ds.setCurrentRow(2);
    ASSERT_EQ(grid->currentIndex().column(), 0);
    // Hides the column the cursor stands in and the one after it, so the nearest place still shown
    // is column 2. The row must not change.
    SetupGridColumns(*grid, {0, 1}, {});
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->currentIndex().column(), 2);
}

// ---- cursor, clicks and keys -----------------------------------------------------------------------

TEST_F(GridFixture, GridAndDatasetCursorFollowEachOther) {
    QSignalSpy rows(grid, &DataGrid::currentRowChanged);
    QSignalSpy clicks(grid, &DataGrid::cellClicked);
    ASSERT_EQ(grid->currentRow(), 0);

    ds.setCurrentRow(3);
    EXPECT_EQ(grid->currentRow(), 3);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 3);
    // The lower-case "b2" finds "B2", so locate ignores case. The grid must follow this move as it
    // does setCurrentRow.
    ASSERT_TRUE(ds.locate("code", "b2"));
    EXPECT_EQ(grid->currentRow(), 1);

    focus(true);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(ds.currentRow(), 2);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ds.currentRow(), 5);
    EXPECT_EQ(ds.text("code"), "F6");
    // One signal for each move so far: to row 3 by program, to 1 by locate, to 2 by the Down key
    // and to 5 by Ctrl+End.
    EXPECT_EQ(rows.count(), 4);
    EXPECT_EQ(clicks.count(), 0) << "keyboard moves are not clicks";

    ds.first();
    EXPECT_EQ(grid->currentRow(), 0);
    ds.setFilter(Filter::equals("code", "E5"));
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "E5");
    ds.setFilter(Filter::equals("code", "nothing"));
    // With no row left the grid's current row is -1, and the last signal says the same.
    EXPECT_EQ(grid->currentRow(), -1);
    EXPECT_EQ(rows.last()[0].toInt(), -1);
}

TEST_F(GridFixture, AClickOnACellMovesTheCursorFirstThenReportsTheCell) {
    QList<std::tuple<int, int, int>> seen; // row, column, dataset row at the time
    QObject::connect(grid, &DataGrid::cellClicked, grid, [&](int row, int column) {
        // Reads the dataset's cursor at the moment of the signal. Slots use the current row for
        // their work, so it must already be the clicked one.
        seen.append({row, column, ds.currentRow()});
    });
    QSignalSpy rows(grid, &DataGrid::currentRowChanged);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(4, 2).center());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], std::make_tuple(4, 2, 4));
    EXPECT_EQ(rows.count(), 1);

    // A click on the current row still reports the cell; a click below the rows reports nothing.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(4, 1).center());
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(rows.count(), 1);
    // The point lies 30 pixels below the last of the six rows, in the empty part of the viewport.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      QPoint(cell(5, 1).center().x(), cell(5, 1).bottom() + 30));
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(ds.currentRow(), 4);
}

// What a list shows of its current row follows rowChosen: a click on a cell and a keyboard move report the
// row; a move of the dataset's cursor by the program does not.
TEST_F(GridFixture, TheOperatorChoosesARowByClickOrKeyboard) {
    QSignalSpy chosen(grid, &DataGrid::rowChosen);
    ds.setCurrentRow(2);
    EXPECT_EQ(chosen.count(), 0) << "the program's move is not the operator's choice";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(4, 2).center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.last()[0].toInt(), 4);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(4, 1).center());
    EXPECT_EQ(chosen.count(), 2) << "a click on the current row chooses it again";

    focus(true);
    QTest::keyClick(grid, Qt::Key_Up);
    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(chosen.last()[0].toInt(), 3);
    EXPECT_EQ(ds.currentRow(), 3) << "the dataset's cursor has moved before the choice is reported";
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    // This is the fourth choice: two clicks, Up and Ctrl+Home. The keys after it leave the row as
    // it is and must add none.
    EXPECT_EQ(chosen.last()[0].toInt(), 0);
    QTest::keyClick(grid, Qt::Key_Up); // already at the top: no move, no choice
    EXPECT_EQ(chosen.count(), 4);
    QTest::keyClick(grid, Qt::Key_Right); // another column of the same row
    EXPECT_EQ(chosen.count(), 4);
}

// A grid is one Tab stop: Tab enters it and the next Tab leaves it, the current row stays; while it has the
// focus a frame is drawn over its border, outside the cells.
TEST_F(GridFixture, TabEntersAndLeavesTheGridWhichShowsItsFocus) {
    auto* before = new QLineEdit(&window);
    static_cast<QVBoxLayout*>(window.layout())->insertWidget(0, before);
    // Qt's default tab order is the order of creation, which would put the new box last although
    // it stands at the top, so the order is set by hand.
    QWidget::setTabOrder(before, grid);
    QWidget::setTabOrder(grid, other);
    ds.setCurrentRow(1);
    QApplication::processEvents();
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(ds.currentRow(), 1);
    // Grabs the whole widget and not just the viewport, because the frame is drawn over the border
    // too.
    const QImage focused = grid->grab().toImage();
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus()) << "one Tab leaves the grid";
    EXPECT_EQ(ds.currentRow(), 1) << "Tab did not walk the cells";
    const QImage unfocused = grid->grab().toImage();
    // The middle of each of the four sides, at the outermost pixel.
    const QPoint edges[] = {{grid->width() / 2, 0},
                            {0, grid->height() / 2},
                            {grid->width() - 1, grid->height() / 2},
                            {grid->width() / 2, grid->height() - 1}};
    for (const QPoint& p : edges) {
        EXPECT_EQ(QColor(focused.pixel(p)), DataGrid::kFocusFrame) << p.x() << "," << p.y();
        EXPECT_NE(QColor(unfocused.pixel(p)), DataGrid::kFocusFrame) << p.x() << "," << p.y();
    }
    // Going backwards the grid is a single stop as well, entered from the box after it.
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(ds.currentRow(), 2) << "the arrows move the current row";
}

TEST_F(GridFixture, NothingIsEditedInPlace) {
    focus(true);
    const QModelIndex index = grid->model()->index(1, 2);
    // A double click, F2 and plain typing are the usual ways to open an editor in an item view.
    // Editors are children of the viewport, so that is where the check below looks.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell(1, 2).center());
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(grid, "xyz");
    EXPECT_TRUE(grid->viewport()->findChildren<QLineEdit*>().isEmpty()) << "no editor was opened";
    EXPECT_EQ(index.data().toString(), "Aspirin");
    EXPECT_EQ(ds.value(1, 2).toString(), "Aspirin");
}

TEST_F(GridFixture, FiftyThousandRowsShowAtOnce) {
    // Counts from 1 to 50000 within SQL and inserts a row for each number, which spares the test
    // 50000 single statements. With the six rows already there the dataset holds 50006, so the
    // last row is 50005.
    db.conn.exec(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 50000)"
        " insert into items (code, name, price, flag) select 'X' || i, 'name ' || i, i * 0.01, i % 2 from n");
    Dataset big(db.conn, "big", "select * from items order by id");
    big.open();
    ASSERT_EQ(big.recordCount(), 50006);
    // On the stack although it has a parent: it is declared after the dataset it shows and
    // destroyed before it, and a destroyed child takes itself off its parent's list.
    DataGrid second(&window);
    second.resize(600, 300);
    QElapsedTimer timer;
    timer.start();
    second.setDataset(&big);
    SetupGridColumns(second, {0}, {{1, 80}});
    second.show();
    // The drawing is part of the measured time, once at the top and once more after the jump to
    // the last row.
    grabViewport(second);
    big.last();
    grabViewport(second);
    const qint64 ms = timer.elapsed();
    EXPECT_EQ(second.currentRow(), 50005);
    // The jump to the last row must also have scrolled the grid to its end.
    EXPECT_EQ(second.verticalScrollBar()->value(), second.verticalScrollBar()->maximum());
    EXPECT_LT(ms, 250) << "setting, laying out and drawing 50,000 rows took " << ms << " ms";
}
