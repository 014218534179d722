#include "sources/sourcetext.h"

#include "platform/messages.h"
#include "platform/simd.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <bit>
#include <memory>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace sources {

namespace {

// Big enough to keep system calls rare, small enough not to matter beside the text.
constexpr qint64 ChunkSize = 1 << 20;

// The decoder keeps an unfinished sequence to itself at the end of its input instead of
// reporting it, so a file cut off in the middle of a character is caught here.
bool endsInsideSequence(QByteArrayView tail)
{
    for (qsizetype back = 1; back <= tail.size(); ++back) {
        const auto byte = static_cast<unsigned char>(tail[tail.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        if (byte < 0xC0)
            return false;
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return length > back;
    }
    return false;
}

// A big text fills tens of thousands of fresh pages. Asking for them in a few calls spares
// the kernel a page fault for each, a good part of the time it takes to read a big book; a
// stretch at a time, so that `working` is called between.
void prepareMemory(QString &text, const std::function<void()> &working)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (text.size() < (4 << 20))
        return;
    constexpr quintptr Page = 4096;
    constexpr quintptr Stretch = 8 << 20;
    const auto begin = reinterpret_cast<quintptr>(text.data());
    const auto end = begin + quintptr(text.size()) * sizeof(QChar);
    const quintptr last = end & ~(Page - 1);
    for (quintptr first = (begin + Page - 1) & ~(Page - 1); first < last; first += Stretch) {
        ::madvise(reinterpret_cast<void *>(first), std::min(Stretch, last - first),
                  MADV_POPULATE_WRITE);
        if (working)
            working();
    }
#else
    Q_UNUSED(text);
    Q_UNUSED(working);
#endif
}

constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

QString notUtf8Reason()
{
    return QCoreApplication::translate("SourceText", "it is not UTF-8 text");
}

// A byte-order mark still says which bytes are not text.
void skipByteOrderMark(QIODevice &device)
{
    if (device.peek(ByteOrderMark.size()) == ByteOrderMark)
        device.skip(ByteOrderMark.size());
}

// How many bytes at the start are ASCII.
qsizetype asciiLength(QByteArrayView bytes)
{
    qsizetype i = 0;
#if QUICKLEAF_SSE2
    for (; i + 16 <= bytes.size(); i += 16) {
        if (const quint32 high = simd::byteBits(simd::load(bytes.data() + i)); high != 0)
            return i + std::countr_zero(high);
    }
#endif
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

enum class Outcome { Decoded, NotUtf8, ReadError, TooLarge };

// Whether the device holds valid UTF-8 from its current position to its end, decoded a chunk
// at a time into a scratch buffer by the very decoder the whole text would go through.
Outcome checkUtf8(QIODevice &device, qsizetype chunkBytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    QString scratch(decoder.requiredSpace(chunkBytes), Qt::Uninitialized);
    QByteArray tail;
    for (;;) {
        const qint64 count = device.read(chunk.data(), chunkBytes);
        if (count < 0)
            return Outcome::ReadError;
        if (count == 0)
            break;
        const QByteArrayView bytes(chunk.constData(), count);
        decoder.appendToBuffer(scratch.data(), bytes);
        if (decoder.hasError())
            return Outcome::NotUtf8;
        tail.append(bytes.last(std::min<qint64>(count, 3)));
        tail = tail.right(3);
    }
    return endsInsideSequence(tail) ? Outcome::NotUtf8 : Outcome::Decoded;
}

enum class Check { Utf8, Nothing };

// Decodes the device from its current position into `text`, a chunk at a time, so the
// whole file is never in memory as bytes and as text at once. `expectedUnits` is room made
// up front, from a size already held within MaxBookBytes.
Outcome decode(QIODevice &device, QStringDecoder &decoder, Check check, qint64 expectedUnits,
               QString &text, const std::function<void()> &working)
{
    const bool utf8 = check == Check::Utf8;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    QByteArray tail; // last bytes read, for the check at the end
    qsizetype used = 0;
    qint64 total = 0;
    text.clear();
    text.resize(std::max<qint64>(expectedUnits, 0) + decoder.requiredSpace(ChunkSize));
    prepareMemory(text, working);
    for (;;) {
        const qint64 count = device.read(chunk.data(), ChunkSize);
        if (count < 0)
            return Outcome::ReadError;
        if (count == 0)
            break;
        // A file that grows while it is read is held to the limit too.
        if ((total += count) > MaxBookBytes)
            return Outcome::TooLarge;
        const QByteArrayView bytes(chunk.constData(), count);
        const qsizetype needed = used + decoder.requiredSpace(count);
        if (needed > text.size())
            text.resize(needed + ChunkSize);
        used = decoder.appendToBuffer(text.data() + used, bytes) - text.constData();
        if (utf8) {
            if (decoder.hasError())
                return Outcome::NotUtf8;
            tail.append(bytes.last(std::min<qint64>(count, 3)));
            tail = tail.right(3);
        }
        if (working)
            working();
    }
    if (utf8 && endsInsideSequence(tail))
        return Outcome::NotUtf8;
    text.truncate(used);
    return Outcome::Decoded;
}

} // namespace

std::optional<QStringConverter::Encoding> wideEncoding(QByteArrayView start)
{
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(start);
    if (marked && *marked != QStringConverter::Utf8)
        return marked;
    return std::nullopt;
}

QString tooLargeForABook()
{
    return QCoreApplication::translate("SourceText", "it is larger than 1 GiB, which no book is");
}

std::optional<QByteArray> readWholeBook(QIODevice &device, QString *reason)
{
    const auto fail = [reason](const QString &why) -> std::optional<QByteArray> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // Before any room is made for it: a sparse file can claim any size.
    if (!device.isSequential() && device.size() - device.pos() > MaxBookBytes)
        return fail(tooLargeForABook());
    QByteArray bytes;
    switch (platform::readAllUpTo(device, MaxBookBytes, bytes)) {
    case platform::ReadAll::Whole:
        return bytes;
    case platform::ReadAll::Failed:
        return fail(device.errorString());
    case platform::ReadAll::TooLarge:
        return fail(tooLargeForABook());
    }
    return std::nullopt;
}

std::optional<SourceText> readSourceText(const QString &path, QString *error,
                                         const std::function<void()> &working)
{
    const auto fail = [&](const QString &reason) -> std::optional<SourceText> {
        if (error)
            *error = platform::cannotReadFile(path, reason);
        return std::nullopt;
    };

    const QFileInfo info(path);
    if (info.isDir())
        return fail(platform::itIsAFolder());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());

    // A pipe cannot be read twice, so its bytes are kept for a second decoding.
    QByteArray piped;
    std::unique_ptr<QIODevice> source;
    if (file.isSequential()) {
        QString reason;
        std::optional<QByteArray> bytes = readWholeBook(file, &reason);
        if (!bytes)
            return fail(reason);
        piped = std::move(*bytes);
        source = std::make_unique<QBuffer>(&piped);
        source->open(QIODevice::ReadOnly);
    } else if (file.size() > MaxBookBytes) {
        // Before any room is made for it: a sparse file can claim any size.
        return fail(tooLargeForABook());
    }
    QIODevice &device = source ? *source : static_cast<QIODevice &>(file);
    const qint64 size = source ? piped.size() : file.size();

    SourceText result;
    Outcome outcome = Outcome::Decoded;
    if (const auto wide = wideEncoding(device.peek(4))) {
        QStringDecoder decoder(*wide);
        outcome = decode(device, decoder, Check::Nothing, size / 2, result.text, working);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        outcome = decode(device, utf8, Check::Utf8, size, result.text, working);
        if (outcome == Outcome::NotUtf8) {
            // Text that is not UTF-8 is most likely from an older Windows editor.
            result.windows1252 = true;
            QStringDecoder windows1252("windows-1252");
            if (!windows1252.isValid() || !device.seek(0))
                return fail(notUtf8Reason());
            skipByteOrderMark(device);
            outcome = decode(device, windows1252, Check::Nothing, size, result.text, working);
        }
    }
    if (outcome == Outcome::TooLarge)
        return fail(tooLargeForABook());
    if (outcome == Outcome::ReadError)
        return fail(file.errorString());
    return result;
}

SourceReader::SourceReader(const QString &path, qsizetype chunkBytes)
    : m_path(path), m_file(path), m_decoder(QStringConverter::Utf8),
      m_chunk(chunkBytes, Qt::Uninitialized)
{}

SourceReader::~SourceReader() = default;

bool SourceReader::fail(const QString &reason)
{
    m_error = platform::cannotReadFile(m_path, reason);
    return false;
}

bool SourceReader::open()
{
    if (QFileInfo(m_path).isDir())
        return fail(platform::itIsAFolder());
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(m_file.errorString());
    m_device = &m_file;
    // The same files as the window takes; only a pipe's length is known at its end.
    if (!m_file.isSequential() && m_file.size() > MaxBookBytes)
        return fail(tooLargeForABook());
    if (const auto wide = wideEncoding(m_file.peek(4))) {
        m_decoder = QStringDecoder(*wide);
        m_settled = true;
    }
    return true;
}

bool SourceReader::readPiece(QString &text)
{
    if (!m_device || failed())
        return false;
    const qint64 count = m_device->read(m_chunk.data(), m_chunk.size());
    if (count < 0)
        return fail(m_file.errorString());
    if (count == 0)
        return false;
    const QByteArrayView bytes(m_chunk.constData(), count);
    const qsizetype before = text.size();
    text.resize(before + m_decoder.requiredSpace(count));
    const QChar *start = text.constData() + before;
    const qsizetype units = m_decoder.appendToBuffer(text.data() + before, bytes) - start;
    // ASCII is the one case where every byte makes a code unit and nothing is held back.
    if (m_settled || (units == count && !m_decoder.hasError())) {
        text.truncate(before + units);
        m_position += count;
        return true;
    }
    qsizetype ascii = 0;
    while (ascii < count && static_cast<unsigned char>(bytes[ascii]) < 0x80)
        ++ascii;
    text.truncate(before + ascii);
    return settleEncoding(m_position + ascii, bytes.sliced(ascii));
}

bool SourceReader::readAsciiPiece(QByteArray &ascii)
{
    if (!m_device || failed() || m_settled)
        return false;
    const qsizetype before = ascii.size();
    ascii.resize(before + m_chunk.size());
    const qint64 count = m_device->read(ascii.data() + before, m_chunk.size());
    if (count <= 0) {
        ascii.truncate(before);
        return count < 0 ? fail(m_file.errorString()) : false;
    }
    const QByteArrayView bytes(ascii.constData() + before, count);
    const qsizetype length = asciiLength(bytes);
    if (length == count) {
        ascii.truncate(before + count);
        m_position += count;
        return true;
    }
    const QByteArray rest = bytes.sliced(length).toByteArray();
    ascii.truncate(before + length);
    return settleEncoding(m_position + length, rest);
}

bool SourceReader::settleEncoding(qint64 firstNonAscii, QByteArrayView restOfChunk)
{
    qint64 start = firstNonAscii;
    if (m_file.isSequential()) {
        // Read straight into what is kept: readAll() and an append would hold it twice.
        m_kept = restOfChunk.toByteArray();
        for (qint64 count = -1; count != 0;) {
            const qsizetype before = m_kept.size();
            m_kept.resize(before + m_chunk.size());
            count = m_file.read(m_kept.data() + before, m_chunk.size());
            if (count < 0)
                return fail(m_file.errorString());
            m_kept.truncate(before + count);
            if (m_kept.size() > MaxBookBytes)
                return fail(tooLargeForABook());
        }
        m_keptDevice = std::make_unique<QBuffer>(&m_kept);
        m_keptDevice->open(QIODevice::ReadOnly);
        m_device = m_keptDevice.get();
        start = 0;
    }
    if (!m_device->seek(start))
        return fail(m_device->errorString());
    const Outcome outcome = checkUtf8(*m_device, m_chunk.size());
    if (outcome == Outcome::ReadError)
        return fail(m_file.errorString());
    if (!m_device->seek(start))
        return fail(m_device->errorString());
    m_settled = true;
    if (outcome == Outcome::Decoded) {
        // Only the first bytes of the file may be a byte-order mark to drop.
        m_decoder = QStringDecoder(QStringConverter::Utf8,
                                   firstNonAscii == 0 ? QStringConverter::Flag::Default
                                                      : QStringConverter::Flag::ConvertInitialBom);
        return true;
    }
    // Text that is not UTF-8 is most likely from an older Windows editor.
    m_windows1252 = true;
    m_decoder = QStringDecoder("windows-1252");
    if (!m_decoder.isValid())
        return fail(notUtf8Reason());
    if (firstNonAscii == 0)
        skipByteOrderMark(*m_device);
    return true;
}

} // namespace sources
