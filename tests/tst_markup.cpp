/*
 * Checks how the sources library turns HTML bytes into plain text. Blocks become lines and white
 * space collapses. Entities and numeric references are read. Hidden elements, note references,
 * permalinks and navigation are dropped. Superscripts and subscripts get ^ and _, and ordered
 * lists get their numbers. Each htmlText row is also written as the one document of a small EPUB
 * in a temporary folder and read through readEpub, whose two outputs joined must give the same
 * text. Further data-driven tests cover encodings, the nesting limit, the entity table, element
 * kinds and finding an id or anchor name among a tag's attributes.
 */
#include "epubfixture.h"
#include "sources/epubpackage.h"
#include "sources/htmlattributes.h"
#include "sources/htmlelements.h"
#include "sources/htmlentities.h"
#include "sources/markup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(sources::HtmlElement)

namespace {

// Builds a QString from a UTF-16 literal ending in a zero unit, so that expected text can use
// escapes, including characters past the BMP as surrogate pairs.
QString text(const char16_t *units)
{
    return QString::fromUtf16(units);
}

} // namespace

// The text of HTML pages and of a book's documents: tags, entities, tag soup, encodings and
// how deep the elements nest.
class TestMarkup : public QObject
{
    Q_OBJECT

private slots:
    void htmlText_data();
    void htmlText();
    void htmlEncodings_data();
    void htmlEncodings();
    void nestingDepth_data();
    void nestingDepth();
    void htmlEntity_data();
    void htmlEntity();
    void htmlElementKind_data();
    void htmlElementKind();
    void placeName_data();
    void placeName();

private:
    // A path in the temporary folder, which QTemporaryDir removes along with the test object.
    QString bookPath(const QString &name) { return m_dir.filePath(name); }

    // One folder for all rows; htmlText writes one.epub over again for each row.
    QTemporaryDir m_dir;
};

void TestMarkup::htmlText_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("expected");

    // Well-formed XHTML.
    QTest::newRow("headings and paragraphs are lines, white space collapsed")
        << QByteArray("<html><body><h1>The  Title</h1>\n<p>\n  One\ttwo\r\n three  </p>"
                      "<p>Four</p></body></html>")
        << QStringLiteral("The Title\nOne two three\nFour");
    // Inline elements add no break, and a tag between two letters adds no space, so 'bo' and 'ld'
    // join.
    QTest::newRow("inline elements run on with their words")
        << QByteArray("<p>bo<b>ld</b> <i>it</i>alic <a href=\"x\">link</a>.</p>")
        << QStringLiteral("bold italic link.");
    QTest::newRow("XML entities") << QByteArray(
                                         "<p>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</p>")
                                  << QStringLiteral("<a> & \"b\" 'c'");
    QTest::newRow("HTML named entities")
        << QByteArray("<p>a&nbsp;b &mdash; don&rsquo;t&hellip; &eacute;t&eacute; &euro;5 "
                      "&Omega;</p>")
        << text(u"a\u00A0b \u2014 don\u2019t\u2026 \u00E9t\u00E9 \u20AC5 \u03A9");
    // Code points 128 to 159 are read through Windows-1252, so &#151; gives U+2014; zero, a lone
    // surrogate and a number past U+10FFFF each give U+FFFD.
    QTest::newRow("numeric references, Windows-1252 numbers as HTML reads them")
        << QByteArray("<p>&#233;&#xE9;&#X263a; &#151; &#128512; &#0; &#xD800; &#99999999;</p>")
        << text(u"\u00E9\u00E9\u263A \u2014 \U0001F600 \uFFFD \uFFFD \uFFFD");
    // An unknown name, &amp without its semicolon, &# with no digits and a lone & are kept as
    // typed.
    QTest::newRow("what is no entity stays as written")
        << QByteArray("<p>&bogus; AT&T &amp &#; & alone</p>")
        << QStringLiteral("&bogus; AT&T &amp &#; & alone");
    // Script text is skipped up to its real end tag: the '</p>' inside the script's strings ends
    // nothing, and 'a < b' is no tag.
    QTest::newRow("script, style, head and title skipped")
        << QByteArray("<html><head><title>Not this</title><style>p { color: red }</style>"
                      "<script>var s = '<p>nor this</p>';</script></head>"
                      "<body><p>a<script type=\"text/javascript\">if (a < b && c) "
                      "document.write('</p>');</script>b</p><template><p>hidden</p></template>"
                      "</body></html>")
        << QStringLiteral("ab");
    // Nested divs give one line each, with no empty line between them.
    QTest::newRow("line breaks, lists, quotations and rules")
        << QByteArray("<p>one<br/>two<br />three</p><ul><li>four</li><li>five</li></ul>"
                      "<blockquote>six</blockquote><hr/>seven<div>eight<div>nine</div></div>")
        << QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine");
    QTest::newRow("a table: a row a line, cells apart")
        << QByteArray("<table><tr><th>Name</th><th>Age</th></tr>"
                      "<tr><td>Ann</td><td>42</td></tr></table>")
        << QStringLiteral("Name Age\nAnn 42");
    // The '<p>' and '>' inside the DOCTYPE's brackets are not markup; CDATA is taken as text with
    // its spaces, '<c>' and '&'.
    QTest::newRow("comments, CDATA, declarations and processing instructions")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE html [ <!ENTITY x \"<p>\"> ]>"
                      "<p>a<!-- <p>not</p> -->b<![CDATA[ <c> & d ]]>e<?php echo 1 ?>f</p>")
        << QStringLiteral("ab <c> & d ef");
    // In pre each non-empty line becomes a line: the newline after the start tag and the empty
    // line go, and runs of spaces and leading spaces still collapse, as 'line  one' and '  line
    // two' show.
    QTest::newRow("preformatted text keeps its lines")
        << QByteArray("<p>before</p><pre>\nline  one\n  line two\r\n\nline three</pre>after")
        << QStringLiteral("before\nline one\nline two\nline three\nafter");
    // The prefix is ignored, so x:script is hidden just as script is.
    QTest::newRow("namespaced elements by their local name")
        << QByteArray("<x:html xmlns:x=\"http://www.w3.org/1999/xhtml\"><x:p>one</x:p>"
                      "<x:p>two</x:p><x:script>three</x:script></x:html>")
        << QStringLiteral("one\ntwo");
    // Leading and trailing breaks, spaces and an empty paragraph give nothing.
    QTest::newRow("nothing before the first word or after the last")
        << QByteArray("\n  <body>\n\n<p>  </p><p> word </p>\n<br/><br/>  </body>  \n")
        << QStringLiteral("word");
    // The eight units after "xx" go at once, the last a space before a tag: what follows the
    // tag begins with a space too, and the two are one.
    QTest::newRow("space, tag, space")
        << QByteArray("<p>xx abcdef <b> y</b> and xx abcdef <![CDATA[ z]]></p>")
        << QStringLiteral("xx abcdef y and xx abcdef z");
    // A form feed after 'p' ends the name, so the tag is still p, with class=x.
    QTest::newRow("form feed is white space, in text and in tags")
        << QByteArray("<p\fclass=x>one\ftwo three four five six seven\f\feight</p>\f<p>nine</p>")
        << QStringLiteral("one two three four five six seven eight\nnine");
    // After </pre>, the line break between c and d collapses to a space again.
    QTest::newRow("text after a preformatted block is no longer preformatted")
        << QByteArray("<pre>a\nb</pre>c\nd\n<p>e\nf</p>") << QStringLiteral("a\nb\nc d\ne f");
    // Empty input still gives a value, the empty string, as the QVERIFY2 in htmlText requires.
    QTest::newRow("empty") << QByteArray() << QString();
    // The length is passed so that the NUL and the bytes after it stay in the array.
    QTest::newRow("NUL becomes the replacement character")
        << QByteArray("<p>a\0b</p>", 10) << text(u"a\uFFFDb");

    // Tag soup, as old pages and hand-made files have it.
    QTest::newRow("paragraphs and list items left open")
        << QByteArray("<P>one<P>two<ul><li>three<li>four</ul>five")
        << QStringLiteral("one\ntwo\nthree\nfour\nfive");
    // Unquoted and bare attributes and capital names are read; BR gives a line with or without
    // attributes.
    QTest::newRow("br without a slash, unquoted and bare attributes, capitals")
        << QByteArray("<DIV CLASS=intro hidden>one<BR>two<Br clear=all>three</DIV>")
        << QStringLiteral("one\ntwo\nthree");
    QTest::newRow("'>' inside a quoted attribute")
        << QByteArray("<p title=\"a > b\" alt='c > d'>text</p>") << QStringLiteral("text");
    QTest::newRow("a '<' that begins no tag is text")
        << QByteArray("<p>a < b and c <= d, 3<4</p>") << QStringLiteral("a < b and c <= d, 3<4");
    QTest::newRow("head left open")
        << QByteArray("<html><head><title>Title</title><meta charset=utf-8>"
                      "<body><p>text</p>")
        << QStringLiteral("text");
    // An end tag of a block with no start still ends the line, while an unmatched </b> joins 'two'
    // and 'three' with nothing between.
    QTest::newRow("end tags without their start")
        << QByteArray("one</p>two</b>three</div>four") << QStringLiteral("one\ntwothree\nfour");
    // With 200 spans open, an unmatched </p> still ends the line and </em> adds nothing; </div>
    // then closes the div over all the spans.
    QTest::newRow("end tags with many elements open, some theirs")
        << QByteArray("<div>" + QByteArray("<span>").repeated(200) + "a</p>b</em>c</div>d<p>e")
        << QStringLiteral("a\nbc\nd\ne");
    // 900 inline elements left open are closed by </div>; then the div inside the p ends the p, so
    // 'c' comes on its own line.
    QTest::newRow("inline elements left open by the hundred, closed by their block's end")
        << "<div>" + QByteArray("<font size=2><b><a name=\"x\">word ").repeated(300) +
               "</div>after<p>a<div>b</div>c</p>"
        << QStringList(300, QStringLiteral("word")).join(u' ') + QStringLiteral("\nafter\na\nb\nc");
    QTest::newRow("unclosed table cells and rows")
        << QByteArray("<table><tr><td>a<td>b<tr><td>c<td>d</table>after")
        << QStringLiteral("a b\nc d\nafter");
    // An unclosed script hides everything after it, to the end of the input.
    QTest::newRow("script left open hides the rest")
        << QByteArray("<p>shown</p><script>hidden <p>more</p>") << QStringLiteral("shown");
    // A script written as self-closed ends there, so 'b' is still shown.
    QTest::newRow("self-closed script hides nothing after it")
        << QByteArray("<p>a<script src=\"x.js\"/>b</p><p>c</p>") << QStringLiteral("ab\nc");
    // '</scripts>' and '</script-x>' do not end the script: the name must stop right after
    // 'script'.
    QTest::newRow("a longer name is no end of the script")
        << QByteArray("<script>x</scripts><p>y</p></script-x></script><p>z</p>")
        << QStringLiteral("z");
    // The end tag matches in any case and with white space before '>'.
    QTest::newRow("script end tag in capitals")
        << QByteArray("<p>a</p><SCRIPT>x</SCRIPT ><p>b</p>") << QStringLiteral("a\nb");
    // A tag or comment cut off by the end of the input is dropped, and the text before it is kept.
    QTest::newRow("tag cut off by the end")
        << QByteArray("<p>text</p><p class=\"x") << QStringLiteral("text");
    QTest::newRow("comment left open")
        << QByteArray("<p>text</p><!-- and the rest") << QStringLiteral("text");

    // Note references left out, the notes read where they stand with their numbers.
    QTest::newRow("note references marked by epub:type or role")
        << QByteArray("<p>values<a href=\"#fn1\" epub:type=\"noteref\">7</a>, more"
                      "<a href=\"n.xhtml#fn2\" role=\"doc-noteref\"><sup>[2]</sup></a> and "
                      "most<span EPUB:TYPE=\"glossary noteref\">3</span>.</p>")
        << QStringLiteral("values, more and most.");
    // Class names listed among others, or unquoted, still mark the reference, and the number 4.18
    // just before a removed mark is left whole.
    QTest::newRow("note references classed by docutils, pandoc and Project Gutenberg")
        << QByteArray("<p>kernel &gt;= 4.18<a class=\"footnote-reference brackets\" "
                      "href=\"#id3\">1</a>, one<a href=\"#fn1\" class=\"footnote-ref\">2</a> "
                      "two<a class=fnanchor href=\"#Footnote_3\">[3]</a>.</p>")
        << QStringLiteral("kernel >= 4.18, one two.");
    // The same class on a link with an absolute URL is not taken as a note, so its '4' stays.
    QTest::newRow("a class on a link out of the book marks no note")
        << QByteArray("<p>see <a class=\"footnote-ref\" href=\"https://example.org/\">4</a></p>")
        << QStringLiteral("see 4");
    // An in-book link in a superscript, or a superscript in an in-book link, is dropped whole,
    // even with brackets inside the superscript or two links and their comma.
    QTest::newRow("a link within the book in a superscript is a note's mark")
        << QByteArray("<p>values<sup><a href=\"#n7\">7</a></sup>, word<a href=\"notes.xhtml#n9\">"
                      "<sup>9</sup></a> and DocBook's<sup>[<a href=\"#ftn.x\" class=\"footnote\">"
                      "2</a>]</sup>, two<sup><a href=\"#a\">1</a>, <a href=\"#b\">2</a></sup>.</p>")
        << QStringLiteral("values, word and DocBook's, two.");
    // A link out of the book keeps its superscript, shown with ^.
    QTest::newRow("a superscript link out of the book is a superscript")
        << QByteArray("<p>E = mc<sup><a href=\"http://example.org/\">2</a></sup></p>")
        << QStringLiteral("E = mc^2");
    // At the start of its line a note's mark is kept, with its brackets and the space after it; a
    // bracketed mark in a span before a paragraph stays as a line of its own.
    QTest::newRow("a note's own number at the start of its line stays")
        << QByteArray("<div class=\"footnote\"><p><sup>[<a id=\"ftn.x\" href=\"#x\">2</a>] "
                      "</sup>A note.</p><p><a href=\"#r3\"><sup>3</sup></a> Another.</p></div>"
                      "<aside role=\"note\"><span>[<a role=\"doc-backlink\" href=\"#id2\">1"
                      "</a>]</span><p>Sphinx's.</p></aside>")
        << QStringLiteral("[2] A note.\n3 Another.\n[1]\nSphinx's.");
    // A link whose only text is the arrow, with or without spaces around it, is dropped; an arrow
    // in plain text or in a link with other words stays, and the items are numbered 1. and 2.
    QTest::newRow("a note loses the arrow back to its reference, keeping its number")
        << QByteArray("<section epub:type=\"footnotes\"><ol><li id=\"fn1\" "
                      "epub:type=\"footnote\"><p>The note.<a href=\"#fnref1\" "
                      "class=\"footnote-back\" role=\"doc-backlink\">\xE2\x86\xA9\xEF\xB8\x8E"
                      "</a></p></li><li><p>Next. <a href=\"#r2\"> &#x21A9; </a></p></li></ol>"
                      "<p>An arrow that is no link stays: \xE2\x86\xA9 <a href=\"#r\">\xE2\x86"
                      "\xA9 back</a></p></section>")
        << text(u"1. The note.\n2. Next.\nAn arrow that is no link stays: \u21A9 \u21A9 back");

    // When punctuation follows a dropped reference, the space before the reference goes too:
    // 'freely <a>1</a>.' gives 'freely.' and '(text <a>8</a> &#8230;' gives '(text…'. Before a
    // word or '(' the space stays, as in 'so (text'. At a line's start the '.' is kept.
    QTest::newRow("a note reference left out takes the space before it from punctuation")
        << QByteArray("<p>area freely <a class=\"footnote-reference brackets\" href=\"#f1\">1</a>."
                      " Every <a href=\"#f2\" epub:type=\"noteref\">2</a> , word <sup><a "
                      "href=\"#n\">3</a></sup>) and <a href=\"#f\" role=\"doc-noteref\">4</a> "
                      "more <span epub:type=\"noteref\">5</span>\n<em>\xE2\x80\x9D</em> so "
                      "<a epub:type=\"noteref\" href=\"#x\">6</a> (text <a href=\"#z\" "
                      "role=\"doc-noteref\">8"
                      "</a> &#8230;</p><p><a "
                      "epub:type=\"noteref\" href=\"#y\">7</a>. A line's first</p>")
        << text(u"area freely. Every, word) and more\u201D so (text\u2026\n. A line's first");

    // A heading's permalink and a page's navigation are no part of its text.
    QTest::newRow("heading permalinks left out")
        << QByteArray("<h1>Title<a class=\"headerlink\" href=\"#t\" title=\"Permalink\">"
                      "\xC2\xB6</a></h1><h2>Two <a href=\"#two\" aria-hidden=\"true\">"
                      "<span>#</span></a></h2><h3>Three<a href=\"#3\">\xC2\xA7</a></h3><p>Text "
                      "<a href=\"https://x.org/\">\xF0\x9F\x94\x97</a> and <a href=\"#p\">"
                      "\xC2\xB6 4</a>, <a aria-hidden=\"false\" href=\"#f\">shown</a>.</p>")
        << text(u"Title\nTwo\nThree\nText and \u00B6 4, shown.");
    // The role attribute is matched in any case and navigation as one word of its list; a nav
    // element is dropped too, while role=note and data-role=navigation are kept.
    QTest::newRow("a page's navigation left out")
        << QByteArray("<div class=\"related\" role=\"navigation\" aria-label=\"related\"><h3>"
                      "Navigation</h3><ul><li><a href=\"index.html\">index</a></li></ul></div>"
                      "<nav><a href=\"#a\">Skip</a></nav><p>Prose <b>stays</b>, all of "
                      "it, as the page's own words.</p><div role=\"main navigation\">Side<div>bar"
                      "</div></div><aside ROLE=navigation>Aside</aside><div role=\"note\">Kept"
                      "</div><div data-role=\"navigation\">Also kept</div>")
        << QStringLiteral("Prose stays, all of it, as the page's own words.\nKept\nAlso kept");

    // Superscripts and subscripts set apart from the word before, so that no number changes.
    QTest::newRow("superscripts and subscripts after a word")
        << QByteArray("<p>2<sup>-64</sup> bytes, (&#8211;1)<sup>sign_bit</sup>, 4.18<sup>1</sup>,"
                      " H<sub>2</sub>O, x<sub>i</sub><sup>2</sup>, 1<sup>st</sup></p>")
        << text(u"2^-64 bytes, (\u20131)^sign_bit, 4.18^1, H_2O, x_i^2, 1^st");
    // A superscript at a line's start or after a space gets no mark; empty or blank ones give
    // nothing, and the leading space in '<b> 2</b>' goes, giving d^2.
    QTest::newRow("superscripts apart from the word before already, or empty")
        << QByteArray("<p><sup>1</sup>H NMR, a <sup>b</sup> c<sub> </sub> d<sup><b> 2</b></sup> "
                      "e<sup></sup> f</p>")
        << QStringLiteral("1H NMR, a b c d^2 e f");

    // Ordered lists keep their numbers; other lists stay as they were.
    QTest::newRow("ordered list items numbered, blocks in them on the number's line")
        << QByteArray("<ol><li>one</li><li><p>two</p><p>more</p></li><li>\n <b>three</b></li>"
                      "</ol><ul><li>bullet</li></ul><li>alone</li>")
        << QStringLiteral("1. one\n2. two\nmore\n3. three\nbullet\nalone");
    // value sets the item's number and later items count on from it; ' -2x' reads as -2, so the
    // next item is -1; a start that is no number leaves 1.
    QTest::newRow("start and value")
        << QByteArray("<ol start=\"3\"><li>three<li value=\"10\">ten<li>eleven"
                      "<li value=\" -2x\">minus two<li>minus one</ol>"
                      "<ol start=\"none\"><li>one</li></ol>")
        << QStringLiteral("3. three\n10. ten\n11. eleven\n-2. minus two\n-1. minus one\n1. one");
    // reversed without start begins at the item count, so three items give 3, 2, 1, and the nested
    // lists are not counted; with start=2 the list goes down through 0.
    QTest::newRow("reversed, with a start and without")
        << QByteArray("<ol reversed><li>c<ol><li>x<li>y</ol><li>b<ul><li>u</ul><li>a</ol>"
                      "<ol reversed=\"\" start=2><li>two</li><li>one</li><li>zero</li></ol>")
        << QStringLiteral("3. c\n1. x\n2. y\n2. b\nu\n1. a\n2. two\n1. one\n0. zero");
    // Types give Roman numerals or letters, and 27 in letters is AA; an unknown type is decimal,
    // and letters for 0 give '0'.
    QTest::newRow("nested lists and their types")
        << QByteArray("<ol type=\"I\"><li>one<ol type=\"a\"><li>a<li>b</ol><li>two"
                      "<ol type=i start=4><li>iv<li>v</ol></ol><ol type=A start=27><li>aa</ol>"
                      "<ol type=\"x\"><li>decimal</ol><ol type=a start=0><li>zero</ol>")
        << QStringLiteral("I. one\na. a\nb. b\nII. two\niv. iv\nv. v\nAA. aa\n1. decimal\n0. zero");
    // Items with no text are not shown but still take a number, so the fourth item reads 4.
    QTest::newRow("an item with no text passes its number on")
        << QByteArray("<ol><li></li><li/><li><img src=\"a.png\"/></li><li>four</li></ol>")
        << QStringLiteral("4. four");
    // An OL directly inside an LI puts the inner number on the outer item's line.
    QTest::newRow("tag soup lists in capitals, items left open")
        << QByteArray("<OL START=5><LI>five<LI>six</OL><OL><LI><OL><LI>inner</OL></OL>")
        << QStringLiteral("5. five\n6. six\n1. 1. inner");
}

void TestMarkup::htmlText()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, expected);

    QString reason;
    const std::optional<QString> text = sources::htmlText(html, &reason);
    QVERIFY2(text, qPrintable(reason));
    QCOMPARE(*text, expected);

    // The same as the document of a book read by the way that keeps a text of ASCII one byte
    // a character, and goes on in UTF-16 only for what Latin-1 cannot hold.
    QList<ZipEntry> book = simpleBook({QByteArray()});
    book.last().bytes = html;
    const QString path = bookPath(QStringLiteral("one.epub"));
    QVERIFY(writeZip(path, book));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray latin1;
    QString wide;
    QString why;
    // A book with no text at all is told, where a page is not.
    QCOMPARE(sources::readEpub(file, latin1, wide, &why, {}, {}, {}), !expected.isEmpty());
    if (expected.isEmpty())
        QCOMPARE(why, QStringLiteral("its reading order holds no text"));
    // Only one of the two outputs holds text, so joining them gives the whole text either way.
    QVERIFY(latin1.isEmpty() || wide.isEmpty());
    QCOMPARE(QString::fromLatin1(latin1) + wide, expected);
}

void TestMarkup::htmlEncodings_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("expected");

    const QString quoted = text(u"\u201Ccaf\u00E9\u201D");
    QTest::newRow("meta charset windows-1252")
        << QByteArray("<html><head><meta charset=\"windows-1252\"></head><p>\x93"
                      "caf\xE9\x94</p>")
        << quoted;
    // An ISO-8859-1 declaration is read as Windows-1252, so bytes 0x80 to 0x9F give printable
    // characters, not C1 controls.
    QTest::newRow("meta http-equiv with ISO-8859-1, read as Windows-1252")
        << QByteArray("<head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                      "charset=ISO-8859-1\"></head><p>\x93"
                      "caf\xE9\x94</p>")
        << quoted;
    QTest::newRow("XML declaration with an encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p>\x93"
                      "caf\xE9\x94</p>")
        << quoted;
    // With no declaration, bytes that are not valid UTF-8 fall back to Windows-1252.
    QTest::newRow("undeclared and not UTF-8: Windows-1252") << QByteArray("<p>\x93"
                                                                          "caf\xE9\x94</p>")
                                                            << quoted;
    QTest::newRow("undeclared UTF-8") << QByteArray("<p>\xE2\x80\x9C"
                                                    "caf\xC3\xA9\xE2\x80\x9D</p>")
                                      << quoted;
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF<p>\xE2\x80\x9C"
                                                         "caf\xC3\xA9\xE2\x80\x9D</p>")
                                           << quoted;
    // A declared UTF-8 is kept despite a bad byte, which becomes U+FFFD rather than causing a
    // switch to Windows-1252.
    QTest::newRow("declared UTF-8 stays UTF-8, its faults replaced")
        << QByteArray("<meta charset=utf-8><p>caf\xE9</p>") << text(u"caf\uFFFD");
    // 14 UTF-16 units: the mark, '<p>', six characters and '</p>'. That makes 28 bytes in the
    // machine's own byte order, which the mark announces.
    QTest::newRow("UTF-16 with a byte-order mark")
        << QByteArray(reinterpret_cast<const char *>(u"\uFEFF<p>\u201Ccaf\u00E9\u201D</p>"), 2 * 14)
        << quoted;
    // Bytes that are valid UTF-8 too, so that only the declaration makes them Windows-1252.
    QTest::newRow("meta charset in single quotes")
        << QByteArray("<meta charset='windows-1252'><p>caf\xC3\xA9</p>")
        << text(u"caf\u00C3\u00A9");
    QTest::newRow("XML declaration in single quotes")
        << QByteArray("<?xml version='1.0' encoding='windows-1252'?><p>caf\xC3\xA9</p>")
        << text(u"caf\u00C3\u00A9");
    // A declared encoding other than UTF-8 and Windows-1252 is read too.
    QTest::newRow("another declared encoding")
        << QByteArray("<meta charset=\"koi8-r\"><p>\xCD\xC9\xD2</p>")
        << text(u"\u043C\u0438\u0440");
}

void TestMarkup::htmlEncodings()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, expected);

    const std::optional<QString> text = sources::htmlText(html);
    QVERIFY(text);
    QCOMPARE(*text, expected);
}

void TestMarkup::nestingDepth_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<int>("maxDepth");
    QTest::addColumn<bool>("read");

    // The limit is inclusive: 256 levels are read and 257 refused.
    QTest::newRow("as deep as allowed") << nested(256) << 256 << true;
    QTest::newRow("one deeper") << nested(257) << 256 << false;
    // A cap of 10 shows that the limit comes from EbookLimits, not from a fixed number.
    QTest::newRow("a small cap") << nested(11) << 10 << false;
    // A div does not end the div before it, so 300 left open nest 300 deep.
    QTest::newRow("blocks left open go as deep")
        << QByteArray("<div>").repeated(300) + "x" << 256 << false;
    // Inline elements between the divs do not keep the divs from counting past the limit.
    QTest::newRow("blocks nested through inline elements")
        << QByteArray("<span><div>").repeated(257) + "x" << 256 << false;
    // What HTML ends by itself never piles up.
    QTest::newRow("ten thousand paragraphs left open")
        << QByteArray("<p>para").repeated(10000) << 256 << true;
    // Each li, tr and td is ended by the next one, so the depth stays small.
    QTest::newRow("ten thousand list items and cells left open")
        << QByteArray("<ul>") + QByteArray("<li>item").repeated(10000) + "</ul><table>" +
               QByteArray("<tr><td>a<td>b").repeated(10000)
        << 256 << true;
    QTest::newRow("many elements side by side")
        << QByteArray("<div>a</div>").repeated(10000) << 256 << true;
    // Tag soup leaves inline elements open by the hundred: a browser shows the page.
    QTest::newRow("300 <font> left open")
        << QByteArray("<font face=\"Arial\" size=2>line<br>").repeated(300) << 256 << true;
    // More than 256 inline elements left open are still read, unlike the divs above.
    QTest::newRow("300 <b> left open, in a block")
        << "<div>" + QByteArray("<b>bold ").repeated(300) + "</div>" << 256 << true;
    QTest::newRow("300 <a name> left open")
        << QByteArray("<a name=\"n\">anchor ").repeated(300) << 256 << true;
    // Inline elements left open in one paragraph do not add to the depth of the next: 20,000 in
    // all, and still read.
    QTest::newRow("inline elements left open by the thousand in many paragraphs")
        << QByteArray("<p><font size=1><i>para").repeated(10000) << 256 << true;
    // Each div ends the p left open before it, so the 200 repeats stay under 256, where 400 levels
    // would not.
    QTest::newRow("a <p> ended by the block after it adds no depth")
        << QByteArray("<div><p>para").repeated(200) << 256 << true;
}

void TestMarkup::nestingDepth()
{
    QFETCH(QByteArray, html);
    QFETCH(int, maxDepth);
    QFETCH(bool, read);

    // Only maxDepth is changed; the other limits keep their defaults.
    sources::EbookLimits limits;
    limits.maxDepth = maxDepth;
    QString reason;
    const std::optional<QString> text = sources::htmlText(html, &reason, limits);
    QCOMPARE(bool(text), read);
    if (!read)
        QCOMPARE(reason, QStringLiteral("it is nested more than %1 elements deep").arg(maxDepth));
}

void TestMarkup::htmlEntity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code"); // 0 for no entity

    QTest::newRow("XML's own") << QStringLiteral("amp") << int(u'&');
    QTest::newRow("apos, which HTML 4 lacks") << QStringLiteral("apos") << int(u'\'');
    QTest::newRow("first of Latin-1") << QStringLiteral("nbsp") << 0xA0;
    QTest::newRow("last of Latin-1") << QStringLiteral("yuml") << 0xFF;
    QTest::newRow("its capital, beyond Latin-1") << QStringLiteral("Yuml") << 0x178;
    QTest::newRow("Greek capital") << QStringLiteral("Omega") << 0x3A9;
    QTest::newRow("Greek small") << QStringLiteral("omega") << 0x3C9;
    QTest::newRow("last of the symbols") << QStringLiteral("diams") << 0x2666;
    // Names match only in their exact case: AMP is no entity, though amp is.
    QTest::newRow("letter case counts") << QStringLiteral("AMP") << 0;
    // Only a whole name matches, neither a prefix nor a longer string.
    QTest::newRow("part of a name") << QStringLiteral("nbs") << 0;
    QTest::newRow("a name and more") << QStringLiteral("nbspx") << 0;
    QTest::newRow("unknown") << QStringLiteral("bogus") << 0;
    QTest::newRow("empty") << QString() << 0;
}

void TestMarkup::htmlEntity()
{
    QFETCH(QString, name);
    QFETCH(int, code);

    // The result is turned into int to compare with the column, where 0 means no entity.
    QCOMPARE(int(sources::htmlEntity(QStringView(name))), code);
    // The same for a document read one byte a character.
    const QByteArray latin1 = name.toLatin1();
    // The Latin-1 overload must give the same answer as the UTF-16 one.
    QCOMPARE(int(sources::htmlEntity(QLatin1StringView(latin1))), code);
}

void TestMarkup::htmlElementKind_data()
{
    using Kind = sources::HtmlElement;
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");

    QTest::newRow("paragraph") << QStringLiteral("p") << Kind::Block;
    QTest::newRow("in capitals") << QStringLiteral("P") << Kind::Block;
    // The prefix is dropped and the case folded, and td is a WordBreak: cells are kept apart by a
    // space, not a line, as the table row of htmlText shows.
    QTest::newRow("with a prefix") << QStringLiteral("x:TD") << Kind::WordBreak;
    QTest::newRow("line break") << QStringLiteral("br") << Kind::LineBreak;
    // The first and last names of the table, so neither end is missed.
    QTest::newRow("first of the table") << QStringLiteral("address") << Kind::Block;
    QTest::newRow("last of the table") << QStringLiteral("xmp") << Kind::Preformatted;
    QTest::newRow("hidden") << QStringLiteral("Script") << Kind::Hidden;
    QTest::newRow("known inline") << QStringLiteral("img") << Kind::Inline;
    QTest::newRow("unknown") << QStringLiteral("span") << Kind::Inline;
    // A known name with more after it is no match.
    QTest::newRow("a known name and more") << QStringLiteral("pre2") << Kind::Inline;
    // U+0170 is kept as the bytes 0x80 and 'p', never as a letter of ASCII.
    QTest::newRow("past ASCII") << QString(QChar(0x170)) << Kind::Inline;
    // An empty name gets Inline, the same as an unknown one.
    QTest::newRow("empty") << QString() << Kind::Inline;
}

void TestMarkup::htmlElementKind()
{
    QFETCH(QString, name);
    QFETCH(sources::HtmlElement, kind);
    QCOMPARE(sources::htmlElementKind(name), kind);
}

void TestMarkup::placeName_data()
{
    QTest::addColumn<QString>("tag"); // what follows the element's name
    QTest::addColumn<bool>("anchor");
    QTest::addColumn<QString>("name"); // empty for none

    QTest::newRow("a class only") << u" class=\"verse\""_qs << false << QString();
    QTest::newRow("no attributes") << QString() << false << QString();
    QTest::newRow("an id") << u" id=\"c1\""_qs << false << u"c1"_qs;
    // Attribute names in any case, spaces around '=' and single quotes are all read.
    QTest::newRow("capitals, spaces, single quotes") << u" ID = 'x'"_qs << false << u"x"_qs;
    QTest::newRow("unquoted after a class") << u" class=v id=z"_qs << false << u"z"_qs;
    // The attribute must be named exactly id; data-id does not count.
    QTest::newRow("an attribute ending in id") << u" data-id=\"y\""_qs << false << QString();
    // Text inside a quoted value is never read as an attribute.
    QTest::newRow("id inside a value") << u" class=\"a id=b\""_qs << false << QString();
    QTest::newRow("an empty id") << u" id=\"\""_qs << false << QString();
    // name is only taken when anchor is true.
    QTest::newRow("an anchor's name") << u" name=\"n\""_qs << true << u"n"_qs;
    QTest::newRow("a name elsewhere is none") << u" name=\"n\""_qs << false << QString();
}

void TestMarkup::placeName()
{
    QFETCH(QString, tag);
    QFETCH(bool, anchor);
    QFETCH(QString, name);
    // Both overloads are checked, for text read one byte a character and for UTF-16.
    const QByteArray latin1 = tag.toLatin1();
    const std::optional<QLatin1StringView> found =
        sources::markup::placeName(QLatin1StringView(latin1), anchor);
    QCOMPARE(found ? found->toString() : QString(), name);
    const std::optional<QStringView> wide = sources::markup::placeName(QStringView(tag), anchor);
    QCOMPARE(wide ? wide->toString() : QString(), name);
}

// QTest's main without a GUI application; the moc include below gives TestMarkup its Q_OBJECT
// code.
QTEST_GUILESS_MAIN(TestMarkup)
#include "tst_markup.moc"
