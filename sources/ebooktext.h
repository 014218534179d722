#pragma once

#include "sources/sourcetext.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class QIODevice;

// The text of EPUB and HTML books, in reading order, without markup: a paragraph, heading,
// list item or other block a line, the white space inside it collapsed to single spaces.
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

// True for the names the e-book reader takes: .epub, .html, .htm in any letter case.
bool isEbookFile(const QString &path);

// Any source the program opens: an EPUB or HTML book's text, otherwise readSourceText().
// On failure nothing, and `error` one sentence naming the file and the reason.
std::optional<SourceText> readBookSource(const QString &path, QString *error = nullptr);

// readBookSource() for an EPUB or HTML book (by its name), within `limits`.
std::optional<SourceText> readEbook(const QString &path, QString *error,
                                    const EbookLimits &limits = {});

// Called after each document of a book is read, with the text so far. The receiver may take
// text from its front; what stays is kept and the next document's text appended to it.
using TextPieces = std::function<void(QString &text)>;

// The text of the EPUB book in `archive`, a seekable device, appended to `text` a document
// at a time in the order of the book's spine. False on failure, with `reason` saying why in
// words that follow "Cannot read file PATH:" (platform::cannotReadFile()). Items the spine
// marks linear="no" and items that are not documents (images) are left out; a spine that is
// empty, names an item twice or names one the book does not hold is refused, and so is a book
// whose documents in it are encrypted (by DRM, as META-INF/encryption.xml says, or with a ZIP
// password) or hold no text.
bool readEpub(QIODevice &archive, QString &text, QString *reason = nullptr,
              const EbookLimits &limits = {}, const TextPieces &pieces = {});

// readEpub() for an archive held in memory, such as one read from a pipe.
bool readEpub(const QByteArray &archive, QString &text, QString *reason = nullptr,
              const EbookLimits &limits = {}, const TextPieces &pieces = {});

// As TextPieces, for text of one byte a character (Latin-1).
using Latin1Pieces = std::function<void(QByteArray &latin1)>;

// readEpub() for a reader that takes text of one byte a character too, as a plain-text book
// of ASCII is laid out: as long as the book's text is all Latin-1 it is appended to `latin1`
// and handed to `latin1Pieces`; from the first document whose text Latin-1 cannot hold, what
// is left in `latin1` is moved, widened, to the end of `text`, and the rest of the book goes
// there and to `pieces`.
bool readEpub(QIODevice &archive, QByteArray &latin1, QString &text, QString *reason,
              const EbookLimits &limits, const Latin1Pieces &latin1Pieces,
              const TextPieces &pieces);
bool readEpub(const QByteArray &archive, QByteArray &latin1, QString &text, QString *reason,
              const EbookLimits &limits, const Latin1Pieces &latin1Pieces,
              const TextPieces &pieces);

// The text of an HTML or XHTML document from its bytes: UTF-8 unless a byte-order mark, an
// XML declaration or a meta charset says otherwise, Windows-1252 when undeclared and not
// valid UTF-8. Tag soup is read as a browser would show it, near enough. Nothing, with
// `reason` set, when its elements other than inline ones nest more than limits.maxDepth deep.
std::optional<QString> htmlText(QByteArrayView bytes, QString *reason = nullptr,
                                const EbookLimits &limits = {});

// How the reader takes an element, by its local name in any letter case.
enum class HtmlElement {
    Inline,       // its text runs on with what is around it
    Block,        // begins and ends a line
    LineBreak,    // <br>: ends a line
    WordBreak,    // a table cell: apart from its neighbours by a space
    Preformatted, // <pre>: a block whose line breaks are kept
    Hidden,       // script, style, head, title, template: nothing inside is read
};
HtmlElement htmlElementKind(QStringView name);

// The character a named HTML entity stands for (the 253 of HTML 4 and &apos;), or 0.
char16_t htmlEntity(QStringView name);

} // namespace sources
