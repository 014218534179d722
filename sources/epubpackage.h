#pragma once

#include "reading/bookstructure.h"
#include "sources/bookpieces.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

class QIODevice;

// The text of an EPUB book: its container, its package's reading order, and the documents
// the order names, read as the markup reader reads a page.
namespace sources {

// The text of the EPUB book in `archive`, a seekable device, appended to `text` a document
// at a time in the order of the book's spine, a paragraph, heading, list item or other block
// a line. False on failure, with `reason` saying why in words that follow "Cannot read file
// PATH:" (platform::cannotReadFile()). A document is read once, where the spine first names
// it (by itself or by a place in it). Items the spine marks linear="no", items that are not
// documents (images) and the tables of contents are left out: the NCX, and any document at
// least half of whose text is links to places in the book (the navigation document, a
// contents page, an index), a page's navigation left out (markup.h) counted as such; a spine
// that is empty or names an item the book does not hold is refused, and so is a book whose
// documents in it are encrypted (by DRM, as META-INF/encryption.xml says, or with a ZIP
// password) or hold no text.
//
// `chapters`, when given, is appended the book's chapters, each its title and the code unit of
// the whole text (counted from the book's first, those handed to the pieces included) where
// its text begins, in reading order; a document's before any of its text is handed on. They
// are the entries of the table of contents (the navigation document's <nav epub:type="toc">,
// else its first <nav>; or the NCX's) that point to a document read: to
// its start, or to the element of the id after '#' (or <a name>), found as the text is put
// together; an id the document does not hold gives none. Of the two tables, the first of which
// at least half the entries name a file of the book is taken (epub::chooseListing()), an
// address that names no file finding a document read by its file's name; a book without such
// a table, or whose table points to no document read, has the chapters its documents' h1, h2
// and h3 headings begin.
//
// `direction`, when given, is set to the way the book reads: as the dir of its documents'
// <html> and <body> says (most of their text's, when they differ), else its package's
// dc:language, else its documents' lang, else most of its lines (reading::directionOfText()).
bool readEpub(QIODevice &archive, QString &text, QString *reason = nullptr,
              const EbookLimits &limits = {}, const TextPieces &pieces = {},
              QList<reading::ChapterMark> *chapters = nullptr,
              reading::TextDirection *direction = nullptr);

// readEpub() for an archive held in memory, such as one read from a pipe.
bool readEpub(const QByteArray &archive, QString &text, QString *reason = nullptr,
              const EbookLimits &limits = {}, const TextPieces &pieces = {},
              QList<reading::ChapterMark> *chapters = nullptr,
              reading::TextDirection *direction = nullptr);

// readEpub() for a reader that takes text of one byte a character too, as a plain-text book
// of ASCII is laid out: as long as the book's text is all Latin-1 it is appended to `latin1`
// and handed to `latin1Pieces`; from the first document whose text Latin-1 cannot hold, what
// is left in `latin1` is moved, widened, to the end of `text`, and the rest of the book goes
// there and to `pieces`.
// The chapters' offsets count the units of the whole text alike, whichever form it was in.
bool readEpub(QIODevice &archive, QByteArray &latin1, QString &text, QString *reason,
              const EbookLimits &limits, const Latin1Pieces &latin1Pieces, const TextPieces &pieces,
              QList<reading::ChapterMark> *chapters = nullptr,
              reading::TextDirection *direction = nullptr);
bool readEpub(const QByteArray &archive, QByteArray &latin1, QString &text, QString *reason,
              const EbookLimits &limits, const Latin1Pieces &latin1Pieces, const TextPieces &pieces,
              QList<reading::ChapterMark> *chapters = nullptr,
              reading::TextDirection *direction = nullptr);

} // namespace sources

namespace sources::epub {

// A name inside the archive made of a folder and a path relative to it, "." and ".." worked
// out; with `decode`, the path is an address: without fragment or query, percent-decoded.
// Nothing for an address outside the archive.
std::optional<QString> resolveInArchive(const QString &folder, QStringView href, bool decode);

} // namespace sources::epub
