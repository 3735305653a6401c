/*
 * Declares the database schema as data and turns that data into SQL. Small builders make columns,
 * indexes and whole tables; declare() lists them once, and tables() keeps that list for the life
 * of the process, so that lookups and statement generation read the same declaration. A table's
 * statements are made from its Table value alone, which carries a name or type changed in the list
 * through to the CREATE TABLE and CREATE INDEX text. Column names inside index declarations are
 * plain strings matched by spelling, which the compiler does not check.
 */
#include "schema/tables.h"

namespace kelb::schema {

namespace {

// The names are Chinese literals, so they go through fromUtf8; the source has to be compiled with
// UTF-8 string literals or the table and column names would come out garbled.
Column col(const char* name, ColumnType type) {
    return {QString::fromUtf8(name), type};
}
Column text(const char* name) {
    return col(name, ColumnType::Text);
}
Column date(const char* name) {
    return col(name, ColumnType::Date);
}
Column clockTime(const char* name) {
    return col(name, ColumnType::Time);
}
Column integer(const char* name) {
    return col(name, ColumnType::Integer);
}
// createTableStatement adds a CHECK to these columns, so SQLite refuses a stored 2 or -1. NULL
// still passes, because a CHECK fails on a false result and not on an unknown one.
Column yesNo(const char* name) {
    return col(name, ColumnType::YesNo);
}
Column real(const char* name) {
    return col(name, ColumnType::Real);
}
// Becomes the primary key of its table, so a table can hold at most one of these. A table without
// it, such as a number register, is keyed by nothing but its indexes.
Column key(const char* name) {
    return col(name, ColumnType::AutoKey);
}

// Keeps the given order, which becomes the key order of the index.
QStringList names(std::initializer_list<const char*> columns) {
    QStringList out;
    for (const char* c : columns)
        out << QString::fromUtf8(c);
    return out;
}
// The first column decides what the index can find: {"商品编号", "调拨日期"} serves a search by goods
// code, alone or with a date range, but not a search by date alone.
Index index(std::initializer_list<const char*> columns) {
    return {names(columns), false};
}
// Text columns are declared NOCASE and the index takes over that collation, so codes that differ
// just in ASCII case, such as g1 and G1, count as duplicates. Adding such an index to filled
// tables fails if duplicates are present.
Index unique(std::initializer_list<const char*> columns) {
    return {names(columns), true};
}
// Only the rows of a condition: the expiry list looks at batches that hold stock, a small share of all.
Index partial(std::initializer_list<const char*> columns, const char* where, const char* suffix) {
    // The condition goes into the statement as it stands, so its column names must already be
    // quoted. The suffix becomes part of the index name and keeps it apart from a full index over
    // the same columns. SQLite uses a partial index just for queries whose own condition implies
    // this one.
    return {names(columns), false, QString::fromUtf8(where), QString::fromUtf8(suffix)};
}

// An index declared after databases were in use; it is made when an older one is opened.
Index later(std::initializer_list<const char*> columns) {
    // The mark does not change the generated SQL: a new database gets this index from
    // createIndexStatements together with the others.
    Index ix = index(columns);
    ix.addedLater = true;
    return ix;
}

// Table and Index are filled by position, so the values in braces must follow the order of the
// fields in the header. The vectors are taken by value and moved into place.
Table table(const char* name, TableKind kind, std::vector<Column> columns, std::vector<Index> indexes = {}) {
    return {QString::fromUtf8(name), kind, std::move(columns), std::move(indexes)};
}

// The kind has no part in the SQL made below: work tables are created in the database file just
// like permanent ones.
constexpr TableKind P = TableKind::Permanent;
constexpr TableKind W = TableKind::Work;

// Number registers: one row per issued document number; numbering reads the highest number of a date.
Table registerTable(const char* name) {
    // With the date first and the number second, the highest number of a date is the last entry of
    // that date's stretch in the index, and it can be read without touching the table.
    return table(name, P, {date("开单日期"), text("单据号")}, {index({"开单日期", "单据号"})});
}

// The ten columns shared by the document work tables, in the order rows are copied by.
std::vector<Column> documentWorkColumns() {
    // The expiry is Text and not Date because it may lack a day, as in 2027-05. Such values still
    // sort in time order as long as they are all written year first.
    return {integer("序号"), text("商品名称"), text("单位"),     text("规格型号"), real("单价"),
            real("数量"),    real("总金额"),   text("产品批号"), text("有效期至"), text("商品编号")};
}

// The document columns without unit price and amount, which leaves eight. Positions therefore
// differ: the quantity is at index 4 here and at 5 in a document work table.
std::vector<Column> transferWorkColumns() {
    return {integer("序号"), text("商品名称"), text("单位"),     text("规格型号"),
            real("数量"),    text("产品批号"), text("有效期至"), text("商品编号")};
}

// The transfer columns with a note put in before the goods code, so the code moves from index 7 to
// 8. Code that copies rows by position cannot treat the two layouts alike.
std::vector<Column> lossWorkColumns() {
    return {integer("序号"),  text("商品名称"), text("单位"), text("规格型号"), real("数量"),
            text("产品批号"), text("有效期至"), text("备注"), text("商品编号")};
}

// number and day are column names, not values, since the two kinds of document name these columns
// differently. The index names follow them: the call for 报损单 yields ix_报损单_报损单号 and ix_报损单_报损日期.
Table lossHeader(const char* name, const char* number, const char* day) {
    return table(name, P,
                 {text(number), date(day), text("仓库名称"), text("经办人"), text("操作员"), text("备注")},
                 {index({number}), index({day})});
}

// Each call passes the same two column names as the matching header, so lines and header join on
// an equally named number. The date is repeated in the lines, which lets the second index find one
// item's lines over a date range without reading the header.
Table lossLines(const char* name, const char* number, const char* day) {
    return table(name, P,
                 {key("编号"), date(day), text(number), text("商品编号"), text("商品名称"), real("单价"),
                  real("数量"), real("总金额"), text("单位"), text("规格型号"), text("产品批号"),
                  text("有效期至"), text("备注")},
                 {index({number}), index({"商品编号", day})});
}

// The two reference lists differ just in the name of their quantity column, which is why it is a
// parameter.
Table referenceList(const char* name, const char* quantity) {
    return table(name, P,
                 {key("编号"), text("商品编号"), text("商品名称"), text("单位"), text("规格型号"),
                  text("批准文号"), text("供货商"), real(quantity), real("当前库存数量")},
                 {index({"商品编号"})});
}

// The name is unique because documents refer to a partner by name and not by the key; with two
// rows of one name, a balance could not be assigned to a single partner.
Table partyTable(const char* name, const char* nameColumn, const char* balance) {
    return table(name, P,
                 {key("编号"), text(nameColumn), text("联系人"), text("联系电话"), real(balance),
                  text("联系地址"), text("备注")},
                 {unique({nameColumn})});
}

// The text column bears the name of the table itself: 单位 has the columns 编号 and 单位. A pick list
// does not refuse duplicate entries, as it has no unique index.
Table pickList(const char* name) {
    return table(name, P, {key("编号"), text(name)});
}

// The order here is the order in which tables() hands the tables out and createStatements creates
// them. Tables refer to one another through shared numbers, codes and names, and no foreign keys
// are declared, so deleting a header leaves its lines in place unless the caller deletes them too.
std::vector<Table> declare() {
    return {
        // Operators, organisation and permissions
        table("操作人员", P, {text("操作人员"), text("操作密码")}, {unique({"操作人员"})}),
        table("药品过期查询", W,
              {text("商品编号"), text("商品名称"), text("单位"), text("规格型号"), text("产品批号"),
               text("有效期至"), text("生产厂商"), date("进货日期"), real("库存数量"), text("所在仓库")}),
        table("用户信息", P,
              {text("用户名称"), text("联系电话"), text("电子邮箱"), text("公司网址"), text("联系地址"),
               text("图片路径")}),
        table("操作权限集合表", P, {text("系统功能类别"), text("系统功能名称")}),
        table("工作人员操作权限", P,
              {text("操作人员"), text("系统功能类别"), text("系统功能名称"), yesNo("操作权限")},
              {index({"操作人员", "系统功能名称"})}),

        // Goods and pick lists
        table("商品类型", P, {key("编号"), text("商品类型"), integer("父结点")}, {index({"父结点"})}),
        table(
            "商品信息", P,
            {key("编号"),      text("商品编号"), text("商品名称"), text("禁用"),     text("单位"),
             text("规格型号"), text("批准文号"), real("最低库存"), real("预设进价"), real("预设售价"),
             real("最近进价"), real("成本价"),   text("生产厂商"), text("备注"),     integer("类别编号"),
             text("简拼"),     real("库存数量"), real("销售总数"), real("销售总额"), date("进货日期")},
            // Code and cost price: the profit list reads the cost price of each line's goods from the index.
            {unique({"商品编号"}), index({"类别编号"}), later({"商品编号", "成本价"})}),
        table("商品售价", P, {key("编号"), text("商品编号"), text("售价列表"), real("售价")},
              {index({"商品编号"})}),
        pickList("规格型号"),
        pickList("单位"),
        pickList("付款方式"),

        // Parties, warehouses, employees
        partyTable("客户", "客户名称", "我方应收金额"),
        partyTable("供货商", "供货商名称", "我方应付金额"),
        registerTable("客户付款单号"),
        registerTable("供货商付款单号"),
        table(
            "仓库", P,
            {key("编号"), text("仓库名称"), text("负责人"), text("联系电话"), text("仓库地址"), text("备注")},
            {unique({"仓库名称"})}),
        table("员工信息", P,
              {key("编号"), text("员工姓名"), text("所任职务"), text("联系电话"), text("联系地址"),
               text("备注")},
              {unique({"员工姓名"})}),

        // Documents and stock
        table("单据汇总", P,
              {text("单据号"), date("开单日期"), text("状态"), text("客户名称"), text("仓库名称"),
               real("应付金额"), real("实付金额"), real("欠款金额"), real("优惠金额"), text("经办人"),
               text("操作员"), text("原始单号"), text("备注"), yesNo("退货"), text("业务类型"),
               text("单据说明"), text("销售类型"), text("单据类型"), integer("客户对象")},
              // Kind, state, date, number: the lists of one kind and state over a date range come in the
              // order they show, and the pending lists find their few rows without a scan.
              {index({"单据号"}), index({"开单日期"}), index({"客户名称"}),
               later({"业务类型", "状态", "开单日期", "单据号"})}),
        table("单据明细", P,
              {key("编号"), text("单据号"), text("商品编号"), text("商品名称"), text("规格型号"),
               text("单位"), real("单价"), real("数量"), real("总金额"), text("产品批号"), text("有效期至")},
              {index({"单据号"}), index({"商品编号"})}),
        registerTable("进货单号"),
        registerTable("退货单号"),
        table("商品库存", P,
              {text("商品编号"), text("收货仓库"), real("期初库存"), real("数量"), real("单价")},
              {unique({"商品编号", "收货仓库"}), later({"收货仓库", "商品编号"})}),
        table("批号库存", P,
              {text("商品编号"), text("商品名称"), text("仓库名称"), text("产品批号"), text("有效期至"),
               date("进货日期"), real("库存数量")},
              {unique({"商品编号", "产品批号", "仓库名称"}), index({"仓库名称"}),
               partial({"有效期至", "库存数量"}, "\"库存数量\"<>0", "_instock")}),
        table("临时单据", W, documentWorkColumns()),
        table("临时新增单据", W, documentWorkColumns()),
        registerTable("销售单号"),
        registerTable("销售退货单号"),

        // Outpatient registration and charging
        // The statistics read the charges of a date range with their lines from covering indexes, so that a
        // year's rows come from the indexes alone; the per-patient and per-doctor runs walk the name and
        // doctor indexes in order and need no sort; the details behind a row look up a patient, a doctor or
        // a registration type. One index a line (clang-format would join them).
        // clang-format off
        table("门诊挂号", P,
              {key("编号"), date("挂号日期"), clockTime("挂号时间"), text("挂号科室"), text("挂号名称"),
               text("操作者")},
              {index({"挂号日期"}),
               index({"挂号日期", "挂号科室", "操作者"}),
               index({"挂号名称", "挂号日期", "挂号科室", "操作者"})}),
        table("门诊收费", P,
              {text("流水号"), text("姓名"), text("诊疗科室"), text("接诊医师"), date("收费日期"),
               clockTime("收费时间"), text("收费员")},
              {index({"流水号"}),
               index({"收费日期"}),
               index({"收费日期", "流水号", "姓名", "诊疗科室", "接诊医师", "收费员"}),
               index({"姓名", "收费日期", "流水号", "诊疗科室", "收费员"}),
               index({"接诊医师", "收费日期", "流水号", "诊疗科室"})}),
        table("门诊收费明细", P, {text("流水号"), text("收费项目"), real("收费金额")},
              {index({"流水号"}),
               index({"流水号", "收费项目", "收费金额"})}),
        table("临时门诊收费明细", W, {integer("序号"), text("收费项目"), real("收费金额")}),
        table("划价收费", P,
              {text("流水号"), text("科室"), date("日期"), text("姓名"), text("医师"), clockTime("时间"),
               text("收费员")},
              {index({"流水号"}),
               index({"日期"}),
               index({"日期", "流水号", "姓名", "科室", "收费员"}),
               index({"姓名", "日期", "流水号", "科室", "收费员"})}),
        table("划价收费明细", P,
              {text("流水号"), text("药品编码"), text("药品名称"), text("型号规格"), real("数量"),
               text("单位"), real("单价"), real("收费金额")},
              {index({"流水号"}),
               index({"流水号", "药品编码", "收费金额"})}),
        // clang-format on
        table("收费统计", W, {text("姓名"), integer("次数"), real("收费金额")}, {index({"姓名"})}),
        table("科室", P, {key("编号"), text("科室名称")}),
        table("医师", P, {key("编号"), text("医师姓名"), text("所在科室")}, {index({"所在科室"})}),
        table("收费项目", P, {key("编号"), text("项目名称"), real("收费金额")}, {index({"项目名称"})}),
        table("挂号信息", P, {key("编号"), text("挂号名称"), real("挂号价格")}, {index({"挂号名称"})}),

        // Inventory
        table("调拨单", P,
              {text("调拨单号"), text("调出仓库"), text("调入仓库"), date("调拨日期"), text("经办人"),
               text("操作员"), text("备注")},
              {index({"调拨单号"}), index({"调拨日期"})}),
        table("调拨单明细", P,
              {key("编号"), date("调拨日期"), text("调拨单号"), text("商品编号"), text("商品名称"),
               real("数量"), text("单位"), text("规格型号"), text("产品批号"), text("有效期至")},
              {index({"调拨单号"}), index({"商品编号", "调拨日期"})}),
        table("临时借货单", W, transferWorkColumns()),
        lossHeader("报损单", "报损单号", "报损日期"),
        lossHeader("报溢单", "报溢单号", "报溢日期"),
        lossLines("报损单明细", "报损单号", "报损日期"),
        lossLines("报溢单明细", "报溢单号", "报溢日期"),
        table("临时报损单", W, lossWorkColumns()),
        table("盘点单", P,
              {text("盘点单号"), date("盘点时间"), text("盘点仓库"), text("盘点状态"), text("操作员"),
               text("备注")},
              {index({"盘点单号"}), index({"盘点时间"})}),
        table("盘点商品", P,
              {text("盘点单号"), date("盘点时间"), text("商品编号"), text("商品名称"), text("单位"),
               text("规格型号"), text("产品批号"), text("有效期至"), real("盘点数量"), real("库存数量"),
               real("数量差值"), text("仓库名称"), yesNo("盘点")},
              {index({"盘点单号", "商品编号", "产品批号"}), index({"盘点时间"})}),
        table("临时盘点商品", W,
              {text("商品编号"), text("商品名称"), text("单位"), text("规格型号"), text("产品批号"),
               text("有效期至"), real("库存数量"), real("盘点数量")}),
        table("库存变动明细", W,
              {date("日期"), text("单据号"), text("说明"), text("供货商/客户"), real("入库数"),
               real("出库数"), text("仓库"), text("经办人"), text("操作员")}),
        referenceList("进货参考", "参考进货数量"),
        referenceList("退货参考", "参考退货数量"),
        table("进退货商品", W,
              {text("商品编号"), text("商品名称"), text("所属类别"), text("单位"), text("规格型号"),
               text("批准文号"), real("销售数量"), real("库存数量")}),
        table("临时新增借货单", W, transferWorkColumns()),
        table("临时新增报损单", W, lossWorkColumns()),
        table("未盘商品", W,
              {text("商品编号"), text("商品名称"), text("单位"), text("规格型号"), text("产品批号"),
               text("有效期至"), real("库存数量"), text("仓库名称")}),
        table("商品变动统计", W,
              {text("商品编号"), text("商品名称"), text("单位"), text("规格型号"), real("库存数量"),
               real("进货数量"), real("退货数量"), real("进货合计"), real("进货金额"), real("销售数量"),
               real("销售退货"), real("销售合计"), real("销售金额")},
              {index({"商品编号"})}),

        // Accounts
        table("客户帐务", W,
              {text("客户名称"), real("商品销售额"), real("商品退货额"), real("合计金额"),
               real("我方应收金额"), real("我方实收金额"), real("未收金额")}),
        table("供货商帐务", W,
              {text("供货商名称"), real("商品进货额"), real("商品退货额"), real("合计金额"),
               real("我方应付金额"), real("我方实付金额"), real("未付金额")}),
    };
}

} // namespace

// The comparison is exact, including case, although SQLite itself ignores ASCII case in column
// names. The position counts from 0 in declared order.
int Table::columnIndex(const QString& column) const {
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[i].name == column) return i;
    return -1;
}

// Built at the first call and not at program start, so it can be used while other static objects
// are being set up; C++ makes that first build thread-safe. The vector is constant afterwards,
// which keeps references and pointers into it valid.
const std::vector<Table>& tables() {
    static const std::vector<Table> all = declare();
    return all;
}

// Expects the bare name without quotes and matches it exactly. The pointer leads into the list
// held by tables(), so the caller must not delete it; an unknown name gives nullptr.
const Table* findTable(const QString& name) {
    for (const Table& t : tables())
        if (t.name == name) return &t;
    return nullptr;
}

// Several column types share one SQL type, so the result cannot be turned back into a ColumnType.
// What sets them apart, such as the collation or the CHECK, is added by createTableStatement.
QString sqlType(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Date:
    case ColumnType::Time:
        return QStringLiteral("TEXT");
    case ColumnType::Integer:
    case ColumnType::YesNo:
    case ColumnType::AutoKey:
        return QStringLiteral("INTEGER");
    case ColumnType::Real:
        return QStringLiteral("REAL");
    }
    // Reached just for a value outside the enumeration. The switch has no default label, so a
    // compiler that warns about unhandled enumerators can point to a newly added type.
    return QStringLiteral("TEXT");
}

// Inner quotes are doubled before the outer ones are added, so a"b becomes "a""b". Quoting is
// needed for names such as 供货商/客户, where the slash would otherwise be read as a division.
QString quoteIdentifier(const QString& name) {
    QString q = name;
    q.replace('"', QStringLiteral("\"\""));
    return '"' + q + '"';
}

// For the pick list 单位 the result is CREATE TABLE "单位" ("编号" INTEGER PRIMARY KEY AUTOINCREMENT,
// "单位" TEXT COLLATE NOCASE). No column gets NOT NULL or DEFAULT, so a column left out of an insert
// holds NULL.
QString createTableStatement(const Table& table) {
    QStringList defs;
    for (const Column& c : table.columns) {
        const QString name = quoteIdentifier(c.name);
        QString def = name + ' ' + sqlType(c.type);
        switch (c.type) {
        case ColumnType::Text:
            def += QStringLiteral(" COLLATE NOCASE");
            break;
        case ColumnType::YesNo:
            def += QStringLiteral(" CHECK (%1 IN (0, 1))").arg(name);
            break;
        // SQLite accepts AUTOINCREMENT just on a column typed exactly INTEGER PRIMARY KEY, so
        // sqlType must keep returning INTEGER for this type.
        case ColumnType::AutoKey:
            // AUTOINCREMENT: like the autonumbers the forms expect, a number is never handed out twice.
            def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
            break;
        // Dates and times end up here with the numbers: they are TEXT but keep the plain binary
        // collation, under which yyyy-mm-dd and hh:nn:ss sort in time order.
        default:
            break;
        }
        defs << def;
    }
    // Passing both strings to one arg() call fills the places in a single pass, so a percent sign
    // inside a name or definition is not mistaken for a place to fill.
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoteIdentifier(table.name), defs.join(QStringLiteral(", ")));
}

// Index names share one namespace across the whole database, hence the table name in front. The
// expiry index becomes ix_批号库存_有效期至_库存数量_instock. The name comes back unquoted.
QString indexName(const Table& table, const Index& index) {
    return QStringLiteral("ix_%1_%2%3").arg(table.name, index.columns.join('_'), index.nameSuffix);
}

// Gives, for example, CREATE INDEX "ix_批号库存_有效期至_库存数量_instock" ON "批号库存" ("有效期至", "库存数量") WHERE
// "库存数量"<>0. A table without indexes gives an empty list.
QStringList createIndexStatements(const Table& table) {
    QStringList out;
    for (const Index& ix : table.indexes) {
        QStringList cols;
        for (const QString& c : ix.columns)
            cols << quoteIdentifier(c);
        const QString name = indexName(table, ix);
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(name),
                        quoteIdentifier(table.name), cols.join(QStringLiteral(", ")),
                        ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
    }
    return out;
}

// Indexes marked as added later are included, so a new database has the full set from the start.
QStringList createStatements() {
    QStringList out;
    for (const Table& t : tables())
        out << createTableStatement(t);
    // A second pass, because an index can be created just after its table exists.
    for (const Table& t : tables())
        out << createIndexStatements(t);
    return out;
}

} // namespace kelb::schema
