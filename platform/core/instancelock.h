#pragma once
// One program per installation: an exclusive lock on a file in the program's folder, held while the
// program runs. The lock belongs to the open file, so the system drops it when its process ends however it
// ends (a killed program leaves the file, never the lock), and no age or process-name guess is needed.
#include <QString>

namespace kelb {

class InstanceLock {
public:
    // The lock of the installation in the program folder (paths::lockFile()).
    InstanceLock();
    explicit InstanceLock(const QString& file);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result { Taken, HeldElsewhere, Failed };
    // Takes the lock without waiting. Taken also when this object holds it already; HeldElsewhere while
    // another open of the file (another program) holds it; Failed when the file cannot be made or opened
    // (errorText() says why).
    Result tryLock();
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    const QString& errorText() const { return m_error; }

private:
    QString m_file;
    QString m_error;
    int m_fd = -1;
};

// What a second start says before it ends.
QString alreadyRunningText();

} // namespace kelb
