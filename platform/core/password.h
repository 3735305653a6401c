#pragma once
// Stored operator passwords: Argon2id through libsodium in its self-describing form
// ("$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$<hash>"). Older stored forms still sign in once and are
// then rewritten: "pbkdf2-sha256$<iterations>$<salt base64>$<key base64>" and plain text.
#include <QString>
#include <QVariant>

namespace kelb::password {

// The stored form of a password (the caller trims it first where the rules say so).
QString hash(const QString& plain);
// True for a stored form of the current scheme and cost.
bool isHashed(const QString& stored);

enum class Match {
    No,       // wrong password, a missing value, or a hashed form that is damaged or of an insane cost
    Hashed,   // matches a stored form of the current scheme and cost
    Outdated, // matches an older hashed form (PBKDF2, or Argon2id of another cost): rewrite it
    Plain,    // matches an old plain-text password: rewrite it
};
// Checks the typed text exactly as typed. NULL never matches. A value that starts like one of the hashed
// forms is never taken for plain text, so a damaged hash cannot be signed in with its own text.
Match check(const QVariant& stored, const QString& typed);
// True when the stored form should be replaced by hash(typed) after the sign-in.
inline bool needsRehash(Match m) { return m == Match::Outdated || m == Match::Plain; }

} // namespace kelb::password
