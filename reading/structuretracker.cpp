#include "reading/structuretracker.h"

#include "platform/simd.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace reading {

namespace {

// How far a heading's line with the blank line after it may reach back: a heading, its
// indent and some white space.
constexpr qsizetype HeadingReach = 4 * LongestHeading;

template <typename Unit> bool isGap(Unit c)
{
    return c <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

constexpr quint64 lowBits(int count)
{
    return count >= 64 ? ~quint64(0) : (quint64(1) << count) - 1;
}

// A chapter's name is no sentence: "Down the Rabbit-Hole", not "It was a dark night."
bool endsSentence(QStringView line)
{
    while (!line.isEmpty() &&
           (line.back() == u'"' || line.back() == u'\'' || line.back() == u'\u201D' ||
            line.back() == u'\u2019' || line.back() == u')'))
        line.chop(1);
    return !line.isEmpty() && QStringView(u".,;:!?").contains(line.back());
}

// A name on a line of its own after a chapter's number joins its title: "CHAPTER I. Loomings".
QString withName(const QString &title, const QString &name)
{
    if (!title.isEmpty() && title.back().isPunct())
        return title + u' ' + name;
    return title + QStringLiteral(". ") + name;
}

void appendUnits(QString &text, const uchar *units, qsizetype count)
{
    text += QLatin1StringView(reinterpret_cast<const char *>(units), count);
}

void appendUnits(QString &text, const char16_t *units, qsizetype count)
{
    text.append(reinterpret_cast<const QChar *>(units), count);
}

} // namespace

StructureTracker::StructureTracker(ParagraphBreak breaks, bool headings)
    : m_breaks(breaks), m_headings(headings)
{}

void StructureTracker::addChapters(const QList<ChapterMark> &marks)
{
    m_sourceChapters.insert(m_sourceChapters.end(), marks.cbegin(), marks.cend());
}

void StructureTracker::scan(const char16_t *units, qsizetype count)
{
    scanUnits(units, count);
}

void StructureTracker::scan(const uchar *units, qsizetype count)
{
    scanUnits(units, count);
}

namespace {

// Bit i for each line feed among the 64 units at `p`.
template <typename Unit> quint64 lineFeedBits(const Unit *p)
{
    quint64 bits = 0;
#if QUICKLEAF_SSE2
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        simd::Vector bytes;
        if constexpr (sizeof(Unit) == 1)
            bytes = simd::load(p + 16 * k);
        else // narrowed with saturation, a unit above 255 becomes 255, which is no line feed
            bytes = simd::narrow(simd::load(p + 16 * k), simd::load(p + 16 * k + 8));
        bits |= quint64(simd::byteBits(simd::equal(bytes, uchar('\n')))) << 16 * k;
    }
#else
    for (int k = 0; k < 64; ++k)
        bits |= quint64(p[k] == '\n') << k;
#endif
    return bits;
}

// The line feeds that have another within BlankLineReach units after them.
constexpr int BlankLineReach = 32;
constexpr quint64 closeToNext(quint64 lineFeeds)
{
    quint64 after = lineFeeds >> 1;
    after |= after >> 1;
    after |= after >> 2;
    after |= after >> 4;
    after |= after >> 8;
    after |= after >> 16;
    return lineFeeds & after;
}

} // namespace

template <typename Unit> void StructureTracker::scanUnits(const Unit *units, qsizetype count)
{
    if (!m_sourceChapters.empty())
        placeChapters(units, count);
    m_units = units;
    m_wideUnits = sizeof(Unit) == 2;
    qsizetype i = 0;
    if (m_breaks == ParagraphBreak::BlankLine) {
        // Only a line feed close to the one before may end a blank line: in prose, next to
        // none. The test for it takes no branch that prose would make hard to foresee.
        qint64 last = m_lastLineFeed;
        for (; count - i >= 64; i += 64) {
            const quint64 lineFeeds = lineFeedBits(units + i);
            if (lineFeeds == 0)
                continue;
            const qint64 base = m_scanned + i;
            const qint64 first = base + std::countr_zero(lineFeeds);
            if (Q_UNLIKELY((closeToNext(lineFeeds) != 0) | (first - last <= BlankLineReach))) {
                m_lastLineFeed = last;
                lineFeedsAt(base, lineFeeds);
            }
            last = base + 63 - std::countl_zero(lineFeeds);
        }
        m_lastLineFeed = last;
    }
    for (; count - i >= 64; i += 64) {
        if (const quint64 lineFeeds = lineFeedBits(units + i); lineFeeds != 0)
            lineFeedsAt(m_scanned + i, lineFeeds);
    }
    if (i < count) {
        quint64 lineFeeds = 0;
        for (int k = 0; i + k < count; ++k)
            lineFeeds |= quint64(units[i + k] == '\n') << k;
        if (lineFeeds != 0)
            lineFeedsAt(m_scanned + i, lineFeeds);
    }
    // Only the last HeadingReach units are ever looked at again.
    if (count >= HeadingReach) {
        m_recent.clear();
        appendUnits(m_recent, units + count - HeadingReach, HeadingReach);
    } else {
        appendUnits(m_recent, units, count);
        if (m_recent.size() > HeadingReach)
            m_recent.remove(0, m_recent.size() - HeadingReach);
    }
    m_recentStart = m_scanned + count - m_recent.size();
    m_units = nullptr;
    m_scanned += count;
}

// Only a line feed close to the one before can end a blank line: most lines are text, and a
// blank one holds little white space. The few found close are looked at unit by unit.
Q_ALWAYS_INLINE void StructureTracker::lineFeedsAt(qint64 base, quint64 lineFeeds)
{
    if (m_breaks == ParagraphBreak::LineBreak) {
        for (; lineFeeds != 0; lineFeeds &= lineFeeds - 1) {
            const qint64 text = lastTextBefore(base + std::countr_zero(lineFeeds));
            if (text > m_lastPause)
                paragraphEnds(text);
        }
        return;
    }
    const qint64 first = base + std::countr_zero(lineFeeds);
    if (first - m_lastLineFeed <= BlankLineReach && m_lastLineFeed >= 0)
        lineFeedPair(m_lastLineFeed, first);
    for (quint64 close = closeToNext(lineFeeds); close != 0; close &= close - 1) {
        const int at = std::countr_zero(close);
        lineFeedPair(base + at, base + std::countr_zero(lineFeeds & ~lowBits(at + 1)));
    }
    m_lastLineFeed = base + 63 - std::countl_zero(lineFeeds);
}

void StructureTracker::lineFeedPair(qint64 from, qint64 to)
{
    for (qint64 at = from + 1; at < to; ++at) {
        if (unitAt(at) > u' ')
            return;
    }
    blankLineEnds(to, lastTextBefore(from));
}

char16_t StructureTracker::unitAt(qint64 offset) const
{
    if (offset >= m_scanned) {
        const qsizetype at = qsizetype(offset - m_scanned);
        return m_wideUnits ? static_cast<const char16_t *>(m_units)[at]
                           : static_cast<const uchar *>(m_units)[at];
    }
    return offset >= m_recentStart ? m_recent[offset - m_recentStart].unicode() : u' ';
}

qint64 StructureTracker::lastTextBefore(qint64 offset) const
{
    // Back over the white space at a line's end; a run longer than is kept is taken for the
    // end of the text before it, which is as good.
    const qint64 stop = m_units ? std::min(m_recentStart, m_scanned) : m_recentStart;
    for (qint64 at = offset - 1; at >= stop; --at) {
        if (unitAt(at) > u' ')
            return at;
    }
    return -1;
}

template <typename Unit> void StructureTracker::placeChapters(const Unit *units, qsizetype count)
{
    const qint64 end = m_scanned + count;
    while (!m_sourceChapters.empty() && m_sourceChapters.front().offset < end) {
        ChapterMark &mark = m_sourceChapters.front();
        qsizetype i = qsizetype(std::max(mark.offset, m_scanned) - m_scanned);
        while (i < count && isGap(units[i]))
            ++i;
        if (i == count) {
            mark.offset = end; // its text begins in what comes next
            return;
        }
        Mark chapter{m_scanned + i, -1, std::move(mark.title)};
        m_sourceChapters.pop_front();
        emitMark(Kind::Chapter, std::move(chapter));
    }
}

void StructureTracker::blankLineEnds(qint64 lineFeed, qint64 textBefore)
{
    if (textBefore > m_lastPause)
        paragraphEnds(textBefore);
    if (m_headings && textBefore > m_blankEnd && lineFeed - m_blankEnd <= HeadingReach) {
        // The text since the blank line before: a heading when it is one line.
        std::array<char16_t, HeadingReach> room;
        qsizetype size = 0;
        for (qint64 at = m_blankEnd + 1; at < lineFeed; ++at)
            room[size_t(size++)] = unitAt(at);
        const QStringView between(room.data(), size);
        qsizetype first = 0;
        while (first < between.size() && between[first] <= u' ')
            ++first;
        qsizetype end = between.indexOf(u'\n', first);
        if (end < 0)
            end = between.size();
        const QStringView after = between.sliced(end);
        if (std::all_of(after.begin(), after.end(), [](QChar c) { return c <= u' '; }))
            lineHeads(m_blankEnd + 1 + first, textBefore, between.sliced(first, end - first));
    }
    m_textBeforeBlank = textBefore;
    m_blankEnd = lineFeed;
}

void StructureTracker::lineHeads(qint64 first, qint64 last, QStringView line)
{
    // No text since the last heading's line: this one names it, or it headed nothing.
    const bool nothingSince = m_textBeforeBlank == m_headingLast;
    std::optional<Heading> heading = chapterHeading(line);
    if (m_awaitingName && nothingSince && (!heading || heading->named)) {
        const QString name = heading ? heading->title : line.toString().simplified();
        if (heading || (name.size() <= LongestHeading && !endsSentence(name))) {
            QString &title =
                !m_chapters.empty() ? m_chapters.back().title : m_structure.chapters.last().title;
            title = withName(title, name);
            m_awaitingName = false;
            m_headingLast = last;
            return;
        }
    }
    if (!heading)
        return;
    // As in a table of contents.
    if (nothingSince) {
        if (!m_chapters.empty())
            m_chapters.pop_back();
        else if (!m_structure.chapters.isEmpty())
            m_structure.chapters.removeLast();
    }
    m_awaitingName = !heading->named;
    m_headingLast = last;
    emitMark(Kind::Chapter, {first, -1, std::move(heading->title)});
}

void StructureTracker::paragraphEnds(qint64 offset)
{
    m_lastPause = offset;
    emitMark(Kind::Pause, {offset, -1, {}});
}

void StructureTracker::emitMark(Kind kind, Mark &&mark)
{
    // Text a cell already took: the builder went on before the blank line after it ended,
    // which only more white space than it looks ahead lets it do.
    if (mark.offset < m_lastCellEnd)
        mark.cell = m_lastCell;
    std::deque<Mark> &waiting = kind == Kind::Chapter ? m_chapters : m_pauses;
    if (mark.cell < 0 || !waiting.empty()) {
        waiting.push_back(std::move(mark));
        updateWatch();
        return;
    }
    record(kind, std::move(mark));
}

void StructureTracker::record(Kind kind, Mark &&mark)
{
    if (kind == Kind::Chapter)
        m_structure.chapters.append({std::move(mark.title), qint32(mark.cell / 2)});
    else if (m_structure.pauses.isEmpty() || m_structure.pauses.last() < mark.cell)
        m_structure.pauses.append(mark.cell);
}

void StructureTracker::endOfText()
{
    // The text's end ends its last line, and stands for a blank line after it.
    const qint64 lastText = lastTextBefore(m_scanned);
    if (m_breaks == ParagraphBreak::LineBreak) {
        if (lastText > m_lastPause)
            paragraphEnds(lastText);
    } else if (lastText > m_blankEnd) {
        blankLineEnds(m_scanned, lastText);
    }
    m_sourceChapters.clear();
    updateWatch();
}

void StructureTracker::cellTaken(qint64 cell, qint64 end)
{
    m_lastCell = cell;
    m_lastCellEnd = end;
    for (std::deque<Mark> *waiting : {&m_chapters, &m_pauses}) {
        const Kind kind = waiting == &m_chapters ? Kind::Chapter : Kind::Pause;
        while (!waiting->empty() && waiting->front().offset < end) {
            Mark mark = std::move(waiting->front());
            waiting->pop_front();
            if (mark.cell < 0)
                mark.cell = cell;
            record(kind, std::move(mark));
        }
    }
    updateWatch();
}

void StructureTracker::updateWatch()
{
    qint64 watch = std::numeric_limits<qint64>::max();
    if (!m_chapters.empty())
        watch = std::min(watch, m_chapters.front().offset);
    if (!m_pauses.empty())
        watch = std::min(watch, m_pauses.front().offset);
    m_watch = watch;
}

BookStructure StructureTracker::take()
{
    m_chapters.clear();
    m_pauses.clear();
    updateWatch();
    return std::exchange(m_structure, {});
}

} // namespace reading
