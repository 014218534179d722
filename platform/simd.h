#pragma once

// The one place that chooses between SSE2 and plain loops for the text scanners. Building
// with QUICKLEAF_SCALAR defined takes the plain loops on any machine, so that the tests can
// keep both ways right (an ARM machine takes them anyway).

#include <QtGlobal>

#if defined(__SSE2__) && !defined(QUICKLEAF_SCALAR)
#define QUICKLEAF_SSE2 1
#include <emmintrin.h>
#else
#define QUICKLEAF_SSE2 0
#endif

#include <type_traits>

#if QUICKLEAF_SSE2
// Sixteen bytes seen as 16 lanes of one byte or 8 of two, the unit type of each call saying
// which; comparisons make a lane all ones or all zeros. GCC and Clang give the vector type
// the bitwise operators |, & and ^.
namespace simd {

using Vector = __m128i;

template <typename Unit> constexpr bool Wide = sizeof(Unit) == 2;

Q_ALWAYS_INLINE Vector load(const void *p)
{
    return _mm_loadu_si128(static_cast<const __m128i *>(p));
}

// The first 8 bytes at `p`; the upper half is zero.
Q_ALWAYS_INLINE Vector loadHalf(const void *p)
{
    return _mm_loadl_epi64(static_cast<const __m128i *>(p));
}

Q_ALWAYS_INLINE void store(void *p, Vector v)
{
    _mm_storeu_si128(static_cast<__m128i *>(p), v);
}

// Writes the lower 8 bytes of `v`.
Q_ALWAYS_INLINE void storeHalf(void *p, Vector v)
{
    _mm_storel_epi64(static_cast<__m128i *>(p), v);
}

Q_ALWAYS_INLINE Vector zero()
{
    return _mm_setzero_si128();
}

// The lanes of `a` where `mask` is clear.
Q_ALWAYS_INLINE Vector clearWhere(Vector mask, Vector a)
{
    return _mm_andnot_si128(mask, a);
}

template <typename Unit> Q_ALWAYS_INLINE Vector splat(Unit c)
{
    if constexpr (Wide<Unit>)
        return _mm_set1_epi16(short(c));
    else
        return _mm_set1_epi8(char(c));
}

template <typename Unit> Q_ALWAYS_INLINE Vector equal(Vector a, Vector b)
{
    if constexpr (Wide<Unit>)
        return _mm_cmpeq_epi16(a, b);
    else
        return _mm_cmpeq_epi8(a, b);
}

template <typename Unit> Q_ALWAYS_INLINE Vector equal(Vector a, Unit c)
{
    return equal<Unit>(a, splat(c));
}

// The lanes above `c`, comparing without sign: a signed comparison with the top bits flipped.
template <typename Unit> Q_ALWAYS_INLINE Vector above(Vector a, Unit c)
{
    constexpr auto top = Unit(Wide<Unit> ? 0x8000 : 0x80);
    const Vector flipped = a ^ splat(top);
    if constexpr (Wide<Unit>)
        return _mm_cmpgt_epi16(flipped, splat(Unit(c ^ top)));
    else
        return _mm_cmpgt_epi8(flipped, splat(Unit(c ^ top)));
}

// Tabs and carriage returns. Tab (9) and carriage return (13) differ in one bit only, so one
// comparison finds both.
template <typename Unit> Q_ALWAYS_INLINE Vector tabsAndReturns(Vector a)
{
    return equal<Unit>(a | splat(Unit('\t' ^ '\r')), splat(Unit('\r')));
}

// Tabs, carriage returns and line feeds.
template <typename Unit> Q_ALWAYS_INLINE Vector lineBreaks(Vector a)
{
    return tabsAndReturns<Unit>(a) | equal<Unit>(a, splat(Unit('\n')));
}

// UTF-16 units from `first` (above 0) up, as 16-bit lanes with the top bit set, the others
// with it clear: one instruction where above() takes two, for what only looks at the top
// bits (unitBits(), or byteBits() of the high bytes).
Q_ALWAYS_INLINE Vector topBitFrom(Vector units, char16_t first)
{
    // Adding without overflow lifts `first` to 0x8000 and keeps whatever is above it there.
    return _mm_adds_epu16(units, splat(char16_t(0x8000 - first)));
}

// The top bit of each byte, bit i for byte i.
Q_ALWAYS_INLINE quint32 byteBits(Vector bytes)
{
    return quint32(_mm_movemask_epi8(bytes));
}

// A bit a lane of two vectors of 16-bit lanes that are all ones or zeros: bit i for lane i
// of `low`, bit 8 + i for lane i of `high`.
Q_ALWAYS_INLINE quint32 unitBits(Vector low, Vector high)
{
    return quint32(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

// Two vectors of 16-bit lanes narrowed to one of bytes; a lane above 255 becomes 255.
Q_ALWAYS_INLINE Vector narrow(Vector low, Vector high)
{
    return _mm_packus_epi16(low, high);
}

} // namespace simd
#endif
