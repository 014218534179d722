// Where the program keeps its files, in a home folder of the test's own: the settings and
// current-book files, the eBookshelf folder made at start-up, and book file names made from
// titles, which must never lead out of the eBookshelf.
#include "storage/locations.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

using namespace storage;

namespace {

// Everything under `folder`, as paths relative to it.
QStringList everythingUnder(const QString &folder)
{
    QStringList found;
    const QDir top(folder);
    // A queue of folders still to list; each listed folder adds its subfolders at the back, so the
    // walk needs no recursion.
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        // Hidden entries are asked for so that .config counts; NoDotAndDotDot keeps a folder from
        // listing itself and its parent, which would never end.
        const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            found.append(top.relativeFilePath(entry.filePath()));
            // Links are recorded but not entered, so a link to a folder does not pull its target's
            // contents in as if they stood under the home.
            if (entry.isDir() && !entry.isSymLink())
                pending.append(entry.filePath());
        }
    }
    // Sorted so that comparisons do not depend on the order in which the file system lists
    // entries.
    found.sort();
    return found;
}

// What the home holds before prepareEBookshelf runs; prepare() builds each state in its switch.
enum class Before {
    Nothing,
    DocumentsOnly,
    ShelfWithBook,
    FileInTheWay,
    DocumentsIsAFile,
    LinkToMissing,
    LinkToFolder
};

} // namespace

Q_DECLARE_METATYPE(Before)

class TestLocations : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls these around each test function and each data row, so every row starts in a
    // fresh home.
    void init();
    void cleanup();

    void files();
    void prepare_data();
    void prepare();
    void bookPath_data();
    void bookPath();
    void longTitleShownShort();
    void lengthLimitBeforeTheFolderExists();

private:
    // Only valid between init and cleanup, while m_home holds a home.
    QString home(const QString &relative) const { return m_home->path(relative); }

    // Optional so that the home can be made in init and dropped in cleanup.
    std::optional<TestHome> m_home;
};

void TestLocations::init()
{
    // With ConfigHome::Unset the settings files are expected under the home's .config folder, as
    // files() checks.
    m_home.emplace(TestHome::ConfigHome::Unset);
}

void TestLocations::cleanup()
{
    m_home.reset();
}

void TestLocations::files()
{
    QCOMPARE(settingsFilePath(), home(QStringLiteral(".config/quickleaf/quickleafspec.txt")));
    QCOMPARE(currentBookFilePath(), home(QStringLiteral(".config/quickleaf/quickleafbook1.plist")));
    // The folder is made for the files; the files are their writers' to make.
    QVERIFY(QFileInfo(home(QStringLiteral(".config/quickleaf"))).isDir());
    // Just these two folders: getting the paths wrote neither file.
    QCOMPARE(everythingUnder(m_home->path()),
             (QStringList{QStringLiteral(".config"), QStringLiteral(".config/quickleaf")}));

    // Getting the eBookshelf's path makes nothing; Documents appears only through
    // prepareEBookshelf.
    QCOMPARE(eBookshelfFolder(), home(QStringLiteral("Documents/eBookshelf")));
    QVERIFY(!QFileInfo::exists(home(QStringLiteral("Documents"))));
}

void TestLocations::prepare_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("prepared");
    QTest::addColumn<QString>("reason"); // why it was refused, when it was

    const QString taken = QStringLiteral("something that is not a folder already has that name");
    QTest::newRow("nothing: Documents made too") << Before::Nothing << true << QString();
    QTest::newRow("Documents without the eBookshelf") << Before::DocumentsOnly << true << QString();
    QTest::newRow("eBookshelf with a book: left as it is")
        << Before::ShelfWithBook << true << QString();
    QTest::newRow("a link to a folder serves") << Before::LinkToFolder << true << QString();
    QTest::newRow("a file named eBookshelf") << Before::FileInTheWay << false << taken;
    // A link to a missing target counts as taken, and nothing is made at that target.
    QTest::newRow("a link to nothing named eBookshelf") << Before::LinkToMissing << false << taken;
    QTest::newRow("a file named Documents")
        << Before::DocumentsIsAFile << false << QStringLiteral("Not a directory");
}

void TestLocations::prepare()
{
    QFETCH(Before, before);
    QFETCH(bool, prepared);
    QFETCH(QString, reason);

    const QString documents = home(QStringLiteral("Documents"));
    const QString shelf = home(QStringLiteral("Documents/eBookshelf"));
    switch (before) {
    case Before::Nothing:
        break;
    case Before::DocumentsOnly:
        QVERIFY(QDir().mkpath(documents));
        break;
    case Before::ShelfWithBook:
        QVERIFY(QDir().mkpath(shelf));
        QVERIFY(writeFile(shelf + QStringLiteral("/Moby Dick.txt"), "Call me\tIshmael.\n"));
        break;
    case Before::FileInTheWay:
        QVERIFY(QDir().mkpath(documents));
        QVERIFY(writeFile(shelf, "not a folder"));
        break;
    case Before::DocumentsIsAFile:
        QVERIFY(writeFile(documents, "not a folder"));
        break;
    case Before::LinkToMissing:
        QVERIFY(QDir().mkpath(documents));
        // QFile::link takes the target first, so shelf becomes a link to home/gone.
        QVERIFY(QFile::link(home(QStringLiteral("gone")), shelf));
        break;
    case Before::LinkToFolder:
        QVERIFY(QDir().mkpath(documents));
        QVERIFY(QDir().mkpath(home(QStringLiteral("books"))));
        QVERIFY(QFile::link(home(QStringLiteral("books")), shelf));
        break;
    }
    // Taken after the set-up, so the checks below see only what prepareEBookshelf changed.
    const QStringList entriesBefore = everythingUnder(m_home->path());

    // A marker: success must leave the error string as it was.
    QString error = QStringLiteral("untouched");
    QCOMPARE(prepareEBookshelf(&error), prepared);
    if (prepared) {
        QCOMPARE(error, QStringLiteral("untouched"));
        QVERIFY(QFileInfo(shelf).isDir());
        // In the other passing rows Documents or the eBookshelf may be new, so only a shelf that
        // already existed must gain nothing.
        if (before == Before::ShelfWithBook) {
            QCOMPARE(everythingUnder(m_home->path()), entriesBefore);
        }
        // Asking again finds it there.
        QVERIFY(prepareEBookshelf());
    } else {
        // The shelf in native separators, then a colon, a line break, the reason and a full stop.
        const QString start =
            QStringLiteral("Cannot create folder %1:\n").arg(QDir::toNativeSeparators(shelf));
        QCOMPARE(error, start + reason + u'.');
        // Whatever stood there is left alone.
        QCOMPARE(everythingUnder(m_home->path()), entriesBefore);
    }
}

void TestLocations::bookPath_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name"); // the file name in the eBookshelf; empty when refused
    QTest::addColumn<QString>("why");  // a part of the reason given when refused

    // A kept title gives its own text plus .txt, with no reason.
    const auto kept = [](const char *rowName, const QString &title) {
        QTest::newRow(rowName) << title << title + QStringLiteral(".txt") << QString();
    };
    kept("plain title", QStringLiteral("Moby Dick"));
    kept("empty title", QString());
    // The suffix is always added: a.txt gives a.txt.txt.
    kept("already ends in .txt", QStringLiteral("a.txt"));
    // With .txt added, '.' gives '..txt' and '..' gives '...txt', ordinary names that are never
    // the folder itself or its parent.
    kept("a dot", QStringLiteral("."));
    kept("two dots", QStringLiteral(".."));
    kept("three dots", QStringLiteral("..."));
    kept("spaces kept", QStringLiteral("  spaced  out  "));
    kept("backslashes are plain characters", QStringLiteral("..\\..\\windows"));
    kept("punctuation", QStringLiteral("Crime & Punishment: Book One? *yes* \"quoted\" <x> |"));
    kept("looks like an option", QStringLiteral("-rf"));
    kept("tilde and dollar", QStringLiteral("~$HOME"));
    kept("looks like a Qt resource", QStringLiteral(":book"));
    kept("line break and tab", QStringLiteral("one\ntwo\tthree"));
    kept("non-ASCII", QStringLiteral(u"速読の練習 — naïve"));
    // 251 + 4 = 255 bytes, the most a name may take.
    kept("255 bytes with .txt", QString(251, u'x'));
    // U+20AC takes three bytes in UTF-8, so 83 × 3 + 4 = 253 bytes.
    kept("83 three-byte characters, 253 bytes with .txt", QString(83, QChar(0x20AC)));

    const auto refused = [](const char *rowName, const QString &title, const QString &why) {
        QTest::newRow(rowName) << title << QString() << why;
    };
    const QString slash = QStringLiteral("it holds a \"/\"");
    const QString nul = QStringLiteral("it holds a NUL character");
    const QString tooLong = QStringLiteral("it is too long");
    refused("parent folder", QStringLiteral("../x"), slash);
    refused("absolute path", QStringLiteral("/etc/passwd"), slash);
    refused("up and out", QStringLiteral("a/../../b"), slash);
    refused("into a subfolder", QStringLiteral("sub/book"), slash);
    refused("a slash alone", QStringLiteral("/"), slash);
    refused("trailing slash", QStringLiteral("x/"), slash);
    // This title holds a slash too; the reason must still name the NUL.
    refused("NUL in the middle", QStringLiteral("safe") + QChar(0) + QStringLiteral("/../../evil"),
            nul);
    refused("NUL at the end", QStringLiteral("book") + QChar(0), nul);
    // 252 + 4 = 256 bytes, one past the limit.
    refused("256 bytes with .txt", QString(252, u'x'), tooLong);
    refused("300 characters", QString(300, u'y'), tooLong);
    // 84 × 3 + 4 = 256 bytes, refused though only 88 characters long.
    refused("84 three-byte characters, 256 bytes with .txt", QString(84, QChar(0x20AC)), tooLong);
    refused("100 three-byte characters", QString(100, QChar(0x8AAD)), tooLong);
}

void TestLocations::bookPath()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(QString, why);
    // The shelf is made first so that the write at the returned path can succeed.
    QVERIFY(prepareEBookshelf());
    const QString shelf = eBookshelfFolder();
    // Taken with the shelf in place, so only the test's own write shows up as new.
    const QStringList before = everythingUnder(m_home->path());

    QString error = QStringLiteral("untouched");
    const std::optional<QString> path = eBookshelfBookPath(title, &error);

    // An empty expected name marks a row that must be refused.
    if (name.isEmpty()) {
        QVERIFY(!path.has_value());
        QVERIFY2(error.startsWith(QStringLiteral("The title \"")) && error.contains(why) &&
                     error.endsWith(u'.'),
                 qPrintable(error));
        QVERIFY(!error.contains(QChar(0)));
        // The 300-character titles must not be quoted whole.
        QVERIFY2(error.size() < 200, qPrintable(error)); // a long title is shortened
        return;
    }

    QVERIFY2(path.has_value(), qPrintable(error));
    QCOMPARE(error, QStringLiteral("untouched"));
    // Exactly the shelf, one slash and the name, so the title adds no folder part.
    QCOMPARE(*path, shelf + u'/' + name);
    const QFileInfo info(*path);
    QCOMPARE(info.fileName(), name);
    QCOMPARE(info.absolutePath(), shelf);

    // The file made at that path is the one expected, in the eBookshelf and nowhere else.
    QVERIFY(writeFile(*path, "row\t\n"));
    QStringList expected = before;
    expected.append(QStringLiteral("Documents/eBookshelf/") + name);
    expected.sort();
    // The write added just one entry, inside the eBookshelf.
    QCOMPARE(everythingUnder(m_home->path()), expected);
}

void TestLocations::longTitleShownShort()
{
    // The message quotes the title's start, enough to know it by.
    QVERIFY(prepareEBookshelf());
    QString error;
    const QString title = QStringLiteral("Y") + QString(299, u'y');
    QVERIFY(!eBookshelfBookPath(title, &error).has_value());
    // The quote is 59 characters, a Y and 58 y, then an ellipsis; the size is 300 + 4 = 304 bytes.
    QCOMPARE(error, QStringLiteral(u"The title \"Y%1\u2026\" cannot be used as a file name: it is "
                                   u"too long: with \".txt\" it takes 304 bytes, and a file name "
                                   u"can take at most 255.")
                        .arg(QString(58, u'y')));
}

void TestLocations::lengthLimitBeforeTheFolderExists()
{
    // The file system is asked through the nearest folder that exists.
    QVERIFY(!QFileInfo::exists(eBookshelfFolder()));
    // 255 bytes are accepted and 256 refused, the same limit as with the folder in place.
    QVERIFY(eBookshelfBookPath(QString(251, u'x')).has_value());
    QString error;
    QVERIFY(!eBookshelfBookPath(QString(252, u'x'), &error).has_value());
    QVERIFY2(error.contains(QStringLiteral("too long")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestLocations)
#include "tst_locations.moc"
