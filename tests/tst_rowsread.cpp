// The rows of a book the reading log's stretches covered, and the share of each chapter read:
// which stretches are of the book, their lines as rows of the book as it is laid out now, the
// set of rows they make, and the chapter list's "Read".
#include "windowlogic/rowsread.h"

#include <QTest>

using rowsread::LoggedBook;
using rowsread::RowRun;
using rowsread::RowSet;
using storage::Stretch;

// Lets std::optional<RowRun> serve as a test-table column and be fetched with QFETCH; without it
// addColumn and QFETCH would not compile for that type.
Q_DECLARE_METATYPE(std::optional<RowRun>)

namespace {

// Two distinct book identities, compared only for equality; the text of each carries no meaning in
// these tests.
const QString WaldenId = QStringLiteral("9c1185a5c5e9fc54612808977ee8f548b2258d31");
const QString OtherId = QStringLiteral("356a192b7913b04c54574d1ce70d46ead2ca0eb9");

// Builds one logged stretch with a fixed start and duration; by default it is a stretch of the
// book the tests use, laid out in 40 rows, the same count the chapter tests give that book, so no
// rescaling happens unless rows is passed.
Stretch read(qint64 lineStart, qint64 lineEnd, const QString &book = QStringLiteral("walden.txt"),
             const QString &id = WaldenId, qint64 rows = 40)
{
    Stretch s;
    s.start = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    s.durationMs = 60000;
    s.book = book;
    s.bookId = id;
    s.lineStart = lineStart;
    s.lineEnd = lineEnd;
    s.cells = 10;
    s.rows = rows;
    return s;
}

// Flattens a set's runs into first, last, first, last, so the result compares directly with the
// tables' expected lists.
QList<qint64> runsOf(const RowSet &set)
{
    QList<qint64> ends;
    for (const RowRun &run : set.runs())
        ends << run.first << run.last;
    return ends;
}

} // namespace

class TestRowsRead : public QObject
{
    Q_OBJECT

private slots:
    // The rows show the rule of isOfBook: equal identities match whatever the name, two different
    // non-empty identities never match, and when either identity is empty the names decide.
    void stretchesOfTheBook_data()
    {
        QTest::addColumn<QString>("stretchName");
        QTest::addColumn<QString>("stretchId");
        QTest::addColumn<QString>("bookId");
        QTest::addColumn<bool>("ofTheBook");

        const QString walden = QStringLiteral("walden.txt");
        const QString moved = QStringLiteral("Walden, kept.txt");
        QTest::newRow("the same book") << walden << WaldenId << WaldenId << true;
        QTest::newRow("moved or renamed, the same content")
            << moved << WaldenId << WaldenId << true;
        QTest::newRow("another file of the same name") << walden << OtherId << WaldenId << false;
        QTest::newRow("a record from before identities, the same name")
            << walden << QString() << WaldenId << true;
        QTest::newRow("a record from before identities, another name")
            << moved << QString() << WaldenId << false;
        QTest::newRow("a book whose identity could not be read, by its name")
            << walden << OtherId << QString() << true;
    }

    void stretchesOfTheBook()
    {
        QFETCH(QString, stretchName);
        QFETCH(QString, stretchId);
        QFETCH(QString, bookId);
        QFETCH(bool, ofTheBook);
        // The book is always named walden.txt with 40 rows, so only the stretch's name and the two
        // identities vary between rows.
        const LoggedBook book{bookId, QStringLiteral("walden.txt"), 40};
        QCOMPARE(rowsread::isOfBook(read(1, 5, stretchName, stretchId), book), ofTheBook);
    }

    void rowsOfAStretch_data()
    {
        QTest::addColumn<qint64>("lineStart");
        QTest::addColumn<qint64>("lineEnd");
        QTest::addColumn<qint64>("rowsThen"); // 0: not known
        QTest::addColumn<qint64>("rowsNow");
        QTest::addColumn<std::optional<RowRun>>("run");

        const auto run = [](qint64 first, qint64 last) {
            return std::optional(RowRun{first, last});
        };
        // clang-format off
        QTest::newRow("lines 5 to 9")                << 5LL   << 9LL   << 40LL  << 40LL  << run(4, 8);
        QTest::newRow("a single line")               << 7LL   << 7LL   << 40LL  << 40LL  << run(6, 6);
        // Reversed ends are expected back in order, as if the stretch had been read forwards.
        QTest::newRow("moved back while reading")    << 9LL   << 5LL   << 40LL  << 40LL  << run(4, 8);
        QTest::newRow("from before the first row")   << 0LL   << 3LL   << 40LL  << 40LL  << run(0, 2);
        QTest::newRow("on past the last row")        << 38LL  << 41LL  << 40LL  << 40LL  << run(37, 39);
        QTest::newRow("wholly before the first row") << -3LL  << 0LL   << 40LL  << 40LL  << std::optional<RowRun>();
        QTest::newRow("wholly past the last row")    << 50LL  << 60LL  << 0LL   << 40LL  << std::optional<RowRun>();
        QTest::newRow("rows then not known")         << 11LL  << 20LL  << 0LL   << 80LL  << run(10, 19);
        QTest::newRow("then in half the rows")       << 11LL  << 20LL  << 40LL  << 80LL  << run(20, 39);
        QTest::newRow("then in twice the rows")      << 11LL  << 20LL  << 80LL  << 40LL  << run(5, 9);
        QTest::newRow("then in a third more rows")   << 2LL   << 2LL   << 30LL  << 40LL  << run(1, 2);
        QTest::newRow("the whole book then")         << 1LL   << 30LL  << 30LL  << 40LL  << run(0, 39);
        QTest::newRow("a book without rows")         << 1LL   << 5LL   << 40LL  << 0LL   << std::optional<RowRun>();
        // The extreme values a record can hold, with the same extreme row count then, must still
        // give the whole book rather than a wrong or empty run.
        QTest::newRow("the farthest lines a record holds")
            << -storage::FarthestLine << storage::FarthestLine << storage::FarthestLine << 40LL << run(0, 39);
        // clang-format on
    }

    void rowsOfAStretch()
    {
        QFETCH(qint64, lineStart);
        QFETCH(qint64, lineEnd);
        QFETCH(qint64, rowsThen);
        QFETCH(qint64, rowsNow);
        QFETCH(std::optional<RowRun>, run);
        // Empty name and identity: only the lines and the row count then go into rowsOf.
        QCOMPARE(rowsread::rowsOf(read(lineStart, lineEnd, {}, {}, rowsThen), rowsNow), run);
    }

    // Each row's runs are added both one by one and all at once, and both ways must give the same
    // sorted, merged runs.
    void setsOfRows_data()
    {
        QTest::addColumn<QList<qint64>>("added"); // first, last, first, last...
        QTest::addColumn<QList<qint64>>("runs");

        QTest::newRow("apart") << QList<qint64>{1, 2, 5, 6} << QList<qint64>{1, 2, 5, 6};
        QTest::newRow("out of order") << QList<qint64>{5, 6, 1, 2} << QList<qint64>{1, 2, 5, 6};
        // Runs that merely touch, 1 to 2 and 3 to 4, merge into one, since no row lies between
        // them.
        QTest::newRow("touching") << QList<qint64>{1, 2, 3, 4} << QList<qint64>{1, 4};
        QTest::newRow("touching from above") << QList<qint64>{3, 4, 1, 2} << QList<qint64>{1, 4};
        QTest::newRow("overlapping") << QList<qint64>{1, 5, 3, 8} << QList<qint64>{1, 8};
        QTest::newRow("one within another") << QList<qint64>{1, 9, 3, 4} << QList<qint64>{1, 9};
        QTest::newRow("one around two") << QList<qint64>{3, 4, 6, 7, 1, 9} << QList<qint64>{1, 9};
        QTest::newRow("bridging three")
            << QList<qint64>{1, 2, 5, 6, 9, 10, 2, 9} << QList<qint64>{1, 10};
        QTest::newRow("the same twice") << QList<qint64>{4, 4, 4, 4} << QList<qint64>{4, 4};
        // A run that touches neither neighbour stays separate and lands between them in order.
        QTest::newRow("between two, touching neither")
            << QList<qint64>{1, 2, 9, 10, 5, 6} << QList<qint64>{1, 2, 5, 6, 9, 10};
    }

    void setsOfRows()
    {
        QFETCH(QList<qint64>, added);
        QFETCH(QList<qint64>, runs);
        RowSet oneByOne;
        std::vector<RowRun> all;
        // Pairs are taken from added two at a time; a trailing odd value would be ignored.
        for (qsizetype i = 0; i + 1 < added.size(); i += 2) {
            oneByOne.add({added[i], added[i + 1]});
            all.push_back({added[i], added[i + 1]});
        }
        QCOMPARE(runsOf(oneByOne), runs);
        const RowSet atOnce = RowSet::of(all);
        QCOMPARE(runsOf(atOnce), runs);
        // Counted row by row, the rows of the runs and no others.
        for (qint64 from = 0; from <= 11; ++from) {
            for (qint64 to = from; to <= 12; ++to) {
                qint64 expected = 0;
                for (qint64 row = from; row < to; ++row) {
                    for (qsizetype i = 0; i + 1 < runs.size(); i += 2)
                        expected += row >= runs[i] && row <= runs[i + 1] ? 1 : 0;
                }
                QCOMPARE(oneByOne.countIn(from, to), expected);
                QCOMPARE(atOnce.countIn(from, to), expected);
            }
        }
    }

    void chapterShares_data()
    {
        QTest::addColumn<QList<qint32>>("chapters"); // their rows, in a book of 40
        QTest::addColumn<QList<Stretch>>("log");
        QTest::addColumn<std::optional<RowRun>>("reading");
        QTest::addColumn<QList<int>>("percents");

        const QList<qint32> three = {0, 10, 30};
        const std::optional<RowRun> none;
        QTest::newRow("nothing read") << three << QList<Stretch>{} << none << QList<int>{0, 0, 0};
        QTest::newRow("started in the last chapter, the others skipped")
            << three << QList<Stretch>{read(31, 35)} << none << QList<int>{0, 0, 50};
        QTest::newRow("the first chapter whole")
            << three << QList<Stretch>{read(1, 10)} << none << QList<int>{100, 0, 0};
        QTest::newRow("read again, overlapping")
            << three << QList<Stretch>{read(1, 6), read(4, 10), read(2, 3)} << none
            << QList<int>{100, 0, 0};
        QTest::newRow("a gap between two stretches")
            << three << QList<Stretch>{read(1, 3), read(8, 10)} << none << QList<int>{60, 0, 0};
        QTest::newRow("across a chapter's end")
            << three << QList<Stretch>{read(6, 15)} << none << QList<int>{50, 25, 0};
        QTest::newRow("another book's stretches count for nothing")
            << three << QList<Stretch>{read(1, 40, QStringLiteral("emma.txt"), OtherId)} << none
            << QList<int>{0, 0, 0};
        QTest::newRow("a stretch read in a wider span, the same share")
            << three << QList<Stretch>{read(1, 10, {}, WaldenId, 20)} << none
            << QList<int>{100, 50, 0};
        QTest::newRow("the stretch under way")
            << three << QList<Stretch>{} << std::optional(RowRun{10, 19}) << QList<int>{0, 50, 0};
        // The run under way counts together with the log: rows 10 to 19 logged and 15 to 24 under
        // way join into 10 to 24, which is 15 of 20 rows.
        QTest::newRow("under way over what the log holds")
            << three << QList<Stretch>{read(11, 20)} << std::optional(RowRun{15, 24})
            << QList<int>{0, 75, 0};
        QTest::newRow("the whole book")
            << three << QList<Stretch>{read(1, 41)} << none << QList<int>{100, 100, 100};
        // Two marks at row 10 leave the second chapter no rows of its own; it is wholly read once
        // row 10 is, while the third, rows 10 to 29, shows 1 of 20, which is 5 percent.
        QTest::newRow("a chapter of no rows of its own is read with its row")
            << QList<qint32>{0, 10, 10, 30} << QList<Stretch>{read(11, 11)} << none
            << QList<int>{0, 100, 5, 0};
        QTest::newRow("a chapter of no rows of its own, its row not read")
            << QList<qint32>{0, 10, 10, 30} << QList<Stretch>{read(1, 10)} << none
            << QList<int>{100, 0, 0, 0};
    }

    void chapterShares()
    {
        QFETCH(QList<qint32>, chapters);
        QFETCH(QList<Stretch>, log);
        QFETCH(std::optional<RowRun>, reading);
        QFETCH(QList<int>, percents);
        QList<reading::Chapter> marks;
        for (const qint32 row : chapters)
            marks.append({QStringLiteral("Chapter at %1").arg(row), row});
        // Only stretches of this book go into the set; read() defaults to the same identity and
        // name, and the emma stretch is left out.
        const RowSet read = rowsread::rowsRead(log, {WaldenId, QStringLiteral("walden.txt"), 40});
        QList<int> shown;
        for (qsizetype i = 0; i < marks.size(); ++i)
            shown << qRound(100 * rowsread::chapterReadShare(marks, i, 40, read, reading));
        QCOMPARE(shown, percents);
    }
};

QTEST_GUILESS_MAIN(TestRowsRead)
#include "tst_rowsread.moc"
