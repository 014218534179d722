#pragma once

#include <QtGlobal>

// Where the main window's resize rules put things, worked out without a window.
namespace resizelayout {

inline constexpr int DesignWidth = 645;
inline constexpr int DesignHeight = 511;

// The width that keeps the design proportions at a height: int(height / 511 * 645).
int widthForHeight(int height);

struct Layout
{
    double scale = 0;  // S = (top of Start - 25) / 325
    int bookWidth = 0; // Book1
    int bookHeight = 0;
    float textSize = 0;    // S * 12 in single precision
    int groupBox1Left = 0; // speed group and its radio buttons
    int vsloLeft = 0;
    int slowLeft = 0;
    int mediumLeft = 0;
    int fastLeft = 0;
    int slider1Left = 0;
    int staticText14Left = 0; // "Words per Minute"
    int dimSliderLeft = 0;
    int staticText15Left = 0; // "Dim Text"
    int staticText16Left = 0; // "Estimated Time To Finish"
    int staticText1Left = 0;  // "Hr"
    int staticText2Left = 0;  // "Min"
    int editField1Left = 0;
    int editField2Left = 0;
    int lowLeft = 0;
    int medLeft = 0;
    int hiLeft = 0;
};

// `width` is the window's width as it reads after the width rule (within its limits),
// `startTop` the top of the Start button; `settled` is true for the resized event and
// false while the size is still changing.
Layout compute(int width, int startTop, bool settled);

} // namespace resizelayout
