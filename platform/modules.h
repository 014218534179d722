#pragma once

#include <QString>
#include <QStringList>

// The modules the program loads only when they are needed (the PDF reader, the reading log's
// chart), so that no start pays for the libraries behind them.
namespace platform {

// Where the modules stand: beside the running program (the window's, or in the build tree),
// and where the installed command finds them.
QStringList moduleFolders();

// The function `function` of the module `module` from the first of `folders` that has it;
// the module stays loaded. Nothing, with `error` set to the first reason it could not be
// loaded, when none has it.
QFunctionPointer moduleFunction(const QString &module, const char *function,
                                const QStringList &folders, QString *error);

} // namespace platform
