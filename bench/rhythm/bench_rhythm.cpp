// Natural rhythm over real prose:
//   bench_rhythm [TEXT]            1,000 cells at 311 ms, with the longest time at the ends of
//                                  the text's chapters and paragraphs: the total against
//                                  1000 x 311 ms, and the spread of the cells' times; TEXT
//                                  defaults to the King James Bible from Debian's bible-kjv
//   bench_rhythm live N [TEXT]     the first N of those cells on the real timer, by the clock
//   bench_rhythm build BOOK.txt    the time to weigh every cell of a big book
#include "platform/timer.h"
#include "reading/rhythm.h"
#include "reading/rowbuilder.h"
#include "reading/rowstore.h"
#include "reading/structuretracker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace reading;

namespace {

// Every mode works on the first 1,000 cells of the text, the spread, live and build figures alike.
constexpr int Cells = 1000;
// The base period of one cell; with 1,000 cells the target total is 311,000 ms.
constexpr int PeriodMs = 311;

// With a path, reads the first 200,000 bytes of the file as UTF-8. Without one, it runs the bible
// command for Genesis 1 to 9 and stops the program if the command cannot run or exits nonzero.
QString text(const QString &path)
{
    if (!path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        // Enough for a thousand cells.
        return QString::fromUtf8(file.read(200000));
    }
    QProcess bible;
    bible.start(QStringLiteral("bible"), {QStringLiteral("Gen1:1-Gen9:29")});
    // Closing stdin means the child process sees end of input at once, so it cannot block waiting
    // for any.
    bible.closeWriteChannel();
    if (!bible.waitForFinished() || bible.exitCode() != 0)
        qFatal("cannot run bible (apt-get install bible-kjv), or give a text file");
    return QString::fromUtf8(bible.readAllStandardOutput());
}

struct RowsSink : RowSink
{
    reading::RowStore rows;
    void appendRow(QStringView column0) override { rows.appendRow(column0); }
    void setColumn1(qint32 row, QStringView column1) override { rows.setCell(row, 1, column1); }
};

// Each laid-out row gives two cells, left then right, so the loop stops at exactly 1,000 cells.
// Fewer than that is fatal. When pauses are wanted, the whole text is built a second time through
// a StructureTracker that splits paragraphs at blank lines, and only pause cells below 1,000 are
// kept.
QStringList firstCells(const QString &path, QList<qint64> *pauses = nullptr)
{
    QStringList cells;
    const QString book = text(path);
    for (const auto &[left, right] : layOutRows(book)) {
        cells << left << right;
        if (cells.size() >= Cells)
            break;
    }
    if (cells.size() < Cells)
        qFatal("the text gives only %d cells", int(cells.size()));
    if (pauses) {
        StructureTracker tracker(ParagraphBreak::BlankLine, true);
        RowsSink sink;
        buildRows(book, sink, {}, &tracker);
        const BookStructure structure = tracker.take();
        // The last cell of a chapter ends its last paragraph: the pauses hold both.
        for (const qint64 cell : structure.pauses) {
            if (cell < Cells)
                *pauses << cell;
        }
        qsizetype chapters = 0;
        for (const Chapter &chapter : structure.chapters)
            chapters += chapter.row < Cells / 2 ? 1 : 0;
        std::printf("the first %d cells: %lld chapters, %lld paragraph and chapter ends\n", Cells,
                    qint64(chapters), qint64(pauses->size()));
    }
    return cells.mid(0, Cells);
}

// Sums each cell's period rounded to whole milliseconds, and separately its unrounded weight times
// 311. The run passes when the rounded total is within 1 % of 311,000 ms, that is within 3,110 ms.
// The sorted times give the quartiles as the entries at 250, 500 and 750.
int spread(const QString &path)
{
    QList<qint64> pauses;
    const QStringList cells = firstCells(path, &pauses);
    const Rhythm rhythm = Rhythm::fromCells(cells, pauses);
    std::vector<int> times;
    qint64 total = 0;
    double exact = 0;
    for (int i = 0; i < Cells; ++i) {
        times.push_back(rhythm.periodMs(i, PeriodMs));
        total += times.back();
        exact += rhythm.weight(i) * PeriodMs;
    }
    std::sort(times.begin(), times.end());
    const double expected = double(Cells) * PeriodMs;
    std::printf("%d cells at %d ms: %lld ms in whole milliseconds (%+.3f %%), %.3f ms unrounded "
                "(%+.2e %%), against %.0f ms\n",
                Cells, PeriodMs, total, (total - expected) / expected * 100, exact,
                (exact - expected) / expected * 100, expected);
    std::printf("cell times: min %d, lower quartile %d, median %d, upper quartile %d, max %d ms\n",
                times.front(), times[Cells / 4], times[Cells / 2], times[Cells * 3 / 4],
                times.back());
    // Counts the cells whose rounded time equals the shortest or the longest bound times 311 ms,
    // that is, the cells held at a limit.
    std::printf("held at the bounds: %lld at %.0f ms, %lld at %.0f ms\n",
                qint64(std::count(times.begin(), times.end(),
                                  int(std::lround(Rhythm::Shortest * PeriodMs)))),
                Rhythm::Shortest * PeriodMs,
                qint64(std::count(times.begin(), times.end(),
                                  int(std::lround(Rhythm::Longest * PeriodMs)))),
                Rhythm::Longest * PeriodMs);
    const bool within = std::fabs(total - expected) <= expected / 100;
    std::printf("within 1 %% of %d x %d ms: %s\n", Cells, PeriodMs, within ? "yes" : "NO");
    return within ? 0 : 1;
}

// The clock starts at the first firing, which comes after cell 0's period. So the firings that
// follow measure the periods of cells 1 to count, and the planned total sums exactly those.
int live(int count, const QString &path)
{
    const QStringList cells = firstCells(path);
    const Rhythm rhythm = Rhythm::fromCells(cells);
    // For example, live 0 runs 1 cell and live 5000 runs 1,000.
    count = std::clamp(count, 1, Cells);
    qint64 planned = 0;
    for (int i = 1; i <= count; ++i)
        planned += rhythm.periodMs(i, PeriodMs);

    // As the reading window would: each tick shows a cell and times the next one.
    platform::Timer timer;
    QElapsedTimer clock;
    int shown = 0;
    timer.Action = [&] {
        if (shown == 0)
            clock.start();
        // The firing after the last cell has been shown ends the loop. The elapsed time then
        // covers count periods.
        if (shown == count) {
            timer.setMode(platform::Timer::Off);
            QCoreApplication::quit();
            return;
        }
        ++shown;
        timer.setPeriod(rhythm.periodMs(shown, PeriodMs));
    };
    // Cell 0's period is set before the timer starts, so the first firing comes after it.
    timer.setPeriod(rhythm.periodMs(0, PeriodMs));
    timer.setMode(platform::Timer::Multiple);
    QCoreApplication::exec();
    const double took = clock.nsecsElapsed() / 1e6;
    std::printf("%d cells on the timer: %.1f ms against %lld ms planned (%+.3f %%)\n", count, took,
                planned, (took - planned) / planned * 100);
    return 0;
}

// The rows are built only once. Only Rhythm::fromRows is timed, 5 times, and runs[2] of the sorted
// five is the median. The printed size counts one byte per cell.
int build(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    RowsSink sink;
    buildRows(QString::fromUtf8(file.readAll()), sink);
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        const Rhythm rhythm = Rhythm::fromRows(sink.rows);
        runs.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("%d rows (%d cells): weighed in %.1f ms (median of 5), %.1f MB of weights\n",
                sink.rows.rowCount(), 2 * sink.rows.rowCount(), runs[2],
                2.0 * sink.rows.rowCount() / 1e6);
    return 0;
}

} // namespace

// The live mode is checked first. Build needs exactly one path. Any other call with at most one
// argument goes to spread, and an empty path there means the bible command. A lone "build" is
// therefore read as a file named build.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("live"))
        return live(args.value(2).toInt(), args.value(3));
    if (args.value(1) == QLatin1String("build") && args.size() == 3)
        return build(args[2]);
    if (args.size() <= 2)
        return spread(args.value(1));
    std::fprintf(stderr, "usage: bench_rhythm [TEXT] | live N [TEXT] | build BOOK.txt\n");
    return 2;
}
