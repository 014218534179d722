#include "reading/booksearch.h"

#include "platform/simd.h"
#include "reading/rowstore.h"

#include <QHash>

#include <array>
#include <vector>

namespace reading {

namespace {

// What one character becomes in the text a search compares, as UTF-8.
QByteArray foldCharacter(char32_t c)
{
    if (QChar::isSpace(c))
        return QByteArrayLiteral(" ");
    // Case folding keeps ß as it is; spelt out, STRASSE finds Straße.
    if (c == U'\u00DF' || c == U'\u1E9E')
        return QByteArrayLiteral("ss");
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    QString folded;
    for (const char32_t part : decomposed.toUcs4()) {
        if (QChar::category(part) == QChar::Mark_NonSpacing)
            continue;
        const char32_t lower = QChar::toCaseFolded(part);
        folded += QString::fromUcs4(&lower, 1);
    }
    return folded.toUtf8();
}

// The ASCII characters folded, one byte each: what almost every byte of a book is.
const std::array<uchar, 128> &asciiFolded()
{
    static const std::array<uchar, 128> table = [] {
        std::array<uchar, 128> folded{};
        for (char32_t c = 0; c < 128; ++c)
            folded[c] = uchar(foldCharacter(c).at(0));
        return folded;
    }();
    return table;
}

// The other characters folded, each worked out once: a book uses a few hundred of them,
// and normalising one costs far more than looking it up.
class Folder
{
public:
    QByteArrayView fold(char32_t c)
    {
        if (c < 0x10000) {
            quint32 &slot = m_basic[c];
            if (slot == Unknown)
                slot = keep(foldCharacter(c));
            return view(slot);
        }
        auto it = m_beyond.constFind(c);
        if (it == m_beyond.constEnd())
            it = m_beyond.insert(c, keep(foldCharacter(c)));
        return view(*it);
    }

private:
    static constexpr quint32 Unknown = ~quint32(0);
    static constexpr int LengthBits = 5;

    quint32 keep(const QByteArray &folded)
    {
        const auto at = quint32(m_pool.size());
        const auto length = quint32(qMin<qsizetype>(folded.size(), (1 << LengthBits) - 1));
        m_pool += folded.first(length);
        return at << LengthBits | length;
    }
    QByteArrayView view(quint32 slot) const
    {
        return {m_pool.constData() + (slot >> LengthBits),
                qsizetype(slot & ((1 << LengthBits) - 1))};
    }

    std::vector<quint32> m_basic = std::vector<quint32>(0x10000, Unknown);
    QHash<char32_t, quint32> m_beyond;
    QByteArray m_pool;
};

// The character whose UTF-8 begins with the byte at `s` (not ASCII), and its length; a byte
// that begins no whole character stands for U+FFFD.
char32_t decodeUtf8(const uchar *s, qsizetype left, int *length)
{
    const uchar lead = s[0];
    int size = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        c = lead & 0x07;
    }
    if (size == 0 || size > left) {
        *length = 1;
        return QChar::ReplacementCharacter;
    }
    for (int i = 1; i < size; ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            *length = 1;
            return QChar::ReplacementCharacter;
        }
        c = c << 6 | (s[i] & 0x3F);
    }
    *length = size;
    return c;
}

int utf8Length(QByteArrayView text, qsizetype at)
{
    if (at >= text.size())
        return 0;
    if (uchar(text[at]) < 0x80)
        return 1;
    int length = 1;
    decodeUtf8(reinterpret_cast<const uchar *>(text.data()) + at, text.size() - at, &length);
    return length;
}

QByteArray foldWith(Folder &folder, QStringView text)
{
    const std::array<uchar, 128> &ascii = asciiFolded();
    QByteArray folded;
    folded.reserve(text.size());
    const auto put = [&folded](char b) {
        if (b == ' ' && folded.endsWith(' '))
            return;
        folded += b;
    };
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            put(char(ascii[c]));
        } else {
            for (const char b : folder.fold(c))
                put(b);
        }
    }
    return folded;
}

// Where a byte of the folded text came from: the cell, and the byte in it where its character
// begins.
quint64 sourceOf(qsizetype cell, qsizetype byte)
{
    return quint64(cell) << 32 | quint64(byte);
}

// Finds a folded query in the folded text of a book as the text is fed to it, a byte at a
// time (Knuth, Morris and Pratt): each byte is looked at once, and a byte that cannot begin
// a match, nearly every byte of a book, costs a comparison.
class Matcher
{
public:
    Matcher(const QByteArray &pattern, qsizetype most)
        : m_pattern(pattern), m_first(pattern.front()), m_most(most)
    {
        const qsizetype m = pattern.size();
        m_fallback.resize(m);
        for (qsizetype i = 1, k = 0; i < m; ++i) {
            while (k > 0 && pattern[i] != pattern[k])
                k = m_fallback[k - 1];
            if (pattern[i] == pattern[k])
                ++k;
            m_fallback[i] = k;
        }
        qsizetype ring = 1;
        while (ring < m)
            ring *= 2;
        m_sources.resize(ring);
        m_mask = ring - 1;
    }

    // Feeds one byte of the folded text; a second space in a row is not fed.
    Q_ALWAYS_INLINE void put(char b, quint64 source)
    {
        if (m_matched == 0 && b != m_first) {
            m_lastSpace = b == ' ';
            return;
        }
        step(b, source);
    }

    // Whether nothing of the query is matched: until a byte that folds to its first, the
    // bytes fed change nothing.
    bool idle() const { return m_matched == 0; }
    const QByteArray &pattern() const { return m_pattern; }

    BookSearchResult &result() { return m_result; }
    // The matches kept, as where their first and last bytes came from.
    const QList<std::pair<quint64, quint64>> &spans() const { return m_spans; }

private:
    void step(char b, quint64 source)
    {
        if (b == ' ') {
            if (m_lastSpace)
                return;
            m_lastSpace = true;
        } else {
            m_lastSpace = false;
        }
        const char *p = m_pattern.constData();
        qsizetype q = m_matched;
        while (q > 0 && p[q] != b)
            q = m_fallback[q - 1];
        if (p[q] == b) {
            ++q;
            // Only the bytes of a partial match are numbered and remembered: a byte that
            // leaves nothing matched is part of no match, and the bytes of one follow each
            // other.
            m_sources[m_kept++ & m_mask] = source;
        }
        if (q == m_pattern.size()) {
            found();
            q = 0;
        }
        m_matched = q;
    }

    void found()
    {
        ++m_result.total;
        if (m_spans.size() >= m_most)
            return;
        // A space at either end of the query is not part of what the match shows.
        const qsizetype m = m_pattern.size();
        const qsizetype first = m_kept - m + (m_first == ' ' ? 1 : 0);
        const qsizetype last = m_kept - 1 - (m_pattern.back() == ' ' ? 1 : 0);
        m_spans.append({m_sources[first & m_mask], m_sources[last & m_mask]});
    }

    QByteArray m_pattern;
    char m_first;
    qsizetype m_most;
    std::vector<qsizetype> m_fallback;
    std::vector<quint64> m_sources;
    qsizetype m_mask = 0;
    qsizetype m_kept = 0;
    qsizetype m_matched = 0;
    bool m_lastSpace = false;
    BookSearchResult m_result;
    QList<std::pair<quint64, quint64>> m_spans;
};

QString collapsed(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!out.endsWith(u' '))
                out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

QString cellText(const RowStore &rows, qsizetype cell, qsizetype from = 0, qsizetype to = -1)
{
    QByteArray scratch;
    QByteArrayView text = rows.cellUtf8(int(cell / 2), int(cell % 2), scratch);
    if (to >= 0)
        text = text.first(qBound<qsizetype>(0, to, text.size()));
    return QString::fromUtf8(text.sliced(qBound<qsizetype>(0, from, text.size())));
}

int feedBeyondAscii(Matcher &matcher, Folder &folder, const uchar *s, qsizetype left,
                    quint64 source)
{
    int length = 1;
    const char32_t c = decodeUtf8(s, left, &length);
    for (const char b : folder.fold(c))
        matcher.put(b, source);
    return length;
}

// Feeds the character at `s` folded; answers its length.
Q_ALWAYS_INLINE int feedCharacter(Matcher &matcher, Folder &folder, const uchar *ascii,
                                  const uchar *s, qsizetype left, quint64 source)
{
    if (s[0] < 0x80) {
        matcher.put(char(ascii[s[0]]), source);
        return 1;
    }
    return feedBeyondAscii(matcher, folder, s, left, source);
}

// The raw ASCII bytes a match may begin with: one of two that fold to the query's first
// byte and, where the query's second is a letter or the like, followed by one of two that
// fold to that. A byte beyond ASCII may fold to anything, so it may always begin one.
struct Beginning
{
    uchar first[2];
    bool pair; // whether the second byte counts
    uchar second[2];
};

// The first byte from `at` on that may begin a match, sixteen at a time.
qsizetype nextCandidate(const uchar *text, qsizetype at, qsizetype size, const Beginning &b)
{
#if QUICKLEAF_SSE2
    const auto equal = [](simd::Vector bytes, const uchar (&either)[2]) {
        return simd::equal<char>(bytes, char(either[0])) | simd::equal<char>(bytes, char(either[1]));
    };
    if (b.pair) {
        for (; at + 17 <= size; at += 16) {
            const simd::Vector here = simd::load(text + at);
            const simd::Vector next = simd::load(text + at + 1);
            const simd::Vector first = equal(here, b.first);
            const quint32 bits = simd::byteBits(first & (equal(next, b.second) | next)) |
                                 simd::byteBits(here);
            if (bits != 0)
                return at + qCountTrailingZeroBits(bits);
        }
    } else {
        for (; at + 16 <= size; at += 16) {
            const simd::Vector here = simd::load(text + at);
            const quint32 bits = simd::byteBits(equal(here, b.first)) | simd::byteBits(here);
            if (bits != 0)
                return at + qCountTrailingZeroBits(bits);
        }
    }
#endif
    for (; at < size; ++at) {
        const uchar c = text[at];
        if (c >= 0x80)
            return at;
        if (c != b.first[0] && c != b.first[1])
            continue;
        if (!b.pair || at + 1 == size)
            return at;
        const uchar next = text[at + 1];
        if (next >= 0x80 || next == b.second[0] || next == b.second[1])
            return at;
    }
    return size;
}

// The ASCII bytes that fold to `folded`, when there are one or two.
bool foldingTo(uchar folded, uchar (&either)[2])
{
    int found = 0;
    for (int c = 0; c < 128; ++c) {
        if (asciiFolded()[c] == folded) {
            if (found == 2)
                return false;
            either[found++] = uchar(c);
        }
    }
    if (found == 1)
        either[1] = either[0];
    return found > 0;
}

constexpr qsizetype StopAskedEvery = 1 << 20; // bytes

// Reads the cells where they are stored, one run of bytes. While nothing is matched it skips
// to the next byte that may begin a match, sixteen bytes at a time; only a query beginning
// with a space, which any space or cell's end may begin, reads every byte. False when stopped.
bool scanStored(const RowStore &rows, Matcher &matcher, Folder &folder,
                const std::function<bool()> &stop)
{
    const auto *text = reinterpret_cast<const uchar *>(rows.storedText().data());
    const std::span<const RowStore::CellEnd> ends = rows.storedEnds();
    const auto cells = qsizetype(ends.size());
    // The last cell's end, which no skip may pass.
    const qsizetype size = cells == 0 ? 0 : qMin<qsizetype>(ends.back(), rows.storedText().size());
    const uchar *ascii = asciiFolded().data();
    // Spaces between cells may be skipped with the rest only when the query does not begin
    // with one; a byte beyond ASCII stops the skipping anyway.
    Beginning beginning{};
    const QByteArray &pattern = matcher.pattern();
    const bool skips = pattern[0] != ' ' && uchar(pattern[0]) < 0x80 &&
                       foldingTo(uchar(pattern[0]), beginning.first);
    // A space second would mean any whitespace, or a cell's end.
    beginning.pair = skips && pattern.size() > 1 && pattern[1] != ' ' &&
                     uchar(pattern[1]) < 0x80 && foldingTo(uchar(pattern[1]), beginning.second);

    qsizetype cell = 0;
    qsizetype start = 0; // of the cell
    qsizetype at = 0;
    qsizetype askAt = 0;
    while (cell < cells) {
        if (at >= askAt) {
            askAt = at + StopAskedEvery;
            if (stop && stop())
                return false;
        }
        if (skips && matcher.idle()) {
            // The spaces between cells skipped too change nothing: the query does not begin
            // with one.
            at = nextCandidate(text, at, size, beginning);
            if (at == size)
                break;
            if (ends[cell] <= at) {
                while (ends[cell] <= at)
                    ++cell;
                start = ends[cell - 1];
            }
        }
        const qsizetype end = ends[cell];
        if (at < end) {
            at += feedCharacter(matcher, folder, ascii, text + at, end - at, sourceOf(cell, at - start));
        } else {
            matcher.put(' ', sourceOf(cell, end - start));
            start = end;
            ++cell;
        }
    }
    return true;
}

// Reads the cells one by one, those rewritten out of order among them. False when stopped.
bool scanCells(const RowStore &rows, Matcher &matcher, Folder &folder,
               const std::function<bool()> &stop)
{
    const qsizetype cells = qsizetype(rows.rowCount()) * 2;
    const uchar *ascii = asciiFolded().data();
    QByteArray scratch;
    for (qsizetype cell = 0; cell < cells; ++cell) {
        if (stop && cell % 16384 == 0 && stop())
            return false;
        const QByteArrayView text = rows.cellUtf8(int(cell / 2), int(cell % 2), scratch);
        const auto *s = reinterpret_cast<const uchar *>(text.data());
        for (qsizetype i = 0; i < text.size();)
            i += feedCharacter(matcher, folder, ascii, s + i, text.size() - i, sourceOf(cell, i));
        matcher.put(' ', sourceOf(cell, text.size()));
    }
    return true;
}

} // namespace

QByteArray foldForSearch(QStringView text)
{
    Folder folder;
    return foldWith(folder, text);
}

BookSearchResult searchBook(const RowStore &rows, QStringView query, qsizetype most,
                            const std::function<bool()> &stop)
{
    Folder folder;
    const QByteArray pattern = foldWith(folder, query);
    if (pattern.trimmed().isEmpty())
        return {};
    Matcher matcher(pattern, most);
    // The book's text begins and ends with a space, as it would between two cells: a query
    // beginning with a space finds the first word, one ending with a space the last.
    matcher.put(' ', 0);
    const bool finished = rows.isStoredInOrder() ? scanStored(rows, matcher, folder, stop)
                                                 : scanCells(rows, matcher, folder, stop);
    matcher.result().stopped = !finished;

    BookSearchResult result = std::move(matcher.result());
    QByteArray scratch;
    result.matches.reserve(matcher.spans().size());
    for (const auto &[first, last] : matcher.spans()) {
        BookMatch match;
        match.firstCell = qsizetype(first >> 32);
        match.firstByte = qsizetype(first & 0xFFFFFFFF);
        match.lastCell = qsizetype(last >> 32);
        const qsizetype lastByte = qsizetype(last & 0xFFFFFFFF);
        const QByteArrayView text =
            rows.cellUtf8(int(match.lastCell / 2), int(match.lastCell % 2), scratch);
        match.endByte = lastByte + utf8Length(text, lastByte);
        result.matches.append(match);
    }
    return result;
}

MatchInContext matchInContext(const RowStore &rows, const BookMatch &match, int around)
{
    const qsizetype cells = qsizetype(rows.rowCount()) * 2;
    MatchInContext shown;
    if (match.firstCell < 0 || match.lastCell >= cells || match.firstCell > match.lastCell)
        return shown;

    QString text = cellText(rows, match.firstCell, match.firstByte,
                            match.lastCell == match.firstCell ? match.endByte : -1);
    for (qsizetype cell = match.firstCell + 1; cell <= match.lastCell; ++cell)
        text += u' ' + cellText(rows, cell, 0, cell == match.lastCell ? match.endByte : -1);
    shown.match = collapsed(text);

    // Whole cells either side until there is enough, a cell holding a few words; empty cells
    // count as one character, so a run of them ends the walk too.
    QString before = cellText(rows, match.firstCell, 0, match.firstByte);
    for (qsizetype cell = match.firstCell - 1; cell >= 0 && before.size() <= around; --cell)
        before.prepend(cellText(rows, cell) + u' ');
    before = collapsed(before);
    if (before.size() > around)
        before = u'\u2026' + before.right(around);
    shown.before = before.trimmed().isEmpty() ? QString() : before;

    QString after = cellText(rows, match.lastCell, match.endByte);
    for (qsizetype cell = match.lastCell + 1; cell < cells && after.size() <= around; ++cell)
        after += u' ' + cellText(rows, cell);
    after = collapsed(after);
    if (after.size() > around)
        after = after.left(around) + u'\u2026';
    shown.after = after.trimmed().isEmpty() ? QString() : after;
    return shown;
}

} // namespace reading
