/*
 * Creates and removes operators together with their rights rows, one transaction per change. Both
 * functions run on the connection the caller passes in, and an exception inside the transaction
 * block leaves neither table changed.
 */
#include "app/shell/operators.h"

#include "app/shell/session.h"
#include "platform/core/password.h"

#include <stdexcept>

namespace kelb::operators {

void addOperator(db::Connection& conn, const QString& name, const QString& password) {
    const QString stored = password::hash(password); // slow on purpose: outside the write lock
    conn.transaction([&] {
        conn.exec(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:zyxm,:czmm)"),
                  {{"zyxm", name}, {"czmm", stored}});
        // Copied in one statement, in the catalogue's table order.
        conn.exec(QStringLiteral(
                      "insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                      "select :czry,[系统功能类别],[系统功能名称],0 from [操作权限集合表] order by rowid"),
                  {{"czry", name}});
    });
}

void deleteOperator(db::Connection& conn, const QString& name) {
    // Tested before the transaction starts, so a refusal touches no row.
    if (name.compare(kSuperUser, Qt::CaseInsensitive) == 0)
        throw std::invalid_argument("the super user cannot be deleted");
    conn.transaction([&] {
        // A name without rows deletes nothing and raises no error here.
        conn.exec(QStringLiteral("delete from [工作人员操作权限] where [操作人员]=:czry"), {{"czry", name}});
        conn.exec(QStringLiteral("delete from [操作人员] where [操作人员]=:czry"), {{"czry", name}});
    });
}

} // namespace kelb::operators
