#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

class QIODevice;

// What a book calls itself, for lists of books: read from as little of it as tells.
namespace sources {

// How much of a text's start holds its Gutenberg header, the title among it.
inline constexpr qsizetype GutenbergHeaderChars = 32 * 1024;

// The title in a Project Gutenberg text's header: the line beginning "Title:", with the
// indented lines that go on from it, before the "*** START OF" line and within the first
// GutenbergHeaderChars of `text`.
std::optional<QString> gutenbergTitle(QStringView text);

// The text of an HTML page's <title> element, its character references decoded and its white
// space collapsed, from the page's first bytes.
std::optional<QString> htmlTitle(QByteArrayView bytes);

// The first dc:title of an EPUB book's package, its container read for where the package is.
std::optional<QString> epubTitle(QIODevice &archive);

// The title of the book at `path`: an EPUB's or HTML page's own, read from the file; for any
// other source a Gutenberg "Title:" line of `text`, its text as read; else the file's name.
QString bookTitle(const QString &path, QStringView text);

} // namespace sources
