// Find in the book and pointing at a line: "Practice > Find..." lists the matches with their
// lines, choosing one offers its line to start with and shows it; a double-click on a cell of
// the reading view offers that cell's line.
#include "appfixture.h"
#include "windows/findwindow.h"

#include <QLabel>
#include <QTableView>
#include <QtTest>

using namespace platform;

class TestFindWindow : public AppTest
{
    Q_OBJECT

public:
    // Each test gets a freshly started application.
    TestFindWindow() : AppTest(Start::BeforeEachTest) {}

private:
    // A book of a few dozen rows whose words name their place: word0, word1, ...
    void openBook(const char *word = "word")
    {
        // prose(400, ...) gives word0 to word399, enough for more than 40 rows.
        f.chooseSource(f.home->write(QStringLiteral("Documents/book.txt"), prose(400, word)));
        QVERIFY(f.w->Book1->rowCount() > 40);
    }

    // The row whose cells hold `word`.
    int rowOf(const QString &word) const
    {
        for (int row = 0; row < f.w->Book1->rowCount(); ++row) {
            for (int column = 0; column < 2; ++column) {
                // Splitting on spaces matches whole words only, so "word25" does not find the row
                // of "word250"; a punctuated word such as "word8." must be given with its period.
                if (f.w->Book1->cell(row, column).split(u' ').contains(word))
                    return row;
            }
        }
        // -1 when no cell holds the word.
        return -1;
    }

    FindWindow *openFind()
    {
        f.w->activateWindow();
        // Ctrl+F reaches the window only when it is active; a null return makes the caller's
        // QVERIFY fail.
        if (!QTest::qWaitForWindowActive(f.w))
            return nullptr;
        QTest::keyClick(f.w, Qt::Key_F, Qt::ControlModifier);
        FindWindow *find = existing<FindWindow>();
        if (find && !QTest::qWaitForWindowExposed(find))
            return nullptr;
        return find;
    }

    // The matches listed: their line, a tab and their text.
    static QStringList listed(FindWindow *find)
    {
        QStringList shown;
        const QAbstractItemModel *model = find->matchList()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->index(r, 0).data().toString() + u'\t' +
                         model->index(r, 1).data().toString();
        return shown;
    }

private slots:
    void findAndStartAtTheMatch()
    {
        openBook();
        const int row = rowOf(QStringLiteral("word250"));
        // Past row 20, so the later check that the view scrolled to the match means something.
        QVERIFY(row > 20);
        FindWindow *find = openFind();
        QVERIFY(find);
        QVERIFY(find->searchField()->hasFocus());

        // Upper case on purpose: the search must ignore case.
        QTest::keyClicks(find->searchField(), QStringLiteral("WORD250"));
        QTest::keyClick(find->searchField(), Qt::Key_Return);
        QTRY_VERIFY(!find->isSearching());
        QCOMPARE(find->statusLabel()->text(), QStringLiteral("1 match"));
        const QStringList shown = listed(find);
        QCOMPARE(shown.size(), 1);
        // The listed line is one-based, row + 1.
        QVERIFY2(shown[0].startsWith(QString::number(row + 1) + u'\t'), qPrintable(shown[0]));
        QVERIFY2(shown[0].contains(QStringLiteral("word249 word250 word251")),
                 qPrintable(shown[0]));

        // Down to the list, Return on the match.
        QTest::keyClick(find->searchField(), Qt::Key_Down);
        QVERIFY(find->matchList()->hasFocus());
        QTest::keyClick(find->matchList(), Qt::Key_Return);
        // Choosing a match sets both the start line and the last-time line to the match's
        // one-based line.
        QCOMPARE(f.w->StartLine->text(), QString::number(row + 1));
        QCOMPARE(f.w->LastTime->text(), QString::number(row + 1));
        QVERIFY(f.w->StartHere->isEnabled());
        const int top = f.w->Book1->rowAt(0);
        // rowAt gives -1 below the last row, so a negative bottom means the view ends before its
        // viewport does.
        const int bottom = f.w->Book1->rowAt(f.w->Book1->viewport()->height() - 1);
        QVERIFY2(top <= row && (bottom < 0 || row <= bottom),
                 qPrintable(QStringLiteral("rows %1 to %2 shown").arg(top).arg(bottom)));

        // Started as designed: the first cell shown is the match's row.
        f.w->StartHere->press();
        f.w->Timer1->fire();
        QCOMPARE(Module1::M, row);
        QVERIFY(Module1::ColZeroFlag);
    }

    void listsAcrossCellsAndRows()
    {
        openBook();
        // A sentence ends every nine words: "word8." closes row edges and cell edges alike.
        FindWindow *find = openFind();
        QVERIFY(find);
        // The two spaces after "8." must still match the single space shown, and the match runs
        // across the edge of a cell or row.
        QTest::keyClicks(find->searchField(), QStringLiteral("8.  word9 word10"));
        QTest::keyClick(find->searchField(), Qt::Key_Return);
        QTRY_VERIFY(!find->isSearching());
        const QStringList shown = listed(find);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(QStringLiteral("word8. word9 word10")), qPrintable(shown[0]));

        // Return in the field on the matches of its text chooses the first.
        QTest::keyClick(find->searchField(), Qt::Key_Return);
        QCOMPARE(f.w->StartLine->text(), QString::number(rowOf(QStringLiteral("word8.")) + 1));
    }

    void searchesWhenTypingPauses()
    {
        openBook();
        FindWindow *find = openFind();
        QVERIFY(find);
        QTest::keyClicks(find->searchField(), QStringLiteral("word1"));
        // The search is still pending right after typing; it runs once typing pauses.
        QVERIFY(find->isSearching());
        QTRY_VERIFY(!find->isSearching());
        // word1, word10 to word19, word100 to word199.
        QCOMPARE(find->statusLabel()->text(), QStringLiteral("111 matches"));
        QCOMPARE(find->matchList()->model()->rowCount(), 111);

        // Setting the text in code also starts a search.
        find->searchField()->setText(QStringLiteral("pharaoh"));
        QTRY_VERIFY(!find->isSearching());
        QCOMPARE(find->statusLabel()->text(), QStringLiteral("No matches"));
        QCOMPARE(find->matchList()->model()->rowCount(), 0);

        find->searchField()->clear();
        QTRY_VERIFY(!find->isSearching());
        // An empty field leaves the status empty rather than saying "No matches".
        QCOMPARE(find->statusLabel()->text(), QString());
    }

    void listsTheFirstThousand()
    {
        // Every one of w0 to w1499 contains "w", which gives 1500 matches.
        f.chooseSource(f.home->write(QStringLiteral("Documents/long.txt"), prose(1500, "w")));
        FindWindow *find = openFind();
        QVERIFY(find);
        QTest::keyClicks(find->searchField(), QStringLiteral("w"));
        QTest::keyClick(find->searchField(), Qt::Key_Return);
        QTRY_VERIFY(!find->isSearching());
        const QLocale locale;
        // The counts are formatted with the default locale, so group separators follow it.
        QCOMPARE(find->statusLabel()->text(),
                 QStringLiteral("The first %1 of %2 matches")
                     .arg(locale.toString(1000), locale.toString(1500)));
        QCOMPARE(find->matchList()->model()->rowCount(), 1000);
        // Matches are listed in book order, so the thousandth is w999's line.
        QCOMPARE(find->matchList()->model()->index(999, 0).data().toString(),
                 QString::number(rowOf(QStringLiteral("w999")) + 1));
    }

    void closedWhileSearching()
    {
        openBook();
        FindWindow *find = openFind();
        QVERIFY(find);
        QTest::keyClicks(find->searchField(), QStringLiteral("word"));
        QTest::keyClick(find->searchField(), Qt::Key_Return);
        // QPointer turns null once the window is deleted, which proves the close freed it
        // mid-search.
        const QPointer<FindWindow> gone(find);
        find->close();
        deleteClosedWindows();
        QVERIFY(!gone);
        // The short wait lets any queued search work arrive after the window is gone.
        QTest::qWait(50);

        // Made anew, it searches as before.
        find = openFind();
        QVERIFY(find);
        QTest::keyClicks(find->searchField(), QStringLiteral("word399"));
        QTest::keyClick(find->searchField(), Qt::Key_Return);
        QTRY_VERIFY(!find->isSearching());
        QCOMPARE(find->matchList()->model()->rowCount(), 1);
    }

    void anotherBookIsSearchedAgain()
    {
        openBook();
        FindWindow *find = openFind();
        QVERIFY(find);
        QTest::keyClicks(find->searchField(), QStringLiteral("page250"));
        QTest::keyClick(find->searchField(), Qt::Key_Return);
        QTRY_VERIFY(!find->isSearching());
        QCOMPARE(find->statusLabel()->text(), QStringLiteral("No matches"));

        openBook("page");
        // Opening another book reruns the open window's search without another Return, so
        // "page250" now finds its one match.
        QTRY_VERIFY(!find->isSearching());
        QCOMPARE(find->statusLabel()->text(), QStringLiteral("1 match"));
    }

    void doubleClickOffersTheCellsLine()
    {
        openBook();
        ListBox *book = f.w->Book1;
        const QRect cell = book->visualRect(book->model()->index(5, 1));
        QVERIFY(cell.isValid());

        // A click keeps doing what it did: nothing is offered.
        QTest::mouseClick(book->viewport(), Qt::LeftButton, {}, cell.center());
        // A single click must leave the start line empty.
        QCOMPARE(f.w->StartLine->text(), QString());

        QTest::mouseDClick(book->viewport(), Qt::LeftButton, {}, cell.center());
        // Row 5 is offered as line "6".
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("6"));
        QVERIFY(f.w->StartHere->isEnabled());

        f.w->StartHere->press();
        f.w->Timer1->fire();
        // Starting from the offered line puts the reader on row 5.
        QCOMPARE(Module1::M, 5);
    }
};

QTEST_MAIN(TestFindWindow)
#include "tst_findwindow.moc"
