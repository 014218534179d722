#include "epubfixture.h"
#include "platform/messages.h"
#include "sources/ebooktext.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString text(const char16_t *units)
{
    return QString::fromUtf16(units);
}

} // namespace

// Which books go to the e-book readers, by their names, and what reading one by its name gives.
class TestEbookText : public QObject
{
    Q_OBJECT

private slots:
    void isEbookFile_data();
    void isEbookFile();
    void readBookSourceByName_data();
    void readBookSourceByName();

private:
    QString bookPath(const QString &name) { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestEbookText::isEbookFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ebook");

    QTest::newRow("epub") << QStringLiteral("/books/a.epub") << true;
    QTest::newRow("EPUB in capitals") << QStringLiteral("A.EPUB") << true;
    QTest::newRow("html") << QStringLiteral("page.html") << true;
    QTest::newRow("htm mixed case") << QStringLiteral("page.HtM") << true;
    QTest::newRow("text") << QStringLiteral("book.txt") << false;
    QTest::newRow("xhtml") << QStringLiteral("chapter.xhtml") << true;
    QTest::newRow("epub in a folder name only") << QStringLiteral("a.epub/book.txt") << false;
    QTest::newRow("no suffix") << QStringLiteral("epub") << false;
}

void TestEbookText::isEbookFile()
{
    QFETCH(QString, path);
    QFETCH(bool, ebook);
    QCOMPARE(sources::isEbookFile(path), ebook);
}

void TestEbookText::readBookSourceByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // the text, or the reason after the file's name
    QTest::addColumn<bool>("read");

    const QByteArray page("<p>caf\xC3\xA9 &amp; <b>bar</b></p>");
    QTest::newRow("HTML page in capitals")
        << QStringLiteral("page.HTM") << page << text(u"caf\u00E9 & bar") << true;
    QTest::newRow("XHTML page with its XML declaration")
        << QStringLiteral("chapter.xhtml")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head>"
                      "<body><p>caf\xC3\xA9 &amp; <b>bar</b></p></body></html>")
        << text(u"caf\u00E9 & bar") << true;
    QTest::newRow("text file keeps its markup")
        << QStringLiteral("page.txt") << page << text(u"<p>caf\u00E9 &amp; <b>bar</b></p>") << true;
    QTest::newRow("text file not UTF-8 as before")
        << QStringLiteral("old.txt") << QByteArray("caf\xE9") << text(u"caf\u00E9") << true;
    const QString scratch = bookPath(QStringLiteral("capitals.zip"));
    QVERIFY(writeZip(scratch, simpleBook({"<p>one</p>"})));
    QTest::newRow("EPUB book in capitals")
        << QStringLiteral("BOOK.EPUB") << readFile(scratch) << QStringLiteral("one") << true;
    QTest::newRow("folder named like a book")
        << QStringLiteral("folder.epub") << QByteArray() << platform::itIsAFolder() << false;
    QTest::newRow("missing book") << QStringLiteral("missing.epub") << QByteArray()
                                  << QStringLiteral("No such file or directory") << false;
}

void TestEbookText::readBookSourceByName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(bool, read);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    if (name.startsWith(u"folder"))
        QVERIFY(QDir(dir.path()).mkdir(name));
    else if (!name.startsWith(u"missing"))
        QVERIFY(writeFile(path, bytes));
    QString error;
    const std::optional<sources::SourceText> book = sources::readBookSource(path, &error);
    QCOMPARE(bool(book), read);
    if (read)
        QCOMPARE(book->text, expected);
    else
        QCOMPARE(error, platform::cannotReadFile(path, expected));
}

QTEST_GUILESS_MAIN(TestEbookText)
#include "tst_ebooktext.moc"
