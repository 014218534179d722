// Prepared rows on disk: the row line format read and written in memory and through files,
// books that cross the pieces they are read in, failures, and the cell store's UTF-8 side
// that loading and saving go through.
#include "reading/rowstore.h"
#include "storage/bookfile.h"
#include "storage/growingbookfile.h"
#include "testfiles.h"
#include "testrows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <csignal>
#include <sys/resource.h>

using reading::RowStore;
using namespace storage;

namespace {

// Files are read a mebibyte at a time; the cases below put things across that boundary.
constexpr qsizetype Piece = 1 << 20;

// A two-cell row whose right cell defaults to a null QString; that compares equal to an empty cell
// read back from a store.
QStringList row(const QString &column0, const QString &column1 = QString())
{
    return {column0, column1};
}

// Lines of "<n>\tx" filling exactly `size` bytes, the last one a run of "p" ending in "\n".
QByteArray fillerLines(qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size);
    // Numbered lines are added while more than 24 bytes of room remain, and the rest is filled
    // with the "p" run. For size 30: "0\tx\n" (4 bytes) and "1\tx\n" (8 in all) are added, 8 + 24
    // is not below 30, so the run is 30 − 8 − 1 = 21 bytes of "p".
    for (int n = 0; bytes.size() + 24 < size; ++n)
        bytes += QByteArray::number(n) + "\tx\n";
    // The run plus its line end brings the total to exactly `size`, so a piece boundary can be
    // placed at a known byte.
    bytes += QByteArray(size - bytes.size() - 1, 'p') + '\n';
    return bytes;
}

// Line ends equal rows for the filler, since it has no empty lines and every line ends in "\n".
int lineCount(const QByteArray &bytes)
{
    return int(bytes.count('\n'));
}

// Three rows whose cells end in a space. They are the contents that loading and parsing must keep
// and append to, and that failures must leave untouched.
const Grid threeRows = {row(QStringLiteral("a0 "), QStringLiteral("a1 ")),
                        row(QStringLiteral("b0 "), QStringLiteral("b1 ")),
                        row(QStringLiteral("c0 "), QStringLiteral("c1 "))};

} // namespace

class TestBookFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // In memory
    void parse_data();
    void parse();
    void parseAppends();
    void format_data();
    void format();

    // Through files
    void saveAndLoad_data();
    void saveAndLoad();
    void loadAcrossPieces_data();
    void loadAcrossPieces();
    void loadMissing();
    void loadFailure_data();
    void loadFailure();
    void holdsOnlyTheSameRows_data();
    void holdsOnlyTheSameRows();
    void growingFileIsTheSavedOne_data();
    void growingFileIsTheSavedOne();
    void growingFileGivenUp();
    void saveFailure_data();
    void saveFailure();
    void failedCommitIsTold();
    void loadTellsWindows1252_data();
    void loadTellsWindows1252();
    void loadReportsProgress();

    // The store's UTF-8 side
    void storeUtf8Cells();
    void storeRoundTrips_data();
    void storeRoundTrips();
    void storeTruncate_data();
    void storeTruncate();
    void storeCopiesShareUntilChanged_data();
    void storeCopiesShareUntilChanged();

private:
    // Remade in init, so every test starts in an empty folder and files from one case never reach
    // the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestBookFile::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder and
    // files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestBookFile::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Grid>("expected");

    const Grid ab = {row(QStringLiteral("a0"), QStringLiteral("a1")),
                     row(QStringLiteral("b0"), QStringLiteral("b1"))};
    // Empty input gives no rows at all rather than one empty row.
    QTest::newRow("nothing") << QByteArray() << Grid();
    QTest::newRow("lf") << QByteArray("a0\ta1\nb0\tb1\n") << ab;
    QTest::newRow("crlf") << QByteArray("a0\ta1\r\nb0\tb1\r\n") << ab;
    // A lone CR ends a line just as LF and CRLF do, and the three may be mixed within one file.
    QTest::newRow("lone cr") << QByteArray("a0\ta1\rb0\tb1\r") << ab;
    QTest::newRow("mixed line ends") << QByteArray("a0\ta1\r\nb0\tb1\r") << ab;
    QTest::newRow("no line end after the last row") << QByteArray("a0\ta1\nb0\tb1") << ab;
    QTest::newRow("no tab: the whole line is column 0")
        << QByteArray("just words here\n") << Grid{row(QStringLiteral("just words here"))};
    QTest::newRow("third field dropped") << QByteArray("one\ttwo\tthree\tfour\n")
                                         << Grid{row(QStringLiteral("one"), QStringLiteral("two"))};
    QTest::newRow("a lone tab is a row of two empty cells")
        << QByteArray("\t\nb0\tb1\n") << Grid{row(QString()), ab[1]};
    QTest::newRow("empty column 0")
        << QByteArray("\tright\n") << Grid{row(QString(), QStringLiteral("right"))};
    QTest::newRow("spaces kept") << QByteArray("  a  \t b \n")
                                 << Grid{row(QStringLiteral("  a  "), QStringLiteral(" b "))};
    // Parsing ends at the first empty line, so an empty first line yields nothing even though rows
    // follow it.
    QTest::newRow("empty first line: no rows") << QByteArray("\na0\ta1\n") << Grid();
    QTest::newRow("stops at the first empty line")
        << QByteArray("a0\ta1\n\nb0\tb1\n") << Grid{ab[0]};
    QTest::newRow("stops at an empty crlf line")
        << QByteArray("a0\ta1\r\n\r\nb0\tb1") << Grid{ab[0]};
    QTest::newRow("stops at an empty cr line") << QByteArray("a0\ta1\r\rb0\tb1") << Grid{ab[0]};
    // LF followed by CR is not read as a CRLF pair; the CR ends a second, empty, line and parsing
    // stops there.
    QTest::newRow("lf then cr is two line ends") << QByteArray("a0\ta1\n\rb0\tb1") << Grid{ab[0]};
    QTest::newRow("UTF-8 kept")
        << QByteArray("caf\xC3\xA9 \xE9\x80\x9F\xE8\xAA\xAD\t\xF0\x9F\x98\x80 \n")
        << Grid{row(QStringLiteral(u"café 速読"), QStringLiteral(u"\U0001F600 "))};
    QTest::newRow("UTF-8 after eight ASCII bytes")
        << QByteArray("abcdefgh\xC3\xA9\tabcdefghijklmnop\xE2\x82\xAC\n")
        << Grid{row(QStringLiteral(u"abcdefghé"), QStringLiteral(u"abcdefghijklmnop€"))};
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                           "a0\ta1\n")
                                             << Grid{ab[0]};
    QTest::newRow("not UTF-8: Windows-1252")
        << QByteArray("caf\xE9\t\x93quoted\x94 \x80\n")
        << Grid{row(QStringLiteral(u"café"), QStringLiteral(u"“quoted” €"))};
    // A single invalid byte anywhere in what is parsed switches the whole input to Windows-1252,
    // so the first line, though valid UTF-8, is read byte by byte too.
    QTest::newRow("Windows-1252 from the first line, not only from the bad one")
        << QByteArray("\xC3\xA9\tok\nbad \xE9\n")
        << Grid{row(QStringLiteral(u"Ã©"), QStringLiteral("ok")), row(QStringLiteral(u"bad é"))};
    QTest::newRow("not UTF-8 after sixteen ASCII bytes")
        << QByteArray("abcdefghijklmnop\xE9\n") << Grid{row(QStringLiteral(u"abcdefghijklmnopé"))};
    // The check goes eight bytes at a time: a bad byte at either end of the eight.
    QTest::newRow("not UTF-8 in the first of eight bytes")
        << QByteArray("\xE9tait ici\n") << Grid{row(QStringLiteral(u"était ici"))};
    QTest::newRow("not UTF-8 in the last of eight bytes")
        << QByteArray("abcdefg\xE9 and more\n") << Grid{row(QStringLiteral(u"abcdefgé and more"))};
    // Only a mark at the very start of the input is dropped. U+FEFF at the start of a later cell
    // or line is kept as text.
    QTest::newRow("U+FEFF that begins a cell kept")
        << QByteArray("a0\t\xEF\xBB\xBF"
                      "a1\n\xEF\xBB\xBF\t\n")
        << Grid{row(QStringLiteral("a0"), QStringLiteral(u"\uFEFFa1")),
                row(QStringLiteral(u"\uFEFF"))};
    // Exactly one leading mark is dropped; a second one becomes the first character of the first
    // cell.
    QTest::newRow("U+FEFF after the byte-order mark kept")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "a0\ta1\n")
        << Grid{row(QStringLiteral(u"\uFEFFa0"), QStringLiteral("a1"))};
    QTest::newRow("byte-order mark before Windows-1252 dropped too")
        << QByteArray("\xEF\xBB\xBF\xE9t\xE9\n") << Grid{row(QStringLiteral(u"été"))};
    // Only bytes up to the empty line that stops parsing decide the encoding, so invalid bytes
    // after it leave the valid UTF-8 before it as UTF-8.
    QTest::newRow("bad bytes after the empty line do not count")
        << QByteArray("caf\xC3\xA9\n\n\xE9\xFF") << Grid{row(QStringLiteral(u"café"))};
    // A multi-byte character cut off by the end of the input or by a line end does not count as
    // UTF-8, so the input falls back to Windows-1252.
    QTest::newRow("UTF-8 cut off in the last character")
        << QByteArray("price \xE2\x82") << Grid{row(QStringLiteral(u"price â‚"))};
    QTest::newRow("UTF-8 cut off before a line end")
        << QByteArray("a\xC3\nb\n") << Grid{row(QStringLiteral(u"aÃ")), row(QStringLiteral("b"))};
    // Validation is strict: overlong forms, encoded surrogates, code points past U+10FFFF and
    // stray continuation bytes all count as not UTF-8 and switch to Windows-1252.
    QTest::newRow("overlong form is not UTF-8")
        << QByteArray("\xC0\xAF\n") << Grid{row(QStringLiteral(u"À¯"))};
    QTest::newRow("overlong three-byte form is not UTF-8")
        << QByteArray("\xE0\x80\xAF\n") << Grid{row(QStringLiteral(u"à€¯"))};
    QTest::newRow("encoded surrogate is not UTF-8")
        << QByteArray("\xED\xA0\x80\n") << Grid{row(QStringLiteral(u"í\u00A0€"))};
    QTest::newRow("code point past U+10FFFF is not UTF-8")
        << QByteArray("\xF4\xA0\x80\x80\n") << Grid{row(QStringLiteral(u"ô\u00A0€€"))};
    QTest::newRow("stray continuation byte is not UTF-8")
        << QByteArray("a\xA9 b\n") << Grid{row(QStringLiteral(u"a© b"))};
    // Saved again by a Windows editor as "Unicode".
    const QString unicode = QStringLiteral(u"caf\u00E9\t\U0001F600 \nb0\tb1\n");
    const Grid unicodeRows = {row(QStringLiteral(u"caf\u00E9"), QStringLiteral(u"\U0001F600 ")),
                              ab[1]};
    // The same two lines are encoded as UTF-16 and UTF-32 in both byte orders, each with its mark;
    // each must parse to the same rows, so the mark picks the decoding.
    for (const auto &[name, encoding] : {std::pair{"UTF-16 LE", QStringConverter::Utf16LE},
                                         std::pair{"UTF-16 BE", QStringConverter::Utf16BE},
                                         std::pair{"UTF-32 LE", QStringConverter::Utf32LE},
                                         std::pair{"UTF-32 BE", QStringConverter::Utf32BE}}) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        QTest::addRow("%s with its byte-order mark", name)
            << QByteArray(encoder(unicode)) << unicodeRows;
    }
    // A complete two-byte character at the very end, with no line end after it, must not be taken
    // for a cut-off one.
    QTest::newRow("ends in a character of two bytes without a line end")
        << QByteArray("a0\ta1\ncaf\xC3\xA9") << Grid{ab[0], row(QStringLiteral(u"caf\u00E9"))};
}

// Every case is read twice, from memory with parseRowLines and from a file with loadRowLines, so
// the two paths must agree on the same bytes.
void TestBookFile::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Grid, expected);

    RowStore rows;
    parseRowLines(bytes, rows);
    QCOMPARE(gridOf(rows), expected);
    // Read from a file, the same bytes give the same rows.
    const QString path = m_dir->filePath(QStringLiteral("parsed.txt"));
    QVERIFY(writeFile(path, bytes));
    RowStore loaded;
    QCOMPARE(loadRowLines(path, loaded), LoadOutcome::Loaded);
    QCOMPARE(gridOf(loaded), expected);
}

void TestBookFile::parseAppends()
{
    // Rows already there stay, also when the new ones have to be read again as
    // Windows-1252.
    RowStore rows = storeOf(threeRows);
    // The lone byte on the second new line is not UTF-8, so the new lines are read again as
    // Windows-1252, while the three rows already in the store keep their text.
    parseRowLines("d0\td1\n\xE9\n", rows);
    QCOMPARE(gridOf(rows), Grid(threeRows) << row(QStringLiteral("d0"), QStringLiteral("d1"))
                                           << row(QStringLiteral(u"é")));
}

void TestBookFile::format_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("no rows") << Grid() << QByteArray();
    // Each row becomes its left cell, a tab, its right cell and an LF, so a row of two empty cells
    // is written as a lone tab.
    QTest::newRow("rows") << threeRows << QByteArray("a0 \ta1 \nb0 \tb1 \nc0 \tc1 \n");
    QTest::newRow("empty cells") << Grid{row(QString()), row(QStringLiteral("x "))}
                                 << QByteArray("\t\nx \t\n");
    QTest::newRow("UTF-8")
        << Grid{row(QStringLiteral(u"café "), QStringLiteral(u"速読 \U0001F600 "))}
        << QByteArray("caf\xC3\xA9 \t\xE9\x80\x9F\xE8\xAA\xAD \xF0\x9F\x98\x80 \n");
    const QString long33 = QString(33, u'w');
    const QString long300k = QString(300000, u'x');
    // Cells of 33 bytes are one past 32; the third row's left cell begins with a two-byte
    // character, making its UTF-8 35 bytes. The 300000-byte cell is far longer than either.
    QTest::newRow("cells past the quick copy's 32 bytes, one longer than a piece")
        << Grid{row(long33, QStringLiteral("a ")), row(QStringLiteral("b "), long300k),
                row(QStringLiteral(u"ü") + long33, long33)}
        << long33.toLatin1() + "\ta \nb \t" + long300k.toLatin1() + "\n" + "\xC3\xBC" +
               long33.toLatin1() + "\t" + long33.toLatin1() + "\n";
    // A first cell that begins with U+FEFF gets an extra mark written before it, because parsing
    // drops one leading mark; the right cell's U+FEFF is written as it is.
    QTest::newRow("first cell beginning with U+FEFF: a byte-order mark first")
        << Grid{row(QStringLiteral(u"\uFEFFa "), QStringLiteral(u"\uFEFFb "))}
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "a \t\xEF\xBB\xBF"
                      "b \n");
}

// Formatting and then parsing must give back the grid it started from, so the two are inverse for
// every case here.
void TestBookFile::format()
{
    QFETCH(Grid, grid);
    QFETCH(QByteArray, expected);

    const RowStore rows = storeOf(grid);
    QCOMPARE(formatRowLines(rows), expected);

    RowStore back;
    parseRowLines(expected, back);
    QCOMPARE(gridOf(back), grid);
}

void TestBookFile::saveAndLoad_data()
{
    QTest::addColumn<Grid>("grid");

    QTest::newRow("no rows") << Grid();
    QTest::newRow("rows with empty cells")
        << Grid{row(QString()), row(QStringLiteral("only left ")),
                row(QString(), QStringLiteral("only right "))};
    QTest::newRow("UTF-8") << Grid{row(QStringLiteral(u"naïve "), QStringLiteral(u"速読の練習 ")),
                                   row(QStringLiteral(u"\U0001D11E "), QStringLiteral("end "))};
    QTest::newRow("first cell beginning with U+FEFF") << Grid{row(QStringLiteral(u"\uFEFFa "))};
    Grid many;
    for (int r = 0; r < 60000; ++r)
        many.append(row(QStringLiteral("row %1 ").arg(r), QStringLiteral("right %1 ").arg(r)));
    // 60000 rows of about 22 bytes make roughly 1.3 MB, more than one 1 MiB (1,048,576-byte)
    // piece.
    QTest::newRow("more rows than one piece holds") << many;
}

void TestBookFile::saveAndLoad()
{
    QFETCH(Grid, grid);
    const QString path = m_dir->filePath(QStringLiteral("quickleafbook1.plist"));
    // A longer old file must leave nothing of itself behind.
    QVERIFY(writeFile(path, QByteArray(4096, 'x') + "\tleft over\n"));

    RowStore rows = storeOf(grid);
    // A cell rewritten out of order is saved as it now reads.
    if (rows.rowCount() > 1)
        rows.setCell(0, 0, QStringLiteral(u"rewritten ☺ "));
    const Grid saved = gridOf(rows);

    // The error text is preset so the test can see that a successful save or load leaves it alone.
    QString error = QStringLiteral("untouched");
    QVERIFY(saveRowLines(path, rows, &error));
    QCOMPARE(error, QStringLiteral("untouched"));
    QCOMPARE(readFile(path), formatRowLines(rows));
    QVERIFY(holdsRowLines(path, rows));
    // Only the target file remains, so no temporary or backup file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("quickleafbook1.plist")});

    RowStore loaded;
    QCOMPARE(loadRowLines(path, loaded, &error), LoadOutcome::Loaded);
    QCOMPARE(error, QStringLiteral("untouched"));
    QCOMPARE(loaded.rowCount(), int(saved.size()));
    QCOMPARE(gridOf(loaded), saved);

    // Loading appends to what is there.
    RowStore appended = storeOf(threeRows);
    // Loading appends: the three rows already in the store stay, and the saved ones follow them.
    QCOMPARE(loadRowLines(path, appended), LoadOutcome::Loaded);
    QCOMPARE(gridOf(appended), Grid(threeRows) + saved);
}

void TestBookFile::holdsOnlyTheSameRows_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<QByteArray>("file"); // empty: as saved
    QTest::addColumn<bool>("holds");

    Grid many;
    for (int r = 0; r < 30000; ++r)
        many.append(row(QStringLiteral("row %1 ").arg(r), QStringLiteral("right %1 ").arg(r)));
    const QByteArray manyLines = formatRowLines(storeOf(many));
    const Grid bom{row(QStringLiteral(u"\uFEFFa "))};

    // The rows file is empty for these, so the test saves the rows itself; the others write the
    // given bytes as the file.
    QTest::newRow("as saved") << Grid(threeRows) << QByteArray() << true;
    QTest::newRow("as saved, many pieces") << many << QByteArray() << true;
    QTest::newRow("a first cell's U+FEFF behind a mark") << bom << QByteArray() << true;
    QTest::newRow("no rows, empty file") << Grid() << QByteArray() << true;
    QTest::newRow("a byte changed")
        << Grid(threeRows) << QByteArray("a0 \ta1 \nb0 \tbX \nc0 \tc1 \n") << false;
    QTest::newRow("a row more") << Grid(threeRows)
                                << QByteArray("a0 \ta1 \nb0 \tb1 \nc0 \tc1 \nd0 \t\n") << false;
    QTest::newRow("cut short") << Grid(threeRows) << QByteArray("a0 \ta1 \nb0 \tb1 \n") << false;
    // The same rows in CRLF lines do not hold. holdsRowLines asks for the exact bytes a save would
    // write, not for rows that parse alike.
    QTest::newRow("the same rows in CRLF lines")
        << Grid(threeRows) << QByteArray("a0 \ta1 \r\nb0 \tb1 \r\nc0 \tc1 \r\n") << false;
    // The file has only the one mark that parsing drops, so it reads as a cell without U+FEFF and
    // differs from the store.
    QTest::newRow("the mark missing") << bom
                                      << QByteArray("\xEF\xBB\xBF"
                                                    "a \t\n")
                                      << false;
    // A change in the last row is caught as well as one near the start.
    QTest::newRow("a byte changed in the last piece")
        << many << QByteArray(manyLines).replace("right 29999 ", "right 29990 ") << false;
}

void TestBookFile::holdsOnlyTheSameRows()
{
    QFETCH(Grid, grid);
    QFETCH(QByteArray, file);
    QFETCH(bool, holds);
    const QString path = m_dir->filePath(QStringLiteral("quickleafbook1.plist"));
    RowStore rows = storeOf(grid);
    if (file.isEmpty())
        QVERIFY(saveRowLines(path, rows));
    else
        QVERIFY(writeFile(path, file));
    QCOMPARE(holdsRowLines(path, rows), holds);
    // A missing path and a folder never hold any rows.
    QVERIFY(!holdsRowLines(path + QStringLiteral("-missing"), rows));
    QVERIFY(!holdsRowLines(m_dir->path(), rows));
}

void TestBookFile::loadAcrossPieces_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("lastRow");

    // `fill` ends 10 bytes short of the first piece's end, while `fillToBoundary` ends exactly on
    // it.
    const QByteArray fill = fillerLines(Piece - 10);
    const QByteArray fillToBoundary = fillerLines(Piece);
    // The run of "p" ending the lines that fill the first piece exactly.
    const QStringList lastFillRow = row(QString(fillToBoundary.count('p'), u'p'));

    QTest::newRow("row across the piece boundary")
        << QByteArray(fill + "left part\tright part\nend\tx\n") << lineCount(fill) + 2
        << row(QStringLiteral("end"), QStringLiteral("x"));
    // Dropping the filler's final LF leaves the CR as the last byte of the first piece and the LF
    // as the first byte of the next; the pair must still count as one line end. The later empty
    // CRLF line stops parsing before "never".
    QTest::newRow("crlf split by the boundary")
        << QByteArray(fillToBoundary.chopped(1) + "\r\nlast\trow\r\n\r\nnever\tread\n")
        << lineCount(fillToBoundary) + 1 << row(QStringLiteral("last"), QStringLiteral("row"));
    // A CR that ends one piece and a CR that starts the next are two line ends, an empty line, so
    // parsing stops right after the filler.
    QTest::newRow("cr ending one piece, cr starting the next: an empty line")
        << QByteArray(fillToBoundary.chopped(1) + "\r\rnever\tread\n") << lineCount(fillToBoundary)
        << lastFillRow;
    QTest::newRow("lf ending one piece, lf starting the next: an empty line")
        << QByteArray(fillToBoundary + "\nnever\tread\n") << lineCount(fillToBoundary)
        << lastFillRow;
    // Piece − 10 bytes of filler plus nine digits puts the character's first byte at offset Piece
    // − 1, with its other two bytes in the next piece.
    QTest::newRow("character across the boundary")
        << QByteArray(fill + "123456789\xE2\x82\xAC\tx\n") << lineCount(fill) + 1
        << row(QStringLiteral(u"123456789€"), QStringLiteral("x"));
    const QByteArray twoPieces = fillerLines(2 * Piece + 500);
    // The first line is valid UTF-8, and the only invalid byte comes after two full pieces; the
    // encoding decision must still cover it and read the file as Windows-1252.
    QTest::newRow("not UTF-8 only in the third piece")
        << QByteArray("\xC3\xA9\tfirst\n" + twoPieces + "caf\xE9\n") << lineCount(twoPieces) + 2
        << row(QStringLiteral(u"café"));
    // The mark shifts the whole file by three bytes, so the row that ends it crosses the boundary.
    QTest::newRow("byte-order mark, then rows across the boundary")
        << QByteArray("\xEF\xBB\xBF" + fill + "left part\tright part\n") << lineCount(fill) + 1
        << row(QStringLiteral("left part"), QStringLiteral("right part"));
    // This line is 100 bytes shy of a piece, long but allowed, so it loads; its third field is
    // dropped like any other.
    QTest::newRow("a line just short of a piece")
        << QByteArray("first\trow\n" + QByteArray(Piece - 100, 'w') + "\tright\tdropped\nend\n")
        << 3 << row(QStringLiteral("end"));
}

void TestBookFile::loadAcrossPieces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(QStringList, lastRow);
    const QString path = m_dir->filePath(QStringLiteral("book.txt"));
    QVERIFY(writeFile(path, bytes));

    RowStore loaded;
    QCOMPARE(loadRowLines(path, loaded), LoadOutcome::Loaded);
    QCOMPARE(loaded.rowCount(), rows);
    // Read whole, the same bytes give the same rows.
    RowStore parsed;
    parseRowLines(bytes, parsed);
    // Whole-buffer parsing is the reference: reading piece by piece must give the very same rows.
    QCOMPARE(gridOf(loaded), gridOf(parsed));
    QCOMPARE(gridOf(loaded).constLast(), lastRow);
}

void TestBookFile::loadMissing()
{
    RowStore rows = storeOf(threeRows);
    QString error = QStringLiteral("untouched");
    for (const QString &name :
         {QStringLiteral("missing.plist"), QStringLiteral("nowhere/x.plist")}) {
        // Both a missing file and a file in a missing folder give Missing, and leave both the
        // error text and the rows untouched.
        QCOMPARE(loadRowLines(m_dir->filePath(name), rows, &error), LoadOutcome::Missing);
        QCOMPARE(error, QStringLiteral("untouched"));
        QCOMPARE(gridOf(rows), threeRows);
    }
}

void TestBookFile::loadFailure_data()
{
    QTest::addColumn<QString>("path"); // relative to the temporary folder, unless absolute
    QTest::addColumn<QString>("reason");

    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("it is a folder");
    // A pipe would wait for a writer for ever.
    QTest::newRow("a pipe") << QStringLiteral("pipe") << QStringLiteral("it is not a regular file");
    // One endless line must not take all the memory there is.
    QTest::newRow("a line longer than a piece")
        << QStringLiteral("long.txt")
        << QStringLiteral("a line in it is longer than %1 bytes, which no book has").arg(Piece);
    QTest::newRow("nothing but NUL bytes")
        << QStringLiteral("nul.txt")
        << QStringLiteral("a line in it is longer than %1 bytes, which no book has").arg(Piece);
    // Opens, but the first read fails: the address 0 of the process is not mapped.
    QTest::newRow("read error") << QStringLiteral("/proc/self/mem") << QString();
    // Refused before any room is made for it.
    QTest::newRow("a sparse file of 50 GB")
        << QStringLiteral("sparse.txt")
        << QStringLiteral("it is larger than 1 GiB, which no book is");
}

void TestBookFile::loadFailure()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    // Every fixture is built for each case, since init gives a fresh folder; only `path` chooses
    // which one is loaded.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("pipe"))).constData(), 0600),
             0);
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("long.txt")),
                      "first\trow\n" + QByteArray(3 * Piece, 'w') + "\n"));
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("nul.txt")), QByteArray(2 * Piece, '\0')));
    QFile sparse(m_dir->filePath(QStringLiteral("sparse.txt")));
    // Resizing to 50 GiB (53,687,091,200 bytes) makes the file without writing its data, so the
    // refusal must come from its size alone.
    QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(50) << 30));
    sparse.close();
    // QDir::filePath keeps an absolute path such as /proc/self/mem as it is, and joins a relative
    // one to the folder.
    path = QDir(m_dir->path()).filePath(path);

    RowStore rows = storeOf(threeRows);
    QString error;
    QCOMPARE(loadRowLines(path, rows, &error), LoadOutcome::Failed);
    const QString start =
        QStringLiteral("Cannot read file %1:\n").arg(QDir::toNativeSeparators(path));
    // Every failure message begins with "Cannot read file", the native path and a colon-newline,
    // and ends in a period with some reason between; cases that name a reason are compared in
    // full.
    QVERIFY2(error.startsWith(start) && error.endsWith(u'.') && error.size() > start.size() + 1,
             qPrintable(error));
    if (!reason.isEmpty())
        QCOMPARE(error, start + reason + u'.');
    // A failed load appends nothing, so the three rows stay as they were.
    QCOMPARE(gridOf(rows), threeRows);
}

void TestBookFile::growingFileIsTheSavedOne_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<QList<int>>("stretches"); // rows finished at each step

    Grid many;
    for (int r = 0; r < 40000; ++r)
        many.append(
            row(QStringLiteral("row number %1 ").arg(r), QStringLiteral("right %1 ").arg(r)));
    QTest::newRow("all at once") << Grid(threeRows) << QList<int>{3};
    QTest::newRow("row by row, with nothing new between")
        << Grid(threeRows) << QList<int>{0, 1, 1, 2, 3};
    QTest::newRow("a first cell's U+FEFF")
        << Grid{row(QStringLiteral(u"\uFEFFa "), QStringLiteral("b "))} << QList<int>{1};
    QTest::newRow("more than the thread is handed at once")
        << many << QList<int>{1, 17000, 39999, 40000};
    QTest::newRow("no rows") << Grid() << QList<int>{0};
}

void TestBookFile::growingFileIsTheSavedOne()
{
    QFETCH(Grid, grid);
    QFETCH(QList<int>, stretches);
    const QString path = m_dir->filePath(QStringLiteral("quickleafbook1.plist"));
    QVERIFY(writeFile(path, "old row\n"));
    const RowStore rows = storeOf(grid);
    GrowingBookFile file(path);
    QVERIFY(file.ok());
    // Each step reports how many rows are finished so far; holdsAllOf is true only once that count
    // reaches the store's whole row count.
    for (const int to : stretches) {
        file.rowsFinished(rows, to);
        QCOMPARE(file.holdsAllOf(rows), to == rows.rowCount());
        // Nothing is in place before the commit.
        QCOMPARE(readFile(path), QByteArray("old row\n"));
    }
    QVERIFY(file.holdsAllOf(rows));
    // The same rows, but another store's; two empty ones are alike.
    QCOMPARE(file.holdsAllOf(storeOf(grid)), rows.isEmpty());
    QString error;
    QVERIFY2(file.commit(&error), qPrintable(error));
    QCOMPARE(readFile(path), formatRowLines(rows));
    // After commit, the formatted rows have replaced the old file, and nothing else is left in the
    // folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("quickleafbook1.plist")});
}

void TestBookFile::growingFileGivenUp()
{
    const QString path = m_dir->filePath(QStringLiteral("quickleafbook1.plist"));
    QVERIFY(writeFile(path, "old row\n"));
    Grid many;
    for (int r = 0; r < 40000; ++r)
        many.append(row(QStringLiteral("row %1 ").arg(r)));
    const RowStore rows = storeOf(many);
    {
        // The file is dropped without commit when this block ends, with 30000 of the 40000 rows
        // written.
        GrowingBookFile file(path);
        file.rowsFinished(rows, 30000);
    }
    // The old contents survive, and no partly written file is left behind.
    QCOMPARE(readFile(path), QByteArray("old row\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("quickleafbook1.plist")});
}

void TestBookFile::saveFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("room"); // bytes the disk takes before it is full, 0 for any
    QTest::addColumn<bool>("growing"); // written as the rows come, not at once

    for (const bool growing : {false, true}) {
        // Each failure is added twice: once saved at once, and once written as the rows come and
        // then committed.
        const auto add = [growing](const char *name, const QString &file, qint64 room) {
            QTest::addRow("%s%s", name, growing ? ", as the rows come" : "")
                << file << room << growing;
        };
        add("a folder where the file should be", QStringLiteral("folder"), 0);
        add("into a missing folder", QStringLiteral("missing/book.plist"), 0);
        add("under a plain file", QStringLiteral("old.plist/book.plist"), 0);
        // Larger than the write buffer: the failure comes while rows are still going out.
        add("disk full, big book", QStringLiteral("old.plist"), 100 * 1024);
        // Fits the write buffer: the failure comes with the last write.
        add("disk full, small book", QStringLiteral("old.plist"), 1000);
    }
}

void TestBookFile::saveFailure()
{
    QFETCH(QString, name);
    QFETCH(qint64, room);
    QFETCH(bool, growing);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    const QByteArray oldContent("old row\tstill here\n");
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("old.plist")), oldContent));
    const QStringList before =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QString path = m_dir->filePath(name);

    RowStore rows;
    // 20000 rows of about 18 bytes make roughly 340 KB, well past the 100 KiB of room; 200 rows
    // make about 3 KB, past 1000 bytes.
    const int count = room > 10000 ? 20000 : 200;
    for (int r = 0; r < count; ++r) {
        rows.appendRow(QStringLiteral("row %1 ").arg(r));
        rows.setCell(r, 1, QStringLiteral("right "));
    }

    QString error;
    const auto save = [&] {
        if (!growing)
            return saveRowLines(path, rows, &error);
        GrowingBookFile file(path);
        // The growing file is handed half the rows and then all of them, as a book being built
        // would hand them.
        file.rowsFinished(rows, count / 2);
        file.rowsFinished(rows, count);
        return file.commit(&error);
    };
    bool saved = true;
    if (room > 0) {
        // With room set, the save runs under a FileSizeLimit confined to this branch, so the later
        // checks read and list files without it.
        FileSizeLimit limit(room);
        QVERIFY(limit.ok());
        saved = save();
    } else {
        saved = save();
    }

    QVERIFY(!saved);
    const QString start =
        QStringLiteral("Cannot write file %1:\n").arg(QDir::toNativeSeparators(path));
    QVERIFY2(error.startsWith(start) && error.endsWith(u'.') && error.size() > start.size() + 1,
             qPrintable(error));
    // Only the folder case has a fixed reason; for the others, any non-empty reason is accepted.
    if (name == QStringLiteral("folder"))
        QCOMPARE(error, start + QStringLiteral("it is a folder."));
    // Whatever stood there before is as it was, and no temporary file is left beside it.
    QCOMPARE(readFile(m_dir->filePath(QStringLiteral("old.plist"))), oldContent);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
    // The folder standing where the file should go is still a folder afterwards.
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("folder"))).isDir());
}

void TestBookFile::failedCommitIsTold()
{
    // Every row is written; then the new file cannot take the old one's place.
    const QString path = m_dir->filePath(QStringLiteral("book.plist"));
    QVERIFY(writeFile(path, "old row\n"));
    QString error;
    bool saved = true;
    {
        // The save runs inside the AppendOnlyFolder's scope, and the test is skipped where such a
        // folder cannot be made.
        AppendOnlyFolder appendOnly(m_dir->path());
        if (!appendOnly.ok())
            QSKIP("no append-only folders on this file system or for this user");
        saved = saveRowLines(path, storeOf(threeRows), &error);
    }
    QVERIFY(!saved);
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write file %1:\n").arg(path)),
             qPrintable(error));
    // Although every row was written, the old file keeps its contents because the new one could
    // not take its place.
    QCOMPARE(readFile(path), QByteArray("old row\n"));
}

void TestBookFile::loadTellsWindows1252_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("windows1252");

    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9\tok\n") << false;
    QTest::newRow("ASCII") << QByteArray("plain\tok\n") << false;
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9\tok\n") << true;
    // The length is given explicitly because the bytes contain NULs, which would otherwise end the
    // array early.
    QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFEo\0k\0\n\0", 8) << false;
}

void TestBookFile::loadTellsWindows1252()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, windows1252);
    const QString path = m_dir->filePath(QStringLiteral("book.txt"));
    QVERIFY(writeFile(path, bytes));
    RowStore rows;
    // The flag starts at the opposite of the expected answer, so the check proves that loading set
    // it.
    bool told = !windows1252;
    // The error pointer and the progress callback are left empty, and only the Windows-1252 flag
    // is passed.
    QCOMPARE(loadRowLines(path, rows, nullptr, {}, &told), LoadOutcome::Loaded);
    QCOMPARE(told, windows1252);
    QCOMPARE(rows.rowCount(), 1);
}

void TestBookFile::loadReportsProgress()
{
    // Three pieces and a little: the row count is heard after each piece, growing.
    const QByteArray bytes = fillerLines(3 * Piece + 1000);
    const QString path = m_dir->filePath(QStringLiteral("big.txt"));
    QVERIFY(writeFile(path, bytes));
    RowStore rows;
    QList<qint32> heard;
    QCOMPARE(loadRowLines(path, rows, nullptr, [&heard](qint32 count) { heard << count; }),
             LoadOutcome::Loaded);
    QCOMPARE(rows.rowCount(), lineCount(bytes));
    QCOMPARE(heard.size(), 3);
    QVERIFY(std::is_sorted(heard.cbegin(), heard.cend()));
    QVERIFY(heard.constFirst() > 0 && heard.constLast() < rows.rowCount());
}

void TestBookFile::storeRoundTrips_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("stored"); // as read back

    // Adds a case whose cell must read back unchanged.
    const auto same = [](const char *name, const QString &cell) {
        QTest::newRow(name) << cell << cell;
    };
    same("empty", QString());
    same("ASCII, short", u"word "_qs);
    // Lengths of 8 and 17 characters sit at and just past eight-character groups, and the next
    // case has a non-ASCII character after the first eight.
    same("ASCII, eight", u"eight ch"_qs);
    same("ASCII, seventeen", u"seventeen letters"_qs);
    same("ASCII, then Latin-1 past eight", u"abcdefghi caf\u00E9 "_qs);
    same("Latin-1", u"\u00E9t\u00E9 \u00FC "_qs);
    same("BMP", u"\u20AC 5 \u201Cquoted\u201D "_qs);
    same("astral, a surrogate pair", u"smile \U0001F600 "_qs);
    same("combining", u"cafe\u0301 "_qs);
    same("wide", u"\u6F22\u5B57\u304B\u306A "_qs);
    same("control characters", u"a\u0001b\u007F "_qs);
    // A lone surrogate has no UTF-8 form, so the store reads it back as U+FFFD.
    QTest::newRow("lone surrogate") << u"a"_qs + QChar(0xD800) + u"b "_qs << u"a\uFFFDb "_qs;
}

void TestBookFile::storeRoundTrips()
{
    QFETCH(QString, cell);
    QFETCH(QString, stored);
    RowStore rows;
    rows.appendRow(cell);
    rows.setCell(0, 1, cell);
    QCOMPARE(rows.cell(0, 0), stored);
    QCOMPARE(rows.cell(0, 1), stored);
    QByteArray scratch;
    // cellUtf8 returns a view of the cell's UTF-8 bytes, which must match the stored text encoded
    // as UTF-8.
    QCOMPARE(rows.cellUtf8(0, 0, scratch), stored.toUtf8());

    // A text laid out one byte a character is stored as the same UTF-8.
    if (const QByteArray latin1 = cell.toLatin1(); QString::fromLatin1(latin1) == cell) {
        RowStore narrow;
        narrow.appendRow(QLatin1StringView(latin1));
        narrow.setCell(0, 1, QLatin1StringView(latin1));
        QCOMPARE(narrow.cell(0, 0), stored);
        QCOMPARE(narrow.cellUtf8(0, 1, scratch), stored.toUtf8());
    }
}

void TestBookFile::storeUtf8Cells()
{
    RowStore rows;
    rows.reserve(100, 4);
    rows.appendRowUtf8("caf\xC3\xA9 ", "\xF0\x9F\x98\x80 ");
    rows.appendRow(u"decoded ");
    rows.setCell(1, 1, u"set ");
    // Empty UTF-8 for both cells makes a row of two empty cells.
    rows.appendRowUtf8({}, {});
    rows.appendRowUtf8("left ", {});
    // The last cell still grows in place, and one rewritten out of order is kept aside.
    rows.setCell(3, 1, u"grown ");
    rows.setCell(0, 1, u"aside ☺ ");

    const Grid expected = {row(QStringLiteral(u"café "), QStringLiteral(u"aside ☺ ")),
                           row(QStringLiteral("decoded "), QStringLiteral("set ")), row(QString()),
                           row(QStringLiteral("left "), QStringLiteral("grown "))};
    QCOMPARE(gridOf(rows), expected);

    QByteArray scratch;
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < 2; ++c)
            QCOMPARE(QString::fromUtf8(rows.cellUtf8(r, c, scratch)), expected[r][c]);
    }
    // A cell kept aside is encoded into the scratch buffer.
    const QByteArrayView aside = rows.cellUtf8(0, 1, scratch);
    // A cell kept aside has no UTF-8 bytes in the store, so the returned view points into the
    // scratch buffer.
    QCOMPARE(static_cast<const void *>(aside.data()),
             static_cast<const void *>(scratch.constData()));
    // A row or column out of range gives an empty view rather than a failure.
    for (auto [r, c] : {std::pair(-1, 0), std::pair(4, 0), std::pair(0, 2), std::pair(0, -1)})
        QVERIFY(rows.cellUtf8(r, c, scratch).isEmpty());
}

void TestBookFile::storeTruncate_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("expectedRows");

    QTest::newRow("to nothing") << 0 << 0;
    QTest::newRow("to the first row") << 1 << 1;
    QTest::newRow("to all rows, nothing changes") << 3 << 3;
    QTest::newRow("past the end, nothing changes") << 9 << 3;
    // A negative count or one past the end leaves the store as it was.
    QTest::newRow("negative, nothing changes") << -1 << 3;
}

void TestBookFile::storeTruncate()
{
    QFETCH(int, keep);
    QFETCH(int, expectedRows);

    RowStore rows = storeOf(threeRows);
    // Row 2, column 0 is not the last cell, so this text is kept aside and must be dropped along
    // with its row by truncation.
    rows.setCell(2, 0, u"aside ");
    Grid expected = threeRows;
    expected[2][0] = QStringLiteral("aside ");

    rows.truncate(keep);
    expected.resize(expectedRows);
    QCOMPARE(gridOf(rows), expected);

    // A cell kept aside for a dropped row does not come back with a new row there.
    while (rows.rowCount() < 3) {
        rows.appendRowUtf8("new ", "row ");
        expected.append(row(QStringLiteral("new "), QStringLiteral("row ")));
    }
    QCOMPARE(gridOf(rows), expected);
}

void TestBookFile::storeCopiesShareUntilChanged_data()
{
    QTest::addColumn<int>("change");

    QTest::newRow("row appended") << 0;
    QTest::newRow("UTF-8 row appended") << 1;
    QTest::newRow("last cell rewritten") << 2;
    QTest::newRow("cell rewritten out of order") << 3;
    QTest::newRow("truncated") << 4;
    QTest::newRow("cleared") << 5;
}

void TestBookFile::storeCopiesShareUntilChanged()
{
    QFETCH(int, change);

    // Changes one store and says what it then holds.
    const auto changeStore = [change](RowStore &rows) {
        Grid changed = threeRows;
        switch (change) {
        case 0:
            rows.appendRow(u"d0 ");
            changed.append(row(QStringLiteral("d0 ")));
            break;
        case 1:
            rows.appendRowUtf8("d0 ", "d1 ");
            changed.append(row(QStringLiteral("d0 "), QStringLiteral("d1 ")));
            break;
        case 2:
            rows.setCell(2, 1, u"C1 ");
            changed[2][1] = QStringLiteral("C1 ");
            break;
        case 3:
            rows.setCell(0, 0, u"A0 ");
            changed[0][0] = QStringLiteral("A0 ");
            break;
        case 4:
            rows.truncate(1);
            changed.resize(1);
            break;
        case 5:
            rows.clear();
            changed.clear();
            break;
        }
        return changed;
    };
    // Returns the address of row 1, column 0's bytes. No change here touches that cell before the
    // comparison, and equal addresses show that two stores share one buffer.
    const auto textOf = [](const RowStore &rows) {
        QByteArray scratch;
        return static_cast<const void *>(rows.cellUtf8(1, 0, scratch).data());
    };

    RowStore original = storeOf(threeRows);
    RowStore copy = original;
    // A book's copy costs nothing until it changes: both read the same bytes.
    QCOMPARE(textOf(copy), textOf(original));

    const Grid changed = changeStore(copy);
    // The change shows in the copy and not in the original, so the copy detached before changing.
    QCOMPARE(gridOf(copy), changed);
    QCOMPARE(gridOf(original), threeRows);

    // And the other way round.
    RowStore second = original;
    // Changing the original must likewise leave a copy made from it as it was.
    const Grid originalChanged = changeStore(original);
    QCOMPARE(gridOf(original), originalChanged);
    QCOMPARE(gridOf(second), threeRows);
}

QTEST_GUILESS_MAIN(TestBookFile)
#include "tst_bookfile.moc"
