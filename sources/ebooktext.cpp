/*
 * Opens a book file by its suffix. A PDF goes to the PDF reader, and an EPUB or HTML book goes to
 * readEbook(). Any other file goes to readSourceText(). readEbook() rejects folders and opens the
 * file. It loads the whole file for markup or for a piped EPUB, and otherwise lets readEpub() seek
 * in the open file. Every failure passes through one lambda that writes the reason.
 */
#include "sources/ebooktext.h"

#include "platform/messages.h"
#include "sources/booktypes.h"
#include "sources/epubpackage.h"
#include "sources/markup.h"
#include "sources/pdftext.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace sources {

bool isEbookFile(const QString &path)
{
    return ebookSuffixes().contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

std::optional<SourceText> readEbook(const QString &path, QString *error, const EbookLimits &limits)
{
    // Every failure sets `error`, when one is given, to a message naming the path, and returns no
    // text.
    const auto fail = [&](const QString &reason) -> std::optional<SourceText> {
        if (error)
            *error = platform::cannotReadFile(path, reason);
        return std::nullopt;
    };
    if (QFileInfo(path).isDir())
        return fail(platform::itIsAFolder());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());

    QString reason;
    // Only the .epub suffix is tested here, so any other name given to readEbook() is read as
    // markup.
    const bool epub = path.endsWith(u".epub", Qt::CaseInsensitive);
    // An archive is read from its end first: one on a pipe is taken into memory, as is a
    // page. Neither may take more than a book's worth of it.
    QByteArray bytes;
    if (!epub || file.isSequential()) {
        std::optional<QByteArray> whole = readWholeBook(file, &reason);
        if (!whole)
            return fail(reason);
        bytes = std::move(*whole);
    }
    SourceText source;
    // A block of markup is a line of its text.
    source.breaks = reading::ParagraphBreak::LineBreak;
    if (!epub) {
        std::optional<QString> text =
            htmlText(bytes, &reason, limits, &source.chapters, &source.direction);
        if (!text)
            return fail(reason);
        source.text = std::move(*text);
        return source;
    }
    // A file that can seek is handed to readEpub() still open, so the archive is read in place.
    // Only a pipe's bytes were loaded above.
    const bool read =
        file.isSequential()
            ? readEpub(bytes, source.text, &reason, limits, {}, &source.chapters, &source.direction)
            : readEpub(file, source.text, &reason, limits, {}, &source.chapters, &source.direction);
    if (!read)
        return fail(reason);
    return source;
}

std::optional<SourceText> readBookSource(const QString &path, QString *error,
                                         const std::function<void()> &working)
{
    // PDF is tested first. `working` is passed only to readSourceText(), the reader of last
    // resort.
    if (isPdfFile(path))
        return readPdfBook(path, error);
    if (isEbookFile(path))
        return readEbook(path, error);
    return readSourceText(path, error, working);
}

} // namespace sources
