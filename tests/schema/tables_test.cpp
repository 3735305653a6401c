// The declared tables against the expected list of every table, and the tables of a new database file
// against the declaration (column order, declared types, keys, collation, indexes).
#include "platform/db/connection.h"
#include "schema/newdb.h"
#include "schema/tables.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kelb::db::Connection;
using kelb::db::DbError;
namespace schema = kelb::schema;
using schema::ColumnType;
using schema::TableKind;

// Readable failure output for Qt strings (found by argument-dependent lookup).
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Every table of the database: kind and "column:type" in table order.
// Types: T text, D date, H time, I integer, B yes/no, R number, K autonumber key.
struct Expected {
    // Both strings are UTF-8 and go through QString::fromUtf8 before they are compared with the
    // declaration or the file.
    const char* name;
    TableKind kind;
    const char* columns;
};
constexpr TableKind P = TableKind::Permanent;
constexpr TableKind W = TableKind::Work;

// The order of the rows does not matter, because tables are looked up by name, but the order of
// the columns within a row is checked. Adjacent literals are joined without a separator, so every
// piece that is continued on the next line ends in a blank; without it two columns would run
// together into one item. A new table needs a row here and a higher count in the two tests that
// expect 59.
const Expected kTables[] = {
    {"操作人员", P, "操作人员:T 操作密码:T"},
    {"药品过期查询", W,
     "商品编号:T 商品名称:T 单位:T 规格型号:T 产品批号:T 有效期至:T 生产厂商:T 进货日期:D 库存数量:R "
     "所在仓库:T"},
    {"用户信息", P, "用户名称:T 联系电话:T 电子邮箱:T 公司网址:T 联系地址:T 图片路径:T"},
    {"操作权限集合表", P, "系统功能类别:T 系统功能名称:T"},
    {"工作人员操作权限", P, "操作人员:T 系统功能类别:T 系统功能名称:T 操作权限:B"},
    {"商品类型", P, "编号:K 商品类型:T 父结点:I"},
    {"商品信息", P,
     "编号:K 商品编号:T 商品名称:T 禁用:T 单位:T 规格型号:T 批准文号:T 最低库存:R 预设进价:R 预设售价:R "
     "最近进价:R "
     "成本价:R 生产厂商:T 备注:T 类别编号:I 简拼:T 库存数量:R 销售总数:R 销售总额:R 进货日期:D"},
    {"商品售价", P, "编号:K 商品编号:T 售价列表:T 售价:R"},
    {"规格型号", P, "编号:K 规格型号:T"},
    {"单位", P, "编号:K 单位:T"},
    {"付款方式", P, "编号:K 付款方式:T"},
    {"客户", P, "编号:K 客户名称:T 联系人:T 联系电话:T 我方应收金额:R 联系地址:T 备注:T"},
    {"供货商", P, "编号:K 供货商名称:T 联系人:T 联系电话:T 我方应付金额:R 联系地址:T 备注:T"},
    {"客户付款单号", P, "开单日期:D 单据号:T"},
    {"供货商付款单号", P, "开单日期:D 单据号:T"},
    {"仓库", P, "编号:K 仓库名称:T 负责人:T 联系电话:T 仓库地址:T 备注:T"},
    {"员工信息", P, "编号:K 员工姓名:T 所任职务:T 联系电话:T 联系地址:T 备注:T"},
    {"单据汇总", P,
     "单据号:T 开单日期:D 状态:T 客户名称:T 仓库名称:T 应付金额:R 实付金额:R 欠款金额:R 优惠金额:R 经办人:T "
     "操作员:T "
     "原始单号:T 备注:T 退货:B 业务类型:T 单据说明:T 销售类型:T 单据类型:T 客户对象:I"},
    {"单据明细", P,
     "编号:K 单据号:T 商品编号:T 商品名称:T 规格型号:T 单位:T 单价:R 数量:R 总金额:R 产品批号:T 有效期至:T"},
    {"进货单号", P, "开单日期:D 单据号:T"},
    {"退货单号", P, "开单日期:D 单据号:T"},
    {"商品库存", P, "商品编号:T 收货仓库:T 期初库存:R 数量:R 单价:R"},
    {"批号库存", P, "商品编号:T 商品名称:T 仓库名称:T 产品批号:T 有效期至:T 进货日期:D 库存数量:R"},
    {"临时单据", W,
     "序号:I 商品名称:T 单位:T 规格型号:T 单价:R 数量:R 总金额:R 产品批号:T 有效期至:T 商品编号:T"},
    {"临时新增单据", W,
     "序号:I 商品名称:T 单位:T 规格型号:T 单价:R 数量:R 总金额:R 产品批号:T 有效期至:T 商品编号:T"},
    {"销售单号", P, "开单日期:D 单据号:T"},
    {"销售退货单号", P, "开单日期:D 单据号:T"},
    {"门诊挂号", P, "编号:K 挂号日期:D 挂号时间:H 挂号科室:T 挂号名称:T 操作者:T"},
    {"门诊收费", P, "流水号:T 姓名:T 诊疗科室:T 接诊医师:T 收费日期:D 收费时间:H 收费员:T"},
    {"门诊收费明细", P, "流水号:T 收费项目:T 收费金额:R"},
    {"临时门诊收费明细", W, "序号:I 收费项目:T 收费金额:R"},
    {"划价收费", P, "流水号:T 科室:T 日期:D 姓名:T 医师:T 时间:H 收费员:T"},
    {"划价收费明细", P, "流水号:T 药品编码:T 药品名称:T 型号规格:T 数量:R 单位:T 单价:R 收费金额:R"},
    {"收费统计", W, "姓名:T 次数:I 收费金额:R"},
    {"科室", P, "编号:K 科室名称:T"},
    {"医师", P, "编号:K 医师姓名:T 所在科室:T"},
    {"收费项目", P, "编号:K 项目名称:T 收费金额:R"},
    {"挂号信息", P, "编号:K 挂号名称:T 挂号价格:R"},
    {"调拨单", P, "调拨单号:T 调出仓库:T 调入仓库:T 调拨日期:D 经办人:T 操作员:T 备注:T"},
    {"调拨单明细", P,
     "编号:K 调拨日期:D 调拨单号:T 商品编号:T 商品名称:T 数量:R 单位:T 规格型号:T 产品批号:T 有效期至:T"},
    {"临时借货单", W, "序号:I 商品名称:T 单位:T 规格型号:T 数量:R 产品批号:T 有效期至:T 商品编号:T"},
    {"报损单", P, "报损单号:T 报损日期:D 仓库名称:T 经办人:T 操作员:T 备注:T"},
    {"报溢单", P, "报溢单号:T 报溢日期:D 仓库名称:T 经办人:T 操作员:T 备注:T"},
    {"报损单明细", P,
     "编号:K 报损日期:D 报损单号:T 商品编号:T 商品名称:T 单价:R 数量:R 总金额:R 单位:T 规格型号:T 产品批号:T "
     "有效期至:T "
     "备注:T"},
    {"报溢单明细", P,
     "编号:K 报溢日期:D 报溢单号:T 商品编号:T 商品名称:T 单价:R 数量:R 总金额:R 单位:T 规格型号:T 产品批号:T "
     "有效期至:T "
     "备注:T"},
    {"临时报损单", W, "序号:I 商品名称:T 单位:T 规格型号:T 数量:R 产品批号:T 有效期至:T 备注:T 商品编号:T"},
    {"盘点单", P, "盘点单号:T 盘点时间:D 盘点仓库:T 盘点状态:T 操作员:T 备注:T"},
    {"盘点商品", P,
     "盘点单号:T 盘点时间:D 商品编号:T 商品名称:T 单位:T 规格型号:T 产品批号:T 有效期至:T 盘点数量:R "
     "库存数量:R 数量差值:R "
     "仓库名称:T 盘点:B"},
    {"临时盘点商品", W,
     "商品编号:T 商品名称:T 单位:T 规格型号:T 产品批号:T 有效期至:T 库存数量:R 盘点数量:R"},
    {"库存变动明细", W, "日期:D 单据号:T 说明:T 供货商/客户:T 入库数:R 出库数:R 仓库:T 经办人:T 操作员:T"},
    {"进货参考", P,
     "编号:K 商品编号:T 商品名称:T 单位:T 规格型号:T 批准文号:T 供货商:T 参考进货数量:R 当前库存数量:R"},
    {"退货参考", P,
     "编号:K 商品编号:T 商品名称:T 单位:T 规格型号:T 批准文号:T 供货商:T 参考退货数量:R 当前库存数量:R"},
    {"进退货商品", W, "商品编号:T 商品名称:T 所属类别:T 单位:T 规格型号:T 批准文号:T 销售数量:R 库存数量:R"},
    {"临时新增借货单", W, "序号:I 商品名称:T 单位:T 规格型号:T 数量:R 产品批号:T 有效期至:T 商品编号:T"},
    {"临时新增报损单", W,
     "序号:I 商品名称:T 单位:T 规格型号:T 数量:R 产品批号:T 有效期至:T 备注:T 商品编号:T"},
    {"未盘商品", W, "商品编号:T 商品名称:T 单位:T 规格型号:T 产品批号:T 有效期至:T 库存数量:R 仓库名称:T"},
    {"商品变动统计", W,
     "商品编号:T 商品名称:T 单位:T 规格型号:T 库存数量:R 进货数量:R 退货数量:R 进货合计:R 进货金额:R "
     "销售数量:R 销售退货:R "
     "销售合计:R 销售金额:R"},
    {"客户帐务", W,
     "客户名称:T 商品销售额:R 商品退货额:R 合计金额:R 我方应收金额:R 我方实收金额:R 未收金额:R"},
    {"供货商帐务", W,
     "供货商名称:T 商品进货额:R 商品退货额:R 合计金额:R 我方应付金额:R 我方实付金额:R 未付金额:R"},
};

// A character outside Latin-1 becomes 0 here and so ends up with the unknown letters.
ColumnType typeOf(QChar letter) {
    switch (letter.toLatin1()) {
    case 'T':
        return ColumnType::Text;
    case 'D':
        return ColumnType::Date;
    case 'H':
        return ColumnType::Time;
    case 'I':
        return ColumnType::Integer;
    case 'B':
        return ColumnType::YesNo;
    case 'R':
        return ColumnType::Real;
    case 'K':
        return ColumnType::AutoKey;
    }
    // The failure is recorded without stopping the test; the Text returned afterwards only lets
    // parse() go on to the remaining columns.
    ADD_FAILURE() << "unknown type letter " << letter.toLatin1();
    return ColumnType::Text;
}

struct ExpectedColumn {
    QString name;
    ColumnType type;
};

// Splits on blanks, so a column name must not contain one. For example "编号:K 单位:T" gives {编号,
// AutoKey} and {单位, Text}, in that order.
std::vector<ExpectedColumn> parse(const char* columns) {
    std::vector<ExpectedColumn> out;
    for (const QString& item : QString::fromUtf8(columns).split(' ', Qt::SkipEmptyParts)) {
        // The type letter is the one character after the last colon, and everything before that
        // colon is the name. at() needs an index inside the string, so an item must not end with
        // its colon.
        const int colon = item.lastIndexOf(':');
        out.push_back({item.left(colon), typeOf(item.at(colon + 1))});
    }
    return out;
}

// A new database file per test, opened.
class NewDatabase : public ::testing::Test {
protected:
    // The file has to be created before it can be opened, and both calls must be given the same
    // table key. The third argument goes only to the creation.
    void SetUp() override {
        const QString file = dir.filePath("kelb.vqd");
        schema::createDatabase(file, "tablekey1234", "pw");
        conn.open(file, "tablekey1234");
    }
    // Declared before conn on purpose of lifetime: members are destroyed in reverse order, so the
    // connection object is gone before the directory and the database file in it are removed.
    QTemporaryDir dir;
    Connection conn;
};

// The type is kept as the SQL text the file reports, not as a ColumnType, so that the test
// compares what was really written.
struct InfoColumn {
    QString name, type;
    bool primaryKey;
};

std::vector<InfoColumn> tableInfo(Connection& conn, const QString& table) {
    // The engine (3.15) has no pragma_table_info() function yet: the pragma takes the quoted name.
    kelb::db::Statement st(conn, "pragma table_info(" + schema::quoteIdentifier(table) + ")");
    std::vector<InfoColumn> out;
    while (st.next())
        out.push_back({st.value(1).toString(), st.value(2).toString(), st.value(5).toInt() > 0});
    return out;
}

} // namespace

// Compares in both directions: each expected row is looked up in the declaration, and the counts
// at the end then rule out declared tables that have no row here.
TEST(SchemaDeclaration, DeclaresEveryTableWithItsKindAndColumnsInOrder) {
    QSet<QString> expectedNames;
    for (const Expected& e : kTables) {
        const QString name = QString::fromUtf8(e.name);
        expectedNames.insert(name);
        const schema::Table* t = schema::findTable(name);
        // Has to stop the test, since the pointer is dereferenced right below.
        ASSERT_NE(t, nullptr) << "table not declared: " << e.name;
        EXPECT_EQ(t->kind, e.kind) << e.name;
        const auto columns = parse(e.columns);
        // Also a stopping check, because the loop indexes both lists with the same i.
        ASSERT_EQ(t->columns.size(), columns.size()) << e.name;
        for (size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(t->columns[i].name, columns[i].name) << e.name << " column " << i;
            EXPECT_EQ(t->columns[i].type, columns[i].type) << e.name << "." << columns[i].name.toStdString();
        }
    }
    // The set drops repeated names, so a row entered twice in kTables would lower this number.
    EXPECT_EQ(expectedNames.size(), 59);
    EXPECT_EQ(schema::tables().size(), expectedNames.size()) << "a table is declared twice or not expected";
    EXPECT_EQ(schema::findTable("不存在的表"), nullptr);
}

TEST(SchemaDeclaration, IndexesNameDeclaredColumnsAndLookupsFindColumns) {
    for (const schema::Table& t : schema::tables()) {
        for (const schema::Index& ix : t.indexes) {
            // The index test on a new database calls first() on this list, which needs at least
            // one column.
            ASSERT_FALSE(ix.columns.isEmpty()) << t.name.toStdString();
            // columnIndex() answers -1 for a name the table lacks, so 0 or more means the column
            // is declared.
            for (const QString& c : ix.columns)
                EXPECT_GE(t.columnIndex(c), 0) << t.name.toStdString() << " index on " << c.toStdString();
        }
    }
    const schema::Table* lines = schema::findTable("单据明细");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->columnIndex("编号"), 0);
    // Positions count from 0: 有效期至 is the eleventh column of 单据明细, so it is found at 10.
    EXPECT_EQ(lines->columnIndex("有效期至"), 10);
    EXPECT_EQ(lines->columnIndex("不存在"), -1);
}

TEST_F(NewDatabase, HoldsExactlyTheDeclaredTables) {
    // SQLite creates sqlite_sequence itself once a table uses AUTOINCREMENT; it is not part of the
    // declaration and would otherwise show up as an extra table.
    kelb::db::Statement st(
        conn, "select name from sqlite_master where type = 'table' and name <> 'sqlite_sequence'");
    QSet<QString> inFile;
    while (st.next())
        inFile.insert(st.value(0).toString());
    QSet<QString> declared;
    for (const schema::Table& t : schema::tables())
        declared.insert(t.name);
    // Comparing whole sets catches a missing table as well as an undeclared one.
    EXPECT_EQ(inFile, declared);
}

TEST_F(NewDatabase, ColumnsOfEveryTableInOrderWithTheirDeclaredTypes) {
    // Indexed by the numeric value of ColumnType, so the entries must follow the order of that
    // enum.
    const QString sqlType[] = {"TEXT", "TEXT", "TEXT", "INTEGER", "INTEGER", "REAL", "INTEGER"};
    // Pins both ends of the enum: a type added in between moves AutoKey away from 6 and stops the
    // build until the array above is extended.
    static_assert(int(ColumnType::Text) == 0 && int(ColumnType::AutoKey) == 6);
    for (const Expected& e : kTables) {
        const auto expected = parse(e.columns);
        const auto info = tableInfo(conn, QString::fromUtf8(e.name));
        ASSERT_EQ(info.size(), expected.size()) << e.name;
        for (size_t i = 0; i < info.size(); ++i) {
            EXPECT_EQ(info[i].name, expected[i].name) << e.name << " column " << i;
            EXPECT_EQ(info[i].type, sqlType[int(expected[i].type)])
                << e.name << "." << info[i].name.toStdString();
            // Checked for every column, so a table without a K column must have no primary key at
            // all. The uniqueness of a name such as 操作人员 therefore has to come from elsewhere,
            // such as a unique index.
            EXPECT_EQ(info[i].primaryKey, expected[i].type == ColumnType::AutoKey)
                << e.name << "." << info[i].name.toStdString();
        }
    }
}

TEST_F(NewDatabase, EveryDeclaredIndexExistsAndServesItsLookup) {
    for (const schema::Table& t : schema::tables()) {
        // SQLite uses a partial index only when the query's condition implies that of the index,
        // so the index's own where text is appended to the lookup. An index without one gives just
        // "... = :v".
        for (const schema::Index& ix : t.indexes) {
            // The lookup a list or statistic makes on the leading column must use an index: a collation that
            // differs between column and index, or a missing index, shows as a table scan.
            const QString sql =
                QStringLiteral("explain query plan select * from %1 where %2 = :v%3")
                    .arg(schema::quoteIdentifier(t.name), schema::quoteIdentifier(ix.columns.first()),
                         ix.where.isEmpty() ? QString() : " and " + ix.where);
            // EXPLAIN QUERY PLAN only describes the select without running it, so the empty tables
            // and the arbitrary value bound below do not matter.
            kelb::db::Statement st(conn, sql);
            st.bind({{"v", "x"}});
            QString plan;
            // Field 3 of a plan row is the readable detail, which names the index for an indexed
            // search; a plain scan does not contain the word.
            while (st.next())
                plan += st.value(3).toString() + '\n';
            EXPECT_TRUE(plan.contains("INDEX"))
                << t.name.toStdString() << "." << ix.columns.first().toStdString() << ": "
                << plan.toStdString();
        }
    }
    const int declared = [] {
        int n = 0;
        for (const schema::Table& t : schema::tables())
            n += int(t.indexes.size());
        return n;
    }();
    // Indexes that SQLite builds by itself for UNIQUE or PRIMARY KEY have a null sql and are left
    // out, so the count covers only those made by a CREATE INDEX statement.
    EXPECT_EQ(
        conn.scalar("select count(*) from sqlite_master where type = 'index' and sql is not null").toInt(),
        declared);
}

// Equality in these columns ignores case, and the unique keys must follow the same rule; otherwise
// a lookup by code could match two rows.
TEST_F(NewDatabase, CodesAndNamesCompareWithoutCaseAndBusinessKeysStayUnique) {
    conn.exec("insert into 商品信息 (商品编号, 商品名称) values ('Ab01', 'Aspirin')");
    EXPECT_EQ(conn.scalar("select count(*) from 商品信息 where 商品编号 = :c", {{"c", "aB01"}}).toInt(), 1);
    EXPECT_EQ(conn.scalar("select count(*) from 商品信息 where 商品名称 = :c", {{"c", "ASPIRIN"}}).toInt(),
              1);
    EXPECT_THROW(conn.exec("insert into 商品信息 (商品编号) values ('AB01')"), DbError)
        << "a goods code differing only in case is the same code";
    // The test has not inserted these names itself: this and the next two inserts must clash with
    // rows that createDatabase() puts into a new file.
    EXPECT_THROW(conn.exec("insert into 客户 (客户名称) values ('普通客户')"), DbError);
    EXPECT_THROW(conn.exec("insert into 供货商 (供货商名称) values ('普通供货商')"), DbError);
    EXPECT_THROW(conn.exec("insert into 操作人员 (操作人员) values ('超级用户')"), DbError);
    conn.exec(
        "insert into 批号库存 (商品编号, 产品批号, 仓库名称, 库存数量) values ('Ab01', 'b1', '主库', 5)");
    // The key is goods code, batch and warehouse together. ('AB01', 'B1', '主库') differs from the
    // row above only in case, so it must be refused.
    EXPECT_THROW(
        conn.exec("insert into 批号库存 (商品编号, 产品批号, 仓库名称) values ('AB01', 'B1', '主库')"),
        DbError);
    // An empty batch number is a value of its own, so this row does not clash with batch b1 of the
    // same goods and warehouse. An exception here would fail the test.
    conn.exec("insert into 批号库存 (商品编号, 产品批号, 仓库名称) values ('Ab01', '', '主库')");
    // Names of notes, categories and the like may repeat.
    conn.exec("insert into 商品类型 (商品类型, 父结点) values ('西药', 0)");
    conn.exec("insert into 商品类型 (商品类型, 父结点) values ('西药', 0)");
    EXPECT_EQ(conn.scalar("select count(*) from 商品类型 where 商品类型 = '西药'").toInt(), 2);
}

TEST_F(NewDatabase, YesNoColumnsHoldOnlyZeroOrOne) {
    for (const char* sql : {"insert into 单据汇总 (单据号, 退货) values ('CJ2401010001', :v)",
                            "insert into 工作人员操作权限 (操作人员, 操作权限) values ('a', :v)",
                            "insert into 盘点商品 (盘点单号, 盘点) values ('PD2401010001', :v)"}) {
        // The same number or name is inserted again with true on the next line and must be
        // accepted, so in these tables it may occur twice when the yes/no value differs.
        EXPECT_NO_THROW(conn.exec(sql, {{"v", 0}})) << sql;
        EXPECT_NO_THROW(conn.exec(sql, {{"v", true}})) << sql;
        EXPECT_THROW(conn.exec(sql, {{"v", -1}}), DbError) << sql << ": -1 is not a yes/no value";
        EXPECT_THROW(conn.exec(sql, {{"v", 2}}), DbError) << sql;
    }
}

// Deleting the row with the highest number is the telling case. With numbers 1 and 2 and 2
// deleted, a plain SQLite rowid would give 2 again, while AUTOINCREMENT remembers the highest
// number used and gives 3.
TEST_F(NewDatabase, AutonumbersRiseAndAreNotHandedOutAgain) {
    conn.exec("insert into 商品类型 (商品类型, 父结点) values ('甲', 0)");
    // Read before the next insert, which replaces the value.
    const qint64 first = conn.lastInsertId();
    conn.exec("insert into 商品类型 (商品类型, 父结点) values ('乙', 0)");
    const qint64 second = conn.lastInsertId();
    EXPECT_GT(second, first);
    conn.exec("delete from 商品类型 where 编号 = :b", {{"b", second}});
    conn.exec("insert into 商品类型 (商品类型, 父结点) values ('丙', 0)");
    EXPECT_GT(conn.lastInsertId(), second) << "a deleted category's number must not come back";
}

// An index can only be created on a table that already exists, so running the list from front to
// back needs all tables first.
TEST(SchemaStatements, TablesComeBeforeIndexesAndEveryTableOnce) {
    const QStringList statements = schema::createStatements();
    int tables = 0;
    // Stays true from the first index on, so a single table statement after that point is
    // reported.
    bool seenIndex = false;
    for (const QString& s : statements) {
        if (s.startsWith("CREATE TABLE")) {
            EXPECT_FALSE(seenIndex) << "table after an index: " << s.toStdString();
            ++tables;
        } else {
            EXPECT_TRUE(s.startsWith("CREATE INDEX") || s.startsWith("CREATE UNIQUE INDEX"))
                << s.toStdString();
            seenIndex = true;
        }
    }
    // The same count as in the declaration test; both change when a table is added or removed.
    EXPECT_EQ(tables, 59);
    // A name holding a quote cannot leave its identifier.
    EXPECT_EQ(schema::quoteIdentifier("a\"b"), "\"a\"\"b\"");
}
