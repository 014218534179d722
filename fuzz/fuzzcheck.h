#pragma once

// What the fuzz targets share: a check that fails as a crash libFuzzer keeps the input of,
// the decoding rule of book sources written out independently of the program's, and files
// in a scratch folder for the parsers that only read files.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#define FUZZ_CHECK(condition) ((condition) ? void() : fuzz::fail(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] inline void fail(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// Well-formed UTF-8 as the Unicode standard defines it: no overlong forms, no surrogates,
// nothing past U+10FFFF, no sequence cut short.
inline bool isUtf8(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b < 0x80)
            length = 1;
        else if (b >= 0xC2 && b <= 0xDF)
            length = 2;
        else if (b >= 0xE0 && b <= 0xEF)
            length = 3, low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
        else if (b >= 0xF0 && b <= 0xF4)
            length = 4, low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
        else
            return false;
        if (n - i < length)
            return false;
        if (length > 1 && (s[i + 1] < low || s[i + 1] > high))
            return false;
        for (int k = 2; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// UTF-8 with a leading U+FEFF kept, which QString::fromUtf8() would drop as a byte-order mark.
inline QString fromUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

// Windows-1252, with the five bytes it leaves undefined taken as the C1 controls of the
// same number, as ICU and Latin-1 take them.
inline QString fromWindows1252(QByteArrayView bytes)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text;
}

// A book source's text: a leading byte-order mark dropped, then UTF-8 when the rest is
// well-formed, Windows-1252 otherwise.
// The encoding a UTF-16 or UTF-32 byte-order mark at the start names, which the readers take
// the text to be in whatever follows.
inline std::optional<QStringConverter::Encoding> wideEncoding(QByteArrayView bytes)
{
    const auto at = [bytes](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : -1; };
    if (at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0)
        return QStringConverter::Utf32LE;
    if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF)
        return QStringConverter::Utf32BE;
    if (at(0) == 0xFF && at(1) == 0xFE)
        return QStringConverter::Utf16LE;
    if (at(0) == 0xFE && at(1) == 0xFF)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// Wide text decoded at once, which reading in pieces must match.
inline QString fromWide(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding);
    return decoder(bytes);
}

inline QString decodeSource(QByteArrayView bytes, bool *windows1252 = nullptr)
{
    if (const auto wide = wideEncoding(bytes)) {
        if (windows1252)
            *windows1252 = false;
        return fromWide(bytes, *wide);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const bool utf8 = isUtf8(bytes);
    if (windows1252)
        *windows1252 = !utf8;
    return utf8 ? fromUtf8(bytes) : fromWindows1252(bytes);
}

// A file in a folder of this process's own, under TMPDIR (the scripts point it at tmpfs).
inline QString scratchPath(const QString &name)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        fail("a scratch folder can be made", __FILE__, __LINE__);
    return folder.filePath(name);
}

// Replaces the file by `bytes`; the parsers are fuzzed, not the file system.
inline void writeFile(const QString &path, QByteArrayView bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        fail("the scratch file can be opened", __FILE__, __LINE__);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n <= 0)
            fail("the scratch file can be written", __FILE__, __LINE__);
        done += n;
    }
    ::close(fd);
}

} // namespace fuzz
