// The practice aids' own settings file.
#include "storage/practicesettings.h"
#include "testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace storage;

// Each test gets an empty temporary folder from init(), so every PracticeSettings is built on a
// practice.ini that is missing or that the test has just written. A typical test changes public
// fields or calls setPlace, saves, and then reads the file back through a second, fresh
// PracticeSettings, so only what reached the disk is checked.
class TestPracticeSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultsWithoutAFile_data();
    void defaultsWithoutAFile();
    void roundTrip();
    void keepsWhatItDoesNotKnow();
    void twoWindowsKeepEachOthersPlaces();
    void placesByIdentity();
    void placesKeptByPathAreFoundAndMoved();
    void recentBooks();
    void recentBooksOfTwoWindows();
    void brokenFileMakesWay();
    void unwritableFolderIsTold();

private:
    // Replaced in init() before every test function and data row, which destroys the previous
    // QTemporaryDir and, with it, the previous folder and its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The same file name each time, inside the current test's folder; valid only once init() has
    // made m_dir.
    QString path() const { return m_dir->filePath(QStringLiteral("practice.ini")); }
};

void TestPracticeSettings::init()
{
    // QTest calls init() before each test function and before each row of a data-driven one, so no
    // row of defaultsWithoutAFile sees another row's file.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Every row names file contents that must leave PracticeSettings at its defaults: no file, nothing
// usable, or values that are out of range or of the wrong type.
void TestPracticeSettings::defaultsWithoutAFile_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all

    QTest::newRow("no file") << QByteArray();
    QTest::newRow("empty file") << QByteArray("\n");
    // The length is given explicitly because the bytes include a zero, and a QByteArray built from
    // a plain char pointer would stop at that zero.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[\x01=\x02\n\x80", 9);
    // Entries that are neither true nor false must read as false, not as true because they are not
    // empty.
    QTest::newRow("values that are not true or false")
        << QByteArray("[reading]\nrememberEachBooksPlace=yes please\n[sources]\n"
                      "skipGutenbergHeaderAndFooter=2\n");
    // One minute above the 1440 that roundTrip stores and reads back, so 1440 is the largest daily
    // goal kept and 1441 falls back to 0.
    QTest::newRow("daily goals that are no minutes of a day")
        << QByteArray("[readingLog]\ndailyGoalMinutes=1441\n");
    QTest::newRow("a negative daily goal") << QByteArray("[readingLog]\ndailyGoalMinutes=-5\n");
    QTest::newRow("a daily goal in words")
        << QByteArray("[readingLog]\ndailyGoalMinutes=half an hour\n");
    // A size entry with no entries behind it: the places read must come out empty rather than
    // holding a hundred million blank places.
    QTest::newRow("a places list that lies about its size")
        << QByteArray("[places]\nbook\\size=100000000\n");
}

void TestPracticeSettings::defaultsWithoutAFile()
{
    QFETCH(QByteArray, contents);
    // The empty "no file" row writes nothing, so the file really does not exist; the "empty file"
    // row therefore uses a single newline to be non-empty.
    if (!contents.isEmpty())
        QVERIFY(writeFile(path(), contents));
    const PracticeSettings settings(path());
    QCOMPARE(settings.rememberPlaces, false);
    QCOMPARE(settings.skipGutenberg, false);
    QCOMPARE(settings.naturalRhythm, false);
    QCOMPARE(settings.dailyGoalMinutes, 0);
    QCOMPARE(settings.currentBook, QString());
    QVERIFY(settings.places().isEmpty());
}

void TestPracticeSettings::roundTrip()
{
    PracticeSettings settings(path());
    settings.rememberPlaces = true;
    settings.skipGutenberg = true;
    settings.naturalRhythm = true;
    settings.dailyGoalMinutes = 1440;
    settings.currentBookName = QStringLiteral("War, and = Peace; [1]");
    // Names that are keys' worst enemies in an INI file.
    const QString odd = QStringLiteral("/home/r/eBookshelf/a\\b = [c]; #d %e \u00e9.txt");
    settings.currentBook = odd;
    settings.setPlace({odd, QStringLiteral("120"), QStringLiteral("Fast"), 4700});
    settings.setPlace({QStringLiteral("/b.txt"), QStringLiteral("7"), QStringLiteral("VSlo"), 0});
    settings.setPlace({odd, QStringLiteral("121"), QStringLiteral("Fast"), 4701});
    QString error;
    // On failure, save fills error, and QVERIFY2 prints that text.
    QVERIFY2(settings.save(&error), qPrintable(error));

    const PracticeSettings read(path());
    QCOMPARE(read.rememberPlaces, true);
    QCOMPARE(read.skipGutenberg, true);
    QCOMPARE(read.naturalRhythm, true);
    QCOMPARE(read.dailyGoalMinutes, 1440);
    QCOMPARE(read.currentBookName, QStringLiteral("War, and = Peace; [1]"));
    QCOMPARE(read.currentBook, odd);
    QCOMPARE(read.places().size(), 2);
    QCOMPARE(read.place(odd),
             std::optional(BookPlace{odd, QStringLiteral("121"), QStringLiteral("Fast"), 4701}));
    QCOMPARE(read.place(QStringLiteral("/b.txt"))->line, QStringLiteral("7"));
    // A path that was never given a place yields an empty optional, not a default place.
    QVERIFY(!read.place(QStringLiteral("/c.txt")));

    // Saved again, the places stay, each once.
    PracticeSettings fewer(path());
    // Only rememberPlaces changes here; the places this instance read from the file are written
    // back as they were, each still once, as the size of 2 below shows.
    fewer.rememberPlaces = false;
    QVERIFY(fewer.save());
    QCOMPARE(PracticeSettings(path()).rememberPlaces, false);
    QCOMPARE(PracticeSettings(path()).places().size(), 2);
}

// A group and key that PracticeSettings does not handle must survive a save, so that settings kept
// by other code in the same file are not lost.
void TestPracticeSettings::keepsWhatItDoesNotKnow()
{
    QVERIFY(writeFile(path(), "[later]\nsomething=kept\n"));
    PracticeSettings settings(path());
    settings.rememberPlaces = true;
    QVERIFY(settings.save());
    QVERIFY(readFile(path()).contains("something=kept"));
}

// Two instances load the file and save in turn, as two windows would. Each save merges into what
// is on disk, so neither instance wipes out the places or settings the other wrote.
void TestPracticeSettings::twoWindowsKeepEachOthersPlaces()
{
    const QString a = QStringLiteral("/shelf/a.txt");
    const QString b = QStringLiteral("/shelf/b.txt");
    const QString kept = QStringLiteral("/shelf/kept.txt");
    PracticeSettings before(path());
    before.setPlace({kept, QStringLiteral("3"), QStringLiteral("Slow"), 10});
    QVERIFY(before.save());

    // Both read the file before either saves.
    PracticeSettings first(path());
    PracticeSettings second(path());
    first.setPlace({a, QStringLiteral("10"), QStringLiteral("Fast"), 4000});
    first.skipGutenberg = true;
    QVERIFY(first.save());
    second.setPlace({b, QStringLiteral("20"), QStringLiteral("VSlo"), 100});
    second.setPlace({kept, QStringLiteral("4"), QStringLiteral("Slow"), 10});
    second.naturalRhythm = true;
    QVERIFY(second.save());
    // The first saves once more, having changed only a place it saved before.
    first.setPlace({a, QStringLiteral("11"), QStringLiteral("Fast"), 4000});
    // After this save the file keeps the second instance's naturalRhythm=true, although the first
    // instance still holds false: a save does not write back values that the instance left
    // unchanged.
    QVERIFY(first.save());

    const PracticeSettings read(path());
    // Three places: a from the first instance, b from the second, and kept, last changed by the
    // second.
    QCOMPARE(read.places().size(), 3);
    QCOMPARE(read.place(a)->line, QStringLiteral("11"));
    QCOMPARE(read.place(b)->line, QStringLiteral("20"));
    QCOMPARE(read.place(kept)->line, QStringLiteral("4"));
    QCOMPARE(read.skipGutenberg, true);
    QCOMPARE(read.naturalRhythm, true);
}

namespace {

// Two distinct identities of forty characters, used as the keys of places and recent books.
const QString IdA = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
const QString IdB = QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");

// Builds a place keyed by an identity, with the book's path as the fifth member; mode and speed
// are fixed, so places differ only by key, path and line.
BookPlace placeOf(const QString &book, const QString &file, const char *line)
{
    return {book, QString::fromLatin1(line), QStringLiteral("Medium"), 4500, file};
}

} // namespace

// place(identity, path) first looks for the identity; failing that, it looks for a place left at
// the same path; failing both, it returns nothing.
void TestPracticeSettings::placesByIdentity()
{
    PracticeSettings settings(path());
    settings.currentBook = QStringLiteral("/docs/a.txt");
    settings.currentBookId = IdA;
    settings.setPlace(placeOf(IdA, QStringLiteral("/docs/a.txt"), "12"));
    settings.setPlace(placeOf(IdB, QStringLiteral("/docs/b.txt"), "30"));
    QVERIFY(settings.save());

    const PracticeSettings read(path());
    QCOMPARE(read.currentBook, QStringLiteral("/docs/a.txt"));
    QCOMPARE(read.currentBookId, IdA);
    // An exact match gives back the whole place, path included.
    QCOMPARE(read.place(IdA, QStringLiteral("/docs/a.txt")),
             std::optional(placeOf(IdA, QStringLiteral("/docs/a.txt"), "12")));
    // Moved or renamed, the book is known by its content.
    QCOMPARE(read.place(IdA, QStringLiteral("/elsewhere/renamed.txt"))->line, QStringLiteral("12"));
    // A book of another content at a path a book was left at: that one's place, as for a
    // text the reader has edited.
    QCOMPARE(read.place(QStringLiteral("cccccccccccccccccccccccccccccccccccccccc"),
                        QStringLiteral("/docs/b.txt"))
                 ->line,
             QStringLiteral("30"));
    // A place is found only if either the identity or the path is known; here neither is, so
    // nothing is found.
    QVERIFY(!read.place(QStringLiteral("cccccccccccccccccccccccccccccccccccccccc"),
                        QStringLiteral("/docs/c.txt")));
    // The identity's own place before one left at the same path.
    QCOMPARE(read.place(IdB, QStringLiteral("/docs/a.txt"))->line, QStringLiteral("30"));
    // Empty identity and path find nothing, although places are kept.
    QCOMPARE(read.place(QString(), QString()), std::nullopt);
}

// Reads a file written in the older form, where places are keyed by path with no identity, and
// checks how such places are found and replaced.
void TestPracticeSettings::placesKeptByPathAreFoundAndMoved()
{
    // As the program wrote places before books were known by their content.
    const QByteArray before = "[places]\ncurrentBook=/home/r/eBookshelf/Bible.txt\n"
                              "book\\1\\file=/home/r/eBookshelf/Bible.txt\n"
                              "book\\1\\line=120\nbook\\1\\mode=Fast\nbook\\1\\speed=4700\n"
                              "book\\2\\file=/home/r/eBookshelf/Other.txt\n"
                              "book\\2\\line=7\nbook\\2\\mode=Slow\nbook\\2\\speed=10\n"
                              "book\\size=2\n";
    QVERIFY(writeFile(path(), before));
    const QString bible = QStringLiteral("/home/r/eBookshelf/Bible.txt");
    const QString other = QStringLiteral("/home/r/eBookshelf/Other.txt");
    PracticeSettings settings(path());
    QCOMPARE(settings.currentBook, bible);
    // The older form has no identity, so currentBookId reads as empty.
    QCOMPARE(settings.currentBookId, QString());
    // Looked up by IdA, which no place has, the lookup falls back to the path. The place returned
    // is keyed by the path and has no fifth member.
    QCOMPARE(settings.place(IdA, bible),
             std::optional(BookPlace{bible, QStringLiteral("120"), QStringLiteral("Fast"), 4700}));
    // The one-argument lookup by path still finds places of the older form.
    QCOMPARE(settings.place(bible)->line, QStringLiteral("120"));

    // Left again, the place goes to the book's identity, in the old one's stead.
    settings.setPlace(placeOf(IdA, bible, "121"));
    // Still two places: the path-keyed place for the Bible is replaced, not kept alongside the new
    // one.
    QCOMPARE(settings.places().size(), 2);
    QVERIFY(settings.save());
    const PracticeSettings read(path());
    // The new place takes the old one's position in the list, first, ahead of the untouched place
    // for Other.txt.
    QCOMPARE(read.places(),
             (QList<BookPlace>{placeOf(IdA, bible, "121"),
                               {other, QStringLiteral("7"), QStringLiteral("Slow"), 10}}));
    // Moved, it is now found by its content alone.
    QCOMPARE(read.place(IdA, QStringLiteral("/moved/Bible.txt"))->line, QStringLiteral("121"));
    // The other place keeps its old form, which the program before identities reads.
    QVERIFY(readFile(path()).contains("file=/home/r/eBookshelf/Other.txt"));

    // Saved over a file that holds the old place (another window's, say), the new one
    // replaces it there too.
    QVERIFY(writeFile(path(), before));
    PracticeSettings oldFile(path());
    oldFile.setPlace(placeOf(IdB, other, "8"));
    QVERIFY(oldFile.save());
    // Only Other.txt's entry changes, into an identity-keyed place in its second position; the
    // Bible's older place stays first and unchanged.
    QCOMPARE(PracticeSettings(path()).places(),
             (QList<BookPlace>{{bible, QStringLiteral("120"), QStringLiteral("Fast"), 4700},
                               placeOf(IdB, other, "8")}));
}

void TestPracticeSettings::recentBooks()
{
    PracticeSettings settings(path());
    QVERIFY(settings.recentBooks().isEmpty());
    // Notes twelve books, 1 to 12, each new one going first. Only book 3 is marked as on the
    // shelf, which the last check relies on.
    for (int i = 1; i <= 12; ++i)
        settings.noteRecentBook({QStringLiteral("/docs/%1.txt").arg(i),
                                 QStringLiteral("Book = [%1]; #").arg(i), i, 100, i == 3});
    // Opened again, a book comes first once more, with what it has now.
    settings.noteRecentBook({QStringLiteral("/docs/5.txt"), QStringLiteral("Five"), 50, 60, false});
    // Forgotten by path. By now the list reads 5,12,11,10,…, and after this call 11 is gone.
    settings.forgetRecentBook(QStringLiteral("/docs/11.txt"));
    // A book moved or renamed takes the place of the one at its old path.
    settings.noteRecentBook(
        {QStringLiteral("/docs/7.txt"), QStringLiteral("Seven"), 7, 100, false, IdA});
    // Same identity as the note above it, at a new path: this entry replaces 7 rather than being
    // added next to it.
    settings.noteRecentBook(
        {QStringLiteral("/moved/seven.txt"), QStringLiteral("Seven"), 8, 100, false, IdA});
    QVERIFY(settings.save());

    const QList<RecentBook> read = PracticeSettings(path()).recentBooks();
    QStringList files;
    for (const RecentBook &book : read)
        files << QFileInfo(book.file).completeBaseName();
    // Traced: after twelve notes, 12…1; noting 5 gives 5,12,11,10,9,8,7,6,4,3,2,1; forgetting 11
    // and noting 7 gives 7,5,12,10,9,8,6,4,3,2,1; the moved 7 replaces 7 as seven. That is eleven
    // books, of which the saved list keeps the first nine, dropping 2 and 1.
    QCOMPARE(files, QStringList({"seven", "5", "12", "10", "9", "8", "6", "4", "3"}));
    QCOMPARE(read.first(), (RecentBook{QStringLiteral("/moved/seven.txt"), QStringLiteral("Seven"),
                                       8, 100, false, IdA}));
    // Book 5 carries what the second note gave it, title Five and 50 and 60, not what it was first
    // noted with.
    QCOMPARE(read[1], (RecentBook{QStringLiteral("/docs/5.txt"), QStringLiteral("Five"), 50, 60}));
    QCOMPARE(read[2].title, QStringLiteral("Book = [12]; #"));
    // The last of the nine is book 3, so the onShelf flag it was noted with survives the save.
    QCOMPARE(read.last().onShelf, true);
}

// Two instances add to, and remove from, the recent list in turn. The file ends up with both
// additions and without the book one of them forgot, even though the other instance's snapshot
// still held that book.
void TestPracticeSettings::recentBooksOfTwoWindows()
{
    // A recent book with only a path under /docs; title and numbers are empty or zero.
    const auto book = [](const char *name) {
        return RecentBook{QStringLiteral("/docs/") + QLatin1StringView(name), QString(), 0, 0};
    };
    PracticeSettings before(path());
    before.noteRecentBook(book("old"));
    before.noteRecentBook(book("gone"));
    QVERIFY(before.save());

    PracticeSettings first(path());
    PracticeSettings second(path());
    first.noteRecentBook(book("first"));
    QVERIFY(first.save());
    second.noteRecentBook(book("second"));
    second.forgetRecentBook(QStringLiteral("/docs/gone"));
    QVERIFY(second.save());

    const PracticeSettings read(path());
    QStringList files;
    for (const RecentBook &recent : read.recentBooks())
        files << recent.file;
    // Newest first: second saved last; gone is removed by second's save although first, saved
    // earlier, still listed it.
    QCOMPARE(files, QStringList({"/docs/second", "/docs/first", "/docs/old"}));
}

void TestPracticeSettings::brokenFileMakesWay()
{
    // Qt's INI reader refuses a file with a byte-order mark of UTF-16.
    QVERIFY(writeFile(path(), QByteArray("\xff\xfe[\x00r\x00]\x00", 8)));
    // The unreadable file must not block a save: save succeeds and replaces it with a readable
    // one.
    PracticeSettings settings(path());
    settings.skipGutenberg = true;
    QString error;
    QVERIFY2(settings.save(&error), qPrintable(error));
    QCOMPARE(PracticeSettings(path()).skipGutenberg, true);
}

// Takes write permission away from the test folder, so writing practice.ini fails. The error text
// must begin with the fixed message and then the path.
void TestPracticeSettings::unwritableFolderIsTold()
{
    // The superuser ignores folder permissions, so the save would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        QSKIP("the superuser writes into any folder");
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    PracticeSettings settings(path());
    settings.rememberPlaces = true;
    QString error;
    QVERIFY(!settings.save(&error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write file ") + path()), qPrintable(error));
    // Gives write permission back, so the temporary folder and its contents can be removed when
    // m_dir is replaced or destroyed.
    QVERIFY(QFile::setPermissions(m_dir->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A test main without a GUI application; PracticeSettings is tested with no widgets.
QTEST_GUILESS_MAIN(TestPracticeSettings)
#include "tst_practicesettings.moc"
