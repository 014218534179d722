#include "reading/structuretracker.h"

#include "platform/simd.h"

#include <bit>
#include <cstring>
#include <utility>

namespace reading {

namespace {

template <typename Unit> bool isGap(Unit c)
{
    return c <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

const uchar *findLineEnd(const uchar *p, const uchar *end)
{
    const void *found = std::memchr(p, '\n', size_t(end - p));
    return found ? static_cast<const uchar *>(found) : end;
}

const char16_t *findLineEnd(const char16_t *p, const char16_t *end)
{
#if QUICKLEAF_SSE2
    for (; end - p >= 16; p += 16) {
        const quint32 bits = simd::unitBits(simd::equal(simd::load(p), u'\n'),
                                            simd::equal(simd::load(p + 8), u'\n'));
        if (bits != 0)
            return p + std::countr_zero(bits);
    }
#endif
    while (p != end && *p != u'\n')
        ++p;
    return p;
}

QString textOf(const uchar *units, qsizetype count)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(units), count);
}

QString textOf(const char16_t *units, qsizetype count)
{
    return QString(reinterpret_cast<const QChar *>(units), count);
}

// A name on a line of its own after a chapter's number joins its title: "CHAPTER I. Loomings".
QString withName(const QString &title, const QString &name)
{
    if (!title.isEmpty() && title.back().isPunct())
        return title + u' ' + name;
    return title + QStringLiteral(". ") + name;
}

// A chapter's name is no sentence: "Down the Rabbit-Hole", not "It was a dark night."
bool endsSentence(const QString &line)
{
    QStringView rest = line;
    while (!rest.isEmpty() && (rest.back() == u'"' || rest.back() == u'\'' ||
                               rest.back() == u'\u201D' || rest.back() == u'\u2019' ||
                               rest.back() == u')'))
        rest.chop(1);
    return !rest.isEmpty() && QStringView(u".,;:!?").contains(rest.back());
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

template <typename Unit> void StructureTracker::scanUnits(const Unit *units, qsizetype count)
{
    if (!m_sourceChapters.empty())
        placeChapters(units, count);
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = findLineEnd(units + from, units + count) - units;
        lineSegment(units, from, end, end == count);
        if (end == count)
            break;
        QString text;
        if (m_headings && m_previousBlank && m_lineFirst >= 0 && m_lineShort &&
            m_lineLast - m_lineFirst < 2 * LongestHeading) {
            const qsizetype first = std::max(from, qsizetype(m_lineFirst - m_scanned));
            const qsizetype last = qsizetype(m_lineLast - m_scanned);
            text = m_lineText;
            if (last >= first)
                text += textOf(units + first, last + 1 - first);
        }
        lineEnded(text);
        from = end + 1;
    }
    m_scanned += count;
}

template <typename Unit>
void StructureTracker::lineSegment(const Unit *units, qsizetype from, qsizetype to, bool open)
{
    qsizetype i = from;
    if (m_lineFirst < 0) {
        while (i < to && isGap(units[i]))
            ++i;
        if (i == to)
            return;
        m_lineFirst = m_scanned + i;
    }
    qsizetype j = to - 1;
    while (j >= i && isGap(units[j]))
        --j;
    if (j >= i)
        m_lineLast = m_scanned + j;
    // A line that goes on past what is scanned keeps its text while it may head a chapter;
    // one that ends here is read from the units themselves.
    if (open && m_headings && m_previousBlank && m_lineShort) {
        m_lineText += textOf(units + i, to - i);
        if (m_lineText.size() > 4 * LongestHeading) {
            m_lineShort = false;
            m_lineText.clear();
        }
    }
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
        if (chapter.offset < m_lastCellEnd) {
            chapter.cell = m_lastCell;
            emitMark(Kind::Chapter, std::move(chapter));
        } else {
            m_chapters.push_back(std::move(chapter));
        }
    }
    updateWatch();
}

void StructureTracker::lineEnded(const QString &text)
{
    const bool blank = m_lineFirst < 0;
    // What the line before left open, this one decides.
    if (m_pauseCandidate) {
        if (blank)
            emitMark(Kind::Pause, std::move(*m_pauseCandidate));
        m_pauseCandidate.reset();
    }
    if (m_headingCandidate) {
        if (blank)
            confirmHeading(std::move(*m_headingCandidate));
        else
            m_bodySinceChapter = true;
        m_headingCandidate.reset();
    }
    if (blank) {
        m_previousBlank = true;
        updateWatch();
        return;
    }
    Mark pause{m_lineLast, -1, {}};
    if (m_breaks == ParagraphBreak::LineBreak)
        emitMark(Kind::Pause, std::move(pause));
    else
        m_pauseCandidate = std::move(pause);
    std::optional<Heading> heading;
    if (!text.isEmpty()) {
        heading = chapterHeading(text);
        if (!heading && m_awaitingName && !m_bodySinceChapter) {
            const QString name = text.simplified();
            if (name.size() <= LongestHeading && !endsSentence(name))
                m_headingCandidate = Mark{m_lineFirst, -1, name, true, true};
        }
    }
    if (heading)
        m_headingCandidate = Mark{m_lineFirst, -1, std::move(heading->title), heading->named};
    if (!m_headingCandidate)
        m_bodySinceChapter = true;
    for (std::optional<Mark> *candidate : {&m_pauseCandidate, &m_headingCandidate}) {
        // Text a cell already took: the builder went on before the line ended, which only a
        // line of more white space than it looks ahead lets it do.
        if (*candidate && (*candidate)->offset < m_lastCellEnd)
            (*candidate)->cell = m_lastCell;
    }
    m_lineFirst = -1;
    m_lineLast = -1;
    m_lineText.clear();
    m_lineShort = true;
    m_previousBlank = false;
    updateWatch();
}

void StructureTracker::confirmHeading(Mark &&heading)
{
    if (heading.name) {
        QString &title =
            !m_chapters.empty() ? m_chapters.back().title : m_structure.chapters.last().title;
        title = withName(title, heading.title);
        m_awaitingName = false;
        return;
    }
    // A heading with no text after it before the next, as in a table of contents, heads
    // nothing.
    if (!m_bodySinceChapter) {
        if (!m_chapters.empty())
            m_chapters.pop_back();
        else if (!m_structure.chapters.isEmpty())
            m_structure.chapters.removeLast();
    }
    m_awaitingName = !heading.named;
    m_bodySinceChapter = false;
    emitMark(Kind::Chapter, std::move(heading));
}

void StructureTracker::emitMark(Kind kind, Mark &&mark)
{
    std::deque<Mark> &waiting = kind == Kind::Chapter ? m_chapters : m_pauses;
    if (mark.cell < 0 || !waiting.empty()) {
        if (mark.cell < 0 && mark.offset < m_lastCellEnd)
            mark.cell = m_lastCell;
        if (mark.cell < 0 || !waiting.empty()) {
            waiting.push_back(std::move(mark));
            return;
        }
    }
    if (kind == Kind::Chapter) {
        m_structure.chapters.append({std::move(mark.title), qint32(mark.cell / 2)});
    } else if (m_structure.pauses.isEmpty() || m_structure.pauses.last() < mark.cell) {
        m_structure.pauses.append(mark.cell);
    }
}

void StructureTracker::endOfText()
{
    // The text's end ends its last line, and stands for a blank line after it.
    if (m_lineFirst >= 0)
        lineEnded(m_lineText);
    lineEnded({});
    m_sourceChapters.clear();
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
            if (kind == Kind::Chapter)
                m_structure.chapters.append({std::move(mark.title), qint32(mark.cell / 2)});
            else if (m_structure.pauses.isEmpty() || m_structure.pauses.last() < mark.cell)
                m_structure.pauses.append(mark.cell);
        }
    }
    for (std::optional<Mark> *candidate : {&m_pauseCandidate, &m_headingCandidate}) {
        if (*candidate && (*candidate)->cell < 0 && (*candidate)->offset < end)
            (*candidate)->cell = cell;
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
    for (const std::optional<Mark> *candidate : {&m_pauseCandidate, &m_headingCandidate}) {
        if (*candidate && (*candidate)->cell < 0)
            watch = std::min(watch, (*candidate)->offset);
    }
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
