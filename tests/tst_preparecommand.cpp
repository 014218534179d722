/*
 * Checks the book-preparing command from outside, by running the built program as a child process
 * with no display, and checks the row writer directly on in-memory and failing devices.
 * runQuickleaf starts the program with a given stdin, optional stdout file and optional file-size
 * limit, and collects its exit status, stdout bytes and stderr lines. Expected output is rarely
 * written by hand: rowsOf lays out a whole text at once through the same row builder and writer,
 * so each case proves that the command's piecewise output matches the window's whole-book layout
 * byte for byte. Most cases make their own temporary folder; a few share m_dir and reuse file
 * names in it.
 */
#include "command/commandline.h"
#include "config.h"
#include "epubfixture.h"
#include "reading/charwidth.h"
#include "reading/rowbuilder.h"
#include "sources/ebooktext.h"
#include "sources/gutenberg.h"
#include "sources/sourcetext.h"
#include "storage/rowformat.h"
#include "testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The last cell of a book, filled up with spaces to a cell's 25 positions.
QByteArray padded(const QByteArray &cell)
{
    // Width is measured on the decoded text by reading::textWidth, not in bytes, so a cell holding
    // multi-byte UTF-8 gets padding for its width rather than its byte count; "of times." has
    // width 9 and gains 16 spaces.
    return cell + QByteArray(25 - reading::textWidth(QString::fromUtf8(cell)), ' ');
}

// What one run of the program left behind, read only after it ended or was killed.
struct Run
{
    // Stays -1 unless the process exited normally, so a crash or a timeout fails any comparison
    // with 0 or 1.
    int status = -1;
    QByteArray out;
    // Standard error split at line breaks, with the empty piece after a final line break dropped;
    // an empty stream splits into one empty string, which is removed, leaving no lines.
    QStringList errLines;
};

// How the program is started beyond its arguments, as a shell would set it up.
struct Launch
{
    qint64 fileSizeLimit = 0; // largest file it may write, 0 for no limit
    QByteArray input;         // what its standard input, a pipe, holds
    QString outputFile;       // where its standard output goes instead of a pipe
    QIODevice::OpenMode outputMode = QIODevice::Truncate; // ">" or, with Append, ">>"
};

// Runs the real program without any display, as a script or a build server would.
Run runQuickleaf(const QStringList &arguments, const Launch &launch)
{
    // Copied into a plain value so that the lambda below, which runs in the child, captures a
    // number rather than a reference into launch.
    const qint64 fileSizeLimit = launch.fileSizeLimit;
    QProcess process;
    // The three variables that could point the child at a display are removed, so the command is
    // shown to work with no display at all.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    if (fileSizeLimit > 0) {
        // Stands in for a full disk: writes past the limit fail with EFBIG.
        process.setChildProcessModifier([fileSizeLimit] {
            // Soft and hard limits are both set, so the child cannot raise its own limit; SIGXFSZ
            // is ignored because its default action ends the process, and only with it ignored
            // does the oversized write return an error the program can report.
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        });
    }
    // Without an output file the child's standard output stays a pipe and ends up in run.out; with
    // one, run.out stays empty and the file gets the bytes, opened truncated or appended like ">"
    // or ">>".
    if (!launch.outputFile.isEmpty())
        process.setStandardOutputFile(launch.outputFile, launch.outputMode);
    process.start(QStringLiteral(QUICKLEAF_BINARY), arguments);
    // QProcess holds the input and feeds the pipe while waiting below; closing the write channel
    // then gives the child end of file, without which a program reading /dev/stdin would wait
    // until the timeout. Empty input simply gives end of file at once.
    process.write(launch.input);
    process.closeWriteChannel();
    Run run;
    // Sixty seconds at most; a child still running is killed and reaped, and the empty Run
    // returned keeps status -1 so the test fails instead of hanging.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    // Read only after the child ended: QProcess keeps both streams buffered while it waits, so
    // nothing written earlier is lost.
    run.out = process.readAllStandardOutput();
    run.errLines = QString::fromUtf8(process.readAllStandardError()).split(u'\n');
    // split always returns at least one element, so constLast is defined here even for empty
    // output.
    if (run.errLines.constLast().isEmpty())
        run.errLines.removeLast();
    return run;
}

// For callers that need only a size limit: no input on stdin, stdout to a pipe, and 0 meaning no
// limit.
Run runQuickleaf(const QStringList &arguments, qint64 fileSizeLimit = 0)
{
    Launch launch;
    launch.fileSizeLimit = fileSizeLimit;
    return runQuickleaf(arguments, launch);
}

// The bytes the row builder and writer make of the whole text at once, the way the window
// lays a book out: what the command, laying it out a piece at a time, must write.
QByteArray rowsOf(QStringView text)
{
    // The buffer grows in memory, so the result of finish is not checked.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    storage::RowLineWriter writer(buffer);
    reading::buildRows(text, writer);
    // finish ends the last line, giving column 1 an empty cell when the count of cells is odd, and
    // writes out whatever the writer still holds; without it the tail of the rows would be
    // missing.
    writer.finish();
    return buffer.data();
}

// A book of words of every kind: short and overlong, with break characters, accents and
// characters beyond the BMP, between single spaces, line breaks, tabs and long blank runs.
QString mixedBook(quint32 seed, qsizetype units)
{
    // Besides plain words: Latin-1 accents, curly quotes beyond Latin-1, one and two characters
    // beyond the BMP written as surrogate pairs, a 45-letter word longer than any cell, and words
    // held together by hyphens or slashes.
    static const QStringList words = {
        QStringLiteral("the"),
        QStringLiteral("beginning,"),
        QStringLiteral("God"),
        QStringLiteral("caf\u00E9"),
        QStringLiteral("na\u00EFve"),
        QStringLiteral("\u201Cquoted\u201D"),
        QStringLiteral("\U0001F600"),
        QStringLiteral("\U00010000\U000103FF"),
        QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis"),
        QStringLiteral("well-known-and-widely-used-expression"),
        QStringLiteral("usr/local/share/documents/books")};
    // Three of the seven gaps are one space, so single spaces are the most common gap.
    static const QStringList gaps = {QStringLiteral(" "),      QStringLiteral(" "),
                                     QStringLiteral(" "),      QStringLiteral("\n"),
                                     QStringLiteral("\r\n  "), QStringLiteral("\t"),
                                     QStringLiteral("\n\n\n")};
    // Seeded, so each seed yields the same book on every run and a failing case can be reproduced.
    QRandomGenerator random(seed);
    QString text;
    // The loop stops only once the length reaches units, so the book may run past it by one word
    // and one gap, which can be thousands of spaces.
    while (text.size() < units) {
        text += words[random.bounded(words.size())];
        // About one gap in 500 is a run of 300 to 2999 spaces, since bounded excludes its upper
        // end.
        text += random.bounded(500) == 0 ? QString(random.bounded(300, 3000), u' ')
                                         : gaps[random.bounded(gaps.size())];
    }
    return text;
}

// Every name in a folder, hidden and system ones included, in the folder's default name order;
// comparing a before and an after list shows that no partial or temporary file was left behind.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A device that takes a number of bytes and then reports a full disk.
class FillingDevice final : public QIODevice
{
public:
    // Opened here, so the writer can write to it as soon as it is made.
    explicit FillingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    // Reading is never expected; a read reports failure.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        // A write that does not fit is refused whole, never partly taken, so the writer sees a
        // failed write rather than a short one.
        if (length > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= length;
        return length;
    }

private:
    // Bytes still accepted before the device reports a full disk.
    qint64 m_room;
};

} // namespace

// QTest runs the private slots in order of declaration; each _data slot fills the table its
// namesake runs once per row.
class TestPrepareCommand : public QObject
{
    Q_OBJECT

private slots:
    void writerFormatsRows_data();
    void writerFormatsRows();
    void writerReportsFailedWrite();

    void preparesRows_data();
    void preparesRows();
    void notesWindows1252Source();
    void readsWindows1252_data();
    void readsWindows1252();
    void streamsLikeWholeBook_data();
    void streamsLikeWholeBook();
    void failsWithOneLineAndNoOutput_data();
    void failsWithOneLineAndNoOutput();
    void failedSourceLeavesExistingOutputAlone();
    void failedSaveLeavesExistingOutputAlone();
    void failedStandardOutputIsTold();
    void writesIntoPipeInPlace();
    void writesIntoCallersFile_data();
    void writesIntoCallersFile();
    void commandLine_data();
    void commandLine();
    void preparesEbooks_data();
    void preparesEbooks();
    void badEbookFailsWithOneLineAndNoOutput();
    void refusesToWriteOverItsSource_data();
    void refusesToWriteOverItsSource();
    void refusesWhatNoBookIs_data();
    void refusesWhatNoBookIs();
    void readsWideText_data();
    void readsWideText();
    void outputOneBytePastTheWriteBuffer();
    void windowTakesEbooks_data();
    void windowTakesEbooks();

private:
    // One folder for the whole object, removed when it goes; tests that share it write over the
    // same names, such as book.txt and rows.txt, so stale files must be cleared where they matter.
    QTemporaryDir m_dir;
};

void TestPrepareCommand::writerFormatsRows_data()
{
    // Cells with an even index start a row in column 0 and those with an odd index fill column 1
    // of that row.
    QTest::addColumn<QStringList>("cells"); // reading order; an odd count ends in column 0
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("no rows") << QStringList() << QByteArray();
    // Two cells make one line: column 0, a tab, column 1, a line break.
    QTest::newRow("ends in column 1")
        << QStringList{QStringLiteral("a "), QStringLiteral("b ")} << QByteArray("a \tb \n");
    // A third cell opens a second row; finish closes it with a tab and an empty column 1, giving
    // "c \t\n".
    QTest::newRow("ends in column 0 with an empty column 1")
        << QStringList{QStringLiteral("a "), QStringLiteral("b "), QStringLiteral("c ")}
        << QByteArray("a \tb \nc \t\n");
    QTest::newRow("non-ASCII and non-BMP in UTF-8")
        << QStringList{QStringLiteral("é ж € "), QStringLiteral("\U0001F600 ")}
        << QByteArray("\xC3\xA9 \xD0\xB6 \xE2\x82\xAC \t\xF0\x9F\x98\x80 \n");
    // Eight code units at a time are narrowed while they are ASCII: each edge at each place.
    QTest::newRow("U+007F and U+0080, the last one-byte and first two-byte characters")
        << QStringList{QStringLiteral(u"abcdefg\u007F "), QStringLiteral(u"abcdefg\u0080 ")}
        << QByteArray("abcdefg\x7F \tabcdefg\xC2\x80 \n");
    // U+07FF is at index 0, the first unit of a group; U+0800 is at index 14, inside the second
    // group.
    QTest::newRow("U+07FF and U+0800, the last two-byte and first three-byte characters")
        << QStringList{QStringLiteral(u"\u07FFbcdefghijk "),
                       QStringLiteral(u"abcdefghijklmn\u0800 ")}
        << QByteArray("\xDF\xBF"
                      "bcdefghijk \tabcdefghijklmn\xE0\xA0\x80 \n");
    QTest::newRow("U+0080 and U+0800 alone")
        << QStringList{QStringLiteral(u"\u0080 "), QStringLiteral(u"\u0800 ")}
        << QByteArray("\xC2\x80 \t\xE0\xA0\x80 \n");
    // Seven letters put the high surrogate at index 7 and the low one at index 8, so the pair
    // straddles two groups.
    QTest::newRow("U+10000 and U+103FF, a pair across the eighth code unit")
        << QStringList{QStringLiteral(u"abcdefg\U00010000 "), QStringLiteral(u"\U000103FF ")}
        << QByteArray("abcdefg\xF0\x90\x80\x80 \t\xF0\x90\x8F\xBF \n");
    QStringList everyLength;
    QByteArray everyLengthBytes;
    // Cells 1 to 40 code units long, each of one repeated letter and a space; an odd length has an
    // even index, so it is followed by a tab, and the 40 cells end with a line break.
    for (int length = 1; length <= 40; ++length) {
        everyLength << QString(length - 1, QChar(u'a' + length % 26)) + u' ';
        everyLengthBytes +=
            QByteArray(length - 1, char('a' + length % 26)) + ' ' + (length % 2 == 1 ? '\t' : '\n');
    }
    QTest::newRow("ASCII cells of every length from 1 to 40") << everyLength << everyLengthBytes;
    QStringList everyPlace;
    QByteArray everyPlaceBytes;
    // A 24-x cell with é at each index 0 to 23 in turn; the added "end " makes 25 cells, an odd
    // count, so the rows end in "end \t\n".
    for (int at = 0; at < 24; ++at) {
        QString cell(24, u'x');
        cell[at] = QChar(0xE9);
        everyPlace << cell + u' ';
        everyPlaceBytes +=
            QByteArray(24, 'x').replace(at, 1, "\xC3\xA9") + ' ' + (at % 2 == 0 ? '\t' : '\n');
    }
    everyPlace << QStringLiteral("end ");
    everyPlaceBytes += "end \t\n";
    QTest::newRow("a two-byte character at every place of a full cell")
        << everyPlace << everyPlaceBytes;
    // A lone high surrogate cannot be encoded in UTF-8 and comes out as U+FFFD, the bytes EF BF
    // BD.
    QTest::newRow("lone surrogate as replacement character")
        << QStringList{QString(QChar(0xD800)) + u' '} << QByteArray("\xEF\xBF\xBD \t\n");
    // A reader drops a byte-order mark, so one goes before a first cell's own U+FEFF.
    QTest::newRow("first cell beginning with U+FEFF")
        << QStringList{QStringLiteral(u"\uFEFFa "), QStringLiteral(u"\uFEFFb "),
                       QStringLiteral(u"\uFEFFc ")}
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                      "a \t\xEF\xBB\xBF"
                      "b \n\xEF\xBB\xBF"
                      "c \t\n");

    // Many times the buffer, to cross its flushes.
    QStringList many;
    QByteArray manyBytes;
    // Cells such as "row 19999 é😀 " run to about 18 bytes with their separator, so 20000 of them
    // give some 360,000 bytes.
    for (int i = 0; i < 20000; ++i) {
        const QString cell = QStringLiteral("row %1 \u00E9\U0001F600 ").arg(i);
        many << cell;
        manyBytes += cell.toUtf8() + (i % 2 == 0 ? '\t' : '\n');
    }
    QTest::newRow("more than the buffer holds") << many << manyBytes;
    QStringList manyAscii;
    QByteArray manyAsciiBytes;
    // The same count of pure ASCII cells, which goes through the writer's ASCII path at every
    // flush.
    for (int i = 0; i < 20000; ++i) {
        const QString cell = QStringLiteral("row %1 of ASCII ").arg(i);
        manyAscii << cell;
        manyAsciiBytes += cell.toUtf8() + (i % 2 == 0 ? '\t' : '\n');
    }
    QTest::newRow("more ASCII than the buffer holds") << manyAscii << manyAsciiBytes;
}

void TestPrepareCommand::writerFormatsRows()
{
    QFETCH(QStringList, cells);
    QFETCH(QByteArray, expected);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    storage::RowLineWriter writer(buffer);
    // Row index for a column 1 cell is i / 2; index 3, for example, fills column 1 of row 1.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i % 2 == 0)
            writer.appendRow(cells[i]);
        else
            writer.setColumn1(qint32(i / 2), cells[i]);
    }
    QVERIFY(writer.finish());
    QCOMPARE(buffer.data(), expected);

    // Cells of a text laid out one byte a character come out the same.
    if (std::all_of(cells.cbegin(), cells.cend(), [](const QString &cell) {
            return std::all_of(cell.cbegin(), cell.cend(),
                               [](QChar c) { return c.unicode() < 256; });
        })) {
        QBuffer latin1Buffer;
        latin1Buffer.open(QIODevice::WriteOnly);
        storage::RowLineWriter latin1Writer(latin1Buffer);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QByteArray latin1 = cells[i].toLatin1();
            if (i % 2 == 0)
                latin1Writer.appendLatin1Row(QLatin1StringView(latin1));
            else
                latin1Writer.setLatin1Column1(qint32(i / 2), QLatin1StringView(latin1));
        }
        QVERIFY(latin1Writer.finish());
        QCOMPARE(latin1Buffer.data(), expected);
    }
}

void TestPrepareCommand::writerReportsFailedWrite()
{
    // Each row is "left cell \tright cell \n", 23 bytes, so 10000 rows make 230,000 bytes, more
    // than the 100,000 the device takes however the writer splits its writes.
    FillingDevice device(100000);
    storage::RowLineWriter writer(device);
    for (qint32 row = 0; row < 10000; ++row) {
        writer.appendRow(u"left cell ");
        writer.setColumn1(row, u"right cell ");
    }
    // The failure must show in finish, in failed, and in errorString, which carries the device's
    // own message.
    QVERIFY(!writer.finish());
    QVERIFY(writer.failed());
    QCOMPARE(writer.errorString(), QStringLiteral("No space left on device"));
}

void TestPrepareCommand::preparesRows_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");

    // Every cell ends in a space; only the last cell of the book is padded to 25 positions, and
    // ending in column 0 adds a tab and an empty column 1.
    QTest::newRow("prose ending in column 0")
        << QByteArray("The quick brown fox jumps over the lazy dog. It was the best of times, it "
                      "was the worst of times.")
        << QByteArray("The quick brown fox \tjumps over the lazy dog. \n"
                      "It was the best of \ttimes, it was the worst \n" +
                      padded("of times.") + "\t\n");
    // The overlong word is cut into pieces of 20 letters followed by a hyphen:
    // "Pneumonoultramicrosc-", "opicsilicovolcanocon-", then "iosis" continues the next cell.
    QTest::newRow("overlong word")
        << QByteArray("Pneumonoultramicroscopicsilicovolcanoconiosis is a word.")
        << QByteArray("Pneumonoultramicrosc- \topicsilicovolcanocon- \n" +
                      padded("iosis is a word.") + "\t\n");
    // CR LF, the blank line and the tab each collapse into one space between words; ending in
    // column 1 means the last line ends with a line break after the padded cell.
    QTest::newRow("line breaks, ending in column 1")
        << QByteArray("Chapter 1\r\n\r\n\tIt was a dark night.\r\nThe end.")
        << QByteArray("Chapter 1 It was a dark \t" + padded("night. The end.") + "\n");
    // The byte-order mark is dropped; the emoji stays as its four UTF-8 bytes.
    QTest::newRow("byte-order mark and non-BMP")
        << QByteArray("\xEF\xBB\xBF\xF0\x9F\x98\x80 smile")
        << QByteArray(padded("\xF0\x9F\x98\x80 smile") + "\t\n");
    // White space alone still yields one cell, 25 spaces, unlike the empty book at the end of this
    // table, which yields no bytes.
    QTest::newRow("white space only") << QByteArray(" \r\n\t ") << QByteArray(padded("") + "\t\n");
    QTest::newRow("U+0080 and U+0800, the first two- and three-byte characters")
        << QByteArray("\xC2\x80 \xE0\xA0\x80")
        << QByteArray(padded("\xC2\x80 \xE0\xA0\x80") + "\t\n");
    // These take a position each, as letters do; a pair of code units is one character, and is
    // never cut in two.
    const QByteArray first = "\xF0\x90\x80\x80"; // U+10000
    const QByteArray last = "\xF0\x90\x8F\xBF";  // U+103FF
    // 23 letters and U+10000 make 24 code points, and with its space the word fills a 25-position
    // cell exactly.
    QTest::newRow("U+10000 as the 24th code point of a word fills a cell")
        << QByteArray(QByteArray(23, 'a') + first + " b")
        << QByteArray(QByteArray(23, 'a') + first + " \t" + padded("b") + "\n");
    // 25 code points do not fit, so the word is cut after 20 letters with a hyphen and the other
    // four letters and U+103FF go on in column 1.
    QTest::newRow("U+103FF as the 25th code point of a word goes to the next cell")
        << QByteArray(QByteArray(24, 'a') + last)
        << QByteArray(QByteArray(20, 'a') + "- \t" + padded("aaaa" + last) + "\n");
    // The expected bytes split right after U+10000, with no hyphen, and the six b's go to the next
    // cell.
    QTest::newRow("U+10000 as the 20th code point, a break character, split after")
        << QByteArray(QByteArray(19, 'a') + first + QByteArray(6, 'b'))
        << QByteArray(QByteArray(19, 'a') + first + " \t" + padded("bbbbbb") + "\n");
    // Twelve U+10000 and thirteen U+103FF: the first 24 characters fill a cell, cut after the 24th
    // with no hyphen, and the last goes alone to column 1.
    QTest::newRow("25 characters from U+10000 on split after the 24th, a break character")
        << QByteArray(first.repeated(12) + last.repeated(13))
        << QByteArray(first.repeated(12) + last.repeated(12) + " \t" + padded(last) + "\n");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestPrepareCommand::preparesRows()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);

    const QString sourcePath = m_dir.filePath(QStringLiteral("book.txt"));
    const QString outputPath = m_dir.filePath(QStringLiteral("rows.txt"));
    // Removed first, so a rows.txt from an earlier row cannot pass for this run's output.
    QFile::remove(outputPath);
    QVERIFY(writeFile(sourcePath, source));

    // Run twice: rows to standard output, then with --output, where standard output must stay
    // empty and the file must hold the same bytes.
    const Run toStdout = runQuickleaf({QStringLiteral("--prepare"), sourcePath});
    QCOMPARE(toStdout.status, 0);
    QCOMPARE(toStdout.errLines, QStringList());
    QCOMPARE(toStdout.out, expected);

    const Run toFile = runQuickleaf(
        {QStringLiteral("--prepare"), sourcePath, QStringLiteral("--output"), outputPath});
    QCOMPARE(toFile.status, 0);
    QCOMPARE(toFile.errLines, QStringList());
    QCOMPARE(toFile.out, QByteArray());
    QCOMPARE(readFile(outputPath), expected);
}

void TestPrepareCommand::notesWindows1252Source()
{
    const QString sourcePath = m_dir.filePath(QStringLiteral("old.txt"));
    // 0xE9, 0x93 and 0x94 alone are not UTF-8, so the program reads the file as Windows-1252,
    // where 0x93 and 0x94 are curly quotes.
    QVERIFY(writeFile(sourcePath, "caf\xE9 \x93quoted\x94"));

    const Run run = runQuickleaf({QStringLiteral("--prepare"), sourcePath});
    // The fallback is a note, not an error: the exit status stays 0 and the one stderr line names
    // the file in native separators and the encoding.
    QCOMPARE(run.status, 0);
    QCOMPARE(run.errLines.size(), 1);
    QVERIFY2(run.errLines.constFirst().contains(QDir::toNativeSeparators(sourcePath)),
             qPrintable(run.errLines.constFirst()));
    QVERIFY(run.errLines.constFirst().contains(QStringLiteral("Windows-1252")));
    QCOMPARE(run.out, QByteArray(padded("café “quoted”") + "\t\n"));
}

void TestPrepareCommand::readsWindows1252_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("text"); // what the source reads as
    QTest::addColumn<bool>("piped");   // given on standard input, a pipe, not as a file

    // 100,000 ASCII bytes, so the byte that rules out UTF-8 comes after the program has already
    // read and handled earlier input.
    const QByteArray ascii(100000, 'a'); // more than the program reads at once
    const QString asciiText(ascii.size(), u'a');
    for (const bool piped : {false, true}) {
        const char *how = piped ? "through a pipe" : "from a file";
        // A lead byte F0 with only two of its three continuation bytes: the whole text is then
        // read as Windows-1252, F0 9F 98 giving ð, Ÿ and ˜.
        QTest::addRow("four-byte character cut off after three bytes, %s", how)
            << QByteArray("smile \xF0\x9F\x98") << QStringLiteral(u"smile \u00F0\u0178\u02DC")
            << piped;
        QTest::addRow("Windows-1252 after more ASCII than one read, %s", how)
            << QByteArray(ascii + " caf\xE9") << QString(asciiText + QStringLiteral(u" caf\u00E9"))
            << piped;
        // The start is valid UTF-8, but the 0x93 after 100,000 bytes makes the whole text
        // Windows-1252, so the earlier C3 A9 must come out as Ã© and not é; through a pipe, the
        // program cannot read those bytes a second time.
        QTest::addRow("UTF-8 up to a Windows-1252 byte long after, %s", how)
            << QByteArray("caf\xC3\xA9 " + ascii + " \x93")
            << QString(QStringLiteral(u"caf\u00C3\u00A9 ") + asciiText + QStringLiteral(u" \u201C"))
            << piped;
        // The UTF-8 byte-order mark is still dropped when the rest is read as Windows-1252,
        // leaving "été".
        QTest::addRow("byte-order mark before Windows-1252, %s", how)
            << QByteArray("\xEF\xBB\xBF\xE9t\xE9") << QStringLiteral(u"\u00E9t\u00E9") << piped;
    }
}

void TestPrepareCommand::readsWindows1252()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, text);
    QFETCH(bool, piped);

    const QString sourcePath = m_dir.filePath(QStringLiteral("old.txt"));
    QVERIFY(writeFile(sourcePath, source));
    Launch launch;
    if (piped)
        launch.input = source;
    // Given a pipe, the program is told to read /dev/stdin, and its note must name exactly that
    // path.
    const QString named = piped ? QStringLiteral("/dev/stdin") : sourcePath;

    const Run run = runQuickleaf({QStringLiteral("--prepare"), named}, launch);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.errLines.size(), 1);
    QVERIFY(run.errLines.constFirst().contains(QStringLiteral("Windows-1252")));
    QVERIFY(run.errLines.constFirst().contains(named));
    QCOMPARE(run.out, rowsOf(text));
}

void TestPrepareCommand::streamsLikeWholeBook_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("piped");
    QTest::addColumn<bool>("toFile"); // --output a new file, else standard output

    // Several times what the program reads at once, so that words, runs of white space and
    // characters of several bytes fall across its reads.
    const QByteArray book = mixedBook(7, 400000).toUtf8();
    // The 33-byte sentence repeated 10,000 times gives 330,000 bytes of ASCII.
    const QByteArray ascii = QByteArray("Words enough, and then some. \r\n  ").repeated(10000);
    QByteArray notUtf8 = book;
    // Whatever this byte does to the UTF-8 around it, the expected stderr count below is taken
    // from what readSourceText makes of the same bytes.
    notUtf8[notUtf8.size() - 1000] = '\xE9';
    QByteArray windows1252Inside = ascii;
    // 0x93 at byte 165,000, in pure ASCII, always rules out UTF-8.
    windows1252Inside[ascii.size() / 2] = '\x93';

    for (const bool piped : {false, true}) {
        for (const bool toFile : {false, true}) {
            const QByteArray how = QByteArray(piped ? "through a pipe" : "from a file") +
                                   (toFile ? " to a file" : " to standard output");
            QTest::addRow("UTF-8 book, %s", how.constData()) << book << piped << toFile;
            QTest::addRow("UTF-8 book with a Windows-1252 byte near its end, %s", how.constData())
                << notUtf8 << piped << toFile;
            QTest::addRow("ASCII book, %s", how.constData()) << ascii << piped << toFile;
            QTest::addRow("ASCII book with a Windows-1252 byte in its middle, %s", how.constData())
                << windows1252Inside << piped << toFile;
        }
    }
}

void TestPrepareCommand::streamsLikeWholeBook()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, piped);
    QFETCH(bool, toFile);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sourcePath = dir.filePath(QStringLiteral("book.txt"));
    const QString outputPath = dir.filePath(QStringLiteral("rows.txt"));
    QVERIFY(writeFile(sourcePath, source));
    // The window's way: the whole book read, then laid out at once.
    const std::optional<sources::SourceText> whole = sources::readSourceText(sourcePath);
    QVERIFY(whole);
    const QByteArray expected = rowsOf(whole->text);

    Launch launch;
    if (piped)
        launch.input = source;
    QStringList arguments = {QStringLiteral("--prepare"),
                             piped ? QStringLiteral("/dev/stdin") : sourcePath};
    if (toFile)
        arguments << QStringLiteral("--output") << outputPath;
    const Run run = runQuickleaf(arguments, launch);
    QCOMPARE(run.status, 0);
    // Exactly one note when the whole read chose Windows-1252, none otherwise.
    QCOMPARE(run.errLines.size(), whole->windows1252 ? 1 : 0);
    const QByteArray written = toFile ? readFile(outputPath) : run.out;
    // Sizes are compared first for a readable failure; the bytes are then checked with QVERIFY,
    // which does not print hundreds of kilobytes on a mismatch.
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);
}

void TestPrepareCommand::failsWithOneLineAndNoOutput_data()
{
    QTest::addColumn<QString>("source");   // relative to a fresh folder
    QTest::addColumn<QString>("output");   // relative to it, or empty for standard output
    QTest::addColumn<QString>("named");    // the file the message must name
    QTest::addColumn<QString>("opening");  // how the line starts, %1 standing for that file
    QTest::addColumn<qint64>("sizeLimit"); // largest file the program may write, 0 for none

    // Only the opening is fixed; the reason after the colon comes from the system and differs from
    // case to case.
    const QString cannotRead = QStringLiteral("Cannot read file %1: ");
    const QString cannotWrite = QStringLiteral("Cannot write file %1: ");
    QTest::newRow("missing source") << QStringLiteral("missing.txt") << QStringLiteral("rows.txt")
                                    << QStringLiteral("missing.txt") << cannotRead << qint64(0);
    QTest::newRow("source is a folder")
        << QStringLiteral("folder") << QStringLiteral("rows.txt") << QStringLiteral("folder")
        << QStringLiteral("Cannot read file %1: it is a folder.") << qint64(0);
    QTest::newRow("unreadable source") << QStringLiteral("locked.txt") << QStringLiteral("rows.txt")
                                       << QStringLiteral("locked.txt") << cannotRead << qint64(0);
    QTest::newRow("output into a missing folder")
        << QStringLiteral("book.txt") << QStringLiteral("nowhere/rows.txt")
        << QStringLiteral("nowhere/rows.txt") << cannotWrite << qint64(0);
    QTest::newRow("output is a folder")
        << QStringLiteral("book.txt") << QStringLiteral("folder") << QStringLiteral("folder")
        << QStringLiteral("Cannot write file %1: it is a folder.") << qint64(0);
    // The write that finds the disk full gives the reason, not the short write before it.
    QTest::newRow("disk full while writing")
        << QStringLiteral("book.txt") << QStringLiteral("rows.txt") << QStringLiteral("rows.txt")
        << QStringLiteral("Cannot write file %1: File too large.") << qint64(4096);
    // Opens even for root; reading the address 0 it starts at fails.
    QTest::newRow("source read fails after it opened")
        << QStringLiteral("/proc/self/mem") << QStringLiteral("rows.txt")
        << QStringLiteral("/proc/self/mem")
        << QStringLiteral("Cannot read file %1: Input/output error.") << qint64(0);
}

void TestPrepareCommand::failsWithOneLineAndNoOutput()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(QString, named);
    QFETCH(QString, opening);
    QFETCH(qint64, sizeLimit);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("book.txt")),
                      QByteArray("Words enough to fill more than a few rows. ").repeated(300)));
    // Only this row needs the locked file; with write permission alone it cannot be opened for
    // reading, except by root, which is why the row is skipped then.
    if (source == QStringLiteral("locked.txt")) {
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QVERIFY(writeFile(dir.filePath(source), "text"));
        QVERIFY(QFile::setPermissions(dir.filePath(source), QFileDevice::WriteOwner));
    }
    // Taken after setup, so any file the program leaves, partial rows or a temporary, shows up in
    // the comparison at the end.
    const QStringList before = entries(dir.path());

    // Absolute names such as /proc/self/mem are used as they are; others are placed in the fresh
    // folder.
    const auto pathOf = [&dir](const QString &name) {
        return QDir::isAbsolutePath(name) ? name : dir.filePath(name);
    };
    const Run run = runQuickleaf(
        {QStringLiteral("--prepare"), pathOf(source), QStringLiteral("--output"), pathOf(output)},
        sizeLimit);
    // Each failure means exit status 1, exactly one stderr line, nothing on standard output, and
    // the folder as it was before.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errLines.size(), 1);
    // The program's sentence, its line break flattened for the terminal.
    const QString line = run.errLines.constFirst();
    QVERIFY2(line.startsWith(opening.arg(QDir::toNativeSeparators(pathOf(named)))),
             qPrintable(line));
    QVERIFY2(line.endsWith(u'.'), qPrintable(line));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(entries(dir.path()), before);
}

void TestPrepareCommand::failedSourceLeavesExistingOutputAlone()
{
    const QString outputPath = m_dir.filePath(QStringLiteral("kept.txt"));
    // An existing output file, which a failed read of the source must leave byte for byte as it
    // was.
    QVERIFY(writeFile(outputPath, "earlier rows\t\n"));
    const Run run =
        runQuickleaf({QStringLiteral("--prepare"), m_dir.filePath(QStringLiteral("missing.txt")),
                      QStringLiteral("--output"), outputPath});
    QCOMPARE(run.status, 1);
    QCOMPARE(readFile(outputPath), QByteArray("earlier rows\t\n"));
}

void TestPrepareCommand::failedSaveLeavesExistingOutputAlone()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sourcePath = dir.filePath(QStringLiteral("book.txt"));
    const QString outputPath = dir.filePath(QStringLiteral("rows.txt"));
    QVERIFY(writeFile(sourcePath, "one two three"));
    QVERIFY(writeFile(outputPath, "earlier rows\t\n"));

    // Declared outside the block so that it outlives appendOnly, whose scope covers only the
    // program's run.
    Run run;
    {
        // Every row is written, then the new file cannot take the old one's place.
        AppendOnlyFolder appendOnly(dir.path());
        if (!appendOnly.ok())
            QSKIP("no append-only folders on this file system or for this user");
        run = runQuickleaf(
            {QStringLiteral("--prepare"), sourcePath, QStringLiteral("--output"), outputPath});
    }
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errLines.size(), 1);
    QVERIFY2(
        run.errLines.constFirst().startsWith(
            QStringLiteral("Cannot write file %1: ").arg(QDir::toNativeSeparators(outputPath))),
        qPrintable(run.errLines.constFirst()));
    // The failed save leaves the earlier file's contents as they were.
    QCOMPARE(readFile(outputPath), QByteArray("earlier rows\t\n"));
}

void TestPrepareCommand::failedStandardOutputIsTold()
{
    const QString sourcePath = m_dir.filePath(QStringLiteral("book.txt"));
    QVERIFY(writeFile(sourcePath, "one two three"));
    Launch launch;
    // Writes to /dev/full fail with ENOSPC, so the program must report standard output itself, not
    // a file name.
    launch.outputFile = QStringLiteral("/dev/full");
    const Run run = runQuickleaf({QStringLiteral("--prepare"), sourcePath}, launch);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errLines, QStringList{QStringLiteral(
                               "Cannot write to standard output: No space left on device.")});
}

void TestPrepareCommand::writesIntoPipeInPlace()
{
    // The program may run as root: an output that is not a plain file, such as a pipe or
    // /dev/null, must be written as it is, never replaced by a new file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sourcePath = dir.filePath(QStringLiteral("book.txt"));
    const QString pipePath = dir.filePath(QStringLiteral("pipe"));
    QVERIFY(writeFile(sourcePath, "one two"));
    // Readable and writable by the owner only.
    QCOMPARE(::mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    // Opened first, so the program's open does not wait; the few rows fit the pipe's buffer.
    const int reader = ::open(QFile::encodeName(pipePath).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);

    const Run run = runQuickleaf(
        {QStringLiteral("--prepare"), sourcePath, QStringLiteral("--output"), pipePath});
    // One read after the program ended; being nonblocking, it returns -1 instead of waiting if
    // nothing came, and the count is clamped to 0 so resize never gets a negative size.
    QByteArray received(4096, '\0');
    const ssize_t count = ::read(reader, received.data(), received.size());
    ::close(reader);
    QCOMPARE(run.status, 0);
    received.resize(std::max<ssize_t>(count, 0));
    QCOMPARE(received, QByteArray(padded("one two") + "\t\n"));

    struct stat info;
    // lstat, not stat, so a link or plain file put in the pipe's place would fail the check rather
    // than be followed.
    QCOMPARE(::lstat(QFile::encodeName(pipePath).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    // Only the source and the pipe: no temporary file was made beside it.
    QCOMPARE(entries(dir.path()),
             (QStringList{QStringLiteral("book.txt"), QStringLiteral("pipe")}));
}

void TestPrepareCommand::writesIntoCallersFile_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("append"); // standard output opened by ">>", else by ">"
    QTest::addColumn<QByteArray>("kept");

    // What log.txt holds before each run; it survives only where standard output was opened for
    // appending.
    const QByteArray earlier("earlier rows\t\n");
    QTest::newRow("/dev/stdout appended to a file")
        << QStringLiteral("/dev/stdout") << true << earlier;
    QTest::newRow("/proc/self/fd/1 appended to a file")
        << QStringLiteral("/proc/self/fd/1") << true << earlier;
    // With ">", the file was emptied when the launcher opened it, so nothing of the earlier rows
    // remains.
    QTest::newRow("/dev/stdout written over a file")
        << QStringLiteral("/dev/stdout") << false << QByteArray();
    // No --output at all: the rows go to standard output, which the launcher opened on log.txt for
    // appending.
    QTest::newRow("standard output appended to a file") << QString() << true << earlier;
}

void TestPrepareCommand::writesIntoCallersFile()
{
    QFETCH(QString, output);
    QFETCH(bool, append);
    QFETCH(QByteArray, kept);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sourcePath = dir.filePath(QStringLiteral("book.txt"));
    const QString logPath = dir.filePath(QStringLiteral("log.txt"));
    QVERIFY(writeFile(sourcePath, "one two"));
    QVERIFY(writeFile(logPath, "earlier rows\t\n"));

    Launch launch;
    // The launcher opens log.txt itself, as a shell would, and hands it over as the program's
    // standard output.
    launch.outputFile = logPath;
    launch.outputMode = append ? QIODevice::Append : QIODevice::Truncate;
    QStringList arguments = {QStringLiteral("--prepare"), sourcePath};
    if (!output.isEmpty())
        arguments << QStringLiteral("--output") << output;
    const Run run = runQuickleaf(arguments, launch);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.errLines, QStringList());
    // The rows follow whatever the file held, so the program wrote through the given descriptor at
    // its position.
    QCOMPARE(readFile(logPath), kept + padded("one two") + "\t\n");
    // Written where it is, never replaced by a new file.
    QCOMPARE(entries(dir.path()),
             (QStringList{QStringLiteral("book.txt"), QStringLiteral("log.txt")}));
}

void TestPrepareCommand::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outContains");
    QTest::addColumn<int>("errLines");

    // The version macro is joined to the literal at compile time, so the expected line is
    // "quickleaf " followed by the version and a line break.
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("quickleaf " QUICKLEAF_VERSION "\n") << 0;
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                            << QStringLiteral("--prepare <source>") << 0;
    // An empty outContains is contained in any output, so for the error rows only the exit status
    // and the count of stderr lines are checked.
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--frobnicate")} << 1 << QString() << 1;
    QTest::newRow("--prepare without a source")
        << QStringList{QStringLiteral("--prepare")} << 1 << QString() << 1;
    QTest::newRow("--output without --prepare")
        << QStringList{QStringLiteral("--output"), QStringLiteral("rows.txt")} << 1 << QString()
        << 1;
    QTest::newRow("a second source")
        << QStringList{QStringLiteral("--prepare"), QStringLiteral("a.txt"),
                       QStringLiteral("b.txt")}
        << 1 << QString() << 1;
    QTest::newRow("--help tells of --skip-gutenberg")
        << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("--skip-gutenberg") << 0;
    QTest::newRow("--skip-gutenberg without --prepare")
        << QStringList{QStringLiteral("--skip-gutenberg"), QStringLiteral("book.txt")} << 1
        << QString() << 1;
    // Without --prepare, two book names are refused just as two sources are with it.
    QTest::newRow("two books for the window")
        << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")} << 1 << QString() << 1;
}

void TestPrepareCommand::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, outContains);
    QFETCH(int, errLines);

    const Run run = runQuickleaf(arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(QString::fromUtf8(run.out).contains(outContains), run.out.constData());
    QCOMPARE(run.errLines.size(), errLines);
}

void TestPrepareCommand::preparesEbooks_data()
{
    QTest::addColumn<QString>("name");
    // Several chapters are joined with NUL bytes and split again in preparesEbooks, which works
    // because no chapter body holds a NUL.
    QTest::addColumn<QByteArray>("bytes"); // the file, or the bodies of an EPUB's chapters
    QTest::addColumn<bool>("skipGutenberg");
    QTest::addColumn<QString>("text"); // what the rows must be made of
    QTest::addColumn<int>("errLines");

    const QByteArray start("*** START OF THE PROJECT GUTENBERG EBOOK TALES ***");
    const QByteArray end("*** END OF THE PROJECT GUTENBERG EBOOK TALES ***");
    const auto chapters = [](const QList<QByteArray> &bodies) { return bodies.join('\0'); };

    // A heading and a paragraph become separate lines, the double space collapses, and &#8212;
    // becomes an em dash.
    QTest::newRow("EPUB book")
        << QStringLiteral("book.epub")
        << chapters({"<h1>One</h1><p>The first  chapter.</p>", "<p>The second&#8212;and last.</p>"})
        << false << QStringLiteral(u"One\nThe first chapter.\nThe second\u2014and last.") << 0;
    // Entities inside and beyond Latin-1 turn up in the middle chapters, between plain ones.
    QTest::newRow("EPUB book of Latin-1, then more")
        << QStringLiteral("latin1.epub")
        << chapters({"<p>A plain start</p>", "<p>caf&eacute; au lait</p>",
                     "<p>then &ldquo;quoted&rdquo;</p>", "<p>and plain again</p>"})
        << false
        << QStringLiteral(
               u"A plain start\ncaf\u00E9 au lait\nthen \u201Cquoted\u201D\nand plain again")
        << 0;
    QTest::newRow("EPUB book named in capitals")
        << QStringLiteral("BOOK.EPUB") << chapters({"<p>One</p>", "<p>Two</p>"}) << false
        << QStringLiteral("One\nTwo") << 0;
    QTest::newRow("HTML page")
        << QStringLiteral("page.html")
        << QByteArray("<html><head><title>T</title></head><body><p>caf&eacute;<br>bar</p>") << false
        << QStringLiteral(u"caf\u00E9\nbar") << 0;
    // With --skip-gutenberg only the lines between the START and END markers remain, CR LF
    // included.
    QTest::newRow("text file, Project Gutenberg's header and footer left out")
        << QStringLiteral("tales.txt")
        << QByteArray("The Project Gutenberg eBook\r\n" + start + "\r\nOnce upon a time.\r\n" +
                      end + "\r\nLicence.\r\n")
        << true << QStringLiteral("Once upon a time.\r\n") << 0;
    // With no markers the whole text is kept; the one stderr line is the Windows-1252 note.
    QTest::newRow("Windows-1252 text file without a header, said so and used whole")
        << QStringLiteral("old.txt") << QByteArray("caf\xE9 au lait") << true
        << QStringLiteral(u"caf\u00E9 au lait") << 1;
    // The markers may fall in different chapters; only what lies between them is kept.
    QTest::newRow("EPUB book, header in its first chapter and footer in its last")
        << QStringLiteral("tales.epub")
        << chapters({"<p>The Project Gutenberg eBook</p><p>" + start + "</p><p>Once upon</p>",
                     "<p>a time.</p><div>" + end + "</div><p>Licence.</p>"})
        << true << QStringLiteral("Once upon\na time.\n") << 0;
    // Many chapters of every kind of word, so that words and white space fall at the ends
    // of the pieces the book is laid out in.
    QList<QByteArray> many;
    // Forty chapters of 3,500 to 23,000 code units each.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QString words = mixedBook(seed, 3000 + 500 * seed);
        // & is escaped before <, so the & of a new "&lt;" is not escaped a second time.
        words.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
        many << "<p>" + words.toUtf8() + "</p>";
    }
    // An empty expected text means the body is not checked by hand, only against the whole-book
    // layout.
    QTest::newRow("EPUB book of many chapters laid out as they are read")
        << QStringLiteral("many.epub") << chapters(many) << false << QString() << 0;
}

void TestPrepareCommand::preparesEbooks()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, skipGutenberg);
    QFETCH(QString, text);
    QFETCH(int, errLines);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sourcePath = dir.filePath(name);
    const QString outputPath = dir.filePath(QStringLiteral("rows.txt"));
    // The extension is tested without regard to case, matching the BOOK.EPUB row.
    if (name.endsWith(u".epub", Qt::CaseInsensitive))
        QVERIFY(writeZip(sourcePath, simpleBook(bytes.split('\0'))));
    else
        QVERIFY(writeFile(sourcePath, bytes));
    // The window's way: the whole book read, then laid out at once.
    const std::optional<sources::SourceText> whole = sources::readBookSource(sourcePath);
    QVERIFY(whole);
    // --skip-gutenberg is matched by cutting the same body out of the whole text.
    const QStringView body = skipGutenberg ? sources::gutenbergBody(whole->text) : whole->text;
    if (!text.isEmpty())
        QCOMPARE(body.toString(), text);
    const QByteArray expected = rowsOf(body);

    QStringList arguments = {QStringLiteral("--prepare"), sourcePath};
    if (skipGutenberg)
        arguments << QStringLiteral("--skip-gutenberg");
    const Run toStdout = runQuickleaf(arguments);
    QCOMPARE(toStdout.status, 0);
    QCOMPARE(toStdout.errLines.size(), errLines);
    QCOMPARE(toStdout.out.size(), expected.size());
    QVERIFY(toStdout.out == expected);

    const Run toFile =
        runQuickleaf(arguments + QStringList{QStringLiteral("--output"), outputPath});
    QCOMPARE(toFile.status, 0);
    QVERIFY(readFile(outputPath) == expected);
}

void TestPrepareCommand::badEbookFailsWithOneLineAndNoOutput()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sourcePath = dir.filePath(QStringLiteral("book.epub"));
    const QString outputPath = dir.filePath(QStringLiteral("rows.txt"));
    // A book whose second chapter is missing from the archive: found before any is read.
    QList<ZipEntry> files = simpleBook({"<p>one</p>", "<p>two</p>"});
    // The dropped last entry is the second chapter, per the expected message.
    files.removeLast();
    QVERIFY(writeZip(sourcePath, files));
    // Whether or not --output is given, the same one line and exit status 1 must result, and no
    // rows file may appear.
    for (const bool toFile : {true, false}) {
        QStringList arguments = {QStringLiteral("--prepare"), sourcePath};
        if (toFile)
            arguments << QStringLiteral("--output") << outputPath;
        const Run run = runQuickleaf(arguments);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errLines,
                 QStringList{QStringLiteral("Cannot read file %1: it is not a valid EPUB book: "
                                            "chapter2.xhtml, in its reading order, is missing.")
                                 .arg(sourcePath)});
        QCOMPARE(run.out, QByteArray());
        // Only the book remains: no rows.txt and no temporary file.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("book.epub")});
    }
}

void TestPrepareCommand::refusesToWriteOverItsSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output"); // empty for standard output
    QTest::addColumn<bool>("appendStdoutToSource");
    QTest::addColumn<QString>("message"); // %1 stands for the output's path

    const QString intoFile = QStringLiteral("Cannot write file %1: it is the book being prepared.");
    const QString intoStdout =
        QStringLiteral("Cannot write to standard output: it is the book being prepared.");
    QTest::newRow("output named as the source")
        << QStringLiteral("book.txt") << QStringLiteral("book.txt") << false << intoFile;
    QTest::newRow("output a link to the source")
        << QStringLiteral("book.txt") << QStringLiteral("link.txt") << false << intoFile;
    QTest::newRow("output another name of the same file")
        << QStringLiteral("book.txt") << QStringLiteral("hard.txt") << false << intoFile;
    QTest::newRow("EPUB written over itself")
        << QStringLiteral("book.epub") << QStringLiteral("book.epub") << false << intoFile;
    QTest::newRow("HTML with the header skipped, written over itself")
        << QStringLiteral("page.html") << QStringLiteral("page.html") << false << intoFile;
    // Standard output, appended by the launcher onto the source, is refused under the name
    // "standard output".
    QTest::newRow("standard output appended to the source")
        << QStringLiteral("book.txt") << QString() << true << intoStdout;
    // /dev/stdout given as --output leads to the same file, but the message names the path given.
    QTest::newRow("/dev/stdout appended to the source")
        << QStringLiteral("book.txt") << QStringLiteral("/dev/stdout") << true << intoFile;
}

void TestPrepareCommand::refusesToWriteOverItsSource()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(bool, appendStdoutToSource);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sourcePath = dir.filePath(source);
    // The text source holds one HTML paragraph, so it serves both the .txt and the .html rows.
    if (source.endsWith(u".epub"))
        QVERIFY(writeZip(sourcePath, simpleBook({"<p>one two three</p>"})));
    else
        QVERIFY(writeFile(sourcePath, "<p>one two three four five six seven eight nine</p>\n"));
    const QByteArray before = readFile(sourcePath);
    // A symbolic link and a hard link give the same file two more names; the rows that name them
    // must be refused too.
    QVERIFY(QFile::link(sourcePath, dir.filePath(QStringLiteral("link.txt"))));
    QCOMPARE(::link(QFile::encodeName(sourcePath).constData(),
                    QFile::encodeName(dir.filePath(QStringLiteral("hard.txt"))).constData()),
             0);

    // Relative names are placed in the folder; an empty name, meaning standard output, or an
    // absolute one is kept.
    const QString outputPath =
        output.isEmpty() || QDir::isAbsolutePath(output) ? output : dir.filePath(output);
    QStringList arguments = {QStringLiteral("--prepare"), sourcePath};
    if (source.endsWith(u".html"))
        arguments << QStringLiteral("--skip-gutenberg");
    if (!outputPath.isEmpty())
        arguments << QStringLiteral("--output") << outputPath;
    Launch launch;
    if (appendStdoutToSource) {
        launch.outputFile = sourcePath;
        launch.outputMode = QIODevice::Append;
    }
    const Run run = runQuickleaf(arguments, launch);
    QCOMPARE(run.status, 1);
    // intoFile takes the output path for %1; intoStdout has no % and is compared as it is.
    QCOMPARE(run.errLines, QStringList{message.contains(u'%') ? message.arg(outputPath) : message});
    QCOMPARE(readFile(sourcePath), before);
    // Sorted to match entries(); all these names are lower-case, so case cannot change their
    // order.
    QStringList names = {QStringLiteral("hard.txt"), QStringLiteral("link.txt"), source};
    names.sort();
    QCOMPARE(entries(dir.path()), names);
}

void TestPrepareCommand::refusesWhatNoBookIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("what"); // "sparse": a file of 50 GB; "zero": a link to /dev/zero
    QTest::addColumn<bool>("skipGutenberg");

    QTest::newRow("sparse text") << QStringLiteral("big.txt") << QStringLiteral("sparse") << false;
    QTest::newRow("sparse text read whole for its header")
        << QStringLiteral("big.txt") << QStringLiteral("sparse") << true;
    QTest::newRow("sparse HTML") << QStringLiteral("big.html") << QStringLiteral("sparse") << false;
    QTest::newRow("endless HTML") << QStringLiteral("zero.html") << QStringLiteral("zero") << false;
    QTest::newRow("endless EPUB") << QStringLiteral("zero.epub") << QStringLiteral("zero") << false;
}

void TestPrepareCommand::refusesWhatNoBookIs()
{
    QFETCH(QString, name);
    QFETCH(QString, what);
    QFETCH(bool, skipGutenberg);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sourcePath = dir.filePath(name);
    if (what == QStringLiteral("zero")) {
        // A link to /dev/zero never reaches end of file.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), sourcePath));
    } else {
        QFile sparse(sourcePath);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        // 50 GiB made by resizing, without writing any data.
        QVERIFY(sparse.resize(qint64(50) << 30));
    }
    const QString outputPath = dir.filePath(QStringLiteral("rows.txt"));
    QStringList arguments = {QStringLiteral("--prepare"), sourcePath, QStringLiteral("--output"),
                             outputPath};
    if (skipGutenberg)
        arguments << QStringLiteral("--skip-gutenberg");
    const Run run = runQuickleaf(arguments);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errLines,
             QStringList{
                 QStringLiteral("Cannot read file %1: it is larger than 1 GiB, which no book is.")
                     .arg(sourcePath)});
    // No rows file is made for an input refused as too large.
    QVERIFY(!QFileInfo::exists(outputPath));
}

void TestPrepareCommand::readsWideText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("piped");

    const QString text = QStringLiteral(u"Héllo wörld 😀 and more words\n");
    // Each encoding is written with its byte-order mark at the start.
    const auto encoded = [&text](QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder(text));
    };
    for (const bool piped : {false, true}) {
        const char *how = piped ? "piped" : "file";
        QTest::addRow("UTF-16 LE, %s", how) << encoded(QStringConverter::Utf16LE) << piped;
        QTest::addRow("UTF-16 BE, %s", how) << encoded(QStringConverter::Utf16BE) << piped;
        QTest::addRow("UTF-32 LE, %s", how) << encoded(QStringConverter::Utf32LE) << piped;
        QTest::addRow("UTF-32 BE, %s", how) << encoded(QStringConverter::Utf32BE) << piped;
    }
}

void TestPrepareCommand::readsWideText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, piped);

    // All eight encodings must give the rows of the same text.
    const QByteArray expected = rowsOf(QStringLiteral(u"Héllo wörld 😀 and more words\n"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sourcePath = dir.filePath(QStringLiteral("unicode.txt"));
    QVERIFY(writeFile(sourcePath, bytes));
    Launch launch;
    QStringList arguments = {QStringLiteral("--prepare"), sourcePath};
    if (piped) {
        launch.input = bytes;
        // The source is replaced by /dev/stdin, the name through which the program reads the pipe.
        arguments.last() = QStringLiteral("/dev/stdin");
    }
    // The text has no Project Gutenberg markers, so it must give the same rows with and without
    // --skip-gutenberg.
    for (const bool skipGutenberg : {false, true}) {
        const Run run = runQuickleaf(
            skipGutenberg ? arguments + QStringList{QStringLiteral("--skip-gutenberg")} : arguments,
            launch);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errLines, QStringList());
        QCOMPARE(run.out, expected);
    }
}

void TestPrepareCommand::outputOneBytePastTheWriteBuffer()
{
    // Words of five letters, then one whose length brings the rows to one byte past the
    // writer's buffer of 64 KiB.
    constexpr qsizetype Target = 64 * 1024 + 1;
    QString text;
    QByteArray expected;
    // Eight words a row of 52 bytes: start a little short of the target.
    for (int words = Target / 7; expected.size() != Target && words < Target / 6; ++words) {
        const QString base = QStringLiteral("wordy ").repeated(words);
        for (int length = 1; length <= 24 && expected.size() != Target; ++length) {
            text = base + QString(length, u'\u00E9');
            expected = rowsOf(text);
        }
    }
    // Fails if no tried text gives exactly one byte past the buffer.
    QCOMPARE(expected.size(), Target);
    const QString sourcePath = m_dir.filePath(QStringLiteral("boundary.txt"));
    QVERIFY(writeFile(sourcePath, text.toUtf8()));
    const QString outputPath = m_dir.filePath(QStringLiteral("boundary-rows.txt"));
    const Run run = runQuickleaf(
        {QStringLiteral("--prepare"), sourcePath, QStringLiteral("--output"), outputPath});
    QCOMPARE(run.status, 0);
    QVERIFY(readFile(outputPath) == expected);
}

void TestPrepareCommand::windowTakesEbooks_data()
{
    QTest::addColumn<QString>("book");

    QTest::newRow("EPUB") << QStringLiteral("/books/Tales.epub");
    QTest::newRow("HTML in capitals") << QStringLiteral("Tales.HTML");
    QTest::newRow("htm") << QStringLiteral("tales.htm");
}

void TestPrepareCommand::windowTakesEbooks()
{
    QFETCH(QString, book);

    // Left to the window as given: the command line has nothing to do with it.
    QByteArray program("quickleaf");
    QByteArray argument = book.toLocal8Bit();
    // An argv as main receives it, ending in a null pointer.
    char *argv[] = {program.data(), argument.data(), nullptr};
    // std::nullopt from runCommandLine means the arguments are not a command it handles.
    QCOMPARE(runCommandLine(2, argv), std::nullopt);
    const WindowArguments window = parseWindowArguments({QStringLiteral("quickleaf"), book});
    QCOMPARE(window.error, QString());
    // The book name comes back unchanged, capitals and folders included.
    QCOMPARE(window.book, book);
}

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestPrepareCommand)
#include "tst_preparecommand.moc"
