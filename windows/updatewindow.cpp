#include "windows/updatewindow.h"

// A first cut: the check follows.
updateWindow::updateWindow()
{
    setWindowTitle(tr("Update"));
}

void updateWindow::Event_Open() {}
void updateWindow::hp_PageReceived(const QByteArray &) {}
void updateWindow::hp_Error(int) {}
void updateWindow::PushButton1_Action() {}
void updateWindow::askUpgrade(const QString &, const QString &, const QUrl &, bool) {}
