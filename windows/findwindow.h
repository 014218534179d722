#pragma once

#include "reading/rowstore.h"
#include "widgets/window.h"

#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QTableView;
class MatchModel;

namespace platform {
class TextField;
}

// Finds words in the book in view: the matches are listed with their line and a little of the
// text around them, and choosing one tells the window its line. The search runs on a thread of
// its own once the typing pauses, or at once on Return, so a big book never stops the window.
class FindWindow : public platform::Window
{
    Q_OBJECT
public:
    FindWindow();
    ~FindWindow() override;

    // Where the book comes from, asked at each search: a copy of its rows, which costs little,
    // and their revision, which goes up with every change of them.
    void setBook(std::function<reading::RowStore()> rows, std::function<quint64()> revision);
    // The book in view gives way to another: what the field holds is searched for in it once
    // it is there.
    void bookChanged();

    platform::TextField *searchField() const { return m_field; }
    QTableView *matchList() const { return m_list; }
    QLabel *statusLabel() const { return m_status; }
    // Whether a search is waiting for the typing to pause or under way.
    bool isSearching() const { return m_pause.isActive() || m_searching; }

    // Puts the focus in the field, its text selected, to type over.
    void focusSearch();
    // Searches for what the field holds now.
    void searchNow();
    // Tells the line of the match in the list's row `listRow`: matchChosen with its book row.
    void chooseMatch(int listRow);

signals:
    // A match was chosen; `row` is where it begins.
    void matchChosen(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Found;
    void fieldReturn();
    void showFound(const Found &found);
    void callOffSearch();

    platform::TextField *m_field;
    QLabel *m_status;
    QTableView *m_list;
    MatchModel *m_model;
    std::function<reading::RowStore()> m_rows;
    std::function<quint64()> m_revision;
    quint64 m_searchedRevision = 0;
    QTimer m_pause;
    bool m_searching = false;
    quint64 m_generation = 0; // of the search whose matches are awaited
    QString m_shownQuery;     // what the matches listed are of
    std::shared_ptr<std::atomic_bool> m_callOff;
};
