// The reading log: its lines written and read back, lines it must skip, over-long lines and
// a log of gigabytes without a line break, appending after a crash, to a full disk or to a
// folder it cannot write, pipes in the log's place, clearing, the CSV export, and the totals
// and days worked out in fixed time zones.
#include "storage/readinglog.h"
#include "testfiles.h"
#include "testhome.h"
#include "windowlogic/readinglogtotals.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace storage;
using namespace logtotals;

namespace {

// Parses a test time written in ISO 8601 and keeps the offset it was given. A time that does not
// parse stops the whole run with qFatal, so a typo in the data cannot become an invalid QDateTime
// for every later comparison to handle alike.
QDateTime at(const char *iso)
{
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    if (!time.isValid())
        qFatal("bad time in the test: %s", iso);
    return time;
}

// Builds a record from a few figures and derives the rest, so that the hand-written JSON lines can
// match it. With the defaults, cells 100 give lineStart 10, lineEnd 10 + 100 / 2 = 60 and words
// 100 * WordsPerCell, and paceAchieved 400 gives paceSet 405. The initialiser is positional, so it
// must list the members in the order Stretch declares them; the last two are left empty and zero.
Stretch stretch(const char *start, qint64 durationMs = 60000, const QString &book = {},
                qint64 cells = 100, double paceAchieved = 400)
{
    // A null `book` means none was passed and gives "Walden". QStringLiteral("") is empty but not
    // null, so a caller can still ask for an empty title, as the "no title" row does.
    return Stretch{at(start),
                   durationMs,
                   book.isNull() ? QStringLiteral("Walden") : book,
                   10,
                   10 + cells / 2,
                   cells,
                   cells * WordsPerCell,
                   paceAchieved + 5,
                   paceAchieved,
                   {},
                   0};
}

// The 125 milliseconds let the round trip show that the fraction of a second survives writing and
// reading.
const Stretch first = stretch("2024-05-01T08:00:00.125Z");
// A sound record as a later version might write it: `second` with a field we do not know,
// padded so that the line is `length` bytes long.
QByteArray paddedLine(qsizetype length)
{
    // The base record ends in "pad":""}, so the two bytes before its end are the closing quote and
    // the brace, and the x's go between the quotes of "pad". Inserting `length` minus the base
    // size of them makes the result exactly `length` bytes, for any length at least that size. It
    // stays valid JSON with an unknown field.
    QByteArray line = R"({"v":2,"start":"2024-05-02T21:30:10.000Z","durationMs":900000,)"
                      R"("book":"Emma","lineStart":10,"lineEnd":60,"cells":100,"words":416.66,)"
                      R"("paceSet":405,"paceAchieved":400,"pad":""})";
    line.insert(line.size() - 2, QByteArray(length - line.size(), 'x'));
    return line;
}

// A figure of this process's memory from /proc/self/status, in kB: "VmRSS" now, "VmHWM" the
// most since resetPeakMemory().
qint64 memoryKb(const QByteArray &field)
{
    // The status file holds one "Name: value kB" entry per line. Searching for a line break before
    // the name ties the match to the start of a line, so a name that only ends another one does
    // not match. A field that is not found gives -1.
    const QByteArray status = readFile(QStringLiteral("/proc/self/status"));
    const qsizetype at = status.indexOf('\n' + field + ':');
    if (at < 0)
        return -1;
    // `at` points at the line break, so skipping the name and two more bytes (the break and the
    // colon) lands just after the colon. Trimming the white space and taking the first word of the
    // rest turns "12345 kB" into 12345.
    const qsizetype from = at + field.size() + 2;
    return status.mid(from, status.indexOf('\n', from) - from)
        .trimmed()
        .split(' ')
        .first()
        .toLongLong();
}

// True only when the file opened for writing and its one byte went out. When it is false, the
// memory check below is skipped rather than relied on.
bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The duration of 900000 ms and the title Emma set here, with the 416.66 words set below, are the
// figures of the hand-written lines in the tests. The other fields come from stretch() as lineEnd
// 60 and paceSet 405, so a parsed hand-written line compares equal to `second` field by field.
const Stretch second = [] {
    Stretch s = stretch("2024-05-02T21:30:10.000Z", 900000, QStringLiteral("Emma"));
    s.words = 416.66; // as the hand-written lines below have it
    return s;
}();

// Each record is one line ending in a line break; the tests below build whole logs by joining
// these.
QByteArray lineOf(const Stretch &s)
{
    return stretchLine(s);
}

// A small RFC 4180 reader, to see that what we quote comes back as it was.
const QByteArray CsvHeader = "\xEF\xBB\xBF"
                             "Start (UTC),Duration (ms),Book,First line,Last line,Cells,Words,"
                             "Pace set (words per minute),Pace achieved (words per minute),"
                             "Words read per minute\r\n";

// A byte-level state machine. A quote outside a field's text sets `quoted`, and the next lone
// quote clears it; a doubled quote inside quotes gives one quote. A comma outside quotes ends a
// field, and CR LF outside quotes ends a row, while a lone CR or LF there stays in the field. A
// row is added only at its CR LF, and every row csvText writes ends in one. Fields are decoded
// from UTF-8 whole, so characters of several bytes stay intact.
QList<QStringList> parseCsv(QByteArray csv)
{
    // The byte order mark stands before the header, as spreadsheets take it.
    if (csv.startsWith("\xEF\xBB\xBF"))
        csv.remove(0, 3);
    QList<QStringList> rows;
    QStringList row;
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            // Example: "The ""Real"" Thing" reads as The "Real" Thing; the index moves past the
            // second quote of each pair.
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row << QString::fromUtf8(field);
            field.clear();
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            row << QString::fromUtf8(field);
            field.clear();
            rows << row;
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

// The stretches of the bucket tests, by letter. Times are UTC; what they are locally
// depends on the row's zone.
const QMap<QChar, Stretch> &lettered()
{
    // Built once, on the first call. A QMap keeps its keys in order, so values() and keys() both
    // run a, b, … k, and there is no h. In Berlin, b starts at 00:30 on 31 March, d at 23:59 on
    // the 24th and e at midnight on the 25th. In autumn, i starts at 00:30 summer time and j at
    // 23:30 winter time on 27 October, and k at midnight on the 28th. f, with its pace of zero,
    // lies far in the past, and g two days after the spring dates.
    static const QMap<QChar, Stretch> stretches = {
        {u'a', stretch("2024-03-31T08:00:00.000Z", 600000, {}, 1000, 500)},
        {u'b', stretch("2024-03-30T23:30:00.000Z", 300000, {}, 500, 400)},
        // 20 minutes from 23:50 in Berlin: over midnight.
        {u'c', stretch("2024-03-30T22:50:00.000Z", 1200000, {}, 2000, 450)},
        {u'd', stretch("2024-03-24T22:59:00.000Z", 60000, {}, 100, 300)},
        {u'e', stretch("2024-03-24T23:00:00.000Z", 120000, {}, 200, 350)},
        {u'f', stretch("2023-01-01T12:00:00.000Z", 30000, {}, 50, 0)},
        {u'g', stretch("2024-04-02T12:00:00.000Z", 45000, {}, 75, 420)},
        // Around the end of summer time in Berlin, a day of 25 hours.
        {u'i', stretch("2024-10-26T22:30:00.000Z", 70000, {}, 110, 410)},
        {u'j', stretch("2024-10-27T22:30:00.000Z", 80000, {}, 120, 420)},
        {u'k', stretch("2024-10-27T23:00:00.000Z", 90000, {}, 130, 430)},
    };
    return stretches;
}

// Adds each letter's stretch in turn, so the expected totals are made by the same Totals::add as
// the ones under test.
Totals totalsOfLetters(const QString &letters)
{
    Totals totals;
    for (const QChar letter : letters)
        totals.add(lettered().value(letter));
    return totals;
}

// Compares the count, the time, the words and the average pace rather than the whole object; any
// other member of Totals is left out of the comparison.
void compareTotals(const Totals &actual, const Totals &expected)
{
    QCOMPARE(actual.stretches, expected.stretches);
    QCOMPARE(actual.durationMs, expected.durationMs);
    QCOMPARE(actual.words, expected.words);
    QCOMPARE(actual.averagePace(), expected.averagePace());
}

} // namespace

// QtTest calls init() before each test function and before each of its data rows, so every row
// starts with a fresh, empty folder and no log.
class TestReadingLog : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void roundTrip_data();
    void roundTrip();
    void linesKept_data();
    void linesKept();
    void bookFieldsMayBeMissingOrWrong_data();
    void bookFieldsMayBeMissingOrWrong();
    void linesSkipped_data();
    void linesSkipped();
    void bigLogReadInPieces();
    void overLongLinesSkipped();
    void hugeLogWithoutLineBreaks();
    void longTitlesCut();
    void appendAfterTornLine();
    void fullDiskTearsOnlyItsOwnLine();
    void appendNeverRewrites();
    void appendFailure_data();
    void appendFailure();
    void missingAndUnreadableLogs();
    void clear();
    void worthRecording_data();
    void worthRecording();

    void csvQuoting_data();
    void csvQuoting();
    void csvNumbersInTheCLocale();
    void csvRounding_data();
    void csvRounding();
    void csvHeader();
    void exportCsvFile();

    void averagePaceIsWordsOverTime_data();
    void averagePaceIsWordsOverTime();
    void totalsNeverWrapRound();
    void daysMeetingGoal_data();
    void daysMeetingGoal();
    void buckets_data();
    void buckets();
    void daysAgreeWithTheZone_data();
    void daysAgreeWithTheZone();

private:
    // Replacing the pointer deletes the previous QTemporaryDir, which removes its folder and the
    // log written in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Only a path. The file exists once a test writes it, so a test that reads first sees a
    // missing log.
    QString path() const { return m_dir->filePath(QStringLiteral("readinglog.jsonl")); }
};

void TestReadingLog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Each row is a record that must come back equal after a write and a read. The rows cover titles
// with characters JSON must escape, a start given at +02:00, figures at their limits, a count of
// cells past 32 bits, and fractions that need all their digits.
void TestReadingLog::roundTrip_data()
{
    QTest::addColumn<Stretch>("s");

    QTest::newRow("plain") << first;
    QTest::newRow("title with comma, quotes and a line break")
        << stretch("2024-05-01T08:00:00Z", 5000, QStringLiteral("Moby-Dick, or \"The\nWhale\""));
    QTest::newRow("backslash, tab and control characters")
        << stretch("2024-05-01T08:00:00Z", 5000, QStringLiteral("a\\b\tc\x01\x1f\x7f"));
    QTest::newRow("beyond ASCII") << stretch(
        "2024-05-01T08:00:00Z", 5000,
        QStringLiteral("Les Mis\u00e9rables \u2014 \u05e9\u05dc\u05d5\u05dd "
                       "\U0001F4DA \u2028"));
    QTest::newRow("no title") << stretch("2024-05-01T08:00:00Z", 5000, QStringLiteral(""));
    QTest::newRow("start given in another zone is the same moment")
        << stretch("2024-05-01T10:00:00.999+02:00");
    // The limits the reading code accepts, all at once: a line start as far below zero as the line
    // end goes above it, and a pace achieved of zero beside the fastest pace set.
    Stretch big = stretch("1999-12-31T23:59:59.001Z", LongestStretchMs);
    big.lineStart = -FarthestLine;
    big.lineEnd = FarthestLine;
    big.cells = MostCells;
    big.words = MostWords;
    big.paceSet = FastestPace;
    big.paceAchieved = 0;
    QTest::newRow("the largest figures a stretch can have") << big;
    // 4000000000 ms and 12345678901 cells do not fit in 32 bits. 1e-300 words is far smaller than
    // any reading leaves, so a writer that shortens numbers would lose it.
    Stretch odd = stretch("1999-12-31T23:59:59.001Z", 4000000000LL);
    odd.lineStart = -1; // before the first row
    odd.lineEnd = 1LL << 30;
    odd.cells = 12345678901LL;
    odd.words = 1e-300;
    odd.paceSet = 0.1;
    odd.paceAchieved = 0;
    QTest::newRow("odd figures") << odd;
    QTest::newRow("the longest title, every character escaped")
        << stretch("2024-05-01T08:00:00Z", 5000, QString(LongestTitle, u'\x01'));
    Stretch fractions = first;
    // 0.1 + 0.2 is 0.30000000000000004 in a double. Written with fewer than 17 significant digits
    // it reads back as a different number, and the comparison of the whole record fails.
    fractions.words = 0.1 + 0.2;
    fractions.paceSet = 803.80000000001;
    fractions.paceAchieved = 1.0 / 3;
    QTest::newRow("fractions that need every digit") << fractions;
    Stretch known = first;
    known.bookId = QStringLiteral("9c1185a5c5e9fc54612808977ee8f548b2258d31");
    known.rows = 5120;
    QTest::newRow("the book's identity and rows") << known;
    Stretch odd2 = known;
    odd2.bookId = QStringLiteral("an \"id\"\n\u00e9");
    odd2.rows = FarthestLine;
    QTest::newRow("an identity of characters to escape, the most rows") << odd2;
    Stretch rowsOnly = first;
    rowsOnly.rows = 1;
    QTest::newRow("rows without an identity") << rowsOnly;
}

// The line's shape is checked first. It must have one line break, at the end only, so a line break
// in a title has to be escaped. It must be shorter than LongestLine, compact JSON and version 1,
// with a start ending in Z, that is, written in UTC whatever offset it was given.
void TestReadingLog::roundTrip()
{
    QFETCH(Stretch, s);
    const QByteArray line = lineOf(s);
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1);
    QVERIFY(line.size() < LongestLine);
    QVERIFY2(!line.contains(": ") && !line.contains(", \""), line.constData()); // compact
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    QCOMPARE(object.value(QLatin1String("v")).toInt(), 1);
    QVERIFY(object.value(QLatin1String("start")).toString().endsWith(u'Z'));
    QCOMPARE(object.value(QLatin1String("book")).toString(), s.book);

    // Appending `first` before the row's record puts the record on a second line, so it is read
    // after another record and not only as the start of the file.
    QVERIFY(appendStretch(path(), first));
    QString error;
    QVERIFY2(appendStretch(path(), s, &error), qPrintable(error));
    const ReadingLog log = readStretches(path());
    QCOMPARE(log.error, QString());
    QCOMPARE(log.skipped, 0);
    // Equality of whole records shows that every field came back. QDateTime equality compares
    // moments only, so the two checks after it add that the start is read in UTC and at the same
    // millisecond.
    QCOMPARE(log.stretches, (QList<Stretch>{first, s}));
    QCOMPARE(log.stretches.last().start.timeSpec(), Qt::UTC);
    QCOMPARE(log.stretches.last().start.toMSecsSinceEpoch(), s.start.toMSecsSinceEpoch());
}

// `middle` goes between two copies of `first`; `kept` counts the records inside it, each of them
// `second`.
void TestReadingLog::linesKept_data()
{
    QTest::addColumn<QByteArray>("middle");
    QTest::addColumn<qsizetype>("kept"); // stretches in the middle

    QTest::newRow("blank lines") << QByteArray("\n   \n\n") << qsizetype(0);
    // The same record with CR LF at its end must still parse, without the CR being taken as part
    // of the JSON.
    QTest::newRow("CRLF line end") << lineOf(second).replace('\n', "\r\n") << qsizetype(1);
    QTest::newRow("a later version with fields we do not know")
        << QByteArray(R"({"v":2,"start":"2024-05-02T21:30:10.000Z","durationMs":900000,)"
                      R"("book":"Emma","lineStart":10,"lineEnd":60,"cells":100,)"
                      R"("words":416.66,"paceSet":405,"paceAchieved":400,"mood":"sunny"})"
                      "\n")
        << qsizetype(1);
    // 23:30:10 at +02:00 is 21:30:10 UTC, the same moment as `second`, and 100.0 cells is taken as
    // the whole number 100.
    QTest::newRow("fields in another order, spaces, an offset, integers as 1.0")
        << QByteArray(R"({ "book" : "Emma", "paceAchieved":400, "paceSet":405, "words":416.66,)"
                      R"( "cells":100.0, "lineEnd":60, "lineStart":10, "durationMs":900000,)"
                      R"( "start":"2024-05-02T23:30:10+02:00", "v":1 })"
                      "\n")
        << qsizetype(1);
    // paddedLine(LongestLine) is exactly LongestLine bytes before its line break and is kept,
    // while one byte more is skipped in linesSkipped. The limit therefore counts the record
    // without its line end.
    QTest::newRow("a record as long as a line may be") << paddedLine(LongestLine) + '\n'
                                                       << qsizetype(1);
}

// No line is skipped here: blank lines are passed over without being counted.
void TestReadingLog::linesKept()
{
    QFETCH(QByteArray, middle);
    QFETCH(qsizetype, kept);
    QVERIFY(writeFile(path(), lineOf(first) + middle + lineOf(first)));
    const ReadingLog log = readStretches(path());
    QCOMPARE(log.skipped, 0);
    QCOMPARE(log.stretches.size(), 2 + kept);
    if (kept)
        QCOMPARE(log.stretches[1], second);
}

// `tail` ends the line after the pace achieved, and each row gives what bookId and rows should
// read as. A wrong value is dropped on its own. An identity that is a number, or longer than
// LongestBookId, reads as none. Rows that are a fraction, negative, 2^32 or text read as zero.
void TestReadingLog::bookFieldsMayBeMissingOrWrong_data()
{
    QTest::addColumn<QByteArray>("tail"); // after "paceAchieved":400
    QTest::addColumn<QString>("bookId");
    QTest::addColumn<qint64>("rows");

    const QString id = QStringLiteral("9c1185a5c5e9fc54612808977ee8f548b2258d31");
    QTest::newRow("both, as we write them")
        << QByteArray(R"(,"bookId":"9c1185a5c5e9fc54612808977ee8f548b2258d31","rows":60})") << id
        << qint64(60);
    QTest::newRow("neither, as records before them") << QByteArray("}") << QString() << qint64(0);
    QTest::newRow("the other way round, with spaces")
        << QByteArray(R"(, "rows" : 60, "bookId" : "9c1185a5c5e9fc54612808977ee8f548b2258d31"})")
        << id << qint64(60);
    QTest::newRow("an identity that is a number")
        << QByteArray(R"(,"bookId":42,"rows":60})") << QString() << qint64(60);
    QTest::newRow("an identity too long to be ours")
        << QByteArray(R"(,"bookId":")" + QByteArray(LongestBookId + 1, 'a') + R"("})") << QString()
        << qint64(0);
    QTest::newRow("rows with a fraction")
        << QByteArray(R"(,"rows":60.5})") << QString() << qint64(0);
    QTest::newRow("rows below none") << QByteArray(R"(,"rows":-1})") << QString() << qint64(0);
    QTest::newRow("rows beyond a 32-bit count")
        << QByteArray(R"(,"rows":4294967296})") << QString() << qint64(0);
    QTest::newRow("rows as text") << QByteArray(R"(,"rows":"60"})") << QString() << qint64(0);
}

// The line is version 1 and equals `second` in every other field, so only bookId and rows may
// differ from it.
void TestReadingLog::bookFieldsMayBeMissingOrWrong()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, bookId);
    QFETCH(qint64, rows);
    const QByteArray line = R"({"v":1,"start":"2024-05-02T21:30:10.000Z","durationMs":900000,)"
                            R"("book":"Emma","lineStart":10,"lineEnd":60,"cells":100,)"
                            R"("words":416.66,"paceSet":405,"paceAchieved":400)" +
                            tail;
    const std::optional<Stretch> read = parseStretchLine(line);
    // What tells the book apart is a help: the record is kept without it.
    QVERIFY(read);
    Stretch expected = second;
    expected.bookId = bookId;
    expected.rows = rows;
    QCOMPARE(*read, expected);
}

// `good` is `second`'s line without its line break. with() replaces one piece of it and stops the
// run if the piece is missing, so a change in how records are written cannot leave a row quietly
// testing the good line. Each row must be skipped as one line, with the records around it kept.
void TestReadingLog::linesSkipped_data()
{
    QTest::addColumn<QByteArray>("bad");

    const QByteArray good = lineOf(second).chopped(1);
    const auto with = [&](const char *from, const char *to) {
        QByteArray line = good;
        if (!line.contains(from))
            qFatal("the line has no %s", from);
        return line.replace(from, to);
    };
    QTest::newRow("garbage") << QByteArray("this is not JSON at all");
    // The length is given because the bytes hold a NUL, where a C string would end.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\x01", 5);
    QTest::newRow("half a record") << good.left(good.size() / 2);
    QTest::newRow("a JSON array") << QByteArray("[1,2,3]");
    QTest::newRow("a JSON string") << QByteArray("\"v\"");
    QTest::newRow("an empty object") << QByteArray("{}");
    QTest::newRow("a duration that is text")
        << with("\"durationMs\":900000", "\"durationMs\":\"900000\"");
    QTest::newRow("a negative duration") << with("\"durationMs\":900000", "\"durationMs\":-1");
    QTest::newRow("a fraction of a cell") << with("\"cells\":100", "\"cells\":100.5");
    QTest::newRow("negative cells") << with("\"cells\":100", "\"cells\":-100");
    QTest::newRow("no title") << with("\"book\":\"Emma\",", "");
    QTest::newRow("a title that is a number") << with("\"book\":\"Emma\"", "\"book\":7");
    // The number moves under an unknown key "x", so the line stays valid JSON with its words set
    // to null.
    QTest::newRow("words that are null") << with("\"words\":", "\"words\":null,\"x\":");
    QTest::newRow("a negative pace") << with("\"paceAchieved\":400", "\"paceAchieved\":-400");
    QTest::newRow("a pace that is true") << with("\"paceSet\":405", "\"paceSet\":true");
    QTest::newRow("a line number beyond what a double holds")
        << with("\"lineEnd\":60", "\"lineEnd\":1e300");
    QTest::newRow("a start without an offset")
        << with("2024-05-02T21:30:10.000Z", "2024-05-02T21:30:10.000");
    QTest::newRow("a start that is no date") << with("2024-05-02T21:30:10.000Z", "yesterday");
    QTest::newRow("the 31st of February")
        << with("2024-05-02T21:30:10.000Z", "2024-02-31T21:30:10.000Z");
    QTest::newRow("a start that is a number") << with("\"2024-05-02T21:30:10.000Z\"", "1714685410");
    QTest::newRow("version 0") << with("\"v\":1", "\"v\":0");
    QTest::newRow("no version") << with("\"v\":1,", "");
    // Two objects one after the other are not one JSON document.
    QTest::newRow("two records on one line") << good + good;
    // Figures no stretch reaches: what they add up to or show as would overflow.
    QTest::newRow("words beyond what any stretch holds")
        << with("\"words\":416.66", "\"words\":1e308");
    // 366 days are 366 * 86400000 = 31622400000 ms; this duration is one millisecond more.
    QTest::newRow("a duration of a year and a millisecond")
        << with("\"durationMs\":900000", "\"durationMs\":31622400001");
    // This is 2^53, the point past which a double no longer holds every integer.
    QTest::newRow("the longest duration a double holds exactly")
        << with("\"durationMs\":900000", "\"durationMs\":9007199254740992");
    QTest::newRow("more cells than a year of ticks")
        << with("\"cells\":100", "\"cells\":31622400001");
    QTest::newRow("a pace set beyond any timer")
        << with("\"paceSet\":405", "\"paceSet\":1000000.5");
    QTest::newRow("a pace achieved beyond any timer")
        << with("\"paceAchieved\":400", "\"paceAchieved\":1e7");
    // One below the least 32-bit signed value.
    QTest::newRow("a line number beyond 32 bits")
        << with("\"lineStart\":10", "\"lineStart\":-2147483649");
    QTest::newRow("a record longer than a line may be") << paddedLine(LongestLine + 1);
    // Longer than a line may be and not JSON at all, yet it must still count as a single skipped
    // line.
    QTest::newRow("a line of NULs longer than a line may be") << QByteArray(LongestLine + 1, '\0');
    // What the fast reader of our own lines takes must agree with the JSON parser.
    QTest::newRow("a start with a letter in its year")
        << with("2024-05-02T21:30:10.000Z", "2O24-05-02T21:30:10.000Z");
    // JSON forbids a leading zero in a number, so the parser refuses it, and the faster reader
    // must refuse it too.
    QTest::newRow("a number with a leading zero")
        << with("\"durationMs\":900000", "\"durationMs\":0900000");
}

// The bad line sits between two good ones. The test expects exactly one skip, no error, and both
// neighbours read.
void TestReadingLog::linesSkipped()
{
    QFETCH(QByteArray, bad);
    QVERIFY(writeFile(path(), lineOf(first) + bad + '\n' + lineOf(second)));
    const ReadingLog log = readStretches(path());
    QCOMPARE(log.error, QString());
    QCOMPARE(log.skipped, 1);
    QCOMPARE(log.stretches, (QList<Stretch>{first, second}));
}

void TestReadingLog::bigLogReadInPieces()
{
    // Several megabytes, so lines straddle the pieces the file is read in, some of them as
    // long as the program writes them, and the last one torn.
    QList<Stretch> written;
    QByteArray bytes;
    // Titles of 0 to 96 b's plus a number vary each line's length, so line ends fall at many
    // offsets within the pieces. Every thousandth title is LongestTitle line breaks, each written
    // as a two-byte escape, which gives lines near the longest.
    for (int i = 0; bytes.size() < 5'000'000; ++i) {
        Stretch s = first;
        s.start = s.start.addSecs(i);
        s.book = QString(u'b').repeated(i % 97) + QString::number(i);
        if (i % 1000 == 999)
            s.book = QString(LongestTitle, u'\n');
        s.cells = i;
        written << s;
        bytes += stretchLine(s);
    }
    // The first 100 bytes of a record, without a line break: the torn last line and the one skip
    // counted.
    bytes += stretchLine(first).left(100);
    QVERIFY(writeFile(path(), bytes));
    const ReadingLog log = readStretches(path());
    QCOMPARE(log.skipped, 1);
    QCOMPARE(log.stretches.size(), written.size());
    // The sizes are compared first, so a failure says how many records differ; then the whole
    // lists are compared.
    QVERIFY(log.stretches == written);
}

void TestReadingLog::overLongLinesSkipped()
{
    // Sound records with a title of megabytes, longer than the pieces the file is read in,
    // between lines of our own, one past a megabyte of them; and a last line of NULs without
    // its line end.
    QList<Stretch> kept;
    QByteArray bytes;
    const auto ours = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Stretch s = first;
            // Numbering our records by their cells makes each one distinct, so a skipped or
            // repeated record shows in the comparison.
            s.cells = kept.size();
            kept << s;
            bytes += stretchLine(s);
        }
    };
    // `second` with a three-megabyte title. It is sound JSON but far longer than LongestLine, so
    // it is skipped, where longTitlesCut shows that a long title in a line within the limit is cut
    // instead.
    const QByteArray huge =
        lineOf(second).replace("\"Emma\"", '"' + QByteArray(3'000'000, 'e') + '"');
    ours(2);
    bytes += huge;
    ours(6000);
    bytes += huge;
    ours(1);
    bytes += paddedLine(LongestLine + 1) + '\n';
    ours(1);
    bytes += QByteArray(2'000'000, '\0');
    QVERIFY(writeFile(path(), bytes));
    const ReadingLog log = readStretches(path());
    QCOMPARE(log.error, QString());
    // The four skips are the two huge records, the padded one of LongestLine + 1 bytes and the
    // NULs at the end.
    QCOMPARE(log.skipped, 4);
    QCOMPARE(log.stretches.size(), kept.size());
    QVERIFY(log.stretches == kept);
    // The log's `bytes` counts every byte of the file, skipped ones included.
    QCOMPARE(log.bytes, bytes.size());
}

void TestReadingLog::hugeLogWithoutLineBreaks()
{
    // Gigabytes of NULs between two records, as a crash of the file system may leave, made
    // as a sparse file that costs no disk. Read in one pass in memory that does not grow
    // with the line.
    QVERIFY(writeFile(path(), lineOf(first)));
    QFile file(path());
    // 4 GiB. Resizing adds zero bytes after the first line's line break, so the NULs form one line
    // of their own.
    constexpr qint64 Size = 4LL << 30;
    QVERIFY(file.resize(Size));
    QVERIFY(file.open(QIODevice::Append));
    // The line break ends the NUL line, so that `second` stands on a line of its own.
    QVERIFY(file.write('\n' + lineOf(second)) > 0);
    file.close();

    // Resident memory is measured before the peak is reset, so VmHWM after the read, less this
    // figure, is the most the read added. 64 * 1024 kB is 64 MiB, against a line of 4 GiB.
    const qint64 before = memoryKb("VmRSS");
    const bool peakReset = resetPeakMemory();
    const ReadingLog log = readStretches(path());
    QCOMPARE(log.error, QString());
    QCOMPARE(log.stretches, (QList<Stretch>{first, second}));
    QCOMPARE(log.skipped, 1);
    // The whole resized size, plus the line break and `second`'s line.
    QCOMPARE(log.bytes, Size + 1 + lineOf(second).size());
    if (!peakReset || before < 0)
        QSKIP("this system does not tell the most memory a process held");
    const qint64 grown = memoryKb("VmHWM") - before;
    QVERIFY2(grown < 64 * 1024, qPrintable(QStringLiteral("%1 kB more").arg(grown)));
}

void TestReadingLog::longTitlesCut()
{
    // Titles come from file names; one that is longer, written or read, is cut rather than
    // making a line that reading would skip. Not inside a character made of two.
    const QString longest(LongestTitle, u'a');
    Stretch s = first;
    s.book = QString(LongestTitle - 1, u'a') + QStringLiteral("\U0001F4DA and more");
    // LongestTitle - 1 a's followed by a character of two UTF-16 units. Cutting at LongestTitle
    // would keep only its first half, so the cut falls before it and the title keeps LongestTitle
    // - 1 a's.
    QVERIFY(appendStretch(path(), s));
    s.book = longest + longest;
    QVERIFY(appendStretch(path(), s));
    QByteArray handMade = lineOf(second);
    handMade.replace("\"Emma\"", '"' + QByteArray(LongestTitle * 10, 'a') + '"');
    // Rewriting the whole file adds the hand-made line without going through appendStretch, so its
    // title of LongestTitle * 10 a's is cut only when read.
    QVERIFY(writeFile(path(), readFile(path()) + handMade));

    const ReadingLog log = readStretches(path());
    QCOMPARE(log.skipped, 0);
    QCOMPARE(log.stretches.size(), 3);
    QCOMPARE(log.stretches[0].book, longest.left(LongestTitle - 1));
    QCOMPARE(log.stretches[1].book, longest);
    QCOMPARE(log.stretches[2].book, longest);
    // The file stays under three longest lines, so the titles were cut when written, not only when
    // read.
    QVERIFY(readFile(path()).size() < 3 * LongestLine);
}

void TestReadingLog::appendAfterTornLine()
{
    // The program died in the middle of a line.
    const QByteArray torn = lineOf(first).left(40);
    QVERIFY(writeFile(path(), lineOf(first) + torn));
    ReadingLog log = readStretches(path());
    QCOMPARE(log.skipped, 1);
    QCOMPARE(log.stretches, QList<Stretch>{first});

    // The file ends with the torn part and no line break. The appended record must still start a
    // line of its own; joined to the torn part it would make one line that is skipped, and
    // `second` would be lost.
    QVERIFY(appendStretch(path(), second));
    log = readStretches(path());
    QCOMPARE(log.skipped, 1);
    QCOMPARE(log.stretches, (QList<Stretch>{first, second}));
}

void TestReadingLog::fullDiskTearsOnlyItsOwnLine()
{
    QVERIFY(appendStretch(path(), first));
    QString error;
    {
        // The limit is the log's size plus 30 bytes, fewer than a record takes. The append of
        // `second` must fail with the file-too-large reason and leave a torn part. The braces end
        // `limit` before the next append, which must succeed.
        FileSizeLimit limit(QFile(path()).size() + 30);
        QVERIFY(limit.ok());
        QVERIFY(!appendStretch(path(), second, &error));
    }
    // The reason is the failing write's, not the short write's before it.
    QCOMPARE(error, QStringLiteral("Cannot write file %1:\nFile too large.").arg(path()));
    QVERIFY(appendStretch(path(), second));
    const ReadingLog log = readStretches(path());
    QCOMPARE(log.stretches, (QList<Stretch>{first, second}));
    // The 30 bytes written before the failure make one skipped line, and `second` appended after
    // them still reads.
    QCOMPARE(log.skipped, 1);
}

void TestReadingLog::appendNeverRewrites()
{
    // Even lines it cannot read stay as they were, for whoever can.
    const QByteArray before = lineOf(first) + "{\"v\":9,\"unknown\":true}\n" + lineOf(second);
    QVERIFY(writeFile(path(), before));
    QVERIFY(appendStretch(path(), first));
    // The old content is left byte for byte, and one line is added after it.
    QCOMPARE(readFile(path()), before + lineOf(first));
}

void TestReadingLog::appendFailure_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("the preferences folder is a file") << "folder is a file";
    QTest::newRow("read-only preferences folder") << "read-only folder";
    QTest::newRow("a folder where the log should be") << "log is a folder";
    QTest::newRow("a pipe where the log should be") << "log is a pipe";
}

// TestHome gives the test its own home, in which readingLogPath() must point into the preferences
// folder. Each row puts something in the way. Every failure must give "Cannot write file <path>:"
// followed by one line with its reason, ending in a full stop.
void TestReadingLog::appendFailure()
{
    QFETCH(QString, how);
    TestHome home;
    if (how == QLatin1String("folder is a file"))
        home.write(QStringLiteral(".config/quickleaf"), "a file\n");
    if (how == QLatin1String("read-only folder")) {
        // File permissions do not stop the superuser, so the append would not fail.
        if (::geteuid() == 0)
            QSKIP("the superuser writes into any folder");
        QVERIFY(QDir().mkpath(home.preferences({})));
        // The owner may read and search the folder but not write to it, so the log cannot be
        // created inside.
        QVERIFY(QFile::setPermissions(home.preferences({}), QFile::ReadOwner | QFile::ExeOwner));
    }
    if (how == QLatin1String("log is a folder"))
        QVERIFY(QDir().mkpath(home.preferences(QStringLiteral("readinglog.jsonl"))));
    if (how == QLatin1String("log is a pipe")) {
        QVERIFY(QDir().mkpath(home.preferences({})));
        // mkfifo returns 0 when it has made the pipe.
        QCOMPARE(
            ::mkfifo(
                QFile::encodeName(home.preferences(QStringLiteral("readinglog.jsonl"))).constData(),
                0600),
            0);
    }

    const QString log = readingLogPath();
    QCOMPARE(log, home.preferences(QStringLiteral("readinglog.jsonl")));
    QString error;
    QVERIFY(!appendStretch(log, first, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write file ") + log + QStringLiteral(":\n")),
             qPrintable(error));
    QVERIFY(error.endsWith(u'.'));
    QCOMPARE(error.count(u'\n'), 1);
    if (how == QLatin1String("log is a folder"))
        QVERIFY(error.endsWith(QStringLiteral(":\nit is a folder.")));
    if (how == QLatin1String("log is a pipe"))
        QVERIFY(error.endsWith(QStringLiteral(":\nit is not a regular file.")));
    // The owner's write permission comes back; without it the files inside the folder cannot be
    // deleted.
    if (how == QLatin1String("read-only folder"))
        QVERIFY(QFile::setPermissions(home.preferences({}),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A missing log is no error and gives no records. A folder or a pipe in its place is an error that
// names the path and the reason.
void TestReadingLog::missingAndUnreadableLogs()
{
    ReadingLog log = readStretches(path());
    QCOMPARE(log.error, QString());
    QVERIFY(log.stretches.isEmpty());

    QVERIFY(QDir().mkpath(path()));
    log = readStretches(path());
    QCOMPARE(log.error, QStringLiteral("Cannot read file %1:\nit is a folder.").arg(path()));
    QVERIFY(log.stretches.isEmpty());

    // The folder is removed so that the same path can become a pipe.
    QVERIFY(QDir().rmdir(path()));
    QCOMPARE(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    log = readStretches(path()); // must not wait for a writer
    QCOMPARE(log.error,
             QStringLiteral("Cannot read file %1:\nit is not a regular file.").arg(path()));
}

void TestReadingLog::clear()
{
    QString error;
    // Clearing a log that does not exist succeeds and does not create it.
    QVERIFY2(clearLog(path(), &error), qPrintable(error)); // nothing to clear yet
    QVERIFY(!QFile::exists(path()));

    QVERIFY(appendStretch(path(), first));
    QVERIFY(appendStretch(path(), second));
    // After clearing, the log reads back empty, and records appended later read as usual.
    QVERIFY2(clearLog(path(), &error), qPrintable(error));
    QCOMPARE(readFile(path()), QByteArray());
    QVERIFY(readStretches(path()).stretches.isEmpty());

    QVERIFY(appendStretch(path(), second));
    QCOMPARE(readStretches(path()).stretches, QList<Stretch>{second});

    const QString folder = m_dir->filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!clearLog(folder, &error));
    QCOMPARE(error, QStringLiteral("Cannot write file %1:\nit is a folder.").arg(folder));

    // Nothing in it can be read, and it is cleared all the same.
    QVERIFY(writeFile(path(), QByteArray("garbage\n\0\0\0", 11)));
    const ReadingLog unreadable = readStretches(path());
    QVERIFY(unreadable.stretches.isEmpty());
    QCOMPARE(unreadable.bytes, 11);
    QVERIFY2(clearLog(path(), &error), qPrintable(error));
    QCOMPARE(readFile(path()), QByteArray());
    QCOMPARE(readStretches(path()).bytes, 0);

    // Refused without waiting for a writer that never comes.
    const QString pipe = m_dir->filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A pipe in the log's place is refused, as it is for reading.
    QVERIFY(!clearLog(pipe, &error));
    QCOMPARE(error, QStringLiteral("Cannot write file %1:\nit is not a regular file.").arg(pipe));
}

// The rows draw the line: ShortestStretchMs with cells shown is worth keeping. One millisecond
// short is not, and neither is a whole minute with no cell shown.
void TestReadingLog::worthRecording_data()
{
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<qint64>("cells");
    QTest::addColumn<bool>("worth");

    QTest::newRow("a start pressed by mistake") << qint64(800) << qint64(2) << false;
    QTest::newRow("just short") << ShortestStretchMs - 1 << qint64(20) << false;
    QTest::newRow("just long enough") << ShortestStretchMs << qint64(20) << true;
    QTest::newRow("long, but no cell shown") << qint64(60000) << qint64(0) << false;
    QTest::newRow("an hour") << qint64(3600000) << qint64(5000) << true;
}

void TestReadingLog::worthRecording()
{
    QFETCH(qint64, durationMs);
    QFETCH(qint64, cells);
    QFETCH(bool, worth);
    Stretch s = first;
    s.durationMs = durationMs;
    s.cells = cells;
    QCOMPARE(storage::worthRecording(s), worth);
}

// A field is quoted when it holds a comma, a quote, a CR or an LF, and a quote inside it is
// doubled. Spaces alone and characters beyond ASCII are left as they are, and an empty title is an
// empty field.
void TestReadingLog::csvQuoting_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("plain") << "Walden" << QByteArray("Walden");
    QTest::newRow("comma") << "Moby-Dick, or The Whale"
                           << QByteArray("\"Moby-Dick, or The Whale\"");
    QTest::newRow("quotes") << "The \"Real\" Thing" << QByteArray("\"The \"\"Real\"\" Thing\"");
    QTest::newRow("line break") << "Line one\nline two" << QByteArray("\"Line one\nline two\"");
    QTest::newRow("CRLF") << "a\r\nb" << QByteArray("\"a\r\nb\"");
    QTest::newRow("a lone quote at the end") << "12\"" << QByteArray("\"12\"\"\"");
    QTest::newRow("spaces stay, unquoted") << " Spaced " << QByteArray(" Spaced ");
    QTest::newRow("UTF-8") << "\u00c9lan \u2014 \u00fc" << QByteArray("\u00c9lan \u2014 \u00fc");
    QTest::newRow("empty") << "" << QByteArray("");
}

void TestReadingLog::csvQuoting()
{
    QFETCH(QString, book);
    QFETCH(QByteArray, field);
    Stretch s = stretch("2024-05-01T08:00:00.125Z", 61500, book, 100, 400);
    s.words = 416.66;
    const QByteArray csv = csvText({s, first});
    QVERIFY2(csv.startsWith(CsvHeader + "2024-05-01 08:00:00,61500," + field +
                            ",10,60,100,417,405.0,400.0,406.5\r\n2024-05-01 08:00:00,"),
             csv.constData());

    // Reading the text back gives the header and two rows of ten fields, with the titles as they
    // were.
    const QList<QStringList> rows = parseCsv(csv);
    QCOMPARE(rows.size(), 3);
    for (const QStringList &row : rows)
        QCOMPARE(row.size(), 10);
    QCOMPARE(rows[1][2], book);
    QCOMPARE(rows[2][2], first.book);
}

void TestReadingLog::csvNumbersInTheCLocale()
{
    // A reader in Germany writes decimal commas; the file must not.
    const QLocale before;
    // `before` is the default locale at the start. It is put back before the comparison, so a
    // failure does not leave German numbers for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 5143926.9222 words in 1234567 ms are 5143926.9222 * 60000 / 1234567 = 249995.03… a minute,
    // written 249995.0, and the pace set is 1234.5 + 5 = 1239.5. No figure may carry a decimal
    // comma or a thousands separator.
    Stretch s = stretch("2024-05-01T08:00:00Z", 1234567, QStringLiteral("B"), 1234567, 1234.5);
    s.lineEnd = 1234567;
    s.words = 5143926.9222;
    const QByteArray csv = csvText({s});
    QLocale::setDefault(before);
    QCOMPARE(csv.mid(csv.indexOf("\r\n") + 2),
             "2024-05-01 08:00:00,1234567,B,10,1234567,1234567,5143927,1239.5,1234.5,249995.0\r\n");
}

void TestReadingLog::csvRounding_data()
{
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<double>("words");
    QTest::addColumn<double>("paceSet");
    QTest::addColumn<double>("paceAchieved");
    // Duration, words, paces set and achieved, words read per minute, as written.
    QTest::addColumn<QByteArray>("figures");

    // Figures as floating-point reading leaves them. 274.99559999999997 words round to 275, and
    // 803.8499999 rounds to 803.8 rather than 803.9. 274.9956 words in 66 s are 249.996 a minute,
    // shown as 250.0.
    QTest::newRow("as reading leaves them")
        << qint64(66000) << 274.99559999999997 << 803.8499999 << 790.2000000000001
        << QByteArray("66000,275,803.8,790.2,250.0");
    // 0.5, 100.25 and 99.75 are exact in binary, so these are true halves, and each rounds away
    // from zero. Half a word in 10 s is 3.0 words a minute.
    QTest::newRow("halves away from zero")
        << qint64(10000) << 0.5 << 100.25 << 99.75 << QByteArray("10000,1,100.3,99.8,3.0");
    QTest::newRow("whole figures keep their tenth") << qint64(600000) << 4000.0 << 400.0 << 400.0
                                                    << QByteArray("600000,4000,400.0,400.0,400.0");
    // A pace of zero means not known and leaves its field empty. 12.4 words in 12.345 s still give
    // 12.4 * 60000 / 12345 = 60.27, shown as 60.3.
    QTest::newRow("a pace not known is empty, the words over the time are known")
        << qint64(12345) << 12.4 << 0.0 << 0.0 << QByteArray("12345,12,,,60.3");
    // With no time there are no words per minute either, so the last field is empty too.
    QTest::newRow("no words, no time: nothing known")
        << qint64(0) << 0.0 << 0.0 << 0.0 << QByteArray("0,0,,,");
    // The largest record. Words per minute of 720000.0 mean MostWords is twelve words for each
    // millisecond of LongestStretchMs.
    QTest::newRow("as much as a record holds")
        << LongestStretchMs << MostWords << FastestPace << FastestPace
        << QByteArray::number(LongestStretchMs) + ',' + QByteArray::number(qint64(MostWords)) +
               ",1000000.0,1000000.0,720000.0";
}

void TestReadingLog::csvRounding()
{
    QFETCH(qint64, durationMs);
    QFETCH(double, words);
    QFETCH(double, paceSet);
    QFETCH(double, paceAchieved);
    QFETCH(QByteArray, figures);
    Stretch s = stretch("2024-05-01T08:00:00.999Z", durationMs, QStringLiteral("B"));
    s.words = words;
    s.paceSet = paceSet;
    s.paceAchieved = paceAchieved;
    const QList<QStringList> rows = parseCsv(csvText({s}));
    QCOMPARE(rows.size(), 2);
    const QStringList row = rows[1];
    QCOMPARE(row.size(), 10);
    // The start has .999 seconds; it is cut to 08:00:00, not rounded up to the next second.
    QCOMPARE(row[0], QStringLiteral("2024-05-01 08:00:00"));
    const QStringList expected = QString::fromLatin1(figures).split(u',');
    // Only the columns the row gives are compared: duration, words, the two paces and words per
    // minute.
    QCOMPARE((QStringList{row[1], row[6], row[7], row[8], row[9]}), expected);
}

void TestReadingLog::csvHeader()
{
    // What a spreadsheet shows above the columns, and the mark that tells it UTF-8.
    const QByteArray csv = csvText({});
    // With no records, the text is the header alone, mark included.
    QCOMPARE(csv, CsvHeader);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = parseCsv(csv);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0], (QStringList{"Start (UTC)", "Duration (ms)", "Book", "First line",
                                   "Last line", "Cells", "Words", "Pace set (words per minute)",
                                   "Pace achieved (words per minute)", "Words read per minute"}));
}

void TestReadingLog::exportCsvFile()
{
    const QList<Stretch> stretches{first, second};
    const QString csv = m_dir->filePath(QStringLiteral("log.csv"));
    // A longer file already at the path must be replaced whole. What is read afterwards is exactly
    // csvText, with none of the old bytes after it.
    QVERIFY(writeFile(csv, QByteArray(100000, 'x')));
    QString error;
    QVERIFY2(exportCsv(stretches, csv, &error), qPrintable(error));
    QCOMPARE(readFile(csv), csvText(stretches));

    const QString missing = m_dir->filePath(QStringLiteral("missing/log.csv"));
    // The missing folder is not created. Only the start of the message is fixed here.
    QVERIFY(!exportCsv(stretches, missing, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write file ") + missing + u':'),
             qPrintable(error));
    QVERIFY(!exportCsv(stretches, m_dir->path(), &error));
    QCOMPARE(error, QStringLiteral("Cannot write file %1:\nit is a folder.").arg(m_dir->path()));
}

void TestReadingLog::averagePaceIsWordsOverTime_data()
{
    // Each stretch as "seconds:words:pace achieved", the pace its own record holds.
    QTest::addColumn<QString>("stretches");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<double>("words");
    QTest::addColumn<double>("average");

    QTest::newRow("none") << "" << qint64(0) << 0.0 << 0.0;
    QTest::newRow("one") << "120:600:300" << qint64(120000) << 600.0 << 300.0;
    // Weighted by words these would be 300 words a minute, by pace alone 400: the reader's
    // 4000 words in 1000 s are 240.
    QTest::newRow("fast and slow")
        << "100:1000:600 900:3000:200" << qint64(1000000) << 4000.0 << 240.0;
    // A stretch whose pace is not known still read its words in its time.
    QTest::newRow("pace not known") << "60:500:0 60:100:100" << qint64(120000) << 600.0 << 300.0;
    // The figures of the report: 775 words in 135.5 s.
    QTest::newRow("as the table shows it")
        << "35.5:175:373.2 100:600:380" << qint64(135500) << 775.0 << 775 * 60 / 135.5;
    QTest::newRow("words but no time") << "0:50:0" << qint64(0) << 50.0 << 0.0;
}

void TestReadingLog::averagePaceIsWordsOverTime()
{
    QFETCH(QString, stretches);
    QFETCH(qint64, durationMs);
    QFETCH(double, words);
    QFETCH(double, average);
    Totals totals;
    QList<Stretch> all;
    // Seconds become whole milliseconds through lround, so 35.5 s give 35500 ms.
    for (const QString &figures : stretches.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = figures.split(u':');
        Stretch s = first;
        s.durationMs = qint64(std::lround(parts[0].toDouble() * 1000));
        s.words = parts[1].toDouble();
        s.paceAchieved = parts[2].toDouble();
        totals.add(s);
        all << s;
    }
    QCOMPARE(totals.stretches, all.size());
    QCOMPARE(totals.durationMs, durationMs);
    QCOMPARE(totals.words, words);
    // The average pace is total words over total time, and the pace in each record plays no part.
    // averagePaceOf gives the same figure from the two totals.
    QCOMPARE(totals.averagePace(), average);
    QCOMPARE(logtotals::averagePaceOf(words, durationMs), average);
    // The same by the day as over all time.
    const LogTotals byDay = totalsOf(all, first.start, QTimeZone::utc());
    QCOMPARE(byDay.today.averagePace(), average);
    QCOMPARE(byDay.allTime.averagePace(), average);
}

// `run` counts consecutive days on which at least `goal` minutes were read, ending yesterday, and
// includes today once today meets the goal. A goal of zero gives no run. Today short of the goal
// does not end a run, and a day after today is not counted.
void TestReadingLog::daysMeetingGoal_data()
{
    // Minutes read a day as "days ago:minutes", today 2024-06-10.
    QTest::addColumn<QString>("days");
    QTest::addColumn<int>("goal");
    QTest::addColumn<int>("run");

    QTest::newRow("no goal") << "0:30 1:30" << 0 << 0;
    QTest::newRow("nothing read") << "" << 10 << 0;
    QTest::newRow("today and the days before") << "0:30 1:30 2:10 4:60" << 10 << 3;
    // 9.99 minutes are 599400 ms, under ten minutes, so yesterday misses and only today counts.
    QTest::newRow("just the goal meets it") << "0:10 1:9.99" << 10 << 1;
    QTest::newRow("today under way breaks no run") << "0:5 1:30 2:30" << 10 << 2;
    QTest::newRow("nothing yet today breaks no run") << "1:30 2:30" << 10 << 2;
    QTest::newRow("a day missed before yesterday") << "1:30 3:30" << 10 << 1;
    QTest::newRow("yesterday missed") << "0:30 2:30" << 10 << 1;
    QTest::newRow("yesterday short") << "1:5 2:30" << 10 << 0;
    QTest::newRow("a day after today is left out") << "-1:30 0:30 1:30" << 10 << 2;
    QTest::newRow("a day's stretches add up") << "0:6 0:6 1:12" << 12 << 2;
}

void TestReadingLog::daysMeetingGoal()
{
    QFETCH(QString, days);
    QFETCH(int, goal);
    QFETCH(int, run);
    const QDate today(2024, 6, 10);
    QList<Stretch> stretches;
    for (const QString &day : days.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = day.split(u':');
        Stretch s = first;
        // Each stretch starts at noon UTC on its day, far from midnight, so the day it falls on is
        // not in doubt.
        s.start = QDateTime(today.addDays(-parts[0].toInt()), QTime(12, 0), QTimeZone::utc());
        s.durationMs = qint64(std::lround(parts[1].toDouble() * 60000));
        stretches << s;
    }
    // The rows are not in time order, so the stretches are sorted by start before daySeries is
    // built from them.
    std::sort(stretches.begin(), stretches.end(),
              [](const Stretch &a, const Stretch &b) { return a.start < b.start; });
    QCOMPARE(logtotals::daysMeetingGoal(daySeries(stretches, QTimeZone::utc()), goal, today), run);
}

void TestReadingLog::totalsNeverWrapRound()
{
    // Figures no record read from a file has, but what the totals are given they add up
    // without overflow: the time is held at the most a qint64 holds.
    Totals totals;
    Stretch longest = first;
    longest.durationMs = 9007199254740992LL; // the longest a log held before any limit
    // 2^53 ms added 1100 times. By the 1024th addition the sum reaches 2^53 * 1024 = 2^63, past
    // what a qint64 holds, and it must stay at the maximum instead.
    for (int i = 0; i < 1100; ++i)
        totals.add(longest);
    QCOMPARE(totals.stretches, 1100);
    QCOMPARE(totals.durationMs, std::numeric_limits<qint64>::max());
    longest.durationMs = std::numeric_limits<qint64>::max();
    totals.add(longest);
    QCOMPARE(totals.durationMs, std::numeric_limits<qint64>::max());
    // Words are added in a double and keep growing: 1101 times `first`'s words.
    QCOMPARE(totals.words, 1101 * first.words);

    // A year of stretches as long as may be, and their days.
    QList<Stretch> year;
    Stretch s = first;
    s.durationMs = LongestStretchMs;
    s.words = MostWords;
    s.paceAchieved = FastestPace;
    // One record a day for 366 days. After the loop, `s.start` is the day after the last record,
    // and it is used as now.
    for (int day = 0; day < 366; ++day) {
        year << s;
        s.start = s.start.addDays(1);
    }
    const LogTotals all = totalsOf(year, s.start, QTimeZone::utc());
    QCOMPARE(all.allTime.durationMs, 366 * LongestStretchMs);
    QCOMPARE(all.allTime.words, 366 * MostWords);
    // MostWords over LongestStretchMs is twelve words a millisecond, 720000 a minute, as the CSV
    // row for the largest record shows.
    QCOMPARE(all.allTime.averagePace(), 12.0 * 60000); // twelve words a millisecond
}

void TestReadingLog::buckets_data()
{
    // `today` and `lastWeek` list the letters of the stretches each total must equal. `days` gives
    // each local day of the series with its letters.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("today"); // letters of the stretches in each
    QTest::addColumn<QString>("lastWeek");
    QTest::addColumn<QString>("days"); // day:letters, oldest first

    // At 10:00 UTC on 31 March, only a has been read today. The seven days from 25 March hold b
    // and c of the 30th. d and e, on the 24th, are too early, and g, on 2 April, comes later.
    QTest::newRow("UTC") << QByteArray("UTC") << "2024-03-31T10:00:00Z"
                         << "a"
                         << "abc"
                         << "2023-01-01:f 2024-03-24:de 2024-03-30:bc 2024-03-31:a "
                            "2024-04-02:g 2024-10-26:i 2024-10-27:jk";
    // Summer time starts at 02:00 on the 31st; c starts at 23:50 and ends after midnight,
    // b starts at 00:30. The seven days start on the 25th at midnight: d is a minute before.
    QTest::newRow("Berlin, the night summer time starts")
        << QByteArray("Europe/Berlin") << "2024-03-31T12:00:00+02:00"
        << "ab"
        << "abce"
        << "2023-01-01:f 2024-03-24:d 2024-03-25:e 2024-03-30:c 2024-03-31:ab "
           "2024-04-02:g 2024-10-27:ij 2024-10-28:k";
    // The day summer time ends has 25 hours: 00:30 summer time and 23:30 winter time.
    QTest::newRow("Berlin, the long day in autumn")
        << QByteArray("Europe/Berlin") << "2024-10-27T23:45:00+01:00"
        << "ij"
        << "ij"
        << "2023-01-01:f 2024-03-24:d 2024-03-25:e 2024-03-30:c 2024-03-31:ab "
           "2024-04-02:g 2024-10-27:ij 2024-10-28:k";
    // Now is midnight at the start of 1 April there, so nothing has been read today. Every stretch
    // moves to the next local day, with b and c in the afternoon of 31 March alongside a.
    QTest::newRow("UTC+14, already tomorrow")
        << QByteArray("Pacific/Kiritimati") << "2024-03-31T10:00:00Z"
        << ""
        << "abc"
        << "2023-01-02:f 2024-03-25:de 2024-03-31:abc 2024-04-03:g 2024-10-27:i "
           "2024-10-28:jk";
    // Now is 10:00 on 30 March. a at 22:00 and b and c in the afternoon all fall on that day, and
    // the week from 24 March takes in d and e too.
    QTest::newRow("UTC-10, still yesterday")
        << QByteArray("Pacific/Honolulu") << "2024-03-30T20:00:00Z"
        << "abc"
        << "abcde"
        << "2023-01-01:f 2024-03-24:de 2024-03-30:abc 2024-04-02:g 2024-10-26:i "
           "2024-10-27:jk";
    // Now is 17:30 on 31 March, and a, b and c fall on that day. d at 04:29 and e at 04:30 on 25
    // March are both within the week.
    QTest::newRow("a fixed offset of +05:30")
        << QByteArray("UTC+05:30") << "2024-03-31T12:00:00Z"
        << "abc"
        << "abcde"
        << "2023-01-01:f 2024-03-25:de 2024-03-31:abc 2024-04-02:g 2024-10-27:i "
           "2024-10-28:jk";
}

// Each day of the series is checked against the letters whose localDay is that day, and its
// minutes must be its milliseconds over 60000. The joined string then fixes the days themselves.
void TestReadingLog::buckets()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, now);
    QFETCH(QString, today);
    QFETCH(QString, lastWeek);
    QFETCH(QString, days);
    // QTimeZone takes an IANA name or a fixed offset written as "UTC+05:30"; an invalid one stops
    // the row, naming it.
    const QTimeZone timeZone(zone);
    QVERIFY2(timeZone.isValid(), zone.constData());
    const QList<Stretch> stretches = lettered().values();

    const LogTotals totals = totalsOf(stretches, at(now.toLatin1().constData()), timeZone);
    compareTotals(totals.today, totalsOfLetters(today));
    compareTotals(totals.lastSevenDays, totalsOfLetters(lastWeek));
    QString everything;
    for (const QChar letter : lettered().keys())
        everything += letter;
    compareTotals(totals.allTime, totalsOfLetters(everything));

    QStringList series;
    for (const DayPoint &point : daySeries(stretches, timeZone)) {
        QString letters;
        for (auto s = lettered().cbegin(); s != lettered().cend(); ++s) {
            if (localDay(s.value(), timeZone) == point.day)
                letters += s.key();
        }
        series << point.day.toString(Qt::ISODate) + u':' + letters;
        compareTotals(point.totals, totalsOfLetters(letters));
        QCOMPARE(point.minutes(), point.totals.durationMs / 60000.0);
    }
    QCOMPARE(series.join(u' '), days);
}

void TestReadingLog::daysAgreeWithTheZone_data()
{
    QTest::addColumn<QByteArray>("zone");

    for (const char *zone :
         {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kathmandu",
          "Pacific/Apia", "America/Sao_Paulo", "Europe/Moscow", "UTC+05:30", "UTC"})
        QTest::newRow(zone) << QByteArray(zone);
}

void TestReadingLog::daysAgreeWithTheZone()
{
    // Days are worked out from the zone's offsets between its transitions, not one at a time;
    // zones with half-hour summer time, a skipped day (Apia, December 2011), summer time given
    // up, and offsets that changed for good. Starts go forward and now and then back.
    QFETCH(QByteArray, zone);
    const QTimeZone timeZone(zone);
    QVERIFY(timeZone.isValid());
    QList<Stretch> stretches;
    QMap<QDate, qint64> expected;
    QDateTime start = at("2009-06-01T00:17:00Z");
    // Each start goes 7 h 13 min forward, except every eleventh step, which goes 40 h back. The
    // loop ends once the UTC year reaches 2025, giving some fifteen years of starts at changing
    // hours.
    for (int i = 0; start.date().year() < 2025; ++i) {
        start = start.addSecs(i % 11 == 10 ? -40 * 3600 : 7 * 3600 + 13 * 60);
        Stretch s = first;
        s.start = start;
        stretches << s;
        // The expected count for each day comes from QDateTime's own conversion into the zone, one
        // start at a time.
        ++expected[s.start.toTimeZone(timeZone).date()];
    }
    const QList<DayPoint> series = daySeries(stretches, timeZone);
    QCOMPARE(series.size(), expected.size());
    for (const DayPoint &point : series)
        QCOMPARE(point.totals.stretches, expected.value(point.day));
    const QDateTime now = at("2024-06-01T12:00:00Z");
    const QDate today = now.toTimeZone(timeZone).date();
    qint64 week = 0;
    // The seven days are today and the six before it: after today minus seven, up to and including
    // today.
    for (auto day = expected.cbegin(); day != expected.cend(); ++day)
        week += day.key() > today.addDays(-7) && day.key() <= today ? day.value() : 0;
    const LogTotals totals = totalsOf(stretches, now, timeZone);
    QCOMPARE(totals.today.stretches, expected.value(today));
    QCOMPARE(totals.lastSevenDays.stretches, week);
}

// No widgets are used, so the tests run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestReadingLog)
#include "tst_readinglog.moc"
