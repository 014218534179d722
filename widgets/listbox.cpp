#include "widgets/listbox.h"

#include "widgets/fonts.h"

#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>

namespace platform {

void CellGraphics::fillRect(int x, int y, int width, int height)
{
    m_painter.fillRect(QRect(x, y, width, height), m_foreColor);
}

int CellModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_shown ? 0 : m_publishedRows;
}

int CellModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CellModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return m_rows.cell(index.row(), index.column());
}

void CellModel::rowsAppended()
{
    // A view told of every appended row one by one would spend most of a large
    // book's loading time in its header; one notice for the lot costs the same as one.
    if (m_publishQueued)
        return;
    m_publishQueued = true;
    QMetaObject::invokeMethod(this, &CellModel::publishRows, Qt::QueuedConnection);
}

void CellModel::publishRows()
{
    m_publishQueued = false;
    const int count = m_rows.rowCount();
    if (count <= m_publishedRows)
        return;
    if (!m_shown) {
        m_publishedRows = count;
        return;
    }
    beginInsertRows({}, m_publishedRows, count - 1);
    m_publishedRows = count;
    endInsertRows();
}

void CellModel::reset(const std::function<void(reading::RowStore &)> &change)
{
    beginResetModel();
    change(m_rows);
    m_publishedRows = m_rows.rowCount();
    endResetModel();
}

void CellModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    beginResetModel();
    m_shown = shown;
    endResetModel();
}

class CellDelegate : public QAbstractItemDelegate
{
public:
    explicit CellDelegate(ListBox *list) : QAbstractItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const int row = index.row();
        const int column = index.column();
        const QRect rect = option.rect;
        const bool selected = option.state & QStyle::State_Selected;

        painter->save();
        painter->setClipRect(rect);
        painter->translate(rect.topLeft());

        CellGraphics background(*painter, rect.size(), option.palette.color(QPalette::Text));
        const bool ownBackground =
            m_list->CellBackgroundPaint && m_list->CellBackgroundPaint(background, row, column);
        if (!ownBackground)
            painter->fillRect(QRect(QPoint(), rect.size()),
                              selected ? m_list->m_selection
                                       : option.palette.brush(QPalette::Base));

        // A cell holds a few words; a file that was never a book may bring a line of any
        // length, and shaping all of it on every paint would stall the view.
        constexpr qsizetype MostDrawn = 512;
        const QString text = m_list->m_model->rows().cell(row, column).left(MostDrawn);
        const QFontMetricsF metrics(option.font);
        constexpr qreal padding = 3;
        // In a right-to-left list left and right swap, as they do in Qt's own views.
        const Qt::Alignment alignment =
            QStyle::visualAlignment(option.direction, m_list->m_alignment[column]);
        qreal x = padding;
        if (alignment & Qt::AlignRight)
            x = rect.width() - padding - metrics.horizontalAdvance(text);
        else if (alignment & Qt::AlignHCenter)
            x = (rect.width() - metrics.horizontalAdvance(text)) / 2;
        const qreal baseline = (rect.height() - metrics.height()) / 2 + metrics.ascent();

        CellGraphics graphics(*painter, rect.size(),
                              option.palette.color(selected && !ownBackground
                                                       ? QPalette::HighlightedText
                                                       : QPalette::Text));
        const bool ownText = m_list->CellTextPaint &&
                             m_list->CellTextPaint(graphics, row, column, int(x), int(baseline));
        if (!ownText) {
            painter->setFont(option.font);
            painter->setPen(graphics.foreColor());
            // The text's own direction orders a cell of one script; a number or a word of
            // another script among right-to-left words needs the list's direction too.
            painter->setLayoutDirection(option.direction);
            painter->drawText(QPointF(x, baseline), text);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), m_list->verticalHeader()->defaultSectionSize()};
    }

private:
    ListBox *m_list;
};

ListBox::ListBox(QWidget *parent) : QTableView(parent), m_model(new CellModel(this))
{
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    // Tab leaves the list for the next control instead of walking its cells.
    setTabKeyNavigation(false);
    setTextSize(pixelSize(font(), logicalDpiY()));
    // The view would paint a selected row's background before the cell's own hooks
    // get a say; the cells draw the selection themselves when their hook lets them.
    m_selection = palette().brush(QPalette::Highlight);
    QPalette p = palette();
    p.setBrush(QPalette::Highlight, Qt::transparent);
    setPalette(p);
}

void ListBox::setVisible(bool visible)
{
    // A list hidden on purpose, like the prepared rows, shows none of them to its view.
    m_model->setShown(visible);
    QTableView::setVisible(visible);
}

void ListBox::addRow(QStringView column0)
{
    m_model->rows().appendRow(column0);
    m_model->rowsAppended();
    ++m_revision;
}

QString ListBox::cell(int row, int column) const
{
    return m_model->rows().cell(row, column);
}

void ListBox::setCell(int row, int column, QStringView text)
{
    m_model->rows().setCell(row, column, text);
    ++m_revision;
    invalidateCell(row, column);
}

void ListBox::deleteAllRows()
{
    m_model->reset([](reading::RowStore &rows) { rows.clear(); });
    ++m_revision;
}

void ListBox::setRows(const reading::RowStore &rows)
{
    m_model->reset([&rows](reading::RowStore &mine) { mine = rows; });
    ++m_revision;
}

int ListBox::rowCount() const
{
    return m_model->rows().rowCount();
}

int ListBox::scrollPosition()
{
    m_model->publishRows();
    executeDelayedItemsLayout();
    return verticalScrollBar()->value();
}

void ListBox::setScrollPosition(int row)
{
    m_model->publishRows();
    // The scroll bar's range is only brought up to date by the next layout pass.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(qMax(0, row));
}

void ListBox::invalidateCell(int row, int column)
{
    // Rows the view has not been told of yet are drawn when it is.
    if (row < 0 || row >= m_model->rowCount() || column < 0 || column > 1)
        return;
    viewport()->update(visualRect(m_model->index(row, column)));
}

void ListBox::announceCell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column > 1)
        return;
    m_model->publishRows();
    // The reader leads the eye, and the scrolling belongs to the reader's own rules.
    m_announcing = true;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
    m_announcing = false;
    setAccessibleDescription(m_place.isEmpty() ? cell(row, column)
                                               : cell(row, column) + u'\n' + m_place);
    QAccessibleEvent told(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&told);
}

void ListBox::setPlace(const QString &place)
{
    m_place = place;
    const QModelIndex current = currentIndex();
    if (current.isValid())
        announceCell(current.row(), current.column());
    else
        setAccessibleDescription(place);
}

void ListBox::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!m_announcing)
        QTableView::scrollTo(index, hint);
}

void ListBox::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column > 1)
        return;
    m_alignment[column] = alignment;
    viewport()->update();
}

Qt::Alignment ListBox::columnAlignment(int column) const
{
    return column == 0 || column == 1 ? m_alignment[column] : Qt::Alignment();
}

void ListBox::setTextSize(double pixels)
{
    if (pixels <= 0 || pixels == m_textSize)
        return;
    m_textSize = pixels;
    QFont f = font();
    setPixelSize(f, pixels, logicalDpiY());
    setFont(f);
    fitRowHeight();
}

void ListBox::setTextFamily(const QString &family)
{
    QFont f = font();
    if (f.family() == family)
        return;
    f.setFamily(family);
    setFont(f);
    fitRowHeight();
}

bool ListBox::event(QEvent *event)
{
    const bool handled = QTableView::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) {
        // Styles draw the same thin border with and without the focus; a reader who drives
        // the view from the keyboard needs to see where the keys go. The ring is the frame
        // and the viewport's outermost pixels.
        QPainter painter(this);
        painter.setPen(m_selection.color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return handled;
}

void ListBox::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    painter.setPen(m_selection.color());
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
}

void ListBox::scrollContentsBy(int dx, int dy)
{
    // Scrolling by whole rows gives rows here, not pixels; the headers know the pixels.
    const QPoint before(horizontalHeader()->offset(), verticalHeader()->offset());
    QTableView::scrollContentsBy(dx, dy);
    if (!hasFocus())
        return;
    const QPoint moved = before - QPoint(horizontalHeader()->offset(), verticalHeader()->offset());
    // Scrolling moves the pixels already drawn, the ring's edges among them; where they
    // landed is drawn again, or each scroll would leave a line across the text.
    const QRect r = viewport()->rect();
    viewport()->update(QRect(r.left(), r.top() + moved.y(), r.width(), 1));
    viewport()->update(QRect(r.left(), r.bottom() + moved.y(), r.width(), 1));
    viewport()->update(QRect(r.left() + moved.x(), r.top(), 1, r.height()));
    viewport()->update(QRect(r.right() + moved.x(), r.top(), 1, r.height()));
}

void ListBox::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    update();
    viewport()->update();
}

void ListBox::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    update();
    viewport()->update();
}

void ListBox::fitRowHeight()
{
    const int height = int(std::ceil(QFontMetricsF(font()).height())) + 4;
    QHeaderView *rows = verticalHeader();
    if (rows->defaultSectionSize() == height)
        return;
    {
        // The header reports every row's new height one by one; with a million rows
        // that costs far more than laying the view out once afterwards.
        const QSignalBlocker quiet(rows);
        rows->setDefaultSectionSize(height);
    }
    updateGeometries();
    viewport()->update();
}

} // namespace platform
