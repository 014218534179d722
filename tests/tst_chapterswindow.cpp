// A book's chapters in the reading window: found as the book is opened, listed in their
// window, gone to from the keyboard and the menu, told in the Pace window and the reading
// view's description, and brought back with the book from the current-book file and the
// eBookshelf.
#include "appfixture.h"
#include "mainwindow/practice.h"
#include "windows/chapterswindow.h"
#include "windows/pacewindow.h"
#include "windows/savefile.h"

#include <QDir>
#include <QFile>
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
        QTRY_VERIFY(window->knowsRowsRead());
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

        // Started there, the reader reads the chapter, and the list follows; the chapters
        // skipped are not read.
        f.w->StartHere->press();
        f.w->Timer1->fire();
        QCOMPARE(Module1::M, rows[3]);
        QCOMPARE(table->model()->index(2, 2).data().toString(), u"0 %"_qs);
        for (int tick = 0; tick < 8; ++tick)
            f.w->Timer1->fire();
        QVERIFY(table->model()->index(3, 2).data().toString() != u"0 %"_qs);
        QCOMPARE(table->model()->index(0, 2).data().toString(), u"0 %"_qs);
    }

    // "Read" is what the reading log's stretches of this book covered, in this run and the
    // runs before, whatever the reader skipped; a copy of the book elsewhere is the same book.
    void readIsWhatTheLogCovered()
    {
        openBook();
        const QList<qint32> rows = chapterRows();
        qint64 ms = 0;
        Practice *practice = f.w->findChild<Practice *>();
        QVERIFY(practice);
        practice->setClocks(
            [&ms] { return ms; },
            [&ms] { return QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).addMSecs(ms); });
        // A stretch from `line`, a cell a second, ten rows long.
        const auto readTenRows = [&](qint32 row) {
            f.w->offerStartLine(QString::number(row + 1));
            f.w->StartHere->press();
            for (int tick = 0; tick < 21; ++tick) {
                ms += 1000;
                f.w->Timer1->fire();
            }
            QCOMPARE(Module1::M, row + 10); // on the row after the ten
            f.w->PauseContinue->press();
        };
        readTenRows(rows[0]);
        readTenRows(rows[2] + 2);
        const auto percent = [&](int chapter, qint32 read) {
            const qint32 end =
                chapter + 1 < rows.size() ? rows[chapter + 1] : f.w->Book1->rowCount();
            return u"%1 %"_qs.arg(100 * read / (end - rows[chapter]));
        };
        // Each stretch ends on the row after its ten, the first cell of which was shown.
        const QStringList expected = {percent(0, 11), u"0 %"_qs, percent(2, 11), u"0 %"_qs};
        const auto shown = [] {
            auto *window = existing<ChaptersWindow>();
            QStringList read;
            if (!window || !window->knowsRowsRead())
                return read;
            for (int chapter = 0; chapter < 4; ++chapter)
                read << window->table()->model()->index(chapter, 2).data().toString();
            return read;
        };
        chooseMenuItem(f.w, u"PracticeChapters"_qs);
        QTRY_COMPARE(shown(), expected);

        // In the next run, from the log.
        QApplication::closeAllWindows();
        deleteClosedWindows();
        CommandRouter::instance().clear();
        f.app.reset();
        Module1::resetAll();
        f.start();
        f.w->UseLastSource->press();
        chooseMenuItem(f.w, u"PracticeChapters"_qs);
        QTRY_COMPARE(shown(), expected);

        // The same book moved elsewhere and opened anew; another book of its name is another.
        QDir(f.home->path()).mkpath(u"Moved"_qs);
        QVERIFY(QFile::copy(f.home->path() + u"/Documents/chapters.txt"_qs,
                            f.home->path() + u"/Moved/kept.txt"_qs));
        f.chooseSource(f.home->path() + u"/Moved/kept.txt"_qs);
        QTRY_COMPARE(shown(), expected);
        f.chooseSource(f.home->write(u"Elsewhere/chapters.txt"_qs, bookWithChapters() + "More.\n"));
        QTRY_COMPARE(shown(), QStringList(4, u"0 %"_qs));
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
