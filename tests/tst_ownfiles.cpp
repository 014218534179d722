// The program's own files against what may stand in their place: pipes, devices and folders
// are refused at once with the one sentence for them, and links are followed, both ways, and
// stay links.
#include "reading/rowstore.h"
#include "storage/bookfile.h"
#include "storage/practicesettings.h"
#include "storage/readinglog.h"
#include "storage/settingsfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <future>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using namespace storage;

namespace {

// What reading one of the files gives: its error sentence, empty when it was read.
using Reader = std::function<QString(const QString &path)>;
// Writes the file anew; its error sentence, empty when it was written.
using Writer = Reader;

// Each of these helpers makes one storage call on the path and hands back only its error sentence,
// so one test body can drive any of the four files; the value read is dropped.
QString readSettings(const QString &path)
{
    QString error;
    loadSettings(path, &error);
    return error;
}

QString readRows(const QString &path)
{
    reading::RowStore rows;
    QString error;
    loadRowLines(path, rows, &error);
    return error;
}

QString readPractice(const QString &path)
{
    // The error comes from a PracticeSettings made for the path, through its readError and not
    // through an out-parameter.
    return PracticeSettings(path).readError();
}

QString readLog(const QString &path)
{
    return readStretches(path).error;
}

QString appendToLog(const QString &path)
{
    // An entry carrying a book name that the link test then looks for in the target; words is tied
    // to cells through WordsPerCell.
    Stretch stretch;
    stretch.start = QDateTime(QDate(2024, 3, 1), QTime(9, 15), Qt::UTC);
    stretch.durationMs = 60000;
    stretch.book = QStringLiteral("Walden");
    stretch.cells = 100;
    stretch.words = 100 * WordsPerCell;
    QString error;
    appendStretch(path, stretch, &error);
    return error;
}

QString writeSettings(const QString &path)
{
    Settings settings;
    settings.lastLine = QStringLiteral("57");
    QString error;
    saveSettings(path, settings, &error);
    return error;
}

QString writeRows(const QString &path)
{
    reading::RowStore rows;
    // Two cells of one row; on disk they are joined by a tab and the row ends in a newline, as the
    // link test's expected bytes show.
    rows.appendRowUtf8("new ", "rows ");
    QString error;
    saveRowLines(path, rows, &error);
    return error;
}

QString writePractice(const QString &path)
{
    PracticeSettings settings(path);
    settings.skipGutenberg = true;
    settings.setPlace(
        {QStringLiteral("/shelf/book.txt"), QStringLiteral("7"), QStringLiteral("Fast"), 4000});
    QString error;
    settings.save(&error);
    return error;
}

// A listening socket's name in the file system, as a program's own socket would leave one.
bool bindSocket(const QString &path)
{
    // The socket's name is the path in the file system's encoding; a name too long for sun_path,
    // with room kept for its closing zero byte, is refused before binding.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), name.size());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd); // the name stays
    return bound;
}

// Runs `read` with a FIFO at the path; a reader that waits on the pipe is let go by a writer
// that comes late, and the test fails.
QString readWithoutWaiting(const Reader &read, const QString &path, const QString &fifo)
{
    // The read runs on its own thread, so a reader blocked opening the FIFO cannot hang the test
    // itself; after twenty seconds it counts as blocked.
    std::future<QString> result = std::async(std::launch::async, read, path);
    if (result.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        return result.get();
    // Opening the write end without blocking lets go a reader stuck waiting for a writer; with no
    // reader holding the pipe the open fails and nothing is closed.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    result.wait();
    // The reader's own result is dropped and this sentence returned in its place, so the
    // comparison with the expected error fails and names the wait.
    return QStringLiteral("(waited on the pipe)");
}

} // namespace

// Lets a std::function be a QTest data column; Writer is the same type, so this one declaration
// serves both.
Q_DECLARE_METATYPE(Reader)

class TestOwnFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void notRegularFilesAreRefused_data();
    void notRegularFilesAreRefused();
    void linksAreFollowedAndKept_data();
    void linksAreFollowedAndKept();

private:
    // init remakes it before each test row, so every row starts in an empty folder and the one
    // before is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestOwnFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestOwnFiles::notRegularFilesAreRefused_data()
{
    QTest::addColumn<Reader>("read");
    QTest::addColumn<QString>("kind"); // what stands in the file's place
    QTest::addColumn<QString>("reason");

    const QString notRegular = QStringLiteral("it is not a regular file");
    const QString folder = QStringLiteral("it is a folder");
    const QList<std::pair<const char *, Reader>> files = {
        {"settings", readSettings},
        {"current book", readRows},
        {"practice settings", readPractice},
        {"reading log", readLog},
    };
    for (const auto &[name, read] : files) {
        QTest::addRow("%s: a FIFO", name) << read << QStringLiteral("fifo") << notRegular;
        QTest::addRow("%s: a link to a FIFO", name)
            << read << QStringLiteral("link to fifo") << notRegular;
        QTest::addRow("%s: a device", name) << read << QStringLiteral("device") << notRegular;
        QTest::addRow("%s: a socket", name) << read << QStringLiteral("socket") << notRegular;
        QTest::addRow("%s: a folder", name) << read << QStringLiteral("folder") << folder;
    }
}

void TestOwnFiles::notRegularFilesAreRefused()
{
    QFETCH(Reader, read);
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    const QString file = path(QStringLiteral("own"));
    const QString fifo = path(QStringLiteral("fifo"));
    // A FIFO is made in every row: for the fifo kind it is moved onto the file's name, for the
    // link kind the file points at it, and otherwise it stands beside the file.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The device case is a link to /dev/null, so it needs both the link followed and the device
    // refused; any kind not named makes a folder.
    if (kind == QStringLiteral("fifo"))
        QVERIFY(QFile::rename(fifo, file));
    else if (kind == QStringLiteral("link to fifo"))
        QVERIFY(QFile::link(fifo, file));
    else if (kind == QStringLiteral("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), file));
    else if (kind == QStringLiteral("socket"))
        QVERIFY(bindSocket(file));
    else
        QVERIFY(QDir().mkdir(file));

    // Once the FIFO has been renamed onto the file, the file's own path is the pipe to open to let
    // a reader go.
    const QString error = readWithoutWaiting(read, file, QFileInfo::exists(fifo) ? fifo : file);
    // The sentence names the path as given, the link and not its target, and ends with a full stop
    // after the reason.
    QCOMPARE(error, QStringLiteral("Cannot read file %1:\n%2.").arg(file, reason));
}

void TestOwnFiles::linksAreFollowedAndKept_data()
{
    QTest::addColumn<Writer>("write");
    QTest::addColumn<Reader>("read");
    QTest::addColumn<QByteArray>("written"); // what the file the link leads to must hold
    QTest::addColumn<bool>("dangling");      // the link leads to no file yet

    // Each file is tried through a link to an existing file and through a dangling link; in the
    // dangling case the first save must create the target and leave the link in place.
    for (const bool dangling : {false, true}) {
        const char *how = dangling ? "a link to nowhere" : "a link to a file";
        QTest::addRow("settings through %s", how)
            << Writer(writeSettings) << Reader(readSettings) << QByteArray("57\n") << dangling;
        QTest::addRow("book file through %s", how)
            << Writer(writeRows) << Reader(readRows) << QByteArray("new \trows \n") << dangling;
        QTest::addRow("practice settings through %s", how)
            << Writer(writePractice) << Reader(readPractice)
            << QByteArray("skipGutenbergHeaderAndFooter=true") << dangling;
        QTest::addRow("reading log through %s", how)
            << Writer(appendToLog) << Reader(readLog) << QByteArray("\"book\":\"Walden\"")
            << dangling;
    }
}

void TestOwnFiles::linksAreFollowedAndKept()
{
    QFETCH(Writer, write);
    QFETCH(Reader, read);
    QFETCH(QByteArray, written);
    QFETCH(bool, dangling);

    // The file kept elsewhere, as a dotfile manager keeps it.
    QVERIFY(QDir().mkdir(path(QStringLiteral("kept"))));
    const QString target = path(QStringLiteral("kept/file"));
    if (!dangling)
        QVERIFY(writeFile(target, "old\n"));
    const QString link = path(QStringLiteral("own"));
    QVERIFY(QFile::link(target, link));

    // Saving twice checks that the second save, now over a target the first one wrote, still goes
    // through the link.
    for (int save = 1; save <= 2; ++save) {
        QCOMPARE(write(link), QString());
        QVERIFY2(QFileInfo(link).isSymLink(), "the link was replaced by a file");
        QVERIFY2(readFile(target).contains(written), readFile(target).constData());
        QCOMPARE(read(link), QString());
    }
    // Hidden files are listed too, so a temporary or backup file left beside the target would show
    // up here; only the target may remain.
    QCOMPARE(QDir(path(QStringLiteral("kept"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("file")});
}

QTEST_GUILESS_MAIN(TestOwnFiles)
#include "tst_ownfiles.moc"
