#include "widgets/fonts.h"

#include <QFont>
#include <QWidget>

namespace platform {

void setFace(QWidget *control, Face face)
{
    QFont font = control->font();
    switch (face) {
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
    font.setPointSizeF(pixels * 72.0 / dpi);
}

double pixelSize(const QFont &font, double dpi)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * dpi / 72.0;
}

} // namespace platform
