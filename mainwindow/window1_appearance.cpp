// The reading view's look as the reader may choose it: the page's colours and the text's face.
#include "mainwindow/window1.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace {

// Capitals and small letters, for how wide a face sets text beside another.
const QString WidthSample = QStringLiteral("THE QUICK BROWN FOX JUMPS the lazy dog");

QString familyFor(reading::Face face)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : reading::faceFamilies(face)) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    // A face chosen where it is no longer installed gives way to the window's own.
    if (face == reading::Face::OpenDyslexic)
        return familyFor(reading::Face::Sans);
    return reading::faceFamilies(face).constLast();
}

} // namespace

void Window1::setAppearance(const reading::Appearance &appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    const reading::Rgb page = reading::cellColors(appearance.page, 0).page;
    QPalette palette = Book1->palette();
    palette.setColor(QPalette::Base, QColor(page.red, page.green, page.blue));
    Book1->setPalette(palette);
    Book1->setTextFamily(familyFor(appearance.face));
    // The size the window gives the text, in the face now chosen.
    layOut(true);
    Book1->viewport()->update();
}

double Window1::bookTextSize(double designSize) const
{
    if (m_appearance.face == reading::Face::Sans)
        return designSize;
    QFont design = Book1->font();
    design.setFamily(reading::faceFamilies(reading::Face::Sans).constFirst());
    design.setPixelSize(qMax(1, qRound(designSize)));
    QFont chosen = design;
    chosen.setFamily(familyFor(m_appearance.face));
    return reading::wholeCellTextSize(designSize,
                                      QFontMetricsF(design).horizontalAdvance(WidthSample),
                                      QFontMetricsF(chosen).horizontalAdvance(WidthSample));
}
