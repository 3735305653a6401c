#pragma once
// The builds behind the stock questions, without windows: the movement ledger of one goods item, the
// goods-change statistics of a range, the candidates of the reference-list pickers, and the few writes the
// stock windows make (cost price, lower stock limit, reference-list rows). Each build is a handful of
// set-based statements in one transaction.
#include "platform/core/decimal.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kelb::db {
class Connection;
}

namespace kelb::inventory {

// What a ledger build listed, and the stock documents it had to leave out because their header is gone.
struct LedgerBuild {
    int rows = 0;
    QStringList leftOut; // numbers of transfers, losses and surpluses whose header row is missing
};

// Empties 库存变动明细 and fills it with one row per document line of the goods item dated from..to (both
// included): audited purchases, purchase returns, audited sales (itemised charges included), customer
// returns and, withStockDocuments, transfers, losses and surpluses. Quantities of returns are shown positive.
LedgerBuild BuildStockMovementLedger(db::Connection& conn, const QString& goodsCode, const QString& from,
                                     const QString& to, bool withStockDocuments);

// The statements of a ledger build after 库存变动明细 is emptied, with the parameters :spbh, :time1 and
// :time2: the inserts of each source, then the queries naming the stock documents left out.
struct LedgerStatements {
    QStringList inserts;
    QStringList orphans;
};
LedgerStatements ledgerStatements(bool withStockDocuments);

// The one insert of the goods-change statistics, with the parameters :time1, :time2 and :t (the search text).
QString goodsChangeStatsStatement();

// Empties 商品变动统计 and fills it, one row per goods code, with the audited purchases, purchase returns,
// sales and customer returns dated from..to, net of returns; only lines whose goods code or name contains the
// trimmed search text count. Returns the rows written.
int BuildGoodsChangeStats(db::Connection& conn, const QString& from, const QString& to,
                          const QString& search);

// Which picker of the reference lists builds its candidates.
enum class ReferenceList { Purchase = 1, Return = 2 };

// The thresholds of a picker's "查询"; none for "全部" (every goods item, no category).
struct CandidateTest {
    qint32 categoryId = 0; // 0: every category
    Decimal sold;          // X
    Decimal stock;         // Y
};

// Empties 进退货商品 and fills it with every goods item (or those of the category) whose net sales of
// from..to and stock pass the picker's test: purchase, sold more than X or stock below Y; return, sold less
// than X and stock above Y. Without a test every goods item is listed. Returns the rows written.
int BuildReferenceCandidates(db::Connection& conn, ReferenceList list, const QString& from, const QString& to,
                             const std::optional<CandidateTest>& test);

// The table and quantity column of a reference list.
QString referenceTable(ReferenceList list);
QString referenceQuantityColumn(ReferenceList list);

// One row of a reference list as the quantity dialog adds it.
struct ReferenceRow {
    QString code, name, unit, spec, approval, maker;
    Decimal quantity;
    Decimal stock;
};
// The 编号 of the list's row of that goods code, if any.
std::optional<qint64> findReferenceRow(db::Connection& conn, ReferenceList list, const QString& code);
void insertReferenceRow(db::Connection& conn, ReferenceList list, const ReferenceRow& row);
// Adds to the quantity of the row (nothing else changes); sets it when replace is true.
void changeReferenceQuantity(db::Connection& conn, ReferenceList list, qint64 id, const Decimal& quantity,
                             bool replace);

// Sets 商品信息.成本价 of the goods code; false when there is no such goods item.
bool setCostPrice(db::Connection& conn, const QString& code, const Decimal& cost);
// Sets 商品信息.最低库存 of the goods code; false when there is no such goods item.
bool setLowerStockLimit(db::Connection& conn, const QString& code, const Decimal& limit);

} // namespace kelb::inventory
