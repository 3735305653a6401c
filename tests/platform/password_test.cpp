/*
 * Checks how passwords are hashed and verified, how database keys are generated and how the
 * installation settings are saved and loaded. Stored forms come from pw::hash, from helpers that
 * call OpenSSL and libsodium directly, and from editing a good form. pw::check answers with a
 * Match that tells both whether the password fits and what kind of form it was stored in, and
 * pw::needsRehash decides from that value whether the form should be rewritten. The settings tests
 * work on files in a temporary folder.
 */
#include "platform/core/installation.h"
#include "platform/core/password.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sodium.h>

namespace pw = kelb::password;

namespace {
// A stored form of the earlier PBKDF2 scheme.
QString pbkdf2Form(const QString& plain, int iterations, int saltBytes = 16) {
    // A constant salt makes the form repeatable. Its length is a parameter so that a form with too
    // short a salt can be built as well.
    QByteArray salt(saltBytes, '\x5a');
    unsigned char key[32];
    const QByteArray p = plain.toUtf8();
    PKCS5_PBKDF2_HMAC(p.constData(), int(p.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                      int(salt.size()), iterations, EVP_sha256(), 32, key);
    // Four fields separated by '$': the scheme, the iteration count, then the salt and the 32-byte
    // key in Base64.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key), 32).toBase64()));
}

// Builds an argon2id form at a cost chosen by the caller. A failure gives an empty string, so
// callers must assert that the result is not empty before using it.
QString argonForm(const QString& plain, unsigned long long ops, size_t mem) {
    char out[crypto_pwhash_STRBYTES];
    const QByteArray p = plain.toUtf8();
    // sodium_init() returns 1 when the library is already initialised, so only a negative result
    // is a failure and repeated calls are fine.
    if (sodium_init() < 0 || crypto_pwhash_str(out, p.constData(), p.size(), ops, mem) != 0) return {};
    return QString::fromLatin1(out);
}
} // namespace

TEST(PasswordHash, StoredFormIsArgon2idAtInteractiveCost) {
    const QString stored = pw::hash(QStringLiteral("秘密 pass"));
    // The memory cost is in KiB: 65536 KiB is 64 MiB, with two passes and one lane.
    EXPECT_TRUE(stored.startsWith("$argon2id$v=19$m=65536,t=2,p=1$")) << stored.toStdString();
    EXPECT_LT(stored.size(), crypto_pwhash_STRBYTES);
    EXPECT_FALSE(stored.contains(QStringLiteral("秘密")));
    EXPECT_NE(stored, pw::hash(QStringLiteral("秘密 pass"))) << "every hash takes a fresh salt";
    EXPECT_TRUE(pw::isHashed(stored));
    // A valid PBKDF2 form still does not count as hashed here, because isHashed() stands for the
    // current scheme and cost.
    EXPECT_FALSE(pw::isHashed(pbkdf2Form("abc", 120000)));
    EXPECT_FALSE(pw::isHashed("abc"));
}

TEST(PasswordCheck, ComparesExactlyAsTyped) {
    const QString stored = pw::hash("abc");
    EXPECT_EQ(pw::check(stored, "abc"), pw::Match::Hashed);
    EXPECT_EQ(pw::check(stored, " abc"), pw::Match::No);
    EXPECT_EQ(pw::check(stored, "ABC"), pw::Match::No);
    EXPECT_EQ(pw::check(stored, ""), pw::Match::No);
}

TEST(PasswordCheck, OlderFormsMatchAndAskForARewrite) {
    const QString pbkdf2 = pbkdf2Form("old pw", 120000);
    EXPECT_EQ(pw::check(pbkdf2, "old pw"), pw::Match::Outdated);
    EXPECT_EQ(pw::check(pbkdf2, "old pw "), pw::Match::No);
    // The memory matches the current cost but the number of passes is higher, so the password fits
    // while the form still differs from what pw::hash writes.
    const QString stronger = argonForm("abc", crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    ASSERT_FALSE(stronger.isEmpty());
    EXPECT_EQ(pw::check(stronger, "abc"), pw::Match::Outdated) << "another cost is rewritten in ours";
    EXPECT_EQ(pw::check(stronger, "abd"), pw::Match::No);
    EXPECT_EQ(pw::check(QString("old1"), "old1"), pw::Match::Plain);
    EXPECT_EQ(pw::check(QString("old1"), "old1 "), pw::Match::No);
    EXPECT_EQ(pw::check(QString(""), ""), pw::Match::Plain) << "an empty stored password signs in with an empty box";
    // A null QVariant means that no password is stored, which must be kept apart from a stored
    // empty string, the case just above.
    EXPECT_EQ(pw::check(QVariant(), ""), pw::Match::No) << "a missing password never signs in";
    for (pw::Match m : {pw::Match::Outdated, pw::Match::Plain})
        EXPECT_TRUE(pw::needsRehash(m));
    for (pw::Match m : {pw::Match::Hashed, pw::Match::No})
        EXPECT_FALSE(pw::needsRehash(m));
}

// A damaged form, or one of a cost that is no protection or would stall the sign-in, never signs in: not
// with the right password, and not with its own text either.
TEST(PasswordCheck, DamagedFormsAndInsaneCostsNeverSignIn) {
    const QString good = pw::hash("abc");
    QString flipped = good;
    // The third character from the end is changed because the last Base64 character also carries
    // unused bits. The choice between 'A' and 'B' guarantees that the new character differs from
    // the old one.
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
    QString weakTime = good, hugeMemory = good, threads = good;
    weakTime.replace(",t=2,", ",t=1,");
    hugeMemory.replace("m=65536,", "m=4194304,");
    threads.replace(",p=1$", ",p=4$");
    // The forms with tiny memory, 1 or 99999 iterations and the short salt are computed correctly
    // for "abc", so for them the answer No has to come from the limits and not from a hash that
    // differs.
    const struct {
        const char* name;
        QString stored;
    } cases[] = {
        {"hash bytes changed", flipped},
        {"one pass", weakTime},
        {"4 GiB", hugeMemory},
        {"four lanes", threads},
        {"cut short", good.left(good.size() - 10)},
        {"no hash", good.left(good.lastIndexOf('$'))},
        {"argon2i", QString(good).replace("$argon2id$", "$argon2i$")},
        {"tiny memory", argonForm("abc", crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_MIN)},
        {"PBKDF2 with 1 iteration", pbkdf2Form("abc", 1)},
        {"PBKDF2 with 99999 iterations", pbkdf2Form("abc", 99999)},
        {"PBKDF2 with 2^31-1 iterations", QString(pbkdf2Form("abc", 120000)).replace("$120000$", "$2147483647$")},
        {"PBKDF2 with a short salt", pbkdf2Form("abc", 120000, 8)},
        {"PBKDF2 not base64", QStringLiteral("pbkdf2-sha256$120000$!!!$???")},
        {"PBKDF2 fields missing", QStringLiteral("pbkdf2-sha256$x$y$z")},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.stored.isEmpty()) << c.name;
        EXPECT_EQ(pw::check(c.stored, "abc"), pw::Match::No) << c.name;
        // Offers the stored text as its own password. If an unreadable form were treated as a
        // plain password, this would match.
        EXPECT_EQ(pw::check(c.stored, c.stored), pw::Match::No) << c.name;
        // The flipped form is left out because it is still well formed and has the right cost;
        // just its hash bytes are wrong, which isHashed() cannot tell without the password.
        if (c.stored != flipped) {
            EXPECT_FALSE(pw::isHashed(c.stored)) << c.name;
        }
    }
}

TEST(InstallationSettings, KeyIsTwelveLowerCaseLettersAndDigits) {
    const QRegularExpression shape("^[a-z0-9]{12}$");
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString k = kelb::generateDatabaseKey();
        EXPECT_TRUE(shape.match(k).hasMatch()) << k.toStdString();
        seen.insert(k);
    }
    // There are 36^12 possible keys, about 4.7 * 10^18, so a repeat among 50 would point to a
    // broken generator and not to chance.
    EXPECT_EQ(seen.size(), 50);
}

TEST(InstallationSettings, RoundTripWithOwnerOnlyPermissions) {
    QTemporaryDir dir;
    const QString file = dir.filePath("kelb-install.conf");
    // The folder contains a backslash, a space and Chinese characters, which the file format has
    // to bring back unchanged.
    kelb::InstallationSettings s{"abc123def456", QStringLiteral("D:\\hqbak 备份")};
    ASSERT_TRUE(s.save(file));
    const auto perms = QFile::permissions(file);
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther));
    const auto back = kelb::InstallationSettings::load(file);
    EXPECT_EQ(back.databaseKey, s.databaseKey);
    EXPECT_EQ(back.autoBackupFolder, s.autoBackupFolder);
    // A missing file loads as settings with an empty key, while saving into a folder that does not
    // exist reports false.
    EXPECT_TRUE(kelb::InstallationSettings::load(dir.filePath("missing")).databaseKey.isEmpty());
    EXPECT_FALSE(s.save(dir.filePath("no/such/folder/file")));
    // A rewrite of the same size within the same second is read back at once.
    for (const char* key : {"aaaaaaaaaaaa", "bbbbbbbbbbbb", "cccccccccccc"}) {
        // The keys are equally long, so the file size stays the same and a timestamp in whole
        // seconds may too. A load that relied on those two to detect a change would return the
        // previous key.
        s.databaseKey = key;
        ASSERT_TRUE(s.save(file));
        EXPECT_EQ(kelb::InstallationSettings::load(file).databaseKey, key);
    }
}
