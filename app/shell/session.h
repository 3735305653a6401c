#pragma once
// Who is signed in and for which organisation. The login form and the organisation form own these values
// (their public fields `OperatorName` and `OrgName` read and write them here), so that every subsystem can
// read them without depending on those forms.
#include <QString>

namespace kelb {

struct Session {
    QString OperatorName;
    QString OrgName;
};

Session& session();

inline const QString kSuperUser = QStringLiteral("超级用户");

} // namespace kelb
