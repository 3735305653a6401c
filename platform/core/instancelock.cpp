#include "platform/core/instancelock.h"

#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kelb {

InstanceLock::InstanceLock() : InstanceLock(paths::lockFile()) {}

InstanceLock::InstanceLock(const QString& file) : m_file(file) {}

InstanceLock::~InstanceLock() {
    unlock();
}

InstanceLock::Result InstanceLock::tryLock() {
    if (m_fd >= 0) return Result::Taken;
    // Close-on-exec: a program started from ours (a browser for a link) must not keep the lock alive.
    const int fd =
        ::open(QFile::encodeName(m_file).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::HeldElsewhere;
        m_error = QString::fromLocal8Bit(std::strerror(err));
        return Result::Failed;
    }
    // The holder's process number, for whoever looks at the file; the lock itself does not depend on it.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
    }
    m_fd = fd;
    return Result::Taken;
}

void InstanceLock::unlock() {
    if (m_fd < 0) return;
    // The file stays: removing it could let a third start lock a new file while a second still waits on
    // the old one.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

QString alreadyRunningText() {
    return QStringLiteral("本系统已经在运行，同一安装不能同时运行两个程序。请使用已打开的程序窗口。");
}

} // namespace kelb
