/*
 * Shows a book's chapters in a table, with the line each starts on and the share of it read, and
 * hands a chosen chapter's first row to the chooser callback. ChapterModel holds the chapters and
 * the rows read. Its Read column stays blank until readLog's worker thread has turned the reading
 * log into a RowSet and logRead has stored it. Stretches added in the meantime wait in
 * m_addedMeanwhile and are merged in then. A generation count drops the result of a read that a
 * newer readLog call has overtaken.
 */
#include "windows/chapterswindow.h"

#include "storage/readinglog.h"
#include "widgets/controls.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QThread>

#include <cmath>

using namespace platform;

// The chapters as rows: title, first line, how much is read.
class ChapterModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Title, Line, Read, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // A full reset is used because the rows and the row count behind the read shares change
    // together.
    void setBook(const QList<reading::Chapter> &chapters, qint32 rows)
    {
        beginResetModel();
        m_chapters = chapters;
        m_rows = rows;
        endResetModel();
    }
    const QList<reading::Chapter> &chapters() const { return m_chapters; }

    // What is read: unknown (nothing) until the log has been read.
    void setRead(std::optional<rowsread::RowSet> read)
    {
        m_read = std::move(read);
        readChanged();
    }
    // This is ignored until the log is known; ChaptersWindow holds such stretches back for
    // logRead.
    void addRead(rowsread::RowRun rows)
    {
        if (!m_read)
            return;
        m_read->add(rows);
        readChanged();
    }
    void setReading(std::optional<rowsread::RowRun> rows)
    {
        // An unchanged stretch sends no dataChanged, which spares a repaint of the whole Read
        // column.
        if (rows == m_reading)
            return;
        m_reading = rows;
        readChanged();
    }
    bool knowsRead() const { return m_read.has_value(); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_chapters.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const reading::Chapter &chapter = m_chapters[index.row()];
        if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case Title:
                return chapter.title;
            case Line:
                // Rows count from 0 and lines from 1. Widening to qint64 keeps the largest qint32
                // row from overflowing.
                return QLocale().toString(qint64(chapter.row) + 1);
            case Read: {
                if (!m_read)
                    return QString();
                const double read =
                    rowsread::chapterReadShare(m_chapters, index.row(), m_rows, *m_read, m_reading);
                // The share is rounded down, so a chapter shows 100 % only when all of it is read:
                // a share of 0.996 shows 99 %.
                return tr("%1 %").arg(int(std::floor(100 * read)));
            }
            }
        } else if (role == Qt::TextAlignmentRole && index.column() != Title) {
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case Title:
            return tr("Chapter");
        case Line:
            return tr("Line");
        case Read:
            return tr("Read");
        }
        return {};
    }

private:
    void readChanged()
    {
        // Only the Read column changes. On an empty book, rowCount() - 1 would be -1, so nothing
        // is sent.
        if (!m_chapters.isEmpty())
            emit dataChanged(index(0, Read), index(rowCount() - 1, Read), {Qt::DisplayRole});
    }

    QList<reading::Chapter> m_chapters;
    qint32 m_rows = 0;
    std::optional<rowsread::RowSet> m_read;
    std::optional<rowsread::RowRun> m_reading;
};

ChaptersWindow::ChaptersWindow()
{
    setWindowTitle(tr("Chapters"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setContentSize(420, 480);
    QWidget *area = content();

    m_model = new ChapterModel(this);
    m_table = makeRowTable(area, m_model, tr("Chapters"));
    m_table->setTabKeyNavigation(false);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(ChapterModel::Title, QHeaderView::Stretch);
    header->setSectionResizeMode(ChapterModel::Line, QHeaderView::Fixed);
    header->setSectionResizeMode(ChapterModel::Read, QHeaderView::Fixed);
    header->resizeSection(ChapterModel::Line, 80);
    header->resizeSection(ChapterModel::Read, 60);
    place(m_table, 10, 10, 400, 460, LockLeft | LockTop | LockRight | LockBottom);
    // Return and Enter on the table are caught in eventFilter to choose the current chapter.
    m_table->installEventFilter(this);
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { choose(index.row()); });

    m_none = makeLabel(area, tr("This book has no chapters."), Qt::AlignCenter, Face::System);
    place(m_none, 10, 200, 400, 40, LockLeft | LockTop | LockRight);
    m_none->hide();
}

ChaptersWindow::~ChaptersWindow()
{
    // A read of the log under way tells this window when it ends: it is waited for first.
    for (QThread *thread : findChildren<QThread *>())
        thread->wait();
}

void ChaptersWindow::setBook(const QList<reading::Chapter> &chapters, qint32 rows, qint32 readerRow)
{
    m_model->setBook(chapters, rows);
    m_none->setVisible(chapters.isEmpty());
    m_table->setVisible(!chapters.isEmpty());
    // Before reading, readerRow is -1 and is taken as row 0, so the chapter holding the book's
    // start is selected. Where chapterAt finds no chapter, nothing is selected.
    if (const std::optional<qsizetype> at = reading::chapterAt(chapters, std::max(readerRow, 0))) {
        const QModelIndex index = m_model->index(int(*at), 0);
        m_table->setCurrentIndex(index);
        m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
}

void ChaptersWindow::readLog(const QString &path, const rowsread::LoggedBook &book)
{
    // Each call gets a new generation and starts afresh: the Read column goes blank, and stretches
    // held for an earlier read are dropped.
    const quint64 generation = ++m_generation;
    m_addedMeanwhile.clear();
    m_model->setRead(std::nullopt);
    // path and book are captured by value for the thread. The result comes back to the window's
    // own thread through a queued call, so the model is touched only there.
    QThread *thread = QThread::create([this, path, book, generation] {
        // A log that cannot be read has nothing read in it; the log window tells why.
        const rowsread::RowSet read =
            rowsread::rowsRead(storage::readStretches(path).stretches, book);
        QMetaObject::invokeMethod(
            this, [this, generation, read] { logRead(generation, read); }, Qt::QueuedConnection);
    });
    // Parented to the window so the destructor finds it among its children, and deleted once it
    // has finished.
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void ChaptersWindow::logRead(quint64 generation, const rowsread::RowSet &read)
{
    // A read that a later readLog call has overtaken is dropped.
    if (generation != m_generation)
        return;
    rowsread::RowSet all = read;
    // std::exchange empties the held stretches as they are merged, so none is added twice.
    for (const rowsread::RowRun &rows : std::exchange(m_addedMeanwhile, {}))
        all.add(rows);
    m_model->setRead(std::move(all));
}

bool ChaptersWindow::knowsRowsRead() const
{
    return m_model->knowsRead();
}

void ChaptersWindow::setReading(std::optional<rowsread::RowRun> rows)
{
    m_model->setReading(rows);
}

void ChaptersWindow::addRead(rowsread::RowRun rows)
{
    // While the log is still being read, the stretch is held, as the read may not include it.
    if (m_model->knowsRead())
        m_model->addRead(rows);
    else
        m_addedMeanwhile.push_back(rows);
}

bool ChaptersWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The key is consumed only when there is a current chapter to choose; other keys go on to
        // the base filter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_table->currentIndex().isValid()) {
            choose(m_table->currentIndex().row());
            return true;
        }
    }
    return Window::eventFilter(watched, event);
}

void ChaptersWindow::choose(int index)
{
    // A row out of range, or no chooser set, does nothing.
    if (index >= 0 && index < m_model->chapters().size() && m_chooser)
        m_chooser(m_model->chapters()[index].row);
}

#include "chapterswindow.moc"
