/*
 * Returns all fourteen shared reading values to their declared starting values between sessions.
 */
#include "reading/module1.h"

void Module1::resetAll()
{
    BigBook.clear();
    LeftFlag = false;
    ProblemFlag = false;
    M = 0;
    ColZeroFlag = false;
    LastLine = 0;
    LinesLeft = 0;
    ScrollFlag = false;
    RSpeed = 0;
    RTimeLeft = 0;
    RadioButtonSelected.clear();
    SetSpeed.clear();
    Z = 0;
    LastLineLastTime.clear();
}
