#pragma once
// The runs of the statistics windows, without windows: each empties the work table 收费统计 and refills it
// with one grouped statement, then reads its totals in one more. Amounts are added up in whole cents, so
// that a total is the exact sum of the amounts at cents.
#include "platform/core/decimal.h"
#include "platform/db/dataset.h"

#include <QString>
#include <QStringList>

namespace kelb::outpatient {

struct DateRange {
    QString from, to; // "yyyy-mm-dd", both included
};

struct StatsTotals {
    qint64 count = 0;
    Decimal amount;
};

// The statements of one run, with their parameters, so that a benchmark can step the same SQL raw.
struct StatsRun {
    QString fill;            // insert into 收费统计 ...
    QString totals;          // select count, cents
    QString totalCount = {}; // when the count comes from the source rather than the work table
    db::Params params;
};

// 工作量统计: desk charges or itemised charges per patient, or registrations per type.
enum class WorkloadMode { Desk, Itemised, Registration };
// Only the selected narrowing counts; an empty value is no narrowing.
enum class Narrowing { None, Department, Operator };

StatsRun workloadRun(WorkloadMode mode, const DateRange& range, Narrowing narrowing, const QString& value);
// 医疗费按医师统计: desk-charge lines per doctor, optionally of one department, doctor and item (empty: all).
StatsRun doctorFeeRun(const DateRange& range, const QString& department, const QString& doctor,
                      const QString& item);
// 医疗费按项目统计: desk-charge lines per charge item, or registrations per type, optionally of one
// department.
enum class ItemFeeMode { Desk, Registration };
StatsRun itemFeeRun(ItemFeeMode mode, const DateRange& range, const QString& department);

// Runs it in one transaction: 收费统计 emptied, refilled, totals read.
StatsTotals runStats(db::Connection& conn, const StatsRun& run);
// Empties 收费统计 (a window opening or changing its mode).
void clearChargeStats(db::Connection& conn);

// The rows a window shows: every column of 收费统计 with an amount, the name under `nameTitle`.
QString shownStatsSql(const QString& nameTitle);

// The department or operator column a workload mode narrows on.
QString narrowingColumn(WorkloadMode mode, Narrowing narrowing);

// The details behind a row. A detail opened before any run is given the dates "2010-01-01" and the name
// "XXXYYYZZZ", which match nothing.
inline const QString kNoMatch = QStringLiteral("XXXYYYZZZ");
inline const DateRange kNoRange{QStringLiteral("2010-01-01"), QStringLiteral("2010-01-01")};

// ADOQ_kelbmxtj, ADOQ_hjsfmxtj: the lines of one patient name in the range.
void openPatientLines(db::Dataset& lines, const DateRange& range, const QString& name);
// ADOQ_kelbtj: the desk charges of the range, one row per line of the item.
void openItemLines(db::Dataset& lines, const DateRange& range, const QString& item);
// The registrations of the range in date order, narrowed by `column` = `value` when the value is not empty
// and to one type when `typeName` is not null.
void openRegistrations(db::Dataset& registrations, const DateRange& range, const QString& column,
                       const QString& value, const QString* typeName);
// ADOQ_kelbqb: the desk-charge lines of the range with the doctor window's filters (empty: all) and the
// doctor of the row shown, which always applies (a doctor's name may be empty).
void openDoctorLines(db::Dataset& lines, const DateRange& range, const QString& department,
                     const QString& doctor, const QString& item, const QString& rowDoctor);

} // namespace kelb::outpatient
