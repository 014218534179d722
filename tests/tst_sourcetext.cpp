/*
 * Checks that a text file becomes one QString whether it is read whole by readSourceText or in
 * pieces through SourceReader. In the expected results, UTF-8 is kept, a leading byte-order mark
 * is dropped, UTF-16 and UTF-32 with their mark are decoded, and any other invalid input is read
 * again as Windows-1252 with a flag set. Each data row is written to a temporary file or pushed
 * through a named pipe, then read at several chunk sizes, both with and without first taking the
 * ASCII prefix as raw bytes, and every path must give the same text and flag. Failures must give
 * the same sentence on every path, a progress callback must fire during a long read, and
 * layOutSource must give the same rows as laying out the whole text.
 */
#include "sources/sourcetext.h"

#include "reading/rowbuilder.h"
#include "sources/sourcerows.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Decoding goes a mebibyte at a time; these put a character across that boundary.
constexpr qsizetype Chunk = 1 << 20;

// Filler of 'a' bytes that puts the next byte at a chosen offset: padTo(Chunk - 1) followed by a
// three-byte character puts its first byte at offset Chunk - 1, so the character is split 1 + 2
// across the first two reads.
QByteArray padTo(qsizetype size)
{
    return QByteArray(size, 'a');
}

// The result of a piecewise read: the text gathered, whether the reader fell back to Windows-1252,
// and an error that the callers expect to be empty on success.
struct Streamed
{
    QString text;
    bool windows1252 = false;
    QString error;
};

// The text a SourceReader gives a piece at a time, put together.
Streamed readInPieces(const QString &path, qsizetype chunkBytes)
{
    sources::SourceReader reader(path, chunkBytes);
    Streamed result;
    // On a failed open no text is gathered, and failsWithReason checks that it stays empty.
    if (!reader.open()) {
        result.error = reader.errorString();
        return result;
    }
    // readPiece appends to result.text and returns false once there is nothing more to give,
    // including after a failed read, so this empty loop drains the file.
    while (reader.readPiece(result.text)) {
    }
    // The flag is read only after draining, because the fallback can be decided as late as the
    // last byte.
    result.windows1252 = reader.windows1252();
    // Read after the loop, so a read that fails after a successful open (the /proc/self/mem row)
    // reaches the caller.
    result.error = reader.errorString();
    return result;
}

// The same, with the file's bytes taken as they are while they are ASCII, as the command line
// does, and decoded from its first byte that is not.
Streamed readAsciiThenInPieces(const QString &path, qsizetype chunkBytes)
{
    sources::SourceReader reader(path, chunkBytes);
    Streamed result;
    if (!reader.open()) {
        result.error = reader.errorString();
        return result;
    }
    QByteArray ascii;
    // Gathers raw bytes while they are ASCII; readPiece below must carry on from the first byte
    // that is not.
    while (reader.readAsciiPiece(ascii)) {
    }
    // The loop may hand back only ASCII, so any byte with the high bit set is reported as an
    // error.
    if (std::any_of(ascii.cbegin(), ascii.cend(), [](char c) { return c & 0x80; }))
        result.error = QStringLiteral("a byte that is not ASCII came as ASCII");
    // Latin-1 maps each ASCII byte to the same code point, so this conversion is exact.
    result.text = QString::fromLatin1(ascii);
    // When the whole file was ASCII there is nothing left to decode, and readPiece is not called.
    if (!reader.asciiSoFar()) {
        while (reader.readPiece(result.text)) {
        }
    }
    result.windows1252 = reader.windows1252();
    // Unlike readInPieces, the error string is taken only on failure, so an empty string cannot
    // overwrite the ASCII check above.
    if (reader.failed())
        result.error = reader.errorString();
    return result;
}

// Runs `read` on a pipe that another thread fills with `bytes`, as a shell's `<(...)` would.
template <typename Read>
auto readThroughPipe(const QString &pipePath, const QByteArray &bytes, Read read)
{
    // Opening a FIFO blocks until both ends are open, which is why the writing end is opened on
    // its own thread.
    if (::mkfifo(QFile::encodeName(pipePath).constData(), 0600) != 0)
        qFatal("cannot make a pipe");
    std::thread writer([&pipePath, &bytes] {
        QFile pipe(pipePath);
        // When the writer closes the pipe, the reader sees end of file. If the reader has already
        // closed its end, the write fails quietly, because SIGPIPE is ignored in initTestCase.
        if (pipe.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            pipe.write(bytes);
    });
    auto result = read(pipePath);
    // Joined before the pipe is removed and before returning, so the thread's references to
    // pipePath and bytes stay valid.
    writer.join();
    QFile::remove(pipePath);
    return result;
}

} // namespace

class TestSourceText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsText_data();
    void readsText();
    void readsFromPipe_data();
    void readsFromPipe();
    void failsWithReason_data();
    void failsWithReason();
    void saysItIsWorking();
    void laysOutAsItReads_data();
    void laysOutAsItReads();

private:
    // One temporary folder shared by every test, with fixed file names such as source.txt that
    // each row truncates and rewrites.
    QTemporaryDir m_dir;
};

// With SIGPIPE ignored, a write to a pipe whose reader has closed becomes a failed write that the
// writer thread ignores, not a signal that ends the process.
void TestSourceText::initTestCase()
{
    // A reader that gives up early must not take the test down with its writer.
    std::signal(SIGPIPE, SIG_IGN);
}

void TestSourceText::readsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("windows1252");

    // An empty file is not an error: it gives empty text and no fallback.
    QTest::newRow("empty file") << QByteArray() << QString() << false;
    QTest::newRow("UTF-8 kept as is, line breaks and tabs too")
        << QByteArray("Caf\xC3\xA9\r\n\tna\xC3\xAFve \xF0\x9F\x98\x80")
        << QStringLiteral("Café\r\n\tnaïve \U0001F600") << false;
    QTest::newRow("byte-order mark dropped")
        << QByteArray("\xEF\xBB\xBFTitle") << QStringLiteral("Title") << false;
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << QString() << false;
    QTest::newRow("byte-order mark only at the start is dropped")
        << QByteArray("a\xEF\xBB\xBF") << QStringLiteral("a\uFEFF") << false;
    // One invalid byte turns the whole file into Windows-1252, including 0x80–0x9F, which become
    // typographic quotes and the euro sign in the expected text.
    QTest::newRow("invalid UTF-8 read as Windows-1252")
        << QByteArray("caf\xE9 \x93quoted\x94 \x80") << QStringLiteral("café “quoted” €") << true;
    // A sequence cut off at end of file counts as invalid, not as waiting for more input, so its
    // two bytes become two Windows-1252 characters.
    QTest::newRow("UTF-8 cut off inside its last character")
        << QByteArray("price \xE2\x82") << QStringLiteral("price â‚") << true;
    QTest::newRow("byte-order mark before invalid UTF-8 still dropped")
        << QByteArray("\xEF\xBB\xBF\xE9t\xE9") << QStringLiteral("été") << true;
    // The euro sign's three bytes start at offset Chunk - 1 and are split across the first two
    // reads; the expected text keeps it whole and sets no flag.
    QTest::newRow("character across the read boundary")
        << QByteArray(padTo(Chunk - 1) + "\xE2\x82\xAC!")
        << QString(QString(Chunk - 1, u'a') + QStringLiteral("€!")) << false;
    // The first two bytes are valid UTF-8, but the invalid byte comes more than a mebibyte later.
    // The expected text shows those first bytes decoded again as two Windows-1252 characters, so
    // the fallback covers the whole file, not just the rest.
    QTest::newRow("invalid byte after the first read restarts as Windows-1252")
        << QByteArray("\xC3\xA9" + padTo(Chunk + 10) + "\xE9")
        << QString(QStringLiteral("Ã©") + QString(Chunk + 10, u'a') + u'é') << true;

    // The first and last characters of each length.
    QTest::newRow("U+007F, U+0080, U+07FF: one and two bytes")
        << QByteArray("\x7F \xC2\x80 \xDF\xBF") << QStringLiteral(u"\u007F \u0080 \u07FF") << false;
    QTest::newRow("U+0800, U+FFFD: three bytes")
        << QByteArray("\xE0\xA0\x80 \xEF\xBF\xBD") << QStringLiteral(u"\u0800 \uFFFD") << false;
    // Each code point above U+FFFF takes two QChar units, so the expected sizes include the
    // surrogate pairs.
    QTest::newRow("U+10000, U+103FF, U+10FFFF: four bytes, a surrogate pair each")
        << QByteArray("\xF0\x90\x80\x80 \xF0\x90\x8F\xBF \xF4\x8F\xBF\xBF")
        << QStringLiteral(u"\U00010000 \U000103FF \U0010FFFF") << false;
    QTest::newRow("four-byte character cut off after three bytes")
        << QByteArray("smile \xF0\x9F\x98") << QStringLiteral(u"smile \u00F0\u0178\u02DC") << true;
    QTest::newRow("four-byte character cut off after three bytes, then text")
        << QByteArray("\xF0\x9F\x98 smile") << QStringLiteral(u"\u00F0\u0178\u02DC smile") << true;
    QTest::newRow("beyond U+10FFFF read as Windows-1252")
        << QByteArray("\xF4\xA0\xA0\xA0") << QStringLiteral(u"\u00F4\u00A0\u00A0\u00A0") << true;
    QTest::newRow("encoded surrogate read as Windows-1252")
        << QByteArray("\xED\xA0\xBF") << QStringLiteral(u"\u00ED\u00A0\u00BF") << true;
    QTest::newRow("overlong slash read as Windows-1252")
        << QByteArray("a\xC0\xAF") << QStringLiteral(u"a\u00C0\u00AF") << true;
    // The mark is kept as U+FEFF here, and the é after it is still valid UTF-8, so no fallback
    // happens.
    QTest::newRow("byte-order mark after the first byte kept, text before it ASCII")
        << QByteArray("Title\xEF\xBB\xBF\xC3\xA9") << QStringLiteral(u"Title\uFEFF\u00E9") << false;
    // The ASCII prefix fills more than one read before the invalid byte, so the flag must be set
    // even though the earlier text looks the same in both encodings.
    QTest::newRow("ASCII past a read, then Windows-1252 from the first byte")
        << QByteArray(padTo(Chunk + 3) + "caf\xE9")
        << QString(QString(Chunk + 3, u'a') + QStringLiteral(u"caf\u00E9")) << true;
    // What Windows editors save as "Unicode": never read as Windows-1252.
    const QString unicode = QStringLiteral(u"Hello caf\u00E9 \U0001F600\r\nmore");
    // Each encoder writes its byte-order mark first; the expected text has no mark and no
    // fallback, so the mark alone picks the decoding.
    for (const auto &[name, encoding] : {std::pair{"UTF-16 LE", QStringConverter::Utf16LE},
                                         std::pair{"UTF-16 BE", QStringConverter::Utf16BE},
                                         std::pair{"UTF-32 LE", QStringConverter::Utf32LE},
                                         std::pair{"UTF-32 BE", QStringConverter::Utf32BE}}) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        QTest::addRow("%s with its byte-order mark", name)
            << QByteArray(encoder(unicode)) << unicode << false;
    }
    // Chunk copies of é make 2 MiB of UTF-16 plus the two-byte mark, so decoding in UTF-16 must
    // continue across reads.
    QTest::newRow("UTF-16 LE past a read")
        << QByteArray(QStringEncoder(QStringConverter::Utf16LE,
                                     QStringConverter::Flag::WriteBom)(QString(Chunk, u'\u00E9')))
        << QString(Chunk, u'\u00E9') << false;
}

void TestSourceText::readsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(bool, windows1252);

    const QString path = m_dir.filePath(QStringLiteral("source.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    QString error;
    const std::optional<sources::SourceText> source = sources::readSourceText(path, &error);
    QVERIFY2(source, qPrintable(error));
    QCOMPARE(source->text.size(), expected.size());
    QCOMPARE(source->text, expected);
    QCOMPARE(source->windows1252, windows1252);

    // In pieces, a character or a byte-order mark may straddle any two reads.
    QList<qsizetype> chunks = {sources::SourceReader::DefaultChunkBytes};
    // Reads of one to five bytes split every multi-byte character and mark at each possible point,
    // but on the mebibyte rows they would take millions of reads, so they run only on small
    // inputs.
    if (bytes.size() < 4096)
        chunks += {1, 2, 3, 5};
    for (qsizetype chunk : chunks) {
        for (const bool asciiFirst : {false, true}) {
            const Streamed streamed =
                asciiFirst ? readAsciiThenInPieces(path, chunk) : readInPieces(path, chunk);
            const QString where = QStringLiteral("reading %1 bytes at a time%2")
                                      .arg(chunk)
                                      .arg(asciiFirst ? QStringLiteral(", ASCII as bytes") : "");
            // QVERIFY2 with a message that names the chunk size and path, rather than printing two
            // strings that may be megabytes long.
            QVERIFY2(streamed.error.isEmpty(), qPrintable(streamed.error));
            QVERIFY2(streamed.text == expected, qPrintable(where));
            QVERIFY2(streamed.windows1252 == windows1252, qPrintable(where));
        }
    }
}

// A pipe cannot be rewound, so these rows check that a fallback decided one or more reads in still
// gives the whole text read again, as it does from a file.
void TestSourceText::readsFromPipe_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("windows1252");

    // padTo(pieces + 1) puts the first non-ASCII byte just past the first default read.
    const qsizetype pieces = sources::SourceReader::DefaultChunkBytes;
    QTest::newRow("ASCII") << QByteArray("plain words") << QStringLiteral("plain words") << false;
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9") << QStringLiteral(u"\u00E9t\u00E9") << false;
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x93quoted\x94 \x80")
                                  << QStringLiteral("café “quoted” €") << true;
    QTest::newRow("Windows-1252 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF\xE9t\xE9") << QStringLiteral("été") << true;
    QTest::newRow("Windows-1252 after ASCII longer than a read")
        << QByteArray(padTo(pieces + 1) + "\x93")
        << QString(QString(pieces + 1, u'a') + QStringLiteral(u"\u201C")) << true;
    QTest::newRow("UTF-8 that turns invalid several reads on")
        << QByteArray("\xC3\xA9" + padTo(3 * pieces) + "\xE9")
        << QString(QStringLiteral("Ã©") + QString(3 * pieces, u'a') + u'é') << true;
    // The length is given because the literal holds NUL bytes, and without it QByteArray would
    // stop at the first one.
    QTest::newRow("UTF-16 LE with its byte-order mark")
        << QByteArray("\xFF\xFEH\0\xE9\0", 6) << QStringLiteral(u"H\u00E9") << false;
}

// Each read gets a fresh pipe, since the bytes in a FIFO can be read only once.
void TestSourceText::readsFromPipe()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(bool, windows1252);
    const QString pipePath = m_dir.filePath(QStringLiteral("pipe"));

    QString error;
    const std::optional<sources::SourceText> whole =
        readThroughPipe(pipePath, bytes, [&error](const QString &path) {
            return sources::readSourceText(path, &error);
        });
    QVERIFY2(whole, qPrintable(error));
    QCOMPARE(whole->text, expected);
    QCOMPARE(whole->windows1252, windows1252);

    // Seven-byte reads split marks and multi-byte characters, and the three-read row then needs
    // hundreds of thousands of reads.
    for (qsizetype chunk : {qsizetype(7), sources::SourceReader::DefaultChunkBytes}) {
        for (const bool asciiFirst : {false, true}) {
            const Streamed streamed =
                readThroughPipe(pipePath, bytes, [chunk, asciiFirst](const QString &path) {
                    return asciiFirst ? readAsciiThenInPieces(path, chunk)
                                      : readInPieces(path, chunk);
                });
            QVERIFY2(streamed.error.isEmpty(), qPrintable(streamed.error));
            QCOMPARE(streamed.text, expected);
            QCOMPARE(streamed.windows1252, windows1252);
        }
    }
}

void TestSourceText::failsWithReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no such file") << QStringLiteral("missing.txt")
                                  << QStringLiteral("No such file or directory");
    QTest::newRow("file in a missing folder")
        << QStringLiteral("nowhere/book.txt") << QStringLiteral("No such file or directory");
    // The sentence is filled in one go, so a name holding a placeholder stays as it is.
    QTest::newRow("name holding %1 and %2")
        << QStringLiteral("100%2 %1 sure.txt") << QStringLiteral("No such file or directory");
    QTest::newRow("a folder") << QStringLiteral("folder.txt") << QStringLiteral("it is a folder");
    QTest::newRow("unreadable") << QStringLiteral("locked.txt")
                                << QStringLiteral("Permission denied");
    // Opens even for root; reading the address 0 it starts at fails.
    QTest::newRow("read fails after the file opened")
        << QStringLiteral("/proc/self/mem") << QStringLiteral("Input/output error");
    // Refused before any room is made for it.
    QTest::newRow("a sparse file of 50 GB")
        << QStringLiteral("sparse.txt")
        << QStringLiteral("it is larger than 1 GiB, which no book is");
}

// Sets up the condition named by the row, then expects the same sentence from readSourceText and
// from both piecewise paths, with no text.
void TestSourceText::failsWithReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    // Only the /proc/self/mem row is absolute; the other names are placed in the temporary folder.
    const QString path = QDir::isAbsolutePath(name) ? name : m_dir.filePath(name);
    if (name == QStringLiteral("folder.txt")) {
        QVERIFY(QDir(m_dir.path()).mkpath(name));
    } else if (name == QStringLiteral("locked.txt")) {
        // Root ignores permission bits, so the Permission denied case cannot be produced.
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text");
        file.close();
        // Leaving only the owner's write permission takes away read permission, so the open fails.
        QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    } else if (name == QStringLiteral("sparse.txt")) {
        QFile file(path);
        // 50 << 30 bytes is about 5.4e10, which overflows int, hence the qint64. The resize makes
        // a sparse file without writing data, and the reader must refuse it by its size.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(50) << 30));
    }

    QString error;
    QVERIFY(!sources::readSourceText(path, &error));
    // The expected sentence is the native path, a colon and a line break, the reason, and a full
    // stop.
    const QString sentence =
        QStringLiteral("Cannot read file %1:\n%2.").arg(QDir::toNativeSeparators(path), reason);
    QCOMPARE(error, sentence);

    const Streamed streamed = readInPieces(path, sources::SourceReader::DefaultChunkBytes);
    QCOMPARE(streamed.error, sentence);
    QCOMPARE(streamed.text, QString());
    const Streamed asciiFirst =
        readAsciiThenInPieces(path, sources::SourceReader::DefaultChunkBytes);
    QCOMPARE(asciiFirst.error, sentence);
    QCOMPARE(asciiFirst.text, QString());
}

void TestSourceText::saysItIsWorking()
{
    // A book of several megabytes, read for a progress window that must keep being drawn.
    const QByteArray line = "Words of a big book, read a stretch at a time.\n";
    // Integer division gives a whole number of lines totalling at most 6 MiB.
    const QByteArray bytes = line.repeated(6 * 1024 * 1024 / line.size());
    const QString path = m_dir.filePath(QStringLiteral("big.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    int calls = 0;
    const std::optional<sources::SourceText> source =
        sources::readSourceText(path, nullptr, [&calls] { ++calls; });
    QVERIFY(source);
    QCOMPARE(source->text, QString::fromLatin1(bytes));
    // At least once for each megabyte read.
    QVERIFY2(calls >= 6, qPrintable(QString::number(calls)));
}

namespace {

// Collects laid-out rows as pairs so they can be compared with reading::layOutRows on the whole
// text.
class PairSink : public reading::RowSink
{
public:
    // A new row starts with an empty second column, which setColumn1 may fill in later.
    void appendRow(QStringView column0) override { rows.append({column0.toString(), {}}); }
    void setColumn1(qint32 row, QStringView column1) override
    {
        // Indexes rows already appended, so setColumn1 must follow the appendRow that created that
        // row.
        rows[row].second = column1.toString();
    }

    QList<std::pair<QString, QString>> rows;
};

} // namespace

// The small chunks make each layout span many pieces, and the rows mix ASCII, UTF-8 and a late
// Windows-1252 fallback.
void TestSourceText::laysOutAsItReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("chunk");

    const QByteArray ascii = "Plain words, one after another, for a while.\n";
    const QByteArray utf8 = "Caf\xC3\xA9, \xE2\x80\x9Cquoted\xE2\x80\x9D \xF0\x9F\x98\x80 words.\n";
    QTest::newRow("ASCII") << ascii.repeated(40) << qsizetype(64);
    QTest::newRow("ASCII, then UTF-8 in a later piece")
        << ascii.repeated(20) + utf8.repeated(20) << qsizetype(64);
    QTest::newRow("UTF-8 from the first byte") << utf8.repeated(20) << qsizetype(7);
    QTest::newRow("Windows-1252 after ASCII") << ascii.repeated(5) + "caf\xE9 cr\xE8me\n"
                                              << qsizetype(16);
    QTest::newRow("empty") << QByteArray() << qsizetype(64);
}

void TestSourceText::laysOutAsItReads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, chunk);
    const QString path = m_dir.filePath(QStringLiteral("streamed.txt"));
    QVERIFY(writeFile(path, bytes));
    const std::optional<sources::SourceText> whole = sources::readSourceText(path);
    QVERIFY(whole);

    // layout.start must equal the first startUnits units of the text, capped at its size. The
    // ASCII row has 40 lines of 45 bytes, so 1800 units, and a start of 1 << 20 is cut to all
    // 1800.
    for (const qsizetype startUnits :
         {qsizetype(0), qsizetype(10), qsizetype(500), qsizetype(1) << 20}) {
        sources::SourceReader reader(path, chunk);
        QVERIFY(reader.open());
        PairSink sink;
        reading::RowStream stream(sink);
        int pieces = 0;
        const sources::SourceLayout layout = sources::layOutSource(
            reader, stream, [&pieces] { return ++pieces > 0; }, startUnits);
        QCOMPARE(layout.outcome, sources::SourceLayout::Done);
        QCOMPARE(layout.units, whole->text.size());
        QCOMPARE(layout.start, whole->text.first(qMin(startUnits, whole->text.size())));
        QCOMPARE(sink.rows, reading::layOutRows(whole->text));
        QCOMPARE(reader.windows1252(), whole->windows1252);
        // About one call per piece: for the ASCII row, 1800 / 64 = 28, so at least 27 calls.
        QVERIFY(pieces >= bytes.size() / chunk - 1);
    }

    // Told to stop, it lays out no more.
    sources::SourceReader reader(path, chunk);
    QVERIFY(reader.open());
    PairSink sink;
    reading::RowStream stream(sink);
    const sources::SourceLayout stopped =
        sources::layOutSource(reader, stream, [] { return false; });
    // An empty file ends as Done even though the callback says stop, since there is nothing to lay
    // out.
    QCOMPARE(stopped.outcome,
             bytes.isEmpty() ? sources::SourceLayout::Done : sources::SourceLayout::Stopped);
    // At most one chunk's worth of text is laid out before the stop takes effect; chunk bytes
    // decode to at most chunk UTF-16 units in UTF-8 or Windows-1252.
    QVERIFY(stopped.units <= chunk);
}

QTEST_GUILESS_MAIN(TestSourceText)
#include "tst_sourcetext.moc"
