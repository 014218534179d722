#pragma once

#include "reading/rowstore.h"
#include "widgets/controls.h"
#include "widgets/window.h"

#include <functional>

class QLabel;

// The small window that saves the book in view on the eBookshelf under a title. It is
// hidden, not closed, after a save or a cancel, so it keeps its state between uses.
class SaveFile : public platform::Window
{
    Q_OBJECT
public:
    SaveFile();

    QLabel *StaticText1;
    platform::TextField *eBookTitle;
    platform::PushButton *SaveBookFile;
    platform::PushButton *PushButton1;

    // Where the rows to save come from, asked at the moment of the click; the main window
    // supplies them.
    void setRowSource(std::function<reading::RowStore()> rows);

    void eBookTitle_TextChange();
    void SaveBookFile_Action();
    void PushButton1_Action();

signals:
    // The book file's path after a save.
    void saved(const QString &path);

private:
    void Event_Open();

    std::function<reading::RowStore()> m_rows;
};
