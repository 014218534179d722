#include "windows/selftest.h"

// A first cut: the update check follows.
selfTest::selfTest()
{
    setWindowTitle(tr("Self Test"));
    StaticText1 = platform::makeLabel(content(), tr("Version:"), Qt::AlignLeft);
    StaticText2 = platform::makeLabel(content(), QString(), Qt::AlignRight);
    PushButton1 = new platform::PushButton(tr("Check for Updates"), content());
}

void selfTest::StaticText2_Open() {}

void selfTest::PushButton1_Action() {}
