#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QPrinter;
class QWidget;

// Every dialog, message box, beep and address the program opens goes through here, so
// tests can say what the user answers (see `script`). The program itself always shows
// the real ones.
namespace platform {

// A file type an open dialog offers, such as {"text", {"txt"}}.
struct FileType
{
    QString name;
    QStringList suffixes; // without the dot
};

// A modal open-file dialog. The chosen file's path, or an empty string when the user
// cancelled.
QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &folder,
                         const FileType &type);
// The same offering several types, the first one chosen to begin with.
QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &folder,
                         const QList<FileType> &types);

// A modal save-file dialog that starts at `where`, a folder or a suggested file's path. The
// path chosen, with the type's first suffix added when the user typed none, or an empty
// string when the user cancelled. The dialog asks before a file is replaced.
QString chooseFileToSave(QWidget *parent, const QString &title, const QString &where,
                         const FileType &type);

// A modal message box with the text, shown as plain text, and an OK button.
void showMessage(QWidget *parent, const QString &text);

enum class AlertIcon { Note, Question, Caution, Stop };

struct Alert
{
    QString title;
    QString message;     // the main text
    QString explanation; // smaller text below it; may be empty
    AlertIcon icon = AlertIcon::Note;
    QStringList buttons; // one to three captions; the first is the default button
};

// A modal alert; the index in `alert.buttons` of the button pressed (closing the alert
// by its close box or Escape counts as the last button).
int showAlert(QWidget *parent, const Alert &alert);

// The system's alert sound.
void beep();

// The print dialog: a printer set up as the user chose, or nothing when the user cancelled.
std::unique_ptr<QPrinter> choosePrinter(QWidget *parent);

// Opens an http(s) or mailto address in the user's browser or mail program. False when
// no program would take it, or the address is not a valid http(s) or mailto address
// (addresses can come from the network; nothing else is opened).
bool openAddress(const QUrl &address);

// What tests use instead of a user. Once enabled, no dialog is shown: an open or save dialog
// takes the next queued file, an alert the next queued answer, a print dialog the next queued
// printer, a message box is answered with OK
// at once; everything shown is recorded. A file dialog or alert with nothing queued ends
// the program at once with a message naming it, so a test never hangs on a dialog.
namespace script {

struct OpenDialog
{
    QString title;
    QString folder;
    FileType type; // the first of `types`
    QList<FileType> types;
};

struct SaveDialog
{
    QString title;
    QString where;
    FileType type;
};

void enable();
// Shows the real dialogs again; for tests of the real dialogs.
void disable();
// Forgets what was queued and recorded; dialogs stay scripted.
void reset();

// The next open or save dialog answers with `path`, as it is; an empty path means the user
// cancelled.
void queueFile(const QString &path);
// The next alert answers with the button at `index`.
void queueAnswer(int index);
// The next print dialog answers with a printer that writes a PDF file to `pdfPath`; an
// empty path means the user cancelled.
void queuePrinter(const QString &pdfPath);

// What was shown, in order, since enable() or reset().
QStringList messages();          // texts of the message boxes
QList<Alert> alerts();           // alerts shown
QList<OpenDialog> openDialogs(); // open dialogs shown
QList<SaveDialog> saveDialogs(); // save dialogs shown
QList<QUrl> addresses();         // addresses opened
int beeps();
int printDialogs();

// Files and answers queued and not used yet.
int pending();

} // namespace script

} // namespace platform
