#pragma once

#include "reading/rowstore.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

#include <functional>

class QPainter;

namespace platform {

// What a cell's paint hooks draw with: coordinates are the cell's own, and drawing
// is clipped to the cell.
class CellGraphics
{
public:
    CellGraphics(QPainter &painter, QSize cellSize, QColor foreColor)
        : m_painter(painter), m_size(cellSize), m_foreColor(foreColor)
    {}

    QColor foreColor() const { return m_foreColor; }
    void setForeColor(QColor color) { m_foreColor = color; }
    void fillRect(int x, int y, int width, int height);
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    QPainter &painter() { return m_painter; }

private:
    QPainter &m_painter;
    QSize m_size;
    QColor m_foreColor;
};

class CellModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    reading::RowStore &rows() { return m_rows; }
    const reading::RowStore &rows() const { return m_rows; }
    // Tells the views about rows appended since the last call, in one notice.
    void publishRows();
    void rowsAppended();
    void reset(const std::function<void(reading::RowStore &)> &change);
    // Whether the views hear of the rows: a view keeps a height for every row it knows of,
    // which a list nobody sees has no use for.
    void setShown(bool shown);

private:
    reading::RowStore m_rows;
    bool m_shown = true;
    int m_publishedRows = 0;
    bool m_publishQueued = false;
};

// A list of two columns of text, rows and cells counted from 0, drawn from one
// model with fixed row heights: a million rows load, scroll and repaint a cell as
// cheaply as a hundred. Given the layout direction right to left, it shows column 0 on the
// right, swaps left and right in the columns' alignments and draws the cells' text right to
// left, as Qt's own views do.
class ListBox : public QTableView
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);
    void setVisible(bool visible) override;

    // The hooks answer true when they drew the cell's text or background themselves;
    // false leaves it to the list (text in the graphics' fore colour).
    std::function<bool(CellGraphics &, int row, int column, int x, int y)> CellTextPaint;
    std::function<bool(CellGraphics &, int row, int column)> CellBackgroundPaint;

    void addRow(QStringView column0);
    QString cell(int row, int column) const;
    void setCell(int row, int column, QStringView text);
    void deleteAllRows();
    int rowCount() const;
    // Goes up with every change of the rows, so that what was worked out from them can tell
    // whether it is still theirs.
    quint64 revision() const { return m_revision; }

    // All rows at once, for loading and storing whole books: the view hears of the change
    // once. Copying a store is cheap until one of the copies changes.
    const reading::RowStore &rows() const { return m_model->rows(); }
    void setRows(const reading::RowStore &rows);

    // Index of the top visible row.
    int scrollPosition();
    void setScrollPosition(int row);

    // Repaints one cell; a cell outside the rows is ignored.
    void invalidateCell(int row, int column);

    // Tells assistive technology that this cell is now the one being read: it becomes the
    // view's current cell (no selection, no scrolling) and its text the view's description,
    // with the place in the book on a line after it.
    void announceCell(int row, int column);
    // Where the reader is in the book ("Chapter 3 of 50: The Flood · 14 % of the book"), told
    // with each cell; it takes the description at once when no cell is being read.
    void setPlace(const QString &place);

    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;

    // The text size in pixels, fraction kept.
    double textSize() const { return m_textSize; }
    void setTextSize(double pixels);
    // The face of the text, its size kept.
    void setTextFamily(const QString &family);

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class CellDelegate;
    void fitRowHeight();

    CellModel *m_model;
    QBrush m_selection;
    quint64 m_revision = 0;
    Qt::Alignment m_alignment[2] = {Qt::AlignLeft, Qt::AlignLeft};
    double m_textSize = 0;
    bool m_announcing = false;
    QString m_place;
};

} // namespace platform
