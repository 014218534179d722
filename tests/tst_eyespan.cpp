// Changing the eye span in Practice > Appearance... and back, in the real window: the design's
// rows come back byte for byte in the current-book file, the reader on the cell it left, also
// after a restart; and the chapters of a plain text's underlined headings in the chapter list.
#include "appfixture.h"
#include "windows/appearancewindow.h"
#include "windows/chapterswindow.h"

#include <QTableView>
#include <QtTest>

using namespace platform;

namespace {

// Repeats forty times a paragraph holding words longer than any span the tests choose (16, 24 or
// 40), a slash-joined path and a hyphenated expression, each followed by twelve prose words, and
// ends on one more long word with no trailing newline.
QByteArray bookWithLongWords()
{
    QByteArray book;
    for (int i = 0; i < 40; ++i) {
        book += "Pneumonoultramicroscopicsilicovolcanoconiosis is a word, and so is "
                "usr/local/share/documents/books in a way; a well-known-and-widely-used-"
                "expression here.\n\n";
        book += prose(12, "word") + "\n\n";
    }
    return book + "The last word: Supercalifragilisticexpialidocious";
}

} // namespace

class TestEyeSpan : public AppTest
{
    Q_OBJECT
public:
    // Each test calls start itself, so the first test can close everything and start a second time
    // within the same test.
    TestEyeSpan() : AppTest(Start::ByTheTest) {}

private:
    // Goes through the menu command, not a direct setter, so the real window applies the span; a
    // failed QVERIFY here returns only from this helper, and the caller carries on.
    void chooseSpan(int span)
    {
        chooseMenuItem(f.w, u"PracticeAppearance"_qs);
        auto *window = existing<AppearanceWindow>();
        QVERIFY(window && window->isVisible());
        window->spanButton(span)->click();
        QCOMPARE(f.w->appearance().span, span);
    }
    // Reads the file afresh on each call, so every comparison sees the last bytes written for the
    // current book.
    QByteArray currentBook() const { return TestHome::read(f.home->currentBookFile()); }

private slots:
    void spanAndBackGivesTheDesignsRows()
    {
        f.start();
        f.chooseSource(f.home->write(u"Documents/words.txt"_qs, bookWithLongWords()));
        // The rows as first written; every return to span 24 below must give these bytes back
        // exactly.
        const QByteArray design = currentBook();
        QVERIFY(design.contains("Pneumonoultramicrosc-"));
        // The loop fires Timer1 at least 60 times and then keeps on until the cell at row
        // Module1::M, in column 0 when the flag is set and column 1 otherwise, starts with the
        // second piece of the split word.
        f.w->Start->press();
        // Onto a piece of a split word, past the first rows.
        for (int tick = 0; tick < 60 || !f.w->Book1->cell(Module1::M, Module1::ColZeroFlag ? 0 : 1)
                                             .startsWith(u"opicsilicovolcanocon-"_qs);
             ++tick)
            f.w->Timer1->fire();
        // Pausing holds the position still while the span changes under it.
        f.w->PauseContinue->press();
        const reading::ReaderPosition reader{Module1::M, Module1::ColZeroFlag};

        chooseSpan(16);
        QVERIFY(currentBook() != design);
        // The narrow rows must be split from the whole word, not from the design's already split
        // piece split again.
        QVERIFY(!currentBook().contains("Pneumonoultr- amicrosc-"));
        chooseSpan(24);
        QCOMPARE(currentBook(), design);
        // The view's rows must equal the file's bytes, not just the file.
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), design);
        QCOMPARE((reading::ReaderPosition{Module1::M, Module1::ColZeroFlag}), reader);
        // The line field is one-based: a reader on row 7 shows "8".
        QCOMPARE(f.w->MLine->text(), QString::number(reader.row + 1));

        // A round trip through a wider span and a narrower one must also land back on the design
        // and the same cell.
        chooseSpan(40);
        chooseSpan(16);
        chooseSpan(24);
        QCOMPARE(currentBook(), design);
        QCOMPARE((reading::ReaderPosition{Module1::M, Module1::ColZeroFlag}), reader);

        // After a restart the record of the split words comes back with the book.
        chooseSpan(16);
        const QByteArray narrow = currentBook();
        // Tears down in order: windows, then routed commands, the application and the module's
        // statics, so that nothing from the first run is left when start runs again.
        QApplication::closeAllWindows();
        deleteClosedWindows();
        CommandRouter::instance().clear();
        f.app.reset();
        Module1::resetAll();
        f.start();
        // The chosen span survives the restart.
        QCOMPARE(f.w->appearance().span, 16);
        f.w->UseLastSource->press();
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), narrow);
        chooseSpan(24);
        // Widening after the restart still restores the design, so the record of split words was
        // kept with the book.
        QCOMPARE(currentBook(), design);
    }

    void underlinedHeadingsAreListed()
    {
        f.start();
        QByteArray book = "Read me\n=======\n\nA program for reading.\n\n";
        for (const char *title : {"Getting started", "Options", "Known problems"}) {
            // The dash line has exactly the title's length, built from qstrlen.
            book += QByteArray(title) + '\n' + QByteArray(qstrlen(title), '-') + '\n';
            book += prose(60, "text") + "\n\nDEBSIGN_KEYID=KEY-ID\n\n";
        }
        f.chooseSource(f.home->write(u"Documents/README.md"_qs, book));
        QStringList titles;
        for (const reading::Chapter &chapter : f.w->bookStructure().chapters)
            titles << chapter.title;
        // The "=" underlined title counts as a chapter too, listed first and in document order.
        QCOMPARE(titles, (QStringList{u"Read me"_qs, u"Getting started"_qs, u"Options"_qs,
                                      u"Known problems"_qs}));
        chooseMenuItem(f.w, u"PracticeChapters"_qs);
        auto *window = existing<ChaptersWindow>();
        QVERIFY(window && window->isVisible());
        auto *table = window->findChild<QTableView *>();
        QVERIFY(table);
        QCOMPARE(table->model()->rowCount(), 4);
        // Row 1, column 0 of the chapter table holds the second heading.
        QCOMPARE(table->model()->index(1, 0).data().toString(), u"Getting started"_qs);
    }

    void aSourcesChapterIsReachedAtItsFirstWord()
    {
        f.start();
        // The paragraph before the first h1 must not become a chapter, so three are expected, not
        // four.
        QByteArray page = "<html><body><p>Some words before the chapters begin here.</p>";
        for (int chapter = 1; chapter <= 3; ++chapter)
            page += "<h1>Chapter " + QByteArray::number(chapter) + "</h1><p>" + prose(30, "word") +
                    "</p>";
        f.chooseSource(f.home->write(u"Documents/book.html"_qs, page + "</body></html>"));
        const QList<reading::Chapter> chapters = f.w->bookStructure().chapters;
        QCOMPARE(chapters.size(), 3);
        f.w->Start->press();
        // One tick after Start puts the reader into the book before the first jump.
        f.w->Timer1->fire();
        for (const reading::Chapter &chapter : chapters) {
            QVERIFY(chapter.beginsCell);
            QTest::keyClick(f.w->Book1, Qt::Key_BracketRight);
            // Each "]" press must land on the chapter's row, with the flag set exactly when the
            // chapter's column is 0.
            QCOMPARE((reading::ReaderPosition{Module1::M, Module1::ColZeroFlag}),
                     (reading::ReaderPosition{chapter.row, chapter.column == 0}));
            // The cell holds the chapter's words alone from its first.
            QVERIFY(f.w->Book1->cell(chapter.row, chapter.column).startsWith(u"Chapter "_qs));
        }
    }
};

QTEST_MAIN(TestEyeSpan)
#include "tst_eyespan.moc"
