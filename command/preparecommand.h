#pragma once

#include <QString>

class QTextStream;

namespace command {

struct PrepareOptions
{
    // Lay out only what lies between Project Gutenberg's header and footer.
    bool skipGutenberg = false;
};

// `quickleaf --prepare SOURCE [--output FILE] [--skip-gutenberg]`: reads the book source, lays
// it out into rows and writes them in the row line format to `output`, or to standard output
// when `output` is empty. A text file is read, laid out and written a piece at a time, in
// memory that does not grow with the book; an EPUB or HTML book, and any book with
// `skipGutenberg`, is read whole first, as the window reads it. Tells on `err`, one line each,
// when the source is read as Windows-1252 and what failed. Returns the exit status: 0 on
// success, 1 on failure, in which case no output file is created or changed; standard output,
// a device or a pipe keeps what had been written to it before the failure.
int runPrepare(const QString &source, const QString &output, QTextStream &err,
               const PrepareOptions &options = {});

} // namespace command
