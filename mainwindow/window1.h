#pragma once

#include "mainwindow/readingview.h"
#include "platform/timer.h"
#include "reading/relayout.h"
#include "reading/rowbuilder.h"
#include "reading/rowstore.h"
#include "storage/bookfile.h"
#include "storage/growingbookfile.h"
#include "widgets/controls.h"
#include "widgets/listbox.h"
#include "widgets/window.h"

#include <QSet>

#include <memory>
#include <optional>

namespace reading {
struct SpeedMode;
}

class QComboBox;
class QGroupBox;
class QLabel;
class WaitWindow;

// The main window: the reading view, the speed and dim controls, the buttons that
// start, pause and resume reading, and the read-outs beside them. Its handlers share
// the reading state in Module1; the work itself lives in reading/ and storage/. The practice
// aids it makes know it as a ReadingView.
class Window1 : public ReadingView
{
    Q_OBJECT
public:
    Window1();

    // Controls, in the order they are created, which is also the tab order.
    QLabel *Low;
    platform::Slider *Slider1;
    platform::PushButton *Start;
    platform::Timer *Timer1;
    QGroupBox *GroupBox1;
    platform::RadioButton *Slow;
    platform::RadioButton *Medium;
    platform::RadioButton *Fast;
    platform::RadioButton *VSlo;
    platform::ListBox *Book1;
    QLabel *Hi;
    platform::PushButton *PauseContinue;
    QLabel *PauseStatus;
    QLabel *LineNo;
    QLabel *MLine;
    platform::PushButton *ChooseSource;
    QLabel *StaticText12;
    QLabel *TotalLines;
    platform::PushButton *StartHere;
    platform::TextField *StartLine;
    QGroupBox *GroupBox2;
    platform::RadioButton *Auto;
    platform::RadioButton *Man;
    QLabel *StaticText13;
    QLabel *LastTime;
    platform::PushButton *UseLastSource;
    QLabel *StaticText14;
    QLabel *Med;
    QLabel *StaticText15;
    platform::ListBox *Book2;
    QComboBox *ComboBox1;
    platform::Slider *DimSlider;
    QLabel *StaticText16;
    platform::TextField *EditField1;
    platform::TextField *EditField2;
    QLabel *StaticText1;
    QLabel *StaticText2;

    // Lays the text in Module1::BigBook out into rows of Book2, or gives it the rows of a
    // text laid out as it was read.
    void addRows();
    void buildBigBook(WaitWindow *wait);
    // Shows the estimated time to finish in EditField1 and EditField2.
    void TimeLeft();

    // The settings file.
    void getPlistSimple();
    void savePlistSimple();
    // The current-book file. savePlist shows what failed unless `error` takes it.
    bool savePlist(QString *error = nullptr);
    void getPlist();

    // Opening a book.
    void ChooseSource_Action();
    // Opens `file` as "Choose New Source" does, without asking for it.
    void openSource(const QString &file) override;
    void openShelfBook(const QString &file) override;
    void getNewFileData(const QString &file = {});
    void UseLastSource_Action();
    void UseLastS();

    // Menus and the eBookshelf.
    void AddMenuHandlers();
    bool _eBooksSaveBookoneBookshelf_Action();
    bool _eBooksGetBookfromeBookshelf_Action();

    // Pacing.
    void Timer1_Action();
    void Start_Action();
    void StartHere_Action();
    void StartLine_TextChange();
    void PauseContinue_Action();
    void Auto_Action();
    void Man_Action();

    // Speed modes.
    void VSlo_Action();
    void Slow_Action();
    void Medium_Action();
    void Fast_Action();
    void Slider1_ValueChanged();
    void GroupBox1_Open();

    // The reading view.
    void Book1_Open();
    bool Book1_CellTextPaint(platform::CellGraphics &g, int row, int column, int x, int y);
    bool Book1_CellBackgroundPaint(platform::CellGraphics &g, int row, int column);
    void DimSlider_ValueChanged();

    // The reading view as the practice aids know it.
    reading::ReaderPosition readerPosition() const override;
    void moveReaderTo(reading::ReaderPosition to) override;
    const reading::RowStore &rows() const override;
    quint64 rowsRevision() const override;
    QWidget *bookView() const override;
    reading::SpeedSetting speed() const override;
    void selectSpeedMode(const reading::SpeedMode &mode) override;
    void setSpeedValue(int value) override;
    void setSpeedTip(const QString &text, bool now) override;
    bool isTimerRunning() const override;
    void setTimerPeriod(int milliseconds) override;
    bool pressPauseContinue() override;
    bool pressStartAtBeginning() override;
    QString lineShown() const override;
    void offerStartLine(const QString &line) override;
    const reading::BookStructure &bookStructure() const override { return m_structure; }
    void setAppearance(const reading::Appearance &appearance) override;
    reading::Appearance appearance() const override { return m_appearance; }
    void revealRow(int row) override;

protected:
    void Event_Open();
    void Event_Close() override;
    void Event_Resizing() override;
    void Event_Resized() override;

private:
    // Empties the view and resets the reading position; `reload` then loads the view back
    // from the current-book file.
    void resetAndLoad(bool reload);
    void finishOpening(bool saved);
    // The number of rows in view becomes the book's length.
    void showLineCount();
    // Puts a book's rows in the reading view, which reads the way the book does: a book in
    // Arabic or Hebrew shows a row's first cell on the right. `direction` is what the book's
    // source said, kept with its chapters; without it, a sample of the rows tells.
    void showBook(const reading::RowStore &rows, reading::TextDirection direction);

    // What to tell the user about the source once it is open.
    QString m_sourceNote;
    // The chapters a new source's markup names, and how its text ends a paragraph, for the
    // row builder, and which way it says it reads.
    QList<reading::ChapterMark> m_sourceChapters;
    reading::ParagraphBreak m_sourceBreaks = reading::ParagraphBreak::BlankLine;
    reading::TextDirection m_sourceDirection = reading::TextDirection::Unknown;
    // A plain text laid out as it was read, waiting for Book2: a big book's rows are built in
    // a fraction of the time and memory that its whole text would take.
    struct StreamedSource
    {
        reading::RowStore rows;
        reading::BookStructure structure;
        reading::RowBuildResult result;
    };
    std::optional<StreamedSource> m_streamed;
    // Its rows, written to the current-book file as they are laid out, for savePlist() to put
    // in place.
    std::unique_ptr<storage::GrowingBookFile> m_growingBookFile;
    bool readAsItIsLaidOut(const QString &file);
    // The chapters and paragraph ends of the rows in view, kept beside the book's file.
    reading::BookStructure m_structure;
    reading::Appearance m_appearance;
    // The reading view's text size for the face chosen, from the window's own size for it.
    double bookTextSize(double designSize) const;
    // Lays the book in view out again in the span chosen, its place kept by its words.
    void relayOutBook();
    // Where the reader, chapters and pauses stood in the book's text when it was last laid out
    // again, for the rows of that revision and the reader then.
    struct RelaidPlaces
    {
        reading::TextPlaces places;
        quint64 revision = 0;
        reading::ReaderPosition reader;
    };
    std::optional<RelaidPlaces> m_relaidPlaces;
    void setStructure(reading::BookStructure structure);
    void keepStructure(const QString &bookFile);
    // The current-book file holds the rows in view. False once storing them failed: loading
    // the file back would then put the book before in their place.
    bool m_storedIsInView = true;
    // The rows the current-book file was last written from, until it is loaded back.
    std::optional<reading::RowStore> m_justStored;
    bool m_toldKeptInView = false;
    // Row files told as read in Windows-1252, by path and time of change, so a reload of the
    // same file does not tell it again.
    QSet<QString> m_toldWindows1252;
    // Loads a row line file, telling once when it was not UTF-8.
    storage::LoadOutcome loadRowFile(const QString &path, reading::RowStore &rows, QString *error);
    // Reading was under way when a source was chosen.
    bool m_resumeReading = false;
    platform::RadioButton *speedModeButton(const reading::SpeedMode &mode) const;
    void createControls();
    void nameControls();
    void connectHandlers();
    void switchSpeedMode(platform::RadioButton *button, QStringView name);
    void layOut(bool settled);
    bool isCurrentCell(int row, int column) const;
    void repaintCurrentCell();
};
