#pragma once
// What the purchase and purchase-return window tests share: warehouses, a handler, a supplier and goods, a
// fixed day, and a person's hand on the document forms and their add-goods and line dialogs.
#include "app/shell/bcts.h"
#include "app/shell/bcxw.h"
#include "app/shell/cecl.h"
#include "platform/core/clock.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "purchasing/cgjhxgsp.h"
#include "purchasing/cgthxgsp.h"
#include "purchasing/cgthzjsp.h"
#include "purchasing/zjspcgjh.h"
#include "tests/support/reports.h"
#include "tests/support/testdb.h"
#include "tests/support/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace kelb::test {

inline void press(QAbstractButton* button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
}

inline Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// One line as a person enters it in a line dialog.
struct Entry {
    QString code;
    const char* price;
    const char* quantity;
    QString batch;
    QString year = {};  // purchase lines only
    QString month = {}; // purchase lines only
};

// One refusal of 保存: how the header is spoiled, the one message it shows, and the box given the focus
// (none: the focus is not checked).
struct SaveRefusal {
    std::function<void()> arrange;
    QString message;
    QWidget* focus;
};

class DocumentFormTest : public ShellTest {
protected:
    void SetUp() override {
        clock::setFixedNow(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
        db.addWarehouse("药库");
        db.addWarehouse("门诊药房");
        db.insert("员工信息", {{"员工姓名", "张三"}});
        db.insert("员工信息", {{"员工姓名", "李四"}});
        db.insert("供货商", {{"供货商名称", "华康医药"}, {"我方应付金额", 0}});
        db.addGoods("A001", "阿莫西林", {{"单位", "盒"}, {"规格型号", "0.25g*24"}, {"最近进价", 2.5}});
        db.addGoods("B002", "维生素C", {{"单位", "瓶"}, {"规格型号", "100片"}, {"最近进价", 4}});
        db.addGoods("C003", "板蓝根", {{"单位", "袋"}, {"规格型号", "10g*20"}, {"最近进价", 8}});
    }

    Decimal num(const QString& sql, const db::Params& p = {}) {
        return Decimal::fromVariant(db.scalar(sql, p));
    }
    Decimal payable(const QString& supplier = "华康医药") {
        return num("select [我方应付金额] from [供货商] where [供货商名称]=:m", {{"m", supplier}});
    }
    Decimal goodsStock(const QString& code) {
        return num("select [库存数量] from [商品信息] where [商品编号]=:c", {{"c", code}});
    }
    Decimal batchStock(const QString& code, const QString& batch, const QString& warehouse) {
        return num(
            "select [库存数量] from [批号库存] where [商品编号]=:c and [产品批号]=:b and [仓库名称]=:w",
            {{"c", code}, {"b", batch}, {"w", warehouse}});
    }
    int workLines() { return db.count("临时单据"); }

    // Each refusal in turn from the header `restore` puts right: `save` shows its message alone (with `icon`
    // when given) and gives its box the focus.
    void expectSaveRefusals(QAbstractButton* save, const std::function<void()>& restore,
                            const std::vector<SaveRefusal>& cases, std::optional<ui::Icon> icon = {}) {
        for (const SaveRefusal& c : cases) {
            restore();
            c.arrange();
            prompts.clear();
            press(save);
            EXPECT_EQ(prompts.texts(), QStringList{c.message});
            if (icon && !prompts.shown().empty()) {
                EXPECT_EQ(prompts.shown().front().icon, *icon) << c.message.toStdString();
            }
            if (c.focus) {
                EXPECT_TRUE(c.focus->hasFocus()) << c.message.toStdString();
            }
        }
    }

    // An add-goods dialog: each entry's goods item found by its code in "商品清单" and picked with
    // "加入所选商品", its line dialog answered as `queueLine` queues it; "确定" hands the staged lines over.
    template <class Dialog, class E, class QueueLine>
    void queueAddGoods(const std::vector<E>& entries, QueueLine queueLine) {
        modals.then<Dialog>([entries, queueLine](Dialog& d) {
            for (const E& e : entries) {
                queueLine(e);
                ASSERT_TRUE(d.DBGrid1->dataset()->locate("商品编号", e.code)) << e.code.toStdString();
                press(d.BitBtn1);
            }
            press(d.BitBtn4);
        });
    }

    // A line dialog of goods going out or back (a return, a sale): the batch typed and looked up as leaving
    // the box does and the price set, each when given, then the quantity typed and 确定.
    template <class Dialog, class E> static void enterOutgoingLine(Dialog& d, const E& e) {
        if (!e.batch.isEmpty()) {
            type(d.Edit2, e.batch);
            d.lookupBatch();
        }
        if (e.price) d.CurrencyEdit1->setValue(*Decimal::parse(e.price));
        type(d.Edit1, e.quantity);
        press(d.BitBtn1);
    }

    // The line dialog of a purchase line: price, quantity, batch and expiry typed, then 确定.
    void queuePurchaseLine(const Entry& e) {
        modals.then<TcgjhxgspForm>([e](TcgjhxgspForm& d) {
            d.CurrencyEdit1->setValue(*Decimal::parse(e.price));
            type(d.Edit1, e.quantity);
            type(d.Edit2, e.batch);
            if (!e.year.isEmpty()) type(d.Edit3, e.year);
            if (!e.month.isEmpty()) type(d.Edit4, e.month);
            press(d.BitBtn1);
        });
    }

    // The purchase add-goods dialog: each goods item found by its code in "商品清单", picked with
    // "加入所选商品" and entered in the line dialog; "确定" hands the staged lines over.
    void queuePurchaseGoods(const std::vector<Entry>& entries) {
        queueAddGoods<TcgjhzjspForm>(entries, [this](const Entry& e) { queuePurchaseLine(e); });
    }

    // The return line dialog: quantity (and batch when given), then 确定.
    void queueReturnLine(const Entry& e) {
        modals.then<TcgthxgspForm>([e](TcgthxgspForm& d) { enterOutgoingLine(d, e); });
    }

    void queueReturnGoods(const std::vector<Entry>& entries) {
        queueAddGoods<TcgthzjspForm>(entries, [this](const Entry& e) { queueReturnLine(e); });
    }

    // The save-status question: 1 已审核状态, 2 未审核状态.
    void queueStatus(int choice) {
        modals.then<TbctsForm>([choice](TbctsForm& d) {
            EXPECT_TRUE(d.RadioButton2->isChecked());
            (choice == 1 ? d.RadioButton1 : d.RadioButton2)->setChecked(true);
            press(d.BitBtn1);
        });
    }

    // The difference question; `seen` receives the texts of its label and two choices.
    void queueDifference(int choice, QStringList* seen = nullptr) {
        modals.then<TceclForm>([choice, seen](TceclForm& d) {
            if (seen) *seen = {d.Label1->text(), d.RadioButton1->text(), d.RadioButton2->text()};
            if (choice == 0) {
                press(d.BitBtn2);
                return;
            }
            (choice == 1 ? d.RadioButton1 : d.RadioButton2)->setChecked(true);
            press(d.BitBtn1);
        });
    }

    // 保存 (`save`) left at each of its questions in turn: the state question cancelled, the difference
    // question cancelled, the confirmation answered Cancel; every dialog queued was shown.
    void leaveSaveAtEachQuestion(QAbstractButton* save) {
        modals.then<TbctsForm>([](TbctsForm& d) { press(d.BitBtn2); }); // 取消
        press(save);
        queueStatus(1);
        queueDifference(0);
        press(save);
        queueStatus(1);
        queueDifference(1);
        prompts.answer(ui::Answer::Cancel);
        press(save);
        EXPECT_TRUE(modals.done());
    }

    void queueExitChoice(int choice) {
        modals.then<TbcxwForm>([choice](TbcxwForm& d) {
            EXPECT_EQ(d.Label1->text(), QString("所选商品还未保存，是否保存？"));
            press(choice == 1 ? d.BitBtn1 : choice == 2 ? d.BitBtn2 : d.BitBtn3);
        });
    }
};

} // namespace kelb::test
