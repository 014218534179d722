// Which files the program takes for books: by their names, and by their content when the
// name says nothing, as when files are dropped on the window; and that the desktop entry
// offers the program for the kinds it reads.
#include "sources/booktypes.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A file of each kind a test may name; "folder", "fifo" and "link" make those instead.
bool make(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    // Every kind is made inside dir, so the temporary folder removes it when the row ends.
    const QString path = dir.filePath(name);
    if (content == "folder")
        return QDir(dir.path()).mkdir(name);
    if (content == "fifo")
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (content.startsWith("link to "))
        return QFile::link(dir.filePath(QString::fromUtf8(content.mid(8))), path);
    return writeFile(path, content);
}

// Plain text with no suffix to go by, so only its content can mark it as a book.
const QByteArray licence = "                    GNU GENERAL PUBLIC LICENSE\n"
                           "                       Version 3, 29 June 2007\n\n"
                           " Everyone is permitted to copy and distribute verbatim copies\n";
// The length is given because the bytes hold NUL characters; built from the literal alone, the
// array would end at the first of them.
const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02", 24);
const QByteArray binary = QByteArray("\x7f"
                                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0>\0",
                                     20);

} // namespace

class TestBookTypes : public QObject
{
    Q_OBJECT

private slots:
    void readableBook_data();
    void readableBook();
    void droppedBooks_data();
    void droppedBooks();
    void suffixesOfEveryBook();
    void desktopEntryOffersTheBookTypes();
};

void TestBookTypes::readableBook_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("book");

    QTest::newRow("a text") << "book.txt" << QByteArray("Call me Ishmael.\n") << true;
    // The suffix decides alone: bytes that fail as text still make a .txt file a book.
    QTest::newRow("a text by its name, whatever it holds") << "odd.txt" << binary << true;
    QTest::newRow("an EPUB in capitals") << "BOOK.EPUB" << QByteArray("PK\x03\x04") << true;
    QTest::newRow("an HTML page") << "a.htm" << QByteArray("<p>Hi</p>") << true;
    QTest::newRow("an XHTML page") << "chapter.xhtml" << QByteArray("<html/>") << true;
    QTest::newRow("Markdown") << "README.md" << QByteArray("# Quickleaf\n\nReads books.\n") << true;
    // No suffix, so the content is looked at, and the licence text passes.
    QTest::newRow("a licence without a suffix") << "GPL-3" << licence << true;
    // UTF-8 beyond ASCII still counts as text.
    QTest::newRow("text without a suffix, not ASCII")
        << "notes"
        << QByteArray("Stra\xc3\x9f"
                      "e, caf\xc3\xa9, \xe6\x97\xa5\xe6\x9c\xac\n")
        << true;
    QTest::newRow("a shell script") << "run.sh" << QByteArray("#!/bin/sh\necho hi\n") << true;
    // The link is followed to GPL-3, which readableBook writes before each row.
    QTest::newRow("a link to a text") << "link" << QByteArray("link to GPL-3") << true;
    QTest::newRow("a picture") << "picture.png" << png << false;
    QTest::newRow("a PDF") << "paper.pdf" << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n") << true;
    QTest::newRow("a PDF in capitals") << "PAPER.PDF" << QByteArray("%PDF-1.4\n") << true;
    QTest::newRow("a program without a suffix") << "program" << binary << false;
    // A name that is only "txt" has no suffix, so the content decides and these bytes fail.
    QTest::newRow("txt as a whole name is not a suffix") << "txt" << binary << false;
    // An empty file has no content to show it is text.
    QTest::newRow("an empty file without a suffix") << "empty" << QByteArray() << false;
    // A book's suffix is not enough when the path is a folder.
    QTest::newRow("a folder named like a book") << "shelf.epub" << QByteArray("folder") << false;
    QTest::newRow("a pipe named like a book, never opened")
        << "pipe.txt" << QByteArray("fifo") << false;
    QTest::newRow("a pipe without a suffix, never opened") << "pipe" << QByteArray("fifo") << false;
}

void TestBookTypes::readableBook()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, book);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Written for every row so the link row has a target.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("GPL-3")), licence));
    QVERIFY(make(dir, name, content));
    // A pipe opened to be read would hang here, with no writer.
    QCOMPARE(sources::isReadableBook(dir.filePath(name)), book);
}

void TestBookTypes::droppedBooks_data()
{
    QTest::addColumn<QStringList>("dropped"); // names in the folder, or whole addresses
    QTest::addColumn<QString>("book");        // the name taken; empty for none

    QTest::newRow("a text") << QStringList{"book.txt"} << "book.txt";
    // The first dropped file that is a book is taken, even when a file that is not one comes
    // before it.
    QTest::newRow("a picture, then a book")
        << QStringList{"picture.png", "page.html"} << "page.html";
    QTest::newRow("a picture, then a licence") << QStringList{"picture.png", "GPL-3"} << "GPL-3";
    QTest::newRow("two books: the first") << QStringList{"README.md", "book.txt"} << "README.md";
    // A remote address is never taken, whatever its suffix.
    QTest::newRow("a web address is not a file")
        << QStringList{"https://example.org/book.txt"} << "";
    QTest::newRow("pictures only") << QStringList{"picture.png", "picture.png"} << "";
    QTest::newRow("nothing") << QStringList{} << "";
}

void TestBookTypes::droppedBooks()
{
    QFETCH(QStringList, dropped);
    QFETCH(QString, book);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("book.txt")), "A book.\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("page.html")), "<p>A page.</p>"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("README.md")), "# Read me\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("GPL-3")), licence));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("picture.png")), png));
    QList<QUrl> urls;
    for (const QString &name : dropped)
        urls << (name.contains(u':') ? QUrl(name) : QUrl::fromLocalFile(dir.filePath(name)));
    // An empty expected name means droppedBookPath must return a null QString.
    QCOMPARE(sources::droppedBookPath(urls), book.isEmpty() ? QString() : dir.filePath(book));
}

void TestBookTypes::suffixesOfEveryBook()
{
    // The order is fixed: text suffixes, then ebook suffixes, then pdf.
    QCOMPARE(sources::bookSuffixes(), sources::textSuffixes() + sources::ebookSuffixes() +
                                          QStringList{QStringLiteral("pdf")});
    // txt must come first among the text suffixes.
    QCOMPARE(sources::textSuffixes().value(0), QStringLiteral("txt"));
}

// A file manager offers the program for exactly the kinds it reads.
void TestBookTypes::desktopEntryOffersTheBookTypes()
{
    // QFINDTESTDATA looks relative to the test's source and gives an empty string when nothing is
    // found, which the next check fails on.
    const QString entry = QFINDTESTDATA("../packaging/io.github.quickleaf.Quickleaf.desktop");
    QVERIFY(!entry.isEmpty());
    QStringList offered;
    for (const QByteArray &line : readFile(entry).split('\n')) {
        // The last MimeType line wins, and the empty part after a trailing semicolon is skipped.
        if (line.startsWith("MimeType="))
            offered = QString::fromUtf8(line.mid(9)).split(u';', Qt::SkipEmptyParts);
    }
    // Lists compare in order, so the entry must list the types in the same order as bookMimeTypes.
    QCOMPARE(offered, sources::bookMimeTypes());
}

QTEST_GUILESS_MAIN(TestBookTypes)
#include "tst_booktypes.moc"
