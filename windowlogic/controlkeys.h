#pragma once

#include <QList>
#include <QRect>
#include <Qt>

#include <optional>

// Which keys a control of the reading window keeps for itself: the reading keys (Space, the
// arrows, Home, + and -, the brackets) act wherever the focus is in the window but on a
// control that uses the key.
namespace controlkeys {

enum class Control {
    ReadingView, // keeps none: the reading keys are made for it
    PushButton,  // keeps none: Space pauses rather than pressing a button reached with Tab
    Slider,      // the arrows, Home, End, Page Up and Page Down move it
    RadioButton, // the arrows move the selection within its group
    TextField,   // keeps every key: they edit its text
    MenuBar,     // keeps every key while it has the focus (after Alt): they go through its menus
    Other,
};

// Whether `key` pressed on `control` is the control's own. + and - stay reading keys on a
// slider, which has no use of its own for them.
bool keepsKey(Control control, int key);

// The radio button an arrow `key` moves the selection to from button `from` of a group whose
// buttons lie at `places`: the nearest one that way in the same row (Left, Right) or column
// (Up, Down), overlapping it across; nothing at the group's edge, or for another key.
std::optional<qsizetype> buttonInDirection(const QList<QRect> &places, qsizetype from, int key);

} // namespace controlkeys
