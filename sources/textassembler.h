#pragma once

#include "platform/simd.h"

#include <QByteArray>
#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <bit>

// How the markup reader puts the text of a document together, in either of its two forms.
namespace sources::markup {

// What HTML makes of the numbers of Windows-1252's own characters: old pages wrote &#151;
// for a dash.
inline constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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
    // Takes back a space still to come, not a line's end.
    void dropSpace()
    {
        if (m_pending == Pending::Space)
            m_pending = Pending::None;
    }
    // Appends `run` up to its first '<' or '&' when `stopAtMarkup`, else whole; returns the
    // code units taken. In preformatted text a line break ends a line.
    qsizetype append(View run, bool preformatted, bool stopAtMarkup);
    void appendCode(char32_t code);
    // False once the text met a character its form cannot hold: Latin-1 text is then put
    // together again in UTF-16.
    bool fits() const { return m_fits; }
    // The units of text so far, those the text held before included.
    qsizetype length() const { return m_used; }

    // Whether the text ends in a word, with nothing to part it from what comes next.
    bool atWordEnd() const { return m_any && m_pending == Pending::None; }
    // Whether the text is at the start of a line: nothing yet, or a line's end to come.
    bool atLineStart() const { return !m_any || m_pending == Pending::Break; }

    // A place in the text, to see what was put together since and to take it back.
    class Mark
    {
        friend class TextAssembler;

    public:
        // Where the text stood, before any separator still to come.
        qsizetype offset() const { return used; }

    private:
        qsizetype used = 0;
        uchar pending = 0;
        bool any = false;
    };
    Mark mark() const
    {
        Mark mark;
        mark.used = m_used;
        mark.pending = uchar(m_pending);
        mark.any = m_any;
        return mark;
    }
    // The text since `mark`, the separator before it included.
    View since(const Mark &mark) const
    {
        return View(m_text).sliced(mark.used, m_used - mark.used);
    }
    // Whether nothing was put together since `mark`.
    bool unchangedSince(const Mark &mark) const { return m_used == mark.used; }
    void rewind(const Mark &mark)
    {
        m_used = mark.used;
        m_pending = Pending(mark.pending);
        m_any = mark.any;
    }

private:
    enum class Pending : uchar { None, Space, Break };

    Text &m_text;
    qsizetype m_used; // units of `text` that are text, not room
    Pending m_pending = Pending::None;
    bool m_any = false;
    bool m_fits = true;
};

#if QUICKLEAF_SSE2
// Which of the 8 UTF-16 units or 16 Latin-1 ones at `p` go to the text as they are, within a
// word: those that are no markup, control character or white space, and single spaces before
// a word; a bit a byte. Reads the unit after them too.
template <typename Unit> Q_ALWAYS_INLINE unsigned plainBlock(const Unit *p, bool stopAtMarkup)
{
    const simd::Vector units = simd::load(p);
    const simd::Vector next = simd::load(p + 1);
    simd::Vector printable = simd::above(units, Unit(' '));
    simd::Vector printableNext = simd::above(next, Unit(' '));
    if (stopAtMarkup) {
        // A space before markup waits: what comes after the markup may be white space too.
        const auto markup = [](simd::Vector v) {
            return simd::equal(v, Unit('<')) | simd::equal(v, Unit('&'));
        };
        printable = simd::clearWhere(markup(units), printable);
        printableNext = simd::clearWhere(markup(next), printableNext);
    }
    const simd::Vector spaces = simd::equal(units, Unit(' '));
    return simd::byteBits(printable | (spaces & printableNext));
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
#if QUICKLEAF_SSE2
        // Prose goes through here, a block of units at a time, words and single spaces alike.
        constexpr qsizetype block = 16 / sizeof(Unit);
        if (pending == Pending::None && any) {
            while (end - p > block) {
                const unsigned plain = plainBlock(p, stopAtMarkup);
                // The whole block is written, its plain units counted: the room of the run
                // and its separator holds it.
                simd::store(out, simd::load(p));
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
#if !QUICKLEAF_SSE2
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

} // namespace sources::markup
