#pragma once

#include "widgets/controls.h"
#include "widgets/window.h"

class QLabel;

// The version window: the program's version and a button that checks for a newer one.
class selfTest : public platform::Window
{
    Q_OBJECT
public:
    selfTest();

    QLabel *StaticText1;
    QLabel *StaticText2;
    platform::PushButton *PushButton1;

    void StaticText2_Open();
    void PushButton1_Action();
};
