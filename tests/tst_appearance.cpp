/*
 * Checks the appearance rules of the reader. It covers the colours each page gives its cells at
 * each dim level, WCAG contrast ratios between those colours, and the names that choose a page or
 * face along with the defaults for unknown names. It also covers the span of cell widths and the
 * cell length each span gives, relaying a book's rows to another cell length and back again, and
 * the text size that keeps a wider face's cells whole. Relayout is checked only by its effects:
 * the same words in narrower cells, chapters and the reader kept at their words, sorted pauses,
 * and a round trip to the very rows it began with.
 */
#include "reading/appearance.h"
#include "reading/relayout.h"

#include <QtTest>

using namespace reading;

// Page must be a registered metatype before QTest can carry it in a data column.
Q_DECLARE_METATYPE(reading::Page)

class TestAppearance : public QObject
{
    Q_OBJECT

private slots:
    // The dim levels sit at both ends of the range and on either side of 150, where the light page
    // stops using its highlight.
    void lightPageIsTheWindowsOwn_data()
    {
        QTest::addColumn<int>("dim");
        for (const int dim : {0, 1, 100, 149, 150, 245, 255})
            QTest::addRow("dim %d", dim) << dim;
    }

    // On the light page only two things depend on dim: the unread grey, whose three channels all
    // equal the dim level, and whether the highlight is on, which it is only below 150 (so for 149
    // but not for 150).
    void lightPageIsTheWindowsOwn()
    {
        QFETCH(int, dim);
        const CellColors colors = cellColors(Page::Light, dim);
        QCOMPARE(colors.page, (Rgb{255, 255, 255}));
        QCOMPARE(colors.current, (Rgb{0, 0, 0}));
        QCOMPARE(colors.unread, (Rgb{dim, dim, dim}));
        QCOMPARE(colors.highlight, (Rgb{250, 255, 211}));
        QCOMPARE(colors.highlighted, dim < 150);
    }

    void everyPageReadsWell_data()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("light") << Page::Light;
        QTest::newRow("sepia") << Page::Sepia;
        QTest::newRow("dark") << Page::Dark;
    }

    void everyPageReadsWell()
    {
        QFETCH(Page, page);
        // The base colours are taken at dim 0; the page, current and highlight colours are
        // compared against these for every dim below.
        const CellColors colors = cellColors(page, 0);
        // The current cell, on the page and on its highlight.
        QVERIFY(contrastRatio(colors.current, colors.page) >= 7);
        QVERIFY(contrastRatio(colors.current, colors.highlight) >= 7);
        // Unread text goes toward the page as the dim level rises, and is the page at 255.
        double before = 22;
        // Steps of 15 reach 255 exactly (17 steps, 18 samples), so the last sample is the dim
        // level at which unread text must equal the page colour.
        for (int dim = 0; dim <= 255; dim += 15) {
            const double contrast = contrastRatio(cellColors(page, dim).unread, colors.page);
            QVERIFY2(contrast <= before, qPrintable(QString::number(dim)));
            before = contrast;
        }
        QCOMPARE(cellColors(page, 255).unread, colors.page);
        QCOMPARE(cellColors(page, 0).unread, colors.current);
        // A page's name must map back to the same page, so a saved name restores the page it came
        // from.
        QCOMPARE(pageNamed(pageName(page)), page);
    }

    void contrastIsWcags()
    {
        // WCAG's ratio is (lighter luminance + 0.05) / (darker luminance + 0.05): black on white
        // gives 1.05 / 0.05 = 21, and any colour on itself gives 1.
        QCOMPARE(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0);
        QCOMPARE(contrastRatio({119, 119, 119}, {119, 119, 119}), 1.0);
        // WCAG's own example: #777 on white is 4.48 to 1.
        QCOMPARE(qRound(contrastRatio({119, 119, 119}, {255, 255, 255}) * 100), 448);
    }

    void namesAndDefaults()
    {
        // An empty or unknown page name falls back to Light, and an unknown face name falls back
        // to Sans; the default Appearance is that same pair.
        QCOMPARE(pageNamed(QString()), Page::Light);
        QCOMPARE(pageNamed(QStringLiteral("purple")), Page::Light);
        QCOMPARE(faceNamed(QStringLiteral("serif")), Face::Serif);
        QCOMPARE(faceNamed(QStringLiteral("opendyslexic")), Face::OpenDyslexic);
        QCOMPARE(faceNamed(QStringLiteral("Comic")), Face::Sans);
        QCOMPARE(Appearance(), (Appearance{Page::Light, Face::Sans}));
    }

    void spans()
    {
        // Spans 40 and 16 are kept as given, while 0 and 25 are replaced by DesignSpan. Span 40
        // gives cells of length 41, one more than the span, which matches the size ≤ span + 1
        // bound checked in relaidOutByWords.
        QCOMPARE(spanFrom(40), 40);
        QCOMPARE(spanFrom(16), 16);
        QCOMPARE(spanFrom(0), DesignSpan);
        QCOMPARE(spanFrom(25), DesignSpan);
        QCOMPARE(cellLengthOf(DesignSpan), CellLength);
        QCOMPARE(cellLengthOf(40), 41);
    }

    void relaidOutByWords_data()
    {
        QTest::addColumn<int>("span");
        for (const int span : Spans)
            QTest::addRow("%d positions", span) << span;
    }

    void relaidOutByWords()
    {
        QFETCH(int, span);
        QString text;
        for (int i = 0; i < 400; ++i)
            text += QStringLiteral("Sentence %1 of the book, with a few more words in it. ").arg(i);
        RowStore rows;
        // The rows are stored the way storeOf stores them: the left cell is appended and the right
        // one is set afterwards on the new last row.
        for (const auto &[left, right] : layOutRows(text)) {
            rows.appendRow(left);
            rows.setCell(rows.rowCount() - 1, 1, right);
        }
        BookStructure structure;
        structure.chapters = {{QStringLiteral("One"), 0}, {QStringLiteral("Two"), 37}};
        structure.pauses = {5, 40, 41, 300};
        // The reader stands in row 57, column 1, because columnZero is false.
        const ReaderPosition reader{57, false};

        const Relaid relaid = relayOut(rows, structure, reader, cellLengthOf(span));
        // Cells are read in reading order, cell c being row c / 2 and column c % 2 (cell 7 is row
        // 3, column 1), so words that move between cells or rows still compare equal.
        const auto wordsOf = [](const RowStore &store, qint64 from, qint64 to) {
            QStringList words;
            for (qint64 c = from; c < to; ++c)
                words += store.cell(int(c / 2), int(c % 2)).split(u' ', Qt::SkipEmptyParts);
            return words;
        };
        const qint64 oldCells = qint64(rows.rowCount()) * 2;
        const qint64 newCells = qint64(relaid.rows.rowCount()) * 2;
        // The same words, in cells no wider than the span.
        QCOMPARE(wordsOf(relaid.rows, 0, newCells), wordsOf(rows, 0, oldCells));
        for (qint64 c = 0; c < newCells; ++c)
            QVERIFY(relaid.rows.cell(int(c / 2), int(c % 2)).size() <= span + 1);
        // A chapter begins at the row of its first word; the reader stands at its word.
        QCOMPARE(relaid.structure.chapters.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The first word of each chapter's old first row must turn up in one of the two cells
            // of the chapter's new row.
            const QString first = rows.cell(structure.chapters[i].row, 0).split(u' ').first();
            const int row = relaid.structure.chapters[i].row;
            QVERIFY(relaid.rows.cell(row, 0).contains(first) ||
                    relaid.rows.cell(row, 1).contains(first));
        }
        // The reader was in column 1, so its word is the first word of row 57's right cell; it
        // must appear in the cell the relaid reader points at.
        const QString at = rows.cell(reader.row, 1).split(u' ').first();
        QVERIFY(relaid.rows.cell(relaid.reader.row, relaid.reader.columnZero ? 0 : 1).contains(at));
        QVERIFY(!relaid.structure.pauses.isEmpty());
        QVERIFY(std::is_sorted(relaid.structure.pauses.cbegin(), relaid.structure.pauses.cend()));

        // Back to the window's own span: the very rows it began with, the reader at the word
        // that begins the wider cell it was in, so never after where it was.
        const Relaid back = relayOut(relaid.rows, relaid.structure, relaid.reader, CellLength);
        QCOMPARE(back.rows.rowCount(), rows.rowCount());
        for (int r = 0; r < rows.rowCount(); ++r) {
            QCOMPARE(back.rows.cell(r, 0), rows.cell(r, 0));
            QCOMPARE(back.rows.cell(r, 1), rows.cell(r, 1));
        }
        // Going back, the reader may land up to two rows earlier than where it started, and never
        // later.
        QVERIFY(back.reader.row <= reader.row && back.reader.row >= reader.row - 2);
    }

    void textSizeKeepsCellsWhole()
    {
        // A face no wider: the window's size.
        QCOMPARE(wholeCellTextSize(20, 300, 300), 20.0);
        QCOMPARE(wholeCellTextSize(20, 300, 250), 20.0);
        // A wider one: smaller in their ratio, whole pixels down.
        QCOMPARE(wholeCellTextSize(20, 300, 400), 15.0);
        QCOMPARE(wholeCellTextSize(20, 300, 310), 19.0);
        // With 0 as the second value the size stays at 20 instead of shrinking toward nothing.
        QCOMPARE(wholeCellTextSize(20, 0, 310), 20.0);
    }
};

// No windows are built here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAppearance)
#include "tst_appearance.moc"
