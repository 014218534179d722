#include "storage/settingsfile.h"

#include "platform/messages.h"
#include "platform/textfile.h"
#include "reading/numbers.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace storage {

namespace {

constexpr int LineCount = 4;
// Four short lines need a few bytes; a file grown huge, or something else put in its place,
// is not read whole for them.
constexpr qint64 ReadLimit = 64 * 1024;

// The first lines of the text; "\n", "\r\n" and a lone "\r" each end one.
QStringList firstLines(QStringView text, int count)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size() && lines.size() < count; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (lines.size() < count && start < text.size())
        lines.append(text.sliced(start).toString());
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
    const QFileInfo info(path);
    if (info.isDir()) {
        if (error)
            *error = platform::cannotReadFile(path, platform::itIsAFolder());
        return {};
    }
    // A link to nowhere counts as missing: writing follows it and makes the file.
    if (!info.exists()) {
        const Settings defaults;
        platform::writeTextLines(path, formatSettings(defaults), error);
        return defaults;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = platform::cannotReadFile(path, file.errorString());
        return {};
    }
    const QByteArray bytes = file.read(ReadLimit);
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = platform::cannotReadFile(path, file.errorString());
        return {};
    }
    // Whatever is not UTF-8 becomes replacement characters, which read as no number.
    return parseSettings(firstLines(QString::fromUtf8(bytes), LineCount));
}

bool saveSettings(const QString &path, const Settings &settings, QString *error)
{
    return platform::writeTextLines(path, formatSettings(settings), error);
}

} // namespace storage
