#pragma once

#include "platform/simd.h"

#include <QLatin1StringView>
#include <QStringView>

// Cells written in UTF-8 where they are stored: in the row store, and in the rows of a book
// file. Cells are short and mostly ASCII, which the quick ways take in a move or two.
namespace reading::cellutf8 {

// A UTF-16 code unit never takes more than three bytes; a pair takes four for two units.
inline constexpr qsizetype MaxBytesPerUnit = 3;

// encodeUtf8() for what is not ASCII or too short or long for its quick ways.
char *encodeEachUnit(const char16_t *p, const char16_t *end, char *out);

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
char *encodeEachByte(const uchar *p, const uchar *end, char *out);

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

} // namespace reading::cellutf8
