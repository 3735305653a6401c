/*
 * Drives three small modal dialogs with mouse and key events and checks the Choice value each one
 * leaves for its caller. A modal call returns only when its dialog has closed, so a test first
 * queues its steps on a ModalScript, then calls showModal, and afterwards looks at done() and
 * Choice. TbcxwForm answers with one of three buttons and ignores Esc. The two radio button forms
 * share one table of cases, in which only 确定 with a picked button changes Choice.
 */
#include "app/shell/bcts.h"
#include "app/shell/bcxw.h"
#include "app/shell/cecl.h"
#include "platform/ui/modal.h"
#include "tests/support/scripts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using kelb::TbctsForm;
using kelb::TbcxwForm;
using kelb::TceclForm;

namespace {

// Focus checks and key presses depend on the window being active, which can come some time after
// it is shown, so scripts wait here first.
void waitActive(QDialog& d) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
}

void click(QAbstractButton* b) {
    // Near the left edge, on the indicator of a radio button and inside any push button.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Esc goes to the control with the focus, as a key press does.
void pressEsc(QDialog& d) {
    // Without a focused widget focusWidget() is null, and the key then goes to the dialog itself.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &d, Qt::Key_Escape);
}

// Labels without text, such as one that only carries a picture, are left out. The result follows
// the order of the child objects, so a comparison with a list also fixes that order.
QStringList labelTexts(const QDialog& d) {
    QStringList out;
    for (const QLabel* l : d.findChildren<QLabel*>())
        if (!l->text().isEmpty()) out << l->text();
    return out;
}

// --- TbcxwForm ---

TEST(BcxwForm, LayoutAndTexts) {
    TbcxwForm f;
    EXPECT_EQ(f.windowTitle(), "系统提示");
    EXPECT_EQ(f.Choice, 0);
    EXPECT_EQ(f.findChild<QLabel*>("Label1")->text(), "所选商品还未保存，是否保存？");
    EXPECT_EQ(f.findChild<QPushButton*>("BitBtn1")->text(), "是");
    EXPECT_EQ(f.findChild<QPushButton*>("BitBtn2")->text(), "否");
    EXPECT_EQ(f.findChild<QPushButton*>("BitBtn3")->text(), "取消");
    EXPECT_FALSE(f.Image1->pixmap().isNull());
    for (auto* b : f.findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Equal minimum and maximum sizes leave the user nothing to resize. The check follows show(),
    // when the layout has been applied.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
}

struct BcxwButton {
    const char* button;
    int choice;
};

TEST(BcxwForm, EachButtonSetsItsChoiceAndCloses) {
    TbcxwForm f; // one dialog for all uses, as in the running program
    const BcxwButton cases[] = {{"BitBtn1", 1}, {"BitBtn2", 2}, {"BitBtn3", 3}};
    for (const auto& c : cases) {
        f.Choice = 0; // callers reset it before each use
        kelb::test::ModalScript modal;
        // The step is queued before showModal because that call blocks: the click that ends it has
        // to come from inside.
        modal.then<TbcxwForm>([&](TbcxwForm& d) {
            waitActive(d);
            click(d.findChild<QPushButton*>(c.button));
        });
        kelb::ui::showModal(f);
        EXPECT_TRUE(modal.done());
        EXPECT_EQ(f.Choice, c.choice) << c.button;
        EXPECT_FALSE(f.isVisible());
    }
}

TEST(BcxwForm, EscDoesNothingAndTheCloseBoxLeavesZero) {
    TbcxwForm f;
    f.Choice = 0; // the caller's reset
    kelb::test::ModalScript modal;
    modal.then<TbcxwForm>([](TbcxwForm& d) {
        waitActive(d);
        // Esc is sent to the focused widget, so each button takes a turn at receiving it. A failed
        // ASSERT_TRUE leaves only this lambda, and at that point the dialog is already closed.
        for (QPushButton* b : {d.BitBtn2, d.BitBtn1, d.BitBtn3}) {
            b->setFocus();
            pressEsc(d);
            ASSERT_TRUE(d.isVisible()) << b->text().toStdString();
            EXPECT_EQ(d.Choice, 0);
        }
        // Closing the window writes no choice, so the caller's 0 remains and can be told from the
        // answers 1, 2 and 3.
        d.close();
    });
    kelb::ui::showModal(f);
    EXPECT_TRUE(modal.done());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Choice, 0);
}

TEST(BcxwForm, NoHasTheFocusOnEveryOpenAndComesFirstInTabOrder) {
    TbcxwForm f;
    kelb::test::ModalScript modal;
    modal.then<TbcxwForm>([](TbcxwForm& d) {
        waitActive(d);
        EXPECT_EQ(QApplication::focusWidget(), d.BitBtn2);
        // Tab runs 否, 取消, 是 and back to 否, which differs from the numbering of the buttons.
        QTest::keyClick(d.BitBtn2, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.BitBtn3);
        QTest::keyClick(d.BitBtn3, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.BitBtn1);
        QTest::keyClick(d.BitBtn1, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.BitBtn2);
        click(d.BitBtn1);
    });
    // Opened again after the focus was left on 是: the focus is back on 否.
    modal.then<TbcxwForm>([](TbcxwForm& d) {
        waitActive(d);
        EXPECT_EQ(QApplication::focusWidget(), d.BitBtn2);
        click(d.BitBtn2);
    });
    // Each showModal call uses up one queued step: the first ends with 是 and gives 1, the second
    // with 否 and gives 2.
    kelb::ui::showModal(f);
    EXPECT_EQ(f.Choice, 1);
    f.Choice = 0;
    kelb::ui::showModal(f);
    EXPECT_EQ(f.Choice, 2);
    EXPECT_TRUE(modal.done());
}

TEST(BcxwForm, ThePictureBlinksEvery600Milliseconds) {
    TbcxwForm f;
    // Running from creation on, before the dialog is shown.
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_EQ(f.Timer1->interval(), 600);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QRect labelAt = f.Label1->geometry();

    QElapsedTimer clock;
    clock.start();
    // The timer has been running since construction, so the picture may be in either state by now.
    // The test notes the state instead of assuming it.
    const bool startHidden = f.Image1->isHidden();
    std::vector<qint64> toggles;
    bool state = startHidden;
    // Three switches at 600 ms take about 1.8 s. The limit of 4 s ends the loop if the picture
    // stops blinking.
    while (toggles.size() < 3 && clock.elapsed() < 4000) {
        QTest::qWait(20);
        if (f.Image1->isHidden() != state) {
            state = f.Image1->isHidden();
            toggles.push_back(clock.elapsed());
            // The text stays where it is while the picture is hidden.
            EXPECT_EQ(f.Label1->geometry(), labelAt);
        }
    }
    ASSERT_EQ(toggles.size(), 3u);
    EXPECT_EQ(state, !startHidden); // three switches: visible and hidden alternate
    // Only gaps between switches are measured, since the first one comes after an arbitrary part
    // of an interval. The bounds 450 and 1500 leave room for the 20 ms polling and for late timers
    // on a busy machine.
    for (size_t i = 1; i < toggles.size(); ++i) {
        EXPECT_GE(toggles[i] - toggles[i - 1], 450);
        EXPECT_LE(toggles[i] - toggles[i - 1], 1500);
    }
}

// --- TbctsForm and TceclForm: 确定 reads the radio buttons ---

enum class Pick { None, First, Second };
// Ok and Cancel are clicks on BitBtn1 and BitBtn2, Esc is a key press, and CloseBox calls close().
enum class Close { Ok, Cancel, Esc, CloseBox };

struct RadioCase {
    Pick pick;
    Close close;
    int choice; // 7 stands for a value left from an earlier use: "unchanged"
};

// A pick counts only together with Ok: First and Ok give 1, First and Cancel keep 7. Ok without a
// pick closes the dialog too and also keeps 7.
const RadioCase kRadioCases[] = {
    {Pick::First, Close::Ok, 1},     {Pick::Second, Close::Ok, 2},  {Pick::None, Close::Ok, 7},
    {Pick::First, Close::Cancel, 7}, {Pick::Second, Close::Esc, 7}, {Pick::First, Close::CloseBox, 7},
    {Pick::None, Close::Cancel, 7},
};

// Form must offer Choice, RadioButton1, RadioButton2, BitBtn1 and BitBtn2. A new form is built for
// each case, so no picked button carries over into the next.
template <class Form> void runRadioCases() {
    for (const RadioCase& c : kRadioCases) {
        SCOPED_TRACE(::testing::Message() << "pick " << int(c.pick) << " close " << int(c.close));
        Form f;
        f.Choice = 7;
        kelb::test::ModalScript modal;
        modal.template then<Form>([&](Form& d) {
            waitActive(d);
            if (c.pick == Pick::First) click(d.RadioButton1);
            if (c.pick == Pick::Second) click(d.RadioButton2);
            EXPECT_EQ(d.RadioButton1->isChecked(), c.pick == Pick::First);
            EXPECT_EQ(d.RadioButton2->isChecked(), c.pick == Pick::Second);
            switch (c.close) {
            case Close::Ok:
                click(d.BitBtn1);
                break;
            case Close::Cancel:
                click(d.BitBtn2);
                break;
            case Close::Esc:
                pressEsc(d);
                break;
            case Close::CloseBox:
                d.close();
                break;
            }
            // All four ways of closing must have worked by now, Esc included, which TbcxwForm
            // ignores.
            EXPECT_FALSE(d.isVisible());
        });
        kelb::ui::showModal(f);
        EXPECT_TRUE(modal.done());
        EXPECT_EQ(f.Choice, c.choice);
    }
}

TEST(BctsForm, OkSetsTheChosenStateAndEverythingElseLeavesChoice) {
    runRadioCases<TbctsForm>();
}

TEST(CeclForm, OkSetsTheChosenTreatmentAndEverythingElseLeavesChoice) {
    runRadioCases<TceclForm>();
}

TEST(BctsForm, LayoutAndTexts) {
    TbctsForm f;
    EXPECT_EQ(f.windowTitle(), "保存提示");
    EXPECT_EQ(f.Choice, 0);
    EXPECT_EQ(f.findChild<QGroupBox*>()->title(), "设置单据状态");
    EXPECT_EQ(f.findChild<QRadioButton*>("RadioButton1")->text(), "已审核状态");
    EXPECT_EQ(f.findChild<QRadioButton*>("RadioButton2")->text(), "未审核状态");
    EXPECT_FALSE(f.RadioButton1->isChecked());
    EXPECT_FALSE(f.RadioButton2->isChecked());
    EXPECT_EQ(labelTexts(f), QStringList({"说明：", "1、已审核状态单据保存后，不允许再修改。",
                                          "2、未审核状态的单据不影响库存量和帐务，允许修改。"}));
    EXPECT_EQ(f.findChild<QPushButton*>("BitBtn1")->text(), "确定");
    EXPECT_EQ(f.findChild<QPushButton*>("BitBtn2")->text(), "取消");
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
}

TEST(CeclForm, LayoutAndTheCallersTexts) {
    TceclForm f;
    EXPECT_EQ(f.windowTitle(), "差额处理");
    EXPECT_EQ(f.Choice, 0);
    EXPECT_EQ(f.findChild<QLabel*>("Label1")->text(), "采购进货的实付金额小于应付金额，");
    EXPECT_EQ(f.findChild<QLabel*>("Label2")->text(), "请在下面两项中对差额的处理做出选择：");
    EXPECT_EQ(f.findChild<QRadioButton*>("RadioButton1")->text(), "该单据我方欠款12345.1234元");
    EXPECT_EQ(f.findChild<QRadioButton*>("RadioButton2")->text(), "该单据对我方优惠12345.1234元");
    EXPECT_EQ(f.findChild<QPushButton*>("BitBtn1")->text(), "确定");
    EXPECT_EQ(f.findChild<QPushButton*>("BitBtn2")->text(), "取消");

    // A caller's longer texts still fit, and the user cannot resize the dialog.
    f.Label1->setText("销售出货的实收金额小于应收金额，这一行比设计时的文字长得多，对话框仍要容得下它。");
    f.RadioButton1->setText("该单据客户欠款1.5元");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    // A label narrower than its size hint would cut the text off.
    EXPECT_GE(f.Label1->width(), f.Label1->sizeHint().width());
}

} // namespace
