// A book's chapters: going from one to the next, the chapter list with how much of each the
// reading log's stretches covered, and where the reader is.
#include "mainwindow/practice.h"

#include "mainwindow/readingview.h"
#include "reading/rowstore.h"
#include "storage/readinglog.h"
#include "widgets/listbox.h"
#include "windows/chapterswindow.h"

#include <QPointer>

using namespace platform;

bool Practice::goToChapter(int direction)
{
    const QList<reading::Chapter> &chapters = m_view.bookStructure().chapters;
    const reading::ReaderPosition at = m_view.readerPosition();
    const bool reading =
        (at.row >= 0 || m_view.isTimerRunning()) && at.row < m_view.rows().rowCount();
    // In cells, so that a chapter beginning in a row's second cell is reached at its first word;
    // a line offered stands for its whole row.
    const qint64 from =
        reading ? 2 * qint64(at.row) + (at.columnZero ? 0 : 1) : 2 * qint64(m_offeredRow) + 1;
    const std::optional<qint64> to = direction > 0 ? reading::nextChapterCell(chapters, from)
                                                   : reading::previousChapterCell(chapters, from);
    if (!to)
        return false;
    if (reading)
        m_view.moveReaderTo({qint32(*to / 2), *to % 2 == 0});
    else
        chooseChapter(qint32(*to / 2));
    tellWhere();
    return true;
}

void Practice::showChapters()
{
    ChaptersWindow *window = showShared<ChaptersWindow>();
    const QPointer<Practice> self(this);
    window->setChooser([self](qint32 row) {
        if (self)
            self->chooseChapter(row);
    });
    showBookInChapters(window);
}

void Practice::showBookInChapters(ChaptersWindow *window)
{
    window->setBook(m_view.bookStructure().chapters, m_view.rows().rowCount(), placeRow());
    window->setReading(rowsReading());
    readLogForChapters();
}

void Practice::readLogForChapters()
{
    // Once the window has done all it does for a book: a book opened tells its chapters
    // before it is known by its identity, and each would read the log.
    if (std::exchange(m_chaptersLogPending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_chaptersLogPending = false;
            if (ChaptersWindow *window = existing<ChaptersWindow>(); window && window->isVisible())
                window->readLog(storage::readingLogPath(), loggedBook());
        },
        Qt::QueuedConnection);
}

rowsread::LoggedBook Practice::loggedBook() const
{
    return {m_settings.currentBookId, m_settings.currentBookName, m_view.rows().rowCount()};
}

std::optional<rowsread::RowRun> Practice::rowsReading() const
{
    if (!m_stretch || m_stretch->cells == 0)
        return std::nullopt;
    storage::Stretch under;
    under.lineStart = m_stretch->lineStart;
    under.lineEnd = qint64(m_view.readerPosition().row) + 1;
    return rowsread::rowsOf(under, m_view.rows().rowCount());
}

void Practice::chooseChapter(qint32 row)
{
    m_offeredRow = row;
    m_view.offerStartLine(QString::number(qint64(row) + 1));
    m_view.revealRow(row);
}

qint32 Practice::placeRow() const
{
    const qint32 row = m_view.readerPosition().row;
    return row >= 0 ? row : m_offeredRow;
}

QString Practice::whereInBook() const
{
    return reading::whereInBook(m_view.bookStructure().chapters, std::max(placeRow(), 0),
                                m_view.rows().rowCount());
}

void Practice::tellWhere()
{
    // Set only when it changes: a screen reader may announce each change.
    QString where = whereInBook();
    if (where != m_toldWhere) {
        if (auto *list = qobject_cast<platform::ListBox *>(m_view.bookView()))
            list->setPlace(where);
        m_toldWhere = std::move(where);
    }
}

void Practice::structureChanged()
{
    m_offeredRow = -1;
    m_rhythmRevision = ~quint64(0);
    tellWhere();
    if (ChaptersWindow *window = existing<ChaptersWindow>(); window && window->isVisible())
        showBookInChapters(window);
}
