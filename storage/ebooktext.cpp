/*
 * Turns e-books into plain reading text: an EPUB archive or a single HTML file becomes one string
 * with a line per block. For EPUB, EpubReader opens the ZIP through Archive, reads
 * META-INF/container.xml to find the package file, takes the package's spine in order and hands
 * each text document's bytes to appendHtmlText. appendHtmlText picks an encoding in decodeHtml,
 * then runs an HtmlReader that finds tags, entities and text runs in one forward pass and tells a
 * shared TextAssembler where lines and word breaks fall. One TextAssembler spans all documents of
 * a book, so a separator pending at the end of one document carries into the next, while each
 * document gets a fresh stack of open elements. Nesting past the depth limit and unpacking past
 * the byte budget become failures with a translated one-sentence reason, which readEbook wraps
 * with the file's path.
 */
#include "storage/ebooktext.h"

#include "platform/messages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/unzip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace storage {

namespace {

// Strings pass through Qt's translation under the context "EbookText", so the reasons handed back
// to callers can be localized.
QString tr(const char *text)
{
    return QCoreApplication::translate("EbookText", text);
}

// ---- Elements and entities ---------------------------------------------------------

struct ElementName
{
    // A lower-case tag name, compared with looked-up names by kindOf's binary search, which finds
    // it only because the table below keeps the entries in name order.
    const char *name;
    HtmlElement kind;
};

// Sorted by name, for a binary search.
constexpr ElementName Elements[] = {
    {"address", HtmlElement::Block},    {"article", HtmlElement::Block},
    {"aside", HtmlElement::Block},      {"blockquote", HtmlElement::Block},
    {"body", HtmlElement::Block},       {"br", HtmlElement::LineBreak},
    {"caption", HtmlElement::Block},    {"center", HtmlElement::Block},
    {"dd", HtmlElement::Block},         {"details", HtmlElement::Block},
    {"dialog", HtmlElement::Block},     {"dir", HtmlElement::Block},
    {"div", HtmlElement::Block},        {"dl", HtmlElement::Block},
    {"dt", HtmlElement::Block},         {"fieldset", HtmlElement::Block},
    {"figcaption", HtmlElement::Block}, {"figure", HtmlElement::Block},
    {"footer", HtmlElement::Block},     {"form", HtmlElement::Block},
    {"h1", HtmlElement::Block},         {"h2", HtmlElement::Block},
    {"h3", HtmlElement::Block},         {"h4", HtmlElement::Block},
    {"h5", HtmlElement::Block},         {"h6", HtmlElement::Block},
    {"head", HtmlElement::Hidden},      {"header", HtmlElement::Block},
    {"hgroup", HtmlElement::Block},     {"hr", HtmlElement::Block},
    {"html", HtmlElement::Block},       {"legend", HtmlElement::Block},
    {"li", HtmlElement::Block},         {"listing", HtmlElement::Preformatted},
    {"main", HtmlElement::Block},       {"menu", HtmlElement::Block},
    {"nav", HtmlElement::Block},        {"noscript", HtmlElement::Block},
    {"ol", HtmlElement::Block},         {"option", HtmlElement::Block},
    {"p", HtmlElement::Block},          {"pre", HtmlElement::Preformatted},
    {"script", HtmlElement::Hidden},    {"section", HtmlElement::Block},
    {"style", HtmlElement::Hidden},     {"summary", HtmlElement::Block},
    {"table", HtmlElement::Block},      {"tbody", HtmlElement::Block},
    {"td", HtmlElement::WordBreak},     {"template", HtmlElement::Hidden},
    {"tfoot", HtmlElement::Block},      {"th", HtmlElement::WordBreak},
    {"thead", HtmlElement::Block},      {"title", HtmlElement::Hidden},
    {"tr", HtmlElement::Block},         {"ul", HtmlElement::Block},
    {"xmp", HtmlElement::Preformatted},
};

// Elements without content in HTML, which never stay open.
bool isVoid(std::string_view name)
{
    static constexpr std::string_view names[] = {"area",  "base",   "br",    "col",  "embed",
                                                 "hr",    "img",    "input", "link", "meta",
                                                 "param", "source", "track", "wbr"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Elements whose content is text up to their end tag, markup or not.
bool isRawText(std::string_view name)
{
    // Their content is jumped over as a whole by HtmlReader::rawText, so a '<' inside a script or
    // style never opens a tag.
    return name == "script" || name == "style" || name == "title" || name == "xmp";
}

// Elements that end an open one of their own group when they begin, as in HTML, where
// "<p>one<p>two" is two paragraphs side by side, not one inside the other.
int closingGroup(std::string_view name)
{
    // The numbers only name groups and are compared for equality; 4 (rows) and 5 (cells) also pick
    // the narrower boundary set in isScopeBoundary.
    if (name == "p")
        return 1;
    if (name == "li")
        return 2;
    if (name == "dt" || name == "dd")
        return 3;
    if (name == "tr")
        return 4;
    if (name == "td" || name == "th")
        return 5;
    if (name == "option")
        return 6;
    return 0;
}

// Elements that an implied end stops at: a new paragraph does not end one it is nested in
// through a list or a table, nor a new row one in a table inside a cell.
bool isScopeBoundary(std::string_view name, int group)
{
    // Rows and cells stop only at a table, so a new row inside a nested table's cell closes
    // nothing of the outer table; every other group also stops at lists, quotes, divisions,
    // sections and cells.
    if (group == 4 || group == 5)
        return name == "table";
    return name == "html" || name == "body" || name == "table" || name == "ul" || name == "ol" ||
           name == "dl" || name == "blockquote" || name == "div" || name == "td" || name == "th" ||
           name == "section" || name == "article";
}

// The local name lower-cased, ASCII letters only; other code units kept as two bytes each so
// that two names compare equal only when they are.
std::string lowerName(QStringView name)
{
    std::string lower;
    lower.reserve(size_t(name.size()));
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            // ASCII capitals become lower case by adding 32: 'P' (80) becomes 'p' (112); other
            // ASCII units are kept as they are.
            lower.push_back(char(u >= 'A' && u <= 'Z' ? u + 32 : u));
        } else {
            lower.push_back(char(0x80 | (u >> 9)));
            lower.push_back(char(u & 0xFF));
        }
    }
    return lower;
}

HtmlElement kindOf(std::string_view lower)
{
    // lower_bound gives the first entry not before `lower`, and only an exact match counts; any
    // name not in the table, custom elements included, is Inline.
    const auto found = std::lower_bound(
        std::begin(Elements), std::end(Elements), lower,
        [](const ElementName &element, std::string_view name) { return element.name < name; });
    return found != std::end(Elements) && found->name == lower ? found->kind : HtmlElement::Inline;
}

QStringView localName(QStringView name)
{
    // For "xhtml:p" the part after the last colon, "p", so prefixed XHTML names match the table; a
    // name without a colon is kept whole.
    const qsizetype colon = name.lastIndexOf(u':');
    return colon >= 0 ? name.sliced(colon + 1) : name;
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

const QHash<QString, char16_t> &entityTable()
{
    // Built once, on first call, from both tables; keys keep their letter case, so "Alpha" and
    // "alpha" stay distinct entries.
    static const QHash<QString, char16_t> table = [] {
        QHash<QString, char16_t> entities;
        for (const EntityName &entity : OtherEntities)
            entities.insert(QString::fromLatin1(entity.name), entity.code);
        // Latin1Entities[i] names U+00A0 + i: index 0 is "nbsp" for 0xA0, index 95 is "yuml" for
        // 0xFF.
        for (int i = 0; i < 96; ++i)
            entities.insert(QString::fromLatin1(Latin1Entities[i]), char16_t(0xA0 + i));
        return entities;
    }();
    return table;
}

// ---- Text ----------------------------------------------------------------------------

inline bool isSpace(char16_t c)
{
    // The white space that collapses; other control characters are handled as word characters by
    // TextAssembler::append.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Puts a book's text together from the runs of text between markup and the blocks around
// them: one line a block, white space inside one collapsed to single spaces, nothing before
// the first word or after the last.
class TextAssembler
{
public:
    // Only a reference to the caller's string is kept, so that string must outlive the assembler.
    explicit TextAssembler(QString &text) : m_text(text) {}

    void lineBreak()
    {
        // Before the first character nothing is pending, so leading blocks add no empty lines; a
        // break replaces a pending space, and several breaks in a row still give one line end.
        if (m_any)
            m_pending = Pending::Break;
    }
    void wordBreak()
    {
        // A space never downgrades a pending break, and before the first character it is dropped.
        if (m_any && m_pending == Pending::None)
            m_pending = Pending::Space;
    }
    // Appends `run` up to its first '<' or '&' when `stopAtMarkup`, else whole; returns the
    // code units taken. In preformatted text a line break ends a line.
    qsizetype append(QStringView run, bool preformatted, bool stopAtMarkup);
    void appendCode(char32_t code);

private:
    // The separator the next visible character must be preceded by, held back so that trailing
    // white space and block ends never reach the text.
    enum class Pending : uchar { None, Space, Break };

    QString &m_text;
    Pending m_pending = Pending::None;
    // Whether any character has been written yet; until then white space and breaks are dropped.
    bool m_any = false;
};

qsizetype TextAssembler::append(QStringView run, bool preformatted, bool stopAtMarkup)
{
    const qsizetype before = m_text.size();
    // A run never grows: at most the one pending separator joins it.
    m_text.resize(before + run.size() + 1);
    // Writes go straight into the string's buffer past its old end through a raw pointer; the
    // string is cut back to what was written once the run is done.
    char16_t *out = reinterpret_cast<char16_t *>(m_text.data()) + before;
    const char16_t *p = run.utf16();
    const char16_t *const end = p + run.size();
    // Local copies of the state, written back once at the end, so the loop touches only locals.
    Pending pending = m_pending;
    bool any = m_any;
    while (p < end) {
        const char16_t c = *p;
        // A unit above the space is visible: it first flushes the pending separator, so words "a"
        // and "b" with a pending Break give "a\nb".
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
            // The common case: the rest of a word.
            while (p<end && * p> u' ' && (!stopAtMarkup || (*p != u'<' && *p != u'&')))
                *out++ = *p++;
            continue;
        }
        ++p;
        // White space before any text is dropped; in preformatted text a line end becomes a Break,
        // and other white space becomes at most one Space, so "a \t  b" yields "a b".
        if (isSpace(c)) {
            if (!any)
                continue;
            if (preformatted && (c == u'\n' || c == u'\r'))
                pending = Pending::Break;
            else if (pending == Pending::None)
                pending = Pending::Space;
            continue;
        }
        // Other control characters are words like any; a NUL becomes what HTML makes of it.
        if (pending != Pending::None) {
            *out++ = pending == Pending::Break ? u'\n' : u' ';
            pending = Pending::None;
        }
        *out++ = c == 0 ? u'\uFFFD' : c;
        any = true;
    }
    // Writing the state back lets the next run, or the next document of a book, continue with the
    // same pending separator.
    m_pending = pending;
    m_any = any;
    // Cuts the string to the units written; the extra unit reserved above goes again when no
    // separator was used.
    m_text.truncate(out - reinterpret_cast<const char16_t *>(m_text.constData()));
    // How far the run was consumed, which stops short only at a '<' or '&' when stopAtMarkup:
    // "ab<i>" returns 2.
    return p - run.utf16();
}

void TextAssembler::appendCode(char32_t code)
{
    // Zero, numbers past U+10FFFF and lone surrogates become U+FFFD; 0x80 to 0x9F map through
    // Windows1252High, so &#151; (0x97) takes entry 0x17.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    else if (code >= 0x80 && code < 0xA0)
        code = Windows1252High[code - 0x80];
    // Below 0x10000 one UTF-16 unit, above a surrogate pair; either way it goes through append
    // with stopAtMarkup false, so "&lt;" yields a literal '<'.
    if (code < 0x10000) {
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
// and what is hidden, and at most limits.maxDepth of them.
class HtmlReader
{
public:
    HtmlReader(QStringView html, TextAssembler &out, int maxDepth)
        : m_html(html), m_out(out), m_maxDepth(maxDepth)
    {}
    // False when the document nests deeper than allowed.
    bool read();

private:
    // One open element: its lower-cased local name, matched by end tags and implied ends, and its
    // kind, which decides what closing it emits.
    struct Open
    {
        std::string name;
        HtmlElement kind;
    };

    // The index of `what` from `from`, or the text's size when absent, so callers can skip to the
    // match plus its length and clamp to the end with std::min.
    qsizetype find(QStringView what, qsizetype from) const
    {
        const qsizetype at = m_html.indexOf(what, from);
        return at < 0 ? m_html.size() : at;
    }
    // Hidden elements can nest, as a script inside a head, so a count rather than a flag tells
    // whether text is shown.
    bool hidden() const { return m_hidden > 0; }
    void text(qsizetype &i);
    void entity(qsizetype &i);
    bool tag(qsizetype &i);
    void declaration(qsizetype &i);
    bool startTag(qsizetype &i);
    void endTag(qsizetype &i);
    void rawText(qsizetype &i, std::string_view name);
    void begin(HtmlElement kind);
    void end(HtmlElement kind);
    void pop();

    QStringView m_html;
    TextAssembler &m_out;
    int m_maxDepth;
    // The elements that stay open, innermost last; void, self-closing and raw-text elements are
    // never pushed.
    std::vector<Open> m_open;
    // How many Hidden elements are open; while above zero nothing is written, though elements
    // still open and close.
    int m_hidden = 0;
    // How many Preformatted elements are open; while above zero, line ends in text runs stay line
    // ends.
    int m_preformatted = 0;
};

inline bool isNameStart(char16_t c)
{
    // Letters, '_', ':' and any non-ASCII unit may begin a tag name; "< 3" and "<=" therefore stay
    // text.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' ||
           c >= 0x80;
}

inline bool endsName(char16_t c)
{
    return isSpace(c) || c == u'/' || c == u'>';
}

bool HtmlReader::read()
{
    m_open.reserve(16);
    qsizetype i = 0;
    const qsizetype n = m_html.size();
    // Each branch advances `i` by at least one code unit, so the loop ends; only a start tag past
    // the depth limit stops it early.
    while (i < n) {
        const char16_t c = m_html[i].unicode();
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

void HtmlReader::text(qsizetype &i)
{
    if (!hidden()) {
        i += m_out.append(m_html.sliced(i), m_preformatted > 0, true);
        // A '<' or '&' that begins the run is markup's to handle.
        return;
    }
    // While hidden, the run is skipped up to the next markup without touching the assembler.
    while (i < m_html.size() && m_html[i] != u'<' && m_html[i] != u'&')
        ++i;
}

void HtmlReader::entity(qsizetype &i)
{
    const qsizetype n = m_html.size();
    qsizetype j = i + 1;
    char32_t code = 0;
    bool found = false;
    if (j < n && m_html[j] == u'#') {
        ++j;
        // Decimal "&#151;" or hex "&#x97;"; the x and the hex digits may be of either case.
        const bool hex = j < n && (m_html[j] == u'x' || m_html[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        quint64 value = 0;
        for (; j < n; ++j) {
            const char16_t d = m_html[j].unicode();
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
        // At least one digit is needed: "&#;" and "&#x;" are plain text. The closing ';' is
        // optional for numbers, so "&#65 " gives "A" followed by the space.
        if (j > digits) {
            found = true;
            code = char32_t(value);
            if (j < n && m_html[j] == u';')
                ++j;
        }
    } else {
        // A named reference is at most 32 letters and digits, and counts only with a closing ';'
        // and a known name: "&amp " stays text.
        while (j < n && j - i <= 32 &&
               ((m_html[j] >= u'a' && m_html[j] <= u'z') ||
                (m_html[j] >= u'A' && m_html[j] <= u'Z') ||
                (m_html[j] >= u'0' && m_html[j] <= u'9')))
            ++j;
        if (j < n && m_html[j] == u';' && j > i + 1) {
            if (const char16_t named = htmlEntity(m_html.sliced(i + 1, j - i - 1))) {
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
    // A recognized reference is consumed whole, ';' included, even while hidden.
    if (!hidden())
        m_out.appendCode(code);
    i = j;
}

bool HtmlReader::tag(qsizetype &i)
{
    const qsizetype n = m_html.size();
    const char16_t next = i + 1 < n ? m_html[i + 1].unicode() : 0;
    if (next == u'!') {
        declaration(i);
        return true;
    }
    if (next == u'?') {
        // A processing instruction, or what HTML takes for a comment.
        i = std::min(find(u">", i + 2) + 1, n);
        return true;
    }
    if (next == u'/') {
        endTag(i);
        return true;
    }
    // Only a name-start character after '<' makes a start tag, and only a start tag can fail, when
    // the nesting limit is reached.
    if (isNameStart(next))
        return startTag(i);
    // A '<' that begins no markup is text.
    if (!hidden())
        m_out.append(m_html.sliced(i, 1), m_preformatted > 0, false);
    ++i;
    return true;
}

void HtmlReader::declaration(qsizetype &i)
{
    const qsizetype n = m_html.size();
    const QStringView rest = m_html.sliced(i);
    // A comment runs to the first "-->"; an unclosed one swallows the rest of the text.
    if (rest.startsWith(u"<!--")) {
        const qsizetype close = find(u"-->", i + 4);
        i = std::min(close + 3, n);
        return;
    }
    // CDATA content is written as it stands, its '<' and '&' as text, since stopAtMarkup is false.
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
    // Any other "<!" markup ends at the first '>' outside brackets; a '[' jumps ahead to the next
    // ']'.
    while (j < n && m_html[j] != u'>') {
        if (m_html[j] == u'[') {
            j = find(u"]", j + 1);
            if (j < n)
                ++j;
            continue;
        }
        ++j;
    }
    i = std::min(j + 1, n);
}

bool HtmlReader::startTag(qsizetype &i)
{
    const qsizetype n = m_html.size();
    qsizetype j = i + 1;
    while (j < n && !endsName(m_html[j].unicode()))
        ++j;
    // A prefix is dropped and letters lowered, so "<XHTML:P>" and "<p>" are one element.
    const std::string name = lowerName(localName(m_html.sliced(i + 1, j - i - 1)));
    // The attributes, whose quoted values may hold '>'.
    bool selfClosing = false;
    bool closed = false;
    // A '/' just before '>' marks the tag self-closing, and any other character clears that again,
    // so "<div/ >" is not self-closing. A quote skips to its match; an unmatched one runs to the
    // end and leaves the tag unclosed.
    while (j < n) {
        const char16_t c = m_html[j].unicode();
        if (c == u'>') {
            closed = true;
            ++j;
            break;
        }
        if (c == u'/') {
            selfClosing = j + 1 < n && m_html[j + 1] == u'>';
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

    // The limit counts the elements open before this tag, before implied ends close any, and
    // applies to void tags too: with maxDepth 3 and three open, even "<br>" makes read return
    // false.
    if (int(m_open.size()) + 1 > m_maxDepth)
        return false;
    const HtmlElement kind = kindOf(name);
    // An implied end walks from the innermost open element; the first of the same group is closed
    // with all inside it, unless a scope boundary comes first. With html, body, p, b open, a new
    // "<p>" finds p under b, keep is 2, and b then p are popped.
    if (const int group = closingGroup(name)) {
        for (auto open = m_open.rbegin(); open != m_open.rend(); ++open) {
            if (closingGroup(open->name) == group) {
                const size_t keep = size_t(m_open.rend() - open) - 1;
                while (m_open.size() > keep)
                    pop();
                break;
            }
            if (isScopeBoundary(open->name, group))
                break;
        }
    }
    // HTML may leave the head's end out: the body, or any block, ends it.
    if (name == "body" || (kind != HtmlElement::Inline && kind != HtmlElement::Hidden)) {
        // The first open head, searched from the outermost, is closed with everything inside it;
        // popping the Hidden head lowers m_hidden and emits nothing.
        for (size_t k = 0; k < m_open.size(); ++k) {
            if (m_open[k].name == "head") {
                while (m_open.size() > k)
                    pop();
                break;
            }
        }
    }
    // The opening break is made before it is known whether the element stays open, so even "<hr/>"
    // separates lines.
    begin(kind);
    // Self-closing or void: begun and ended at once and never pushed, so no end tag is looked for.
    if (selfClosing || isVoid(name)) {
        end(kind);
        return true;
    }
    // Raw-text content is passed over up to its end tag; none of it reaches the text, and the
    // element is never pushed.
    if (isRawText(name)) {
        rawText(i, name);
        end(kind);
        return true;
    }
    // Only here does an element stay open; the counters rise with the push and fall again in pop.
    m_open.push_back({name, kind});
    if (kind == HtmlElement::Hidden)
        ++m_hidden;
    else if (kind == HtmlElement::Preformatted)
        ++m_preformatted;
    return true;
}

void HtmlReader::endTag(qsizetype &i)
{
    const qsizetype n = m_html.size();
    qsizetype j = i + 2;
    while (j < n && !endsName(m_html[j].unicode()))
        ++j;
    // The name is read as for a start tag; anything after it up to the next '>' is skipped.
    const std::string name = lowerName(localName(m_html.sliced(i + 2, j - i - 2)));
    i = std::min(find(u">", j) + 1, n);
    // An empty name, as in "</>" or "</ p>", ends nothing.
    if (name.empty())
        return;
    // The nearest open element of that name is closed with all opened after it, so "<b><i>x</b>"
    // closes i and b.
    for (size_t k = m_open.size(); k-- > 0;) {
        if (m_open[k].name == name) {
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

void HtmlReader::rawText(qsizetype &i, std::string_view name)
{
    // Up to the first end tag of the same name, in any letter case.
    const QString endTag =
        QStringLiteral("</") + QString::fromLatin1(name.data(), qsizetype(name.size()));
    qsizetype close = m_html.indexOf(endTag, i, Qt::CaseInsensitive);
    while (close >= 0) {
        const qsizetype after = close + endTag.size();
        if (after >= m_html.size() || endsName(m_html[after].unicode()))
            break;
        close = m_html.indexOf(endTag, close + 1, Qt::CaseInsensitive);
    }
    // With no end tag the element runs to the end of the document.
    if (close < 0) {
        i = m_html.size();
        return;
    }
    // Past the end tag's '>', or to the end of the document when there is none.
    i = std::min(find(u">", close) + 1, m_html.size());
}

void HtmlReader::begin(HtmlElement kind)
{
    // Inside hidden content no separators are made, so a head's title or a script adds no breaks.
    if (hidden())
        return;
    // Blocks, preformatted blocks and line breaks start a new line; table cells only a space.
    switch (kind) {
    case HtmlElement::Block:
    case HtmlElement::Preformatted:
    case HtmlElement::LineBreak:
        m_out.lineBreak();
        break;
    case HtmlElement::WordBreak:
        m_out.wordBreak();
        break;
    case HtmlElement::Inline:
    case HtmlElement::Hidden:
        break;
    }
}

void HtmlReader::end(HtmlElement kind)
{
    if (hidden())
        return;
    // Closing a block ends its line; a line break made its break when it began, so it adds nothing
    // at its end.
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

void HtmlReader::pop()
{
    // Popping undoes what startTag counted: a Hidden element only lowers m_hidden, a Preformatted
    // one lowers m_preformatted before its closing break.
    const HtmlElement kind = m_open.back().kind;
    m_open.pop_back();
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
    // Only the first occurrence of `key` is tried: when it is not followed by '=', nothing is
    // returned even if a later one would be.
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
    // Spaces and opening quotes are skipped; the value then runs over letters, digits and "-_.:"
    // only, so "charset=\"utf-8\"" yields "utf-8", and "text/html; charset=windows-1252" yields
    // "windows-1252" for key "charset".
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
    const QByteArray head =
        bytes.first(std::min<qsizetype>(bytes.size(), 4096)).toByteArray().toLower();
    // An XML declaration counts only at the very start, and only up to its "?>"; its encoding wins
    // over any meta element.
    if (head.startsWith("<?xml")) {
        const qsizetype close = head.indexOf("?>");
        const QByteArray encoding =
            valueAfter(QByteArrayView(head).first(close < 0 ? head.size() : close), "encoding");
        if (!encoding.isEmpty())
            return encoding;
    }
    // Every meta element in the first 4096 bytes is tried in turn, each up to its '>', so both a
    // charset attribute and a charset inside a content value are found.
    for (qsizetype at = head.indexOf("<meta"); at >= 0; at = head.indexOf("<meta", at + 5)) {
        const qsizetype close = head.indexOf('>', at);
        const QByteArrayView meta =
            QByteArrayView(head).sliced(at, (close < 0 ? head.size() : close) - at);
        const QByteArray charset = valueAfter(meta, "charset");
        if (!charset.isEmpty())
            return charset;
    }
    return {};
}

// Decodes `bytes` into `html`, whose room is kept from one document to the next.
void decodeInto(QStringDecoder &decoder, QByteArrayView bytes, QString &html)
{
    // requiredSpace gives an upper bound on the units needed; the string is sized to it, filled,
    // then cut to what was written.
    html.resize(decoder.requiredSpace(bytes.size()));
    const QChar *end = decoder.appendToBuffer(html.data(), bytes);
    html.truncate(end - html.constData());
}

void decodeHtml(QByteArrayView bytes, QString &html)
{
    using Converter = QStringConverter;
    // Each decoder is stateless, so no partial sequence carries from one document into the next.
    const auto decodeWith = [bytes, &html](Converter::Encoding encoding) {
        QStringDecoder decoder(encoding, Converter::Flag::Stateless);
        decodeInto(decoder, bytes, html);
    };
    // A byte order mark decides first; without one, a leading '<' next to a zero byte shows UTF-16
    // and its byte order.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(Converter::Utf8);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArrayView("<\0", 2)))
        return decodeWith(Converter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("\0<", 2)))
        return decodeWith(Converter::Utf16BE);

    // Names of the Latin-1 family, ASCII included, are all read as Windows-1252 below.
    const QByteArray declared = declaredEncoding(bytes);
    const bool latin = declared == "windows-1252" || declared == "cp1252" ||
                       declared == "iso-8859-1" || declared == "iso8859-1" ||
                       declared == "latin1" || declared == "latin-1" || declared == "l1" ||
                       declared == "us-ascii" || declared == "ascii" || declared == "x-cp1252" ||
                       declared == "iso_8859-1";
    // Any other name, UTF-8 and UTF-16 aside, is tried as a decoder by name; one Qt cannot provide
    // falls through to UTF-8.
    if (!latin && !declared.isEmpty() && declared != "utf-8" && declared != "utf8" &&
        !declared.startsWith("utf-16")) {
        QStringDecoder named(declared.constData(), Converter::Flag::Stateless);
        if (named.isValid())
            return decodeInto(named, bytes, html);
    }
    // Undeclared bytes holding a lone 0xE9 fail as UTF-8 and are read again as Windows-1252; with
    // charset=utf-8 declared they stay UTF-8, the byte replaced.
    if (!latin) {
        QStringDecoder utf8(Converter::Utf8, Converter::Flag::Stateless);
        decodeInto(utf8, bytes, html);
        // Declared UTF-8 stays UTF-8, its faults replaced; undeclared, it must be valid.
        if (!utf8.hasError() || !declared.isEmpty())
            return;
    }
    // Latin-1 pages are Windows-1252 pages, as browsers read them.
    QStringDecoder windows1252("windows-1252", Converter::Flag::Stateless);
    // When no Windows-1252 decoder is available, the bytes are taken as Latin-1.
    if (windows1252.isValid())
        decodeInto(windows1252, bytes, html);
    else
        html = QString::fromLatin1(bytes);
}

QString nestedTooDeep(int maxDepth)
{
    // The reason htmlText gives; EPUB documents build their own message naming the document.
    return tr("it is nested more than %1 elements deep").arg(maxDepth);
}

// Appends the text of one HTML document's bytes to `text`; `html` is room for the document.
bool appendHtmlText(QByteArrayView bytes, TextAssembler &out, QString &text, int maxDepth,
                    QString &html)
{
    // `html` is the caller's buffer, reused between documents so its room is allocated again only
    // when a larger document comes.
    decodeHtml(bytes, html);
    // Text never outgrows its markup; room grows by half again so that a book of many
    // documents is not moved for each.
    const qsizetype needed = text.size() + html.size() + 1;
    // With capacity 1000 and 1200 needed, room becomes 1500, not 1200.
    if (text.capacity() < needed)
        text.reserve(std::max(needed, text.capacity() + text.capacity() / 2));
    // A new reader per document, so open elements and counts start afresh, while `out` keeps the
    // book's pending separator.
    HtmlReader reader(html, out, maxDepth);
    return reader.read();
}

// ---- EPUB ------------------------------------------------------------------------------

// The archive's files by name, unpacked on demand with every unpacked byte counted.
class Archive
{
public:
    // Done with the bytes; Missing for a name not in the archive; Damaged when the entry cannot be
    // reached, opened, read or closed; TooBig once the unpacked total passes the budget.
    enum class Read { Done, Missing, Damaged, TooBig };

    // The budget covers every file read through this archive together, not each one.
    explicit Archive(qint64 maxUnpackedBytes) : m_budget(maxUnpackedBytes) {}

    bool open(QIODevice &device)
    {
        m_zip.setIoDevice(&device);
        m_zip.setFileNameCodec("UTF-8");
        if (!m_zip.open(QuaZip::mdUnzip))
            return false;
        unzFile handle = m_zip.getUnzFile();
        // Each entry's position is recorded by name, so later reads jump to it instead of walking
        // the entries again.
        for (bool more = m_zip.goToFirstFile(); more; more = m_zip.goToNextFile()) {
            unz64_file_pos position;
            if (unzGetFilePos64(handle, &position) != UNZ_OK)
                return false;
            // The first of two files of one name is the one taken.
            m_files.insert(m_zip.getCurrentFileName(), position);
        }
        // Walking off the last entry leaves UNZ_END_OF_LIST_OF_FILE, which counts as success.
        return m_zip.getZipError() == UNZ_OK || m_zip.getZipError() == UNZ_END_OF_LIST_OF_FILE;
    }

    bool contains(const QString &name) const { return m_files.contains(name); }

    Read read(const QString &name, QByteArray &bytes)
    {
        bytes.truncate(0); // its room is kept for the next file
        const auto found = m_files.constFind(name);
        if (found == m_files.constEnd())
            return Read::Missing;
        unzFile handle = m_zip.getUnzFile();
        unz64_file_pos position = *found;
        // The entry is reached by its recorded position, then opened for reading its unpacked
        // bytes.
        if (unzGoToFilePos64(handle, &position) != UNZ_OK || unzOpenCurrentFile(handle) != UNZ_OK)
            return Read::Damaged;
        constexpr qsizetype Chunk = 256 * 1024;
        qsizetype used = 0;
        Read result = Read::Done;
        for (;;) {
            // The buffer doubles as it fills, staying at least one chunk ahead of what is used.
            if (bytes.size() < used + Chunk)
                bytes.resize(std::max(2 * bytes.size(), used + Chunk));
            // One byte past the budget is enough to know it is exceeded.
            const qint64 room = std::min<qint64>(Chunk, m_budget - m_used + 1);
            // With a budget of 100 and 90 used, room is 11: eleven more bytes make 101 and end the
            // read as TooBig.
            const int count = unzReadCurrentFile(handle, bytes.data() + used, unsigned(room));
            if (count < 0) {
                result = Read::Damaged;
                break;
            }
            // Zero bytes means the entry's end.
            if (count == 0)
                break;
            used += count;
            m_used += count;
            if (m_used > m_budget) {
                result = Read::TooBig;
                break;
            }
        }
        // The entry is closed on every path, and a failing close turns an otherwise whole read
        // into Damaged.
        const int closed = unzCloseCurrentFile(handle);
        if (result == Read::Done && closed != UNZ_OK)
            result = Read::Damaged;
        // Only a complete read keeps its bytes; any failure leaves `bytes` empty.
        bytes.truncate(result == Read::Done ? used : 0);
        return result;
    }

private:
    QuaZip m_zip;
    // Entry name to position; names compare exactly, letter case included.
    QHash<QString, unz64_file_pos> m_files;
    qint64 m_budget;
    // Unpacked bytes counted over every read so far.
    qint64 m_used = 0;
};

// A name inside the archive made of a folder and an address relative to it: percent-decoded,
// without fragment, "." and ".." worked out. Nothing for an address outside the archive.
std::optional<QString> resolveInArchive(const QString &folder, QStringView href, bool decode)
{
    QStringView address = href;
    // The fragment goes in every case; the query, the scheme check and percent-decoding only when
    // `decode` is set, as for manifest hrefs.
    if (const qsizetype hash = address.indexOf(u'#'); hash >= 0)
        address = address.first(hash);
    if (decode) {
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
    QStringList parts;
    // A leading '/' starts from the archive's root; otherwise the path is relative to `folder`,
    // which ends in '/' or is empty.
    const QString joined = path.startsWith(u'/') ? path : folder + path;
    // Empty parts and "." vanish, and ".." removes the last part and fails at the root: folder
    // "OEBPS/" with "../Text/ch%201.xhtml#s" gives "Text/ch 1.xhtml".
    for (const QStringView part : QStringView(joined).split(u'/')) {
        if (part.isEmpty() || part == u".")
            continue;
        if (part == u"..") {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.append(part.toString());
    }
    // A path with no parts left, such as "" or "./", names nothing.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u'/');
}

class EpubReader
{
public:
    // `m_out` writes into `text` itself, so the book grows in place in the caller's string;
    // `limits` and `pieces` are held by reference and must outlive the reader.
    EpubReader(QIODevice &device, QString &text, const EbookLimits &limits,
               const TextPieces &pieces)
        : m_device(device), m_text(text), m_out(text), m_limits(limits), m_pieces(pieces),
          m_archive(limits.maxUnpackedBytes)
    {}

    bool read();
    QString reason() const { return m_reason; }

private:
    struct Item
    {
        QString href;
        QString mediaType;
    };

    // Each failure keeps one reason for readEpub to hand out and returns false, so callers can
    // write "return fail(...)".
    bool fail(const QString &reason)
    {
        m_reason = reason;
        return false;
    }
    bool notEpub(const QString &why)
    {
        return fail(tr("it is not a valid EPUB book: %1").arg(why));
    }
    bool readFile(const QString &name, QByteArray &bytes);
    bool readPackage(const QString &path, QStringList &documents);

    QIODevice &m_device;
    QString &m_text;
    TextAssembler m_out;
    const EbookLimits &m_limits;
    const TextPieces &m_pieces;
    Archive m_archive;
    // The decoded text of the current document, reused for each.
    QString m_html;
    QString m_reason;
};

bool EpubReader::readFile(const QString &name, QByteArray &bytes)
{
    // Missing and Damaged mean the book is not a valid EPUB; TooBig states the budget formatted in
    // SI units.
    switch (m_archive.read(name, bytes)) {
    case Archive::Read::Done:
        return true;
    case Archive::Read::Missing:
        return notEpub(tr("%1 is missing").arg(name));
    case Archive::Read::Damaged:
        return notEpub(tr("%1 is damaged").arg(name));
    case Archive::Read::TooBig:
        return fail(tr("it unpacks to more than %1")
                        .arg(QLocale::c().formattedDataSize(m_limits.maxUnpackedBytes, 0,
                                                            QLocale::DataSizeSIFormat)));
    }
    // Reached only for a value outside the enum.
    return false;
}

bool EpubReader::read()
{
    if (!m_archive.open(m_device))
        return notEpub(tr("it is not a ZIP archive, or a damaged one"));

    const QString containerName = QStringLiteral("META-INF/container.xml");
    QByteArray bytes;
    if (!readFile(containerName, bytes))
        return false;
    QString packagePath;
    {
        // The first rootfile with no media type or the package type names the package; later ones
        // are passed over, but the whole file must still be well-formed XML.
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
    if (!readPackage(packagePath, documents))
        return false;

    // Documents are appended in reading order; the first one that cannot be read or nests too deep
    // ends the read, leaving the text already written in the caller's string.
    for (const QString &document : documents) {
        if (!readFile(document, bytes))
            return false;
        // Each document starts on a new line, though not before the book's first text, since a
        // break with nothing written is dropped.
        m_out.lineBreak();
        if (!appendHtmlText(bytes, m_out, m_text, m_limits.maxDepth, m_html))
            return notEpub(
                tr("%1 is nested more than %2 elements deep").arg(document).arg(m_limits.maxDepth));
        // When a callback is set, it sees all the text so far after each document.
        if (m_pieces)
            m_pieces(m_text);
    }
    return true;
}

bool EpubReader::readPackage(const QString &path, QStringList &documents)
{
    // The container's full-path is resolved from the archive's root without percent-decoding.
    const std::optional<QString> name = resolveInArchive(QString(), path, false);
    if (!name || !m_archive.contains(*name))
        return notEpub(tr("its package file %1 is missing").arg(path));
    QByteArray bytes;
    if (!readFile(*name, bytes))
        return false;
    // Hrefs in the package are relative to its folder: for "OEBPS/content.opf" that is "OEBPS/".
    const qsizetype slash = name->lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : name->first(slash + 1);

    QHash<QString, Item> manifest;
    QStringList spine;
    QSet<QString> inSpine;
    QXmlStreamReader xml(bytes);
    // Counts open elements so the package XML keeps to maxDepth too.
    int depth = 0;
    QString section;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            // Items count only between <manifest> and its end, itemrefs only between <spine> and
            // its end.
            if (xml.name() == section)
                section.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth > m_limits.maxDepth)
            return notEpub(
                tr("%1 is nested more than %2 elements deep").arg(*name).arg(m_limits.maxDepth));
        const QStringView element = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (element == u"manifest" || element == u"spine") {
            section = element.toString();
        } else if (element == u"item" && section == u"manifest") {
            const QString id = attributes.value(QLatin1StringView("id")).toString();
            // The first item with an id is kept; later ones with the same id are passed over.
            if (!manifest.contains(id))
                manifest.insert(id,
                                Item{attributes.value(QLatin1StringView("href")).toString(),
                                     attributes.value(QLatin1StringView("media-type")).toString()});
        } else if (element == u"itemref" && section == u"spine") {
            const QString id = attributes.value(QLatin1StringView("idref")).toString();
            // A repeated itemref fails the book, linear or not.
            if (inSpine.contains(id))
                return notEpub(tr("its reading order names %1 twice").arg(id));
            inSpine.insert(id);
            // Notes and the like that the book keeps out of its reading order.
            if (attributes.value(QLatin1StringView("linear")) != u"no")
                spine.append(id);
        }
    }
    if (xml.hasError())
        return notEpub(tr("%1 is not well-formed XML").arg(*name));
    // Empty means no itemref at all; a spine of only non-linear items passes this check and yields
    // no documents.
    if (inSpine.isEmpty())
        return notEpub(tr("its reading order is empty"));

    // Each linear itemref must name a listed item whose resolved file is in the archive.
    for (const QString &id : std::as_const(spine)) {
        const auto item = manifest.constFind(id);
        if (item == manifest.constEnd())
            return notEpub(tr("its reading order names %1, which it does not list").arg(id));
        const std::optional<QString> document = resolveInArchive(folder, item->href, true);
        if (!document || !m_archive.contains(*document))
            return notEpub(tr("%1, in its reading order, is missing").arg(item->href));
        // Pictures and sound hold no text to read.
        const QString &type = item->mediaType;
        if (type.startsWith(u"image/") || type.startsWith(u"audio/") || type.startsWith(u"video/"))
            continue;
        documents.append(*document);
    }
    return true;
}

} // namespace

HtmlElement htmlElementKind(QStringView name)
{
    // kindOf for any letter case and prefix: "XHTML:BR" gives LineBreak.
    return kindOf(lowerName(localName(name)));
}

char16_t htmlEntity(QStringView name)
{
    // Case-sensitive lookup of a name without '&' and ';': "amp" gives 38, "AMP" gives 0, and 0
    // means unknown.
    const QHash<QString, char16_t> &table = entityTable();
    const auto found = table.constFind(name.toString());
    return found == table.constEnd() ? 0 : *found;
}

bool isEbookFile(const QString &path)
{
    // By extension only, in any letter case; the content is not looked at.
    return path.endsWith(u".epub", Qt::CaseInsensitive) ||
           path.endsWith(u".html", Qt::CaseInsensitive) ||
           path.endsWith(u".htm", Qt::CaseInsensitive);
}

bool readEpub(QIODevice &archive, QString &text, QString *reason, const EbookLimits &limits,
              const TextPieces &pieces)
{
    // The reader writes straight into `text`; on failure the reason is copied out only when asked
    // for.
    EpubReader reader(archive, text, limits, pieces);
    if (reader.read())
        return true;
    if (reason)
        *reason = reader.reason();
    return false;
}

std::optional<QString> htmlText(QByteArrayView bytes, QString *reason, const EbookLimits &limits)
{
    QString text;
    QString html;
    TextAssembler out(text);
    if (appendHtmlText(bytes, out, text, limits.maxDepth, html)) {
        // Drops the spare room the growth in appendHtmlText reserved.
        text.squeeze();
        return text;
    }
    // Nesting depth is the only way appendHtmlText fails, so this is the reason for every failure
    // here.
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
    // A folder is refused before opening, with a reason of its own.
    if (QFileInfo(path).isDir())
        return fail(platform::itIsAFolder());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());

    QString reason;
    // Any name not ending in ".epub" is read whole as one HTML document.
    if (!path.endsWith(u".epub", Qt::CaseInsensitive)) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return fail(file.errorString());
        std::optional<QString> text = htmlText(bytes, &reason, limits);
        if (!text)
            return fail(reason);
        return SourceText{std::move(*text), false};
    }

    // An archive is read from its end first: one on a pipe is taken into memory.
    QByteArray piped;
    QBuffer buffer(&piped);
    QIODevice *device = &file;
    // A sequential device cannot seek, so the whole archive is read into `piped` and handed over
    // through a buffer.
    if (file.isSequential()) {
        piped = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return fail(file.errorString());
        buffer.open(QIODevice::ReadOnly);
        device = &buffer;
    }
    SourceText source;
    // The text is written straight into source.text, with no callback for pieces.
    if (!readEpub(*device, source.text, &reason, limits))
        return fail(reason);
    return source;
}

std::optional<SourceText> readBookSource(const QString &path, QString *error)
{
    // Ebook extensions go to readEbook with its default limits; every other file goes to
    // readSourceText.
    if (isEbookFile(path))
        return readEbook(path, error);
    return readSourceText(path, error);
}

} // namespace storage
