#include "platform/db/connection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kelb::db::Connection;
using kelb::db::DbError;

namespace {
struct ConnFixture : ::testing::Test {
    QTemporaryDir dir;
    QString file = dir.filePath("t.vqd");
    Connection conn;
    void SetUp() override {
        conn.create(file, "k3y");
        conn.exec("create table t (id integer primary key, name text, amount real)");
    }
};
} // namespace

TEST_F(ConnFixture, WrongKeyAndForeignFilesFailWithTheEngineText) {
    conn.exec("insert into t (name) values ('a')");
    conn.close();
    Connection other;
    try {
        other.open(file, "wrong");
        FAIL() << "a wrong key must not open";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_FALSE(other.isOpen());
    }
    EXPECT_THROW(other.open(dir.filePath("missing.vqd"), "k3y"), DbError);
    QFile junk(dir.filePath("junk.vqd"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(other.open(junk.fileName(), "k3y"), DbError);
    other.open(file, "k3y");
    EXPECT_EQ(other.scalar("select count(*) from t").toInt(), 1);
}

TEST_F(ConnFixture, FileIsEncrypted) {
    conn.exec("insert into t (name) values (:n)", {{"n", "PLAINMARKER"}});
    conn.close();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("PLAINMARKER"));
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
}

TEST_F(ConnFixture, ParametersBindTypedValuesAndMissingOnesAreRefused) {
    conn.exec("insert into t (name, amount) values (:n, :a)", {{"n", QStringLiteral("药'品 [x] %")}, {"a", 2.5}});
    EXPECT_EQ(conn.scalar("select name from t where amount = :a", {{"a", 2.5}}).toString(),
              QStringLiteral("药'品 [x] %"));
    EXPECT_THROW(conn.exec("insert into t (name) values (:n)", {}), DbError);
    EXPECT_FALSE(conn.scalar("select name from t where id = -1").isValid());
    conn.exec("insert into t (name) values (:n)", {{"n", QVariant()}});
    EXPECT_TRUE(conn.scalar("select name from t where id = :id", {{"id", conn.lastInsertId()}}).isNull());
}

TEST_F(ConnFixture, FailedTransactionLeavesNothing) {
    EXPECT_THROW(conn.transaction([&] {
        conn.exec("insert into t (name) values ('one')");
        conn.exec("insert into nowhere values (1)");
    }),
                 DbError);
    EXPECT_EQ(conn.scalar("select count(*) from t").toInt(), 0);
    EXPECT_FALSE(conn.inTransaction());
    // Nested: the inner failure rolls back only the inner part when the outer catches it.
    conn.transaction([&] {
        conn.exec("insert into t (name) values ('outer')");
        try {
            conn.transaction([&] {
                conn.exec("insert into t (name) values ('inner')");
                throw std::runtime_error("inner fails");
            });
        } catch (const std::runtime_error&) {
        }
    });
    EXPECT_EQ(conn.scalar("select group_concat(name) from t").toString(), "outer");
}

TEST_F(ConnFixture, CopiesAreConsistentAndKeepTheKey) {
    for (int i = 0; i < 200; ++i) conn.exec("insert into t (name) values (:n)", {{"n", QString::number(i)}});
    conn.exec("delete from t where id > 10");
    const QString copy = dir.filePath("copy.vqb"), compacted = dir.filePath("compact.vqd");
    conn.copyTo(copy, false);
    conn.copyTo(compacted, true);
    EXPECT_FALSE(QFile::exists(copy + ".part"));
    for (const QString& f : {copy, compacted}) {
        Connection c;
        c.open(f, "k3y");
        EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 10) << f.toStdString();
        EXPECT_THROW(Connection().open(f, "other"), DbError);
    }
    EXPECT_LE(QFile(compacted).size(), QFile(file).size());
    EXPECT_THROW(conn.copyTo(dir.filePath("no/such/dir/x.vqb"), false), DbError);
    EXPECT_THROW(conn.transaction([&] { conn.copyTo(dir.filePath("x.vqb"), false); }), DbError);
}
