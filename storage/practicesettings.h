#pragma once

#include "storage/recentbooks.h"

#include <QList>
#include <QSettings>
#include <QString>

#include <optional>

// The settings of the practice aids, apart from the settings file: "practice.ini" in the
// preferences folder, a QSettings INI file. A missing or broken file gives the defaults.
// Several windows may run at once, each with its own copy: saving writes only what this copy
// changed since it read or last saved the file, so a place or choice another one saved stays.
namespace storage {

QString practiceSettingsPath();

// The longest daily goal: the minutes of a day.
inline constexpr int LongestDailyGoal = 24 * 60;

// Where the reader left a book: the line reached (as the line read-out showed it) and the
// speed, its mode and the speed slider's value.
struct BookPlace
{
    // The book's identity (storage/bookidentity.h); or, for a place kept before books were
    // known by their content, the absolute path of its file on the eBookshelf.
    QString book;
    QString line;
    QString speedMode;
    int speed = 0;
    // Where the book's file was when it was left: a source's or an eBookshelf file's absolute
    // path. Empty for a place kept by path, whose book is that path.
    QString file = {};

    friend bool operator==(const BookPlace &, const BookPlace &) = default;
};

class PracticeSettings
{
public:
    // Reads the file at `path` once; nothing is written until save(). A link there is
    // followed, both ways, and stays a link.
    explicit PracticeSettings(const QString &path);

    // Why the file could not be read (something that is not a regular file stands there), as
    // one sentence for the reader; empty when it was read or is missing.
    QString readError() const { return m_readError; }

    bool rememberPlaces = false;
    bool skipGutenberg = false;
    bool naturalRhythm = false;
    // The minutes a day the reader means to read, shown in the reading log; 0 for none.
    int dailyGoalMinutes = 0;
    // The reading view's page and face, by their names (reading/appearance.h).
    QString appearancePage = QStringLiteral("light");
    QString appearanceFace = QStringLiteral("sans");
    int appearanceSpan = 24;
    // What the reading log calls the book in view: its eBookshelf title or its source
    // file's name.
    QString currentBookName;
    // The book in view, whose place is kept when the reader leaves it: its file's absolute
    // path (a source's or an eBookshelf book's) and its identity, which "Use Last Source"
    // brings back with the current-book file. Both empty before any book was opened.
    QString currentBook;
    QString currentBookId;

    // The place of the book of identity `book`; failing that, the one last left at `file`: a
    // book of the same path whose content has changed, or kept before books were known by
    // their content.
    std::optional<BookPlace> place(const QString &book, const QString &file = {}) const;
    // Keeps `place`, in place of the book's own and of one kept by the path of its file
    // before books were known by their content.
    void setPlace(const BookPlace &place);
    const QList<BookPlace> &places() const { return m_places; }

    // The books opened last, most recent first.
    const QList<RecentBook> &recentBooks() const { return m_recentBooks; }
    // Puts `book` first among them.
    void noteRecentBook(const RecentBook &book);
    void forgetRecentBook(const QString &file);

    // Writes the values and places changed since the file was read or last saved, keeping
    // every other key of the file as it now stands. False with `error` set to one sentence
    // naming the file and the reason when the file cannot be written.
    bool save(QString *error = nullptr);

private:
    struct Choices
    {
        bool rememberPlaces = false;
        bool skipGutenberg = false;
        bool naturalRhythm = false;
        int dailyGoalMinutes = 0;
        QString appearancePage;
        QString appearanceFace;
        int appearanceSpan = 24;
        QString currentBookName;
        QString currentBook;
        QString currentBookId;
    };
    Choices choices() const;
    QSettings::Status write(const QString &file) const;

    QString m_path;
    QString m_readError;
    QList<BookPlace> m_places;
    Choices m_saved;                // as the file held them when read or last saved
    QList<QString> m_changedPlaces; // books whose place was set since then
    QList<RecentBook> m_recentBooks;
    // Since the file was read or last saved: the recent books noted, most recent first, and
    // those taken off the list.
    QList<RecentBook> m_notedRecent;
    QList<QString> m_forgottenRecent;
};

} // namespace storage
