#pragma once

#include "sources/textassembler.h"

#include <QtGlobal>

#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

// The few attributes the markup reader looks at, read from a start tag when its element is one
// whose meaning they change (links, superscripts, lists), and what they and a link's text tell
// of notes; and the names of places, read only in documents a table of contents points into.
namespace sources::markup {

template <typename View> struct Attributes
{
    std::optional<View> href;
    View className;
    View role;
    View epubType; // epub:type, or another prefix's type: the EPUB's structural semantics
    View type;     // HTML's own type, an ordered list's style
    std::optional<View> start;
    std::optional<View> value;
    bool reversed = false;
    bool ariaHidden = false; // aria-hidden, as a permalink beside a heading is marked
    std::optional<View> dir;
    std::optional<View> lang; // lang, or xml:lang
};

template <typename View> char16_t unitAt(View text, qsizetype k)
{
    return char16_t(text[k].unicode());
}

// ASCII letters compared without regard to case, `lower` being in lower case.
template <typename View> bool equalsLower(View text, std::string_view lower)
{
    if (size_t(text.size()) != lower.size())
        return false;
    for (size_t k = 0; k < lower.size(); ++k) {
        char16_t c = unitAt(text, qsizetype(k));
        if (c >= u'A' && c <= u'Z')
            c += 32;
        if (c != char16_t(uchar(lower[k])))
            return false;
    }
    return true;
}

// Reads the attribute of a start tag's `tag` (the text between its name and its end) at `j`,
// or after white space there, and moves `j` past it: values quoted either way or bare, as
// HTML has them. False at the tag's end.
template <typename View>
Q_ALWAYS_INLINE bool nextAttribute(View tag, qsizetype &j, View &name, View &value, bool &hasValue)
{
    const qsizetype n = tag.size();
    while (j < n && (isSpace(unitAt(tag, j)) || unitAt(tag, j) == u'/' || unitAt(tag, j) == u'>'))
        ++j;
    if (j == n)
        return false;
    const qsizetype nameStart = j;
    while (j < n && !isSpace(unitAt(tag, j)) && unitAt(tag, j) != u'=' && unitAt(tag, j) != u'>' &&
           unitAt(tag, j) != u'/')
        ++j;
    name = tag.sliced(nameStart, j - nameStart);
    while (j < n && isSpace(unitAt(tag, j)))
        ++j;
    value = View();
    hasValue = false;
    if (j < n && unitAt(tag, j) == u'=') {
        ++j;
        while (j < n && isSpace(unitAt(tag, j)))
            ++j;
        hasValue = true;
        if (j < n && (unitAt(tag, j) == u'"' || unitAt(tag, j) == u'\'')) {
            const char16_t quote = unitAt(tag, j);
            const qsizetype valueStart = ++j;
            while (j < n && unitAt(tag, j) != quote)
                ++j;
            value = tag.sliced(valueStart, j - valueStart);
            if (j < n)
                ++j;
        } else {
            const qsizetype valueStart = j;
            while (j < n && !isSpace(unitAt(tag, j)) && unitAt(tag, j) != u'>')
                ++j;
            value = tag.sliced(valueStart, j - valueStart);
        }
    }
    return true;
}

// The attributes of a start tag from `tag`, names in any letter case.
template <typename View> Attributes<View> readAttributes(View tag)
{
    Attributes<View> attributes;
    View name;
    View value;
    bool hasValue = false;
    for (qsizetype j = 0; nextAttribute(tag, j, name, value, hasValue);) {
        qsizetype colon = name.size();
        while (colon > 0 && unitAt(name, colon - 1) != u':')
            --colon;
        --colon; // at the colon, or -1 without one
        if (colon > 0 && equalsLower(name.sliced(colon + 1), "type"))
            attributes.epubType = value;
        else if (equalsLower(name, "lang") ||
                 (colon > 0 && equalsLower(name.sliced(colon + 1), "lang")))
            attributes.lang = value;
        else if (equalsLower(name, "dir"))
            attributes.dir = value;
        else if (equalsLower(name, "href") && hasValue)
            attributes.href = value;
        else if (equalsLower(name, "class"))
            attributes.className = value;
        else if (equalsLower(name, "role"))
            attributes.role = value;
        else if (equalsLower(name, "type"))
            attributes.type = value;
        else if (equalsLower(name, "start"))
            attributes.start = value;
        else if (equalsLower(name, "value"))
            attributes.value = value;
        else if (equalsLower(name, "reversed"))
            attributes.reversed = true;
        else if (equalsLower(name, "aria-hidden"))
            attributes.ariaHidden = !equalsLower(value, "false");
    }
    return attributes;
}

// The name a start tag gives the place where it stands, for a link to it: its id, or, of a
// link (`anchor`), the name HTML before ids gave it. Nothing when it names none.
// Whether `tag` may give an attribute "id", in any letter case, a value: whether one of its
// equals signs has "id" and perhaps white space before it. Most tags have no equals sign, or
// only a class's.
inline qsizetype equalsSignFrom(QLatin1StringView tag, qsizetype from)
{
    const void *found = std::memchr(tag.data() + from, '=', size_t(tag.size() - from));
    return found ? static_cast<const char *>(found) - tag.data() : -1;
}

inline qsizetype equalsSignFrom(QStringView tag, qsizetype from)
{
    return tag.indexOf(u'=', from);
}

template <typename View> bool mayGiveId(View tag)
{
    for (qsizetype at = equalsSignFrom(tag, 0); at >= 0; at = equalsSignFrom(tag, at + 1)) {
        qsizetype k = at;
        while (k > 0 && isSpace(unitAt(tag, k - 1)))
            --k;
        if (k >= 2 && (unitAt(tag, k - 1) | 0x20) == u'd' && (unitAt(tag, k - 2) | 0x20) == u'i' &&
            (k == 2 || isSpace(unitAt(tag, k - 3))))
            return true;
    }
    return false;
}

template <typename View> std::optional<View> placeName(View tag, bool anchor)
{
    // Most tags name no place, and are passed over at a glance.
    if (!anchor && !mayGiveId(tag))
        return std::nullopt;
    std::optional<View> name;
    View attribute;
    View value;
    bool hasValue = false;
    for (qsizetype j = 0; nextAttribute(tag, j, attribute, value, hasValue);) {
        if (!hasValue || value.isEmpty())
            continue;
        if (equalsLower(attribute, "id"))
            return value;
        if (anchor && !name && equalsLower(attribute, "name"))
            name = value;
    }
    return name;
}

// Whether the list of words apart by white space `list` holds `token`, in any letter case.
template <typename View> bool hasToken(View list, std::string_view token)
{
    const qsizetype n = list.size();
    for (qsizetype j = 0; j < n;) {
        while (j < n && isSpace(unitAt(list, j)))
            ++j;
        const qsizetype start = j;
        while (j < n && !isSpace(unitAt(list, j)))
            ++j;
        if (j > start && equalsLower(list.sliced(start, j - start), token))
            return true;
    }
    return false;
}

// Whether a link's address names a place in the book itself: one without a scheme.
template <typename View> bool pointsIntoBook(View href)
{
    qsizetype j = 0;
    while (j < href.size() && isSpace(unitAt(href, j)))
        ++j;
    for (qsizetype k = j; k < href.size(); ++k) {
        const char16_t c = unitAt(href, k);
        if (c == u':')
            return k == j;
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (k > j && (digit || c == u'+' || c == u'-' || c == u'.'))))
            return true;
    }
    return true;
}

// An attribute's value read as HTML reads an integer: white space, a sign, digits, and
// whatever follows them left aside; nothing without a digit. Kept within an int, as browsers
// keep it.
template <typename View> std::optional<qint64> htmlInteger(View value)
{
    qsizetype j = 0;
    while (j < value.size() && isSpace(unitAt(value, j)))
        ++j;
    bool negative = false;
    if (j < value.size() && (unitAt(value, j) == u'-' || unitAt(value, j) == u'+')) {
        negative = unitAt(value, j) == u'-';
        ++j;
    }
    const qsizetype digits = j;
    qint64 number = 0;
    for (; j < value.size() && unitAt(value, j) >= u'0' && unitAt(value, j) <= u'9'; ++j)
        number = std::min<qint64>(number * 10 + (unitAt(value, j) - u'0'),
                                  qint64(std::numeric_limits<int>::max()) + 1);
    if (j == digits)
        return std::nullopt;
    return std::clamp<qint64>(negative ? -number : number, std::numeric_limits<int>::min(),
                              std::numeric_limits<int>::max());
}

// Whether a link's text is no more than the arrow that leads from a note back to where it is
// referred to: "↩", and the variation selectors that ask for it as text or as an emoji.
template <typename View> bool onlyBackArrow(View text)
{
    bool arrow = false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = unitAt(text, k);
        if (c == 0x21A9)
            arrow = true;
        else if (c != 0xFE0E && c != 0xFE0F && !isSpace(c))
            return false;
    }
    return arrow;
}

// Whether a link's text is only the mark of a permalink that a page puts beside its headings
// for the reader to copy: a pilcrow, a section sign, '#' or the link symbol 🔗.
template <typename View> bool onlyPermalinkMark(View text)
{
    bool mark = false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = unitAt(text, k);
        if (c == 0xB6 || c == 0xA7 || c == u'#') {
            mark = true;
        } else if (c == 0xD83D && k + 1 < text.size() && unitAt(text, k + 1) == 0xDD17) {
            mark = true; // U+1F517 LINK SYMBOL, a pair of surrogates
            ++k;
        } else if (c != 0xFE0E && c != 0xFE0F && !isSpace(c)) {
            return false;
        }
    }
    return mark;
}

// Whether a link is a heading's permalink, by how the pages that have them mark it: Sphinx's
// class headerlink, or hidden from screen readers as what is not the page's text.
template <typename View> bool markedAsPermalink(const Attributes<View> &attributes)
{
    return attributes.ariaHidden || hasToken(attributes.className, "headerlink");
}

// Whether a start tag's `tag` gives the element the role "navigation": a page's sidebar or
// bar of links to other pages, which is no part of its text. Only a tag with an equals sign
// after "role" is looked at closely.
template <typename View> bool hasNavigationRole(View tag)
{
    for (qsizetype at = equalsSignFrom(tag, 0); at >= 0; at = equalsSignFrom(tag, at + 1)) {
        qsizetype k = at;
        while (k > 0 && isSpace(unitAt(tag, k - 1)))
            --k;
        if (k < 4 || !equalsLower(tag.sliced(k - 4, 4), "role") ||
            (k > 4 && !isSpace(unitAt(tag, k - 5))))
            continue;
        View name;
        View value;
        bool hasValue = false;
        qsizetype j = k - 4;
        if (nextAttribute(tag, j, name, value, hasValue) && hasToken(value, "navigation"))
            return true;
    }
    return false;
}

// Whether what a superscript left of a note reference is only what stood around its number:
// "[1]" less the number, the commas between numbers.
template <typename View> bool onlyNoteMarkPunctuation(View text)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = unitAt(text, k);
        if (!isSpace(c) && c != u'^' && c != u'[' && c != u']' && c != u'(' && c != u')' &&
            c != u',')
            return false;
    }
    return true;
}

template <typename View> bool markedAsNoteReference(const Attributes<View> &attributes)
{
    return hasToken(attributes.epubType, "noteref") || hasToken(attributes.role, "doc-noteref");
}

// The classes the makers of many books give their note references where they mark them no
// other way: docutils (Sphinx), pandoc, Project Gutenberg.
template <typename View> bool classedAsNoteReference(View className)
{
    return hasToken(className, "footnote-reference") || hasToken(className, "footnote-ref") ||
           hasToken(className, "fnanchor") || hasToken(className, "noteref");
}

} // namespace sources::markup
