#include "windows/chapterswindow.h"

#include "widgets/controls.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTableView>

#include <cmath>

using namespace platform;

// The chapters as rows: title, first line, how much is read.
class ChapterModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Title, Line, Read, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setBook(const QList<reading::Chapter> &chapters, qint32 rows, qint32 readerRow)
    {
        beginResetModel();
        m_chapters = chapters;
        m_rows = rows;
        m_readerRow = readerRow;
        endResetModel();
    }
    const QList<reading::Chapter> &chapters() const { return m_chapters; }

    void setReaderRow(qint32 readerRow)
    {
        if (readerRow == m_readerRow || m_chapters.isEmpty())
            return;
        m_readerRow = readerRow;
        emit dataChanged(index(0, Read), index(rowCount() - 1, Read), {Qt::DisplayRole});
    }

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
                return QLocale().toString(qint64(chapter.row) + 1);
            case Read: {
                const double read =
                    reading::chapterReadFraction(m_chapters, index.row(), m_readerRow, m_rows);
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
    QList<reading::Chapter> m_chapters;
    qint32 m_rows = 0;
    qint32 m_readerRow = -1;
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
    m_table->installEventFilter(this);
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { choose(index.row()); });

    m_none = makeLabel(area, tr("This book has no chapters."), Qt::AlignCenter, Face::System);
    place(m_none, 10, 200, 400, 40, LockLeft | LockTop | LockRight);
    m_none->hide();
}

void ChaptersWindow::setBook(const QList<reading::Chapter> &chapters, qint32 rows, qint32 readerRow)
{
    m_model->setBook(chapters, rows, readerRow);
    m_none->setVisible(chapters.isEmpty());
    m_table->setVisible(!chapters.isEmpty());
    if (const std::optional<qsizetype> at = reading::chapterAt(chapters, std::max(readerRow, 0))) {
        const QModelIndex index = m_model->index(int(*at), 0);
        m_table->setCurrentIndex(index);
        m_table->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
}

void ChaptersWindow::setReaderRow(qint32 readerRow)
{
    m_model->setReaderRow(readerRow);
}

bool ChaptersWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_table->currentIndex().isValid()) {
            choose(m_table->currentIndex().row());
            return true;
        }
    }
    return Window::eventFilter(watched, event);
}

void ChaptersWindow::choose(int index)
{
    if (index >= 0 && index < m_model->chapters().size() && m_chooser)
        m_chooser(m_model->chapters()[index].row);
}

#include "chapterswindow.moc"
