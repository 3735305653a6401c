#pragma once
// What the goods window tests share: a database with categories and goods, and a person's hand on the
// controls.
#include "platform/ui/datagrid.h"
#include "reference/categorytree.h"
#include "tests/support/testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kelb::test {

inline void click(QAbstractButton* button) {
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
}

// A mouse press and release on a node, as a person clicks it (its parents opened first).
inline void clickNode(reference::CategoryTree* tree, QTreeWidgetItem* node) {
    ASSERT_TRUE(node);
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
}

inline void doubleClickNode(reference::CategoryTree* tree, QTreeWidgetItem* node) {
    clickNode(tree, node);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

inline QTreeWidgetItem* findNode(reference::CategoryTree* tree, const QString& caption) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == caption) return *it;
    return nullptr;
}

inline QPoint cellCentre(ui::DataGrid* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

inline void clickCell(ui::DataGrid* grid, int row, int column = 1) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
}

inline void doubleClickCell(ui::DataGrid* grid, int row, int column = 1) {
    const QPoint at = cellCentre(grid, row, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The values of one field over the visible rows, in order.
inline QStringList column(const db::Dataset& ds, const QString& field) {
    QStringList out;
    if (!ds.isOpen()) return out;
    const int c = ds.fieldIndex(field);
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.value(r, c).toString();
    return out;
}

// Typing: ASCII as key presses, Chinese as an input method commits it.
inline void typeInto(QWidget* box, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        qsizetype j = i;
        const bool ascii = text[i].unicode() < 0x80;
        while (j < text.size() && (text[j].unicode() < 0x80) == ascii)
            ++j;
        const QString run = text.mid(i, j - i);
        if (ascii) {
            QTest::keyClicks(box, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QApplication::sendEvent(box, &commit);
        }
        i = j;
    }
}

// The catalogue most tests start from:
//   所有类别 ─ 西药(1) ─ 抗生素(2) ─ 头孢类(3)
//            │        └ 维生素(4)
//            └ 中成药(5)
// with goods 0001 阿莫西林 (2), 0002 头孢拉定 (3), 0003 维生素C (4), 0004 板蓝根颗粒 (5, disabled),
// 0005 感冒灵 (5).
struct Catalogue {
    qint32 western, antibiotic, cephalo, vitamin, chinese;
};

inline Catalogue addCatalogue(TestDatabase& db) {
    Catalogue c{};
    c.western = qint32(db.insert("商品类型", {{"商品类型", "西药"}, {"父结点", 0}}));
    c.antibiotic = qint32(db.insert("商品类型", {{"商品类型", "抗生素"}, {"父结点", c.western}}));
    c.cephalo = qint32(db.insert("商品类型", {{"商品类型", "头孢类"}, {"父结点", c.antibiotic}}));
    c.vitamin = qint32(db.insert("商品类型", {{"商品类型", "维生素"}, {"父结点", c.western}}));
    c.chinese = qint32(db.insert("商品类型", {{"商品类型", "中成药"}, {"父结点", 0}}));
    db.addGoods("0001", "阿莫西林", {{"类别编号", c.antibiotic}, {"简拼", "AMXL"}, {"库存数量", 10}});
    db.addGoods("0002", "头孢拉定", {{"类别编号", c.cephalo}, {"简拼", "TBLD"}, {"库存数量", 2.5}});
    db.addGoods("0003", "维生素C", {{"类别编号", c.vitamin}, {"简拼", "WSS"}, {"库存数量", 7}});
    db.addGoods("0004", "板蓝根颗粒",
                {{"类别编号", c.chinese}, {"简拼", "BLGKL"}, {"禁用", "是"}, {"库存数量", 4}});
    db.addGoods("0005", "感冒灵", {{"类别编号", c.chinese}, {"简拼", "GML"}, {"库存数量", 1}});
    return c;
}

} // namespace kelb::test
