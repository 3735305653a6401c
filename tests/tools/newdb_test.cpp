// The kelb-newdb program, run as a process the way an installer runs it.
#include "platform/core/installation.h"
#include "platform/core/instancelock.h"
#include "platform/core/password.h"
#include "platform/db/connection.h"
#include "platform/db/keys.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef KELB_NEWDB_BINARY
#error "KELB_NEWDB_BINARY must name the built kelb-newdb program"
#endif

// Readable failure output for Qt strings (found by argument-dependent lookup).
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Mixes ASCII and Chinese, so that the password's way through the environment or a terminal into
// the stored hash is tested with multi-byte text.
const QString kPassword = QStringLiteral("Tool-初始-77");

// An exit code of -1 stands for a tool that crashed or did not finish in time, so a check for 0 or
// 1 fails in both cases.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

// Runs the tool with stdin not a terminal; env entries with an empty value are removed.
ToolRun runTool(const QString& program, const QMap<QString, QString>& env) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // Settings of the developer's own shell must not reach the tool: an inherited KELB_HOME would
    // have it work on a real folder.
    e.remove("KELB_HOME");
    e.remove("KELB_INITIAL_PASSWORD");
    e.remove("KELB_DATABASE_KEY");
    // An empty value is inserted as it is, leaving the variable set but empty. The tool tells that
    // apart from an unset one, and the blank-password cases below depend on the difference.
    for (auto it = env.begin(); it != env.end(); ++it)
        e.insert(it.key(), it.value());
    QProcess p;
    p.setProcessEnvironment(e);
    // The null device is no terminal and ends at once, so a tool that tried to ask for something
    // could not hang on the answer.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, {});
    // On a timeout the default result with -1 is returned, and the QProcess destructor kills what
    // is still running.
    if (!p.waitForFinished(30000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Hidden files are listed too, so that a check for an untouched folder also notices dot files;
// sorting by name lets the result be compared with a fixed list.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A missing file reads as empty, so two missing files compare equal. Use it for comparisons where
// an earlier step has shown that the file exists.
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
    // Exactly one line on standard output, holding the path of the database, so a calling script
    // has nothing else to sort out.
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts).size(), 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(db)) << r.out.toStdString();

    // The key is read back from the settings file the tool wrote. That it opens the database below
    // shows that the two files belong together.
    const QString key = kelb::InstallationSettings::load(home.filePath("kelb-install.conf")).databaseKey;
    ASSERT_EQ(key.size(), 12);
    // Neither secret may appear on either stream, since an installer may keep both in a log.
    for (const QString& secret : {key, kPassword}) {
        EXPECT_FALSE(r.out.contains(secret));
        EXPECT_FALSE(r.err.contains(secret));
    }
    kelb::db::Connection conn;
    conn.open(db, key);
    // Match::Hashed is asked for by name: a password stored as plain text must not pass, even if
    // it is the right one.
    EXPECT_EQ(kelb::password::check(conn.scalar("select 操作密码 from 操作人员 where 操作人员 = '超级用户'"),
                                    kPassword),
              kelb::password::Match::Hashed);
    EXPECT_EQ(conn.scalar("select count(*) from 操作权限集合表").toInt(), 31);
}

TEST(NewDbTool, RefusesToOverwriteAnExistingDatabase) {
    QTemporaryDir home;
    const QMap<QString, QString> env{{"KELB_HOME", home.path()}, {"KELB_INITIAL_PASSWORD", kPassword}};
    ASSERT_EQ(runTool(kTool, env).exitCode, 0);
    // Both files are read after the first run and compared byte for byte after the second. A new
    // key in the settings file would be as harmful as a new database, because the existing one
    // would no longer open.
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
        // The lock is held by the test process itself, and the inner block decides how long: it is
        // released when the block ends.
        kelb::InstanceLock running(home.filePath("kelb.lock")); // as the program holds it
        ASSERT_EQ(running.tryLock(), kelb::InstanceLock::Result::Taken);
        const ToolRun r = runTool(kTool, env);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("正在此安装上运行")) << r.err.toStdString();
        // Hidden files count as well, so the refusal must come before the data folder or the
        // settings file is made.
        EXPECT_EQ(entries(home.path()), QStringList{"kelb.lock"}) << "nothing else written";
    }
    // Same folder, same environment, lock gone: success now shows that the lock was the reason for
    // the refusal and that the refused run left nothing in the way.
    const ToolRun after = runTool(kTool, env);
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath("data/kelb.vqd")));
}

TEST(NewDbTool, RefusesAMissingOrBlankPasswordAndWritesNothing) {
    // The flag separates a variable that is not set from one set to an empty text. The first has
    // to be answered with the variable's name, because there is no terminal to ask on; the others
    // are told that the password may not be empty.
    struct Case {
        const char* what;
        bool set;
        QString password;
        const char* message;
    };
    for (const Case& c :
         {Case{"no variable and no terminal", false, {}, "KELB_INITIAL_PASSWORD"},
          Case{"empty variable", true, "", "不能为空"}, Case{"blanks only", true, "  ", "不能为空"}}) {
        // A new folder for each case, so that files left by one could not be taken for the work of
        // the next.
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
    // The tool is copied into a temporary folder so that its own folder is one the test may fill
    // and inspect. QFile::copy carries the permissions over, so the copy can be executed.
    ASSERT_TRUE(QFile::copy(kTool, copy));
    // No KELB_HOME is given and runTool removes an inherited one, which leaves the program's
    // location to decide.
    const ToolRun r = runTool(copy, {{"KELB_INITIAL_PASSWORD", kPassword}});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("data/kelb.vqd")));
    EXPECT_TRUE(QFile::exists(folder.filePath("kelb-install.conf")));
}

TEST(NewDbTool, NamesTheOrganisationFromTheSettingOrLeavesItEmpty) {
    // The expected name is the given one without the blanks around it; set to empty and not set at
    // all both lead to an empty name, and neither makes the tool fail.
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
        // The process is set up here rather than through runTool, which leaves KELB_ORG_NAME
        // alone: a value inherited from the shell would spoil the case where it is not set.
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
        // The row is there even when the name is empty, so the empty text read next comes from a
        // row and not from an empty table.
        EXPECT_EQ(conn.scalar("select count(*) from 用户信息").toInt(), 1);
        EXPECT_EQ(conn.scalar("select 用户名称 from 用户信息").toString(), c.expected);
    }
}

// --- the database password ------------------------------------------------------------------------

namespace {

QString settingsKey(const QString& home) {
    return kelb::InstallationSettings::load(home + "/kelb-install.conf").databaseKey;
}

// The tool run by a person at a terminal: stdin, stdout and stderr on a pseudo-terminal, or stdout and
// stderr sent to files (a log) while the person still types at the terminal. Each step waits for a text on
// the terminal and answers it with a line.
struct TerminalRun {
    int exitCode = -1;
    QString terminal, out, err;
};

// Starts the tool as a child on a new pseudo-terminal and plays the person at the other end: wait
// for a text, type a line, go on. A text that does not come ends the typing but not the run; what
// the tool still writes is collected, and the caller judges by the exit code and the transcript.
TerminalRun runOnTerminal(const QMap<QString, QString>& env,
                          const std::vector<std::pair<QString, QString>>& steps,
                          const QString& logFolder = {}) {
    // Variables starting with KELB_ are dropped by prefix, so a question is skipped only when the
    // test itself supplies the answer through env.
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        const std::string name = var.substr(0, var.find('='));
        if (name.rfind("KELB_", 0) != 0) vars.push_back(var);
    }
    for (auto it = env.begin(); it != env.end(); ++it)
        vars.push_back((it.key() + "=" + it.value()).toStdString());
    // These pointers lead into the strings of vars, so vars must be complete by now: adding to it
    // could move the strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    // The texts the child needs are made before the fork, which leaves it little more than system
    // calls between fork and exec.
    const std::string program = kTool.toStdString();
    const std::string outFile = (logFolder + "/out.log").toStdString();
    const std::string errFile = (logFolder + "/err.log").toStdString();

    int master = -1;
    // The child gets the terminal as its controlling terminal and as stdin, stdout and stderr; the
    // parent keeps the master side for reading and typing.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return {};
    if (pid == 0) {
        // Only stdout and stderr are sent to files. Stdin stays on the terminal, so the tool still
        // has a person to talk to.
        if (!logFolder.isEmpty()) {
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
        }
        // execve returns only on failure. The child then leaves with 127 through _exit, which
        // skips the exit handlers and buffers copied from the test process.
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    // The whole transcript is kept and searched by position; it also becomes the terminal text of
    // the result.
    QByteArray seen;
    // Reads what the terminal shows until `text` appears after `from` (or the tool ends, or 30 s pass).
    auto readUntil = [&](const QByteArray& text, qsizetype from) {
        // An empty text never counts as found, so it means reading to the end. Only quiet time is
        // added up: 300 polls of 100 ms without output make the 30 seconds.
        for (int waited = 0; waited < 30000 && (text.isEmpty() || seen.indexOf(text, from) < 0);) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) {
                waited += 100;
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            // On Linux, reading the master fails once the tool's side is closed, so an error here
            // is the normal sign of the end, as is 0.
            if (n <= 0) return false;
            seen.append(buffer, n);
        }
        return text.isEmpty() || seen.indexOf(text, from) >= 0;
    };
    qsizetype from = 0;
    for (const auto& [prompt, answer] : steps) {
        const QByteArray wanted = prompt.toUtf8();
        if (!readUntil(wanted, from)) break;
        // The search goes on behind the text just found. When the same question is asked twice,
        // the second answer therefore waits for the second question.
        from = seen.indexOf(wanted, from) + wanted.size();
        const QByteArray line = answer.toUtf8() + "\n";
        [[maybe_unused]] const ssize_t written = ::write(master, line.constData(), size_t(line.size()));
    }
    // Reading on keeps the tool from blocking on a full terminal buffer and completes the
    // transcript. It comes before the close because closing the master hangs up the terminal under
    // a tool that is still running.
    readUntil({}, 0); // the rest, up to the end
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    TerminalRun run;
    // A tool ended by a signal has no exit code and is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.terminal = QString::fromUtf8(seen);
    // Read after the child has been waited for, when the log files are complete.
    if (!logFolder.isEmpty()) {
        run.out = QString::fromUtf8(bytesOf(logFolder + "/out.log"));
        run.err = QString::fromUtf8(bytesOf(logFolder + "/err.log"));
    }
    return run;
}

// Matched literally against the terminal, so a change of the tool's wording has to be followed
// here.
const QString kKeyQuestion = QStringLiteral("直接按回车则生成新的数据库密码：");
const QString kShownKey = QStringLiteral("本安装的数据库密码：");

} // namespace

TEST(NewDbTool, TakesTheDatabasePasswordOfAnEarlierInstallation) {
    // Installation A, and a backup of its database as the automatic backup writes it.
    QTemporaryDir a;
    ASSERT_EQ(runTool(kTool, {{"KELB_HOME", a.path()}, {"KELB_INITIAL_PASSWORD", kPassword}}).exitCode, 0);
    // The key is random, so the test learns it from A's settings file and hands it to B.
    const QString aKey = settingsKey(a.path());
    const QString backup = a.filePath("kelb261226.vqb");
    ASSERT_TRUE(QFile::copy(a.filePath("data/kelb.vqd"), backup));

    // The stored key has no capitals, so its upper-case form with blanks around it must be trimmed
    // and lowered to match again. B's settings file must hold the stored form in both cases.
    struct Case {
        const char* what;
        QString given;
    } cases[] = {{"as stored", aKey}, {"as written down: capitals and blanks", "  " + aKey.toUpper() + " "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir b;
        const ToolRun r = runTool(
            kTool,
            {{"KELB_HOME", b.path()}, {"KELB_INITIAL_PASSWORD", kPassword}, {"KELB_DATABASE_KEY", c.given}});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(settingsKey(b.path()), aKey);
        EXPECT_TRUE(kelb::db::opensWithKey(b.filePath("data/kelb.vqd"), aKey));
        EXPECT_TRUE(kelb::db::opensWithKey(backup, settingsKey(b.path())))
            << "A's backups open in B as they are";
        // Without a person at a terminal it is not shown; the tool says where to find it.
        EXPECT_FALSE(r.out.contains(aKey));
        EXPECT_FALSE(r.err.contains(aKey));
        // In the second case the key was given in capitals; lowering the output also catches an
        // echo of it as typed.
        EXPECT_FALSE(r.err.toLower().contains(aKey));
        EXPECT_TRUE(r.err.contains("数据备份")) << r.err.toStdString();
        // The settings file holds the key in readable form, so its owner alone may read and write
        // it.
        EXPECT_EQ(kelb::test::modeOf(b.filePath("kelb-install.conf")), 0600u);
    }
    // An empty variable asks nothing of a tool without a terminal: a new random key.
    QTemporaryDir fresh;
    ASSERT_EQ(runTool(kTool, {{"KELB_HOME", fresh.path()},
                              {"KELB_INITIAL_PASSWORD", kPassword},
                              {"KELB_DATABASE_KEY", ""}})
                  .exitCode,
              0);
    // A new key has the usual length and is not A's: the empty variable neither becomes the key
    // itself nor brings back an earlier one.
    EXPECT_EQ(settingsKey(fresh.path()).size(), 12);
    EXPECT_NE(settingsKey(fresh.path()), aKey);
}

TEST(NewDbTool, RefusesAMalformedDatabasePasswordBeforeWritingAnything) {
    // Each breaks the form in its own way: 3 characters, 13 characters, then four of the right
    // length 12 with a character that is not allowed, namely a hyphen, a blank inside, Chinese
    // text and a quote. The inner blank shows that blanks are removed at the ends only.
    for (const QString& given :
         {QStringLiteral("abc"), QStringLiteral("abcdefgh12345"), QStringLiteral("abcd-fgh1234"),
          QStringLiteral("abcd fgh1234"), QStringLiteral("密码密码密码密码密码密码"),
          QStringLiteral("abcdefgh123'")}) {
        SCOPED_TRACE(given.toStdString());
        QTemporaryDir home;
        const ToolRun r = runTool(
            kTool,
            {{"KELB_HOME", home.path()}, {"KELB_INITIAL_PASSWORD", kPassword}, {"KELB_DATABASE_KEY", given}});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("格式不对")) << r.err.toStdString();
        EXPECT_TRUE(entries(home.path()).isEmpty()) << entries(home.path()).join(',').toStdString();
    }
}

TEST(NewDbTool, RefusesAGivenPasswordThatDiffersFromTheOneInTheSettingsFile) {
    QTemporaryDir home;
    kelb::InstallationSettings s;
    // A settings file without a database, as when the database is still to be made. Both keys in
    // this test are well formed with 12 characters, so the refusal can come only from their
    // difference.
    s.databaseKey = "keptkey12345";
    s.autoBackupFolder = home.filePath("hqbak");
    ASSERT_TRUE(s.save(home.filePath("kelb-install.conf")));
    const QByteArray before = bytesOf(home.filePath("kelb-install.conf"));
    const ToolRun r = runTool(kTool, {{"KELB_HOME", home.path()},
                                      {"KELB_INITIAL_PASSWORD", kPassword},
                                      {"KELB_DATABASE_KEY", "otherkey1234"}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("已有另一个数据库密码")) << r.err.toStdString();
    EXPECT_EQ(bytesOf(home.filePath("kelb-install.conf")), before);
    // No data folder appears beside the settings file, so the keys are compared before anything is
    // written.
    EXPECT_EQ(entries(home.path()), QStringList{"kelb-install.conf"});
    // The same one is simply used.
    const ToolRun same = runTool(kTool, {{"KELB_HOME", home.path()},
                                         {"KELB_INITIAL_PASSWORD", kPassword},
                                         {"KELB_DATABASE_KEY", "keptkey12345"}});
    ASSERT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_TRUE(kelb::db::opensWithKey(home.filePath("data/kelb.vqd"), "keptkey12345"));
}

TEST(NewDbTool, AtATerminalAsksForAnEarlierPasswordAndShowsTheOneItUsesOnce) {
    const QString earlier = QStringLiteral("a1b2c3d4e5f6");
    // The number of questions equals the number of answers: the six characters a1b2c3 are turned
    // down and the question returns, while an empty answer is accepted at once.
    struct Case {
        const char* what;
        std::vector<QString> keyAnswers; // the answers to the key question, in turn
        QString expectedKey;             // empty: a new random one
        int questions;
    } cases[] = {
        {"an empty answer makes a new one", {""}, {}, 1},
        {"an earlier one, after a malformed try", {"a1b2c3", earlier}, earlier, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        // The steps follow the order in which the tool asks; one out of turn would wait for a text
        // that does not come and leave the later ones untyped.
        std::vector<std::pair<QString, QString>> steps;
        for (const QString& answer : c.keyAnswers)
            steps.push_back({kKeyQuestion, answer});
        steps.push_back({QStringLiteral("超级用户的初始密码："), kPassword});
        steps.push_back({QStringLiteral("再次输入初始密码："), kPassword});
        steps.push_back({QStringLiteral("使用单位名称"), QStringLiteral("澄岭社区门诊部")});
        // Only the folder is given through the environment, so the key, the initial password and
        // the name must all be asked for.
        const TerminalRun r = runOnTerminal({{"KELB_HOME", home.path()}}, steps);
        ASSERT_EQ(r.exitCode, 0) << r.terminal.toStdString();
        const QString key = settingsKey(home.path());
        ASSERT_EQ(key.size(), 12);
        if (!c.expectedKey.isEmpty()) {
            EXPECT_EQ(key, c.expectedKey);
        }
        EXPECT_EQ(r.terminal.count(kKeyQuestion), c.questions);
        EXPECT_TRUE(kelb::db::opensWithKey(home.filePath("data/kelb.vqd"), key));
        // Shown once, with the advice to keep it apart from the backups; the super user's password never.
        EXPECT_EQ(r.terminal.count(kShownKey + key), 1) << r.terminal.toStdString();
        for (const char* advice : {"抄写", "与备份分开", "每一个备份"})
            EXPECT_TRUE(r.terminal.contains(QString::fromUtf8(advice))) << advice;
        // The terminal echoes typed characters into the transcript unless the tool turns that off,
        // so the password would show up here if it did not.
        EXPECT_FALSE(r.terminal.contains(kPassword)) << "the initial password is typed without echo";
    }
}

TEST(NewDbTool, ShowsThePasswordOnTheTerminalOnlyNeverInTheOutputsLog) {
    QTemporaryDir home, logs;
    // The environment answers everything, hence no steps: the terminal is there to be written to.
    // Stdout and stderr go to files in a folder of their own, apart from the installation.
    const TerminalRun r = runOnTerminal({{"KELB_HOME", home.path()},
                                         {"KELB_INITIAL_PASSWORD", kPassword},
                                         {"KELB_ORG_NAME", "诊所"},
                                         {"KELB_DATABASE_KEY", "a1b2c3d4e5f6"}},
                                        {}, logs.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Both output streams lead to files, so the key can reach this transcript only if the tool
    // writes to the terminal itself.
    EXPECT_TRUE(r.terminal.contains(kShownKey + "a1b2c3d4e5f6")) << r.terminal.toStdString();
    EXPECT_TRUE(r.out.contains(home.filePath("data/kelb.vqd"))) << r.out.toStdString();
    for (const QString& log : {r.out, r.err})
        EXPECT_FALSE(log.contains("a1b2c3d4e5f6")) << log.toStdString();
}
