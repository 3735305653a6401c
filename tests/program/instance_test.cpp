// One program per installation: a second start ends before it opens the database, and a program that was
// killed does not keep the next one out.
#include "platform/core/instancelock.h"
#include "tests/program/drive.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

using namespace kelb;

namespace {

const QString kProgram = QStringLiteral(KELB_PROGRAM_BINARY);

class InstanceTest : public test::ProgramTest {
protected:
    // The program started as a process of its own on this installation; returns once it holds the lock
    // (its process number is in the lock file).
    void startFirstProgram() {
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(kProgram, {});
        ASSERT_TRUE(first.waitForStarted(10000));
        const QByteArray pid = QByteArray::number(first.processId());
        QElapsedTimer t;
        t.start();
        while (lockHolder() != pid) {
            ASSERT_LT(t.elapsed(), 30000) << "the first program never took the lock";
            ASSERT_EQ(first.state(), QProcess::Running) << "the first program ended";
            QThread::msleep(20);
        }
    }
    QByteArray lockHolder() const {
        QFile f(paths::lockFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(10000);
        }
        test::ProgramTest::TearDown();
    }
    QProcess first;
};

TEST_F(InstanceTest, ASecondStartSaysTheProgramRunsAndEndsBeforeOpeningTheDatabase) {
    startFirstProgram();
    EXPECT_FALSE(program.start());
    EXPECT_EQ(prompts.texts(), QStringList{alreadyRunningText()});
    EXPECT_EQ(program.dataModule(), nullptr) << "no data module, no connection";
    EXPECT_EQ(program.login(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    EXPECT_EQ(first.state(), QProcess::Running) << "the first program goes on";
}

TEST_F(InstanceTest, AKilledProgramsLockFileDoesNotBlockTheNextStart) {
    startFirstProgram();
    const QByteArray killed = lockHolder();
    first.kill(); // SIGKILL: nothing of the program's own clean-up runs
    ASSERT_TRUE(first.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(paths::lockFile()));
    ASSERT_EQ(lockHolder(), killed) << "the file is left as the killed program had it";
    ASSERT_TRUE(program.start()) << prompts.last().toStdString();
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(program.login()->isVisible());
    EXPECT_EQ(lockHolder(), QByteArray::number(QCoreApplication::applicationPid()));
}

TEST_F(InstanceTest, TheLockIsHeldWhileTheProgramRunsAndLetGoWhenItEnds) {
    auto running = std::make_unique<Program>(*qApp);
    ASSERT_TRUE(running->start());
    {
        InstanceLock other;
        EXPECT_EQ(other.tryLock(), InstanceLock::Result::HeldElsewhere);
    }
    running.reset();
    InstanceLock after;
    EXPECT_EQ(after.tryLock(), InstanceLock::Result::Taken);
}

} // namespace
