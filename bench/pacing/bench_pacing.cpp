// Pacing benchmarks for the main window, on the offscreen platform:
//   bench_pacing pace    200 ticks at the fastest pace: how close to 200 x 157 ms
//   bench_pacing ticks   cost of one tick with 100 rows and with 1,000,000 rows, with the
//                        practice aids that act on every tick off, then on (natural rhythm,
//                        and a stretch of reading under way for the reading log)
//   bench_pacing book BOOK.txt   the same with the rows of BOOK.txt, opened by "Choose New
//                        Source" (a 1 GB text, say), against 100 rows
#include "mainwindow/window1.h"
#include "reading/module1.h"
#include "widgets/dialogs.h"
#include "widgets/menus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void loadRows(Window1 *w, int rows)
{
    w->Book1->deleteAllRows();
    for (int r = 0; r < rows; ++r) {
        // The same length of text in every book, so only the number of rows differs.
        w->Book1->addRow(
            QStringLiteral("Row %1 left side words ").arg(r % 100, 7, 10, QLatin1Char('0')));
        w->Book1->setCell(r, 1, QStringLiteral("and the right side "));
    }
    Module1::LastLine = rows;
    w->TotalLines->setText(QString::number(rows));
    w->Start->setEnabled(true);
    QCoreApplication::processEvents();
}

int pace(Window1 *w)
{
    loadRows(w, 5000);
    w->Fast->select();
    w->Slider1->setValue(4843);
    w->Auto->select();
    std::vector<qint64> at;
    QElapsedTimer clock;
    clock.start();
    auto tick = w->Timer1->Action;
    w->Timer1->Action = [&] {
        at.push_back(clock.nsecsElapsed());
        tick();
        if (at.size() == 201)
            QCoreApplication::quit();
    };
    // The first interval is the period set before reading began; count from tick 1.
    w->Timer1->setPeriod(157);
    w->Start->press();
    QApplication::exec();
    const double total = (at.back() - at.front()) / 1e6;
    const double expected = 200 * 157.0;
    std::vector<double> gaps;
    for (size_t i = 1; i < at.size(); ++i)
        gaps.push_back((at[i] - at[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    std::printf("200 ticks: %.1f ms (expected %.0f ms, %+.3f %%); interval min %.2f, median %.2f, "
                "max %.2f ms\n",
                total, expected, (total - expected) / expected * 100, gaps.front(),
                gaps[gaps.size() / 2], gaps.back());
    return 0;
}

// With `rows` at 0, the book already open.
double medianTickMicros(Window1 *w, int rows, bool practice)
{
    if (rows > 0)
        loadRows(w, rows);
    else
        rows = w->Book1->rowCount();
    w->Auto->select();
    // The slowest pace, so the running timer never fires by itself during the samples.
    w->VSlo->select();
    w->Slider1->setValue(0);
    w->Start->press();
    // The practice aids only act while the timer runs; without them it is stopped, as the
    // numbers from before they existed were taken.
    if (!practice)
        w->Timer1->setMode(0);
    // Both books read the same 50 rows over and over, far enough from either end that
    // every row scrolls the view by one: the work per tick is the same, only the
    // number of rows differs. A sample is the two ticks of one row, one of which
    // scrolls, halved.
    const int first = rows > 1000 ? rows / 2 : 20;
    std::vector<double> costs;
    QElapsedTimer clock;
    for (int i = 0; i < 3000; ++i) {
        if (i % 50 == 0) {
            Module1::M = first;
            Module1::ColZeroFlag = true;
            w->Timer1->Action();
            QCoreApplication::processEvents();
        }
        clock.start();
        for (int tick = 0; tick < 2; ++tick) {
            w->Timer1->Action();
            // The repaint of the cells and the scroll happen in the event loop.
            QCoreApplication::processEvents();
        }
        costs.push_back(clock.nsecsElapsed() / 2e3);
    }
    w->Timer1->setMode(0);
    std::sort(costs.begin(), costs.end());
    return costs[costs.size() / 2];
}

int ticks(Window1 *w)
{
    for (const bool practice : {false, true}) {
        if (practice != platform::isMenuItemChecked(QStringLiteral("PracticeNaturalRhythm")))
            platform::chooseMenuItem(w, QStringLiteral("PracticeNaturalRhythm"));
        const double small = medianTickMicros(w, 100, practice);
        const double large = medianTickMicros(w, 1000000, practice);
        const double smallAgain = medianTickMicros(w, 100, practice);
        std::printf("practice aids %-3s median tick: %.1f us with 100 rows, %.1f us with "
                    "1,000,000 rows (%.1f us with 100 again); ratio %.2f\n",
                    practice ? "on" : "off", small, large, smallAgain,
                    large / std::min(small, smallAgain));
    }
    return 0;
}

int book(Window1 *w, const QString &path)
{
    platform::script::enable();
    platform::script::queueFile(path);
    QElapsedTimer clock;
    clock.start();
    w->ChooseSource->press();
    QCoreApplication::processEvents();
    std::printf("opened %d rows in %lld ms\n", w->Book1->rowCount(), clock.elapsed());
    const double large = medianTickMicros(w, 0, false);
    const double small = medianTickMicros(w, 100, false);
    std::printf("median tick: %.1f us with the book's rows, %.1f us with 100 rows; ratio %.2f\n",
                large, small, large / small);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The practice aids keep their settings and log: in a home of the benchmark's own.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ticks");
    Window1 *w = platform::shared<Window1>();
    w->show();
    QCoreApplication::processEvents();
    if (what == u"book" && argc > 2)
        return book(w, QString::fromLocal8Bit(argv[2]));
    return what == u"pace" ? pace(w) : ticks(w);
}
