/*
 * Checks that relaying a book's rows in other spans gives exactly the rows that laying the text
 * out directly in that span gives. It also checks that coming back to the design's span restores
 * the rows byte for byte, the reader's cell, the chapters and the recorded splits. layOut builds a
 * Book as a new source is built, with a StructureTracker fed while buildRows fills a StoreSink.
 * The cell helpers number a row's two cells 2·row and 2·row+1, so readers compare across layouts.
 * spanAndBack passes each relayout's rows, structure, reader and places into the next; the other
 * tests check recorded splits and a reader whose places no longer fit.
 */
#include "reading/appearance.h"
#include "reading/relayout.h"
#include "reading/storesink.h"
#include "reading/structuretracker.h"
#include "storage/bookstructurefile.h"

#include <QtTest>

using namespace reading;

namespace {

// One layout's output: its rows, the structure the tracker gathered (chapters and splits), and
// buildRows' result, whose lastLine and leftFlag are compared between layouts.
struct Book
{
    RowStore rows;
    BookStructure structure;
    RowBuildResult result;
};

// A text laid out as the window lays out a new source: a plain text's chapters found by its
// lines, markup's named by `marks`.
Book layOut(const QString &text, bool markup, const QList<ChapterMark> &marks, int cellLength)
{
    // Markup breaks paragraphs at each line break and plain text at blank lines; the second
    // argument is set only for plain text.
    StructureTracker tracker(markup ? ParagraphBreak::LineBreak : ParagraphBreak::BlankLine,
                             !markup);
    // Given before buildRows feeds the tracker; plain texts pass an empty list.
    tracker.addChapters(marks);
    StoreSink sink;
    Book book;
    // The sink collects the rows, which are then moved out into the Book.
    book.result = buildRows(text, sink, {}, &tracker, cellLength);
    book.rows = std::move(sink.rows);
    // Taken after buildRows, so the structure covers the whole text.
    book.structure = tracker.take();
    return book;
}

QStringList cellsOf(const RowStore &rows)
{
    // Both cells of each row in order, so two layouts compare cell by cell as readable text.
    QStringList cells;
    for (int r = 0; r < rows.rowCount(); ++r)
        cells << rows.cell(r, 0) << rows.cell(r, 1);
    return cells;
}

// The book's rows as the current-book file holds them, a row a line.
QByteArray fileOf(const RowStore &rows)
{
    // cellUtf8 writes into scratch; each cell is appended before the next call reuses it.
    QByteArray file;
    QByteArray scratch;
    for (int r = 0; r < rows.rowCount(); ++r) {
        file += rows.cellUtf8(r, 0, scratch);
        file += '\t';
        file += rows.cellUtf8(r, 1, scratch);
        file += '\n';
    }
    return file;
}

QList<qint64> cellsOfChapters(const BookStructure &structure)
{
    QList<qint64> cells;
    // Only each chapter's cell, so this checks placement apart from titles.
    for (const Chapter &chapter : structure.chapters)
        cells << chapter.cell();
    return cells;
}

qint64 cellOf(ReaderPosition reader)
{
    // Row 5 with columnZero false is cell 11; the qint64 keeps 2·row from overflowing.
    return 2 * qint64(reader.row) + (reader.columnZero ? 0 : 1);
}

ReaderPosition readerAt(qint64 cell)
{
    // The inverse of cellOf: cell 11 gives row 5 in column one, cell 10 row 5 in column zero.
    return {qint32(cell / 2), cell % 2 == 0};
}

} // namespace

class TestRelayout : public QObject
{
    Q_OBJECT

private slots:
    void spanAndBack_data();
    void spanAndBack();
    void splitsAreRecorded_data();
    void splitsAreRecorded();
    void aReaderWhoMovedIsPlacedByItsCell();
};

void TestRelayout::spanAndBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("markup");
    QTest::addColumn<QList<ChapterMark>>("marks");
    QTest::addColumn<QList<int>>("spans"); // laid out again in each, from the design's

    // Plain texts that make layout split words: long words, break characters, a split in the last
    // word, words over two cells, headings, leading white space, and wide characters near a span's
    // edge.
    QList<std::pair<const char *, QString>> plain = {
        {"long words without break characters",
         u"Pneumonoultramicroscopicsilicovolcanoconiosis is a word. "_qs.repeated(30) +
             u"Supercalifragilisticexpialidocious too, and "_qs
             u"Antidisestablishmentarianism.\n\n"_qs.repeated(10)},
        {"long words with break characters",
         u"See usr/local/share/documents/books today, a well-known-and-widely-used-expression "
         "and C:\\Program/Files/Quickleaf-reader.exe here. "_qs.repeated(40)},
        {"a split at the end of the book",
         u"The last word of the book is a long one: "_qs.repeated(20) +
             u"Pneumonoultramicroscopicsilicovolcanoconiosis"_qs},
        {"a word longer than two cells", u"Before "_qs + QString(90, u'x') + u" after, and "_qs +
                                             QString(57, u'y') + u"-"_qs + QString(40, u'z') +
                                             u" the end."_qs},
        {"headings and paragraphs",
         u"CHAPTER I\n\nIt was a dark and stormy night; the rain fell in torrents.\n\n"
         "Except at occasional intervals.\n\nCHAPTER II\n\nThe next morning it was fine.\n\n"
         "Getting started\n===============\nRun the program and open a book.\n\n"_qs.repeated(12)},
        {"a leading line break and white space",
         u"\r\n\t  Title of the book\n\n   indented words\tand tabs   here.  "_qs.repeated(25)},
        {"wide characters",
         u"吾輩は猫である。名前はまだ無い。チュートリアルを読んでからQuickleafで"
         "/etc/apt/sources.listを編集する。ＣＤ－ＲＯＭ。\n\n대한민국은 민주공화국이다. "_qs
             .repeated(30)},
        {"wide characters against the span's edge",
         u"abcdefghijklmnopqrstuvw日本 abcdefghijklmnopqrstuvwxyz日本語 "_qs.repeated(20)},
    };
    // Each chain ends on 24, the design's span, which the byte-for-byte checks after the chain
    // rely on.
    const QList<QList<int>> chains = {{16, 24}, {40, 24}, {16, 40, 24}, {32, 16, 24}};
    const auto name = [](const char *text, const QList<int> &spans) {
        // Row names read like "wide characters, 24 → 16 → 24".
        QString path = u"24"_qs;
        for (const int span : spans)
            path += u" → %1"_qs.arg(span);
        return u"%1, %2"_qs.arg(QString::fromUtf8(text), path);
    };
    for (const auto &[text, book] : plain) {
        for (const QList<int> &spans : chains)
            QTest::addRow("%s", qPrintable(name(text, spans)))
                << book << false << QList<ChapterMark>{} << spans;
    }
    // Chapters a source names begin cells of their own, before and after.
    QString markup;
    QList<ChapterMark> marks;
    // Each chapter is marked at its first character; every fifth gets a second mark at its end,
    // which is the same offset as the next chapter's mark, and for chapter 30 the text's very end.
    for (int chapter = 1; chapter <= 30; ++chapter) {
        marks.append({markup.size(), u"Chapter %1"_qs.arg(chapter)});
        markup +=
            u"Chapter %1\nIts words, %1 of them: "_qs.arg(chapter) +
            u"Pneumonoultramicroscopicsilicovolcanoconiosis and more. "_qs.repeated(chapter % 4) +
            u"\n"_qs;
        if (chapter % 5 == 0)
            marks.append({markup.size(), u"Chapter %1, again"_qs.arg(chapter)});
    }
    for (const QList<int> &spans : chains)
        QTest::addRow("%s", qPrintable(name("chapters a source names", spans)))
            << markup << true << marks << spans;
}

void TestRelayout::spanAndBack()
{
    QFETCH(QString, text);
    QFETCH(bool, markup);
    QFETCH(QList<ChapterMark>, marks);
    QFETCH(QList<int>, spans);

    const Book design = layOut(text, markup, marks, CellLength);
    // Two cells a row; more than four cells means at least three rows.
    const qint64 cells = 2 * qint64(design.rows.rowCount());
    QVERIFY(cells > 4);
    // A set, so spots that coincide are tried once; 10 cells give 0, 1, 3, 6 and 8.
    QSet<qint64> readers = {0, 1, cells / 3, cells / 2 + 1, cells - 2};
    // On a piece of a split word, and on the cell after one.
    if (const qint64 split = design.structure.splits.next(cells / 4); split >= 0)
        readers << split << split + 1;
    for (const qint64 start : std::as_const(readers)) {
        // split + 1 can pass the last cell, so it is clamped.
        const ReaderPosition reader = readerAt(std::min(start, cells - 1));
        // Copies, so each reader's chain starts from the design.
        RowStore rows = design.rows;
        BookStructure structure = design.structure;
        ReaderPosition at = reader;
        // Empty on the first relayout; each later one gets the places the previous relayout
        // returned.
        std::optional<TextPlaces> places;
        for (const int span : spans) {
            const Relaid relaid =
                relayOut(rows, structure, at, cellLengthOf(span), {}, places ? &*places : nullptr);
            // The very rows the text gives laid out in that span, and a source's chapters too.
            const Book direct = layOut(text, markup, marks, cellLengthOf(span));
            QCOMPARE(cellsOf(relaid.rows), cellsOf(direct.rows));
            QCOMPARE(relaid.result.lastLine, direct.result.lastLine);
            QCOMPARE(relaid.result.leftFlag, direct.result.leftFlag);
            QCOMPARE(relaid.structure.splits, direct.structure.splits);
            // Only markup's chapters are compared per step; every book's chapter cells are still
            // checked after the chain.
            if (markup)
                QCOMPARE(relaid.structure.chapters, direct.structure.chapters);
            // Each relayout starts from the previous one's output, not from the design.
            rows = relaid.rows;
            structure = relaid.structure;
            at = relaid.reader;
            places = relaid.places;
        }
        // Back in the design's span: its rows byte for byte, the reader on the cell it left,
        // the chapters and pauses where they were.
        QCOMPARE(fileOf(rows), fileOf(design.rows));
        QCOMPARE(cellOf(at), cellOf(reader));
        QCOMPARE(cellsOfChapters(structure), cellsOfChapters(design.structure));
        QCOMPARE(structure, design.structure);
    }

    // After a restart the places are gone, but the chapters file keeps the splits: the rows
    // come back all the same.
    const Relaid narrow = relayOut(design.rows, design.structure, {}, cellLengthOf(spans.first()));
    // Formats the structure as the chapters file holds it and parses it back against the row
    // count; an empty optional means the parse failed.
    const std::optional<BookStructure> kept = storage::parseBookStructure(
        storage::formatBookStructure(narrow.structure), narrow.rows.rowCount());
    QVERIFY(kept);
    QCOMPARE(*kept, narrow.structure);
    // No reader and no places here, so only the splits kept in the file guide the way back.
    const Relaid back = relayOut(narrow.rows, *kept, {}, CellLength);
    QCOMPARE(fileOf(back.rows), fileOf(design.rows));
    QCOMPARE(back.structure.splits, design.structure.splits);
    if (markup)
        QCOMPARE(back.structure.chapters, design.structure.chapters);
}

void TestRelayout::splitsAreRecorded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("joined");
    QTest::addColumn<QList<qint64>>("hyphenated");

    // The lists are cell numbers: joined cells carry a split that adds nothing, hyphenated ones a
    // hyphen the layout added; the long word is split in cells 0 and 1.
    QTest::newRow("none") << u"Short words only, a few of them."_qs << QList<qint64>{}
                          << QList<qint64>{};
    QTest::newRow("a hyphen added")
        << u"Pneumonoultramicroscopicsilicovolcanoconiosis is a word."_qs << QList<qint64>{}
        << QList<qint64>{0, 1};
    QTest::newRow("after a break character, the hyphen the word's own")
        << u"A abcdefghijklmnopqrst-uvwxyzabcdef"_qs << QList<qint64>{1} << QList<qint64>{};
    QTest::newRow("after a slash")
        << u"See usr/local/share/documents/books today."_qs << QList<qint64>{1} << QList<qint64>{};
    QTest::newRow("before a wide character")
        << u"一二三四五六七八九十百千万"_qs << QList<qint64>{0} << QList<qint64>{};
    QTest::newRow("a Latin-1 letter that breaks a word")
        << u"naïvenaïvenaïvenaïvenaïve"_qs << QList<qint64>{0} << QList<qint64>{};
}

void TestRelayout::splitsAreRecorded()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, joined);
    QFETCH(QList<qint64>, hyphenated);
    const Book book = layOut(text, false, {}, CellLength);
    QList<qint64> foundJoined;
    QList<qint64> foundHyphenated;
    // next gives the first split cell at or after its argument, or a negative value when none is
    // left; cell + 1 moves past the one just found.
    for (qint64 cell = book.structure.splits.next(0); cell >= 0;
         cell = book.structure.splits.next(cell + 1))
        (book.structure.splits.at(cell) == CellSplits::Hyphenated ? foundHyphenated : foundJoined)
            << cell;
    QCOMPARE(foundJoined, joined);
    QCOMPARE(foundHyphenated, hyphenated);
    // Undone, they give the text's words one space apart.
    QCOMPARE(QString::fromUtf8(bookText(book.rows, book.structure.splits)).simplified(),
             text.simplified());
}

void TestRelayout::aReaderWhoMovedIsPlacedByItsCell()
{
    const QString text = u"Words of a book, one after another, to be read. "_qs.repeated(40);
    const Book design = layOut(text, false, {}, CellLength);
    // The reader starts on row 10, column one, and the book is narrowed to span 16.
    const Relaid narrow = relayOut(design.rows, design.structure, {10, false}, cellLengthOf(16));
    // Moved on since: the places kept tell nothing of where it is now.
    const ReaderPosition moved{narrow.reader.row + 7, true};
    const Relaid back =
        relayOut(narrow.rows, narrow.structure, moved, CellLength, {}, &narrow.places);
    // The first word of the row the reader moved to must be in the cell where it lands; a row past
    // 10 shows it did not go back to where it began.
    const QString first = narrow.rows.cell(moved.row, 0).split(u' ').first();
    QVERIFY(back.rows.cell(back.reader.row, back.reader.columnZero ? 0 : 1).contains(first));
    QVERIFY(back.reader.row > 10);
}

// Runs with no GUI application; the moc include supplies the code Q_OBJECT needs.
QTEST_GUILESS_MAIN(TestRelayout)
#include "tst_relayout.moc"
