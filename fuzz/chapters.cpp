// The chapters and paragraph ends of a text: the same whether the text is laid out whole or
// streamed in pieces, with the same rows, in the book's rows and in order; what the chapters
// file keeps of them reads back the same; the book laid out in a narrower span and back is its
// rows again, byte for byte; and the file's reader takes any bytes.
#include "fuzzcheck.h"

#include "reading/relayout.h"
#include "reading/rowbuilder.h"
#include "reading/storesink.h"
#include "reading/structuretracker.h"
#include "storage/bookstructurefile.h"

namespace {

class Rows final : public reading::RowSink
{
public:
    void appendRow(QStringView cell) override
    {
        ++count;
        cells += cell;
        cells += u'|';
    }
    void setColumn1(qint32, QStringView cell) override
    {
        cells += cell;
        cells += u'|';
    }
    qint32 count = 0;
    QString cells;
};

void checkInBook(const reading::BookStructure &structure, qint32 rows)
{
    for (qsizetype i = 0; i < structure.chapters.size(); ++i) {
        FUZZ_CHECK(structure.chapters[i].row >= 0 && structure.chapters[i].row < rows);
        FUZZ_CHECK(i == 0 || structure.chapters[i - 1].row <= structure.chapters[i].row);
    }
    for (qsizetype i = 0; i < structure.pauses.size(); ++i) {
        FUZZ_CHECK(structure.pauses[i] >= 0 && structure.pauses[i] < 2 * qint64(rows));
        FUZZ_CHECK(i == 0 || structure.pauses[i - 1] < structure.pauses[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    // The file's reader, on anything.
    if (const std::optional<reading::BookStructure> read = storage::parseBookStructure(bytes, 50))
        checkInBook(*read, 50);

    const QString text = fuzz::decodeSource(bytes);
    for (const bool markup : {false, true}) {
        const auto breaks =
            markup ? reading::ParagraphBreak::LineBreak : reading::ParagraphBreak::BlankLine;
        // Chapters a source might name: one at every 37th unit.
        QList<reading::ChapterMark> marks;
        if (markup) {
            for (qint64 at = 0; at < text.size(); at += 37)
                marks.append({at, QStringLiteral("Chapter %1").arg(at)});
        }
        reading::StructureTracker whole(breaks, !markup);
        whole.addChapters(marks);
        reading::StoreSink store;
        reading::buildRows(text, store, {}, &whole);
        const reading::BookStructure structure = whole.take();
        const qint32 rowCount = store.rows.rowCount();
        checkInBook(structure, rowCount);

        // 24 -> 16 -> 24 positions: the design's rows again.
        const reading::Relaid narrow =
            reading::relayOut(store.rows, structure, {}, reading::CellLengths[0]);
        checkInBook(narrow.structure, narrow.rows.rowCount());
        const reading::Relaid back = reading::relayOut(narrow.rows, narrow.structure, {},
                                                       reading::CellLength, {}, &narrow.places);
        FUZZ_CHECK(back.rows.rowCount() == rowCount);
        QByteArray scratch;
        QByteArray again;
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < 2; ++c)
                FUZZ_CHECK(back.rows.cellUtf8(r, c, scratch) == store.rows.cellUtf8(r, c, again));
        }
        FUZZ_CHECK(back.structure.splits == structure.splits);
        if (markup)
            FUZZ_CHECK(back.structure.chapters == structure.chapters);

        Rows wholeRows;
        {
            reading::StructureTracker again(breaks, !markup);
            again.addChapters(marks);
            reading::buildRows(text, wholeRows, {}, &again);
        }
        reading::StructureTracker streamed(breaks, !markup);
        streamed.addChapters(marks);
        Rows streamedRows;
        reading::RowStream stream(streamedRows, &streamed);
        QString buffer;
        for (qsizetype at = 0; at < text.size(); at += 7) {
            buffer += QStringView(text).mid(at, 7);
            stream.layOut(buffer);
        }
        stream.finish(buffer);
        FUZZ_CHECK(streamed.take() == structure);
        FUZZ_CHECK(streamedRows.cells == wholeRows.cells);

        const std::optional<reading::BookStructure> kept =
            storage::parseBookStructure(storage::formatBookStructure(structure), rowCount);
        FUZZ_CHECK(kept.has_value());
        // A title is kept on one line.
        reading::BookStructure oneLine = structure;
        for (reading::Chapter &chapter : oneLine.chapters)
            chapter.title.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        FUZZ_CHECK(*kept == oneLine);
    }
    return 0;
}
