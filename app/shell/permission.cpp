/*
 * Looks up the signed-in operator's right to a function and either returns or refuses. The query
 * is a shared dataset of the data module, so it is closed before its parameters change and again
 * once the rows are read.
 */
#include "app/shell/permission.h"

#include "app/shell/kelbdm.h"
#include "app/shell/session.h"
#include "platform/ui/prompt.h"
#include "schema/catalogue.h"

namespace kelb {

void CheckPermission(const QString& function) {
    const QString& operatorName = session().OperatorName;
    if (operatorName == kSuperUser) return;

    db::Dataset& q = kelbDM().ADOQ_findgzqx;
    q.close();
    q.setParam("czry", operatorName);
    q.setParam("gnmc", function);
    q.open();
    // Any denying row refuses; a NULL right is not a granted one.
    bool denied = false;
    for (int row = 0; row < q.recordCount() && !denied; ++row) {
        const QVariant right = q.value(row, 0);
        denied = right.isNull() || right.toInt() == 0;
    }
    // Closed before the refusal, which leaves this function by an exception.
    q.close();
    if (!denied) return;

    const schema::GuardedFunction* f = schema::findGuardedFunction(function);
    ui::refuse(f ? f->refusal : QStringLiteral("对不起，您无权进行%1！").arg(function));
}

} // namespace kelb
