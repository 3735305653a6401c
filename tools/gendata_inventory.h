#pragma once
// The inventory documents of the documents scale: transfers, losses, surpluses and stocktakings with
// their lines, and a central store holding 25,000 batches with stock (a stocktaking of a whole warehouse).
#include "platform/db/connection.h"
#include "tools/gendata.h"

#include <random>

namespace kelb::gen {

inline const QString kCentralStore = QStringLiteral("中心药库");
constexpr int kCentralStoreBatches = 25000;

// Runs inside fill()'s transaction; does nothing for a scale without documents.
void fillInventory(db::Connection& conn, const Scale& scale, std::mt19937& rng);

} // namespace kelb::gen
