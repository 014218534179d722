#pragma once

#include "reading/bookstructure.h"
#include "storage/readinglog.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The rows of a book the reader has read, as the reading log's stretches cover them, and how
// much of each chapter that is: the chapter list's "Read". A chapter skipped (by starting
// further on, or going to a later chapter) is not read.
namespace rowsread {

// The book in view, as the reading log's stretches name it.
struct LoggedBook
{
    QString id;   // storage::bookIdentity, empty when it could not be read
    QString name; // the log's `book`: an eBookshelf title or a source file's name
    qint64 rows = 0;

    friend bool operator==(const LoggedBook &, const LoggedBook &) = default;
};

// Whether `stretch` was read in `book`. By the content identity when both have one, so that
// a book moved or renamed keeps what was read in it and two files of the same name stay
// apart; by the name for records written before identities were kept, and for a book whose
// identity could not be read.
bool isOfBook(const storage::Stretch &stretch, const LoggedBook &book);

// Rows first to last, both read, counted from 0.
struct RowRun
{
    qint64 first = 0;
    qint64 last = 0;

    friend bool operator==(const RowRun &, const RowRun &) = default;
};

// The rows of a book of `bookRows` rows that `stretch` covered: its lines, either way round,
// and when it was read laid out in another number of rows (another eye span), the same share
// of the book now. Nothing when none of them is a row of the book.
std::optional<RowRun> rowsOf(const storage::Stretch &stretch, qint64 bookRows);

// A set of rows, kept as ordered runs that neither overlap nor touch, so that it stays small
// however many stretches read the same rows.
class RowSet
{
public:
    RowSet() = default;
    // The set of the rows of `runs`, in any order, overlapping or not.
    static RowSet of(std::vector<RowRun> runs);

    void add(RowRun run);
    // The rows of the set from `from` up to, not including, `to`.
    qint64 countIn(qint64 from, qint64 to) const;
    bool contains(qint64 row) const { return countIn(row, row + 1) > 0; }
    const std::vector<RowRun> &runs() const { return m_runs; }

private:
    void count();

    std::vector<RowRun> m_runs;
    std::vector<qint64> m_before; // rows of the runs before each run
};

// The rows of `book` its stretches in `log` covered. Sorted once, so that a log of many
// thousand stretches costs little more than reading it.
RowSet rowsRead(const QList<storage::Stretch> &log, const LoggedBook &book);

// How much of chapter `index` is read, from 0 to 1: its rows, up to the next chapter's (or the
// book's `rows` for the last), that `read` or the stretch under way (`reading`) covered. A
// chapter of no rows of its own, one beginning on the same row as the next, is read when its
// row is.
double chapterReadShare(const QList<reading::Chapter> &chapters, qsizetype index, qint64 rows,
                        const RowSet &read, std::optional<RowRun> reading = std::nullopt);

} // namespace rowsread
