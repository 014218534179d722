/*
 * Checks how a book's structure is found while its text is laid out into rows: chapter headings,
 * the row and cell where each chapter begins, and the cells where paragraphs end. A
 * StructureTracker is told how paragraphs break, whether to look for headings in the text, and any
 * chapter marks at character offsets; buildRows, or a RowStream fed piece by piece, writes rows to
 * a RowSink and passes the text to the tracker, and take() then returns the BookStructure. Single
 * lines and underlined blocks are also tested on their own, as are the helpers that find chapters
 * by row and describe a reading position. Text streamed in pieces, as UTF-16 or as Latin-1 bytes,
 * must give the same structure as text laid out whole.
 */
#include "reading/bookstructure.h"
#include "reading/rowbuilder.h"
#include "reading/structuretracker.h"

#include <QtTest>

using reading::BookStructure;
using reading::Chapter;

namespace {

// Counts the rows; the structure is what is looked at.
class NoRows final : public reading::RowSink
{
public:
    // Both overrides drop what they get, so only the tracker's result remains.
    void appendRow(QStringView) override {}
    void setColumn1(qint32, QStringView) override {}
};

// Marks must reach the tracker before the rows are built; take() is called once the text has been
// laid out.
BookStructure structureOf(const QString &text, reading::ParagraphBreak breaks, bool headings,
                          const QList<reading::ChapterMark> &marks = {})
{
    reading::StructureTracker tracker(breaks, headings);
    tracker.addChapters(marks);
    NoRows rows;
    reading::buildRows(text, rows, {}, &tracker);
    return tracker.take();
}

BookStructure textStructure(const QString &text)
{
    // Plain text: blank lines end paragraphs and headings are looked for.
    return structureOf(text, reading::ParagraphBreak::BlankLine, true);
}

// The cell (row × 2 + column) of the rows of `text` that holds its `n`-th word (from 0).
qint64 cellOfWord(const QString &text, int n)
{
    // Relies on layOutRows giving the same rows as buildRows, so word counts map onto the cells
    // the tracker saw.
    const QList<std::pair<QString, QString>> rows = reading::layOutRows(text);
    int words = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (int column = 0; column < 2; ++column) {
            const QString &cell = column == 0 ? rows[r].first : rows[r].second;
            // Skipping empty parts keeps padding spaces from counting as words.
            words += int(cell.split(u' ', Qt::SkipEmptyParts).size());
            if (words > n)
                return 2 * r + column;
        }
    }
    return -1;
}

} // namespace

// The slots are declared here and defined below, each _data function feeding the slot of the same
// stem.
class TestBookStructure : public QObject
{
    Q_OBJECT
private slots:
    void headings_data();
    void headings();
    void underlinedHeadings_data();
    void underlinedHeadings();
    void textChapters_data();
    void textChapters();
    void chaptersBeginCells_data();
    void chaptersBeginCells();
    void pausesEndParagraphs();
    void markupChapters();
    void streamedAsWhole_data();
    void streamedAsWhole();
    void navigation_data();
    void navigation();
    void whereInBook();
};

// named tells whether a heading carries a name beyond its label and number, as in "Chapter 12. The
// Flood".
void TestBookStructure::headings_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("title"); // empty: no heading
    QTest::addColumn<bool>("named");

    // Rows default to named, so the bare-label rows pass false.
    const auto row = [](const char *name, const QString &line, const QString &title,
                        bool named = true) { QTest::newRow(name) << line << title << named; };
    row("CHAPTER I", u"CHAPTER I"_qs, u"CHAPTER I"_qs, false);
    row("Chapter 12", u"Chapter 12"_qs, u"Chapter 12"_qs, false);
    row("chapter with its name", u"Chapter 12. The Flood"_qs, u"Chapter 12. The Flood"_qs);
    row("BOOK II", u"BOOK II."_qs, u"BOOK II."_qs, false);
    row("Part Three", u"Part Three"_qs, u"Part Three"_qs, false);
    row("BOOK THE FIRST", u"BOOK THE FIRST"_qs, u"BOOK THE FIRST"_qs, false);
    // The title is trimmed and inner whitespace runs become one space; the carriage return goes
    // with the trimming.
    row("indented, spaced", u"   CHAPTER   IV  \r"_qs, u"CHAPTER IV"_qs, false);
    // A tab and a no-break space each become a plain space in the title.
    row("tab and no-break space", u"CHAPTER\tIV.\u00A0The End"_qs, u"CHAPTER IV. The End"_qs);
    row("Stave with name", u"STAVE I: MARLEY'S GHOST"_qs, u"STAVE I: MARLEY'S GHOST"_qs);
    // A roman numeral or a bare number alone is a heading without a name.
    row("roman numeral", u"XIV."_qs, u"XIV."_qs, false);
    row("bare number", u"12"_qs, u"12"_qs, false);
    row("capitals", u"THE FLOOD"_qs, u"THE FLOOD"_qs);
    row("capitals with a number", u"I. A SCANDAL IN BOHEMIA"_qs, u"I. A SCANDAL IN BOHEMIA"_qs);
    row("Bible chapter", u"Genesis 1"_qs, u"Genesis 1"_qs);
    row("Bible chapter of words", u"Song of Solomon 3"_qs, u"Song of Solomon 3"_qs);
    row("numbered Bible book", u"1 Kings 4"_qs, u"1 Kings 4"_qs);
    row("Preface", u"PREFACE."_qs, u"PREFACE."_qs);
    row("Epilogue", u"Epilogue"_qs, u"Epilogue"_qs);

    // From here every row expects no heading.
    row("chapter and verse", u"Chapter and verse"_qs, {});
    row("chapter in lower case", u"chapter 3"_qs, {});
    row("chapter without number", u"Chapter"_qs, {});
    row("sentence", u"It was the best of times."_qs, {});
    row("short exclamation", u"Good-bye!"_qs, {});
    row("word and no number", u"Yes"_qs, {});
    row("I said", u"I said."_qs, {});
    row("Preface of a sentence", u"Preface, said he"_qs, {});
    row("Gutenberg marker", u"*** START OF THE PROJECT GUTENBERG EBOOK ***"_qs, {});
    row("capitals ending a clause", u"HE SAID,"_qs, {});
    row("two capitals", u"OK"_qs, {});
    row("long capitals", QString(u"A LONG LINE OF CAPITALS "_qs).repeated(3), {});
    row("empty", QString(), {});
    row("not a roman numeral", u"xxxx"_qs, {});
    // "12" is a heading, but a four-digit number on its own is not.
    row("four-digit number alone", u"1848"_qs, {});
    // Capitals that are code, not a title.
    row("capitals with = and _", u"DEBSIGN_KEYID=KEY-ID"_qs, {});
    row("capitals of a path", u"/USR/SHARE/DOC"_qs, {});
    row("capitals of a variable", u"$HOME IS SET"_qs, {});
    row("capitals of a call", u"EXIT(1) IS CALLED"_qs, {});
    row("capitals in braces", u"{LOCAL VARIABLES}"_qs, {});
    // Parentheses and hyphens are allowed among capitals, unlike the symbols of code above.
    row("capitals with an aside", u"THE END (AT LAST)"_qs, u"THE END (AT LAST)"_qs);
    row("capitals with a hyphen", u"TWENTY-ONE DAYS"_qs, u"TWENTY-ONE DAYS"_qs);
}

void TestBookStructure::headings()
{
    QFETCH(QString, line);
    QFETCH(QString, title);
    QFETCH(bool, named);
    // A heading exists exactly when the expected title is non-empty.
    const std::optional<reading::Heading> heading = reading::chapterHeading(line);
    QCOMPARE(heading.has_value(), !title.isEmpty());
    if (heading) {
        QCOMPARE(heading->title, title);
        QCOMPARE(heading->named, named);
    }
}

// The underline may use =, -, * or ~, alone or also above the title, and must be close to the
// title's length: "Introduction" (12) takes 9 signs, a 20-character title takes 25, while 3 under
// 22 is refused.
void TestBookStructure::underlinedHeadings_data()
{
    QTest::addColumn<QString>("block"); // the lines after a blank line
    QTest::addColumn<QString>("title"); // empty: no heading

    const auto row = [](const char *name, const QString &block, const QString &title) {
        QTest::newRow(name) << block << title;
    };
    row("Markdown, equal signs", u"Getting started\n===============\n"_qs, u"Getting started"_qs);
    row("Markdown, hyphens", u"Installing\n----------\n"_qs, u"Installing"_qs);
    row("asterisks", u"Notes\n*****\n"_qs, u"Notes"_qs);
    row("tildes of reStructuredText", u"Options\n~~~~~~~\n"_qs, u"Options"_qs);
    row("over and under lined", u"=======\nRoadmap\n=======\n"_qs, u"Roadmap"_qs);
    row("over and under, one shorter", u"---------------\npolkit 0.115\n--------------\n"_qs,
        u"polkit 0.115"_qs);
    row("indented, CRLF", u"    cmake\r\n    =====\r\n"_qs, u"cmake"_qs);
    row("text right after the underline", u"Usage\n=====\nRun it with no arguments.\n"_qs,
        u"Usage"_qs);
    row("underline at the block's end", u"Summary\n======="_qs, u"Summary"_qs);
    row("three shorter", u"Introduction\n=========\n"_qs, u"Introduction"_qs);
    row("underline a quarter longer", u"A longer title, here\n=========================\n"_qs,
        u"A longer title, here"_qs);
    row("a sentence, if underlined", u"It was a dark night.\n--------------------\n"_qs,
        u"It was a dark night."_qs);
    // Two wide characters count as four columns, matching the four signs.
    row("wide characters count two", u"概要\n====\n"_qs, u"概要"_qs);

    row("a rule alone", u"----------\n"_qs, {});
    row("a rule before a paragraph", u"----------\nSome words of the text.\n"_qs, {});
    row("over and under differ", u"=======\nRoadmap\n-------\n"_qs, {});
    row("an underline far too long",
        u"1. Background\n------------------------------------------------------------------\n"_qs,
        {});
    row("an underline far too short", u"A title of some length\n---\n"_qs, {});
    row("two characters only", u"Hi\n==\n"_qs, {});
    row("mixed characters", u"Title\n=-=-=\n"_qs, {});
    row("spaced asterisks", u"Break\n* * *\n"_qs, {});
    row("underscores", u"Users\n_____\n"_qs, {});
    row("a table's header", u"Name        Value\n-----------------\n"_qs, {});
    row("a tab in the line", u"Name\tValue\n----------\n"_qs, {});
    row("no letter or digit", u"...\n---\n"_qs, {});
    // A 61-character line is too long to be a heading even when underlined.
    row("too long a line", QString(QString(61, u'a') + u"\n"_qs + QString(61, u'=') + u"\n"_qs),
        {});
    row("underline not yet ended", u"Title\n====="_qs, {}); // the block goes on past the reach
}

void TestBookStructure::underlinedHeadings()
{
    QFETCH(QString, block);
    QFETCH(QString, title);
    // Only the "not yet ended" row is passed as incomplete, so its underline may still go on and
    // no heading is given.
    const bool whole = !QByteArray(QTest::currentDataTag()).contains("not yet ended");
    const std::optional<reading::UnderlinedHeading> heading =
        reading::underlinedHeading(block, whole);
    QCOMPARE(heading.has_value(), !title.isEmpty());
    if (heading) {
        QCOMPARE(heading->heading.title, title);
        // titleStart indexes the title within the block, e.g. 4 for the indented "    cmake".
        QCOMPARE(block.sliced(heading->titleStart, title.size()), title);
        QVERIFY(heading->end <= block.size());
        // end stops at the block's end, at a line break, or where only whitespace follows.
        QVERIFY(block.sliced(heading->end).trimmed().isEmpty() || block[heading->end] == u'\n' ||
                block[heading->end] == u'\r');
    }
}

// Each chapter's row is compared with the row holding the given word, words counted over the
// laid-out rows.
void TestBookStructure::textChapters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("firstWords"); // each chapter's first word, counted from 0

    QTest::newRow("headings between blank lines")
        << u"Some words first.\n\nCHAPTER I\n\nIt was a dark night.\n\nCHAPTER II. The Flood\n\n"
           "Water everywhere."_qs
        << QStringList{u"CHAPTER I"_qs, u"CHAPTER II. The Flood"_qs} << QList<int>{3, 9};
    QTest::newRow("at the text's start, CRLF")
        << u"Genesis 1\r\n\r\n  1 In the beginning.\r\n\r\nGenesis 2\r\n\r\n  1 Thus."_qs
        << QStringList{u"Genesis 1"_qs, u"Genesis 2"_qs} << QList<int>{0, 6};
    // A heading line inside a paragraph, with no blank lines around it, heads nothing.
    QTest::newRow("a heading in a paragraph is none")
        << u"He knew it chapter and verse.\nCHAPTER I\nwas quoted here.\n\nTHE END"_qs
        << QStringList{u"THE END"_qs} << QList<int>{11};
    // A paragraph after a number-only heading joins its title, giving "CHAPTER I. Down the
    // Rabbit-Hole".
    QTest::newRow("a name on its own line after a number")
        << u"CHAPTER I.\n\nDown the Rabbit-Hole\n\nAlice was beginning.\n\nII.\n\nThe Pool\n\n"
           "Curiouser."_qs
        << QStringList{u"CHAPTER I. Down the Rabbit-Hole"_qs, u"II. The Pool"_qs}
        << QList<int>{0, 8};
    // The first run of headings, with no text between them, is a contents list; the chapters begin
    // at the later "CHAPTER I", word 5.
    QTest::newRow("a table of contents heads nothing")
        << u"CONTENTS\n\nCHAPTER I\n\nCHAPTER II\n\nCHAPTER I\n\nText one.\n\nCHAPTER II\n\n"
           "Text two."_qs
        << QStringList{u"CHAPTER I"_qs, u"CHAPTER II"_qs} << QList<int>{5, 9};
    QTest::newRow("no heading followed by text")
        << u"Just a line.\nAnd another.\n\nA third paragraph."_qs << QStringList{} << QList<int>{};
    QTest::newRow("last line a heading")
        << u"Words.\n\nTHE END"_qs << QStringList{u"THE END"_qs} << QList<int>{1};
    QTest::newRow("Markdown headings, a paragraph right after one")
        << u"Read me\n=======\n\nWords of the text.\n\nGetting started\n---------------\n"
           "Run the program.\n\nMore words."_qs
        << QStringList{u"Read me"_qs, u"Getting started"_qs} << QList<int>{0, 7};
    // The heading is kept even though the paragraph under it runs on past what the heading check
    // reaches.
    QTest::newRow("underline, then a paragraph longer than a heading reaches")
        << QString(u"Some words first.\n\nHistory\n=======\n"_qs +
                   u"The text of the chapter goes on and on. "_qs.repeated(12) + u"\n\nEnd."_qs)
        << QStringList{u"History"_qs} << QList<int>{3};
    QTest::newRow("reStructuredText, over and under lined")
        << u"=======\nRoadmap\n=======\n\nWhat comes next.\n\nLater\n~~~~~\n\nMuch later."_qs
        << QStringList{u"Roadmap"_qs, u"Later"_qs} << QList<int>{1, 6};
    QTest::newRow("a rule between paragraphs heads nothing")
        << u"One paragraph.\n\n----------\n\nAnother paragraph.\n"_qs << QStringList{}
        << QList<int>{};
    // An underline under the last line of a longer paragraph is not a heading.
    QTest::newRow("a rule under a paragraph's last line heads nothing")
        << u"A paragraph of two lines\nwhose last line is ruled\n------------------------\n\n"
           "Text."_qs
        << QStringList{} << QList<int>{};
    QTest::newRow("code in capitals heads nothing")
        << u"Set the key:\n\nDEBSIGN_KEYID=KEY-ID\n\nand build."_qs << QStringList{}
        << QList<int>{};
}

void TestBookStructure::textChapters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, firstWords);
    const BookStructure structure = textStructure(text);
    QStringList found;
    // Only titles are compared here; the loop below compares rows.
    for (const Chapter &chapter : structure.chapters)
        found << chapter.title;
    QCOMPARE(found, titles);
    for (qsizetype i = 0; i < structure.chapters.size(); ++i)
        QCOMPARE(structure.chapters[i].row, qint32(cellOfWord(text, firstWords[i]) / 2));
}

// Cells use · for a space; a trailing | marks the last cell, padded with spaces to CellLength.
void TestBookStructure::chaptersBeginCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("offsets"); // of the chapters the source names
    QTest::addColumn<QStringList>("cells");     // as tst_rowbuilder writes them: · a space
    QTest::addColumn<QList<qint64>>("chapterCells");

    // Offsets: "One two three." is 14 characters, so 14 is the space and 15 is the "F" of "Four".
    const QString prose = u"One two three. Four five six seven eight."_qs;
    const QStringList asDesigned{u"One·two·three.·Four·five·"_qs, u"six·seven·eight.|"_qs};
    QTest::newRow("at the text's start")
        << prose << QList<qint64>{0} << asDesigned << QList<qint64>{0};
    // A mark at 15 ends the first cell early, so "Four" begins cell 1.
    QTest::newRow("mid-cell: the cell ends before it")
        << prose << QList<qint64>{15}
        << QStringList{u"One·two·three.·"_qs, u"Four·five·six·seven·"_qs, u"eight.|"_qs}
        << QList<qint64>{1};
    QTest::newRow("inside a word: with the word")
        << prose << QList<qint64>{17}
        << QStringList{u"One·two·three.·"_qs, u"Four·five·six·seven·"_qs, u"eight.|"_qs}
        << QList<qint64>{1};
    QTest::newRow("at white space: at the next word")
        << prose << QList<qint64>{14}
        << QStringList{u"One·two·three.·"_qs, u"Four·five·six·seven·"_qs, u"eight.|"_qs}
        << QList<qint64>{1};
    // Offset 25 is the "s" of "six", which already begins cell 1, so the layout does not change.
    QTest::newRow("right after a cell ended: as it was")
        << prose << QList<qint64>{25} << asDesigned << QList<qint64>{1};
    QTest::newRow("two chapters at one offset")
        << prose << QList<qint64>{15, 15}
        << QStringList{u"One·two·three.·"_qs, u"Four·five·six·seven·"_qs, u"eight.|"_qs}
        << QList<qint64>{1, 1};
    QTest::newRow("one word apart")
        << prose << QList<qint64>{4, 8}
        << QStringList{u"One·"_qs, u"two·"_qs, u"three.·Four·five·six·"_qs, u"seven·eight.|"_qs}
        << QList<qint64>{1, 2};
    // Offset 29 is "seven" and 35 is "eight.", so "six" is left alone in cell 1 and each mark
    // begins cells 2 and 3.
    QTest::newRow("in the row after, then the last word")
        << prose << QList<qint64>{29, 35}
        << QStringList{u"One·two·three.·Four·five·"_qs, u"six·"_qs, u"seven·"_qs, u"eight.|"_qs}
        << QList<qint64>{2, 3};
    // A word split with hyphens over several cells begins its chapter at its first piece.
    QTest::newRow("before a word split in pieces")
        << u"Words. Pneumonoultramicroscopicsilicovolcanoconiosis."_qs << QList<qint64>{7}
        << QStringList{u"Words.·"_qs, u"Pneumonoultramicrosc-·"_qs, u"opicsilicovolcanocon-·"_qs,
                       u"iosis.|"_qs}
        << QList<qint64>{1};
    // A mark past the text's end makes no chapter.
    QTest::newRow("past the text's end: none")
        << prose << QList<qint64>{200} << asDesigned << QList<qint64>{};
}

void TestBookStructure::chaptersBeginCells()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, offsets);
    QFETCH(QStringList, cells);
    QFETCH(QList<qint64>, chapterCells);

    QList<reading::ChapterMark> marks;
    for (const qint64 offset : offsets)
        marks.append({offset, u"Chapter at %1"_qs.arg(offset)});
    QStringList expected;
    for (QString cell : cells) {
        cell.replace(u'·', u' ');
        if (cell.endsWith(u'|')) {
            cell.chop(1);
            // The last cell is padded with spaces up to CellLength, as the row builder writes it.
            cell += QString(reading::CellLength - cell.size(), u' ');
        }
        expected << cell;
    }

    // Collects both columns in writing order, so the whole sequence of cells can be compared.
    class Cells final : public reading::RowSink
    {
    public:
        void appendRow(QStringView cell) override { all << cell.toString(); }
        void setColumn1(qint32, QStringView cell) override { all << cell.toString(); }
        QStringList all;
    };
    // Line breaks end paragraphs and no headings are looked for, so only the marks make chapters.
    reading::StructureTracker whole(reading::ParagraphBreak::LineBreak, false);
    whole.addChapters(marks);
    Cells wholeCells;
    reading::buildRows(text, wholeCells, {}, &whole);
    QCOMPARE(wholeCells.all, expected);
    const BookStructure structure = whole.take();
    QList<qint64> found;
    for (const Chapter &chapter : structure.chapters) {
        found << chapter.cell();
        // Every chapter here begins at the start of a cell.
        QVERIFY(chapter.beginsCell);
    }
    QCOMPARE(found, chapterCells);

    // Streamed in pieces, one byte a character or two, the same cells and chapters.
    for (const qsizetype pieceUnits : {1, 2, 5, 16, 64, 4096}) {
        for (const bool latin1 : {false, true}) {
            reading::StructureTracker tracker(reading::ParagraphBreak::LineBreak, false);
            tracker.addChapters(marks);
            Cells streamed;
            reading::RowStream stream(streamed, &tracker);
            QString buffer;
            QByteArray bytes;
            // The same growing buffer is passed after each piece, and finish is called once at the
            // end with it.
            for (qsizetype at = 0; at < text.size(); at += pieceUnits) {
                const QStringView piece = QStringView(text).mid(at, pieceUnits);
                if (latin1) {
                    bytes += piece.toLatin1();
                    stream.layOut(bytes);
                } else {
                    buffer += piece;
                    stream.layOut(buffer);
                }
            }
            if (latin1)
                stream.finish(bytes);
            else
                stream.finish(buffer);
            QCOMPARE(streamed.all, expected);
            // Streaming must give the same structure as laying out the whole text.
            QCOMPARE(tracker.take(), structure);
        }
    }
}

// Pauses list the cells where paragraphs end; a cell appears once even when two paragraphs end in
// it.
void TestBookStructure::pausesEndParagraphs()
{
    // Short paragraphs share cells; each paragraph's last word marks its cell once.
    const QString text = u"One two three four five six seven.\n\n  Eight nine.\nTen eleven "
                         "twelve thirteen fourteen fifteen.\n \t\nSixteen.\n\n\n"_qs;
    const BookStructure structure = textStructure(text);
    // "fifteen." and "Sixteen." end the last two paragraphs in one cell.
    QCOMPARE(cellOfWord(text, 14), cellOfWord(text, 15));
    // "fifteen." and "Sixteen." share a cell, so the list holds two entries for three paragraph
    // ends.
    QCOMPARE(structure.pauses, (QList<qint64>{cellOfWord(text, 6), cellOfWord(text, 14)}));

    // A blank line of CRLF, and one of more white space than a line feed's neighbours hold.
    const QString blanks = u"Alpha beta gamma delta epsilon.\r\n\r\nZeta eta theta iota kappa "
                           "lambda.\n"_qs +
                           QString(40, u' ') + u"\nMu nu xi omicron pi rho sigma."_qs;
    // The paragraphs end at words 4, 10 and 17; the end of the text closes the last.
    const QList<qint64> ends{cellOfWord(blanks, 4), cellOfWord(blanks, 10), cellOfWord(blanks, 17)};
    QVERIFY(ends[0] < ends[1] && ends[1] < ends[2]);
    QCOMPARE(textStructure(blanks).pauses, ends);

    // In markup each line is a block.
    const BookStructure markup =
        structureOf(u"Alpha beta.\nGamma.\n\nDelta epsilon zeta eta theta iota."_qs,
                    reading::ParagraphBreak::LineBreak, false);
    // The same text as above, for counting its words.
    const QString markupText = u"Alpha beta.\nGamma.\n\nDelta epsilon zeta eta theta iota."_qs;
    // "beta." and "Gamma." end their blocks in one cell.
    QCOMPARE(markup.pauses, (QList<qint64>{cellOfWord(markupText, 2), cellOfWord(markupText, 8)}));
    QCOMPARE(cellOfWord(markupText, 1), cellOfWord(markupText, 2));
    QVERIFY(markup.chapters.isEmpty());
}

void TestBookStructure::markupChapters()
{
    // Marks at white space move on to the next word; one past the text is dropped.
    const QString text = u"Contents line.\n\nFirst chapter words go here.\nSecond one.\n"_qs;
    // Offset 14 is the line break after "Contents line.", so that mark moves on to "First".
    const qint64 second = text.indexOf(u"Second"_qs);
    const BookStructure structure = structureOf(
        text, reading::ParagraphBreak::LineBreak, false,
        {{0, u"Start"_qs}, {14, u"One"_qs}, {second, u"Two"_qs}, {text.size() + 5, u"Gone"_qs}});
    // Each begins a cell of its own: [Contents·line.·] [First·chapter·words·go·] [here.·]
    // [Second·one.·…], the first where the text begins.
    QCOMPARE(structure.chapters,
             (QList<Chapter>{
                 {u"Start"_qs, 0, 0, true}, {u"One"_qs, 0, 1, true}, {u"Two"_qs, 1, 1, true}}));
}

// Forty chapters; every seventh has a name paragraph, and chapter n has n % 5 + 1 paragraphs.
void TestBookStructure::streamedAsWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("markup");
    QString book;
    for (int chapter = 1; chapter <= 40; ++chapter) {
        book += u"CHAPTER %1\n\n"_qs.arg(chapter);
        if (chapter % 7 == 0)
            book += u"The Name of It\n\n"_qs;
        for (int paragraph = 0; paragraph < chapter % 5 + 1; ++paragraph) {
            // Paragraph p repeats its two-line sentence p + 1 times, with single line breaks
            // inside.
            book +=
                u"Words of the paragraph %1 run on a while\nand on, "_qs.arg(paragraph).repeated(
                    paragraph + 1);
            // Paragraph p ends with a line of p × 40 spaces before the blank line.
            book += QString(paragraph * 40, u' ') + u"\n\n"_qs;
        }
    }
    QTest::newRow("text") << book << false;
    // QString::replace changes book itself, so the markup row below also gets the replaced text.
    QTest::newRow("text, not Latin-1") << book.replace(u"Words"_qs, u"Wörds ✓"_qs) << false;
    QTest::newRow("markup") << book << true;
    // Markdown and reStructuredText headings, some with their text right under them, long
    // enough that the heading is found before its paragraph ends.
    QString marked;
    // Odd sections are underlined with -, even with =; every third is also overlined and every
    // fourth has a blank line under its heading.
    for (int chapter = 1; chapter <= 40; ++chapter) {
        const QString title = u"Section number %1"_qs.arg(chapter);
        const QString line(title.size(), chapter % 2 ? u'-' : u'=');
        if (chapter % 3 == 0)
            marked += line + u'\n';
        marked += title + u'\n' + line + u'\n';
        if (chapter % 4 == 0)
            marked += u'\n';
        // Section n's text repeats n % 9 + 1 times before its blank line.
        marked +=
            u"Words under the heading, %1 of them. "_qs.arg(chapter).repeated(chapter % 9 + 1) +
            u"\n\n"_qs;
    }
    QTest::newRow("underlined headings") << marked << false;
}

void TestBookStructure::streamedAsWhole()
{
    QFETCH(QString, text);
    QFETCH(bool, markup);
    const auto breaks =
        markup ? reading::ParagraphBreak::LineBreak : reading::ParagraphBreak::BlankLine;
    QList<reading::ChapterMark> marks;
    if (markup) {
        // In markup no headings are looked for, so chapters come from a mark one character before
        // each "CHAPTER".
        for (qsizetype at = text.indexOf(u"CHAPTER"_qs); at >= 0;
             at = text.indexOf(u"CHAPTER"_qs, at + 1))
            marks.append({at - 1, u"Mark %1"_qs.arg(at)});
    }
    const BookStructure whole = structureOf(text, breaks, !markup, marks);
    // At least one chapter per generated heading and more pauses than chapters, so the comparison
    // has content.
    QVERIFY(whole.chapters.size() >= 40);
    QVERIFY(whole.pauses.size() > 40);
    // Latin-1 bytes are used only when every character fits in them.
    const bool latin1 =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 256; });
    for (const qsizetype pieceUnits : {1, 7, 64, 333, 4096}) {
        reading::StructureTracker tracker(breaks, !markup);
        tracker.addChapters(marks);
        NoRows rows;
        reading::RowStream stream(rows, &tracker);
        QString buffer;
        QByteArray bytes;
        for (qsizetype at = 0; at < text.size(); at += pieceUnits) {
            const QStringView piece = QStringView(text).mid(at, pieceUnits);
            if (latin1) {
                bytes += piece.toLatin1();
                stream.layOut(bytes);
            } else {
                buffer += piece;
                stream.layOut(buffer);
            }
        }
        if (latin1)
            stream.finish(bytes);
        else
            stream.finish(buffer);
        // Each piece size must give the structure found when the text is laid out whole.
        QCOMPARE(tracker.take(), whole);
    }
}

void TestBookStructure::navigation_data()
{
    QTest::addColumn<qint32>("row");
    QTest::addColumn<int>("at"); // -1 for none
    QTest::addColumn<qint32>("next");
    QTest::addColumn<qint32>("previous");

    // Chapters at rows 5, 10, 10 and 30.
    QTest::newRow("before the first") << 2 << -1 << 5 << -1;
    QTest::newRow("at the first") << 5 << 0 << 10 << -1;
    QTest::newRow("just into the first") << 6 << 0 << 10 << 5;
    // Two chapters share row 10: chapterAt picks the later, index 2, and previous skips to 5.
    QTest::newRow("at a shared row") << 10 << 2 << 30 << 5;
    QTest::newRow("well into the shared") << 20 << 2 << 30 << 10;
    QTest::newRow("at the last") << 30 << 3 << -1 << 10;
    // Past the last chapter it stays current, and there is no next.
    QTest::newRow("past the last") << 99 << 3 << -1 << 30;
}

void TestBookStructure::navigation()
{
    QFETCH(qint32, row);
    QFETCH(int, at);
    QFETCH(qint32, next);
    QFETCH(qint32, previous);
    const QList<Chapter> chapters{{u"a"_qs, 5}, {u"b"_qs, 10}, {u"c"_qs, 10}, {u"d"_qs, 30}};
    QCOMPARE(reading::chapterAt(chapters, row).value_or(-1), at);
    QCOMPARE(reading::nextChapterRow(chapters, row).value_or(-1), next);
    QCOMPARE(reading::previousChapterRow(chapters, row).value_or(-1), previous);
}

void TestBookStructure::whereInBook()
{
    const QList<Chapter> chapters{{u"In the Beginning"_qs, 0}, {u"The Flood"_qs, 20}};
    // Row 28 of 200 is 14 %; 28 is at or past row 20, so it is chapter 2 of 2.
    QCOMPARE(reading::whereInBook(chapters, 28, 200),
             u"Chapter 2 of 2: The Flood · 14 % of the book"_qs);
    // Without chapters only the percentage is shown.
    QCOMPARE(reading::whereInBook({}, 28, 200), u"14 % of the book"_qs);
    // A book of no rows yields an empty string.
    QCOMPARE(reading::whereInBook(chapters, 0, 0), QString());
    // Chapter 1 runs from row 20 to the last row, 100: row 60 gives (60 − 20) / (100 − 20) = 0.5.
    QCOMPARE(reading::chapterReadFraction(chapters, 1, 60, 100), 0.5);
    // Rows past a chapter's end count it fully read, and rows before its start count it unread.
    QCOMPARE(reading::chapterReadFraction(chapters, 0, 60, 100), 1.0);
    QCOMPARE(reading::chapterReadFraction(chapters, 1, 10, 100), 0.0);
}

// Runs the tests with a core application, no GUI; the moc include builds the Q_OBJECT class
// defined in this file.
QTEST_GUILESS_MAIN(TestBookStructure)
#include "tst_bookstructure.moc"
