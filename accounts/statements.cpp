#include "accounts/statements.h"

#include "platform/db/connection.h"

namespace kelb::accounts {

namespace {

struct StatementNames {
    const char* table;    // the statement's work table
    const char* columns;  // its seven columns, in order
    const char* partners; // the partner table and its name column
    const char* nameColumn;
    const char* goodsKind;  // 业务类型 of the goods bought or sold
    const char* returnKind; // 业务类型 of their returns
    int side;               // 客户对象
};

const StatementNames& namesOf(documents::PartnerSide side) {
    static const StatementNames customer{
        "客户帐务",
        "[客户名称],[商品销售额],[商品退货额],[合计金额],[我方应收金额],[我方实收金额],[未收金额]",
        "客户",
        "客户名称",
        "商品销售",
        "销售退货",
        2};
    static const StatementNames supplier{
        "供货商帐务",
        "[供货商名称],[商品进货额],[商品退货额],[合计金额],[我方应付金额],[我方实付金额],[未付金额]",
        "供货商",
        "供货商名称",
        "采购进货",
        "采购退货",
        1};
    return side == documents::PartnerSide::Customer ? customer : supplier;
}

} // namespace

QString accountStatementSql(documents::PartnerSide side, bool onePartner) {
    const StatementNames& n = namesOf(side);
    // The documents of the range are summed per partner name once, then set beside every partner row;
    // each sum is rounded to cents, so that adding the stored doubles leaves no binary noise, and the
    // differences are taken from the rounded sums (negating by 0 - x, so that no -0 shows). Returns count
    // whatever their 状态. Only the documents that some sum counts are grouped: the other side's are half
    // of the file.
    return QStringLiteral(
               "insert into [%1] (%2) "
               "select p.[%4],coalesce(s.[goods],0),coalesce(s.[returned],0),"
               "coalesce(round(s.[goods]-s.[returned],2),0),coalesce(s.[due],0),coalesce(s.[paid],0),"
               "coalesce(round(s.[due]-s.[paid],2),0) from [%3] p left join ("
               "select h.[客户名称] as [name],"
               "round(total(case when h.[状态]='已审核' and h.[业务类型]='%5' then h.[应付金额] end),2) as "
               "[goods],"
               "round(0-total(case when h.[业务类型]='%6' then h.[应付金额] end),2) as [returned],"
               "round(total(case when h.[状态]='已审核' and h.[客户对象]=%7 then h.[应付金额] end),2) as "
               "[due],"
               "round(total(case when h.[状态]='已审核' and h.[客户对象]=%7 then h.[实付金额] end),2) as "
               "[paid] "
               "from [单据汇总] h where h.[开单日期]>=:time1 and h.[开单日期]<=:time2 and (h.[客户对象]=%7 "
               "or "
               "h.[业务类型] in ('%5','%6'))%8 "
               "group by h.[客户名称]) s on s.[name]=p.[%4]%9 order by p.rowid")
        .arg(n.table, n.columns, n.partners, n.nameColumn, n.goodsKind, n.returnKind)
        .arg(n.side)
        .arg(onePartner ? QStringLiteral(" and h.[客户名称]=:name") : QString(),
             onePartner ? QStringLiteral(" where p.[%1]=:name").arg(n.nameColumn) : QString());
}

void ClearAccountStatement(db::Connection& conn, documents::PartnerSide side) {
    conn.exec(QStringLiteral("delete from [%1]").arg(namesOf(side).table));
}

int BuildAccountStatement(db::Connection& conn, documents::PartnerSide side, const QString& from,
                          const QString& to, const QString& exactPartner) {
    const bool one = !exactPartner.isEmpty();
    db::Params params{{"time1", from}, {"time2", to}};
    if (one) params.insert("name", exactPartner);
    int rows = 0;
    conn.transaction([&] {
        ClearAccountStatement(conn, side);
        rows = conn.exec(accountStatementSql(side, one), params);
    });
    return rows;
}

} // namespace kelb::accounts
