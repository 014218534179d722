#include "sources/ebooktext.h"

#include "platform/memory.h"
#include "platform/messages.h"
#include "sources/epubencryption.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLatin1StringView>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <libdeflate.h>
#include <quazip/quazip.h>
#include <quazip/unzip.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sources {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("EbookText", text);
}

// ---- Elements and entities ---------------------------------------------------------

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

struct Element
{
    std::string_view name;
    HtmlElement kind;
    quint8 flags = 0;
    ElementGroup group = NoGroup;
};

// Sorted by name, for a binary search.
constexpr Element Elements[] = {
    {"address", HtmlElement::Block, EndsParagraph},
    {"area", HtmlElement::Inline, Void},
    {"article", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"aside", HtmlElement::Block, EndsParagraph},
    {"base", HtmlElement::Inline, Void},
    {"blockquote", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"body", HtmlElement::Block, ScopeBoundary},
    {"br", HtmlElement::LineBreak, Void},
    {"caption", HtmlElement::Block},
    {"center", HtmlElement::Block, EndsParagraph},
    {"col", HtmlElement::Inline, Void},
    {"dd", HtmlElement::Block, EndsParagraph, Definition},
    {"details", HtmlElement::Block, EndsParagraph},
    {"dialog", HtmlElement::Block, EndsParagraph},
    {"dir", HtmlElement::Block, EndsParagraph},
    {"div", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"dl", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"dt", HtmlElement::Block, EndsParagraph, Definition},
    {"embed", HtmlElement::Inline, Void},
    {"fieldset", HtmlElement::Block, EndsParagraph},
    {"figcaption", HtmlElement::Block, EndsParagraph},
    {"figure", HtmlElement::Block, EndsParagraph},
    {"footer", HtmlElement::Block, EndsParagraph},
    {"form", HtmlElement::Block, EndsParagraph},
    {"h1", HtmlElement::Block, EndsParagraph},
    {"h2", HtmlElement::Block, EndsParagraph},
    {"h3", HtmlElement::Block, EndsParagraph},
    {"h4", HtmlElement::Block, EndsParagraph},
    {"h5", HtmlElement::Block, EndsParagraph},
    {"h6", HtmlElement::Block, EndsParagraph},
    {"head", HtmlElement::Hidden, Head},
    {"header", HtmlElement::Block, EndsParagraph},
    {"hgroup", HtmlElement::Block, EndsParagraph},
    {"hr", HtmlElement::Block, Void | EndsParagraph},
    {"html", HtmlElement::Block, ScopeBoundary},
    {"img", HtmlElement::Inline, Void},
    {"input", HtmlElement::Inline, Void},
    {"legend", HtmlElement::Block},
    {"li", HtmlElement::Block, EndsParagraph, ListItem},
    {"link", HtmlElement::Inline, Void},
    {"listing", HtmlElement::Preformatted, EndsParagraph},
    {"main", HtmlElement::Block, EndsParagraph},
    {"menu", HtmlElement::Block, EndsParagraph},
    {"meta", HtmlElement::Inline, Void},
    {"nav", HtmlElement::Block, EndsParagraph},
    {"noscript", HtmlElement::Block},
    {"ol", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"option", HtmlElement::Block, 0, Option},
    {"p", HtmlElement::Block, 0, Paragraph},
    {"param", HtmlElement::Inline, Void},
    {"pre", HtmlElement::Preformatted, EndsParagraph},
    {"script", HtmlElement::Hidden, RawText},
    {"section", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"source", HtmlElement::Inline, Void},
    {"style", HtmlElement::Hidden, RawText},
    {"summary", HtmlElement::Block, EndsParagraph},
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
    {"ul", HtmlElement::Block, ScopeBoundary | EndsParagraph},
    {"wbr", HtmlElement::Inline, Void},
    {"xmp", HtmlElement::Preformatted, RawText | EndsParagraph},
};

constexpr Element UnknownElement = {"", HtmlElement::Inline};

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

const Element &elementOf(std::string_view lower)
{
    // Most tags of a book are of one or two elements: the last one found is looked at first.
    thread_local const Element *last = &UnknownElement;
    if (sameName(last->name, lower))
        return *last;
    const auto found = std::lower_bound(
        std::begin(Elements), std::end(Elements), lower,
        [](const Element &element, std::string_view name) { return element.name < name; });
    if (found == std::end(Elements) || found->name != lower)
        return UnknownElement;
    last = found;
    return *found;
}

HtmlElement kindOf(std::string_view lower)
{
    return elementOf(lower).kind;
}

// Whether a new element of `group` ends the open `element`, or stops the search for one to
// end: a new paragraph does not end one it is nested in through a list or a table, nor a new
// row one in a table inside a cell.
enum class Implied { Ends, Stops, Passes };
Implied closes(ElementGroup group, const Element &element)
{
    if (element.group == group)
        return Implied::Ends;
    if (group == Row || group == Cell)
        return element.name == "table" ? Implied::Stops : Implied::Passes;
    return element.flags & ScopeBoundary ? Implied::Stops : Implied::Passes;
}

struct EntityName
{
    const char *name;
    char16_t code;
};

// The HTML 4 entities other than those of Latin-1, which follow in order below.
constexpr EntityName OtherEntities[] = {
    {"quot", 34},     {"amp", 38},       {"apos", 39},      {"lt", 60},       {"gt", 62},
    {"OElig", 338},   {"oelig", 339},    {"Scaron", 352},   {"scaron", 353},  {"Yuml", 376},
    {"fnof", 402},    {"circ", 710},     {"tilde", 732},    {"Alpha", 913},   {"Beta", 914},
    {"Gamma", 915},   {"Delta", 916},    {"Epsilon", 917},  {"Zeta", 918},    {"Eta", 919},
    {"Theta", 920},   {"Iota", 921},     {"Kappa", 922},    {"Lambda", 923},  {"Mu", 924},
    {"Nu", 925},      {"Xi", 926},       {"Omicron", 927},  {"Pi", 928},      {"Rho", 929},
    {"Sigma", 931},   {"Tau", 932},      {"Upsilon", 933},  {"Phi", 934},     {"Chi", 935},
    {"Psi", 936},     {"Omega", 937},    {"alpha", 945},    {"beta", 946},    {"gamma", 947},
    {"delta", 948},   {"epsilon", 949},  {"zeta", 950},     {"eta", 951},     {"theta", 952},
    {"iota", 953},    {"kappa", 954},    {"lambda", 955},   {"mu", 956},      {"nu", 957},
    {"xi", 958},      {"omicron", 959},  {"pi", 960},       {"rho", 961},     {"sigmaf", 962},
    {"sigma", 963},   {"tau", 964},      {"upsilon", 965},  {"phi", 966},     {"chi", 967},
    {"psi", 968},     {"omega", 969},    {"thetasym", 977}, {"upsih", 978},   {"piv", 982},
    {"ensp", 8194},   {"emsp", 8195},    {"thinsp", 8201},  {"zwnj", 8204},   {"zwj", 8205},
    {"lrm", 8206},    {"rlm", 8207},     {"ndash", 8211},   {"mdash", 8212},  {"lsquo", 8216},
    {"rsquo", 8217},  {"sbquo", 8218},   {"ldquo", 8220},   {"rdquo", 8221},  {"bdquo", 8222},
    {"dagger", 8224}, {"Dagger", 8225},  {"bull", 8226},    {"hellip", 8230}, {"permil", 8240},
    {"prime", 8242},  {"Prime", 8243},   {"lsaquo", 8249},  {"rsaquo", 8250}, {"oline", 8254},
    {"frasl", 8260},  {"euro", 8364},    {"image", 8465},   {"weierp", 8472}, {"real", 8476},
    {"trade", 8482},  {"alefsym", 8501}, {"larr", 8592},    {"uarr", 8593},   {"rarr", 8594},
    {"darr", 8595},   {"harr", 8596},    {"crarr", 8629},   {"lArr", 8656},   {"uArr", 8657},
    {"rArr", 8658},   {"dArr", 8659},    {"hArr", 8660},    {"forall", 8704}, {"part", 8706},
    {"exist", 8707},  {"empty", 8709},   {"nabla", 8711},   {"isin", 8712},   {"notin", 8713},
    {"ni", 8715},     {"prod", 8719},    {"sum", 8721},     {"minus", 8722},  {"lowast", 8727},
    {"radic", 8730},  {"prop", 8733},    {"infin", 8734},   {"ang", 8736},    {"and", 8743},
    {"or", 8744},     {"cap", 8745},     {"cup", 8746},     {"int", 8747},    {"there4", 8756},
    {"sim", 8764},    {"cong", 8773},    {"asymp", 8776},   {"ne", 8800},     {"equiv", 8801},
    {"le", 8804},     {"ge", 8805},      {"sub", 8834},     {"sup", 8835},    {"nsub", 8836},
    {"sube", 8838},   {"supe", 8839},    {"oplus", 8853},   {"otimes", 8855}, {"perp", 8869},
    {"sdot", 8901},   {"lceil", 8968},   {"rceil", 8969},   {"lfloor", 8970}, {"rfloor", 8971},
    {"lang", 9001},   {"rang", 9002},    {"loz", 9674},     {"spades", 9824}, {"clubs", 9827},
    {"hearts", 9829}, {"diams", 9830},
};

// U+00A0 to U+00FF, in order.
constexpr const char *Latin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// What HTML makes of the numbers of Windows-1252's own characters: old pages wrote &#151;
// for a dash.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// All the named entities, sorted by name for a binary search.
const std::vector<EntityName> &entityTable()
{
    static const std::vector<EntityName> table = [] {
        std::vector<EntityName> entities(std::begin(OtherEntities), std::end(OtherEntities));
        for (int i = 0; i < 96; ++i)
            entities.push_back({Latin1Entities[i], char16_t(0xA0 + i)});
        std::sort(entities.begin(), entities.end(), [](const EntityName &a, const EntityName &b) {
            return std::string_view(a.name) < std::string_view(b.name);
        });
        return entities;
    }();
    return table;
}

template <typename View> char16_t entityCode(View name)
{
    const std::vector<EntityName> &table = entityTable();
    const auto found = std::lower_bound(
        table.begin(), table.end(), name, [](const EntityName &entity, View wanted) {
            return QtPrivate::compareStrings(QLatin1StringView(entity.name), wanted) < 0;
        });
    return found != table.end() && QLatin1StringView(found->name) == name ? found->code : 0;
}

// ---- Text ----------------------------------------------------------------------------

inline bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The two forms a document's text is put together in: UTF-16, and one byte a character
// (Latin-1), in which a document of plain ASCII is read and its text laid out without ever
// being widened.
template <typename Text> struct Form;
template <> struct Form<QString>
{
    using View = QStringView;
    using Unit = char16_t;
    static const Unit *units(View view) { return view.utf16(); }
};
template <> struct Form<QByteArray>
{
    using View = QLatin1StringView;
    using Unit = uchar;
    static const Unit *units(View view) { return reinterpret_cast<const Unit *>(view.data()); }
};

// Puts a book's text together from the runs of text between markup and the blocks around
// them: one line a block, white space inside one collapsed to single spaces, nothing before
// the first word or after the last.
template <typename Text> class TextAssembler
{
public:
    using View = typename Form<Text>::View;
    using Unit = typename Form<Text>::Unit;

    // Text is written into room made ahead of it in `text`: finish() gives `text` its size.
    explicit TextAssembler(Text &text) : m_text(text), m_used(text.size()) {}
    ~TextAssembler() { finish(); }
    TextAssembler(const TextAssembler &) = delete;
    TextAssembler &operator=(const TextAssembler &) = delete;

    void finish() { m_text.truncate(m_used); }

    void lineBreak()
    {
        if (m_any)
            m_pending = Pending::Break;
    }
    void wordBreak()
    {
        if (m_any && m_pending == Pending::None)
            m_pending = Pending::Space;
    }
    // Appends `run` up to its first '<' or '&' when `stopAtMarkup`, else whole; returns the
    // code units taken. In preformatted text a line break ends a line.
    qsizetype append(View run, bool preformatted, bool stopAtMarkup);
    void appendCode(char32_t code);
    // False once the text met a character its form cannot hold: Latin-1 text is then put
    // together again in UTF-16.
    bool fits() const { return m_fits; }

private:
    enum class Pending : uchar { None, Space, Break };

    Text &m_text;
    qsizetype m_used; // units of `text` that are text, not room
    Pending m_pending = Pending::None;
    bool m_any = false;
    bool m_fits = true;
};

#if defined(__SSE2__)
// Which of the 8 UTF-16 units or 16 Latin-1 ones at `p` go to the text as they are, within a
// word: those that are no markup, control character or white space, and single spaces before
// a word; a bit a byte. Reads the unit after them too.
template <typename Unit> Q_ALWAYS_INLINE unsigned plainBlock(const Unit *p, bool stopAtMarkup)
{
    constexpr bool wide = sizeof(Unit) == 2;
    const auto same = [](Unit c) {
        return wide ? _mm_set1_epi16(short(c)) : _mm_set1_epi8(char(c));
    };
    const auto equal = [](__m128i a, __m128i b) {
        return wide ? _mm_cmpeq_epi16(a, b) : _mm_cmpeq_epi8(a, b);
    };
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
    // An unsigned comparison through a signed one, with the top bit flipped.
    const __m128i flip = same(Unit(wide ? 0x8000 : 0x80));
    const __m128i space = same(Unit(wide ? 0x20 ^ 0x8000 : 0x20 ^ 0x80));
    const auto above = [&](__m128i v) {
        const __m128i flipped = _mm_xor_si128(v, flip);
        return wide ? _mm_cmpgt_epi16(flipped, space) : _mm_cmpgt_epi8(flipped, space);
    };
    __m128i printable = above(units);
    __m128i printableNext = above(next);
    if (stopAtMarkup) {
        // A space before markup waits: what comes after the markup may be white space too.
        const auto markup = [&](__m128i v) {
            return _mm_or_si128(equal(v, same(Unit('<'))), equal(v, same(Unit('&'))));
        };
        printable = _mm_andnot_si128(markup(units), printable);
        printableNext = _mm_andnot_si128(markup(next), printableNext);
    }
    const __m128i spaces = equal(units, same(Unit(' ')));
    const __m128i plain = _mm_or_si128(printable, _mm_and_si128(spaces, printableNext));
    return unsigned(_mm_movemask_epi8(plain));
}
#endif

template <typename Text>
qsizetype TextAssembler<Text>::append(View run, bool preformatted, bool stopAtMarkup)
{
    // A run never grows: at most the one pending separator joins it. Room is made a run at a
    // time only when the text's capacity was not made for the whole document.
    const qsizetype needed = m_used + run.size() + 1;
    if (m_text.size() < needed)
        m_text.resize(std::max(needed, m_text.capacity()));
    Unit *out = reinterpret_cast<Unit *>(m_text.data()) + m_used;
    const Unit *p = Form<Text>::units(run);
    const Unit *const end = p + run.size();
    Pending pending = m_pending;
    bool any = m_any;
    while (p < end) {
#if defined(__SSE2__)
        // Prose goes through here, a block of units at a time, words and single spaces alike.
        constexpr qsizetype block = 16 / sizeof(Unit);
        if (pending == Pending::None && any) {
            while (end - p > block) {
                const unsigned plain = plainBlock(p, stopAtMarkup);
                // The whole block is written, its plain units counted: the room of the run
                // and its separator holds it.
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
                if (plain == 0xFFFF) {
                    p += block;
                    out += block;
                    continue;
                }
                const int taken = std::countr_one(plain) / int(sizeof(Unit));
                p += taken;
                out += taken;
                break;
            }
            if (p == end)
                break;
        }
#endif
        const Unit c = *p;
        if (c > u' ') {
            if (stopAtMarkup && (c == u'<' || c == u'&'))
                break;
            if (pending != Pending::None) {
                *out++ = pending == Pending::Break ? u'\n' : u' ';
                pending = Pending::None;
            }
            *out++ = c;
            any = true;
            ++p;
#if !defined(__SSE2__)
            // The common case: the rest of a word.
            while (p<end && * p> u' ' && (!stopAtMarkup || (*p != u'<' && *p != u'&')))
                *out++ = *p++;
#endif
            continue;
        }
        ++p;
        if (isSpace(c)) {
            if (!any)
                continue;
            if (preformatted && (c == u'\n' || c == u'\r'))
                pending = Pending::Break;
            else if (pending == Pending::None)
                pending = Pending::Space;
            continue;
        }
        // Other control characters are words like any; a NUL becomes what HTML makes of it,
        // which Latin-1 has not.
        if (pending != Pending::None) {
            *out++ = pending == Pending::Break ? u'\n' : u' ';
            pending = Pending::None;
        }
        if (c == 0) {
            if constexpr (sizeof(Unit) == 1)
                m_fits = false;
            *out++ = Unit(sizeof(Unit) == 2 ? 0xFFFD : '?');
        } else {
            *out++ = c;
        }
        any = true;
    }
    m_pending = pending;
    m_any = any;
    m_used = out - reinterpret_cast<const Unit *>(m_text.constData());
    return p - Form<Text>::units(run);
}

template <typename Text> void TextAssembler<Text>::appendCode(char32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    else if (code >= 0x80 && code < 0xA0)
        code = Windows1252High[code - 0x80];
    if constexpr (sizeof(Unit) == 1) {
        if (code > 0xFF) {
            m_fits = false;
            return;
        }
        const char unit = char(code);
        append(QLatin1StringView(&unit, 1), false, false);
    } else if (code < 0x10000) {
        const char16_t unit = char16_t(code);
        append(QStringView(&unit, 1), false, false);
    } else {
        const char16_t pair[2] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
        append(QStringView(pair, 2), false, false);
    }
}

// ---- The HTML reader -------------------------------------------------------------------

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

    HtmlReader(View html, TextAssembler<Text> &out, int maxDepth)
        : m_html(html), m_out(out), m_maxDepth(maxDepth)
    {}
    // False when the document nests its elements other than inline ones deeper than allowed.
    bool read();

private:
    struct Open
    {
        const Element *element;
        std::string unknownName; // the name of an element not in the table; the others have theirs
        quint8 hash;

        std::string_view name() const
        {
            return element == &UnknownElement ? std::string_view(unknownName) : element->name;
        }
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

    char16_t at(qsizetype i) const { return m_html[i].unicode(); }

    std::string m_name; // room for the name of the tag at hand

    View m_html;
    TextAssembler<Text> &m_out;
    int m_maxDepth;
    std::vector<Open> m_open;
    int m_inline = 0; // open inline elements, which the depth leaves out
    int m_hidden = 0;
    int m_preformatted = 0;
    int m_heads = 0; // open head elements
    // How many open elements there are of each hash of a name and of each group: an end tag
    // or a paragraph with nothing to end is told without a look through all that is open.
    std::array<int, 256> m_openByHash{};
    std::array<int, 8> m_openByGroup{};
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
    if (!hidden()) {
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
            if (const char16_t named = entityCode(m_html.sliced(i + 1, j - i - 1))) {
                found = true;
                code = named;
                ++j;
            }
        }
    }
    if (!found) {
        // Not an entity: the '&' is text.
        if (!hidden())
            m_out.append(m_html.sliced(i, 1), m_preformatted > 0, false);
        ++i;
        return;
    }
    if (!hidden())
        m_out.appendCode(code);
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
    if (!hidden())
        m_out.append(m_html.sliced(i, 1), m_preformatted > 0, false);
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
        if (!hidden())
            m_out.append(m_html.sliced(start, close - start), m_preformatted > 0, false);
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
        end(kind);
        return true;
    }
    if (element.flags & RawText) {
        rawText(i, name);
        end(kind);
        return true;
    }
    const quint8 hash = hashOf(name);
    m_open.push_back(
        {&element, &element == &UnknownElement ? std::string(name) : std::string(), hash});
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

// ---- Encodings -------------------------------------------------------------------------

// The value after `key` and '=' in `text`, quoted or not, or nothing.
QByteArray valueAfter(QByteArrayView text, QByteArrayView key)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return {};
    qsizetype i = at + key.size();
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    if (i >= text.size() || text[i] != '=')
        return {};
    ++i;
    while (i < text.size() && (text[i] == ' ' || text[i] == '"' || text[i] == '\''))
        ++i;
    const qsizetype start = i;
    while (i < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == '_' ||
            text[i] == '.' || text[i] == ':'))
        ++i;
    return text.sliced(start, i - start).toByteArray().toLower();
}

// The encoding an XML declaration or a meta element names, lower-cased, or nothing.
QByteArray declaredEncoding(QByteArrayView bytes)
{
    // Only the start is looked at, as browsers do: the declaration must come early.
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 4096));
    const auto startsAt = [head](qsizetype at, QByteArrayView word) {
        return head.size() - at >= word.size() &&
               qstrnicmp(head.data() + at, word.data(), word.size()) == 0;
    };
    // Only the markup that may declare it is lower-cased: a book has a head for each chapter.
    const auto lowered = [head](qsizetype at, qsizetype close) {
        return head.sliced(at, (close < 0 ? head.size() : close) - at).toByteArray().toLower();
    };
    if (startsAt(0, "<?xml")) {
        const QByteArray encoding = valueAfter(lowered(0, head.indexOf("?>")), "encoding");
        if (!encoding.isEmpty())
            return encoding;
    }
    for (qsizetype at = head.indexOf('<'); at >= 0; at = head.indexOf('<', at + 1)) {
        if (!startsAt(at, "<meta"))
            continue;
        const QByteArray charset = valueAfter(lowered(at, head.indexOf('>', at)), "charset");
        if (!charset.isEmpty())
            return charset;
    }
    return {};
}

// Decodes `bytes` into `html`, whose room is kept from one document to the next.
void decodeInto(QStringDecoder &decoder, QByteArrayView bytes, QString &html)
{
    html.resize(decoder.requiredSpace(bytes.size()));
    const QChar *end = decoder.appendToBuffer(html.data(), bytes);
    html.truncate(end - html.constData());
}

bool isLatin1Name(QByteArrayView declared)
{
    return declared == "windows-1252" || declared == "cp1252" || declared == "iso-8859-1" ||
           declared == "iso8859-1" || declared == "latin1" || declared == "latin-1" ||
           declared == "l1" || declared == "us-ascii" || declared == "ascii" ||
           declared == "x-cp1252" || declared == "iso_8859-1";
}

// UTF-16 declared in bytes that are not is taken for UTF-8, as browsers do.
bool isUnicodeName(QByteArrayView declared)
{
    return declared == "utf-8" || declared == "utf8" || declared.startsWith("utf-16");
}

// Whether decodeHtml() takes the ASCII bytes of a document as they are: it does but for
// UTF-16 and the encodings named other than Unicode's and Latin-1's, some of which are not
// ASCII at heart.
bool readsAsciiAsIs(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView("<\0", 2)) || bytes.startsWith(QByteArrayView("\0<", 2)))
        return false;
    const QByteArray declared = declaredEncoding(bytes);
    return declared.isEmpty() || isLatin1Name(declared) || isUnicodeName(declared);
}

void decodeHtml(QByteArrayView bytes, QString &html)
{
    using Converter = QStringConverter;
    const auto decodeWith = [bytes, &html](Converter::Encoding encoding) {
        QStringDecoder decoder(encoding, Converter::Flag::Stateless);
        decodeInto(decoder, bytes, html);
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(Converter::Utf8);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArrayView("<\0", 2)))
        return decodeWith(Converter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("\0<", 2)))
        return decodeWith(Converter::Utf16BE);

    const QByteArray declared = declaredEncoding(bytes);
    const bool latin = isLatin1Name(declared);
    if (!latin && !declared.isEmpty() && !isUnicodeName(declared)) {
        QStringDecoder named(declared.constData(), Converter::Flag::Stateless);
        if (named.isValid())
            return decodeInto(named, bytes, html);
    }
    if (!latin) {
        QStringDecoder utf8(Converter::Utf8, Converter::Flag::Stateless);
        decodeInto(utf8, bytes, html);
        // Declared UTF-8 stays UTF-8, its faults replaced; undeclared, it must be valid.
        if (!utf8.hasError() || !declared.isEmpty())
            return;
    }
    // Latin-1 pages are Windows-1252 pages, as browsers read them.
    QStringDecoder windows1252("windows-1252", Converter::Flag::Stateless);
    if (windows1252.isValid())
        decodeInto(windows1252, bytes, html);
    else
        html = QString::fromLatin1(bytes);
}

QString nestedTooDeep(int maxDepth)
{
    return tr("it is nested more than %1 elements deep").arg(maxDepth);
}

// Makes room in `buffer` for `more` units, and one. Room kept from another document is let go
// rather than copied, and taken with some to spare, for the documents to come are much alike;
// a text of many documents grows by half again, so as not to be moved for each.
template <typename Buffer> void makeRoom(Buffer &buffer, qsizetype more)
{
    const qsizetype needed = buffer.size() + more + 1;
    if (buffer.capacity() >= needed)
        return;
    if (buffer.isEmpty())
        buffer = Buffer();
    buffer.reserve(std::max(needed + needed / 8, buffer.capacity() + buffer.capacity() / 2));
    // A book's first documents come into memory the system has never handed out, which on
    // some machines costs more to take a page at a time than to fill.
    const qsizetype unit = sizeof(*buffer.constData());
    const qsizetype room = buffer.data_ptr().freeSpaceAtEnd() * unit;
    if (room >= 256 * 1024)
        platform::prepareToFill(buffer.data() + buffer.size(), room);
}

// Appends the text of one HTML document's bytes to `text`; `html` is room for the document.
bool appendHtmlText(QByteArrayView bytes, TextAssembler<QString> &out, QString &text, int maxDepth,
                    QString &html)
{
    decodeHtml(bytes, html);
    // Text never outgrows its markup.
    makeRoom(text, html.size());
    HtmlReader<QString> reader(html, out, maxDepth);
    const bool read = reader.read();
    out.finish();
    return read;
}

enum class Latin1Text { Read, TooDeep, NotLatin1 };

// The same in Latin-1, for a document of plain ASCII that decodeHtml() would take as it is:
// read without being decoded, its text half the size. NotLatin1 for any other document, or
// when its text holds a character Latin-1 has not (&#8220;).
Latin1Text appendLatin1HtmlText(QByteArrayView bytes, TextAssembler<QByteArray> &out,
                                QByteArray &text, int maxDepth)
{
    const QLatin1StringView html(bytes.data(), bytes.size());
    if (!QtPrivate::isAscii(html) || !readsAsciiAsIs(bytes))
        return Latin1Text::NotLatin1;
    // Text never outgrows its markup.
    makeRoom(text, html.size());
    HtmlReader<QByteArray> reader(html, out, maxDepth);
    const bool read = reader.read();
    out.finish();
    if (!read)
        return Latin1Text::TooDeep;
    return out.fits() ? Latin1Text::Read : Latin1Text::NotLatin1;
}

// ---- EPUB ------------------------------------------------------------------------------

enum class Unpacked { Done, Missing, Damaged, TooBig, Protected };

// A file of the archive as it is stored, read but not yet unpacked.
struct PackedFile
{
    QByteArray bytes;
    int method = 0;
    quint32 crc = 0;
    // What the archive's directory says the file unpacks to, counted against the cap before
    // it is unpacked; a file that unpacks to anything else is damaged.
    qint64 size = 0;
};

// Inflates the deflated files of an archive: one for each thread.
class Inflater
{
public:
    Inflater() : m_inflater(libdeflate_alloc_decompressor()) {}
    ~Inflater() { libdeflate_free_decompressor(m_inflater); }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // Unpacks `file` into `bytes`, whose room is kept. Touches nothing else, so that files
    // may be unpacked on threads of their own.
    Unpacked unpack(const PackedFile &file, QByteArray &bytes)
    {
        bytes.truncate(0);
        if (file.method == 0) {
            if (file.bytes.size() != file.size)
                return Unpacked::Damaged;
            bytes = file.bytes;
        } else if (file.method == Z_DEFLATED && m_inflater) {
            makeRoom(bytes, qsizetype(file.size));
            bytes.resize(qsizetype(file.size));
            size_t produced = 0;
            const libdeflate_result result = libdeflate_deflate_decompress(
                m_inflater, file.bytes.constData(), size_t(file.bytes.size()), bytes.data(),
                size_t(bytes.size()), &produced);
            if (result != LIBDEFLATE_SUCCESS || qint64(produced) != file.size) {
                bytes.truncate(0);
                return Unpacked::Damaged;
            }
        } else {
            return Unpacked::Damaged;
        }
        if (libdeflate_crc32(0, bytes.constData(), size_t(bytes.size())) != file.crc) {
            bytes.truncate(0);
            return Unpacked::Damaged;
        }
        return Unpacked::Done;
    }

private:
    libdeflate_decompressor *m_inflater;
};

// An archive's file read in blocks kept in memory. The archive's reader reads the directory
// and each file's header a few bytes at a time, seeking before each read, and a device
// such as QFile calls the system for every seek and every read after one.
class BlockDevice final : public QIODevice
{
public:
    explicit BlockDevice(QIODevice &device) : m_device(device), m_size(device.size())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 done = 0;
        qint64 at = pos();
        while (done < maxSize && at < m_size) {
            const qint64 rest = maxSize - done;
            Block *block = blockAt(at);
            if (!block && rest >= BlockSize) {
                // A file's packed bytes, mostly: read as they are.
                if (!m_device.seek(at))
                    break;
                const qint64 count = m_device.read(data + done, rest);
                if (count <= 0)
                    break;
                done += count;
                at += count;
                continue;
            }
            if (!block && !(block = load(at)))
                break;
            const qint64 offset = at - block->start;
            const qint64 count = std::min<qint64>(rest, block->bytes.size() - offset);
            std::memcpy(data + done, block->bytes.constData() + offset, size_t(count));
            done += count;
            at += count;
        }
        return done > 0 || at >= m_size ? done : -1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    static constexpr qint64 BlockSize = 64 * 1024;
    struct Block
    {
        qint64 start = -1;
        QByteArray bytes;
        quint64 used = 0;
    };

    Block *blockAt(qint64 at)
    {
        for (Block &block : m_blocks) {
            if (block.start >= 0 && at >= block.start && at < block.start + block.bytes.size()) {
                block.used = ++m_uses;
                return &block;
            }
        }
        return nullptr;
    }
    // Reads the block that holds `at` in place of the one used longest ago: the directory's
    // block stays while the files' blocks take turns. Blocks begin at multiples of their
    // size, for the archive's end is looked for a kilobyte at a time from the end back.
    Block *load(qint64 at)
    {
        Block &block =
            *std::min_element(m_blocks.begin(), m_blocks.end(),
                              [](const Block &a, const Block &b) { return a.used < b.used; });
        const qint64 start = at - at % BlockSize;
        block.start = -1;
        block.bytes.resize(qsizetype(std::min(BlockSize, m_size - start)));
        if (!m_device.seek(start) ||
            m_device.read(block.bytes.data(), block.bytes.size()) != block.bytes.size())
            return nullptr;
        block.start = start;
        block.used = ++m_uses;
        return &block;
    }

    QIODevice &m_device;
    const qint64 m_size;
    std::array<Block, 3> m_blocks;
    quint64 m_uses = 0;
};

// The archive's files by name, read as they are stored.
class Archive
{
public:
    explicit Archive(QIODevice &device) : m_device(device) {}

    bool open()
    {
        m_zip.setIoDevice(&m_device);
        m_zip.setFileNameCodec("UTF-8");
        if (!m_zip.open(QuaZip::mdUnzip))
            return false;
        unzFile handle = m_zip.getUnzFile();
        QByteArray name;
        for (bool more = m_zip.goToFirstFile(); more; more = m_zip.goToNextFile()) {
            unz64_file_pos position;
            unz_file_info64 info;
            if (unzGetFilePos64(handle, &position) != UNZ_OK ||
                unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
                    UNZ_OK)
                return false;
            // The whole name, which may be up to 64 kB: QuaZip's own cuts it at 256 bytes.
            name.resize(qsizetype(info.size_filename));
            if (unzGetCurrentFileInfo64(handle, nullptr, name.data(), uLong(name.size()), nullptr,
                                        0, nullptr, 0) != UNZ_OK)
                return false;
            // The first of two files of one name is the one taken.
            const QString decoded = QString::fromUtf8(name);
            if (!m_files.contains(decoded))
                m_files.insert(decoded, position);
        }
        return m_zip.getZipError() == UNZ_OK || m_zip.getZipError() == UNZ_END_OF_LIST_OF_FILE;
    }

    bool contains(const QString &name) const { return m_files.contains(name); }

    // Reads a file as it is stored, refusing it as too big when it says it unpacks to more
    // than `budget` bytes, or is more than any file that unpacks to that can be.
    Unpacked read(const QString &name, PackedFile &file, qint64 budget)
    {
        // Deflate grows what it cannot shrink by a few bytes in a thousand at most.
        const qint64 maxPacked = budget + budget / 64 + 64 * 1024;
        file.bytes.truncate(0); // its room is kept for the next file
        const auto found = m_files.constFind(name);
        if (found == m_files.constEnd())
            return Unpacked::Missing;
        unzFile handle = m_zip.getUnzFile();
        unz64_file_pos position = *found;
        unz_file_info64 info;
        int level = 0;
        if (unzGoToFilePos64(handle, &position) != UNZ_OK ||
            unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Unpacked::Damaged;
        // Encrypted with a password, the old way or with AES: both set the first flag.
        if (info.flag & 1)
            return Unpacked::Protected;
        if (unzOpenCurrentFile2(handle, &file.method, &level, 1) != UNZ_OK)
            return Unpacked::Damaged;
        file.crc = quint32(info.crc);
        const qint64 at = qint64(unzGetCurrentFileZStreamPos64(handle));
        unzCloseCurrentFile(handle);
        if (info.uncompressed_size > quint64(budget) || info.compressed_size > quint64(maxPacked))
            return Unpacked::TooBig;
        file.size = qint64(info.uncompressed_size);
        // The packed bytes in one read, where the archive's own reader takes them a few
        // kilobytes at a time.
        const qint64 packedSize = qint64(info.compressed_size);
        if (at <= 0 || packedSize > m_device.size() - at || !m_device.seek(at))
            return Unpacked::Damaged;
        makeRoom(file.bytes, qsizetype(packedSize));
        file.bytes.resize(qsizetype(packedSize));
        if (m_device.read(file.bytes.data(), packedSize) != packedSize) {
            file.bytes.truncate(0);
            return Unpacked::Damaged;
        }
        return Unpacked::Done;
    }

private:
    BlockDevice m_device;
    QuaZip m_zip;
    QHash<QString, unz64_file_pos> m_files;
};

// A name inside the archive made of a folder and a path relative to it, "." and ".." worked
// out; with `decode`, the path is an address: without fragment or query, percent-decoded.
// Nothing for an address outside the archive.
std::optional<QString> resolveInArchive(const QString &folder, QStringView href, bool decode)
{
    QStringView address = href;
    if (decode) {
        if (const qsizetype hash = address.indexOf(u'#'); hash >= 0)
            address = address.first(hash);
        if (const qsizetype query = address.indexOf(u'?'); query >= 0)
            address = address.first(query);
        // An address with a scheme points outside the book.
        for (qsizetype k = 0; k < address.size(); ++k) {
            const QChar c = address[k];
            if (c == u':' && k > 0)
                return std::nullopt;
            if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
                break;
        }
    }
    const QString path = decode ? QUrl::fromPercentEncoding(address.toUtf8()) : address.toString();
    QStringList segments;
    const QString joined = path.startsWith(u'/') ? path : folder + path;
    for (const QStringView segment : QStringView(joined).split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        if (segment == u"..") {
            if (segments.isEmpty())
                return std::nullopt;
            segments.removeLast();
            continue;
        }
        segments.append(segment.toString());
    }
    if (segments.isEmpty())
        return std::nullopt;
    return segments.join(u'/');
}

// Reads the documents of a book and puts their text together on threads of their own, each
// document whole: a document's text does not depend on those before it. Files are taken
// from the archive, and counted against the budget, one at a time in the book's order, so
// that which document fails, and why, does not depend on the threads. A few documents are
// read ahead of the one the caller takes, and none after one that fails.
class DocumentReader
{
public:
    struct Document
    {
        Unpacked unpacked = Unpacked::Done;
        bool tooDeep = false;
        bool isLatin1 = false; // the text is in `latin1`, else in `text`
        QByteArray latin1;
        QString text;
    };

    DocumentReader(Archive &archive, const QStringList &names, qint64 budget, int maxDepth)
        : m_archive(archive), m_names(names), m_budget(budget), m_maxDepth(maxDepth),
          m_documents(names.size())
    {
        // The caller's thread reads documents too while it waits for the next one.
        const qsizetype helpers = std::min<qsizetype>(
            names.size() - 1, std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1);
        m_ahead = 2 * (helpers + 1);
        m_threads.reserve(helpers);
        for (qsizetype i = 0; i < helpers; ++i)
            m_threads.emplace_back([this] { run(); });
    }
    ~DocumentReader()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }
    DocumentReader(const DocumentReader &) = delete;
    DocumentReader &operator=(const DocumentReader &) = delete;

    // The documents in order; one that failed is the last.
    Document next()
    {
        std::unique_lock lock(m_mutex);
        while (!m_documents[m_taken].has_value()) {
            if (canStart())
                readOne(lock, m_room);
            else
                m_changed.wait(lock);
        }
        Document document = std::move(*m_documents[m_taken]);
        m_documents[m_taken++].reset();
        lock.unlock();
        m_changed.notify_all();
        return document;
    }
    // Hands a document back once its text is used, so that its room serves another: memory
    // the system hands out anew costs more to fill.
    void recycle(Document &&document)
    {
        const std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(document));
    }

private:
    // What a thread needs to read documents, kept from one to the next.
    struct Room
    {
        Inflater inflater;
        PackedFile packed;
        QByteArray bytes;
        QString html;
    };

    bool canStart() const { return m_started < m_end && m_started < m_taken + m_ahead; }

    void run()
    {
        Room room;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || m_started == m_end || canStart(); });
            if (m_stop || m_started == m_end)
                return;
            readOne(lock, room);
        }
    }

    // Reads the next document, with `lock` held but while its text is put together.
    void readOne(std::unique_lock<std::mutex> &lock, Room &room)
    {
        Document document;
        const qsizetype index = m_started++;
        if (!m_spare.empty()) {
            document.latin1 = std::move(m_spare.back().latin1);
            document.text = std::move(m_spare.back().text);
            m_spare.pop_back();
            document.latin1.truncate(0);
            document.text.truncate(0);
        }
        // Quick, and in order: the archive is one file read in one place.
        document.unpacked = m_archive.read(m_names[index], room.packed, m_budget);
        if (document.unpacked == Unpacked::Done)
            m_budget -= room.packed.size;
        else
            m_end = m_started;
        lock.unlock();

        if (document.unpacked == Unpacked::Done)
            document.unpacked = room.inflater.unpack(room.packed, room.bytes);
        if (document.unpacked == Unpacked::Done) {
            TextAssembler<QByteArray> latin1(document.latin1);
            switch (appendLatin1HtmlText(room.bytes, latin1, document.latin1, m_maxDepth)) {
            case Latin1Text::Read:
                document.isLatin1 = true;
                break;
            case Latin1Text::TooDeep:
                document.tooDeep = true;
                break;
            case Latin1Text::NotLatin1: {
                TextAssembler<QString> out(document.text);
                document.tooDeep =
                    !appendHtmlText(room.bytes, out, document.text, m_maxDepth, room.html);
                break;
            }
            }
        }

        lock.lock();
        if (document.unpacked != Unpacked::Done || document.tooDeep)
            m_end = std::min(m_end, m_started);
        m_documents[index] = std::move(document);
        m_changed.notify_all();
    }

    Archive &m_archive;
    const QStringList &m_names;
    qint64 m_budget;
    const int m_maxDepth;
    qsizetype m_ahead = 0;
    Room m_room; // the caller's
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::optional<Document>> m_documents;
    std::vector<Document> m_spare;
    qsizetype m_started = 0;
    qsizetype m_taken = 0;
    qsizetype m_end = m_documents.size(); // none is started from here on
    bool m_stop = false;
    std::vector<std::thread> m_threads; // last, to start once all else is ready
};

class EpubReader
{
public:
    EpubReader(QIODevice &device, QByteArray *latin1, QString &text, const EbookLimits &limits,
               const Latin1Pieces &latin1Pieces, const TextPieces &pieces)
        : m_archive(device), m_latin1(latin1), m_text(text), m_limits(limits),
          m_latin1Pieces(latin1Pieces), m_pieces(pieces)
    {}

    bool read();
    QString reason() const { return m_reason; }

private:
    struct Item
    {
        QString href;
        QString mediaType;
    };

    bool fail(const QString &reason)
    {
        m_reason = reason;
        return false;
    }
    bool notEpub(const QString &why)
    {
        return fail(tr("it is not a valid EPUB book: %1").arg(why));
    }
    // A file encrypted by DRM or a ZIP password: a book that is well made, but not to be read.
    bool refuseProtected(const QString &name)
    {
        return fail(tr("%1 is protected and cannot be read").arg(platform::shownText(name)));
    }
    bool readFile(const QString &name, QByteArray &bytes);
    bool failed(Unpacked unpacked, const QString &name);
    bool readPackage(const QString &path, QStringList &documents);
    bool checkEncryption(const QStringList &documents);
    bool readDocuments(const QStringList &documents);
    void append(const DocumentReader::Document &document);

    Archive m_archive;
    QByteArray *m_latin1; // while all the text is Latin-1, where it goes; then none
    QString &m_text;
    bool m_anyText = false; // whether the book has given any text yet
    const EbookLimits &m_limits;
    const Latin1Pieces &m_latin1Pieces;
    const TextPieces &m_pieces;
    qint64 m_unpacked = 0; // bytes unpacked so far, against limits.maxUnpackedBytes
    QString m_reason;
};

bool EpubReader::failed(Unpacked unpacked, const QString &name)
{
    switch (unpacked) {
    case Unpacked::Done:
        break;
    case Unpacked::Missing:
        return notEpub(tr("%1 is missing").arg(platform::shownText(name)));
    case Unpacked::Damaged:
        return notEpub(tr("%1 is damaged").arg(platform::shownText(name)));
    case Unpacked::TooBig:
        return fail(tr("it unpacks to more than %1")
                        .arg(QLocale::c().formattedDataSize(m_limits.maxUnpackedBytes, 0,
                                                            QLocale::DataSizeSIFormat)));
    case Unpacked::Protected:
        return refuseProtected(name);
    }
    return false;
}

bool EpubReader::readFile(const QString &name, QByteArray &bytes)
{
    PackedFile packed;
    Unpacked unpacked = m_archive.read(name, packed, m_limits.maxUnpackedBytes - m_unpacked);
    if (unpacked == Unpacked::Done)
        unpacked = Inflater().unpack(packed, bytes);
    m_unpacked += bytes.size();
    return unpacked == Unpacked::Done || failed(unpacked, name);
}

bool EpubReader::readDocuments(const QStringList &documents)
{
    if (documents.isEmpty())
        return true;
    DocumentReader reader(m_archive, documents, m_limits.maxUnpackedBytes - m_unpacked,
                          m_limits.maxDepth);
    for (const QString &name : documents) {
        DocumentReader::Document document = reader.next();
        if (document.unpacked != Unpacked::Done)
            return failed(document.unpacked, name);
        if (document.tooDeep)
            return notEpub(tr("%1 is nested more than %2 elements deep")
                               .arg(platform::shownText(name), QString::number(m_limits.maxDepth)));
        append(document);
        reader.recycle(std::move(document));
    }
    return true;
}

void EpubReader::append(const DocumentReader::Document &document)
{
    if (document.isLatin1 ? document.latin1.isEmpty() : document.text.isEmpty())
        return;
    if (m_latin1 && !document.isLatin1) {
        // The first text that Latin-1 cannot hold: the rest of the book goes on in UTF-16.
        m_text += QLatin1StringView(*m_latin1);
        m_latin1->clear();
        m_latin1 = nullptr;
    }
    // Each document begins a line. A receiver of pieces is given a long document a part at a
    // time, so that what it keeps stays short.
    static constexpr qsizetype Part = 256 * 1024;
    const auto appendTo = [](auto &text, auto part, const auto &pieces) {
        for (qsizetype at = 0; at < part.size(); at += Part) {
            text += part.sliced(at, std::min(Part, part.size() - at));
            if (pieces)
                pieces(text);
        }
    };
    if (m_latin1) {
        if (m_anyText)
            *m_latin1 += '\n';
        appendTo(*m_latin1, QByteArrayView(document.latin1), m_latin1Pieces);
    } else {
        if (m_anyText)
            m_text += u'\n';
        if (document.isLatin1)
            appendTo(m_text, QLatin1StringView(document.latin1), m_pieces);
        else
            appendTo(m_text, QStringView(document.text), m_pieces);
    }
    m_anyText = true;
}

bool EpubReader::read()
{
    if (!m_archive.open())
        return notEpub(tr("it is not a ZIP archive, or a damaged one"));

    const QString containerName = QStringLiteral("META-INF/container.xml");
    QByteArray bytes;
    if (!readFile(containerName, bytes))
        return false;
    QString packagePath;
    {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"rootfile")
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView type = attributes.value(QLatin1StringView("media-type"));
            if (packagePath.isEmpty() &&
                (type.isEmpty() || type == u"application/oebps-package+xml"))
                packagePath = attributes.value(QLatin1StringView("full-path")).toString();
        }
        if (xml.hasError())
            return notEpub(tr("%1 is not well-formed XML").arg(containerName));
    }
    if (packagePath.isEmpty())
        return notEpub(tr("%1 names no package file").arg(containerName));

    QStringList documents;
    if (!readPackage(packagePath, documents) || !checkEncryption(documents) ||
        !readDocuments(documents))
        return false;
    // A book of pictures: told, where an empty file of text opens as the nothing it is.
    if (!m_anyText)
        return fail(tr("its reading order holds no text"));
    return true;
}

bool EpubReader::checkEncryption(const QStringList &documents)
{
    // Read, an encrypted chapter would be a page of random letters.
    const QString encryptionName = QStringLiteral("META-INF/encryption.xml");
    if (!m_archive.contains(encryptionName))
        return true;
    QByteArray bytes;
    if (!readFile(encryptionName, bytes))
        return false;
    QSet<QString> encrypted;
    for (const QString &uri : encryptedFiles(bytes)) {
        if (const std::optional<QString> name = resolveInArchive(QString(), uri, true))
            encrypted.insert(*name);
    }
    for (const QString &document : documents) {
        if (encrypted.contains(document))
            return refuseProtected(document);
    }
    return true;
}

bool EpubReader::readPackage(const QString &path, QStringList &documents)
{
    const std::optional<QString> name = resolveInArchive(QString(), path, false);
    if (!name || !m_archive.contains(*name))
        return notEpub(tr("its package file %1 is missing").arg(platform::shownText(path)));
    QByteArray bytes;
    if (!readFile(*name, bytes))
        return false;
    const qsizetype slash = name->lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : name->first(slash + 1);

    QHash<QString, Item> manifest;
    QStringList spine;
    QSet<QString> inSpine;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    QString section;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == section)
                section.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth > m_limits.maxDepth)
            return notEpub(
                tr("%1 is nested more than %2 elements deep")
                    .arg(platform::shownText(*name), QString::number(m_limits.maxDepth)));
        const QStringView element = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (element == u"manifest" || element == u"spine") {
            section = element.toString();
        } else if (element == u"item" && section == u"manifest") {
            const QString id = attributes.value(QLatin1StringView("id")).toString();
            if (!manifest.contains(id))
                manifest.insert(id,
                                Item{attributes.value(QLatin1StringView("href")).toString(),
                                     attributes.value(QLatin1StringView("media-type")).toString()});
        } else if (element == u"itemref" && section == u"spine") {
            const QString id = attributes.value(QLatin1StringView("idref")).toString();
            if (inSpine.contains(id))
                return notEpub(tr("its reading order names %1 twice").arg(platform::shownText(id)));
            inSpine.insert(id);
            // Notes and the like that the book keeps out of its reading order.
            if (attributes.value(QLatin1StringView("linear")) != u"no")
                spine.append(id);
        }
    }
    if (xml.hasError())
        return notEpub(tr("%1 is not well-formed XML").arg(platform::shownText(*name)));
    if (inSpine.isEmpty())
        return notEpub(tr("its reading order is empty"));

    for (const QString &id : std::as_const(spine)) {
        const auto item = manifest.constFind(id);
        if (item == manifest.constEnd())
            return notEpub(tr("its reading order names %1, which it does not list")
                               .arg(platform::shownText(id)));
        const std::optional<QString> document = resolveInArchive(folder, item->href, true);
        if (!document || !m_archive.contains(*document))
            return notEpub(
                tr("%1, in its reading order, is missing").arg(platform::shownText(item->href)));
        // Pictures and sound hold no text to read.
        const QString &type = item->mediaType;
        if (type.startsWith(u"image/") || type.startsWith(u"audio/") || type.startsWith(u"video/"))
            continue;
        documents.append(*document);
    }
    return true;
}

// A damaged archive sends the reader past its end, which QBuffer would warn of each time.
class ArchiveBuffer final : public QBuffer
{
public:
    using QBuffer::QBuffer;
    bool seek(qint64 position) override
    {
        return position >= 0 && position <= size() && QBuffer::seek(position);
    }
};

} // namespace

HtmlElement htmlElementKind(QStringView name)
{
    std::string storage;
    return kindOf(lowerName(name, storage));
}

char16_t htmlEntity(QStringView name)
{
    return entityCode(name);
}

bool isEbookFile(const QString &path)
{
    return path.endsWith(u".epub", Qt::CaseInsensitive) ||
           path.endsWith(u".html", Qt::CaseInsensitive) ||
           path.endsWith(u".htm", Qt::CaseInsensitive);
}

bool readEpub(QIODevice &archive, QByteArray &latin1, QString &text, QString *reason,
              const EbookLimits &limits, const Latin1Pieces &latin1Pieces, const TextPieces &pieces)
{
    EpubReader reader(archive, &latin1, text, limits, latin1Pieces, pieces);
    if (reader.read())
        return true;
    if (reason)
        *reason = reader.reason();
    return false;
}

bool readEpub(QIODevice &archive, QString &text, QString *reason, const EbookLimits &limits,
              const TextPieces &pieces)
{
    EpubReader reader(archive, nullptr, text, limits, {}, pieces);
    if (reader.read())
        return true;
    if (reason)
        *reason = reader.reason();
    return false;
}

bool readEpub(const QByteArray &archive, QByteArray &latin1, QString &text, QString *reason,
              const EbookLimits &limits, const Latin1Pieces &latin1Pieces, const TextPieces &pieces)
{
    QByteArray bytes = archive;
    ArchiveBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readEpub(buffer, latin1, text, reason, limits, latin1Pieces, pieces);
}

bool readEpub(const QByteArray &archive, QString &text, QString *reason, const EbookLimits &limits,
              const TextPieces &pieces)
{
    QByteArray bytes = archive;
    ArchiveBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readEpub(buffer, text, reason, limits, pieces);
}

std::optional<QString> htmlText(QByteArrayView bytes, QString *reason, const EbookLimits &limits)
{
    QString text;
    QString html;
    TextAssembler<QString> out(text);
    if (appendHtmlText(bytes, out, text, limits.maxDepth, html)) {
        text.squeeze();
        return text;
    }
    if (reason)
        *reason = nestedTooDeep(limits.maxDepth);
    return std::nullopt;
}

std::optional<SourceText> readEbook(const QString &path, QString *error, const EbookLimits &limits)
{
    const auto fail = [&](const QString &reason) -> std::optional<SourceText> {
        if (error)
            *error = platform::cannotReadFile(path, reason);
        return std::nullopt;
    };
    if (QFileInfo(path).isDir())
        return fail(platform::itIsAFolder());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());

    QString reason;
    const bool epub = path.endsWith(u".epub", Qt::CaseInsensitive);
    // An archive is read from its end first: one on a pipe is taken into memory, as is a
    // page. Neither may take more than a book's worth of it.
    QByteArray bytes;
    if (!epub || file.isSequential()) {
        std::optional<QByteArray> whole = readWholeBook(file, &reason);
        if (!whole)
            return fail(reason);
        bytes = std::move(*whole);
    }
    if (!epub) {
        std::optional<QString> text = htmlText(bytes, &reason, limits);
        if (!text)
            return fail(reason);
        return SourceText{std::move(*text), false};
    }

    SourceText source;
    if (file.isSequential()) {
        if (!readEpub(bytes, source.text, &reason, limits))
            return fail(reason);
        return source;
    }
    if (!readEpub(file, source.text, &reason, limits))
        return fail(reason);
    return source;
}

std::optional<SourceText> readBookSource(const QString &path, QString *error)
{
    if (isEbookFile(path))
        return readEbook(path, error);
    return readSourceText(path, error);
}

} // namespace sources
