/*
 * Builds push buttons through the two kelb::ui helpers and checks them on real, shown windows. The
 * first test sends Return to a line edit beside a button and expects no click. The second puts the
 * same three buttons in a row for either alignment, compares the layout's items, then compares the
 * gaps at both ends. Focus and geometry are read after the window is exposed, because the layout
 * has placed nothing before that.
 */
#include "platform/ui/buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using kelb::ui::Align;

namespace {

TEST(NamedButton, IsNamedAndEnterInABoxDoesNotClickIt) {
    QDialog dialog;
    auto* box = new QLineEdit(&dialog);
    QPushButton* ok = kelb::ui::namedButton(&dialog, "BitBtn1", "确定");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addWidget(ok);
    EXPECT_EQ(ok->objectName(), "BitBtn1");
    EXPECT_EQ(ok->text(), "确定");
    EXPECT_EQ(ok->parent(), &dialog);
    // A QPushButton inside a QDialog has autoDefault on unless it is switched off, and the dialog
    // would then click it when Return is pressed in the box.
    EXPECT_FALSE(ok->autoDefault());

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    box->setFocus();
    QSignalSpy clicked(ok, &QPushButton::clicked);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
}

// What the row holds, in order: "|" for a stretch, else the button's name.
QStringList rowItems(QHBoxLayout* row) {
    QStringList items;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        // A stretch is a spacer item, whose widget() is null.
        items << (item->widget() ? item->widget()->objectName() : QStringLiteral("|"));
    }
    return items;
}

TEST(ButtonRow, KeepsTheOrderAndPushesRightOrCentres) {
    struct Case {
        Align align;
        QStringList items;
    };
    const Case cases[] = {
        {Align::Right, {"|", "a", "b", "c"}},
        {Align::Centre, {"|", "a", "b", "c", "|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        QWidget form;
        QPushButton* a = kelb::ui::namedButton(&form, "a", "A");
        QPushButton* b = kelb::ui::namedButton(&form, "b", "B");
        QPushButton* last = kelb::ui::namedButton(&form, "c", "C");
        QHBoxLayout* row = kelb::ui::buttonRow({a, b, last}, c.align);
        form.setLayout(row);
        EXPECT_EQ(rowItems(row), c.items);

        // Laid out wider than the buttons need, the spare room goes where the stretches are.
        form.resize(600, 60);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const int leftGap = a->geometry().left();
        // QRect::right() is left + width - 1, so a button ending flush in a 600 pixel form has
        // right() 599 and, with the extra 1 taken off, a gap of 0.
        const int rightGap = form.width() - last->geometry().right() - 1;
        if (c.align == Align::Right) {
            EXPECT_GT(leftGap, 300);
            EXPECT_LT(rightGap, 30);
        } else {
            EXPECT_NEAR(leftGap, rightGap, 2);
        }
    }
}

} // namespace
