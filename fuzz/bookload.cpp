// A book file read from disk, a piece at a time, gives the rows its bytes give in memory,
// after the rows already there. Apart from the in-memory reader because a read takes a
// buffer of a mebibyte, which the sanitizers make slow.
#include "fuzzcheck.h"

#include "reading/rowstore.h"
#include "storage/bookfile.h"

namespace {

bool sameRows(const reading::RowStore &a, const reading::RowStore &b)
{
    if (a.rowCount() != b.rowCount())
        return false;
    for (int r = 0; r < a.rowCount(); ++r) {
        if (a.cell(r, 0) != b.cell(r, 0) || a.cell(r, 1) != b.cell(r, 1))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    reading::RowStore parsed;
    parsed.appendRow(u"kept");
    storage::parseRowLines(bytes, parsed);

    const QString path = fuzz::scratchPath(QStringLiteral("book.plist"));
    fuzz::writeFile(path, bytes);
    reading::RowStore loaded;
    loaded.appendRow(u"kept");
    QString error;
    FUZZ_CHECK(storage::loadRowLines(path, loaded, &error) == storage::LoadOutcome::Loaded);
    FUZZ_CHECK(error.isEmpty());
    FUZZ_CHECK(sameRows(loaded, parsed));
    return 0;
}
