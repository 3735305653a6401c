// The kelb-newdb program, run as a process the way an installer runs it.
#include "platform/core/installation.h"
#include "platform/core/instancelock.h"
#include "platform/core/password.h"
#include "platform/db/connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifndef KELB_NEWDB_BINARY
#error "KELB_NEWDB_BINARY must name the built kelb-newdb program"
#endif

// Readable failure output for Qt strings (found by argument-dependent lookup).
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kPassword = QStringLiteral("Tool-初始-77");

struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// Runs the tool with stdin not a terminal; env entries with an empty value are removed.
ToolRun runTool(const QString& program, const QMap<QString, QString>& env) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("KELB_HOME");
    e.remove("KELB_INITIAL_PASSWORD");
    for (auto it = env.begin(); it != env.end(); ++it)
        e.insert(it.key(), it.value());
    QProcess p;
    p.setProcessEnvironment(e);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, {});
    if (!p.waitForFinished(30000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kTool = QStringLiteral(KELB_NEWDB_BINARY);

} // namespace

TEST(NewDbTool, CreatesTheInstallationAndNamesTheFileOnly) {
    QTemporaryDir home;
    const ToolRun r = runTool(kTool, {{"KELB_HOME", home.path()}, {"KELB_INITIAL_PASSWORD", kPassword}});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString db = home.filePath("data/kelb.vqd");
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts).size(), 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(db)) << r.out.toStdString();

    const QString key = kelb::InstallationSettings::load(home.filePath("kelb-install.conf")).databaseKey;
    ASSERT_EQ(key.size(), 12);
    for (const QString& secret : {key, kPassword}) {
        EXPECT_FALSE(r.out.contains(secret));
        EXPECT_FALSE(r.err.contains(secret));
    }
    kelb::db::Connection conn;
    conn.open(db, key);
    EXPECT_EQ(kelb::password::check(conn.scalar("select 操作密码 from 操作人员 where 操作人员 = '超级用户'"),
                                    kPassword),
              kelb::password::Match::Hashed);
    EXPECT_EQ(conn.scalar("select count(*) from 操作权限集合表").toInt(), 31);
}

TEST(NewDbTool, RefusesToOverwriteAnExistingDatabase) {
    QTemporaryDir home;
    const QMap<QString, QString> env{{"KELB_HOME", home.path()}, {"KELB_INITIAL_PASSWORD", kPassword}};
    ASSERT_EQ(runTool(kTool, env).exitCode, 0);
    const QByteArray db = bytesOf(home.filePath("data/kelb.vqd"));
    const QByteArray settings = bytesOf(home.filePath("kelb-install.conf"));
    const ToolRun again = runTool(kTool, env);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("已存在")) << again.err.toStdString();
    EXPECT_EQ(bytesOf(home.filePath("data/kelb.vqd")), db);
    EXPECT_EQ(bytesOf(home.filePath("kelb-install.conf")), settings);
}

TEST(NewDbTool, RefusesWhileAProgramRunsOnTheInstallation) {
    QTemporaryDir home;
    const QMap<QString, QString> env{{"KELB_HOME", home.path()}, {"KELB_INITIAL_PASSWORD", kPassword}};
    {
        kelb::InstanceLock running(home.filePath("kelb.lock")); // as the program holds it
        ASSERT_EQ(running.tryLock(), kelb::InstanceLock::Result::Taken);
        const ToolRun r = runTool(kTool, env);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("正在此安装上运行")) << r.err.toStdString();
        EXPECT_EQ(entries(home.path()), QStringList{"kelb.lock"}) << "nothing else written";
    }
    const ToolRun after = runTool(kTool, env);
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath("data/kelb.vqd")));
}

TEST(NewDbTool, RefusesAMissingOrBlankPasswordAndWritesNothing) {
    struct Case {
        const char* what;
        bool set;
        QString password;
        const char* message;
    };
    for (const Case& c :
         {Case{"no variable and no terminal", false, {}, "KELB_INITIAL_PASSWORD"},
          Case{"empty variable", true, "", "不能为空"}, Case{"blanks only", true, "  ", "不能为空"}}) {
        QTemporaryDir home;
        QMap<QString, QString> env{{"KELB_HOME", home.path()}};
        if (c.set) env.insert("KELB_INITIAL_PASSWORD", c.password);
        const ToolRun r = runTool(kTool, env);
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_TRUE(r.err.contains(c.message)) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(entries(home.path()).isEmpty()) << c.what;
    }
}

TEST(NewDbTool, WithoutKelbHomeUsesTheProgramsOwnFolder) {
    QTemporaryDir folder;
    const QString copy = folder.filePath("kelb-newdb");
    ASSERT_TRUE(QFile::copy(kTool, copy));
    const ToolRun r = runTool(copy, {{"KELB_INITIAL_PASSWORD", kPassword}});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("data/kelb.vqd")));
    EXPECT_TRUE(QFile::exists(folder.filePath("kelb-install.conf")));
}

TEST(NewDbTool, NamesTheOrganisationFromTheSettingOrLeavesItEmpty) {
    struct Case {
        const char* label;
        QMap<QString, QString> env;
        QString expected;
    } cases[] = {
        {"named", {{"KELB_ORG_NAME", QStringLiteral("  澄岭社区门诊部 ")}}, QStringLiteral("澄岭社区门诊部")},
        {"left empty", {{"KELB_ORG_NAME", QString()}}, QString()},
        {"not set, no terminal to ask on", {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir home;
        QMap<QString, QString> env = c.env;
        env.insert("KELB_HOME", home.path());
        env.insert("KELB_INITIAL_PASSWORD", kPassword);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove("KELB_ORG_NAME");
        e.remove("KELB_HOME");
        e.remove("KELB_INITIAL_PASSWORD");
        for (auto it = env.begin(); it != env.end(); ++it)
            e.insert(it.key(), it.value()); // an empty value stays set: the name is left empty on purpose
        QProcess p;
        p.setProcessEnvironment(e);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(kTool, {});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString key = kelb::InstallationSettings::load(home.filePath("kelb-install.conf")).databaseKey;
        kelb::db::Connection conn;
        conn.open(home.filePath("data/kelb.vqd"), key);
        EXPECT_EQ(conn.scalar("select count(*) from 用户信息").toInt(), 1);
        EXPECT_EQ(conn.scalar("select 用户名称 from 用户信息").toString(), c.expected);
    }
}
