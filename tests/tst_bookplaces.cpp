// Each book's place, known by the book's content wherever its file goes, and "Practice ▸
// Recent Books": the books opened last, each with its title and how far it is read.
#include "appfixture.h"
#include "storage/bookidentity.h"
#include "storage/practicesettings.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QtTest>

using namespace platform;

class TestBookPlaces : public AppTest
{
    Q_OBJECT

public:
    TestBookPlaces() : AppTest(Start::ByTheTest) {}

private:
    void rememberPlaces()
    {
        QVERIFY(!isMenuItemChecked(QStringLiteral("PracticeRememberPlaces")));
        chooseMenuItem(f.w, QStringLiteral("PracticeRememberPlaces"));
        QVERIFY(isMenuItemChecked(QStringLiteral("PracticeRememberPlaces")));
    }

    // Starts at the beginning and reads on to `line`.
    void readTo(int line)
    {
        f.w->Start->press();
        for (int tick = 0; tick < 2 * line; ++tick)
            f.w->Timer1->fire();
        QCOMPARE(f.w->MLine->text(), QString::number(line));
        f.w->PauseContinue->press();
    }

    void getFromShelf(const QString &file)
    {
        script::queueFile(file);
        chooseMenuItem(f.w, QStringLiteral("eBooksGetBookfromeBookshelf"));
        QCOMPARE(script::pending(), 0);
    }

    // Closes the program and starts it again in the same home, with `book` on its command line.
    void restart(const QString &book = {})
    {
        QApplication::closeAllWindows();
        deleteClosedWindows();
        CommandRouter::instance().clear();
        f.app.reset();
        Module1::resetAll();
        f.start(book);
    }

    QMenu *recentMenu() const
    {
        return f.w->menuBar()->findChild<QMenu *>(QStringLiteral("PracticeRecentBooks"));
    }

    // The "Recent Books" entries as shown; a disabled one in brackets.
    QStringList recentEntries() const
    {
        QStringList shown;
        for (const QAction *action : recentMenu()->actions())
            shown << (action->isEnabled() ? action->text() : u'[' + action->text() + u']');
        return shown;
    }

    // Says whether the book in view is back at `line` with the speed `mode` and `value`: the
    // line offered, in view, and resumed from with Return.
    void checkBackAt(int line, const char *mode, int value)
    {
        QCOMPARE(f.w->StartLine->text(), QString::number(line));
        QCOMPARE(f.w->LastTime->text(), QString::number(line));
        QCOMPARE(f.speedMode(), QLatin1StringView(mode));
        QCOMPARE(f.w->Slider1->value(), value);
        // Ten rows down the view, as the reader's row is while reading.
        QCOMPARE(f.w->Book1->scrollPosition(), qMax(0, line - 11));
        QVERIFY(f.w->StartHere->isDefault());
        QTest::keyClick(f.w, Qt::Key_Return);
        f.w->Timer1->fire();
        QCOMPARE(f.w->MLine->text(), QString::number(line));
        f.w->PauseContinue->press();
    }

private slots:
    void aMovedBookComesBackAtItsPlace_data()
    {
        QTest::addColumn<QString>("newPath");
        QTest::addColumn<bool>("byCommandLine");

        QTest::newRow("renamed, chosen") << QStringLiteral("Documents/Renamed Book.txt") << false;
        QTest::newRow("moved to another folder, chosen")
            << QStringLiteral("Books/old/book.text") << false;
        QTest::newRow("renamed, on the command line")
            << QStringLiteral("Documents/renamed.txt") << true;
    }

    void aMovedBookComesBackAtItsPlace()
    {
        QFETCH(QString, newPath);
        QFETCH(bool, byCommandLine);
        const QString book =
            f.home->write(QStringLiteral("Documents/book.txt"), prose(900, "word"));
        const QString other =
            f.home->write(QStringLiteral("Documents/other.txt"), prose(90, "other"));
        f.start();
        rememberPlaces();
        f.chooseSource(book);
        f.setSpeed(f.w->Fast, 4700);
        readTo(40);

        // Left for another book read at another speed, then the program is closed.
        f.chooseSource(other);
        QVERIFY(f.w->StartLine->text().isEmpty());
        f.setSpeed(f.w->Medium, 4500);
        readTo(3);
        QDir().mkpath(QFileInfo(f.home->path(newPath)).absolutePath());
        QVERIFY(QFile::rename(book, f.home->path(newPath)));
        if (byCommandLine) {
            restart(f.home->path(newPath));
        } else {
            restart();
            f.chooseSource(f.home->path(newPath));
        }
        checkBackAt(40, "Fast", 4700);
        // Recent Books knows it too: it takes the place of the book at its old path.
        QCOMPARE(recentEntries(),
                 QStringList({QStringLiteral("%1 · %2 %")
                                  .arg(QFileInfo(newPath).fileName())
                                  .arg(40 * 100 / f.w->Book1->rowCount()),
                              QStringLiteral("other.txt · 20 %")})); // line 3 of 15

        // The other book too, by "Use Last Source" once the program starts again.
        f.chooseSource(other);
        restart();
        f.setSpeed(f.w->VSlo, 100);
        f.w->UseLastSource->press();
        QCOMPARE(f.w->Book1->cell(0, 0).left(6), QStringLiteral("other0"));
        checkBackAt(3, "Medium", 4500);
        QCOMPARE(script::messages(), QStringList());
    }

    void aDroppedBookComesBackAtItsPlace()
    {
        const QString book =
            f.home->write(QStringLiteral("Documents/book.txt"), prose(400, "word"));
        f.start();
        rememberPlaces();
        f.chooseSource(book);
        f.setSpeed(f.w->Slow, 4000);
        readTo(15);
        f.chooseSource(f.home->write(QStringLiteral("Documents/other.txt"), prose(90, "other")));
        f.setSpeed(f.w->Fast, 4800);

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(book)});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(f.w, &enter);
        QDropEvent drop(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.w, &drop);
        QTRY_COMPARE(f.w->StartLine->text(), QStringLiteral("15"));
        checkBackAt(15, "Slow", 4000);
    }

    void aBookNotInViewKeepsItsPlace()
    {
        const QString book =
            f.home->write(QStringLiteral("Documents/book.txt"), prose(400, "word"));
        f.start();
        rememberPlaces();
        f.chooseSource(book);
        f.setSpeed(f.w->Fast, 4700);
        readTo(12);
        // Started again, the view is empty: the speed set now is no book's.
        restart();
        f.setSpeed(f.w->VSlo, 100);
        f.chooseSource(f.home->write(QStringLiteral("Documents/other.txt"), prose(90, "other")));
        f.chooseSource(book);
        checkBackAt(12, "Fast", 4700);
    }

    void placesKeptByPathStillCount()
    {
        // As the program kept places before books were known by their content: by the path
        // of the eBookshelf file, which was also the book in view.
        const QString alpha =
            f.home->write(QStringLiteral("Documents/eBookshelf/Alpha.txt"), shelfBook("alpha", 30));
        f.home->write(QStringLiteral(".config/quickleaf/quickleafbook1.plist"),
                      shelfBook("alpha", 30));
        f.home->write(QStringLiteral(".config/quickleaf/practice.ini"),
                      "[reading]\nrememberEachBooksPlace=true\n"
                      "[places]\ncurrentBook=" +
                          alpha.toUtf8() +
                          "\ncurrentBookName=Alpha\nbook\\1\\file=" + alpha.toUtf8() +
                          "\nbook\\1\\line=6\nbook\\1\\mode=Fast\nbook\\1\\speed=4700\n"
                          "book\\size=1\n");
        f.start();
        QVERIFY(isMenuItemChecked(QStringLiteral("PracticeRememberPlaces")));
        f.w->UseLastSource->press();
        checkBackAt(6, "Fast", 4700);
        getFromShelf(alpha);
        // New to Recent Books, the book is read as far as its place.
        QCOMPARE(recentEntries(), QStringList({"Alpha · 20 %"}));
        checkBackAt(6, "Fast", 4700);

        // Left, the place is kept by the book's identity in the old one's stead...
        readTo(8);
        restart();
        const std::optional<QString> identity = storage::bookIdentity(alpha);
        QVERIFY(identity);
        const storage::PracticeSettings settings(storage::practiceSettingsPath());
        QCOMPARE(settings.places().size(), 1);
        QCOMPARE(settings.places().first().book, *identity);
        QCOMPARE(settings.places().first().file, alpha);
        QCOMPARE(settings.places().first().line, QStringLiteral("8"));
        QCOMPARE(settings.currentBookId, *identity);

        // ...so that the book, renamed on the shelf, is still known.
        const QString renamed = f.home->shelf(QStringLiteral("Alpha, renamed.txt"));
        QVERIFY(QFile::rename(alpha, renamed));
        getFromShelf(renamed);
        checkBackAt(8, "Fast", 4700);
        QCOMPARE(script::messages(), QStringList());
    }

    void recentBooks()
    {
        f.start();
        const auto items =
            f.w->menuBar()->findChild<QMenu *>(QStringLiteral("PracticeMenu"))->actions();
        QCOMPARE(items.last()->menu(), recentMenu());
        QCOMPARE(items.last()->text(), QStringLiteral("Recent Books"));
        QVERIFY(items[items.size() - 2]->isSeparator());
        QCOMPARE(recentEntries(), QStringList({"[No Recent Books]"}));

        // Eleven books, the first of which drops off the list.
        QStringList expected;
        for (int i = 1; i <= 9; ++i) {
            f.chooseSource(f.home->write(QStringLiteral("Documents/pg%1.txt").arg(i),
                                         "Title: Book " + QByteArray::number(i) + "\n\n" +
                                             prose(40 * i, "word")));
            expected.prepend(QStringLiteral("Book %1 · 0 %").arg(i));
        }
        const QString page =
            f.home->write(QStringLiteral("Documents/page.html"),
                          "<html><head><title>Pride &amp; Prejudice</title></head><body><p>" +
                              prose(300, "word") + "</p></body></html>");
        f.chooseSource(page);
        readTo(7);
        const int pageRows = f.w->Book1->rowCount();
        const QString plain =
            f.home->write(QStringLiteral("Documents/plain.txt"), prose(100, "word"));
        f.chooseSource(plain);
        expected.prepend(QStringLiteral("Pride && Prejudice · %1 %").arg(7 * 100 / pageRows));
        expected.prepend(QStringLiteral("plain.txt · 0 %"));
        expected.removeLast();
        QCOMPARE(recentEntries(), expected);

        // Chosen, a book opens as "Choose New Source" opens it, and comes first.
        const qsizetype dialogs = script::openDialogs().size();
        chooseMenuItem(f.w, QStringLiteral("PracticeRecentBook2"));
        QCOMPARE(f.w->TotalLines->text(), QString::number(pageRows));
        QCOMPARE(f.w->Book1->cell(0, 0).left(6), QStringLiteral("word0 "));
        QVERIFY(f.w->Start->isDefault());
        expected.swapItemsAt(0, 1);
        QCOMPARE(recentEntries(), expected);
        QCOMPARE(script::openDialogs().size(), dialogs);

        // A book no longer there is told and leaves the list; the book in view stays.
        QVERIFY(QFile::remove(f.home->path(QStringLiteral("Documents/pg5.txt"))));
        chooseMenuItem(f.w, QStringLiteral("PracticeRecentBook7"));
        QCOMPARE(script::messages(),
                 QStringList({QStringLiteral("The book %1 is no longer there, so it has been "
                                             "taken off Recent Books.")
                                  .arg(f.home->path(QStringLiteral("Documents/pg5.txt")))}));
        QVERIFY(expected.removeOne(QStringLiteral("Book 5 · 0 %")));
        QCOMPARE(recentEntries(), expected);
        QCOMPARE(f.w->TotalLines->text(), QString::number(pageRows));

        // The list is the same when the program starts again.
        restart();
        QCOMPARE(recentEntries(), expected);
    }

    void recentBooksFromTheShelf()
    {
        const QString alpha =
            f.home->write(QStringLiteral("Documents/eBookshelf/Alpha.txt"), shelfBook("alpha", 30));
        f.start();
        rememberPlaces();
        getFromShelf(alpha);
        f.setSpeed(f.w->Fast, 4700);
        readTo(6);
        f.chooseSource(f.home->write(QStringLiteral("Documents/plain.txt"), prose(100, "word")));
        QCOMPARE(recentEntries(), QStringList({"plain.txt · 0 %", "Alpha · 20 %"}));

        // Opened as "Get eBook from eBookshelf" opens it: its rows as they are kept, at its place.
        const qsizetype dialogs = script::openDialogs().size();
        chooseMenuItem(f.w, QStringLiteral("PracticeRecentBook2"));
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), shelfBook("alpha", 30));
        checkBackAt(6, "Fast", 4700);
        QCOMPARE(script::openDialogs().size(), dialogs);
        QCOMPARE(recentEntries(), QStringList({"Alpha · 20 %", "plain.txt · 0 %"}));
    }
};

QTEST_MAIN(TestBookPlaces)
#include "tst_bookplaces.moc"
