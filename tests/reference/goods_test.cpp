// The goods rules without windows: code proposals, pinyin initials from GBK, saving, the delete guard, the
// disabled flag, the sale prices and the category rows.
#include "reference/goods.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace kelb;
using namespace kelb::reference;

namespace {

// Calls the goods functions directly, with no window, and reads the result back from the tables or
// from a dataset. The fixture lends its tests the connection of the test database; the tests of
// digits, pinyin and rounding touch no table and stand outside it. Several tests walk a table of
// cases over one database, and these empty or overwrite the rows between cases, because a row left
// behind would change the next answer. Where a function takes a dataset instead of a connection,
// it works on the row that dataset stands on, so the test opens or positions the list first.
class GoodsRules : public test::ShellTest {
protected:
    db::Connection& conn() { return db.conn(); }
};

// --- NextGoodsCode ---

struct CodeCase {
    QStringList inserted; // in insertion order; the last one decides
    QString expected;
};

TEST_F(GoodsRules, NextGoodsCodeFollowsTheItemInsertedLast) {
    // The expected code is the last one plus one, padded with zeros to the length of the last code
    // but to at least four digits: "1" gives 2 and so "0002", "000000" keeps its six digits, and
    // "9999" carries into a fifth. One character outside 0 to 9 in the last code gives an empty
    // proposal, even after a numeric code, as with "0099" and then "12a".
    const CodeCase cases[] = {
        {{}, "0001"},
        {{"0099"}, "0100"},
        {{"9999"}, "10000"},
        {{"0099", "12345"}, "12346"}, // the last inserted, not the highest
        {{"12345", "0099"}, "0100"},
        {{"1"}, "0002"},
        {{"000000"}, "000001"},                              // its own length when longer than four
        {{"99999999999999999999"}, "100000000000000000000"}, // beyond 64-bit integers
        {{"00000000004294967295"}, "00000000004294967296"},
        {{"A001"}, ""},
        {{"0099", "12a"}, ""},
        {{"١٢٣"}, ""}, // digits of another script are not 0 to 9
    };
    for (const CodeCase& c : cases) {
        // Without this the codes of one case would stay beside those of the next, and "0099" alone
        // appears in four cases.
        conn().exec("delete from [商品信息]");
        for (const QString& code : c.inserted)
            db.addGoods(code, "药品" + code);
        EXPECT_EQ(NextGoodsCode(conn()), c.expected) << c.inserted.join(",").toStdString();
    }
}

TEST_F(GoodsRules, NextGoodsCodeOfAnEmptyOrMissingLastCodeIsEmpty) {
    // An item without a code is still the last one inserted, so it gives no proposal, unlike an
    // empty table, which gives "0001".
    db.insert("商品信息", {{"商品名称", "无编号"}}); // NULL code
    EXPECT_EQ(NextGoodsCode(conn()), "");
    // The empty text passes IsAllDigits, so the digit check alone would not rule this code out; it
    // needs a check of its own.
    db.addGoods("", "空编号");
    EXPECT_EQ(NextGoodsCode(conn()), "");
}

// An empty text counts as all digits, so a caller that needs at least one digit must also check
// for emptiness.
TEST(GoodsDigits, IsAllDigits) {
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123456789"));
    EXPECT_FALSE(IsAllDigits("12 3"));
    EXPECT_FALSE(IsAllDigits("-1"));
    EXPECT_FALSE(IsAllDigits("１２")); // full-width digits
}

// --- Pinyin initials ---

struct InitialsCase {
    const char* name;
    const char* initials;
};

// The GBK bytes of the name are taken in pairs from the front, without regard to where a character
// begins, and each pair gives a letter or a blank. "VC银翘片" is 5643, D2F8, C7CC, C6AC: a blank,
// then Y, Q and P. One leading ASCII letter therefore shifts every later pair by a byte.
TEST(GoodsPinyin, InitialsOfNames) {
    const InitialsCase cases[] = {
        {"板蓝根颗粒", "BLGKL"},
        {"VC银翘片", " YQP"}, // "VC" is one piece: 0x5643, a blank
        {"维生素C", "WSS"},   // the odd last byte is ignored
        {"A板蓝根", "  D"},   // shifted: 41B0, E5C0, B6B8 (which is in D), F9 ignored
        {"", ""},
        {"C", ""},
        {"阿", "A"},                   // B0A2
        {"座", "Z"},                   // D7F9, the last level-1 character
        {"亍", " "},                   // D8A1, level 2: no initial
        {"丂", " "},                   // 8140, a GBK extension character
        {"感冒灵（颗粒）", "GML KL "}, // full-width brackets are A3A8/A3A9: blanks
    };
    for (const InitialsCase& c : cases)
        EXPECT_EQ(PinyinInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

// Each letter is tried at the first and the last code of its range, so a border moved by one
// shows: B0C4 is still A, B0C5 already B. The ranges adjoin except between X and Y, where D189 to
// D1B8 give a blank, as do the codes below B0A1 and above D7F9.
TEST(GoodsPinyin, TheRangesOfTheInitialsAndTheirEdges) {
    struct Edge {
        // Both bytes of the character in one number, the first in the high eight bits: 0xB0C4 is
        // passed on as B0 and C4.
        unsigned code;
        char letter;
    };
    const Edge edges[] = {
        {0xB0A0, ' '}, {0xB0A1, 'A'}, {0xB0C4, 'A'}, {0xB0C5, 'B'}, {0xB2C0, 'B'}, {0xB2C1, 'C'},
        {0xB4ED, 'C'}, {0xB4EE, 'D'}, {0xB6E9, 'D'}, {0xB6EA, 'E'}, {0xB7A1, 'E'}, {0xB7A2, 'F'},
        {0xB8C0, 'F'}, {0xB8C1, 'G'}, {0xB9FD, 'G'}, {0xB9FE, 'H'}, {0xBBF6, 'H'}, {0xBBF7, 'J'},
        {0xBFA5, 'J'}, {0xBFA6, 'K'}, {0xC0AB, 'K'}, {0xC0AC, 'L'}, {0xC2E7, 'L'}, {0xC2E8, 'M'},
        {0xC4C2, 'M'}, {0xC4C3, 'N'}, {0xC5B5, 'N'}, {0xC5B6, 'O'}, {0xC5BD, 'O'}, {0xC5BE, 'P'},
        {0xC6D9, 'P'}, {0xC6DA, 'Q'}, {0xC8BA, 'Q'}, {0xC8BB, 'R'}, {0xC8F5, 'R'}, {0xC8F6, 'S'},
        {0xCBF9, 'S'}, {0xCBFA, 'T'}, {0xCDD9, 'T'}, {0xCDDA, 'W'}, {0xCEF3, 'W'}, {0xCEF4, 'X'},
        {0xD188, 'X'}, {0xD189, ' '}, {0xD1B8, ' '}, {0xD1B9, 'Y'}, {0xD4D0, 'Y'}, {0xD4D1, 'Z'},
        {0xD7F9, 'Z'}, {0xD7FA, ' '}, {0x4142, ' '}, {0xFFFF, ' '},
    };
    for (const Edge& e : edges)
        EXPECT_EQ(PinyinInitial(uchar(e.code >> 8), uchar(e.code & 0xFF)), QChar(e.letter))
            << std::hex << e.code;
}

// The pairs behind the initials can be read off these bytes. "维生素C" is CEAC, C9FA, CBD8 and a lone
// 43, which gives W, S, S and nothing for the last byte.
TEST(GoodsPinyin, NamesAsGbkBytes) {
    EXPECT_EQ(toGbk(QString::fromUtf8("板蓝根")).toHex(), "b0e5c0b6b8f9");
    EXPECT_EQ(toGbk(QString::fromUtf8("VC银翘片")).toHex(), "5643d2f8c7ccc6ac");
    EXPECT_EQ(toGbk(QString::fromUtf8("维生素C")).toHex(), "ceacc9facbd843");
    EXPECT_EQ(toGbk(QString::fromUtf8("丂")).toHex(), "8140");
    EXPECT_EQ(toGbk(QString::fromUtf8("齄")).toHex(), "f7fe"); // the last character of GB2312
    // Characters GBK lacks become one "?" each, as the Windows conversion writes them.
    EXPECT_EQ(toGbk(QString::fromUtf8("a😀b")), "a?b");
    EXPECT_EQ(toGbk(QString::fromUtf8("한")), "?");
}

// --- Saving goods ---

GoodsFields sampleGoods() {
    GoodsFields g;
    g.code = "0007";
    g.name = "板蓝根颗粒";
    g.unit = "盒";
    g.spec = "10g*20袋";
    g.approvalNo = "国药准字Z1";
    g.maker = "某药厂";
    g.note = "冲服";
    g.initials = "BLGKL";
    // Five decimals, one more than the table keeps; the insert test finds 1.2346.
    g.lowerLimit = *Decimal::parse("1.23456");
    g.purchasePrice = *Decimal::parse("12.5");
    g.salePrice = *Decimal::parse("18.8");
    g.categoryId = 3;
    return g;
}

// Besides the fields handed over, the new row gets starting values: the item is not disabled, the
// latest purchase price and the cost price both take the preset purchase price of 12.5, stock and
// sales totals are 0, and the purchase date stays NULL.
TEST_F(GoodsRules, InsertWritesEveryColumnOfANewItem) {
    insertGoods(conn(), sampleGoods());
    db::Dataset row(conn(), "row", "select * from [商品信息] where [商品编号]='0007'");
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("商品名称"), "板蓝根颗粒");
    EXPECT_EQ(row.text("禁用"), "否");
    EXPECT_EQ(row.text("单位"), "盒");
    EXPECT_EQ(row.text("规格型号"), "10g*20袋");
    EXPECT_EQ(row.text("批准文号"), "国药准字Z1");
    EXPECT_DOUBLE_EQ(row.value("最低库存").toDouble(), 1.2346);
    EXPECT_DOUBLE_EQ(row.value("预设进价").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(row.value("预设售价").toDouble(), 18.8);
    EXPECT_DOUBLE_EQ(row.value("最近进价").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(row.value("成本价").toDouble(), 12.5);
    EXPECT_EQ(row.text("生产厂商"), "某药厂");
    EXPECT_EQ(row.text("备注"), "冲服");
    EXPECT_EQ(row.value("类别编号").toInt(), 3);
    EXPECT_EQ(row.text("简拼"), "BLGKL");
    EXPECT_EQ(row.value("库存数量").toDouble(), 0);
    EXPECT_EQ(row.value("销售总数").toDouble(), 0);
    EXPECT_EQ(row.value("销售总额").toDouble(), 0);
    EXPECT_TRUE(row.value("进货日期").isNull());
}

// Asking first and being refused are separate: goodsCodeExists only answers, while insertGoods
// throws by itself for a code in use and leaves the first row as the single one.
TEST_F(GoodsRules, ADuplicateCodeIsKnownAndCannotBeInserted) {
    insertGoods(conn(), sampleGoods());
    EXPECT_TRUE(goodsCodeExists(conn(), "0007"));
    EXPECT_FALSE(goodsCodeExists(conn(), "0008"));
    EXPECT_THROW(insertGoods(conn(), sampleGoods()), db::DbError);
    EXPECT_EQ(db.count("商品信息"), 1);
}

TEST_F(GoodsRules, UpdateChangesOnlyTheDescriptiveColumns) {
    // The old prices 9.5 and 9.75 differ from the sample's 12.5, so an update that copied the
    // preset purchase price into them, as the insert does, would be noticed. The same holds for
    // the flag, the stock, the sales totals and the date.
    db.addGoods("0007", "旧名",
                {{"禁用", "是"},
                 {"库存数量", 40},
                 {"最近进价", 9.5},
                 {"成本价", 9.75},
                 {"销售总数", 12},
                 {"销售总额", 300},
                 {"进货日期", "2024-05-01"}});
    GoodsFields g = sampleGoods();
    updateGoods(conn(), g);
    db::Dataset row(conn(), "row", "select * from [商品信息] where [商品编号]='0007'");
    row.open();
    EXPECT_EQ(row.text("商品名称"), "板蓝根颗粒");
    EXPECT_DOUBLE_EQ(row.value("预设进价").toDouble(), 12.5);
    EXPECT_EQ(row.value("类别编号").toInt(), 3);
    EXPECT_EQ(row.text("禁用"), "是");
    EXPECT_DOUBLE_EQ(row.value("库存数量").toDouble(), 40);
    EXPECT_DOUBLE_EQ(row.value("最近进价").toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(row.value("成本价").toDouble(), 9.75);
    EXPECT_DOUBLE_EQ(row.value("销售总数").toDouble(), 12);
    EXPECT_DOUBLE_EQ(row.value("销售总额").toDouble(), 300);
    EXPECT_EQ(row.text("进货日期"), "2024-05-01");
}

TEST(GoodsLowerLimit, StoredWithFourDecimalsHalvesToEven) {
    // 1.00005 lies halfway between 1.0000 and 1.0001 and goes to the even 0; 1.00015 lies halfway
    // too and goes to the even 2. 1.23456 is no tie and simply rounds up.
    const std::pair<const char*, const char*> cases[] = {
        {"1.23456", "1.2346"}, {"0", "0"},       {"2.5", "2.5"}, {"1.00005", "1"},
        {"1.00015", "1.0002"}, {"0.00004", "0"}, {"7", "7"},
    };
    // Parsed from text, because 1.00005 has no exact binary form and a double would lose the tie.
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(storedLowerLimit(*Decimal::parse(typed)).toString(), stored) << typed;
}

// --- Delete guard ---

TEST_F(GoodsRules, EachLineTableNamingTheCodeGuardsTheItem) {
    struct LineCase {
        const char* table;
        QVariantMap row;
    };
    const LineCase cases[] = {
        {"报损单明细", {{"报损单号", "BS2401010001"}}},
        {"报溢单明细", {{"报溢单号", "BY2401010001"}}},
        {"调拨单明细", {{"调拨单号", "DB2401010001"}}},
        {"单据明细", {{"单据号", "CJ2401010001"}}},
    };
    db.addGoods("0001", "阿莫西林");
    db.addGoods("0002", "其他");
    EXPECT_EQ(lineTableUsingGoods(conn(), "0001"), "");
    // One table at a time holds a line for 0001, and the answer must be the name of that table.
    // The line is removed before the next case, or an earlier table could give the answer. 0002
    // stays free throughout.
    for (const LineCase& c : cases) {
        QVariantMap row = c.row;
        row.insert("商品编号", "0001");
        db.insert(c.table, row);
        EXPECT_EQ(lineTableUsingGoods(conn(), "0001"), c.table);
        EXPECT_EQ(lineTableUsingGoods(conn(), "0002"), "") << c.table;
        conn().exec(QStringLiteral("delete from [%1]").arg(c.table));
    }
}

TEST_F(GoodsRules, DeletingAnItemTakesItsStockButLeavesItsPricesAndOtherGoods) {
    db.addWarehouse("药房");
    db.addGoods("0001", "阿莫西林");
    db.addGoods("0002", "其他");
    for (const char* code : {"0001", "0002"}) {
        db.insert("商品库存", {{"商品编号", code}, {"收货仓库", "药房"}, {"数量", 5}});
        db.addBatch(code, "B1", "药房", "2027-01", 5);
    }
    ASSERT_TRUE(ensureSalePrices(conn(), "0001"));

    db::Dataset list(conn(), "list", "select * from [商品信息] order by [商品编号]");
    list.open();
    // deleteGoods gets nothing but the list, so the current row decides which item goes.
    ASSERT_TRUE(list.locate("商品编号", "0001"));
    deleteGoods(list);

    EXPECT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.text("商品编号"), "0002");
    EXPECT_EQ(db.scalar("select count(*) from [商品信息] where [商品编号]='0001'").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from [商品库存] where [商品编号]='0001'").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from [批号库存] where [商品编号]='0001'").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from [商品库存] where [商品编号]='0002'").toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from [批号库存] where [商品编号]='0002'").toInt(), 1);
    // The prices hang on the code alone. Since ensureSalePrices adds nothing to a code that has
    // prices, a later item with the code 0001 would meet these five again.
    EXPECT_EQ(db.scalar("select count(*) from [商品售价] where [商品编号]='0001'").toInt(), 5);
}

TEST_F(GoodsRules, AFailedDeleteLeavesTheStockRows) {
    db.addWarehouse("药房");
    db.addGoods("0001", "阿莫西林");
    db.insert("商品库存", {{"商品编号", "0001"}, {"收货仓库", "药房"}, {"数量", 5}});
    db.addBatch("0001", "B1", "药房", "2027-01", 5);
    // The abort undoes just the failing statement. Stock rows deleted before it would be lost
    // unless the whole deletion is one transaction, and that is what the counts below show.
    conn().exec("create trigger refuse_goods_delete before delete on [商品信息] "
                "begin select raise(abort, 'refused'); end");
    db::Dataset list(conn(), "list", "select * from [商品信息] order by [商品编号]");
    list.open();
    EXPECT_THROW(deleteGoods(list), db::DbError);
    EXPECT_EQ(list.recordCount(), 1);
    EXPECT_EQ(db.count("商品信息"), 1);
    EXPECT_EQ(db.count("商品库存"), 1);
    EXPECT_EQ(db.count("批号库存"), 1);
}

// --- The disabled flag ---

TEST_F(GoodsRules, ToggleDisabledWritesTheOtherValue) {
    // Only 是 is switched to 否; the empty text, NULL and an unknown value are treated as not
    // disabled and become 是.
    const std::pair<QVariant, const char*> cases[] = {
        {"是", "否"}, {"否", "是"}, {"", "是"}, {QVariant(), "是"}, {"x", "是"},
    };
    db.addGoods("0001", "阿莫西林");
    db::Dataset list(conn(), "list", "select * from [商品信息] order by [商品编号]");
    for (const auto& [before, after] : cases) {
        conn().exec("update [商品信息] set [禁用]=:jy", {{"jy", before}});
        // The flag was changed by SQL behind the list, so the list is read again before its
        // current row is toggled.
        list.open();
        toggleDisabled(list);
        EXPECT_EQ(list.text("禁用"), after) << before.toString().toStdString();
        EXPECT_EQ(db.scalar("select [禁用] from [商品信息]").toString(), after);
    }
}

// --- Sale prices ---

TEST_F(GoodsRules, FiveSalePricesAreCreatedOnceForACode) {
    // True means that the prices were created, false that the code had some already.
    EXPECT_TRUE(ensureSalePrices(conn(), "0009")); // no goods item needed
    EXPECT_FALSE(ensureSalePrices(conn(), "0009"));
    db::Dataset prices(conn(), "p",
                       "select [售价列表],[售价] from [商品售价] where [商品编号]='0009' order by [编号]");
    prices.open();
    ASSERT_EQ(prices.recordCount(), 5);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(prices.value(r, 0).toString(), QStringLiteral("售价%1").arg(r + 1));
        EXPECT_EQ(prices.value(r, 1).toDouble(), 0);
    }
    // A code with renamed prices gets none added.
    conn().exec("update [商品售价] set [售价列表]='零售价' where [商品编号]='0009'");
    EXPECT_FALSE(ensureSalePrices(conn(), "0009"));
    EXPECT_EQ(db.count("商品售价"), 5);
}

// --- Categories ---

TEST_F(GoodsRules, CategoryRows) {
    // The returned id serves as the parent of the next category; a parent of 0 puts a category at
    // the top level.
    const qint32 western = insertCategory(conn(), "西药", 0);
    const qint32 antibiotic = insertCategory(conn(), "抗生素", western);
    EXPECT_GT(antibiotic, western);
    EXPECT_EQ(db.scalar("select [父结点] from [商品类型] where [编号]=:id", {{"id", antibiotic}}).toInt(),
              western);
    EXPECT_TRUE(categoryHasChildren(conn(), western));
    EXPECT_FALSE(categoryHasChildren(conn(), antibiotic));
    db.addGoods("0001", "阿莫西林", {{"类别编号", antibiotic}});
    EXPECT_TRUE(categoryHasGoods(conn(), antibiotic));
    // The check looks at the category itself and not below it: the item lies in 抗生素, so 西药 counts
    // as having no goods.
    EXPECT_FALSE(categoryHasGoods(conn(), western));
    renameCategory(conn(), antibiotic, "抗菌药");
    EXPECT_EQ(
        db.scalar("select [商品类型] from [商品类型] where [编号]=:id", {{"id", antibiotic}}).toString(),
        "抗菌药");
    // The item still names this category, and the deletion goes through all the same:
    // deleteCategory does not make the two checks above itself.
    deleteCategory(conn(), antibiotic);
    EXPECT_EQ(db.count("商品类型"), 1);
}

} // namespace
