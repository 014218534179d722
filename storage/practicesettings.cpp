#include "storage/practicesettings.h"

#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/textfile.h"
#include "reading/appearance.h"
#include "storage/bookidentity.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <algorithm>

namespace storage {

namespace {

const QString RememberPlaces = QStringLiteral("reading/rememberEachBooksPlace");
const QString SkipGutenberg = QStringLiteral("sources/skipGutenbergHeaderAndFooter");
const QString NaturalRhythm = QStringLiteral("reading/naturalRhythm");
const QString DailyGoal = QStringLiteral("readingLog/dailyGoalMinutes");
const QString AppearancePage = QStringLiteral("appearance/page");
const QString AppearanceFace = QStringLiteral("appearance/face");
const QString AppearanceSpan = QStringLiteral("appearance/span");
const QString CurrentBook = QStringLiteral("places/currentBook");
const QString CurrentBookName = QStringLiteral("places/currentBookName");
const QString CurrentBookId = QStringLiteral("places/currentBookId");
const QString Places = QStringLiteral("places/book");
const QString RecentBooks = QStringLiteral("recentBooks/book");

bool readBool(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    // Anything but a plain true or false, such as a hand-edited "yes please", is the default.
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

// More books than anyone reads; a hand-edited size cannot make the start-up crawl.
constexpr int MostPlaces = 10000;

// The file a link leads to, links and all, as the program's other files are written through
// theirs: QSettings would otherwise put a plain file in the link's place. A link to nowhere
// leads to where the file would be made.
QString followLinks(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// Why the file cannot be taken for the settings: something other than a regular file stands
// there, which QSettings would wait on (a FIFO) or read as garbage. Empty when it is a
// regular file or nothing is there.
QString whyNotSettings(const QString &path)
{
    QFile probe;
    QString reason;
    return platform::openRegularFile(probe, path, &reason) == platform::Opened::Failed ? reason
                                                                                       : QString();
}

QList<BookPlace> readPlaces(QSettings &settings)
{
    QList<BookPlace> places;
    const int count = qMin(settings.beginReadArray(Places), MostPlaces);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        BookPlace place;
        // A place without an identity was kept by its file's path.
        const QString id = settings.value(QStringLiteral("id")).toString();
        const QString file = settings.value(QStringLiteral("file")).toString();
        place.book = isBookIdentity(id) ? id : file;
        if (isBookIdentity(id))
            place.file = file;
        place.line = settings.value(QStringLiteral("line")).toString();
        place.speedMode = settings.value(QStringLiteral("mode")).toString();
        place.speed = settings.value(QStringLiteral("speed")).toInt();
        const bool known =
            std::any_of(places.cbegin(), places.cend(),
                        [&place](const BookPlace &p) { return p.book == place.book; });
        if (!place.book.isEmpty() && !known)
            places << place;
    }
    settings.endArray();
    return places;
}

// The path of the book's file when it was left.
QString leftAt(const BookPlace &place)
{
    return isBookIdentity(place.book) ? place.file : place.book;
}

// Whether `mine` takes the place of `theirs`: the same book, or the same kept by the path of
// its file before books were known by their content.
bool supersedes(const BookPlace &mine, const BookPlace &theirs)
{
    return theirs.book == mine.book ||
           (!isBookIdentity(theirs.book) && !mine.file.isEmpty() && theirs.book == mine.file);
}

// `place` in `places`, where the first it supersedes was, the others taken out.
void putPlace(QList<BookPlace> &places, const BookPlace &place)
{
    const auto first = std::find_if(places.begin(), places.end(),
                                    [&place](const BookPlace &p) { return supersedes(place, p); });
    if (first == places.end()) {
        places << place;
        return;
    }
    *first = place;
    const qsizetype at = first - places.begin();
    for (qsizetype i = places.size() - 1; i > at; --i) {
        if (supersedes(place, places[i]))
            places.removeAt(i);
    }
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
    const QString file = followLinks(path);
    if (const QString why = whyNotSettings(file); !why.isEmpty()) {
        m_readError = platform::cannotReadFile(path, why);
        return;
    }
    QSettings settings(file, QSettings::IniFormat);
    rememberPlaces = readBool(settings, RememberPlaces);
    skipGutenberg = readBool(settings, SkipGutenberg);
    naturalRhythm = readBool(settings, NaturalRhythm);
    // A hand-edited goal that is no whole number of minutes in a day is no goal.
    bool whole = false;
    const int goal = settings.value(DailyGoal).toString().trimmed().toInt(&whole);
    dailyGoalMinutes = whole && goal > 0 && goal <= LongestDailyGoal ? goal : 0;
    appearancePage =
        reading::pageName(reading::pageNamed(settings.value(AppearancePage).toString()));
    appearanceFace =
        reading::faceName(reading::faceNamed(settings.value(AppearanceFace).toString()));
    appearanceSpan = reading::spanFrom(settings.value(AppearanceSpan).toString().toInt());
    currentBook = settings.value(CurrentBook).toString();
    currentBookName = settings.value(CurrentBookName).toString();
    if (const QString id = settings.value(CurrentBookId).toString(); isBookIdentity(id))
        currentBookId = id;
    m_places = readPlaces(settings);
    m_recentBooks = readRecentBooks(settings, RecentBooks);
    m_saved = choices();
}

PracticeSettings::Choices PracticeSettings::choices() const
{
    return {rememberPlaces, skipGutenberg,  naturalRhythm,   dailyGoalMinutes, appearancePage,
            appearanceFace, appearanceSpan, currentBookName, currentBook,      currentBookId};
}

std::optional<BookPlace> PracticeSettings::place(const QString &book, const QString &file) const
{
    for (const BookPlace &place : m_places) {
        if (!book.isEmpty() && place.book == book)
            return place;
    }
    // The last left there, should several books have lain at the same path.
    for (auto place = m_places.crbegin(); place != m_places.crend(); ++place) {
        if (!file.isEmpty() && leftAt(*place) == file)
            return *place;
    }
    return std::nullopt;
}

void PracticeSettings::setPlace(const BookPlace &place)
{
    if (!m_changedPlaces.contains(place.book))
        m_changedPlaces << place.book;
    putPlace(m_places, place);
}

void PracticeSettings::noteRecentBook(const RecentBook &book)
{
    m_recentBooks = withRecentBook(m_recentBooks, book);
    m_notedRecent = withRecentBook(m_notedRecent, book);
    m_forgottenRecent.removeAll(book.file);
}

void PracticeSettings::forgetRecentBook(const QString &file)
{
    m_recentBooks = withoutRecentBook(m_recentBooks, file);
    m_notedRecent = withoutRecentBook(m_notedRecent, file);
    if (!m_forgottenRecent.contains(file))
        m_forgottenRecent << file;
}

bool PracticeSettings::save(QString *error)
{
    const QString file = followLinks(m_path);
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = platform::cannotWriteFile(m_path, reason);
        return false;
    };
    if (const QString why = whyNotSettings(file); !why.isEmpty())
        return fail(why);
    QSettings::Status status = write(file);
    // QSettings never writes over a file it cannot parse. What that held was read as the
    // defaults, so it makes way for a sound file.
    if (status == QSettings::FormatError && QFile::remove(file)) {
        m_saved = {};
        status = write(file);
    }
    if (status != QSettings::NoError)
        return fail(whyNotWritable(file));
    m_saved = choices();
    m_changedPlaces.clear();
    m_notedRecent.clear();
    m_forgottenRecent.clear();
    return true;
}

QSettings::Status PracticeSettings::write(const QString &file) const
{
    // Read afresh, so that what another window saved meanwhile is kept.
    QSettings settings(file, QSettings::IniFormat);
    const auto update = [&settings](const QString &key, const auto &value, const auto &saved) {
        if (value != saved || !settings.contains(key))
            settings.setValue(key, value);
    };
    update(RememberPlaces, rememberPlaces, m_saved.rememberPlaces);
    update(SkipGutenberg, skipGutenberg, m_saved.skipGutenberg);
    update(NaturalRhythm, naturalRhythm, m_saved.naturalRhythm);
    update(DailyGoal, dailyGoalMinutes, m_saved.dailyGoalMinutes);
    // The design's look is no choice: nothing is written for a reader who never chose.
    const auto updateChosen = [&settings](const QString &key, const QString &value,
                                          const QString &saved, const QString &design) {
        if (value != saved || (value != design && !settings.contains(key)))
            settings.setValue(key, value);
    };
    updateChosen(AppearancePage, appearancePage, m_saved.appearancePage,
                 reading::pageName(reading::Page::Light));
    updateChosen(AppearanceFace, appearanceFace, m_saved.appearanceFace,
                 reading::faceName(reading::Face::Sans));
    updateChosen(AppearanceSpan, QString::number(appearanceSpan),
                 QString::number(m_saved.appearanceSpan), QString::number(reading::DesignSpan));
    update(CurrentBook, currentBook, m_saved.currentBook);
    update(CurrentBookName, currentBookName, m_saved.currentBookName);
    update(CurrentBookId, currentBookId, m_saved.currentBookId);
    if (!m_changedPlaces.isEmpty()) {
        QList<BookPlace> places = readPlaces(settings);
        for (const BookPlace &mine : m_places) {
            if (!m_changedPlaces.contains(mine.book))
                continue;
            putPlace(places, mine);
        }
        settings.remove(Places);
        settings.beginWriteArray(Places, int(places.size()));
        for (int i = 0; i < places.size(); ++i) {
            settings.setArrayIndex(i);
            // A place kept by path keeps its form, which the program before identities read.
            if (isBookIdentity(places[i].book))
                settings.setValue(QStringLiteral("id"), places[i].book);
            settings.setValue(QStringLiteral("file"), leftAt(places[i]));
            settings.setValue(QStringLiteral("line"), places[i].line);
            settings.setValue(QStringLiteral("mode"), places[i].speedMode);
            settings.setValue(QStringLiteral("speed"), places[i].speed);
        }
        settings.endArray();
    }
    if (!m_notedRecent.isEmpty() || !m_forgottenRecent.isEmpty()) {
        // Over the list as it now stands: what another window opened meanwhile stays, behind
        // the books opened here.
        QList<RecentBook> books = readRecentBooks(settings, RecentBooks);
        for (const QString &file : m_forgottenRecent)
            books = withoutRecentBook(books, file);
        for (auto book = m_notedRecent.crbegin(); book != m_notedRecent.crend(); ++book)
            books = withRecentBook(books, *book);
        writeRecentBooks(settings, RecentBooks, books);
    }
    settings.sync();
    return settings.status();
}

} // namespace storage
