#include "Installer.h"

namespace Installer {

bool install(const QString &, const InstallOptions &, QString *error)
{
    if (error)
        *error = QStringLiteral("not built yet");
    return false;
}

bool createDatabase(const QString &, const InstallOptions &, QString *error)
{
    if (error)
        *error = QStringLiteral("not built yet");
    return false;
}

} // namespace Installer
