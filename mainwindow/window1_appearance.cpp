// The reading view's look as the reader may choose it: the page's colours and the text's face.
#include "mainwindow/window1.h"

#include "reading/module1.h"
#include "reading/relayout.h"
#include "windows/waitwindow.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>

using namespace platform;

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
    const bool respan = reading::spanFrom(appearance.span) != m_appearance.span;
    m_appearance = appearance;
    m_appearance.span = reading::spanFrom(appearance.span);
    const reading::Rgb page = reading::cellColors(appearance.page, 0).page;
    QPalette palette = Book1->palette();
    palette.setColor(QPalette::Base, QColor(page.red, page.green, page.blue));
    Book1->setPalette(palette);
    Book1->setTextFamily(familyFor(appearance.face));
    // The size the window gives the text, in the face and span now chosen.
    layOut(true);
    Book1->viewport()->update();
    if (respan && Book1->rowCount() > 0)
        relayOutBook();
}

void Window1::relayOutBook()
{
    using namespace Module1;
    // Laying a big book out again lets the event loop run; no tick may move the reader meanwhile.
    const bool wasReading = Timer1->mode() != Timer::Off;
    Timer1->setMode(Timer::Off);
    WaitWindow *wait = shared<WaitWindow>();
    wait->FeedbackMsg->setText(tr("Working with row number"));
    wait->show();
    wait->redrawNow();
    // Where the book stood the last time it was laid out again, while nothing has moved since:
    // a span changed and back lands on the very cell and chapters it left.
    const reading::ReaderPosition reader{M, ColZeroFlag};
    const bool placesHold = m_relaidPlaces && m_relaidPlaces->revision == Book1->revision() &&
                            m_relaidPlaces->reader == reader;
    reading::Relaid relaid = reading::relayOut(
        Book1->rows(), m_structure, reader, reading::cellLengthOf(m_appearance.span),
        [wait](qint32 row) { wait->showRowNumber(row); },
        placesHold ? &m_relaidPlaces->places : nullptr);
    Book1->setRows(relaid.rows);
    Book2->setRows(relaid.rows);
    LastLine = relaid.result.lastLine;
    LeftFlag = relaid.result.leftFlag;
    showLineCount();
    relaid.structure.direction = m_structure.direction;
    setStructure(std::move(relaid.structure));
    M = relaid.reader.row;
    ColZeroFlag = relaid.reader.columnZero;
    m_relaidPlaces = RelaidPlaces{std::move(relaid.places), Book1->revision(), relaid.reader};
    if (M >= 0) {
        MLine->setText(QString::number(M + 1));
        LinesLeft = LastLine - (M + 1);
        revealRow(M);
    }
    // Kept as the book in view, so that it comes back laid out so.
    savePlist();
    wait->close();
    Book1->viewport()->update();
    if (wasReading)
        Timer1->setMode(Timer::Multiple);
}

double Window1::bookTextSize(double designSize) const
{
    // A wider span sets its longer cells smaller, in the same column.
    if (m_appearance.span > reading::DesignSpan)
        designSize = std::floor(designSize * reading::DesignSpan / m_appearance.span);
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
