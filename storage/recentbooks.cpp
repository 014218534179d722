/*
 * Keeps the list of recently opened books: an opened book is merged in at the front, a file can be
 * dropped, each entry gets a menu caption with its percent read, and the list is read from and
 * written back to a QSettings array. After withRecentBook and readRecentBooks, no file appears
 * twice and the list holds at most MostRecentBooks entries.
 */
#include "storage/recentbooks.h"

#include "platform/messages.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>

namespace storage {

QList<RecentBook> withRecentBook(QList<RecentBook> books, const RecentBook &book)
{
    // An empty identity never matches, so a book without one replaces only an entry of the same
    // path.
    books.removeIf([&book](const RecentBook &known) {
        return known.file == book.file || (!book.id.isEmpty() && known.id == book.id);
    });
    books.prepend(book);
    if (books.size() > MostRecentBooks)
        books.resize(MostRecentBooks);
    return books;
}

QList<RecentBook> withoutRecentBook(QList<RecentBook> books, const QString &file)
{
    books.removeIf([&file](const RecentBook &known) { return known.file == file; });
    return books;
}

int percentRead(qint64 line, qint64 rows)
{
    if (rows <= 0 || line <= 0)
        return 0;
    // Rounded down, so that a book shows 100 % only once its last line is reached.
    return int(qMin(line, rows) * 100 / rows);
}

QString recentBookCaption(const RecentBook &book)
{
    // A title of any length or make must not stretch the menu across the screen.
    return QCoreApplication::translate("RecentBooks", "%1 · %2 %")
        .arg(platform::shownText(book.title, 60),
             QString::number(percentRead(book.line, book.rows)));
}

QList<RecentBook> readRecentBooks(QSettings &settings, const QString &group)
{
    QList<RecentBook> books;
    // A hand-edited size cannot make the start-up crawl: no more entries are looked at than
    // a list can hold.
    const int count = qMin(settings.beginReadArray(group), MostRecentBooks);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        RecentBook book;
        book.file = settings.value(QStringLiteral("file")).toString();
        book.title = settings.value(QStringLiteral("title")).toString();
        book.line = qMax<qint64>(0, settings.value(QStringLiteral("line")).toLongLong());
        book.rows = qMax<qint64>(0, settings.value(QStringLiteral("rows")).toLongLong());
        // Compared as text, so that a bool written by writeRecentBooks and a hand-written "true"
        // both count; any other value reads as false.
        book.onShelf = settings.value(QStringLiteral("onShelf")).toString() == u"true";
        book.id = settings.value(QStringLiteral("id")).toString();
        // The first entry of a file wins and later ones are dropped, so fewer than `count` books
        // may come back.
        const bool known = std::any_of(books.cbegin(), books.cend(), [&book](const RecentBook &b) {
            return b.file == book.file;
        });
        if (!book.file.isEmpty() && !known)
            books << book;
    }
    settings.endArray();
    return books;
}

void writeRecentBooks(QSettings &settings, const QString &group, const QList<RecentBook> &books)
{
    // Removing the group first keeps entries of an earlier, longer list from lingering past the
    // new size.
    settings.remove(group);
    settings.beginWriteArray(group, int(books.size()));
    for (int i = 0; i < books.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("file"), books[i].file);
        settings.setValue(QStringLiteral("title"), books[i].title);
        settings.setValue(QStringLiteral("line"), books[i].line);
        settings.setValue(QStringLiteral("rows"), books[i].rows);
        settings.setValue(QStringLiteral("onShelf"), books[i].onShelf);
        settings.setValue(QStringLiteral("id"), books[i].id);
    }
    settings.endArray();
}

} // namespace storage
