#pragma once

// What the row builder's fast paths know of a stretch of code units, found for many units at
// once with SSE2 (platform/simd.h) or with plain loops: where the spaces, tabs and line breaks
// are, and which units need a closer look. Only reading/rowbuilder.cpp includes it, so that
// all of it is inlined into the builder's loops.

#include "platform/simd.h"
#include "reading/charwidth.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>

namespace reading::scan {

// What ends a word: the word is taken up to the first of these.
inline bool isGap(char32_t c)
{
    return c <= U' ' && (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n');
}

// What the next code units hold, bit i for unit i: the spaces, the tabs and line breaks, and
// the units that may not be a narrow code point each (surrogates and what may be wide), which
// the fast paths leave to the careful ones.
struct UnitClasses
{
    quint32 spaces = 0;
    quint32 breaks = 0;
    quint32 careful = 0;
};

#if QUICKLEAF_SSE2
// mayBeWide() for each unit, true for the surrogates too.
Q_ALWAYS_INLINE simd::Vector mayBeWideUnits(simd::Vector units)
{
    return simd::above(units, char16_t(SecondWide - 1)) |
           simd::clearWhere(simd::above(units, char16_t(EndOfFirstWide - 1)),
                            simd::above(units, char16_t(FirstWide - 1)));
}
#endif

// Units looked at by classify(); more than a cell, so that the unit after a full cell is seen.
constexpr int ClassifiedUnits = 32;

// Classifies min(available, ClassifiedUnits) units.
Q_ALWAYS_INLINE UnitClasses classify(const char16_t *p, qsizetype available)
{
#if QUICKLEAF_SSE2
    if (available >= ClassifiedUnits) {
        UnitClasses classes;
        for (int k = 0; k < 2; ++k) {
            const simd::Vector low = simd::load(p + 16 * k);
            const simd::Vector high = simd::load(p + 16 * k + 8);
            const auto bits = [k](simd::Vector lowMask, simd::Vector highMask) {
                return simd::unitBits(lowMask, highMask) << 16 * k;
            };
            classes.spaces |= bits(simd::equal(low, u' '), simd::equal(high, u' '));
            classes.breaks |=
                bits(simd::lineBreaks<char16_t>(low), simd::lineBreaks<char16_t>(high));
            classes.careful |= bits(mayBeWideUnits(low), mayBeWideUnits(high));
        }
        return classes;
    }
#endif
    UnitClasses classes;
    const int count = int(std::min<qsizetype>(available, ClassifiedUnits));
    for (int i = 0; i < count; ++i) {
        const char16_t c = p[i];
        classes.spaces |= quint32(c == u' ') << i;
        classes.breaks |= quint32(c == u'\t' || c == u'\r' || c == u'\n') << i;
        classes.careful |= quint32(mayBeWide(c)) << i;
    }
    return classes;
}

// classify() for text of one byte a character, which has no surrogates and nothing wide.
Q_ALWAYS_INLINE UnitClasses classify(const uchar *p, qsizetype available)
{
#if QUICKLEAF_SSE2
    if (available >= ClassifiedUnits) {
        UnitClasses classes;
        for (int k = 0; k < 2; ++k) {
            const simd::Vector bytes = simd::load(p + 16 * k);
            classes.spaces |= simd::byteBits(simd::equal(bytes, uchar(' '))) << 16 * k;
            classes.breaks |= simd::byteBits(simd::lineBreaks<uchar>(bytes)) << 16 * k;
        }
        return classes;
    }
#endif
    UnitClasses classes;
    const int count = int(std::min<qsizetype>(available, ClassifiedUnits));
    for (int i = 0; i < count; ++i) {
        const uchar c = p[i];
        classes.spaces |= quint32(c == ' ') << i;
        classes.breaks |= quint32(c == '\t' || c == '\r' || c == '\n') << i;
    }
    return classes;
}

// The bits below `count`.
constexpr quint32 lowBits(int count)
{
    return count >= 32 ? ~quint32(0) : (quint32(1) << count) - 1;
}

// The bits below `count`, from 1 to 64, without a branch.
constexpr quint64 lowBits64(int count)
{
    return (quint64(2) << (count - 1)) - 1;
}

// What 64 code units hold, bit i for unit i: the gaps (spaces, tabs and line breaks), the
// spaces and the line feeds among them, and the units that may not be a narrow code point
// each (mayBeWide()).
struct BlockBits
{
    quint64 gaps = 0;
    quint64 spaces = 0;
    quint64 lineFeeds = 0;
    quint64 careful = 0;
};

constexpr int BlockUnits = 64;

Q_ALWAYS_INLINE BlockBits classifyBlock(const char16_t *p)
{
#if QUICKLEAF_SSE2
    simd::Vector units[8];
    for (int k = 0; k < 8; ++k)
        units[k] = simd::load(p + 8 * k);
    BlockBits bits;
    simd::Vector any = simd::zero();
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        // Narrowed with saturation, a unit above 255 becomes 255, which is no gap.
        const simd::Vector bytes = simd::narrow(units[2 * k], units[2 * k + 1]);
        const simd::Vector spaces = simd::equal(bytes, uchar(' '));
        const simd::Vector lineFeeds = simd::equal(bytes, uchar('\n'));
        const simd::Vector gaps = spaces | lineFeeds | simd::tabsAndReturns<uchar>(bytes);
        bits.gaps |= quint64(simd::byteBits(gaps)) << 16 * k;
        bits.spaces |= quint64(simd::byteBits(spaces)) << 16 * k;
        bits.lineFeeds |= quint64(simd::byteBits(lineFeeds)) << 16 * k;
        any = any | units[2 * k] | units[2 * k + 1];
    }
    // Only a unit from 0x1000 up can be from FirstWide up: none in most texts, and no letter
    // of the European, Middle Eastern and Indian scripts. Those in the prose of European
    // languages are its quotation marks and dashes, from 0x2000 to 0x20FF, where nothing is
    // wide: a lane of `any` with no other bit above 0xFF holds only them and Latin-1.
    static_assert(FirstWide >= 0x1000 && EndOfFirstWide <= 0x2000 && SecondWide > 0x20FF);
    const quint32 from0x1000 = simd::byteBits(simd::topBitFrom(any, 0x1000)) & 0xAAAA;
    if (from0x1000 != 0 &&
        (from0x1000 & ~simd::byteBits(simd::equal<char16_t>(any & simd::splat(char16_t(0xDF00)),
                                                            simd::zero()))) != 0) {
        quint64 high = 0;
        for (int k = 0; k < 4; ++k) {
            high |= quint64(simd::unitBits(simd::topBitFrom(units[2 * k], FirstWide),
                                           simd::topBitFrom(units[2 * k + 1], FirstWide)))
                    << 16 * k;
        }
        // Where wide characters are not the text's own, these are few (a quotation mark among
        // Cyrillic letters, a symbol): looked at one by one, they cost less than a finer test
        // of every unit.
        for (; high != 0; high &= high - 1) {
            const int i = std::countr_zero(high);
            bits.careful |= quint64(mayBeWide(p[i])) << i;
        }
    }
    return bits;
#else
    BlockBits bits;
    for (int i = 0; i < BlockUnits; ++i) {
        const char16_t c = p[i];
        bits.gaps |= quint64(isGap(c)) << i;
        bits.spaces |= quint64(c == u' ') << i;
        bits.lineFeeds |= quint64(c == u'\n') << i;
        bits.careful |= quint64(mayBeWide(c)) << i;
    }
    return bits;
#endif
}

// classifyBlock() for text of one byte a character, which has no surrogates and nothing wide.
Q_ALWAYS_INLINE BlockBits classifyBlock(const uchar *p)
{
    BlockBits bits;
#if QUICKLEAF_SSE2
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        const simd::Vector bytes = simd::load(p + 16 * k);
        const simd::Vector spaces = simd::equal(bytes, uchar(' '));
        const simd::Vector lineFeeds = simd::equal(bytes, uchar('\n'));
        const simd::Vector gaps = spaces | lineFeeds | simd::tabsAndReturns<uchar>(bytes);
        bits.gaps |= quint64(simd::byteBits(gaps)) << 16 * k;
        bits.spaces |= quint64(simd::byteBits(spaces)) << 16 * k;
        bits.lineFeeds |= quint64(simd::byteBits(lineFeeds)) << 16 * k;
    }
#else
    for (int i = 0; i < BlockUnits; ++i) {
        bits.gaps |= quint64(isGap(p[i])) << i;
        bits.spaces |= quint64(p[i] == ' ') << i;
        bits.lineFeeds |= quint64(p[i] == '\n') << i;
    }
#endif
    return bits;
}

} // namespace reading::scan
