#pragma once
// What the tests of the account windows' analysis tabs share: a fixed day (2026-12-26), a warehouse, goods,
// customers and suppliers, documents saved as the forms save them (payments as the payment form writes its
// header), and a tab embedded in a plain dialog on screen, as its window holds it.
#include "documents/documents.h"
#include "platform/core/clock.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "reference/parties.h"
#include "tests/documents/storeddocs.h"
#include "tests/reference/fixture.h"
#include "tests/support/reports.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace kelb::test {

inline Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// One goods line of a saved document: positive quantity and amount, also for returns.
inline documents::DocumentLine goodsLine(const QString& code, const QString& name, const char* price,
                                         const char* quantity, const QString& batch = "B1") {
    const Decimal p = dec(price), q = dec(quantity);
    return {code, name, "10g", "盒", p, q, (p * q).rounded(2), batch, "2028-06"};
}

// A tab of the account windows in a dialog on screen, prepared as the window's opening prepares it.
template <class Tab> struct EmbeddedTab {
    QDialog dialog;
    Tab* tab;

    EmbeddedTab() : tab(new Tab(&dialog)) {
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tab);
        dialog.resize(900, 560);
        QObject::connect(tab, &Tab::exitRequested, &dialog, &QDialog::reject);
        tab->prepare();
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
};

class AccountTabTest : public ShellTest {
protected:
    void SetUp() override {
        clock::setFixedNow(QDateTime(QDate(2026, 12, 26), QTime(10, 0)));
        db.addWarehouse("药库");
        db.addGoods("Y001", "板蓝根", {{"单位", "盒"}, {"规格型号", "10g"}, {"成本价", 2}, {"备注", "常备"}});
        db.addGoods("Y002", "阿莫西林", {{"单位", "盒"}, {"规格型号", "0.25g"}, {"成本价", 1.5}});
        for (const char* name : {"仁和诊所", "老王药店"})
            db.insert("客户", {{"客户名称", name}, {"我方应收金额", 0}});
        for (const char* name : {"华康医药", "百草堂"})
            db.insert("供货商", {{"供货商名称", name}, {"我方应付金额", 0}});
    }
    void TearDown() override { clock::setFixedNow({}); }

    // Saves a document of the kind dated `date` as its form saves it; returns its number.
    QString save(documents::DocumentKind kind, const QString& date, const QString& partner,
                 const std::vector<documents::DocumentLine>& lines, const char* paid = nullptr) {
        documents::DocumentHeader h;
        h.date = QDate::fromString(date, Qt::ISODate);
        h.partner = partner;
        h.warehouse = "药库";
        h.handler = "王经办";
        h.operatorName = "超级用户";
        for (const documents::DocumentLine& l : lines)
            h.due += l.amount;
        h.paid = paid ? dec(paid) : h.due;
        h.debt = h.due - h.paid;
        return documents::SaveDocument(db.conn(), kind, h, lines);
    }

    // A payment received from a customer ("KF") or made to a supplier ("GF"), stored as the payment form
    // writes its header.
    void payment(reference::PartyKind kind, const QString& number, const QString& date,
                 const QString& partner, double amount) {
        const bool customer = kind == reference::PartyKind::Customer;
        db.insert("单据汇总", {{"单据号", number},
                               {"开单日期", date},
                               {"状态", "已审核"},
                               {"客户名称", partner},
                               {"仓库名称", ""},
                               {"应付金额", 0},
                               {"实付金额", amount},
                               {"欠款金额", -amount},
                               {"优惠金额", 0},
                               {"经办人", "王经办"},
                               {"操作员", "超级用户"},
                               {"原始单号", ""},
                               {"备注", ""},
                               {"退货", 0},
                               {"业务类型", "现金"},
                               {"单据说明", "现金"},
                               {"销售类型", "现金"},
                               {"单据类型", "现金"},
                               {"客户对象", customer ? 2 : 1}});
    }

    // A new partner with an opening balance, dated today, as the party form adds it.
    void openingBalance(reference::PartyKind kind, const QString& name, const char* amount) {
        reference::insertParty(db.conn(), kind, {name, {}, {}, {}, {}}, dec(amount), "超级用户",
                               clock::today());
    }

    static void setRange(ui::DateEdit* from, ui::DateEdit* to, const QString& start, const QString& end) {
        from->setDate(QDate::fromString(start, Qt::ISODate));
        to->setDate(QDate::fromString(end, Qt::ISODate));
    }
};

} // namespace kelb::test
