#pragma once

#include "reading/bookstructure.h"
#include "reading/pacing.h"
#include "reading/rowbuilder.h"
#include "reading/rowstore.h"

#include <functional>

namespace reading {

struct Relaid
{
    RowStore rows;
    RowBuildResult result;
    BookStructure structure;
    ReaderPosition reader;
};

// Lays the words of `rows` out again in cells of `cellLength`: the same words in the same
// order, for a reader who chose another eye span. The chapters, the pauses and the reader's
// cell move to the cells that now hold their words: a chapter to the row of its first word, a
// pause to the cell of its paragraph's last word, the reader to the cell of the word it was
// at (row -1, before the book, stays). `progress` hears the row count as rows are built.
Relaid relayOut(const RowStore &rows, const BookStructure &structure, ReaderPosition reader,
                int cellLength, const std::function<void(qint32)> &progress = {});

} // namespace reading
