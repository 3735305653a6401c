// kelb-newdb: sets up a new installation (settings with a random database key, data/kelb.vqd with every
// table and the seed rows) in the program folder (KELB_HOME or the executable's folder). The initial
// password of 超级用户 comes from KELB_INITIAL_PASSWORD or is asked twice on the terminal; neither it nor the
// key is ever printed. The organisation's name (shown in the caption and on prints; may be left empty) comes
// from KELB_ORG_NAME or is asked on the terminal.
#include "platform/core/instancelock.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "schema/newdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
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

// The organisation's name: KELB_ORG_NAME when set (also empty), else asked on a terminal, else empty.
std::optional<QString> orgName() {
    if (qEnvironmentVariableIsSet("KELB_ORG_NAME")) return qEnvironmentVariable("KELB_ORG_NAME");
    if (!::isatty(STDIN_FILENO)) return QString();
    const QString prompt = QStringLiteral("使用单位名称（可留空，以后在“用户信息”中修改）：");
    std::fputs(prompt.toUtf8().constData(), stderr);
    std::fflush(stderr);
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return QString::fromLocal8Bit(line.c_str()).trimmed();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
            kelb::schema::createInstallation(kelb::paths::programFolder(), *password, *organisation);
        say(stdout, QStringLiteral("已创建数据库：%1").arg(result.databaseFile));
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
