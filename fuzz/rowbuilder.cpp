// The row builder on any bytes decoded as a book source is, against the layout rules carried
// out a character at a time: the same cells, and the rules every cell keeps. The rows also go
// through the command line's row writer and come back the same from the row line reader.
#include "fuzzcheck.h"

#include "reading/charwidth.h"
#include "reading/rowbuilder.h"
#include "reading/rowstore.h"
#include "storage/bookfile.h"
#include "storage/rowformat.h"

#include <QBuffer>

#include <deque>
#include <string>

using reading::CellLength;
using reading::charWidth;

namespace {

bool isGap(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n';
}

// A cell as it reads back from a book file: UTF-8 has no lone surrogates, and the row writer
// puts U+FFFD in their place.
QString asWritten(const QString &cell)
{
    QString written = cell;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i].isHighSurrogate() && i + 1 < written.size() &&
            written[i + 1].isLowSurrogate())
            ++i;
        else if (written[i].isSurrogate())
            written[i] = QChar(0xFFFD);
    }
    return written;
}

// The positions a cell's text takes.
size_t widthOf(const std::u32string &text)
{
    size_t width = 0;
    for (const char32_t c : text)
        width += size_t(charWidth(c));
    return width;
}

struct Layout
{
    std::vector<std::u32string> cells; // in reading order
    std::vector<bool> hyphenAdded;     // per cell: it ends in a hyphen the split added
    qint32 lastLine = 0;
    bool leftFlag = false;
};

// The rules as written: the text is consumed from its front, a tab removed, a line break made
// a space, a repeated space removed, then a word taken when it fits, counting a wide
// character as two positions; an overlong word gets a space inserted where the longest piece
// of 24 positions or fewer ends after a break character or before a wide one (and, if one
// does, neither before a closing mark nor after an opening one; and in East Asian text, not
// inside a run of katakana or of Latin letters that fits a cell, where another place will do),
// or "- " after its first 20 characters.
class Reference
{
public:
    explicit Reference(const QString &text)
    {
        for (const char32_t c : text.toUcs4())
            m_text.push_back(c);
    }

    Layout run()
    {
        Layout layout;
        qint32 row = 0;
        for (;;) {
            if (m_text.empty())
                break;
            layout.leftFlag = true;
            if (!take(layout))
                continue; // the row head runs again
            if (m_text.empty())
                break;
            layout.leftFlag = false;
            while (!take(layout)) {
            }
            ++row;
        }
        layout.lastLine = row;
        return layout;
    }

private:
    // Fills a cell and keeps it, or repairs the overlong word in the way and says so.
    bool take(Layout &layout)
    {
        std::u32string cell = fill();
        if (cell.empty()) {
            m_hyphen = repair();
            return false;
        }
        layout.cells.push_back(cell);
        layout.hyphenAdded.push_back(std::exchange(m_hyphen, false));
        return true;
    }

    std::u32string fill()
    {
        std::u32string cell;
        for (;;) {
            if (!m_text.empty()) {
                char32_t &c = m_text.front();
                if (c == U'\t') {
                    m_text.pop_front();
                    continue;
                }
                if (c == U'\r' || c == U'\n') {
                    c = U' ';
                    continue;
                }
                if (c == U' ' && !cell.empty() && cell.back() == U' ') {
                    m_text.pop_front();
                    continue;
                }
            }
            // Counting past a cell's length changes nothing.
            size_t word = 0;
            size_t wordWidth = 0;
            while (word < m_text.size() && word < size_t(CellLength) && !isGap(m_text[word]))
                wordWidth += size_t(charWidth(m_text[word++]));
            if (widthOf(cell) + wordWidth > size_t(CellLength - 1))
                return cell;
            cell.append(m_text.begin(), m_text.begin() + word);
            cell += U' ';
            m_text.erase(m_text.begin(), m_text.begin() + std::min(word + 1, m_text.size()));
        }
    }

    enum class Run { None, Latin, Katakana };

    static Run runOf(char32_t c)
    {
        if (!reading::isWide(c)) {
            const bool latin =
                (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
                (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
            return latin ? Run::Latin : Run::None;
        }
        const bool katakana = (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FF) ||
                              (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3099 && c <= 0x309C);
        return katakana ? Run::Katakana : Run::None;
    }

    static bool isEastAsian(char32_t c)
    {
        return reading::isWide(c) &&
               ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) ||
                (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
                (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
                (c >= 0x20000 && c <= 0x3FFFF));
    }

    bool repair()
    {
        // The characters within 24 positions; the word takes more.
        size_t fitting = 0;
        for (size_t width = 0;; ++fitting) {
            width += size_t(charWidth(m_text[fitting]));
            if (width > size_t(CellLength - 1))
                break;
        }
        const auto mayEnd = [this](size_t n) {
            return reading::isBreakCharacter(m_text[n - 1]) || reading::isWide(m_text[n]);
        };
        const auto clean = [this](size_t n) {
            return !reading::staysWithPrevious(m_text[n]) && !reading::staysWithNext(m_text[n - 1]);
        };
        bool eastAsian = false;
        for (size_t i = 0; i <= fitting; ++i)
            eastAsian = eastAsian || isEastAsian(m_text[i]);
        // Not between two characters of a run that fits a cell whole.
        const auto keepsRun = [&](size_t n) {
            const Run run = runOf(m_text[n]);
            if (!eastAsian || run == Run::None || runOf(m_text[n - 1]) != run)
                return true;
            size_t from = n;
            while (from > 0 && runOf(m_text[from - 1]) == run)
                --from;
            size_t width = 0;
            for (size_t i = from; i < m_text.size() && !isGap(m_text[i]) && runOf(m_text[i]) == run;
                 ++i)
                width += size_t(charWidth(m_text[i]));
            return width > size_t(CellLength - 1);
        };
        for (const bool wholeRuns : {true, false}) {
            for (const bool cleanOnly : {true, false}) {
                for (size_t n = fitting; n >= 1; --n) {
                    if (mayEnd(n) && (!cleanOnly || clean(n)) && (!wholeRuns || keepsRun(n))) {
                        m_text.insert(m_text.begin() + qsizetype(n), U' ');
                        return false;
                    }
                }
            }
        }
        m_text.insert(m_text.begin() + 20, {U'-', U' '});
        return true;
    }

    std::deque<char32_t> m_text;
    bool m_hyphen = false;
};

struct Recorder final : reading::RowSink
{
    void appendRow(QStringView column0) override
    {
        FUZZ_CHECK(!open);
        cells.push_back(column0.toString());
        open = true;
    }
    void setColumn1(qint32 row, QStringView column1) override
    {
        FUZZ_CHECK(open && row == qint32(cells.size() / 2));
        cells.push_back(column1.toString());
        open = false;
    }
    std::vector<QString> cells;
    bool open = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::decodeSource(QByteArrayView(data, qsizetype(size)));

    Recorder recorder;
    const reading::RowBuildResult result = reading::buildRows(text, recorder);
    const Layout expected = Reference(text).run();

    FUZZ_CHECK(recorder.cells.size() == expected.cells.size());
    FUZZ_CHECK(result.lastLine == expected.lastLine);
    FUZZ_CHECK(result.leftFlag == expected.leftFlag);
    QString kept; // the text's characters other than spaces, tabs and line breaks, in order
    for (size_t i = 0; i < recorder.cells.size(); ++i) {
        const QString &cell = recorder.cells[i];
        const std::u32string points = cell.toStdU32String();
        FUZZ_CHECK(points == expected.cells[i]);
        FUZZ_CHECK(!points.empty() && widthOf(points) <= size_t(CellLength));
        FUZZ_CHECK(points.back() == U' ');
        FUZZ_CHECK(!cell.contains(u'\t') && !cell.contains(u'\r') && !cell.contains(u'\n'));
        FUZZ_CHECK(i == 0 || points.front() != U' ');
        QString words = cell;
        words.remove(u' ');
        if (expected.hyphenAdded[i])
            words.chop(1);
        kept += words;
    }
    // The cell the text ends in is filled up to a whole cell.
    FUZZ_CHECK(recorder.cells.empty() ||
               widthOf(recorder.cells.back().toStdU32String()) == size_t(CellLength));
    QString source = text;
    source.removeIf([](QChar c) { return isGap(c.unicode()); });
    FUZZ_CHECK(kept == source);

    // What --prepare writes reads back as the same rows.
    QByteArray written;
    QBuffer device(&written);
    device.open(QIODevice::WriteOnly);
    storage::RowLineWriter writer(device);
    reading::buildRows(text, writer);
    FUZZ_CHECK(writer.finish());
    reading::RowStore rows;
    storage::parseRowLines(written, rows);
    FUZZ_CHECK(size_t(rows.rowCount()) == (recorder.cells.size() + 1) / 2);
    for (size_t i = 0; i < recorder.cells.size(); ++i)
        FUZZ_CHECK(rows.cell(int(i / 2), int(i % 2)) == asWritten(recorder.cells[i]));
    return 0;
}
