#pragma once

#include "widgets/controls.h"
#include "widgets/window.h"

class QLabel;

// Sends the reader to Project Gutenberg for free eBooks.
class EbookURL : public platform::Window
{
    Q_OBJECT
public:
    EbookURL();

    platform::PushButton *PushButton1;
    QLabel *StaticText1;

    void PushButton1_Action();
};
