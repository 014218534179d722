#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// The reading log: one record for each stretch of reading, in "readinglog.jsonl" in the
// preferences folder. JSON Lines: one compact JSON object a line, UTF-8, each line ended by
// "\n", oldest first, for example
//
//   {"v":1,"start":"2024-03-01T09:15:00.000Z","durationMs":312500,"book":"Walden",
//    "lineStart":120,"lineEnd":344,"cells":448,"words":1866.6368,"paceSet":803.8,
//    "paceAchieved":790.2,"bookId":"3f0a…","rows":5120}
//
// (one line in the file). "v" is the version of the record, 1 for now: later versions may
// add fields, so a line is read whenever the fields below are there with the right types,
// and fields we do not know are left alone. "start" is ISO 8601 with milliseconds and an
// offset, written in UTC. Numbers are JSON numbers; the line numbers and counts are
// integers. A pace of 0 means it is not known. "bookId" and "rows", the book's identity and
// its number of rows as it was read, may be missing: records written before they were kept
// lack them, and a line with either of the wrong type or beyond its bounds is read without it.
//
// The file is only ever appended to, a whole line in one write, so a crash loses at most
// the stretch under way and a torn last line; reading skips any line it cannot use and
// keeps the rest.
namespace storage {

// What the timer's cells count as, as reading::wordsPerMinute and the speed labels count
// them; the words of a stretch are counted in the cells read instead.
inline constexpr double WordsPerCell = 4.1666;

struct Stretch
{
    QDateTime start; // kept in UTC
    qint64 durationMs = 0;
    QString book; // an eBookshelf title or a source file's name
    qint64 lineStart = 0;
    qint64 lineEnd = 0;
    qint64 cells = 0;
    double words = 0;        // the words of the cells read (records before they were counted
                             // hold cells × WordsPerCell)
    double paceSet = 0;      // words per minute
    double paceAchieved = 0; // words per minute; 0 when not known
    // The book's identity (storage::bookIdentity), empty when not known; and the rows it was
    // laid out in, which the line numbers count, 0 when not known.
    QString bookId;
    qint64 rows = 0;

    friend bool operator==(const Stretch &, const Stretch &) = default;
};

// Shorter stretches, such as a start pressed by mistake or a look at a few lines, are not
// worth a record.
inline constexpr qint64 ShortestStretchMs = 10000;

// Beyond what any stretch holds: a line with more is no record of reading, and reading skips
// it, so that no figure of a hand-made or damaged line can overflow what it is added to or
// shown as. A reader left running for a year; a cell every millisecond of it, as fast as the
// timer ticks; twelve words to a cell, as many as 24 characters hold; four times the pace of
// a cell a millisecond; a line number beyond a 32-bit row count.
inline constexpr qint64 LongestStretchMs = 366LL * 24 * 3600 * 1000;
inline constexpr qint64 MostCells = LongestStretchMs;
inline constexpr double MostWords = 12.0 * double(MostCells);
inline constexpr double FastestPace = 1e6; // words per minute
inline constexpr qint64 FarthestLine = qint64(1) << 31;
// An identity is a hash in hexadecimal, 40 characters; a longer one is no identity of ours.
inline constexpr qsizetype LongestBookId = 128;

// A title longer than this is cut to it when written and read; file names, where titles
// come from, are far shorter. Every line the program writes is then shorter than
// LongestLine.
inline constexpr qsizetype LongestTitle = 4096;
// Reading skips a longer line unread, without holding it: no record is half as long.
inline constexpr qsizetype LongestLine = 64 * 1024;

// At least ShortestStretchMs long with at least one cell read.
bool worthRecording(const Stretch &stretch);

// The log in the preferences folder (the folder is made when missing).
QString readingLogPath();

// The stretch's line in the file, "\n" included.
QByteArray stretchLine(const Stretch &stretch);
// The stretch a line holds (without its "\n"), or nothing when it holds no sound record.
std::optional<Stretch> parseStretchLine(QByteArrayView line);

// Appends the stretch to the log at `path`, making the file when it is missing, and closes
// it. False with `error` set to one sentence naming the file and the reason when it cannot,
// also when what stands at `path` is not a regular file; the caller decides whether to tell
// the reader, once will do.
bool appendStretch(const QString &path, const Stretch &stretch, QString *error = nullptr);

struct ReadingLog
{
    QList<Stretch> stretches; // in the file's order, oldest first
    qsizetype skipped = 0;    // lines that held no sound record, over-long ones included
    qint64 bytes = 0;         // read from the file: a log of nothing readable can be cleared
    QString error;            // one sentence when the file could not be read at all
};

// The stretches of the log at `path`, read once through, in memory bounded by LongestLine
// whatever the file holds. A missing file is an empty log, not an error; a folder, pipe or
// device in its place is an error, told without waiting on it.
ReadingLog readStretches(const QString &path);

// Empties the log at `path`; a missing file is already empty. Refuses, as appending does,
// what is not a regular file.
bool clearLog(const QString &path, QString *error = nullptr);

// The stretches as CSV for a spreadsheet (RFC 4180: a header line, CRLF line ends, fields
// with a comma, quote or line break quoted; UTF-8 with a byte order mark), numbers in the C
// locale and rounded: the time in whole milliseconds, words whole, paces to a tenth, a pace
// not known left empty; the start in UTC to the second. The paces set and achieved are the
// record's, at the speed labels' words a cell; the last column, the words read per minute, is
// the stretch's words over its time, the pace the log window shows it achieved.
QByteArray csvText(const QList<Stretch> &stretches);
// Writes csvText() to `path`, replacing the file whole or not at all.
bool exportCsv(const QList<Stretch> &stretches, const QString &path, QString *error = nullptr);

} // namespace storage
