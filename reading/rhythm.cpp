#include "reading/rhythm.h"

#include "reading/rowstore.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace reading {

namespace {

// Units of raw weight, about a character each. The fixed cost is the eye's move to the next
// cell; the pauses are what a reader aloud would make of the punctuation.
constexpr int CellCost = 8;
constexpr int SentenceEndPause = 12;
constexpr int ClauseEndPause = 7;
constexpr int CommaEndPause = 4;
constexpr int SentenceInsidePause = 5;
constexpr int LongestLength = 200;

// What a character does for the rhythm.
enum class Kind : quint8 { Other, Space, Closer, Sentence, Clause, Comma };

constexpr Kind kindOf(char32_t c)
{
    switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
    case 0x00A0:
    case 0x3000:
        return Kind::Space;
    // What may follow the punctuation that ends a sentence or clause: quotes and brackets.
    case U'"':
    case U'\'':
    case U')':
    case U']':
    case U'}':
    case 0x00BB: // »
    case 0x2019: // ’
    case 0x201D: // ”
    case 0x203A: // ›
    case 0x300D: // 」
    case 0x300F: // 』
    case 0xFF09: // ）
        return Kind::Closer;
    case U'.':
    case U'!':
    case U'?':
    case 0x2026: // …
    case 0x3002: // 。
    case 0xFF01: // ！
    case 0xFF1F: // ？
        return Kind::Sentence;
    case U';':
    case U':':
    case 0xFF1B: // ；
    case 0xFF1A: // ：
        return Kind::Clause;
    case U',':
    case 0x2013: // –
    case 0x2014: // —
    case 0x3001: // 、
    case 0xFF0C: // ，
        return Kind::Comma;
    default:
        return Kind::Other;
    }
}

// Most cells are ASCII; a book has millions of them.
constexpr auto AsciiKinds = [] {
    std::array<Kind, 128> kinds{};
    for (char32_t c = 0; c < 128; ++c)
        kinds[c] = kindOf(c);
    return kinds;
}();

CellPause pauseOf(Kind kind)
{
    switch (kind) {
    case Kind::Sentence:
        return CellPause::Sentence;
    case Kind::Clause:
        return CellPause::Clause;
    case Kind::Comma:
        return CellPause::Comma;
    default:
        return CellPause::None;
    }
}

// The code point at `i`, moving `i` past it; a byte that starts no valid sequence counts as
// a character of its own. Cells come from our own valid UTF-8, but nothing breaks if not.
char32_t nextCodePoint(QByteArrayView utf8, qsizetype &i)
{
    const uchar lead = uchar(utf8[i++]);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t code = lead & (0x3F >> extra);
    if (extra == 0 || i + extra > utf8.size())
        return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        const uchar next = uchar(utf8[i]);
        if ((next & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (next & 0x3F);
        ++i;
    }
    return code;
}

} // namespace

CellShape cellShape(QByteArrayView utf8)
{
    qsizetype end = utf8.size();
    while (end > 0 && (utf8[end - 1] == ' ' || utf8[end - 1] == '\t' || utf8[end - 1] == '\n' ||
                       utf8[end - 1] == '\r'))
        --end;
    const QByteArrayView text = utf8.first(end);

    // One pass: the punctuation last seen, if only closers came after it, is how the cell
    // ends; if a space comes after it instead, a sentence ended inside.
    CellShape shape;
    CellPause pending = CellPause::None;
    for (qsizetype i = 0; i < text.size();) {
        const uchar byte = uchar(text[i]);
        Kind kind;
        if (byte < 0x80) {
            kind = AsciiKinds[byte];
            ++i;
        } else {
            kind = kindOf(nextCodePoint(text, i));
        }
        ++shape.length;
        if (kind == Kind::Space) {
            if (pending == CellPause::Sentence)
                shape.sentenceInside = true;
            pending = CellPause::None;
        } else if (kind != Kind::Closer) {
            pending = pauseOf(kind);
        }
    }
    shape.end = pending;
    return shape;
}

CellShape cellShape(QStringView cell)
{
    return cellShape(QByteArrayView(cell.toUtf8()));
}

int rawWeight(const CellShape &shape)
{
    int units = CellCost + std::clamp(shape.length, 0, LongestLength);
    switch (shape.end) {
    case CellPause::Sentence:
        units += SentenceEndPause;
        break;
    case CellPause::Clause:
        units += ClauseEndPause;
        break;
    case CellPause::Comma:
        units += CommaEndPause;
        break;
    case CellPause::None:
        break;
    }
    if (shape.sentenceInside)
        units += SentenceInsidePause;
    return std::clamp(units, 1, 254);
}

Rhythm Rhythm::fromCells(qint64 count,
                         const std::function<QByteArrayView(qint64, QByteArray &)> &cellUtf8,
                         const QList<qint64> &pauses)
{
    Rhythm rhythm;
    rhythm.m_units.resize(size_t(std::max<qint64>(count, 0)));
    QByteArray scratch;
    for (qint64 i = 0; i < count; ++i)
        rhythm.m_units[size_t(i)] = quint8(rawWeight(cellShape(cellUtf8(i, scratch))));
    rhythm.markPauses(pauses);
    rhythm.normalise();
    return rhythm;
}

void Rhythm::markPauses(const QList<qint64> &pauses)
{
    for (const qint64 cell : pauses) {
        if (cell >= 0 && cell < cellCount())
            m_units[size_t(cell)] = PauseUnits;
    }
}

Rhythm Rhythm::fromRows(const reading::RowStore &rows, const QList<qint64> &pauses)
{
    Rhythm rhythm;
    rhythm.m_units.resize(size_t(rows.rowCount()) * 2);
    QByteArray scratch;
    size_t i = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        for (int column = 0; column < 2; ++column)
            rhythm.m_units[i++] = quint8(rawWeight(cellShape(rows.cellUtf8(row, column, scratch))));
    }
    rhythm.markPauses(pauses);
    rhythm.normalise();
    return rhythm;
}

Rhythm Rhythm::fromCells(const QStringList &cells, const QList<qint64> &pauses)
{
    return fromCells(
        cells.size(),
        [&](qint64 index, QByteArray &scratch) {
            scratch = cells[index].toUtf8();
            return QByteArrayView(scratch);
        },
        pauses);
}

int Rhythm::periodMs(qint64 cellIndex, int setPeriodMs) const
{
    return std::max(1, int(std::lround(weight(cellIndex) * setPeriodMs)));
}

// Finds the one scale s for which the cells' weights clamp(s × raw, Shortest, Longest) have a
// mean of exactly 1. Scaling first and clamping after would move the mean; clamping after
// scaling to the mean would break the bounds. The mean as a function of s is continuous,
// piecewise linear and rising, from Shortest to Longest, with its bends where a raw weight
// meets a bound; so the bend where it passes 1 is found, and s solved for exactly between
// that bend and the one before. Raw weights are whole units from 1 to 255, so this works on
// their counts and costs nothing that grows with the book.
void Rhythm::normalise()
{
    m_weights.fill(1.0);
    if (m_units.empty())
        return;
    std::array<qint64, 256> counts{};
    for (const quint8 units : m_units)
        ++counts[units];
    const double cells = double(m_units.size());
    // The pauses take Longest, and the other cells share what is left, while they can: at
    // Shortest they must still leave room for it.
    const qint64 pauses = counts[PauseUnits];
    const bool pausesFixed = pauses > 0 && pauses < qint64(m_units.size()) &&
                             pauses * Longest + (cells - pauses) * Shortest <= cells;
    const int scaled = pausesFixed ? PauseUnits - 1 : PauseUnits;
    const double pausesSum = pausesFixed ? pauses * Longest : 0;

    const auto sumAt = [&](double scale) {
        double sum = pausesSum;
        for (int units = 1; units <= scaled; ++units) {
            if (counts[units])
                sum += counts[units] * std::clamp(scale * units, Shortest, Longest);
        }
        return sum;
    };
    QList<double> bends;
    for (int units = 1; units <= scaled; ++units) {
        if (counts[units])
            bends << Shortest / units << Longest / units;
    }
    std::sort(bends.begin(), bends.end());
    // At the first bend every cell is at Shortest, at the last at Longest: the sum passes
    // the number of cells in between.
    qsizetype upper = 1;
    while (upper < bends.size() - 1 && sumAt(bends[upper]) < cells)
        ++upper;
    const double middle = (bends[upper - 1] + bends[upper]) / 2;
    double fixed = pausesSum, free = 0;
    for (int units = 1; units <= scaled; ++units) {
        const double scaled = middle * units;
        if (scaled <= Shortest)
            fixed += counts[units] * Shortest;
        else if (scaled >= Longest)
            fixed += counts[units] * Longest;
        else
            free += double(counts[units]) * units;
    }
    const double scale = free > 0 ? (cells - fixed) / free : bends[upper];
    for (int units = 1; units < 256; ++units)
        m_weights[units] = std::clamp(scale * units, Shortest, Longest);
    if (pausesFixed)
        m_weights[PauseUnits] = Longest;
}

} // namespace reading
