#include "reading/relayout.h"

#include "reading/storesink.h"
#include "reading/structuretracker.h"

#include <QStringDecoder>

#include <algorithm>

namespace reading {

namespace {

// The bytes the builder put at the end of a cell it split a word in: the space after the piece,
// and the hyphen before it when it added one. None where the cell does not end so.
int addedBytes(QByteArrayView cell, CellSplits::Kind kind)
{
    if (kind == CellSplits::Hyphenated && cell.size() > 2 && cell.endsWith("- "))
        return 2;
    if (kind == CellSplits::Joined && cell.size() > 1 && cell.endsWith(' '))
        return 1;
    return 0;
}

// The cells of a store, walked forward, and where each begins in the book's text.
class TextWalk
{
public:
    TextWalk(const RowStore &rows, const CellSplits &splits) : m_rows(rows), m_splits(splits)
    {
        m_cells = qint64(rows.rowCount()) * 2;
        // Column 1 of a book that ends in column 0 holds nothing to be at.
        if (m_cells > 0 && rows.cellUtf8(rows.rowCount() - 1, 1, m_scratch).isEmpty())
            --m_cells;
    }

    qint64 cells() const { return m_cells; }

    // The cell's text, less what the builder added.
    QByteArrayView textOf(qint64 cell)
    {
        const QByteArrayView bytes = m_rows.cellUtf8(int(cell / 2), int(cell % 2), m_scratch);
        return bytes.chopped(addedBytes(bytes, m_splits.at(cell)));
    }

    // Where `cell` begins; asked for cells in order.
    qint64 startOf(qint64 cell)
    {
        while (m_cell < cell && m_cell < m_cells) {
            m_start += textOf(m_cell).size();
            ++m_cell;
        }
        return m_start;
    }

    // The cell whose text holds byte `at`, the last for what lies past them; asked in order.
    qint64 cellAt(qint64 at)
    {
        while (m_cell + 1 < m_cells) {
            const qint64 next = m_start + textOf(m_cell).size();
            if (next > at)
                break;
            m_start = next;
            ++m_cell;
        }
        return m_cell;
    }

private:
    const RowStore &m_rows;
    const CellSplits &m_splits;
    QByteArray m_scratch;
    qint64 m_cells = 0;
    qint64 m_cell = 0;
    qint64 m_start = 0;
};

// Where the places stand in the book's text, as the cells tell them.
TextPlaces placesOf(const RowStore &rows, const BookStructure &structure, ReaderPosition reader)
{
    TextPlaces places;
    TextWalk chapters(rows, structure.splits);
    for (const Chapter &chapter : structure.chapters)
        places.chapters.append(chapters.startOf(std::min(chapter.cell(), chapters.cells())));
    TextWalk pauses(rows, structure.splits);
    for (const qint64 pause : structure.pauses) {
        const qint64 cell = std::min(pause, pauses.cells() - 1);
        const qint64 start = pauses.startOf(cell);
        QByteArrayView text = pauses.textOf(cell);
        while (text.size() > 1 && text.back() == ' ')
            text.chop(1);
        places.pauses.append(start + std::max<qsizetype>(text.size() - 1, 0));
    }
    if (reader.row >= 0 && reader.row < rows.rowCount()) {
        TextWalk walk(rows, structure.splits);
        places.reader = walk.startOf(
            std::min(2 * qint64(reader.row) + (reader.columnZero ? 0 : 1), walk.cells()));
    }
    return places;
}

// UTF-16 code units in UTF-8 bytes: one a sequence, two for one of four bytes.
qint64 utf16Units(QByteArrayView bytes)
{
    qint64 units = 0;
    for (const char c : bytes) {
        const auto b = uchar(c);
        units += (b & 0xC0) != 0x80;
        units += b >= 0xF0;
    }
    return units;
}

} // namespace

QByteArray bookText(const RowStore &rows, const CellSplits &splits)
{
    const qint64 cells = qint64(rows.rowCount()) * 2;
    QByteArray text;
    if (rows.isStoredInOrder()) {
        const QByteArrayView stored = rows.storedText();
        const std::span<const RowStore::CellEnd> ends = rows.storedEnds();
        text.reserve(stored.size());
        qint64 from = 0;
        for (qint64 cell = splits.next(0); cell >= 0 && cell < cells;
             cell = splits.next(cell + 1)) {
            const qint64 start = cell == 0 ? 0 : ends[size_t(cell) - 1];
            const qint64 end = ends[size_t(cell)];
            const int added = addedBytes(stored.sliced(start, end - start), splits.at(cell));
            text.append(stored.sliced(from, end - added - from));
            from = end;
        }
        text.append(stored.sliced(from));
        return text;
    }
    QByteArray scratch;
    for (qint64 cell = 0; cell < cells; ++cell) {
        const QByteArrayView bytes = rows.cellUtf8(int(cell / 2), int(cell % 2), scratch);
        text.append(bytes.chopped(addedBytes(bytes, splits.at(cell))));
    }
    return text;
}

Relaid relayOut(const RowStore &rows, const BookStructure &structure, ReaderPosition reader,
                int cellLength, const std::function<void(qint32)> &progress,
                const TextPlaces *places)
{
    Relaid relaid;
    // Two paragraphs may end in one cell of a wider span: the places keep both.
    const bool kept = places && places->chapters.size() == structure.chapters.size() &&
                      places->pauses.size() >= structure.pauses.size();
    relaid.places = kept ? *places : placesOf(rows, structure, reader);
    if (kept) {
        // Kept for the cell the reader is at, not for one it has moved to since.
        BookStructure splitsOnly;
        splitsOnly.splits = structure.splits;
        const qint64 start = placesOf(rows, splitsOnly, reader).reader;
        TextWalk walk(rows, structure.splits);
        const qint64 cell = start < 0 ? -1 : walk.cellAt(start);
        if (start < 0 || places->reader < start || walk.cellAt(places->reader) != cell)
            relaid.places.reader = start;
    }

    QByteArray utf8 = bookText(rows, structure.splits);
    // The chapters as a source names them, where their words now begin: those that began a
    // cell of their own begin one again.
    QList<ChapterMark> marks;
    qint64 counted = 0; // bytes, and the code units in them
    qint64 units = 0;
    for (qsizetype i = 0; i < structure.chapters.size(); ++i) {
        const qint64 at = std::clamp<qint64>(relaid.places.chapters[i], 0, utf8.size());
        if (at < counted)
            counted = units = 0;
        units += utf16Units(QByteArrayView(utf8).sliced(counted, at - counted));
        counted = at;
        marks.append({units, structure.chapters[i].title, structure.chapters[i].beginsCell});
    }
    // fromUtf8() would take a leading U+FEFF for a byte-order mark and drop it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(utf8);
    utf8 = QByteArray();

    StructureTracker tracker(ParagraphBreak::LineBreak, false);
    tracker.addChapters(marks);
    StoreSink sink;
    sink.reserveFor(text.size());
    relaid.result = buildRows(text, sink, progress, &tracker, cellLength);
    text = QString();
    relaid.rows = std::move(sink.rows);
    BookStructure built = tracker.take();
    relaid.structure.chapters = std::move(built.chapters);
    relaid.structure.splits = std::move(built.splits);
    // A chapter past the text's end is gone, and with it the places' order.
    if (relaid.structure.chapters.size() != relaid.places.chapters.size())
        relaid.places.chapters.clear();

    TextWalk pauses(relaid.rows, relaid.structure.splits);
    for (const qint64 at : std::as_const(relaid.places.pauses)) {
        const qint64 cell = pauses.cellAt(at);
        if (relaid.structure.pauses.isEmpty() || relaid.structure.pauses.last() < cell)
            relaid.structure.pauses.append(cell);
    }
    relaid.reader = reader;
    if (relaid.places.reader >= 0 && reader.row >= 0 && relaid.rows.rowCount() > 0) {
        TextWalk walk(relaid.rows, relaid.structure.splits);
        const qint64 cell = walk.cellAt(relaid.places.reader);
        relaid.reader = {qint32(cell / 2), cell % 2 == 0};
    }
    return relaid;
}

} // namespace reading
