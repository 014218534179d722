#include "mainwindow/commandline.h"

#include "config.h"
#include "storage/preparecommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// Looks up translations under the "CommandLine" context, since a free function has no QObject tr
// of its own.
QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

} // namespace

std::optional<int> runCommandLine(int argc, char **argv)
{
    // argc counts the program's own name, so 1 means no argument was given.
    if (argc <= 1)
        return std::nullopt;

    // No display needed: the command line never opens a window.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quickleaf"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUICKLEAF_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Practise speed reading. Without options, opens the reading window."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption prepare(
        QStringLiteral("prepare"),
        tr("Lay the text file <source> out into rows of two cells and write them, one line per "
           "row: column 0, a tab, column 1."),
        tr("source"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    tr("With --prepare, write the rows to <file> instead of "
                                       "standard output."),
                                    tr("file"));
    parser.addOption(prepare);
    parser.addOption(output);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // Returns 1 so that each failing check can return its result directly as the exit code.
    const auto usageError = [&err](const QString &message) {
        err << QStringLiteral("quickleaf: ") << message << ' '
            << tr("Try 'quickleaf --help' for more information.") << '\n';
        return 1;
    };

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // Qt's own options mean nothing here, so the long help is the short one.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        out << parser.helpText();
        return 0;
    }
    if (parser.isSet(version)) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << '\n';
        return 0;
    }
    // Positional arguments are rejected before --prepare is checked, so "quickleaf book.txt"
    // reports the unexpected argument, not a missing option.
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            tr("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));
    if (!parser.isSet(prepare))
        return usageError(tr("--output needs --prepare."));
    // parser.value gives an empty string for an option that was not set, so without -o runPrepare
    // receives an empty output name.
    return storage::runPrepare(parser.value(prepare), parser.value(output), err);
}
