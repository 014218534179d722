/*
 * Works out where the main window's controls go from its width and the top of the Start button,
 * without any widgets. A scale taken from the Start top sizes the book area and the text, and each
 * right-hand control is set at a fixed offset from the right edge.
 */
#include "windowlogic/resizelayout.h"

namespace resizelayout {

int widthForHeight(int height)
{
    return int((height / double(DesignHeight)) * DesignWidth);
}

Layout compute(int width, int startTop, bool settled)
{
    const int r = width;
    Layout l;
    // For example, startTop 350 gives S = 1, the design size: book 400x325 and text size 12.
    l.scale = (startTop - 25) / 325.0;
    l.bookWidth = int(l.scale * 400);
    l.bookHeight = int(l.scale * 325);
    l.textSize = float(l.scale * 12);

    l.groupBox1Left = r - 201;
    l.vsloLeft = l.groupBox1Left + 16;
    l.slowLeft = l.groupBox1Left + 104;
    l.mediumLeft = l.groupBox1Left + 16;
    l.fastLeft = l.groupBox1Left + 104;

    l.slider1Left = r - 203;
    l.staticText14Left = r - 202;
    l.dimSliderLeft = r - 203;
    l.staticText15Left = r - 202;

    // The caption and its fields sit 2 pixels further left once the drag has ended.
    l.staticText16Left = settled ? r - 204 : r - 202;
    l.staticText1Left = l.staticText16Left + 35;
    l.staticText2Left = l.staticText16Left + 102;
    l.editField1Left = l.staticText16Left + 35;
    l.editField2Left = l.staticText16Left + 102;

    l.lowLeft = r - 207;
    l.medLeft = r - 96;
    l.hiLeft = r - 42;
    return l;
}

} // namespace resizelayout
