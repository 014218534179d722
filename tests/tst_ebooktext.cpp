/*
 * Checks which file names go to the e-book readers, what readBookSource gives or refuses for each
 * kind of file, and how a book's reading direction is chosen. Helpers build XHTML pages with
 * chosen attributes on html and body, and whole EPUBs from simpleBook with a language put into the
 * package. Files go into one temporary folder that lives as long as the test object, so rows share
 * it and reuse names within it.
 */
#include "epubfixture.h"
#include "platform/messages.h"
#include "sources/ebooktext.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Turns a null-terminated UTF-16 literal into a QString, so expected texts can name characters by
// their code points.
QString text(const char16_t *units)
{
    return QString::fromUtf16(units);
}

// A page whose <html> and <body> start tags hold `htmlAttributes` and `bodyAttributes`.
QByteArray page(const QByteArray &htmlAttributes, const QByteArray &bodyAttributes,
                const QByteArray &body)
{
    // The attributes are pasted into the start tags as they are, so callers pass them already
    // quoted, or empty for none.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html "
           "xmlns=\"http://www.w3.org/1999/xhtml\" " +
           htmlAttributes + "><head><title>T</title></head><body " + bodyAttributes + ">" + body +
           "</body></html>";
}

// Some Arabic prose about a Debian command, and much more of the command's Latin output.
QByteArray arabicWithCode()
{
    return "<h1>\xD8\xA5\xD8\xAF\xD8\xA7\xD8\xB1\xD8\xA9 apt</h1><pre>"
           "# apt install --no-install-recommends openssh-server\n"
           "Reading package lists... Done\nBuilding dependency tree... Done\n"
           "The following NEW packages will be installed: openssh-server\n</pre>";
}

// An EPUB of the given documents whose package names `language` (none when empty).
QByteArray epubOf(const QByteArray &language, const QList<QByteArray> &documents)
{
    // simpleBook gets empty documents only to make the right number of entries; the bodies then go
    // in from index 3, and the package is at index 2.
    QList<ZipEntry> book = simpleBook(QList<QByteArray>(documents.size()));
    for (qsizetype i = 0; i < documents.size(); ++i)
        book[3 + i].bytes = documents[i];
    if (!language.isEmpty())
        book[2].bytes.replace("</dc:title>",
                              "</dc:title><dc:language>" + language + "</dc:language>");
    // The folder and the book in it are removed when dir goes out of scope, so the bytes are read
    // back before returning and the caller writes them under a name of its own.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.epub"));
    if (!writeZip(path, book))
        qFatal("cannot write the book");
    return readFile(path);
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
    void direction_data();
    void direction();

private:
    QString bookPath(const QString &name) { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// The rows expect a case-insensitive match on the file's own suffix, epub, html, htm or xhtml; a
// suffix on a folder's name, or a bare word without a dot, does not count.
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

    // One body serves three rows: named as HTML its tags go and its entity is decoded, named as
    // text it comes back as written.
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
    // A byte that is not valid UTF-8 still reads, and comes back as the one character the row
    // expects.
    QTest::newRow("text file not UTF-8 as before")
        << QStringLiteral("old.txt") << QByteArray("caf\xE9") << text(u"caf\u00E9") << true;
    // The EPUB is written under a .zip name in m_dir and read back so the row can carry its bytes;
    // the test writes them again under BOOK.EPUB.
    const QString scratch = bookPath(QStringLiteral("capitals.zip"));
    QVERIFY(writeZip(scratch, simpleBook({"<p>one</p>"})));
    QTest::newRow("EPUB book in capitals")
        << QStringLiteral("BOOK.EPUB") << readFile(scratch) << QStringLiteral("one") << true;
    // No bytes here: the test makes a folder under this name instead, and the reason expected is
    // platform::itIsAFolder.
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
    // The row's name chooses the setup: a name starting with folder becomes a directory, one
    // starting with missing is left absent, any other is written with the row's bytes.
    if (name.startsWith(u"folder"))
        QVERIFY(QDir(dir.path()).mkdir(name));
    else if (!name.startsWith(u"missing"))
        QVERIFY(writeFile(path, bytes));
    QString error;
    const std::optional<sources::SourceText> book = sources::readBookSource(path, &error);
    // A refused read must fill error with the message cannotReadFile builds from the path and the
    // row's reason.
    QCOMPARE(bool(book), read);
    if (read)
        QCOMPARE(book->text, expected);
    else
        QCOMPARE(error, platform::cannotReadFile(path, expected));
}

// The rows set what decides: the body's dir, then the html's, with dir=auto counting for nothing;
// then lang or xml:lang; and only when a page says nothing, which script most of its text is in.
// In an EPUB the documents' dir comes first, then the package's language, then the documents'
// lang.
void TestEbookText::direction_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<reading::TextDirection>("expected");

    const auto rtl = reading::TextDirection::RightToLeft;
    const auto ltr = reading::TextDirection::LeftToRight;
    const QByteArray code = arabicWithCode();
    const QByteArray arabic = "<p>\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7</p>";
    const QByteArray english = "<p>Hello, and welcome to the book.</p>";

    // A page says which way it reads, whatever its letters: the Debian handbook in Arabic has
    // more Latin letters than Arabic ones, and says so by its body's dir.
    QTest::newRow("page: body dir, more Latin than Arabic")
        << u"index.html"_qs << page({}, "dir=\"rtl\"", code) << rtl;
    QTest::newRow("page: html lang") << u"a.html"_qs << page("lang=\"ar-MA\"", {}, code) << rtl;
    QTest::newRow("page: xml:lang") << u"a.xhtml"_qs << page("xml:lang=\"he\"", {}, code) << rtl;
    // dir=ltr wins over lang=ar on the same tag, whatever the body holds.
    QTest::newRow("page: dir before lang")
        << u"a.html"_qs << page("lang=\"ar\" dir=\"ltr\"", {}, arabic) << ltr;
    QTest::newRow("page: the body's over the html's")
        << u"a.html"_qs << page("lang=\"en\" dir=\"ltr\"", "lang=\"fa\" dir=\"rtl\"", english)
        << rtl;
    QTest::newRow("page: dir=auto says nothing, lang does")
        << u"a.html"_qs << page("dir=\"auto\"", "lang=\"ur\"", english) << rtl;
    QTest::newRow("page that says nothing: its lines")
        << u"a.html"_qs << page({}, {}, arabic + arabic + english) << rtl;
    QTest::newRow("page that says nothing, in English")
        << u"a.html"_qs << page({}, {}, english) << ltr;

    QTest::newRow("EPUB: the package's language")
        << u"a.epub"_qs << epubOf("ar", {page({}, {}, code)}) << rtl;
    QTest::newRow("EPUB: the documents' dir over the package's language")
        << u"a.epub"_qs
        << epubOf("en", {page({}, "dir=\"rtl\"", code + arabic), page({}, {}, arabic)}) << rtl;
    // The two documents disagree; the right-to-left one holds the longer text, and the row expects
    // its direction.
    QTest::newRow("EPUB: the documents' dir, by their text")
        << u"a.epub"_qs
        << epubOf({}, {page("dir=\"ltr\"", {}, english), page("dir=\"rtl\"", {}, code)}) << rtl;
    QTest::newRow("EPUB: the documents' lang without the package's")
        << u"a.epub"_qs << epubOf({}, {page("lang=\"he\"", {}, english)}) << rtl;
    // Unlike the row before it, the package names a language, and en-GB outweighs the document's
    // lang=he.
    QTest::newRow("EPUB: the package's language over the documents' lang")
        << u"a.epub"_qs << epubOf("en-GB", {page("lang=\"he\"", {}, english)}) << ltr;
    QTest::newRow("EPUB that says nothing: its lines")
        << u"a.epub"_qs << epubOf({}, {page({}, {}, english), page({}, {}, arabic.repeated(3))})
        << rtl;
    QTest::newRow("EPUB that says nothing, all Latin-1")
        << u"a.epub"_qs << epubOf({}, {page({}, {}, english)}) << ltr;
}

void TestEbookText::direction()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(reading::TextDirection, expected);

    // Every row's book goes into m_dir under the row's file name, whose suffix chooses how
    // readBookSource reads it, as isEbookFile's rows show.
    const QString path = bookPath(name);
    QVERIFY(writeFile(path, bytes));
    QString error;
    const std::optional<sources::SourceText> book = sources::readBookSource(path, &error);
    QVERIFY2(book, qPrintable(error));
    QCOMPARE(book->direction, expected);
}

QTEST_GUILESS_MAIN(TestEbookText)
#include "tst_ebooktext.moc"
