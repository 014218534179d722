// Finding text in a book: the cells in reading order joined by spaces, compared without case
// or accents, so a match runs across cells and rows; and a match shown in its context.
#include "reading/booksearch.h"
#include "reading/rowbuilder.h"
#include "reading/rowstore.h"
#include "testrows.h"

#include <QTest>

using namespace reading;
using namespace Qt::StringLiterals;

namespace {

// Each match as its row and the text it covers: "3:Now these".
QStringList found(const RowStore &rows, const BookSearchResult &result)
{
    // Builds each entry from matchInContext with its default surroundings and keeps only the
    // matched part, so expected strings carry the book's own case and accents, not the folded
    // query.
    QStringList shown;
    for (const BookMatch &match : result.matches)
        shown += QString::number(match.row()) + u':' + matchInContext(rows, match).match;
    return shown;
}

// Four rows of two cells; every cell ends in its own space and the last is padded with many, which
// the search folds to a single space, so a query ending in a space can still match at the very
// end.
const Grid Exodus = {
    {QStringLiteral("Exodus Chapter 1 1 "), QStringLiteral("Now ")},
    {QStringLiteral("these are the names of "), QStringLiteral("the children of Israel, ")},
    {QStringLiteral("which came into Egypt; "), QStringLiteral("every man and his ")},
    {QStringLiteral("household came with "), QStringLiteral("Jacob.                   ")},
};

} // namespace

// Each data function fills a table whose rows QTest runs one by one through the slot of the same
// name without the _data suffix.
class TestBookSearch : public QObject
{
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<Grid>("book");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // Holds "é" both precomposed and as "e" plus a combining acute, an initial "É", and a "ß",
        // so several rows can check that different spellings fold alike.
        const Grid cafe = {{QStringLiteral("Le café crème "), QStringLiteral("d'\u00C9lodie ")},
                           {QStringLiteral("cafe\u0301 de la "), QStringLiteral("Straße. ")}};

        QTest::newRow("inside a cell") << Exodus << "names" << QStringList{"1:names"};
        QTest::newRow("across a cell edge")
            << Exodus << "names of the children" << QStringList{"1:names of the children"};
        // "Now " ends row 0 and "these" begins row 1; the match is reported at row 0, where it
        // starts.
        QTest::newRow("across a row edge") << Exodus << "Now these" << QStringList{"0:Now these"};
        QTest::newRow("across two rows")
            << Exodus << "1 now these are the names of the children of"
            << QStringList{"0:1 Now these are the names of the children of"};
        // The leading space matches the one after "Now " in row 0, yet the reported row is 1,
        // where the first letter is, and the shown text drops the space.
        QTest::newRow("a leading space: the row of the first letter")
            << Exodus << " these" << QStringList{"1:these"};
        QTest::newRow("case") << Exodus << "NOW THESE ARE" << QStringList{"0:Now these are"};
        QTest::newRow("no accents in the query")
            << cafe << "cafe creme" << QStringList{"0:café crème"};
        // The query's accent is folded away, so "JÁCOB" finds the unaccented "Jacob".
        QTest::newRow("accents in the query match none in the book")
            << Exodus << "J\u00C1COB" << QStringList{"3:Jacob"};
        QTest::newRow("a combining accent in the book")
            << cafe << "Caf\u00E9 de" << QStringList{"1:cafe\u0301 de"};
        // "ai" matches the "aï" of "Naïve" and of "naïve", two matches in row 0; "à" is followed
        // by a space, not by an "i".
        QTest::newRow("the second letter with an accent")
            << Grid{{QStringLiteral("Na\u00EFve "), QStringLiteral("\u00E0 na\u00EFve ")}} << "ai"
            << QStringList{"0:a\u00EF", "0:a\u00EF"};
        QTest::newRow("a capital with an accent")
            << cafe << "elodie" << QStringList{"0:\u00C9lodie"};
        // "ß" folds to "ss", so the spelt-out capitals match.
        QTest::newRow("sharp s spelt out") << cafe << "STRASSE" << QStringList{"1:Straße"};
        QTest::newRow("Greek without its accents")
            << Grid{{QStringLiteral("Ἐν ἀρχῇ ἦν "), QStringLiteral("ὁ λόγος, καὶ ")}}
            << "ο λογος, και" << QStringList{"0:ὁ λόγος, καὶ"};
        QTest::newRow("at the very end") << Exodus << "jacob." << QStringList{"3:Jacob."};
        QTest::newRow("a trailing space at the very end")
            << Exodus << "jacob. " << QStringList{"3:Jacob."};
        QTest::newRow("a leading space at the very start")
            << Exodus << " exodus" << QStringList{"0:Exodus"};
        // A space in the query needs a space in the book, so it cannot split a word.
        QTest::newRow("a space within a word finds nothing") << Exodus << "Egy pt" << QStringList{};
        QTest::newRow("no match") << Exodus << "Pharaoh" << QStringList{};
        // An empty or all-whitespace query finds nothing rather than a match at every position.
        QTest::newRow("empty query") << Exodus << "" << QStringList{};
        QTest::newRow("only whitespace") << Exodus << " \t " << QStringList{};
        QTest::newRow("a run of whitespace in the query matches one space")
            << Exodus << "came  \t into" << QStringList{"2:came into"};
        // The no-break space and the spaces around the cell edge form one whitespace run and fold
        // to one space.
        QTest::newRow("a run of whitespace in the book matches one space")
            << Grid{{QStringLiteral("came\u00A0  "), QStringLiteral("  into Egypt ")}}
            << "came into" << QStringList{"0:came into"};
        // Matches are substrings: the "the" inside "these" is one of the three.
        QTest::newRow("several matches, in reading order")
            << Exodus << "the" << QStringList{"1:the", "1:the", "1:the"};
        QTest::newRow("a word and its end") << Exodus << "came" << QStringList{"2:came", "3:came"};
        // In "aaaaa" the search resumes after each match, so "aa" is found twice and the fifth "a"
        // is left over.
        QTest::newRow("matches do not overlap")
            << Grid{{QStringLiteral("aaaaa "), QString()}} << "aa" << QStringList{"0:aa", "0:aa"};
        // Empty cells add nothing but the separating space, which joins the whitespace run, so
        // "one" and "two" are one space apart.
        QTest::newRow("empty cells are one space")
            << Grid{{QStringLiteral("one "), QString()}, {QString(), QStringLiteral("two ")}}
            << "one two" << QStringList{"0:one two"};
    }

    // Searches with the default limit, which every row's matches fit under.
    void matches()
    {
        QFETCH(Grid, book);
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const RowStore rows = storeOf(book);
        const BookSearchResult result = searchBook(rows, query);
        QCOMPARE(found(rows, result), expected);
        // total counts every match found, kept or not; here it must equal the kept ones.
        QCOMPARE(result.total, qint64(expected.size()));
        // more() is true only when total exceeds the kept matches, as
        // keepsTheFirstAndCountsTheRest shows.
        QVERIFY(!result.more());
    }

    // A book of some hundred rows, searched as it is stored and with a cell rewritten, against
    // the folded text searched plainly: what the skipping passes over holds no match.
    void agreesWithAPlainSearch_data()
    {
        QTest::addColumn<QString>("query");
        // Each query's UTF-8 bytes serve as the row's tag.
        for (const char *query : {"the", "th", "e", "\u00E9", "lord god", "ss", "of israel", " of",
                                  "god ", "te", "na\u00EFve, the", "x"})
            QTest::newRow(query) << QString::fromUtf8(query);
    }

    void agreesWithAPlainSearch()
    {
        QFETCH(QString, query);
        const QStringList words = {
            u"The"_s,     u"th\u00E9"_s,       u"Lord"_s,        u"LORD"_s,
            u"god"_s,     u"Stra\u00DFe"_s,    u"na\u00EFve,"_s, u"of"_s,
            u"Israel,"_s, u"e\u0301t\u00E9"_s, u"th"_s,          u"\u00C9TE"_s};
        QString text;
        // A fixed seed makes the generated text the same on every run.
        quint32 seed = 12345;
        for (int i = 0; i < 6000; ++i) {
            // One linear congruential step; the bits above the lowest are used to pick the word
            // and about one word in seven is followed by a line break.
            seed = seed * 1103515245 + 12345;
            text += words[(seed >> 16) % words.size()] + ((seed >> 8) % 7 == 0 ? u"\n"_s : u" "_s);
        }
        RowStore rows;
        QStringList cells;
        // Cells are set in reading order, one row at a time, and the same cells are collected in
        // that order for the plain search.
        for (const auto &[left, right] : layOutRows(text)) {
            rows.appendRow(left);
            rows.setCell(rows.rowCount() - 1, 1, right);
            cells << left << right;
        }
        // Enough rows that the search's skipping is exercised, not just a short scan.
        QVERIFY(rows.rowCount() > 500);

        // A space on each side lets queries with a leading or trailing space match at the very
        // start or end, as the search does.
        const QByteArray folded = foldForSearch(u' ' + cells.join(u' ') + u' ');
        const QByteArray wanted = foldForSearch(query);
        qint64 plain = 0;
        // Resuming after each match keeps the count non-overlapping, as the search counts.
        for (qsizetype at = folded.indexOf(wanted); at >= 0;
             at = folded.indexOf(wanted, at + wanted.size()))
            ++plain;
        // Every query but "x" must occur, so agreeing on zero cannot pass unnoticed.
        QVERIFY(plain > 0 || query == u"x");
        QCOMPARE(searchBook(rows, query).total, plain);

        // Rewritten out of order, the first cell is read where it is kept, with the others.
        rows.setCell(0, 0, rows.cell(0, 0));
        QVERIFY(!rows.isStoredInOrder());
        QCOMPARE(searchBook(rows, query).total, plain);
    }

    void cellRewrittenOutOfOrder()
    {
        // Such a cell is not in the store's text, but kept aside.
        RowStore rows = storeOf(Exodus);
        // Row 0's right cell was "Now "; its new text replaces it for the search.
        rows.setCell(0, 1, u"Lo, ");
        const BookSearchResult result = searchBook(rows, u"1 lo, these");
        QCOMPARE(found(rows, result), QStringList{"0:1 Lo, these"});
        // The old text "Now " is no longer searched, so "now" finds nothing.
        QVERIFY(searchBook(rows, u"now").matches.isEmpty());
    }

    void keepsTheFirstAndCountsTheRest()
    {
        const RowStore rows = storeOf(Exodus);
        // Keeps at most two matches while counting them all.
        const BookSearchResult result = searchBook(rows, u"e", 2);
        QCOMPARE(result.matches.size(), 2);
        // The first kept match is the "E" that begins "Exodus", at cell 0, byte 0.
        QCOMPARE(result.matches[0].firstCell, qsizetype(0));
        QCOMPARE(result.matches[0].firstByte, qsizetype(0));
        QCOMPARE(result.total, 16);
        // Two kept out of 16 counted, so more() reports the rest.
        QVERIFY(result.more());
    }

    void calledOff()
    {
        const RowStore rows = storeOf(Exodus);
        int asked = 0;
        // The callback is asked whether to stop; returning true on its first call ends the search.
        const BookSearchResult result = searchBook(rows, u"the", MostMatchesKept, [&asked] {
            ++asked;
            return true;
        });
        QVERIFY(asked > 0);
        QVERIFY(result.stopped);
        // A stopped search keeps no matches.
        QVERIFY(result.matches.isEmpty());
    }

    // around is the most characters shown on each side; a side that is cut starts or ends with an
    // ellipsis.
    void context_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("around");
        QTest::addColumn<QStringList>("expected");
        // With room for everything, the padding after "Jacob." shows as one space and no ellipsis
        // appears.
        QTest::newRow("room on both sides")
            << "children" << 200
            << QStringList{"Exodus Chapter 1 1 Now these are the names of the ", "children",
                           " of Israel, which came into Egypt; every man and his household "
                           "came with Jacob. "};
        // Around 10: "es of the " and " of Israel" are 10 characters each, with an ellipsis where
        // the text was cut.
        QTest::newRow("cut with an ellipsis")
            << "children" << 10 << QStringList{"\u2026es of the ", "children", " of Israel\u2026"};
        // At the book's start nothing comes before, so the before part is empty and has no
        // ellipsis.
        QTest::newRow("at the start")
            << "exodus" << 8 << QStringList{"", "Exodus", " Chapter\u2026"};
        QTest::newRow("at the end")
            << "jacob." << 10 << QStringList{"\u2026came with ", "Jacob.", ""};
        // Around 4 across the row edge: "1 1 " before and " are" after.
        QTest::newRow("across rows")
            << "now these" << 4 << QStringList{"\u20261 1 ", "Now these", " are\u2026"};
    }

    void context()
    {
        QFETCH(QString, query);
        QFETCH(int, around);
        QFETCH(QStringList, expected);
        const RowStore rows = storeOf(Exodus);
        const BookSearchResult result = searchBook(rows, query);
        // Each query in the table matches exactly once.
        QCOMPARE(result.matches.size(), 1);
        const MatchInContext shown = matchInContext(rows, result.matches[0], around);
        QCOMPARE((QStringList{shown.before, shown.match, shown.after}), expected);
    }

    // Folding returns bytes: lower case, accents and lone combining marks dropped, whitespace runs
    // turned into one space.
    void folding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("folded");
        QTest::newRow("ascii") << "Now THESE" << QByteArray("now these");
        // A tab and a no-break space join the surrounding spaces into one.
        QTest::newRow("whitespace runs") << " a \t\u00A0 b  " << QByteArray(" a b ");
        QTest::newRow("latin accents") << "ÀÉÎÕÜçñ"
                                       << QByteArray("aeiouc"
                                                     "n");
        // "ß" folds to "ss", like the capitals "SS".
        QTest::newRow("sharp s") << "Straße STRASSE" << QByteArray("strasse strasse");
        QTest::newRow("turkish dotted I") << "\u0130" << QByteArray("i");
        // A combining mark with no letter before it folds to nothing.
        QTest::newRow("a lone combining mark") << "\u0301" << QByteArray();
        // Cyrillic loses its diaeresis and case but stays Cyrillic.
        QTest::newRow("cyrillic") << "ЁЖ" << QByteArray("\u0435\u0436");
        QTest::newRow("japanese kept") << "日本語" << QByteArray("日本語");
    }

    void folding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, folded);
        QCOMPARE(foldForSearch(text), folded);
    }
};

// Runs the tests with a core application, no GUI; the moc include builds the Q_OBJECT class
// defined in this file.
QTEST_GUILESS_MAIN(TestBookSearch)
#include "tst_booksearch.moc"
