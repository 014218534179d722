/*
 * Builds the program's help text from a table of translatable lines, filling the Project Gutenberg
 * address into the one line that holds a placeholder. It also supplies the words the help text's
 * spelling check accepts, and the stamp printed at the foot of each help page.
 */
#include "windowlogic/helptext.h"

#include "windowlogic/addresses.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUrl>

#include <iterator>

namespace help {

namespace {

// One entry a line; the empty ones are the blank lines between paragraphs. The no-break
// spaces (\u00A0) are part of the text as it has always been shown and printed.
const char *const helpLines[] = {
    QT_TRANSLATE_NOOP(
        "HelpText",
        "Quickleaf was developed to help you practice speed reading at speeds from 50 to "
        "1500 words per minute using plain text Unicode (UTF-8) encoded files."),
    "",
    QT_TRANSLATE_NOOP(
        "HelpText",
        "There are several ways to load an eBook into Quickleaf.  \u00A0You may click on the "
        "\"Choose New Source\" button and navigate to a text file,\u00A0use the menu pick "
        "\"eBooks\" to\u00A0"
        "find free eBooks,\u00A0or\u00A0load an eBook from your "
        "eBookshelf."),
    "",
    QT_TRANSLATE_NOOP(
        "HelpText",
        "Save your eBook by clicking on the\u00A0menu pick \"eBooks\" and selecting \"Save "
        "eBook on eBookshelf.\""),
    "",
    QT_TRANSLATE_NOOP(
        "HelpText",
        "You can pause and continue at any time.  For example, you might start an eBook and "
        "decide to finish later.  If you wish to continue reading the last text source used, "
        "click on the \"Use Last Source\" button (instead of the \"Choose New Source\" "
        "button) and the text will appear almost instantaneously.  Quickleaf remembers the "
        "line at which you stopped and displays this info when you start a new session.  "
        "Your speed setting is saved between sessions.  You can start reading at the "
        "beginning or at any line.  You can use automatic or manual scrolling."),
    "",
    QT_TRANSLATE_NOOP(
        "HelpText",
        "While reading, you can click on the \"Pause\" button or press the \"Return/Enter\" "
        "key to pause.  When you are ready to continue, you can click on the \"Continue\" "
        "button or press the \"Return/Enter\" key."),
    "",
    QT_TRANSLATE_NOOP("HelpText", "Quickleaf Parsing:"),
    QT_TRANSLATE_NOOP(
        "HelpText",
        "A new source file has hundreds to tens of thousands of characters that must be "
        "removed (tabs, carriage returns, line feeds, and extra spaces) before the reading "
        "can begin.  This process takes only seconds and is only required the first time an "
        "eBook is read."),
    "",
    QT_TRANSLATE_NOOP(
        "HelpText",
        "There is a \"Dim\" slider that lets you set the darkness of background text.  After "
        "adjusting the slider, you can start at the last line read to continue reading or at "
        "the beginning.  This option is intended for you to start with the slider near the "
        "right end and then learn to speed read with the background text becoming more "
        "obvious.  The background of the flashed text is displayed if the \"Dim\" slider is "
        "set sufficiently low to let you focus on the flashed area."),
    "",
    QT_TRANSLATE_NOOP(
        "HelpText",
        "There are four speed modes:  \"Very Slow\" (50 to 200 words per minute), \"Slow\" "
        "(200 to 400 words per minute, \"Medium\" (400 to 800 words per minute, and \"Fast\" "
        "(800 to 1500 words per minute).  The \"Speed\" slider lets you set the reading "
        "speed within a mode.  The estimated time to finish is displayed for the \"Slow\", "
        "\"Medium\" and \"Fast\" modes."),
    "",
    QT_TRANSLATE_NOOP(
        "HelpText",
        "When Quickleaf is launched the first time, a new folder named \"eBookshelf\" is "
        "placed in the Users/Documents folder.  This folder is used to store eBooks."),
    "",
    QT_TRANSLATE_NOOP(
        "HelpText",
        "You can drag the bottom right corner of the Quickleaf window to make it larger or "
        "smaller."),
    "",
    QT_TRANSLATE_NOOP("HelpText", "Settings are saved between sessions."),
    "",
    QT_TRANSLATE_NOOP("HelpText", "Text Source File Preparation:"),
    QT_TRANSLATE_NOOP(
        "HelpText",
        "     a. Find the text (eBook or otherwise) you want to read.  Restrict your "
        "selections to plain text, us-ascii encoding (not iso-8859-1) and no compression.  "
        "This is important!"),
    QT_TRANSLATE_NOOP(
        "HelpText",
        "     b. Copy only the text which is part of the book.  Do not include text before "
        "or after the book."),
    QT_TRANSLATE_NOOP("HelpText", "     c. Paste into a new TextEdit (or equivalent) file."),
    QT_TRANSLATE_NOOP("HelpText", "     d. Select TextEdit menu Format > Make Plain Text."),
    QT_TRANSLATE_NOOP("HelpText", "     e. Save As Unicode (UTC-8) file with \".txt\" suffix."),
    QT_TRANSLATE_NOOP("HelpText", "     f. Use this file as the Quickleaf source file."),
    "",
    QT_TRANSLATE_NOOP("HelpText",
                      "Note:  Project Gutenberg (%1) is an excellent source of ebooks."),
    "",
    QT_TRANSLATE_NOOP("HelpText", "Enjoy practicing your speed reading skills."),
};

// The line that names Project Gutenberg's main page, which the site's address fills in.
constexpr int gutenbergLine = 31;

} // namespace

// Each entry of helpLines is translated in order under the "HelpText" context, and the entries are
// joined with single '\r' characters, one line per entry and none after the last. The 34 entries
// give 33 separators.
QString helpText()
{
    QStringList lines;
    // An index loop rather than a range loop, because the Gutenberg line is recognised by its
    // position in the table.
    for (int i = 0; i < int(std::size(helpLines)); ++i) {
        const char *line = helpLines[i];
        // Empty entries are the blank lines between paragraphs and are passed through as empty
        // strings without a translation lookup.
        if (!*line) {
            lines << QString();
            continue;
        }
        // The context must match the one given to QT_TRANSLATE_NOOP; when no translation is found,
        // translate() returns the English source text unchanged.
        QString text = QCoreApplication::translate("HelpText", line);
        // Only the "Note" entry at index 31 holds a %1. It is filled after translation, so
        // translators keep the placeholder. Resolving the absolute path "/wiki/Main_Page" against
        // gutenbergHome() keeps that address's scheme and host and replaces its path.
        if (i == gutenbergLine)
            text = text.arg(addresses::gutenbergHome()
                                .resolved(QUrl(QStringLiteral("/wiki/Main_Page")))
                                .toString());
        lines << text;
    }
    // '\r' is the only separator, so a reader splitting the text back into lines must split on
    // carriage returns, not line feeds.
    return lines.join(u'\r');
}

// Each word appears in the help text exactly as listed. "eBooks" and "ebooks" are both listed
// because the text uses both spellings, and "ascii" comes from "us-ascii".
QStringList ownWords()
{
    return {QStringLiteral("Quickleaf"),  QStringLiteral("eBook"),  QStringLiteral("eBooks"),
            QStringLiteral("eBookshelf"), QStringLiteral("ebooks"), QStringLiteral("TextEdit"),
            QStringLiteral("ascii")};
}

// Time first, then date, each in the locale's short format. The locale decides the order and
// separators within each part; the ", " between them is fixed and not translated. `when` is used
// as given, in its own time spec, with no conversion.
QString pageStamp(const QDateTime &when, const QLocale &locale)
{
    return locale.toString(when.time(), QLocale::ShortFormat) + QStringLiteral(", ") +
           locale.toString(when.date(), QLocale::ShortFormat);
}

} // namespace help
