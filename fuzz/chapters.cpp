// The chapters and paragraph ends of a text: the same whether the text is laid out whole or
// streamed in pieces, in the book's rows and in order; what the chapters file keeps of them
// reads back the same; and the file's reader takes any bytes.
#include "fuzzcheck.h"

#include "reading/rowbuilder.h"
#include "reading/structuretracker.h"
#include "storage/bookstructurefile.h"

namespace {

class Rows final : public reading::RowSink
{
public:
    void appendRow(QStringView) override { ++count; }
    void setColumn1(qint32, QStringView) override {}
    qint32 count = 0;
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
        Rows rows;
        reading::buildRows(text, rows, {}, &whole);
        const reading::BookStructure structure = whole.take();
        checkInBook(structure, rows.count);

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

        const std::optional<reading::BookStructure> kept =
            storage::parseBookStructure(storage::formatBookStructure(structure), rows.count);
        FUZZ_CHECK(kept.has_value());
        // A title is kept on one line.
        reading::BookStructure oneLine = structure;
        for (reading::Chapter &chapter : oneLine.chapters)
            chapter.title.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        FUZZ_CHECK(*kept == oneLine);
    }
    return 0;
}
