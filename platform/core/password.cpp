#include "platform/core/password.h"

#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace kelb::password {

namespace {
const QString kMarker = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QByteArray& plain, const QByteArray& salt, int iterations) {
    QByteArray key(32, '\0');
    if (PKCS5_PBKDF2_HMAC(plain.constData(), int(plain.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return key;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt, key;
};

bool parse(const QString& stored, Parsed& out) {
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != kMarker) return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1) return false;
    out.salt = QByteArray::fromBase64(parts[2].toLatin1());
    out.key = QByteArray::fromBase64(parts[3].toLatin1());
    return out.salt.size() == 16 && out.key.size() == 32;
}
} // namespace

QString hash(const QString& plain) {
    QByteArray salt(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("no random source");
    const QByteArray key = derive(plain.toUtf8(), salt, kIterations);
    return kMarker + '$' + QString::number(kIterations) + '$' + QString::fromLatin1(salt.toBase64()) + '$' +
           QString::fromLatin1(key.toBase64());
}

bool isHashed(const QString& stored) {
    Parsed p;
    return parse(stored, p);
}

Match check(const QVariant& stored, const QString& typed) {
    if (stored.isNull() || !stored.isValid()) return Match::No;
    const QString s = stored.toString();
    Parsed p;
    if (parse(s, p)) {
        const QByteArray key = derive(typed.toUtf8(), p.salt, p.iterations);
        return CRYPTO_memcmp(key.constData(), p.key.constData(), 32) == 0 ? Match::Hashed : Match::No;
    }
    return s == typed ? Match::Plain : Match::No;
}

} // namespace kelb::password
