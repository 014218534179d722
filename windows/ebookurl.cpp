/*
 * Shows a small fixed-size window whose one button opens the Project Gutenberg home page and then
 * closes the window.
 */
#include "windows/ebookurl.h"

#include "widgets/dialogs.h"
#include "windowlogic/addresses.h"

using namespace platform;

EbookURL::EbookURL()
{
    setWindowTitle(tr("Free eBooks"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedContentSize(300, 118);
    QWidget *area = content();
    const int fixed = LockLeft | LockTop;

    PushButton1 = new PushButton(tr("Go to Gutenberg Web Site"), area);
    setFace(PushButton1, Face::SystemBold);
    place(PushButton1, 48, 24, 206, 20, fixed);
    PushButton1->setDefault(true);
    StaticText1 = makeLabel(area, tr("Read copyright info before downloading."), Qt::AlignHCenter,
                            Face::HelveticaNeueBold);
    StaticText1->setWordWrap(true);
    place(StaticText1, 36, 62, 230, 36, fixed);

    PushButton1->Action = [this] { PushButton1_Action(); };
}

void EbookURL::PushButton1_Action()
{
    openAddress(addresses::gutenbergHome());
    // The window closes once the address has been handed to openAddress.
    close();
}
