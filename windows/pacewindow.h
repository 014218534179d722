#pragma once

#include "widgets/window.h"

#include <QTimer>

#include <functional>
#include <optional>

class QLabel;

// The pace set on the speed slider beside the pace achieved over the last minute of
// reading, kept up to date while it is open.
class PaceWindow : public platform::Window
{
    Q_OBJECT
public:
    PaceWindow();

    // Where the figures come from; the main window supplies them. Words per minute, or
    // nothing while there is no figure.
    void setSources(std::function<double()> paceSet,
                    std::function<std::optional<double>()> paceAchieved);

    // Where the reader is in the book, as a line of text.
    void setWhere(std::function<QString()> where) { m_where = std::move(where); }

    QLabel *paceSetLabel() const { return m_setPace; }
    QLabel *paceAchievedLabel() const { return m_achievedPace; }
    QLabel *whereLabel() const { return m_whereText; }

    // Shows the figures as they are now.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *m_setCaption;
    QLabel *m_setPace;
    QLabel *m_achievedCaption;
    QLabel *m_achievedPace;
    QLabel *m_whereText;
    std::function<double()> m_paceSet;
    std::function<QString()> m_where;
    std::function<std::optional<double>()> m_paceAchieved;
    QTimer m_refresh;
};
