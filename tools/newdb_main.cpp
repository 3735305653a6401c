// kelb-newdb: sets up a new installation (settings with the database key, data/kelb.vqd with every table
// and the seed rows) in the program folder (KELB_HOME or the executable's folder). The database key (the
// database password that opens every backup) is that of an earlier installation when one is given in
// KELB_DATABASE_KEY or typed at the question on the terminal, else the key of a settings file already in
// the folder, else a new random one. It is shown once, on the terminal itself (never on the output streams,
// which may go to a log). The initial password of 超级用户 comes from KELB_INITIAL_PASSWORD or is asked twice
// on the terminal and is never printed. The organisation's name (shown in the caption and on prints; may
// be left empty) comes from KELB_ORG_NAME or is asked on the terminal.
#include "platform/core/installation.h"
#include "platform/core/instancelock.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "schema/newdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

void say(FILE* out, const QString& text) {
    std::fputs((text + '\n').toUtf8().constData(), out);
    std::fflush(out);
}

// One line from the terminal with echo switched off; nullopt at end of input.
std::optional<QString> askHidden(const QString& prompt) {
    std::fputs(prompt.toUtf8().constData(), stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string line;
    const bool ok = bool(std::getline(std::cin, line));
    if (terminal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
    if (!ok) return std::nullopt;
    return QString::fromLocal8Bit(line.c_str());
}

std::optional<QString> initialPassword() {
    if (qEnvironmentVariableIsSet("KELB_INITIAL_PASSWORD"))
        return qEnvironmentVariable("KELB_INITIAL_PASSWORD");
    if (!::isatty(STDIN_FILENO)) {
        say(stderr,
            QStringLiteral(
                "没有可输入密码的终端：请在环境变量 KELB_INITIAL_PASSWORD 中给出超级用户的初始密码。"));
        return std::nullopt;
    }
    const auto first = askHidden(QStringLiteral("超级用户的初始密码："));
    if (!first) return std::nullopt;
    const auto second = askHidden(QStringLiteral("再次输入初始密码："));
    if (!second) return std::nullopt;
    if (first->trimmed() != second->trimmed()) {
        say(stderr, QStringLiteral("两次密码不同，没有创建数据库。"));
        return std::nullopt;
    }
    return first;
}

// One visible line from the terminal; nullopt at end of input.
std::optional<QString> askLine(const QString& prompt) {
    std::fputs(prompt.toUtf8().constData(), stderr);
    std::fflush(stderr);
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return QString::fromLocal8Bit(line.c_str()).trimmed();
}

const QString kMalformedKey = QStringLiteral("数据库密码的格式不对：应是12位小写字母和数字。");

// The key of an earlier installation to reuse: KELB_DATABASE_KEY when set, else asked on a terminal (an
// empty answer, like no terminal, gives an empty key: the settings file's own or a new random one).
// nullopt when the given key is malformed or the input ended.
std::optional<QString> reusedKey(const QString& settingsFile) {
    const QString fromEnvironment = qEnvironmentVariable("KELB_DATABASE_KEY");
    if (!fromEnvironment.isEmpty()) {
        const QString key = kelb::normalizedDatabaseKey(fromEnvironment);
        if (key.isEmpty()) {
            say(stderr, kMalformedKey + QStringLiteral("（KELB_DATABASE_KEY）没有创建数据库。"));
            return std::nullopt;
        }
        return key;
    }
    if (!::isatty(STDIN_FILENO)) return QString();
    if (!kelb::InstallationSettings::load(settingsFile).databaseKey.isEmpty()) {
        say(stderr, QStringLiteral("沿用程序文件夹中安装设置文件里的数据库密码。"));
        return QString();
    }
    for (;;) {
        const auto answer =
            askLine(QStringLiteral("如果要沿用原来安装的数据库密码（用它才能打开原来的备份），请输入它；\n"
                                   "直接按回车则生成新的数据库密码："));
        if (!answer) return std::nullopt;
        if (answer->isEmpty()) return QString();
        const QString key = kelb::normalizedDatabaseKey(*answer);
        if (!key.isEmpty()) return key;
        say(stderr, kMalformedKey);
    }
}

// Shows the key once, on the controlling terminal, with the advice to keep it. Without a person at a
// terminal it is not shown at all: it stays in the settings file, and 超级用户 can look it up in the program.
void showKey(const QString& key) {
    const int tty = ::isatty(STDIN_FILENO) ? ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
    if (tty < 0) {
        say(stderr,
            QStringLiteral("数据库密码保存在安装设置文件中，这里没有显示：请以超级用户登录，在“数据备份”"
                           "窗口中点“数据库密码”查看，抄下后与备份分开保管。"));
        return;
    }
    const QByteArray text =
        QStringLiteral("\n本安装的数据库密码：%1\n"
                       "请把它抄写下来，与备份分开妥善保管：它能打开本安装的每一个备份（自动备份也一样），"
                       "电脑损坏或换用新电脑时，要用它和备份文件恢复数据。\n"
                       "以后只有超级用户在“数据备份”窗口中再次输入自己的密码后才能再看到它。\n\n")
            .arg(key)
            .toUtf8();
    [[maybe_unused]] const ssize_t written = ::write(tty, text.constData(), size_t(text.size()));
    ::close(tty);
}

// The organisation's name: KELB_ORG_NAME when set (also empty), else asked on a terminal, else empty.
std::optional<QString> orgName() {
    if (qEnvironmentVariableIsSet("KELB_ORG_NAME")) return qEnvironmentVariable("KELB_ORG_NAME");
    if (!::isatty(STDIN_FILENO)) return QString();
    return askLine(QStringLiteral("使用单位名称（可留空，以后在“用户信息”中修改）："));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<QString> key = reusedKey(kelb::paths::installationFile());
    if (!key) return 1;
    const std::optional<QString> password = initialPassword();
    if (!password) return 1;
    if (password->trimmed().isEmpty()) {
        say(stderr, QStringLiteral("超级用户的初始密码不能为空，没有创建数据库。"));
        return 1;
    }
    const std::optional<QString> organisation = orgName();
    if (!organisation) return 1;
    // The program's own lock: no new database while a program runs on this installation. A folder where
    // the lock cannot be made is left to the creation below to report.
    kelb::InstanceLock lock;
    const bool hadLockFile = QFileInfo::exists(kelb::paths::lockFile());
    if (lock.tryLock() == kelb::InstanceLock::Result::HeldElsewhere) {
        say(stderr, QStringLiteral("本系统正在此安装上运行，请先退出程序再建立数据库。没有创建数据库。"));
        return 1;
    }
    // A failed run leaves the folder as it found it.
    const auto dropLockFile = [&] {
        if (!lock.isLocked() || hadLockFile) return;
        QFile::remove(kelb::paths::lockFile());
        lock.unlock();
    };
    try {
        const auto result =
            kelb::schema::createInstallation(kelb::paths::programFolder(), *password, *organisation, *key);
        say(stdout, QStringLiteral("已创建数据库：%1").arg(result.databaseFile));
        showKey(result.databaseKey);
        return 0;
    } catch (const kelb::db::DbError& e) {
        dropLockFile();
        say(stderr, e.message());
        return 1;
    } catch (const std::exception& e) {
        dropLockFile();
        say(stderr, QStringLiteral("没有创建数据库：%1").arg(QString::fromLocal8Bit(e.what())));
        return 1;
    }
}
