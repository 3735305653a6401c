#pragma once
// The document query windows (purchases, sales) over a small set of stored documents: the day, the two
// warehouses and handlers and the two goods items they share, the window opened from the main window, and
// the search box.
#include "platform/core/clock.h"
#include "tests/documents/storeddocs.h"
#include "tests/reference/fixture.h"
#include "tests/support/reports.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace kelb::test {

template <class Form> class DocumentQueryTest : public ShellTest {
protected:
    // Today 2026-12-26 10:00; warehouses 药库 and 药房; handlers 王经办 and 赵经办; goods Y001 板蓝根
    // (70 in stock, 甲厂) and Y002 阿莫西林 (5, 乙厂), each with `more` columns of its own.
    void addCommonData(const QVariantMap& moreY001 = {}, const QVariantMap& moreY002 = {}) {
        clock::setFixedNow(QDateTime(QDate(2026, 12, 26), QTime(10, 0)));
        db.addWarehouse("药库");
        db.addWarehouse("药房");
        db.insert("员工信息", {{"员工姓名", "王经办"}});
        db.insert("员工信息", {{"员工姓名", "赵经办"}});
        QVariantMap y001{{"库存数量", 70}, {"生产厂商", "甲厂"}, {"规格型号", "10g"}, {"单位", "盒"}};
        y001.insert(moreY001);
        QVariantMap y002{{"库存数量", 5}, {"生产厂商", "乙厂"}, {"规格型号", "10g"}, {"单位", "盒"}};
        y002.insert(moreY002);
        db.addGoods("Y001", "板蓝根", y001);
        db.addGoods("Y002", "阿莫西林", y002);
    }

    // The window as the main window opens it, shown.
    void openForm() {
        form = std::make_unique<Form>();
        form->prepare(2);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void search(const QString& text) {
        form->Edit1->setText(text);
        click(form->BitBtn2);
    }

    // After a 查询: each page shown once, as the operator looks at each (a page's lists open when it is
    // first shown), and back to the document page.
    void lookAtEveryPage() {
        click(form->RadioButton2);
        click(form->RadioButton3);
        click(form->RadioButton1);
    }

    std::unique_ptr<Form> form;
};

} // namespace kelb::test
