#pragma once

#include "reading/rowstore.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// Prepared rows on disk, as the current-book file and the eBookshelf's books keep them:
// one line per row, column 0, a tab, column 1 and "\n", in UTF-8.
namespace storage {

// Appends to `rows` the rows that `bytes` holds. Lines end at "\n", "\r\n" or a lone "\r";
// reading stops at the first empty line (or the end). A line's text before its first tab
// is column 0, the text between its first and second tab column 1 (empty when the line
// holds no tab); text after a second tab is dropped. Bytes that start with a UTF-16 or
// UTF-32 byte-order mark are read in that encoding; bytes that are not valid UTF-8 as a
// whole are read as Windows-1252.
void parseRowLines(QByteArrayView bytes, reading::RowStore &rows);

// The rows in the row line format; a row of two empty cells is a line holding a tab.
QByteArray formatRowLines(const reading::RowStore &rows);

enum class LoadOutcome { Loaded, Missing, Failed };

// Appends the rows of the file at `path` to `rows`, reading it a piece at a time so that a
// big book never sits in memory twice. Missing when there is no such file (nothing is
// appended, `error` untouched); Failed, with `error` set to the program's one sentence for
// it (platform/messages.h) and `rows` as they were, when it cannot be read.
// A line longer than a mebibyte, which no book holds, a file larger than MaxBookBytes, or a
// file that is not a regular file (a pipe would wait for a writer forever) fails; the file is
// opened without waiting to see which it is. `progress`, when given, hears the row count after
// every piece. `windows1252`, when given, tells whether the file was not UTF-8 and was read as
// Windows-1252, which the reader should hear of, as of a source read that way.
LoadOutcome loadRowLines(const QString &path, reading::RowStore &rows, QString *error = nullptr,
                         const std::function<void(qint32 rows)> &progress = {},
                         bool *windows1252 = nullptr);

// Replaces the file at `path` atomically by the rows in the row line format. On failure
// returns false with `error` set, and whatever the file held before is left intact.
bool saveRowLines(const QString &path, const reading::RowStore &rows, QString *error = nullptr);

// Whether the file at `path` holds exactly what saveRowLines() writes of `rows`, byte for byte:
// rows just saved are then known to load back as they are, without reading them in again.
bool holdsRowLines(const QString &path, const reading::RowStore &rows);

} // namespace storage
