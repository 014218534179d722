#pragma once

#include <QString>

class QPrinter;

namespace help {

// Prints `text` as the help is printed: blocks of Courier 10-point bold, 492 points wide and
// at most 672 high, at (36, 36) of each page; each page's footer "page N" at (40, 720) and
// `stamp` at (100, 720) in Arial 10 points. An empty text prints one page with the footer.
// Points are counted from the top left of the printable page. Every line end (CR, LF, CRLF,
// a text area's paragraph or line separator) starts a paragraph, and an empty paragraph
// takes a line; lines break at spaces, a word too long for a line anywhere.
// Returns the number of pages.
int printHelpText(QPrinter &printer, const QString &text, const QString &stamp);

} // namespace help
