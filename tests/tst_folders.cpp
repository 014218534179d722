/*
 * Checks where platform::preferencesFolder, documentsFolder and preferencesFile point, as paths
 * under the HOME of a TestHome made afresh for each row. Each test sets XDG_CONFIG_HOME or leaves
 * it unset, may write user-dirs.dirs or a neighbour file, then compares the result with a path
 * built from HOME. It also checks what is on disk afterwards: preferencesFile must make the folder
 * but not the file.
 */
#include "platform/folders.h"
#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

// Resolves the folders the way the program does, with no test mode, in a home of
// its own; each test sets the environment before anything asks QStandardPaths.
class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void preferencesFolder_data();
    void preferencesFolder();
    void documentsFolder_data();
    void documentsFolder();
    void preferencesFile_data();
    void preferencesFile();

private:
    void useConfigHome(const QString &configHome);

    std::optional<TestHome> m_home;
};

// QtTest runs init before every test function and each of its data rows, so every row starts in a
// new home rather than one used by the row before.
void TestFolders::init()
{
    m_home.emplace(TestHome::ConfigHome::Unset);
}

void TestFolders::cleanup()
{
    m_home.reset();
}

// An empty name leaves XDG_CONFIG_HOME unset; otherwise the folder is made inside HOME.
void TestFolders::useConfigHome(const QString &configHome)
{
    if (configHome.isEmpty())
        return;
    const QString path = m_home->path(configHome);
    QVERIFY(QDir().mkpath(path));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
}

void TestFolders::preferencesFolder_data()
{
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("expected"); // relative to HOME

    // With XDG_CONFIG_HOME unset the folder is expected at HOME/.config/quickleaf; with "etc" it
    // is HOME/etc/quickleaf, since useConfigHome exports HOME/etc.
    QTest::newRow("default under .config") << QString() << QStringLiteral(".config/quickleaf");
    QTest::newRow("XDG_CONFIG_HOME set")
        << QStringLiteral("etc") << QStringLiteral("etc/quickleaf");
}

void TestFolders::preferencesFolder()
{
    QFETCH(QString, configHome);
    QFETCH(QString, expected);
    useConfigHome(configHome);

    QCOMPARE(platform::preferencesFolder(), m_home->path(expected));
    // Asking for the folder does not make it.
    QVERIFY(!QFileInfo::exists(m_home->path(expected)));
}

void TestFolders::documentsFolder_data()
{
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QByteArray>("userDirs"); // user-dirs.dirs, none when empty
    QTest::addColumn<QString>("expected");    // relative to HOME

    QTest::newRow("default Documents") << QString() << QByteArray() << QStringLiteral("Documents");
    QTest::newRow("renamed in user-dirs.dirs")
        << QString() << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n")
        << QStringLiteral("Papers");
    QTest::newRow("user-dirs.dirs under XDG_CONFIG_HOME")
        << QStringLiteral("etc") << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n")
        << QStringLiteral("Dokumente");
}

void TestFolders::documentsFolder()
{
    QFETCH(QString, configHome);
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, expected);
    useConfigHome(configHome);

    // user-dirs.dirs is written into the configuration home: HOME/.config when no config home is
    // given, otherwise the given folder, HOME/etc in the last row.
    if (!userDirs.isEmpty()) {
        const QString configDir =
            m_home->path(configHome.isEmpty() ? QStringLiteral(".config") : configHome);
        QVERIFY(QDir().mkpath(configDir));
        QFile file(QDir(configDir).filePath(QStringLiteral("user-dirs.dirs")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(userDirs);
        // Closing flushes the bytes to disk before platform::documentsFolder is called.
        file.close();
        // The renamed folder, such as HOME/Papers, is made before asking, so the expected path
        // exists on disk.
        QVERIFY(QDir().mkpath(m_home->path(expected)));
    }

    QCOMPARE(platform::documentsFolder(), m_home->path(expected));
}

void TestFolders::preferencesFile_data()
{
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<bool>("folderThere");

    QTest::newRow("folder missing") << QString() << false;
    // Unlike useConfigHome, this row never creates HOME/not/yet/there, so preferencesFile has to
    // make every missing level down to quickleaf.
    QTest::newRow("config home missing too") << QStringLiteral("not/yet/there") << false;
    QTest::newRow("folder already there") << QString() << true;
}

void TestFolders::preferencesFile()
{
    QFETCH(QString, configHome);
    QFETCH(bool, folderThere);

    const QString configPath =
        m_home->path(configHome.isEmpty() ? QStringLiteral(".config") : configHome);
    // Only a given config home is exported; otherwise configPath is HOME/.config, matching the
    // unset variable.
    if (!configHome.isEmpty())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configPath));
    const QString folder = QDir(configPath).filePath(QStringLiteral("quickleaf"));
    const QString neighbour = QDir(folder).filePath(QStringLiteral("quickleafbook1.plist"));
    // A folder that already holds another file checks that making the folder leaves its contents
    // alone.
    if (folderThere) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(neighbour);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("row\n");
    }

    const QString path = platform::preferencesFile(QStringLiteral("quickleafspec.txt"));

    QCOMPARE(path, QDir(folder).filePath(QStringLiteral("quickleafspec.txt")));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!QFileInfo::exists(path)); // the file itself is the caller's to write
    // The neighbour exists afterwards exactly when this row wrote it, so it was neither removed
    // nor created.
    QCOMPARE(QFileInfo::exists(neighbour), folderThere);
}

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
