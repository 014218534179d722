// Natural rhythm: what a cell's weight comes from, the weights of small books worked out by
// hand, and on real prose the mean of exactly 1 within the bounds.
#include "reading/rhythm.h"
#include "reading/rowbuilder.h"
#include "reading/rowstore.h"

#include <QTest>

#include <algorithm>

using namespace reading;

// Registers CellPause with Qt's metatype system, which QTest::addColumn and QFETCH need in order
// to carry it as a column in shape_data.
Q_DECLARE_METATYPE(reading::CellPause)

namespace {

// Public-domain prose as people paste it: verses with numbers, dialogue in quotes, a
// semicolon or two.
const char Prose[] =
    "1 In the beginning God created the heaven and the earth.\n"
    "2 And the earth was without form, and void; and darkness was upon the face of the deep. "
    "And the Spirit of God moved upon the face of the waters.\n"
    "3 And God said, Let there be light: and there was light.\n"
    "4 And God saw the light, that it was good: and God divided the light from the darkness.\n"
    "5 And God called the light Day, and the darkness he called Night. And the evening and "
    "the morning were the first day.\n\n"
    "It is a truth universally acknowledged, that a single man in possession of a good "
    "fortune, must be in want of a wife.\n\n"
    "However little known the feelings or views of such a man may be on his first entering a "
    "neighbourhood, this truth is so well fixed in the minds of the surrounding families, "
    "that he is considered the rightful property of some one or other of their daughters.\n\n"
    "\u201cMy dear Mr. Bennet,\u201d said his lady to him one day, \u201chave you heard that "
    "Netherfield Park is let at last?\u201d\n\n"
    "Mr. Bennet replied that he had not.\n\n"
    "\u201cBut it is,\u201d returned she; \u201cfor Mrs. Long has just been here, and she told "
    "me all about it.\u201d\n\n"
    "Mr. Bennet made no answer.\n\n"
    "\u201cDo you not want to know who has taken it?\u201d cried his wife impatiently.\n\n"
    "\u201cYou want to tell me, and I have no objection to hearing it.\u201d\n\n"
    "This was invitation enough.\n\n"
    "I went to the woods because I wished to live deliberately, to front only the essential "
    "facts of life, and see if I could not learn what it had to teach, and not, when I came "
    "to die, discover that I had not lived. I did not wish to live what was not life, living "
    "is so dear; nor did I wish to practise resignation, unless it was quite necessary\u2026 "
    "Still we live meanly, like ants; though the fable tells us that we were long ago "
    "changed into men (like pygmies we fight with cranes). Simplicity, simplicity, "
    "simplicity! I say, let your affairs be as two or three, and not a hundred or a "
    "thousand.\n";

// Lays the prose out with layOutRows and flattens each row's pair left then right, so row r's
// cells land at 2r and 2r + 1, the order Rhythm::cellIndex reports.
QStringList proseCells()
{
    QStringList cells;
    for (const auto &[left, right] : layOutRows(QString::fromUtf8(Prose)))
        cells << left << right;
    return cells;
}

// Fails unless every weight lies within Shortest and Longest and the mean over all cells is 1 to
// within 1e-12; with no cells the mean is 0 / 0, a NaN, and the check fails.
void verifyNormalised(const Rhythm &rhythm)
{
    // Summed with compensation: a plain sum of two million weights is off by more than the
    // weights are.
    double sum = 0, lost = 0;
    for (qint64 i = 0; i < rhythm.cellCount(); ++i) {
        const double w = rhythm.weight(i);
        QVERIFY2(w >= Rhythm::Shortest && w <= Rhythm::Longest,
                 qPrintable(QStringLiteral("cell %1 weighs %2").arg(i).arg(w)));
        // Kahan step: lost holds the low-order part the previous addition dropped, and subtracting
        // it from this term puts it back into the sum.
        const double term = w - lost;
        const double next = sum + term;
        lost = (next - sum) - term;
        sum = next;
    }
    QVERIFY2(std::fabs(sum / rhythm.cellCount() - 1) < 1e-12,
             qPrintable(QString::number(sum / rhythm.cellCount(), 'g', 17)));
}

} // namespace

class TestRhythm : public QObject
{
    Q_OBJECT

private slots:
    void shape_data();
    void shape();
    void heavier_data();
    void heavier();
    void weights_data();
    void weights();
    void prose();
    void fromRows();
    void paragraphPauses_data();
    void paragraphPauses();
    void bigBook();
    void outsideTheBook();
};

void TestRhythm::shape_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("length");
    QTest::addColumn<CellPause>("end");
    QTest::addColumn<bool>("inside");

    const auto none = CellPause::None, comma = CellPause::Comma, clause = CellPause::Clause,
               sentence = CellPause::Sentence;
    // Length counts characters up to the last non-space, so the 12 characters of plain words with
    // its trailing space give 11; end is the pause the cell closes on, inside marks a sentence
    // that ends before the cell does.
    QTest::newRow("plain words") << "plain words " << 11 << none << false;
    QTest::newRow("full stop") << "end of it. " << 10 << sentence << false;
    QTest::newRow("question, no space after") << "Really?" << 7 << sentence << false;
    // Closing quotes, brackets and guillemets after the mark count toward the length but do not
    // hide the pause: the quoted Stop! with its space is 7 long and ends a sentence.
    QTest::newRow("exclamation in quotes") << "\"Stop!\" " << 7 << sentence << false;
    QTest::newRow("in curly quotes") << "\u201cat last?\u201d " << 10 << sentence << false;
    QTest::newRow("in brackets") << "(see above.) " << 12 << sentence << false;
    QTest::newRow("guillemets") << "\u00abfin.\u00bb " << 6 << sentence << false;
    QTest::newRow("ellipsis") << "and so\u2026 " << 7 << sentence << false;
    QTest::newRow("three dots") << "and so... " << 9 << sentence << false;
    QTest::newRow("semicolon") << "and void; " << 9 << clause << false;
    QTest::newRow("colon") << "as follows: " << 11 << clause << false;
    QTest::newRow("comma") << "he said, " << 8 << comma << false;
    QTest::newRow("dash") << "and then\u2014 " << 9 << comma << false;
    // A hyphen at the end gives no pause while a dash gives a comma's, and a full stop followed
    // straight by a digit, as in 3.14, is no sentence end.
    QTest::newRow("hyphen of a split word") << "extraordinari- " << 14 << none << false;
    QTest::newRow("a decimal point") << "3.14 is pi " << 10 << none << false;
    // A full stop followed by a space and more text sets inside; an abbreviation such as Mr.
    // counts the same, so Mr. Smith left. has both inside and a sentence end.
    QTest::newRow("a sentence ends inside") << "earth. 2 And the earth " << 22 << none << true;
    QTest::newRow("inside, after a quote") << "it.\u201d Mr. Bennet " << 15 << none << true;
    QTest::newRow("inside and at the end") << "Mr. Smith left. " << 15 << sentence << true;
    QTest::newRow("a comma inside is nothing") << "yes, and no " << 11 << none << false;
    // Length counts code points: the CJK, accented and non-BMP rows give one each, although the
    // emoji is four UTF-8 bytes and two UTF-16 units.
    QTest::newRow("CJK full stop") << "\u4e2d\u6587\u3002" << 3 << sentence << false;
    QTest::newRow("letters beyond ASCII count once") << "\u00c9t\u00e9 " << 3 << none << false;
    QTest::newRow("a character outside the BMP counts once")
        << "\U0001F600." << 2 << sentence << false;
    QTest::newRow("outside the BMP, then a sentence ends inside")
        << "\U0001D11E. next " << 7 << none << true;
    QTest::newRow("three-byte letters before a full stop")
        << "\u20ac\u4e2d." << 3 << sentence << false;
    // Empty and all-space cells have length 0, while a lone quote is one character with no pause.
    QTest::newRow("empty") << "" << 0 << none << false;
    QTest::newRow("only spaces") << "   " << 0 << none << false;
    QTest::newRow("a lone quote") << "\" " << 1 << none << false;
}

void TestRhythm::shape()
{
    QFETCH(QString, cell);
    QFETCH(int, length);
    QFETCH(CellPause, end);
    QFETCH(bool, inside);
    QCOMPARE(cellShape(cell), (CellShape{length, end, inside}));
    // The same expectation on the UTF-8 bytes, so both overloads of cellShape must agree on every
    // row.
    QCOMPARE(cellShape(QByteArrayView(cell.toUtf8())), (CellShape{length, end, inside}));
}

void TestRhythm::heavier_data()
{
    QTest::addColumn<QString>("heavier");
    QTest::addColumn<QString>("lighter");

    QTest::newRow("longer") << "many more words here "
                            << "few words ";
    // Only rawWeight is compared, before scaling; in units the end. is 8 + 8 + 12 = 28 against 8 +
    // 18 = 26 for the longer plain cell.
    QTest::newRow("a sentence end over a longer plain cell") << "the end. "
                                                             << "and then some more ";
    QTest::newRow("semicolon over comma") << "and void; "
                                          << "and void, ";
    QTest::newRow("comma over nothing") << "and void, "
                                        << "and voids ";
    QTest::newRow("a sentence inside") << "end. And "
                                       << "ends and ";
    // Even one letter outweighs an empty cell, 9 units against 8.
    QTest::newRow("one letter over nothing") << "a "
                                             << "";
}

void TestRhythm::heavier()
{
    QFETCH(QString, heavier);
    QFETCH(QString, lighter);
    QVERIFY(rawWeight(cellShape(heavier)) > rawWeight(cellShape(lighter)));
}

void TestRhythm::weights_data()
{
    QTest::addColumn<QStringList>("cells");
    // The expected weights after scaling; alike cells are 8 + 7 = 15 units each, so both scale to
    // exactly 1.
    QTest::addColumn<QList<double>>("expected");

    // Raw weights in units: 8 a cell, 1 a character, 12 for a sentence's end, 7 a clause's,
    // 4 a comma's, 5 for a sentence ending inside. Scaled to a mean of 1, then held within
    // the bounds with the scale found again for the cells still free.
    QTest::newRow("alike cells take the period set")
        << QStringList{"one two ", "six ten "} << QList<double>{1, 1};
    // 28 and 18 units: 2 × 28/46 and 2 × 18/46.
    QTest::newRow("the longer cell gets more")
        << QStringList{QString(20, u'a') + u' ', QString(10, u'b') + u' '}
        << QList<double>{56.0 / 46, 36.0 / 46};
    // 28 and 26 units.
    QTest::newRow("a sentence's end outweighs more letters")
        << QStringList{"the end. ", "and then some more "} << QList<double>{56.0 / 54, 52.0 / 54};
    // 9 and 9 × 32 units: "a" would get 10 × 9/297 = 0.30; held at 0.6, the others share
    // 9.4 over 288 units.
    QStringList shortAmongLong{"a "};
    // Nine cells of 24 x's and a space: 24 characters, 8 + 24 = 32 units each.
    for (int i = 0; i < 9; ++i)
        shortAmongLong << QString(24, u'x') + u' ';
    QList<double> shortAmongLongWeights{0.6};
    for (int i = 0; i < 9; ++i)
        shortAmongLongWeights << 9.4 * 32 / 288;
    QTest::newRow("a very short cell held at the shortest")
        << shortAmongLong << shortAmongLongWeights;
    // 45 and 9 × 9 units: the long sentence would get 10 × 45/126 = 3.6; held at 2, the
    // others share 8 over 81 units.
    QStringList longAmongShort{QString(24, u'x') + QStringLiteral(". ")};
    // 24 x's, a full stop and a space: length 25, so 8 + 25 + 12 = 45 units.
    QList<double> longAmongShortWeights{2.0};
    for (int i = 0; i < 9; ++i) {
        longAmongShort << QStringLiteral("a ");
        longAmongShortWeights << 8.0 * 9 / 81;
    }
    QTest::newRow("a long sentence held at the longest") << longAmongShort << longAmongShortWeights;
    // An empty cell is a moment with nothing to read: 8 units, held at 0.6; 27 for the other.
    QTest::newRow("an empty cell gets the shortest time")
        << QStringList{"", QString(19, u'a') + u' '} << QList<double>{0.6, 1.4};
    // Both bounds at once: 9, 4 × 28 and 81 units (longer than the row builder makes them).
    QTest::newRow("both bounds") << QStringList{"a ",
                                                QString(20, u'w') + u' ',
                                                QString(20, u'w') + u' ',
                                                QString(20, u'w') + u' ',
                                                QString(20, u'w') + u' ',
                                                QString(60, u'x') + QStringLiteral(". ")}
                                 << QList<double>{0.6, 3.4 / 4, 3.4 / 4, 3.4 / 4, 3.4 / 4, 2.0};
}

void TestRhythm::weights()
{
    QFETCH(QStringList, cells);
    QFETCH(QList<double>, expected);
    // No pause list here; the result must keep exactly one weight per input cell.
    const Rhythm rhythm = Rhythm::fromCells(cells);
    QCOMPARE(rhythm.cellCount(), cells.size());
    QList<double> actual;
    for (qint64 i = 0; i < rhythm.cellCount(); ++i)
        actual << rhythm.weight(i);
    // Compared within 1e-12 rather than exactly, since dividing sums of units leaves rounding in
    // the last bits.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(actual[i] - expected[i]) < 1e-12,
                 qPrintable(QStringLiteral("cell %1: %2, expected %3")
                                .arg(i)
                                .arg(actual[i], 0, 'g', 17)
                                .arg(expected[i], 0, 'g', 17)));
    // Each row's weights are matched one by one, then the bounds and the mean are checked over the
    // whole rhythm.
    verifyNormalised(rhythm);
}

void TestRhythm::prose()
{
    const QStringList cells = proseCells();
    // More than 60 cells, so the comparisons below have enough sentence ends and other cells to
    // mean something.
    QVERIFY2(cells.size() > 60, qPrintable(QString::number(cells.size())));
    const Rhythm rhythm = Rhythm::fromCells(cells);
    verifyNormalised(rhythm);

    // Real prose spreads out, the cells that end a sentence above the others.
    double sentenceEnds = 0, others = 0;
    int sentenceCount = 0;
    // Starting at the top and bottom of the range, so the first in-bounds weight replaces both.
    double lightest = 2, heaviest = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const double w = rhythm.weight(i);
        lightest = std::min(lightest, w);
        heaviest = std::max(heaviest, w);
        if (cellShape(cells[i]).end == CellPause::Sentence) {
            sentenceEnds += w;
            ++sentenceCount;
        } else {
            others += w;
        }
    }
    QVERIFY(sentenceCount > 5);
    // Cells are sorted by running cellShape on each again, and the mean weight of sentence-ending
    // cells must exceed the mean of the rest.
    QVERIFY(sentenceEnds / sentenceCount > others / (cells.size() - sentenceCount));
    QVERIFY2(heaviest - lightest > 0.5,
             qPrintable(QStringLiteral("%1 to %2").arg(lightest).arg(heaviest)));

    // The period for each cell, to the millisecond, keeps the time over the book.
    qint64 total = 0;
    for (qsizetype i = 0; i < cells.size(); ++i)
        total += rhythm.periodMs(i, 311);
    QVERIFY2(std::abs(total - 311 * cells.size()) <= cells.size() / 2,
             qPrintable(QString::number(total)));
}

void TestRhythm::paragraphPauses_data()
{
    QTest::addColumn<int>("every"); // a pause every this many cells
    QTest::addColumn<bool>("longest");

    QTest::newRow("a paragraph every 12 cells") << 12 << true;
    QTest::newRow("a chapter in a book") << 1000 << true;
    // More pauses at Longest than the other cells can make up for: all are scaled alike.
    QTest::newRow("every other cell") << 2 << false;
}

void TestRhythm::paragraphPauses()
{
    QFETCH(int, every);
    QFETCH(bool, longest);
    const QStringList cells = proseCells();
    QList<qint64> pauses;
    // With every = 12 the pauses fall on cells 11, 23, 35 and on, each the last cell of its group.
    for (qint64 i = every - 1; i < cells.size(); i += every)
        pauses << i;
    // Even with the pauses added, the mean must stay at 1 and every weight within bounds.
    const Rhythm rhythm = Rhythm::fromCells(cells, pauses);
    verifyNormalised(rhythm);
    for (const qint64 cell : pauses) {
        // Where pauses are few, each is held at exactly Longest. With every other cell a pause, n
        // / 2 pauses at 2 would already sum to n and leave 0 for the rest, below Shortest.
        if (longest)
            QCOMPARE(rhythm.weight(cell), Rhythm::Longest);
        // Each pause weighs at least as much as the cell after it; the last cell compares with
        // cell 0 so the index stays in range.
        QVERIFY(rhythm.weight(cell) >= rhythm.weight(cell + 1 < cells.size() ? cell + 1 : 0));
    }
    // Out of the book, a pause is no cell.
    QCOMPARE(Rhythm::fromCells(cells, {-1, cells.size()}).weight(0),
             Rhythm::fromCells(cells).weight(0));
}

void TestRhythm::fromRows()
{
    // The store the reading view keeps, its last row's column 1 never set.
    QStringList cells = proseCells();
    // Dropping a trailing empty cell leaves an odd count, so the store's last row gets only column
    // 0.
    if (cells.last().isEmpty())
        cells.removeLast();
    QVERIFY(cells.size() % 2 == 1);
    reading::RowStore rows;
    // Row r holds cells 2r and 2r + 1, matching the flattened order of proseCells.
    for (qsizetype i = 0; i < cells.size(); i += 2) {
        rows.appendRow(cells[i]);
        if (i + 1 < cells.size())
            rows.setCell(rows.rowCount() - 1, 1, cells[i + 1]);
    }
    const Rhythm fromRows = Rhythm::fromRows(rows);
    // fromRows counts the unset column as one more cell, so it is compared with fromCells on the
    // same list plus one empty string.
    const Rhythm fromCells = Rhythm::fromCells(cells + QStringList{QString()});
    QCOMPARE(fromRows.cellCount(), cells.size() + 1);
    for (qint64 i = 0; i < fromRows.cellCount(); ++i)
        QCOMPARE(fromRows.weight(i), fromCells.weight(i));
    QCOMPARE(fromRows.weight(cells.size()), Rhythm::Shortest); // nothing to read
}

void TestRhythm::bigBook()
{
    const QStringList cells = proseCells();
    reading::RowStore rows;
    // Each row takes the next two prose cells, wrapping round by index modulo the list's size, so
    // the big book repeats the prose.
    const int rowCount = 1'000'000;
    for (int row = 0; row < rowCount; ++row) {
        rows.appendRow(cells[(2 * row) % cells.size()]);
        rows.setCell(row, 1, cells[(2 * row + 1) % cells.size()]);
    }
    const Rhythm rhythm = Rhythm::fromRows(rows);
    // rowCount is widened to qint64 before doubling, so the expected count is computed in 64 bits.
    QCOMPARE(rhythm.cellCount(), 2 * qint64(rowCount));
    verifyNormalised(rhythm);
}

void TestRhythm::outsideTheBook()
{
    // A default Rhythm has no cells, so every index is outside it: weight gives 1.0 and periodMs
    // returns the base period unchanged.
    const Rhythm none;
    QCOMPARE(none.cellCount(), 0);
    QCOMPARE(none.weight(0), 1.0);
    QCOMPARE(none.periodMs(5, 311), 311);

    const Rhythm two = Rhythm::fromCells(QStringList{"the end. ", QString(10, u'b') + u' '});
    // Out of range on either side, weight falls back to 1.0.
    QCOMPARE(two.weight(-1), 1.0);
    QCOMPARE(two.weight(2), 1.0);
    // periodMs is the weight times the base period, rounded to the nearest millisecond.
    QCOMPARE(two.periodMs(0, 1000), int(std::lround(two.weight(0) * 1000)));
    // cellIndex gives 2 × row for the left cell and 2 × row + 1 for the right, so row 3's left
    // cell is 6.
    QCOMPARE(Rhythm::cellIndex(0, true), 0);
    QCOMPARE(Rhythm::cellIndex(0, false), 1);
    QCOMPARE(Rhythm::cellIndex(3, true), 6);
    // Two billion rows map to 4,000,000,001, past what a 32-bit int holds, so the index is 64-bit.
    QCOMPARE(Rhythm::cellIndex(2'000'000'000, false), 4'000'000'001LL);
}

QTEST_GUILESS_MAIN(TestRhythm)
#include "tst_rhythm.moc"
