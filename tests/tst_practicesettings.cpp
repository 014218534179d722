// The practice aids' own settings file.
#include "storage/practicesettings.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace storage;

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
    void brokenFileMakesWay();
    void unwritableFolderIsTold();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path() const { return m_dir->filePath(QStringLiteral("practice.ini")); }
};

void TestPracticeSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPracticeSettings::defaultsWithoutAFile_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all

    QTest::newRow("no file") << QByteArray();
    QTest::newRow("empty file") << QByteArray("\n");
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[\x01=\x02\n\x80", 9);
    QTest::newRow("values that are not true or false")
        << QByteArray("[reading]\nrememberEachBooksPlace=yes please\n[sources]\n"
                      "skipGutenbergHeaderAndFooter=2\n");
    QTest::newRow("daily goals that are no minutes of a day")
        << QByteArray("[readingLog]\ndailyGoalMinutes=1441\n");
    QTest::newRow("a negative daily goal") << QByteArray("[readingLog]\ndailyGoalMinutes=-5\n");
    QTest::newRow("a daily goal in words")
        << QByteArray("[readingLog]\ndailyGoalMinutes=half an hour\n");
    QTest::newRow("a places list that lies about its size")
        << QByteArray("[places]\nbook\\size=100000000\n");
}

void TestPracticeSettings::defaultsWithoutAFile()
{
    QFETCH(QByteArray, contents);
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
    QVERIFY(!read.place(QStringLiteral("/c.txt")));

    // Saved again, the places stay, each once.
    PracticeSettings fewer(path());
    fewer.rememberPlaces = false;
    QVERIFY(fewer.save());
    QCOMPARE(PracticeSettings(path()).rememberPlaces, false);
    QCOMPARE(PracticeSettings(path()).places().size(), 2);
}

void TestPracticeSettings::keepsWhatItDoesNotKnow()
{
    QVERIFY(writeFile(path(), "[later]\nsomething=kept\n"));
    PracticeSettings settings(path());
    settings.rememberPlaces = true;
    QVERIFY(settings.save());
    QVERIFY(readFile(path()).contains("something=kept"));
}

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
    QVERIFY(first.save());

    const PracticeSettings read(path());
    QCOMPARE(read.places().size(), 3);
    QCOMPARE(read.place(a)->line, QStringLiteral("11"));
    QCOMPARE(read.place(b)->line, QStringLiteral("20"));
    QCOMPARE(read.place(kept)->line, QStringLiteral("4"));
    QCOMPARE(read.skipGutenberg, true);
    QCOMPARE(read.naturalRhythm, true);
}

void TestPracticeSettings::brokenFileMakesWay()
{
    // Qt's INI reader refuses a file with a byte-order mark of UTF-16.
    QVERIFY(writeFile(path(), QByteArray("\xff\xfe[\x00r\x00]\x00", 8)));
    PracticeSettings settings(path());
    settings.skipGutenberg = true;
    QString error;
    QVERIFY2(settings.save(&error), qPrintable(error));
    QCOMPARE(PracticeSettings(path()).skipGutenberg, true);
}

void TestPracticeSettings::unwritableFolderIsTold()
{
    if (::geteuid() == 0)
        QSKIP("the superuser writes into any folder");
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    PracticeSettings settings(path());
    settings.rememberPlaces = true;
    QString error;
    QVERIFY(!settings.save(&error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write file ") + path()), qPrintable(error));
    QVERIFY(QFile::setPermissions(m_dir->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QTEST_GUILESS_MAIN(TestPracticeSettings)
#include "tst_practicesettings.moc"
