/*
 * Shows the program's long version text beside a caption, filled in once at construction, and a
 * default button that opens the shared update window and lets it close this one.
 */
#include "windows/selftest.h"

#include "windowlogic/addresses.h"
#include "windows/updatewindow.h"

using namespace platform;

selfTest::selfTest()
{
    setWindowTitle(tr("Self Test"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedContentSize(231, 102);
    QWidget *area = content();
    const int fixed = LockLeft | LockTop;

    StaticText1 = makeLabel(area, tr("Version:"), Qt::AlignLeft, Face::SystemBold);
    place(StaticText1, 42, 19, 67, 20, fixed);
    StaticText2 = makeLabel(area, QString(), Qt::AlignRight);
    place(StaticText2, 111, 19, 78, 20, fixed);
    PushButton1 = new PushButton(tr("Check for Updates"), area);
    setFace(PushButton1, Face::SystemBold);
    place(PushButton1, 37, 61, 157, 21, fixed);
    PushButton1->setDefault(true);

    PushButton1->Action = [this] { PushButton1_Action(); };
    StaticText2_Open();
}

void selfTest::StaticText2_Open()
{
    StaticText2->setText(addresses::programVersion().longText);
}

void selfTest::PushButton1_Action()
{
    // The update window is application modal and closes this one as it opens.
    connect(shared<updateWindow>(), &updateWindow::opened, this, &QWidget::close,
            Qt::UniqueConnection);
    // Qt::UniqueConnection means repeated clicks leave only one connection to the shared update
    // window, so this window closes once when that window emits opened.
    showShared<updateWindow>();
}
