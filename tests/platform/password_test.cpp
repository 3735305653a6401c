#include "platform/core/installation.h"
#include "platform/core/password.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pw = kelb::password;

TEST(PasswordHash, StoredFormCarriesSchemeCountSaltAndKey) {
    const QString stored = pw::hash(QStringLiteral("秘密 pass"));
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$"));
    const QStringList parts = stored.split('$');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_GE(parts[1].toInt(), 100000);
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
    EXPECT_LE(stored.size(), 100);
    EXPECT_FALSE(stored.contains(QStringLiteral("秘密")));
    EXPECT_NE(stored, pw::hash(QStringLiteral("秘密 pass"))) << "every hash takes a fresh salt";
    EXPECT_TRUE(pw::isHashed(stored));
}

TEST(PasswordCheck, ComparesExactlyAsTyped) {
    const QString stored = pw::hash("abc");
    EXPECT_EQ(pw::check(stored, "abc"), pw::Match::Hashed);
    EXPECT_EQ(pw::check(stored, " abc"), pw::Match::No);
    EXPECT_EQ(pw::check(stored, "ABC"), pw::Match::No);
    EXPECT_EQ(pw::check(stored, ""), pw::Match::No);
}

TEST(PasswordCheck, PlainTextAndMissingValues) {
    EXPECT_EQ(pw::check(QString("old1"), "old1"), pw::Match::Plain);
    EXPECT_EQ(pw::check(QString("old1"), "old1 "), pw::Match::No);
    EXPECT_EQ(pw::check(QString(""), ""), pw::Match::Plain) << "an empty stored password signs in with an empty box";
    EXPECT_EQ(pw::check(QVariant(), ""), pw::Match::No) << "a missing password never signs in";
    // A damaged hash is not a plain password that happens to equal its own text.
    EXPECT_EQ(pw::check(QString("pbkdf2-sha256$x$y$z"), "pbkdf2-sha256$x$y$z"), pw::Match::Plain);
    EXPECT_FALSE(pw::isHashed("pbkdf2-sha256$x$y$z"));
}

TEST(InstallationSettings, KeyIsTwelveLowerCaseLettersAndDigits) {
    const QRegularExpression shape("^[a-z0-9]{12}$");
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString k = kelb::generateDatabaseKey();
        EXPECT_TRUE(shape.match(k).hasMatch()) << k.toStdString();
        seen.insert(k);
    }
    EXPECT_EQ(seen.size(), 50);
}

TEST(InstallationSettings, RoundTripWithOwnerOnlyPermissions) {
    QTemporaryDir dir;
    const QString file = dir.filePath("kelb-install.conf");
    kelb::InstallationSettings s{"abc123def456", QStringLiteral("D:\\hqbak 备份")};
    ASSERT_TRUE(s.save(file));
    const auto perms = QFile::permissions(file);
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther));
    const auto back = kelb::InstallationSettings::load(file);
    EXPECT_EQ(back.databaseKey, s.databaseKey);
    EXPECT_EQ(back.autoBackupFolder, s.autoBackupFolder);
    EXPECT_TRUE(kelb::InstallationSettings::load(dir.filePath("missing")).databaseKey.isEmpty());
    EXPECT_FALSE(s.save(dir.filePath("no/such/folder/file")));
    // A rewrite of the same size within the same second is read back at once.
    for (const char* key : {"aaaaaaaaaaaa", "bbbbbbbbbbbb", "cccccccccccc"}) {
        s.databaseKey = key;
        ASSERT_TRUE(s.save(file));
        EXPECT_EQ(kelb::InstallationSettings::load(file).databaseKey, key);
    }
}
