#pragma once

#include "reading/rowbuilder.h"
#include "sources/sourcetext.h"

#include <QString>

#include <functional>

namespace sources {

struct SourceLayout
{
    enum Outcome { Done, Stopped, ReadFailed };
    Outcome outcome = Done;
    // The rows as buildRows() ends them, once Done.
    reading::RowBuildResult rows;
    // Code units of text read, however it ended.
    qint64 units = 0;
    // The first code units of the text, as many as were asked for.
    QString start;
};

// Lays out the plain text `reader` reads into `rows` as it comes, a piece at a time, in memory
// that does not grow with the text: the rows buildRows() makes of the whole. While the text is
// ASCII its bytes are laid out as they are; from its first byte that is not, the rest is
// decoded to UTF-16. `goOn` is asked after every piece; once it answers false nothing more is
// laid out. A failed read leaves the reason in `reader`.
SourceLayout layOutSource(SourceReader &reader, reading::RowStream &rows,
                          const std::function<bool()> &goOn, qsizetype startUnits = 0);

} // namespace sources
