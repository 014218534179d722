#pragma once

#include <QString>
#include <QStringList>

// How the reading view looks, as the reader may choose it: its page, the face of its text.
// The defaults are the reading window's own look.
namespace reading {

enum class Page { Light, Sepia, Dark };
enum class Face { Sans, Serif, OpenDyslexic };

// The positions of a cell's words, its eye span: the window's own 24, or 16, 32 or 40.
inline constexpr int DesignSpan = 24;
inline constexpr int Spans[] = {16, 24, 32, 40};

struct Appearance
{
    Page page = Page::Light;
    Face face = Face::Sans;
    int span = DesignSpan;
    friend bool operator==(const Appearance &, const Appearance &) = default;
};

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// The colours of the view's cells on `page` at dim level `dim` (0 to 255): unread text goes
// from the text's colour toward the page's as the level rises; the current cell has the text's
// colour, on a highlight behind it below level 150. On the light page these are the reading
// window's own: black, grey (dim, dim, dim) on white, and a pale yellow highlight.
struct CellColors
{
    Rgb page;
    Rgb current;
    Rgb unread;
    Rgb highlight;
    bool highlighted = false; // whether the current cell's background is the highlight
};
CellColors cellColors(Page page, int dim);

// The contrast of two colours as WCAG measures it, from 1 to 21.
double contrastRatio(Rgb a, Rgb b);

// The names the practice settings keep them by; unknown names read as the defaults.
QString pageName(Page page);
Page pageNamed(const QString &name);
QString faceName(Face face);
Face faceNamed(const QString &name);

// A span as the settings may hold it: one of Spans, or the design's.
int spanFrom(int span);
// The cell length (reading/rowbuilder.h) of a span: its positions and the final space.
inline int cellLengthOf(int span)
{
    return spanFrom(span) + 1;
}

// The font families that stand for `face`, best first.
QStringList faceFamilies(Face face);

// The text size that keeps a cell whole in `face`: the reading window's size, made smaller in
// the ratio of the widest text's width in the design's face to its width in `face`, never larger.
double wholeCellTextSize(double designSize, double designWidth, double faceWidth);

} // namespace reading
