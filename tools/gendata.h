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
    // The outpatient desk: registrations, desk charges (three lines each on average) and itemised charges
    // (three drug lines each on average, each with its sale document), with the departments, doctors,
    // charge items and registration types they name.
    int registrations = 0;
    int deskCharges = 0;
    int itemisedCharges = 0;

    static Scale small(); // a few hundred rows of each, for quick runs
    static Scale large(); // 2,000 categories, 50,000 goods, 20 warehouses, 500,000 batches, no documents
    static Scale largeWithDocuments(); // large plus 400,000 documents of 5 lines (2,000,000 lines)
    static Scale tenth(); // a tenth of every row count of large (the warehouses stay), to see how roads grow
    static Scale documentsTenth(); // a tenth of every row count of largeWithDocuments (the warehouses stay)
    // Ten years of a busy clinic: 1,000,000 registrations, 1,000,000 desk charges with 3,000,000 lines and
    // 500,000 itemised charges with their sale documents, over 5,000 goods in 4 warehouses.
    static Scale outpatient();
    // The same kinds of rows, a few thousand of each, for tests.
    static Scale outpatientSmall();
};

// Inserts the rows in one transaction. Dates are spread over the ten years before `today` (expiry months
// from five years back to five years ahead), so that date filters and the expiry list find a realistic share.
void fill(db::Connection& conn, const Scale& scale, unsigned seed = 1);

} // namespace kelb::gen
