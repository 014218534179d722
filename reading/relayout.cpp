#include "reading/relayout.h"

#include "reading/storesink.h"

#include <algorithm>
#include <vector>

namespace reading {

namespace {

qint64 wordsIn(QByteArrayView cell)
{
    qint64 words = 0;
    bool inWord = false;
    for (const char c : cell) {
        const bool space = c == ' ';
        words += !space && !inWord;
        inWord = !space;
    }
    return words;
}

// The words before each cell, and after the last: wordsBefore[c] for cell c.
std::vector<qint64> wordsBefore(const RowStore &rows)
{
    const qsizetype cells = qsizetype(rows.rowCount()) * 2;
    std::vector<qint64> before(size_t(cells) + 1, 0);
    QByteArray scratch;
    for (qsizetype c = 0; c < cells; ++c)
        before[size_t(c) + 1] =
            before[size_t(c)] + wordsIn(rows.cellUtf8(int(c / 2), int(c % 2), scratch));
    return before;
}

// The cell that holds word `word`: the first whose words run past it.
qint64 cellOfWord(const std::vector<qint64> &before, qint64 word)
{
    const auto after = std::upper_bound(before.cbegin(), before.cend(), word);
    return std::max<qint64>(0, (after - before.cbegin()) - 1);
}

} // namespace

Relaid relayOut(const RowStore &rows, const BookStructure &structure, ReaderPosition reader,
                int cellLength, const std::function<void(qint32)> &progress)
{
    // The cells one after the other are the words with a space after each.
    QString text;
    if (rows.isStoredInOrder()) {
        text = QString::fromUtf8(rows.storedText());
    } else {
        for (int r = 0; r < rows.rowCount(); ++r)
            text += rows.cell(r, 0) + u' ' + rows.cell(r, 1) + u' ';
    }
    StoreSink sink;
    sink.reserveFor(text.size());
    Relaid relaid;
    relaid.result = buildRows(text, sink, progress, nullptr, cellLength);
    text.clear();
    relaid.rows = std::move(sink.rows);

    const std::vector<qint64> oldWords = wordsBefore(rows);
    const std::vector<qint64> newWords = wordsBefore(relaid.rows);
    const qint64 lastCell = qint64(relaid.rows.rowCount()) * 2 - 1;
    const auto newCell = [&](qint64 word) {
        return std::min(cellOfWord(newWords, word), lastCell);
    };
    for (Chapter chapter : structure.chapters) {
        const qint64 cell = qint64(chapter.row) * 2;
        if (cell >= qint64(oldWords.size()) - 1)
            continue;
        chapter.row = qint32(newCell(oldWords[size_t(cell)]) / 2);
        relaid.structure.chapters.append(chapter);
    }
    for (const qint64 pause : structure.pauses) {
        if (pause + 1 >= qint64(oldWords.size()) || oldWords[size_t(pause) + 1] == 0)
            continue;
        const qint64 cell = newCell(oldWords[size_t(pause) + 1] - 1);
        if (relaid.structure.pauses.isEmpty() || relaid.structure.pauses.last() < cell)
            relaid.structure.pauses.append(cell);
    }
    relaid.reader = reader;
    if (reader.row >= 0 && reader.row < rows.rowCount()) {
        const qint64 cell = newCell(oldWords[size_t(reader.row) * 2 + (reader.columnZero ? 0 : 1)]);
        relaid.reader = {qint32(cell / 2), cell % 2 == 0};
    }
    return relaid;
}

} // namespace reading
