// What a book calls itself: a Gutenberg text's "Title:" line, an HTML page's <title>, an
// EPUB's dc:title, and the file's name when it says nothing.
#include "epubfixture.h"
#include "sources/booktitle.h"
#include "testfiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace sources;

namespace {

// Two lines that are not a Title line, put before one to show the title is looked for past the
// text's first line.
const QByteArray Header = "The Project Gutenberg eBook of The King James Bible\n\n"
                          "This ebook is for the use of anyone anywhere.\n\n";

// Wraps the given metadata in a whole package with a one-document manifest and spine, so rows
// differ only in what the metadata holds.
QByteArray packageWithMetadata(const QByteArray &metadata)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">\n"
           "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" +
           metadata +
           "</metadata>\n<manifest><item id=\"a\" href=\"a.xhtml\" "
           "media-type=\"application/xhtml+xml\"/></manifest>\n"
           "<spine><itemref idref=\"a\"/></spine></package>\n";
}

// Writes the archive and returns its bytes, since the temporary folder and the file in it are
// removed when dir goes out of scope; an empty array comes back when writing fails.
QByteArray epubBook(const QByteArray &package, const QString &packagePath = "OEBPS/content.opf")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.epub"));
    const bool written =
        writeZip(path, {{QStringLiteral("mimetype"), "application/epub+zip", true},
                        {QStringLiteral("META-INF/container.xml"), containerXml(packagePath)},
                        {packagePath, package},
                        {QStringLiteral("OEBPS/a.xhtml"), "<html><body><p>x</p></body></html>"}});
    return written ? readFile(path) : QByteArray();
}

} // namespace

class TestBookTitle : public QObject
{
    Q_OBJECT

private slots:
    void gutenberg_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title"); // empty: none

        const QString header = QString::fromUtf8(Header);
        QTest::newRow("first line") << "Title: The Holy Bible\n\nAuthor: Various\n"
                                    << "The Holy Bible";
        QTest::newRow("in the header") << header + "Title: The Holy Bible\n\nAuthor: Various\n"
                                       << "The Holy Bible";
        // A leading byte order mark does not hide a Title line at the text's start.
        QTest::newRow("byte order mark")
            << QStringLiteral("\uFEFFTitle: The Holy Bible\n") << "The Holy Bible";
        // Lines ending in CRLF are matched as lines, and the title stops before the carriage
        // return.
        QTest::newRow("CRLF") << "Release date: 1989\r\nTitle: The Holy Bible\r\n\r\nAuthor: X\r\n"
                              << "The Holy Bible";
        // The title ends at the text's end without a newline, with the spaces around it trimmed.
        QTest::newRow("the text's last line") << "Title:   Genesis  "
                                              << "Genesis";
        // An indented line after the Title line continues it, joined with a single space.
        QTest::newRow("goes on, indented")
            << header + "Title: The Adventures of\r\n       Sherlock Holmes\r\nAuthor: Doyle\r\n"
            << "The Adventures of Sherlock Holmes";
        QTest::newRow("not at a line's start") << "Book Title: Nothing\n"
                                               << "";
        // A Title line after the start marker belongs to the book, not its header, and is not
        // taken.
        QTest::newRow("after the book begins")
            << header + "*** START OF THE PROJECT GUTENBERG EBOOK X ***\nTitle: Chapter one\n"
            << "";
        // A Title line with nothing after it gives no title rather than an empty one.
        QTest::newRow("empty") << "Title:\n\nAuthor: Nobody\n"
                               << "";
        QTest::newRow("no title") << "In the beginning God created the heaven and the earth.\n"
                                  << "";
        // The Title line begins at character 40001, past how far the header is searched.
        QTest::newRow("beyond the header's length") << QString(40000, u'x') + "\nTitle: Too far\n"
                                                    << "";
    }

    void gutenberg()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        // value_or maps no title to an empty string, so one column covers both cases.
        QCOMPARE(gutenbergTitle(text).value_or(QString()), title);
    }

    void html_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("title");

        QTest::newRow("plain") << QByteArray("<html><head><title>Genesis</title></head></html>")
                               << "Genesis";
        // Named, decimal and hex entities are decoded, an unknown one stays as written, and the
        // tag is matched in capitals too.
        QTest::newRow("entities")
            << QByteArray("<TITLE>Pride &amp; Prejudice &#8212; &quot;Vol&#x2E; 1&quot; "
                          "&eacute;&nosuch;</TITLE>")
            << QStringLiteral("Pride & Prejudice — \"Vol. 1\" é&nosuch;");
        // Attributes on the tag are passed over, and runs of spaces, tabs and newlines collapse to
        // one space, trimmed at the ends.
        QTest::newRow("white space")
            << QByteArray("<title lang=en>\n  The\tHoly\n Bible </title>") << "The Holy Bible";
        // With the page declaring Latin-1, the single byte after "Caf" reads as é.
        QTest::newRow("declared Latin-1")
            << QByteArray("<meta charset=\"iso-8859-1\"><title>Caf\xe9</title>")
            << QStringLiteral("Café");
        // Without a declaration, the same word in two UTF-8 bytes also reads as é.
        QTest::newRow("UTF-8") << QByteArray("<title>Caf\xc3\xa9</title>")
                               << QStringLiteral("Café");
        // A page cut in a character's middle: its title still reads as the UTF-8 it is.
        QTest::newRow("cut after the title")
            << QByteArray("<title>Caf\xc3\xa9</title><p>\xc3") << QStringLiteral("Café");
        // A tag that only begins with "title" is not taken; the title element after it is.
        QTest::newRow("not a title element")
            << QByteArray("<titlepage>No</titlepage><title>Yes</title>") << "Yes";
        QTest::newRow("none") << QByteArray("<html><body><h1>Genesis</h1></body></html>") << "";
        // A title of white space alone counts as none.
        QTest::newRow("empty") << QByteArray("<title> </title>") << "";
    }

    void html()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, title);
        QCOMPARE(htmlTitle(page).value_or(QString()), title);
    }

    void epub_data()
    {
        QTest::addColumn<QByteArray>("book");
        QTest::addColumn<QString>("title");

        // The dc:title text collapses its white space as an HTML title does.
        QTest::newRow("dc:title") << epubBook(packageWithMetadata(
                                         "<dc:title>  The King James\n Bible </dc:title>"))
                                  << "The King James Bible";
        // Only the first dc:title is taken, and a dc:creator before it is passed over.
        QTest::newRow("the first of two")
            << epubBook(
                   packageWithMetadata("<dc:creator>Moses</dc:creator>"
                                       "<dc:title>Genesis</dc:title><dc:title>Exodus</dc:title>"))
            << "Genesis";
        // The container may name a package at the archive's root, outside any folder.
        QTest::newRow("package at the root")
            << epubBook(packageWithMetadata("<dc:title>Root</dc:title>"), "content.opf") << "Root";
        // A title element outside the dc namespace is not taken.
        QTest::newRow("a title of another namespace")
            << epubBook(packageWithMetadata("<title>Not Dublin Core</title>")) << "";
        QTest::newRow("no title") << epubBook(packageWithMetadata("")) << "";
        // Bytes that are not an archive give no title rather than a failure.
        QTest::newRow("not an archive") << QByteArray("PK but not really") << "";
    }

    void epub()
    {
        QFETCH(QByteArray, book);
        QFETCH(QString, title);
        // epubTitle reads from a device, so the archive is read from memory through a buffer over
        // the row's bytes.
        QBuffer device(&book);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QCOMPARE(epubTitle(device).value_or(QString()), title);
    }

    void ofAFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // of a text source, as read
        QTest::addColumn<QString>("title");

        // For a text source no file is written, since its bytes are empty; the title comes from
        // the text passed in.
        QTest::newRow("Gutenberg text") << "pg10.txt" << QByteArray() << "Title: The Holy Bible\n"
                                        << "The Holy Bible";
        // A text without a Title line falls back to the file's name, suffix kept.
        QTest::newRow("any other text") << "notes.txt" << QByteArray() << "Just words.\n"
                                        << "notes.txt";
        // Suffixes match in any case, so .HTM is read as HTML.
        QTest::newRow("HTML page") << "page.HTM" << QByteArray("<title>Exodus</title>") << ""
                                   << "Exodus";
        // An HTML page is not searched for a Title line: its text holds one, yet the name is
        // taken.
        QTest::newRow("HTML page without a title")
            << "page.xhtml" << QByteArray("<p>Title: Not this</p>") << "Title: Not this"
            << "page.xhtml";
        QTest::newRow("EPUB") << "kjv.epub"
                              << epubBook(packageWithMetadata("<dc:title>Genesis</dc:title>")) << ""
                              << "Genesis";
        QTest::newRow("EPUB without a title")
            << "bare.epub" << epubBook(packageWithMetadata("")) << ""
            << "bare.epub";
        // No file is made for this row, so the EPUB cannot be opened and the name is used.
        QTest::newRow("missing EPUB") << "gone.epub" << QByteArray() << ""
                                      << "gone.epub";
    }

    void ofAFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Only rows with bytes get a file; for the others nothing exists at path.
        if (!bytes.isEmpty())
            QVERIFY(writeFile(path, bytes));
        QCOMPARE(bookTitle(path, text), title);
    }
};

QTEST_GUILESS_MAIN(TestBookTitle)
#include "tst_booktitle.moc"
