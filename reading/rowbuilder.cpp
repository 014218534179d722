#include "reading/rowbuilder.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace reading {

namespace {

// Words and inner spaces of a cell; the final space makes CellLength.
constexpr int MaxWordsLength = CellLength - 1;
// Where a word without break characters is cut, leaving room for the added hyphen.
constexpr int HyphenCut = 20;
constexpr qint32 ProgressEvery = 20;

constexpr std::array<bool, 256> makeWordCharacters()
{
    std::array<bool, 256> word{};
    const auto mark = [&word](int from, int to) {
        for (int c = from; c <= to; ++c)
            word[c] = true;
    };
    mark(33, 34);
    mark(39, 41);
    mark(44, 44);
    mark(46, 46);
    mark(48, 59);
    mark(65, 90);
    mark(97, 122);
    mark(128, 151);
    mark(153, 155);
    mark(160, 168);
    mark(224, 238);
    mark(251, 251);
    return word;
}

constexpr std::array<bool, 256> WordCharacters = makeWordCharacters();

inline bool isBreak(char32_t code)
{
    return code > 255 || !WordCharacters[code];
}

// What ends a word: the word is taken up to the first of these.
inline bool isGap(char16_t c)
{
    return c <= u' ' && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n');
}

// Bit i of `spaces` is set when code unit i of the next CellLength units is a space, bit i of
// `others` when it is one of the rare units that the slice fast path leaves alone: below the
// space (tabs, line breaks, controls) or from the surrogates up.
struct UnitClasses
{
    quint32 spaces = 0;
    quint32 others = 0;
};

inline UnitClasses classify(const char16_t *p, qsizetype available)
{
    constexpr quint32 cellMask = (quint32(1) << CellLength) - 1;
#if defined(__SSE2__)
    if (available >= 32) {
        // Unsigned comparisons through signed ones with the top bit flipped.
        const __m128i flip = _mm_set1_epi16(short(0x8000));
        const __m128i space = _mm_set1_epi16(short(u' '));
        const __m128i belowSpace = _mm_set1_epi16(short(u' ' ^ 0x8000));
        const __m128i beforeSurrogates = _mm_set1_epi16(short(0xD7FF ^ 0x8000));
        __m128i spaceMasks[4];
        __m128i otherMasks[4];
        for (int k = 0; k < 4; ++k) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8 * k));
            const __m128i flipped = _mm_xor_si128(units, flip);
            spaceMasks[k] = _mm_cmpeq_epi16(units, space);
            otherMasks[k] = _mm_or_si128(_mm_cmplt_epi16(flipped, belowSpace),
                                         _mm_cmpgt_epi16(flipped, beforeSurrogates));
        }
        const auto bits = [](const __m128i *masks) {
            return quint32(_mm_movemask_epi8(_mm_packs_epi16(masks[0], masks[1]))) |
                   quint32(_mm_movemask_epi8(_mm_packs_epi16(masks[2], masks[3]))) << 16;
        };
        return {bits(spaceMasks) & cellMask, bits(otherMasks) & cellMask};
    }
#endif
    Q_UNUSED(available);
    UnitClasses classes;
    for (int i = 0; i < CellLength; ++i) {
        const char16_t c = p[i];
        classes.spaces |= quint32(c == u' ') << i;
        classes.others |= quint32(c < u' ' || c >= 0xD800) << i;
    }
    return classes;
}

// Walks the text once. Each cell is built in a fixed buffer; an overlong word is split by
// moving the read position past the piece, so nothing is ever inserted into the text.
class Builder
{
public:
    explicit Builder(QStringView text) : m_pos(text.utf16()), m_end(text.utf16() + text.size()) {}

    bool atEnd() const { return m_pos == m_end; }

    // Fills the next cell. An empty result means that the word at the read position does not
    // fit even an empty cell; splitOverlongWord() then gives the cell its first piece.
    QStringView fillCell()
    {
        if (const QStringView slice = takeSlice(); !slice.isEmpty())
            return slice;
        int units = 0;
        int length = 0; // in code points
        for (;;) {
            if (m_pos == m_end) {
                while (length < CellLength) {
                    m_cell[units++] = u' ';
                    ++length;
                }
                return view(units);
            }
            const char16_t c = *m_pos;
            if (c == u'\t') {
                ++m_pos;
                continue;
            }
            if (c == u' ' || c == u'\r' || c == u'\n') {
                // A non-empty cell already ends with a space; only an empty one keeps it.
                ++m_pos;
                if (length == 0) {
                    m_cell[units++] = u' ';
                    length = 1;
                }
                continue;
            }

            const int room = MaxWordsLength - length;
            int wordLength = 0;
            const qsizetype wordUnits = room > 0 ? measureWord(room, wordLength) : -1;
            if (wordUnits < 0)
                return view(units);
            std::copy_n(m_pos, wordUnits, m_cell.data() + units);
            units += int(wordUnits);
            m_cell[units++] = u' ';
            length += wordLength + 1;
            // The character that ended the word goes with it.
            m_pos += wordUnits;
            if (m_pos != m_end)
                ++m_pos;
        }
    }

    // Called right after fillCell() came back empty, when the word at the read position has
    // more than MaxWordsLength code points. The refilled cell is always exactly the split
    // piece, since the rest of the word never fits beside it.
    QStringView splitOverlongWord()
    {
        const char16_t *p = m_pos;
        const char16_t *afterBreak = nullptr;
        const char16_t *atHyphenCut = nullptr;
        for (int count = 1; count <= MaxWordsLength; ++count) {
            char32_t code = *p++;
            if (QChar::isHighSurrogate(code) && p != m_end && QChar::isLowSurrogate(*p))
                code = QChar::surrogateToUcs4(char16_t(code), *p++);
            if (isBreak(code))
                afterBreak = p;
            if (count == HyphenCut)
                atHyphenCut = p;
        }
        const char16_t *cut = afterBreak ? afterBreak : atHyphenCut;
        int units = int(std::copy(m_pos, cut, m_cell.data()) - m_cell.data());
        m_pos = cut;
        if (!afterBreak)
            m_cell[units++] = u'-';
        m_cell[units++] = u' ';
        return view(units);
    }

private:
    // Most cells of prose are words that stand in the text with single spaces between them:
    // such a cell is a slice of the text, found from the next CellLength code units alone.
    // A plain overlong word is split right here. Returns an empty view when anything else is
    // in reach, for the general loop of fillCell().
    QStringView takeSlice()
    {
        const char16_t *const start = m_pos;
        if (m_end - start < CellLength)
            return {};
        const auto [spaces, others] = classify(start, m_end - start);
        if (others == 0 && spaces == 0)
            return splitPlainWord();
        // A leading space (only the first cell has one) and repeated spaces take the long way.
        if (others != 0 || (spaces & 1) != 0 || (spaces & (spaces >> 1)) != 0 || spaces == 0)
            return {};
        // The word before the last space fits; the one after it runs past the cell.
        const int length = std::bit_width(spaces);
        m_pos = start + length;
        // A full cell goes on to take the white space up to the next word; the text may end
        // there, and the cell needs no filling up.
        while (m_pos != m_end && isGap(*m_pos))
            ++m_pos;
        return QStringView(start, length);
    }

    // splitOverlongWord() for a word whose first CellLength code units are neither
    // surrogates nor controls, so that each is a code point of its own.
    QStringView splitPlainWord()
    {
        int length = MaxWordsLength;
        while (length > 0 && !isBreak(m_pos[length - 1]))
            --length;
        const bool hyphen = length == 0;
        if (hyphen)
            length = HyphenCut;
        std::copy_n(m_pos, length, m_cell.data());
        m_pos += length;
        if (hyphen)
            m_cell[length++] = u'-';
        m_cell[length++] = u' ';
        return view(length);
    }

    // The length in code units of the word at the read position, with its length in code
    // points in `codePoints`, or -1 when it has more than `room` (> 0) code points. Looks at
    // no more than room + 1 code points, so a text without spaces costs O(1) per cell.
    qsizetype measureWord(int room, int &codePoints) const
    {
        const char16_t *const p = m_pos;
        const char16_t *const stop = m_end - p > room ? p + room : m_end;
        const char16_t *q = p;
        bool surrogates = false;
        for (;;) {
            // Letters of most scripts lie between the space and the surrogates.
            while (q != stop && *q > u' ' && *q < 0xD800)
                ++q;
            if (q == stop || isGap(*q))
                break;
            surrogates = surrogates || QChar::isSurrogate(*q);
            ++q;
        }
        const bool wordEnds = q == m_end || isGap(*q);
        if (!surrogates) {
            // One code unit per code point.
            codePoints = int(q - p);
            return wordEnds ? q - p : -1;
        }
        int count = 0;
        q = p;
        while (q != m_end && !isGap(*q)) {
            if (count == room)
                return -1;
            q +=
                QChar::isHighSurrogate(*q) && q + 1 != m_end && QChar::isLowSurrogate(q[1]) ? 2 : 1;
            ++count;
        }
        codePoints = count;
        return q - p;
    }

    QStringView view(int units) const { return QStringView(m_cell.data(), units); }

    const char16_t *m_pos;
    const char16_t *const m_end;
    // Room for a full cell of surrogate pairs.
    std::array<char16_t, 2 * CellLength> m_cell{};
};

} // namespace

bool isBreakCharacter(char32_t code)
{
    return isBreak(code);
}

RowBuildResult buildRows(QStringView text, RowSink &sink,
                         const std::function<void(qint32)> &progress)
{
    Builder builder(text);
    RowBuildResult result;
    qint32 row = 0;
    for (;;) {
        if (progress && row % ProgressEvery == 0)
            progress(row);
        if (builder.atEnd())
            break;

        QStringView cell = builder.fillCell();
        if (cell.isEmpty())
            cell = builder.splitOverlongWord();
        result.leftFlag = true;
        sink.appendRow(cell);
        if (builder.atEnd())
            break;

        cell = builder.fillCell();
        if (cell.isEmpty())
            cell = builder.splitOverlongWord();
        result.leftFlag = false;
        sink.setColumn1(row, cell);
        ++row;
    }
    result.lastLine = row;
    return result;
}

QList<std::pair<QString, QString>> layOutRows(QStringView text)
{
    class Collector final : public RowSink
    {
    public:
        void appendRow(QStringView column0) override
        {
            rows.append({column0.toString(), QString()});
        }
        void setColumn1(qint32 row, QStringView column1) override
        {
            rows[row].second = column1.toString();
        }
        QList<std::pair<QString, QString>> rows;
    };

    Collector collector;
    buildRows(text, collector);
    return std::move(collector.rows);
}

} // namespace reading
