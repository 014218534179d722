/*
 * Tests the platform text helpers. writeTextFile replaces a file's content with UTF-8 text and
 * reports failures through an error string, writeTextLines ends each line with LF, and writeAll
 * pushes bytes into a QIODevice until all are taken or a write stalls. shownText and shownPath
 * shorten text and paths for messages, and cannotReadFile builds a message from them. init gives
 * each test, row by row, a fresh temporary folder. Failures are staged with the helpers from
 * testfiles.h and checked for a false return, the error wording, and an old file left whole with
 * no temporary file beside it.
 */
#include "platform/messages.h"
#include "platform/textfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

using platform::writeAll;
using platform::writeTextFile;
using platform::writeTextLines;

namespace {

// The file's lines as the program writes them, each ended by "\n", read back without it.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(unreadable)")};
    while (!file.atEnd())
        lines.append(QString::fromUtf8(file.readLine().chopped(1)));
    return lines;
}

// The way writeFailure makes writing fail; each case expects false and a "Cannot write file"
// message.
enum class WriteFailure { MissingFolder, ReadOnlyFolder, FolderInTheWay, DiskFull, RenameRefused };

// Takes up to `take` bytes a write; from write number `stallAt` on, takes nothing (0) or,
// with `failing`, fails (-1). Counts the writes asked of it.
class StallingDevice final : public QIODevice
{
public:
    StallingDevice(qint64 take, int stallAt, bool failing)
        : m_take(take), m_stallAt(stallAt), m_failing(failing)
    {
        // Opened at once in write-only mode, because QIODevice::write refuses data on a device
        // that is not open.
        open(QIODevice::WriteOnly);
    }
    QByteArray written;
    // Counts every call to writeData, the refused ones too, so a test can see at which call
    // writing stopped.
    int writes = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        // Far more than any sound loop asks: a loop that never ends is stopped here.
        if (++writes > 10000 || writes >= m_stallAt)
            return writes > 10000 || m_failing ? -1 : 0;
        // Example: with take 30 and stallAt 3, calls 1 and 2 take 30 bytes each and call 3 returns
        // 0, or -1 when failing, leaving 60 bytes in written.
        const qint64 taken = std::min(length, m_take);
        written.append(data, taken);
        return taken;
    }

private:
    qint64 m_take;
    int m_stallAt;
    bool m_failing;
};

} // namespace

// Lets WriteFailure serve as a QTest column type, which carries data rows through QVariant.
Q_DECLARE_METATYPE(WriteFailure)

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTrip_data();
    void roundTrip();
    void writeLines_data();
    void writeLines();
    void writeFailure_data();
    void writeFailure();
    void writeAllStops_data();
    void writeAllStops();
    void shownText_data();
    void shownText();
    void shownPath_data();
    void shownPath();

private:
    // Replaced in init before each test function and each data row, so every one writes into a
    // new, empty folder; the previous QTemporaryDir removes its folder when destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTextFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTextFile::roundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("plain text") << QStringLiteral("It was a dark and stormy night.\n");
    QTest::newRow("accents, cjk and emoji")
        << QStringLiteral(u"Crème brûlée, naïve café. 速読の練習 \U0001F4D6\n");
    QTest::newRow("tabs and no final line end") << QStringLiteral("left\tright\nlast");
    QTest::newRow("crlf kept as written") << QStringLiteral("one\r\ntwo\r\n");
    QTest::newRow("empty") << QString();
}

void TestTextFile::roundTrip()
{
    QFETCH(QString, text);
    const QString path = m_dir->filePath(QStringLiteral("book.txt"));

    // A longer old file must not leave its tail behind the new text.
    QVERIFY(writeFile(path, QByteArray(4096, 'x')));

    QString error = QStringLiteral("untouched");
    // error starts as "untouched" so the test can see that a successful write leaves the error
    // string alone.
    QVERIFY(writeTextFile(path, text, &error));
    QCOMPARE(error, QStringLiteral("untouched"));
    QCOMPARE(readFile(path), text.toUtf8());

    QCOMPARE(QString::fromUtf8(readFile(path)), text);

    // No temporary file is left next to the written one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("book.txt")});
}

void TestTextFile::writeLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("each line ends in lf")
        << QStringList{QStringLiteral("a\tb"), QStringLiteral("c\t")} << QByteArray("a\tb\nc\t\n");
    QTest::newRow("empty line in the middle")
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}
        << QByteArray("a\n\nb\n");
    // One empty line is a lone LF, while no lines at all make an empty file.
    QTest::newRow("single empty line") << QStringList{QString()} << QByteArray("\n");
    QTest::newRow("no lines") << QStringList() << QByteArray();
}

void TestTextFile::writeLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir->filePath(QStringLiteral("rows.plist"));

    QVERIFY(writeTextLines(path, lines));
    QCOMPARE(readFile(path), bytes);

    // linesOf gives the list back, empty lines included, because every line was ended by LF.
    QCOMPARE(linesOf(path), lines);
}

void TestTextFile::writeFailure_data()
{
    QTest::addColumn<WriteFailure>("failure");
    QTest::addColumn<int>("textBytes");
    QTest::addColumn<int>("room"); // bytes the disk takes before it is full

    QTest::newRow("into a missing folder") << WriteFailure::MissingFolder << 100 << 0;
    QTest::newRow("into a read-only folder") << WriteFailure::ReadOnlyFolder << 100 << 0;
    QTest::newRow("a folder where the file should be") << WriteFailure::FolderInTheWay << 100 << 0;
    // Larger than QFile's buffer: the first write comes back short.
    QTest::newRow("disk full, large text") << WriteFailure::DiskFull << 256 * 1024 << 64 * 1024;
    // Small enough for QFile's buffer, which would be flushed only at commit().
    QTest::newRow("disk full, small text") << WriteFailure::DiskFull << 4000 << 1000;
    // Every byte written, and still no save: commit() must be heard.
    QTest::newRow("new file written but not put in place")
        << WriteFailure::RenameRefused << 100 << 0;
}

void TestTextFile::writeFailure()
{
    QFETCH(WriteFailure, failure);
    QFETCH(int, textBytes);
    QFETCH(int, room);

    const QString folder = failure == WriteFailure::MissingFolder
                               ? m_dir->filePath(QStringLiteral("missing"))
                               : m_dir->path();
    const QString path = QDir(folder).filePath(QStringLiteral("quickleafbook1.plist"));
    const QByteArray oldContent("old row\tstill here\n");
    // The old file is made in each case but MissingFolder and FolderInTheWay, where a folder takes
    // the file's name, so a failed save can be checked to have left it as it was.
    if (failure == WriteFailure::FolderInTheWay)
        QVERIFY(QDir(folder).mkdir(QStringLiteral("quickleafbook1.plist")));
    else if (failure != WriteFailure::MissingFolder)
        QVERIFY(writeFile(path, oldContent));

    // Each n is one UTF-8 byte, so textBytes is also the number of bytes written.
    const QString newText = QString(u'n').repeated(textBytes);
    QString error;
    bool written = false;

    switch (failure) {
    case WriteFailure::MissingFolder:
        written = writeTextFile(path, newText, &error);
        break;
    case WriteFailure::ReadOnlyFolder: {
        // An effective user id of 0 bypasses the folder's permission bits, so the write would not
        // fail and the case is skipped.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QFile::Permissions before = QFile::permissions(folder);
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        written = writeTextFile(path, newText, &error);
        // The permissions are restored right after the write, before the checks, so the temporary
        // folder can be removed later.
        QVERIFY(QFile::setPermissions(folder, before));
        break;
    }
    case WriteFailure::FolderInTheWay:
        written = writeTextFile(path, newText, &error);
        QCOMPARE(error, QStringLiteral("Cannot write file %1:\nit is a folder.")
                            .arg(QDir::toNativeSeparators(path)));
        QVERIFY(QFileInfo(path).isDir());
        break;
    case WriteFailure::DiskFull: {
        FileSizeLimit limit(room);
        QVERIFY(limit.ok());
        written = writeTextFile(path, newText, &error);
        break;
    }
    case WriteFailure::RenameRefused: {
        AppendOnlyFolder appendOnly(folder);
        if (!appendOnly.ok())
            QSKIP("no append-only folders on this file system or for this user");
        written = writeTextFile(path, newText, &error);
        break;
    }
    }

    QVERIFY(!written);
    // Every failure must name the file with native separators, break the line after the colon and
    // end with a full stop.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write file ") +
                              QDir::toNativeSeparators(path) + QStringLiteral(":\n")),
             qPrintable(error));
    QVERIFY(error.endsWith(u'.'));

    if (failure == WriteFailure::MissingFolder) {
        // Writing into a missing folder must not create it.
        QVERIFY(!QFileInfo::exists(folder));
    } else if (failure == WriteFailure::FolderInTheWay) {
        // Only the folder in the file's way remains: no file, hidden or not, is left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    } else if (failure == WriteFailure::RenameRefused) {
        // The folder let nobody remove the new file either.
        QCOMPARE(readFile(path), oldContent);
    } else {
        QCOMPARE(readFile(path), oldContent);
        // Nor is a half-written temporary file left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("quickleafbook1.plist")});
    }
}

void TestTextFile::writeAllStops_data()
{
    QTest::addColumn<int>("take");    // bytes the device takes a write
    QTest::addColumn<int>("stallAt"); // the write from which on it takes nothing
    QTest::addColumn<bool>("failing");
    QTest::addColumn<bool>("written");

    QTest::newRow("all at once") << 1000 << 100 << false << true;
    // At three bytes a call, 200 bytes take 67 calls, well before call 1000 would stall.
    QTest::newRow("three bytes a write, going on after each short one")
        << 3 << 1000 << false << true;
    // stallAt 1 refuses the very first call, so nothing is written and writes stays 1.
    QTest::newRow("a write that takes nothing stops at once") << 1000 << 1 << false << false;
    QTest::newRow("takes nothing after a short write") << 30 << 3 << false << false;
    QTest::newRow("fails after a short write") << 30 << 3 << true << false;
}

void TestTextFile::writeAllStops()
{
    QFETCH(int, take);
    QFETCH(int, stallAt);
    QFETCH(bool, failing);
    QFETCH(bool, written);

    // Twenty rows of 10 bytes make 200 bytes, more than any stalling row lets through.
    const QByteArray bytes = QByteArray("row\tright\n").repeated(20);
    StallingDevice device(take, stallAt, failing);
    QCOMPARE(writeAll(device, bytes), written);
    if (written) {
        QCOMPARE(device.written, bytes);
    } else {
        // After a refused write, writeAll must call no more, and written holds only what the
        // earlier calls took.
        QCOMPARE(device.writes, stallAt);
        QCOMPARE(device.written, bytes.first((stallAt - 1) * take));
    }
}

void TestTextFile::shownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("short, as it is") << QStringLiteral("Walden") << QStringLiteral("Walden");
    QTest::newRow("60 characters, as they are") << QString(60, u'x') << QString(60, u'x');
    // Up to 60 UTF-16 units are shown as they are; a longer text keeps 59 and adds an ellipsis, 60
    // in all.
    QTest::newRow("61 characters, cut to 59 and an ellipsis")
        << QString(61, u'x') << QString(59, u'x') + QChar(0x2026);
    QTest::newRow("a NUL and line breaks made visible")
        << QStringLiteral("a\nb\r\tc") + QChar(0) << QStringLiteral(u"a\u240Ab\u240D\u2409c\u2400");
    QTest::newRow("a surrogate pair is never cut in two")
        << QString(58, u'x') + QStringLiteral(u"\U0001F600\U0001F600")
        << QString(58, u'x') + QChar(0x2026);
}

void TestTextFile::shownText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(platform::shownText(text), shown);
}

void TestTextFile::shownPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");

    QTest::newRow("short") << QStringLiteral("/home/r/book.txt")
                           << QStringLiteral("/home/r/book.txt");
    // The head is 79 characters and the tail 80; the 1000 characters between them give way to one
    // ellipsis, so the shown path is 160 long.
    const QString head = QStringLiteral("/home/r/") + QString(71, u'd');
    const QString tail = QString(71, u'n') + QStringLiteral("/book.txt");
    QTest::newRow("long: the start and the file's name stay")
        << head + QString(1000, u'm') + tail << head + QChar(0x2026) + tail;
}

void TestTextFile::shownPath()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(platform::shownPath(path), shown);
    // cannotReadFile shows the path shortened the same way, then a line break, the reason and a
    // full stop.
    QCOMPARE(platform::cannotReadFile(path, QStringLiteral("why")),
             QStringLiteral("Cannot read file %1:\nwhy.").arg(shown));
}

// QTEST_GUILESS_MAIN makes only a core application, which file and device tests need.
QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
