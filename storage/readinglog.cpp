#include "storage/readinglog.h"

#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/textfile.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace storage {

namespace {

constexpr int Version = 1;

// A JSON number is a double: integers beyond 2^53 would not come back as written.
constexpr double LargestInteger = 9007199254740992.0;

// Shortest text that reads back as the same double, in exponent form only for figures no
// reading reaches, so that CSV readers take it as it is. JSON has no NaN or infinity, and
// neither do our figures.
QByteArray numberText(double value)
{
    if (!std::isfinite(value))
        return QByteArrayLiteral("0");
    if (value == std::trunc(value) && std::fabs(value) < LargestInteger)
        return QByteArray::number(qint64(value));
    return QByteArray::number(value, std::fabs(value) < 1e15 ? 'f' : 'g',
                              QLocale::FloatingPointShortest);
}

// Titles come from file names; a longer one is cut, never inside a character, so that every
// line written stays shorter than LongestLine and reads back as it was written.
QString boundedTitle(QString title)
{
    if (title.size() > LongestTitle)
        title.truncate(title[LongestTitle - 1].isHighSurrogate() ? LongestTitle - 1 : LongestTitle);
    return title;
}

void appendJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (uchar(c) < 0x20) {
                out += "\\u00";
                out += "0123456789abcdef"[uchar(c) >> 4];
                out += "0123456789abcdef"[uchar(c) & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// The common case, "2024-03-01T09:15:00.000Z" as we write it, without Qt's general parser,
// which takes longer than the rest of the line together.
std::optional<QDateTime> parseUtcStart(QByteArrayView text)
{
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return std::nullopt;
    const auto digits = [&](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    const int hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
    const int ms = digits(20, 3);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, ms);
    if (year < 0 || ms < 0 || !date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

std::optional<QDateTime> parseStart(QByteArrayView utf8)
{
    if (std::optional<QDateTime> fast = parseUtcStart(utf8))
        return fast;
    // Anything else ISO 8601 with an offset, such as a line written by hand; a time
    // without an offset could be any time at all.
    const QDateTime start = QDateTime::fromString(QString::fromUtf8(utf8), Qt::ISODateWithMs);
    if (!start.isValid() || start.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return start.toUTC();
}

// Titles repeat from line to line: a big log keeps one copy of each.
using Titles = QHash<QByteArray, QString>;

// A record's fields as they came, before they are checked: from our own layout or from any
// JSON object. A start that is no time counts as missing.
struct Fields
{
    std::optional<double> version, durationMs, lineStart, lineEnd, cells, words, paceSet,
        paceAchieved;
    std::optional<QDateTime> start;
    std::optional<QString> book;
    std::optional<QString> bookId;
    std::optional<double> rows;
};

// Reads a line laid out exactly as stretchLine() writes it, titles without escapes, without
// building a JSON document: Qt's parser takes five times as long, and a big log is read
// whole every time the window opens. Any other layout gives nothing and goes to Qt's
// parser, so this only has to be right about what it accepts.
class OurLayout
{
public:
    OurLayout(QByteArrayView line, Titles *titles) : m_rest(line), m_titles(titles) {}

    std::optional<Fields> read()
    {
        Fields fields;
        QByteArrayView start, book;
        if (literal("{\"v\":") && number(fields.version) && literal(",\"start\":") &&
            string(start) && literal(",\"durationMs\":") && number(fields.durationMs) &&
            literal(",\"book\":") && string(book) && literal(",\"lineStart\":") &&
            number(fields.lineStart) && literal(",\"lineEnd\":") && number(fields.lineEnd) &&
            literal(",\"cells\":") && number(fields.cells) && literal(",\"words\":") &&
            number(fields.words) && literal(",\"paceSet\":") && number(fields.paceSet) &&
            literal(",\"paceAchieved\":") && number(fields.paceAchieved) &&
            optionalString(",\"bookId\":", fields.bookId) &&
            optionalNumber(",\"rows\":", fields.rows) && literal("}") && m_rest.isEmpty()) {
            fields.start = parseStart(start);
            fields.book = title(book);
            return fields;
        }
        return std::nullopt;
    }

private:
    // A field that may be missing: false only when it is there and not as we write it.
    bool optionalString(std::string_view key, std::optional<QString> &value)
    {
        if (!literal(key))
            return true;
        QByteArrayView text;
        if (!string(text))
            return false;
        value = QString::fromUtf8(text);
        return true;
    }
    bool optionalNumber(std::string_view key, std::optional<double> &value)
    {
        return !literal(key) || number(value);
    }

    bool literal(std::string_view text)
    {
        if (!m_rest.startsWith(QByteArrayView(text.data(), qsizetype(text.size()))))
            return false;
        m_rest = m_rest.sliced(qsizetype(text.size()));
        return true;
    }

    qsizetype digits(qsizetype from) const
    {
        while (from < m_rest.size() && m_rest[from] >= '0' && m_rest[from] <= '9')
            ++from;
        return from;
    }

    // JSON's number grammar, then the standard library's exact conversion.
    bool number(std::optional<double> &value)
    {
        qsizetype end = 0;
        if (end < m_rest.size() && m_rest[end] == '-')
            ++end;
        const qsizetype intStart = end;
        end = digits(end);
        if (end == intStart || (m_rest[intStart] == '0' && end - intStart > 1))
            return false;
        if (end < m_rest.size() && m_rest[end] == '.') {
            const qsizetype fraction = end + 1;
            end = digits(fraction);
            if (end == fraction)
                return false;
        }
        if (end < m_rest.size() && (m_rest[end] == 'e' || m_rest[end] == 'E')) {
            ++end;
            if (end < m_rest.size() && (m_rest[end] == '+' || m_rest[end] == '-'))
                ++end;
            const qsizetype exponent = end;
            end = digits(exponent);
            if (end == exponent)
                return false;
        }
        double parsed = 0;
        const auto [stop, error] = std::from_chars(m_rest.data(), m_rest.data() + end, parsed);
        if (error != std::errc() || stop != m_rest.data() + end || !std::isfinite(parsed))
            return false;
        value = parsed;
        m_rest = m_rest.sliced(end);
        return true;
    }

    QString title(QByteArrayView utf8)
    {
        if (!m_titles)
            return QString::fromUtf8(utf8);
        const auto known = m_titles->constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
        if (known != m_titles->cend())
            return *known;
        return *m_titles->insert(utf8.toByteArray(), QString::fromUtf8(utf8));
    }

    // A string without escapes, as UTF-8 between its quotes.
    bool string(QByteArrayView &value)
    {
        if (m_rest.isEmpty() || m_rest[0] != '"')
            return false;
        qsizetype end = 1;
        while (end < m_rest.size() && m_rest[end] != '"') {
            // Escapes and what JSON forbids unescaped are left to Qt's parser.
            if (m_rest[end] == '\\' || uchar(m_rest[end]) < 0x20)
                return false;
            ++end;
        }
        if (end == m_rest.size())
            return false;
        const QByteArrayView text = m_rest.sliced(1, end - 1);
        if (!text.isValidUtf8())
            return false;
        value = text;
        m_rest = m_rest.sliced(end + 1);
        return true;
    }

    QByteArrayView m_rest;
    Titles *m_titles;
};

std::optional<Fields> anyLayout(QByteArrayView line)
{
    QJsonParseError parsed;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), line.size()), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject record = document.object();
    const auto number = [&](const char *key) -> std::optional<double> {
        const QJsonValue value = record.value(QLatin1StringView(key));
        return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
    };
    const auto string = [&](const char *key) -> std::optional<QString> {
        const QJsonValue value = record.value(QLatin1StringView(key));
        return value.isString() ? std::optional(value.toString()) : std::nullopt;
    };
    const std::optional<QString> start = string("start");
    return Fields{number("v"),
                  number("durationMs"),
                  number("lineStart"),
                  number("lineEnd"),
                  number("cells"),
                  number("words"),
                  number("paceSet"),
                  number("paceAchieved"),
                  start ? parseStart(start->toUtf8()) : std::nullopt,
                  string("book"),
                  string("bookId"),
                  number("rows")};
}

std::optional<qint64> integer(const std::optional<double> &value)
{
    if (!value || *value != std::trunc(*value) || std::fabs(*value) > LargestInteger)
        return std::nullopt;
    return qint64(*value);
}

QByteArray csvField(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\n') && !utf8.contains('\r'))
        return utf8;
    utf8.replace('"', "\"\"");
    return '"' + utf8 + '"';
}

std::optional<Stretch> parseLine(QByteArrayView line, Titles *titles)
{
    if (line.size() > LongestLine)
        return std::nullopt;
    std::optional<Fields> fields = OurLayout(line, titles).read();
    if (!fields)
        fields = anyLayout(line);
    if (!fields)
        return std::nullopt;

    const std::optional<qint64> version = integer(fields->version);
    const std::optional<QDateTime> &start = fields->start;
    const std::optional<qint64> duration = integer(fields->durationMs);
    const std::optional<qint64> lineStart = integer(fields->lineStart);
    const std::optional<qint64> lineEnd = integer(fields->lineEnd);
    const std::optional<qint64> cells = integer(fields->cells);
    const auto within = [](const auto &value, auto least, auto most) {
        return value && *value >= least && *value <= most;
    };
    if (!within(version, 1, std::numeric_limits<qint64>::max()) || !start ||
        !within(duration, 0, LongestStretchMs) || !fields->book ||
        !within(lineStart, -FarthestLine, FarthestLine) ||
        !within(lineEnd, -FarthestLine, FarthestLine) || !within(cells, 0, MostCells) ||
        !within(fields->words, 0.0, MostWords) || !within(fields->paceSet, 0.0, FastestPace) ||
        !within(fields->paceAchieved, 0.0, FastestPace))
        return std::nullopt;

    // What tells the book apart is a help, not the record: without it the line is kept.
    QString bookId;
    if (fields->bookId && fields->bookId->size() <= LongestBookId)
        bookId = std::move(*fields->bookId);
    const std::optional<qint64> rows = integer(fields->rows);
    return Stretch{*start,
                   *duration,
                   boundedTitle(std::move(*fields->book)),
                   *lineStart,
                   *lineEnd,
                   *cells,
                   *fields->words,
                   *fields->paceSet,
                   *fields->paceAchieved,
                   std::move(bookId),
                   within(rows, 0, FarthestLine) ? *rows : 0};
}

void readLine(QByteArrayView line, ReadingLog &log, Titles &titles)
{
    // A file that went through an editor on another system may end lines in "\r\n".
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.trimmed().isEmpty())
        return;
    if (std::optional<Stretch> stretch = parseLine(line, &titles))
        log.stretches.append(std::move(*stretch));
    else
        ++log.skipped;
}

} // namespace

bool worthRecording(const Stretch &stretch)
{
    return stretch.durationMs >= ShortestStretchMs && stretch.cells > 0;
}

QString readingLogPath()
{
    return platform::preferencesFile(QStringLiteral("readinglog.jsonl"));
}

QByteArray stretchLine(const Stretch &stretch)
{
    QByteArray line;
    line.reserve(256);
    line += "{\"v\":";
    line += QByteArray::number(Version);
    line += ",\"start\":\"";
    line += stretch.start.toUTC().toString(Qt::ISODateWithMs).toLatin1();
    line += "\",\"durationMs\":";
    line += QByteArray::number(stretch.durationMs);
    line += ",\"book\":";
    appendJsonString(line, boundedTitle(stretch.book));
    line += ",\"lineStart\":";
    line += QByteArray::number(stretch.lineStart);
    line += ",\"lineEnd\":";
    line += QByteArray::number(stretch.lineEnd);
    line += ",\"cells\":";
    line += QByteArray::number(stretch.cells);
    line += ",\"words\":";
    line += numberText(stretch.words);
    line += ",\"paceSet\":";
    line += numberText(stretch.paceSet);
    line += ",\"paceAchieved\":";
    line += numberText(stretch.paceAchieved);
    // Left out when not known, as records written before them have it.
    if (!stretch.bookId.isEmpty() && stretch.bookId.size() <= LongestBookId) {
        line += ",\"bookId\":";
        appendJsonString(line, stretch.bookId);
    }
    if (stretch.rows > 0 && stretch.rows <= FarthestLine) {
        line += ",\"rows\":";
        line += QByteArray::number(stretch.rows);
    }
    line += "}\n";
    return line;
}

std::optional<Stretch> parseStretchLine(QByteArrayView line)
{
    return parseLine(line, nullptr);
}

bool appendStretch(const QString &path, const Stretch &stretch, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = platform::cannotWriteFile(path, reason);
        return false;
    };
    // Unbuffered: the line goes to the system in one write, which O_APPEND puts at the end
    // whole, even with a second copy of the program appending too. No fsync: a crash of
    // the program loses nothing written, and waiting for the disk would cost milliseconds.
    QFile file;
    QString reason;
    if (platform::openRegularFile(file, path, &reason, QIODevice::Append | QIODevice::Unbuffered,
                                  true) != platform::Opened::Yes)
        return fail(reason);

    QByteArray line = stretchLine(stretch);
    // A line torn by a crash or a full disk would swallow the next record; it gets a line
    // end of its own, and reading then skips it alone.
    const qint64 size = file.size();
    if (size > 0) {
        char last = '\n';
        if (!file.seek(size - 1) || !file.getChar(&last))
            return fail(file.errorString());
        if (last != '\n')
            line.prepend('\n');
    }
    // On after a short write, so that a full disk is told by the write that fails, with its
    // reason.
    if (!platform::writeAll(file, line))
        return fail(file.errorString());
    file.close();
    return true;
}

ReadingLog readStretches(const QString &path)
{
    ReadingLog log;
    QFile file;
    QString reason;
    switch (platform::openRegularFile(file, path, &reason)) {
    case platform::Opened::Missing:
        // A log that was never written, or was cleared by removing it: nothing read yet.
        return log;
    case platform::Opened::Failed:
        log.error = platform::cannotReadFile(path, reason);
        return log;
    case platform::Opened::Yes:
        break;
    }
    // A piece at a time into one buffer, the start of a line carried over to the next piece:
    // a big log is never held twice, and each byte is looked at once. A line past LongestLine
    // is not carried but skipped to its end, so no file can make the buffer grow. Pieces of a
    // megabyte, or of the file's size when that is less.
    const qsizetype pieceSize = qsizetype(std::clamp<qint64>(file.size(), 4096, 1 << 20));
    // Our lines are about 200 bytes; a log of gigabytes holds something else as well.
    log.stretches.reserve(qsizetype(std::min<qint64>(file.size() / 180 + 1, 1 << 20)));
    QByteArray buffer;
    Titles titles;
    qsizetype kept = 0;    // bytes of a line begun in an earlier piece, none a line end
    bool overlong = false; // the line under way is past LongestLine and left unread
    for (;;) {
        buffer.resize(kept + pieceSize);
        const qint64 read = file.read(buffer.data() + kept, pieceSize);
        if (read < 0) {
            log.error = platform::cannotReadFile(path, file.errorString());
            return log;
        }
        log.bytes += read;
        const char *const data = buffer.constData();
        const qsizetype filled = kept + qsizetype(read);
        qsizetype from = 0; // where the line under way starts
        for (qsizetype seek = kept;;) {
            const auto *newline =
                static_cast<const char *>(std::memchr(data + seek, '\n', size_t(filled - seek)));
            if (!newline)
                break;
            const qsizetype end = newline - data;
            if (overlong || end - from > LongestLine)
                ++log.skipped;
            else
                readLine(QByteArrayView(data + from, end - from), log, titles);
            overlong = false;
            from = seek = end + 1;
        }
        const qsizetype rest = filled - from;
        if (read == 0) {
            // A last line without a line end.
            if (overlong || rest > LongestLine)
                ++log.skipped;
            else
                readLine(QByteArrayView(data + from, rest), log, titles);
            break;
        }
        overlong = overlong || rest > LongestLine;
        kept = overlong ? 0 : rest;
        std::memmove(buffer.data(), data + from, size_t(kept));
    }
    if (log.stretches.size() < log.stretches.capacity() / 2)
        log.stretches.squeeze();
    return log;
}

bool clearLog(const QString &path, QString *error)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = platform::cannotWriteFile(path, reason);
        return false;
    };
    QFile file;
    QString reason;
    switch (platform::openRegularFile(file, path, &reason,
                                      QIODevice::ReadWrite | QIODevice::Unbuffered)) {
    case platform::Opened::Missing:
        return true;
    case platform::Opened::Failed:
        return fail(reason);
    case platform::Opened::Yes:
        break;
    }
    // Emptied rather than removed: the file keeps its permissions and any link to it.
    if (!file.resize(0))
        return fail(file.errorString());
    return true;
}

QByteArray csvText(const QList<Stretch> &stretches)
{
    // The byte order mark tells spreadsheets the file is UTF-8, so titles keep their
    // accents; the start is in the form they take for a date and time.
    QByteArray csv = "\xEF\xBB\xBF"
                     "Start (UTC),Duration (ms),Book,First line,Last line,Cells,Words,"
                     "Pace set (words per minute),Pace achieved (words per minute),"
                     "Words read per minute\r\n";
    csv.reserve(csv.size() + stretches.size() * 100);
    // Rounded as the log window shows them: the figures kept in the log are exact. A pace
    // not known is left empty, so that a spreadsheet's average leaves it out.
    const auto pace = [](double wordsPerMinute) {
        return wordsPerMinute > 0 ? QByteArray::number(std::round(wordsPerMinute * 10) / 10, 'f', 1)
                                  : QByteArray();
    };
    for (const Stretch &stretch : stretches) {
        csv += stretch.start.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        csv += ',';
        csv += QByteArray::number(stretch.durationMs);
        csv += ',';
        csv += csvField(stretch.book);
        csv += ',';
        csv += QByteArray::number(stretch.lineStart);
        csv += ',';
        csv += QByteArray::number(stretch.lineEnd);
        csv += ',';
        csv += QByteArray::number(stretch.cells);
        csv += ',';
        csv += QByteArray::number(std::round(stretch.words), 'f', 0);
        csv += ',';
        csv += pace(stretch.paceSet);
        csv += ',';
        csv += pace(stretch.paceAchieved);
        csv += ',';
        csv +=
            pace(stretch.durationMs > 0 ? stretch.words * 60000.0 / double(stretch.durationMs) : 0);
        csv += "\r\n";
    }
    return csv;
}

bool exportCsv(const QList<Stretch> &stretches, const QString &path, QString *error)
{
    return platform::writeFile(path, csvText(stretches), error);
}

} // namespace storage
