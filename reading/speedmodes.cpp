#include "reading/speedmodes.h"

namespace reading {

const std::array<SpeedMode, 4> &speedModes()
{
    // Each range starts where the one before ends; Very Slow starts at the top of its
    // range, at the pace where Slow begins.
    static constexpr std::array<SpeedMode, 4> modes{{
        {u"VSlo", u"Very Slow", 0, 3735, 3735, u"50", u"200", true},
        {u"Slow", u"Slow", 3735, 4395, 3735, u"200", u"400", false},
        {u"Medium", u"Medium", 4395, 4689, 4395, u"400", u"800", false},
        {u"Fast", u"Fast", 4689, 4843, 4689, u"800", u"1500", false},
    }};
    return modes;
}

const SpeedMode *speedModeNamed(QStringView name)
{
    for (const SpeedMode &mode : speedModes()) {
        if (mode.name.compare(name, Qt::CaseInsensitive) == 0)
            return &mode;
    }
    return nullptr;
}

double wordsPerMinute(double periodMs)
{
    constexpr double wordsPerCell = 4.1666;
    return 60 * wordsPerCell / (periodMs / 1000.0);
}

} // namespace reading
