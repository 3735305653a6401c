#pragma once
// What the inventory tests share: goods stocked by batch in warehouses, stock read back, and a person's hand
// on the document forms and their goods dialogs.
#include "platform/core/clock.h"
#include "platform/core/decimal.h"
#include "tests/reference/fixture.h"
#include "tests/support/reports.h"

#include <QComboBox>
#include <QFocusEvent>
#include <memory>

namespace kelb::test {

// Goods in a warehouse: the goods item (created on first use), its warehouse row and one batch row, with the
// goods total raised by the quantity.
inline void stock(TestDatabase& db, const QString& code, const QString& warehouse, const QString& batch,
                  const QString& expiry, double quantity, double cost = 0) {
    if (!db.scalar("select 1 from [商品信息] where [商品编号]=:c", {{"c", code}}).isValid())
        db.addGoods(code, "药品" + code,
                    {{"成本价", cost},
                     {"单位", "盒"},
                     {"规格型号", "10片"},
                     {"生产厂商", "华北制药"},
                     {"批准文号", "国药准字H" + code},
                     {"备注", "备注" + code}});
    if (db.scalar("select 1 from [商品库存] where [商品编号]=:c and [收货仓库]=:w",
                  {{"c", code}, {"w", warehouse}})
            .isValid())
        db.conn().exec("update [商品库存] set [数量]=[数量]+:q where [商品编号]=:c and [收货仓库]=:w",
                       {{"q", quantity}, {"c", code}, {"w", warehouse}});
    else
        db.insert("商品库存", {{"商品编号", code},
                               {"收货仓库", warehouse},
                               {"期初库存", 0},
                               {"数量", quantity},
                               {"单价", cost}});
    db.addBatch(code, batch, warehouse, expiry, quantity, {{"进货日期", "2024-01-02"}});
    db.conn().exec("update [商品信息] set [库存数量]=[库存数量]+:q where [商品编号]=:c",
                   {{"q", quantity}, {"c", code}});
}

inline QVariant warehouseStock(TestDatabase& db, const QString& code, const QString& warehouse) {
    return db.scalar("select [数量] from [商品库存] where [商品编号]=:c and [收货仓库]=:w",
                     {{"c", code}, {"w", warehouse}});
}

inline QVariant batchStock(TestDatabase& db, const QString& code, const QString& batch,
                           const QString& warehouse) {
    return db.scalar(
        "select [库存数量] from [批号库存] where [商品编号]=:c and [产品批号]=:b and [仓库名称]=:w",
        {{"c", code}, {"b", batch}, {"w", warehouse}});
}

inline QVariant goodsTotal(TestDatabase& db, const QString& code) {
    return db.scalar("select [库存数量] from [商品信息] where [商品编号]=:c", {{"c", code}});
}

inline QString dec(const QVariant& v) {
    return Decimal::fromVariant(v).toString();
}

inline void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
}

// The focus leaves a box for the next control.
inline void leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// A stock document form on 2024-05-10 09:30, with the store 西药库, the pharmacy 门诊药房 and the handlers
// 张三 and 李四; open() prepares and shows it as its opener does.
template <class Form> class StockFormTest : public ShellTest {
protected:
    void SetUp() override {
        clock::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
        db.addWarehouse("西药库");
        db.addWarehouse("门诊药房");
        db.insert("员工信息", {{"员工姓名", "张三"}});
        db.insert("员工信息", {{"员工姓名", "李四"}});
    }
    void TearDown() override { clock::setFixedNow(std::nullopt); }

    void open() {
        form = std::make_unique<Form>();
        form->prepare();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    std::unique_ptr<Form> form;
};

} // namespace kelb::test
