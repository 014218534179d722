// The dialogs the program shows: the real forms (driven through their own buttons and
// keys while they run modally) and the test script that stands in for a user, including
// the script ending the program when a dialog has no answer queued.
#include "widgets/dialogs.h"
#include "windowlogic/dialogsize.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <sys/resource.h>

#include <functional>

using namespace platform;

namespace {

// Set in the environment of a copy of this program that shows one scripted dialog with
// nothing queued instead of running the tests.
constexpr char UnansweredVariable[] = "QUICKLEAF_TST_DIALOGS_UNANSWERED";

int showUnansweredDialog(const QByteArray &which)
{
    script::enable();
    if (which == "open") {
        chooseFileToOpen(nullptr, QStringLiteral("Select a Text file"), QDir::tempPath(),
                         {QStringLiteral("text"), {QStringLiteral("txt")}});
    } else if (which == "alert") {
        showAlert(nullptr, {QStringLiteral("Replace the book?"),
                            QStringLiteral("A book is open."),
                            {},
                            AlertIcon::Caution,
                            {QStringLiteral("Replace")}});
    } else if (which == "answer beyond the buttons") {
        script::queueAnswer(2);
        showAlert(nullptr, {QStringLiteral("Two buttons"),
                            QStringLiteral("Pick one."),
                            {},
                            AlertIcon::Note,
                            {QStringLiteral("Yes"), QStringLiteral("No")}});
    }
    return 0; // reaching here is the failure the parent looks for
}

// Runs `act` on the modal dialog once the event loop of its exec() is running, which is
// the earliest a user could act on it. `ran` stays false when no event loop ran, that is
// when no real dialog was shown.
class OnModal
{
public:
    // The zero-interval single-shot timer fires on the first pass of any event loop after
    // construction. Each test builds this object just before the blocking dialog call, so that
    // loop is the dialog's exec(). `ran` is set even when no modal widget is active, in which case
    // `act` is not called.
    explicit OnModal(std::function<void(QWidget *)> act)
    {
        m_timer.setSingleShot(true);
        // Capturing `this` holds because the timer is a member: destroying the object destroys the
        // timer and its connection, so the lambda cannot run after the object is gone.
        QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
            ran = true;
            if (QWidget *modal = QApplication::activeModalWidget())
                act(modal);
        });
        m_timer.start(0);
    }

    bool ran = false;

private:
    // Owned by value, so a guard that goes out of scope without any loop having run never fires
    // later, inside another test.
    QTimer m_timer;
};

// For scripted calls: a real dialog that shows up anyway is closed so the test fails
// instead of waiting for a user.
class NoRealDialog : public OnModal
{
public:
    // reject() ends exec() with Rejected, so the dialog call returns as if cancelled. A modal
    // widget that is not a QDialog is left open. Scripted tests then check `ran` is false.
    NoRealDialog()
        : OnModal([](QWidget *modal) {
              if (auto *dialog = qobject_cast<QDialog *>(modal))
                  dialog->reject();
          })
    {}
};

// Returns the text only when the label exists and its format is Qt::PlainText. A null label, or
// rich or automatic format, gives a marker string, so comparing it with text that holds markup
// fails.
QString plainLabelText(QLabel *label)
{
    // Anything but plain text would let markup from a book or a server render or link.
    return label && label->textFormat() == Qt::PlainText ? label->text()
                                                         : QStringLiteral("<not plain text>");
}

// How realAlert's simulated user ends the alert. CloseBox, and ClickButton when no button matched,
// both fall through to box->close().
enum AlertAction { ClickButton, PressEscape, PressReturn, CloseBox };

} // namespace

// The real* tests disable scripting and drive actual Qt dialogs through OnModal. The scripted*
// tests keep scripting on under a NoRealDialog guard and check what the script recorded.
class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void realOpenDialog_data();
    void realOpenDialog();
    void realSaveDialog_sizedForItsColumns();
    void realMessage_plainTextWithOk();
    void realAlert_data();
    void realAlert();

    void scriptedOpenDialog_takesQueuedFilesInOrder();
    void scriptedAlert_answersAndRecords();
    void scriptedMessageBeepAndAddress_recorded();
    void reset_forgetsQueueAndRecords_staysScripted();
    void openAddress_onlyWebAndMail_data();
    void openAddress_onlyWebAndMail();
    void unanswered_endsProgramNamingDialog_data();
    void unanswered_endsProgramNamingDialog();
};

// Runs before every test function and every data row; enabling and then resetting gives each one
// an empty queue and empty records in scripted mode.
void TestDialogs::init()
{
    script::enable();
    script::reset();
}

// Runs after every test function and data row, so the mode never carries into the next one; the
// real* tests still disable it themselves before showing a dialog.
void TestDialogs::cleanup()
{
    script::disable();
}

// The expected filter is the type name followed by each suffix as "*.suffix", space-separated in
// parentheses. For example "books" with txt and text gives "books (*.txt *.text)", and no suffixes
// gives "(*)".
void TestDialogs::realOpenDialog_data()
{
    QTest::addColumn<FileType>("type");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("accept");

    const FileType text{QStringLiteral("text"), {QStringLiteral("txt")}};
    QTest::newRow("one suffix, file chosen") << text << QStringLiteral("text (*.txt)") << true;
    // Same type as the first row, but the user presses Escape, so the returned path must be empty.
    QTest::newRow("escape cancels") << text << QStringLiteral("text (*.txt)") << false;
    QTest::newRow("two suffixes") << FileType{QStringLiteral("books"),
                                              {QStringLiteral("txt"), QStringLiteral("text")}}
                                  << QStringLiteral("books (*.txt *.text)") << true;
    QTest::newRow("no suffixes: any file")
        << FileType{QStringLiteral("all"), {}} << QStringLiteral("all (*)") << true;
}

// Fills a temporary folder with an empty book.txt and a second file with a long name and 10500
// bytes. This gives the file list a long name and a non-zero size that its columns must show
// whole.
void TestDialogs::realOpenDialog()
{
    QFETCH(FileType, type);
    QFETCH(QString, filter);
    QFETCH(bool, accept);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString book = folder.filePath(QStringLiteral("book.txt"));
    QFile file(book);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QFile longer(folder.filePath(QStringLiteral("A Tale of Two Cities.txt")));
    QVERIFY(longer.open(QIODevice::WriteOnly));
    // Checks that every one of the 10500 bytes was written, so the size column has that size to
    // show.
    QVERIFY(longer.write(QByteArray(10500, 'x')) == 10500);
    longer.close();

    // init left scripting on; it must be off for a real dialog to appear.
    script::disable();
    // Everything is recorded here inside the callback and compared after the call returns. A
    // QVERIFY inside the lambda would return only from the lambda, not fail the test there.
    struct
    {
        QString title;
        QString folder;
        QStringList filters;
        bool opensExisting = false;
        bool foundNameField = false;
        QSize size;
        QSize roomFor;
        QStringList cutColumns; // those narrower than their text
        // Starts true so that, if no tree view is found, the final check on sideways scrolling
        // fails rather than passing unchecked.
        bool scrollsSideways = true;
    } seen;
    OnModal user([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // A modal that is not a file dialog is closed so the call returns and the comparisons
        // below fail instead of hanging.
        if (!dialog) {
            modal->close();
            return;
        }
        seen.title = dialog->windowTitle();
        seen.folder = dialog->directory().absolutePath();
        seen.filters = dialog->nameFilters();
        seen.opensExisting = dialog->fileMode() == QFileDialog::ExistingFile &&
                             dialog->acceptMode() == QFileDialog::AcceptOpen;
        seen.size = dialog->size();
        // The expected size comes from the available size of the screen the dialog is on, the same
        // input the product code is compared against.
        seen.roomFor = dialogsize::fileDialogSize(dialog->screen()->availableSize());
        // Once the folder is read, every column shows its text whole, side by side.
        auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        // Without a child named "treeView", cutColumns stays empty and scrollsSideways stays true,
        // so the test fails on the latter.
        if (list) {
            QHeaderView *header = list->header();
            const auto fits = [&] {
                seen.cutColumns.clear();
                // Column 0 is not checked. Each later column whose section is narrower than its
                // size hint is recorded by its header caption.
                for (int column = 1; column < header->count(); ++column) {
                    // sizeHintForColumn is called through the QAbstractItemView type, where it is
                    // public. Virtual dispatch still reaches the tree view's own version.
                    if (header->sectionSize(column) <
                        static_cast<QAbstractItemView *>(list)->sizeHintForColumn(column))
                        seen.cutColumns
                            << header->model()->headerData(column, Qt::Horizontal).toString();
                }
                // Requiring at least one row under the root keeps a folder not yet read (zero
                // rows, so nothing cut) from counting as a fit.
                return list->model()->rowCount(list->rootIndex()) > 0 && seen.cutColumns.isEmpty();
            };
            // What is cut, when the wait ends without a fit, is what the test reports.
            (void)QTest::qWaitFor(fits, 5000);
            // The header's length is the summed width of all sections. If it exceeds the viewport
            // width, the list needs horizontal scrolling.
            seen.scrollsSideways = header->length() > list->viewport()->width();
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        seen.foundNameField = name != nullptr;
        // With no name field, or in the cancel row, Escape ends the dialog. A missing field then
        // fails on foundNameField.
        if (!name || !accept) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // Set rather than typed: typing would open the name completer over the dialog.
        name->setText(QStringLiteral("book.txt"));
        // Return in the name field accepts "book.txt" in the shown folder; the call is expected to
        // return its full path, `book`.
        QTest::keyClick(name, Qt::Key_Return);
    });
    // Blocks in the dialog's exec(); the OnModal timer fires inside that loop.
    const QString chosen =
        chooseFileToOpen(nullptr, QStringLiteral("Select a Text file"), folder.path(), type);

    // False here means no event loop ran, that is, no real dialog was shown at all.
    QVERIFY(user.ran);
    QCOMPARE(seen.title, QStringLiteral("Select a Text file"));
    QCOMPARE(seen.folder, QDir(folder.path()).absolutePath());
    QCOMPARE(seen.filters, QStringList{filter});
    QVERIFY(seen.opensExisting);
    QVERIFY(seen.foundNameField);
    // Room for every column of the file list, within the screen.
    QCOMPARE(seen.size, seen.roomFor);
    QCOMPARE(seen.cutColumns, QStringList{});
    QVERIFY(!seen.scrollsSideways);
    // An accepted dialog yields the full path of book.txt; a cancelled one yields an empty string.
    QCOMPARE(chosen, accept ? book : QString());
}

// Only the save mode and the size are checked. Whatever modal appears is escaped, so the result
// must be empty.
void TestDialogs::realSaveDialog_sizedForItsColumns()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    script::disable();
    QSize size;
    QSize roomFor;
    bool saves = false;
    OnModal user([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (dialog) {
            size = dialog->size();
            roomFor = dialogsize::fileDialogSize(dialog->screen()->availableSize());
            saves = dialog->acceptMode() == QFileDialog::AcceptSave;
        }
        // Escape goes to whatever modal is active, file dialog or not, so the call always returns.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    const QString chosen =
        chooseFileToSave(nullptr, QStringLiteral("Save Book File"), folder.path(),
                         {QStringLiteral("text"), {QStringLiteral("txt")}});
    QVERIFY(user.ran);
    QVERIFY(saves);
    QCOMPARE(size, roomFor);
    QVERIFY(size.width() > 624); // wider than Qt's own dialog, which cuts the columns
    QCOMPARE(chosen, QString());
}

// The text carries bold tags, a link and a newline. It passes only if the label shows it verbatim
// in plain-text format.
void TestDialogs::realMessage_plainTextWithOk()
{
    script::disable();
    const QString text = QStringLiteral("Cannot read file <b>/tmp/a.txt</b>:\n"
                                        "<a href=\"https://example.com\">No such file</a>.");
    QString shown;
    QStringList buttons;
    OnModal user([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        shown = plainLabelText(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
        // '&' is stripped because button text may carry a mnemonic marker, e.g. "&OK" compares as
        // "OK".
        for (QAbstractButton *button : box->buttons())
            buttons << button->text().remove(QLatin1Char('&'));
        // With no OK button the box is closed so exec() returns, and the button comparison fails.
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->close();
    });
    showMessage(nullptr, text);

    QVERIFY(user.ran);
    QCOMPARE(shown, text);
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
}

// `clicked` is the index into the expected captions of the button to click, or -1 when the action
// is a key or close. `answer` is the index showAlert must return. Escape and the close box give
// the last index, Return gives the first.
void TestDialogs::realAlert_data()
{
    QTest::addColumn<AlertIcon>("icon");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<AlertAction>("action");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QMessageBox::Icon>("shownIcon");
    QTest::addColumn<int>("answer");

    const QStringList three{QStringLiteral("Save"), QStringLiteral("Don't Save"),
                            QStringLiteral("Cancel")};
    // The explanation also carries markup, so the informative label is checked for plain text too.
    const QString markup =
        QStringLiteral("<i>Version 2</i> is out: <a href=\"https://example.com\">get it</a>");

    QTest::newRow("note: first button clicked")
        << AlertIcon::Note << three << markup << ClickButton << 0 << QMessageBox::Information << 0;
    QTest::newRow("caution: middle button clicked")
        << AlertIcon::Caution << three << markup << ClickButton << 1 << QMessageBox::Warning << 1;
    QTest::newRow("stop: last of two clicked")
        << AlertIcon::Stop << QStringList{QStringLiteral("Quit"), QStringLiteral("Stay")}
        << QString() << ClickButton << 1 << QMessageBox::Critical << 1;
    QTest::newRow("escape answers the last button")
        << AlertIcon::Note << three << markup << PressEscape << -1 << QMessageBox::Information << 2;
    QTest::newRow("return answers the first button")
        << AlertIcon::Note << three << markup << PressReturn << -1 << QMessageBox::Information << 0;
    QTest::newRow("close box answers the last button")
        << AlertIcon::Caution << three << markup << CloseBox << -1 << QMessageBox::Warning << 2;
    QTest::newRow("one button: escape answers it")
        << AlertIcon::Note << QStringList{QStringLiteral("Continue")} << QString() << PressEscape
        << -1 << QMessageBox::Information << 0;
    // With no captions the expected captions become a single "OK", so both the clicked and
    // returned index are 0.
    QTest::newRow("no captions: one OK button")
        << AlertIcon::Note << QStringList{} << QString() << ClickButton << 0
        << QMessageBox::Information << 0;
}

void TestDialogs::realAlert()
{
    QFETCH(AlertIcon, icon);
    QFETCH(QStringList, captions);
    QFETCH(QString, explanation);
    QFETCH(AlertAction, action);
    QFETCH(int, clicked);
    QFETCH(QMessageBox::Icon, shownIcon);
    QFETCH(int, answer);

    const Alert alert{QStringLiteral("Update"), QStringLiteral("A <b>newer</b> version exists."),
                      explanation, icon, captions};
    // Mirrors the single-OK fallback that the last data row checks.
    const QStringList expectedCaptions =
        captions.isEmpty() ? QStringList{QStringLiteral("OK")} : captions;

    script::disable();
    struct
    {
        QString title;
        QString text;
        QString explanation;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList captions;
        QString defaultCaption;
        QString escapeCaption;
    } seen;
    OnModal user([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen.title = box->windowTitle();
        // The message holds bold tags, which must appear literally in the label.
        seen.text = plainLabelText(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
        // The informative label may be absent when the explanation is empty. seen.explanation then
        // stays empty, matching those rows.
        if (auto *info = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            seen.explanation = plainLabelText(info);
        seen.icon = box->icon();
        QAbstractButton *target = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            seen.captions << button->text();
            // Buttons are matched by text, not position, because the box's button order is not
            // assumed; captions are sorted before comparing below.
            if (clicked >= 0 && button->text() == expectedCaptions.value(clicked))
                target = button;
        }
        if (box->defaultButton())
            seen.defaultCaption = box->defaultButton()->text();
        if (box->escapeButton())
            seen.escapeCaption = box->escapeButton()->text();

        // The returns end the lambda once a click or key is sent. The break paths fall through to
        // box->close().
        switch (action) {
        case ClickButton:
            if (target)
                return QTest::mouseClick(target, Qt::LeftButton);
            break;
        case PressEscape:
            return QTest::keyClick(box, Qt::Key_Escape);
        case PressReturn:
            return QTest::keyClick(box, Qt::Key_Return);
        // The row for this case expects closing the box to answer the last, escape, button.
        case CloseBox:
            break;
        }
        box->close();
    });
    // Returns the index of the pressed button within the captions, e.g. 2 for "Cancel" of the
    // three.
    const int pressed = showAlert(nullptr, alert);

    QVERIFY(user.ran);
    QCOMPARE(seen.title, alert.title);
    QCOMPARE(seen.text, alert.message);
    QCOMPARE(seen.explanation, explanation);
    QCOMPARE(seen.icon, shownIcon);
    // Sorting both lists makes the caption check independent of the order in which the box lays
    // out its buttons.
    seen.captions.sort();
    QStringList sortedCaptions = expectedCaptions;
    sortedCaptions.sort();
    QCOMPARE(seen.captions, sortedCaptions);
    // The default button is the first caption and the escape button the last; with one caption
    // both are the same button.
    QCOMPARE(seen.defaultCaption, expectedCaptions.first());
    QCOMPARE(seen.escapeCaption, expectedCaptions.last());
    QCOMPARE(pressed, answer);
}

// Queued files are taken first in, first out. A queued empty string still counts and is returned
// as empty, as a cancel would be.
void TestDialogs::scriptedOpenDialog_takesQueuedFilesInOrder()
{
    const FileType text{QStringLiteral("text"), {QStringLiteral("txt")}};
    script::queueFile(QStringLiteral("/books/first.txt"));
    script::queueFile(QString());
    QCOMPARE(script::pending(), 2);

    // The guard's timer fires only if some event loop runs. A scripted call runs none, so `ran`
    // staying false shows no real dialog appeared.
    NoRealDialog guard;
    QCOMPARE(chooseFileToOpen(nullptr, QStringLiteral("Select a Text file"),
                              QStringLiteral("/books"), text),
             QStringLiteral("/books/first.txt"));
    QCOMPARE(chooseFileToOpen(nullptr, QStringLiteral("Again"), QStringLiteral("/elsewhere"), text),
             QString());
    QVERIFY(!guard.ran);

    QCOMPARE(script::pending(), 0);
    // Each call is recorded with its title, folder and type, in call order, whatever answer it
    // got.
    const QList<script::OpenDialog> shown = script::openDialogs();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].title, QStringLiteral("Select a Text file"));
    QCOMPARE(shown[0].folder, QStringLiteral("/books"));
    QCOMPARE(shown[0].type.name, QStringLiteral("text"));
    QCOMPARE(shown[0].type.suffixes, QStringList{QStringLiteral("txt")});
    QCOMPARE(shown[1].title, QStringLiteral("Again"));
    QCOMPARE(shown[1].folder, QStringLiteral("/elsewhere"));
}

void TestDialogs::scriptedAlert_answersAndRecords()
{
    const Alert first{QStringLiteral("Update"),
                      QStringLiteral("New version"),
                      QStringLiteral("Details"),
                      AlertIcon::Caution,
                      {QStringLiteral("Get it"), QStringLiteral("Later"), QStringLiteral("Never")}};
    const Alert second{QStringLiteral("Sure?"),
                       QStringLiteral("Replace it?"),
                       {},
                       AlertIcon::Stop,
                       {QStringLiteral("Yes"), QStringLiteral("No")}};
    // Answers are taken in order. 2 is valid for the three buttons of `first`, and 0 for the two
    // of `second`.
    script::queueAnswer(2);
    script::queueAnswer(0);

    NoRealDialog guard;
    QCOMPARE(showAlert(nullptr, first), 2);
    QCOMPARE(showAlert(nullptr, second), 0);
    QVERIFY(!guard.ran);

    QCOMPARE(script::pending(), 0);
    const QList<Alert> shown = script::alerts();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].title, first.title);
    QCOMPARE(shown[0].message, first.message);
    QCOMPARE(shown[0].explanation, first.explanation);
    QCOMPARE(shown[0].icon, first.icon);
    QCOMPARE(shown[0].buttons, first.buttons);
    QCOMPARE(shown[1].title, second.title);
    QCOMPARE(shown[1].icon, second.icon);
}

// Messages, beeps and addresses are only recorded under scripting and take nothing from the queue,
// so pending stays 0.
void TestDialogs::scriptedMessageBeepAndAddress_recorded()
{
    NoRealDialog guard;
    showMessage(nullptr, QStringLiteral("No file found"));
    beep();
    // An accepted https address returns true and is recorded instead of being opened.
    QVERIFY(openAddress(QUrl(QStringLiteral("https://example.com/"))));
    showMessage(nullptr, QStringLiteral("Done"));
    beep();
    QVERIFY(!guard.ran);

    QCOMPARE(script::messages(),
             (QStringList{QStringLiteral("No file found"), QStringLiteral("Done")}));
    QCOMPARE(script::beeps(), 2);
    QCOMPARE(script::addresses(), QList<QUrl>{QUrl(QStringLiteral("https://example.com/"))});
    QCOMPARE(script::pending(), 0);
}

void TestDialogs::reset_forgetsQueueAndRecords_staysScripted()
{
    script::queueAnswer(0);
    // An alert with no captions consumes the queued 0; the calls below add a record of each kind
    // before the reset.
    showAlert(nullptr, {QStringLiteral("t"), QStringLiteral("m"), {}, AlertIcon::Note, {}});
    showMessage(nullptr, QStringLiteral("before"));
    beep();
    openAddress(QUrl(QStringLiteral("mailto:someone@example.com")));
    script::queueFile(QStringLiteral("/a.txt"));
    script::queueAnswer(1);
    // Clears the two queued entries and every record, but leaves scripting on, as the "after"
    // message below shows by being recorded with no real dialog.
    script::reset();

    QCOMPARE(script::pending(), 0);
    QVERIFY(script::messages().isEmpty());
    QVERIFY(script::alerts().isEmpty());
    QVERIFY(script::openDialogs().isEmpty());
    QVERIFY(script::addresses().isEmpty());
    QCOMPARE(script::beeps(), 0);

    NoRealDialog guard;
    showMessage(nullptr, QStringLiteral("after"));
    QVERIFY(!guard.ran);
    QCOMPARE(script::messages(), QStringList{QStringLiteral("after")});
}

// Per these rows, only http, https and mailto pass, with the scheme matched regardless of case. A
// web address with an empty host, no scheme, or an empty string is refused.
void TestDialogs::openAddress_onlyWebAndMail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");

    QTest::newRow("web page") << QStringLiteral("http://www.example.com/quickleaf.html") << true;
    QTest::newRow("secure web page") << QStringLiteral("https://www.gutenberg.org/") << true;
    QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://www.gutenberg.org/") << true;
    QTest::newRow("mail") << QStringLiteral("mailto:author@example.com") << true;
    QTest::newRow("local file refused") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("script refused") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("program scheme refused") << QStringLiteral("ssh://host/") << false;
    QTest::newRow("no scheme refused") << QStringLiteral("www.example.com") << false;
    QTest::newRow("web address without host refused") << QStringLiteral("http:///path") << false;
    QTest::newRow("empty refused") << QString() << false;
}

void TestDialogs::openAddress_onlyWebAndMail()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);

    const QUrl url(address);
    // A refused address must also leave no record; an accepted one is recorded exactly once.
    QCOMPARE(platform::openAddress(url), opened);
    QCOMPARE(script::addresses(), opened ? QList<QUrl>{url} : QList<QUrl>{});
}

// `message` is text the child must print on standard error naming the dialog; for the last row it
// names the button count and the out-of-range answer.
void TestDialogs::unanswered_endsProgramNamingDialog_data()
{
    QTest::addColumn<QByteArray>("which");
    QTest::addColumn<QString>("message");

    QTest::newRow("open dialog with no file queued")
        << QByteArray("open")
        << QStringLiteral("the open dialog \"Select a Text file\" was shown with no file queued");
    QTest::newRow("alert with no answer queued")
        << QByteArray("alert")
        << QStringLiteral("the alert \"Replace the book?\" (\"A book is open.\") was shown with "
                          "no answer queued");
    QTest::newRow("answer beyond the alert's buttons")
        << QByteArray("answer beyond the buttons")
        << QStringLiteral("the alert \"Two buttons\" has 2 buttons; the queued answer was 2");
}

// Starts this same executable again with the variable set, so its main runs showUnansweredDialog
// instead of the tests. The test expects the child to crash with the message.
void TestDialogs::unanswered_endsProgramNamingDialog()
{
    QFETCH(QByteArray, which);
    QFETCH(QString, message);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The value selects which of the three cases the child shows.
    environment.insert(QString::fromLatin1(UnansweredVariable), QString::fromLatin1(which));
    child.setProcessEnvironment(environment);
    // The modifier runs in the child after fork and before exec, so only the child's core limit is
    // lowered.
    child.setChildProcessModifier([] {
        const rlimit noCore{0, 0}; // the abort is expected; leave no core file behind
        setrlimit(RLIMIT_CORE, &noCore);
    });
    // applicationFilePath is this test binary. It gets no arguments, because the environment
    // variable alone selects the child mode.
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    // Ample for a program that ends at once; a dialog waiting for a user would not end.
    QVERIFY2(child.waitForFinished(60000), "the scripted dialog waited instead of ending");

    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    // CrashExit means the child ended by a signal such as the abort. Returning 0 from
    // showUnansweredDialog gives NormalExit and fails here.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(errors.contains(message), qPrintable(errors));
}

// The QApplication is built before the environment check because the child's dialog calls need it
// as much as the tests do.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A non-empty value puts this process in child mode: it shows one scripted dialog and never
    // runs the tests.
    if (const QByteArray which = qgetenv(UnansweredVariable); !which.isEmpty())
        return showUnansweredDialog(which);
    TestDialogs test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogs.moc"
