#include "config.h"
#include "storage/rowformat.h"
#include "testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray padded(const QByteArray &cell)
{
    return cell + QByteArray(25 - QString::fromUtf8(cell).toUcs4().size(), ' ');
}

struct Run
{
    int status = -1;
    QByteArray out;
    QStringList errLines;
};

// Runs the real program without any display, as a script or a build server would.
Run runQuickleaf(const QStringList &arguments, qint64 fileSizeLimit = 0)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    if (fileSizeLimit > 0) {
        // Stands in for a full disk: writes past the limit fail with EFBIG.
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        });
    }
    process.start(QStringLiteral(QUICKLEAF_BINARY), arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.errLines = QString::fromUtf8(process.readAllStandardError()).split(u'\n');
    if (run.errLines.constLast().isEmpty())
        run.errLines.removeLast();
    return run;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A device that takes a number of bytes and then reports a full disk.
class FillingDevice final : public QIODevice
{
public:
    explicit FillingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        if (length > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= length;
        return length;
    }

private:
    qint64 m_room;
};

} // namespace

class TestPrepareCommand : public QObject
{
    Q_OBJECT

private slots:
    void writerFormatsRows_data();
    void writerFormatsRows();
    void writerReportsFailedWrite();

    void preparesRows_data();
    void preparesRows();
    void notesWindows1252Source();
    void failsWithOneLineAndNoOutput_data();
    void failsWithOneLineAndNoOutput();
    void failedSourceLeavesExistingOutputAlone();
    void writesIntoPipeInPlace();
    void commandLine_data();
    void commandLine();

private:
    QTemporaryDir m_dir;
};

void TestPrepareCommand::writerFormatsRows_data()
{
    QTest::addColumn<QStringList>("cells"); // reading order; an odd count ends in column 0
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("no rows") << QStringList() << QByteArray();
    QTest::newRow("ends in column 1")
        << QStringList{QStringLiteral("a "), QStringLiteral("b ")} << QByteArray("a \tb \n");
    QTest::newRow("ends in column 0 with an empty column 1")
        << QStringList{QStringLiteral("a "), QStringLiteral("b "), QStringLiteral("c ")}
        << QByteArray("a \tb \nc \t\n");
    QTest::newRow("non-ASCII and non-BMP in UTF-8")
        << QStringList{QStringLiteral("é ж € "), QStringLiteral("\U0001F600 ")}
        << QByteArray("\xC3\xA9 \xD0\xB6 \xE2\x82\xAC \t\xF0\x9F\x98\x80 \n");
    QTest::newRow("lone surrogate as replacement character")
        << QStringList{QString(QChar(0xD800)) + u' '} << QByteArray("\xEF\xBF\xBD \t\n");

    // Many times the buffer, to cross its flushes.
    QStringList many;
    QByteArray manyBytes;
    for (int i = 0; i < 20000; ++i) {
        const QString cell = QStringLiteral("row %1 \u00E9\U0001F600 ").arg(i);
        many << cell;
        manyBytes += cell.toUtf8() + (i % 2 == 0 ? '\t' : '\n');
    }
    QTest::newRow("more than the buffer holds") << many << manyBytes;
}

void TestPrepareCommand::writerFormatsRows()
{
    QFETCH(QStringList, cells);
    QFETCH(QByteArray, expected);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    storage::RowLineWriter writer(buffer);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i % 2 == 0)
            writer.appendRow(cells[i]);
        else
            writer.setColumn1(qint32(i / 2), cells[i]);
    }
    QVERIFY(writer.finish());
    QCOMPARE(buffer.data(), expected);
}

void TestPrepareCommand::writerReportsFailedWrite()
{
    FillingDevice device(100000);
    storage::RowLineWriter writer(device);
    for (qint32 row = 0; row < 10000; ++row) {
        writer.appendRow(u"left cell ");
        writer.setColumn1(row, u"right cell ");
    }
    QVERIFY(!writer.finish());
    QVERIFY(writer.failed());
    QCOMPARE(writer.errorString(), QStringLiteral("No space left on device"));
}

void TestPrepareCommand::preparesRows_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("prose ending in column 0")
        << QByteArray("The quick brown fox jumps over the lazy dog. It was the best of times, it "
                      "was the worst of times.")
        << QByteArray("The quick brown fox \tjumps over the lazy dog. \n"
                      "It was the best of \ttimes, it was the worst \n" +
                      padded("of times.") + "\t\n");
    QTest::newRow("overlong word")
        << QByteArray("Pneumonoultramicroscopicsilicovolcanoconiosis is a word.")
        << QByteArray("Pneumonoultramicrosc- \topicsilicovolcanocon- \n" +
                      padded("iosis is a word.") + "\t\n");
    QTest::newRow("line breaks, ending in column 1")
        << QByteArray("Chapter 1\r\n\r\n\tIt was a dark night.\r\nThe end.")
        << QByteArray("Chapter 1 It was a dark \t" + padded("night. The end.") + "\n");
    QTest::newRow("byte-order mark and non-BMP")
        << QByteArray("\xEF\xBB\xBF\xF0\x9F\x98\x80 smile")
        << QByteArray(padded("\xF0\x9F\x98\x80 smile") + "\t\n");
    QTest::newRow("white space only") << QByteArray(" \r\n\t ") << QByteArray(padded("") + "\t\n");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestPrepareCommand::preparesRows()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);

    const QString sourcePath = m_dir.filePath(QStringLiteral("book.txt"));
    const QString outputPath = m_dir.filePath(QStringLiteral("rows.txt"));
    QFile::remove(outputPath);
    QVERIFY(writeFile(sourcePath, source));

    const Run toStdout = runQuickleaf({QStringLiteral("--prepare"), sourcePath});
    QCOMPARE(toStdout.status, 0);
    QCOMPARE(toStdout.errLines, QStringList());
    QCOMPARE(toStdout.out, expected);

    const Run toFile = runQuickleaf(
        {QStringLiteral("--prepare"), sourcePath, QStringLiteral("--output"), outputPath});
    QCOMPARE(toFile.status, 0);
    QCOMPARE(toFile.errLines, QStringList());
    QCOMPARE(toFile.out, QByteArray());
    QCOMPARE(readFile(outputPath), expected);
}

void TestPrepareCommand::notesWindows1252Source()
{
    const QString sourcePath = m_dir.filePath(QStringLiteral("old.txt"));
    QVERIFY(writeFile(sourcePath, "caf\xE9 \x93quoted\x94"));

    const Run run = runQuickleaf({QStringLiteral("--prepare"), sourcePath});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.errLines.size(), 1);
    QVERIFY2(run.errLines.constFirst().contains(QDir::toNativeSeparators(sourcePath)),
             qPrintable(run.errLines.constFirst()));
    QVERIFY(run.errLines.constFirst().contains(QStringLiteral("Windows-1252")));
    QCOMPARE(run.out, QByteArray(padded("café “quoted”") + "\t\n"));
}

void TestPrepareCommand::failsWithOneLineAndNoOutput_data()
{
    QTest::addColumn<QString>("source");   // relative to a fresh folder
    QTest::addColumn<QString>("output");   // relative to it, or empty for standard output
    QTest::addColumn<QString>("named");    // the file the message must name
    QTest::addColumn<QString>("opening");  // how the line starts, %1 standing for that file
    QTest::addColumn<qint64>("sizeLimit"); // largest file the program may write, 0 for none

    const QString cannotRead = QStringLiteral("Cannot read file %1: ");
    const QString cannotWrite = QStringLiteral("Cannot write file %1: ");
    QTest::newRow("missing source") << QStringLiteral("missing.txt") << QStringLiteral("rows.txt")
                                    << QStringLiteral("missing.txt") << cannotRead << qint64(0);
    QTest::newRow("source is a folder")
        << QStringLiteral("folder") << QStringLiteral("rows.txt") << QStringLiteral("folder")
        << QStringLiteral("Cannot read file %1: it is a folder.") << qint64(0);
    QTest::newRow("unreadable source") << QStringLiteral("locked.txt") << QStringLiteral("rows.txt")
                                       << QStringLiteral("locked.txt") << cannotRead << qint64(0);
    QTest::newRow("output into a missing folder")
        << QStringLiteral("book.txt") << QStringLiteral("nowhere/rows.txt")
        << QStringLiteral("nowhere/rows.txt") << cannotWrite << qint64(0);
    QTest::newRow("output is a folder")
        << QStringLiteral("book.txt") << QStringLiteral("folder") << QStringLiteral("folder")
        << QStringLiteral("Cannot write file %1: it is a folder.") << qint64(0);
    QTest::newRow("disk full while writing")
        << QStringLiteral("book.txt") << QStringLiteral("rows.txt") << QStringLiteral("rows.txt")
        << cannotWrite << qint64(4096);
}

void TestPrepareCommand::failsWithOneLineAndNoOutput()
{
    QFETCH(QString, source);
    QFETCH(QString, output);
    QFETCH(QString, named);
    QFETCH(QString, opening);
    QFETCH(qint64, sizeLimit);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("book.txt")),
                      QByteArray("Words enough to fill more than a few rows. ").repeated(300)));
    if (source == QStringLiteral("locked.txt")) {
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QVERIFY(writeFile(dir.filePath(source), "text"));
        QVERIFY(QFile::setPermissions(dir.filePath(source), QFileDevice::WriteOwner));
    }
    const QStringList before = entries(dir.path());

    const Run run = runQuickleaf({QStringLiteral("--prepare"), dir.filePath(source),
                                  QStringLiteral("--output"), dir.filePath(output)},
                                 sizeLimit);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errLines.size(), 1);
    // The program's sentence, its line break flattened for the terminal.
    const QString line = run.errLines.constFirst();
    QVERIFY2(line.startsWith(opening.arg(QDir::toNativeSeparators(dir.filePath(named)))),
             qPrintable(line));
    QVERIFY2(line.endsWith(u'.'), qPrintable(line));
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(entries(dir.path()), before);
}

void TestPrepareCommand::failedSourceLeavesExistingOutputAlone()
{
    const QString outputPath = m_dir.filePath(QStringLiteral("kept.txt"));
    QVERIFY(writeFile(outputPath, "earlier rows\t\n"));
    const Run run =
        runQuickleaf({QStringLiteral("--prepare"), m_dir.filePath(QStringLiteral("missing.txt")),
                      QStringLiteral("--output"), outputPath});
    QCOMPARE(run.status, 1);
    QCOMPARE(readFile(outputPath), QByteArray("earlier rows\t\n"));
}

void TestPrepareCommand::writesIntoPipeInPlace()
{
    // The program may run as root: an output that is not a plain file, such as a pipe or
    // /dev/null, must be written as it is, never replaced by a new file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sourcePath = dir.filePath(QStringLiteral("book.txt"));
    const QString pipePath = dir.filePath(QStringLiteral("pipe"));
    QVERIFY(writeFile(sourcePath, "one two"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    // Opened first, so the program's open does not wait; the few rows fit the pipe's buffer.
    const int reader = ::open(QFile::encodeName(pipePath).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);

    const Run run = runQuickleaf(
        {QStringLiteral("--prepare"), sourcePath, QStringLiteral("--output"), pipePath});
    QByteArray received(4096, '\0');
    const ssize_t count = ::read(reader, received.data(), received.size());
    ::close(reader);
    QCOMPARE(run.status, 0);
    received.resize(std::max<ssize_t>(count, 0));
    QCOMPARE(received, QByteArray(padded("one two") + "\t\n"));

    struct stat info;
    QCOMPARE(::lstat(QFile::encodeName(pipePath).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QCOMPARE(entries(dir.path()),
             (QStringList{QStringLiteral("book.txt"), QStringLiteral("pipe")}));
}

void TestPrepareCommand::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outContains");
    QTest::addColumn<int>("errLines");

    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("quickleaf " QUICKLEAF_VERSION "\n") << 0;
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                            << QStringLiteral("--prepare <source>") << 0;
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("--frobnicate")} << 1 << QString() << 1;
    QTest::newRow("--prepare without a source")
        << QStringList{QStringLiteral("--prepare")} << 1 << QString() << 1;
    QTest::newRow("--output without --prepare")
        << QStringList{QStringLiteral("--output"), QStringLiteral("rows.txt")} << 1 << QString()
        << 1;
    QTest::newRow("a second source")
        << QStringList{QStringLiteral("--prepare"), QStringLiteral("a.txt"),
                       QStringLiteral("b.txt")}
        << 1 << QString() << 1;
    QTest::newRow("two books for the window")
        << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")} << 1 << QString() << 1;
}

void TestPrepareCommand::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, outContains);
    QFETCH(int, errLines);

    const Run run = runQuickleaf(arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(QString::fromUtf8(run.out).contains(outContains), run.out.constData());
    QCOMPARE(run.errLines.size(), errLines);
}

QTEST_GUILESS_MAIN(TestPrepareCommand)
#include "tst_preparecommand.moc"
