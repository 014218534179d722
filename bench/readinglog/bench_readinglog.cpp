// The reading log with 100,000 stretches, in a temporary folder:
//   bench_readinglog file      reading the log, its totals and days; appending one stretch
//   bench_readinglog window [N]     opening the reading log window on it, sorting and
//                                   scrolling; N stretches instead (0 for the window alone)
//   bench_readinglog chapters       the chapter list of a book read in that log: the rows read
//                                   worked out, and the window shown before and after
//   bench_readinglog write N PATH   writes a log of N stretches to PATH
#include "storage/readinglog.h"
#include "widgets/dialogs.h"
#include "windowlogic/readinglogtotals.h"
#include "windowlogic/rowsread.h"
#include "windows/chapterswindow.h"
#include "windows/readinglogwindow.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace storage;
using namespace logtotals;

namespace {

constexpr int Records = 100000;
// Each book's rows; the stretches read them through again and again.
constexpr qint64 BookRows = 1000000;

QString idOf(const QString &book)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(book.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Stretches of 5 to 60 minutes spread over a year and a half, far more a day than anyone
// reads, so that both the table and the chart are as big as they get; a dozen books, some
// titles with commas and quotes.
QList<Stretch> generate(int count)
{
    QRandomGenerator random(42);
    const QStringList books = {QStringLiteral("Walden"),
                               QStringLiteral("Moby-Dick, or The Whale"),
                               QStringLiteral("The \"Real\" Thing"),
                               QStringLiteral("bible-kjv.txt"),
                               QStringLiteral("Les Mis\u00e9rables"),
                               QStringLiteral("Emma"),
                               QStringLiteral("Pride and Prejudice"),
                               QStringLiteral("War and Peace"),
                               QStringLiteral("Middlemarch"),
                               QStringLiteral("Ulysses"),
                               QStringLiteral("Dubliners"),
                               QStringLiteral("A Room with a View")};
    QList<Stretch> stretches;
    stretches.reserve(count);
    QDateTime start = QDateTime::currentDateTimeUtc().addDays(-540);
    const qint64 step = 540LL * 86400000 / std::max(count, 1);
    qint64 line = 0;
    for (int i = 0; i < count; ++i) {
        Stretch s;
        s.start = start.addMSecs(qint64(i) * step + random.bounded(step / 2));
        s.durationMs = 300000 + random.bounded(3300000);
        s.book = books[random.bounded(int(books.size()))];
        const double period = 150 + random.bounded(600);
        s.cells = qint64(s.durationMs / period);
        s.lineStart = line % BookRows + 1;
        line += s.cells / 2;
        s.lineEnd = s.lineStart + s.cells / 2;
        s.bookId = idOf(s.book);
        s.rows = BookRows;
        s.words = s.cells * WordsPerCell;
        s.paceSet = 60 * WordsPerCell / (period / 1000);
        s.paceAchieved = s.paceSet * (0.9 + random.bounded(0.1));
        stretches << s;
    }
    return stretches;
}

bool writeLog(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const Stretch &s : generate(count))
        file.write(stretchLine(s));
    return file.error() == QFileDevice::NoError;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int fileBench()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readinglog.jsonl"));
    if (!writeLog(path, Records))
        return 1;
    std::printf("log of %d stretches: %.1f MB\n", Records, QFile(path).size() / 1e6);

    std::vector<double> reads, totals, days;
    ReadingLog log;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        log = readStretches(path);
        reads.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        const LogTotals sums =
            totalsOf(log.stretches, QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone());
        totals.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        const QList<DayPoint> series = daySeries(log.stretches, QTimeZone::systemTimeZone());
        days.push_back(clock.nsecsElapsed() / 1e6);
        if (run == 0)
            std::printf("read %lld stretches, skipped %lld; %lld days; all time %.0f words\n",
                        qint64(log.stretches.size()), qint64(log.skipped), qint64(series.size()),
                        sums.allTime.words);
    }
    std::printf("readStretches: median %.1f ms over 5 runs\n", median(reads));
    std::printf("totalsOf:      median %.1f ms\n", median(totals));
    std::printf("daySeries:     median %.1f ms\n", median(days));

    // Appending to the big log, as the window does at the end of each stretch.
    std::vector<double> appends;
    const QList<Stretch> more = generate(1000);
    for (const Stretch &s : more) {
        QElapsedTimer clock;
        clock.start();
        if (!appendStretch(path, s))
            return 1;
        appends.push_back(clock.nsecsElapsed() / 1e3);
    }
    std::sort(appends.begin(), appends.end());
    std::printf("appendStretch: median %.1f us, 99th percentile %.1f us, max %.1f us over %d\n",
                appends[appends.size() / 2], appends[appends.size() * 99 / 100], appends.back(),
                int(appends.size()));
    return 0;
}

// Opening: from the menu command to the window painted with the log in it, the way the
// reader sees it; then reading it again, sorting, and scrolling the table a page at a time.
int windowBench(int records)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readinglog.jsonl"));
    if (!writeLog(path, records))
        return 1;
    QElapsedTimer clock;
    clock.start();
    ReadingLogWindow *window = ReadingLogWindow::showLog(path);
    QCoreApplication::processEvents();
    window->repaint();
    const double open = clock.nsecsElapsed() / 1e6;
    std::printf("open with %lld stretches: %.1f ms (first window of the process, shown and "
                "painted)\n",
                qint64(window->stretches().size()), open);

    std::vector<double> reloads;
    for (int run = 0; run < 5; ++run) {
        clock.restart();
        window->reload();
        window->repaint();
        reloads.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("read again and painted: median %.1f ms over 5\n", median(reloads));

    for (int column = 0; column < 7; ++column) {
        clock.restart();
        window->table()->sortByColumn(column,
                                      column == 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
        window->table()->viewport()->repaint();
        std::printf("sort by %-14s %.1f ms\n",
                    qPrintable(window->table()
                                   ->model()
                                   ->headerData(column, Qt::Horizontal, Qt::DisplayRole)
                                   .toString() +
                               u':'),
                    clock.nsecsElapsed() / 1e6);
    }
    window->table()->sortByColumn(0, Qt::DescendingOrder);

    // A page down at a time through the first 200 pages, then jumps across the whole log.
    QScrollBar *bar = window->table()->verticalScrollBar();
    std::vector<double> pages, jumps;
    for (int page = 0; page < 200; ++page) {
        clock.restart();
        bar->setValue(bar->value() + bar->pageStep());
        window->table()->viewport()->repaint();
        pages.push_back(clock.nsecsElapsed() / 1e6);
    }
    QRandomGenerator random(7);
    for (int jump = 0; jump < 200; ++jump) {
        clock.restart();
        bar->setValue(random.bounded(bar->maximum() + 1));
        window->table()->viewport()->repaint();
        jumps.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(pages.begin(), pages.end());
    std::sort(jumps.begin(), jumps.end());
    std::printf("scroll a page and repaint: median %.2f ms, max %.2f ms over 200\n", median(pages),
                pages.back());
    std::printf("jump anywhere and repaint: median %.2f ms, max %.2f ms over 200\n", median(jumps),
                jumps.back());
    window->close();
    return 0;
}

// The chapter list of Walden, read in a twelfth of the log's stretches: the log read and the
// rows read worked out, as the list's thread does; the window shown and drawn, which does not
// wait for that; and the time until it shows what is read.
int chaptersBench()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readinglog.jsonl"));
    if (!writeLog(path, Records))
        return 1;
    const QString walden = QStringLiteral("Walden");
    const rowsread::LoggedBook book{idOf(walden), walden, BookRows};
    std::vector<double> reads;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        const rowsread::RowSet read = rowsread::rowsRead(readStretches(path).stretches, book);
        reads.push_back(clock.nsecsElapsed() / 1e6);
        if (run == 0)
            std::printf("%d stretches: Walden read in %zu runs of rows, %lld of %lld rows\n",
                        Records, read.runs().size(), read.countIn(0, BookRows), BookRows);
    }
    std::printf("log read and rows read worked out (the list's thread): median %.1f ms over 5\n",
                median(reads));

    QList<reading::Chapter> chapters;
    for (int i = 0; i < 1189; ++i)
        chapters.append({QStringLiteral("Chapter %1").arg(i + 1), qint32(i * (BookRows / 1189))});
    std::vector<double> shown, known;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        auto *window = new ChaptersWindow;
        window->setBook(chapters, qint32(BookRows), qint32(BookRows / 2));
        window->readLog(path, book);
        window->show();
        window->table()->viewport()->grab();
        shown.push_back(clock.nsecsElapsed() / 1e6);
        while (!window->knowsRowsRead())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        window->table()->viewport()->grab();
        known.push_back(clock.nsecsElapsed() / 1e6);
        delete window;
    }
    std::printf("chapter list of 1,189 shown and drawn: median %.1f ms; with what is read: "
                "median %.1f ms (5 runs)\n",
                median(shown), median(known));
    return median(shown) < 100 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("file"))
        return fileBench();
    if (mode == QLatin1String("window"))
        return windowBench(args.size() > 2 ? args[2].toInt() : Records);
    if (mode == QLatin1String("chapters"))
        return chaptersBench();
    if (mode == QLatin1String("write") && args.size() == 4)
        return writeLog(args[3], args[2].toInt()) ? 0 : 1;
    std::fprintf(stderr, "usage: bench_readinglog file | window [N] | chapters | write N PATH\n");
    return 2;
}
