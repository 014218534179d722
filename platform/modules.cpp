/*
 * Finds functions in modules loaded at run time by trying each folder in turn; moduleFolders()
 * gives the usual order, the program's own folder and then a path relative to it that config.h
 * fixes at build time.
 */
#include "platform/modules.h"

#include "config.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform {

QStringList moduleFolders()
{
    const QString self = QCoreApplication::applicationDirPath();
    return {self, self + u'/' + QStringLiteral(QUICKLEAF_MODULES_FROM_BIN)};
}

QFunctionPointer moduleFunction(const QString &module, const char *function,
                                const QStringList &folders, QString *error)
{
    QString why;
    for (const QString &folder : folders) {
        // Never unloaded: what the module made lives on.
        QLibrary library(folder + u'/' + module);
        // resolve() loads the library itself, so a module that fails to load in one folder just
        // moves the search on to the next.
        if (const QFunctionPointer found = library.resolve(function))
            return found;
        if (why.isEmpty())
            why = library.errorString();
    }
    if (error)
        *error = why;
    return nullptr;
}

} // namespace platform
