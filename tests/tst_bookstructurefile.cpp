// The file that keeps a book's chapters and paragraph ends beside it: its format, and a book
// known again after it was renamed.
#include "storage/bookstructurefile.h"
#include "testhome.h"

#include <QtTest>

using reading::BookStructure;
// Short names for the two directions, so rows can pass one as a BookStructure's third field.
constexpr auto RightToLeft = reading::TextDirection::RightToLeft;
constexpr auto LeftToRight = reading::TextDirection::LeftToRight;
using reading::CellSplits;

namespace {

// Copies the structure, marks each listed cell with its kind in list order and returns the copy,
// so a row can hold splits set one mark at a time.
BookStructure withSplits(BookStructure structure,
                         std::initializer_list<std::pair<qint64, CellSplits::Kind>> splits)
{
    for (const auto &[cell, kind] : splits)
        structure.splits.mark(cell, kind);
    return structure;
}

} // namespace

// Checks the chapters-and-pauses file three ways: text from formatBookStructure must parse back
// unchanged, hand-written text must parse to the expected structure or to nothing, and a structure
// saved beside a book must load again under a TestHome.
class TestBookStructureFile : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void parse_data();
    void parse();
    void knownAfterARename();
    void directionAloneIsKept();
};

// Each structure is chapters, pauses, then direction; a chapter is a title and a row, optionally
// followed by the cell and flag that a chaptercells line writes as a number with or without "b".
void TestBookStructureFile::roundTrip_data()
{
    QTest::addColumn<BookStructure>("structure");
    QTest::newRow("nothing") << BookStructure{};
    // Two chapters share row 40 and both must come back, so equal rows are allowed; every pause
    // lies below the 100 rows roundTrip passes.
    QTest::newRow("chapters and pauses") << BookStructure{
        {{u"Genesis 1"_qs, 0}, {u"Genesis 2"_qs, 40}, {u"Ἐν ἀρχῇ"_qs, 40}}, {0, 3, 79, 80, 81}};
    // A null title must be written and read back as null, its row kept.
    QTest::newRow("an empty title") << BookStructure{{{QString(), 7}}, {}};
    QTest::newRow("read from the right") << BookStructure{{{u"الفصل"_qs, 3}}, {2, 9}, RightToLeft};
    QTest::newRow("read from the left, nothing else known") << BookStructure{{}, {}, LeftToRight};
    QTest::newRow("chapters in column 1 and beginning cells") << BookStructure{
        {{u"One"_qs, 0, 0, true}, {u"Two"_qs, 3, 1, true}, {u"Three"_qs, 3, 1}}, {2}};
    // Cells 150 and 199 in these rows lie past the 100 that roundTrip passes yet must come back,
    // so splits are not cut at that number itself.
    QTest::newRow("splits, one by one") << withSplits({}, {{0, CellSplits::Hyphenated},
                                                           {1, CellSplits::Hyphenated},
                                                           {7, CellSplits::Joined},
                                                           {150, CellSplits::Joined}});
    // Cells an equal step apart, as 16, 18 and 20, are what the repeated-step form "2x3" in
    // parse_data writes.
    QTest::newRow("splits in runs, as text without spaces has them")
        << withSplits({{{u"A"_qs, 1, 1, true}}, {5}}, {{10, CellSplits::Joined},
                                                       {11, CellSplits::Joined},
                                                       {12, CellSplits::Joined},
                                                       {13, CellSplits::Hyphenated},
                                                       {14, CellSplits::Hyphenated},
                                                       {16, CellSplits::Joined},
                                                       {18, CellSplits::Joined},
                                                       {20, CellSplits::Joined},
                                                       {199, CellSplits::Joined}});
}

// Comparing against an optional makes a failed parse a mismatch rather than a dereference of
// nothing.
void TestBookStructureFile::roundTrip()
{
    QFETCH(BookStructure, structure);
    QCOMPARE(storage::parseBookStructure(storage::formatBookStructure(structure), 100),
             std::optional<BookStructure>(structure));
}

void TestBookStructureFile::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<BookStructure>("expected");

    // Every readable row starts with this line; the "another format" row shows that another number
    // in it makes the whole text unreadable.
    const QByteArray head = "Quickleaf chapters 1\n";
    QTest::newRow("another format")
        << QByteArray("Quickleaf chapters 2\npauses\t1\n") << false << BookStructure{};
    QTest::newRow("empty") << QByteArray() << false << BookStructure{};
    // Everything after the second tab is the title, tabs included.
    QTest::newRow("a title with a tab") << head + "chapter\t4\tOne\tTwo\n"
                                        << true << BookStructure{{{u"One\tTwo"_qs, 4}}, {}};
    // A file of another edition of the book: what lies past its rows is left out.
    QTest::newRow("past the rows") << head + "chapter\t9\tIn\nchapter\t10\tOut\npauses\t5,14,2\n"
                                   << true << BookStructure{{{u"In"_qs, 9}}, {5, 19}};
    // A chapter at a row below the one before it is dropped, as are a negative row and one that is
    // not a number, so only A at 5 remains; equal rows pass, as roundTrip shows.
    QTest::newRow("chapters out of order")
        << head + "chapter\t5\tA\nchapter\t2\tB\nchapter\t-1\tC\nchapter\tx\tD\n"
        << true << BookStructure{{{u"A"_qs, 5}}, {}};
    // Pauses are steps from the one before: 0, then 0+3=3; the next step of 0 would repeat 3, so
    // reading stops there and the 4 after it is never added.
    QTest::newRow("a broken pause ends them") << head + "pauses\t0,3,0,4\n"
                                              << true << BookStructure{{}, {0, 3}};
    // A step of -1 stops the pauses the same way, leaving only 2.
    QTest::newRow("a negative pause") << head + "pauses\t2,-1,4\n"
                                      << true << BookStructure{{}, {2}};
    QTest::newRow("a direction") << head + "chapter\t1\tA\npauses\t3\ndirection\trtl\n"
                                 << true << BookStructure{{{u"A"_qs, 1}}, {3}, RightToLeft};
    // Directions match exactly: an unknown word and "RTL " in capitals with a trailing space both
    // leave the direction unset, as a file with no direction line does.
    QTest::newRow("a direction not known is none") << head + "direction\tttb\ndirection\tRTL \n"
                                                   << true << BookStructure{};
    // A later version's lines are passed over, what this one knows read.
    QTest::newRow("lines of kinds not known")
        << head + "split\t3\t4\nchapter\t2\tB\nlater\tx\ndirection\tltr\n"
        << true << BookStructure{{{u"B"_qs, 2}}, {}, LeftToRight};
    // The lines added since the first edition of the format, read so that a file without them,
    // or with lines not known yet, reads as before.
    QTest::newRow("a line of a kind not known is passed over")
        << head + "chapter\t4\tOne\nlater\trtl\npauses\t3\n"
        << true << BookStructure{{{u"One"_qs, 4}}, {3}};
    // Chaptercells gives one entry per chapter in order: "1b" is cell 1 with the flag set, "0" is
    // cell 0 without it; the empty pauses line gives no pauses.
    QTest::newRow("chapter cells")
        << head + "chapter\t2\tA\nchapter\t3\tB\npauses\t\nchaptercells\t1b,0\n"
        << true << BookStructure{{{u"A"_qs, 2, 1, true}, {u"B"_qs, 3, 0, false}}, {}};
    // The chapter at row 12 lies past the 10 rows and is dropped, taking the second entry with it,
    // so B gets the third entry, "1", with the flag unset.
    QTest::newRow("chapter cells of a chapter left out go with it")
        << head + "chapter\t2\tA\nchapter\t12\tGone\nchapter\t3\tB\nchaptercells\t1b,1b,1\n"
        << true << BookStructure{{{u"A"_qs, 2, 1, true}, {u"B"_qs, 3, 1, false}}, {}};
    // The line is dropped as a whole: A keeps its default cell and flag rather than taking 7.
    QTest::newRow("chapter cells, more than chapters and broken")
        << head + "chapter\t2\tA\nchaptercells\t7,1b,1b\n"
        << true << BookStructure{{{u"A"_qs, 2}}, {}};
    // Splits are steps too: "0-" marks cell 0 hyphenated, "3" cell 3 joined, "2x3" three steps of
    // 2 to cells 5, 7 and 9, and "1-x2" two hyphenated steps of 1 to cells 10 and 11.
    QTest::newRow("splits") << head + "splits\t0-,3,2x3,1-x2\n"
                            << true
                            << withSplits({}, {{0, CellSplits::Hyphenated},
                                               {3, CellSplits::Joined},
                                               {5, CellSplits::Joined},
                                               {7, CellSplits::Joined},
                                               {9, CellSplits::Joined},
                                               {10, CellSplits::Hyphenated},
                                               {11, CellSplits::Hyphenated}});
    // Steps reach 4, 20 and 21; with 10 passed, 4 is kept and the other two are dropped.
    QTest::newRow("splits past the rows are left out")
        << head + "splits\t4,16,1\n"
        << true << withSplits({}, {{4, CellSplits::Joined}});
    // A step of 0 stops reading, as for pauses: 1 and 1+2=3 are marked, and the step of 3 after
    // the 0 is never taken.
    QTest::newRow("a broken split ends them")
        << head + "splits\t1,2,0,3\n"
        << true << withSplits({}, {{1, CellSplits::Joined}, {3, CellSplits::Joined}});
    // None of the run is kept, not even the cells just after 1 that would fit within the rows.
    QTest::newRow("a run too long for the rows")
        << head + "splits\t1,1x99999999999999\n"
        << true << withSplits({}, {{1, CellSplits::Joined}});
}

void TestBookStructureFile::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, read);
    QFETCH(BookStructure, expected);
    const std::optional<BookStructure> parsed = storage::parseBookStructure(text, 10);
    // Whether a structure came back is checked first, its content only when one did.
    QCOMPARE(parsed.has_value(), read);
    if (parsed)
        QCOMPARE(*parsed, expected);
}

void TestBookStructureFile::knownAfterARename()
{
    TestHome home;
    const BookStructure structure{{{u"Part One"_qs, 2}}, {1, 5}};
    // Three rows of two tab-separated cells.
    const QString book = home.write(u"Documents/eBookshelf/Book.txt"_qs, "a\tb\nc\td\ne\tf\n");
    QVERIFY(storage::saveBookStructure(book, structure));
    const QString renamed = home.path(u"Documents/eBookshelf/Renamed.txt"_qs);
    // The old path no longer exists, so the load below succeeds only if the saved structure is not
    // tied to that path alone.
    QVERIFY(QFile::rename(book, renamed));
    QCOMPARE(storage::loadBookStructure(renamed, 3), structure);
    // A book of fewer rows keeps what falls within them.
    QCOMPARE(storage::loadBookStructure(renamed, 2), (BookStructure{{}, {1}}));
    // Nothing to keep: nothing is brought back.
    QVERIFY(storage::saveBookStructure(renamed, {}));
    // Saving an empty structure leaves nothing to load and, as the next line checks, no file in
    // the structure folder.
    QCOMPARE(storage::loadBookStructure(renamed, 3), BookStructure{});
    QVERIFY(QDir(storage::bookStructureFolder()).entryList(QDir::Files).isEmpty());
}

void TestBookStructureFile::directionAloneIsKept()
{
    // A book without chapters or paragraph ends still has a way it reads, kept for it.
    TestHome home;
    const QString book = home.write(u"Documents/eBookshelf/Book.txt"_qs, "a\tb\n");
    const BookStructure structure{{}, {}, RightToLeft};
    QVERIFY(storage::saveBookStructure(book, structure));
    // Loaded with the book's one row, the direction must come back though chapters and pauses are
    // empty.
    QCOMPARE(storage::loadBookStructure(book, 1), structure);
}

QTEST_GUILESS_MAIN(TestBookStructureFile)
#include "tst_bookstructurefile.moc"
