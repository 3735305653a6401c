// Deleting a staged line with renumbering, and the batch lookup of the line dialogs.
#include "documents/worklines.h"
#include "platform/ui/currencyedit.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::documents;
using namespace kelb::test;

namespace {

Decimal d(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

class WorkLines : public ShellTest {
protected:
    // The amounts 1.5, 2.25 and 4 add up to the due of 7.75. Paid starts at 100, unlike the due,
    // so that a test can tell whether it was set anew or merely lowered. The dataset is opened
    // after the inserts so that it holds the three rows.
    void SetUp() override {
        const char* amounts[] = {"1.5", "2.25", "4"};
        for (int i = 0; i < 3; ++i)
            db.insert("临时单据", {{"序号", i + 1},
                                   {"商品名称", QStringLiteral("药%1").arg(i + 1)},
                                   {"总金额", d(amounts[i]).toVariant()},
                                   {"商品编号", QStringLiteral("G%1").arg(i + 1)}});
        lines.open();
        due.setValue(d("7.75"));
        paid.setValue(d("100"));
    }
    // Reads the table with a statement of its own instead of the dataset, so the result shows what
    // reached the database. Goods codes keep their first number, which makes the renumbering
    // visible.
    QStringList stored() {
        QStringList out;
        db::Statement st(db.conn(), "select [序号],[商品编号] from [临时单据] order by [序号]");
        while (st.next())
            out << QStringLiteral("%1:%2").arg(st.value(0).toInt()).arg(st.value(1).toString());
        return out;
    }

    db::Dataset lines{db.conn(), "work", "select * from [临时单据]"};
    ui::CurrencyEdit due;
    ui::CurrencyEdit paid;
};

TEST_F(WorkLines, DeletingTheMiddleLineRenumbersAndLowersTotals) {
    lines.setCurrentRow(1);
    prompts.answer(ui::Answer::Ok);
    DeleteLineAndRenumber(lines, &due, &paid);

    EXPECT_EQ(prompts.last(), "是否要删除该商品信息？");
    EXPECT_EQ(stored(), (QStringList{"1:G1", "2:G3"}));
    EXPECT_EQ(due.value(), d("5.5"));
    EXPECT_EQ(paid.value(), d("5.5")); // follows the new due, whatever it held
}

TEST_F(WorkLines, CancelChangesNothing) {
    lines.setCurrentRow(0);
    prompts.answer(ui::Answer::Cancel);
    DeleteLineAndRenumber(lines, &due, &paid);
    EXPECT_EQ(stored(), (QStringList{"1:G1", "2:G2", "3:G3"}));
    EXPECT_EQ(due.value(), d("7.75"));
    EXPECT_EQ(paid.value(), d("100"));
}

// Both totals may be left out, as in the first call; due therefore still reads 7.75 at the end.
TEST_F(WorkLines, WithoutTotalsAndOnEmptyTable) {
    lines.setCurrentRow(0);
    prompts.answer(ui::Answer::Ok);
    DeleteLineAndRenumber(lines);
    EXPECT_EQ(stored(), (QStringList{"1:G2", "2:G3"}));

    db.conn().exec("delete from [临时单据]");
    // The rows were deleted past the dataset, so it has to be read again before it counts as
    // empty.
    lines.requery();
    prompts.clear();
    DeleteLineAndRenumber(lines, &due, &paid); // no question on an empty table
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(due.value(), d("7.75"));
}

// A stock document's work table has no amounts: deleting a line of it must not read one.
TEST_F(WorkLines, WorkTableWithoutAmounts) {
    for (int i = 0; i < 3; ++i)
        db.insert("临时借货单", {{"序号", i + 1}, {"商品编号", QStringLiteral("T%1").arg(i + 1)}});
    db::Dataset transfer{db.conn(), "transfer", "select * from [临时借货单]"};
    transfer.open();
    transfer.setCurrentRow(0);
    prompts.answer(ui::Answer::Ok);
    DeleteLineAndRenumber(transfer);

    // The stored() helper reads 临时单据, so this work table needs a query of its own.
    QStringList left;
    db::Statement st(db.conn(), "select [序号],[商品编号] from [临时借货单] order by [序号]");
    while (st.next())
        left << QStringLiteral("%1:%2").arg(st.value(0).toInt()).arg(st.value(1).toString());
    EXPECT_EQ(left, (QStringList{"1:T2", "2:T3"}));
}

TEST_F(WorkLines, LookupBatchStock) {
    db.addGoods("G1", "阿莫西林");
    db.addBatch("G1", "B1", "主仓库", "2027-05", -2.5);
    struct LookupCase {
        const char* warehouse;
        const char* batch;
        const char* stock;
        const char* expiry;
    };
    // The batch text is trimmed, so " B1 " finds B1, and its negative stock comes back as it is.
    // An unknown batch, another warehouse, or a blank warehouse or batch gives zero stock and an
    // empty expiry.
    const LookupCase cases[] = {
        {"主仓库", " B1 ", "-2.5", "2027-05"},
        {"主仓库", "B2", "0", ""},
        {"分仓库", "B1", "0", ""},
        {"", "B1", "0", ""},
        {"主仓库", "  ", "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.warehouse, c.batch).toStdString());
        const BatchStock r = LookupBatchStock(db.conn(), "G1", QString::fromUtf8(c.warehouse), c.batch);
        EXPECT_EQ(r.stock, d(c.stock));
        EXPECT_EQ(r.expiry, c.expiry);
    }
}

} // namespace
