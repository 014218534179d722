#pragma once

class QFont;
class QWidget;

// The faces the windows are designed with, and text sizes in pixels: every size in the
// design is a pixel size, and a point is larger than a pixel on most Linux screens.
namespace platform {

enum class Face { System, SystemBold, HelveticaNeueBold, Arial };

// Gives the control the face, at the control's current size.
void setFace(QWidget *control, Face face);

// Sets the font's size to `pixels` on a screen of `dpi` dots per inch, keeping the fraction
// (Qt keeps fractional sizes in points only).
void setPixelSize(QFont &font, double pixels, double dpi);

// The font's size in pixels on a screen of `dpi` dots per inch.
double pixelSize(const QFont &font, double dpi);

// The least height of a caption's capitals, in pixels, that fitCaptions() sets it to.
inline constexpr double SmallestCapHeight = 9;

// Sets the text of each label and button of `window` that is too wide for the width the window
// gives it (or, wrapped, too tall for its height) a little smaller, down to three quarters of its
// size and never to capitals under SmallestCapHeight: a translation may run longer than the words
// the window was designed for. What fits keeps its size.
void fitCaptions(QWidget *window);

} // namespace platform
