// The help text as the help window shows it and Print Help prints it, and the stamp at the
// foot of the printed pages.
#include "windowlogic/helptext.h"

#include <QTest>

namespace {

// '~' stands for a no-break space here, so the table shows where each one goes.
struct Line
{
    // Position of the line counted from 1 in the list that helpLines() returns; line() looks it up
    // at index number - 1.
    int number;
    const char *name;
    // UTF-8 text with '~' marking each no-break space; an empty string is a blank line, which in
    // the joined text is two carriage returns in a row.
    const char *text;
};

// One entry per line, in order, 34 in all; linesJoinedByCarriageReturns checks that count on its
// own, so adding or removing a line means changing both places.
const Line expectedLines[] = {
    {1, "what Quickleaf is for",
     "Quickleaf was developed to help you practice speed reading at speeds from 50 to 1500 words "
     "per minute using plain text Unicode (UTF-8) encoded files."},
    {2, "blank after the purpose", ""},
    {3, "ways to load an eBook",
     "There are several ways to load an eBook into Quickleaf.  ~You may click on the \"Choose New "
     "Source\" button and navigate to a text file,~use the menu pick \"eBooks\" to~find free "
     "eBooks,~or~load an eBook from your eBookshelf."},
    {4, "blank after loading", ""},
    {5, "saving an eBook",
     "Save your eBook by clicking on the~menu pick \"eBooks\" and selecting \"Save eBook on "
     "eBookshelf.\""},
    {6, "blank after saving", ""},
    {7, "pausing and continuing",
     "You can pause and continue at any time.  For example, you might start an eBook and decide to "
     "finish later.  If you wish to continue reading the last text source used, click on the \"Use "
     "Last Source\" button (instead of the \"Choose New Source\" button) and the text will appear "
     "almost instantaneously.  Quickleaf remembers the line at which you stopped and displays this "
     "info when you start a new session.  Your speed setting is saved between sessions.  You can "
     "start reading at the beginning or at any line.  You can use automatic or manual scrolling."},
    {8, "blank after pausing", ""},
    {9, "pausing while reading",
     "While reading, you can click on the \"Pause\" button or press the \"Return/Enter\" key to "
     "pause.  When you are ready to continue, you can click on the \"Continue\" button or press "
     "the \"Return/Enter\" key."},
    {10, "blank before parsing", ""},
    {11, "parsing heading", "Quickleaf Parsing:"},
    {12, "what parsing removes",
     "A new source file has hundreds to tens of thousands of characters that must be removed "
     "(tabs, carriage returns, line feeds, and extra spaces) before the reading can begin.  This "
     "process takes only seconds and is only required the first time an eBook is read."},
    {13, "blank after parsing", ""},
    {14, "the Dim slider",
     "There is a \"Dim\" slider that lets you set the darkness of background text.  After "
     "adjusting the slider, you can start at the last line read to continue reading or at the "
     "beginning.  This option is intended for you to start with the slider near the right end and "
     "then learn to speed read with the background text becoming more obvious.  The background of "
     "the flashed text is displayed if the \"Dim\" slider is set sufficiently low to let you focus "
     "on the flashed area."},
    {15, "blank after Dim", ""},
    {16, "the four speed modes",
     "There are four speed modes:  \"Very Slow\" (50 to 200 words per minute), \"Slow\" (200 to "
     "400 words per minute, \"Medium\" (400 to 800 words per minute, and \"Fast\" (800 to 1500 "
     "words per minute).  The \"Speed\" slider lets you set the reading speed within a mode.  The "
     "estimated time to finish is displayed for the \"Slow\", \"Medium\" and \"Fast\" modes."},
    {17, "blank after speed modes", ""},
    {18, "the eBookshelf folder",
     "When Quickleaf is launched the first time, a new folder named \"eBookshelf\" is placed in "
     "the Users/Documents folder.  This folder is used to store eBooks."},
    {19, "blank after eBookshelf", ""},
    {20, "resizing the window",
     "You can drag the bottom right corner of the Quickleaf window to make it larger or smaller."},
    {21, "blank after resizing", ""},
    {22, "settings are saved", "Settings are saved between sessions."},
    {23, "blank before preparation", ""},
    {24, "preparation heading", "Text Source File Preparation:"},
    {25, "step a, indented",
     "     a. Find the text (eBook or otherwise) you want to read.  Restrict your selections to "
     "plain text, us-ascii encoding (not iso-8859-1) and no compression.  This is important!"},
    {26, "step b, indented",
     "     b. Copy only the text which is part of the book.  Do not include text before or after "
     "the book."},
    {27, "step c, indented", "     c. Paste into a new TextEdit (or equivalent) file."},
    {28, "step d, indented", "     d. Select TextEdit menu Format > Make Plain Text."},
    {29, "step e, indented", "     e. Save As Unicode (UTC-8) file with \".txt\" suffix."},
    {30, "step f, indented", "     f. Use this file as the Quickleaf source file."},
    {31, "blank before the note", ""},
    {32, "the Project Gutenberg note",
     "Note:  Project Gutenberg (http://www.gutenberg.org/wiki/Main_Page) is an excellent source of "
     "ebooks."},
    {33, "blank before the closing line", ""},
    {34, "closing line", "Enjoy practicing your speed reading skills."},
};

// Builds the expected QString for a table entry by turning every '~' into U+00A0, so no expected
// line can hold a literal tilde.
QString withNoBreakSpaces(const char *text)
{
    return QString::fromUtf8(text).replace(u'~', QChar::Nbsp);
}

// Splits on '\r' alone, so each blank line comes out as an empty string; a leading or trailing
// '\r' would add an empty entry at that end, which linesJoinedByCarriageReturns rules out.
QStringList helpLines()
{
    return help::helpText().split(u'\r');
}

} // namespace

// Each slot with a _data partner runs once per table row; QTEST_APPLESS_MAIN creates no
// application object, so the help functions under test must work without one.
class TestHelpText : public QObject
{
    Q_OBJECT

private slots:
    void linesJoinedByCarriageReturns();
    void line_data();
    void line();
    void noBreakSpace_data();
    void noBreakSpace();
    void noOtherSpacesThanOrdinaryAndNoBreak();
    void pageStamp_data();
    void pageStamp();
};

void TestHelpText::linesJoinedByCarriageReturns()
{
    const QString text = help::helpText();
    // 34 pieces means exactly 33 carriage returns between lines.
    QCOMPARE(helpLines().size(), 34);
    // The only separator is a bare carriage return, so any CRLF or lone line feed fails here.
    QVERIFY(!text.contains(u'\n'));
    QVERIFY(!text.startsWith(u'\r'));
    QVERIFY(!text.endsWith(u'\r'));
    // Three carriage returns in a row would be two blank lines together; the table never has more
    // than one blank line between text lines.
    QVERIFY(!text.contains(QStringLiteral("\r\r\r")));
}

void TestHelpText::line_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    // %02d pads the number so rows list in order; number 3 with its name gives the row "03 ways to
    // load an eBook".
    for (const Line &line : expectedLines)
        QTest::addRow("%02d %s", line.number, line.name)
            << line.number << withNoBreakSpaces(line.text);
}

void TestHelpText::line()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    // value() returns an empty string past the end instead of asserting, so a short text fails on
    // its text rows here and on the count in linesJoinedByCarriageReturns.
    QCOMPARE(helpLines().value(number - 1), expected);
}

void TestHelpText::noBreakSpace_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("line 3, after the two spaces that follow Quickleaf.") << 3 << "into Quickleaf.  "
                                                                         << "You may";
    QTest::newRow("line 3, for the space after text file,") << 3 << "a text file,"
                                                            << "use the";
    QTest::newRow("line 3, for the space after to") << 3 << "\"eBooks\" to"
                                                    << "find free";
    QTest::newRow("line 3, for the space after free eBooks,") << 3 << "find free eBooks,"
                                                              << "or";
    QTest::newRow("line 3, for the space after or") << 3 << "eBooks,\u00A0or"
                                                    << "load an";
    QTest::newRow("line 5, for the space after on the") << 5 << "clicking on the"
                                                        << "menu pick";
}

void TestHelpText::noBreakSpace()
{
    QFETCH(int, number);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QString line = helpLines().value(number - 1);
    // The whole line is the failure message, so a mismatch shows what the text really holds.
    QVERIFY2(line.contains(before + QChar::Nbsp + after), qPrintable(line));
}

void TestHelpText::noOtherSpacesThanOrdinaryAndNoBreak()
{
    const QStringList lines = helpLines();
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        const int noBreak = number == 3 ? 5 : number == 5 ? 1 : 0;
        QCOMPARE(int(lines.at(i).count(QChar::Nbsp)), noBreak);
        for (const QChar c : lines.at(i)) {
            // isSpace() is also true for tabs, line feeds and the other Unicode spaces, so only
            // U+0020 and U+00A0 pass; a tab or thin space fails here.
            const bool allowed = !c.isSpace() || c == u' ' || c == QChar::Nbsp;
            // The code point is printed as four zero-padded hex digits, so a tab reads "U+0009".
            QVERIFY2(allowed, qPrintable(QStringLiteral("line %1 holds U+%2")
                                             .arg(number)
                                             .arg(c.unicode(), 4, 16, QLatin1Char('0'))));
        }
    }
}

void TestHelpText::pageStamp_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");

    // One afternoon time shared by several rows; its seconds never appear in any expected string,
    // so the stamp stops at the minute, and hour 14 tells 12-hour from 24-hour forms apart.
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 59));
    QTest::newRow("US English: 12-hour time, then month first")
        << "en_US" << afternoon << "2:07 PM, 3/5/24";
    // Hour 0 shows as 12 AM in the 12-hour form; the US rows also show month and day without zero
    // padding.
    QTest::newRow("US English just after midnight")
        << "en_US" << QDateTime(QDate(2024, 12, 31), QTime(0, 5)) << "12:05 AM, 12/31/24";
    QTest::newRow("German: 24-hour time, then day first")
        << "de_DE" << afternoon << "14:07, 05.03.24";
    // The British row expects a four-digit year where the German one has two, so the date form in
    // each expected string is the one that locale uses, not one fixed pattern.
    QTest::newRow("British: four-digit year") << "en_GB" << afternoon << "14:07, 05/03/2024";
    QTest::newRow("Japanese: the date year first") << "ja_JP" << afternoon << "14:07, 2024/03/05";
}

void TestHelpText::pageStamp()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);
    // The locale is built from its name and passed in, so the result does not depend on the locale
    // of the machine running the test.
    QCOMPARE(help::pageStamp(when, QLocale(locale)), expected);
}

QTEST_APPLESS_MAIN(TestHelpText)
#include "tst_helptext.moc"
