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

// The book among what was dropped on the window: the first local file whose name ends in
// one of those suffixes, any letter case; empty when there is none.
QString droppedBookPath(const QList<QUrl> &urls);

} // namespace sources
