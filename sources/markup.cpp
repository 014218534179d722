#include "sources/markup.h"

#include "sources/htmlelementuses.h"
#include "sources/htmlreader.h"

#include <QCoreApplication>
#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace sources {

namespace markup {

namespace {

// This file's words, kept under the context their translations are found by.
struct EbookText
{
    Q_DECLARE_TR_FUNCTIONS(EbookText)
};

template <typename Text> bool HtmlReader<Text>::read()
{
    m_open.reserve(16);
    qsizetype i = 0;
    const qsizetype n = m_html.size();
    // Latin-1 text that met what it cannot hold is read again in UTF-16.
    while (i < n && m_out.fits()) {
        const char16_t c = at(i);
        if (c == u'<') {
            if (!tag(i))
                return false;
        } else if (c == u'&') {
            entity(i);
        } else {
            text(i);
        }
    }
    return true;
}

template <typename Text> void HtmlReader<Text>::text(qsizetype &i)
{
    if (m_afterNote && !hidden()) [[unlikely]] {
        // "freely <a>1</a>. Every": the space was the reference's, not the full stop's.
        // White space and markup may come between.
        qsizetype j = i;
        while (j < m_html.size() && isSpace(at(j)))
            ++j;
        if (j < m_html.size() && at(j) != u'<' && at(j) != u'&') {
            m_afterNote = false;
            if (holdsToWordBefore(at(j))) {
                m_out.dropSpace();
                i = j;
            }
        }
    }
    if (!hidden()) {
        if (!m_prefix.empty()) {
            // White space is no text to number or mark.
            while (i < m_html.size() && isSpace(at(i)))
                ++i;
            if (i == m_html.size() || at(i) == u'<' || at(i) == u'&')
                return;
            writeWaiting();
        }
        i += m_out.append(m_html.sliced(i), m_preformatted > 0, true);
        // A '<' or '&' that begins the run is markup's to handle.
        return;
    }
    while (i < m_html.size() && at(i) != u'<' && at(i) != u'&')
        ++i;
}

template <typename Text> void HtmlReader<Text>::entity(qsizetype &i)
{
    const qsizetype n = m_html.size();
    qsizetype j = i + 1;
    char32_t code = 0;
    bool found = false;
    if (j < n && at(j) == u'#') {
        ++j;
        const bool hex = j < n && (at(j) == u'x' || at(j) == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        quint64 value = 0;
        for (; j < n; ++j) {
            const char16_t d = at(j);
            int digit = -1;
            if (d >= u'0' && d <= u'9')
                digit = d - u'0';
            else if (hex && d >= u'a' && d <= u'f')
                digit = d - u'a' + 10;
            else if (hex && d >= u'A' && d <= u'F')
                digit = d - u'A' + 10;
            if (digit < 0)
                break;
            // Past the last code point the number only needs to stay past it.
            value = std::min<quint64>(value * (hex ? 16 : 10) + digit, 0x110000);
        }
        if (j > digits) {
            found = true;
            code = char32_t(value);
            if (j < n && at(j) == u';')
                ++j;
        }
    } else {
        while (j < n && j - i <= 32 &&
               ((at(j) >= u'a' && at(j) <= u'z') || (at(j) >= u'A' && at(j) <= u'Z') ||
                (at(j) >= u'0' && at(j) <= u'9')))
            ++j;
        if (j < n && at(j) == u';' && j > i + 1) {
            if (const char16_t named = htmlEntity(m_html.sliced(i + 1, j - i - 1))) {
                found = true;
                code = named;
                ++j;
            }
        }
    }
    if (!found) {
        // Not an entity: the '&' is text.
        if (!hidden()) {
            writePrefix();
            m_out.append(m_html.sliced(i, 1), m_preformatted > 0, false);
        }
        ++i;
        return;
    }
    if (!hidden()) {
        if (std::exchange(m_afterNote, false) && code < 0x10000 &&
            holdsToWordBefore(char16_t(code)))
            m_out.dropSpace();
        writePrefix();
        m_out.appendCode(code);
    }
    i = j;
}

template <typename Text> bool HtmlReader<Text>::tag(qsizetype &i)
{
    const qsizetype n = m_html.size();
    const char16_t next = i + 1 < n ? at(i + 1) : 0;
    if (next == u'!') {
        declaration(i);
        return true;
    }
    if (next == u'?') {
        // A processing instruction, or what HTML takes for a comment.
        i = std::min(find(u'>', i + 2) + 1, n);
        return true;
    }
    if (next == u'/') {
        endTag(i);
        return true;
    }
    if (isNameStart(next))
        return startTag(i);
    // A '<' that begins no markup is text.
    if (!hidden()) {
        writePrefix();
        m_out.append(m_html.sliced(i, 1), m_preformatted > 0, false);
    }
    ++i;
    return true;
}

template <typename Text> void HtmlReader<Text>::declaration(qsizetype &i)
{
    const qsizetype n = m_html.size();
    const View rest = m_html.sliced(i);
    if (rest.startsWith(u"<!--")) {
        const qsizetype close = find(u"-->", i + 4);
        i = std::min(close + 3, n);
        return;
    }
    if (rest.startsWith(u"<![CDATA[")) {
        const qsizetype start = i + 9;
        const qsizetype close = find(u"]]>", start);
        if (!hidden() && close > start) {
            writePrefix();
            m_out.append(m_html.sliced(start, close - start), m_preformatted > 0, false);
        }
        i = std::min(close + 3, n);
        return;
    }
    // A document type, whose internal subset in brackets may hold '>'.
    qsizetype j = i + 2;
    while (j < n && at(j) != u'>') {
        if (at(j) == u'[') {
            j = find(u']', j + 1);
            if (j < n)
                ++j;
            continue;
        }
        ++j;
    }
    i = std::min(j + 1, n);
}

template <typename Text> bool HtmlReader<Text>::startTag(qsizetype &i)
{
    const qsizetype n = m_html.size();
    qsizetype j = i + 1;
    while (j < n && !endsName(at(j)))
        ++j;
    const std::string_view name = lowerName(m_html.sliced(i + 1, j - i - 1), m_name);
    const qsizetype nameEnd = j;
    // The attributes, whose quoted values may hold '>'.
    bool selfClosing = false;
    bool closed = false;
    while (j < n) {
        const char16_t c = at(j);
        if (c == u'>') {
            closed = true;
            ++j;
            break;
        }
        if (c == u'/') {
            selfClosing = j + 1 < n && at(j + 1) == u'>';
            ++j;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            const qsizetype close = m_html.indexOf(QChar(c), j + 1);
            j = close < 0 ? n : close + 1;
            continue;
        }
        selfClosing = false;
        ++j;
    }
    i = j;
    if (!closed)
        return true; // a tag cut off by the end of the document shows nothing

    const Element &element = elementOf(name);
    const HtmlElement kind = element.kind;
    if (m_wantsPlaces) [[unlikely]]
        notePlace(m_html.sliced(nameEnd, i - nameEnd), element.use == ElementUse::Link);
    if (kind == HtmlElement::Inline) {
        // Past the limit, as if it were not there: it changes no line of the text.
        if (m_inline >= m_maxDepth && !(element.flags & Void))
            return true;
    } else if (int(m_open.size()) - m_inline + 1 > m_maxDepth) {
        return false;
    }
    if (element.group != NoGroup)
        endImplied(element.group);
    if (element.flags & EndsParagraph)
        endImplied(Paragraph);
    // HTML may leave the head's end out: the body, or any block, ends it.
    if (m_heads > 0 && kind != HtmlElement::Inline && kind != HtmlElement::Hidden) {
        for (size_t k = 0; k < m_open.size(); ++k) {
            if (m_open[k].element->flags & Head) {
                while (m_open.size() > k)
                    pop();
                break;
            }
        }
    }
    begin(kind);
    if (selfClosing || (element.flags & Void)) {
        if (element.use != ElementUse::Plain) {
            // An empty list item still takes its number.
            Special open{element.use};
            enter(open, m_html.sliced(nameEnd, i - nameEnd), i);
            leave(open);
        }
        end(kind);
        return true;
    }
    if (element.flags & RawText) {
        rawText(i, name);
        end(kind);
        return true;
    }
    const quint8 hash = hashOf(name);
    // A sidebar is a block that says it is navigation, which only a tag with attributes can.
    const bool navigation = kind == HtmlElement::Block && element.use == ElementUse::Plain &&
                            !m_navigation && i - nameEnd > 16 &&
                            hasNavigationRole(m_html.sliced(nameEnd, i - nameEnd));
    const bool special = element.use != ElementUse::Plain || navigation;
    m_open.push_back(
        {&element, &element == &UnknownElement ? std::string(name) : std::string(), hash, special});
    if (navigation) [[unlikely]] {
        m_specials.push_back({ElementUse::Navigation});
        leaveOut(m_specials.back());
    } else if (special) {
        m_specials.push_back({element.use});
        enter(m_specials.back(), m_html.sliced(nameEnd, i - nameEnd), i);
    }
    ++m_openByHash[hash];
    ++m_openByGroup[element.group];
    if (kind == HtmlElement::Inline)
        ++m_inline;
    else if (kind == HtmlElement::Hidden)
        ++m_hidden;
    else if (kind == HtmlElement::Preformatted)
        ++m_preformatted;
    if (element.flags & Head)
        ++m_heads;
    return true;
}

template <typename Text> void HtmlReader<Text>::endTag(qsizetype &i)
{
    const qsizetype n = m_html.size();
    qsizetype j = i + 2;
    while (j < n && !endsName(at(j)))
        ++j;
    const std::string_view name = lowerName(m_html.sliced(i + 2, j - i - 2), m_name);
    i = std::min(find(u'>', j) + 1, n);
    if (name.empty())
        return;
    const quint8 hash = hashOf(name);
    for (size_t k = m_openByHash[hash] > 0 ? m_open.size() : 0; k-- > 0;) {
        if (m_open[k].hash == hash && sameName(m_open[k].name(), name)) {
            while (m_open.size() > k)
                pop();
            return;
        }
    }
    // An end without its start still ends a block: tag soup has "text</p>".
    const HtmlElement kind = kindOf(name);
    if (kind == HtmlElement::Block || kind == HtmlElement::Preformatted)
        end(kind);
}

// Ends the open element of `group` that a new one of it ends, and all open inside it.
template <typename Text> void HtmlReader<Text>::endImplied(ElementGroup group)
{
    if (m_openByGroup[group] == 0)
        return;
    for (size_t k = m_open.size(); k-- > 0;) {
        const Implied implied = closes(group, *m_open[k].element);
        if (implied == Implied::Stops)
            return;
        if (implied == Implied::Ends) {
            while (m_open.size() > k)
                pop();
            return;
        }
    }
}

template <typename Text> void HtmlReader<Text>::rawText(qsizetype &i, std::string_view name)
{
    // Up to the first end tag of the same name, in any letter case.
    const QString endTag =
        QStringLiteral("</") + QString::fromLatin1(name.data(), qsizetype(name.size()));
    qsizetype close = m_html.indexOf(endTag, i, Qt::CaseInsensitive);
    while (close >= 0) {
        const qsizetype after = close + endTag.size();
        if (after >= m_html.size() || endsName(at(after)))
            break;
        close = m_html.indexOf(endTag, close + 1, Qt::CaseInsensitive);
    }
    if (close < 0) {
        i = m_html.size();
        return;
    }
    i = std::min(find(u'>', close) + 1, m_html.size());
}

template <typename Text> void HtmlReader<Text>::begin(HtmlElement kind)
{
    // A <br> ends the line where it stands; other elements begin as they end.
    if (kind == HtmlElement::LineBreak && !hidden())
        m_out.lineBreak();
    else
        end(kind);
}

template <typename Text> void HtmlReader<Text>::end(HtmlElement kind)
{
    if (hidden())
        return;
    switch (kind) {
    case HtmlElement::Block:
    case HtmlElement::Preformatted:
        m_out.lineBreak();
        break;
    case HtmlElement::WordBreak:
        m_out.wordBreak();
        break;
    case HtmlElement::LineBreak:
    case HtmlElement::Inline:
    case HtmlElement::Hidden:
        break;
    }
}

template <typename Text> void HtmlReader<Text>::pop()
{
    if (m_open.back().special) {
        leave(m_specials.back());
        m_specials.pop_back();
    }
    const HtmlElement kind = m_open.back().element->kind;
    if (m_open.back().element->flags & Head)
        --m_heads;
    --m_openByHash[m_open.back().hash];
    --m_openByGroup[m_open.back().element->group];
    m_open.pop_back();
    if (kind == HtmlElement::Inline)
        --m_inline;
    if (kind == HtmlElement::Hidden) {
        --m_hidden;
        return;
    }
    if (kind == HtmlElement::Preformatted)
        --m_preformatted;
    end(kind);
}

QString nestedTooDeep(int maxDepth)
{
    return EbookText::tr("it is nested more than %1 elements deep").arg(maxDepth);
}

// Entries and headings without text name no chapter; one left open to the end has none
// either. A link that is only a back arrow takes its text back as it ends, that of a heading
// in it too, and a heading after it may then begin before it.
void finishOutline(Outline *outline, qsizetype length)
{
    if (!outline)
        return;
    outline->entries.removeIf([](const Outline::Entry &entry) { return entry.title.isEmpty(); });
    outline->headingMarks.removeIf([length](const reading::ChapterMark &mark) {
        return mark.title.isEmpty() || mark.offset >= length;
    });
    std::stable_sort(outline->headingMarks.begin(), outline->headingMarks.end(),
                     [](const reading::ChapterMark &a, const reading::ChapterMark &b) {
                         return a.offset < b.offset;
                     });
    outline->places.removeIf([length](const auto &place) { return place.value() > length; });
}

} // namespace

bool appendHtmlText(QByteArrayView bytes, QString &text, int maxDepth, QString &html, Facts *facts,
                    Outline *outline)
{
    if (outline)
        outline->clearFound();
    const qsizetype start = text.size();
    TextAssembler<QString> out(text);
    decodeHtml(bytes, html);
    // Text never outgrows its markup.
    makeRoom(text, html.size());
    HtmlReader<QString> reader(html, out, maxDepth, outline);
    const bool read = reader.read();
    out.finish();
    finishOutline(outline, text.size() - start);
    if (facts)
        *facts = reader.facts();
    return read;
}

Latin1Text appendLatin1HtmlText(QByteArrayView bytes, QByteArray &text, int maxDepth, Facts *facts,
                                Outline *outline)
{
    const QLatin1StringView html(bytes.data(), bytes.size());
    if (!QtPrivate::isAscii(html) || !readsAsciiAsIs(bytes))
        return Latin1Text::NotLatin1;
    if (outline)
        outline->clearFound();
    const qsizetype start = text.size();
    TextAssembler<QByteArray> out(text);
    // Text never outgrows its markup.
    makeRoom(text, html.size());
    HtmlReader<QByteArray> reader(html, out, maxDepth, outline);
    const bool read = reader.read();
    out.finish();
    finishOutline(outline, text.size() - start);
    if (facts)
        *facts = reader.facts();
    if (!read)
        return Latin1Text::TooDeep;
    return out.fits() ? Latin1Text::Read : Latin1Text::NotLatin1;
}

} // namespace markup

std::optional<QString> htmlText(QByteArrayView bytes, QString *reason, const EbookLimits &limits,
                                QList<reading::ChapterMark> *chapters,
                                reading::TextDirection *direction)
{
    QString text;
    QString html;
    markup::Outline outline;
    outline.headings = chapters != nullptr;
    markup::Facts facts;
    if (markup::appendHtmlText(bytes, text, limits.maxDepth, html, &facts,
                               chapters ? &outline : nullptr)) {
        text.squeeze();
        if (chapters)
            *chapters += outline.headingMarks;
        if (direction) {
            *direction = facts.direction();
            if (*direction == reading::TextDirection::Unknown)
                *direction = reading::directionOfText(text);
        }
        return text;
    }
    if (reason)
        *reason = markup::nestedTooDeep(limits.maxDepth);
    return std::nullopt;
}

} // namespace sources
