// Every add, change and filter dialog of the reference lists opens with the focus in its first box that
// takes typing, at every opening, so that the first keys a person types are not lost.
#include "reference/ckcx.h"
#include "reference/cksz.h"
#include "reference/ckszs.h"
#include "reference/gyssz.h"
#include "reference/gysszs.h"
#include "reference/khcx.h"
#include "reference/khsz.h"
#include "reference/khszs.h"
#include "reference/spjbxx.h"
#include "reference/spjbxxs.h"
#include "reference/spxxsz.h"
#include "reference/spxxszs.h"
#include "reference/ygsz.h"
#include "reference/ygszs.h"
#include "tests/reference/fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;

namespace {

class DialogFocus : public ShellTest {
protected:
    // Opens the dialog with the button and returns the object name of the control that has the focus in it;
    // then moves the focus to a button, as a click there would, and closes it.
    template <class D> QString focusOnOpening(QAbstractButton* opener) {
        QString name = "(not opened)";
        modals.then<D>([&](D& d) {
            QWidget* f = d.focusWidget();
            name = f ? f->objectName() : QStringLiteral("(none)");
            d.BitBtn2->setFocus();
            d.reject();
        });
        click(opener);
        EXPECT_TRUE(modals.done());
        return name;
    }
    template <class W> std::unique_ptr<W> openList() {
        auto w = std::make_unique<W>();
        w->prepare();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
};

TEST_F(DialogFocus, WarehouseAndEmployeeDialogs) {
    db.insert("仓库", {{"仓库名称", "药库"}});
    db.insert("员工信息", {{"员工姓名", "王五"}});
    {
        auto list = openList<TckszForm>();
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            EXPECT_EQ(focusOnOpening<TckszsForm>(list->SpeedButton1), "Edit1") << "增加: the name";
            EXPECT_EQ(focusOnOpening<TckszsForm>(list->SpeedButton2), "Edit2") << "修改: the name is fixed";
            EXPECT_EQ(focusOnOpening<TckcxForm>(list->SpeedButton4), "Edit1") << "查找";
        }
    }
    auto list = openList<TygszForm>();
    EXPECT_EQ(focusOnOpening<TygszsForm>(list->SpeedButton1), "Edit1");
    EXPECT_EQ(focusOnOpening<TygszsForm>(list->SpeedButton2), "Edit2");
}

TEST_F(DialogFocus, CustomerAndSupplierDialogs) {
    db.insert("客户", {{"客户名称", "甲客户"}});
    {
        auto list = openList<TkhszForm>();
        ASSERT_GT(db.dm().ADODS_kh.recordCount(), 0);
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            EXPECT_EQ(focusOnOpening<TkhszsForm>(list->SpeedButton1), "Edit1");
            EXPECT_EQ(focusOnOpening<TkhszsForm>(list->SpeedButton2), "Edit2");
            EXPECT_EQ(focusOnOpening<TkhcxForm>(list->SpeedButton4), "Edit1");
        }
    }
    auto list = openList<TghsszForm>();
    EXPECT_EQ(focusOnOpening<TghsszsForm>(list->SpeedButton1), "Edit1");
    EXPECT_EQ(focusOnOpening<TghsszsForm>(list->SpeedButton2), "Edit2");
}

TEST_F(DialogFocus, GoodsDialogAndTheValueEntryDialog) {
    addCatalogue(db);
    db.insert("单位", {{"单位", "盒"}});
    auto list = openList<TspxxszForm>();
    ASSERT_GT(db.dm().ADODS_spxx.recordCount(), 0);
    // The category box is chosen with its button only: the code box comes first, and when changing an item
    // (its code fixed) the name box.
    EXPECT_EQ(focusOnOpening<TspxxszsForm>(list->SpeedButton1), "Edit2");
    EXPECT_EQ(focusOnOpening<TspxxszsForm>(list->SpeedButton2), "Edit3");
    EXPECT_EQ(focusOnOpening<TspxxszsForm>(list->SpeedButton1), "Edit2");

    // The unit list's editor, then its value-entry dialog, twice.
    QStringList seen;
    modals.then<TspxxszsForm>([&](TspxxszsForm& d) {
        modals.then<TspjbxxForm>([&](TspjbxxForm& e) {
            seen << focusOnOpening<TspjbxxsForm>(e.SpeedButton1);
            seen << focusOnOpening<TspjbxxsForm>(e.SpeedButton1);
            e.reject();
        });
        click(d.SpeedButton2);
        d.reject();
    });
    click(list->SpeedButton1);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(seen, QStringList({"Edit1", "Edit1"}));
}

} // namespace
