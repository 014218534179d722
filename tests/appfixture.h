#pragma once

// Starts the program as a user does, in a home of the test's own, with the dialogs scripted;
// AppTest is the base of the test classes that drive its windows.
#include "mainwindow/app.h"
#include "mainwindow/window1.h"
#include "platform/router.h"
#include "reading/module1.h"
#include "reading/rowbuilder.h"
#include "testhome.h"
#include "widgets/dialogs.h"
#include "widgets/menus.h"
#include "windows/waitwindow.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include <optional>

// Enough words for a few dozen rows, a sentence every nine.
inline QByteArray prose(int words, const char *word = "reading")
{
    QByteArray text;
    for (int i = 0; i < words; ++i)
        text += word + QByteArray::number(i) + (i % 9 == 8 ? ".\n" : " ");
    return text;
}

// A book file of `rows` rows whose cells name the book, the row and the column.
inline QByteArray shelfBook(const char *name, int rows)
{
    QByteArray lines;
    for (int r = 0; r < rows; ++r) {
        const QByteArray cell = name + QByteArray::number(r);
        lines += cell + "a\t" + cell + "b\n";
    }
    return lines;
}

// The row lines the row builder makes of `text`, as the book files hold them.
inline QByteArray rowLinesOf(const QByteArray &text)
{
    QByteArray lines;
    for (const auto &[left, right] : reading::layOutRows(QString::fromUtf8(text)))
        lines += left.toUtf8() + '\t' + right.toUtf8() + '\n';
    return lines;
}

// A closed window goes when the event loop deletes it; this lets it go now.
inline void deleteClosedWindows()
{
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class AppFixture
{
public:
    std::optional<TestHome> home;
    std::unique_ptr<App> app;
    Window1 *w = nullptr;

    // A fresh home; files the test puts there before start() are what the program finds.
    void prepare()
    {
        platform::script::enable();
        platform::script::reset();
        home.emplace();
        Module1::resetAll();
    }

    void start(const QString &book = {})
    {
        app = std::make_unique<App>();
        app->start(book);
        w = platform::shared<Window1>();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    // Closes every window as quitting does, then forgets the program.
    void finish()
    {
        QApplication::closeAllWindows();
        deleteClosedWindows();
        platform::CommandRouter::instance().clear();
        app.reset();
        w = nullptr;
        home.reset();
    }

    // Opens the file through "Choose New Source", chosen in its dialog.
    void chooseSource(const QString &file)
    {
        platform::script::queueFile(file);
        w->ChooseSource->press();
        QCOMPARE(platform::script::pending(), 0);
        QVERIFY(!platform::shared<WaitWindow>()->isVisible());
    }

    // The speed option chosen, by the name the settings give it ("VSlo", "Slow", ...).
    QString speedMode() const
    {
        const std::pair<const char *, platform::RadioButton *> modes[] = {
            {"VSlo", w->VSlo}, {"Slow", w->Slow}, {"Medium", w->Medium}, {"Fast", w->Fast}};
        for (const auto &[name, button] : modes) {
            if (button->value())
                return QString::fromLatin1(name);
        }
        return {};
    }

    void setSpeed(platform::RadioButton *mode, int value)
    {
        mode->select();
        w->Slider1->setValue(value);
    }

    // The rows of a list, a row a line with a tab between the cells, as the files hold them.
    static QByteArray rowsOf(const platform::ListBox *list)
    {
        QByteArray text;
        for (int r = 0; r < list->rowCount(); ++r)
            text += list->cell(r, 0).toUtf8() + '\t' + list->cell(r, 1).toUtf8() + '\n';
        return text;
    }
};

// The base of the window tests: each test begins in a fresh home with the dialogs scripted and
// the reading state as the program starts with it, and ends with every window closed and
// deleted and the program forgotten. Test classes reach the program through `f`.
class AppTest : public QObject
{
    Q_OBJECT

public:
    // Whether each test finds the program started with no book, or starts it itself
    // (f.start()) once it has put the files it wants in the home.
    enum class Start { BeforeEachTest, ByTheTest };

protected:
    explicit AppTest(Start start) : m_start(start) {}

    AppFixture f;

    // What a test class adds around each test: setUp() in the fresh home before the program
    // starts, tearDown() once it is gone.
    virtual void setUp() {}
    virtual void tearDown() {}

private slots:
    void init()
    {
        f.prepare();
        setUp();
        if (m_start == Start::BeforeEachTest && !QTest::currentTestFailed())
            f.start();
    }

    void cleanup()
    {
        f.finish();
        tearDown();
    }

private:
    Start m_start;
};
