#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// The kinds of file the program opens as a book source.
namespace sources {

// Without the dot: "txt" first, then the e-book kinds.
QStringList textSuffixes();
QStringList ebookSuffixes();
// Every suffix a book is known by: the text ones, the e-book ones, then "pdf".
QStringList bookSuffixes();

// The MIME types of the books the program reads, as the desktop entry offers them:
// text/plain first (and every type derived from it), then EPUB, HTML, XHTML and PDF.
QStringList bookMimeTypes();

// Whether the program reads the file at `path` as a book: a name ending in one of
// bookSuffixes(), in any letter case, or else content that is text, a type that derives
// from text/plain (README.md, a licence named GPL-3). A folder, a pipe or a device is none,
// and is never opened to find out.
bool isReadableBook(const QString &path);

// The book among what was dropped on the window: the first local file isReadableBook()
// takes; empty when there is none.
QString droppedBookPath(const QList<QUrl> &urls);

} // namespace sources
