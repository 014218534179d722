// The book side of the main window: the settings and current-book files, opening a new
// source or the last one, and the eBookshelf.
#include "mainwindow/window1.h"

#include "platform/folders.h"
#include "platform/logging.h"
#include "platform/messages.h"
#include "reading/module1.h"
#include "reading/textdirection.h"
#include "sources/booktypes.h"
#include "sources/ebooktext.h"
#include "sources/pdftext.h"
#include "sources/sourcetext.h"
#include "storage/bookfile.h"
#include "storage/bookstructurefile.h"
#include "storage/locations.h"
#include "storage/settingsfile.h"
#include "widgets/dialogs.h"
#include "windows/savefile.h"
#include "windows/waitwindow.h"

#include <QFileInfo>
#include <QLabel>

using namespace platform;

namespace {

// The file type both open dialogs offer first: "text" in English, as the dialogs always named it.
FileType textFileType()
{
    return {Window1::tr("text", "the file type of plain text files in the open dialogs"),
            sources::textSuffixes()};
}

// Every kind the program reads at once, next to the text files the dialog opens with.
FileType allBooksFileType()
{
    return {Window1::tr("All books"), sources::bookSuffixes()};
}

FileType ebookFileType()
{
    return {Window1::tr("EPUB and HTML books"), sources::ebookSuffixes()};
}

void closeWaitWindow()
{
    if (WaitWindow *wait = existing<WaitWindow>())
        wait->close();
}

// Loads a row line file; a big one shows its progress, so that the wait has a face.
storage::LoadOutcome loadRows(const QString &path, reading::RowStore &rows, QString *error,
                              bool *windows1252)
{
    constexpr qint64 Big = 16 << 20;
    const QFileInfo info(path);
    // Only a regular file can be big; what else stands there is refused without a wait.
    if (!info.isFile() || info.size() < Big)
        return storage::loadRowLines(path, rows, error, {}, windows1252);
    WaitWindow *wait = shared<WaitWindow>();
    wait->FeedbackMsg->setText(WaitWindow::tr("Working with row number"));
    wait->show();
    wait->redrawNow();
    const storage::LoadOutcome outcome = storage::loadRowLines(
        path, rows, error, [wait](qint32 row) { wait->showRowNumber(row); }, windows1252);
    wait->close();
    return outcome;
}

} // namespace

storage::LoadOutcome Window1::loadRowFile(const QString &path, reading::RowStore &rows,
                                          QString *error)
{
    bool windows1252 = false;
    const storage::LoadOutcome outcome = loadRows(path, rows, error, &windows1252);
    if (!windows1252)
        return outcome;
    const QString told =
        path + u'\n' + QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    if (!m_toldWindows1252.contains(told)) {
        m_toldWindows1252.insert(told);
        showMessage(this, readAsWindows1252(path));
    }
    return outcome;
}

// ---- Settings file ---------------------------------------------------------------

void Window1::getPlistSimple()
{
    QString error;
    const storage::Settings settings = storage::loadSettings(storage::settingsFilePath(), &error);
    if (!error.isEmpty())
        showMessage(this, error);
    Module1::LastLineLastTime = settings.lastLine;
    Module1::RadioButtonSelected = settings.speedMode;
    Module1::SetSpeed = settings.speed;
    Module1::Z = settings.dimLevel;
}

void Window1::savePlistSimple()
{
    storage::Settings settings;
    settings.lastLine = MLine->text();
    settings.speedMode = VSlo->value()     ? QStringLiteral("VSlo")
                         : Medium->value() ? QStringLiteral("Medium")
                         : Fast->value()   ? QStringLiteral("Fast")
                                           : QStringLiteral("Slow");
    settings.speed = QString::number(Slider1->value());
    settings.dimLevel = Module1::Z;
    QString error;
    if (!storage::saveSettings(storage::settingsFilePath(), settings, &error))
        showMessage(this, error);
}

// ---- Current-book file -----------------------------------------------------------

bool Window1::savePlist(QString *error)
{
    QString reason;
    // Written already while the rows were laid out, when they are those in view.
    const std::unique_ptr<storage::GrowingBookFile> growing = std::move(m_growingBookFile);
    const bool saved =
        growing && growing->holdsAllOf(Book1->rows())
            ? growing->commit(&reason)
            : storage::saveRowLines(storage::currentBookFilePath(), Book1->rows(), &reason);
    if (saved) {
        m_storedIsInView = true;
        m_justStored = Book1->rows();
        keepStructure(storage::currentBookFilePath());
        return true;
    }
    if (std::exchange(m_storedIsInView, false))
        m_toldKeptInView = false;
    if (error)
        *error = reason;
    else
        showMessage(this, reason);
    return false;
}

void Window1::getPlist()
{
    QString error;
    reading::RowStore rows = Book1->rows();
    // Rows the file was just written from, when it still holds them, are what loading it back
    // would give: a big book is then not held twice.
    std::optional<reading::RowStore> stored = std::exchange(m_justStored, std::nullopt);
    const bool asStored =
        stored && rows.isEmpty() && storage::holdsRowLines(storage::currentBookFilePath(), *stored);
    const storage::LoadOutcome outcome =
        asStored ? (rows = *stored, storage::LoadOutcome::Loaded)
                 : loadRowFile(storage::currentBookFilePath(), rows, &error);
    stored.reset();
    switch (outcome) {
    case storage::LoadOutcome::Loaded: {
        // The chapters kept with the rows just stored are those of the rows in view.
        reading::BookStructure structure =
            asStored ? m_structure
                     : storage::loadBookStructure(storage::currentBookFilePath(), rows.rowCount());
        showBook(rows, structure.direction);
        setStructure(std::move(structure));
        break;
    }
    case storage::LoadOutcome::Missing:
        setStructure({});
        showMessage(this, tr("No file found"));
        break;
    case storage::LoadOutcome::Failed:
        setStructure({});
        showMessage(this, error);
        break;
    }
}

void Window1::setStructure(reading::BookStructure structure)
{
    m_structure = std::move(structure);
    emit structureChanged();
}

void Window1::keepStructure(const QString &bookFile)
{
    // Kept as the practice aids' own: a failure costs the chapters only, and is logged.
    QString error;
    if (!storage::saveBookStructure(bookFile, m_structure, &error))
        qCWarning(platform::lcChapters).noquote() << error;
}

void Window1::showBook(const reading::RowStore &rows, reading::TextDirection direction)
{
    Book1->setRows(rows);
    // A book whose source did not say is told from a sample of its rows, so that a book of a
    // million rows costs no more.
    const bool rightToLeft = direction == reading::TextDirection::Unknown
                                 ? reading::readsRightToLeft(rows)
                                 : direction == reading::TextDirection::RightToLeft;
    Book1->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---- Opening a source ------------------------------------------------------------

void Window1::ChooseSource_Action()
{
    openSource({});
}

void Window1::openSource(const QString &file)
{
    using namespace Module1;
    // With nothing in view, storing the view would wipe the book kept from last time,
    // and the dialog may yet be cancelled.
    if (Book1->rowCount() > 0)
        savePlist();
    // The book before is not loaded back: its rows may go as soon as the view lets them.
    m_justStored.reset();
    getNewFileData(file);
    if (BigBook.isEmpty() && !m_streamed) {
        closeWaitWindow();
        m_sourceNote.clear();
        if (std::exchange(m_resumeReading, false))
            Timer1->setMode(Timer::Multiple);
        return;
    }
    m_resumeReading = false;
    emit bookLeaving();

    MLine->clear();
    LastTime->clear();
    StartLine->clear();
    TotalLines->clear();
    PauseStatus->hide();
    Book1->deleteAllRows();
    Book2->deleteAllRows();
    M = -1;
    ColZeroFlag = true;
    Start->setDefault(false);
    PauseContinue->setDefault(true);
    StartHere->setEnabled(true);

    addRows();

    ChooseSource->setDefault(false);
    PauseContinue->setDefault(false);
    StartHere->setDefault(false);
    Timer1->setMode(Timer::Off);
    showBook(Book2->rows(), m_structure.direction);
    QString error;
    const bool saved = savePlist(&error);
    closeWaitWindow();
    if (!saved)
        showMessage(this, error);
    finishOpening(saved);
    // The rows loaded back are the prepared ones as stored: sharing them lets the prepared
    // copy go, half the memory a big book holds while it is read.
    if (saved && Book1->rowCount() == Book2->rowCount())
        Book2->setRows(Book1->rows());
    // Once its rows are in view, where the book's place can be put back.
    emit bookArrived({});
}

void Window1::finishOpening(bool saved)
{
    // When the book could not be stored, the rows in view are the book; loading the file
    // back would bring back the one before.
    resetAndLoad(saved);
    StartHere->setEnabled(true);
    StartHere->setDefault(false);
    Start->setEnabled(true);
    Start->setDefault(true);
    ChooseSource->setDefault(false);
    PauseContinue->setDefault(false);
    showLineCount();
    MLine->clear();
    update();
    if (!m_sourceNote.isEmpty())
        showMessage(this, std::exchange(m_sourceNote, QString()));
}

void Window1::showLineCount()
{
    Module1::LastLine = Book1->rowCount();
    TotalLines->setText(QString::number(Module1::LastLine));
}

void Window1::getNewFileData(const QString &file)
{
    const QString chosen =
        !file.isEmpty() ? file
                        : chooseFileToOpen(this, tr("Select a Text file"), documentsFolder(),
                                           {textFileType(), allBooksFileType(), ebookFileType()});
    if (chosen.isEmpty())
        return;
    // Reading a pipe would wait for a writer that may never come.
    if (const QFileInfo info(chosen); info.exists() && !info.isFile() && !info.isDir()) {
        showMessage(this, cannotReadFile(chosen, itIsNotARegularFile()));
        return;
    }
    // The progress window lets the event loop run; a tick then would move the reader on
    // behind it. Reading goes on if nothing is opened after all.
    m_resumeReading = Timer1->mode() != Timer::Off;
    Timer1->setMode(Timer::Off);
    WaitWindow *wait = shared<WaitWindow>();
    wait->show();
    wait->redrawNow();

    // A book's markup is read whole; so is a text whose end may be cut before it is laid out.
    bool readWhole =
        sources::isEbookFile(chosen) || sources::isPdfFile(chosen) || QFileInfo(chosen).isDir();
    if (!readWhole)
        emit sourceOpening(chosen, &readWhole);
    if (!readWhole) {
        readAsItIsLaidOut(chosen);
        return;
    }
    QString error;
    std::optional<sources::SourceText> source =
        sources::readBookSource(chosen, &error, [wait] { wait->stillWorking(); });
    if (!source) {
        closeWaitWindow();
        showMessage(this, error);
        return;
    }
    if (source->windows1252)
        m_sourceNote = readAsWindows1252(chosen);
    emit sourceRead(chosen, &*source);
    m_sourceChapters = std::move(source->chapters);
    m_sourceBreaks = source->breaks;
    m_sourceDirection = source->direction;
    Module1::BigBook = std::move(source->text);
}

void Window1::UseLastSource_Action()
{
    if (Book1->rowCount() > 0)
        emit bookLeaving();
    UseLastS();
    ChooseSource->setDefault(false);
    PauseContinue->setDefault(false);
    Start->setDefault(false);
    StartHere->setDefault(false);
    Start->setEnabled(true);
    StartHere->setEnabled(true);
    showLineCount();
    StartLine->setText(Module1::LastLineLastTime);
    LastTime->setText(Module1::LastLineLastTime);
    emit currentBookReopened();
}

void Window1::UseLastS()
{
    resetAndLoad(true);
}

void Window1::resetAndLoad(bool reload)
{
    ChooseSource->setDefault(false);
    // Stopped first: a message box below runs an event loop, and a tick would read an
    // empty view.
    Timer1->setMode(Timer::Off);
    if (reload && !m_storedIsInView) {
        // The file still holds the book before this one: reloading it would put that one in
        // the view's place. The view stays until it can be stored.
        QString error;
        if (!savePlist(&error)) {
            reload = false;
            if (!std::exchange(m_toldKeptInView, true))
                showMessage(this, tr("The book in view stays as it is, since it could not be "
                                     "stored:\n%1")
                                      .arg(error));
        }
    }
    if (reload) {
        Book1->deleteAllRows();
        TotalLines->clear();
    }
    Module1::M = -1;
    Module1::ColZeroFlag = true;
    PauseStatus->hide();
    StartLine->clear();
    if (reload)
        getPlist();
    EditField1->clear();
    EditField2->clear();
    update();
}

// ---- eBookshelf ------------------------------------------------------------------

bool Window1::_eBooksSaveBookoneBookshelf_Action()
{
    SaveFile *save = showShared<SaveFile>();
    save->setRowSource([] { return shared<Window1>()->Book1->rows(); });
    // The one save window lives on between uses: connected once.
    connect(save, &SaveFile::saved, this, &Window1::bookSavedOnShelf, Qt::UniqueConnection);
    connect(save, &SaveFile::saved, this, &Window1::keepStructure, Qt::UniqueConnection);
    return false;
}

bool Window1::_eBooksGetBookfromeBookshelf_Action()
{
    // Made again if it went while the program ran, so that the dialog opens there.
    storage::prepareEBookshelf();
    openShelfBook(chooseFileToOpen(this, tr("Select a Text file"), storage::eBookshelfFolder(),
                                   textFileType()));
    return false;
}

void Window1::openShelfBook(const QString &file)
{
    bool chosen = !file.isEmpty();
    if (chosen) {
        // Loading a big book lets the event loop run; no tick may move the reader meanwhile.
        Timer1->setMode(Timer::Off);
        reading::RowStore rows;
        QString error;
        const storage::LoadOutcome outcome = loadRowFile(file, rows, &error);
        if (outcome != storage::LoadOutcome::Loaded) {
            // A book that cannot be read leaves the view as a cancelled dialog would.
            if (outcome == storage::LoadOutcome::Missing)
                error = cannotReadFile(file, tr("No such file or directory"));
            showMessage(this, error);
            chosen = false;
        } else {
            emit bookLeaving();
            StartLine->clear();
            Module1::LastLineLastTime.clear();
            LastTime->clear();
            PauseStatus->hide();
            StartHere->setDefault(false);
            reading::BookStructure structure = storage::loadBookStructure(file, rows.rowCount());
            showBook(rows, structure.direction);
            setStructure(std::move(structure));
            update();
        }
    }
    // Storing an empty view after a cancel would wipe the book kept from last time; the
    // view then stays as it is.
    const bool saved = (chosen || Book1->rowCount() > 0) && savePlist();
    ChooseSource->setDefault(false);
    PauseContinue->setDefault(false);
    StartHere->setDefault(false);
    Timer1->setMode(Timer::Off);
    resetAndLoad(saved);
    showLineCount();
    MLine->clear();
    StartLine->clear();
    StartHere->setDefault(false);
    Start->setEnabled(true);
    Start->setDefault(true);
    if (chosen)
        emit bookArrived(file);
    update();
}
