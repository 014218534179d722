#include "storage/practicesettings.h"

#include "platform/folders.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

namespace storage {

namespace {

const QString RememberPlaces = QStringLiteral("reading/rememberEachBooksPlace");
const QString SkipGutenberg = QStringLiteral("sources/skipGutenbergHeaderAndFooter");
const QString NaturalRhythm = QStringLiteral("reading/naturalRhythm");
const QString CurrentBook = QStringLiteral("places/currentBook");
const QString CurrentBookName = QStringLiteral("places/currentBookName");
const QString Places = QStringLiteral("places/book");

bool readBool(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    // Anything but a plain true or false, such as a hand-edited "yes please", is the default.
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

// QSettings keeps its reason to itself; trying the write ourselves gives it.
QString whyNotWritable(const QString &path)
{
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    probe.cancelWriting();
    return QCoreApplication::translate("PracticeSettings", "the settings could not be saved");
}

} // namespace

QString practiceSettingsPath()
{
    return platform::preferencesFile(QStringLiteral("practice.ini"));
}

PracticeSettings::PracticeSettings(const QString &path) : m_path(path)
{
    const QSettings settings(path, QSettings::IniFormat);
    rememberPlaces = readBool(settings, RememberPlaces);
    skipGutenberg = readBool(settings, SkipGutenberg);
    naturalRhythm = readBool(settings, NaturalRhythm);
    currentBook = settings.value(CurrentBook).toString();
    currentBookName = settings.value(CurrentBookName).toString();

    QSettings places(path, QSettings::IniFormat);
    // More books than anyone reads; a hand-edited size cannot make the start-up crawl.
    constexpr int MostPlaces = 10000;
    const int count = qMin(places.beginReadArray(Places), MostPlaces);
    for (int i = 0; i < count; ++i) {
        places.setArrayIndex(i);
        BookPlace place;
        place.book = places.value(QStringLiteral("file")).toString();
        place.line = places.value(QStringLiteral("line")).toString();
        place.speedMode = places.value(QStringLiteral("mode")).toString();
        place.speed = places.value(QStringLiteral("speed")).toInt();
        if (!place.book.isEmpty() && !this->place(place.book))
            m_places << place;
    }
    places.endArray();
}

std::optional<BookPlace> PracticeSettings::place(const QString &book) const
{
    for (const BookPlace &place : m_places) {
        if (place.book == book)
            return place;
    }
    return std::nullopt;
}

void PracticeSettings::setPlace(const BookPlace &place)
{
    for (BookPlace &known : m_places) {
        if (known.book == place.book) {
            known = place;
            return;
        }
    }
    m_places << place;
}

bool PracticeSettings::save(QString *error) const
{
    QSettings::Status status = write();
    // QSettings never writes over a file it cannot parse. What that held was read as the
    // defaults, so it makes way for a sound file.
    if (status == QSettings::FormatError && QFile::remove(m_path))
        status = write();
    if (status == QSettings::NoError)
        return true;
    if (error)
        *error = platform::cannotWriteFile(m_path, whyNotWritable(m_path));
    return false;
}

QSettings::Status PracticeSettings::write() const
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(RememberPlaces, rememberPlaces);
    settings.setValue(SkipGutenberg, skipGutenberg);
    settings.setValue(NaturalRhythm, naturalRhythm);
    settings.setValue(CurrentBook, currentBook);
    settings.setValue(CurrentBookName, currentBookName);
    settings.remove(Places);
    settings.beginWriteArray(Places, int(m_places.size()));
    for (int i = 0; i < m_places.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("file"), m_places[i].book);
        settings.setValue(QStringLiteral("line"), m_places[i].line);
        settings.setValue(QStringLiteral("mode"), m_places[i].speedMode);
        settings.setValue(QStringLiteral("speed"), m_places[i].speed);
    }
    settings.endArray();
    settings.sync();
    return settings.status();
}

} // namespace storage
