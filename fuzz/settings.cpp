// The settings file's reader on any bytes: the first four lines give the four values, line 4
// read as the dim level, the rest ignored; and what is written for the values read reads
// back as the same values.
#include "fuzzcheck.h"

#include "storage/settingsfile.h"

namespace {

// Lines end at "\n", "\r\n" or a lone "\r"; a final line end starts no further line.
QStringList linesOf(QStringView text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r') {
            line += text[i];
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lines.append(std::exchange(line, QString()));
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

bool operator==(const storage::Settings &a, const storage::Settings &b)
{
    return a.lastLine == b.lastLine && a.speedMode == b.speedMode && a.speed == b.speed &&
           a.dimLevel == b.dimLevel;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const QString path = fuzz::scratchPath(QStringLiteral("quickleafspec.txt"));
    fuzz::writeFile(path, bytes);

    QString error;
    const storage::Settings settings = storage::loadSettings(path, &error);
    FUZZ_CHECK(error.isEmpty());
    // The reader reads the first 64 KiB only.
    const QStringList lines = linesOf(QString::fromUtf8(bytes.first(qMin(size, size_t(65536)))));
    FUZZ_CHECK(settings.lastLine == lines.value(0));
    FUZZ_CHECK(settings.speedMode == lines.value(1));
    FUZZ_CHECK(settings.speed == lines.value(2));
    FUZZ_CHECK(settings.dimLevel == storage::dimLevelFromText(lines.value(3)));
    FUZZ_CHECK(storage::parseSettings(lines) == settings);

    // A first line that begins with U+FEFF cannot be kept: the reader drops a byte-order mark.
    if (settings.lastLine.startsWith(QChar(0xFEFF)))
        return 0;
    const QString copy = fuzz::scratchPath(QStringLiteral("copy.txt"));
    FUZZ_CHECK(storage::saveSettings(copy, settings, &error));
    FUZZ_CHECK(storage::loadSettings(copy, &error) == settings && error.isEmpty());
    return 0;
}
