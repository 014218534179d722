/*
 * Decides whether the arguments ask for the command line's own work or for the reading window, and
 * does that work with Qt Core alone. runCommandLine first looks before any "--" for one of its own
 * options. Without one, it takes out the options Qt keeps for itself and checks the rest with
 * parseWindowArguments, so a wrong argument is reported without a display. With one, it builds a
 * QCoreApplication with translations, parses help, version, --prepare, --output and
 * --skip-gutenberg, and hands --prepare to command::runPrepare.
 */
#include "command/commandline.h"

#include "command/preparecommand.h"
#include "config.h"
#include "platform/translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <iterator>

namespace {

// This file's words, kept under the context their translations are found by.
struct CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

QString bookDescription()
{
    return CommandLine::tr("A book to open: a text file, an EPUB book, an HTML page or a PDF.");
}

QString tryHelp()
{
    return CommandLine::tr("Try 'quickleaf --help' for more information.");
}

// Whether an argument belongs to the command line's own work rather than to the window,
// whose arguments are a book and Qt's own options.
bool isCommandLineOption(QByteArrayView argument)
{
    for (const char *option : {"--prepare", "--output", "-o", "--skip-gutenberg", "--help", "-h",
                               "-?", "--help-all", "--version", "-v"}) {
        const QByteArrayView name(option);
        // An exact match, or a long option with its value attached by '=': "--output=rows.txt"
        // matches "--output", while "--outputs" and "-ofile" match nothing, since only names
        // starting with "--" are tried in the '=' form.
        if (argument == name || (name.startsWith("--") && argument.startsWith(name) &&
                                 argument.size() > name.size() && argument[name.size()] == '='))
            return true;
    }
    return false;
}

// The arguments without the options Qt takes for itself when the window opens, so a
// mistyped option is told without needing a display.
QStringList withoutQtOptions(int argc, char **argv)
{
    // Options that take a value, which is skipped too when it comes as the next argument:
    // "-platform offscreen" drops both arguments, "-platform=offscreen" drops one.
    static const QByteArrayView withValue[] = {"platform",        "platformpluginpath",
                                               "platformtheme",   "plugin",
                                               "qwindowgeometry", "geometry",
                                               "qwindowtitle",    "title",
                                               "qwindowicon",     "icon",
                                               "display",         "name",
                                               "style",           "stylesheet",
                                               "session",         "qmljsdebugger",
                                               "graphicssystem"};
    static const QByteArrayView flags[] = {"reverse", "widgetcount", "nograb",
                                           "dograb",  "sync",        "testability"};
    QStringList rest;
    for (int i = 0; i < argc; ++i) {
        QByteArrayView argument(argv[i]);
        // Everything from "--" on is kept as it stands, the marker included, so nothing after it
        // is taken for a Qt option.
        if (i > 0 && argument == "--") {
            for (; i < argc; ++i)
                rest << QString::fromLocal8Bit(argv[i]);
            break;
        }
        if (i > 0 && argument.startsWith('-')) {
            // Either one dash or two: "--style=x" and "-style x" name the same option.
            QByteArrayView name = argument.sliced(argument.startsWith("--") ? 2 : 1);
            const qsizetype equals = name.indexOf('=');
            const bool valueAttached = equals >= 0;
            if (valueAttached)
                name = name.first(equals);
            if (std::find(std::begin(withValue), std::end(withValue), name) !=
                std::end(withValue)) {
                // When the value would be the last argument, i passes argc and the loop ends with
                // nothing more kept.
                if (!valueAttached)
                    ++i;
                continue;
            }
            if (std::find(std::begin(flags), std::end(flags), name) != std::end(flags))
                continue;
        }
        // Index 0, the program's name, is always kept, since the parser reads the first entry as
        // the program.
        rest << QString::fromLocal8Bit(argv[i]);
    }
    return rest;
}

} // namespace

WindowArguments parseWindowArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("book"), bookDescription(),
                                 QStringLiteral("[BOOK]"));
    WindowArguments result;
    // Only the book is declared, so any option left over here fails the parse.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText() + u' ' + tryHelp();
        return result;
    }
    const QStringList books = parser.positionalArguments();
    // With two or more books the second is named: "a.txt b.txt" reports 'b.txt'.
    if (books.size() > 1) {
        result.error =
            CommandLine::tr("Unexpected argument '%1'.").arg(books.at(1)) + u' ' + tryHelp();
        return result;
    }
    if (!books.isEmpty())
        result.book = books.constFirst();
    return result;
}

std::optional<int> runCommandLine(int argc, char **argv)
{
    bool ours = false;
    // One own option anywhere before "--" sends the whole line here, so "book.txt --version"
    // prints the version; after "--", "-- --version" goes to the window as a book.
    for (int i = 1; i < argc && !ours; ++i) {
        if (QByteArrayView(argv[i]) == "--")
            break;
        ours = isCommandLineOption(argv[i]);
    }
    if (!ours) {
        // Returning nothing leaves argv as it was, for the window to read again once Qt has taken
        // its options.
        const WindowArguments window = parseWindowArguments(withoutQtOptions(argc, argv));
        if (window.error.isEmpty())
            return std::nullopt;
        QTextStream(stderr) << QStringLiteral("quickleaf: ") << window.error << '\n';
        return 1;
    }

    // No display needed: the command line never opens a window.
    QCoreApplication app(argc, argv);
    // Installed before the parser is set up, as every CommandLine::tr below runs after this line.
    platform::installTranslations(platform::uiLanguage());
    QCoreApplication::setApplicationName(QStringLiteral("quickleaf"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUICKLEAF_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(CommandLine::tr(
        "Practise speed reading. Without options, opens the reading window, and the book "
        "BOOK in it when one is named."));
    parser.addPositionalArgument(QStringLiteral("book"), bookDescription(),
                                 QStringLiteral("[BOOK]"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption prepare(
        QStringLiteral("prepare"),
        CommandLine::tr("Lay the book <source> (a text file, an EPUB book, an HTML page or a PDF) "
                        "out into rows "
                        "of "
                        "two cells and write them, one line per row: column 0, a tab, column 1."),
        CommandLine::tr("source"));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        CommandLine::tr("With --prepare, write the rows to <file> instead of "
                        "standard output."),
        CommandLine::tr("file"));
    const QCommandLineOption skipGutenberg(
        QStringLiteral("skip-gutenberg"),
        CommandLine::tr(
            "With --prepare, leave out Project Gutenberg's header and footer: lay out only what "
            "lies between its \"*** START OF THE PROJECT GUTENBERG EBOOK\" and \"*** END OF "
            "THE PROJECT GUTENBERG EBOOK\" lines. The book is then read whole into memory."));
    parser.addOption(prepare);
    parser.addOption(output);
    parser.addOption(skipGutenberg);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto usageError = [&err](const QString &message) {
        err << QStringLiteral("quickleaf: ") << message << ' ' << tryHelp() << '\n';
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
    // A book beside an own option is refused: "--prepare a.txt b.txt" reports 'b.txt', since
    // --prepare takes only a.txt as its value.
    if (!parser.positionalArguments().isEmpty())
        return usageError(CommandLine::tr("Unexpected argument '%1'.")
                              .arg(parser.positionalArguments().constFirst()));
    // Reached only when --output or --skip-gutenberg was the own option found, since help, version
    // and parse errors have returned; with both set, the message names --output.
    if (!parser.isSet(prepare))
        return usageError(parser.isSet(output)
                              ? CommandLine::tr("--output needs --prepare.")
                              : CommandLine::tr("--skip-gutenberg needs --prepare."));
    command::PrepareOptions options;
    options.skipGutenberg = parser.isSet(skipGutenberg);
    // An unset --output gives an empty value, which runPrepare takes as standard output.
    return command::runPrepare(parser.value(prepare), parser.value(output), err, options);
}
