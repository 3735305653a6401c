#pragma once
// What the outpatient window tests share: the sale fixture's warehouses, goods and batches (today
// 2025-03-15), departments with their doctors, charge items and registration types, the organisation's name,
// and a person's hand on drop-down lists.
#include "app/shell/session.h"
#include "outpatient/charges.h"
#include "outpatient/deskchoices.h"
#include "tests/sales/salefixture.h"

#include <QComboBox>

namespace kelb::test {

class OutpatientTest : public SaleFormTest {
protected:
    void SetUp() override {
        SaleFormTest::SetUp();
        session().OrgName = "澄岭诊所";
        for (const char* d : {"内科", "外科", "儿科"})
            db.insert("科室", {{"科室名称", d}});
        db.insert("医师", {{"医师姓名", "王医生"}, {"所在科室", "内科"}});
        db.insert("医师", {{"医师姓名", "刘医生"}, {"所在科室", "外科"}});
        db.insert("医师", {{"医师姓名", "陈医生"}, {"所在科室", "内科"}});
        db.insert("收费项目", {{"项目名称", "血常规"}, {"收费金额", 25}});
        db.insert("收费项目", {{"项目名称", "注射费"}, {"收费金额", 8.5}});
        db.insert("收费项目", {{"项目名称", "B超"}, {"收费金额", 80}});
        db.insert("挂号信息", {{"挂号名称", "普通号"}, {"挂号价格", 5}});
        db.insert("挂号信息", {{"挂号名称", "专家号"}, {"挂号价格", 12.5}});
    }
    void TearDown() override {
        outpatient::setChargeBeforeCommitHook({});
        SaleFormTest::TearDown();
    }

    // Chooses the entry with that text as a person does from the open list; fails when it is not listed.
    static void choose(QComboBox* box, const QString& text) {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }
    static QStringList items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Types an amount and leaves the box with Enter, as the operator does; the boxes after it follow.
    static void typeAmount(ui::CurrencyEdit* box, const char* text) {
        type(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Opens a drop-down list as its arrow does and closes it again.
    static void dropDown(QComboBox* box) {
        box->showPopup();
        box->hidePopup();
    }

    // The one laid-out text of a named element of a preview.
    static QString laid(const report::LaidOutReport& r, const QString& name) {
        const QStringList t = allTexts(r, name);
        return t.isEmpty() ? QString() : t.front();
    }
};

} // namespace kelb::test
