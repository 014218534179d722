// A program killed while it writes one of its files leaves the file as it was before, or
// whole with the new content: never cut off. The writer here is a child process running the
// real save functions over and over, killed (SIGKILL) while a save is under way.
#include "reading/rowstore.h"
#include "storage/bookfile.h"
#include "storage/settingsfile.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int BookRows = 200000;

// What the child writes: big enough that a save takes a while.
reading::RowStore bigBook()
{
    reading::RowStore rows;
    for (int r = 0; r < BookRows; ++r)
        rows.appendRowUtf8("twenty-four characters  ", "and twenty-four more    ");
    return rows;
}

storage::Settings bigSettings()
{
    storage::Settings settings;
    settings.lastLine = QString(4 << 20, u'7');
    return settings;
}

// The child: says when it starts saving, then saves the file again and again until it is
// killed.
int runChild(const QString &kind, const QString &path)
{
    const auto saving = [] {
        std::fputs("saving\n", stdout);
        std::fflush(stdout);
    };
    if (kind == QLatin1String("book")) {
        const reading::RowStore rows = bigBook();
        saving();
        for (;;)
            storage::saveRowLines(path, rows);
    }
    const storage::Settings settings = bigSettings();
    saving();
    for (;;)
        storage::saveSettings(path, settings);
}

} // namespace

class TestKilledWrites : public QObject
{
    Q_OBJECT

private slots:
    void killedMidWrite_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("delay"); // milliseconds into a save

        for (int delay : {2, 15}) {
            QTest::addRow("settings file, %d ms into a save", delay)
                << "settings"
                << "quickleafspec.txt" << delay;
            QTest::addRow("current-book file, %d ms into a save", delay)
                << "book"
                << "quickleafbook1.plist" << delay;
            QTest::addRow("eBookshelf book, %d ms into a save", delay) << "book"
                                                                       << "My Book.txt" << delay;
        }
    }

    void killedMidWrite()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(int, delay);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray before = kind == QLatin1String("book")
                                      ? QByteArray("old\tbook\nrow\ttwo\n")
                                      : QByteArray("12\nFast\n4700\n90\n");
        QVERIFY(writeFile(path, before));

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), kind, path});
        QVERIFY(child.waitForStarted());
        // A save takes tens of milliseconds, so a kill this soon after the first one began
        // lands in the middle of one, or between two.
        QVERIFY2(child.waitForReadyRead(120000), "the child never started to save");
        QCOMPARE(child.readLine(), QByteArray("saving\n"));
        QTest::qSleep(delay);
        child.kill();
        QVERIFY(child.waitForFinished());

        // The file holds what it held, or all of a save: never part of one.
        const QByteArray after = readFile(path);
        if (after == before)
            return;
        if (kind == QLatin1String("book")) {
            reading::RowStore rows;
            QCOMPARE(storage::loadRowLines(path, rows), storage::LoadOutcome::Loaded);
            QCOMPARE(rows.rowCount(), BookRows);
            QCOMPARE(after, storage::formatRowLines(bigBook()));
        } else {
            QCOMPARE(after, storage::formatSettings(bigSettings()).join(u'\n').toUtf8() + '\n');
        }
    }
};

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication application(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication application(argc, argv);
    TestKilledWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killedwrites.moc"
