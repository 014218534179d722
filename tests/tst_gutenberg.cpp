/*
 * Checks that sources::gutenbergBody finds the text between a Project Gutenberg start marker line
 * and the first end marker line after it, and returns it as a view into the given string. It also
 * checks that skipGutenberg cuts a string down to the same body in place. Rows cover the marker
 * spellings, line ends and positions that are accepted, and cases with no usable pair, where the
 * whole text comes back unchanged.
 */
#include "sources/gutenberg.h"

#include <QTest>

class TestGutenberg : public QObject
{
    Q_OBJECT

private slots:
    void body_data();
    void body();
};

void TestGutenberg::body_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");

    // The tale begins with a line feed, and that blank line is kept: the body starts just after
    // the start marker's own line end and stops where the end marker line begins.
    const QString header =
        QStringLiteral("The Project Gutenberg eBook of Tales\n\nLicence words.\n");
    const QString footer = QStringLiteral("\nMore licence words.\n");
    const QString tale = QStringLiteral("\nOnce upon a time.\n\nThe end.\n");

    QTest::newRow("THE form") << header +
                                     QStringLiteral("*** START OF THE PROJECT GUTENBERG EBOOK "
                                                    "TALES ***\n") +
                                     tale +
                                     QStringLiteral("*** END OF THE PROJECT GUTENBERG EBOOK "
                                                    "TALES ***\n") +
                                     footer
                              << tale;
    QTest::newRow("THIS form, older")
        << header + QStringLiteral("*** START OF THIS PROJECT GUTENBERG EBOOK TALES ***\n") + tale +
               QStringLiteral("*** END OF THIS PROJECT GUTENBERG EBOOK TALES ***\n") + footer
        << tale;
    // Markers match in any letter case, with leading spaces or a tab, doubled spaces, no space
    // after the stars, and neither a title nor closing stars.
    QTest::newRow("any letter case, no title, spaces before and among the words")
        << header + QStringLiteral("   ***Start of the  Project Gutenberg eBook\n") + tale +
               QStringLiteral("\t*** end  OF this project gutenberg ebook ***\n") + footer
        << tale;
    // The body begins after the marker's whole \r\n and keeps its own \r\n line ends.
    QTest::newRow("CRLF lines")
        << QStringLiteral("Header\r\n*** START OF THE PROJECT GUTENBERG EBOOK X ***\r\nOne\r\n"
                          "Two\r\n*** END OF THE PROJECT GUTENBERG EBOOK X ***\r\nFooter\r\n")
        << QStringLiteral("One\r\nTwo\r\n");
    // An end marker at the very end of the text, with no line end after it, still closes the body.
    QTest::newRow("markers first and last, no line ends beyond them")
        << QStringLiteral("*** START OF THE PROJECT GUTENBERG EBOOK X ***\nBody\n"
                          "*** END OF THE PROJECT GUTENBERG EBOOK X ***")
        << QStringLiteral("Body\n");
    // Adjacent markers give an empty body, not the whole text.
    QTest::newRow("nothing between")
        << QStringLiteral("*** START OF THE PROJECT GUTENBERG EBOOK X ***\n"
                          "*** END OF THE PROJECT GUTENBERG EBOOK X ***\n")
        << QString();
    // Only the first end marker after the start counts, so Middle and the second end marker are
    // dropped.
    QTest::newRow("the first end after the start")
        << QStringLiteral("*** START OF THE PROJECT GUTENBERG EBOOK X ***\nBody\n"
                          "*** END OF THE PROJECT GUTENBERG EBOOK X ***\nMiddle\n"
                          "*** END OF THE PROJECT GUTENBERG EBOOK X ***\n")
        << QStringLiteral("Body\n");
    // A byte-order mark before the start marker does not stop that line from counting as a marker.
    QTest::newRow("byte-order mark before the start marker")
        << QStringLiteral(u"\uFEFF*** START OF THE PROJECT GUTENBERG EBOOK X ***\nBody\n"
                          u"*** END OF THE PROJECT GUTENBERG EBOOK X ***\n")
        << QStringLiteral("Body\n");
    QTest::newRow("four stars") << QStringLiteral(
                                       "**** START OF THE PROJECT GUTENBERG EBOOK X ****\nBody\n"
                                       "**** END OF THE PROJECT GUTENBERG EBOOK X ****\n")
                                << QStringLiteral("Body\n");
    // Only the first start marker opens the body; a later one stays in it as text.
    QTest::newRow("a second start in the body, the body from the first")
        << QStringLiteral("Header\n*** START OF THE PROJECT GUTENBERG EBOOK X ***\nOne\n"
                          "*** START OF THE PROJECT GUTENBERG EBOOK X ***\nTwo\n"
                          "*** END OF THE PROJECT GUTENBERG EBOOK X ***\n")
        << QStringLiteral("One\n*** START OF THE PROJECT GUTENBERG EBOOK X ***\nTwo\n");

    // Used whole.
    const QString noStart =
        QStringLiteral("Header\nBody\n*** END OF THE PROJECT GUTENBERG EBOOK X ***\nFooter\n");
    QTest::newRow("no start marker") << noStart << noStart;
    const QString noEnd =
        QStringLiteral("Header\n*** START OF THE PROJECT GUTENBERG EBOOK X ***\nBody\nFooter\n");
    QTest::newRow("no end marker") << noEnd << noEnd;
    const QString endFirst =
        QStringLiteral("*** END OF THE PROJECT GUTENBERG EBOOK X ***\nBody\n"
                       "*** START OF THE PROJECT GUTENBERG EBOOK X ***\nFooter\n");
    // An end marker counts only after a start marker, so with the end first there is no pair.
    QTest::newRow("end before start") << endFirst << endFirst;
    const QString inLines = QStringLiteral(
        "He wrote *** START OF THE PROJECT GUTENBERG EBOOK X *** on the wall.\nBody\n"
        "and then - *** END OF THE PROJECT GUTENBERG EBOOK X ***\n");
    // Marker words inside a line, after other text, do not count as a marker.
    QTest::newRow("markers in the middle of a line") << inLines << inLines;
    const QString otherWords = QStringLiteral(
        "*** START OF THE PROJECT GUTENBERG EBOOKS X ***\nBody\n"
        "*** END OF A PROJECT GUTENBERG EBOOK X ***\n** START OF THE PROJECT GUTENBERG EBOOK\n");
    // EBOOKS, A PROJECT and two stars each miss the marker wording.
    QTest::newRow("near misses") << otherWords << otherWords;
    QTest::newRow("empty") << QString() << QString();
}

void TestGutenberg::body()
{
    QFETCH(QString, text);
    QFETCH(QString, body);

    QCOMPARE(sources::gutenbergBody(text).toString(), body);
    // A view into the text itself, never a copy.
    const QStringView view = sources::gutenbergBody(text);
    // Empty text skips the range check; otherwise the view must lie within text's own buffer.
    QVERIFY(text.isEmpty() || (view.data() >= text.constData() &&
                               view.data() + view.size() <= text.constData() + text.size()));
    // skipGutenberg edits a copy, which must end up equal to the body gutenbergBody found.
    QString inPlace = text;
    sources::skipGutenberg(inPlace);
    QCOMPARE(inPlace, body);
}

QTEST_GUILESS_MAIN(TestGutenberg)
#include "tst_gutenberg.moc"
