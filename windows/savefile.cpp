/*
 * Builds a fixed-size window with a prompt, a title field and Save and Cancel buttons, and routes
 * their callbacks to the handlers below. Editing the title turns Save on and makes it the default
 * button. Save builds a shelf path from the title, makes the shelf ready and writes the rows
 * fetched from the row source at that moment. On success the window clears, hides and emits saved
 * with the path; on failure it shows the error and stays as it was.
 */
#include "windows/savefile.h"

#include "storage/bookfile.h"
#include "storage/locations.h"
#include "widgets/dialogs.h"
#include "widgets/fonts.h"

#include <QLabel>

using namespace platform;

SaveFile::SaveFile()
{
    setWindowTitle(tr("Save Book File"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedContentSize(300, 300);

    QWidget *area = content();
    const int fixed = LockLeft | LockTop;
    StaticText1 =
        new QLabel(tr("Enter name for this book and click on \"Save Book File\" button."), area);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setWordWrap(true);
    setFace(StaticText1, Face::SystemBold);
    place(StaticText1, 38, 84, 224, 36, fixed);
    // Created in tab order.
    SaveBookFile = new PushButton(tr("Save Book File"), area);
    setFace(SaveBookFile, Face::SystemBold);
    place(SaveBookFile, 89, 199, 120, 20, fixed);
    eBookTitle = new TextField(area);
    eBookTitle->setAccessibleName(tr("Title of the book"));
    place(eBookTitle, 38, 150, 223, 22, fixed);
    PushButton1 = new PushButton(tr("Cancel"), area);
    setFace(PushButton1, Face::SystemBold);
    place(PushButton1, 110, 240, 80, 20, fixed);

    eBookTitle->TextChange = [this] { eBookTitle_TextChange(); };
    SaveBookFile->Action = [this] { SaveBookFile_Action(); };
    PushButton1->Action = [this] { PushButton1_Action(); };
    // Called once here, so the title field has focus when the window is built.
    Event_Open();
}

void SaveFile::Event_Open()
{
    eBookTitle->setFocus();
}

void SaveFile::eBookTitle_TextChange()
{
    // Any edit, even one that empties the title, turns Save on; an unusable title is caught by
    // eBookshelfBookPath when Save is pressed.
    SaveBookFile->setEnabled(true);
    SaveBookFile->setDefault(true);
}

void SaveFile::SaveBookFile_Action()
{
    QString error;
    const std::optional<QString> path = storage::eBookshelfBookPath(eBookTitle->text(), &error);
    // A failed save keeps the window and its title, so the user can put it right. The shelf
    // is made again if it went while the program ran.
    if (!path || !storage::prepareEBookshelf(&error) ||
        !storage::saveRowLines(*path, m_rows ? m_rows() : reading::RowStore(), &error)) {
        // The steps run in order and the first one that fails skips the rest, so error holds that
        // step's message. With no row source set, an empty RowStore is written.
        showMessage(this, error);
        return;
    }
    eBookTitle->clear();
    // Save stays off until the next edit of the title turns it on again.
    SaveBookFile->setEnabled(false);
    SaveBookFile->setDefault(false);
    hide();
    emit saved(*path);
}

void SaveFile::setRowSource(std::function<reading::RowStore()> rows)
{
    m_rows = std::move(rows);
}

void SaveFile::PushButton1_Action()
{
    // Cancel only hides, so the typed title is still there when the window is shown again.
    hide();
}
