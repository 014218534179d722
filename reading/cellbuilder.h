#pragma once

// The row builder's walk through a text, a cell at a time: words taken a block of 64 code
// units at a time where they can be, one by one where they cannot, and a word too long for a
// cell split (wordsplit.h). Only reading/rowbuilder.cpp includes it, so that all of it is
// inlined into the row loop.

#include "platform/simd.h"
#include "reading/charwidth.h"
#include "reading/unitclasses.h"
#include "reading/wordsplit.h"

#include <QLatin1StringView>
#include <QStringView>

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>
#include <utility>
#include <vector>

namespace reading::cells {

// The text a cell of code units of type Unit is a view of.
template <typename Unit>
using CellView = std::conditional_t<sizeof(Unit) == 1, QLatin1StringView, QStringView>;

template <typename Unit> CellView<Unit> cellView(const Unit *units, qsizetype size)
{
    if constexpr (sizeof(Unit) == 1)
        return QLatin1StringView(reinterpret_cast<const char *>(units), size);
    else
        return QStringView(units, size);
}

// The blocks of a text classified last, as many as a Builder may still need.
struct BlockRing
{
    static constexpr qsizetype Size = 64;
    qsizetype classified = 0; // blocks from the text's first

    // Whoever fills the ring keeps it no further ahead of the Builder than it holds.
    bool holds(qsizetype block) const { return block < classified; }
    const BlockBits &at(qsizetype block) const { return bits[size_t(block % Size)]; }
    BlockBits &next() { return bits[size_t(classified++ % Size)]; }

    std::array<BlockBits, Size> bits;
};

// Walks the text once. Each cell is built in a fixed buffer; an overlong word is split by
// moving the read position past the piece, so nothing is ever inserted into the text.
// Unit is char16_t for UTF-16, uchar for text of one byte a character (Latin-1).
template <typename Unit, int Cell> class Builder
{
public:
    using View = CellView<Unit>;
    // Words and inner spaces of a cell; the final space makes Cell.
    static constexpr int MaxWordsLength = Cell - 1;
    // Where a word without break characters is cut, leaving room for the added hyphen.
    static constexpr int HyphenCut = Cell - 5;
    static_assert(Cell >= 9 && Cell <= 48);

    Builder(const Unit *begin, qsizetype size)
        : m_begin(begin), m_pos(begin), m_end(begin + size), m_wholeBlocks(size / BlockUnits),
          m_stop(m_end), m_fastEnd((m_wholeBlocks - 1) * BlockUnits)
    {}

    // Where chapters begin that begin a cell of their own, ascending: a cell holding a word ends
    // before a word that starts at one of them or after. Each call gives those still to come.
    void takeCellStarts(const std::vector<qsizetype> &starts)
    {
        m_starts = starts.data();
        m_startsEnd = starts.data() + starts.size();
        nextCellStart();
    }

    bool atEnd() const { return m_pos == m_end; }
    // Code units of the text taken so far.
    qsizetype taken() const { return m_pos - m_begin; }

    // Fills the next cell. An empty result means that the word at the read position does not
    // fit even an empty cell; splitOverlongWord() then gives the cell its first piece.
    Q_ALWAYS_INLINE View fillCell()
    {
        if (const View cell = takeWordsOfBlock(); !cell.isEmpty())
            return cell;
        if (m_plainOverlong)
            return {};
        return fillCellUnitByUnit();
    }

    // Whether the last piece splitOverlongWord() gave ends in the hyphen it added.
    bool hyphenated() const { return m_hyphenated; }

    // fillCell() for what takeWordsOfBlock() leaves, out of the way of the cells it takes.
    Q_NEVER_INLINE View fillCellUnitByUnit()
    {
        int units = 0;
        int length = 0; // in positions (charWidth())
        for (;;) {
            if (m_pos == m_end) {
                while (length < Cell) {
                    m_cell[units++] = Unit(' ');
                    ++length;
                }
                return view(units);
            }
            const Unit c = *m_pos;
            if (c == u'\t') {
                ++m_pos;
                continue;
            }
            if (c == u' ' || c == u'\r' || c == u'\n') {
                // A non-empty cell already ends with a space; only an empty one keeps it.
                ++m_pos;
                if (length == 0) {
                    m_cell[units++] = Unit(' ');
                    length = 1;
                }
                continue;
            }
            if (Q_UNLIKELY(m_pos >= m_stop)) {
                // A chapter begins here: in a cell of its own unless this one is still empty.
                if (units > 1)
                    return view(units);
                nextCellStart();
            }

            const int room = MaxWordsLength - length;
            if (room <= 0)
                return view(units);
            if (const Appended appended = appendPlainWords(room, units); appended.units > 0) {
                units += appended.units;
                length += appended.units;
                if (appended.cellFull)
                    return view(units);
                continue;
            }
            int wordLength = 0;
            const qsizetype wordUnits = measureWord(room, wordLength);
            if (wordUnits < 0)
                return view(units);
            std::copy_n(m_pos, wordUnits, m_cell.data() + units);
            units += int(wordUnits);
            m_cell[units++] = Unit(' ');
            length += wordLength + 1;
            // The character that ended the word goes with it.
            m_pos += wordUnits;
            if (m_pos != m_end)
                ++m_pos;
        }
    }

    // Called right after fillCell() came back empty, when the word at the read position takes
    // more than MaxWordsLength positions. It is split after the last break character, or
    // before the last wide character, that leaves the piece MaxWordsLength positions or
    // fewer: so between any two wide characters (each of them a break character), without a
    // hyphen, and where it can, not before a closing mark or after an opening one. Only a
    // word whose first MaxWordsLength positions are all narrow word characters gets the
    // hyphen, after HyphenCut of them. The refilled cell is always exactly the split piece,
    // since the rest of the word never fits beside it.
    //
    // Where the word holds East Asian characters, a split keeps whole, where another split will
    // do, a run of katakana (with its prolonged sound marks and small kana) or of Latin letters
    // and digits that fits a cell: East Asian text is
    // cut between its words ("チュートリアル" stays one). A run longer than a cell is cut where
    // it must be, and the break characters between Latin words ("apt-", "usr/") stay places to
    // split, as in any text.
    View splitOverlongWord()
    {
        // One byte a character has no surrogates and nothing wide.
        if (std::exchange(m_plainOverlong, false) || sizeof(Unit) == 1)
            return splitPlainWord();
        return splitWord();
    }

    // Blocks classified ahead by someone else, which moveToBlock() takes from there.
    void takeBlocksFrom(const BlockRing *ring) { m_ring = ring; }

private:
    // splitOverlongWord() for a word of UTF-16 that may hold anything.
    View splitWord()
    {
        if constexpr (sizeof(Unit) == 1) {
            return splitPlainWord();
        } else {
            const SplitPlace<Unit> place = splitPlace<MaxWordsLength, HyphenCut>(m_pos, m_end);
            m_hyphenated = place.hyphenated;
            int units = int(std::copy(m_pos, place.cut, m_cell.data()) - m_cell.data());
            m_pos = place.cut;
            if (m_hyphenated)
                m_cell[units++] = Unit('-');
            m_cell[units++] = Unit(' ');
            return view(units);
        }
    }

private:
    // Out of the way of the cells that need no new block, about two in three.
    Q_NEVER_INLINE void moveToBlock(qsizetype block)
    {
        if (m_ring && m_ring->holds(block + 1)) {
            m_blocks[0] = m_ring->at(block);
            m_blocks[1] = m_ring->at(block + 1);
        } else {
            m_blocks[0] =
                block == m_block + 1 ? m_blocks[1] : classifyBlock(m_begin + block * BlockUnits);
            m_blocks[1] = classifyBlock(m_begin + (block + 1) * BlockUnits);
        }
        m_block = block;
    }

    // The 64 units from `p` as bits, or false when they reach into the text's last, partial
    // block. Each block of the text is classified once, as the read position comes to it.
    bool window(const Unit *p, BlockBits &bits)
    {
        const quint64 offset = quint64(p - m_begin);
        // Past the text's last whole blocks, or near where a chapter begins a cell.
        if (qsizetype(offset) >= m_fastEnd)
            return false;
        const qsizetype block = qsizetype(offset / BlockUnits);
        if (block != m_block)
            moveToBlock(block);
        const int shift = int(offset % BlockUnits);
        // Shifting by 64 is undefined; two shifts make 0 of it without a branch.
        const auto join = [shift](quint64 first, quint64 second) {
            return first >> shift | (second << 1) << (BlockUnits - 1 - shift);
        };
        bits.gaps = join(m_blocks[0].gaps, m_blocks[1].gaps);
        bits.spaces = join(m_blocks[0].spaces, m_blocks[1].spaces);
        if constexpr (sizeof(Unit) > 1) {
            bits.careful = (m_blocks[0].careful | m_blocks[1].careful) == 0
                               ? 0
                               : join(m_blocks[0].careful, m_blocks[1].careful);
        }
        return true;
    }

    // A cell of prose, found from the next 64 code units alone: at a word, with no surrogate
    // and nothing that may be wide in reach, and the white space after the cell's last word
    // ending in reach. Each run of white space between its words becomes one space; where
    // there is none but single spaces, the cell is a slice of the text. A plain overlong word
    // is split right here. Returns an empty view when anything else is in reach, for the
    // general loop of fillCell().
    Q_ALWAYS_INLINE View takeWordsOfBlock()
    {
        BlockBits bits;
        if (!window(m_pos, bits) || (bits.gaps & 1) != 0)
            return {};
        // A gap right after another one adds nothing to the cell.
        const quint64 repeated = bits.gaps & bits.gaps << 1;
        // The unit that would be the cell's 25th, counting no repeated gap. (A loop over the
        // few repeated gaps, since the plain x86-64 has no instruction to count bits.)
        int last = MaxWordsLength;
        for (quint64 rest = repeated; rest != 0 && std::countr_zero(rest) <= last; rest &= rest - 1)
            ++last;
        if (last >= BlockUnits - 1)
            return {};
        if ((bits.careful & lowBits64(last + 1)) != 0)
            return {};
        // Words that end before it, with the gap that ends them, fit; the next one does not.
        const quint64 wordEnds = ~bits.gaps & bits.gaps >> 1 & lowBits64(last);
        if (wordEnds == 0) {
            // Split by splitOverlongWord(), which the row loop calls for an empty cell.
            m_plainOverlong = true;
            return {};
        }
        const int lastUnit = std::bit_width(wordEnds) - 1;
        const quint64 wordsAfter = ~bits.gaps & ~lowBits64(lastUnit + 1);
        if (wordsAfter == 0)
            return {};
        const Unit *const start = m_pos;
        m_pos = start + std::countr_zero(wordsAfter);
        // The last word with the gap after it, which becomes the cell's final space.
        const int units = lastUnit + 2;
        const quint64 changed = (repeated | (bits.gaps & ~bits.spaces)) & lowBits64(units);
        if (changed == 0)
            return cellView(start, units);

        Unit *const cell = m_cell.data();
        int length = 0;
        // Copies units [from, to) of the window behind what the cell holds; a fixed-size copy
        // compiles to a few moves, and what it copies past `to` is overwritten or never shown.
        const auto copy = [&](int from, int to) __attribute__((always_inline))
        {
            // A run longer than the fixed copy comes only in cells wider than the design's.
            if ((Cell <= ClassifiedUnits || to - from <= ClassifiedUnits) &&
                m_end - (start + from) >= ClassifiedUnits)
                std::copy_n(start + from, ClassifiedUnits, cell + length);
            else
                std::copy(start + from, start + to, cell + length);
            length += to - from;
        };
        int from = 0;
        for (quint64 skip = repeated & lowBits64(units); skip != 0;) {
            const int to = std::countr_zero(skip);
            copy(from, to);
            from = to + std::countr_one(skip >> to);
            skip &= ~lowBits64(from);
        }
        copy(from, units);
        blankGaps(cell, length);
        return view(length);
    }

    // Turns each tab and line break of the cell into a space.
    static void blankGaps(Unit *cell, int length)
    {
#if QUICKLEAF_SSE2
        Q_UNUSED(length);
        // Whole vectors over the longest cell this path makes, which the buffer has room for.
        constexpr int Reach = Cell <= 32 ? 32 : 48;
        const simd::Vector space = simd::splat(Unit(' '));
        for (int k = 0; k < Reach / int(16 / sizeof(Unit)); ++k) {
            Unit *at = cell + k * int(16 / sizeof(Unit));
            const simd::Vector units = simd::load(at);
            const simd::Vector breaks = simd::lineBreaks<Unit>(units);
            simd::store(at, simd::clearWhere(breaks, units) | (breaks & space));
        }
#else
        for (int i = 0; i < length; ++i) {
            if (isGap(cell[i]))
                cell[i] = Unit(' ');
        }
#endif
    }

    struct Appended
    {
        int units = 0; // also code points
        bool cellFull = false;
    };

    // Appends to the cell at `units`, in one copy, the words at the read position that stand
    // with single spaces between them and fit into `room`, each with its space. Says how much
    // it appended, nothing when no such word is in reach, and whether the next word is then
    // known not to fit.
    Appended appendPlainWords(int room, int units)
    {
        if (m_stop - m_pos < ClassifiedUnits)
            return {};
        const UnitClasses classes = classify(m_pos, m_end - m_pos);
        // The run ends at a tab or line break, at the first of two gaps in a row (either may
        // still end the word before it), or before a surrogate or what may be wide.
        const quint32 gaps = classes.spaces | classes.breaks;
        const quint32 stops = classes.breaks | (gaps & (gaps >> 1)) | classes.careful;
        const int limit = std::min(stops != 0 ? std::countr_zero(stops) : 32, room);
        // A word fits when the unit that ends it is at `room` or before.
        const quint32 ends = gaps & lowBits(limit + 1);
        if (ends == 0)
            return {};
        const int end = std::bit_width(ends) - 1;
        // A fixed-size copy compiles to a few moves; what lies past `end` is overwritten or
        // never shown.
        std::copy_n(m_pos, ClassifiedUnits, m_cell.data() + units);
        m_cell[units + end] = Unit(' ');
        m_pos += end + 1;
        const bool wordFollows = (gaps >> (end + 1) & 1) == 0;
        return {end + 1, limit == room && wordFollows};
    }

    // splitOverlongWord() for a word whose first CellLength code units are neither
    // surrogates nor controls nor wide, so that each is a code point and a position.
    Q_ALWAYS_INLINE View splitPlainWord()
    {
        int length = MaxWordsLength;
        while (length > 0 && !isBreak(m_pos[length - 1]))
            --length;
        m_hyphenated = length == 0;
        if (m_hyphenated)
            length = HyphenCut;
        std::copy_n(m_pos, length, m_cell.data());
        m_pos += length;
        if (m_hyphenated)
            m_cell[length++] = Unit('-');
        m_cell[length++] = Unit(' ');
        return view(length);
    }

    // The length in code units of the word at the read position, with the positions it takes
    // in `width`, or -1 when it takes more than `room` (> 0). Looks at no more than room + 1
    // code points, so a text without spaces costs O(1) per cell.
    qsizetype measureWord(int room, int &width) const
    {
        const Unit *const p = m_pos;
        const Unit *const stop = m_end - p > room ? p + room : m_end;
        const Unit *q = p;
        bool careful = false;
        for (;;) {
            // Letters of most scripts lie between the space and the first wide characters.
            while (q != stop && *q > u' ' && *q < FirstWide)
                ++q;
            if (q == stop || isGap(*q))
                break;
            careful = careful || mayBeWide(*q);
            ++q;
        }
        const bool wordEnds = q == m_end || isGap(*q);
        if (!careful) {
            // One code unit per code point, each taking one position.
            width = int(q - p);
            return wordEnds ? q - p : -1;
        }
        int taken = 0;
        q = p;
        while (q != m_end && !isGap(*q)) {
            char32_t code = *q++;
            if (QChar::isHighSurrogate(code) && q != m_end && QChar::isLowSurrogate(*q))
                code = QChar::surrogateToUcs4(char16_t(code), *q++);
            taken += charWidth(code);
            if (taken > room)
                return -1;
        }
        width = taken;
        return q - p;
    }

    View view(int units) const
    {
        return cellView(m_cell.data(), units);
    }

    // Moves on to the first cell start after the read position.
    void nextCellStart()
    {
        while (m_starts != m_startsEnd && *m_starts <= taken())
            ++m_starts;
        const qsizetype size = m_end - m_begin;
        const qsizetype stop = m_starts != m_startsEnd ? std::min(*m_starts, size) : size;
        m_stop = m_begin + stop;
        // The block path looks at no more than a block from where it stands.
        m_fastEnd = std::min((m_wholeBlocks - 1) * BlockUnits, stop - BlockUnits);
    }

    const Unit *const m_begin;
    const Unit *m_pos;
    const Unit *const m_end;
    const qsizetype m_wholeBlocks;
    // The classified block that the read position is in, and the one after it: in the ring,
    // or classified here.
    qsizetype m_block = -2;
    BlockBits m_blocks[2];
    const BlockRing *m_ring = nullptr;
    // The next cell start (m_end when none), and where the block path stops short of it.
    const Unit *m_stop;
    qsizetype m_fastEnd;
    const qsizetype *m_starts = nullptr;
    const qsizetype *m_startsEnd = nullptr;
    // The word at the read position is a plain one too long for a cell, found by the block path.
    bool m_plainOverlong = false;
    bool m_hyphenated = false;
    // Room for a full cell of surrogate pairs, and for appendPlainWords() copying a whole
    // classified stretch behind the longest cell text that leaves room for a word.
    std::array<Unit, 2 * (Cell - 2) + ClassifiedUnits> m_cell{};
};

} // namespace reading::cells
