#pragma once
// Fills a database with synthetic data at a chosen scale, for benchmarks: goods in a category tree,
// warehouses, warehouse and batch stock, parties, and documents with their lines.
#include "platform/db/connection.h"

namespace kelb::gen {

struct Scale {
    int categories = 0;
    int goods = 0;
    int warehouses = 0;
    int batches = 0;   // 批号库存 rows, spread over the goods and warehouses
    int documents = 0; // 单据汇总 rows
    int linesPerDocument = 0;

    static Scale small();  // a few hundred rows of each, for quick runs
    static Scale large();  // 2,000 categories, 50,000 goods, 20 warehouses, 500,000 batches, no documents
    static Scale largeWithDocuments(); // large plus 400,000 documents of 5 lines (2,000,000 lines)
    static Scale tenth();  // a tenth of every row count of large (the warehouses stay), to see how roads grow
    static Scale documentsTenth(); // a tenth of every row count of largeWithDocuments (the warehouses stay)
};

// Inserts the rows in one transaction. Dates are spread over the ten years before `today` (expiry months
// from five years back to five years ahead), so that date filters and the expiry list find a realistic share.
void fill(db::Connection& conn, const Scale& scale, unsigned seed = 1);

} // namespace kelb::gen
