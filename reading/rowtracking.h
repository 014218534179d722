#pragma once

// What the row builder tells a StructureTracker as it lays a text out: where each cell ends and
// which end in a piece of a split word, with the blocks of the text classified ahead for both.
// Only reading/rowbuilder.cpp includes it, so that the row loop's calls are inlined.

#include "reading/cellbuilder.h"
#include "reading/structuretracker.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace reading::cells {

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
            qsizetype unit = m_offsets.toBuffer(start);
            if (unit >= size)
                break;
            // A chapter that begins inside a word begins with the word.
            while (unit > 0 && !isGap(units[unit - 1]) && !isGap(units[unit]))
                --unit;
            m_cellStarts.push_back(unit);
        }
    }

    const BlockRing *ring() const { return &m_ring; }
    // Where the chapters that begin a cell begin in the units, from the read position on.
    const std::vector<qsizetype> &cellStarts() const { return m_cellStarts; }

    void cellSplit(qint64 cell, bool hyphenated)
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

} // namespace reading::cells
