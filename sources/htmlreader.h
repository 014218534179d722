#pragma once

// The HTML reader's state, for markup.cpp alone, which defines its functions (those of the
// elements' uses in htmlelementuses.h, which it includes): the class has internal linkage
// there, which lets the compiler inline the loops that run for each character (with external
// linkage they run some 4 % slower).

#include "sources/htmlattributes.h"
#include "sources/htmlelements.h"
#include "sources/htmlencoding.h"
#include "sources/htmlentities.h"
#include "sources/htmloutline.h"
#include "sources/textassembler.h"

#include <QLatin1StringView>

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sources::markup {

namespace {

// Reads HTML and XHTML alike, well-formed or not, in one pass over the text: markup is
// found by looking, not parsed into a tree, so the cost is linear in the text and does not
// depend on how the tags nest. Only the open elements are kept, to know where a block ends
// and what is hidden: at most limits.maxDepth of them that are not inline, and as many inline
// ones among them. Inline elements are what tag soup leaves open by the hundred (<font>, <b>,
// <a name>), closed only by the end of the block around them, as HTML closes them; they
// change no line of the text, so those past the limit are read as if they were not there,
// where a browser puts them beside the deepest rather than inside it.
template <typename Text> class HtmlReader
{
public:
    using View = typename Form<Text>::View;

    // `outline`, when given, is told what it asks of the document.
    HtmlReader(View html, TextAssembler<Text> &out, int maxDepth, Outline *outline = nullptr)
        : m_html(html), m_out(out), m_maxDepth(maxDepth), m_outline(outline), m_start(out.length()),
          m_wantsPlaces(outline && !outline->wanted.isEmpty()),
          m_headings(outline && outline->headings), m_navigation(outline && outline->navigation)
    {}
    // False when the document nests its elements other than inline ones deeper than allowed.
    bool read();
    const Facts &facts() const { return m_facts; }

private:
    using Mark = typename TextAssembler<Text>::Mark;

    struct Open
    {
        const Element *element;
        std::string unknownName; // the name of an element not in the table; the others have theirs
        quint8 hash;
        bool special; // has its Special, by its use or by its attributes

        std::string_view name() const
        {
            return element == &UnknownElement ? std::string_view(unknownName) : element->name;
        }
    };

    // What an open element of a use other than Plain did on entering, to be undone as it
    // ends: kept apart from Open, which most elements are no more than.
    struct Special
    {
        ElementUse use;
        bool hides = false;        // a note reference: nothing in it is read
        bool linkIntoBook = false; // a link to a place in the book
        bool watchesText = false;  // a link or superscript whose text is looked at as it ends
        bool beganLine = false;    // a superscript at the start of a line
        bool heldNote = false;     // a superscript that held a note reference
        bool pushedList = false;
        bool countsSuperscript = false;
        bool heading = false;                // a heading noted in the outline
        bool leavesOut = false;              // navigation: its text is taken back as it ends
        qsizetype headingsAt = 0;            // the outline's headings as navigation began
        qsizetype linkedAt = 0;              // the text in links as navigation began
        qsizetype leftOutAt = 0;             // and the text left out
        size_t prefixAt = std::string::npos; // m_prefix's length before this element's part
        qsizetype entry = -1; // its entry in the outline's table of contents, or its heading
        Mark mark{};          // where the text stood as it began
    };

    // An open list, whose items are numbered when it is ordered.
    struct List
    {
        bool ordered;
        ListStyle style;
        qint64 next; // the number of the next item
        int step;    // -1 in a reversed list
    };

    // Only tells names apart for a first look: a few steps, for it is taken for every tag.
    static quint8 hashOf(std::string_view name)
    {
        quint8 hash = quint8(name.size());
        for (const char c : name)
            hash = quint8(hash * 31 + quint8(c));
        return hash;
    }

    qsizetype find(QStringView what, qsizetype from) const
    {
        const qsizetype at = m_html.indexOf(what, from);
        return at < 0 ? m_html.size() : at;
    }
    // find() for one unit, as at the end of every tag: a search for a string costs more.
    qsizetype find(char16_t unit, qsizetype from) const
    {
        if (from >= m_html.size())
            return m_html.size();
        if constexpr (std::is_same_v<Text, QByteArray>) {
            const char *data = m_html.data();
            const void *at = std::memchr(data + from, unit, size_t(m_html.size() - from));
            return at ? static_cast<const char *>(at) - data : m_html.size();
        } else {
            const qsizetype at = m_html.indexOf(QChar(unit), from);
            return at < 0 ? m_html.size() : at;
        }
    }
    bool hidden() const { return m_hidden > 0; }
    void text(qsizetype &i);
    void entity(qsizetype &i);
    bool tag(qsizetype &i);
    void declaration(qsizetype &i);
    bool startTag(qsizetype &i);
    void endTag(qsizetype &i);
    void endImplied(ElementGroup group);
    void rawText(qsizetype &i, std::string_view name);
    void begin(HtmlElement kind);
    void end(HtmlElement kind);
    void pop();
    // `tag` is the start tag's text after its name, up to `after`.
    void enter(Special &open, View tag, qsizetype after);
    void leaveOut(Special &open);
    void takeBackNavigation(const Special &open);
    void leave(const Special &open);
    // The outline's part, asked for by few documents: kept out of the way of the others.
    Q_NEVER_INLINE void notePlace(View tag, bool anchor);
    Q_NEVER_INLINE void enterNavigation(View tag);
    Q_NEVER_INLINE void noteOutline(const Special &open);
    void hide(Special &open)
    {
        open.hides = true;
        ++m_hidden;
    }
    Special *innermostSuperscript();
    qint64 countItems(qsizetype from) const;
    // Writes what waits for the next text: a list item's number, a superscript's mark.
    void writePrefix()
    {
        if (!m_prefix.empty())
            writeWaiting();
    }
    void writeWaiting();

    char16_t at(qsizetype i) const { return m_html[i].unicode(); }

    std::string m_name; // room for the name of the tag at hand

    View m_html;
    TextAssembler<Text> &m_out;
    int m_maxDepth;
    std::vector<Open> m_open;
    std::vector<Special> m_specials; // one for each open element of a use other than Plain
    int m_inline = 0;                // open inline elements, which the depth leaves out
    int m_hidden = 0;
    int m_preformatted = 0;
    int m_heads = 0; // open head elements
    int m_superscripts = 0;
    Facts m_facts;
    // A note reference was just left out: a space before it does not stay before punctuation.
    bool m_afterNote = false;
    std::vector<List> m_lists;
    // What the next text is to follow, as it comes: "3. " for a list item (a space for a
    // word's end), '^' or '_' for a superscript or subscript right after a word.
    std::string m_prefix;
    // How many open elements there are of each hash of a name and of each group: an end tag
    // or a paragraph with nothing to end is told without a look through all that is open.
    std::array<int, 256> m_openByHash{};
    std::array<int, 8> m_openByGroup{};

    Outline *m_outline;
    qsizetype m_start; // the text's length before the document's
    const bool m_wantsPlaces;
    const bool m_headings;
    const bool m_navigation;
    int m_navs = 0;           // open <nav> elements
    int m_navsSeen = 0;       // outermost ones begun
    bool m_foundToc = false;  // a <nav> marked as the table of contents was begun
    bool m_inEntries = false; // within the <nav> whose links are the entries
};

inline bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' ||
           c >= 0x80;
}

inline bool endsName(char16_t c)
{
    return isSpace(c) || c == u'/' || c == u'>';
}

// Punctuation that holds on to the word before it: a sentence's marks, closing brackets and
// quotation marks, in the forms of Latin and of East Asian text.
inline bool holdsToWordBefore(char16_t c)
{
    constexpr std::u16string_view Marks =
        u".,;:!?)]}\u00BB\u2019\u201D\u2026\u3001\u3002\uFF01\uFF09"
        u"\uFF0C\uFF1A\uFF1B\uFF1F";
    return Marks.find(c) != std::u16string_view::npos;
}

} // namespace

} // namespace sources::markup
