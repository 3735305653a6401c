/*
 * Composes the SQL of the charge statistics and runs it through the work table 收费统计. workloadRun,
 * doctorFeeRun and itemFeeRun only build a StatsRun and touch no database; runStats then empties
 * the table, fills it and reads the totals in one transaction. shownStatsSql gives the rows to
 * display, and the open functions load the details behind a row. Filter values are bound as
 * parameters, while column names are spliced into the text. As all runs share the one table, each
 * run replaces the rows of the one before.
 */
#include "outpatient/chargestats.h"

namespace kelb::outpatient {

namespace {

// Each fill continues this with a select that yields name, count and amount in that order.
const QString kFill = QStringLiteral("insert into [收费统计] ([姓名],[次数],[收费金额]) ");
// Every row of a name counts once (a run keeps one row per name, or gives rows of one name the same values).
const QString kTotalsByName =
    QStringLiteral("select coalesce(sum(n),0),coalesce(sum(c),0) from (select max([次数]) as n,"
                   "max(round([收费金额]*100)) as c from [收费统计] group by [姓名])");
// Rows of a patient or doctor run are one per name.
const QString kTotals =
    QStringLiteral("select coalesce(sum([次数]),0),coalesce(sum(round([收费金额]*100)),0) from [收费统计]");

struct Condition {
    QString column; // qualified, from this file only
    QString param;
    QString value;
};

// " and col=:p" for each condition with a value; the values go into params.
QString conditions(const std::vector<Condition>& list, db::Params& params) {
    // Each piece starts with " and", so the text must follow a where clause that already has a
    // condition. With ks = 内科 and an empty ys the result is " and c.[诊疗科室]=:ks", and params gains
    // ks alone, so the bound names match those in the text.
    QString sql;
    for (const Condition& c : list) {
        if (c.value.isEmpty()) continue;
        sql += QStringLiteral(" and %1=:%2").arg(c.column, c.param);
        params.insert(c.param, c.value);
    }
    return sql;
}

// These names serve the fills and openRegistrations; the other detail datasets call the same two
// dates time1 and time2.
db::Params rangeParams(const DateRange& range) {
    return {{"begintime", range.from}, {"endtime", range.to}};
}

// One row per registration type of 挂号信息 in table order: its registrations of the range and their value
// at the fee of the first type row of that name.
StatsRun registrationsPerType(const DateRange& range, const QString& column, const QString& value) {
    StatsRun run;
    run.params = rangeParams(range);
    // The column may be empty only together with the value; conditions() then skips it and no r.[]
    // reaches the SQL.
    const QString where = conditions({{"r.[" + column + "]", "v", value}}, run.params);
    const QString count =
        QStringLiteral("(select count(*) from [门诊挂号] r where r.[挂号名称]=t.[挂号名称] and "
                       "r.[挂号日期]>=:begintime and r.[挂号日期]<=:endtime%1)")
            .arg(where);
    // Takes the price from the lowest 编号 of that name, the same row that RegistrationFee reads,
    // and turns it into whole cents.
    const QString fee = QStringLiteral("(select round(f.[挂号价格]*100) from [挂号信息] f where "
                                       "f.[挂号名称]=t.[挂号名称] order by f.[编号] limit 1)");
    // Three registrations at 12.50 give 3*1250 = 3750 cents, stored as 37.5. A type without a
    // price makes the product null, which coalesce turns into 0 while the count stays.
    run.fill =
        kFill +
        QStringLiteral("select t.[挂号名称],%1,coalesce(%1*%2,0)/100.0 from [挂号信息] t order by t.[编号]")
            .arg(count, fee);
    // Two type rows of one name look up the same registrations and get equal values. Taking the
    // maximum per name counts them once: two rows of 3 add 3 to the total, not 6.
    run.totals = kTotalsByName;
    return run;
}

} // namespace

// The three charge tables name these columns differently. The name comes back bare; callers add
// the alias and the brackets.
QString narrowingColumn(WorkloadMode mode, Narrowing narrowing) {
    if (narrowing == Narrowing::None) return {};
    const bool department = narrowing == Narrowing::Department;
    switch (mode) {
    case WorkloadMode::Desk:
        return department ? QStringLiteral("诊疗科室") : QStringLiteral("收费员");
    case WorkloadMode::Itemised:
        return department ? QStringLiteral("科室") : QStringLiteral("收费员");
    case WorkloadMode::Registration:
        return department ? QStringLiteral("挂号科室") : QStringLiteral("操作者");
    }
    return {};
}

StatsRun workloadRun(WorkloadMode mode, const DateRange& range, Narrowing narrowing, const QString& value) {
    const QString column = narrowingColumn(mode, narrowing);
    // Without a narrowing the value is dropped along with the column, so text left in a box has no
    // effect.
    const QString narrowed = column.isEmpty() ? QString() : value;
    if (mode == WorkloadMode::Registration) {
        StatsRun run = registrationsPerType(range, column, narrowed);
        // Registrations of a type no longer listed count in the total, valued at nothing.
        run.totalCount =
            QStringLiteral("select count(*) from [门诊挂号] r where r.[挂号日期]>=:begintime and "
                           "r.[挂号日期]<=:endtime%1")
                .arg(narrowed.isEmpty() ? QString() : QStringLiteral(" and r.[%1]=:v").arg(column));
        return run;
    }
    StatsRun run;
    run.params = rangeParams(range);
    const bool desk = mode == WorkloadMode::Desk;
    const QString where = conditions({{"c.[" + column + "]", "v", narrowed}}, run.params);
    // The left join keeps a charge without lines: count over the detail column ignores the null it
    // yields, and coalesce makes its amount 0. Grouping is by name alone, so patients who share a
    // name share a row.
    run.fill = kFill + QStringLiteral(
                           "select c.[姓名],count(d.[%1]),coalesce(sum(round(d.[收费金额]*100)),0)/100.0 "
                           "from [%2] c left join [%3] d on d.[流水号]=c.[流水号] where c.[%4]>=:begintime "
                           "and c.[%4]<=:endtime%5 group by c.[姓名]")
                           .arg(desk ? "收费项目" : "药品编码", desk ? "门诊收费" : "划价收费",
                                desk ? "门诊收费明细" : "划价收费明细", desk ? "收费日期" : "日期", where);
    run.totals = kTotals;
    return run;
}

StatsRun doctorFeeRun(const DateRange& range, const QString& department, const QString& doctor,
                      const QString& item) {
    StatsRun run;
    run.params = rangeParams(range);
    const QString where = conditions(
        {{"c.[诊疗科室]", "ks", department}, {"c.[接诊医师]", "ys", doctor}, {"d.[收费项目]", "xm", item}},
        run.params);
    // The inner join drops charges without lines, and count(*) counts lines, not receipts: one
    // receipt with three lines adds 3. Charges without a doctor form a row under the empty name.
    run.fill =
        kFill + QStringLiteral("select c.[接诊医师],count(*),coalesce(sum(round(d.[收费金额]*100)),0)/100.0 "
                               "from [门诊收费] c join [门诊收费明细] d on d.[流水号]=c.[流水号] where "
                               "c.[收费日期]>=:begintime and c.[收费日期]<=:endtime%1 group by c.[接诊医师]")
                    .arg(where);
    run.totals = kTotals;
    return run;
}

StatsRun itemFeeRun(ItemFeeMode mode, const DateRange& range, const QString& department) {
    if (mode == ItemFeeMode::Registration) return registrationsPerType(range, "挂号科室", department);
    StatsRun run;
    run.params = rangeParams(range);
    // The condition belongs inside the grouped subquery. Applied outside, after the left join, it
    // would remove the items without a matching line, which should appear with 0.
    const QString where = conditions({{"c.[诊疗科室]", "ks", department}}, run.params);
    // Lines of an item no longer listed (or renamed since) are left out of the rows and the totals.
    run.fill = kFill + QStringLiteral(
                           "select t.[项目名称],coalesce(g.n,0),coalesce(g.c,0)/100.0 from [收费项目] t "
                           "left join (select d.[收费项目] as k,count(*) as n,sum(round(d.[收费金额]*100)) "
                           "as c from [门诊收费] c join [门诊收费明细] d on d.[流水号]=c.[流水号] where "
                           "c.[收费日期]>=:begintime and c.[收费日期]<=:endtime%1 group by d.[收费项目]) g "
                           "on t.[项目名称]=g.k order by t.[编号]")
                           .arg(where);
    // Items that share a name join to the same group, so they too must be counted once per name.
    run.totals = kTotalsByName;
    return run;
}

void clearChargeStats(db::Connection& conn) {
    conn.exec(QStringLiteral("delete from [收费统计]"));
}

StatsTotals runStats(db::Connection& conn, const StatsRun& run) {
    StatsTotals totals;
    conn.transaction([&] {
        clearChargeStats(conn);
        conn.exec(run.fill, run.params);
        db::Statement st(conn, run.totals);
        if (st.next()) {
            totals.count = st.value(0).toLongLong();
            // The second value is a sum in whole cents: 3750 becomes 37.50.
            totals.amount = Decimal::fromVariant(st.value(1)).divided(100, 2);
        }
        // Only the registration workload sets totalCount, and its count replaces the one from the
        // work table. The registration mode of itemFeeRun leaves it empty, so there only listed
        // types are counted.
        if (!run.totalCount.isEmpty()) totals.count = conn.scalar(run.totalCount, run.params).toLongLong();
    });
    return totals;
}

// Rows without an amount are hidden but remain in the totals, so a free registration type raises
// the count without being shown. The title becomes a bracketed column alias and must not contain a
// closing bracket.
QString shownStatsSql(const QString& nameTitle) {
    return QStringLiteral("select [姓名] as [%1],[次数],[收费金额] from [收费统计] where [收费金额]<>0")
        .arg(nameTitle);
}

// Sets parameters only: the dataset must already hold a SQL text that uses time1, time2 and xm.
void openPatientLines(db::Dataset& lines, const DateRange& range, const QString& name) {
    lines.close();
    lines.setParams({{"time1", range.from}, {"time2", range.to}, {"xm", name}});
    lines.open();
}

void openItemLines(db::Dataset& lines, const DateRange& range, const QString& item) {
    lines.close();
    lines.setParams({{"time1", range.from}, {"time2", range.to}, {"sfxm", item}});
    lines.open();
}

void openRegistrations(db::Dataset& registrations, const DateRange& range, const QString& column,
                       const QString& value, const QString* typeName) {
    db::Params params = rangeParams(range);
    // An empty column blanks the value too, so that no condition is built on a nameless column.
    QString where = conditions({{"r.[" + column + "]", "v", column.isEmpty() ? QString() : value}}, params);
    // The pointer keeps "no type given" apart from a type whose name is empty. conditions() would
    // skip the empty name, so this one is added by hand.
    if (typeName) {
        where += QStringLiteral(" and r.[挂号名称]=:ghmc");
        params.insert("ghmc", *typeName);
    }
    // A filter left from an earlier view would otherwise go on narrowing the new rows.
    registrations.setFilter(std::nullopt);
    registrations.setSql(QStringLiteral("select * from [门诊挂号] r where r.[挂号日期]>=:begintime and "
                                        "r.[挂号日期]<=:endtime%1 order by r.[挂号日期],r.[编号]")
                             .arg(where));
    registrations.setParams(params);
    registrations.open();
}

void openDoctorLines(db::Dataset& lines, const DateRange& range, const QString& department,
                     const QString& doctor, const QString& item, const QString& rowDoctor) {
    // The row's doctor has a parameter name of its own because the window's doctor filter, ys, may
    // apply to the same column. It stays out of conditions(), which would drop an empty name and
    // so show the lines of every doctor.
    db::Params params{{"time1", range.from}, {"time2", range.to}, {"hys", rowDoctor}};
    const QString where = conditions(
        {{"c.[诊疗科室]", "ks", department}, {"c.[接诊医师]", "ys", doctor}, {"d.[收费项目]", "xm", item}},
        params);
    lines.setFilter(std::nullopt);
    lines.setSql(
        QStringLiteral("select c.[收费日期],c.[流水号],c.[姓名] as [患者姓名],c.[诊疗科室],c.[接诊医师],"
                       "d.[收费项目],d.[收费金额],c.[收费时间],c.[收费员] from [门诊收费] c join "
                       "[门诊收费明细] d on d.[流水号]=c.[流水号] where c.[收费日期]>=:time1 and "
                       "c.[收费日期]<=:time2%1 and c.[接诊医师]=:hys order by c.[流水号],d.rowid")
            .arg(where));
    lines.setParams(params);
    lines.open();
}

} // namespace kelb::outpatient
