#pragma once

#include "reading/practice.h"
#include "storage/practicesettings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class Window1;

// The practice aids of the main window, apart from what the window was made to do: the
// reading keys on the reading view, the "Practice" menu's commands, the pace on the speed
// slider, each eBookshelf book's place, and books dropped on the window.
class Practice : public QObject
{
    Q_OBJECT
public:
    explicit Practice(Window1 *window);

    storage::PracticeSettings &settings() { return m_settings; }

    // Does what the reading key does; false when it does nothing now.
    bool act(reading::ReaderKey key);
    // Moves the reader to `to`, as a tick would: the two cells concerned are repainted and
    // the pace is kept.
    void moveReader(reading::ReaderPosition to);

    // The pace set, and the pace achieved over the last minute of reading.
    double paceSet() const;
    std::optional<double> paceAchieved() const;

    // The book in view is about to give way to another, or the program to close: its place
    // is kept.
    void leaveBook();
    // The book at `shelfPath` on the eBookshelf is now in view, its place put back when one
    // is kept; an empty path means a book from elsewhere.
    void arriveAtBook(const QString &shelfPath);
    // The book in view was saved on the eBookshelf at `shelfPath`, and is now that book.
    void bookSavedAs(const QString &shelfPath);
    // The text of a new source, cut to its body when the reader wants it so.
    QString sourceBody(QString &&text) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addMenuHandlers();
    void toggle(const QString &item, bool &setting);
    void saveSettings();
    void showPaceTip(int sliderValue, bool now);
    void readerTicked();

    Window1 *m_window;
    storage::PracticeSettings m_settings;
    reading::PaceMeter m_meter;
    QElapsedTimer m_clock;
    bool m_toldSaveFailure = false;
};
