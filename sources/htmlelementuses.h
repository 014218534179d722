#pragma once

// The HTML reader's handling of the elements whose meaning goes beyond their kind (ElementUse):
// links and note references, superscripts, lists, headings, navigation, the page's root. For
// markup.cpp alone, which holds the reader's loops, so that all of the reader stays in one
// translation unit (htmlreader.h says why).

#include "sources/htmlreader.h"

namespace sources::markup {

namespace {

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

} // namespace

} // namespace sources::markup
