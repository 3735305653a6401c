#pragma once
// The outpatient rows of a scale: departments, doctors, charge items, registration types and cashiers;
// registrations, desk charges with their lines, and itemised charges with their drug lines and the sale
// documents (register, header, lines) the itemised save writes beside them.
#include "platform/db/connection.h"
#include "tools/gendata.h"

#include <QStringList>
#include <random>

namespace kelb::gen {

// The reference rows every outpatient scale holds, in table order.
const QStringList& outpatientDepartments();
const QStringList& outpatientCashiers();

// Runs inside fill()'s transaction; does nothing for a scale without outpatient rows.
void fillOutpatient(db::Connection& conn, const Scale& scale, std::mt19937& rng);

} // namespace kelb::gen
