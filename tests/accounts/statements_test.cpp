// The account statement without a window: which documents count in which column, the range, the names,
// exact cents, and the table refilled whole or left as it was.
#include "accounts/statements.h"
#include "tests/accounts/tabfixture.h"

#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::test;
using accounts::BuildAccountStatement;
using documents::DocumentKind;
using documents::PartnerSide;

namespace {

// Builds account statements straight from the database and compares the refilled table with
// hand-worked figures. Partners, goods and the fixed day come from the base fixture; a test saves
// documents, calls BuildAccountStatement for one side, then reads the result back as text. The
// value returned is the number of partners listed, and the rows stay in that side's table until
// its next build.
class Statements : public AccountTabTest {
protected:
    // Leaves out column 0 and returns the rest as text, so decimals are compared exactly as
    // written. An empty list means the partner has no row, which differs from a row of zeros.
    QStringList row(const QString& table, const QString& name) {
        const QString nameColumn = table == "客户帐务" ? "客户名称" : "供货商名称";
        db::Dataset ds(db.conn(), "row",
                       QStringLiteral("select * from [%1] where [%2]=:n").arg(table, nameColumn));
        ds.setParam("n", name);
        ds.open();
        QStringList out;
        if (ds.isEmpty()) return out;
        for (int c = 1; c < ds.fields().size(); ++c)
            out << ds.value(0, c).toString();
        return out;
    }
};

TEST_F(Statements, CountsTheRangesDocumentsOfTheirSideInCents) {
    // Inside the range (its two ends included): sales of 0.1 and 0.2, one of them partly paid.
    save(DocumentKind::Sale, "2026-12-01", "仁和诊所", {goodsLine("Y001", "板蓝根", "0.1", "1")});
    // Binary floating point would turn 0.1 + 0.2 into 0.30000000000000004, so the text "0.3" below
    // holds only with decimal sums.
    save(DocumentKind::Sale, "2026-12-26", "仁和诊所", {goodsLine("Y001", "板蓝根", "0.2", "1")}, "0.1");
    save(DocumentKind::CustomerReturn, "2026-12-10", "仁和诊所", {goodsLine("Y001", "板蓝根", "0.1", "1")});
    // Outside it, or not the customer's: nothing.
    save(DocumentKind::Sale, "2026-11-30", "仁和诊所", {goodsLine("Y001", "板蓝根", "5", "1")});
    save(DocumentKind::Sale, "2026-12-27", "仁和诊所", {goodsLine("Y001", "板蓝根", "5", "1")});
    // The date lies inside the range, so the pending kind alone must keep this sale out.
    save(DocumentKind::PendingSale, "2026-12-05", "仁和诊所", {goodsLine("Y001", "板蓝根", "5", "1")});
    db.insert("供货商", {{"供货商名称", "仁和诊所"}});
    // The supplier bears the customer's name, so the 7 shows up on the wrong side if documents are
    // matched by name alone.
    save(DocumentKind::Purchase, "2026-12-05", "仁和诊所", {goodsLine("Y001", "板蓝根", "7", "1")});

    EXPECT_EQ(BuildAccountStatement(db.conn(), PartnerSide::Customer, "2026-12-01", "2026-12-26", ""), 3);
    // Sales 0.3, returned 0.1; due 0.1 + 0.2 - 0.1, paid 0.1 + 0.1 - 0.1.
    EXPECT_EQ(row("客户帐务", "仁和诊所"), QStringList({"0.3", "0.1", "0.2", "0.2", "0.1", "0.1"}));
    EXPECT_EQ(row("客户帐务", "普通客户"), QStringList({"0", "0", "0", "0", "0", "0"}));

    EXPECT_EQ(BuildAccountStatement(db.conn(), PartnerSide::Supplier, "2026-12-01", "2026-12-26", ""), 4);
    EXPECT_EQ(row("供货商帐务", "仁和诊所"), QStringList({"7", "0", "7", "7", "7", "0"}));
    EXPECT_EQ(db.count("客户帐务"), 3); // each side keeps its own table
}

TEST_F(Statements, TheExamplesOfBothSides) {
    // The opening balance is dated 2026-12-26, the fixed today and the range's last day, so it
    // counts: due 200 + 100 = 300, paid 0 + 150, unpaid 150.
    openingBalance(reference::PartyKind::Customer, "张三", "200");
    save(DocumentKind::Sale, "2026-12-20", "张三", {goodsLine("Y001", "板蓝根", "20", "5")}, "0");
    payment(reference::PartyKind::Customer, "KF2612220001", "2026-12-22", "张三", 150);
    openingBalance(reference::PartyKind::Supplier, "新药商", "500");
    save(DocumentKind::Purchase, "2026-12-15", "新药商", {goodsLine("Y002", "阿莫西林", "100", "10")}, "600");
    payment(reference::PartyKind::Supplier, "GF2612200001", "2026-12-20", "新药商", 300);

    BuildAccountStatement(db.conn(), PartnerSide::Customer, "2026-12-01", "2026-12-26", "张三");
    EXPECT_EQ(db.count("客户帐务"), 1);
    EXPECT_EQ(row("客户帐务", "张三"), QStringList({"100", "0", "100", "300", "150", "150"}));

    // Due is 500 + 1000 = 1500, paid 600 + 300 = 900, which leaves 600.
    BuildAccountStatement(db.conn(), PartnerSide::Supplier, "2026-12-01", "2026-12-26", "新药商");
    EXPECT_EQ(row("供货商帐务", "新药商"), QStringList({"1000", "0", "1000", "1500", "900", "600"}));
}

TEST_F(Statements, AnExactNameFindsItsPartnerAsTheNamesCompare) {
    db.insert("供货商", {{"供货商名称", "ABC药业"}});
    save(DocumentKind::Purchase, "2026-12-15", "ABC药业", {goodsLine("Y002", "阿莫西林", "1", "3")});
    EXPECT_EQ(BuildAccountStatement(db.conn(), PartnerSide::Supplier, "2026-12-01", "2026-12-26", "abc药业"),
              1);
    EXPECT_EQ(row("供货商帐务", "ABC药业"), QStringList({"3", "0", "3", "3", "3", "0"}));
    // A mere beginning of the name matches nobody, and the build still empties the table: the row
    // of the previous build is gone.
    EXPECT_EQ(BuildAccountStatement(db.conn(), PartnerSide::Supplier, "2026-12-01", "2026-12-26", "ABC"), 0);
    EXPECT_EQ(db.count("供货商帐务"), 0);
}

TEST_F(Statements, AFailedBuildLeavesTheLastStatementAsItWas) {
    BuildAccountStatement(db.conn(), PartnerSide::Customer, "2026-12-01", "2026-12-26", "");
    ASSERT_EQ(db.count("客户帐务"), 3);
    // In SQLite raise(abort) undoes the failing statement but leaves an open transaction open, so
    // the builder itself has to roll back the clearing of the table.
    db.conn().exec("create temp trigger [refuse] before insert on [客户帐务] when new.[客户名称]='老王药店' "
                   "begin select raise(abort, 'refused'); end");
    EXPECT_THROW(BuildAccountStatement(db.conn(), PartnerSide::Customer, "2026-01-01", "2026-12-26", ""),
                 db::DbError);
    EXPECT_EQ(db.count("客户帐务"), 3);
    EXPECT_FALSE(db.conn().inTransaction());
}

} // namespace
