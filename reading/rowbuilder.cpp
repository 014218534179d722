#include "reading/rowbuilder.h"

#include <array>

namespace reading {

namespace {

// Words and inner spaces of a cell; the final space makes CellLength.
constexpr int MaxWordsLength = CellLength - 1;
// Where a word without break characters is cut, leaving room for the added hyphen.
constexpr int HyphenCut = 20;
constexpr qint32 ProgressEvery = 20;

constexpr std::array<bool, 256> makeWordCharacters()
{
    std::array<bool, 256> word{};
    const auto mark = [&word](int from, int to) {
        for (int c = from; c <= to; ++c)
            word[c] = true;
    };
    mark(33, 34);
    mark(39, 41);
    mark(44, 44);
    mark(46, 46);
    mark(48, 59);
    mark(65, 90);
    mark(97, 122);
    mark(128, 151);
    mark(153, 155);
    mark(160, 168);
    mark(224, 238);
    mark(251, 251);
    return word;
}

constexpr std::array<bool, 256> WordCharacters = makeWordCharacters();

// What ends a word: the word is taken up to the first of these.
inline bool isGap(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Walks the text once. Each cell is built in a fixed buffer; an overlong word is split by
// moving the read position past the piece, so nothing is ever inserted into the text.
class Builder
{
public:
    explicit Builder(QStringView text) : m_pos(text.utf16()), m_end(text.utf16() + text.size()) {}

    bool atEnd() const { return m_pos == m_end; }

    // Fills the next cell; an empty result means the text begins with an overlong word.
    QStringView fillCell()
    {
        int units = 0;
        int length = 0; // in code points
        for (;;) {
            if (m_pos == m_end) {
                while (length < CellLength) {
                    m_cell[units++] = u' ';
                    ++length;
                }
                return view(units);
            }
            const char16_t c = *m_pos;
            if (c == u'\t') {
                ++m_pos;
                continue;
            }
            if (c == u' ' || c == u'\r' || c == u'\n') {
                // A non-empty cell already ends with a space; only an empty one keeps it.
                ++m_pos;
                if (length == 0) {
                    m_cell[units++] = u' ';
                    length = 1;
                }
                continue;
            }

            // Copy the word behind the cell text while measuring it; stop one code point
            // past what still fits, so even a text without spaces costs O(1) per cell.
            const int room = MaxWordsLength - length;
            const char16_t *p = m_pos;
            int end = units;
            int wordLength = 0;
            while (p != m_end && !isGap(*p)) {
                if (wordLength >= room) {
                    m_copiedEnd = end;
                    return view(units);
                }
                const char16_t unit = *p++;
                m_cell[end++] = unit;
                if (QChar::isHighSurrogate(unit) && p != m_end && QChar::isLowSurrogate(*p))
                    m_cell[end++] = *p++;
                ++wordLength;
            }
            units = end;
            length += wordLength;
            m_cell[units++] = u' ';
            ++length;
            // The character that ended the word goes with it.
            m_pos = p == m_end ? p : p + 1;
        }
    }

    // Called right after fillCell() came back empty: the cell buffer then holds the first
    // MaxWordsLength code points of the word at the read position. The refilled cell is
    // always exactly the split piece, since the rest of the word never fits beside it.
    QStringView splitOverlongWord()
    {
        int units = 0;
        int count = 0;
        int afterBreak = 0;
        int atHyphenCut = 0;
        while (count < MaxWordsLength) {
            char32_t code = m_cell[units++];
            if (QChar::isHighSurrogate(code) && units < m_copiedEnd &&
                QChar::isLowSurrogate(m_cell[units])) {
                code = QChar::surrogateToUcs4(char16_t(code), m_cell[units++]);
            }
            ++count;
            if (isBreakCharacter(code))
                afterBreak = units;
            if (count == HyphenCut)
                atHyphenCut = units;
        }
        if (afterBreak > 0) {
            m_pos += afterBreak;
            m_cell[afterBreak] = u' ';
            return view(afterBreak + 1);
        }
        m_pos += atHyphenCut;
        m_cell[atHyphenCut] = u'-';
        m_cell[atHyphenCut + 1] = u' ';
        return view(atHyphenCut + 2);
    }

private:
    QStringView view(int units) const { return QStringView(m_cell.data(), units); }

    const char16_t *m_pos;
    const char16_t *const m_end;
    // Room for a full cell of surrogate pairs.
    std::array<char16_t, 2 * CellLength> m_cell{};
    // End of the word copied into m_cell when it did not fit.
    int m_copiedEnd = 0;
};

} // namespace

bool isBreakCharacter(char32_t code)
{
    return code > 255 || !WordCharacters[code];
}

RowBuildResult buildRows(QStringView text, RowSink &sink,
                         const std::function<void(qint32)> &progress)
{
    Builder builder(text);
    RowBuildResult result;
    qint32 row = 0;
    for (;;) {
        if (progress && row % ProgressEvery == 0)
            progress(row);
        if (builder.atEnd())
            break;

        QStringView cell = builder.fillCell();
        if (cell.isEmpty())
            cell = builder.splitOverlongWord();
        result.leftFlag = true;
        sink.appendRow(cell);
        if (builder.atEnd())
            break;

        cell = builder.fillCell();
        if (cell.isEmpty())
            cell = builder.splitOverlongWord();
        result.leftFlag = false;
        sink.setColumn1(row, cell);
        ++row;
    }
    result.lastLine = row;
    return result;
}

QList<std::pair<QString, QString>> layOutRows(QStringView text)
{
    class Collector final : public RowSink
    {
    public:
        void appendRow(QStringView column0) override
        {
            rows.append({column0.toString(), QString()});
        }
        void setColumn1(qint32 row, QStringView column1) override
        {
            rows[row].second = column1.toString();
        }
        QList<std::pair<QString, QString>> rows;
    };

    Collector collector;
    buildRows(text, collector);
    return std::move(collector.rows);
}

} // namespace reading
