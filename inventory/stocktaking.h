#pragma once
// Stocktaking: a count of the batches of one warehouse kept as "待应用", and the correction that sets every
// counted batch to its count and recomputes the warehouse and goods totals as sums. Each write runs in one
// transaction.
#include "platform/core/decimal.h"
#include "reference/docnumber.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kelb::inventory {

inline const QString kPendingState = QStringLiteral("待应用");
inline const QString kAppliedState = QStringLiteral("已应用");

const reference::NumberSeries& stocktakingSeries();

// A step the stored stocktaking no longer allows (deleted, or applied meanwhile); message() is the
// operator's text.
class StocktakingRefused : public db::DbError {
public:
    using db::DbError::DbError;
};

// One counted batch, as the work table 临时盘点商品 holds it.
struct CountedBatch {
    QString goodsCode;
    QString goodsName;
    QString unit;
    QString spec;
    QString batch;
    QString expiry;
    Decimal stock;   // the batch's stock as listed when it was counted
    Decimal counted; // may be negative or fractional
};

struct StocktakingHeader {
    QDate date;
    QString warehouse;
    QString operatorName;
    QString remark;
};

// The work table's rows, ordered by goods code and batch.
std::vector<CountedBatch> ReadCountedWorkTable(db::Connection& conn);
// Empties the work table and fills it with the stored lines of the stocktaking (continuing it).
void LoadCountIntoWorkTable(db::Connection& conn, const QString& number);

// Issues the number for the header's date and writes the header ("待应用") and the lines; returns the number.
// Throws reference::NumberRefused when the day is full; nothing is written on any error.
QString SaveNewStocktaking(db::Connection& conn, const StocktakingHeader& header,
                           const std::vector<CountedBatch>& lines);
// Saves a continued stocktaking: the remark and all its lines are replaced; number, date, warehouse and
// operator stay, and the lines take the stored date and warehouse. Refused (StocktakingRefused) when the
// stocktaking no longer exists or was applied.
void ResaveStocktaking(db::Connection& conn, const QString& number, const QString& remark,
                       const std::vector<CountedBatch>& lines);

// Deletes the lines and the header, in either state; stock is not touched.
void DeleteStocktaking(db::Connection& conn, const QString& number);

struct VanishedBatch {
    QString goodsCode;
    QString goodsName;
    QString batch;
};
struct CorrectionResult {
    int applied = 0;                     // counted batches set to their count
    std::vector<VanishedBatch> vanished; // counted batches whose batch row no longer exists
};

// The correction: each counted batch of the stocktaking's warehouse is set to its count (a vanished batch
// row is not re-created), then for every counted goods item the warehouse stock becomes the sum of its
// batches there (the row inserted with 期初库存 0 and 单价 0 when missing) and the goods total the sum over
// its warehouses; the stocktaking becomes "已应用" and its lines 盘点 true. Refused when it no longer
// exists or is already applied.
CorrectionResult CorrectStock(db::Connection& conn, const QString& number);

// Tests only: runs inside the correction's transaction just before it commits.
void setBeforeCorrectionCommitHook(std::function<void()> hook);

struct UncountedResult {
    int listed = 0;
    QStringList leftOut; // "goods code / batch" of batches left out because their goods item is missing
};

// Fills 未盘商品 with the batches of the warehouse holding stock that the stocktaking did not count, with
// their current stock and the goods item's unit and 规格型号.
UncountedResult BuildUncountedGoods(db::Connection& conn, const QString& number, const QString& warehouse);

} // namespace kelb::inventory
