#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

// The small window that shows how far the preparation of a new book has got. The
// preparation runs to its end inside one handler, so the window redraws itself
// rather than waiting for the event loop, at most about 30 times a second.
class WaitWindow : public QWidget
{
    Q_OBJECT
public:
    WaitWindow();

    QLabel *StaticText1;
    QLabel *FeedbackMsg;
    QLabel *RowNo;

    // Shows the row number when the last redraw is long enough ago, and redraws.
    void showRowNumber(qint32 row);
    // Redraws the window now and then while something long goes on that counts no rows.
    void stillWorking();
    // Redraws now, and lets the window system see the window.
    void redrawNow();

private:
    void Event_Open();

    QElapsedTimer m_sinceRedraw;
};
