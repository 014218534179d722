/*
 * Checks how PDF pages become book text, first with pages built by hand as word boxes and then
 * with real files drawn by Qt's PDF writer. pdfBookText is given hand-made PdfPage lists and must
 * drop running headers, footers and page numbers, mend hyphens and ligatures, and mark paragraphs;
 * readPdfBook is given written files, including refused ones whose error sentence must name the
 * cause. The last test starts the application through the fixture, opens a PDF as its source, then
 * runs the program's binary with --prepare on the same file, and both must give the same row
 * lines.
 */
#include "appfixture.h"
#include "sources/pdftext.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;
using sources::PdfPage;
using sources::PdfWord;

namespace {

// A line of a page made by hand: where it stands and its words; "|" joins two words without a
// space, as a PDF may hand a word over in parts.
struct HandLine
{
    double y;
    QString text;
    double x = 72;
};

// Lays each line's words left to right from its x: every character is 6 points wide and 10 high,
// the parts of one word touch, and whole words are 4 points apart. For "Hel|lo" at 72 the parts
// take 72–90 and 90–102 and the next word starts at 106; only a word's last part can carry
// spaceAfter or lineEnd.
PdfPage handPage(const QList<HandLine> &lines)
{
    PdfPage page;
    page.size = QSizeF(612, 792);
    for (const HandLine &line : lines) {
        double x = line.x;
        const QStringList words = line.text.split(u' ');
        for (qsizetype w = 0; w < words.size(); ++w) {
            const QStringList parts = words[w].split(u'|');
            for (qsizetype p = 0; p < parts.size(); ++p) {
                PdfWord word;
                word.text = parts[p];
                word.box = QRectF(x, line.y, 6.0 * parts[p].size(), 10);
                x += word.box.width() + (p + 1 < parts.size() ? 0 : 4);
                word.spaceAfter = p + 1 == parts.size() && w + 1 < words.size();
                word.lineEnd = p + 1 == parts.size() && w + 1 == words.size();
                page.words.append(word);
            }
        }
    }
    return page;
}

// Lines a body line apart.
QList<HandLine> body(const QStringList &texts, double top = 100)
{
    QList<HandLine> lines;
    for (const QString &text : texts)
        lines.append({top + 12.0 * lines.size(), text});
    return lines;
}

// A PDF drawn with Qt: each page's lines at their places, in points.
void writePdf(const QString &path, const QList<QList<HandLine>> &pages)
{
    // At 72 dots per inch with no margins one unit is one point from the page's corner, as in the
    // hand-made pages; each y is where that line's baseline is drawn.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(11);
    painter.setFont(font);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const HandLine &line : pages[p])
            painter.drawText(QPointF(line.x, line.y), line.text);
    }
}

// A PDF whose pages are kept behind a password nobody was told.
QByteArray lockedPdf()
{
    // Builds the file by hand: four numbered objects whose byte offsets are recorded as each is
    // appended, a cross-reference table of fixed 20-byte entries after the free entry 0, and a
    // trailer whose /Encrypt points at object 4, the standard security handler's dictionary.
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    // Object numbers follow the order of the calls, so the first object is 1 and its offset sits
    // in offsets[0].
    const auto object = [&](const QByteArray &body) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    const QByteArray hash = QByteArray(32, '\x5a').toHex();
    object("<< /Filter /Standard /V 1 /R 2 /O <" + hash + "> /U <" +
           QByteArray(32, '\x33').toHex() + "> /P -4 >>");
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 5 /Root 1 0 R /Encrypt 4 0 R /ID [<" +
           QByteArray(16, '\x11').toHex() + "> <" + QByteArray(16, '\x11').toHex() +
           ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QStringList wordsOf(const QString &text)
{
    // Splitting on any run of white space lets the tests compare words while ignoring where lines
    // and paragraphs break.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

class TestPdfBooks : public AppTest
{
    Q_OBJECT

public:
    // The application is started only by a test's own f.start() call, so opensAndPrepares can
    // write its PDF first.
    TestPdfBooks() : AppTest(Start::ByTheTest) {}

private slots:
    void bookText_data();
    void bookText();
    void readsPdfs();
    void refusedPdfs_data();
    void refusedPdfs();
    void opensAndPrepares();
};

void TestPdfBooks::bookText_data()
{
    QTest::addColumn<QList<PdfPage>>("pages");
    QTest::addColumn<QString>("text");

    QList<PdfPage> running;
    QString runningText;
    // Four pages share a header at y 30 and end with a page number whose place swaps between x 500
    // and 72, as on facing pages; only the body lines may remain.
    for (int n = 1; n <= 4; ++n) {
        running.append(handPage({{30, QStringLiteral("A Running Header")},
                                 {100, QStringLiteral("Body of page %1.").arg(n)},
                                 {760, QStringLiteral("Page %1").arg(n), n % 2 ? 500.0 : 72.0}}));
        runningText += QStringLiteral("Body of page %1.\n").arg(n);
    }
    QTest::newRow("running header, footer and page numbers left out") << running << runningText;
    // With just two pages nothing is dropped: each page's header, body and number come through,
    // the number set off by a blank line.
    QTest::newRow("two pages tell nothing runs")
        << running.first(2)
        << QStringLiteral("A Running Header\nBody of page 1.\n\nPage 1\n"
                          "A Running Header\nBody of page 2.\n\nPage 2\n");

    QList<PdfPage> some;
    const QStringList texts{QStringLiteral("One."), QStringLiteral("Two."),
                            QStringLiteral("Three."), QStringLiteral("Four."),
                            QStringLiteral("Five.")};
    // The header on three of the five pages counts as running and goes; the one on page 4 alone is
    // kept as text.
    for (int n = 1; n <= 5; ++n) {
        QList<HandLine> lines{{100, texts[n - 1]}};
        if (n <= 3)
            lines.prepend({30, QStringLiteral("On Most Pages")});
        if (n == 4)
            lines.prepend({30, QStringLiteral("Only Once")});
        some.append(handPage(lines));
    }
    QTest::newRow("a header on most pages goes, one on a single page stays")
        << some << QStringLiteral("One.\nTwo.\nThree.\nOnly Once\nFour.\nFive.\n");

    // The hyphen at a line end is dropped for includ- and EVALUA- and kept for well- and non-, a
    // soft hyphen is dropped, and the mended word moves up onto the line where it began; the minus
    // signs in −−dump−po− stay and join its last part to strings, and a dash after a space stays
    // where it is.
    QTest::newRow("hyphens at line ends")
        << QList<PdfPage>{handPage(body({
               QStringLiteral("We are includ-"),
               QStringLiteral("ing a well-known rule and well-"),
               QStringLiteral("known words, non-"),
               QStringLiteral(u"English ones, a soft\u00AD"),
               QStringLiteral("ened rule, EVALUA-"),
               QStringLiteral(u"TION time, \u2212\u2212dump\u2212po\u2212"),
               QStringLiteral("strings end -"),
               QStringLiteral("a dash stays."),
           }))}
        << QStringLiteral(u"We are including\na well-known rule and well-known\n"
                          u"words, non-English\nones, a softened\nrule, EVALUATION\n"
                          u"time, \u2212\u2212dump\u2212po\u2212strings\nend -\na dash stays.\n");
    // The fi and fl ligature characters become their two letters, and parts given with "|" become
    // one word.
    QTest::newRow("ligatures and words in parts")
        << QList<PdfPage>{handPage(body({QStringLiteral(u"\uFB01ne \uFB02ow, Hel|lo o|f|f")}))}
        << QStringLiteral("fine flow, Hello off\n");
    QList<HandLine> paragraphs = body({QStringLiteral("One"), QStringLiteral("two")});
    // Three sits 38 points below two, where the lines above are 12 apart.
    paragraphs.append({150, QStringLiteral("Three")});
    QTest::newRow("a wider space between lines ends a paragraph")
        << QList<PdfPage>{handPage(paragraphs)} << QStringLiteral("One\ntwo\n\nThree\n");
    QTest::newRow("no words") << QList<PdfPage>{PdfPage{}, PdfPage{}} << QString();
}

void TestPdfBooks::bookText()
{
    QFETCH(QList<PdfPage>, pages);
    QFETCH(QString, text);
    QCOMPARE(sources::pdfBookText(pages), text);
}

void TestPdfBooks::readsPdfs()
{
    // Four pages with a running header and a page number, a word hyphenated at a line end, a
    // ligature, and a page of two columns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.pdf"));
    QList<QList<HandLine>> pages;
    QStringList expected;
    for (int n = 1; n <= 4; ++n) {
        QList<HandLine> page{{40, QStringLiteral("The Book of Tests")},
                             {800, QString::number(n), 290}};
        // Page 3 sets two columns of eight lines side by side at x 50 and 330; the expected words
        // read the whole left column before the right one.
        if (n == 3) {
            for (int line = 0; line < 8; ++line) {
                page.append(
                    {100.0 + 14 * line, QStringLiteral("left column line %1").arg(line), 50});
                page.append(
                    {100.0 + 14 * line, QStringLiteral("right side row %1").arg(line), 330});
            }
            for (int line = 0; line < 8; ++line)
                expected << wordsOf(QStringLiteral("left column line %1").arg(line));
            for (int line = 0; line < 8; ++line)
                expected << wordsOf(QStringLiteral("right side row %1").arg(line));
        } else {
            page.append({100, QStringLiteral("Page %1 holds a word that is includ-").arg(n)});
            page.append({114, QStringLiteral(u"ing a \uFB01ne one.")});
            expected << wordsOf(
                QStringLiteral("Page %1 holds a word that is including a fine one.").arg(n));
        }
        pages.append(page);
    }
    writePdf(path, pages);

    QString error;
    const std::optional<sources::SourceText> book = sources::readPdfBook(path, &error);
    QVERIFY2(book, qPrintable(error));
    QCOMPARE(wordsOf(book->text), expected);
}

void TestPdfBooks::refusedPdfs_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a password") << QByteArray("locked") << "it is protected by a password.";
    QTest::newRow("pages without text")
        << QByteArray("pictures") << "it holds no text, only pictures of its pages.";
    QTest::newRow("not a PDF") << QByteArray("text") << "it is not a PDF that can be read.";
    QTest::newRow("no reader module") << QByteArray("nomodule") << "the module quickleaf-pdf";
}

void TestPdfBooks::refusedPdfs()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.pdf"));
    QStringList folders;
    // Each kind writes a different file at the path: a hand-built encrypted PDF, a page holding
    // only a filled rectangle, plain text, or a readable PDF read with the temporary folder as its
    // only folder, after which the reason must name the module.
    if (kind == "locked") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lockedPdf());
    } else if (kind == "pictures") {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.fillRect(QRect(100, 100, 2000, 3000), Qt::darkGray);
    } else if (kind == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Plain words, no PDF.\n");
    } else {
        writePdf(path, {{{100, QStringLiteral("Words")}}});
        folders << dir.path();
    }
    QString error;
    QVERIFY(!sources::readPdfBook(path, &error, folders));
    // The sentence must start with the path in the usual form and hold the reason somewhere after
    // it, so text around the reason may vary.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot read file %1:").arg(path)), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void TestPdfBooks::opensAndPrepares()
{
    const QString book = f.home->path(QStringLiteral("Documents/manual.pdf"));
    QDir().mkpath(QFileInfo(book).path());
    QList<QList<HandLine>> pages;
    QString text;
    // Three pages share the MANUAL(1) header and a footer whose page number changes; the expected
    // text holds only the section lines, so both must be found to run and be dropped.
    for (int n = 1; n <= 3; ++n) {
        pages.append({{40, QStringLiteral("MANUAL(1)")},
                      {100, QStringLiteral("Section %1 of the manual, read as a book.").arg(n)},
                      {800, QStringLiteral("Version 1 — page %1").arg(n)}});
        text += QStringLiteral("Section %1 of the manual, read as a book.\n").arg(n);
    }
    writePdf(book, pages);
    // rowLinesOf turns that text into the row lines that both the opened book and the prepare run
    // must give.
    const QByteArray rows = rowLinesOf(text.toUtf8());

    f.start();
    f.chooseSource(book);
    QCOMPARE(AppFixture::rowsOf(f.w->Book1), rows);
    QCOMPARE(script::messages(), QStringList());

    QProcess prepare;
    // The program's binary is run with --prepare on the same file; within 30 seconds it must exit
    // with 0 and print exactly those row lines on standard output.
    prepare.start(QStringLiteral(QUICKLEAF_BINARY), {QStringLiteral("--prepare"), book});
    QVERIFY(prepare.waitForFinished(30000));
    QCOMPARE(prepare.exitCode(), 0);
    QCOMPARE(prepare.readAllStandardOutput(), rows);
}

QTEST_MAIN(TestPdfBooks)
#include "tst_pdfbooks.moc"
