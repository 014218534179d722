#pragma once

#include "reading/bookstructure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The chapters and paragraph ends of the books the reader keeps (the current book, those on
// the eBookshelf), each in a file of its own in the folder "chapters" beside practice.ini,
// named for the book file's content (storage/bookidentity.h): a book copied, moved or renamed
// keeps them.
namespace storage {

QString bookStructureFolder();

// The file's text: a first line naming the format, then a line "chapter<TAB>row<TAB>title" for
// each chapter, then "pauses<TAB>" and the cells, each as its distance from the one before. Then,
// when there is anything to say, "chaptercells<TAB>" and each chapter's column, followed by "b"
// for one that begins a cell of its own; and "splits<TAB>" and the cells ending in a piece of a
// split word, each as its distance from the one before, "-" after it for a hyphen the split
// added and "xN" for N alike in a row. A line of a kind not known is passed over, so that files
// written before these lines, and after more, read as far as they can.
// Last, "direction<TAB>rtl" or "ltr" when the book's direction is known.
QByteArray formatBookStructure(const reading::BookStructure &structure);
// The structure a file's text holds for a book of `rows` rows: chapters and cells beyond them
// are left out. Nothing when the text is not of this format.
std::optional<reading::BookStructure> parseBookStructure(QByteArrayView text, qint32 rows);

// Keeps the structure of the book file `bookFile`, as it now stands; a structure with nothing
// in it removes what was kept. Only the most recent files are kept. False, with `error` one
// sentence naming the file and the reason, when it cannot be written.
bool saveBookStructure(const QString &bookFile, const reading::BookStructure &structure,
                       QString *error = nullptr);
// The structure kept for the book file `bookFile` of `rows` rows; an empty one when none is.
reading::BookStructure loadBookStructure(const QString &bookFile, qint32 rows);

} // namespace storage
