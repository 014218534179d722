#include "storage/bookfile.h"

#include "platform/messages.h"
#include "platform/simd.h"
#include "platform/textfile.h"
#include "sources/sourcetext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <bit>
#include <cstring>
#include <optional>

namespace storage {

namespace {

// Big enough to keep system calls rare, small enough not to matter beside the rows.
constexpr qsizetype PieceSize = 1 << 20;
// Prepared rows take about this many bytes a line; a guess for reserving room up front.
constexpr qsizetype BytesPerRowGuess = 40;

constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

QByteArrayView withoutByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith(ByteOrderMark) ? bytes.sliced(3) : bytes;
}

// Where the first byte that does not start a well-formed UTF-8 sequence lies, or `size`
// when there is none. Overlong forms, surrogates and code points past U+10FFFF are refused,
// as a UTF-8 decoder would.
qsizetype firstInvalidUtf8(const char *data, qsizetype size)
{
    const auto *s = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        // Books are mostly ASCII: eight bytes at a time while they are.
        while (size - i >= 8) {
            quint64 word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        while (i < size && s[i] < 0x80)
            ++i;
        if (i == size)
            break;
        const unsigned char lead = s[i];
        qsizetype length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0xC2) {
            return i;
        } else if (lead < 0xE0) {
            length = 2;
        } else if (lead < 0xF0) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead < 0xF5) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90; // overlong
            else if (lead == 0xF4)
                high = 0x8F; // past U+10FFFF
        } else {
            return i;
        }
        if (size - i < length || s[i + 1] < low || s[i + 1] > high)
            return i;
        for (qsizetype k = 2; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return i;
        }
        i += length;
    }
    return size;
}

// Calls `visit` with each tab, line feed and carriage return in the text, in order, until
// it answers false; true when it went through the whole text.
template <typename Visit> bool forEachSeparator(const char *begin, const char *end, Visit visit)
{
    const char *p = begin;
#if QUICKLEAF_SSE2
    // Sixteen bytes a step: a search per line end and per tab would spend more time
    // starting than searching, lines being short.
    for (; end - p >= 16; p += 16) {
        const simd::Vector hits = simd::lineBreaks<char>(simd::load(p));
        for (auto mask = simd::byteBits(hits); mask != 0; mask &= mask - 1) {
            if (!visit(p + std::countr_zero(mask)))
                return false;
        }
    }
#endif
    for (; p < end; ++p) {
        if ((*p == '\t' || *p == '\n' || *p == '\r') && !visit(p))
            return false;
    }
    return true;
}

enum class Parsed { More, EmptyLine, NotUtf8 };

// Turns whole lines into rows. A text may come in pieces, each ending after a line end (or
// at the end of the file), so a "\r\n" split between two pieces is remembered.
class LineParser
{
public:
    explicit LineParser(reading::RowStore &rows) : m_rows(rows) {}

    // `invalid` points at the first byte that is not UTF-8, or at `end`; a line holding it
    // stops the parse, one after an empty line does not matter.
    Parsed parse(const char *begin, const char *end, const char *invalid)
    {
        const char *lineStart = begin;
        const char *afterCr = m_crEnded ? begin : nullptr;
        m_crEnded = false;
        const char *tabs[2] = {};
        int tabCount = 0;
        Parsed parsed = Parsed::More;
        const bool whole = forEachSeparator(begin, end, [&](const char *p) {
            if (*p == '\t') {
                if (tabCount < 2)
                    tabs[tabCount++] = p;
                return true;
            }
            if (*p == '\n' && p == afterCr) {
                lineStart = p + 1; // the rest of a "\r\n"
                return true;
            }
            if (*p == '\r')
                afterCr = p + 1;
            if (p == lineStart) {
                parsed = Parsed::EmptyLine;
                return false;
            }
            if (invalid < p) {
                parsed = Parsed::NotUtf8;
                return false;
            }
            appendLine(lineStart, p, tabs, tabCount);
            lineStart = p + 1;
            tabCount = 0;
            return true;
        });
        if (!whole)
            return parsed;
        if (lineStart < end) {
            // The last line of the file, without a line end.
            if (invalid < end)
                return Parsed::NotUtf8;
            appendLine(lineStart, end, tabs, tabCount);
        } else if (afterCr == end) {
            m_crEnded = true;
        }
        return Parsed::More;
    }

private:
    void appendLine(const char *begin, const char *end, const char *const tabs[2], int tabCount)
    {
        if (tabCount == 0) {
            m_rows.appendRowUtf8(QByteArrayView(begin, end), {});
            return;
        }
        const char *column1 = tabs[0] + 1;
        m_rows.appendRowUtf8(QByteArrayView(begin, tabs[0]),
                             QByteArrayView(column1, tabCount > 1 ? tabs[1] : end));
    }

    reading::RowStore &m_rows;
    bool m_crEnded = false;
};

// Windows-1252 text turned into UTF-8, buffers kept from one piece to the next.
class Windows1252ToUtf8
{
public:
    Windows1252ToUtf8()
    {
        // Qt without ICU knows no Windows-1252; Latin-1 differs from it only in the few
        // typographic characters at 0x80 to 0x9F.
        if (!m_decoder.isValid())
            m_decoder = QStringDecoder(QStringConverter::Latin1);
    }

    QByteArrayView convert(QByteArrayView bytes)
    {
        m_text.resize(m_decoder.requiredSpace(bytes.size()));
        const QChar *textEnd = m_decoder.appendToBuffer(m_text.data(), bytes);
        const QStringView text(m_text.constData(), textEnd - m_text.constData());
        m_utf8.resize(m_encoder.requiredSpace(text.size()));
        const char *utf8End = m_encoder.appendToBuffer(m_utf8.data(), text);
        return QByteArrayView(m_utf8.constData(), utf8End - m_utf8.constData());
    }

private:
    QStringDecoder m_decoder{"windows-1252"};
    QStringEncoder m_encoder{QStringConverter::Utf8};
    QString m_text;
    QByteArray m_utf8;
};

// A piece of whole lines, in UTF-8 or, given a converter, in Windows-1252.
Parsed parsePiece(LineParser &parser, Windows1252ToUtf8 *windows1252, QByteArrayView bytes)
{
    if (windows1252) {
        const QByteArrayView utf8 = windows1252->convert(bytes);
        return parser.parse(utf8.begin(), utf8.end(), utf8.end());
    }
    const qsizetype invalid = firstInvalidUtf8(bytes.data(), bytes.size());
    return parser.parse(bytes.begin(), bytes.end(), bytes.begin() + invalid);
}

enum class Read { Done, NotUtf8, Failed, LineTooLong, TooLarge };

// Reads the file from its start a piece at a time, each piece cut after its last line end
// and the unfinished line carried into the next.
Read readPieces(QFile &file, reading::RowStore &rows, bool windows1252,
                const std::function<void(qint32)> &progress)
{
    QByteArray buffer(PieceSize, Qt::Uninitialized);
    LineParser parser(rows);
    std::optional<Windows1252ToUtf8> converter;
    if (windows1252)
        converter.emplace();
    qsizetype carried = 0;
    qint64 total = 0;
    bool first = true;
    for (;;) {
        qsizetype filled = carried;
        bool atEnd = false;
        while (filled < buffer.size()) {
            const qint64 count = file.read(buffer.data() + filled, buffer.size() - filled);
            if (count < 0)
                return Read::Failed;
            if (count == 0) {
                atEnd = true;
                break;
            }
            // A file that grows while it is read is held to the limit too.
            if ((total += count) > sources::MaxBookBytes)
                return Read::TooLarge;
            filled += count;
        }

        if (first) {
            first = false;
            // A byte-order mark says the file is UTF-8; it is no part of the first cell,
            // nor Windows-1252 text when the rest is not UTF-8 after all.
            if (QByteArrayView(buffer.constData(), filled).startsWith("\xEF\xBB\xBF")) {
                filled -= 3;
                std::memmove(buffer.data(), buffer.constData() + 3, filled);
            }
        }
        const char *begin = buffer.constData();
        const char *end = begin + filled;
        const char *pieceEnd = end;
        if (!atEnd) {
            while (pieceEnd > begin && pieceEnd[-1] != '\n' && pieceEnd[-1] != '\r')
                --pieceEnd;
            // A line longer than the whole buffer is no line of a book; growing the buffer
            // for it would let one endless line take all the memory there is.
            if (pieceEnd == begin)
                return Read::LineTooLong;
        }

        const Parsed parsed =
            parsePiece(parser, converter ? &*converter : nullptr, QByteArrayView(begin, pieceEnd));
        if (parsed == Parsed::NotUtf8)
            return Read::NotUtf8;
        if (parsed == Parsed::EmptyLine || atEnd)
            return Read::Done;
        if (progress)
            progress(rows.rowCount());
        carried = end - pieceEnd;
        std::memmove(buffer.data(), pieceEnd, carried);
    }
}

// Rows of a text in a wide encoding, turned into UTF-8 whole: rare enough not to need pieces.
void parseWide(QByteArrayView bytes, QStringConverter::Encoding encoding, reading::RowStore &rows)
{
    QStringDecoder decoder(encoding);
    const QByteArray utf8 = QString(decoder(bytes)).toUtf8();
    rows.reserve(utf8.size(), utf8.size() / BytesPerRowGuess);
    LineParser parser(rows);
    parser.parse(utf8.begin(), utf8.end(), utf8.end());
}

} // namespace

void parseRowLines(QByteArrayView bytes, reading::RowStore &rows)
{
    if (const auto wide =
            sources::wideEncoding(bytes.first(std::min<qsizetype>(bytes.size(), 4)))) {
        parseWide(bytes, *wide, rows);
        return;
    }
    const int before = rows.rowCount();
    bytes = withoutByteOrderMark(bytes);
    rows.reserve(bytes.size(), bytes.size() / BytesPerRowGuess);
    LineParser utf8Parser(rows);
    if (parsePiece(utf8Parser, nullptr, bytes) != Parsed::NotUtf8)
        return;
    rows.truncate(before);
    LineParser windows1252Parser(rows);
    Windows1252ToUtf8 converter;
    parsePiece(windows1252Parser, &converter, bytes);
}

LoadOutcome loadRowLines(const QString &path, reading::RowStore &rows, QString *error,
                         const std::function<void(qint32)> &progress, bool *windows1252)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = platform::cannotReadFile(path, reason);
        return LoadOutcome::Failed;
    };
    if (windows1252)
        *windows1252 = false;

    QFile file;
    QString reason;
    // Unbuffered: the pieces are big, and QFile's own buffer would only copy them once more.
    switch (platform::openRegularFile(file, path, &reason,
                                      QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    case platform::Opened::Yes:
        break;
    case platform::Opened::Missing:
        return LoadOutcome::Missing;
    case platform::Opened::Failed:
        return fail(reason);
    }
    // Before any room is made for it: a sparse file can claim any size.
    const qint64 size = file.size();
    if (size > sources::MaxBookBytes)
        return fail(sources::tooLargeForABook());

    const int before = rows.rowCount();
    if (const auto wide = sources::wideEncoding(file.peek(4))) {
        const std::optional<QByteArray> bytes = sources::readWholeBook(file, &reason);
        if (!bytes)
            return fail(reason);
        parseWide(*bytes, *wide, rows);
        return LoadOutcome::Loaded;
    }
    rows.reserve(size, size / BytesPerRowGuess);
    Read read = readPieces(file, rows, false, progress);
    if (read == Read::NotUtf8) {
        // Most likely a text from an older Windows editor, not a book the program wrote.
        rows.truncate(before);
        read = file.seek(0) ? readPieces(file, rows, true, progress) : Read::Failed;
        if (windows1252)
            *windows1252 = true;
    }
    switch (read) {
    case Read::Done:
    case Read::NotUtf8:
        return LoadOutcome::Loaded;
    case Read::Failed:
        rows.truncate(before);
        return fail(file.errorString());
    case Read::TooLarge:
        rows.truncate(before);
        return fail(sources::tooLargeForABook());
    case Read::LineTooLong:
        rows.truncate(before);
        return fail(QCoreApplication::translate(
                        "BookFile", "a line in it is longer than %1 bytes, which no book has")
                        .arg(PieceSize));
    }
    return LoadOutcome::Loaded;
}

} // namespace storage
