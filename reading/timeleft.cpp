#include "reading/timeleft.h"

#include <algorithm>
#include <array>
#include <limits>

namespace reading {

namespace {

struct FactorBand
{
    qint32 from; // both bounds belong to the band
    qint32 to;
    double factor;
};

constexpr std::array<FactorBand, 12> factorBands{{
    {3701, 3800, 9302.3},
    {3801, 3900, 8862.6},
    {3901, 4000, 8321.8},
    {4001, 4100, 7692.3},
    {4101, 4200, 7075.5},
    {4201, 4300, 6362.7},
    {4301, 4400, 5676.4},
    {4401, 4500, 4914},
    {4501, 4600, 4106.8},
    {4601, 4700, 3271.5},
    {4701, 4800, 2389.5},
    {4801, 4900, 1590.7},
}};

} // namespace

double secondsPerRowFactor(qint32 rspeed)
{
    const auto band =
        std::find_if(factorBands.begin(), factorBands.end(),
                     [rspeed](const FactorBand &b) { return rspeed >= b.from && rspeed <= b.to; });
    return band == factorBands.end() ? 0.0 : band->factor;
}

TimeEstimate estimateTimeLeft(qint32 rspeed, qint32 linesLeft)
{
    const double factor = secondsPerRowFactor(rspeed);
    // F is 0 for every rspeed <= 0, so this also keeps 0 / 0 out of the sum.
    double seconds = 0;
    if (factor != 0 && linesLeft > 0)
        seconds = factor * linesLeft / rspeed;
    // No real book gets here, but an int overflow on the cast would be undefined.
    seconds = std::min(seconds, double(std::numeric_limits<qint32>::max()));

    TimeEstimate estimate;
    estimate.seconds = qint32(seconds);
    const qint32 hours = estimate.seconds / 3600;
    const qint32 minutes = (estimate.seconds - 3600 * hours) / 60;
    estimate.hours = QString::number(hours);
    estimate.minutes = minutes == 0 ? QStringLiteral("< 1") : QString::number(minutes);
    return estimate;
}

} // namespace reading
