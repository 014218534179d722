#pragma once

#include "reading/appearance.h"
#include "reading/bookstructure.h"
#include "reading/pacing.h"
#include "reading/practice.h"
#include "widgets/window.h"

namespace reading {
class RowStore;
struct SpeedMode;
} // namespace reading

namespace sources {
struct SourceText;
} // namespace sources

// The reading window as the practice aids know it: what they ask of it, and what it tells
// them. A window of its own, since only a QObject can tell by signals; Window1 is the one.
class ReadingView : public platform::Window
{
    Q_OBJECT
public:
    // The cell the reader is on.
    virtual reading::ReaderPosition readerPosition() const = 0;
    // Puts the reader on `to` as a tick moves it on: the two cells concerned are repainted,
    // the line number, the lines left and the estimate follow, and the pace is kept.
    virtual void moveReaderTo(reading::ReaderPosition to) = 0;

    // The rows of the reading view, and their revision, which goes up with every change.
    virtual const reading::RowStore &rows() const = 0;
    virtual quint64 rowsRevision() const = 0;
    // The chapters and paragraph ends of the rows in view.
    virtual const reading::BookStructure &bookStructure() const = 0;
    // The reading view itself, where the reading keys are pressed.
    virtual QWidget *bookView() const = 0;

    // The mode selected (empty when none is) and the speed slider's value.
    virtual reading::SpeedSetting speed() const = 0;
    // Selects the mode's button, which puts the mode in force even when it already was.
    virtual void selectSpeedMode(const reading::SpeedMode &mode) = 0;
    virtual void setSpeedValue(int value) = 0;
    // The speed slider's tip; `now` shows it at the pointer at once.
    virtual void setSpeedTip(const QString &text, bool now) = 0;

    // Whether the pacing timer runs; the period of the interval it is about to start.
    virtual bool isTimerRunning() const = 0;
    virtual void setTimerPeriod(int milliseconds) = 0;

    // Press "Pause/Continue" and "Start at Beginning" as the reader would; false when the
    // button is disabled.
    virtual bool pressPauseContinue() = 0;
    virtual bool pressStartAtBeginning() = 0;

    // The current line's number as the window shows it; empty before reading.
    virtual QString lineShown() const = 0;
    // Offers to go on at `line`: "Start with this line:" is enabled with it, it is shown as
    // where the last session stopped, and the reading view scrolls to it.
    virtual void offerStartLine(const QString &line) = 0;
    // Scrolls the reading view to show row `row`, near its middle.
    virtual void revealRow(int row) = 0;

    // How the reading view looks: its page and the face of its text; the window's own look
    // until told otherwise.
    virtual void setAppearance(const reading::Appearance &appearance) = 0;
    virtual reading::Appearance appearance() const = 0;

    // Opens `file` as "Choose New Source" does, without asking for it.
    virtual void openSource(const QString &file) = 0;
    // Opens the eBookshelf book `file` as "Get eBook from eBookshelf" does, without asking.
    virtual void openShelfBook(const QString &file) = 0;

signals:
    // The book in view is about to give way to another; what the window shows is still its.
    void bookLeaving();
    // A book is now in view: the one at `shelfPath` on the eBookshelf, or with an empty path
    // one from elsewhere.
    void bookArrived(const QString &shelfPath);
    // The book in view was saved on the eBookshelf at `shelfPath`, and is now that book.
    void bookSavedOnShelf(const QString &shelfPath);
    // "Use Last Source" read the current-book file back into view.
    void currentBookReopened();
    // A new source at `path` is about to be read. A plain text is laid out as it is read, unless
    // a receiver connected directly sets `readWhole` to change its text on sourceRead().
    void sourceOpening(const QString &path, bool *readWhole);
    // A new source at `path` is read; a receiver connected directly may change its text (and
    // the chapters that point into it) before it is laid out in rows. Of a text laid out as it
    // was read, `source` holds only the start, enough for its title, and changes do nothing.
    void sourceRead(const QString &path, sources::SourceText *source);
    // The chapters and paragraph ends of the rows in view changed with them.
    void structureChanged();
    // The program is closing.
    void closing();
    // The pacing timer ticked; the receiver may still change the period of the next interval.
    void ticked();
    // The pacing timer started (true) or stopped, however that came about.
    void timerRunningChanged(bool running);
    // The speed slider's value changed, by code or by hand; the slider is being dragged to
    // `value`, not yet its value.
    void speedChanged(int value);
    void speedDragged(int value);
};
