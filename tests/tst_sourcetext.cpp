#include "storage/sourcetext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Decoding goes a mebibyte at a time; these put a character across that boundary.
constexpr qsizetype Chunk = 1 << 20;

QByteArray padTo(qsizetype size)
{
    return QByteArray(size, 'a');
}

} // namespace

class TestSourceText : public QObject
{
    Q_OBJECT

private slots:
    void readsText_data();
    void readsText();
    void failsWithReason_data();
    void failsWithReason();

private:
    QTemporaryDir m_dir;
};

void TestSourceText::readsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("windows1252");

    QTest::newRow("empty file") << QByteArray() << QString() << false;
    QTest::newRow("UTF-8 kept as is, line breaks and tabs too")
        << QByteArray("Caf\xC3\xA9\r\n\tna\xC3\xAFve \xF0\x9F\x98\x80")
        << QStringLiteral("Café\r\n\tnaïve \U0001F600") << false;
    QTest::newRow("byte-order mark dropped")
        << QByteArray("\xEF\xBB\xBFTitle") << QStringLiteral("Title") << false;
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << QString() << false;
    QTest::newRow("byte-order mark only at the start is dropped")
        << QByteArray("a\xEF\xBB\xBF") << QStringLiteral("a\uFEFF") << false;
    QTest::newRow("invalid UTF-8 read as Windows-1252")
        << QByteArray("caf\xE9 \x93quoted\x94 \x80") << QStringLiteral("café “quoted” €") << true;
    QTest::newRow("UTF-8 cut off inside its last character")
        << QByteArray("price \xE2\x82") << QStringLiteral("price â‚") << true;
    QTest::newRow("byte-order mark before invalid UTF-8 still dropped")
        << QByteArray("\xEF\xBB\xBF\xE9t\xE9") << QStringLiteral("été") << true;
    QTest::newRow("character across the read boundary")
        << QByteArray(padTo(Chunk - 1) + "\xE2\x82\xAC!")
        << QString(QString(Chunk - 1, u'a') + QStringLiteral("€!")) << false;
    QTest::newRow("invalid byte after the first read restarts as Windows-1252")
        << QByteArray("\xC3\xA9" + padTo(Chunk + 10) + "\xE9")
        << QString(QStringLiteral("Ã©") + QString(Chunk + 10, u'a') + u'é') << true;
}

void TestSourceText::readsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(bool, windows1252);

    const QString path = m_dir.filePath(QStringLiteral("source.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    QString error;
    const std::optional<storage::SourceText> source = storage::readSourceText(path, &error);
    QVERIFY2(source, qPrintable(error));
    QCOMPARE(source->text.size(), expected.size());
    QCOMPARE(source->text, expected);
    QCOMPARE(source->windows1252, windows1252);
}

void TestSourceText::failsWithReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no such file") << QStringLiteral("missing.txt")
                                  << QStringLiteral("No such file or directory");
    QTest::newRow("a folder") << QStringLiteral("folder.txt") << QStringLiteral("it is a folder");
    QTest::newRow("unreadable") << QStringLiteral("locked.txt")
                                << QStringLiteral("Permission denied");
}

void TestSourceText::failsWithReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    const QString path = m_dir.filePath(name);
    if (name == QStringLiteral("folder.txt")) {
        QVERIFY(QDir(m_dir.path()).mkpath(name));
    } else if (name == QStringLiteral("locked.txt")) {
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    }

    QString error;
    QVERIFY(!storage::readSourceText(path, &error));
    QCOMPARE(
        error,
        QStringLiteral("Cannot read file %1:\n%2.").arg(QDir::toNativeSeparators(path), reason));
}

QTEST_GUILESS_MAIN(TestSourceText)
#include "tst_sourcetext.moc"
