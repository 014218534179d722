#pragma once

#include <QString>

class QTextStream;

namespace storage {

// `quickleaf --prepare SOURCE [--output FILE]`: reads the book source, lays it out into rows
// and writes them in the row line format to `output`, or to standard output when `output` is
// empty, a piece at a time in memory that does not grow with the book. Tells on `err`, one
// line each, when the source is read as Windows-1252 and what failed. Returns the exit
// status: 0 on success, 1 on failure, in which case no output file is created or changed;
// standard output, a device or a pipe keeps what had been written to it before the failure.
int runPrepare(const QString &source, const QString &output, QTextStream &err);

} // namespace storage
