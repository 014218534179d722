#include "storage/settingsfile.h"

#include "platform/messages.h"
#include "platform/textfile.h"
#include "reading/numbers.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>
#include <optional>

namespace storage {

namespace {

constexpr int LineCount = 4;
// The most of a line that is kept: a line grown longer (a number of a million digits) gives
// its start, and the lines after it are still read.
constexpr qsizetype LongestLine = 4096;
// How far into a file grown huge, or something else put in its place, the four lines are
// looked for; the lines not found by then read as empty.
constexpr qint64 ScanLimit = 64 << 20;

// The first `count` lines of the device, each cut to LongestLine bytes; "\n", "\r\n" and a
// lone "\r" each end one. Nothing when a read fails.
std::optional<QStringList> firstLines(QIODevice &device, int count)
{
    QStringList lines;
    QByteArray line;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    bool afterCr = false;
    const auto endLine = [&] {
        // Whatever is not UTF-8 becomes replacement characters, which read as no number.
        lines.append(QString::fromUtf8(line));
        line.clear();
    };
    for (qint64 scanned = 0; lines.size() < count && scanned < ScanLimit;) {
        const qint64 read = device.read(chunk.data(), chunk.size());
        if (read < 0)
            return std::nullopt;
        if (read == 0) {
            if (!line.isEmpty())
                endLine();
            break;
        }
        scanned += read;
        for (qint64 i = 0; i < read && lines.size() < count; ++i) {
            const char c = chunk[i];
            if (c == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            if (c == '\n' || c == '\r')
                endLine();
            else if (line.size() < LongestLine)
                line.append(c);
        }
    }
    return lines;
}

} // namespace

qint32 dimLevelFromText(QStringView text)
{
    const double value = std::trunc(reading::textToNumber(text));
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

Settings parseSettings(const QStringList &lines)
{
    Settings settings;
    settings.lastLine = lines.value(0);
    settings.speedMode = lines.value(1);
    settings.speed = lines.value(2);
    settings.dimLevel = dimLevelFromText(lines.value(3));
    return settings;
}

QStringList formatSettings(const Settings &settings)
{
    return {settings.lastLine, settings.speedMode, settings.speed,
            QString::number(settings.dimLevel)};
}

Settings loadSettings(const QString &path, QString *error)
{
    QFile file;
    QString reason;
    switch (platform::openRegularFile(file, path, &reason)) {
    case platform::Opened::Yes:
        break;
    case platform::Opened::Missing: {
        // A link to nowhere counts as missing: writing follows it and makes the file.
        const Settings defaults;
        platform::writeTextLines(path, formatSettings(defaults), error);
        return defaults;
    }
    case platform::Opened::Failed:
        if (error)
            *error = platform::cannotReadFile(path, reason);
        return {};
    }
    const std::optional<QStringList> lines = firstLines(file, LineCount);
    if (!lines) {
        if (error)
            *error = platform::cannotReadFile(path, file.errorString());
        return {};
    }
    return parseSettings(*lines);
}

bool saveSettings(const QString &path, const Settings &settings, QString *error)
{
    return platform::writeTextLines(path, formatSettings(settings), error);
}

} // namespace storage
