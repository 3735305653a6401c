#pragma once
// Stored operator passwords: "pbkdf2-sha256$<iterations>$<salt base64>$<key base64>", PBKDF2-HMAC-SHA-256
// with a fresh 16-byte salt and a 32-byte key.
#include <QString>
#include <QVariant>

namespace kelb::password {

inline constexpr int kIterations = 120000;

// The stored form of a password (the caller trims it first where the rules say so).
QString hash(const QString& plain);
bool isHashed(const QString& stored);

enum class Match { No, Hashed, Plain };
// Checks the typed text exactly as typed. NULL never matches; a stored value without the hashed form
// is an old plain-text password, compared exactly (Match::Plain tells the caller to rehash it).
Match check(const QVariant& stored, const QString& typed);

} // namespace kelb::password
