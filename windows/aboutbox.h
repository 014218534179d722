#pragma once

#include "widgets/controls.h"
#include "widgets/window.h"

class QLabel;

// The program's name and version, with a way to write to the author and to visit the
// maker's web site.
class AboutBox : public platform::Window
{
    Q_OBJECT
public:
    AboutBox();

    QLabel *StaticText1;
    QLabel *StaticText3;
    QLabel *StaticText4;
    QLabel *StaticText2;
    platform::PushButton *PushButton1;
    platform::PushButton *PushButton2;

    void StaticText4_Open();
    void PushButton1_Action();
    void PushButton2_Action();
};
