/*
 * Builds an application-modal window that sends an HTTP GET for the update description on its
 * first non-spontaneous show and then emits opened. A received page is read into a version, a
 * description and a free flag. A version other than the current one leads to an alert offering the
 * download page or the maker's site. A current one ends in a message, unless automaticCheck is
 * set. Errors beep and show a message, and Event_Close aborts the request.
 */
#include "windows/updatewindow.h"

#include "widgets/dialogs.h"
#include "widgets/http.h"
#include "windowlogic/addresses.h"
#include "windowlogic/updatereply.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

using namespace platform;

updateWindow::updateWindow()
{
    setWindowTitle(tr("Update"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Modal wherever it is opened from: while it is open the rest of the program waits.
    setWindowModality(Qt::ApplicationModal);
    setFixedContentSize(300, 120);
    QWidget *area = content();
    const int fixed = LockLeft | LockTop;

    StaticText1 = makeLabel(area, tr("Checking for updates..."), Qt::AlignLeft);
    place(StaticText1, 20, 19, 266, 20, fixed);
    ProgressBar1 = new QProgressBar(area);
    ProgressBar1->setAccessibleName(tr("Checking for updates"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    place(ProgressBar1, 20, 46, 260, 12, fixed);
    hp = new HttpClient(this);
    // TimeoutMs is read only here, so a value a test sets takes effect only for windows built
    // after it.
    hp->timeoutMs = TimeoutMs;
    PushButton1 = new PushButton(tr("Cancel"), area);
    place(PushButton1, 208, 80, 72, 20, fixed);
    PushButton1->setDefault(true);

    // The address and status are dropped; only the body reaches hp_PageReceived.
    hp->PageReceived = [this](const QUrl &, int, const QByteArray &content) {
        hp_PageReceived(content);
    };
    hp->Error = [this](int code) { hp_Error(code); };
    PushButton1->Action = [this] { PushButton1_Action(); };
}

void updateWindow::Event_Open()
{
    // With a maximum of 0 the bar shows a busy indicator, since the time the request will take is
    // unknown.
    ProgressBar1->setMaximum(0);
    hp->get(addresses::updateDescription());
    emit opened();
}

void updateWindow::hp_PageReceived(const QByteArray &content)
{
    // An empty body closes the window with no message, unlike hp_Error.
    if (content.isEmpty()) {
        close();
        return;
    }
    const update::Reply reply = update::readReply(QString::fromUtf8(content));
    ProgressBar1->hide();
    const addresses::ProgramVersion ours = addresses::programVersion();
    // Any version that isCurrent rejects goes to askUpgrade, which decides whether the window
    // closes.
    if (!update::isCurrent(reply.version, ours.major, ours.minor, ours.third)) {
        askUpgrade(reply.version, reply.description, QUrl(), reply.free);
        return;
    }
    StaticText1->setText(tr("This version is current."));
    // repaint draws the new text at once, before the message below appears.
    StaticText1->repaint();
    if (!automaticCheck)
        showMessage(this, tr("You are using the current version. No update is available."));
    close();
}

void updateWindow::hp_Error(int code)
{
    beep();
    showMessage(this, update::communicationError(code));
    close();
}

void updateWindow::PushButton1_Action()
{
    close();
}

void updateWindow::askUpgrade(const QString &version, const QString &description,
                              const QUrl & /*download*/, bool free)
{
    // The enum follows the order of the three buttons below, so pressed is read as the index of
    // the chosen one.
    enum { Download, GoToWebsite, Cancel };
    // The values come from the network and can be of any length: what is shown is bounded.
    const int pressed =
        showAlert(this, {tr("New version available!"),
                         update::offerMessage(update::shownVersion(version),
                                              addresses::programVersion().shortText, free),
                         update::shownDescription(description),
                         AlertIcon::Question,
                         {tr("OK"), tr("Go to Website"), tr("Cancel")}});
    switch (pressed) {
    case Download:
        // Our own download page, whatever `download` says: the reply comes over plain
        // http, and anyone on the way could put an address of their choosing in it.
        openAddress(addresses::downloadPage());
        close();
        break;
    case GoToWebsite:
        // Unlike the other choices, this leaves the update window open.
        openAddress(addresses::makerSite());
        break;
    // Cancel, and any other value showAlert returns, closes the window.
    default:
        close();
        break;
    }
}

void updateWindow::showEvent(QShowEvent *event)
{
    Window::showEvent(event);
    // m_opened makes the request go out on the first show only; spontaneous shows, which come from
    // the window system, are skipped.
    if (!m_opened && !event->spontaneous()) {
        m_opened = true;
        Event_Open();
    }
}

void updateWindow::Event_Close()
{
    // Stopping the request here means a reply or error no longer reaches the window after it
    // closes.
    hp->abort();
}

void updateWindow::keyPressEvent(QKeyEvent *event)
{
    // Cancel is the window's cancel button as well as its default one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Only a bare Escape is taken; clicking runs the same PushButton1_Action a mouse press
        // does. Other keys go to Window's handler.
        PushButton1->click();
        return;
    }
    Window::keyPressEvent(event);
}
