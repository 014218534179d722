#pragma once

#include <QString>
#include <QStringView>

// Project Gutenberg's books come between a header and a footer of licence and credits that
// nobody means to speed-read.
namespace sources {

struct SourceText;

// What lies in `text` between the line that begins "*** START OF THE PROJECT GUTENBERG EBOOK"
// and the next that begins "*** END OF THE PROJECT GUTENBERG EBOOK" (or "THIS" for "THE", in
// any letter case, spaces allowed before and among the words), the two lines left out. A text
// without both, in that order, is given whole. A marker counts only at the beginning of a line.
QStringView gutenbergBody(QStringView text);

// Cuts `text` down to gutenbergBody(text).
void skipGutenberg(QString &text);
// The same for a source's text, its chapters moved along with it (those cut off go).
void skipGutenberg(SourceText &source);

} // namespace sources
