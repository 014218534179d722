#pragma once

#include "widgets/controls.h"
#include "widgets/window.h"

#include <QUrl>

class QLabel;
class QProgressBar;

namespace platform {
class HttpClient;
}

// Asks the maker's web site for the newest version and offers it. Modal: the rest of the
// program waits while it is open. Its request never outlives it.
class updateWindow : public platform::Window
{
    Q_OBJECT
public:
    updateWindow();

    QLabel *StaticText1;
    QProgressBar *ProgressBar1;
    platform::HttpClient *hp;
    platform::PushButton *PushButton1;

    // When true, a current version closes the window without a message. Nothing sets it.
    bool automaticCheck = false;
    // How long a request may take before it counts as an error; tests shorten it.
    static inline int TimeoutMs = 15000;

    void Event_Open();
    void hp_PageReceived(const QByteArray &content);
    void hp_Error(int code);
    void PushButton1_Action();
    void askUpgrade(const QString &version, const QString &description, const QUrl &download,
                    bool free);

signals:
    // The request has gone out; the version window that opened this one closes on it.
    void opened();

protected:
    // Event_Open runs when the window is first shown.
    void showEvent(QShowEvent *event) override;
    void Event_Close() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_opened = false;
};
