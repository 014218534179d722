#include "reading/structuretracker.h"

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

template <typename Unit> bool isLineMark(Unit c)
{
    return c == '=' || c == '-' || c == '*' || c == '~' || c == '^' || c == '#';
}

// Whether the first or the second of `count` units' lines begins with what may underline a
// line or line it over: what underlinedHeading() needs to look further.
template <typename Unit> bool startsUnderlined(const Unit *units, qsizetype count)
{
    const auto marked = [units, count](qsizetype at) {
        while (at < count && (units[at] == ' ' || units[at] == '\t'))
            ++at;
        return at < count && isLineMark(units[at]);
    };
    if (marked(0))
        return true;
    const Unit *const lineFeed = std::find(units, units + count, Unit('\n'));
    return marked(lineFeed - units + 1);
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
    : m_breaks(breaks), m_everyLineFeed(breaks == ParagraphBreak::LineBreak ? ~quint64(0) : 0),
      m_headings(headings)
{
    if (m_headings)
        m_blockHeadAt = m_blankEnd + 1 + HeadingReach;
    updateNextEvent();
}

void StructureTracker::addChapters(const QList<ChapterMark> &marks)
{
    m_sourceChapters.insert(m_sourceChapters.end(), marks.cbegin(), marks.cend());
    if (!m_sourceChapters.empty())
        m_nextSourceChapter = m_sourceChapters.front().offset;
    updateNextEvent();
}

void StructureTracker::cellStarts(qint64 from, std::vector<qint64> &starts) const
{
    starts.clear();
    for (const Mark &mark : m_chapters) {
        if (mark.beginsCell && mark.offset >= from)
            starts.push_back(mark.offset);
    }
    for (const ChapterMark &mark : m_sourceChapters) {
        if (mark.beginsCell && mark.offset >= from)
            starts.push_back(mark.offset);
    }
}

void StructureTracker::updateNextEvent()
{
    m_nextEvent = std::min(m_nextSourceChapter, m_blockHeadAt);
}

void StructureTracker::beginUnits(const char16_t *units, qsizetype count)
{
    m_units = units;
    m_wideUnits = true;
    m_unitsStart = m_scanned;
    m_unitsEnd = m_scanned + count;
}

void StructureTracker::beginUnits(const uchar *units, qsizetype count)
{
    m_units = units;
    m_wideUnits = false;
    m_unitsStart = m_scanned;
    m_unitsEnd = m_scanned + count;
}

void StructureTracker::scan(const char16_t *units, qsizetype count)
{
    beginUnits(units, count);
    scanTo(m_unitsEnd);
    endUnits();
}

void StructureTracker::scan(const uchar *units, qsizetype count)
{
    beginUnits(units, count);
    scanTo(m_unitsEnd);
    endUnits();
}

void StructureTracker::scanTo(qint64 end)
{
    if (m_wideUnits)
        scanUnitsTo<char16_t>(end);
    else
        scanUnitsTo<uchar>(end);
}

template <typename Unit> void StructureTracker::scanUnitsTo(qint64 end)
{
    // What the row builder has not classified: a few units at a piece's edges, and the text
    // that is too short to lay out yet.
    const Unit *const units = static_cast<const Unit *>(m_units);
    while (m_scanned < end) {
        const int count = int(std::min<qint64>(64, end - m_scanned));
        const Unit *const p = units + (m_scanned - m_unitsStart);
        quint64 gaps = 0;
        quint64 lineFeeds = 0;
        for (int i = 0; i < count; ++i) {
            gaps |= quint64(isGap(p[i])) << i;
            lineFeeds |= quint64(p[i] == '\n') << i;
        }
        const quint64 found = lineEnds(gaps, lineFeeds, count);
        if (found != 0 || m_nextEvent < m_scanned + count)
            foundInBlock(found, count);
        m_scanned += count;
    }
}

void StructureTracker::endUnits()
{
    // Only the last HeadingReach units are ever looked at again.
    const qsizetype count = qsizetype(m_unitsEnd - m_unitsStart);
    const qsizetype keep = std::min(count, HeadingReach);
    if (m_wideUnits) {
        appendUnits(m_recent, static_cast<const char16_t *>(m_units) + count - keep, keep);
    } else {
        appendUnits(m_recent, static_cast<const uchar *>(m_units) + count - keep, keep);
    }
    if (m_recent.size() > HeadingReach)
        m_recent.remove(0, m_recent.size() - HeadingReach);
    m_recentStart = m_unitsEnd - m_recent.size();
    m_units = nullptr;
    m_unitsStart = m_unitsEnd;
}

// Only a line feed in the same run of white space as one before ends a blank line: most
// blocks have none, and pass by block() without a call.
void StructureTracker::foundInBlock(quint64 found, int count)
{
    const qint64 base = m_scanned;
    if (m_nextSourceChapter < base + count)
        placeChapters(base + count);
    for (; found != 0; found &= found - 1) {
        const qint64 lineFeed = base + std::countr_zero(found);
        if (m_blockHeadAt <= lineFeed)
            blockHeadScanned();
        if (m_breaks == ParagraphBreak::LineBreak) {
            const qint64 text = lastTextBefore(lineFeed);
            if (text > m_lastPause)
                paragraphEnds(text);
            continue;
        }
        // The line feed before it, with nothing but white space between; a longer run of
        // it is taken for the end of the text before it, as in lastTextBefore().
        const qint64 stop = std::max(m_recentStart, lineFeed - HeadingReach);
        qint64 before = lineFeed - 1;
        while (before >= stop && unitAt(before) != u'\n')
            --before;
        blankLineEnds(lineFeed, before >= stop ? lastTextBefore(before) : -1);
    }
    // Every unit before it scanned, and no blank line ending before it.
    if (m_blockHeadAt <= base + count)
        blockHeadScanned();
    updateNextEvent();
}

void StructureTracker::blockHeadScanned()
{
    m_blockHeadAt = std::numeric_limits<qint64>::max();
    const qint64 start = m_blankEnd + 1;
    // Most blocks are paragraphs: neither their first line nor their second begins with one of
    // = - * ~ ^ #, which an underline or an overline would. Looked at where the units lie.
    const qint64 reach = start + HeadingReach;
    if (start >= m_unitsStart && reach <= m_unitsEnd) {
        const bool marked =
            m_wideUnits
                ? startsUnderlined(static_cast<const char16_t *>(m_units) + (start - m_unitsStart),
                                   HeadingReach)
                : startsUnderlined(static_cast<const uchar *>(m_units) + (start - m_unitsStart),
                                   HeadingReach);
        if (!marked)
            return;
    }
    std::array<char16_t, HeadingReach> room;
    copyUnits(start, start + HeadingReach, room.data());
    if (const std::optional<UnderlinedHeading> underlined =
            underlinedHeading(QStringView(room.data(), HeadingReach), false)) {
        lineHeads(start + underlined->titleStart, start + underlined->end - 1, {},
                  underlined->heading);
    }
}

char16_t StructureTracker::unitAt(qint64 offset) const
{
    if (offset >= m_unitsStart) {
        const qsizetype at = qsizetype(offset - m_unitsStart);
        return m_wideUnits ? static_cast<const char16_t *>(m_units)[at]
                           : static_cast<const uchar *>(m_units)[at];
    }
    return offset >= m_recentStart ? m_recent[offset - m_recentStart].unicode() : u' ';
}

void StructureTracker::copyUnits(qint64 from, qint64 to, char16_t *out) const
{
    for (; from < to && from < m_unitsStart; ++from)
        *out++ = unitAt(from);
    if (from >= to)
        return;
    const qsizetype at = qsizetype(from - m_unitsStart);
    const qsizetype count = qsizetype(to - from);
    if (m_wideUnits) {
        std::copy_n(static_cast<const char16_t *>(m_units) + at, count, out);
    } else {
        std::copy_n(static_cast<const uchar *>(m_units) + at, count, out);
    }
}

qint64 StructureTracker::lastTextBefore(qint64 offset) const
{
    // Back over the white space at a line's end; a run longer than a heading reaches is taken
    // for the end of the text before it, which is as good, and the same however the text
    // came in pieces.
    const qint64 stop = std::max(m_recentStart, offset - HeadingReach);
    for (qint64 at = offset - 1; at >= stop; --at) {
        if (unitAt(at) > u' ')
            return at;
    }
    return -1;
}

void StructureTracker::placeChapters(qint64 end)
{
    while (!m_sourceChapters.empty() && m_sourceChapters.front().offset < end) {
        ChapterMark &mark = m_sourceChapters.front();
        qint64 at = std::max(mark.offset, m_scanned);
        while (at < m_unitsEnd && isGap(unitAt(at)))
            ++at;
        if (at == m_unitsEnd) {
            mark.offset = m_unitsEnd; // its text begins in what comes next
            break;
        }
        Mark chapter{at, -1, std::move(mark.title), mark.beginsCell};
        m_sourceChapters.pop_front();
        emitMark(std::move(chapter));
    }
    m_nextSourceChapter = m_sourceChapters.empty() ? std::numeric_limits<qint64>::max()
                                                   : m_sourceChapters.front().offset;
    updateNextEvent();
}

void StructureTracker::blankLineEnds(qint64 lineFeed, qint64 textBefore)
{
    if (textBefore > m_lastPause)
        paragraphEnds(textBefore);
    if (m_headings && textBefore > m_blankEnd && lineFeed - m_blankEnd <= HeadingReach) {
        // The text since the blank line before: a heading when it is one line.
        std::array<char16_t, HeadingReach> room;
        copyUnits(m_blankEnd + 1, lineFeed, room.data());
        const QStringView between(room.data(), qsizetype(lineFeed - m_blankEnd - 1));
        qsizetype first = 0;
        while (first < between.size() && between[first] <= u' ')
            ++first;
        qsizetype end = between.indexOf(u'\n', first);
        if (end < 0)
            end = between.size();
        const QStringView after = between.sliced(end);
        if (std::all_of(after.begin(), after.end(), [](QChar c) { return c <= u' '; })) {
            lineHeads(m_blankEnd + 1 + first, textBefore, between.sliced(first, end - first));
        } else if (const std::optional<UnderlinedHeading> underlined =
                       startsUnderlined(between.utf16(), between.size())
                           ? underlinedHeading(between, true)
                           : std::nullopt) {
            // Only the heading's lines since the blank line: it may be one of a list.
            const QStringView rest = between.sliced(underlined->end);
            const bool alone =
                std::all_of(rest.begin(), rest.end(), [](QChar c) { return c <= u' '; });
            lineHeads(m_blankEnd + 1 + underlined->titleStart,
                      alone ? textBefore : m_blankEnd + underlined->end, {}, underlined->heading);
        }
    }
    m_textBeforeBlank = textBefore;
    m_blankEnd = lineFeed;
    if (m_headings)
        m_blockHeadAt = m_blankEnd + 1 + HeadingReach;
}

void StructureTracker::lineHeads(qint64 first, qint64 last, QStringView line,
                                 std::optional<Heading> underlined)
{
    // No text since the last heading's line: this one names it, or it headed nothing.
    const bool nothingSince = m_textBeforeBlank == m_headingLast;
    std::optional<Heading> heading = underlined ? std::move(underlined) : chapterHeading(line);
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
    emitMark({first, -1, std::move(heading->title), false});
}

void StructureTracker::paragraphEnds(qint64 offset)
{
    m_lastPause = offset;
    // Text a cell already took: the builder went on before the blank line after it ended,
    // which only more white space than it looks ahead lets it do.
    const qint64 cell = offset < m_lastCellEnd ? m_lastCell : -1;
    if (m_pauseHead == m_pauses.size()) {
        if (cell >= 0) {
            recordPause(cell);
            return;
        }
        m_pauses.clear();
        m_pauseHead = 0;
        m_watch = std::min(m_watch, offset);
    }
    m_pauses.push_back({offset, cell});
}

void StructureTracker::emitMark(Mark &&mark)
{
    if (mark.offset < m_lastCellEnd)
        mark.cell = m_lastCell;
    if (mark.cell < 0 || !m_chapters.empty()) {
        m_chapters.push_back(std::move(mark));
        updateWatch();
        return;
    }
    recordChapter(std::move(mark));
}

void StructureTracker::recordChapter(Mark &&mark)
{
    m_structure.chapters.append(
        {std::move(mark.title), qint32(mark.cell / 2), qint8(mark.cell % 2), mark.beginsCell});
}

void StructureTracker::recordPause(qint64 cell)
{
    if (m_structure.pauses.isEmpty() || m_structure.pauses.last() < cell)
        m_structure.pauses.append(cell);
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
    m_nextSourceChapter = std::numeric_limits<qint64>::max();
    m_blockHeadAt = std::numeric_limits<qint64>::max();
    updateNextEvent();
    updateWatch();
}

void StructureTracker::cellTaken(qint64 cell, qint64 end)
{
    m_lastCell = cell;
    m_lastCellEnd = end;
    while (!m_chapters.empty() && m_chapters.front().offset < end) {
        Mark mark = std::move(m_chapters.front());
        m_chapters.pop_front();
        if (mark.cell < 0)
            mark.cell = cell;
        recordChapter(std::move(mark));
    }
    for (; m_pauseHead < m_pauses.size() && m_pauses[m_pauseHead].offset < end; ++m_pauseHead) {
        const qint64 pauseCell = m_pauses[m_pauseHead].cell;
        recordPause(pauseCell >= 0 ? pauseCell : cell);
    }
    updateWatch();
}

void StructureTracker::updateWatch()
{
    qint64 watch = std::numeric_limits<qint64>::max();
    if (!m_chapters.empty())
        watch = m_chapters.front().offset;
    if (m_pauseHead < m_pauses.size())
        watch = std::min(watch, m_pauses[m_pauseHead].offset);
    m_watch = watch;
}

BookStructure StructureTracker::take()
{
    m_chapters.clear();
    m_pauses.clear();
    m_pauseHead = 0;
    updateWatch();
    return std::exchange(m_structure, {});
}

} // namespace reading
