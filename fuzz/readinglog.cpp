// The reading log's reader on any bytes: a line it takes is a sound record, its figures within
// what a stretch holds, that writes out as a line the reader takes and reads back as itself;
// the whole file reads without a fault, and what it held adds up without overflow.
#include "fuzzcheck.h"

#include "storage/readinglog.h"
#include "windowlogic/readinglogtotals.h"

#include <cmath>

namespace {

// A stretch is sound when its start is a valid time and each figure lies in the closed range
// between its storage limits; the lambda takes its arguments as auto, so whole numbers, doubles
// and qint64 values are each compared in their own type.
bool sound(const storage::Stretch &s)
{
    using namespace storage;
    const auto within = [](auto value, auto least, auto most) {
        return value >= least && value <= most;
    };
    return s.start.isValid() && within(s.durationMs, 0, LongestStretchMs) &&
           within(s.lineStart, -FarthestLine, FarthestLine) &&
           within(s.lineEnd, -FarthestLine, FarthestLine) && within(s.cells, 0, MostCells) &&
           within(s.words, 0.0, MostWords) && within(s.paceSet, 0.0, FastestPace) &&
           within(s.paceAchieved, 0.0, FastestPace) && s.book.size() <= LongestTitle &&
           s.bookId.size() <= LongestBookId && within(s.rows, qint64(0), FarthestLine);
}

// A stretch passes only if its written line is exactly one line ending in its single '\n', no
// longer than LongestLine, and, with that '\n' chopped off, parses back to a stretch equal to the
// one written.
void checkRoundTrip(const storage::Stretch &stretch)
{
    FUZZ_CHECK(sound(stretch));
    const QByteArray line = storage::stretchLine(stretch);
    FUZZ_CHECK(line.endsWith('\n') && line.count('\n') == 1 && line.size() <= storage::LongestLine);
    const std::optional<storage::Stretch> again = storage::parseStretchLine(line.chopped(1));
    FUZZ_CHECK(again && *again == stretch);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    // The whole input is tried as a single line only when it holds no '\n', as a line taken out of
    // the file would.
    if (!bytes.contains('\n')) {
        if (const std::optional<storage::Stretch> stretch = storage::parseStretchLine(bytes))
            checkRoundTrip(*stretch);
    }

    const QString path = fuzz::scratchPath(QStringLiteral("readinglog.jsonl"));
    fuzz::writeFile(path, bytes);
    const storage::ReadingLog log = storage::readStretches(path);
    FUZZ_CHECK(log.error.isEmpty());
    // Lines in the input, counting a last line that has no '\n': "a\nb" gives 1 + 1 = 2, "a\n"
    // gives 1, and empty input gives 0. Each kept or skipped stretch uses up at least one of them.
    const qsizetype lines = bytes.count('\n') + (bytes.endsWith('\n') || bytes.isEmpty() ? 0 : 1);
    FUZZ_CHECK(log.stretches.size() + log.skipped <= lines);
    for (const storage::Stretch &stretch : log.stretches)
        checkRoundTrip(stretch);

    const QTimeZone utc = QTimeZone::utc();
    // Totals are taken at a fixed moment in UTC, so the today and last-seven-days counts depend
    // only on the input and not on when the target runs.
    const logtotals::LogTotals totals =
        logtotals::totalsOf(log.stretches, QDateTime(QDate(2026, 6, 1), QTime(12, 0), utc), utc);
    FUZZ_CHECK(totals.allTime.stretches == log.stretches.size());
    FUZZ_CHECK(log.bytes == qint64(size));
    FUZZ_CHECK(totals.allTime.durationMs >= 0 && std::isfinite(totals.allTime.words) &&
               std::isfinite(totals.allTime.averagePace()));
    FUZZ_CHECK(totals.today.stretches <= totals.lastSevenDays.stretches);
    FUZZ_CHECK(totals.lastSevenDays.stretches <= totals.allTime.stretches);
    // Each stretch falls on exactly one day of the series, so the per-day counts must add up to
    // the number of stretches.
    qint64 perDay = 0;
    for (const logtotals::DayPoint &day : logtotals::daySeries(log.stretches, utc))
        perDay += day.totals.stretches;
    FUZZ_CHECK(perDay == log.stretches.size());
    FUZZ_CHECK(!storage::csvText(log.stretches).isEmpty());
    return 0;
}
