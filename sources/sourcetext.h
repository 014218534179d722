#pragma once

#include "reading/bookstructure.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <functional>
#include <memory>
#include <optional>

namespace sources {

// The most text a book file may hold: some hundred times the longest book ever printed. A file
// beyond it, such as a sparse one or a device that never ends, is refused rather than read
// until memory runs out.
inline constexpr qint64 MaxBookBytes = qint64(1) << 30; // tooLargeForABook() names it

// Why a file beyond MaxBookBytes is refused, in words that follow "Cannot read file PATH:".
QString tooLargeForABook();

// UTF-16 or UTF-32 when `start`, a file's first bytes, is their byte-order mark: text that
// Windows editors save as "Unicode", nothing like UTF-8 or Windows-1252.
std::optional<QStringConverter::Encoding> wideEncoding(QByteArrayView start);

// The rest of `device`, read whole as long as it holds no more than MaxBookBytes: a file said to
// be larger is refused before anything is read, a pipe or a device once it has given more.
// Nothing, with `reason` set to the words that follow "Cannot read file PATH:", when it cannot
// be read or is too large.
std::optional<QByteArray> readWholeBook(QIODevice &device, QString *reason);

struct SourceText
{
    QString text;
    // The file was not valid UTF-8 and was read as Windows-1252 instead.
    bool windows1252 = false;
    // The chapters its markup names (sources/ebooktext.h), in reading order; none for a
    // plain text, whose chapters are found by its lines as it is laid out.
    QList<reading::ChapterMark> chapters;
    // How its text ends a paragraph: the text of markup puts each block on a line of its own.
    reading::ParagraphBreak breaks = reading::ParagraphBreak::BlankLine;
    // Which way it reads, where the source tells (an EPUB's or a page's language and dir);
    // Unknown for the others, whose text or rows are to tell.
    reading::TextDirection direction = reading::TextDirection::Unknown;
};

// Reads a book source whole: UTF-16 or UTF-32 when it starts with their byte-order mark,
// otherwise UTF-8 with any leading byte-order mark dropped, or Windows-1252 when the bytes are
// not valid UTF-8. On failure (a file larger than MaxBookBytes among them) returns nothing and
// sets `error` to one sentence naming the file and the reason. `working`, when given, is
// called every so often while a big file is read, for a progress window to stay drawn.
std::optional<SourceText> readSourceText(const QString &path, QString *error = nullptr,
                                         const std::function<void()> &working = {});

// Reads a book source a piece at a time, in memory that does not grow with the file, into
// the very text readSourceText() gives. A UTF-16 or UTF-32 byte-order mark settles the encoding
// at once; otherwise which of the two encodings the file is in is settled
// at its first byte that is not ASCII, up to which both read alike: the rest of the file is
// read once to see whether it is UTF-8, then decoded in the encoding found. A pipe cannot be
// read twice, so its rest from that byte on is kept in memory.
class SourceReader
{
public:
    static constexpr qsizetype DefaultChunkBytes = 64 * 1024;

    explicit SourceReader(const QString &path, qsizetype chunkBytes = DefaultChunkBytes);
    ~SourceReader();
    SourceReader(const SourceReader &) = delete;
    SourceReader &operator=(const SourceReader &) = delete;

    // False with errorString() set when the file cannot be opened.
    bool open();
    QString path() const { return m_path; }
    // Appends the next piece of text to `text`; false at the end of the file and on failure.
    bool readPiece(QString &text);
    // While all the file held so far was ASCII, appends the next piece of its bytes, ASCII, to
    // `ascii`: text that needs no decoding. At the first byte that is not ASCII it appends the
    // bytes before it and settles the encoding; asciiSoFar() is then false and readPiece()
    // goes on from that byte. False at the end of the file, on failure and once settled.
    bool readAsciiPiece(QByteArray &ascii);
    bool asciiSoFar() const { return !m_settled; }
    bool failed() const { return !m_error.isEmpty(); }
    // One sentence naming the file and the reason.
    QString errorString() const { return m_error; }
    // The file is not valid UTF-8 and is read as Windows-1252, from its first byte.
    bool windows1252() const { return m_windows1252; }

private:
    bool fail(const QString &reason);
    bool settleEncoding(qint64 firstNonAscii, QByteArrayView restOfChunk);

    QString m_path;
    QFile m_file;
    QByteArray m_kept; // a pipe's bytes from its first that is not ASCII on
    std::unique_ptr<QBuffer> m_keptDevice;
    QIODevice *m_device = nullptr;
    QStringDecoder m_decoder;
    QByteArray m_chunk;
    qint64 m_position = 0; // bytes read while the encoding is unsettled
    bool m_settled = false;
    bool m_windows1252 = false;
    QString m_error;
};

} // namespace sources
