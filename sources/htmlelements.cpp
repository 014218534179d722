/*
 * Maps HTML element names to what the markup reader needs to know about each: kind, flags, group
 * and use. It also decides implied ends between elements and formats ordered-list markers. Names
 * must first pass through lowerName(), because elementOf() compares them byte for byte against the
 * table. The table is ordered by ascending byte value, and an entry placed out of order would
 * never be found. The last hit is cached per thread, so threads never share it.
 */
#include "sources/htmlelements.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace sources {

namespace markup {

namespace {

// Sorted by name, for a binary search.
constexpr Element Elements[] = {
    {"a", HtmlElement::Inline, 0, NoGroup, ElementUse::Link},
    {"address", HtmlElement::Block, EndsParagraph},
    {"area", HtmlElement::Inline, Void},
    {"article", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"aside", HtmlElement::Block, EndsParagraph},
    {"base", HtmlElement::Inline, Void},
    {"blockquote", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"body", HtmlElement::Block, ScopeBoundary, NoGroup, ElementUse::Root},
    {"br", HtmlElement::LineBreak, Void},
    {"caption", HtmlElement::Block},
    {"center", HtmlElement::Block, EndsParagraph},
    {"col", HtmlElement::Inline, Void},
    {"dd", HtmlElement::Block, EndsParagraph, Definition},
    {"details", HtmlElement::Block, EndsParagraph},
    {"dialog", HtmlElement::Block, EndsParagraph},
    {"dir", HtmlElement::Block, EndsParagraph, NoGroup, ElementUse::UnorderedList},
    {"div", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"dl", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"dt", HtmlElement::Block, EndsParagraph, Definition},
    {"embed", HtmlElement::Inline, Void},
    {"fieldset", HtmlElement::Block, EndsParagraph},
    {"figcaption", HtmlElement::Block, EndsParagraph},
    {"figure", HtmlElement::Block, EndsParagraph},
    {"footer", HtmlElement::Block, EndsParagraph},
    {"form", HtmlElement::Block, EndsParagraph},
    {"h1", HtmlElement::Block, EndsParagraph, NoGroup, ElementUse::Heading},
    {"h2", HtmlElement::Block, EndsParagraph, NoGroup, ElementUse::Heading},
    {"h3", HtmlElement::Block, EndsParagraph, NoGroup, ElementUse::Heading},
    {"h4", HtmlElement::Block, EndsParagraph},
    {"h5", HtmlElement::Block, EndsParagraph},
    {"h6", HtmlElement::Block, EndsParagraph},
    {"head", HtmlElement::Hidden, Head},
    {"header", HtmlElement::Block, EndsParagraph},
    {"hgroup", HtmlElement::Block, EndsParagraph},
    {"hr", HtmlElement::Block, Void | EndsParagraph},
    {"html", HtmlElement::Block, ScopeBoundary, NoGroup, ElementUse::Root},
    {"img", HtmlElement::Inline, Void},
    {"input", HtmlElement::Inline, Void},
    {"legend", HtmlElement::Block},
    {"li", HtmlElement::Block, EndsParagraph, ListItem, ElementUse::ListItem},
    {"link", HtmlElement::Inline, Void},
    {"listing", HtmlElement::Preformatted, EndsParagraph},
    {"main", HtmlElement::Block, EndsParagraph},
    {"menu", HtmlElement::Block, EndsParagraph, NoGroup, ElementUse::UnorderedList},
    {"meta", HtmlElement::Inline, Void},
    {"nav", HtmlElement::Block, EndsParagraph, NoGroup, ElementUse::Navigation},
    {"noscript", HtmlElement::Block},
    {"ol", HtmlElement::Block, ScopeBoundary | EndsParagraph, NoGroup, ElementUse::OrderedList},
    {"option", HtmlElement::Block, 0, Option},
    {"p", HtmlElement::Block, 0, Paragraph},
    {"param", HtmlElement::Inline, Void},
    {"pre", HtmlElement::Preformatted, EndsParagraph},
    {"script", HtmlElement::Hidden, RawText},
    {"section", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"source", HtmlElement::Inline, Void},
    {"span", HtmlElement::Inline, 0, NoGroup, ElementUse::Span},
    {"style", HtmlElement::Hidden, RawText},
    {"sub", HtmlElement::Inline, 0, NoGroup, ElementUse::Subscript},
    {"summary", HtmlElement::Block, EndsParagraph},
    {"sup", HtmlElement::Inline, 0, NoGroup, ElementUse::Superscript},
    {"table", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"tbody", HtmlElement::Block},
    {"td", HtmlElement::WordBreak, ScopeBoundary, Cell},
    {"template", HtmlElement::Hidden},
    {"tfoot", HtmlElement::Block},
    {"th", HtmlElement::WordBreak, ScopeBoundary, Cell},
    {"thead", HtmlElement::Block},
    {"title", HtmlElement::Hidden, RawText},
    {"tr", HtmlElement::Block, 0, Row},
    {"track", HtmlElement::Inline, Void},
    {"ul", HtmlElement::Block, ScopeBoundary | EndsParagraph, NoGroup, ElementUse::UnorderedList},
    {"wbr", HtmlElement::Inline, Void},
    {"xmp", HtmlElement::Preformatted, RawText | EndsParagraph},
};

} // namespace

const Element &elementOf(std::string_view lower)
{
    // Most tags of a book are of one or two elements: the last one found is looked at first.
    thread_local const Element *last = &UnknownElement;
    // The cache starts at UnknownElement, whose name is empty, so an empty name returns
    // UnknownElement here without a search.
    if (sameName(last->name, lower))
        return *last;
    // lower_bound gives the first entry whose name is not below `lower`. Names compare byte-wise,
    // so "h1" sorts before "head".
    const auto found = std::lower_bound(
        std::begin(Elements), std::end(Elements), lower,
        [](const Element &element, std::string_view name) { return element.name < name; });
    // The search can land on a longer name that is not a match, so equality is checked. For
    // example, "hea" lands on "head" and gives UnknownElement.
    if (found == std::end(Elements) || found->name != lower)
        return UnknownElement;
    // Only known elements are cached, so an unknown tag does not push out the element last found.
    last = found;
    return *found;
}

// A new element's group is checked against each open element in turn. A new <p> Ends an open <p>,
// and a new <li> Stops at an open <ul>, leaving the outer item open.
Implied closes(ElementGroup group, const Element &element)
{
    if (element.group == group)
        return Implied::Ends;
    // For rows and cells, only <table> stops the search. A new <tr> Passes an open <td> and then
    // Stops at the table holding that cell, so the outer row stays open.
    if (group == Row || group == Cell)
        return element.name == "table" ? Implied::Stops : Implied::Passes;
    return element.flags & ScopeBoundary ? Implied::Stops : Implied::Passes;
}

std::string listMarker(qint64 number, ListStyle style)
{
    std::string marker;
    const bool upper = style == ListStyle::UpperAlpha || style == ListStyle::UpperRoman;
    // Bijective base 26, traced: 28 gives (27 % 26) = 'b', then n = 27 / 26 = 1 gives 'a', so
    // "ab". 26 gives "z" and 27 gives "aa".
    if ((style == ListStyle::LowerAlpha || style == ListStyle::UpperAlpha) && number > 0) {
        // a..z, then aa, ab...: a number in base 26 without a zero.
        for (qint64 n = number; n > 0; n = (n - 1) / 26)
            marker.insert(marker.begin(), char((upper ? 'A' : 'a') + (n - 1) % 26));
    } else if ((style == ListStyle::LowerRoman || style == ListStyle::UpperRoman) && number > 0 &&
               number < 4000) {
        // Greedy subtraction over values in descending order, with the subtractive pairs included.
        // 1994 takes m (994), cm (94), xc (4) and iv (0), giving "mcmxciv".
        static constexpr std::pair<int, std::string_view> Numerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        qint64 n = number;
        for (const auto &[value, numeral] : Numerals) {
            for (; n >= value; n -= value)
                marker += numeral;
        }
        // Every numeral is a lowercase ASCII letter, so shifting each by 'A' - 'a' uppercases it.
        if (upper)
            std::transform(marker.begin(), marker.end(), marker.begin(),
                           [](char c) { return char(c - 'a' + 'A'); });
    } else {
        // This covers Decimal style, zero, negative numbers (-2 gives "-2.") and Roman numbers of
        // 4000 and above.
        marker = std::to_string(number);
    }
    return marker + '.';
}

} // namespace markup

HtmlElement htmlElementKind(QStringView name)
{
    // The view lowerName() returns points into this local buffer, so it is used only within this
    // statement. kindOf() copies the kind out before the buffer goes.
    std::string storage;
    return markup::kindOf(markup::lowerName(name, storage));
}

} // namespace sources
