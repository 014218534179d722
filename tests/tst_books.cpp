// Books on their way into the reading view: a new source, the last one, and the
// eBookshelf; and what stays safe on disk when something fails.
#include "appfixture.h"
#include "windows/savefile.h"

#include <QLabel>
#include <QtTest>

#include <sys/stat.h>

using namespace platform;

class TestBooks : public AppTest
{
    Q_OBJECT

public:
    // Start::ByTheTest leaves starting the app to each test through f.start(), so tests such as
    // cancelAtStartUpKeepsTheStoredBook and useLastSourceTwice can write the stored book and
    // settings files under the home folder first.
    TestBooks() : AppTest(Start::ByTheTest) {}

private:
    // This is the main window's state when no book has been taken up: Book1 has no rows, the line
    // total is blank, Start is disabled and ChooseSource is still the default button. The label is
    // blank here, whereas useLastSourceWithoutABook expects "0" there.
    void checkNothingOpen() const
    {
        QCOMPARE(f.w->Book1->rowCount(), 0);
        QVERIFY(f.w->TotalLines->text().isEmpty());
        QVERIFY(!f.w->Start->isEnabled());
        QVERIFY(f.w->ChooseSource->isDefault());
    }

    // Saves the book in view on the eBookshelf under `title`, as typed in the save window.
    void saveOnShelf(const QString &title)
    {
        // The menu item shows the one shared SaveFile window. Selecting everything in eBookTitle
        // first makes the typed title replace whatever an earlier call left in the field.
        chooseMenuItem(f.w, QStringLiteral("eBooksSaveBookoneBookshelf"));
        SaveFile *save = shared<SaveFile>();
        QVERIFY(save->isVisible());
        save->eBookTitle->selectAll();
        if (title.contains(QChar(0)))
            save->eBookTitle->setText(title); // no key types a NUL
        else
            QTest::keyClicks(save->eBookTitle, title);
        // An empty title types no keys. Typing and erasing an X still counts as an edit, which the
        // check below needs so that SaveBookFile becomes the default while the field stays empty.
        if (title.isEmpty()) {
            QTest::keyClick(save->eBookTitle, Qt::Key_X);
            QTest::keyClick(save->eBookTitle, Qt::Key_Backspace);
        }
        QVERIFY2(save->SaveBookFile->isDefault(), "typing a title makes saving the default");
        // Return in the title field saves. Callers check what follows: either the window closes or
        // it stays open with a message.
        QTest::keyClick(save->eBookTitle, Qt::Key_Return);
    }

    // The queued path is what the scripted open dialog returns, and an empty one acts as Cancel. A
    // pending count of 0 afterwards shows that the menu item did show the dialog and took the
    // path.
    void getFromShelf(const QString &file)
    {
        script::queueFile(file);
        chooseMenuItem(f.w, QStringLiteral("eBooksGetBookfromeBookshelf"));
        QCOMPARE(script::pending(), 0);
    }

private slots:
    void openingASource()
    {
        f.start();
        const QByteArray text = prose(200);
        const QString book = f.home->write(QStringLiteral("Documents/book.txt"), text);
        // A saved line of "12" is set before a new source is chosen, so the check on LastTime
        // below shows that opening a source clears it.
        f.w->LastTime->setText(QStringLiteral("12"));
        f.chooseSource(book);

        // The file dialog is shown once, opens in Documents and offers only .txt files under the
        // type name "text".
        const QList<script::OpenDialog> dialogs = script::openDialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs[0].title, QStringLiteral("Select a Text file"));
        QCOMPARE(dialogs[0].folder, f.home->path(QStringLiteral("Documents")));
        QCOMPARE(dialogs[0].type.name, QStringLiteral("text"));
        QCOMPARE(dialogs[0].type.suffixes, QStringList{QStringLiteral("txt")});

        // rowLinesOf gives the row form that Book1, Book2 and the current-book file should hold.
        // It has one newline per row, so count is the row count expected in LastLine and
        // TotalLines.
        const QByteArray rows = rowLinesOf(text);
        const int count = int(rows.count('\n'));
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rows);
        QCOMPARE(AppFixture::rowsOf(f.w->Book2), rows);
        // One copy of the rows, not two.
        QCOMPARE(f.w->Book2->rows().storedText().data(), f.w->Book1->rows().storedText().data());
        // Opening a source also writes its rows to the current-book file, so UseLastSource can
        // take them up later.
        QCOMPARE(TestHome::read(f.home->currentBookFile()), rows);
        QCOMPARE(Module1::LastLine, count);
        QCOMPARE(f.w->TotalLines->text(), QString::number(count));
        QCOMPARE(Module1::M, -1);
        QVERIFY(Module1::ColZeroFlag);
        QVERIFY(f.w->Start->isEnabled());
        QVERIFY(f.w->Start->isDefault());
        QVERIFY(f.w->StartHere->isEnabled());
        QVERIFY(!f.w->StartHere->isDefault());
        QVERIFY(!f.w->ChooseSource->isDefault());
        QVERIFY(!f.w->PauseContinue->isDefault());
        // Nothing reads until Start is pressed, and Start is the default button, so Return is what
        // begins the reading below.
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Off));
        for (QLabel *label : {f.w->MLine, f.w->LastTime})
            QVERIFY(label->text().isEmpty());
        QVERIFY(f.w->StartLine->text().isEmpty());
        QVERIFY(Module1::BigBook.isEmpty());
        QCOMPARE(script::messages(), QStringList());

        // A book read from the beginning to the end.
        QTest::keyClick(f.w, Qt::Key_Return);
        // The loop fires more than twice per row, so the reading runs to the end. With 100 rows
        // there would be 202 ticks. The timer then has stopped by itself, and MLine reads count +
        // 1, one past the last row.
        for (int tick = 0; tick < 2 * count + 2; ++tick)
            f.w->Timer1->fire();
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Off));
        QCOMPARE(f.w->MLine->text(), QString::number(count + 1));
    }

    void bigTextIsLaidOutAsItIsRead()
    {
        // Pieces of ASCII, then UTF-8 from well past the first piece on, with a chapter and a
        // Gutenberg title: the rows, the file, the chapters and the title as from the whole.
        QByteArray text = "Title: A Long Read\n\nCHAPTER I\n\n";
        // The ASCII part grows until it is at least 300 * 1024 = 307200 bytes, so the UTF-8 lines
        // only start well past that point, and the same holds for 600 * 1024 in the next loop.
        while (text.size() < 300 * 1024)
            text += "Plain words of a plain book, line after line of them.\n";
        text += "\nCHAPTER II\n\n";
        while (text.size() < 600 * 1024)
            text += "Caf\xC3\xA9 cr\xC3\xA8me, \xE2\x80\x9Cquoted\xE2\x80\x9D \xF0\x9F\x98\x80 "
                    "words.\n";
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("Documents/long.txt"), text));

        const QByteArray rows = rowLinesOf(text);
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rows);
        QCOMPARE(TestHome::read(f.home->currentBookFile()), rows);
        // The two chapters come from the "CHAPTER I" and "CHAPTER II" lines, which lie one in each
        // part of the text.
        QCOMPARE(f.w->bookStructure().chapters.size(), 2);
        QCOMPARE(f.w->Book2->rows().storedText().data(), f.w->Book1->rows().storedText().data());
        // The hidden list keeps no view of its rows.
        QCOMPARE(f.w->Book2->model()->rowCount(), 0);
        // The visible list's model, by contrast, holds one row per row of the book.
        QCOMPARE(f.w->Book1->model()->rowCount(), f.w->Book1->rowCount());
        QCOMPARE(script::messages(), QStringList());
        // The progress window is hidden again once the load has finished.
        QVERIFY(!shared<WaitWindow>()->isVisible());
    }

    void cancelledDialogChangesNothing()
    {
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), prose(100)));
        const QByteArray rows = AppFixture::rowsOf(f.w->Book1);
        // A reading is set going and then paused after two ticks, so the check that a cancelled
        // dialog changes nothing covers the line in view and the paused state as well as the rows.
        f.w->Start->press();
        f.w->Timer1->fire();
        f.w->Timer1->fire();
        f.w->PauseContinue->press();
        const QString line = f.w->MLine->text();

        // An empty path makes the scripted dialog return nothing, as Cancel would.
        f.chooseSource(QString());
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rows);
        QCOMPARE(AppFixture::rowsOf(f.w->Book2), rows);
        QCOMPARE(TestHome::read(f.home->currentBookFile()), rows);
        QCOMPARE(f.w->MLine->text(), line);
        QCOMPARE(Module1::M, 0);
        QVERIFY(!f.w->PauseStatus->isHidden());
        QCOMPARE(script::messages(), QStringList());
    }

    void cancelAtStartUpKeepsTheStoredBook()
    {
        // The stored rows are already in row form (tab-separated cells, one row per line), so
        // UseLastSource should show them byte for byte.
        const QByteArray stored = "kept\tbook\nsecond\trow\n";
        f.home->write(QStringLiteral(".config/quickleaf/quickleafbook1.plist"), stored);
        f.start();
        // Both the source dialog and the shelf dialog are cancelled before any book is in view.
        // Neither may empty or overwrite the stored file, and Book1 stays empty.
        f.chooseSource(QString());
        getFromShelf(QString());
        QCOMPARE(TestHome::read(f.home->currentBookFile()), stored);
        QCOMPARE(f.w->Book1->rowCount(), 0);
        QCOMPARE(script::messages(), QStringList());
        // And it is there to take up.
        f.w->UseLastSource->press();
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), stored);
    }

    void useLastSourceTwice()
    {
        const QByteArray stored = rowLinesOf(prose(300));
        f.home->write(QStringLiteral(".config/quickleaf/quickleafbook1.plist"), stored);
        // The first line of the settings file, 17, is the saved line, and it shows in both
        // StartLine and LastTime after each load.
        f.home->write(QStringLiteral(".config/quickleaf/quickleafspec.txt"), "17\nSlow\n0\n245\n");
        f.start();
        // Pressing UseLastSource twice has to leave the same state both times. The second load
        // must not add rows or lose the saved line.
        for (int time = 0; time < 2; ++time) {
            f.w->UseLastSource->press();
            QCOMPARE(AppFixture::rowsOf(f.w->Book1), stored);
            QCOMPARE(f.w->TotalLines->text(), QString::number(stored.count('\n')));
            QCOMPARE(Module1::LastLine, stored.count('\n'));
            QCOMPARE(f.w->StartLine->text(), QStringLiteral("17"));
            QCOMPARE(f.w->LastTime->text(), QStringLiteral("17"));
            QVERIFY(f.w->StartHere->isDefault());
            QVERIFY(f.w->Start->isEnabled());
            QVERIFY(f.w->StartHere->isEnabled());
            QCOMPARE(Module1::M, -1);
        }
        // Return resumes at the saved line.
        QTest::keyClick(f.w, Qt::Key_Return);
        f.w->Timer1->fire();
        QCOMPARE(Module1::M, 16);
        QVERIFY(Module1::ColZeroFlag);
        QCOMPARE(f.w->MLine->text(), QStringLiteral("17"));

        // Taking it up again while reading stops the reading.
        f.w->UseLastSource->press();
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Off));
        QCOMPARE(Module1::M, -1);
        QCOMPARE(script::messages(), QStringList());
    }

    void useLastSourceWithoutABook()
    {
        f.start();
        f.w->UseLastSource->press();
        // With no stored file there is one message, and the labels read "0" rather than blank.
        QCOMPARE(script::messages(), QStringList{QStringLiteral("No file found")});
        QCOMPARE(f.w->Book1->rowCount(), 0);
        QCOMPARE(f.w->TotalLines->text(), QStringLiteral("0"));
        QCOMPARE(f.w->StartLine->text(), QStringLiteral("0"));
        QCOMPARE(f.w->LastTime->text(), QStringLiteral("0"));
    }

    void sourcesThatOpenNothing_data()
    {
        // Each row gives a file name, whether a folder should be made at that path, and the start
        // of the expected message. An empty message means no message at all.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty file") << "empty.txt" << false << QString();
        QTest::newRow("a folder") << "folder.txt" << true << "Cannot read file ";
        // Nothing is ever written for gone.txt, so the path chosen does not exist.
        QTest::newRow("gone before it is read") << "gone.txt" << false << "Cannot read file ";
        QTest::newRow("a pipe") << "pipe.txt" << false << "Cannot read file ";
    }

    void sourcesThatOpenNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QString, message);
        QString path = f.home->path(name);
        // The kind of thing on disk is picked by name. A folder, an empty file and a FIFO made
        // with mkfifo are created, and gone.txt is left absent.
        if (folder)
            QVERIFY(QDir().mkpath(path));
        else if (name == QLatin1String("empty.txt"))
            path = f.home->write(name, QByteArray());
        else if (name == QLatin1String("pipe.txt"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        f.start();
        f.chooseSource(path);
        checkNothingOpen();
        if (message.isEmpty()) {
            QCOMPARE(script::messages(), QStringList());
        } else {
            QCOMPARE(script::messages().size(), 1);
            // The message must begin with the prefix followed by the full path, for example
            // "Cannot read file " and then the home path ending in folder.txt. Anything after that
            // is free.
            QVERIFY2(script::messages().at(0).startsWith(message + path),
                     qPrintable(script::messages().at(0)));
        }
        // A source that opens nothing never creates the current-book file.
        QVERIFY(!QFile::exists(f.home->currentBookFile()));
    }

    void readingGoesOnWhenNothingOpens()
    {
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), prose(100)));
        f.w->Start->press();
        f.w->Timer1->fire();
        f.w->Timer1->fire();
        // The empty file opens nothing while a reading is two ticks in. The timer stays in
        // Multiple mode, and the next tick still runs, so the reading under way is left as it was.
        f.chooseSource(f.home->write(QStringLiteral("empty.txt"), QByteArray()));
        QCOMPARE(f.w->Timer1->mode(), int(Timer::Multiple));
        QCOMPARE(Module1::M, 0);
        f.w->Timer1->fire();
        QCOMPARE(Module1::M, 0);
        QVERIFY(!Module1::ColZeroFlag);
    }

    void windows1252SourceIsToldAndOpened()
    {
        f.start();
        // The bytes are not valid UTF-8. They are decoded as Windows-1252 into the first cell, and
        // one message names both the file and the encoding.
        const QString book =
            f.home->write(QStringLiteral("old.txt"), "caf\xe9 cr\xe8me br\xfbl\xe9\x65");
        f.chooseSource(book);
        QVERIFY(f.w->Book1->cell(0, 0).startsWith(QStringLiteral("café crème brûlée ")));
        QCOMPARE(script::messages().size(), 1);
        QVERIFY(script::messages().at(0).contains(book));
        QVERIFY(script::messages().at(0).contains(QStringLiteral("Windows-1252")));
    }

    void bookThatCannotBeStored()
    {
        // A folder where the current-book file belongs.
        f.start();
        // A folder at the current-book path makes every write of the book there fail.
        QVERIFY(QDir().mkpath(f.home->currentBookFile()));
        const QByteArray text = prose(120);
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), text));
        QCOMPARE(script::messages().size(), 1);
        // The message starts with "Cannot write file ", the path and a colon. A reason may follow
        // the colon.
        QVERIFY2(script::messages().at(0).startsWith(QStringLiteral("Cannot write file ") +
                                                     f.home->currentBookFile() + u':'),
                 qPrintable(script::messages().at(0)));
        // The new book is still there to read, and nothing was lost on disk.
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rowLinesOf(text));
        QCOMPARE(f.w->TotalLines->text(), QString::number(rowLinesOf(text).count('\n')));
        QVERIFY(f.w->Start->isDefault());
        QVERIFY(QFileInfo(f.home->currentBookFile()).isDir());

        // Reloads keep the book in view while the file still holds another, and say why once.
        for (int time = 1; time <= 2; ++time) {
            // Each press tries the stored file, which still holds no book. The count stays at 2
            // after both presses, so the explanation is given once and not on every reload.
            f.w->UseLastSource->press();
            QCOMPARE(AppFixture::rowsOf(f.w->Book1), rowLinesOf(text));
            QCOMPARE(script::messages().size(), 2);
        }
        QVERIFY2(script::messages().at(1).startsWith(
                     QStringLiteral("The book in view stays as it is, since it could not be "
                                    "stored:\nCannot write file ")),
                 qPrintable(script::messages().at(1)));
        // Moving DimSlider also takes the book up again. It too keeps the book in view and adds no
        // further message.
        f.w->DimSlider->setValue(100);
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rowLinesOf(text));
        QCOMPARE(script::messages().size(), 2);

        // Once it can be stored, it is, and reloads take it from the file again.
        QVERIFY(QDir().rmdir(f.home->currentBookFile()));
        // With the folder gone, this press writes the book in view to the file and loads it from
        // there, with no new message.
        f.w->UseLastSource->press();
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rowLinesOf(text));
        QCOMPARE(TestHome::read(f.home->currentBookFile()), rowLinesOf(text));
        QCOMPARE(script::messages().size(), 2);
    }

    void oneClickOnTheDimTrackIsOneStep()
    {
        // A reload that shows a message box must not take the button's release from the slider,
        // which would then page on by itself.
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), prose(120)));
        Slider *dim = f.w->DimSlider;
        // Starting at 200 leaves room for one page step down.
        dim->setValue(200);
        // The stored file is replaced by a folder, so the reload that follows the slider step ends
        // in a message.
        QVERIFY(QFile::remove(f.home->currentBookFile()));
        QVERIFY(QDir().mkpath(f.home->currentBookFile()));
        const int before = dim->value();
        const int shownBefore = int(script::messages().size());
        // Left of the handle on the track: a page down.
        const QPoint onTrack(dim->width() / 10, dim->height() / 2);
        QTest::mousePress(dim, Qt::LeftButton, {}, onTrack);
        // On press nothing is shown yet and Module1::Z is unchanged. On release the slider moves
        // by exactly one page step, Module1::Z matches the new value, and the message comes once.
        QCOMPARE(script::messages().size(), shownBefore);
        QCOMPARE(Module1::Z, before);
        QTest::mouseRelease(dim, Qt::LeftButton, {}, onTrack);
        QCOMPARE(dim->value(), before - dim->pageStep());
        QCOMPARE(Module1::Z, before - dim->pageStep());
        QCOMPARE(script::messages().size(), shownBefore + 1);
    }

    void windows1252BookFilesAreTold()
    {
        // Both the stored book and the shelf file hold Windows-1252 bytes, so each load has to
        // decode them the same way.
        f.home->write(QStringLiteral(".config/quickleaf/quickleafbook1.plist"),
                      "caf\xe9 \tcr\xe8me \n");
        f.home->write(QStringLiteral("Documents/eBookshelf/Old.txt"), "br\xfbl\xe9\x65 \t\n");
        f.start();
        // The stored file is loaded twice but named in only one message, so the note about its
        // encoding is given once per file.
        for (int time = 1; time <= 2; ++time) {
            f.w->UseLastSource->press();
            QCOMPARE(f.w->Book1->cell(0, 0), QStringLiteral(u"café "));
        }
        QCOMPARE(script::messages(),
                 QStringList{QStringLiteral("%1 is not valid UTF-8 and was read as Windows-1252.")
                                 .arg(f.home->currentBookFile())});
        // The shelf file is a different file, so it gets its own message, worded the same.
        getFromShelf(f.home->shelf(QStringLiteral("Old.txt")));
        QCOMPARE(f.w->Book1->cell(0, 0), QStringLiteral(u"brûlée "));
        QCOMPARE(script::messages().size(), 2);
        QCOMPARE(script::messages().at(1),
                 QStringLiteral("%1 is not valid UTF-8 and was read as Windows-1252.")
                     .arg(f.home->shelf(QStringLiteral("Old.txt"))));
    }

    void shelfRemovedWhileRunning()
    {
        f.start();
        const QByteArray text = prose(60);
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), text));
        // The shelf folder is deleted after start. Saving still writes Kept.txt, with no message,
        // so the folder is made again.
        QVERIFY(QDir(f.home->shelf()).removeRecursively());
        saveOnShelf(QStringLiteral("Kept"));
        QCOMPARE(script::messages(), QStringList());
        QCOMPARE(TestHome::read(f.home->shelf(QStringLiteral("Kept.txt"))), rowLinesOf(text));

        QVERIFY(QDir(f.home->shelf()).removeRecursively());
        // The get is cancelled, yet the dialog still opens at the shelf path, and the folder
        // exists again afterwards.
        script::queueFile({});
        chooseMenuItem(f.w, QStringLiteral("eBooksGetBookfromeBookshelf"));
        QCOMPARE(script::openDialogs().last().folder, f.home->shelf());
        QVERIFY(QFileInfo(f.home->shelf()).isDir());
    }

    void savingAndGettingFromTheShelf()
    {
        f.start();
        const QByteArray text = prose(150);
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), text));
        const QByteArray rows = rowLinesOf(text);

        saveOnShelf(QStringLiteral("My Book"));
        SaveFile *save = shared<SaveFile>();
        // After a save the window closes. Its title field is cleared, and SaveBookFile is disabled
        // and no longer the default.
        QVERIFY(!save->isVisible());
        QCOMPARE(TestHome::read(f.home->shelf(QStringLiteral("My Book.txt"))), rows);
        QVERIFY(save->eBookTitle->text().isEmpty());
        QVERIFY(!save->SaveBookFile->isEnabled());
        QVERIFY(!save->SaveBookFile->isDefault());

        // Another book in view, then the saved one back from the shelf.
        f.chooseSource(f.home->write(QStringLiteral("other.txt"), "a different book"));
        // A saved line of "5" is set in both places so the checks below show that a book got from
        // the shelf clears both.
        f.w->LastTime->setText(QStringLiteral("5"));
        Module1::LastLineLastTime = QStringLiteral("5");
        // The book from the shelf replaces the one in view and is written to the current-book
        // file, as a new source would be.
        getFromShelf(f.home->shelf(QStringLiteral("My Book.txt")));
        const QList<script::OpenDialog> dialogs = script::openDialogs();
        QCOMPARE(dialogs.last().title, QStringLiteral("Select a Text file"));
        QCOMPARE(dialogs.last().folder, f.home->shelf());
        QCOMPARE(dialogs.last().type.suffixes, QStringList{QStringLiteral("txt")});
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rows);
        QCOMPARE(TestHome::read(f.home->currentBookFile()), rows);
        QCOMPARE(f.w->TotalLines->text(), QString::number(rows.count('\n')));
        QCOMPARE(Module1::LastLine, rows.count('\n'));
        QVERIFY(Module1::LastLineLastTime.isEmpty());
        for (QLabel *label : {f.w->LastTime, f.w->MLine})
            QVERIFY(label->text().isEmpty());
        QVERIFY(f.w->StartLine->text().isEmpty());
        QVERIFY(f.w->Start->isDefault());
        QCOMPARE(Module1::M, -1);
        QCOMPARE(script::messages(), QStringList());
    }

    void titlesOnTheShelf_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        // The file name is the title as typed plus ".txt". It is not trimmed, and an existing .txt
        // ending is not stripped, so an empty title gives ".txt" and "." gives "..txt".
        QTest::newRow("plain") << "Moby Dick"
                               << "Moby Dick.txt";
        QTest::newRow("already ends in .txt") << "notes.txt"
                                              << "notes.txt.txt";
        QTest::newRow("empty") << ""
                               << ".txt";
        QTest::newRow("a dot") << "."
                               << "..txt";
        QTest::newRow("two dots") << ".."
                                  << "...txt";
        QTest::newRow("spaces kept") << "  spaced  "
                                     << "  spaced  .txt";
    }

    void titlesOnTheShelf()
    {
        QFETCH(QString, title);
        QFETCH(QString, file);
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), prose(40)));
        saveOnShelf(title);
        QCOMPARE(script::messages(), QStringList());
        // QDir::Hidden is needed for the names that begin with a dot, such as ".txt", "..txt" and
        // "...txt", to be listed. Each save leaves exactly one file.
        QCOMPARE(QDir(f.home->shelf()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
        QCOMPARE(TestHome::read(f.home->shelf(file)), AppFixture::rowsOf(f.w->Book1));
    }

    void titlesThatCannotBeFileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("a slash") << "a/b";
        // From Documents/eBookshelf, "../../escaped" would reach the home folder, and the checks
        // below look there and in Documents.
        QTest::newRow("out of the shelf") << "../../escaped";
        QTest::newRow("a NUL character") << QString::fromUtf16(u"a\u0000b", 3);
        QTest::newRow("too long") << QString(300, u'x');
    }

    void titlesThatCannotBeFileNames()
    {
        QFETCH(QString, title);
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), prose(40)));
        saveOnShelf(title);
        SaveFile *save = shared<SaveFile>();
        // A title that cannot be a file name gives one message. The shelf stays empty, nothing
        // lands outside it, and the window stays open with the title as it was, so it can be
        // corrected.
        QCOMPARE(script::messages().size(), 1);
        // Nothing written anywhere; the window keeps the title to put right.
        QVERIFY(
            QDir(f.home->shelf()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(!QFileInfo::exists(f.home->path(QStringLiteral("escaped.txt"))));
        QVERIFY(!QFileInfo::exists(f.home->path(QStringLiteral("Documents/escaped.txt"))));
        QVERIFY(save->isVisible());
        QCOMPARE(save->eBookTitle->text(), title);
    }

    void savingTwiceReplaces()
    {
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("first.txt"), "the first book"));
        saveOnShelf(QStringLiteral("Same"));
        f.chooseSource(f.home->write(QStringLiteral("second.txt"), "the second book"));
        saveOnShelf(QStringLiteral("Same"));
        // Saving under an existing title writes over the file, so only one Same.txt remains,
        // holding the second book's rows.
        QCOMPARE(QDir(f.home->shelf()).entryList(QDir::Files), QStringList{"Same.txt"});
        QCOMPARE(TestHome::read(f.home->shelf(QStringLiteral("Same.txt"))),
                 rowLinesOf("the second book"));
    }

    void cancellingTheSaveWindowKeepsItsTitle()
    {
        f.start();
        chooseMenuItem(f.w, QStringLiteral("eBooksSaveBookoneBookshelf"));
        SaveFile *save = shared<SaveFile>();
        QVERIFY(save->isVisible());
        QCOMPARE(save->windowTitle(), QStringLiteral("Save Book File"));
        // The save window shows 300 by 300, both as content size and as widget size.
        QCOMPARE(save->contentWidth(), 300);
        QCOMPARE(save->contentHeight(), 300);
        QCOMPARE(save->size(), QSize(300, 300));
        QVERIFY(save->eBookTitle->hasFocus() || QApplication::focusWidget() == nullptr ||
                save->focusWidget() == save->eBookTitle);
        QTest::keyClicks(save->eBookTitle, QStringLiteral("half typed"));
        // PushButton1 only hides the window. The next menu choice shows the same instance with the
        // half-typed title.
        save->PushButton1->click();
        QVERIFY(!save->isVisible());
        chooseMenuItem(f.w, QStringLiteral("eBooksSaveBookoneBookshelf"));
        QCOMPARE(shared<SaveFile>(), save);
        QCOMPARE(save->eBookTitle->text(), QStringLiteral("half typed"));
        // Closed by its close box, it comes back new.
        save->close();
        // The posted deferred deletes are run before the menu is chosen again. The window closed
        // by its close box is gone by then, and the next one starts with an empty title.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        chooseMenuItem(f.w, QStringLiteral("eBooksSaveBookoneBookshelf"));
        QVERIFY(shared<SaveFile>()->eBookTitle->text().isEmpty());
    }

    void gettingATextThatWasNeverPrepared()
    {
        f.start();
        // The text has CRLF line ends, a tab, and a blank line before its last line.
        const QString plain =
            f.home->write(QStringLiteral("Documents/eBookshelf/plain.txt"),
                          "first line\r\nsecond\twith tab\r\n\r\nafter the gap\n");
        getFromShelf(plain);
        // Rows lose their CR, and a line without a tab gets one at its end. Reading stops at the
        // blank line, so "after the gap" is dropped and there are 2 rows.
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), QByteArray("first line\t\nsecond\twith tab\n"));
        QCOMPARE(f.w->TotalLines->text(), QStringLiteral("2"));
    }

    void gettingABookThatStartsEmpty()
    {
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), prose(40)));
        getFromShelf(
            f.home->write(QStringLiteral("Documents/eBookshelf/blank.txt"), "\nlater\tline\n"));
        QCOMPARE(f.w->Book1->rowCount(), 0);
        QCOMPARE(f.w->TotalLines->text(), QStringLiteral("0"));
        QCOMPARE(TestHome::read(f.home->currentBookFile()), QByteArray());
    }

    void cancelledGetKeepsTheBook()
    {
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), prose(60)));
        const QByteArray rows = AppFixture::rowsOf(f.w->Book1);
        // Unlike a real get, a cancelled one leaves the saved line of "4", the rows and the
        // default button as they were.
        Module1::LastLineLastTime = QStringLiteral("4");
        f.w->LastTime->setText(QStringLiteral("4"));
        getFromShelf(QString());
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rows);
        QCOMPARE(f.w->TotalLines->text(), QString::number(rows.count('\n')));
        QCOMPARE(f.w->LastTime->text(), QStringLiteral("4"));
        QCOMPARE(Module1::LastLineLastTime, QStringLiteral("4"));
        QVERIFY(f.w->Start->isDefault());
    }

    void bookOnTheShelfThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder.txt"
                                  << "it is a folder";
        QTest::newRow("a pipe") << "pipe.txt"
                                << "it is not a regular file";
        // The long file is one row of 50 << 20 = 52,428,800 'w' bytes before its tab.
        QTest::newRow("one line of 50 MB") << "long.txt"
                                           << "a line in it is longer";
    }

    void bookOnTheShelfThatCannotBeRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        f.start();
        f.chooseSource(f.home->write(QStringLiteral("book.txt"), prose(60)));
        const QByteArray rows = AppFixture::rowsOf(f.w->Book1);
        const QString path = f.home->shelf(name);
        if (name == QLatin1String("folder.txt"))
            QVERIFY(QDir().mkpath(path));
        else if (name == QLatin1String("pipe.txt"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            f.home->write(QStringLiteral("Documents/eBookshelf/") + name,
                          QByteArray(50 << 20, 'w') + "\tend\n");
        getFromShelf(path);
        QCOMPARE(script::messages().size(), 1);
        // The message is "Cannot read file ", the path, a colon and a line break, then the reason.
        // The book in view and the stored file are left as they were.
        QVERIFY2(script::messages().at(0).startsWith(QStringLiteral("Cannot read file ") + path +
                                                     QStringLiteral(":\n") + reason),
                 qPrintable(script::messages().at(0)));
        QCOMPARE(AppFixture::rowsOf(f.w->Book1), rows);
        QCOMPARE(TestHome::read(f.home->currentBookFile()), rows);
    }

    void bigStoredBookIsTakenUp()
    {
        // Some forty megabytes of rows: loaded whole, with the progress window meanwhile.
        QByteArray stored;
        const QByteArray line = "twenty-four characters  \tand twenty-four more   \n";
        // Reserving line.size() * 800000 bytes up front keeps the 800000 appends from
        // reallocating.
        stored.reserve(line.size() * 800000);
        for (int r = 0; r < 800000; ++r)
            stored += line;
        f.home->write(QStringLiteral(".config/quickleaf/quickleafbook1.plist"), stored);
        f.start();
        f.w->UseLastSource->press();
        // Every one of the 800000 rows is loaded, the total shows all of them, and the progress
        // window is hidden again afterwards.
        QCOMPARE(f.w->Book1->rowCount(), 800000);
        QCOMPARE(f.w->TotalLines->text(), QStringLiteral("800000"));
        QVERIFY(!shared<WaitWindow>()->isVisible());
        QCOMPARE(script::messages(), QStringList());
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. TestBooks is declared
// in this .cpp with Q_OBJECT, so its moc output is included at the end.
QTEST_MAIN(TestBooks)
#include "tst_books.moc"
