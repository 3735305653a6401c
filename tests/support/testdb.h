#pragma once
// A fresh installation per test: a temporary program folder (KELB_HOME), a new database made by the same
// code as kelb-newdb, the data module open on it, and an operator signed in.
#include "app/shell/kelbdm.h"
#include "tests/support/scripts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace kelb::test {

inline const QString kInitialPassword = QStringLiteral("init-pass");

// The permission bits of a file or folder (0 when it is missing), e.g. 0600.
inline unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// Sets the process umask for the lifetime of the object: files made meanwhile show whether their mode is
// chosen by the program or left to the umask.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};

class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    const QString& folder() const { return m_folder; }
    TkelbDMForm& dm() { return m_dm; }
    db::Connection& conn() { return m_dm.mainADOC; }

    void signIn(const QString& operatorName);
    // Another connection to the same file with the installation's key, as a second program would open it.
    std::unique_ptr<db::Connection> openAnother();

    // Inserts one row; the column names are checked against the schema so a typo fails loudly.
    qint64 insert(const QString& table, const QVariantMap& values);
    int count(const QString& table);
    QVariant scalar(const QString& sql, const db::Params& params = {}) { return conn().scalar(sql, params); }

    // Builders of common fixtures.
    void addOperator(const QString& name, const QString& password, const QStringList& deniedFunctions = {});
    void addWarehouse(const QString& name);
    void addGoods(const QString& code, const QString& name, const QVariantMap& more = {});
    void addBatch(const QString& code, const QString& batch, const QString& warehouse, const QString& expiry,
                  double quantity, const QVariantMap& more = {});

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QByteArray m_oldHome;
    TkelbDMForm m_dm;
};

// A race of two programs on one file: runs otherSave on a second connection inside a transaction that stays
// open (uncommitted) for a moment after it, and meanwhile mySave on this one, so that what mySave could read
// before its own transaction is already out of date when it writes.
void RaceAgainst(TestDatabase& db, const std::function<void(db::Connection&)>& otherSave,
                 const std::function<void()>& mySave);

// Base fixture: database, prompts and modal windows scripted, 超级用户 signed in.
class ShellTest : public ::testing::Test {
protected:
    TestDatabase db;
    PromptScript prompts;
    ModalScript modals;
};

} // namespace kelb::test
