/*
 * Builds EPUB archives in a temporary folder and checks what the EPUB reader makes of them: the
 * text in spine order with its markup gone, the documents left out, a book arriving through a
 * FIFO, text handed to a receiver in pieces of Latin-1 or UTF-16, the list of encrypted files, and
 * the exact reason each bad book is refused. Most tests write a zip with writeZip, call
 * readBookSource or readEpub, and compare the text or the error. refusesBadBooks also reads each
 * archive from memory through readEpub and wants the same reason without the path. The container,
 * package and XHTML files come from the epubfixture helpers.
 */
#include "epubfixture.h"
#include "platform/messages.h"
#include "sources/ebooktext.h"
#include "sources/epubencryption.h"
#include "sources/epubpackage.h"
#include "testfiles.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

QString text(const char16_t *units)
{
    return QString::fromUtf16(units);
}

} // namespace

// EPUB books: the reading order, what is left out, books from a pipe, the text handed on in
// pieces, encryption, and the books refused and why.
class TestEpub : public QObject
{
    Q_OBJECT

private slots:
    void readsSpineOrder();
    void skipsWhatIsNotRead();
    void readsEachDocumentOnce_data();
    void readsEachDocumentOnce();
    void readsFromPipe();
    void piecesMakeWholeText();
    void latin1PiecesUntilTextNeedsMore();
    void encryptedFiles_data();
    void encryptedFiles();
    void readsDespiteEncryption_data();
    void readsDespiteEncryption();
    void refusesBadBooks_data();
    void refusesBadBooks();
    void namesInArchiveStayInside();
    void findsEntriesByWholeName();
    void resolveInArchive_data();
    void resolveInArchive();

private:
    QString bookPath(const QString &name) { return m_dir.filePath(name); }

    // Every test's book goes into this folder, which is removed with the test object.
    QTemporaryDir m_dir;
};

void TestEpub::readsSpineOrder()
{
    // The package in a folder of its own, the chapters in another beside it, reached by
    // relative addresses, one with a space written as %20 and a fragment; the spine, the
    // manifest and the archive each in an order of their own.
    const QByteArray package = packageXml(
        {QStringLiteral("one"), QStringLiteral("../text/chapter%201.xhtml#start"),
         QStringLiteral("application/xhtml+xml"), QStringLiteral("two"),
         QStringLiteral("../text/./chapter2.xhtml"), QStringLiteral("application/xhtml+xml"),
         QStringLiteral("three"), QStringLiteral("../text/sub/../chapter3.xhtml"),
         QStringLiteral("application/xhtml+xml")},
        {QStringLiteral("three"), QStringLiteral("one"), QStringLiteral("two")});
    // The hrefs are resolved from OEBPS/content/, the package's folder, so ../text/ reaches
    // OEBPS/text/ whatever order the archive keeps its entries in.
    const QList<ZipEntry> entries = {
        {QStringLiteral("mimetype"), "application/epub+zip", true},
        {QStringLiteral("OEBPS/text/chapter2.xhtml"),
         xhtml("<h2>Two</h2>\n<p>Second &amp; <em>middle</em>&nbsp;piece.</p>")},
        {QStringLiteral("OEBPS/content/package.opf"), package},
        {QStringLiteral("OEBPS/text/chapter3.xhtml"),
         xhtml("<h1 id=\"start\">Three</h1><p>First&#8212;read\n   first.</p>"
               "<script>alert('no')</script><style>h1 { }</style>")},
        {QStringLiteral("META-INF/container.xml"),
         containerXml(QStringLiteral("OEBPS/content/package.opf"))},
        {QStringLiteral("OEBPS/text/chapter 1.xhtml"), xhtml("<p>One, <b>last</b>.</p>")}};
    const QString path = bookPath(QStringLiteral("order.epub"));
    QVERIFY(writeZip(path, entries));

    QString error;
    const std::optional<sources::SourceText> book = sources::readBookSource(path, &error);
    QVERIFY2(book, qPrintable(error));
    // Expected: script and style dropped, the numeric entity and &nbsp; decoded, a line break and
    // its run of spaces inside a paragraph made one space, each block on its own line, and no
    // newline after the last.
    QCOMPARE(book->text, text(u"Three\nFirst\u2014read first.\nOne, last.\nTwo\n"
                              u"Second & middle\u00A0piece."));
    QVERIFY(!book->windows1252);
}

void TestEpub::skipsWhatIsNotRead()
{
    // packageXml takes the manifest three strings at a time, id, href and type, and the spine as
    // ids, where a trailing linear=no keeps an entry out of the reading.
    const QByteArray package = packageXml(
        {QStringLiteral("cover"), QStringLiteral("cover.svg"), QStringLiteral("image/svg+xml"),
         QStringLiteral("notes"), QStringLiteral("notes.xhtml"),
         QStringLiteral("application/xhtml+xml"), QStringLiteral("body"),
         QStringLiteral("body.xhtml"), QStringLiteral("application/xhtml+xml"),
         QStringLiteral("unused"), QStringLiteral("unused.xhtml"),
         QStringLiteral("application/xhtml+xml")},
        {QStringLiteral("cover"), QStringLiteral("notes linear=no"), QStringLiteral("body")});
    const QList<ZipEntry> entries = {
        {QStringLiteral("META-INF/container.xml"), containerXml(QStringLiteral("content.opf"))},
        {QStringLiteral("content.opf"), package},
        {QStringLiteral("cover.svg"), "<svg><text>Cover</text></svg>"},
        {QStringLiteral("notes.xhtml"), xhtml("<p>A note</p>")},
        {QStringLiteral("body.xhtml"), xhtml("<p>The text</p>")},
        {QStringLiteral("unused.xhtml"), xhtml("<p>Not in the spine</p>")}};
    const QString path = bookPath(QStringLiteral("skips.epub"));
    QVERIFY(writeZip(path, entries));

    QString error;
    const std::optional<sources::SourceText> book = sources::readBookSource(path, &error);
    QVERIFY2(book, qPrintable(error));
    // Only body gives text: the SVG cover gives none, notes is linear=no, and unused is in the
    // manifest but not in the spine.
    QCOMPARE(book->text, QStringLiteral("The text"));
}

void TestEpub::readsEachDocumentOnce_data()
{
    QTest::addColumn<QStringList>("manifest");
    QTest::addColumn<QStringList>("spine");
    // spineToc is the spine's toc attribute, empty for none; guide lists type and href in pairs.
    QTest::addColumn<QString>("spineToc");
    QTest::addColumn<QStringList>("guide");
    QTest::addColumn<QString>("expected");

    const QString xhtmlType = QStringLiteral("application/xhtml+xml");
    const QStringList chapters = {QStringLiteral("a"), QStringLiteral("a.xhtml"), xhtmlType,
                                  QStringLiteral("b"), QStringLiteral("b.xhtml"), xhtmlType};
    const QStringList ab = {QStringLiteral("a"), QStringLiteral("b")};
    const QString oneTwo = QStringLiteral("one\ntwo");

    // A file named twice in the reading order is read once, where it comes first.
    QTest::newRow("a file named again by places in it, as live-manual's spine does")
        << chapters + QStringList{QStringLiteral("a8"),  QStringLiteral("a.xhtml#o8"),  xhtmlType,
                                  QStringLiteral("a12"), QStringLiteral("a.xhtml#o12"), xhtmlType}
        << QStringList{QStringLiteral("a"), QStringLiteral("a8"), QStringLiteral("b"),
                       QStringLiteral("a12")}
        << QString() << QStringList() << oneTwo;
    // Here a8 comes first, so a.xhtml is read there, before b, and the later a is skipped.
    QTest::newRow("a file first named by a place in it")
        << chapters + QStringList{QStringLiteral("a8"), QStringLiteral("a.xhtml#o8"), xhtmlType}
        << QStringList{QStringLiteral("a8"), QStringLiteral("b"), QStringLiteral("a")} << QString()
        << QStringList() << oneTwo;
    // ./x/../a.xhtml comes down to a.xhtml, so the item again is the same file and is not read a
    // second time.
    QTest::newRow("one file under two items, its address written two ways")
        << chapters +
               QStringList{QStringLiteral("again"), QStringLiteral("./x/../a.xhtml"), xhtmlType}
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("again")}
        << QString() << QStringList() << oneTwo;
    QTest::newRow("one item named twice")
        << chapters << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}
        << QString() << QStringList() << oneTwo;
    // An entry with linear=no does not count as a reading: a.xhtml is read where the spine names
    // it again, after b, giving two before one.
    QTest::newRow("first kept out by linear=no, then named in the reading order")
        << chapters
        << QStringList{QStringLiteral("a linear=no"), QStringLiteral("b"), QStringLiteral("a")}
        << QString() << QStringList() << QStringLiteral("two\none");

    // The table of contents is left out, even where the spine lists it.
    const QString navType = xhtmlType + QStringLiteral(" properties=nav");
    QTest::newRow("EPUB 3 navigation document in the spine")
        << QStringList{QStringLiteral("nav"), QStringLiteral("nav.xhtml"), navType} + chapters
        << QStringList{QStringLiteral("nav")} + ab << QString() << QStringList() << oneTwo;
    // nav is found among several properties, even with two spaces before it.
    QTest::newRow("navigation document among other properties")
        << QStringList{QStringLiteral("nav"), QStringLiteral("nav.xhtml"),
                       xhtmlType + QStringLiteral(" properties=scripted  nav")} +
               chapters
        << QStringList{QStringLiteral("a"), QStringLiteral("nav"), QStringLiteral("b")} << QString()
        << QStringList() << oneTwo;
    // The NCX is the one the spine's toc attribute names.
    QTest::newRow("EPUB 2 NCX in the spine")
        << QStringList{QStringLiteral("ncx"), QStringLiteral("toc.ncx"),
                       QStringLiteral("application/x-dtbncx+xml")} +
               chapters
        << QStringList{QStringLiteral("ncx")} + ab << QStringLiteral("ncx") << QStringList()
        << oneTwo;
    // Any item the spine's toc names is skipped, even an ordinary XHTML page.
    QTest::newRow("the spine's toc, whatever its type")
        << QStringList{QStringLiteral("contents"), QStringLiteral("contents.xhtml"), xhtmlType} +
               chapters
        << QStringList{QStringLiteral("contents")} + ab << QStringLiteral("contents")
        << QStringList() << oneTwo;
    // The guide's toc entry, written as ./contents.xhtml, matches the item contents.xhtml; its
    // cover entry for a.xhtml does not keep a.xhtml from being read.
    QTest::newRow("a document the guide calls the table of contents")
        << QStringList{QStringLiteral("contents"), QStringLiteral("contents.xhtml"), xhtmlType} +
               chapters
        << QStringList{QStringLiteral("contents")} + ab << QString()
        << QStringList{QStringLiteral("cover"), QStringLiteral("a.xhtml"), QStringLiteral("toc"),
                       QStringLiteral("./contents.xhtml")}
        << oneTwo;
    // A document the package calls the contents, but which holds more than the map, is read.
    QTest::newRow("the guide's contents, a chapter with its abstract")
        << QStringList{QStringLiteral("index"), QStringLiteral("index.xhtml"), xhtmlType} + chapters
        << QStringList{QStringLiteral("index")} + ab << QString()
        << QStringList{QStringLiteral("toc"), QStringLiteral("index.xhtml")}
        << QStringLiteral("The Manual\nThis manual describes the rules a package follows.\n"
                          "1. One\n2. Two\none\ntwo");
    // A page of the spine that is mostly links into the book is its map, whatever the
    // package calls it (Debian Policy's index.xhtml, under a navigation document): kept for
    // the chapters its links name, not read.
    QTest::newRow("a contents page in a book with a navigation document")
        << QStringList{QStringLiteral("nav"),   QStringLiteral("nav.xhtml"),      navType,
                       QStringLiteral("index"), QStringLiteral("contents.xhtml"), xhtmlType} +
               chapters
        << QStringList{QStringLiteral("index")} + ab << QString()
        << QStringList{QStringLiteral("toc"), QStringLiteral("contents.xhtml")} << oneTwo;
    // With no guide and no nav property, contents.xhtml is still skipped for what it holds: two
    // paragraphs, each one link.
    QTest::newRow("a contents page the package names nowhere")
        << QStringList{QStringLiteral("index"), QStringLiteral("contents.xhtml"), xhtmlType} +
               chapters
        << QStringList{QStringLiteral("index")} + ab << QString() << QStringList() << oneTwo;
    // A part's title page is its title and a link to itself, half its text in CJK: no map.
    QTest::newRow("a part's title, a link to itself")
        << QStringList{QStringLiteral("part"), QStringLiteral("part.xhtml"), xhtmlType} + chapters
        << QStringList{QStringLiteral("part")} + ab << QString() << QStringList()
        << QStringLiteral(u"107\n\u57FA\u672C\none\ntwo");
    // A document with the nav property is still read when it holds a heading and an abstract
    // besides its list.
    QTest::newRow("a navigation document that holds more than the map")
        << QStringList{QStringLiteral("index"), QStringLiteral("index.xhtml"), navType} + chapters
        << QStringList{QStringLiteral("index")} + ab << QString() << QStringList()
        << QStringLiteral("The Manual\nThis manual describes the rules a package follows.\n"
                          "1. One\n2. Two\none\ntwo");
    // A guide toc pointing at a fragment of a.xhtml does not drop the whole document.
    QTest::newRow("the guide's contents at a place in a document of text")
        << chapters << ab << QString()
        << QStringList{QStringLiteral("toc"), QStringLiteral("a.xhtml#contents")} << oneTwo;
    // The nav item is only in the manifest, so it plays no part in the reading.
    QTest::newRow("a navigation document that is not in the spine")
        << QStringList{QStringLiteral("nav"), QStringLiteral("nav.xhtml"), navType} + chapters << ab
        << QString() << QStringList() << oneTwo;
}

void TestEpub::readsEachDocumentOnce()
{
    QFETCH(QStringList, manifest);
    QFETCH(QStringList, spine);
    QFETCH(QString, spineToc);
    QFETCH(QStringList, guide);
    QFETCH(QString, expected);

    // The same nav markup serves nav.xhtml whole and, from its <ol> on, the end of index.xhtml.
    const QByteArray contents =
        "<nav epub:type=\"toc\"><h1>Contents</h1><ol><li><a href=\"a.xhtml\">One</a></li>"
        "<li><a href=\"b.xhtml\">Two</a></li></ol></nav>";
    // Every row's archive holds all these files; the row's manifest and spine choose which belong
    // to the book. a.xhtml carries the id o8 for the a8 fragment to point at.
    const QList<ZipEntry> entries = {
        {QStringLiteral("META-INF/container.xml"), containerXml(QStringLiteral("content.opf"))},
        {QStringLiteral("content.opf"), packageXml(manifest, spine, spineToc, guide)},
        {QStringLiteral("a.xhtml"), xhtml("<p id=\"o8\">one</p>")},
        {QStringLiteral("b.xhtml"), xhtml("<p>two</p>")},
        {QStringLiteral("nav.xhtml"), xhtml(contents)},
        {QStringLiteral("contents.xhtml"),
         xhtml("<h1>Contents</h1><p><a href=\"a.xhtml\">Chapter one, the start</a></p>"
               "<p><a href=\"b.xhtml#o8\">Chapter two, the end</a></p>")},
        {QStringLiteral("index.xhtml"),
         xhtml("<h1>The Manual</h1><p>This manual describes the rules a package follows.</p>" +
               contents.mid(contents.indexOf("<ol>")))},
        {QStringLiteral("part.xhtml"),
         xhtml("<label class=\"ocn\"><a href=\"#o107\">107</a></label><h1 id=\"o107\">"
               "\xE5\x9F\xBA\xE6\x9C\xAC</h1>")},
        {QStringLiteral("toc.ncx"),
         "<?xml version=\"1.0\"?><ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\">"
         "<navMap><navPoint id=\"p1\"><navLabel><text>One</text></navLabel>"
         "<content src=\"a.xhtml\"/></navPoint></navMap></ncx>"}};
    const QString path = bookPath(QStringLiteral("order-once.epub"));
    QVERIFY(writeZip(path, entries));
    QString error;
    const std::optional<sources::SourceText> book = sources::readBookSource(path, &error);
    QVERIFY2(book, qPrintable(error));
    QCOMPARE(book->text, expected);
}

void TestEpub::readsFromPipe()
{
    const QString path = bookPath(QStringLiteral("piped.epub"));
    QVERIFY(writeZip(path, simpleBook({"<p>one</p>", "<p>two</p>"})));
    const QString fifo = bookPath(QStringLiteral("fifo.epub"));
    // A FIFO at fifo.epub, opened for reading by readBookSource and for writing by the shell.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A writer on the other end, for as long as the read takes; the shell opens the pipe, so
    // that neither end waits for the other before both are there.
    QProcess writer;
    // sh -c takes the book as $0 and the FIFO as $1, the quotes keeping paths with spaces whole.
    writer.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), QStringLiteral("cat \"$0\" >\"$1\""), path, fifo});
    QVERIFY(writer.waitForStarted());
    QString error;
    const std::optional<sources::SourceText> book = sources::readBookSource(fifo, &error);
    // The writer is reaped only after the read, which ends once cat has written the whole book and
    // closed its end.
    writer.waitForFinished();
    QVERIFY2(book, qPrintable(error));
    QCOMPARE(book->text, QStringLiteral("one\ntwo"));
}

void TestEpub::piecesMakeWholeText()
{
    QList<QByteArray> bodies;
    for (int i = 0; i < 5; ++i)
        bodies << QByteArray("<p>chapter ") + QByteArray::number(i) + "</p><p>more</p>";
    const QString path = bookPath(QStringLiteral("pieces.epub"));
    QVERIFY(writeZip(path, simpleBook(bodies)));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text;
    QString taken;
    int calls = 0;
    // The receiver takes half of what it is given each time, as the row layout takes most.
    QVERIFY(sources::readEpub(file, text, nullptr, {}, [&](QString &piece) {
        ++calls;
        const qsizetype take = piece.size() / 2;
        taken += piece.first(take);
        piece.remove(0, take);
    }));
    // One call for each of the five chapters.
    QCOMPARE(calls, 5);
    // What the receiver took, followed by what it left, must be the whole text readBookSource
    // gives for the same file.
    QCOMPARE(taken + text, sources::readBookSource(path)->text);
    QCOMPARE(taken + text, QStringLiteral("chapter 0\nmore\nchapter 1\nmore\nchapter 2\nmore\n"
                                          "chapter 3\nmore\nchapter 4\nmore"));

    // A long chapter is handed over in parts, in both forms of the text, so that what the
    // receiver keeps stays short.
    const QByteArray words = QByteArray("word ").repeated(120'000); // 600,000 bytes
    const QString longPath = bookPath(QStringLiteral("long.epub"));
    QVERIFY(writeZip(longPath, simpleBook({"<p>" + words + "</p>", "<p>caf&eacute;</p>",
                                           "<p>" + words + "&ldquo;</p>"})));
    const QString whole = sources::readBookSource(longPath)->text;
    QFile longFile(longPath);
    QVERIFY(longFile.open(QIODevice::ReadOnly));
    QByteArray latin1;
    text.clear();
    taken.clear();
    QList<qsizetype> sizes;
    // Takes a whole piece, widening it to a QString with the given function, and records its size.
    const auto takeAll = [&](auto &piece, const auto &widen) {
        sizes << piece.size();
        taken += widen(piece);
        piece.clear();
    };
    // This form keeps the text in latin1 while it fits Latin-1 and in text after; each receiver
    // gets pieces of its own form.
    QVERIFY(sources::readEpub(
        longFile, latin1, text, nullptr, {},
        [&](QByteArray &piece) { takeAll(piece, [](auto &p) { return QString::fromLatin1(p); }); },
        [&](QString &piece) { takeAll(piece, [](auto &p) { return p; }); }));
    QCOMPARE(taken, whole);
    // Each 600,000-byte chapter comes in three pieces, since two of at most 262,145 bytes hold
    // only 524,290; the short café chapter comes in one.
    QCOMPARE(sizes.size(), 3 + 1 + 3);
    // 256 KiB and one byte is the most any piece may hold.
    QVERIFY(*std::max_element(sizes.begin(), sizes.end()) <= 256 * 1024 + 1);
}

void TestEpub::latin1PiecesUntilTextNeedsMore()
{
    // Chapters of ASCII, one with a character of Latin-1 written as an entity, then one with
    // a character Latin-1 has not: from there on the text is UTF-16.
    const QString path = bookPath(QStringLiteral("latin1.epub"));
    QVERIFY(writeZip(path, simpleBook({"<p>one</p>", "<p>caf&eacute;</p>",
                                       "<p>&ldquo;three&rdquo;</p>", "<p>four</p>"})));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray latin1;
    QString rest;
    QString taken;
    QList<bool> calls; // true for a piece of Latin-1
    const auto takeHalf = [&](auto &piece, bool isLatin1) {
        calls << isLatin1;
        const qsizetype take = piece.size() / 2;
        // A byte piece is widened from Latin-1; a QString piece is added as it is.
        if constexpr (std::is_same_v<std::decay_t<decltype(piece)>, QByteArray>)
            taken += QString::fromLatin1(piece.first(take));
        else
            taken += piece.first(take);
        piece.remove(0, take);
    };
    QVERIFY(sources::readEpub(
        file, latin1, rest, nullptr, {}, [&](QByteArray &piece) { takeHalf(piece, true); },
        [&](QString &piece) { takeHalf(piece, false); }));
    // one and café come as Latin-1 pieces; from the chapter with the quotation marks on, pieces
    // come as QString.
    QCOMPARE(calls, (QList<bool>{true, true, false, false}));
    // After the switch, what the receiver left in latin1 has moved on, since taken followed by
    // rest still gives the whole text.
    QVERIFY(latin1.isEmpty());
    QCOMPARE(taken + rest, text(u"one\ncaf\u00E9\n\u201Cthree\u201D\nfour"));

    // A book all of Latin-1 stays in it to the end.
    const QString plain = bookPath(QStringLiteral("plain.epub"));
    QVERIFY(writeZip(plain, simpleBook({"<p>one</p>", "<p>caf&eacute;</p>"})));
    QFile plainFile(plain);
    QVERIFY(plainFile.open(QIODevice::ReadOnly));
    latin1.clear();
    rest.clear();
    // With no receivers nothing is taken: the whole text ends in latin1, the last letter of café
    // as one byte, and rest stays empty.
    QVERIFY(sources::readEpub(plainFile, latin1, rest, nullptr, {}, {}, {}));
    QCOMPARE(latin1, QByteArray("one\ncaf\xE9"));
    QVERIFY(rest.isEmpty());
}

void TestEpub::encryptedFiles_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("files");

    const QByteArray head = "<?xml version=\"1.0\"?>\n<encryption "
                            "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n";
    // Builds one EncryptedData element naming an algorithm, an optional KeyInfo, and the file's
    // URI.
    const auto data = [](const QByteArray &algorithm, const QByteArray &uri,
                         const QByteArray &keyInfo = {}) {
        return "<EncryptedData xmlns=\"http://www.w3.org/2001/04/xmlenc#\">"
               "<EncryptionMethod Algorithm=\"" +
               algorithm + "\"/>" + keyInfo + "<CipherData><CipherReference URI=\"" + uri +
               "\"/></CipherData></EncryptedData>\n";
    };
    const QByteArray aes = "http://www.w3.org/2001/04/xmlenc#aes128-cbc";
    const QByteArray adept = "<KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><resource "
                             "xmlns=\"http://ns.adobe.com/adept\">urn:uuid:0</resource></KeyInfo>";
    const QByteArray idpfFonts = "http://www.idpf.org/2008/embedding";
    const QByteArray adobeFonts = "http://ns.adobe.com/pdf/enc#RC";

    // The URI keeps its %20: the list gives names as written, not decoded.
    QTest::newRow("DRM: chapters encrypted, a key named in KeyInfo")
        << head + data(aes, "OEBPS/chapter1.xhtml", adept) +
               data(aes, "OEBPS/chapter%202.xhtml", adept) + "</encryption>"
        << QStringList{QStringLiteral("OEBPS/chapter1.xhtml"),
                       QStringLiteral("OEBPS/chapter%202.xhtml")};
    QTest::newRow("fonts obfuscated the IDPF way and Adobe's")
        << head + data(idpfFonts, "OEBPS/fonts/a.otf") + data(adobeFonts, "OEBPS/fonts/b.ttf") +
               "</encryption>"
        << QStringList();
    QTest::newRow("fonts obfuscated and chapters encrypted")
        << head + data(idpfFonts, "OEBPS/fonts/a.otf") + data(aes, "OEBPS/c.xhtml") +
               "</encryption>"
        << QStringList{QStringLiteral("OEBPS/c.xhtml")};
    // The method on the element itself decides; the rsa method and key.bin inside its KeyInfo
    // belong to the key, so nothing is listed.
    QTest::newRow("a key's own method and data inside KeyInfo are not the file's")
        << head +
               data(idpfFonts, "OEBPS/fonts/a.otf",
                    "<KeyInfo><EncryptedKey><EncryptionMethod Algorithm=\"rsa\"/><CipherData>"
                    "<CipherReference URI=\"key.bin\"/></CipherData></EncryptedKey></KeyInfo>") +
               "</encryption>"
        << QStringList();
    // A missing method, or one after CipherData, still counts as encryption.
    QTest::newRow("method left out, or after the data: still encrypted")
        << head +
               "<EncryptedData><CipherData><CipherReference URI=\"a.xhtml\"/></CipherData>"
               "</EncryptedData><EncryptedData><CipherData><CipherReference URI=\"b.xhtml\"/>"
               "</CipherData><EncryptionMethod Algorithm=\"" +
               aes + "\"/></EncryptedData></encryption>"
        << QStringList{QStringLiteral("a.xhtml"), QStringLiteral("b.xhtml")};
    // The document ends inside the second element, yet both files are listed.
    QTest::newRow("cut off inside an EncryptedData")
        << head + data(aes, "a.xhtml") + "<EncryptedData><EncryptionMethod Algorithm=\"" + aes +
               "\"/><CipherData><CipherReference URI=\"b.xhtml\"/>"
        << QStringList{QStringLiteral("a.xhtml"), QStringLiteral("b.xhtml")};
    // Text that is not XML, and no text at all, give an empty list.
    QTest::newRow("not XML") << QByteArray("not XML at all") << QStringList();
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void TestEpub::encryptedFiles()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, files);
    QCOMPARE(sources::encryptedFiles(xml), files);
}

void TestEpub::readsDespiteEncryption_data()
{
    QTest::addColumn<QByteArray>("encryption");

    const QStringList fonts = {QStringLiteral("OEBPS/fonts/a.otf"),
                               QStringLiteral("OEBPS/fonts/b.ttf")};
    QTest::newRow("fonts obfuscated the IDPF way")
        << encryptionXml(fonts, QStringLiteral("http://www.idpf.org/2008/embedding"));
    QTest::newRow("fonts obfuscated Adobe's way")
        << encryptionXml(fonts, QStringLiteral("http://ns.adobe.com/pdf/enc#RC"));
    // Nothing of the text is encrypted, only what is not read.
    QTest::newRow("a picture and a file outside the reading order encrypted")
        << encryptionXml({QStringLiteral("OEBPS/cover.jpg"), QStringLiteral("OEBPS/unused.xhtml")},
                         QStringLiteral("http://www.w3.org/2001/04/xmlenc#aes128-cbc"));
}

void TestEpub::readsDespiteEncryption()
{
    QFETCH(QByteArray, encryption);

    QList<ZipEntry> book = simpleBook({"<p>one</p>", "<p>two</p>"});
    book.append({QStringLiteral("META-INF/encryption.xml"), encryption});
    // What obfuscation leaves of a font, and a picture and a file encrypted: random bytes.
    const QByteArray noise = QByteArray("\x93\xE9\x00\xFF\x81").repeated(100);
    // The noise files sit in the archive beside the two chapters, which are all that is read.
    for (const char *name :
         {"OEBPS/fonts/a.otf", "OEBPS/fonts/b.ttf", "OEBPS/cover.jpg", "OEBPS/unused.xhtml"})
        book.append({QString::fromLatin1(name), noise});
    const QString path = bookPath(QStringLiteral("encrypted.epub"));
    QVERIFY(writeZip(path, book));
    QString error;
    const std::optional<sources::SourceText> read = sources::readBookSource(path, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->text, QStringLiteral("one\ntwo"));
}

// Each row gives an archive's bytes, the cap on unpacked bytes, and the reason expected after the
// path in the message.
void TestEpub::refusesBadBooks_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<qint64>("maxUnpacked");
    QTest::addColumn<QString>("reason");

    // Writes the entries to scratch.zip in m_dir and returns its bytes, or an empty array if
    // writing fails; every call reuses the same path.
    const auto zip = [this](const QList<ZipEntry> &entries) {
        const QString path = bookPath(QStringLiteral("scratch.zip"));
        return writeZip(path, entries) ? readFile(path) : QByteArray();
    };
    // The default cap, so that only the rows with a cap of their own reach it.
    const qint64 cap = sources::EbookLimits().maxUnpackedBytes;
    const QString invalid = QStringLiteral("it is not a valid EPUB book: ");
    const QByteArray good = zip(simpleBook({"<p>one</p>", "<p>two</p>"}));
    const QList<ZipEntry> book = simpleBook({"<p>one</p>"});
    const QByteArray container = containerXml(QStringLiteral("content.opf"));
    // A book of only a container naming content.opf, the given package, and any further entries.
    const auto withPackage = [&](const QByteArray &package, const QList<ZipEntry> &more = {}) {
        QList<ZipEntry> entries = {{QStringLiteral("META-INF/container.xml"), container},
                                   {QStringLiteral("content.opf"), package}};
        return zip(entries + more);
    };
    const QString xhtmlType = QStringLiteral("application/xhtml+xml");
    const ZipEntry chapter = {QStringLiteral("a.xhtml"), xhtml("<p>a</p>")};

    // Text, nothing, and half of a good archive all get the same reason.
    QTest::newRow("not an archive")
        << QByteArray("This is plain text, not a book.").repeated(10) << cap
        << invalid + QStringLiteral("it is not a ZIP archive, or a damaged one");
    QTest::newRow("empty file") << QByteArray() << cap
                                << invalid +
                                       QStringLiteral("it is not a ZIP archive, or a damaged one");
    QTest::newRow("truncated archive")
        << good.first(good.size() / 2) << cap
        << invalid + QStringLiteral("it is not a ZIP archive, or a damaged one");
    // A chapter kept as it is, one byte of it changed: its checksum no longer holds.
    QList<ZipEntry> stored = book;
    // The chapter is stored uncompressed, so its bytes can be found in the archive; the
    // replacement keeps their length, so only the checksum fails.
    stored.last().stored = true;
    QByteArray damaged = zip(stored);
    damaged.replace("<p>one</p>", "<p>ONE</p>");
    QTest::newRow("damaged chapter")
        << damaged << cap << invalid + QStringLiteral("OEBPS/chapter1.xhtml is damaged");
    // mid(2) leaves out the first two entries of simpleBook's list, among them the container, as
    // the reason shows.
    QTest::newRow("missing container")
        << zip(book.mid(2)) << cap << invalid + QStringLiteral("META-INF/container.xml is missing");
    // A container whose rootfiles element is empty.
    QTest::newRow("container naming no package")
        << zip({{QStringLiteral("META-INF/container.xml"), "<container><rootfiles/></container>"}})
        << cap << invalid + QStringLiteral("META-INF/container.xml names no package file");
    // Cut off inside a tag, so not well-formed.
    QTest::newRow("container not XML")
        << zip({{QStringLiteral("META-INF/container.xml"), "<container><rootfile"}}) << cap
        << invalid + QStringLiteral("META-INF/container.xml is not well-formed XML");
    QTest::newRow("missing package")
        << zip({{QStringLiteral("META-INF/container.xml"), container}}) << cap
        << invalid + QStringLiteral("its package file content.opf is missing");
    QTest::newRow("package not XML")
        << withPackage("<package><manifest>") << cap
        << invalid + QStringLiteral("content.opf is not well-formed XML");
    // The manifest lists a.xhtml, but the spine names nothing.
    QTest::newRow("empty spine")
        << withPackage(packageXml({QStringLiteral("a"), QStringLiteral("a.xhtml"), xhtmlType}, {}),
                       {chapter})
        << cap << invalid + QStringLiteral("its reading order is empty");
    QTest::newRow("spine naming an item the manifest lacks")
        << withPackage(packageXml({QStringLiteral("a"), QStringLiteral("a.xhtml"), xhtmlType},
                                  {QStringLiteral("a"), QStringLiteral("b")}),
                       {chapter})
        << cap << invalid + QStringLiteral("its reading order names b, which it does not list");
    QTest::newRow("spine item missing from the archive")
        << withPackage(packageXml({QStringLiteral("a"), QStringLiteral("a.xhtml"), xhtmlType,
                                   QStringLiteral("b"), QStringLiteral("b.xhtml"), xhtmlType},
                                  {QStringLiteral("a"), QStringLiteral("b")}),
                       {chapter})
        << cap << invalid + QStringLiteral("b.xhtml, in its reading order, is missing");
    // An http address is not fetched; it is reported missing, like a file absent from the archive.
    QTest::newRow("spine item on the web")
        << withPackage(packageXml({QStringLiteral("a"),
                                   QStringLiteral("http://example.org/a.xhtml"), xhtmlType},
                                  {QStringLiteral("a")}),
                       {chapter})
        << cap
        << invalid + QStringLiteral("http://example.org/a.xhtml, in its reading order, is missing");
    // Names quoted at a length a message box can show.
    const QString longHref = QString(60'000, u'h');
    // The 60,000 letters are cut to 59 and an ellipsis, keeping the reason under the 160
    // characters refusesBadBooks allows.
    QTest::newRow("a 60,000-byte address in the reading order, missing")
        << withPackage(
               packageXml({QStringLiteral("a"), longHref, xhtmlType}, {QStringLiteral("a")}),
               {chapter})
        << cap << invalid + QString(59, u'h') + text(u"\u2026, in its reading order, is missing");
    const QString longId = QString(60'000, u'i');
    QTest::newRow("a 60,000-byte name in the reading order, not listed")
        << withPackage(packageXml({QStringLiteral("a"), QStringLiteral("a.xhtml"), xhtmlType},
                                  {QStringLiteral("a"), longId}),
                       {chapter})
        << cap
        << invalid + QStringLiteral("its reading order names ") + QString(59, u'i') +
               text(u"\u2026, which it does not list");
    // nested(300) makes the second chapter deeper than the 256 elements the reason names.
    QTest::newRow("too deep a chapter")
        << zip(simpleBook({"<p>fine</p>", nested(300)})) << cap
        << invalid + QStringLiteral("OEBPS/chapter2.xhtml is nested more than 256 elements deep");

    // Books that are well made, but not to be read.
    const QString isProtected = QStringLiteral(" is protected and cannot be read");
    // Index 4 is the second chapter, the documents starting at index 3; its bytes become noise,
    // and encryption.xml marks it encrypted with AES beside a font.
    QList<ZipEntry> drm = simpleBook({"<p>one</p>", "<p>two</p>"});
    drm[4].bytes = QByteArray("\x93\xE9\x8F\x12\xFF\x81\x07 ").repeated(200); // random to a reader
    drm.append({QStringLiteral("META-INF/encryption.xml"),
                encryptionXml(
                    {QStringLiteral("OEBPS/fonts/a.otf"), QStringLiteral("OEBPS/chapter2.xhtml")},
                    QStringLiteral("http://www.w3.org/2001/04/xmlenc#aes128-cbc"))});
    // A protected book gets no "not a valid EPUB book" prefix, only the chapter's name.
    QTest::newRow("DRM: encryption.xml names a chapter")
        << zip(drm) << cap << QStringLiteral("OEBPS/chapter2.xhtml") + isProtected;
    QList<ZipEntry> password = simpleBook({"<p>one</p>", "<p>two</p>"});
    // Only the second chapter is encrypted with a ZIP password.
    password[4].password = "secret";
    QTest::newRow("a chapter encrypted with a ZIP password")
        << zip(password) << cap << QStringLiteral("OEBPS/chapter2.xhtml") + isProtected;
    QList<ZipEntry> storedPassword = password;
    // The same, with the chapter stored rather than compressed.
    storedPassword[4].stored = true;
    QTest::newRow("a chapter kept as it is, encrypted with a ZIP password")
        << zip(storedPassword) << cap << QStringLiteral("OEBPS/chapter2.xhtml") + isProtected;

    // Books with nothing to read.
    const QString noText = QStringLiteral("its reading order holds no text");
    // A spine of images only.
    QTest::newRow("a book of images only")
        << withPackage(
               packageXml({QStringLiteral("p1"), QStringLiteral("p1.jpg"),
                           QStringLiteral("image/jpeg"), QStringLiteral("p2"),
                           QStringLiteral("p2.png"), QStringLiteral("image/png")},
                          {QStringLiteral("p1"), QStringLiteral("p2")}),
               {{QStringLiteral("p1.jpg"), "\xFF\xD8\xFF"}, {QStringLiteral("p2.png"), "\x89PNG"}})
        << cap << noText;
    // An img with an empty alt, and an SVG holding only an image: neither gives text.
    QTest::newRow("pages that only show pictures")
        << zip(simpleBook(
               {"<div><img src=\"p1.jpg\" alt=\"\"/></div>",
                "<svg xmlns=\"http://www.w3.org/2000/svg\"><image href=\"p2.jpg\"/></svg>"}))
        << cap << noText;
    // The spine's only item is the navigation document, which is skipped.
    QTest::newRow("text only in the table of contents")
        << withPackage(packageXml({QStringLiteral("nav"), QStringLiteral("nav.xhtml"),
                                   xhtmlType + QStringLiteral(" properties=nav")},
                                  {QStringLiteral("nav")}),
                       {{QStringLiteral("nav.xhtml"),
                         xhtml("<nav><ol><li><a href=\"a.xhtml\">A chapter</a></li></ol></nav>")},
                        chapter})
        << cap << noText;
    // a.xhtml is in the spine only as linear=no.
    QTest::newRow("text only outside the reading order")
        << withPackage(packageXml({QStringLiteral("a"), QStringLiteral("a.xhtml"), xhtmlType},
                                  {QStringLiteral("a linear=no")}),
                       {chapter})
        << cap << noText;

    // A chapter that unpacks to a thousand times its packed size, against a small cap.
    const QByteArray bomb = zip(simpleBook({"<p>" + QByteArray(2'000'000, 'a') + "</p>"}));
    QVERIFY(bomb.size() < 100'000);
    QTest::newRow("zip bomb") << bomb << qint64(1'000'000)
                              << QStringLiteral("it unpacks to more than 1 MB");
    // Stored, the chapter is as big packed as unpacked, and still over the cap.
    QList<ZipEntry> bigStored = simpleBook({"<p>" + QByteArray(2'000'000, 'a') + "</p>"});
    bigStored.last().stored = true;
    QTest::newRow("stored chapter over the cap")
        << zip(bigStored) << qint64(1'000'000) << QStringLiteral("it unpacks to more than 1 MB");
    // The cap counts every file, not each on its own.
    QTest::newRow("chapters under the cap each, over it together")
        << zip(simpleBook({"<p>" + QByteArray(600'000, 'a') + "</p>",
                           "<p>" + QByteArray(600'000, 'b') + "</p>"}))
        << qint64(1'000'000) << QStringLiteral("it unpacks to more than 1 MB");
}

void TestEpub::refusesBadBooks()
{
    QFETCH(QByteArray, archive);
    QFETCH(qint64, maxUnpacked);
    QFETCH(QString, reason);

    const QString path = bookPath(QStringLiteral("bad.epub"));
    QVERIFY(writeFile(path, archive));
    // Only the cap changes; the other limits keep their defaults.
    sources::EbookLimits limits;
    limits.maxUnpackedBytes = maxUnpacked;
    QString error;
    // readEbook reports the whole message cannotReadFile builds from the path and the reason.
    QVERIFY(!sources::readEbook(path, &error, limits));
    QCOMPARE(error, platform::cannotReadFile(path, reason));

    // The same from memory, as a book from a pipe is read, and without a word on the side.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QString text;
    QString why;
    // The in-memory form gives the bare reason, without the path.
    QVERIFY(!sources::readEpub(archive, text, &why, limits));
    QCOMPARE(why, reason);
    // No name from the book makes a message box wider or taller than the screen.
    QVERIFY(why.size() < 160 && !why.contains(u'\n'));
}

void TestEpub::namesInArchiveStayInside()
{
    // A file beside the book that an address leaving the archive would reach on disk.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("books")));
    // A real file outside the archive, for a read that left it to find.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("secret.xhtml")), xhtml("<p>secret</p>")));
    const QByteArray package =
        packageXml({QStringLiteral("a"), QStringLiteral("../../secret.xhtml"),
                    QStringLiteral("application/xhtml+xml")},
                   {QStringLiteral("a")});
    const QString path = dir.filePath(QStringLiteral("books/escape.epub"));
    // The archive even holds a file named with "..", which is a name like any other.
    QVERIFY(writeZip(path, {{QStringLiteral("META-INF/container.xml"),
                             containerXml(QStringLiteral("OEBPS/content.opf"))},
                            {QStringLiteral("OEBPS/content.opf"), package},
                            {QStringLiteral("../secret.xhtml"), xhtml("<p>inside</p>")}}));
    QString error;
    // The href climbs above the archive's root, so it resolves to nothing and is reported missing;
    // neither the file on disk nor the entry named ../secret.xhtml is read.
    QVERIFY(!sources::readBookSource(path, &error));
    QCOMPARE(error, platform::cannotReadFile(
                        path, QStringLiteral("it is not a valid EPUB book: ../../secret.xhtml, "
                                             "in its reading order, is missing")));
    // Nothing was unpacked beside the book: both folders hold only what the test put there.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("books"), QStringLiteral("secret.xhtml")}));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("books")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("escape.epub")});
}

void TestEpub::findsEntriesByWholeName()
{
    // Names past 256 bytes, two of them alike in their first 300, and two files of one name.
    const QString stem = QStringLiteral("OEBPS/") + QString(300, u'n');
    const QString longName = stem + QStringLiteral(".xhtml");
    const QString longerName = stem + QStringLiteral("-2.xhtml");
    const QString twice = QStringLiteral("OEBPS/twice.xhtml");
    const QString xhtmlType = QStringLiteral("application/xhtml+xml");
    // The hrefs drop the leading OEBPS/ because the package sits in that folder.
    const QByteArray package =
        packageXml({QStringLiteral("a"), longName.mid(6), xhtmlType, QStringLiteral("b"),
                    longerName.mid(6), xhtmlType, QStringLiteral("c"), twice.mid(6), xhtmlType},
                   {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const QString path = bookPath(QStringLiteral("long-names.epub"));
    // The archive lists the longer name first and twice.xhtml twice, the first copy holding three.
    QVERIFY(writeZip(path, {{QStringLiteral("META-INF/container.xml"),
                             containerXml(QStringLiteral("OEBPS/content.opf"))},
                            {QStringLiteral("OEBPS/content.opf"), package},
                            {longerName, xhtml("<p>two</p>")},
                            {longName, xhtml("<p>one</p>")},
                            {twice, xhtml("<p>three</p>")},
                            {twice, xhtml("<p>not this</p>")}}));
    QString error;
    const std::optional<sources::SourceText> book = sources::readBookSource(path, &error);
    QVERIFY2(book, qPrintable(error));
    // Read in spine order; of the two entries with one name, the first is the one read.
    QCOMPARE(book->text, QStringLiteral("one\ntwo\nthree"));
}

// folder is the package's folder with its trailing slash; decode true takes href as a URL, false
// as a path taken as written. An empty name means no entry.
void TestEpub::resolveInArchive_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("decode");
    QTest::addColumn<QString>("name"); // empty for none

    const QString oebps = QStringLiteral("OEBPS/");
    QTest::newRow("relative to the folder") << oebps << QStringLiteral("text/c1.xhtml") << true
                                            << QStringLiteral("OEBPS/text/c1.xhtml");
    QTest::newRow("dot segments worked out")
        << QStringLiteral("OEBPS/content/") << QStringLiteral("../text/./sub/../c.xhtml") << true
        << QStringLiteral("OEBPS/text/c.xhtml");
    // A leading slash starts from the archive's root, and the double slash counts as one.
    QTest::newRow("from the root")
        << oebps << QStringLiteral("/text//c.xhtml") << true << QStringLiteral("text/c.xhtml");
    QTest::newRow("query and fragment left out, percent-decoded")
        << oebps << QStringLiteral("c%201.xhtml?v=2#top") << true
        << QStringLiteral("OEBPS/c 1.xhtml");
    // b:c.xhtml is not taken for a scheme, the colon coming after a slash.
    QTest::newRow("a colon after a slash is part of a name")
        << oebps << QStringLiteral("a/b:c.xhtml") << true << QStringLiteral("OEBPS/a/b:c.xhtml");
    // Without decoding, %20 and # stay part of the name.
    QTest::newRow("a path is taken as written")
        << QString() << QStringLiteral("a%20b#c.opf") << false << QStringLiteral("a%20b#c.opf");
    QTest::newRow("above the root")
        << oebps << QStringLiteral("../../secret.xhtml") << true << QString();
    // The dots are decoded before the dot segments are worked out, so these too climb above the
    // root.
    QTest::newRow("above the root in percent-encoded dots")
        << oebps << QStringLiteral("%2e%2e/%2E%2E/secret.xhtml") << true << QString();
    QTest::newRow("above the root, a path")
        << QString() << QStringLiteral("../content.opf") << false << QString();
    QTest::newRow("on the web") << oebps << QStringLiteral("http://example.org/c.xhtml") << true
                                << QString();
    QTest::newRow("another scheme")
        << oebps << QStringLiteral("mailto:someone") << true << QString();
    // ./ names the folder itself, not an entry.
    QTest::newRow("nothing") << QString() << QStringLiteral("./") << true << QString();
}

void TestEpub::resolveInArchive()
{
    QFETCH(QString, folder);
    QFETCH(QString, href);
    QFETCH(bool, decode);
    QFETCH(QString, name);

    const std::optional<QString> resolved = sources::epub::resolveInArchive(folder, href, decode);
    // An empty expected name stands for no result, so both the value and has_value are checked.
    QCOMPARE(resolved.value_or(QString()), name);
    QCOMPARE(resolved.has_value(), !name.isEmpty());
}

QTEST_GUILESS_MAIN(TestEpub)
#include "tst_epub.moc"
