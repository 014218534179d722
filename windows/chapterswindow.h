#pragma once

#include "reading/bookstructure.h"
#include "widgets/window.h"
#include "windowlogic/rowsread.h"

#include <functional>
#include <optional>

class ChapterModel;
class QLabel;
class QTableView;

// The chapters of the book in view: each with the line it begins on and how much of it is
// read, as the reading log's stretches covered it. Choosing one (a double-click, Return)
// offers its first line to start with.
class ChaptersWindow : public platform::Window
{
    Q_OBJECT
public:
    ChaptersWindow();
    ~ChaptersWindow() override;

    // The book's chapters, its rows and the row the reader is on (-1 before reading); the
    // chapter the reader is in is selected.
    void setBook(const QList<reading::Chapter> &chapters, qint32 rows, qint32 readerRow);
    // How much of each chapter is read comes from the reading log at `path`, read on a thread
    // of its own: a log of years would hold the window up. "Read" stays empty until it is.
    void readLog(const QString &path, const rowsread::LoggedBook &book);
    // The rows of the stretch of reading under way, none between stretches.
    void setReading(std::optional<rowsread::RowRun> rows);
    // A stretch of the book just added to the log.
    void addRead(rowsread::RowRun rows);
    // Whether the log has been read since readLog().
    bool knowsRowsRead() const;

    // Called with a chapter's row when the reader chooses it.
    void setChooser(std::function<void(qint32 row)> chooser) { m_chooser = std::move(chooser); }

    QTableView *table() const { return m_table; }
    QLabel *noChaptersLabel() const { return m_none; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int index);
    void logRead(quint64 generation, const rowsread::RowSet &read);

    ChapterModel *m_model;
    QTableView *m_table;
    QLabel *m_none;
    std::function<void(qint32)> m_chooser;
    // The log read last asked for: a read overtaken by another is of no use.
    quint64 m_generation = 0;
    // Stretches added while the log is being read, which the read may have missed.
    std::vector<rowsread::RowRun> m_addedMeanwhile;
};
