#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace reading {

struct SpeedMode
{
    QStringView name;    // the button's name, also the word in the settings file
    QStringView caption; // the button's caption
    int minimum;         // speed slider range and the value the mode starts at
    int maximum;
    int value;
    QStringView low; // words per minute at the slider's ends
    QStringView hi;
    bool medVisible; // the "100" label under the middle of the slider
};

// Very Slow, Slow, Medium, Fast.
const std::array<SpeedMode, 4> &speedModes();

// The mode whose name matches `name` without regard to case, or nullptr.
const SpeedMode *speedModeNamed(QStringView name);

// Milliseconds between two cells for a speed slider value.
constexpr int timerPeriodMs(int sliderValue)
{
    return 5000 - sliderValue;
}

// Words per minute at a timer period, a cell counting as 4.1666 words.
double wordsPerMinute(double periodMs);

} // namespace reading
