#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Handles the command line's own work before any window exists: --prepare, --help,
// --version, and usage errors, the window's included. Returns the exit status when the
// arguments ask for one of those or are wrong, or nothing when the reading window should
// open. Leaves no application object behind.
std::optional<int> runCommandLine(int argc, char **argv);

// What the arguments of the reading window name, once the application has taken out the
// options that belong to Qt (-platform and the like).
struct WindowArguments
{
    QString book;  // a book to open at start-up, or empty
    QString error; // a usage error to print instead of opening a window
};

WindowArguments parseWindowArguments(const QStringList &arguments);
