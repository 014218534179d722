#pragma once

#include <QString>
#include <QtGlobal>

namespace reading {

// Seconds-per-row factor F for a speed slider value; F / rspeed is the seconds one row
// takes. 0 outside the bands 3701..4900.
double secondsPerRowFactor(qint32 rspeed);

struct TimeEstimate
{
    qint32 seconds = 0; // the integer part of F * linesLeft / rspeed
    QString hours;      // whole hours in decimal, "0" when none
    QString minutes;    // whole minutes left over, "< 1" when none
};

// The estimate outside Very Slow mode, where rspeed is never 0. A negative linesLeft
// (-1 once reading has finished) counts as no rows left: 0 seconds, "0" and "< 1".
TimeEstimate estimateTimeLeft(qint32 rspeed, qint32 linesLeft);

} // namespace reading
