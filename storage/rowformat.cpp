#include "storage/rowformat.h"

#include "platform/simd.h"
#include "platform/textfile.h"

#include <QFileDevice>
#include <QIODevice>

namespace storage {

namespace {

// A UTF-16 code unit never takes more than three bytes; a pair takes four for two units.
constexpr qsizetype MaxBytesPerUnit = 3;

// encodeUtf8() for what is not ASCII or too short or long for its quick ways.
Q_NEVER_INLINE char *encodeEachUnit(const char16_t *p, const char16_t *end, char *out)
{
    while (p != end) {
        const char32_t c = *p++;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p)) {
            const char32_t code = QChar::surrogateToUcs4(char16_t(c), *p++);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            // A lone surrogate has no UTF-8 form; write what toUtf8() would.
            const char32_t code = QChar::isSurrogate(c) ? char32_t(QChar::ReplacementCharacter) : c;
            *out++ = char(0xE0 | (code >> 12));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Writes `text` in UTF-8 at `out`, which has room for MaxBytesPerUnit bytes a code unit, and
// returns the end of what it wrote.
Q_ALWAYS_INLINE char *encodeUtf8(QStringView text, char *out)
{
    const char16_t *const p = text.utf16();
    const qsizetype size = text.size();
    const char16_t *const end = p + size;
#if QUICKLEAF_SSE2
    // Cells are mostly ASCII and 8 to 32 code units long: narrowed in one go, its first and
    // last 8 or 16 units, overlapping in the middle, are the whole of such a cell.
    const auto isAscii = [](simd::Vector units) {
        return simd::byteBits(simd::above(units, char16_t(0x7F))) == 0;
    };
    if (size >= 16 && size <= 32) {
        const simd::Vector head0 = simd::load(p);
        const simd::Vector head1 = simd::load(p + 8);
        const simd::Vector tail0 = simd::load(end - 16);
        const simd::Vector tail1 = simd::load(end - 8);
        if (isAscii(head0 | head1 | tail0 | tail1)) {
            simd::store(out + size - 16, simd::narrow(tail0, tail1));
            simd::store(out, simd::narrow(head0, head1));
            return out + size;
        }
    } else if (size >= 8 && size < 16) {
        const simd::Vector head = simd::load(p);
        const simd::Vector tail = simd::load(end - 8);
        if (isAscii(head | tail)) {
            simd::storeHalf(out + size - 8, simd::narrow(tail, tail));
            simd::storeHalf(out, simd::narrow(head, head));
            return out + size;
        }
    }
#endif
    return encodeEachUnit(p, end, out);
}

// encodeLatin1() for what is not ASCII or too short or long for its quick ways.
Q_NEVER_INLINE char *encodeEachByte(const uchar *p, const uchar *end, char *out)
{
    for (; p != end; ++p) {
        if (*p < 0x80) {
            *out++ = char(*p);
        } else {
            *out++ = char(0xC0 | (*p >> 6));
            *out++ = char(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

// Writes Latin-1 `text` in UTF-8 at `out`, which has room for two bytes a character, and
// returns the end of what it wrote. ASCII, most cells, is copied in two overlapping moves.
Q_ALWAYS_INLINE char *encodeLatin1(QLatin1StringView text, char *out)
{
    const auto *const p = reinterpret_cast<const uchar *>(text.data());
    const qsizetype size = text.size();
#if QUICKLEAF_SSE2
    if (size >= 16 && size <= 32) {
        const simd::Vector head = simd::load(p);
        const simd::Vector tail = simd::load(p + size - 16);
        if (simd::byteBits(head | tail) == 0) {
            simd::store(out + size - 16, tail);
            simd::store(out, head);
            return out + size;
        }
    } else if (size >= 8 && size < 16) {
        const simd::Vector head = simd::loadHalf(p);
        const simd::Vector tail = simd::loadHalf(p + size - 8);
        if (simd::byteBits(head | tail) == 0) {
            simd::storeHalf(out + size - 8, tail);
            simd::storeHalf(out, head);
            return out + size;
        }
    }
#endif
    return encodeEachByte(p, p + size, out);
}

} // namespace

RowLineWriter::RowLineWriter(QIODevice &device) : m_device(device) {}

Q_ALWAYS_INLINE char *RowLineWriter::room(qsizetype bytes)
{
    if (bytes > Capacity - m_used) {
        flushBuffer();
        if (bytes > Capacity)
            return nullptr;
    }
    return m_buffer.data() + m_used;
}

void RowLineWriter::appendRow(QStringView column0)
{
    // A reader takes a U+FEFF at the start of the file for a byte-order mark and drops it; a
    // mark written before a first cell that begins with one keeps it.
    const QStringView mark =
        !m_anyRow && column0.startsWith(QChar(0xFEFF)) ? QStringView(u"\uFEFF") : QStringView();
    m_anyRow = true;
    // One look at the buffer for the whole row head: this runs for every row of a book.
    if (char *out =
            m_failed ? nullptr : room((mark.size() + column0.size()) * MaxBytesPerUnit + 2)) {
        if (m_rowOpen)
            *out++ = '\n';
        if (!mark.isEmpty())
            out = encodeUtf8(mark, out);
        out = encodeUtf8(column0, out);
        *out++ = '\t';
        m_used = out - m_buffer.data();
    } else {
        if (m_rowOpen)
            put('\n');
        put(mark);
        put(column0);
        put('\t');
    }
    m_rowOpen = true;
}

void RowLineWriter::setColumn1(qint32 row, QStringView column1)
{
    Q_UNUSED(row); // rows arrive in order, column 1 right after its column 0
    if (char *out = m_failed ? nullptr : room(column1.size() * MaxBytesPerUnit + 1)) {
        out = encodeUtf8(column1, out);
        *out++ = '\n';
        m_used = out - m_buffer.data();
    } else {
        put(column1);
        put('\n');
    }
    m_rowOpen = false;
}

void RowLineWriter::appendLatin1Row(QLatin1StringView column0)
{
    // Latin-1 has no U+FEFF to keep.
    m_anyRow = true;
    if (char *out = m_failed ? nullptr : room(column0.size() * 2 + 2)) {
        if (m_rowOpen)
            *out++ = '\n';
        out = encodeLatin1(column0, out);
        *out++ = '\t';
        m_used = out - m_buffer.data();
    } else {
        if (m_rowOpen)
            put('\n');
        put(QString(column0));
        put('\t');
    }
    m_rowOpen = true;
}

void RowLineWriter::setLatin1Column1(qint32 row, QLatin1StringView column1)
{
    Q_UNUSED(row);
    if (char *out = m_failed ? nullptr : room(column1.size() * 2 + 1)) {
        out = encodeLatin1(column1, out);
        *out++ = '\n';
        m_used = out - m_buffer.data();
    } else {
        put(QString(column1));
        put('\n');
    }
    m_rowOpen = false;
}

bool RowLineWriter::finish()
{
    if (m_rowOpen)
        put('\n');
    m_rowOpen = false;
    flushBuffer();
    if (!m_failed) {
        // A file device keeps its own buffer; its errors only show when it is emptied.
        if (auto *file = qobject_cast<QFileDevice *>(&m_device); file && !file->flush())
            fail();
    }
    return !m_failed;
}

void RowLineWriter::put(char byte)
{
    if (m_used == Capacity)
        flushBuffer();
    m_buffer[m_used++] = byte;
}

void RowLineWriter::put(QStringView text)
{
    if (m_failed)
        return;
    if (char *out = room(text.size() * MaxBytesPerUnit)) {
        m_used = encodeUtf8(text, out) - m_buffer.data();
        return;
    }
    // Longer than any cell; not worth a path of its own.
    if (!platform::writeAll(m_device, text.toUtf8()))
        fail();
}

void RowLineWriter::flushBuffer()
{
    // Short writes go on, so that a full disk is told by the write that fails for it.
    if (m_used > 0 && !m_failed &&
        !platform::writeAll(m_device, QByteArrayView(m_buffer.data(), m_used)))
        fail();
    m_used = 0;
}

void RowLineWriter::fail()
{
    if (!m_failed)
        m_error = m_device.errorString();
    m_failed = true;
}

} // namespace storage
