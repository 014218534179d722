// The settings file: the dim level read from text, the four lines parsed and written, and
// the file itself on first run, as written by older or damaged runs, and when it cannot be
// made or read.
#include "storage/settingsfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace storage;

namespace {

// The bounds a dim level is held to when the text's number lies beyond the 32-bit range.
constexpr qint32 Largest = std::numeric_limits<qint32>::max();
constexpr qint32 Smallest = std::numeric_limits<qint32>::min();

// The four values as one list, so a table row can say them all at once.
QStringList valuesOf(const Settings &settings)
{
    return {settings.lastLine, settings.speedMode, settings.speed,
            QString::number(settings.dimLevel)};
}

// The values a default Settings formats to, which a first run writes and a failed load returns.
const QStringList defaults = {QStringLiteral("0"), QStringLiteral("Slow"), QStringLiteral("0"),
                              QStringLiteral("245")};

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test; replacing m_dir destroys the previous QTemporaryDir,
    // which removes its folder by default, so each test starts in an empty folder.
    void init();

    void dimLevel_data();
    void dimLevel();
    void parse_data();
    void parse();
    void format_data();
    void format();

    void load_data();
    void load();
    void saveAndLoad_data();
    void saveAndLoad();
    void loadFailure_data();
    void loadFailure();
    void saveFailure();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The expected levels show the rule: leading spaces are skipped, and the leading decimal number is
// read with sign, fraction and exponent, cut towards zero and held to the 32-bit range; text
// without such a number at its start gives 0.
void TestSettingsFile::dimLevel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("level");

    QTest::newRow("whole number") << QStringLiteral("245") << 245;
    QTest::newRow("zero") << QStringLiteral("0") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("leading spaces") << QStringLiteral("   120") << 120;
    QTest::newRow("text after the number") << QStringLiteral("200 grey") << 200;
    QTest::newRow("starts with a letter") << QStringLiteral("x200") << 0;
    QTest::newRow("fraction dropped") << QStringLiteral("200.9") << 200;
    QTest::newRow("negative fraction dropped towards zero") << QStringLiteral("-3.7") << -3;
    QTest::newRow("fraction only") << QStringLiteral(".75") << 0;
    QTest::newRow("plus sign") << QStringLiteral("+17") << 17;
    QTest::newRow("negative") << QStringLiteral("-20") << -20;
    // 2.5e2 is 250, read with its exponent before the fraction is cut.
    QTest::newRow("exponent") << QStringLiteral("2.5e2") << 250;
    QTest::newRow("largest 32-bit value") << QStringLiteral("2147483647") << Largest;
    QTest::newRow("one past the largest held") << QStringLiteral("2147483648") << Largest;
    QTest::newRow("huge held") << QStringLiteral("99999999999999999999") << Largest;
    QTest::newRow("beyond a double held") << QStringLiteral("1e999") << Largest;
    QTest::newRow("smallest 32-bit value") << QStringLiteral("-2147483648") << Smallest;
    QTest::newRow("huge negative held") << QStringLiteral("-99999999999") << Smallest;
    QTest::newRow("hexadecimal is not read") << QStringLiteral("0x1F") << 0;
    QTest::newRow("infinity spelt out is no number") << QStringLiteral("inf") << 0;
    QTest::newRow("NaN is no number") << QStringLiteral("nan") << 0;
    QTest::newRow("sign alone") << QStringLiteral("-") << 0;
}

void TestSettingsFile::dimLevel()
{
    QFETCH(QString, text);
    QFETCH(qint32, level);
    QCOMPARE(dimLevelFromText(text), level);
}

// Lines map in order to last line, speed mode, speed and dim level; missing lines become empty and
// a missing dim level 0, lines after the fourth are ignored, and the first three are kept exactly
// as text.
void TestSettingsFile::parse_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("four lines") << QStringList{QStringLiteral("57"), QStringLiteral("VSlo"),
                                               QStringLiteral("1200"), QStringLiteral("200")}
                                << QStringList{QStringLiteral("57"), QStringLiteral("VSlo"),
                                               QStringLiteral("1200"), QStringLiteral("200")};
    QTest::newRow("three lines: dim level 0")
        << QStringList{QStringLiteral("57"), QStringLiteral("Fast"), QStringLiteral("900")}
        << QStringList{QStringLiteral("57"), QStringLiteral("Fast"), QStringLiteral("900"),
                       QStringLiteral("0")};
    QTest::newRow("one line: the rest empty")
        << QStringList{QStringLiteral("57")}
        << QStringList{QStringLiteral("57"), QString(), QString(), QStringLiteral("0")};
    QTest::newRow("no lines") << QStringList()
                              << QStringList{QString(), QString(), QString(), QStringLiteral("0")};
    QTest::newRow("lines after the fourth ignored")
        << QStringList{QStringLiteral("1"), QStringLiteral("Slow"), QStringLiteral("2"),
                       QStringLiteral("3"), QStringLiteral("4"),    QStringLiteral("5")}
        << QStringList{QStringLiteral("1"), QStringLiteral("Slow"), QStringLiteral("2"),
                       QStringLiteral("3")};
    QTest::newRow("texts kept as read: mode in lower case, spaces, empty line")
        << QStringList{QString(), QStringLiteral("medium"), QStringLiteral(" 300 "),
                       QStringLiteral("99")}
        << QStringList{QString(), QStringLiteral("medium"), QStringLiteral(" 300 "),
                       QStringLiteral("99")};
    // The fourth line is read the same way as dimLevelFromText, so a leading letter gives 0.
    QTest::newRow("fourth line starting with a letter")
        << QStringList{QStringLiteral("0"), QStringLiteral("Slow"), QStringLiteral("0"),
                       QStringLiteral("L245")}
        << QStringList{QStringLiteral("0"), QStringLiteral("Slow"), QStringLiteral("0"),
                       QStringLiteral("0")};
}

void TestSettingsFile::parse()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, values);
    QCOMPARE(valuesOf(parseSettings(lines)), values);
}

void TestSettingsFile::format_data()
{
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QString>("speedMode");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<qint32>("dimLevel");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("values of a session")
        << QStringLiteral("57") << QStringLiteral("VSlo") << QStringLiteral("1200") << 200
        << QStringList{QStringLiteral("57"), QStringLiteral("VSlo"), QStringLiteral("1200"),
                       QStringLiteral("200")};
    QTest::newRow("no line read yet")
        << QString() << QStringLiteral("Slow") << QStringLiteral("0") << 245
        << QStringList{QString(), QStringLiteral("Slow"), QStringLiteral("0"),
                       QStringLiteral("245")};
    QTest::newRow("negative and extreme dim levels in plain decimal")
        << QStringLiteral("1") << QStringLiteral("Fast") << QStringLiteral("0") << Smallest
        << QStringList{QStringLiteral("1"), QStringLiteral("Fast"), QStringLiteral("0"),
                       QStringLiteral("-2147483648")};
}

void TestSettingsFile::format()
{
    QFETCH(QString, lastLine);
    QFETCH(QString, speedMode);
    QFETCH(QString, speed);
    QFETCH(qint32, dimLevel);
    QFETCH(QStringList, lines);

    const Settings settings{lastLine, speedMode, speed, dimLevel};
    QCOMPARE(formatSettings(settings), lines);
    // Formatting and then parsing gives the same values back.
    QCOMPARE(valuesOf(parseSettings(lines)), valuesOf(settings));
    // Whatever the row, a default Settings formats to the defaults.
    QCOMPARE(formatSettings(Settings()), defaults);
}

// When exists is false no file is written and loadSettings must create one; otherwise the bytes
// are written raw, so the rows test line ends, a byte-order mark, bad bytes and very long input.
void TestSettingsFile::load_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("values");

    const QStringList session = {QStringLiteral("57"), QStringLiteral("Fast"),
                                 QStringLiteral("900"), QStringLiteral("120")};
    QTest::newRow("first run: created with the defaults") << false << QByteArray() << defaults;
    QTest::newRow("as written") << true << QByteArray("57\nFast\n900\n120\n") << session;
    // LF, CR LF and a lone CR each end a line, in any mix.
    QTest::newRow("crlf") << true << QByteArray("57\r\nFast\r\n900\r\n120\r\n") << session;
    QTest::newRow("lone cr") << true << QByteArray("57\rFast\r900\r120\r") << session;
    QTest::newRow("line ends mixed") << true << QByteArray("57\r\nFast\r900\n120\r\n") << session;
    // LF followed by CR is not one line end: the empty line between them becomes the speed mode,
    // Fast the speed, and 900 the dim level.
    QTest::newRow("lf then cr is two line ends")
        << true << QByteArray("57\n\rFast\n900\n")
        << QStringList{QStringLiteral("57"), QString(), QStringLiteral("Fast"),
                       QStringLiteral("900")};
    QTest::newRow("no line end after the fourth line")
        << true << QByteArray("57\nFast\n900\n120") << session;
    QTest::newRow("lines after the fourth ignored")
        << true << QByteArray("57\nFast\n900\n120\n5\nextra\n") << session;
    QTest::newRow("three lines only: dim level 0")
        << true << QByteArray("57\nFast\n900\n")
        << QStringList{QStringLiteral("57"), QStringLiteral("Fast"), QStringLiteral("900"),
                       QStringLiteral("0")};
    QTest::newRow("empty file: everything empty")
        << true << QByteArray()
        << QStringList{QString(), QString(), QString(), QStringLiteral("0")};
    QTest::newRow("empty first line, as before any book was read")
        << true << QByteArray("\nSlow\n0\n245\n")
        << QStringList{QString(), QStringLiteral("Slow"), QStringLiteral("0"),
                       QStringLiteral("245")};
    QTest::newRow("mode in lower case kept as read")
        << true << QByteArray("0\nmedium\n0\n245\n")
        << QStringList{QStringLiteral("0"), QStringLiteral("medium"), QStringLiteral("0"),
                       QStringLiteral("245")};
    QTest::newRow("fourth line starting with a letter")
        << true << QByteArray("0\nSlow\n0\nabc245\n")
        << QStringList{QStringLiteral("0"), QStringLiteral("Slow"), QStringLiteral("0"),
                       QStringLiteral("0")};
    QTest::newRow("fraction dropped") << true << QByteArray("0\nSlow\n0\n200.7\n")
                                      << QStringList{QStringLiteral("0"), QStringLiteral("Slow"),
                                                     QStringLiteral("0"), QStringLiteral("200")};
    QTest::newRow("huge dim level held")
        << true << QByteArray("0\nSlow\n0\n123456789012345\n")
        << QStringList{QStringLiteral("0"), QStringLiteral("Slow"), QStringLiteral("0"),
                       QStringLiteral("2147483647")};
    QTest::newRow("negative dim level") << true << QByteArray("0\nSlow\n0\n-20\n")
                                        << QStringList{QStringLiteral("0"), QStringLiteral("Slow"),
                                                       QStringLiteral("0"), QStringLiteral("-20")};
    QTest::newRow("byte-order mark dropped") << true
                                             << QByteArray("\xEF\xBB\xBF"
                                                           "57\nFast\n900\n120\n")
                                             << session;
    // The explicit size of 18 keeps the NUL bytes in the array; the expected values show that bad
    // bytes become replacement characters instead of failing the load.
    QTest::newRow("binary garbage read leniently")
        << true << QByteArray("\xFF\xFE\x00\x01\n\x80slow\n\x00\x00\n\xC3\x28\x32\n", 18)
        << QStringList{QStringLiteral(u"\uFFFD\uFFFD") + QChar(0) + QChar(1),
                       QStringLiteral(u"\uFFFDslow"), QString(2, QChar(0)), QStringLiteral("0")};
    // 8 << 20 is 8 MiB of 0xFF after four good lines; only the first four lines count, so the
    // bytes after them must not spoil those.
    QTest::newRow("four good lines before megabytes of anything")
        << true << QByteArray("57\nFast\n900\n120\n" + QByteArray(8 << 20, '\xFF')) << session;
    // A line is kept up to 4 KiB; the rest of it is passed over and the next lines read.
    QTest::newRow("first line of 200,000 digits")
        << true << QByteArray(QByteArray(200000, '7') + "\nFast\n900\n120\n")
        << QStringList{QString(4096, u'7'), QStringLiteral("Fast"), QStringLiteral("900"),
                       QStringLiteral("120")};
    // The CR and LF after the cut line must still count as one line end, or an empty line would
    // push Medium into the third place.
    QTest::newRow("over-long line ended by CR LF across a read")
        << true << QByteArray(QByteArray(65535, '1') + "\r\nMedium\r\n7\r\n99")
        << QStringList{QString(4096, u'1'), QStringLiteral("Medium"), QStringLiteral("7"),
                       QStringLiteral("99")};
}

void TestSettingsFile::load()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, values);
    const QString path = m_dir->filePath(QStringLiteral("quickleafspec.txt"));
    if (exists)
        QVERIFY(writeFile(path, bytes));

    // Preset so the test can see that a load which succeeds, even one that creates the file,
    // leaves the error as it was.
    QString error = QStringLiteral("untouched");
    const Settings settings = loadSettings(path, &error);
    QCOMPARE(valuesOf(settings), values);
    QCOMPARE(error, QStringLiteral("untouched"));
    // A file that was there is only read; a missing one now holds the defaults.
    QCOMPARE(readFile(path), exists ? bytes : QByteArray("0\nSlow\n0\n245\n"));
    // Loading leaves no other file, hidden ones included, in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("quickleafspec.txt")});
}

void TestSettingsFile::saveAndLoad_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("a session's values")
        << QStringList{QStringLiteral("57"), QStringLiteral("VSlo"), QStringLiteral("1200"),
                       QStringLiteral("200")}
        << QByteArray("57\nVSlo\n1200\n200\n");
    QTest::newRow("closed before any book was read")
        << QStringList{QString(), QStringLiteral("Slow"), QStringLiteral("0"),
                       QStringLiteral("245")}
        << QByteArray("\nSlow\n0\n245\n");
}

void TestSettingsFile::saveAndLoad()
{
    QFETCH(QStringList, values);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir->filePath(QStringLiteral("quickleafspec.txt"));
    // A longer old file leaves nothing of itself behind.
    QVERIFY(writeFile(path, "1\nMedium\n2\n3\nand more lines\nthan four\n"));

    const Settings settings = parseSettings(values);
    QString error = QStringLiteral("untouched");
    QVERIFY(saveSettings(path, settings, &error));
    QCOMPARE(error, QStringLiteral("untouched"));
    // Exactly four LF-ended lines remain, the empty last line written as a bare LF.
    QCOMPARE(readFile(path), bytes);
    // Loading what was saved gives the values back, with the error still unchanged.
    QCOMPARE(valuesOf(loadSettings(path, &error)), values);
    QCOMPARE(error, QStringLiteral("untouched"));
}

// The opening holds %1 for the path in native form; the rest of each message is a reason whose
// wording is checked only for a folder.
void TestSettingsFile::loadFailure_data()
{
    QTest::addColumn<QString>("path"); // relative to the temporary folder, unless absolute
    QTest::addColumn<QString>("opening");

    QTest::newRow("a folder where the file should be")
        << QStringLiteral("quickleafspec.txt") << QStringLiteral("Cannot read file %1:\n");
    QTest::newRow("cannot be created: no such folder")
        << QStringLiteral("missing/quickleafspec.txt") << QStringLiteral("Cannot write file %1:\n");
    QTest::newRow("cannot be created: a plain file where its folder should be")
        << QStringLiteral("plain/quickleafspec.txt") << QStringLiteral("Cannot write file %1:\n");
    // Opens, but reading fails: the address 0 of the process is not mapped.
    QTest::newRow("cannot be read")
        << QStringLiteral("/proc/self/mem") << QStringLiteral("Cannot read file %1:\n");
}

void TestSettingsFile::loadFailure()
{
    QFETCH(QString, path);
    QFETCH(QString, opening);
    // Every row gets the same setup: a folder under the settings file's name and a plain file
    // named plain, which the first and third rows run into.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("quickleafspec.txt")));
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("plain")), "not a folder"));
    // QDir::filePath returns an absolute path as it is, so /proc/self/mem is used unchanged.
    path = QDir(m_dir->path()).filePath(path);
    // A listing of the folder before the load, so a failed load is seen to create and remove
    // nothing.
    const QStringList before =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QString error;
    const Settings settings = loadSettings(path, &error);
    // Even on failure the defaults come back.
    QCOMPARE(valuesOf(settings), defaults);
    const QString start = opening.arg(QDir::toNativeSeparators(path));
    // The message must be the opening, then a reason of at least one character, then a closing
    // full stop.
    QVERIFY2(error.startsWith(start) && error.endsWith(u'.') && error.size() > start.size() + 1,
             qPrintable(error));
    if (QFileInfo(path).isDir())
        QCOMPARE(error, start + QStringLiteral("it is a folder."));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
}

void TestSettingsFile::saveFailure()
{
    const QString path = m_dir->filePath(QStringLiteral("quickleafspec.txt"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("quickleafspec.txt")));

    QString error;
    // Saving onto a folder fails and reports, with the path in native form, that it is a folder.
    QVERIFY(!saveSettings(path, Settings(), &error));
    QCOMPARE(error, QStringLiteral("Cannot write file %1:\nit is a folder.")
                        .arg(QDir::toNativeSeparators(path)));
    // The folder is left in place, not replaced by a file.
    QVERIFY(QFileInfo(path).isDir());
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
