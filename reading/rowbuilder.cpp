#include "reading/rowbuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/simd.h"
#include "reading/charwidth.h"
#include "reading/structuretracker.h"
#include "reading/unitclasses.h"

namespace reading {

namespace {

using namespace scan;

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
template <typename Unit, int Cell = CellLength> class Builder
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
    // What a split keeps whole when it can: runs of one of these.
    enum class Run : quint8 { None, Latin, Katakana };

    static Run runOf(char32_t code, int positions)
    {
        if (positions != WideWidth) {
            // Letters of the Latin script (Basic Latin, Latin-1, Extended-A and -B, Additional)
            // and digits.
            const bool latin = (code >= u'0' && code <= u'9') || ((code | 0x20) >= u'a' && (code | 0x20) <= u'z') ||
                               (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) ||
                               (code >= 0x1E00 && code <= 0x1EFF);
            return latin ? Run::Latin : Run::None;
        }
        if ((code >= 0x30A1 && code <= 0x30FA) || (code >= 0x30FC && code <= 0x30FF) ||
            (code >= 0x31F0 && code <= 0x31FF) || (code >= 0x3099 && code <= 0x309C))
            return Run::Katakana;
        return Run::None;
    }

    // The scripts of East Asia and their punctuation, not the emoji that are wide too.
    static bool isEastAsian(char32_t code)
    {
        return (code >= 0x1100 && code <= 0x11FF) || (code >= 0x2E80 && code <= 0xA4CF) ||
               (code >= 0xAC00 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
               (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFFEF) ||
               (code >= 0x20000 && code <= 0x3FFFF);
    }

    // splitOverlongWord() for a word of UTF-16 that may hold anything.
    View splitWord()
    {
        if constexpr (sizeof(Unit) == 1)
            return splitPlainWord();
        // The places the word may be split before, within the first MaxWordsLength positions.
        struct Cut
        {
            const Unit *at;
            bool clean; // keeping East Asian punctuation where it belongs
            int run;    // the run it is inside of, or -1
        };
        std::array<Cut, Cell> cuts;
        int cutCount = 0;
        // The runs the cuts are inside of, with where each began, in positions, and its width
        // once it ended (or -1).
        struct RunSpan
        {
            int from = 0;
            int width = -1;
        };
        std::array<RunSpan, Cell> runs;
        int runCount = 0;
        bool eastAsian = false;

        const Unit *p = m_pos;
        const Unit *atHyphenCut = nullptr;
        int width = 0;
        char32_t previous = 0;
        Run previousRun = Run::None;
        int runFrom = 0; // where the run `previousRun` began
        int openRun = -1; // the index in `runs` of the run under way, once a cut is inside it
        for (int count = 1; p != m_end; ++count) {
            const Unit *const at = p;
            char32_t code = *p++;
            if (QChar::isHighSurrogate(code) && p != m_end && QChar::isLowSurrogate(*p))
                code = QChar::surrogateToUcs4(char16_t(code), *p++);
            const int positions = charWidth(code);
            const Run run = runOf(code, positions);
            eastAsian = eastAsian || (positions == WideWidth && isEastAsian(code));
            if (at != m_pos && run != previousRun) {
                if (openRun >= 0)
                    runs[size_t(openRun)].width = width - runs[size_t(openRun)].from;
                openRun = -1;
                runFrom = width;
            }
            // The word may be split before this character?
            if (at != m_pos && (isBreak(previous) || positions == WideWidth)) {
                int inside = -1;
                if (run != Run::None && run == previousRun) {
                    if (openRun < 0) {
                        runs[size_t(runCount)] = {runFrom, -1};
                        openRun = runCount++;
                    }
                    inside = openRun;
                }
                cuts[size_t(cutCount++)] = {
                    at, !staysWithPrevious(code) && !staysWithNext(previous), inside};
            }
            width += positions;
            if (width > MaxWordsLength)
                break;
            previous = code;
            previousRun = run;
            if (count == HyphenCut)
                atHyphenCut = p;
        }
        // The run the last cuts are inside of may go on past the cell.
        if (openRun >= 0) {
            RunSpan &last = runs[size_t(openRun)];
            int runWidth = width - last.from;
            for (const Unit *q = p; q != m_end && runWidth <= MaxWordsLength;) {
                char32_t code = *q++;
                if (QChar::isHighSurrogate(code) && q != m_end && QChar::isLowSurrogate(*q))
                    code = QChar::surrogateToUcs4(char16_t(code), *q++);
                const int positions = charWidth(code);
                if (isGap(code) || runOf(code, positions) != previousRun)
                    break;
                runWidth += positions;
            }
            last.width = runWidth;
        }
        // Inside a run that fits a cell, in East Asian text: rather not.
        const auto keepsRun = [&](const Cut &cut) {
            return !eastAsian || cut.run < 0 || runs[size_t(cut.run)].width > MaxWordsLength;
        };
        const Unit *cut = nullptr;
        for (int tier = 0; tier < 4 && !cut; ++tier) {
            for (int i = cutCount; i-- > 0;) {
                const bool wantRun = tier < 2;
                const bool wantClean = tier % 2 == 0;
                if ((!wantRun || keepsRun(cuts[size_t(i)])) &&
                    (!wantClean || cuts[size_t(i)].clean)) {
                    cut = cuts[size_t(i)].at;
                    break;
                }
            }
        }
        m_hyphenated = !cut;
        if (m_hyphenated)
            cut = atHyphenCut;
        int units = int(std::copy(m_pos, cut, m_cell.data()) - m_cell.data());
        m_pos = cut;
        if (m_hyphenated)
            m_cell[units++] = Unit('-');
        m_cell[units++] = Unit(' ');
        return view(units);
    }

public:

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

// Where the row loop stands between cells.
struct RowLoop
{
    qint32 row = 0;
    bool leftFlag = false;
    bool inColumn1 = false;
};

void appendRow(RowSink &sink, QStringView column0)
{
    sink.appendRow(column0);
}

void appendRow(RowSink &sink, QLatin1StringView column0)
{
    sink.appendLatin1Row(column0);
}

void setColumn1(RowSink &sink, qint32 row, QStringView column1)
{
    sink.setColumn1(row, column1);
}

void setColumn1(RowSink &sink, qint32 row, QLatin1StringView column1)
{
    sink.setLatin1Column1(row, column1);
}

// Runs the row loop from where `loop` stands for as long as `mayFill()` allows a next cell.
// `progress` is called at each row head, before that question.
// What the row loop tells of each cell besides the sink: nothing, or where it ends to a
// StructureTracker. The loop asks only once a cell's end passes the threshold it was given,
// and takes the next threshold.
struct NoTracking
{
    static constexpr qsizetype threshold() { return std::numeric_limits<qsizetype>::max(); }
    qsizetype afterCell(qint64, qsizetype) { return threshold(); }
    void cellSplit(qint64, bool) {}
};

// Code units of the buffer as offsets into the text as a whole: the units of the rest kept
// from the pieces before (white space shrunk) each have theirs, those appended since follow on.
struct TextOffsets
{
    std::vector<qint64> rest;
    qint64 appended = 0; // the offset of the first unit after the rest

    qint64 toText(qsizetype unit) const
    {
        const auto kept = qsizetype(rest.size());
        return unit < kept ? rest[size_t(unit)] : appended + (unit - kept);
    }
    // The first unit at or after `offset`.
    qsizetype toBuffer(qint64 offset) const
    {
        const auto kept = qsizetype(rest.size());
        if (offset >= appended)
            return offset == std::numeric_limits<qint64>::max()
                       ? std::numeric_limits<qsizetype>::max()
                       : kept + qsizetype(offset - appended);
        return qsizetype(std::lower_bound(rest.cbegin(), rest.cend(), offset) - rest.cbegin());
    }
};

// Classifies the blocks of the text ahead of the builder, which takes them from its ring, and
// hands each to the tracker as it goes: the tracker's scan costs little more than the bits.
template <typename Unit> class Tracking
{
public:
    // The tracker has seen this far ahead of the builder, so that a heading is known before the
    // cell that takes it: a heading's line with the blank line after it is shorter than this.
    static constexpr qsizetype Ahead = 1024;
    // Blocks classified at a time beyond that.
    static constexpr qsizetype Step = 32;
    static_assert(Ahead / BlockUnits + Step + 2 <= BlockRing::Size);

    // `units` of `size`, of which the tracker has seen the first `seen`: those kept from the
    // pieces before.
    Tracking(StructureTracker &tracker, const TextOffsets &offsets, const Unit *units,
             qsizetype size, qsizetype seen, bool textEnds)
        : m_tracker(tracker), m_offsets(offsets), m_units(units), m_size(size), m_seen(seen),
          m_wholeBlocks(size / BlockUnits), m_textEnds(textEnds)
    {
        m_tracker.beginUnits(units + seen, size - seen);
        classifyTo(0);
        std::vector<qint64> starts;
        m_tracker.cellStarts(m_offsets.toText(0), starts);
        for (const qint64 start : starts) {
            const qsizetype unit = m_offsets.toBuffer(start);
            if (unit >= size)
                break;
            m_cellStarts.push_back(unit);
        }
    }

    const BlockRing *ring() const { return &m_ring; }
    // Where the chapters that begin a cell begin in the units, from the read position on.
    const std::vector<qsizetype> &cellStarts() const { return m_cellStarts; }

    Q_NEVER_INLINE void cellSplit(qint64 cell, bool hyphenated)
    {
        m_tracker.cellSplit(cell, hyphenated ? CellSplits::Hyphenated : CellSplits::Joined);
    }

    // The first cell end that has something to settle: a mark it may hold, or text to classify
    // ahead of it.
    qsizetype threshold() const
    {
        const qsizetype classifyFrom = m_allSeen ? std::numeric_limits<qsizetype>::max()
                                                 : m_ring.classified * BlockUnits - Ahead;
        return std::min(m_watch, classifyFrom);
    }
    Q_NEVER_INLINE qsizetype afterCell(qint64 cell, qsizetype taken)
    {
        settle(cell, taken);
        if (!m_allSeen && taken + Ahead > m_ring.classified * BlockUnits) {
            classifyTo(taken);
            // Text the cell took past what was seen, after a long run of white space.
            settle(cell, taken);
        }
        return threshold();
    }

    // The row loop is done: what is left of the text is seen, and what lay in the last cell,
    // `lastCell` (none when below 0), is placed there. The units may go after this.
    void finish(qint64 lastCell)
    {
        classifyTo(m_size);
        if (lastCell >= 0)
            m_tracker.cellTaken(lastCell, m_offsets.toText(m_size));
        m_tracker.endUnits();
    }

private:
    void settle(qint64 cell, qsizetype taken)
    {
        if (taken > m_watch) {
            m_tracker.cellTaken(cell, m_offsets.toText(taken));
            m_watch = m_offsets.toBuffer(m_tracker.watch());
        }
    }

    // Classifies the blocks to Ahead and a Step past `taken`, and the text's end when they
    // reach it.
    void classifyTo(qsizetype taken)
    {
        if (m_allSeen)
            return;
        const qsizetype to = std::min(m_wholeBlocks, (taken + Ahead) / BlockUnits + Step);
        while (m_ring.classified < to) {
            const qsizetype start = m_ring.classified * BlockUnits;
            BlockBits &bits = m_ring.next();
            bits = classifyBlock(m_units + start);
            if (start >= m_seen)
                m_tracker.block(bits.gaps, bits.lineFeeds);
            else if (start + BlockUnits > m_seen) // the block where the units seen end
                m_tracker.scanTo(m_offsets.toText(start + BlockUnits));
        }
        if (m_ring.classified == m_wholeBlocks) {
            if (m_size > m_seen)
                m_tracker.scanTo(m_offsets.toText(m_size));
            if (m_textEnds)
                m_tracker.endOfText();
            m_allSeen = true;
        }
        m_watch = m_offsets.toBuffer(m_tracker.watch());
    }

    StructureTracker &m_tracker;
    const TextOffsets &m_offsets;
    const Unit *const m_units;
    const qsizetype m_size;
    const qsizetype m_seen;
    const qsizetype m_wholeBlocks;
    const bool m_textEnds;
    bool m_allSeen = false;
    qsizetype m_watch = 0;
    BlockRing m_ring;
    std::vector<qsizetype> m_cellStarts;
};

template <typename Builder, typename MayFill, typename Hooks = NoTracking>
void fillRows(Builder &builder, RowSink &sink, RowLoop &loop, MayFill mayFill,
              const std::function<void(qint32)> &progress = {}, Hooks &&hooks = {})
{
    // Kept here, where the compiler keeps it in a register: one comparison a cell.
    qsizetype threshold = hooks.threshold();
    for (;;) {
        if (!loop.inColumn1) {
            if (progress && loop.row % ProgressEvery == 0)
                progress(loop.row);
            if (!mayFill())
                return;
            auto cell = builder.fillCell();
            if (cell.isEmpty()) {
                cell = builder.splitOverlongWord();
                hooks.cellSplit(2 * qint64(loop.row), builder.hyphenated());
            }
            loop.leftFlag = true;
            loop.inColumn1 = true;
            appendRow(sink, cell);
            if (Q_UNLIKELY(builder.taken() > threshold))
                threshold = hooks.afterCell(2 * qint64(loop.row), builder.taken());
        }
        if (!mayFill())
            return;
        auto cell = builder.fillCell();
        if (cell.isEmpty()) {
            cell = builder.splitOverlongWord();
            hooks.cellSplit(2 * qint64(loop.row) + 1, builder.hyphenated());
        }
        loop.leftFlag = false;
        loop.inColumn1 = false;
        setColumn1(sink, loop.row, cell);
        if (Q_UNLIKELY(builder.taken() > threshold))
            threshold = hooks.afterCell(2 * qint64(loop.row) + 1, builder.taken());
        ++loop.row;
    }
}

// A cell, with all it looks at to decide where it ends, spans fewer code units other than
// white space than this: 24 code points of words and 25 of the next word, each at most a
// surrogate pair, and the 32 units that classify() reads at once.
constexpr qsizetype SafeLookahead = 256;

// The offset in the text from which on it holds exactly SafeLookahead code units other than
// white space, or -1 when it holds fewer. A cell that starts at or before it ends, and
// decides where, before the end of the text, whatever text comes after.
template <typename Unit> qsizetype safeHorizon(const Unit *text, qsizetype size)
{
    qsizetype words = 0;
    for (qsizetype i = size; i-- > 0;) {
        if (!isGap(text[i]) && ++words == SafeLookahead)
            return i;
    }
    return -1;
}

// The code units of a buffer of UTF-16 or of one byte a character.
char16_t *unitsOf(QString &text)
{
    return reinterpret_cast<char16_t *>(text.data());
}

uchar *unitsOf(QByteArray &text)
{
    return reinterpret_cast<uchar *>(text.data());
}

// The rest starts where a cell would start: at the first character of the text or at a word.
// White space counts only as "some white space here": any run of it makes the same cells as
// a single space or, when it holds nothing but tabs, a single tab, the difference mattering
// only for a leading space in the first cell. Shrinking the runs keeps the rest small even
// in a text of nothing but white space.
template <typename Buffer> void keepRest(Buffer &text, qsizetype from, TextOffsets *offsets)
{
    std::vector<qint64> rest;
    const auto keep = [&](qsizetype unit) {
        if (offsets)
            rest.push_back(offsets->toText(unit));
    };
    const qint64 appended =
        offsets ? offsets->appended + text.size() - qsizetype(offsets->rest.size()) : 0;
    if (from >= text.size()) {
        text.truncate(0); // keeps the buffer for the next piece
        if (offsets)
            *offsets = {{}, appended};
        return;
    }
    auto *const data = unitsOf(text);
    const qsizetype size = text.size();
    qsizetype kept = 0;
    qsizetype i = from;
    while (i < size) {
        if (!isGap(data[i])) {
            keep(i);
            data[kept++] = data[i++];
            continue;
        }
        keep(i);
        bool tabsOnly = true;
        for (; i < size && isGap(data[i]); ++i)
            tabsOnly = tabsOnly && data[i] == '\t';
        data[kept++] = tabsOnly ? '\t' : ' ';
    }
    text.truncate(kept);
    if (offsets)
        *offsets = {std::move(rest), appended};
}

template <int Cell, typename Buffer>
void layOutPiece(Buffer &text, RowSink &sink, RowLoop &loop, StructureTracker *tracker,
                 TextOffsets &offsets)
{
    const auto *const units = unitsOf(text);
    const auto kept = qsizetype(offsets.rest.size());
    qsizetype taken = 0;
    if (const qsizetype horizon = safeHorizon(units, text.size()); horizon >= 0) {
        Builder<std::remove_cvref_t<decltype(*units)>, Cell> builder(units, text.size());
        const auto mayFill = [&builder, horizon] { return builder.taken() <= horizon; };
        if (tracker) {
            Tracking tracking(*tracker, offsets, units, text.size(), kept, false);
            builder.takeBlocksFrom(tracking.ring());
            builder.takeCellStarts(tracking.cellStarts());
            fillRows(builder, sink, loop, mayFill, {}, tracking);
            tracking.finish(-1);
        } else {
            fillRows(builder, sink, loop, mayFill);
        }
        taken = builder.taken();
    } else if (tracker && text.size() > kept) {
        tracker->scan(units + kept, text.size() - kept);
    }
    keepRest(text, taken, tracker ? &offsets : nullptr);
}

template <int Cell, typename Buffer>
RowBuildResult layOutLastPiece(Buffer &text, RowSink &sink, RowLoop &loop,
                               StructureTracker *tracker, TextOffsets &offsets)
{
    const auto *const units = unitsOf(text);
    Builder<std::remove_cvref_t<decltype(*units)>, Cell> builder(units, text.size());
    const auto mayFill = [&builder] { return !builder.atEnd(); };
    if (tracker) {
        Tracking tracking(*tracker, offsets, units, text.size(), qsizetype(offsets.rest.size()),
                          true);
        builder.takeBlocksFrom(tracking.ring());
        builder.takeCellStarts(tracking.cellStarts());
        fillRows(builder, sink, loop, mayFill, {}, tracking);
        tracking.finish(loop.inColumn1 ? 2 * qint64(loop.row) : 2 * qint64(loop.row) - 1);
    } else {
        fillRows(builder, sink, loop, mayFill);
    }
    text.clear();
    return {loop.row, loop.leftFlag};
}

} // namespace

bool isBreakCharacter(char32_t code)
{
    return isBreak(code);
}

void RowSink::appendLatin1Row(QLatin1StringView column0)
{
    appendRow(QString(column0));
}

void RowSink::setLatin1Column1(qint32 row, QLatin1StringView column1)
{
    setColumn1(row, QString(column1));
}

namespace {

// Calls `run` with the cell length as a constant: each length has a builder of its own.
template <typename Run> auto withCellLength(int cellLength, Run run)
{
    switch (cellLength) {
    case 17:
        return run(std::integral_constant<int, 17>());
    case 33:
        return run(std::integral_constant<int, 33>());
    case 41:
        return run(std::integral_constant<int, 41>());
    default:
        return run(std::integral_constant<int, CellLength>());
    }
}

template <int Cell>
RowBuildResult buildRowsOf(QStringView text, RowSink &sink,
                           const std::function<void(qint32)> &progress, StructureTracker *structure)
{
    Builder<char16_t, Cell> builder(text.utf16(), text.size());
    RowLoop loop;
    const auto mayFill = [&builder] { return !builder.atEnd(); };
    if (structure) {
        const TextOffsets offsets;
        Tracking tracking(*structure, offsets, text.utf16(), text.size(), 0, true);
        builder.takeBlocksFrom(tracking.ring());
        builder.takeCellStarts(tracking.cellStarts());
        fillRows(builder, sink, loop, mayFill, progress, tracking);
        tracking.finish(loop.inColumn1 ? 2 * qint64(loop.row) : 2 * qint64(loop.row) - 1);
    } else {
        fillRows(builder, sink, loop, mayFill, progress);
    }
    return {loop.row, loop.leftFlag};
}

} // namespace

RowBuildResult buildRows(QStringView text, RowSink &sink,
                         const std::function<void(qint32)> &progress, StructureTracker *structure,
                         int cellLength)
{
    return withCellLength(cellLength, [&](auto cell) {
        return buildRowsOf<decltype(cell)::value>(text, sink, progress, structure);
    });
}

struct RowStream::State
{
    RowLoop loop;
    StructureTracker *tracker = nullptr;
    TextOffsets offsets;
    int cellLength = CellLength;
};

RowStream::RowStream(RowSink &sink, StructureTracker *structure, int cellLength)
    : m_sink(sink), m_state(std::make_unique<State>())
{
    m_state->tracker = structure;
    m_state->cellLength = cellLength;
}

RowStream::~RowStream() = default;

void RowStream::layOut(QString &text)
{
    withCellLength(m_state->cellLength, [&](auto cell) {
        layOutPiece<decltype(cell)::value>(text, m_sink, m_state->loop, m_state->tracker,
                                           m_state->offsets);
    });
}

void RowStream::layOut(QByteArray &latin1)
{
    withCellLength(m_state->cellLength, [&](auto cell) {
        layOutPiece<decltype(cell)::value>(latin1, m_sink, m_state->loop, m_state->tracker,
                                           m_state->offsets);
    });
}

RowBuildResult RowStream::finish(QString &text)
{
    return withCellLength(m_state->cellLength, [&](auto cell) {
        return layOutLastPiece<decltype(cell)::value>(text, m_sink, m_state->loop, m_state->tracker,
                                                      m_state->offsets);
    });
}

RowBuildResult RowStream::finish(QByteArray &latin1)
{
    return withCellLength(m_state->cellLength, [&](auto cell) {
        return layOutLastPiece<decltype(cell)::value>(latin1, m_sink, m_state->loop,
                                                      m_state->tracker, m_state->offsets);
    });
}

QList<std::pair<QString, QString>> layOutRows(QStringView text, int cellLength)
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
    buildRows(text, collector, {}, nullptr, cellLength);
    return std::move(collector.rows);
}

} // namespace reading
