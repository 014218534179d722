/*
 * Feeds the text a SourceReader reads into a RowStream a piece at a time, first as raw ASCII bytes
 * and, from the first byte that is not ASCII, as decoded UTF-16. Along the way it counts the code
 * units read and keeps a prefix of the text.
 */
#include "sources/sourcerows.h"

namespace sources {

SourceLayout layOutSource(SourceReader &reader, reading::RowStream &rows,
                          const std::function<bool()> &goOn, qsizetype startUnits)
{
    SourceLayout layout;
    const auto keepStart = [&](auto piece) {
        // Takes only what is still missing: with startUnits 10 and 7 kept, a piece of 5 adds 3.
        if (layout.start.size() < startUnits)
            layout.start.append(piece.first(qMin(piece.size(), startUnits - layout.start.size())));
        layout.units += piece.size();
    };
    QByteArray ascii;
    ascii.reserve(2 * SourceReader::DefaultChunkBytes);
    // What the last piece left in `ascii`, already counted.
    qsizetype left = 0;
    // The increment runs after layOut, so `left` is where the next piece's new bytes begin, and
    // each byte is counted once.
    for (; reader.readAsciiPiece(ascii); left = ascii.size()) {
        keepStart(QLatin1StringView(ascii).sliced(left));
        rows.layOut(ascii);
        if (!goOn()) {
            layout.outcome = SourceLayout::Stopped;
            return layout;
        }
    }
    // The bytes before the first that is not ASCII, read with it.
    keepStart(QLatin1StringView(ascii).sliced(left));
    QString text;
    // Only a settled encoding, not the end of file or a failure, moves on to decoding; the ASCII
    // already held starts the text.
    const bool decoded = !reader.asciiSoFar() && !reader.failed();
    if (decoded) {
        text = QString::fromLatin1(ascii);
        text.reserve(2 * SourceReader::DefaultChunkBytes);
        ascii.clear();
        for (left = text.size(); reader.readPiece(text); left = text.size()) {
            keepStart(QStringView(text).sliced(left));
            rows.layOut(text);
            if (!goOn()) {
                layout.outcome = SourceLayout::Stopped;
                return layout;
            }
        }
    }
    if (reader.failed()) {
        layout.outcome = SourceLayout::ReadFailed;
        return layout;
    }
    // Whichever buffer the reading ended in holds what is left for finish().
    layout.rows = decoded ? rows.finish(text) : rows.finish(ascii);
    return layout;
}

} // namespace sources
