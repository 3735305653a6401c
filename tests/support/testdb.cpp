/*
 * Builds a throwaway installation in a temporary folder, opens the data module on it and undoes
 * both afterwards. KELB_HOME has to point at the folder before anything is created or opened, and
 * the destructor resets the process-wide state the fixture touched: module pointer, clock, session
 * and variable. The row builders go through insert(), which checks names against the schema and
 * writes on the module's own connection. RaceAgainst adds a second connection to the same file and
 * holds its transaction open on another thread while the caller saves.
 */
#include "tests/support/testdb.h"

#include "app/shell/session.h"
#include "platform/core/clock.h"
#include "platform/core/installation.h"
#include "platform/core/password.h"
#include "platform/core/paths.h"
#include "schema/catalogue.h"
#include "schema/newdb.h"
#include "schema/tables.h"

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace kelb::test {

TestDatabase::TestDatabase() {
    if (!m_dir.isValid()) throw std::runtime_error("no temporary folder");
    m_folder = m_dir.path();
    // Read before it is overwritten, for the destructor to put back. An unset variable and an
    // empty one both read as empty here, and both end up unset.
    m_oldHome = qgetenv("KELB_HOME");
    qputenv("KELB_HOME", m_folder.toLocal8Bit());
    schema::createInstallation(m_folder, kInitialPassword);
    m_dm.openDatabase();
    setKelbDM(&m_dm);
    signIn(kSuperUser);
}

TestDatabase::~TestDatabase() {
    // Cleared before the database closes, so that nothing reaches a closed module through the
    // global pointer.
    setKelbDM(nullptr);
    m_dm.closeDatabase();
    clock::setFixedNow(std::nullopt);
    session() = Session{};
    if (m_oldHome.isEmpty())
        qunsetenv("KELB_HOME");
    else
        qputenv("KELB_HOME", m_oldHome);
}

void TestDatabase::signIn(const QString& operatorName) {
    session().OperatorName = operatorName;
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() {
    auto other = std::make_unique<db::Connection>();
    other->open(paths::databaseFile(), InstallationSettings::load(paths::installationFile()).databaseKey);
    return other;
}

qint64 TestDatabase::insert(const QString& table, const QVariantMap& values) {
    const schema::Table* t = schema::findTable(table);
    // Table and column names become part of the SQL text, so they must be known to the schema; the
    // values are bound.
    if (!t) throw std::invalid_argument(("no table " + table).toStdString());
    QStringList cols, names;
    db::Params params;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        if (t->columnIndex(it.key()) < 0)
            throw std::invalid_argument(("no column " + it.key() + " in " + table).toStdString());
        cols << schema::quoteIdentifier(it.key());
        // Placeholders are numbered because the column names are Chinese: the second pair is :p1
        // in the SQL and p1 in the parameters.
        names << QStringLiteral(":p%1").arg(i);
        params.insert(QStringLiteral("p%1").arg(i), it.value());
    }
    conn().exec(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(schema::quoteIdentifier(table), cols.join(','), names.join(',')),
                params);
    return conn().lastInsertId();
}

int TestDatabase::count(const QString& table) {
    if (!schema::findTable(table)) throw std::invalid_argument(("no table " + table).toStdString());
    return conn()
        .scalar(QStringLiteral("select count(*) from %1").arg(schema::quoteIdentifier(table)))
        .toInt();
}

void TestDatabase::addOperator(const QString& name, const QString& password,
                               const QStringList& deniedFunctions) {
    insert("操作人员", {{"操作人员", name}, {"操作密码", password::hash(password)}});
    // One row for each guarded function, 0 when denied and 1 otherwise. A denied name that matches
    // no function changes nothing.
    for (const schema::GuardedFunction& f : schema::guardedFunctions())
        insert("工作人员操作权限", {{"操作人员", name},
                                    {"系统功能类别", f.group},
                                    {"系统功能名称", f.name},
                                    {"操作权限", deniedFunctions.contains(f.name) ? 0 : 1}});
}

void TestDatabase::addWarehouse(const QString& name) {
    insert("仓库", {{"仓库名称", name}});
}

void TestDatabase::addGoods(const QString& code, const QString& name, const QVariantMap& more) {
    QVariantMap v{{"商品编号", code}, {"商品名称", name}, {"禁用", QStringLiteral("否")},
                  {"库存数量", 0},    {"销售总数", 0},    {"销售总额", 0},
                  {"最低库存", 0},    {"成本价", 0}};
    // Inserting into the map replaces a value under the same key, so the caller's columns win over
    // the defaults above.
    for (auto it = more.begin(); it != more.end(); ++it)
        v.insert(it.key(), it.value());
    insert("商品信息", v);
}

void TestDatabase::addBatch(const QString& code, const QString& batch, const QString& warehouse,
                            const QString& expiry, double quantity, const QVariantMap& more) {
    QVariantMap v{{"商品编号", code},
                  {"产品批号", batch},
                  {"仓库名称", warehouse},
                  {"有效期至", expiry},
                  {"库存数量", quantity}};
    const QVariant name =
        conn().scalar("select [商品名称] from [商品信息] where [商品编号]=:c", {{"c", code}});
    // A batch may be added for goods that do not exist; the code then stands in for the name.
    v.insert("商品名称", name.isValid() ? name.toString() : code);
    for (auto it = more.begin(); it != more.end(); ++it)
        v.insert(it.key(), it.value());
    insert("批号库存", v);
}

void RaceAgainst(TestDatabase& db, const std::function<void(db::Connection&)>& otherSave,
                 const std::function<void()>& mySave) {
    std::unique_ptr<db::Connection> other = db.openAnother();
    std::promise<void> begun;
    std::thread program([&] {
        bool told = false;
        try {
            other->transaction([&] {
                otherSave(*other);
                // Told after the other save has written but before its commit, so mySave starts
                // while that write is still pending.
                begun.set_value();
                told = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            });
        } catch (...) {
            // A promise takes one result: an error before the signal goes to the waiting thread,
            // which rethrows it.
            if (!told) begun.set_exception(std::current_exception());
        }
    });
    try {
        begun.get_future().get();
    } catch (...) {
        // Joined before the exception leaves, because destroying a joinable thread ends the
        // process.
        program.join();
        throw;
    }
    try {
        mySave();
    } catch (...) {
        program.join();
        throw;
    }
    program.join();
}

} // namespace kelb::test
