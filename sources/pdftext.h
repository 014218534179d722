#pragma once

#include "sources/sourcetext.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// PDF books: their words as the PDF reader module gives them, and the book's text made of them.
namespace sources {

// A word of a page, in reading order.
struct PdfWord
{
    QString text;
    QRectF box; // in points, from the page's top left
    bool spaceAfter = false;
    bool lineEnd = false; // the last word of its line
};

struct PdfPage
{
    QSizeF size;
    QList<PdfWord> words;
};

// How the module's reading of a file ended.
enum class PdfRead { Read, NotPdf, Locked, TooLarge };

// The module's one entry point, by this name: reads the pages of the PDF at `path` into `pages`,
// giving up once their words take more than `mostBytes` of memory. Only the types above cross
// between the module and the program.
using ReadPdfPages = PdfRead(const QString &path, QList<PdfPage> &pages, qint64 mostBytes);
inline constexpr char ReadPdfPagesName[] = "quickleafReadPdfPages";

bool isPdfFile(const QString &path);

// The text of a book from its pages: lines in reading order, a blank line between paragraphs.
// Left out: a page's running header and footer and its number (a line at the same place on
// most pages, its digits aside). A word hyphenated across a line end is joined, unless the book
// writes it with its hyphen within a line and never without (then it keeps the hyphen), or the
// next line starts with no small letter. Ligatures become their letters.
QString pdfBookText(const QList<PdfPage> &pages);

// Reads the PDF at `path` through the reader module, found in `moduleFolders`, beside the
// program unless told. On failure nothing, and `error` one sentence naming the file and the
// reason: a password, no text (pages scanned as pictures), not a PDF, too large for a book.
std::optional<SourceText> readPdfBook(const QString &path, QString *error = nullptr,
                                      const QStringList &moduleFolders = {});

} // namespace sources
