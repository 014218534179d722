#pragma once

#include "reading/bookstructure.h"
#include "reading/pacing.h"
#include "reading/rowbuilder.h"
#include "reading/rowstore.h"

#include <QList>

#include <functional>

namespace reading {

// Where the reader, the chapters and the pauses stand in the book's own text: its words one
// space apart, as the cells hold them with the words the row builder split joined again, in
// UTF-8 bytes from its start. The same in every span, so that laying a book out again and back
// keeps each where it was. -1 for a reader before the book.
struct TextPlaces
{
    qint64 reader = -1;
    QList<qint64> chapters; // where each chapter's first word begins
    QList<qint64> pauses;   // a byte of each paragraph's last word, two in one cell each kept
};

struct Relaid
{
    RowStore rows;
    RowBuildResult result;
    BookStructure structure;
    ReaderPosition reader;
    // Where they all stood, to lay the new rows out again with: the places given, or those
    // the old cells told.
    TextPlaces places;
};

// Lays the words of `rows` out again in cells of `cellLength`, from the book's words rather than
// the cells: the words the row builder split (structure.splits) are joined first, so that the
// pieces of a word laid out in a narrower span come back whole, and the design's span gives
// the design's rows again. Chapters that began a cell of their own begin one again. The
// chapters, the pauses and the reader's cell move to the cells that now hold their words: a
// chapter to the cell of its first word, a pause to the cell of its paragraph's last word, the
// reader to the cell of the first word of the cell it was at (row -1, before the book, stays).
// `places`, when given, are where they stood exactly, kept from the last time the book was laid
// out again while none of them moved; the cells tell them otherwise. `progress` hears the row
// count as rows are built.
Relaid relayOut(const RowStore &rows, const BookStructure &structure, ReaderPosition reader,
                int cellLength, const std::function<void(qint32)> &progress = {},
                const TextPlaces *places = nullptr);

// The book's own text that relayOut() lays out, in UTF-8: the cells one after the other, the
// splits the builder made undone.
QByteArray bookText(const RowStore &rows, const CellSplits &splits);

} // namespace reading
