#pragma once

#include <QList>
#include <QString>

class QSettings;

// The books the reader opened last, most recent first, as the "Recent Books" menu lists them.
namespace storage {

inline constexpr int MostRecentBooks = 10;

struct RecentBook
{
    QString file;         // the book's absolute path: a source, or a book on the eBookshelf
    QString title;        // what the menu calls it
    qint64 line = 0;      // the line reached, 0 before any was read
    qint64 rows = 0;      // the rows the book had when last in view
    bool onShelf = false; // a book file of the eBookshelf rather than a source
    QString id = {};      // the book's identity (storage/bookidentity.h), when it was read

    friend bool operator==(const RecentBook &, const RecentBook &) = default;
};

// `books` with `book` first, in place of any entry of the same file or the same identity (the
// book moved or renamed), and the oldest left out beyond MostRecentBooks.
QList<RecentBook> withRecentBook(QList<RecentBook> books, const RecentBook &book);

// `books` without the entry of `file`.
QList<RecentBook> withoutRecentBook(QList<RecentBook> books, const QString &file);

// How much of a book of `rows` rows is read at `line`, in whole percent rounded down: 100 only
// on its last line. 0 for a book without rows.
int percentRead(qint64 line, qint64 rows);

// What the menu shows for the book: "Genesis · 14 %".
QString recentBookCaption(const RecentBook &book);

// The list kept under `group` of the practice settings, and written there whole. Entries
// without a file, or naming one twice, are left out, and a hand-made list past
// MostRecentBooks is cut to it.
QList<RecentBook> readRecentBooks(QSettings &settings, const QString &group);
void writeRecentBooks(QSettings &settings, const QString &group, const QList<RecentBook> &books);

} // namespace storage
