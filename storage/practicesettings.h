#pragma once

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
    QString book; // the book file's absolute path
    QString line;
    QString speedMode;
    int speed = 0;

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
    // What the reading log calls the book in view: its eBookshelf title or its source
    // file's name.
    QString currentBookName;
    // The eBookshelf book in view, whose place is kept when the reader leaves it; empty
    // when the book in view came from elsewhere.
    QString currentBook;

    std::optional<BookPlace> place(const QString &book) const;
    void setPlace(const BookPlace &place);
    const QList<BookPlace> &places() const { return m_places; }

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
        QString currentBookName;
        QString currentBook;
    };
    Choices choices() const;
    QSettings::Status write(const QString &file) const;

    QString m_path;
    QString m_readError;
    QList<BookPlace> m_places;
    Choices m_saved;                // as the file held them when read or last saved
    QList<QString> m_changedPlaces; // books whose place was set since then
};

} // namespace storage
