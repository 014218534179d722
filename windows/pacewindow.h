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

    QLabel *SetCaption;
    QLabel *SetPace;
    QLabel *AchievedCaption;
    QLabel *AchievedPace;

    // Where the figures come from; the main window supplies them. Words per minute, or
    // nothing while there is no figure.
    std::function<double()> PaceSet;
    std::function<std::optional<double>()> PaceAchieved;

    // Shows the figures as they are now.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_refresh;
};
