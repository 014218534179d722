// A book's chapters in the reading window: found as the book is opened, listed in their
// window, gone to from the keyboard and the menu, told in the Pace window and the reading
// view's description, and brought back with the book from the current-book file and the
// eBookshelf.
#include "appfixture.h"
#include "windows/chapterswindow.h"
#include "windows/pacewindow.h"
#include "windows/savefile.h"

#include <QLabel>
#include <QTableView>
#include <QtTest>

using namespace platform;

namespace {

const QStringList Titles = {u"CHAPTER I"_qs, u"CHAPTER II. The Flood"_qs, u"CHAPTER III"_qs,
                            u"CHAPTER IV"_qs};

// Four chapters of some rows each, their headings on lines of their own.
QByteArray bookWithChapters()
{
    QByteArray book = "Some words before the first chapter.\n\n";
    for (const QString &title : Titles)
        book += title.toUtf8() + "\n\n" + prose(90, "word") + "\n\n" + prose(40, "more") + "\n\n";
    return book;
}

} // namespace

class TestChaptersWindow : public AppTest
{
    Q_OBJECT
public:
    TestChaptersWindow() : AppTest(Start::BeforeEachTest) {}

private:
    QList<qint32> chapterRows() const
    {
        QList<qint32> rows;
        for (const reading::Chapter &chapter : f.w->bookStructure().chapters)
            rows << chapter.row;
        return rows;
    }
    QStringList chapterTitles() const
    {
        QStringList titles;
        for (const reading::Chapter &chapter : f.w->bookStructure().chapters)
            titles << chapter.title;
        return titles;
    }
    void openBook()
    {
        f.chooseSource(f.home->write(u"Documents/chapters.txt"_qs, bookWithChapters()));
        QCOMPARE(chapterTitles(), Titles);
    }

private slots:
    void chaptersAreListedAndChosen()
    {
        openBook();
        const QList<qint32> rows = chapterRows();
        // Each chapter begins on the row that holds its heading's first word.
        for (qsizetype i = 0; i < rows.size(); ++i)
            QVERIFY2((f.w->Book1->cell(rows[i], 0) + f.w->Book1->cell(rows[i], 1))
                         .contains(Titles[i].section(u' ', 0, 1)),
                     qPrintable(f.w->Book1->cell(rows[i], 0)));

        chooseMenuItem(f.w, u"PracticeChapters"_qs);
        auto *window = existing<ChaptersWindow>();
        QVERIFY(window && window->isVisible());
        QTableView *table = window->table();
        QCOMPARE(table->model()->rowCount(), 4);
        QCOMPARE(table->model()->index(1, 0).data().toString(), Titles[1]);
        QCOMPARE(table->model()->index(1, 1).data().toString(), QString::number(rows[1] + 1));
        QCOMPARE(table->model()->index(1, 2).data().toString(), u"0 %"_qs);

        // Chosen by a double-click, then by Return: offered as the line to start with.
        const QModelIndex third = table->model()->index(2, 0);
        table->scrollTo(third);
        const QPoint at = table->visualRect(third).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(f.w->StartLine->text(), QString::number(rows[2] + 1));
        QVERIFY(f.w->StartHere->isEnabled());
        table->setCurrentIndex(table->model()->index(3, 0));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(f.w->StartLine->text(), QString::number(rows[3] + 1));

        // Started there, the reader reads the chapter, and the list follows.
        f.w->StartHere->press();
        f.w->Timer1->fire();
        QCOMPARE(Module1::M, rows[3]);
        QCOMPARE(table->model()->index(2, 2).data().toString(), u"100 %"_qs);
        for (int tick = 0; tick < 8; ++tick)
            f.w->Timer1->fire();
        QVERIFY(table->model()->index(3, 2).data().toString() != u"0 %"_qs);
    }

    void goingFromChapterToChapter()
    {
        openBook();
        const QList<qint32> rows = chapterRows();
        // Before reading, the next chapter's line is offered.
        QTest::keyClick(f.w->Book1, Qt::Key_BracketRight);
        QCOMPARE(f.w->StartLine->text(), QString::number(rows[0] + 1));
        QTest::keyClick(f.w->Book1, Qt::Key_BracketRight);
        QCOMPARE(f.w->StartLine->text(), QString::number(rows[1] + 1));

        f.w->Start->press();
        f.w->Timer1->fire();
        f.w->Timer1->fire();
        // The first chapter begins on the first row, where the reader is, in its second cell:
        // going to it lands on its first word.
        QCOMPARE(Module1::M, rows[0]);
        QTest::keyClick(f.w->Book1, Qt::Key_BracketRight);
        QCOMPARE(Module1::M, rows[0]);
        QCOMPARE(Module1::ColZeroFlag, f.w->bookStructure().chapters[0].column == 0);
        QTest::keyClick(f.w->Book1, Qt::Key_BracketRight);
        QCOMPARE(Module1::M, rows[1]);
        QCOMPARE(Module1::ColZeroFlag, f.w->bookStructure().chapters[1].column == 0);
        chooseMenuItem(f.w, u"PracticeNextChapter"_qs);
        QCOMPARE(Module1::M, rows[2]);
        const bool inColumn0 = f.w->bookStructure().chapters[2].column == 0;
        QCOMPARE(Module1::ColZeroFlag, inColumn0);
        // Reading goes on from there.
        f.w->Timer1->fire();
        QCOMPARE(Module1::M, inColumn0 ? rows[2] : rows[2] + 1);
        QCOMPARE(Module1::ColZeroFlag, !inColumn0);
        f.w->Timer1->fire();
        f.w->Timer1->fire();
        f.w->Timer1->fire();
        // Well into a chapter, "previous" goes back to its start; at its start, to the one
        // before.
        QTest::keyClick(f.w->Book1, Qt::Key_BracketLeft);
        QCOMPARE(Module1::M, rows[2]);
        chooseMenuItem(f.w, u"PracticePreviousChapter"_qs);
        QCOMPARE(Module1::M, rows[1]);
        // Past the last chapter there is no next one.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(f.w->Book1, Qt::Key_BracketRight);
        QCOMPARE(Module1::M, rows[3]);
    }

    void whereTheReaderIs()
    {
        openBook();
        const QList<qint32> rows = chapterRows();
        chooseMenuItem(f.w, u"PracticePace"_qs);
        auto *pace = existing<PaceWindow>();
        QVERIFY(pace);
        f.w->Start->press();
        f.w->Timer1->fire();
        QTest::keyClick(f.w->Book1, Qt::Key_BracketRight);
        QTest::keyClick(f.w->Book1, Qt::Key_BracketRight);
        pace->refresh();
        const int percent = 100 * rows[1] / f.w->Book1->rowCount();
        const QString where =
            u"Chapter 2 of 4: CHAPTER II. The Flood · %1 % of the book"_qs.arg(percent);
        QCOMPARE(pace->whereLabel()->accessibleDescription(), where);
        QCOMPARE(f.w->Book1->accessibleDescription().section(u'\n', 1), where);
    }

    void chaptersComeBackWithTheBook()
    {
        openBook();
        const reading::BookStructure opened = f.w->bookStructure();
        QVERIFY(!opened.pauses.isEmpty());

        // Saved on the eBookshelf, another book opened, the shelf book got back.
        chooseMenuItem(f.w, u"eBooksSaveBookoneBookshelf"_qs);
        auto *save = existing<SaveFile>();
        QVERIFY(save);
        QTest::keyClicks(save->eBookTitle, u"Kept"_qs);
        save->SaveBookFile->press();
        f.chooseSource(f.home->write(u"Documents/plain.txt"_qs, prose(80, "plain")));
        QVERIFY(f.w->bookStructure().chapters.isEmpty());
        script::queueFile(f.home->shelf(u"Kept.txt"_qs));
        chooseMenuItem(f.w, u"eBooksGetBookfromeBookshelf"_qs);
        QCOMPARE(f.w->bookStructure(), opened);

        // In the next run, "Use Last Source".
        QApplication::closeAllWindows();
        deleteClosedWindows();
        CommandRouter::instance().clear();
        f.app.reset();
        Module1::resetAll();
        f.start();
        f.w->UseLastSource->press();
        QCOMPARE(f.w->bookStructure(), opened);
    }

    void aBookWithoutChapters()
    {
        f.chooseSource(f.home->write(u"Documents/plain.txt"_qs, prose(80, "plain")));
        QVERIFY(f.w->bookStructure().chapters.isEmpty());
        chooseMenuItem(f.w, u"PracticeChapters"_qs);
        auto *window = existing<ChaptersWindow>();
        QVERIFY(window);
        QVERIFY(window->noChaptersLabel()->isVisible());
        QTest::keyClick(f.w->Book1, Qt::Key_BracketRight);
        QCOMPARE(f.w->StartLine->text(), QString());
    }
};

QTEST_MAIN(TestChaptersWindow)
#include "tst_chapterswindow.moc"
