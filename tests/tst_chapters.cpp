/*
 * Builds small EPUB archives and HTML pages in a temporary folder and checks the chapters read
 * from them. For each chapter, placesOf shows its title beside the line of text it lands on, and
 * inReadingOrder requires every offset to lie inside the text and never go below the one before.
 * bookOf makes one book whose rows differ only in navigation document and NCX, so each
 * epubChapters row tests one way a table of contents is chosen, resolved or dropped. Each book is
 * also read through readEpub from a file and from bytes, and must agree with readBookSource.
 * htmlHeadings does the same for pages, and ncxEntries checks the NCX parser on its own.
 */
#include "epubfixture.h"
#include "sources/ebooktext.h"
#include "sources/epubchapters.h"
#include "sources/epubpackage.h"
#include "sources/markup.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

using reading::ChapterMark;

namespace {

// Builds a QString from a char16_t literal, for expected titles with characters beyond ASCII.
QString text(const char16_t *units)
{
    return QString::fromUtf16(units);
}

// Each chapter as "title: the line its text begins", its offset moved over white space as the
// row builder moves it; a chapter pointing anywhere else shows what it points at.
QStringList placesOf(const QString &text, const QList<ChapterMark> &chapters)
{
    QStringList places;
    for (const ChapterMark &chapter : chapters) {
        qsizetype at = chapter.offset;
        while (at < text.size() && text[at].isSpace())
            ++at;
        // With no newline after the chapter's line, end is -1 and mid takes the text to its end.
        const qsizetype end = text.indexOf(u'\n', at);
        places << chapter.title + QStringLiteral(": ") + text.mid(at, end < 0 ? -1 : end - at);
    }
    return places;
}

// Equal offsets pass, as two chapters at one place need; an offset at the text's size fails.
bool inReadingOrder(const QString &text, const QList<ChapterMark> &chapters)
{
    for (qsizetype k = 0; k < chapters.size(); ++k) {
        if (chapters[k].offset < 0 || chapters[k].offset >= text.size() ||
            (k > 0 && chapters[k].offset < chapters[k - 1].offset))
            return false;
    }
    return true;
}

// Wraps nav elements in an XHTML document declaring the epub namespace, which their epub:type
// attributes use.
QByteArray navigation(const QByteArray &navs)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
           "xmlns:epub=\"http://www.idpf.org/2007/ops\">\n"
           "<head><title>Contents</title></head>\n<body>\n" +
           navs + "\n</body>\n</html>\n";
}

// A book of four documents in OEBPS/text/, a.xhtml, b.xhtml and "c d.xhtml" in the spine,
// notes.xhtml only in the manifest, aside.xhtml marked linear="no"; with the navigation
// document `nav` at OEBPS/nav.xhtml (none when empty) and the NCX `ncx` at OEBPS/toc.ncx
// (none when empty). `navInSpine` lists the navigation document first in the spine.
QList<ZipEntry> bookOf(const QByteArray &nav, const QByteArray &ncx, bool navInSpine = false)
{
    // Three strings per item: id, href and media type; more attributes follow the media type after
    // a space, as for the navigation document below.
    QStringList manifest = {QStringLiteral("a"),
                            QStringLiteral("text/a.xhtml"),
                            QStringLiteral("application/xhtml+xml"),
                            QStringLiteral("b"),
                            QStringLiteral("text/b.xhtml"),
                            QStringLiteral("application/xhtml+xml"),
                            QStringLiteral("cd"),
                            QStringLiteral("text/c%20d.xhtml"),
                            QStringLiteral("application/xhtml+xml"),
                            QStringLiteral("notes"),
                            QStringLiteral("text/notes.xhtml"),
                            QStringLiteral("application/xhtml+xml"),
                            QStringLiteral("aside"),
                            QStringLiteral("text/aside.xhtml"),
                            QStringLiteral("application/xhtml+xml")};
    // aside stays in the spine but marked non-linear, and notes is never in it; rows expect
    // neither to give a chapter.
    QStringList spine = {QStringLiteral("a"), QStringLiteral("aside linear=no"),
                         QStringLiteral("b"), QStringLiteral("cd")};
    if (!nav.isEmpty()) {
        manifest << QStringLiteral("nav") << QStringLiteral("nav.xhtml")
                 << QStringLiteral("application/xhtml+xml properties=nav");
        // Put before a, so any text read from it would come ahead of everything else.
        if (navInSpine)
            spine.prepend(QStringLiteral("nav"));
    }
    if (!ncx.isEmpty())
        manifest << QStringLiteral("ncx") << QStringLiteral("toc.ncx")
                 << QStringLiteral("application/x-dtbncx+xml");
    // The href "text/c%20d.xhtml" is percent-encoded while the archive entry holds a real space,
    // so the rows finding Café and Quoted need addresses decoded; the h4 in a.xhtml and the empty
    // h3 in b.xhtml give no heading chapter.
    QList<ZipEntry> entries = {
        {QStringLiteral("mimetype"), "application/epub+zip", true},
        {QStringLiteral("META-INF/container.xml"),
         containerXml(QStringLiteral("OEBPS/content.opf"))},
        {QStringLiteral("OEBPS/content.opf"),
         packageXml(manifest, spine, ncx.isEmpty() ? QString() : QStringLiteral("ncx"))},
        {QStringLiteral("OEBPS/text/a.xhtml"),
         xhtml("<h1>Part One</h1>\n<p>Opening words.</p>\n"
               "<section id=\"s2\"><h2>The <em>Second</em></h2><p>Middle &amp; more.</p>"
               "</section>\n<p><a id=\"x\"/>Anchored text, <a href=\"#s2\">back</a>.</p>\n"
               "<h4>Small</h4><p>Small print.</p>")},
        {QStringLiteral("OEBPS/text/aside.xhtml"), xhtml("<h1>Aside</h1><p>Left out.</p>")},
        {QStringLiteral("OEBPS/text/notes.xhtml"), xhtml("<h1>Notes</h1><p>Not read.</p>")},
        {QStringLiteral("OEBPS/text/b.xhtml"),
         xhtml("<p>Bee starts.</p>\n<p>Then <a name=\"old\">a named</a> place.</p>\n"
               "<h3></h3><p>After an empty heading.</p>")},
        // Its text needs UTF-16 from the middle of it on: the places are those of the text
        // read again.
        {QStringLiteral("OEBPS/text/c d.xhtml"),
         xhtml("<h2 id=\"cafe\">Caf&eacute;</h2><p>Latin-1 so far.</p>\n"
               "<h3 id=\"q\">Quoted</h3><p>&ldquo;Wide&rdquo; from here.</p>")}};
    // The navigation document and NCX are added only when given, matching the manifest items
    // above.
    if (!nav.isEmpty())
        entries.append({QStringLiteral("OEBPS/nav.xhtml"), navigation(nav)});
    if (!ncx.isEmpty())
        entries.append({QStringLiteral("OEBPS/toc.ncx"), ncx});
    return entries;
}

// Wraps navPoints in an NCX whose page list points at b.xhtml, which rows expect never to become a
// chapter.
QByteArray ncxOf(const QByteArray &points)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n"
           "<head/><docTitle><text>Book</text></docTitle>\n<navMap>" +
           points +
           "</navMap>\n<pageList><pageTarget type=\"normal\"><navLabel><text>1</text>"
           "</navLabel><content src=\"text/b.xhtml\"/></pageTarget></pageList>\n</ncx>\n";
}

} // namespace

// The chapters a book's markup names: an EPUB's table of contents (navigation document, NCX)
// or headings, an HTML page's headings; where each begins in the text, and when it is told.
class TestChapters : public QObject
{
    Q_OBJECT

private slots:
    void epubChapters_data();
    void epubChapters();
    void chaptersBeforeTheirText();
    void htmlHeadings_data();
    void htmlHeadings();
    void ncxEntries();

private:
    // Books written while building rows in epubChapters_data live in m_dir, which belongs to the
    // test object, so they still exist when epubChapters reads them.
    QString bookPath(const QString &name) { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestChapters::epubChapters_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");

    // A book that cannot be written stops the whole run through qFatal.
    const auto book = [this](const char *name, const QList<ZipEntry> &entries) {
        const QString path = bookPath(QString::fromLatin1(name));
        if (!writeZip(path, entries))
            qFatal("cannot write %s", name);
        return path;
    };
    // Headings give h1 and h2 of a.xhtml and h2 and h3 of "c d.xhtml"; b.xhtml gives none.
    const QStringList headings = {
        QStringLiteral("Part One: Part One"), QStringLiteral("The Second: The Second"),
        QStringLiteral("Caf\u00E9: Caf\u00E9"), QStringLiteral("Quoted: Quoted")};

    // Out of order, nested, with an entry to a document not read, one the spine keeps out,
    // an id no document holds, and two entries to one place; landmarks before the contents.
    const QByteArray toc =
        "<nav epub:type=\"landmarks\"><ol><li><a href=\"text/b.xhtml\">Landmark</a></li></ol>"
        "</nav>\n<nav epub:type=\"toc\" id=\"toc\"><h1>Contents</h1><ol>\n"
        "<li><a href=\"text/a.xhtml\">  Part\n <em>One</em> </a><ol>"
        "  <li><a href=\"text/a.xhtml#s2\">The Second</a></li>"
        "  <li><a href=\"text/a.xhtml#x\">Anchor</a></li>"
        "  <li><a href=\"./text/a.xhtml#x\">Anchor &amp; again</a></li></ol></li>\n"
        "<li><a href=\"text/b.xhtml#old\">Old</a></li>\n"
        "<li><a href=\"text/b.xhtml\">Bee</a></li>\n"
        "<li><span>Apart</span><ol><li><a href=\"text/notes.xhtml\">Notes</a></li>"
        "<li><a href=\"text/aside.xhtml\">Aside</a></li>"
        "<li><a href=\"text/b.xhtml#nowhere\">Nowhere</a></li>"
        "<li><a href=\"text/b.xhtml\"><img src=\"x.png\" alt=\"\"/></a></li>"
        "<li><a href=\"#toc\">Contents</a></li></ol></li>\n"
        "<li><a href=\"text/c%20d.xhtml#caf%65\">Caf&#233;</a></li>"
        "<li><a href=\"text/c%20d.xhtml#q\">Quoted</a></li>\n"
        "</ol></nav>\n<nav epub:type=\"page-list\"><ol><li><a href=\"text/b.xhtml\">1</a></li>"
        "</ol></nav>";
    // Entries come out in reading order, not listed order: Old is listed before Bee but lies after
    // b.xhtml's start. Part One's title collapses white space and drops its em; the two links to
    // #x stay as two chapters at one place; Notes, Aside, Nowhere, the image-only link and #toc
    // give none; "caf%65" matches the id cafe.
    const QStringList fromToc = {
        QStringLiteral("Part One: Part One"),
        QStringLiteral("The Second: The Second"),
        QStringLiteral("Anchor: Anchored text, back."),
        QStringLiteral("Anchor & again: Anchored text, back."),
        QStringLiteral("Bee: Bee starts."),
        QStringLiteral("Old: a named place."),
        QStringLiteral("Caf\u00E9: Caf\u00E9"),
        QStringLiteral("Quoted: Quoted"),
    };
    QTest::newRow("navigation document") << book("toc.epub", bookOf(toc, {})) << fromToc;
    // Listing the navigation document in the spine gives the same places: its own text gives no
    // chapter.
    QTest::newRow("navigation document in the spine, left out")
        << book("tocinspine.epub", bookOf(toc, {}, true)) << fromToc;

    // With no nav typed toc, the first nav is used and the second's Other is not; Two comes before
    // Bee because a precedes b in the spine.
    QTest::newRow("first nav when none is marked as contents")
        << book("untyped.epub",
                bookOf("<nav><ul><li><a href=\"text/b.xhtml\">Bee</a></li>"
                       "<li><a href=\"text/a.xhtml#s2\">Two</a></li></ul></nav>"
                       "<nav><ul><li><a href=\"text/a.xhtml\">Other</a></li></ul></nav>",
                       {}))
        << QStringList{QStringLiteral("Two: The Second"), QStringLiteral("Bee: Bee starts.")};

    const QByteArray points =
        "<navPoint id=\"p1\" playOrder=\"1\"><navLabel><text>Part One</text></navLabel>"
        "<content src=\"text/a.xhtml\"/>"
        "  <navPoint id=\"p2\" playOrder=\"2\"><navLabel><text> The\n Second </text>"
        "</navLabel><content src=\"text/a.xhtml#s2\"/></navPoint></navPoint>"
        "<navPoint id=\"p3\" playOrder=\"3\"><navLabel><text>Notes</text></navLabel>"
        "<content src=\"text/notes.xhtml\"/></navPoint>"
        "<navPoint id=\"p4\" playOrder=\"4\"><navLabel><text>Old</text></navLabel>"
        "<content src=\"text/b.xhtml#old\"/></navPoint>";
    // Notes points outside the spine and gives none; The Second's label has its white space
    // collapsed.
    const QStringList fromNcx = {QStringLiteral("Part One: Part One"),
                                 QStringLiteral("The Second: The Second"),
                                 QStringLiteral("Old: a named place.")};
    QTest::newRow("NCX") << book("ncx.epub", bookOf({}, ncxOf(points))) << fromNcx;
    // An empty toc nav counts as none, and the NCX is used instead.
    QTest::newRow("NCX when the navigation document lists nothing")
        << book("emptynav.epub", bookOf("<nav epub:type=\"toc\"><ol></ol></nav>", ncxOf(points)))
        << fromNcx;
    // A nav with entries wins over the NCX, even with only one.
    QTest::newRow("navigation document before the NCX")
        << book("both.epub",
                bookOf("<nav epub:type=\"toc\"><ol><li><a href=\"text/b.xhtml\">Bee</a></li>"
                       "</ol></nav>",
                       ncxOf(points)))
        << QStringList{QStringLiteral("Bee: Bee starts.")};

    // A table of contents whose links (nearly) all name no file of the book gives way to the
    // next, then to the headings; one written as if the documents were elsewhere finds them
    // by their files' names, as the Ubuntu packaging guide's needs.
    const QByteArray broken = "<nav epub:type=\"toc\"><ol><li><a href=\"text/b.xhtml\">Bee</a>"
                              "</li><li><a href=\"gone/x.xhtml\">Gone</a></li>"
                              "<li><a href=\"text/none.xhtml#s2\">None</a></li></ol></nav>";
    // Only Bee of the three links names a file of the book, which is not enough to keep the nav.
    QTest::newRow("NCX when the navigation document's links name no file")
        << book("brokennav.epub", bookOf(broken, ncxOf(points))) << fromNcx;
    // lost.xhtml is no file of the book, so the NCX fails too.
    QTest::newRow("headings when no table of contents names the book's files")
        << book("brokenboth.epub",
                bookOf(broken, ncxOf("<navPoint><navLabel><text>Lost</text></navLabel>"
                                     "<content src=\"lost.xhtml\"/></navPoint>")))
        << headings;
    // No href carries text/, and one climbs above the nav's folder, yet each is matched to its
    // document by file name.
    QTest::newRow("addresses written for another folder, found by the files' names")
        << book("elsewhere.epub",
                bookOf("<nav epub:type=\"toc\"><ol><li><a href=\"a.xhtml#s2\">Two</a></li>"
                       "<li><a href=\"../b.xhtml\">Bee</a></li>"
                       "<li><a href=\"c%20d.xhtml#q\">Quoted</a></li></ol></nav>",
                       {}))
        << QStringList{QStringLiteral("Two: The Second"), QStringLiteral("Bee: Bee starts."),
                       QStringLiteral("Quoted: Quoted")};

    // A contents page in the spine is left out; the chapter that names it begins where the
    // text goes on, and its own heading is none.
    QList<ZipEntry> contentsFirst =
        bookOf("<nav epub:type=\"toc\"><ol><li><a href=\"text/a.xhtml\">The Book</a></li>"
               "<li><a href=\"text/b.xhtml\">Bee</a></li></ol></nav>",
               {});
    // Only a.xhtml's bytes are replaced after bookOf, so the rest of the book stays as in the
    // other rows.
    for (ZipEntry &entry : contentsFirst) {
        if (entry.name.endsWith(u"/a.xhtml"))
            entry.bytes = xhtml("<h1>Contents</h1><ol><li><a href=\"b.xhtml\">Bee</a></li>"
                                "<li><a href=\"c%20d.xhtml#q\">Quoted</a></li></ol>");
    }
    QTest::newRow("a contents page's own chapter where the text goes on")
        << book("contentsfirst.epub", contentsFirst)
        << QStringList{QStringLiteral("The Book: Bee starts."), QStringLiteral("Bee: Bee starts.")};

    QTest::newRow("headings without a table of contents")
        << book("headings.epub", bookOf({}, {})) << headings;
    // Notes is outside the spine and the other link leaves the book, so no entry lands in text
    // that is read.
    QTest::newRow("headings when no entry points to a document read")
        << book("outside.epub",
                bookOf("<nav epub:type=\"toc\"><ol><li><a href=\"text/notes.xhtml\">Notes</a>"
                       "</li><li><a href=\"http://example.com/a.xhtml\">Away</a></li></ol></nav>",
                       {}))
        << headings;
}

void TestChapters::epubChapters()
{
    QFETCH(QString, path);
    QFETCH(QStringList, expected);

    QString error;
    const std::optional<sources::SourceText> book = sources::readBookSource(path, &error);
    QVERIFY2(book, qPrintable(error));
    QCOMPARE(placesOf(book->text, book->chapters), expected);
    QVERIFY(inReadingOrder(book->text, book->chapters));
    // EPUB text ends its paragraphs with line breaks.
    QCOMPARE(book->breaks, reading::ParagraphBreak::LineBreak);

    // Kept one byte a character for as long as it can be, and from a pipe's bytes in memory:
    // the same places.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray latin1;
    QString wide;
    QList<ChapterMark> chapters;
    // Read from the file into a Latin-1 part and a wide part, with chapters filled through the
    // last argument; joined, the parts must give the same text.
    QVERIFY(sources::readEpub(file, latin1, wide, nullptr, {}, {}, {}, &chapters));
    QCOMPARE(QString::fromLatin1(latin1) + wide, book->text);
    QCOMPARE(chapters, book->chapters);
    chapters.clear();
    QString text;
    // The overload taking the archive's bytes must give the same chapters.
    QVERIFY(sources::readEpub(readFile(path), text, nullptr, {}, {}, &chapters));
    QCOMPARE(chapters, book->chapters);
}

void TestChapters::chaptersBeforeTheirText()
{
    // Each chapter is known before the piece that holds its text is handed on, in either form
    // of the text: the row builder places it as it lays the piece out.
    const QString path = bookPath(QStringLiteral("early.epub"));
    QVERIFY(writeZip(path, bookOf({}, {})));
    const std::optional<sources::SourceText> book = sources::readBookSource(path);
    QVERIFY(book);
    QCOMPARE(book->chapters.size(), 4);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray latin1;
    QString wide;
    QList<ChapterMark> chapters;
    qint64 handed = 0;
    // After each piece, the running total of text handed on and how many chapters were known by
    // then.
    QList<std::pair<qint64, qsizetype>> known; // the text handed on, and the chapters known
    const auto take = [&](auto &piece) {
        handed += piece.size();
        piece.clear();
        known.append({handed, chapters.size()});
    };
    QVERIFY(sources::readEpub(
        file, latin1, wide, nullptr, {}, [&](QByteArray &piece) { take(piece); },
        [&](QString &piece) { take(piece); }, &chapters));
    QCOMPARE(chapters, book->chapters);
    // Every character must pass through the two callbacks, so pieces and totals cover the whole
    // text.
    QCOMPARE(handed, book->text.size());
    // The holding piece is the first whose running total passes the chapter's offset: with pieces
    // ending at 40 and 90, a chapter at 55 is held by the second, and more than k chapters must
    // have been known when it was handed on.
    for (qsizetype k = 0; k < chapters.size(); ++k) {
        const auto holding = std::find_if(known.cbegin(), known.cend(), [&](const auto &when) {
            return when.first > chapters[k].offset;
        });
        QVERIFY(holding != known.cend());
        QVERIFY2(holding->second > k, qPrintable(chapters[k].title));
    }
}

void TestChapters::htmlHeadings_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QStringList>("expected");

    // Only h1 to h3 give chapters; the title in head gives none.
    QTest::newRow("h1 to h3, not h4")
        << QByteArray("<html><head><title>Page</title></head><body>\n"
                      "<h1>Title</h1><p>Words.</p><h2>Two</h2><p>More.</p>"
                      "<h3>Three</h3><h4>Four</h4><p>Most.</p></body></html>")
        << QStringList{QStringLiteral("Title: Title"), QStringLiteral("Two: Two"),
                       QStringLiteral("Three: Three")};
    // br breaks the line: the title runs on to café, but the text line where the chapter lands
    // ends at "The Long".
    QTest::newRow("titles collapsed, entities decoded, markup left out")
        << QByteArray("<p>Before.</p><H2 class=\"c\">  The <i>Long</i><br/>\n  Way &amp;\n"
                      "caf&eacute; </H2><p>After.</p>")
        << QStringList{text(u"The Long Way & caf\u00E9: The Long")};
    // Headings with no text, or only an image, give no chapter.
    QTest::newRow("empty headings are none")
        << QByteArray("<h1></h1><h2> <img src=\"a.png\"/> </h2><p>Text.</p><h3>Last</h3>"
                      "<p>End.</p>")
        << QStringList{QStringLiteral("Last: Last")};
    QTest::newRow("hidden heading is none")
        << QByteArray("<template><h1>Hidden</h1></template><p>Shown.</p>") << QStringList();
    // The outer title takes in the inner heading's words; the inner chapter follows it, and the
    // outer's line ends at "Outer" where the h2 begins.
    QTest::newRow("a heading inside another comes after it")
        << QByteArray("<h1>Outer <h2>Inner</h2> rest</h1><p>Text.</p>")
        << QStringList{QStringLiteral("Outer Inner rest: Outer"), QStringLiteral("Inner: Inner")};
    // The headerlink link and the # link drop out of both title and text line, and headings inside
    // role="navigation" or a nav element give no chapter.
    QTest::newRow("no permalink marks, nor headings of the page's navigation")
        << QByteArray("<div class=\"sphinxsidebar\" role=\"navigation\"><h3>Table of Contents"
                      "</h3><ul><li><a href=\"#a\">A</a></li></ul></div><h1>Title<a "
                      "class=\"headerlink\" href=\"#t\">\xC2\xB6</a></h1><p>Words.</p><nav><h2>"
                      "Navigation</h2></nav><h2>Next <a href=\"#n\">#</a></h2><p>More.</p>")
        << QStringList{QStringLiteral("Title: Title"), QStringLiteral("Next: Next")};
    // An h1 never closed gives none, while the closed h2 before it stays.
    QTest::newRow("a heading left open to the end is none")
        << QByteArray("<p>Text.</p><h2>Two</h2><h1>Open to the end<p>More.")
        << QStringList{QStringLiteral("Two: Two")};
}

void TestChapters::htmlHeadings()
{
    QFETCH(QByteArray, html);
    QFETCH(QStringList, expected);

    QList<ChapterMark> chapters;
    // The text read while filling chapters must equal the text read without asking for them, as
    // checked below.
    const std::optional<QString> text = sources::htmlText(html, nullptr, {}, &chapters);
    QVERIFY(text);
    QCOMPARE(placesOf(*text, chapters), expected);
    QVERIFY(inReadingOrder(*text, chapters));
    QCOMPARE(sources::htmlText(html), text);

    // A page opened as a book.
    const QString path = bookPath(QStringLiteral("page.html"));
    QVERIFY(writeFile(path, html));
    const std::optional<sources::SourceText> book = sources::readBookSource(path);
    QVERIFY(book);
    QCOMPARE(book->text, *text);
    QCOMPARE(book->chapters, chapters);
    // Opened as a book, the page gives the same text and chapters.
    QCOMPARE(book->breaks, reading::ParagraphBreak::LineBreak);
}

void TestChapters::ncxEntries()
{
    // Nested entries in document order, each with its own label and address; a page list is
    // no chapter, nor an entry without a label or an address; a damaged file keeps what came
    // before the damage.
    const QByteArray ncx =
        ncxOf("<navPoint><navLabel><text>One</text></navLabel><content src=\"a.xhtml\"/>"
              "<navPoint><navLabel><text>One &amp; a half</text></navLabel>"
              "<content src=\"a.xhtml#h\"/></navPoint></navPoint>"
              "<navPoint><content src=\"b.xhtml\"/></navPoint>"
              "<navPoint><navLabel><text>No address</text></navLabel></navPoint>"
              "<navPoint><navLabel><text>Two</text></navLabel><content src=\"b.xhtml\"/>"
              "</navPoint>");
    QStringList entries;
    for (const sources::markup::Outline::Entry &entry : sources::epub::ncxEntries(ncx))
        entries << entry.title + u'>' + entry.href;
    QCOMPARE(entries,
             (QStringList{QStringLiteral("One>a.xhtml"), QStringLiteral("One & a half>a.xhtml#h"),
                          QStringLiteral("Two>b.xhtml")}));

    entries.clear();
    // The text is cut before the navPoint without a label and ends in an undefined entity; One and
    // its nested entry, read before the cut, must still come back.
    const QByteArray damaged = ncx.first(ncx.indexOf("<navPoint><content")) + "<navPoint &bad;";
    for (const sources::markup::Outline::Entry &entry : sources::epub::ncxEntries(damaged))
        entries << entry.title;
    QCOMPARE(entries, (QStringList{QStringLiteral("One"), QStringLiteral("One & a half")}));
}

QTEST_GUILESS_MAIN(TestChapters)
#include "tst_chapters.moc"
