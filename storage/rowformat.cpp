#include "storage/rowformat.h"

#include <QFileDevice>
#include <QIODevice>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace storage {

namespace {

// A UTF-16 code unit never takes more than three bytes; a pair takes four for two units.
constexpr qsizetype MaxBytesPerUnit = 3;

} // namespace

RowLineWriter::RowLineWriter(QIODevice &device) : m_device(device) {}

void RowLineWriter::appendRow(QStringView column0)
{
    if (m_rowOpen)
        put('\n');
    // A reader takes a U+FEFF at the start of the file for a byte-order mark and drops it; a
    // mark written before a first cell that begins with one keeps it.
    if (!m_anyRow && column0.startsWith(QChar(0xFEFF)))
        put(QStringView(u"\uFEFF"));
    m_anyRow = true;
    put(column0);
    put('\t');
    m_rowOpen = true;
}

void RowLineWriter::setColumn1(qint32 row, QStringView column1)
{
    Q_UNUSED(row); // rows arrive in order, column 1 right after its column 0
    put(column1);
    put('\n');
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
    if (text.size() * MaxBytesPerUnit > Capacity - m_used) {
        flushBuffer();
        if (text.size() * MaxBytesPerUnit > Capacity) {
            // Longer than any cell; not worth a path of its own.
            const QByteArray bytes = text.toUtf8();
            if (m_device.write(bytes) != bytes.size())
                fail();
            return;
        }
    }
    char *out = m_buffer.data() + m_used;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
#if defined(__SSE2__)
    // Cells are mostly ASCII: narrow sixteen units at a time while they are, or eight in a
    // short cell, the last ones overlapping those before rather than going one by one.
    const __m128i nonAscii = _mm_set1_epi16(short(0xFF80));
    const auto isAscii = [&nonAscii](__m128i units) {
        const __m128i high = _mm_and_si128(units, nonAscii);
        return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
    };
    const auto load = [](const char16_t *from) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
    };
    if (end - p >= 16) {
        const auto narrow16 = [&](const char16_t *from, char *to) {
            const __m128i first = load(from);
            const __m128i second = load(from + 8);
            if (!isAscii(_mm_or_si128(first, second)))
                return false;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(first, second));
            return true;
        };
        while (end - p > 16 && narrow16(p, out)) {
            out += 16;
            p += 16;
        }
        if (end - p <= 16 && narrow16(end - 16, out - (16 - (end - p)))) {
            out += end - p;
            p = end;
        }
    } else if (end - p >= 8) {
        const auto narrow8 = [&](const char16_t *from, char *to) {
            const __m128i units = load(from);
            if (!isAscii(units))
                return false;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(units, units));
            return true;
        };
        if (narrow8(p, out)) {
            out += 8;
            p += 8;
            if (narrow8(end - 8, out - (8 - (end - p)))) {
                out += end - p;
                p = end;
            }
        }
    }
#endif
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
    m_used = out - m_buffer.data();
}

void RowLineWriter::flushBuffer()
{
    if (m_used > 0 && !m_failed && m_device.write(m_buffer.data(), m_used) != m_used)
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
