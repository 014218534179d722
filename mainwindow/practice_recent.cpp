// "Practice ▸ Recent Books": the books opened last, with how far each is read.
#include "mainwindow/practice.h"

#include "mainwindow/readingview.h"
#include "platform/messages.h"
#include "platform/router.h"
#include "reading/numbers.h"
#include "reading/rowstore.h"
#include "storage/recentbooks.h"
#include "widgets/dialogs.h"
#include "widgets/menus.h"

#include <QFileInfo>
#include <QPointer>

#include <limits>

namespace {

const QString RecentBooks = QStringLiteral("PracticeRecentBooks");

QString entryName(int index)
{
    return QStringLiteral("PracticeRecentBook%1").arg(index + 1);
}

// A line number as the window or a kept place shows it; 0 for none.
qint64 lineNumber(const QString &text)
{
    const double line = reading::textToNumber(text);
    return line >= 1 && line <= double(std::numeric_limits<qint32>::max()) ? qint64(line) : 0;
}

} // namespace

void Practice::addRecentBookHandlers()
{
    const QPointer<Practice> self(this);
    for (int i = 0; i < storage::MostRecentBooks; ++i) {
        platform::CommandRouter::instance().addAppHandler(entryName(i), [self, i] {
            if (self)
                self->openRecentBook(i);
            return true;
        });
    }
}

void Practice::noteRecentBook(const QString &title, bool onShelf)
{
    if (m_settings.currentBook.isEmpty())
        return;
    const QList<storage::RecentBook> &books = m_settings.recentBooks();
    // The same file, or the same book moved or renamed, which it takes the place of.
    const auto known = std::find_if(books.cbegin(), books.cend(), [this](const auto &book) {
        return book.file == m_settings.currentBook ||
               (!book.id.isEmpty() && book.id == m_settings.currentBookId);
    });
    storage::RecentBook book;
    book.file = m_settings.currentBook;
    book.id = m_settings.currentBookId;
    book.title = title;
    if (known != books.cend()) {
        book.line = known->line;
    } else if (const std::optional<storage::BookPlace> place =
                   m_settings.place(m_settings.currentBookId, m_settings.currentBook)) {
        // A book new to the list, whose place was kept: read as far as that.
        book.line = lineNumber(place->line);
    }
    book.rows = m_view.rows().rowCount();
    book.onShelf = onShelf;
    m_settings.noteRecentBook(book);
    showRecentBooks();
}

void Practice::updateRecentBook()
{
    const QList<storage::RecentBook> &books = m_settings.recentBooks();
    const auto known = std::find_if(books.cbegin(), books.cend(), [this](const auto &book) {
        return book.file == m_settings.currentBook;
    });
    if (known == books.cend() || m_view.rows().rowCount() == 0)
        return;
    storage::RecentBook book = *known;
    // A book left unread keeps the line it had.
    if (const qint64 line = lineNumber(m_view.lineShown()); line >= 1)
        book.line = line;
    book.rows = m_view.rows().rowCount();
    if (book != *known) {
        m_settings.noteRecentBook(book);
        showRecentBooks();
    }
}

void Practice::showRecentBooks()
{
    QList<platform::MenuItemSpec> entries;
    const QList<storage::RecentBook> &books = m_settings.recentBooks();
    for (int i = 0; i < books.size(); ++i) {
        // "&" would mark a mnemonic: "Pride && Prejudice" shows one ampersand.
        entries.append({entryName(i),
                        storage::recentBookCaption(books[i]).replace(u'&', QStringLiteral("&&")),
                        {}});
    }
    if (entries.isEmpty())
        entries.append({QString(), tr("No Recent Books"), {}});
    platform::setSubmenuItems(RecentBooks, entries);
}

void Practice::openRecentBook(int index)
{
    const QList<storage::RecentBook> &books = m_settings.recentBooks();
    if (index < 0 || index >= books.size())
        return;
    const storage::RecentBook book = books[index];
    if (!QFileInfo::exists(book.file)) {
        m_settings.forgetRecentBook(book.file);
        saveSettings();
        showRecentBooks();
        platform::showMessage(
            &m_view, tr("The book %1 is no longer there, so it has been taken off Recent Books.")
                         .arg(platform::shownPath(book.file)));
        return;
    }
    if (book.onShelf)
        m_view.openShelfBook(book.file);
    else
        m_view.openSource(book.file);
}
