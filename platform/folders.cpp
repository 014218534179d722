#include "platform/folders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

QString preferencesFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("quickleaf"));
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString preferencesFile(const QString &name)
{
    const QString folder = preferencesFolder();
    // A folder that cannot be made shows up as a write error naming the file, which
    // tells the user more than a failure here would.
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

} // namespace platform
