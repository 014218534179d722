#pragma once

#include "sources/bookpieces.h"

#include <QStringView>

#include <string>
#include <string_view>

namespace sources {

// The kind of the element of that local name, in any letter case: Inline for one the reader
// does not know.
HtmlElement htmlElementKind(QStringView name);

} // namespace sources

// What the markup reader knows of each element of HTML: its kind, whether it has content,
// and which open elements its start ends, as HTML ends them.
namespace sources::markup {

// What the reader knows of an element beyond its kind.
enum ElementFlag : quint8 {
    Void = 1,           // never has content in HTML, so never stays open
    RawText = 2,        // its content is text up to its end tag, markup or not
    ScopeBoundary = 4,  // an implied end stops at it: see closes()
    Head = 8,           // HTML may leave its end out
    EndsParagraph = 16, // its start ends an open <p>, as in HTML: a paragraph holds no block
};

// Groups of elements that end an open one of their own group when they begin, as in HTML,
// where "<p>one<p>two" is two paragraphs side by side, not one inside the other.
enum ElementGroup : quint8 { NoGroup, Paragraph, ListItem, Definition, Row, Cell, Option };

// What an element means to the text beyond its kind, for which the reader looks at its
// attributes: a link may be a note reference, superscripts are set apart from the word
// before them, and the items of an ordered list keep their numbers.
enum class ElementUse : quint8 {
    Plain,
    Link,          // <a>
    Span,          // <span>, which may be marked as a note reference
    Superscript,   // <sup>
    Subscript,     // <sub>
    OrderedList,   // <ol>
    UnorderedList, // <ul>, <menu>, <dir>: its items are not numbered
    ListItem,      // <li>
    Heading,       // <h1>, <h2>, <h3>: the headings that may begin a chapter
    Navigation,    // <nav>, which may hold a book's table of contents
    Root,          // <html>, <body>: the language and direction of the whole document
};

struct Element
{
    std::string_view name;
    HtmlElement kind;
    quint8 flags = 0;
    ElementGroup group = NoGroup;
    ElementUse use = ElementUse::Plain;
};

// What elementOf() gives for a name it does not know: the one element of that name.
inline constexpr Element UnknownElement = {"", HtmlElement::Inline};

// The local name (after any prefix and ':') lower-cased, ASCII letters only; other code
// units kept as two bytes each so that two names compare equal only when they are. Written
// into `storage`, whose room is kept from one tag to the next.
template <typename View> std::string_view lowerName(View name, std::string &storage)
{
    storage.resize(2 * size_t(name.size()));
    char *const out = storage.data();
    size_t length = 0;
    for (qsizetype k = 0; k < name.size(); ++k) {
        const char16_t u = name[k].unicode();
        if (u == u':') {
            length = 0;
        } else if (u < 0x80) {
            out[length++] = char(u >= 'A' && u <= 'Z' ? u + 32 : u);
        } else {
            out[length++] = char(0x80 | (u >> 9));
            out[length++] = char(u & 0xFF);
        }
    }
    return std::string_view(out, length);
}

// Names are short: compared in place rather than by a call to memcmp.
inline bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k] != b[k])
            return false;
    }
    return true;
}

// The element of a name lowerName() gave, or UnknownElement.
const Element &elementOf(std::string_view lower);

inline HtmlElement kindOf(std::string_view lower)
{
    return elementOf(lower).kind;
}

// Whether a new element of `group` ends the open `element`, or stops the search for one to
// end: a new paragraph does not end one it is nested in through a list or a table, nor a new
// row one in a table inside a cell.
enum class Implied { Ends, Stops, Passes };
Implied closes(ElementGroup group, const Element &element);

// How an ordered list numbers its items, by its type attribute.
enum class ListStyle : char {
    Decimal = '1',
    LowerAlpha = 'a',
    UpperAlpha = 'A',
    LowerRoman = 'i',
    UpperRoman = 'I'
};

// The marker an ordered list puts before its item of `number`, as a browser shows it: "1.",
// "c.", "iv."; in decimal where the style has no letters for the number (0, or below).
std::string listMarker(qint64 number, ListStyle style);

} // namespace sources::markup
