// The two-column list: its compact cell store, a book-sized number of rows, scrolling
// by row, the row height that follows the text size, and what the paint hooks decide.
// What the list draws is checked on grabbed pixels.
#include "reading/rowstore.h"
#include "testrows.h"
#include "widgets/listbox.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace platform;
using reading::RowStore;

namespace {

// A book's worth of rows, large enough that adding, reading and scrolling must not cost per row;
// the scroll cases below (400000, 987654, half of it) all lie inside it.
constexpr int BookRows = 1000000;

// Column-0 text for a row, with the trailing space every test cell has: row 5 gives "row 5 ", so
// any row's expected text can be rebuilt from its number.
QString rowText(int row)
{
    return QStringLiteral("row %1 ").arg(row);
}

// Three rows of two cells whose texts all differ, so a change that lands in the wrong cell shows
// up when the whole grid is compared.
const Grid threeRows = {{QStringLiteral("a0 "), QStringLiteral("a1 ")},
                        {QStringLiteral("b0 "), QStringLiteral("b1 ")},
                        {QStringLiteral("c0 "), QStringLiteral("c1 ")}};

// Counts a pixel as text ink when its grey level is under 100: black text on the light base
// passes, while light text on a highlight does not.
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

// Strongly red with little green or blue, so red ink drawn by a hook is told apart from the list's
// black text.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// The bounding box of the pixels of `area` that match; null when none do.
QRect inkBounds(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &match)
{
    // Starts null and grows by uniting 1x1 rects; uniting with a null rect yields the other rect,
    // so it stays null only if no pixel matches. The loops run to bottom() and right() inclusive,
    // as QRect's edges are.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    // Null is the caller's sign that nothing was drawn in the area.
    return bounds;
}

QImage grabCells(ListBox &list)
{
    // Only the viewport is grabbed, so the image's coordinates are the same viewport coordinates
    // visualRect() gives; RGB32 makes pixel() return plain comparable QRgb values.
    return list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect cellRect(const ListBox &list, int row, int column)
{
    // In viewport coordinates: a row scrolled above the view has a negative top, which the scroll
    // tests rely on.
    return list.visualRect(list.model()->index(row, column));
}

} // namespace

// Each slot builds its own ListBox; the _data functions feed the same slot several rows of cases.
class TestListBox : public QObject
{
    Q_OBJECT

private:
    // A shown list of `rows` rows, column 0 holding rowText(row); the row notice is
    // left pending, as it is right after a book was loaded.
    void showList(ListBox &list, int rows, QSize size = {320, 240})
    {
        // Sized and shown before any row is added, and the exposure wait makes grabs and geometry
        // real; rows are then added without processing events, so the view's row notice is still
        // pending when this returns and tests that want it delivered call processEvents()
        // themselves.
        list.resize(size);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        for (int r = 0; r < rows; ++r)
            list.addRow(rowText(r));
    }

private slots:
    // ---- Cell store ------------------------------------------------------------

    void storeRoundTrip_data()
    {
        // Each row gives a text to store and what must be read back; they differ only where the
        // text is not valid UTF-16.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("ASCII") << QStringLiteral("plain words ") << QStringLiteral("plain words ");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("accented Latin")
            << QStringLiteral("café naïve ") << QStringLiteral("café naïve ");
        QTest::newRow("Greek and Cyrillic")
            << QStringLiteral("λόγος Привет ") << QStringLiteral("λόγος Привет ");
        QTest::newRow("CJK") << QStringLiteral("速読の練習 ") << QStringLiteral("速読の練習 ");
        // Characters outside the Basic Multilingual Plane are surrogate pairs in a QString and
        // must come back as whole pairs.
        QTest::newRow("outside the BMP") << QStringLiteral("𝄞 😀 𠜎 ") << QStringLiteral("𝄞 😀 𠜎 ");
        // U+20AC takes three bytes in UTF-8, so 24 of them make 72 bytes from 24 characters, a
        // case where length in characters and length in bytes part ways.
        QTest::newRow("24 three-byte characters")
            << QString(24, QChar(0x20AC)) << QString(24, QChar(0x20AC));
        // A high surrogate followed by an ordinary character cannot form a pair; it must read back
        // as U+FFFD while the 'x' after it survives.
        QTest::newRow("lone high surrogate becomes the replacement character")
            << QString(QChar(0xD83D)) + QStringLiteral("x")
            << QString(QChar::ReplacementCharacter) + QStringLiteral("x");
        // The mirror case: a low surrogate with no high one before it.
        QTest::newRow("lone low surrogate becomes the replacement character")
            << QStringLiteral("x") + QChar(0xDE00)
            << QStringLiteral("x") + QChar(QChar::ReplacementCharacter);
        // A high surrogate as the last code unit, with nothing after it to pair with.
        QTest::newRow("high surrogate ending the text becomes the replacement character")
            << QStringLiteral("x") + QChar(0xD83D)
            << QStringLiteral("x") + QChar(QChar::ReplacementCharacter);
    }

    // The text goes into both columns of the middle row, between rows whose cells are known, so a
    // cell that read or wrote past its own bounds would show in row 0 or row 2.
    void storeRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);

        RowStore store;
        // appendRow() fills column 0 of a new row; column 1 is set separately through setCell().
        store.appendRow(u"before ");
        store.setCell(0, 1, u"neighbour ");
        store.appendRow(text);
        store.setCell(1, 1, text);
        store.appendRow(u"after ");

        QCOMPARE(store.rowCount(), 3);
        QCOMPARE(store.cell(1, 0), expected);
        QCOMPARE(store.cell(1, 1), expected);
        QCOMPARE(gridOf(store)[0],
                 QStringList({QStringLiteral("before "), QStringLiteral("neighbour ")}));
        // Row 2's column 1 was never set and must read as an empty string.
        QCOMPARE(gridOf(store)[2], QStringList({QStringLiteral("after "), QString()}));
    }

    void storeSetCell_data()
    {
        // Cases reach the first, middle and last rows, both columns, growing, shrinking to
        // nothing, and a non-BMP character.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");

        QTest::newRow("last cell grows") << 2 << 1 << QStringLiteral("c1 longer and é ");
        QTest::newRow("last cell emptied") << 2 << 1 << QString();
        QTest::newRow("column 0 of the last row") << 2 << 0 << QStringLiteral("C0 changed ");
        QTest::newRow("column 1 of the first row") << 0 << 1 << QStringLiteral("A1 changed 😀 ");
        QTest::newRow("column 0 of the first row") << 0 << 0 << QStringLiteral("A0 ");
        QTest::newRow("middle row, much longer") << 1 << 0 << QString(60, u'm');
        QTest::newRow("middle row emptied") << 1 << 1 << QString();
    }

    void storeSetCell()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);

        // The expected grid is a copy edited alongside the store, so every other cell must stay as
        // it was.
        RowStore store = storeOf(threeRows);
        Grid expected = threeRows;

        store.setCell(row, column, text);
        expected[row][column] = text;
        QCOMPARE(gridOf(store), expected);

        // Rows appended afterwards leave the change alone, and it can be made again.
        store.appendRow(u"d0 ");
        // Row 3 is the one just appended, so setting a cell on a new row after an earlier change
        // is covered too.
        store.setCell(3, 1, u"d1 ");
        expected.append({QStringLiteral("d0 "), QStringLiteral("d1 ")});
        QCOMPARE(gridOf(store), expected);

        // The same cell changed a second time, now that other rows follow it.
        store.setCell(row, column, QStringLiteral("again "));
        expected[row][column] = QStringLiteral("again ");
        QCOMPARE(gridOf(store), expected);
    }

    void storeIgnoresCellsOutside_data()
    {
        // Every case lies outside the 3x2 grid.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");

        QTest::newRow("negative row") << -1 << 0;
        QTest::newRow("row just past the end") << 3 << 0;
        // The largest int, far beyond any row count the store holds.
        QTest::newRow("largest row") << std::numeric_limits<int>::max() << 1;
        QTest::newRow("negative column") << 0 << -1;
        // Only columns 0 and 1 exist.
        QTest::newRow("column 2") << 2 << 2;
    }

    void storeIgnoresCellsOutside()
    {
        QFETCH(int, row);
        QFETCH(int, column);

        RowStore store = storeOf(threeRows);
        // A write outside must change nothing, and reading at the same place must give an empty
        // string rather than any stored text.
        store.setCell(row, column, u"stray ");
        QCOMPARE(gridOf(store), threeRows);
        QVERIFY(store.cell(row, column).isEmpty());
    }

    void storeClear()
    {
        RowStore store = storeOf(threeRows);
        // A column-1 cell is set before clearing, so clear() is checked against cells set apart
        // from appendRow().
        store.setCell(0, 1, u"kept aside ");
        store.clear();
        QVERIFY(store.isEmpty());
        QCOMPARE(store.rowCount(), 0);
        // Reading after clear gives empty text, not stale cells.
        QVERIFY(store.cell(0, 0).isEmpty());

        // Nothing of the old cells, also those kept aside, shows through in new rows.
        store.appendRow(u"new ");
        store.appendRow(u"second ");
        // Column 1 of the new rows must read empty, not any cell from before the clear.
        QCOMPARE(gridOf(store), Grid({{QStringLiteral("new "), QString()},
                                      {QStringLiteral("second "), QString()}}));
    }

    // ---- A book's worth of rows ------------------------------------------------

    void millionRows()
    {
        ListBox list;
        // A million rows added one by one while the notice is pending; the cells set next are set
        // before the model has been told of any row.
        showList(list, BookRows);
        QCOMPARE(list.rowCount(), BookRows);
        list.setCell(BookRows - 1, 1, u"the end ");
        list.setCell(0, 1, u"first right ");

        // Delivers the pending notice so the model learns of the rows.
        QCoreApplication::processEvents();
        QCOMPARE(list.model()->rowCount(), BookRows);
        QCOMPARE(list.rowCount(), BookRows);
        // Samples the first rows, the middle and the last two, where off-by-one errors show.
        for (int row : {0, 1, BookRows / 2, BookRows - 2, BookRows - 1})
            QCOMPARE(list.cell(row, 0), rowText(row));
        QCOMPARE(list.cell(0, 1), QStringLiteral("first right "));
        QCOMPARE(list.cell(1, 1), QString());
        QCOMPARE(list.cell(BookRows - 1, 1), QStringLiteral("the end "));
        // Reading through the model's data() must give the same text as cell().
        QCOMPARE(list.model()->index(BookRows / 2, 0).data().toString(), rowText(BookRows / 2));
        // One past the last row reads as empty.
        QVERIFY(list.cell(BookRows, 0).isEmpty());
    }

    void scrollPosition_data()
    {
        QTest::addColumn<int>("requested");
        // -1 marks a result that depends on the viewport and row heights, so it is checked by what
        // is shown rather than by number.
        QTest::addColumn<int>("expected"); // -1: the top row of the last page

        QTest::newRow("first row") << 0 << 0;
        QTest::newRow("middle of the book") << BookRows / 2 << BookRows / 2;
        QTest::newRow("far row") << 987654 << 987654;
        // Negative requests clamp to the first row.
        QTest::newRow("negative is the first row") << -7 << 0;
        // A request past the end shows the last page, whose top row is some row strictly between 0
        // and BookRows.
        QTest::newRow("past the end shows the last page") << BookRows + 10 << -1;
    }

    void scrollPosition()
    {
        QFETCH(int, requested);
        QFETCH(int, expected);

        ListBox list;
        showList(list, BookRows);
        // Asked for before the list has been told of its rows.
        list.setScrollPosition(requested);
        const int top = list.scrollPosition();
        if (expected >= 0) {
            QCOMPARE(top, expected);
        } else {
            QVERIFY(top > 0 && top < BookRows);
            // On the last page the final row must lie wholly inside the viewport.
            QVERIFY(list.viewport()->rect().contains(cellRect(list, BookRows - 1, 0)));
        }
        // At the last page the row above may show in part; `top` is the first shown whole.
        const auto isFirstWholeRow = [&](int row) {
            // A row is the first whole one when its top is at or below the viewport's top and the
            // row above it starts above the viewport; row 0 has none above it.
            return cellRect(list, row, 0).top() >= 0 &&
                   (row == 0 || cellRect(list, row - 1, 0).top() < 0);
        };
        QVERIFY(isFirstWholeRow(top));
        if (expected >= 0)
            QCOMPARE(cellRect(list, top, 0).top(), 0);

        // Once the notice is delivered and the view lays out, the position must not move.
        QCoreApplication::processEvents();
        QCOMPARE(list.scrollPosition(), top);
        QVERIFY(isFirstWholeRow(top));
    }

    void textSizeKeepsRowsEvenlySpaced_data()
    {
        QTest::addColumn<double>("pixels");

        // Every size differs from the list's starting one, as checked below, so each case is a
        // real change; 13.25 shows sizes are not forced to whole pixels.
        QTest::newRow("larger text") << 21.5;
        QTest::newRow("smaller text") << 6.0;
        QTest::newRow("a little larger") << 17.0;
        QTest::newRow("fraction of a pixel larger") << 13.25;
        QTest::newRow("much larger") << 48.0;
    }

    void textSizeKeepsRowsEvenlySpaced()
    {
        QFETCH(double, pixels);

        ListBox list;
        showList(list, BookRows);
        // Scrolled deep into the book first, so a size change must keep the same top row.
        list.setScrollPosition(400000);
        QCOMPARE(list.scrollPosition(), 400000);
        const double pixelsBefore = list.textSize();
        QVERIFY(pixelsBefore != pixels);
        // The old row height, for checking that rows grow or shrink with the text.
        const int heightBefore = list.verticalHeader()->defaultSectionSize();

        list.setTextSize(pixels);
        // Rows are as tall as the text with two pixels above and below it.
        const int height = list.verticalHeader()->defaultSectionSize();
        // For example, a font 16.3 pixels high rounds up to 17, plus 4, giving rows 21 pixels
        // tall.
        QCOMPARE(height, int(std::ceil(QFontMetricsF(list.font()).height())) + 4);
        // The scroll bar is in step at once, before the view's next layout pass.
        const int rowsShown = qMax(1, list.viewport()->height() / height);
        QCOMPARE(list.verticalScrollBar()->maximum(), BookRows - rowsShown);
        QCOMPARE(list.verticalScrollBar()->pageStep(), rowsShown);

        QCOMPARE(list.textSize(), pixels);
        QCOMPARE(list.scrollPosition(), 400000);
        // Sizes are pixels, whatever the screen's resolution.
        QCOMPARE(QFontInfo(list.font()).pixelSize(), qRound(pixels));
        // Point size is pixels times 72 over the logical DPI: 21.5 pixels at 96 DPI gives 16.125
        // points.
        QCOMPARE(list.font().pointSizeF(), pixels * 72 / list.logicalDpiY());
        QCOMPARE(list.verticalHeader()->defaultSectionSize(), height);
        QVERIFY(height >= QFontMetrics(list.font()).height());
        QVERIFY(pixels > pixelsBefore ? height > heightBefore : height < heightBefore);

        // Four rows from the top must stack at whole multiples of the height in both columns, and
        // the last row must have the same height, so every row is as tall.
        const auto checkGeometry = [&] {
            const int top = list.scrollPosition();
            QVERIFY(top > 0);
            for (int k = top; k < top + 4; ++k) {
                QCOMPARE(list.rowHeight(k), height);
                QCOMPARE(cellRect(list, k, 0).top(), (k - top) * height);
                QCOMPARE(cellRect(list, k, 1).height(), height);
            }
            QCOMPARE(list.rowHeight(BookRows - 1), height);
            // The scroll bar pages by as many rows as the view shows.
            QCOMPARE(list.verticalScrollBar()->pageStep(), list.viewport()->height() / height);
        };
        checkGeometry();
        // Run again after the event loop, so geometry right after setTextSize() and after layout
        // must agree.
        QCoreApplication::processEvents();
        checkGeometry();
    }

    void invalidateCellRepaintsThatCell()
    {
        ListBox list;
        QHash<QPair<int, int>, int> paints;
        // Counts paints per cell and answers false, so the list still draws the text itself.
        list.CellTextPaint = [&](CellGraphics &, int row, int column, int, int) {
            ++paints[{row, column}];
            return false;
        };
        showList(list, BookRows);
        QCoreApplication::processEvents();
        // Waits until the first paint has reached row 0, column 1.
        QTRY_VERIFY(paints.value({0, 1}) > 0);

        // Counts are cleared, so only a repaint caused by invalidateCell() can raise this one
        // again.
        paints.clear();
        list.invalidateCell(0, 1);
        QTRY_VERIFY(paints.value({0, 1}) > 0);

        // Cells far out of view, or outside the rows, are taken in stride.
        for (auto [row, column] :
             {std::pair(BookRows - 1, 1), std::pair(BookRows / 2, 0), std::pair(BookRows, 0),
              std::pair(-1, 0), std::pair(0, 2), std::pair(0, -1)})
            list.invalidateCell(row, column);
        // None of these may crash, and the far last row, out of view, is never painted.
        QCoreApplication::processEvents();
        QVERIFY(!paints.contains({BookRows - 1, 1}));
    }

    void deleteAllRows_data()
    {
        QTest::addColumn<bool>("noticeDelivered");

        // Deletion after the view has taken in the rows, and deletion while their notice is still
        // queued.
        QTest::newRow("rows the view was told of") << true;
        QTest::newRow("rows still awaiting their notice") << false;
    }

    void deleteAllRows()
    {
        QFETCH(bool, noticeDelivered);

        ListBox list;
        showList(list, 1000);
        if (noticeDelivered) {
            QCoreApplication::processEvents();
            // Scrolled away from the top, so the reset to 0 after deletion is a real change.
            list.setScrollPosition(500);
            QCOMPARE(list.scrollPosition(), 500);
        }

        list.deleteAllRows();
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(list.model()->rowCount(), 0);
        QVERIFY(list.cell(0, 0).isEmpty());
        QCOMPARE(list.scrollPosition(), 0);
        // A notice still queued from before must not bring rows back.
        QCoreApplication::processEvents();
        QCOMPARE(list.model()->rowCount(), 0);

        // The list must take new rows after a deletion as it did before.
        list.addRow(u"fresh ");
        list.setCell(0, 1, u"start ");
        QCoreApplication::processEvents();
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.model()->rowCount(), 1);
        QCOMPARE(list.cell(0, 0), QStringLiteral("fresh "));
        QCOMPARE(list.cell(0, 1), QStringLiteral("start "));
    }

    void rowsReplacedWholeAreNeverInsertedAgain_data()
    {
        QTest::addColumn<QString>("change");

        QTest::newRow("all rows deleted") << QStringLiteral("delete");
        QTest::newRow("rows set anew") << QStringLiteral("set");
        QTest::newRow("rows set anew, then the scroll position asked")
            << QStringLiteral("set, then scroll");
    }

    void rowsReplacedWholeAreNeverInsertedAgain()
    {
        QFETCH(QString, change);

        // Rows appended and then replaced whole leave a notice queued; when it comes,
        // the view already knows every row, and an insertion of none would be a lie.
        ListBox list;
        // Shown with no rows, so all rows come from the calls below.
        showList(list, 0);
        // Spies attached before any row is added, so any insertion the model announces is caught.
        QSignalSpy aboutToInsert(list.model(), &QAbstractItemModel::rowsAboutToBeInserted);
        QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
        // Three rows added; their notice stays queued.
        for (int r = 0; r < 3; ++r)
            list.addRow(rowText(r));
        const RowStore five = storeOf({{QStringLiteral("a "), QString()},
                                       {QStringLiteral("b "), QString()},
                                       {QStringLiteral("c "), QString()},
                                       {QStringLiteral("d "), QString()},
                                       {QStringLiteral("e "), QString()}});
        // The three pending rows are replaced whole before their notice comes.
        if (change == u"delete")
            list.deleteAllRows();
        else
            list.setRows(five);
        // Asking the scroll position between the replacement and the notice must not itself start
        // an insertion.
        if (change == u"set, then scroll")
            QCOMPARE(list.scrollPosition(), 0);
        QCoreApplication::processEvents();

        QCOMPARE(aboutToInsert.size(), 0);
        QCOMPARE(inserted.size(), 0);
        // The model and the list must agree on the row count after the queued notice has come.
        QCOMPARE(list.model()->rowCount(), list.rowCount());
        QCOMPARE(list.rowCount(), change == u"delete" ? 0 : 5);
    }

    // ---- Drawing ---------------------------------------------------------------

    void alignment_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::Alignment>("alignment");

        // Cases cover left, right and centre, in both columns.
        QTest::newRow("left in column 0") << 0 << Qt::Alignment(Qt::AlignLeft);
        QTest::newRow("right in column 0") << 0 << Qt::Alignment(Qt::AlignRight);
        QTest::newRow("right in column 1") << 1 << Qt::Alignment(Qt::AlignRight);
        QTest::newRow("centred in column 1") << 1 << Qt::Alignment(Qt::AlignHCenter);
    }

    void alignment()
    {
        QFETCH(int, column);
        QFETCH(Qt::Alignment, alignment);

        ListBox list;
        // Rows added before showing, so they are there for the first paint.
        list.addRow(u"MMM");
        list.setCell(0, 1, u"MMM");
        showList(list, 0, {400, 100});
        list.setColumnAlignment(column, alignment);
        QCOMPARE(list.columnAlignment(column), alignment);
        // The other column keeps its left alignment, so a setting touches only its own column.
        QCOMPARE(list.columnAlignment(1 - column), Qt::Alignment(Qt::AlignLeft));

        const QRect cell = cellRect(list, 0, column);
        const QRect ink = inkBounds(grabCells(list), cell, isDark);
        QVERIFY2(!ink.isNull(), "no text drawn");
        // Three short letters take under half the cell, so where they sit tells the alignment
        // apart.
        QVERIFY(ink.width() < cell.width() / 2);
        // Within the few pixels of padding of the edge the text is aligned to.
        if (alignment & Qt::AlignRight) {
            // Right alignment leaves the text 1 to 8 pixels from the cell's right edge.
            QVERIFY2(cell.right() - ink.right() >= 1 && cell.right() - ink.right() <= 8,
                     qPrintable(QStringLiteral("ink ends %1 px from the right edge")
                                    .arg(cell.right() - ink.right())));
        } else if (alignment & Qt::AlignHCenter) {
            // Centred text lies within 3 pixels of the cell's centre.
            QVERIFY(qAbs(ink.center().x() - cell.center().x()) <= 3);
        } else {
            // Left, the default, leaves the text 1 to 8 pixels from the cell's left edge.
            QVERIFY2(ink.left() - cell.left() >= 1 && ink.left() - cell.left() <= 8,
                     qPrintable(QStringLiteral("ink starts %1 px from the left edge")
                                    .arg(ink.left() - cell.left())));
        }
    }

    void alignmentOfColumnsOutsideIsIgnored()
    {
        ListBox list;
        list.setColumnAlignment(2, Qt::AlignRight);
        list.setColumnAlignment(-1, Qt::AlignRight);
        // A column outside 0 and 1 reports no alignment at all, not left, while the two real
        // columns keep their left default.
        QCOMPARE(list.columnAlignment(2), Qt::Alignment());
        QCOMPARE(list.columnAlignment(0), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(list.columnAlignment(1), Qt::Alignment(Qt::AlignLeft));
    }

    void textHook_data()
    {
        // Whether the hook sets a red foreground, what it answers, and what must then show in its
        // cell.
        QTest::addColumn<bool>("hookSetsRed");
        QTest::addColumn<bool>("hookAnswer");
        QTest::addColumn<bool>("expectRed");
        QTest::addColumn<bool>("expectText");

        // A true answer means the hook drew the text itself, so the list draws none there.
        QTest::newRow("colour set, list draws the text in it") << true << false << true << true;
        QTest::newRow("nothing set, list draws the text black") << false << false << false << true;
        QTest::newRow("hook drew the text itself: list draws none")
            << false << true << false << false;
    }

    void textHook()
    {
        QFETCH(bool, hookSetsRed);
        QFETCH(bool, hookAnswer);
        QFETCH(bool, expectRed);
        QFETCH(bool, expectText);

        ListBox list;
        list.CellTextPaint = [&](CellGraphics &g, int row, int column, int, int) {
            // Only cell (1, 1) is hooked; every other cell answers false.
            if (row != 1 || column != 1)
                return false;
            if (hookSetsRed)
                g.setForeColor(Qt::red);
            return hookAnswer;
        };
        for (int r = 0; r < 3; ++r) {
            list.addRow(u"MMM");
            list.setCell(r, 1, u"MMM");
        }
        showList(list, 0, {300, 120});

        const QImage image = grabCells(list);
        const QRect hooked = cellRect(list, 1, 1);
        // Red ink in the hooked cell shows exactly when the hook set red and left the drawing to
        // the list.
        QCOMPARE(!inkBounds(image, hooked, isRed).isNull(), expectRed);
        // Any ink at all, dark or red, shows exactly when the list drew the text.
        QCOMPARE(!inkBounds(image, hooked, [](QRgb p) { return isDark(p) || isRed(p); }).isNull(),
                 expectText);
        // The cells the hook leaves alone keep the list's black text.
        for (auto [row, column] : {std::pair(0, 1), std::pair(1, 0), std::pair(2, 1)}) {
            // Each untouched cell has black ink and no red.
            QVERIFY(!inkBounds(image, cellRect(list, row, column), isDark).isNull());
            QVERIFY(inkBounds(image, cellRect(list, row, column), isRed).isNull());
        }
    }

    void textHookDrawsWhereTheListWould_data()
    {
        QTest::addColumn<Qt::Alignment>("alignment");

        QTest::newRow("left aligned") << Qt::Alignment(Qt::AlignLeft);
        QTest::newRow("right aligned") << Qt::Alignment(Qt::AlignRight);
        QTest::newRow("centred") << Qt::Alignment(Qt::AlignHCenter);
    }

    void textHookDrawsWhereTheListWould()
    {
        QFETCH(Qt::Alignment, alignment);

        // The hook gets the place, in cell coordinates, where the list would draw the
        // text: drawing there itself must land on the same pixels.
        ListBox list;
        // The hook draws row 1's text itself in red with the list's font; drawText() at a point
        // puts the baseline at y, so y is the baseline the list would use.
        list.CellTextPaint = [&](CellGraphics &g, int row, int column, int x, int y) {
            if (row != 1)
                return false;
            g.painter().setFont(list.font());
            g.painter().setPen(Qt::red);
            g.painter().drawText(QPoint(x, y), list.cell(row, column));
            return true;
        };
        for (int r = 0; r < 2; ++r) {
            list.addRow(u"MMM");
            list.setCell(r, 1, u"MMM");
        }
        // Only column 0 is aligned, and its cells in rows 0 and 1 are compared.
        list.setColumnAlignment(0, alignment);
        showList(list, 0, {300, 100});

        const QImage image = grabCells(list);
        const QRect listCell = cellRect(list, 0, 0);
        const QRect hookCell = cellRect(list, 1, 0);
        // Both ink boxes are moved to cell-relative coordinates so the list's row and the hook's
        // row can be compared.
        const QRect listInk = inkBounds(image, listCell, isDark).translated(-listCell.topLeft());
        const QRect hookInk = inkBounds(image, hookCell, isRed).translated(-hookCell.topLeft());
        QVERIFY(!listInk.isNull());
        QVERIFY(!hookInk.isNull());
        // The list draws at fractional places, the hook gets whole pixels.
        QVERIFY2(qAbs(listInk.left() - hookInk.left()) <= 1 &&
                     qAbs(listInk.right() - hookInk.right()) <= 1,
                 qPrintable(QStringLiteral("list draws x %1..%2, hook x %3..%4")
                                .arg(listInk.left())
                                .arg(listInk.right())
                                .arg(hookInk.left())
                                .arg(hookInk.right())));
        // Vertically too, within the one pixel of rounding.
        QVERIFY(qAbs(listInk.top() - hookInk.top()) <= 1);
        QVERIFY(qAbs(listInk.bottom() - hookInk.bottom()) <= 1);
    }

    void backgroundHook_data()
    {
        // Hook 0 is none, 1 answers false, 2 answers true; background names the colour that must
        // show right of the text.
        QTest::addColumn<int>("hook"); // 0 none, 1 answers false, 2 answers true
        QTest::addColumn<bool>("hookFills");
        QTest::addColumn<bool>("selectRow");
        QTest::addColumn<QString>("background"); // "base", "highlight" or "own"
        QTest::addColumn<bool>("darkText");

        QTest::newRow("no hook, plain row")
            << 0 << false << false << QStringLiteral("base") << true;
        QTest::newRow("no hook, selected row")
            << 0 << false << true << QStringLiteral("highlight") << false;
        // Answering false lets the list paint its own background over what the hook filled.
        QTest::newRow("answers false after filling: list background covers it")
            << 1 << true << false << QStringLiteral("base") << true;
        QTest::newRow("answers false, selected row keeps the highlight")
            << 1 << false << true << QStringLiteral("highlight") << false;
        QTest::newRow("answers true after filling, plain row")
            << 2 << true << false << QStringLiteral("own") << true;
        // Answering true keeps the hook's fill even on a selected row: no highlight is drawn.
        QTest::newRow("answers true after filling, selected row shows no highlight")
            << 2 << true << true << QStringLiteral("own") << true;
        // Answering true with nothing drawn leaves the base colour, again without a highlight.
        QTest::newRow("answers true without drawing, selected row shows no highlight")
            << 2 << false << true << QStringLiteral("base") << true;
    }

    void backgroundHook()
    {
        QFETCH(int, hook);
        QFETCH(bool, hookFills);
        QFETCH(bool, selectRow);
        QFETCH(QString, background);
        QFETCH(bool, darkText);

        // A pale colour unlike both base and highlight, so the hook's fill can be told apart.
        const QColor own(250, 255, 211);
        ListBox list;
        if (hook != 0) {
            // Hooks only cell (1, 0); all others answer false.
            list.CellBackgroundPaint = [&](CellGraphics &g, int row, int column) {
                if (row != 1 || column != 0)
                    return false;
                if (hookFills) {
                    g.setForeColor(own);
                    // Far beyond the cell: the drawing must stay clipped to it.
                    g.fillRect(-50, -50, g.width() + 100, g.height() + 100);
                }
                // The hook's answer follows the case: true only for hook 2.
                return hook == 2;
            };
        }
        for (int r = 0; r < 3; ++r) {
            list.addRow(u"MMM");
            list.setCell(r, 1, u"MMM");
        }
        showList(list, 0, {300, 120});
        const QColor base = list.palette().color(QPalette::Base);
        const QColor highlight = QApplication::palette(&list).color(QPalette::Highlight);
        // The three colours must differ, or the pixel checks could pass by chance.
        QVERIFY(highlight != base && highlight != own && base != own);

        const QRect cell = cellRect(list, 1, 0);
        if (selectRow) {
            // Clicking the cell selects its row.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
            QVERIFY(list.selectionModel()->isSelected(list.model()->index(1, 0)));
        }
        QVERIFY(list.selectionModel()->isSelected(list.model()->index(1, 0)) == selectRow);

        const QImage image = grabCells(list);
        // Maps the case's name to the colour that must show.
        const QColor expected = background == u"base"        ? base
                                : background == u"highlight" ? highlight
                                                             : own;
        // Right of the short text, where only background shows.
        for (QPoint p :
             {QPoint(cell.right() - 2, cell.top() + 1), QPoint(cell.right() - 2, cell.bottom() - 1),
              QPoint(cell.center().x() + 20, cell.center().y())})
            QCOMPARE(image.pixelColor(p), expected);

        const QRect ink = inkBounds(image, cell, isDark);
        QCOMPARE(!ink.isNull(), darkText);
        // On a highlight the text is drawn light, so some pixel brighter than grey 200 must be
        // found instead.
        if (!darkText)
            QVERIFY(!inkBounds(image, cell, [](QRgb p) { return qGray(p) > 200; }).isNull());

        // Neighbouring cells never get the hook's colour.
        for (QPoint p : {cellRect(list, 1, 1).topLeft() + QPoint(1, 2),
                         cellRect(list, 0, 0).bottomRight() - QPoint(2, 0),
                         cellRect(list, 2, 0).topRight() + QPoint(-2, 0)})
            QVERIFY(image.pixelColor(p) != own);
    }
};

// Creates the application and runs every slot with its data rows; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestListBox)
#include "tst_listbox.moc"
