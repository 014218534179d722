#pragma once

#include <QList>
#include <QSettings>
#include <QString>

#include <optional>

// The settings of the practice aids, apart from the settings file: "practice.ini" in the
// preferences folder, a QSettings INI file. A missing or broken file gives the defaults.
namespace storage {

QString practiceSettingsPath();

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
    // Reads the file at `path` once; nothing is written until save().
    explicit PracticeSettings(const QString &path);

    bool rememberPlaces = false;
    bool skipGutenberg = false;
    bool naturalRhythm = false;
    // What the reading log calls the book in view: its eBookshelf title or its source
    // file's name.
    QString currentBookName;
    // The eBookshelf book in view, whose place is kept when the reader leaves it; empty
    // when the book in view came from elsewhere.
    QString currentBook;

    std::optional<BookPlace> place(const QString &book) const;
    void setPlace(const BookPlace &place);
    const QList<BookPlace> &places() const { return m_places; }

    // Writes every value, keeping keys it does not know. False with `error` set to one
    // sentence naming the file and the reason when the file cannot be written.
    bool save(QString *error = nullptr) const;

private:
    QSettings::Status write() const;

    QString m_path;
    QList<BookPlace> m_places;
};

} // namespace storage
