#include "windows/helpprint.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace help {

namespace {

// A page area of 540 by 720 points: the text takes 48 points less each way, and the footer
// sits on the area's bottom edge.
constexpr qreal textLeft = 36;
constexpr qreal textTop = 36;
constexpr qreal textWidth = 492;
constexpr qreal blockHeight = 672;
constexpr qreal footerBaseline = 720;
constexpr qreal pageNumberLeft = 40;
constexpr qreal stampLeft = 100;

QFont bodyFont()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(10);
    font.setBold(true);
    return font;
}

QFont footerFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    font.setBold(false);
    return font;
}

// The help text's own line ends are carriage returns; a text area's are paragraph and line
// separators. Each one ends a paragraph, and every paragraph, an empty one too, takes a line.
QStringList paragraphsOf(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral(u"\r\n|[\r\n\u2028\u2029]"));
    return text.split(lineEnd);
}

} // namespace

int printHelpText(QPrinter &printer, const QString &text, const QString &stamp)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;

    // Positions are given in points and the painter is left at the printer's resolution:
    // a 10-point font scaled up from a painter in points would be laid out with the
    // metrics of a 10-pixel font, which the font engine rounds to whole pixels.
    const qreal dots = printer.resolution() / 72.0;
    const auto at = [dots](qreal x, qreal y) { return QPointF(x * dots, y * dots); };

    // Lines break at spaces, a word wider than the line anywhere; no-break spaces hold.
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    std::vector<std::unique_ptr<QTextLayout>> layouts;
    for (const QString &paragraph : paragraphsOf(text)) {
        auto layout = std::make_unique<QTextLayout>(paragraph, bodyFont(), &printer);
        layout->setTextOption(wrapping);
        layout->beginLayout();
        qreal y = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(textWidth * dots);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        layouts.push_back(std::move(layout));
    }

    int page = 1;
    const auto drawFooter = [&] {
        painter.setFont(footerFont());
        painter.drawText(at(pageNumberLeft, footerBaseline),
                         QCoreApplication::translate("HelpPrint", "page %1").arg(page));
        painter.drawText(at(stampLeft, footerBaseline), stamp);
    };

    painter.setPen(Qt::black);
    qreal y = 0; // from the top of the current page's block, in points
    for (const auto &layout : layouts) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal height = line.height() / dots;
            // A page takes whole lines only, and at least one whatever its height.
            if (y > 0 && y + height > blockHeight) {
                drawFooter();
                printer.newPage();
                ++page;
                y = 0;
            }
            line.draw(&painter, at(textLeft, textTop + y) - line.position());
            y += height;
        }
    }
    drawFooter();
    return page;
}

} // namespace help
