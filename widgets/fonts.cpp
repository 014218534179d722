/*
 * Sets faces and pixel-based sizes on Qt fonts, and shrinks captions that overflow their controls.
 * Pixels and points convert through the screen's dots per inch, at 72 points to the inch.
 * fitCaptions walks every label and button under a window and passes each to one shared shrinking
 * lambda, along with that control's own overflow test.
 */
#include "widgets/fonts.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QWidget>

namespace platform {

void setFace(QWidget *control, Face face)
{
    QFont font = control->font();
    switch (face) {
    // System returns before setFont, so the control's font is left exactly as it was.
    case Face::System:
        return;
    case Face::SystemBold:
        font.setBold(true);
        break;
    case Face::HelveticaNeueBold:
        font.setFamily(QStringLiteral("Helvetica Neue"));
        font.setBold(true);
        break;
    case Face::Arial:
        font.setFamily(QStringLiteral("Arial"));
        break;
    }
    control->setFont(font);
}

void setPixelSize(QFont &font, double pixels, double dpi)
{
    // For example, 16 pixels at 96 dpi is 16 × 72 / 96 = 12 points.
    font.setPointSizeF(pixels * 72.0 / dpi);
}

double pixelSize(const QFont &font, double dpi)
{
    // A font sized in pixels reports a pixelSize above zero, which is returned as it is; otherwise
    // the point size is converted.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * dpi / 72.0;
}

void fitCaptions(QWidget *window)
{
    const auto shrink = [](QWidget *control, const auto &tooWide) {
        if (!tooWide())
            return;
        QFont font = control->font();
        // The size is in points or pixels, whichever unit the font was set in, and the loop keeps
        // to that unit.
        const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
        // Steps of 5 % until the text fits: from 12 points it tries 11.4, 10.83, 10.29, 9.77 and
        // 9.29, and stops there because the next step, 8.82, is below 12 × 0.75 = 9.
        for (double smaller = size * 0.95; smaller >= size * 0.75 && tooWide(); smaller *= 0.95) {
            if (font.pointSizeF() > 0)
                font.setPointSizeF(smaller);
            else
                font.setPixelSize(qRound(smaller));
            // Smaller than that is no longer read at a glance: the caption is cut instead,
            // which the translations are kept short enough to avoid.
            if (QFontMetricsF(font).capHeight() < SmallestCapHeight)
                return;
            // Set at each step, so the next tooWide() call measures with the smaller font.
            control->setFont(font);
        }
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        shrink(label, [label] {
            const QRect room = label->contentsRect();
            // Text that wraps must fit the label's height, text on one line its width.
            if (label->wordWrap())
                return label->heightForWidth(room.width()) > room.height();
            return label->fontMetrics().horizontalAdvance(label->text()) > room.width();
        });
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text().isEmpty())
            continue;
        // One pixel of slack, so a size hint that is a pixel wider than the button still counts as
        // fitting.
        shrink(button, [button] { return button->sizeHint().width() > button->width() + 1; });
    }
}

} // namespace platform
