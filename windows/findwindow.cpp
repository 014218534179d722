/*
 * Searches the book for what the field holds and lists each match with its line, with the match
 * drawn in bold by MatchDelegate. Typing restarts a single-shot timer. When it fires, or on
 * Return, searchNow calls off any search under way, copies the rows and records their revision,
 * then runs reading::searchBook on a worker thread. The thread posts a Found back to the window's
 * thread. showFound drops it if a newer search has started, searches again if the revision has
 * moved, and otherwise fills MatchModel and the status line.
 */
#include "windows/findwindow.h"

#include "reading/booksearch.h"
#include "widgets/controls.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QThread>

using namespace platform;

namespace {

// Long enough that typing a word runs one search, short enough to feel at once.
constexpr int TypingPauseMs = 250;

// Holds a match's book row and its text split in three, so the model can tell where the bold part
// starts and how long it is.
struct MatchLine
{
    qint32 row;
    QString before;
    QString match;
    QString after;
};

} // namespace

// What a worker thread sends back: generation tells which search it answers. total counts the
// matches found, which can be more than lines holds; showFound then says only the first are
// listed.
struct FindWindow::Found
{
    quint64 generation;
    QString query;
    QList<MatchLine> lines;
    qint64 total;
};

class MatchModel : public QAbstractTableModel
{
public:
    enum Column { Line, Text };
    enum Role { MatchStartRole = Qt::UserRole, MatchLengthRole };

    using QAbstractTableModel::QAbstractTableModel;

    void setLines(QList<MatchLine> lines)
    {
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }
    const MatchLine *line(int listRow) const
    {
        return listRow >= 0 && listRow < m_lines.size() ? &m_lines[listRow] : nullptr;
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const MatchLine *line = this->line(index.row());
        if (!line)
            return {};
        if (index.column() == Line) {
            if (role == Qt::DisplayRole)
                return QString::number(qint64(line->row) + 1);
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        }
        switch (role) {
        case Qt::DisplayRole:
            // For before "the ", match "cat" and after " sat", the cell reads "the cat sat", with
            // MatchStartRole 4 and MatchLengthRole 3.
            return line->before + line->match + line->after;
        case MatchStartRole:
            return int(line->before.size());
        case MatchLengthRole:
            return int(line->match.size());
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return section == Line ? FindWindow::tr("Line") : FindWindow::tr("Match");
    }

private:
    QList<MatchLine> m_lines;
};

namespace {

// Draws a match in bold among the text around it.
class MatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (index.column() != MatchModel::Text) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style draws the item with its text cleared, which gives the background, selection
        // and focus. The text is then laid out here so its match can be bold.
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        QStyle *style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);

        QTextLayout layout(text, item.font);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // A single format range is set, starting at the match start and running for the match
        // length, both taken from the model's roles.
        layout.setFormats({{index.data(MatchModel::MatchStartRole).toInt(),
                            index.data(MatchModel::MatchLengthRole).toInt(), bold}});
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // The line is as wide as the whole text, so it never wraps; whatever runs past the cell's
        // edge is clipped.
        line.setNumColumns(int(text.size()));
        layout.endLayout();

        painter->save();
        painter->setClipRect(area);
        painter->setPen(item.palette.color(
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // The text starts 3 pixels in from the text area's left and is centred in its height.
        layout.draw(painter,
                    QPointF(area.left() + 3, area.top() + (area.height() - line.height()) / 2));
        painter->restore();
    }
};

} // namespace

FindWindow::FindWindow()
{
    setWindowTitle(tr("Find"));
    setContentSize(520, 360);
    setContentMinimumSize(320, 200);
    QWidget *area = content();

    QLabel *caption = makeLabel(area, tr("Find:"), Qt::AlignLeft);
    place(caption, 16, 16, 44, 24, LockLeft | LockTop);
    m_field = new TextField(area);
    m_field->setAccessibleName(tr("Words to find"));
    m_field->setPlaceholderText(tr("Words to find in the book"));
    m_field->setClearButtonEnabled(true);
    caption->setBuddy(m_field);
    place(m_field, 64, 16, 440, 24, LockLeft | LockTop | LockRight);
    m_status = makeLabel(area, QString(), Qt::AlignLeft);
    m_status->setAccessibleName(tr("Matches found"));
    place(m_status, 16, 46, 488, 20, LockLeft | LockTop | LockRight);

    m_model = new MatchModel(this);
    m_list = makeRowTable(area, m_model, tr("Matches"));
    m_list->setItemDelegate(new MatchDelegate(m_list));
    m_list->setTabKeyNavigation(false);
    QHeaderView *header = m_list->horizontalHeader();
    // Wide enough for eight digits, plus 16 for the cell's margins.
    m_list->setColumnWidth(
        MatchModel::Line, m_list->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
    header->setSectionResizeMode(MatchModel::Text, QHeaderView::Stretch);
    place(m_list, 16, 72, 488, 272, LockLeft | LockTop | LockRight | LockBottom);

    m_pause.setSingleShot(true);
    m_pause.setInterval(TypingPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &FindWindow::searchNow);
    // Each change of text restarts the single-shot timer, so the search runs only once typing has
    // paused for TypingPauseMs.
    m_field->TextChange = [this] { m_pause.start(); };
    connect(m_field, &QLineEdit::returnPressed, this, &FindWindow::fieldReturn);
    // Both filters go to eventFilter: Down in the field moves to the list, and Return in the list
    // chooses a match.
    m_field->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_list, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { chooseMatch(index.row()); });
}

FindWindow::~FindWindow()
{
    // A search under way reads a copy of the book and tells this window when it ends: it is
    // called off and waited for before the window goes.
    callOffSearch();
    for (QThread *thread : findChildren<QThread *>())
        thread->wait();
}

void FindWindow::setBook(std::function<reading::RowStore()> rows, std::function<quint64()> revision)
{
    m_rows = std::move(rows);
    m_revision = std::move(revision);
}

void FindWindow::bookChanged()
{
    // An empty field has nothing to search again.
    if (!m_field->text().isEmpty())
        m_pause.start();
}

void FindWindow::callOffSearch()
{
    // The flag is shared with the worker, whose search checks it. Dropping the window's pointer
    // leaves the worker's own copy alive until the worker ends.
    if (m_callOff)
        m_callOff->store(true);
    m_callOff.reset();
    m_searching = false;
}

void FindWindow::searchNow()
{
    m_pause.stop();
    callOffSearch();
    // From here on, showFound drops any Found of an earlier search.
    const quint64 generation = ++m_generation;
    const QString query = m_field->text();
    // A query that folds to blank is answered at once with no matches, and no thread is started.
    if (reading::foldForSearch(query).trimmed().isEmpty()) {
        showFound({generation, query, {}, 0});
        return;
    }
    m_searching = true;
    m_status->setText(tr("Searching\u2026"));
    auto callOff = std::make_shared<std::atomic_bool>(false);
    m_callOff = callOff;
    // The rows are copied here, on the window's thread, and the thread searches that copy. Its
    // revision is kept for showFound to compare.
    const reading::RowStore rows = m_rows ? m_rows() : reading::RowStore();
    m_searchedRevision = m_revision ? m_revision() : 0;
    QThread *thread = QThread::create([this, rows, query, callOff, generation] {
        const reading::BookSearchResult result = reading::searchBook(
            rows, query, reading::MostMatchesKept, [&callOff] { return callOff->load(); });
        // A search that was called off posts nothing.
        if (result.stopped)
            return;
        Found found{generation, query, {}, result.total};
        found.lines.reserve(result.matches.size());
        for (const reading::BookMatch &match : result.matches) {
            const reading::MatchInContext shown = reading::matchInContext(rows, match);
            found.lines.append({match.row(), shown.before, shown.match, shown.after});
        }
        // The call is queued, so showFound runs on the window's thread.
        QMetaObject::invokeMethod(
            this, [this, found = std::move(found)] { showFound(found); }, Qt::QueuedConnection);
    });
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void FindWindow::showFound(const Found &found)
{
    // Matches of a search since overtaken by another are of no use.
    if (found.generation != m_generation)
        return;
    // Nor are those of a book since changed.
    if (m_revision && m_revision() != m_searchedRevision) {
        // Searching again starts a new generation and a new thread on the changed rows.
        searchNow();
        return;
    }
    m_searching = false;
    m_callOff.reset();
    m_shownQuery = found.query;
    m_model->setLines(found.lines);
    const QLocale locale;
    if (found.lines.isEmpty()) {
        m_status->setText(found.query.trimmed().isEmpty() ? QString() : tr("No matches"));
    } else if (found.total > found.lines.size()) {
        m_status->setText(
            tr("The first %1 of %2 matches")
                .arg(locale.toString(qint64(found.lines.size())), locale.toString(found.total)));
    } else if (found.total == 1) {
        m_status->setText(tr("1 match"));
    } else {
        m_status->setText(tr("%1 matches").arg(locale.toString(found.total)));
    }
    // The first match is picked out, so Return in the field chooses it.
    if (!found.lines.isEmpty())
        m_list->setCurrentIndex(m_model->index(0, MatchModel::Line));
}

void FindWindow::fieldReturn()
{
    // Return on the matches of what the field holds goes to the one picked out; on anything
    // else it searches without waiting for the pause.
    if (!isSearching() && m_shownQuery == m_field->text() && m_model->rowCount() > 0)
        chooseMatch(m_list->currentIndex().isValid() ? m_list->currentIndex().row() : 0);
    else
        searchNow();
}

void FindWindow::chooseMatch(int listRow)
{
    // An out-of-range row, such as -1 from an invalid current index, emits nothing.
    if (const MatchLine *line = m_model->line(listRow))
        emit matchChosen(line->row);
}

bool FindWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        const bool enter = press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter;
        if (watched == m_list && enter) {
            // The key is consumed even when no row is current; chooseMatch then does nothing.
            chooseMatch(m_list->currentIndex().row());
            return true;
        }
        // Down from the field goes on to the matches, as in a search box with suggestions.
        if (watched == m_field && press->key() == Qt::Key_Down && m_model->rowCount() > 0) {
            m_list->setFocus();
            // An existing current row is kept, so going back up and down again returns to it.
            if (!m_list->currentIndex().isValid())
                m_list->setCurrentIndex(m_model->index(0, MatchModel::Line));
            return true;
        }
    }
    return Window::eventFilter(watched, event);
}

void FindWindow::focusSearch()
{
    m_field->setFocus();
    m_field->selectAll();
}
