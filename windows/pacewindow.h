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

    QLabel *paceSetLabel() const { return m_setPace; }
    QLabel *paceAchievedLabel() const { return m_achievedPace; }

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
    std::function<double()> m_paceSet;
    std::function<std::optional<double>()> m_paceAchieved;
    QTimer m_refresh;
};
