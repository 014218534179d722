#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace reading {

class RowStore;

// Where a match lies in a book's cells, cells counted row by row (row × 2 + column): from the
// byte where its first character other than a space begins to the byte just past its last.
struct BookMatch
{
    qsizetype firstCell = 0;
    qsizetype firstByte = 0;
    qsizetype lastCell = 0;
    qsizetype endByte = 0;

    qint32 row() const { return qint32(firstCell / 2); }
    friend bool operator==(const BookMatch &, const BookMatch &) = default;
};

struct BookSearchResult
{
    QList<BookMatch> matches; // the first ones, in reading order
    qint64 total = 0;         // every match in the book
    bool stopped = false;     // the search was called off before the end

    bool more() const { return total > matches.size(); }
};

// The most matches a search keeps; it counts the rest.
inline constexpr qsizetype MostMatchesKept = 1000;

// The text a search compares: lower case, without accents or other combining marks (é is e,
// ß is ss), a run of whitespace one space; as UTF-8.
QByteArray foldForSearch(QStringView text);

// Finds `query` in the book's text: its cells in reading order joined by spaces, compared as
// foldForSearch folds them, so a match may run across cells and rows. Matches do not overlap.
// A query of nothing but whitespace finds nothing. `stop`, asked now and then, calls the
// search off when it answers true.
BookSearchResult searchBook(const RowStore &rows, QStringView query,
                            qsizetype most = MostMatchesKept,
                            const std::function<bool()> &stop = {});

// A match as a list shows it: its text, and up to `around` characters of the book's text
// either side, whitespace collapsed, cut off with an ellipsis.
struct MatchInContext
{
    QString before;
    QString match;
    QString after;
};
MatchInContext matchInContext(const RowStore &rows, const BookMatch &match, int around = 30);

} // namespace reading
