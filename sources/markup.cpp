#include "sources/markup.h"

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

// Note references are left out of the text, with all they hold: a book's notes are read where
// they stand, and their numbers in the sentences only break words. One is an element marked
// as one (epub:type="noteref", role="doc-noteref"), a link within the book with a class its
// maker gives note references, or a note's mark in print: a superscript, not at the start of
// a line, that holds a link within the book or begins one. A superscript at a line's start is
// a note's own number, and stays. A link whose text is only the arrow back from a note goes
// too.
template <typename Text> void HtmlReader<Text>::enter(Special &open, View tag, qsizetype after)
{
    switch (open.use) {
    case ElementUse::Plain:
        break;
    case ElementUse::Link: {
        const Attributes<View> attributes = readAttributes(tag);
        if (m_inEntries) [[unlikely]] {
            // An entry of a table of contents, whose text is its title.
            if (attributes.href) {
                open.entry = m_outline->entries.size();
                m_outline->entries.append({attributes.href->toString(), QString()});
                open.mark = m_out.mark();
            }
            break;
        }
        const bool intoBook = attributes.href && pointsIntoBook(*attributes.href);
        Special *superscript = intoBook ? innermostSuperscript() : nullptr;
        if (markedAsNoteReference(attributes) ||
            (intoBook && classedAsNoteReference(attributes.className)) ||
            markedAsPermalink(attributes)) {
            hide(open);
        } else if (superscript && !superscript->beganLine) {
            superscript->heldNote = true;
            hide(open);
        } else if (attributes.href) {
            open.linkIntoBook = intoBook;
            open.watchesText = true;
            open.mark = m_out.mark();
        }
        break;
    }
    case ElementUse::Span:
        if (markedAsNoteReference(readAttributes(tag)))
            hide(open);
        break;
    case ElementUse::Superscript:
    case ElementUse::Subscript: {
        if (markedAsNoteReference(readAttributes(tag))) {
            hide(open);
            break;
        }
        const bool superscript = open.use == ElementUse::Superscript;
        // The element that holds this one, when it is a link: the one before it, of those open.
        const Special *link = m_open.size() > 1 &&
                                      m_open.end()[-2].element->use == ElementUse::Link &&
                                      m_specials.size() > 1 && &m_specials.back() == &open
                                  ? &m_specials.end()[-2]
                                  : nullptr;
        if (superscript && link && link->linkIntoBook && m_out.unchangedSince(link->mark) &&
            !m_out.atLineStart()) {
            hide(open);
            break;
        }
        open.mark = m_out.mark();
        open.beganLine = m_out.atLineStart();
        open.watchesText = superscript;
        open.prefixAt = m_prefix.size();
        m_prefix += superscript ? '^' : '_';
        if (superscript) {
            open.countsSuperscript = true;
            ++m_superscripts;
        }
        break;
    }
    case ElementUse::OrderedList: {
        const Attributes<View> attributes = readAttributes(tag);
        ListStyle style = ListStyle::Decimal;
        if (attributes.type.size() == 1) {
            const char16_t c = unitAt(attributes.type, 0);
            if (c == u'a' || c == u'A' || c == u'i' || c == u'I')
                style = ListStyle(char(c));
        }
        const int step = attributes.reversed ? -1 : 1;
        std::optional<qint64> start;
        if (attributes.start)
            start = htmlInteger(*attributes.start);
        // A reversed list counts down to 1 from the number of its items.
        const qint64 first = start ? *start : (attributes.reversed ? countItems(after) : 1);
        m_lists.push_back({true, style, first, step});
        open.pushedList = true;
        break;
    }
    case ElementUse::UnorderedList:
        m_lists.push_back({false, ListStyle::Decimal, 0, 0});
        open.pushedList = true;
        break;
    case ElementUse::ListItem: {
        // The entries of a table of contents are titled without their numbers.
        if (m_lists.empty() || !m_lists.back().ordered || m_inEntries)
            break;
        List &list = m_lists.back();
        const Attributes<View> attributes = readAttributes(tag);
        if (attributes.value) {
            if (const std::optional<qint64> value = htmlInteger(*attributes.value))
                list.next = *value;
        }
        open.prefixAt = m_prefix.size();
        m_prefix += listMarker(list.next, list.style);
        m_prefix += ' ';
        list.next += list.step;
        break;
    }
    case ElementUse::Heading:
        if (m_headings) {
            // Noted as it begins, so that headings one inside another keep their order.
            open.heading = true;
            open.entry = m_outline->headingMarks.size();
            open.mark = m_out.mark();
            m_outline->headingMarks.append({qint64(open.mark.offset() - m_start), QString()});
        }
        break;
    case ElementUse::Root: {
        // The body's, coming after the html's, say the last word.
        const Attributes<View> attributes = readAttributes(tag);
        if (attributes.dir) {
            if (const auto dir = reading::directionOfDir(attributes.dir->toString());
                dir != reading::TextDirection::Unknown)
                m_facts.dir = dir;
        }
        if (attributes.lang) {
            if (const auto language = reading::directionOfLanguage(attributes.lang->toString());
                language != reading::TextDirection::Unknown)
                m_facts.language = language;
        }
        break;
    }
    case ElementUse::Navigation:
        // Only a navigation document's <nav> is read, for its entries: elsewhere it is a
        // page's sidebar, or a book's map in its text.
        if (m_navigation)
            enterNavigation(tag);
        else
            leaveOut(open);
        break;
    }
}

template <typename Text> void HtmlReader<Text>::leave(const Special &open)
{
    if (open.hides) {
        --m_hidden;
        m_afterNote = m_hidden == 0;
        return;
    }
    if (open.leavesOut) [[unlikely]] {
        takeBackNavigation(open);
        return;
    }
    // A number or mark that met no text goes with its element.
    if (open.prefixAt < m_prefix.size())
        m_prefix.resize(open.prefixAt);
    if (open.countsSuperscript)
        --m_superscripts;
    if (open.pushedList)
        m_lists.pop_back();
    if (open.heading || open.entry >= 0 || (open.use == ElementUse::Navigation && m_navigation))
        [[unlikely]]
        noteOutline(open);
    if (!open.watchesText)
        return;
    const View text = m_out.since(open.mark);
    if (open.use == ElementUse::Link) {
        if (onlyBackArrow(text) || onlyPermalinkMark(text)) {
            m_out.rewind(open.mark);
            return;
        }
    } else if (open.heldNote && onlyNoteMarkPunctuation(text)) {
        m_out.rewind(open.mark);
        m_afterNote = true;
        return;
    }
    if (open.linkIntoBook && !text.isEmpty()) {
        m_facts.linkedText += text.size();
        ++m_facts.links;
    }
}

// A page's navigation is read as it comes, as any text, and taken back as it ends: what is
// left out counts towards the share of the page that is links into the book.
template <typename Text> void HtmlReader<Text>::leaveOut(Special &open)
{
    open.leavesOut = true;
    open.mark = m_out.mark();
    open.linkedAt = m_facts.linkedText;
    open.leftOutAt = m_facts.leftOutText;
    open.headingsAt = m_headings ? m_outline->headingMarks.size() : 0;
}

template <typename Text> void HtmlReader<Text>::takeBackNavigation(const Special &open)
{
    // Links in it count once, as text left out, as does navigation inside it.
    m_facts.leftOutText += m_out.since(open.mark).size();
    m_facts.linkedText = open.linkedAt + m_facts.leftOutText - open.leftOutAt;
    m_out.rewind(open.mark);
    if (m_headings)
        m_outline->headingMarks.resize(open.headingsAt);
}

// A place a table of contents may point to: where the text stands as the element begins, so
// at the line's end before a block.
template <typename Text> void HtmlReader<Text>::notePlace(View tag, bool anchor)
{
    const std::optional<View> name = placeName(tag, anchor);
    if (!name)
        return;
    const QString id = name->toString();
    if (m_outline->wanted.contains(id) && !m_outline->places.contains(id))
        m_outline->places.insert(id, m_out.length() - m_start);
}

// The entries are the links of the first <nav> marked as the table of contents, or of the
// first <nav> when none is: a navigation document may hold landmarks and a list of pages too.
template <typename Text> void HtmlReader<Text>::enterNavigation(View tag)
{
    if (m_navs++ > 0)
        return; // a <nav> inside another is a part of it
    ++m_navsSeen;
    if (!m_foundToc && hasToken(readAttributes(tag).epubType, "toc")) {
        m_foundToc = true;
        m_outline->entries.clear();
        m_inEntries = true;
    } else {
        m_inEntries = !m_foundToc && m_navsSeen == 1;
    }
}

template <typename Text> void HtmlReader<Text>::noteOutline(const Special &open)
{
    if (open.use == ElementUse::Navigation) {
        if (--m_navs == 0)
            m_inEntries = false;
        return;
    }
    QString title = m_out.since(open.mark).toString().simplified();
    if (open.heading)
        m_outline->headingMarks[open.entry].title = std::move(title);
    else if (open.entry < m_outline->entries.size())
        m_outline->entries[open.entry].title = std::move(title);
}

template <typename Text>
typename HtmlReader<Text>::Special *HtmlReader<Text>::innermostSuperscript()
{
    if (m_superscripts == 0)
        return nullptr;
    for (size_t k = m_specials.size(); k-- > 0;) {
        if (m_specials[k].countsSuperscript)
            return &m_specials[k];
    }
    return nullptr;
}

// The items of the list whose start tag ends before `from`: those up to its end tag, not
// those of lists inside it.
template <typename Text> qint64 HtmlReader<Text>::countItems(qsizetype from) const
{
    qint64 items = 0;
    int depth = 0;
    const auto named = [this](qsizetype at, std::string_view name) {
        const qsizetype end = at + qsizetype(name.size());
        return end <= m_html.size() &&
               equalsLower(m_html.sliced(at, qsizetype(name.size())), name) &&
               (end == m_html.size() || endsName(this->at(end)));
    };
    for (qsizetype k = find(u'<', from); k < m_html.size(); k = find(u'<', k + 1)) {
        const bool closing = k + 1 < m_html.size() && at(k + 1) == u'/';
        const qsizetype name = k + (closing ? 2 : 1);
        const bool list =
            named(name, "ol") || named(name, "ul") || named(name, "menu") || named(name, "dir");
        if (list && closing) {
            if (depth-- == 0)
                break;
        } else if (list) {
            ++depth;
        } else if (!closing && depth == 0 && named(name, "li")) {
            ++items;
        }
    }
    return items;
}

template <typename Text> void HtmlReader<Text>::writeWaiting()
{
    for (const char c : m_prefix) {
        if (c == ' ')
            m_out.wordBreak();
        else if ((c == '^' || c == '_') && !m_out.atWordEnd())
            continue; // apart from the word before already
        else
            m_out.appendCode(char32_t(c));
    }
    m_prefix.clear();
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
