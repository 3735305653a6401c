#pragma once
// The datasets of the stocktaking window and its companion windows, on the data module's connection.
#include "platform/db/dataset.h"

namespace kelb::inventory {

class StocktakingData {
public:
    explicit StocktakingData(db::Connection& conn);

    // The batches of warehouse :ckmc holding stock, for counting.
    db::Dataset ADOQ_pdsysp;
    // The work table of the count being entered.
    db::Dataset ADODS_tmppdsp;
    // The stored stocktakings, highest number first.
    db::Dataset ADODS_pdd;
    // The lines of stocktaking :pddh as the line list and the printed sheet show them.
    db::Dataset ADOQ_pdspxx;
    // The work-table row of one goods code and batch.
    db::Dataset ADOQ_lspdspxx;
    // The uncounted batches last built.
    db::Dataset ADODS_wpsp;
    // The lines of applied stocktakings counted from :time1 to :time2.
    db::Dataset ADOQ_lspdcx;
};

} // namespace kelb::inventory
