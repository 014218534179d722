/*
 * Decides which keys a control keeps from the window's reading keys, and finds the radio button an
 * arrow key moves to in a group laid out in rectangles.
 */
#include "windowlogic/controlkeys.h"

namespace controlkeys {

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

// Text fields and the menu bar keep every key. Sliders keep arrows, Home, End and the page keys,
// and radio buttons keep only arrows.
bool keepsKey(Control control, int key)
{
    switch (control) {
    case Control::TextField:
    case Control::MenuBar:
        return true;
    case Control::Slider:
        return isArrow(key) || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp ||
               key == Qt::Key_PageDown;
    case Control::RadioButton:
        return isArrow(key);
    case Control::ReadingView:
    case Control::PushButton:
    case Control::Other:
        return false;
    }
    // Reached only for a value outside the enum.
    return false;
}

// Example: from QRect(0,0,100,20), centre x 49, pressing Right with QRect(120,0,100,20), centre x
// 169, gives a distance of 120 and the rows overlap, so that button is chosen. Pressing Left gives
// -120, which is rejected.
std::optional<qsizetype> buttonInDirection(const QList<QRect> &places, qsizetype from, int key)
{
    // An index out of range or a key that is not an arrow gives nothing.
    if (from < 0 || from >= places.size() || !isArrow(key))
        return std::nullopt;
    const QRect here = places[from];
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
    const int sign = key == Qt::Key_Right || key == Qt::Key_Down ? 1 : -1;
    std::optional<qsizetype> nearest;
    int nearestDistance = 0;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QRect there = places[i];
        if (i == from || there.isEmpty())
            continue;
        // In the same row or column: their extents across the move overlap.
        const bool inLine = across ? there.top() <= here.bottom() && there.bottom() >= here.top()
                                   : there.left() <= here.right() && there.right() >= here.left();
        const int distance = sign * (across ? there.center().x() - here.center().x()
                                            : there.center().y() - here.center().y());
        // The comparison is strict, so when two buttons are equally near, the lower index wins.
        if (inLine && distance > 0 && (!nearest || distance < nearestDistance)) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace controlkeys
