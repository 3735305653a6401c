/*
 * Hashes passwords with Argon2id and checks typed ones against hashed or plain stored values.
 * check() picks the form by its prefix; the Argon2id and PBKDF2 checkers then test shape and cost
 * before they derive anything. The returned Match also tells the caller whether to rewrite the
 * value. If kOps or kMem is raised while the lower bounds stay, existing hashes still match but
 * become Outdated.
 */
#include "platform/core/password.h"

#include <QRegularExpression>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sodium.h>
#include <stdexcept>

namespace kelb::password {

namespace {

// Our cost: libsodium's interactive limits (2 passes over 64 MiB).
const unsigned long long kOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
const size_t kMem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
// A stored cost outside these bounds is refused, never computed: a tiny one is no protection, a huge one
// would stall the sign-in.
const unsigned long long kMinOps = crypto_pwhash_OPSLIMIT_INTERACTIVE, kMaxOps = crypto_pwhash_OPSLIMIT_SENSITIVE;
// The ceilings come from different presets: up to 4 passes, but no more than 256 MiB.
const size_t kMinMem = crypto_pwhash_MEMLIMIT_INTERACTIVE, kMaxMem = crypto_pwhash_MEMLIMIT_MODERATE;

const QString kPbkdf2Marker = QStringLiteral("pbkdf2-sha256");
constexpr int kPbkdf2MinIterations = 100000, kPbkdf2MaxIterations = 1000000;

void initSodium() {
    // Runs once, at the first call; a failure is remembered and every later call throws.
    // sodium_init() returns 1 when the library was ready already, so that counts as success.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium cannot be initialised");
}

// The cost of an Argon2id stored form, when it has the shape libsodium writes.
bool argonCost(const QString& stored, unsigned long long& ops, size_t& mem) {
    static const QRegularExpression shape(QStringLiteral(
        R"(^\$argon2id\$v=19\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=1\$[A-Za-z0-9+/]{16,}\$[A-Za-z0-9+/]{16,}$)"));
    const QRegularExpressionMatch m = shape.match(stored);
    if (!m.hasMatch() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    // The form states memory in KiB and libsodium takes bytes: m=65536 becomes 67108864, which is
    // 64 MiB. Ten digits at most keep the product within 64 bits.
    mem = size_t(m.captured(1).toULongLong()) * 1024;
    ops = m.captured(2).toULongLong();
    return true;
}

bool saneArgonCost(unsigned long long ops, size_t mem) {
    return ops >= kMinOps && ops <= kMaxOps && mem >= kMinMem && mem <= kMaxMem;
}

Match checkArgon(const QString& stored, const QString& typed) {
    unsigned long long ops = 0;
    size_t mem = 0;
    if (!argonCost(stored, ops, mem) || !saneArgonCost(ops, mem)) return Match::No;
    initSodium();
    // Latin-1 loses nothing here, since the shape check has let only ASCII through.
    const QByteArray s = stored.toLatin1(), t = typed.toUtf8();
    if (crypto_pwhash_str_verify(s.constData(), t.constData(), t.size()) != 0) return Match::No;
    return crypto_pwhash_str_needs_rehash(s.constData(), kOps, kMem) == 0 ? Match::Hashed : Match::Outdated;
}

Match checkPbkdf2(const QString& stored, const QString& typed) {
    const QStringList parts = stored.split('$');
    if (parts.size() != 4) return Match::No;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < kPbkdf2MinIterations || iterations > kPbkdf2MaxIterations) return Match::No;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The length of 32 also keeps the comparison below, which reads that many bytes, inside the
    // decoded key.
    if (!salt || !key || salt.decoded.size() != 16 || key.decoded.size() != 32) return Match::No;
    const QByteArray plain = typed.toUtf8();
    unsigned char derived[32];
    if (PKCS5_PBKDF2_HMAC(plain.constData(), int(plain.size()),
                          reinterpret_cast<const unsigned char*>(salt.decoded.constData()), int(salt.decoded.size()), iterations,
                          EVP_sha256(), int(sizeof derived), derived) != 1)
        return Match::No;
    // A match is Outdated even at the highest iteration count, so this form is always due for
    // replacement. The comparison takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(derived, key.decoded.constData(), sizeof derived) == 0 ? Match::Outdated : Match::No;
}

} // namespace

QString hash(const QString& plain) {
    initSodium();
    const QByteArray p = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so one password gives different texts; compare through check(),
    // not by equality.
    if (crypto_pwhash_str(out, p.constData(), p.size(), kOps, kMem) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool isHashed(const QString& stored) {
    unsigned long long ops = 0;
    size_t mem = 0;
    if (!argonCost(stored, ops, mem) || !saneArgonCost(ops, mem)) return false;
    initSodium();
    return crypto_pwhash_str_needs_rehash(stored.toLatin1().constData(), kOps, kMem) == 0;
}

Match check(const QVariant& stored, const QString& typed) {
    if (stored.isNull() || !stored.isValid()) return Match::No;
    const QString s = stored.toString();
    // The prefix is wider than argon2id on purpose of the shape check: other Argon2 variants go
    // there and are refused, not compared as plain text.
    if (s.startsWith(QLatin1String("$argon2"))) return checkArgon(s, typed);
    if (s.startsWith(kPbkdf2Marker + '$')) return checkPbkdf2(s, typed);
    return s == typed ? Match::Plain : Match::No;
}

} // namespace kelb::password
