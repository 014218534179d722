/*
 * Maps the reader's appearance choices to colours, names, font families and text sizes. Each page
 * has fixed page, text and highlight colours, and cellColors() blends the unread text colour from
 * them by the dim level. The name functions convert in both directions, and unknown names fall
 * back to the defaults.
 */
#include "reading/appearance.h"

#include <algorithm>
#include <cmath>

namespace reading {

namespace {

struct PageColors
{
    Rgb page;
    Rgb text;
    Rgb highlight;
};

// Light is the fallback after the switch, so any Page value not listed gets the light colours too.
PageColors colorsOf(Page page)
{
    switch (page) {
    case Page::Sepia:
        return {{244, 236, 216}, {60, 44, 28}, {255, 236, 170}};
    case Page::Dark:
        return {{30, 30, 34}, {236, 236, 232}, {76, 70, 30}};
    case Page::Light:
        break;
    }
    return {{255, 255, 255}, {0, 0, 0}, {250, 255, 211}};
}

// Integer blend: dim 0 gives `from` and dim 255 gives `to`. The division truncates, so from 0 to
// 255 at dim 128 gives 255 × 128 / 255 = 128.
int toward(int from, int to, int dim)
{
    return from + (to - from) * dim / 255;
}

// WCAG relative luminance: each sRGB channel is linearised, then the three are weighted and
// summed.
double luminance(Rgb color)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red) + 0.7152 * channel(color.green) +
           0.0722 * channel(color.blue);
}

} // namespace

CellColors cellColors(Page page, int dim)
{
    dim = std::clamp(dim, 0, 255);
    const PageColors colors = colorsOf(page);
    CellColors cell;
    cell.page = colors.page;
    cell.current = colors.text;
    cell.unread = {toward(colors.text.red, colors.page.red, dim),
                   toward(colors.text.green, colors.page.green, dim),
                   toward(colors.text.blue, colors.page.blue, dim)};
    cell.highlight = colors.highlight;
    cell.highlighted = dim < 150;
    return cell;
}

double contrastRatio(Rgb a, Rgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes over the darker, each offset by 0.05, so black on white gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString pageName(Page page)
{
    switch (page) {
    case Page::Sepia:
        return QStringLiteral("sepia");
    case Page::Dark:
        return QStringLiteral("dark");
    case Page::Light:
        break;
    }
    return QStringLiteral("light");
}

Page pageNamed(const QString &name)
{
    // Only the non-default pages are tried and anything else reads as Light, so a new Page must be
    // added to this list to be read back.
    for (const Page page : {Page::Sepia, Page::Dark}) {
        if (name == pageName(page))
            return page;
    }
    return Page::Light;
}

QString faceName(Face face)
{
    switch (face) {
    case Face::Serif:
        return QStringLiteral("serif");
    case Face::OpenDyslexic:
        return QStringLiteral("opendyslexic");
    case Face::Sans:
        break;
    }
    return QStringLiteral("sans");
}

Face faceNamed(const QString &name)
{
    for (const Face face : {Face::Serif, Face::OpenDyslexic}) {
        if (name == faceName(face))
            return face;
    }
    return Face::Sans;
}

int spanFrom(int span)
{
    // An unlisted value such as 20 becomes DesignSpan, 24.
    return std::find(std::begin(Spans), std::end(Spans), span) != std::end(Spans) ? span
                                                                                  : DesignSpan;
}

QStringList faceFamilies(Face face)
{
    switch (face) {
    case Face::Serif:
        return {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
                QStringLiteral("serif")};
    case Face::OpenDyslexic:
        return {QStringLiteral("OpenDyslexic")};
    case Face::Sans:
        break;
    }
    // The reading window's own face.
    return {QStringLiteral("Arial")};
}

double wholeCellTextSize(double designSize, double designWidth, double faceWidth)
{
    // A face no wider than the design's, or a design width that is not positive, keeps the design
    // size. For example, size 16 with design width 100 and face width 120 gives floor(13.33) = 13.
    if (designWidth <= 0 || faceWidth <= designWidth)
        return designSize;
    // Whole pixels down, so that rounding never makes the text wider than measured.
    return std::floor(designSize * designWidth / faceWidth);
}

} // namespace reading
