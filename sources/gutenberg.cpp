/*
 * Finds the body of a Project Gutenberg text, between its START and END marker lines, and cuts a
 * string or a source down to it. gutenbergBody() walks the text a line at a time and hands only
 * likely lines to markerOf(), which matches the marker's words in order with takeWord().
 * cutToBody() turns the view it returns into an offset and trims the string in place.
 * skipGutenberg() for a source then shifts its chapters by that offset.
 */
#include "sources/gutenberg.h"

#include "sources/sourcetext.h"

namespace sources {

namespace {

enum class Marker { None, Start, End };

inline bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Takes `word` in any letter case at `i` of `line`, and the blanks after it.
bool takeWord(QStringView line, qsizetype &i, QStringView word)
{
    if (!line.sliced(i).startsWith(word, Qt::CaseInsensitive))
        return false;
    i += word.size();
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return true;
}

Marker markerOf(QStringView line)
{
    qsizetype i = 0;
    // A byte order mark may stand before the asterisks, as at the very start of a file.
    while (i < line.size() && (isBlank(line[i]) || line[i] == u'\uFEFF'))
        ++i;
    if (!line.sliced(i).startsWith(u"***"))
        return Marker::None;
    i += 3;
    while (i < line.size() && (isBlank(line[i]) || line[i] == u'*'))
        ++i;
    Marker marker = Marker::None;
    if (takeWord(line, i, u"START"))
        marker = Marker::Start;
    else if (takeWord(line, i, u"END"))
        marker = Marker::End;
    else
        return Marker::None;
    if (!takeWord(line, i, u"OF") || !(takeWord(line, i, u"THE") || takeWord(line, i, u"THIS")) ||
        !takeWord(line, i, u"PROJECT") || !takeWord(line, i, u"GUTENBERG"))
        return Marker::None;
    // "EBOOK" as a word of its own, whatever follows it.
    const qsizetype before = i;
    if (!takeWord(line, i, u"EBOOK"))
        return Marker::None;
    // takeWord() has already skipped the blanks after "EBOOK", so the character right after the
    // word is looked at from `before`; "EBOOKS" is refused because 'S' is a letter.
    const qsizetype after = before + 5;
    if (after < line.size() && line[after].isLetterOrNumber())
        return Marker::None;
    return marker;
}

} // namespace

QStringView gutenbergBody(QStringView text)
{
    qsizetype bodyStart = -1;
    for (qsizetype line = 0; line < text.size();) {
        qsizetype end = text.indexOf(u'\n', line);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        // Cheap first look: a marker line has a '*' among its first characters.
        const QStringView content = text.sliced(line, end - line);
        // A line whose first '*' lies past its 64th unit is never taken for a marker.
        if (content.first(std::min<qsizetype>(content.size(), 64)).contains(u'*')) {
            const Marker marker = markerOf(content);
            // Only the first START counts, and an END seen before any START is passed over; the
            // END line itself is left out of the body.
            if (marker == Marker::Start && bodyStart < 0)
                bodyStart = next;
            else if (marker == Marker::End && bodyStart >= 0)
                return text.sliced(bodyStart, line - bodyStart);
        }
        line = next;
    }
    return text;
}

namespace {

// Cuts `text` down to its body; the offset in `text` where the body began.
qsizetype cutToBody(QString &text)
{
    const QStringView body = gutenbergBody(text);
    if (body.size() == text.size())
        return 0;
    // The view points into `text`'s own data, so the pointer difference is the offset; start and
    // length are taken before remove() changes the string under the view.
    const qsizetype start = body.data() - text.constData();
    const qsizetype length = body.size();
    text.remove(0, start);
    text.truncate(length);
    return start;
}

} // namespace

void skipGutenberg(SourceText &source)
{
    const qsizetype start = cutToBody(source.text);
    const qint64 end = start + source.text.size();
    QList<reading::ChapterMark> kept;
    for (reading::ChapterMark &mark : source.chapters) {
        // Marks keep their place relative to the body: with a body from 40 to 52, a mark at 45
        // becomes 5, and marks at 30 or 52 go.
        if (mark.offset >= start && mark.offset < end)
            kept.append({mark.offset - start, std::move(mark.title)});
    }
    source.chapters = std::move(kept);
}

void skipGutenberg(QString &text)
{
    cutToBody(text);
}

} // namespace sources
