#pragma once

#include "platform/memory.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <functional>

// What the readers of books share: the limits a hostile book is held to, the text they hand
// on as they go, the kinds of element the markup reader knows, and the room they make.
namespace sources {

// What a hostile book may cost at most before it is refused.
struct EbookLimits
{
    // Bytes unpacked from an EPUB's archive, all its files together, counted as they are
    // unpacked: the sizes an archive declares may lie.
    qint64 maxUnpackedBytes = 500'000'000;
    // Elements open at once in a document, other than inline ones: tag soup leaves those
    // open by the hundred, and past this many the reader takes no more of them.
    int maxDepth = 256;
};

// Called after each document of a book is read, with the text so far. The receiver may take
// text from its front; what stays is kept and the next document's text appended to it.
using TextPieces = std::function<void(QString &text)>;

// As TextPieces, for text of one byte a character (Latin-1).
using Latin1Pieces = std::function<void(QByteArray &latin1)>;

// How the reader takes an element, by its local name in any letter case.
enum class HtmlElement {
    Inline,       // its text runs on with what is around it
    Block,        // begins and ends a line
    LineBreak,    // <br>: ends a line
    WordBreak,    // a table cell: apart from its neighbours by a space
    Preformatted, // <pre>: a block whose line breaks are kept
    Hidden,       // script, style, head, title, template: nothing inside is read
};

// Makes room in `buffer` for `more` units, and one. Room kept from another document is let go
// rather than copied, and taken with some to spare, for the documents to come are much alike;
// a text of many documents grows by half again, so as not to be moved for each.
template <typename Buffer> void makeRoom(Buffer &buffer, qsizetype more)
{
    const qsizetype needed = buffer.size() + more + 1;
    if (buffer.capacity() >= needed)
        return;
    if (buffer.isEmpty())
        buffer = Buffer();
    buffer.reserve(std::max(needed + needed / 8, buffer.capacity() + buffer.capacity() / 2));
    // A book's first documents come into memory the system has never handed out, which on
    // some machines costs more to take a page at a time than to fill.
    const qsizetype unit = sizeof(*buffer.constData());
    const qsizetype room = buffer.data_ptr().freeSpaceAtEnd() * unit;
    if (room >= 256 * 1024)
        platform::prepareToFill(buffer.data() + buffer.size(), room);
}

} // namespace sources
