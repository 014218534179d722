#pragma once

#include "reading/practice.h"
#include "reading/rhythm.h"
#include "storage/practicesettings.h"
#include "windowlogic/rowsread.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

class ChaptersWindow;
class ReadingView;

namespace sources {
struct SourceText;
} // namespace sources

// The practice aids of the reading window, apart from what the window was made to do: the
// reading keys on the reading view, the "Practice" menu's commands, the pace on the speed
// slider, each book's place, the books opened last, and books dropped on the window. They
// hear of the window's doings by their signals.
class Practice : public QObject
{
    Q_OBJECT
public:
    Practice(ReadingView &view, QObject *parent);

    storage::PracticeSettings &settings() { return m_settings; }

    // Milliseconds on a steady clock, and the time of day; tests put clocks of their own.
    void setClocks(std::function<qint64()> steady, std::function<QDateTime()> wall);

    // Does what the reading key does; false when it does nothing now.
    bool act(reading::ReaderKey key);

    // The pace set, and the pace achieved over the last minute of reading.
    double paceSet() const;
    std::optional<double> paceAchieved() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Whether `key` pressed in `watched` is a reading key: always in the reading view, and
    // while a book is open anywhere in the reading window but on a control that uses the
    // key itself (controlkeys::keepsKey).
    bool takesReadingKey(const QObject *watched, int key) const;

private:
    void addMenuHandlers();
    // Find: its window, a match chosen in it, and a row offered to start with (false when
    // the book has no such row).
    void showFind();
    void showAppearance();
    void goToMatch(int row);
    bool offerRow(int row);
    void toggle(const QString &item, bool &setting);
    void saveSettings();
    void showPaceTip(int sliderValue, bool now);
    void readerTicked();
    void timerRunningChanged(bool running);
    void readerStarted();
    void prepareRhythm();
    void endStretch();
    // The words of the cell the reader shows at `at`; none before the first row.
    double wordsShownAt(reading::ReaderPosition at) const;

    // Chapters (practice_chapters.cpp). The next (1) or previous (-1) chapter: the reader
    // moves there, or before reading its first line is offered to start with.
    bool goToChapter(int direction);
    void showChapters();
    // The book in view in the chapter list, with how much of each chapter is read.
    void showBookInChapters(ChaptersWindow *window);
    // What the chapter list shows read comes from the log, read again for the book in view.
    void readLogForChapters();
    // The book in view as the reading log names it, and the rows of the stretch under way.
    rowsread::LoggedBook loggedBook() const;
    std::optional<rowsread::RowRun> rowsReading() const;
    void chooseChapter(qint32 row);
    // The row the reader is on, or before reading the one offered to start with (-1 for none).
    qint32 placeRow() const;
    // Where the reader is, as the Pace window and the reading view's description tell it.
    QString whereInBook() const;
    void tellWhere();
    void structureChanged();

    // The book in view is about to give way to another, or the program to close: its place
    // is kept, and how far it is read.
    void leaveBook();
    // The program is closing: the place is kept and the stretch under way recorded.
    void closing();
    // The book at `shelfPath` on the eBookshelf is now in view, its place put back when one
    // is kept; an empty path means the source last read.
    void arriveAtBook(const QString &shelfPath);
    // "Use Last Source" brought the current book back: its place too.
    void reopenCurrentBook();
    // The place of the book in view, when one is kept: its speed and line.
    void putPlaceBack();
    // The book in view is now the one at `file`, called `name` in the reading log.
    void becomeCurrent(const QString &file, const QString &name);
    // The book in view was saved on the eBookshelf at `shelfPath`, and is now that book.
    void bookSavedAs(const QString &shelfPath);
    // Cuts the text of the new source at `path` to its body when the reader wants it so.
    void readSource(const QString &path, sources::SourceText *source);

    // "Recent Books" (practice_recent.cpp).
    void addRecentBookHandlers();
    // The book in view goes first on the list, under `title`.
    void noteRecentBook(const QString &title, bool onShelf);
    // How far the book in view is read, as it is left.
    void updateRecentBook();
    void showRecentBooks();
    void openRecentBook(int index);

    ReadingView &m_view;
    // The window as a mere object: events reach the filter while the
    // window is being torn down, when it is no longer there to ask.
    QObject *m_window;
    std::function<qint64()> m_steadyClock;
    std::function<QDateTime()> m_wallClock;
    storage::PracticeSettings m_settings;
    reading::PaceMeter m_meter;
    bool m_toldSaveFailure = false;
    bool m_toldLogFailure = false;
    reading::Rhythm m_rhythm;
    quint64 m_rhythmRevision = ~quint64(0); // the reading view's rows it was worked out for
    // The row last offered by going to a chapter before reading.
    qint32 m_offeredRow = -1;
    bool m_chaptersLogPending = false;
    QString m_toldWhere;
    // The source about to be opened: its absolute path, the name the reading log gives it,
    // and its title.
    QString m_pendingSource;
    QString m_pendingSourceName;
    QString m_pendingTitle;
    // The book a drag over the window carries, found when it entered: finding it may read
    // the file, which each move of the mouse should not.
    QString m_draggedBook;

    // The stretch of reading under way, from the timer starting to it stopping.
    struct StretchUnderWay
    {
        QDateTime start;
        qint64 startMs = 0;
        qint64 firstTickMs = 0;
        qint64 lastTickMs = 0;
        qint64 cells = 0;
        double words = 0; // of the cells shown
        qint64 lineStart = 0;
        double paceSetSum = 0; // of the pace set at each cell
        QString book;
        QString bookId;
    };
    std::optional<StretchUnderWay> m_stretch;
};
