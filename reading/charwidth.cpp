#include "reading/charwidth.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace reading {

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

// The wide characters, from Unicode's EastAsianWidth.txt.
// clang-format off
constexpr Range WideRanges[] = {
    // Unicode 15.1.0, 81 ranges: python3 scripts/charwidths.py
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0},
    {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F},
    {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728},
    {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797},
    {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x2E80, 0x303E}, {0x3041, 0x3247}, {0x3250, 0x4DBF}, {0x4E00, 0xA4C6}, {0xA960, 0xA97C},
    {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6B}, {0xFF01, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x16FE0, 0x1B2FB}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F320}, {0x1F32D, 0x1F335},
    {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440},
    {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567},
    {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F},
    {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6DF},
    {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7F0}, {0x1F90C, 0x1F93A},
    {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAF8}, {0x20000, 0x3FFFD},
};
// clang-format on

constexpr bool ascendingAndApart()
{
    for (std::size_t i = 0; i < std::size(WideRanges); ++i) {
        if (WideRanges[i].first > WideRanges[i].last)
            return false;
        if (i > 0 && WideRanges[i - 1].last + 1 >= WideRanges[i].first)
            return false;
    }
    return true;
}

static_assert(ascendingAndApart());
// What the row builder's fast paths rely on.
static_assert(WideRanges[0].first == FirstWide && WideRanges[0].last + 1 == EndOfFirstWide);
static_assert(WideRanges[1].first == SecondWide);

// The ranges that hold the most of East Asian text, looked at before the whole table: kana
// and CJK punctuation, the ideographs, the Hangul syllables.
constexpr Range Kana = {0x3041, 0x3247};
constexpr Range Ideographs = {0x4E00, 0xA4C6};
constexpr Range Hangul = {0xAC00, 0xD7A3};

constexpr bool inTable(Range range)
{
    for (const Range &r : WideRanges) {
        if (r.first <= range.first && range.last <= r.last)
            return true;
    }
    return false;
}

static_assert(inTable(Kana) && inTable(Ideographs) && inTable(Hangul));

// Wide characters that Japanese and Chinese typesetting never puts at the start of a line:
// commas and full stops, closing brackets, the prolonged sound mark, iteration marks, small
// kana and the kana voicing marks.
constexpr char32_t ClosingMarks[] = {
    0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301F,
    0x303B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095,
    0x3096, 0x3099, 0x309A, 0x309B, 0x309C, 0x309D, 0x309E, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0x31F0,
    0x31F1, 0x31F2, 0x31F3, 0x31F4, 0x31F5, 0x31F6, 0x31F7, 0x31F8, 0x31F9, 0x31FA, 0x31FB, 0x31FC,
    0x31FD, 0x31FE, 0x31FF, 0xFE10, 0xFE11, 0xFE12, 0xFE50, 0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56,
    0xFE57, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF60};

// ...nor at the end of one: opening brackets.
constexpr char32_t OpeningMarks[] = {0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016,
                                     0x3018, 0x301D, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F};

static_assert(std::is_sorted(std::begin(ClosingMarks), std::end(ClosingMarks)));
static_assert(std::is_sorted(std::begin(OpeningMarks), std::end(OpeningMarks)));

// The marks in the block of CJK punctuation and kana, where most of them are, as a table.
constexpr char32_t KanaBlock = 0x3000;

template <std::size_t N> constexpr std::array<bool, 256> inKanaBlock(const char32_t (&marks)[N])
{
    std::array<bool, 256> in{};
    for (const char32_t mark : marks) {
        if (mark >= KanaBlock && mark < KanaBlock + 256)
            in[mark - KanaBlock] = true;
    }
    return in;
}

constexpr std::array<bool, 256> ClosingInKanaBlock = inKanaBlock(ClosingMarks);
constexpr std::array<bool, 256> OpeningInKanaBlock = inKanaBlock(OpeningMarks);

// The ideographs and the Hangul syllables, by far the most of East Asian text, lie between
// the kana block and the forms blocks, where no mark is.
constexpr char32_t FormsBlocks = 0xFE10;
static_assert(ClosingMarks[std::size(ClosingMarks) - 1] >= FormsBlocks);

bool isClosingMark(char32_t code)
{
    if (code - KanaBlock < 256)
        return ClosingInKanaBlock[code - KanaBlock];
    return (code >= FormsBlocks || (code >= 0x31F0 && code <= 0x31FF)) &&
           std::binary_search(std::begin(ClosingMarks), std::end(ClosingMarks), code);
}

bool isOpeningMark(char32_t code)
{
    if (code - KanaBlock < 256)
        return OpeningInKanaBlock[code - KanaBlock];
    return code >= FormsBlocks &&
           std::binary_search(std::begin(OpeningMarks), std::end(OpeningMarks), code);
}

} // namespace

bool isWideInTable(char32_t code)
{
    for (const Range &r : {Ideographs, Kana, Hangul}) {
        if (code - r.first <= r.last - r.first)
            return true;
    }
    // The first range that ends at or after `code`.
    const Range *const range =
        std::lower_bound(std::begin(WideRanges), std::end(WideRanges), code,
                         [](const Range &r, char32_t c) { return r.last < c; });
    return range != std::end(WideRanges) && range->first <= code;
}

qsizetype textWidth(QStringView text)
{
    qsizetype width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(char16_t(code), text[++i].unicode());
        width += charWidth(code);
    }
    return width;
}

bool isClosingMarkInTable(char32_t code)
{
    return isClosingMark(code);
}

bool isOpeningMarkInTable(char32_t code)
{
    return isOpeningMark(code);
}

} // namespace reading
