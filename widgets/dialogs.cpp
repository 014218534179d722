/*
 * Wraps Qt's file, message and print dialogs, the beep and opening of web or mail addresses. While
 * a process-wide test script is enabled, each call records what was asked and takes its result
 * from queued answers instead of showing anything. The script state is one static Script.
 * script::enable and script::disable toggle it, reset clears everything but the flag, the queue
 * functions add answers and the accessors read back the log. A dialog asked for with nothing
 * queued for it stops the process with qFatal.
 */
#include "widgets/dialogs.h"

#include "windowlogic/dialogsize.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace platform {

namespace {

// Queued answers are taken from the front. files feeds both open and save dialogs in the order
// they are shown.
struct Script
{
    bool enabled = false;
    QStringList files;
    QList<int> answers;
    QStringList printers;
    int printDialogs = 0;
    QStringList messages;
    QList<Alert> alerts;
    QList<script::OpenDialog> openDialogs;
    QList<script::SaveDialog> saveDialogs;
    QList<QUrl> addresses;
    int beeps = 0;
};

Script &scripted()
{
    static Script state;
    return state;
}

// For a type named "Text" with suffixes txt and md this gives "Text (*.txt *.md)". With no
// suffixes the pattern is "*", and with an empty name only the patterns are returned.
QString nameFilter(const FileType &type)
{
    QStringList patterns;
    for (const QString &suffix : type.suffixes)
        patterns << QStringLiteral("*.") + suffix;
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    const QString joined = patterns.join(QLatin1Char(' '));
    return type.name.isEmpty() ? joined : QStringLiteral("%1 (%2)").arg(type.name, joined);
}

// Qt's own file dialog opens too narrow for the size, type and date columns, and keeps
// them too narrow for their text when it is wider: it is given room on the screen it opens
// on, and the columns are fitted to the files each time a folder has been read or another
// type chosen, the name taking what is left. A native dialog has neither list nor model and sizes
// itself.
void sizeFileDialog(QFileDialog &dialog, QWidget *parent)
{
    // With no parent the primary screen is used. If there is no screen at all, fileDialogSize gets
    // an empty QSize.
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    dialog.resize(dialogsize::fileDialogSize(screen ? screen->availableSize() : QSize()));

    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = dialog.findChild<QFileSystemModel *>();
    if (!list || !model)
        return;
    const auto fitColumns = [list] {
        QHeaderView *header = list->header();
        header->resizeSections(QHeaderView::ResizeToContents);
        // Room is left for a scroll bar, which a long folder shows once its rows are laid
        // out, so that the columns never need scrolling sideways.
        int others = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        for (int column = 1; column < header->count(); ++column)
            others += header->isSectionHidden(column) ? 0 : header->sectionSize(column);
        // With a list 600 wide, a 15-pixel scroll bar and shown columns of 80, 60 and 120, others
        // is 275. The name column gets the larger of its content width and 325.
        header->resizeSection(0, std::max(header->sectionSize(0), list->width() - others));
    };
    // Once for each batch of changes: a folder is read, and another type shows other files,
    // in pieces.
    auto *fitLater = new QTimer(list);
    // Parented to the list, the timer goes with the dialog. Restarting a single-shot zero timer
    // folds many signals from one pass of the event loop into one fit.
    fitLater->setSingleShot(true);
    QObject::connect(fitLater, &QTimer::timeout, list, fitColumns);
    const auto later = [fitLater] { fitLater->start(0); };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, fitLater, later);
    // These connect to the view's own model, which need not be the file system model connected
    // above.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, fitLater, later);
    QObject::connect(list->model(), &QAbstractItemModel::layoutChanged, fitLater, later);
}

// Note, and any value not listed, shows as Information.
QMessageBox::Icon messageIcon(AlertIcon icon)
{
    switch (icon) {
    case AlertIcon::Caution:
        return QMessageBox::Warning;
    case AlertIcon::Stop:
        return QMessageBox::Critical;
    case AlertIcon::Question:
        return QMessageBox::Question;
    case AlertIcon::Note:
        break;
    }
    return QMessageBox::Information;
}

// Texts from books and from the network go into these boxes, so nothing may turn into
// markup or a link. QMessageBox offers a text format for its main text only; its
// informative label is made plain by hand.
void setPlainInformativeText(QMessageBox &box, const QString &text)
{
    box.setInformativeText(text);
    // If the label is not found by that object name, the informative text keeps the box's default
    // format.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
}

// An alert with no captions gets one translated OK, so showAlert never has an empty list of
// buttons.
QStringList buttonsOf(const Alert &alert)
{
    return alert.buttons.isEmpty() ? QStringList{QApplication::translate("Dialogs", "OK")}
                                   : alert.buttons;
}

} // namespace

QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &folder,
                         const FileType &type)
{
    return chooseFileToOpen(parent, title, folder, QList<FileType>{type});
}

QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &folder,
                         const QList<FileType> &types)
{
    Script &script = scripted();
    if (script.enabled) {
        // The first type is logged as the one in force; with no types, value(0) gives a default
        // FileType.
        script.openDialogs << script::OpenDialog{title, folder, types.value(0), types};
        if (script.files.isEmpty())
            qFatal("Test script: the open dialog \"%s\" was shown with no file queued",
                   qUtf8Printable(title));
        return script.files.takeFirst();
    }

    QStringList filters;
    for (const FileType &type : types)
        filters << nameFilter(type);
    QFileDialog dialog(parent, title, folder);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    sizeFileDialog(dialog, parent);
    // A cancelled dialog gives an empty string, as does an accepted one with no selection.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString chooseFileToSave(QWidget *parent, const QString &title, const QString &where,
                         const FileType &type)
{
    Script &script = scripted();
    if (script.enabled) {
        script.saveDialogs << script::SaveDialog{title, where, type};
        if (script.files.isEmpty())
            qFatal("Test script: the save dialog \"%s\" was shown with no file queued",
                   qUtf8Printable(title));
        return script.files.takeFirst();
    }

    // where may name a folder or a file. For a file path the dialog opens in its folder with its
    // name filled in. A path that does not exist is not a folder, so it is treated as a file.
    const QFileInfo start(where);
    QFileDialog dialog(parent, title, start.isDir() ? where : start.absolutePath());
    dialog.setNameFilter(nameFilter(type));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The first suffix is added to a name typed without one; with no suffixes none is added.
    dialog.setDefaultSuffix(type.suffixes.value(0));
    sizeFileDialog(dialog, parent);
    if (!start.isDir())
        dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void showMessage(QWidget *parent, const QString &text)
{
    Script &script = scripted();
    if (script.enabled) {
        script.messages << text;
        return;
    }

    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

int showAlert(QWidget *parent, const Alert &alert)
{
    // The captions are worked out before the script check, so a queued answer is checked against
    // the same button count the box would show.
    const QStringList captions = buttonsOf(alert);
    Script &script = scripted();
    if (script.enabled) {
        script.alerts << alert;
        if (script.answers.isEmpty())
            qFatal("Test script: the alert \"%s\" (\"%s\") was shown with no answer queued",
                   qUtf8Printable(alert.title), qUtf8Printable(alert.message));
        const int answer = script.answers.takeFirst();
        // An answer outside the buttons, such as 3 for a box of three buttons, stops the test.
        if (answer < 0 || answer >= captions.size())
            qFatal("Test script: the alert \"%s\" has %d buttons; the queued answer was %d",
                   qUtf8Printable(alert.title), int(captions.size()), answer);
        return answer;
    }

    QMessageBox box(parent);
    box.setWindowTitle(alert.title);
    box.setIcon(messageIcon(alert.icon));
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.message);
    if (!alert.explanation.isEmpty())
        setPlainInformativeText(box, alert.explanation);

    QList<QPushButton *> buttons;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        // Roles only place the buttons as the platform likes; the answer is the index.
        const auto role = i == 0                     ? QMessageBox::AcceptRole
                          : i == captions.size() - 1 ? QMessageBox::RejectRole
                                                     : QMessageBox::ActionRole;
        buttons << box.addButton(captions.at(i), role);
    }
    // Return presses the first button and Escape the last.
    box.setDefaultButton(buttons.first());
    box.setEscapeButton(buttons.last());
    box.exec();

    const qsizetype pressed = buttons.indexOf(box.clickedButton());
    // If the box closes without any of these buttons, indexOf gives -1 and the answer is the last
    // button, the same one Escape presses.
    return int(pressed < 0 ? buttons.size() - 1 : pressed);
}

void beep()
{
    Script &script = scripted();
    if (script.enabled) {
        ++script.beeps;
        return;
    }
    QApplication::beep();
}

std::unique_ptr<QPrinter> choosePrinter(QWidget *parent)
{
    Script &script = scripted();
    if (script.enabled) {
        ++script.printDialogs;
        if (script.printers.isEmpty())
            qFatal("Test script: the print dialog was shown with no printer queued");
        // An empty queued path acts as a cancelled print dialog. Any other path gets a printer
        // writing a PDF to that path.
        const QString pdf = script.printers.takeFirst();
        if (pdf.isEmpty())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    }

    // The printer exists before the dialog, which sets it up. On cancel the unique_ptr deletes it.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

bool openAddress(const QUrl &address)
{
    // Addresses can come from the network; nothing but a web page or a mail may open.
    const QString scheme = address.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    const bool mail = scheme == QLatin1String("mailto");
    // An address with a file or any other scheme is refused, as is a web address with no host. A
    // mail address needs no host.
    if (!address.isValid() || !(web || mail) || (web && address.host().isEmpty()))
        return false;

    Script &script = scripted();
    if (script.enabled) {
        // Only addresses that pass the check are logged.
        script.addresses << address;
        return true;
    }
    if (QDesktopServices::openUrl(address))
        return true;
    // The box has no parent, since openAddress is given no widget.
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setText(QApplication::translate("Dialogs", "Quickleaf could not open %1: no web browser or "
                                                   "mail program is set up for it.")
                    .arg(address.toDisplayString()));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return false;
}

namespace script {

void enable()
{
    scripted().enabled = true;
}

void disable()
{
    scripted().enabled = false;
}

void reset()
{
    Script &script = scripted();
    const bool enabled = script.enabled;
    // Queues, logs and counters are emptied, but the enabled flag stays as it was.
    script = {};
    script.enabled = enabled;
}

void queueFile(const QString &path)
{
    scripted().files << path;
}

void queueAnswer(int index)
{
    scripted().answers << index;
}

QStringList messages()
{
    return scripted().messages;
}

QList<Alert> alerts()
{
    return scripted().alerts;
}

QList<OpenDialog> openDialogs()
{
    return scripted().openDialogs;
}

QList<SaveDialog> saveDialogs()
{
    return scripted().saveDialogs;
}

QList<QUrl> addresses()
{
    return scripted().addresses;
}

int beeps()
{
    return scripted().beeps;
}

void queuePrinter(const QString &pdfPath)
{
    scripted().printers << pdfPath;
}

int printDialogs()
{
    return scripted().printDialogs;
}

int pending()
{
    const Script &script = scripted();
    // Messages, alerts, addresses and beeps are logs, not queues, so only the unused files,
    // answers and printers count as pending.
    return int(script.files.size() + script.answers.size() + script.printers.size());
}

} // namespace script

} // namespace platform
