#pragma once

#include "reading/bookstructure.h"
#include "widgets/window.h"

#include <functional>

class ChapterModel;
class QLabel;
class QTableView;

// The chapters of the book in view: each with the line it begins on and how much of it is
// read. Choosing one (a double-click, Return) offers its first line to start with.
class ChaptersWindow : public platform::Window
{
    Q_OBJECT
public:
    ChaptersWindow();

    // The book's chapters, its rows and the row the reader is on (-1 before reading); the
    // chapter the reader is in is selected.
    void setBook(const QList<reading::Chapter> &chapters, qint32 rows, qint32 readerRow);
    // The reader moved on to `readerRow`: how much of each chapter is read follows.
    void setReaderRow(qint32 readerRow);
    // Called with a chapter's row when the reader chooses it.
    void setChooser(std::function<void(qint32 row)> chooser) { m_chooser = std::move(chooser); }

    QTableView *table() const { return m_table; }
    QLabel *noChaptersLabel() const { return m_none; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int index);

    ChapterModel *m_model;
    QTableView *m_table;
    QLabel *m_none;
    std::function<void(qint32)> m_chooser;
};
